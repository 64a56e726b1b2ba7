/*
 * Draws rows of sequence bases as cells and turns clicks and keys in them into selections and
 * undoable tasks. For a run of cells, DrawRowRun asks RowItem which sequence the row shows and how
 * far it is shifted, lets DrawBases put down letters and backgrounds, then adds bars, frame and
 * inverted selection. Cells and selection count in contig columns, while base data is read by
 * position in the sequence, so code crossing between them adds or subtracts the fragment's offset.
 * Editing methods build a task, run it on the shared selection and hand it to SetUndoTask, where a
 * later keystroke or drag may pick it up again.
 */
#include "Main/ContigEditor/CBaseDisplayPane.h"

#include "Main/ContigEditor/detail/MouseTracking.h"
#include "Main/ContigEditor/detail/PrintedCells.h"

#include "Main/ContigEditor/BaseRunAttributes.h"

#include "Main/ContigEditor/CBaseDragTask.h"
#include "Main/ContigEditor/CSuperFragDragTask.h"
#include "Main/ContigEditor/CConEditTask.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CInsertDeleteTasks.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ItemConfidenceBars.h"
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Features/Highlighter.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CView.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/BaseRuns.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kBlankGlyph = 0xCA;
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kCodonMark = 8;
constexpr unsigned char kBackspaceChar = 8;
constexpr unsigned char kTabChar = 9;
constexpr unsigned char kForwardDeleteChar = 127;

// True unless the low six bits are exactly one of the codes 1, 2, 4 or 8. The two upper bits are
// masked off first, so 0x81 is tested as 1 and is not ambiguous, while 0 and a mixture such as 3
// are.
bool IsAmbiguous(std::uint8_t base)
{
    const std::uint8_t code = base & 0x3F;
    return code != 1 && code != 2 && code != 4 && code != 8;
}

} // namespace

CBaseDisplayPane::CBaseDisplayPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                   std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing)
    : CScrollingCells(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing)
{
}

CBaseDisplayPane::~CBaseDisplayPane()
{
    // Gives back the reference the pane holds on its item; with no item the call does nothing.
    SetAlignment(nullptr);
}

// Clears only the row-shift flag and leaves the other pane flags as they were, so a caller that
// wants shifted rows has to set that flag after this call.
void CBaseDisplayPane::InitBaseDisplayPane(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* item)
{
    SetAcceptsClicks(true);
    SetAlignment(item);
    document_ = document;
    selection_ = selection;
    paneFlags_ = std::uint8_t(paneFlags_ & ~kRowsShiftedByOffset);
    editMode_ = 0;
}

void CBaseDisplayPane::SetAlignment(CPersistentAlignment* item)
{
    if (item == item_)
        return;
    // The new item is retained before the old one is released, so it survives even if the old item
    // held the last other reference to it, as a contig may for its child.
    if (item)
        item->Retain();
    if (item_)
        item_->Release();
    item_ = item;
}

// Without the shift flag the pane has a single row, the top one, which shows the item itself at
// offset 0. With it, each row is a child of the item. Null means the row shows nothing, and the
// offset is then 0.
CPersistentAlignment* CBaseDisplayPane::RowItem(std::int32_t row, std::int32_t* rowOffset)
{
    *rowOffset = 0;
    if (!item_)
        return nullptr;
    if (!(paneFlags_ & kRowsShiftedByOffset))
        return row == cellBounds_.top ? item_ : nullptr;
    // The row number goes to GetChild unchanged, so rows and children must share one numbering.
    CPersistentAlignment* child = item_->GetChild(row);
    if (child)
        *rowOffset = child->GetData()->GetOffset();
    return child;
}

// Measured up from the bottom edge, so in a taller row the letters stay low and the space above
// them is free for the confidence bars.
std::int16_t CBaseDisplayPane::Baseline(const Rect& rect) const
{
    return SInt16(rect.bottom - 4);
}

