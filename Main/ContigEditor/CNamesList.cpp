/*
 * Draws one row per child of a contig, an icon and a name, and turns clicks, drags and keys into
 * selection changes, a new row order or opened editors. Rows are numbered from 1 and match the
 * contig's child indexes. InitNamesList supplies the contig and the selection; from then on the
 * list holds a reference and a subscription to the contig, which ForgetContig gives up together. A
 * press goes to DoClickCell, which updates the selection and hands over to DragRows once the mouse
 * leaves the row, or to OpenEditors on a double-click. Change notices from the contig keep the
 * number of rows in step with its children.
 */
#include "Main/ContigEditor/CNamesList.h"

#include "Main/ContigEditor/detail/MouseTracking.h"

#include "Main/ContigEditor/detail/PrintedCells.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CView.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kNameFontSize = 9;
constexpr SInt16 kIconWidth = 21; // the icon and the gap before the name
constexpr EventModifiers kControl = 0x1000, kCommand = 0x100, kShift = 0x200;

// One hook shared by every names list. Being a local static, it is built on first use, so it can
// be set at any point of start-up.
std::function<bool()>& DontAskManyEditors()
{
    static std::function<bool()> dontAsk;
    return dontAsk;
}

void UseCursor(SInt16 id)
{
    // A missing resource gives a null handle and a purged one a null master pointer; in either
    // case the current cursor stays.
    if (CursHandle cursor = GetCursor(id); cursor && *cursor)
        SetCursor(*cursor);
}

} // namespace

CNamesList::CNamesList(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
                       std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing)
    : CScrollingCells(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing)
{
}

CNamesList::~CNamesList()
{
    // Without this the contig would go on notifying a destroyed list.
    ForgetContig();
}

void CNamesList::SetDontAskManyEditors(std::function<bool()> dontAsk)
{
    DontAskManyEditors() = std::move(dontAsk);
}

void CNamesList::InitNamesList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig)
{
    SetAcceptsClicks(true);
    document_ = document;
    // A repeated call with the same contig must neither subscribe twice nor release it and take it
    // again, since that release could drop the last reference.
    if (contig != contig_) {
        ForgetContig();
        contig_ = contig;
        if (contig_) {
            contig_->Retain();
            contig_->Windows().Subscribe(this);
        }
    }
    selection_ = selection;
    // The narrow application font where the platform has no font 3 at 9 points.
    fontNumber_ = 4;
}

// Does nothing the second time, so the destructor may follow a notice that already dropped the
// contig. The null pointer it leaves is what the drawing, click and key methods test for.
void CNamesList::ForgetContig()
{
    if (!contig_)
        return;
    // Unsubscribing comes first because Release may destroy the contig and its interface with it.
    contig_->Windows().Unsubscribe(this);
    contig_->Release();
    contig_ = nullptr;
}

void CNamesList::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (dynamic_cast<CDataToUIInterface*>(source))
        ContigChanged(reason, info);
    else
        CScrollingCells::OnSourceChanged(source, reason, info);
}

void CNamesList::ContigChanged(long reason, const void* info)
{
    // Handled before info is looked at, because only the other reasons are read as carrying a
    // ChangeNotice.
    if (reason == 0) {
        // The data goes away: the list draws nothing and ignores clicks from now on.
        ForgetContig();
        return;
    }
    const auto* notice = static_cast<const ChangeNotice*>(info);
    if (!contig_ || !notice)
        return;
    switch (notice->tag) {
    case NoticeTag::kAddedChild:
    case NoticeTag::kAddedChildren:
    case NoticeTag::kRemovedChild:
    case NoticeTag::kRemovedChildren: {
        LongRect range{};
        GetCellBounds(&range);
        // The bottom bound is the last row itself, not one past it: 5 children give rows up to 5.
        range.bottom = contig_->CountChildren();
        SetCellBounds(range);
        InvalidateFrame();
        break;
    }
    default:
        break;
    }
}

void CNamesList::DrawCell(const LongPoint& cell, const Rect& rect)
{
    if (!contig_ || cell.h != 0)
        return;
    CPersistentAlignment* fragment = contig_->GetChild(cell.v);
    if (!fragment)
        return;
    TextFont(fontNumber_);
    TextSize(kNameFontSize);
    TextFace(0);
    RgnHandle savedClip = NewRgn();
    GetClip(savedClip);
    // The cell's clip is cut with the one already set, so a long name stays in its cell and
    // nothing is drawn outside the area being updated.
    RgnHandle cellClip = NewRgn();
    RectRgn(cellClip, &rect);
    SectRgn(cellClip, savedClip, cellClip);
    SetClip(cellClip);
    const bool printing = IsPrinting();
    if (!printing)
        EraseRect(&rect);

    const bool selected = selection_ && selection_->IsRowSelected(fragment);
    // Rect takes top, left, bottom, right. This is a 16 by 16 square on the cell's bottom edge:
    // with left 0 and bottom 20 it spans 2 to 18 across and 4 to 20 down.
    const Rect icon{SInt16(rect.bottom - 16), SInt16(rect.left + 2), rect.bottom, SInt16(rect.left + 18)};
    // The icon wears the fragment's label colour, as in the project window.
    std::int16_t labelColor = 0;
    fragment->GetLabel(nullptr, &labelColor);
    const RGBColor iconColor = ColorIndexToRGB(labelColor);
    RGBForeColor(&iconColor);
    if (printing)
        DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), fragment->GetIconID(), icon);
    else
        DrawResourceIcon(FOUR_CHAR_CODE("SICN"), fragment->GetIconID(), icon, true, fragment->WasWindowOpened(),
                         selected);
    // Puts the label colour away, or the name would be drawn in it.
    ForeColor(blackColor);

    MoveTo(SInt16(rect.left + 22), SInt16(rect.bottom - 3));
    std::int32_t kind = 0;
    std::string name = fragment->GetDisplayName(kind);
    Str255 text{};
    // A Pascal string keeps its length in one byte, so 255 characters are the most it can hold.
    StringToPascal(name.substr(0, 255), text);
    SInt16 frameWidth = 0, frameHeight = 0;
    GetSize(&frameWidth, &frameHeight);
    if (frameWidth - kIconWidth > 0)
        (void)TruncatePStringToWidth(text, frameWidth - kIconWidth);
    // A fragment trimmed to nothing is listed in gray.
    const bool empty = fragment->GetData()->GetLength(false) == 0;
    RGBColor saved{};
    if (empty) {
        GetForeColor(&saved);
        const RGBColor gray{0xBFFE, 0xBFFE, 0xBFFE};
        RGBForeColor(&gray);
    }
    DrawString(text);
    if (empty)
        RGBForeColor(&saved);

    if (!printing && selected) {
        // DrawString leaves the pen at the end of the text, so the highlight is just as wide as
        // the name after truncation.
        Point pen{};
        GetPen(&pen);
        const Rect highlight{SInt16(rect.bottom - 12), SInt16(rect.left + 21), SInt16(rect.bottom - 1), SInt16(pen.h + 1)};
        // Clearing the top bit makes the next invert use the system highlight colour. QuickDraw
        // sets the bit again afterwards, so this has to come directly before InvertRect.
        LMSetHiliteMode(UInt8(LMGetHiliteMode() & 0x7F));
        InvertRect(&highlight);
    }
    SetClip(savedClip);
    DisposeRgn(cellClip);
    DisposeRgn(savedClip);
}