// Splits the requested columns into blank cells before the item, cells with bases, and cells past
// its end, which are not drawn at all. With first 5, count 10, offset 8 and length 4, lead is 3,
// start 0, trail 3 and n 4, so seven cells are drawn: three blanks, then bases 0 to 3.
void CBaseDisplayPane::DrawBases(CPersistentAlignment* item, std::int32_t first, std::int32_t count, std::int32_t offset)
{
    if (!item || count <= 0)
        return;
    CPersistentAlignmentData* data = item->GetData();
    const std::int32_t length = data->GetStoredLength(false);
    // Drops runs that lie wholly beside the item. A run ending exactly one column before the item
    // passes here, but gives n of 0 and is dropped below.
    if (!(first < offset + length && first + count >= offset))
        return;
    const std::int32_t lead = std::max(0, offset - first);
    const std::int32_t start = std::max(0, first - offset);
    const std::int32_t trail = std::max(0, first + count - offset - length);
    const std::int32_t n = count - lead - trail;
    if (n <= 0)
        return;
    // Pixel extents fit 16-bit coordinates; no visible run comes near it.
    const std::int32_t cells = std::min(lead + n, 30000);
    std::vector<std::uint8_t> bases(std::size_t(n), 0);
    (void)data->ReadBases(bases.data(), start, n, false);
    // The arrays from here on are indexed by cell, blanks included, while the base, letter and
    // attribute data count from the first base; lead is the difference between the two. The lead
    // cells keep the blank glyph and zero attributes.
    std::vector<std::uint8_t> letters(std::size_t(cells), kBlankGlyph);
    std::vector<std::uint8_t> faces(std::size_t(cells), 0);
    std::vector<std::uint8_t> colours(std::size_t(cells), 0);
    std::vector<std::uint8_t> styles(std::size_t(cells), 0);
    // Decoding overwrites its buffer, so it works on a copy; the raw codes are still needed for
    // the ambiguity test and the highlighter.
    std::vector<std::uint8_t> decoded = bases;
    CAmbiguityMgr::Instance()->DecodeToLetters(decoded.data(), n, true, false);
    // Colour Bases, features, motifs and the project's marking modes, as the sequence window
    // draws them; edits are marked only where the pane marks them (the fragment rows).
    BaseDisplaySwitches on = PreferredBaseDisplaySwitches();
    on.editedMarks = on.editedMarks && (paneFlags_ & kMarkEdits);
    const BaseRunAttributes attributes = ComputeBaseRunAttributes(*item, start, n, on);
    for (std::int32_t k = 0; k < n && lead + k < cells; ++k) {
        const std::size_t cell = std::size_t(lead + k);
        const std::uint8_t base = bases[std::size_t(k)];
        letters[cell] = decoded[std::size_t(k)];
        // Only the length of styles is tested, so colours has to be at least as long. Bases beyond
        // that length keep style and colour 0.
        if (std::size_t(k) < attributes.styles.size()) {
            styles[cell] = attributes.styles[std::size_t(k)];
            colours[cell] = attributes.colours[std::size_t(k)];
        }
        if ((paneFlags_ & kAmbiguousBold) && IsAmbiguous(base))
            faces[cell] |= kBold;
    }
    // Backgrounds: the confidence class of each base (1 high, 2 medium, 4 low), the highlighter's
    // marks on a read's bases, and 8 on the positions the translated variance table marked; the
    // blank lead cells get none.
    std::vector<std::uint8_t> marks(std::size_t(cells), 0);
    std::vector<std::uint8_t> classes = item->MakeQualityClasses(start, n);
    if (!item->GetData()->IsContig()) {
        const Highlighter highlighter(ThePreferenceTable().GetHighlighterSettings());
        highlighter.MarkRun(bases.data(), start, start, n, [item](std::int32_t index) { return item->GetConfidenceAt(index, false); },
                            classes);
    }
    for (std::size_t k = 0; k < classes.size() && lead + std::int32_t(k) < cells; ++k)
        marks[std::size_t(lead) + k] = classes[k];
    // The set is sorted, so the walk starts at the first marked position in the run and stops at
    // its end. With start 100 and lead 2, position 103 marks cell 5. The bit is added with OR, so
    // the confidence class under it is kept.
    const std::set<std::int32_t>& marked = item->GetMarkedPositions();
    for (auto it = marked.lower_bound(start); it != marked.end() && *it < start + n; ++it)
        if (lead + *it - start < cells)
            marks[std::size_t(lead + *it - start)] |= kCodonMark;
    {
        // The inner block keeps this object alive for the one drawing call and ends it straight
        // afterwards.
        const BaseBackgroundsForDrawing backgrounds(on.colouredBackgrounds);
        DrawBaseCharacters(letters.data(), styles.data(), faces.data(), colours.data(), std::int16_t(cells), cellWidth_, marks.data());
    }
    // Bases may have been drawn in bold, so the plain face is set again for whatever text follows.
    TextFace(0);
}

void CBaseDisplayPane::DrawCell(const LongPoint& cell, const Rect& rect)
{
    DrawRowRun(cell, cell, rect);
}

// The order of the steps matters: bars and frame go over the finished letters, and the selection
// is inverted last so that it covers all of them. The position comes from the first cell's
// rectangle, not from the area passed in.
void CBaseDisplayPane::DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    (void)area;
    if (!item_ || last.h < first.h)
        return;
    std::int32_t offset = 0;
    CPersistentAlignment* rowItem = RowItem(first.v, &offset);
    if (!rowItem)
        return;
    Rect firstRect;
    GetCellRect(first, false, &firstRect);
    // The font is needed by more than the letters: the histogram measures it to find how much of
    // the row is left for bars.
    TextFont(fontNumber_);
    TextSize(fontSize_);
    // DrawBases draws from the pen and sets no position itself, so the pen must stand at the first
    // cell's left edge before the call.
    MoveTo(firstRect.left, Baseline(firstRect));
    DrawBases(rowItem, first.h, last.h - first.h + 1, (paneFlags_ & kRowsShiftedByOffset) ? offset : 0);
    if (paneFlags_ & kRowsShiftedByOffset) {
        DrawConfidenceHistogram(rowItem, first.h, last.h, firstRect);
        if (rowItem->GetData()->IsReferenceSequence())
            FrameReferenceRow(first.v);
    }
    HighlightSelection(first.v, rowItem, first.h, last.h);
}

// The frame spans all visible columns even when only a few cells of the row are being redrawn, so
// its ends do not depend on the run. It is left out on paper.
void CBaseDisplayPane::FrameReferenceRow(std::int32_t row)
{
    if (IsPrinting())
        return;
    Rect left, right;
    if (!GetCellRect(LongPoint{row, firstVisible_.h}, false, &left) || !GetCellRect(LongPoint{row, lastVisibleColumn_}, false, &right))
        return;
    Rect frame{left.top, SInt16(left.left - 1), left.bottom, SInt16(right.right + 1)};
    RGBColor saved;
    // FrameRect draws in the port's foreground colour, so the current colour is saved here and put
    // back afterwards.
    GetForeColor(&saved);
    const RGBColor grey{0x7FFF, 0x7FFF, 0x7FFF};
    RGBForeColor(&grey);
    FrameRect(&frame);
    RGBForeColor(&saved);
}

void CBaseDisplayPane::DrawConfidenceHistogram(CPersistentAlignment* rowItem, std::int32_t firstColumn, std::int32_t lastColumn,
                                               const Rect& firstCell)
{
    const std::int32_t preference = ThePreferenceTable().GetConfidenceHistogram();
    if (preference == 0 || !rowItem->GetData()->HasConfidences())
        return;
    // The bars fill the part of the row above the letters' line.
    FontInfo metrics{};
    GetFontInfo(&metrics);
    // The height of one text line is taken off the bottom of the cell. With the cell's top at 40,
    // a cell height of 24 and a line of 12, bars may run from 41 down to 50. With a cell height of
    // 14 the foot would be 40, above the top limit, and nothing is drawn.
    const std::int32_t letters = metrics.ascent + metrics.descent + metrics.leading;
    ConfidenceBarLayout layout;
    layout.scale = ConfidenceBarScale(preference);
    layout.fullTop = firstCell.top + 1;
    layout.foot = firstCell.top + cellHeight_ - letters - 2;
    layout.cellWidth = cellWidth_;
    if (layout.foot <= layout.fullTop)
        return;
    layout.x = firstCell.left;
    DrawConfidenceBars(layout, *rowItem, firstColumn, lastColumn);
}