// Widths are in pixels and include the icon. Each result pointer may be null; with no rows the
// first three results are 0 and the suggestion is 5.
void CNamesList::MeasureNames(std::int16_t* smallest, std::int16_t* average, std::int16_t* largest,
                              std::int16_t* suggested)
{
    std::int32_t least = 0, greatest = 0, sum = 0;
    const std::int32_t count = contig_ ? contig_->CountChildren() : 0;
    if (count > 0) {
        // StringWidth measures with the current port's font, so the port and the font used by
        // DrawCell must be set first.
        Prepare();
        TextFont(fontNumber_);
        TextSize(kNameFontSize);
        TextFace(0);
        least = 0x7FFF;
        for (std::int32_t index = 1; index <= count; ++index) {
            std::int32_t width = kIconWidth;
            if (CPersistentAlignment* child = contig_->GetChild(index)) {
                Str255 name{};
                StringToPascal(child->GetName().substr(0, 255), name);
                width += StringWidth(name);
                sum += width;
            }
            least = std::min(least, width);
            greatest = std::max(greatest, width);
        }
    }
    const std::int32_t mean = count > 0 ? sum / count : 0;
    // Normally the widest name plus 5. When one name stands well above the mean, the suggestion
    // follows the mean instead: mean 120 and widest 135 give 135, while widest 150 gives 130 and
    // lets the long name be cut.
    std::int32_t suggestion = greatest + 5;
    if (count > 0 && greatest > 99 && greatest >= mean + 10)
        suggestion = greatest < mean + 20 ? mean + 15 : mean + 10;
    if (smallest)
        *smallest = std::int16_t(least);
    if (average)
        *average = std::int16_t(mean);
    if (largest)
        *largest = std::int16_t(greatest);
    if (suggested)
        *suggested = std::int16_t(suggestion);
}

std::int16_t CNamesList::SplitForLargest(std::int16_t largest)
{
    // Widths up to 88 fall back to 90, 120 gives 122, and 500 gives 502, which is then held to
    // 450.
    const std::int32_t split = largest > 88 && largest < 32765 ? largest + 2 : 90;
    return std::int16_t(std::min(split, 450));
}

bool CNamesList::HandleKey(char character, EventRecord* event)
{
    return contig_ && selection_ && selection_->HandleRowKey(character, event);
}

void CNamesList::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // The base class sees only keys the row selection did not take, which includes every key while
    // there is no contig or selection.
    if (!HandleKey(character, event))
        CScrollingCells::HandleKeyDown(character, keyCode, event);
}

void CNamesList::SetViewCursor(Point, RgnHandle)
{
    UseCursor(kCursor);
}

void CNamesList::DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when)
{
    (void)where;
    (void)when;
    if (!selection_ || !contig_)
        return;
    LongRect range{};
    GetCellBounds(&range);
    if (!(modifiers & kControl) && (row > range.bottom || column > range.right)) {
        selection_->DeselectAll();
        return;
    }
    CPersistentAlignment* fragment = contig_->GetChild(row);
    if (modifiers & kControl) {
        // A Control-click on a row that is already selected leaves the whole row selection as it
        // is.
        if (!fragment || (selection_->GetKind() == CContigSelection::kRows && selection_->IsRowSelected(fragment)))
            return;
    }
    if (gClickCount == 2) {
        if (fragment)
            OpenEditors(fragment);
        gClickCount = 0;
        return;
    }
    if (!fragment)
        return;
    const bool selectedBefore = selection_->IsRowSelected(fragment);
    // A plain press leaves just the clicked row selected, so dragging several rows has to start
    // with Shift or Command held. Shift wins when both are down.
    if (!(modifiers & (kCommand | kShift)))
        selection_->DeselectAll();
    if (modifiers & kShift)
        selection_->ExtendRowSelection(fragment);
    else if ((modifiers & kCommand) && selectedBefore)
        selection_->DeselectRow(fragment);
    else
        selection_->SelectRow(fragment);
    selection_->RowSelectionChanged();
    InvalidateFrame();

    Rect cellRect{};
    (void)GetCellRect(LongPoint{row, 0}, false, &cellRect);
    Prepare();
    UseCursor(kDragCursor);
    Point global = Platform::MouseLocation();
    // The press stays a click while the mouse remains in the row's cell; leaving it once starts
    // the drag, which then runs until the button is released.
    while (Platform::StillDownStep(&global)) {
        Point local = global;
        GlobalToLocal(&local);
        if (!PtInRect(local, &cellRect)) {
            DragRows(row, cellRect);
            return;
        }
    }
    UseCursor(kCursor);
}