void CBaseDisplayPane::Draw(const Rect* area)
{
    if (!item_)
        return;
    TextFont(fontNumber_);
    TextSize(fontSize_);
    CScrollingCells::Draw(area);
    TextFace(0);
}

namespace {

// A point of a band's path: blank, horizontal, blank, vertical, blank.
void AppendPointText(std::string& text, SInt16 h, SInt16 v)
{
    text += ' ';
    text += std::to_string(h);
    text += ' ';
    text += std::to_string(v);
    text += ' ';
}

} // namespace

// Walks the rectangle from top left to top right, bottom right, bottom left and back. The
// coordinates are written as they stand in the rectangle, with no conversion; left 10 and top 20
// give "newpath  10 20  moveto" as the start.
std::string CBaseDisplayPane::PrintBandText(const Rect& band)
{
    std::string text = "newpath ";
    AppendPointText(text, band.left, band.top);
    text += " moveto ";
    for (const auto& [h, v] : {std::pair{band.right, band.top}, std::pair{band.right, band.bottom},
                               std::pair{band.left, band.bottom}, std::pair{band.left, band.top}}) {
        AppendPointText(text, h, v);
        text += " lineto ";
    }
    return text + " closepath .98 setgray fill \r";
}

// The bands are painted before the base class draws the cells, so the letters end up on top of the
// grey. On screen, or for an empty block, only the cells are drawn.
void CBaseDisplayPane::DrawCellBlock(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    if (IsPrinting() && first.v <= last.v && first.h <= last.h) {
        constexpr SInt16 kPostScriptBegin = 190, kPostScriptEnd = 191, kPostScriptText = 192;
        const RGBColor band{0xFAE1, 0xFAE1, 0xFAE1}; // .98 grey
        RGBColor saved{};
        GetForeColor(&saved);
        const auto shade = [&](const Rect& rect) {
            const std::string text = PrintBandText(rect);
            Handle data = nullptr;
            // If no memory can be had for the text, this band is left out in both forms and the
            // rest of the page is still drawn.
            if (PtrToHand(text.data(), &data, long(text.size())) != noErr)
                return;
            // The text comment has to stand between the begin and end comments to be taken as
            // PostScript.
            PicComment(kPostScriptBegin, 0, nullptr);
            PicComment(kPostScriptText, SInt16(text.size()), data);
            PicComment(kPostScriptEnd, 0, nullptr);
            DisposeHandle(data);
            RGBForeColor(&band);
            PaintRect(&rect);
            // Without the old colour back, the letters drawn next would come out in the band's
            // light grey.
            RGBForeColor(&saved);
        };
        Rect left{}, right{};
        for (std::int32_t row = first.v; row <= last.v; ++row)
            if (row % 3 == 1 && GetCellRect(LongPoint{row, first.h}, false, &left) && GetCellRect(LongPoint{row, last.h}, false, &right))
                shade(Rect{left.top, left.left, left.bottom, right.right});
        for (std::int32_t column = first.h; column <= last.h; ++column)
            if ((column + 1) % 10 == 0 && GetCellRect(LongPoint{first.v, column}, false, &left))
                shade(Rect{left.top, left.left, area.bottom, left.right});
    }
    CScrollingCells::DrawCellBlock(first, last, area);
}

// Inverting twice restores the original pixels, so the range is cut down to the cells just drawn;
// inverting others would switch their highlight off. A selection of 10 to 20 in a run of 15 to 30,
// with 12 to 18 visible, inverts 15 to 18.
void CBaseDisplayPane::HighlightSelection(std::int32_t row, CPersistentAlignment* rowItem, std::int32_t first, std::int32_t last)
{
    if (!selection_ || IsPrinting())
        return;
    std::int32_t from = 0, to = -1;
    if (!selection_->GetRangeIn(rowItem, &from, &to))
        return;
    from = std::max({from, first, firstVisible_.h});
    to = std::min({to, last, lastVisibleColumn_});
    if (from > to)
        return;
    Rect left, right;
    if (!GetCellRect(LongPoint{row, from}, false, &left) || !GetCellRect(LongPoint{row, to}, false, &right))
        return;
    // The letters' cells without the row's top two and bottom pixel lines.
    Rect band{SInt16(left.top + 2), left.left, SInt16(left.bottom - 1), right.right};
    if (EmptyRect(&band))
        return;
    InvertRect(&band);
}

bool CBaseDisplayPane::ClickTakenAt(std::int32_t row, std::int32_t column)
{
    if ((paneFlags_ & kPassive) || !selection_)
        return false;
    // The bounds are inclusive on all four sides, so the bottom row and the right column still
    // take clicks.
    if (!item_ || row < cellBounds_.top || row > cellBounds_.bottom || column < cellBounds_.left || column > cellBounds_.right) {
        SysBeep(1);
        return false;
    }
    return true;
}

void CBaseDisplayPane::TrackAlongRow(std::int32_t row, std::int32_t column, const std::function<void(std::int32_t)>& onColumn)
{
    std::int32_t lastColumn = column;
    ContigEditorDetail::FollowMouseWhileDown(*this, [&](Point, const LongPoint& framePoint) {
        LongPoint cell;
        PointToCell(framePoint, &cell);
        // Only a change of column is reported, so small movements inside one cell cause no new
        // selection. While the mouse is over another row nothing is reported and the last column
        // stays remembered.
        if ((row == 0 || cell.v == row) && cell.h != lastColumn) {
            lastColumn = cell.h;
            onColumn(cell.h);
        }
    });
}

void CBaseList::InitBaseList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig)
{
    InitBaseDisplayPane(document, selection, contig);
    // Must follow InitBaseDisplayPane, which clears this flag; in the other order the list would
    // show the contig itself in its top row instead of its fragments.
    paneFlags_ |= kRowsShiftedByOffset;
}

// The modifier keys are tested in a fixed order: Command first, then Option, then Control and
// Shift. Command with Option therefore drags whole rows.
void CBaseList::DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when)
{
    // A click on the rows gives them the keys, so typing goes to the bases just selected.
    (void)BecomeTarget(true);
    (void)where;
    (void)when;
    if (!ClickTakenAt(row, column))
        return;
    std::int32_t offset = 0;
    CPersistentAlignment* child = RowItem(row, &offset);
    if (!child) {
        SysBeep(1);
        return;
    }
    std::int32_t from = 0, to = -1;
    if (modifiers & cmdKey) {
        StartFragmentDrag(row, column, modifiers);
        return;
    }
    if (modifiers & optionKey) {
        // A press inside the selected range keeps it, so several bases can be dragged together; a
        // press outside it selects the one clicked base first.
        if (!selection_->GetRangeIn(child, &from, &to) || column < from || column > to)
            selection_->SelectRange(child, column, column);
        if (selection_->GetKind() == CContigSelection::kFragmentBases)
            StartBaseDrag(row, column);
        else
            SysBeep(1);
        return;
    }
    std::int32_t anchor = column;
    // A consensus selection does not count as lying in this fragment, even if it yields a range
    // for it, so Shift does not extend it and Control does not keep it.
    const bool inChild = selection_->GetRangeIn(child, &from, &to) && selection_->GetKind() != CContigSelection::kConsensus;
    if ((modifiers & controlKey) && inChild && column >= from && column <= to)
        return; // the contextual menu acts on the selection as it is
    // The end that stays fixed depends on the side clicked. With 10 to 20 selected, Shift-clicking
    // 5 anchors at 20, while clicking 25 or 15 anchors at 10. The anchor may thus lie to the right
    // of the column passed with it.
    if ((modifiers & shiftKey) && inChild)
        anchor = column < from ? to : from;
    selection_->SelectRange(child, anchor, column);
    TrackAlongRow(row, column, [&](std::int32_t reached) { selection_->SelectRange(child, anchor, reached); });
    // A double click on a gap takes the whole run of gaps it belongs to.
    std::int32_t first = 0, last = 0;
    // The gap search counts in fragment positions, so the offset is taken off before it and added
    // again to its result. It runs after the tracking and replaces what the mouse selected.
    if (gClickCount >= 2 && GapRunAround(*child, anchor - offset, &first, &last))
        selection_->SelectRange(child, first + offset, last + offset);
}