// Reorders the contig live, while the button is down. Uses contig_ and selection_ unchecked, so
// the caller must have tested both, as DoClickCell does.
void CNamesList::DragRows(std::int32_t clickedRow, Rect cellRect)
{
    const std::int32_t count = contig_->CountChildren();
    std::int32_t first = 1, last = 0;
    bool any = false;
    for (std::int32_t index = 1; index <= count; ++index) {
        CPersistentAlignment* child = contig_->GetChild(index);
        if (child && selection_->IsRowSelected(child)) {
            if (!any)
                first = index;
            last = index;
            any = true;
        }
    }
    std::int32_t current = clickedRow;
    bool moved = false;
    ContigEditorDetail::FollowMouseWhileDown(*this, [&](Point local, const LongPoint& framePoint) {
        // cellRect is moved to the target row after each step, so nothing happens until the
        // pointer leaves that row too.
        if (PtInRect(local, &cellRect))
            return;
        LongPoint cell{};
        PointToCell(framePoint, &cell);
        LongRect range{};
        GetCellBounds(&range);
        const std::int32_t target = std::min(std::max(cell.v, range.top), range.bottom);
        const std::int32_t diff = target - current;
        if (diff == 0)
            return;
        // Moving up visits the selected rows from the top, moving down from the bottom, so a
        // moved row never lands on one still to move.
        std::vector<std::int32_t> order;
        for (std::int32_t index = first; index <= last; ++index)
            order.push_back(index);
        // With rows 3 and 4 selected and row 3 dragged to 5, diff is 2 and the order is 4, 3:
        // first 4 goes to 6, then 3 to 5.
        if (diff > 0)
            std::reverse(order.begin(), order.end());
        for (std::int32_t index : order) {
            CPersistentAlignment* child = contig_->GetChild(index);
            if (!child || !selection_->IsRowSelected(child))
                continue;
            const std::int32_t from = selection_->RowOfItem(child);
            const std::int32_t to = from + diff;
            if (to < 1 || to > count)
                continue;
            contig_->MoveChild(from, to);
            contig_->LoadChildren();
            // Every row between the two positions may now show another fragment, so the whole span
            // is redrawn.
            RedrawCellRange(std::min(from, to), 0, std::max(from, to), 0);
            selection_->RedrawRows(from, to);
        }
        current = target;
        first += diff;
        last += diff;
        (void)GetCellRect(LongPoint{target, 0}, false, &cellRect);
        moved = true;
    });
    UseCursor(kCursor);
    // A press that moved rows must not count as the first half of a double-click.
    if (moved)
        gClickCount = 0;
}

void CNamesList::OpenEditors(CPersistentAlignment* clicked)
{
    // The other selected rows are gathered before any editor opens, because the question needs the
    // full count and declining it must open nothing.
    std::vector<CPersistentAlignment*> others;
    const std::int32_t count = contig_->CountChildren();
    std::int32_t selectedRows = 0;
    for (std::int32_t index = 1; index <= count; ++index) {
        CPersistentAlignment* child = contig_->GetChild(index);
        if (child && selection_->IsRowSelected(child)) {
            ++selectedRows;
            if (child != clicked)
                others.push_back(child);
        }
    }
    // The hook is tested before it is called, since calling an empty std::function throws. With no
    // hook set the question is asked.
    if (selectedRows > kManyEditors && !(DontAskManyEditors() && DontAskManyEditors()())) {
        const std::string question = "Do you want to open an editor window for each of the " +
                                     std::to_string(selectedRows) + " selected items?";
        if (!ConfirmAlert(question.c_str()))
            return;
    }
    for (CPersistentAlignment* other : others)
        (void)other->OpenEditor(nullptr, true, nullptr);
    // Opened by a double-click on the name: a quick further click of the run is not the new
    // window's.
    if (clicked->OpenEditor(nullptr, true, nullptr))
        NoteClickOpenedWindow();
}

void CNamesList::ScrollTo(const LongPoint* position, bool redraw)
{
    // While printing, the position is translated by PrintedCell against the cell bounds first; a
    // null position goes to the base class untouched.
    if (position && IsPrinting()) {
        const LongPoint cell = ContigEditorDetail::PrintedCell(*position, cellBounds_);
        CScrollingCells::ScrollTo(&cell, redraw);
        return;
    }
    CScrollingCells::ScrollTo(position, redraw);
}

void CNamesList::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // A held key repeats as a series of key-downs, except with Command, which is left to the base
    // class. A null event counts as Command not held.
    if (event && (event->modifiers & cmdKey)) {
        CScrollingCells::HandleAutoKey(character, keyCode, event);
        return;
    }
    HandleKeyDown(character, keyCode, event);
}