// Leaves first and last untouched when it returns false. With gaps at 4, 5 and 6, position 5 gives
// first 4 and last 6.
bool CBaseList::GapRunAround(CPersistentAlignment& item, std::int32_t position, std::int32_t* first, std::int32_t* last)
{
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetStoredLength(false);
    // Positions outside the stored bases count as no gap, which is what stops both loops below at
    // the ends of the fragment. The mask removes the flag bits before the comparison.
    const auto isGap = [&](std::int32_t at) { return at >= 0 && at < length && (data.GetBaseAt(at, false) & 0x3F) == BaseCode::kGap; };
    if (!isGap(position))
        return false;
    *first = *last = position;
    while (isGap(*first - 1))
        --*first;
    while (isGap(*last + 1))
        ++*last;
    return true;
}

void CBaseList::StartFragmentDrag(std::int32_t row, std::int32_t column, EventModifiers modifiers)
{
    std::int32_t offset = 0;
    CPersistentAlignment* child = RowItem(row, &offset);
    if (!child || !document_)
        return;
    // Pressing a row that is already selected keeps the others, so the whole group moves; pressing
    // an unselected row without Shift starts a new selection.
    if (!(modifiers & shiftKey) && !selection_->IsRowSelected(child))
        selection_->DeselectAll();
    selection_->SelectRow(child);
    selection_->RowSelectionChanged();
    const std::int32_t position = column - offset;
    // Tested after the row is selected, so a press on the empty part of a row still selects it,
    // but then beeps and starts no drag.
    if (position < 0 || position >= child->GetData()->GetStoredLength(false)) {
        SysBeep(1);
        return;
    }
    auto* task = dynamic_cast<CSuperFragDragTask*>(gApplication ? gApplication->GetUndoTask() : nullptr);
    const bool continued = task && task->CanContinue(document_);
    if (continued) {
        // A drag that was undone is reset before it goes on, so that the task no longer counts as
        // undone when new moves are added.
        if (task->IsUndone())
            task->ResetTask(CSuperFragDragTask::kNameIndex);
    } else {
        auto made = std::make_unique<CSuperFragDragTask>();
        // Every row selected: the user is told, and the drag goes on (it moves nothing).
        (void)made->InitFragmentDrag(document_);
        made->PrepareRows();
        task = made.release();
    }
    // Handed on before the tracking, so that the task is owned whatever the tracking meets; a new
    // one that moved nothing is dropped again, as a base drag that ends where it began is (its
    // Undo would stamp the contig for nothing). A continued one keeps its earlier moves.
    SetUndoTask(task);
    if (!task->TrackRowsDrag(*this, column) && !continued)
        SetUndoTask(nullptr);
}

std::int32_t CBaseList::ContigRowCount()
{
    // A pane without a contig answers -1, which stays distinct from a contig with no fragments.
    return item_ && item_->IsContig() ? item_->CountChildren() : -1;
}

// The end is exclusive: offset 100 and length 50 give 100 and 150, while the last base stands at
// 149. When the row has no fragment, false is returned and neither value is set.
bool CBaseList::ContigRowSpan(std::int32_t row, std::int32_t* start, std::int32_t* end)
{
    CPersistentAlignment* child = item_ && item_->IsContig() ? item_->GetChild(row) : nullptr;
    if (!child)
        return false;
    *start = child->GetData()->GetOffset();
    *end = *start + child->GetData()->GetStoredLength(false);
    return true;
}

void CBaseList::ShowChangedFeature(CPersistentAlignment& read, std::int32_t first, std::int32_t last)
{
    if (!item_ || !item_->IsContig() || item_->IndexOfChild(read) <= 0)
        return;
    const std::int32_t offset = read.GetData()->GetOffset();
    // The margin of three columns is dropped where it would go beyond the ends. On the left,
    // column 4 becomes 1 but 3 stays 3; on the right, with a last column of 200, 197 becomes 200
    // but 198 stays 198.
    const std::int32_t from = offset + first < 4 ? offset + first : offset + first - 3;
    const std::int32_t to = offset + last + 3 > cellBounds_.right ? offset + last : offset + last + 3;
    // Columns move only when the widened range is wholly out of sight; a partly visible feature
    // stays where it is. The top row is kept here, as the vertical step follows on its own.
    if (to < firstVisible_.h || from > lastVisibleColumn_)
        ScrollToCell(LongPoint{firstVisible_.v, from}, true);
    if (selection_)
        selection_->ScrollRowIntoView(&read);
}

// Offers the key in turn to the names column, the arrow handling, the base keys and finally the
// base class; the first that uses it ends the search. A refused arrow key therefore still reaches
// the later steps.
void CBaseDisplayPane::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Whole rows selected: the names column answers the row keys.
    if (selection_ && selection_->GetKind() == CContigSelection::kRows && document_ && document_->GetNamesList() &&
        document_->GetNamesList()->HandleKey(character, event))
        return;
    // The arrows move a base selection (Return and Enter stay the typing keys here).
    const auto key = static_cast<unsigned char>(character);
    if (key >= 28 && key <= 31 && selection_ && selection_->GetKind() != CContigSelection::kRows &&
        selection_->HandleArrowKey(character, event))
        return;
    if (!HandleBaseKey(character, keyCode, event))
        CScrollingCells::HandleKeyDown(character, keyCode, event);
}

// The result says whether the key was recognised, not whether the edit worked: a refused or
// cancelled deletion still returns true, so the key is not passed on to the base class.
bool CBaseDisplayPane::HandleBaseKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    (void)event;
    if ((paneFlags_ & kPassive) || !document_ || !selection_)
        return false;
    const bool option = event && (event->modifiers & optionKey);
    switch (static_cast<unsigned char>(character)) {
    case kForwardDeleteChar:
        (void)DeleteBases(CInsertDeleteParent::kDeleteKeepingLaterBases, true);
        return true;
    case kBackspaceChar:
        (void)DeleteBases(option ? CInsertDeleteParent::kDeleteKeepingLaterBases : CInsertDeleteParent::kDeleteClosingFromRight,
                          option);
        return true;
    case kTabChar:
        (void)InsertGaps(option ? CInsertDeleteParent::kGapsBehind : CInsertDeleteParent::kGapsInFront, option);
        return true;
    case ' ':
        // The space bar repeats the application's remembered selection (Shift: the other way);
        // it never types.
        document_->RepeatSelection();
        return true;
    default:
        break;
    }
    const std::uint8_t code = CAmbiguityMgr::Instance()->CodeForTypedChar(std::uint8_t(character), keyCode);
    // Code 0 means that the character is no base letter, so the key is left for others to use.
    if (code == 0)
        return false;
    if (editMode_ == 2) {
        // An inserted base always carries the edited flag.
        if (!InsertBases(CInsertDeleteParent::kGapsInFront, std::vector<std::uint8_t>{std::uint8_t(code | 0x80)}))
            return true;
    } else if (editMode_ == 0 || editMode_ == 1) {
        // When nothing could be typed, the selection must not move on, so the step to the next
        // column below is skipped.
        if (!TypeBase(code, true))
            return true;
    } else {
        return false;
    }
    // In mode 0 the selection stays put, so the next letter replaces the same base; modes 1 and 2
    // move on by one.
    if (editMode_ != 0) {
        CPersistentAlignment* item = nullptr;
        std::int32_t start = 0;
        std::int32_t end = 0;
        if (selection_->GetBaseSelection(&item, &start, &end) && item) {
            // The selection's start is a contig column, while SelectBaseRange is given a position
            // in the item. For a fragment at offset 100 with five bases, start 104 is position 4
            // and moves to 5; from there 5 is not below the length, so it stays.
            const std::int32_t offset = item == document_->GetContig() ? 0 : item->GetData()->GetOffset();
            const std::int32_t next = start - offset + 1;
            // The position just past a fragment's last base is as far as the selection moves.
            if (start - offset < item->GetData()->GetStoredLength(false))
                document_->SelectBaseRange(item, next, next);
        }
    }
    return true;
}

// The task stays owned here until it has done its work, so a refusal destroys it and leaves the
// previous undoable task in place. InsertBases and InsertGaps follow the same pattern.
bool CBaseDisplayPane::DeleteBases(std::int16_t mode, bool confirmed)
{
    auto task = std::make_unique<CContigDeleteBasesTask>();
    if (!task->InitDeleteTask(document_) || !task->DeleteSelection(mode, confirmed))
        return false;
    SetUndoTask(task.release());
    return true;
}

bool CBaseDisplayPane::InsertBases(std::int16_t mode, const std::vector<std::uint8_t>& codes)
{
    auto task = std::make_unique<CContigInsertBasesTask>();
    if (!task->InitInsertBasesTask(document_) || !task->InsertBasesAtSelection(mode, codes))
        return false;
    SetUndoTask(task.release());
    return true;
}

void CBaseDisplayPane::StartBaseDrag(std::int32_t row, std::int32_t column)
{
    CBaseDragTask* task = dynamic_cast<CBaseDragTask*>(gApplication ? gApplication->GetUndoTask() : nullptr);
    // An earlier drag is continued only for the same document and the same selection; otherwise a
    // new task is made.
    if (task && (task->GetDocument() != document_ || !task->IsSameSelection()))
        task = nullptr;
    if (task) {
        if (task->IsUndone())
            task->ResetTask(CBaseDragTask::kNameIndex);
    } else {
        auto made = std::make_unique<CBaseDragTask>();
        if (!made->InitBaseDragTask(document_, column))
            return;
        task = made.release();
    }
    // Handed on before the tracking, so that a drag that ends where it began can drop it.
    SetUndoTask(task);
    // Unlike the row drag, this drops a continued task too when the bases end where they began,
    // since nothing is then left to undo.
    if (!task->TrackDrag(*this, row, column))
        SetUndoTask(nullptr);
}

bool CBaseDisplayPane::InsertGaps(std::int16_t mode, bool confirmed)
{
    auto task = std::make_unique<CContigInsertGapsTask>();
    if (!task->InitInsertGapsTask(document_) || !task->InsertGapsAtSelection(mode, confirmed))
        return false;
    SetUndoTask(task.release());
    return true;
}

// Keystrokes into one selection share a single task, so one Undo takes back the whole burst. If a
// new task cannot be set up, false is returned and the undoable task is left alone.
bool CBaseDisplayPane::TypeBase(std::uint8_t code, bool refresh)
{
    if (auto* last = dynamic_cast<CConEditTask*>(gApplication ? gApplication->GetUndoTask() : nullptr);
        last && last->GetDocument() == document_ && last->IsSameSelection()) {
        // An undone burst typed into again is done again: its saved bases stay the ones before
        // its first keystroke.
        if (last->IsUndone())
            last->ResetTask(CConEditTask::kNameIndex);
        last->Retype(code, refresh);
        SetUndoTask(last);
        return true;
    }
    auto task = std::make_unique<CConEditTask>();
    if (!task->InitConEditTask(document_))
        return false;
    task->Retype(code, refresh);
    SetUndoTask(task.release());
    return true;
}

void CBaseDisplayPane::ScrollTo(const LongPoint* position, bool redraw)
{
    // A null position goes to the base class unchanged, even while printing, as there is no cell
    // to convert.
    if (position && IsPrinting()) {
        const LongPoint cell = ContigEditorDetail::PrintedCell(*position, cellBounds_);
        CScrollingCells::ScrollTo(&cell, redraw);
        return;
    }
    CScrollingCells::ScrollTo(position, redraw);
}

void CBaseDisplayPane::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (event && (event->modifiers & cmdKey)) {
        CScrollingCells::HandleAutoKey(character, keyCode, event);
        return;
    }
    // Goes through the virtual HandleKeyDown, so a subclass that overrides it gets repeated keys
    // as well. A null event counts as one without the command key.
    HandleKeyDown(character, keyCode, event);
}
