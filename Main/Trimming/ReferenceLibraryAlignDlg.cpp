// The alignment-to-reference dialog (see the header).
#include "Main/Trimming/ReferenceLibraryAlignDlg.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/LargeGapComparison.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Trimming/ReferenceLibrary.h"
#include "Main/Trimming/ReferenceMatching.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/CScrollControl32.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/Trimming/TrimColors.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Translation/Codons.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

// Lets the user pick a candidate, see the library references that overlap it, preview an alignment
// and join the pair into a project contig. Selecting a candidate clears the dialog, loads its
// segment and fills the match list. Selecting a match aligns working copies in a temporary contig
// and shows the result. Join then repeats the alignment with the candidate itself and a new
// project copy of the reference. The figures of a match are item values of fMatches, with gap
// records beside them in fGapRecords. fBusy mutes the selection callbacks while the lists change.
const char* const kSegmentExplanation = "\n\nThe segment ID is located before the first dash or after the last underscore "
                                        "(e.g.  211716c1_9_2-f3f.24-30 or  2111716c1_2).";

namespace {

constexpr SInt16 kAlignDlgMonaco = 4;
constexpr SInt16 kRowCellHeight = 15;
constexpr std::uint16_t kShiftKeyCode = 56;
constexpr RGBColor kGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kHighlight{0xCCCC, 0xDDDD, 0xFFFF};

// The dialog is laid out from its template, 'DLOG' and 'DITL' 2031; item numbers of the panes.
constexpr std::int16_t kAlignTemplate = 2031;
constexpr std::int16_t kAlignDoneItem = 1, kAlignHelpItem = 2, kAlignCandidatesTitleItem = 3,
                       kAlignMatchesTitleItem = 4, kAlignCandidatesItem = 6, kAlignMatchesItem = 7,
                       kAlignMatchHeaderItem = 8, kAlignCandidateRowItem = 9, kAlignReferenceRowItem = 10,
                       kAlignCandidateIconItem = 11, kAlignReferenceIconItem = 12, kAlignRulerItem = 13,
                       kAlignPreviewRowItem = 14, kAlignBaseMapItem = 15, kAlignMapSwitchItem = 16,
                       kAlignScrollItem = 17, kAlignJoinItem = 18;
constexpr long cmdToggleReferenceTranslation = 9983;

// The template's frame, placed over the screen with position code 2. CException -192 (the
// resource manager's "not found") without the template: the dialog cannot be laid out.
Rect AlignDialogBounds()
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kAlignTemplate, nullptr, 2);
    Handle dlog = GetResource(FOUR_CHAR_CODE("DLOG"), kAlignTemplate);
    if (!dlog || GetHandleSize(dlog) < 8)
        throw CException(-192);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*dlog);
    // The template holds its numbers high byte first, so the bytes 0x01 and 0x2C give 300 whatever
    // the processor's byte order. The first four words are top, left, bottom and right, the order
    // of Rect's own fields.
    const auto word = [bytes](int at) { return SInt16((bytes[at] << 8) | bytes[at + 1]); };
    return Rect{word(0), word(2), word(4), word(6)};
}

Rect AlignItemRect(std::int16_t item)
{
    DitlItemInfo info;
    if (!GetDITLItemInfo(kAlignTemplate, item, &info))
        throw CException(-192);
    return info.rect;
}

const char* const kReferenceOnlyText =
    "The selection contains only Reference Sequences.\n\nPlease select a non-Reference Sequence or contig containing "
    "at least one non-Reference Sequence.";
const char* const kEmptySegmentText = "There are no valid reference sequences in the folder for the chosen segment.";
const char* const kOtherReferencesText =
    "The contig has been assembled to the selected Reference Sequence.\n\nOther Reference Sequences exist in the "
    "contig. Would you like to remove them from the contig or keep them?";

void InitButton(CButton& button, CView* enclosure, CBureaucrat* supervisor, const Rect& rect, const char* title,
                long command)
{
    Str255 pascal;
    StringToPascal(title, pascal);
    button.InitButton(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
                      rect.top, pascal, true, pushButProc);
    button.SetClickCommand(command);
}

void DrawTextAt(const std::string& text, SInt16 h, SInt16 v)
{
    MoveTo(h, v);
    // The length is capped at 255 bytes, so that a long text is cut and cannot overflow the 16-bit
    // count.
    DrawText(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 255)));
}

SInt16 MonacoCellWidth()
{
    Str255 m;
    StringToPascal("m", m);
    // One pixel wider than an "m". The two rows, the preview, the ruler and the base map all take
    // their cell width from here, which is what keeps a column lined up from pane to pane.
    return SInt16(MeasurePStringWidth(kAlignDlgMonaco, 9, 0, m) + 1);
}

std::string NameOf(CPersistentAlignment& item)
{
    std::string name = item.GetName();
    if (name.size() > 255)
        name.resize(255);
    return name;
}

// A new fragment of the item's project holding a copy of its bases (a contig's consensus),
// confidences and trace data, placed nowhere.
HXCounted<CPersistentAlignment> WorkingCopy(CPersistentAlignment& item)
{
    CPersistentAlignment* copy = NewPersistentAlignmentFrom(item.GetData()->GetDatabase(), &item, true);
    if (!copy)
        throw CException(-108);
    return HXCounted<CPersistentAlignment>::Adopt(copy);
}

// The contig counter goes back by the number the naming rule drew (the same header record the
// rule raised; a project without a stored header counts in memory and keeps its number).
void GiveBackContigNumber(CHXNeoDatabase* database)
{
    // To be called once for each number drawn: a second call would take back a number that an
    // existing contig already uses.
    if (!database || !database->HasDatabase())
        return;
    auto header = database->FindProjectHeaderRecord();
    if (header && header->IsStored()) {
        header->SetContigCounter(header->GetContigCounter() - 1);
        header->Store(*database);
    }
}

// Keeps the project's assembly algorithm at Dirty Data while the pair is aligned.
struct DirtyDataWhileAligning {
    // The initialiser saves the setting before the constructor's body overwrites it. The
    // destructor puts it back even when the join throws, so the user's choice of algorithm cannot
    // get lost.
    std::int16_t saved = GetProjectAssemblyAlgorithm();
    DirtyDataWhileAligning() { SetProjectAssemblyAlgorithm(0); }
    ~DirtyDataWhileAligning() { SetProjectAssemblyAlgorithm(saved); }
};

// The destructor sets the flag to false instead of restoring its earlier value, so an inner guard
// on the same flag also ends the outer one's protection. JoinToReference raises the flag again
// after Reset for this reason.
struct BusyWhile {
    bool& flag;
    explicit BusyWhile(bool& busy) : flag(busy) { flag = true; }
    ~BusyWhile() { flag = false; }
};

} // namespace

// ---- tables

AlignmentListTable::AlignmentListTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
            kSizeFixed, kSizeFixed)
{
    SetAcceptsClicks(true);
}

void AlignmentListTable::Bind(CAlignmentList* list)
{
    // The table keeps a plain pointer, so the list has to outlive the binding. Selection and
    // scroll position go back to the start without onSelectionChanged being called, so binding a
    // list does not by itself start a search or a preview.
    fList = list;
    fSelected = 0;
    fFirst = 1;
    InvalidateFrame();
}

std::int32_t AlignmentListTable::VisibleRows() const
{
    LongRect frame;
    const_cast<AlignmentListTable*>(this)->GetFrame(&frame);
    // Four pixels go to the border at top and bottom. At least one row is reported even for a pane
    // that is too low, since the scrolling sums rely on a positive count.
    return std::max<std::int32_t>(1, (frame.bottom - frame.top - 4) / kRowHeight);
}

void AlignmentListTable::SelectRow(std::int32_t row, bool notify)
{
    // Rows count from 1 and 0 means no selection; a row outside the list, or any row without a
    // list, becomes 0.
    if (!fList || row < 0 || row > fList->GetCount())
        row = 0;
    fSelected = row;
    // Scrolls just far enough to show the row. With ten rows visible from row 1, selecting row 15
    // makes row 6 the first. Row 0 meets neither condition and leaves the position alone.
    if (row > 0 && row < fFirst)
        fFirst = row;
    else if (row >= fFirst + VisibleRows())
        fFirst = row - VisibleRows() + 1;
    InvalidateFrame();
    if (notify && onSelectionChanged)
        onSelectionChanged();
}

void AlignmentListTable::ScrollLines(std::int32_t lines)
{
    const std::int32_t count = fList ? fList->GetCount() : 0;
    // With 30 rows and 10 visible, the first row stays between 1 and 21. The inner maximum matters
    // for short lists: without it the upper bound could fall below the lower one, which std::clamp
    // does not allow.
    fFirst = std::clamp<std::int32_t>(fFirst + lines, 1, std::max<std::int32_t>(1, count - VisibleRows() + 1));
    InvalidateFrame();
}

void AlignmentListTable::DoMouseWheel(long delta)
{
    // One wheel event moves one line, whatever the size of its delta.
    ScrollLines(delta > 0 ? -1 : 1);
}

void AlignmentListTable::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    LongRect frame;
    GetFrame(&frame);
    const Rect border{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
    RGBForeColor(&kBlack);
    FrameRect(&border);
    TextFont(kAlignDlgMonaco);
    TextSize(9);
    const std::int32_t count = fList ? fList->GetCount() : 0;
    for (std::int32_t row = fFirst; row <= count && row < fFirst + VisibleRows(); ++row) {
        const auto top = SInt16(2 + (row - fFirst) * kRowHeight);
        const Rect cell{top, 1, SInt16(top + kRowHeight), SInt16(border.right - 1)};
        if (row == fSelected) {
            RGBForeColor(&kHighlight);
            PaintRect(&cell);
            RGBForeColor(&kBlack);
        }
        DrawRow(row, cell);
    }
}

void AlignmentListTable::HandleClick(Point drawingPoint, EventModifiers, UInt32)
{
    // The first two pixels belong to the border; above them the division below would no longer
    // name a row.
    if (drawingPoint.v < 2)
        return;
    const std::int32_t row = fFirst + (drawingPoint.v - 2) / kRowHeight;
    // A click below the last row selects nothing but still notifies, so in the candidate table it
    // clears the matches and the preview.
    SelectRow(fList && row <= fList->GetCount() ? row : 0, true);
}

void CandidateTable::DrawRow(std::int32_t row, const Rect& cell)
{
    if (!fList || row < 1 || row > fList->GetCount())
        return;
    std::string name = NameOf(*fList->GetAt(row));
    (void)TruncateTextToWidth(name, cell.right - cell.left - kTextIndent);
    DrawTextAt(name, SInt16(cell.left + kTextIndent), SInt16(cell.top + 10));
}

std::vector<std::string> MatchTable::RowFigures(const CAlignmentList& list, std::int32_t row)
{
    const std::int32_t overlap = list.GetItemValue(row, MatchSlot::kOverlap);
    const std::int32_t gaps = list.GetItemValue(row, MatchSlot::kGaps);
    const std::int32_t mismatches = list.GetItemValue(row, MatchSlot::kMismatches);
    // Whole percent, rounded down: an overlap of 300 with 4 gaps and 6 mismatches leaves 290,
    // which gives 9666 hundredths and then 96. The product is taken in 64 bits because 10000 times
    // the matching bases passes the 32-bit range from 214,749 bases on. An overlap of 0 shows 100
    // and avoids the division.
    const std::int32_t identity =
        overlap == 0 ? 100 : std::int32_t((std::int64_t(overlap) - gaps - mismatches) * 10000 / overlap / 100);
    // Marks figures that are still the search's estimate; ComputeOverlapStatistics clears the slot
    // once the pair has really been aligned.
    const std::string sign = list.GetItemValue(row, MatchSlot::kEstimated) != 0 ? "\xC5" : "";
    std::vector<std::string> figures;
    // The order has to match the headings in MatchHeaderPane::Draw and the positions in kColumns.
    // A value of 0 is shown without a digit, though an estimate keeps its mark.
    for (const std::int32_t value : {identity, overlap, mismatches, gaps, list.GetItemValue(row, MatchSlot::kJoinedLength)})
        figures.push_back(sign + (value == 0 ? std::string() : GroupThousands(std::to_string(value))));
    return figures;
}

void MatchTable::DrawRow(std::int32_t row, const Rect& cell)
{
    if (!fList || row < 1 || row > fList->GetCount())
        return;
    const auto left = SInt16(cell.left + kTextIndent);
    const auto baseline = SInt16(cell.top + 10);
    std::string name = NameOf(*fList->GetAt(row));
    (void)TruncateTextToWidth(name, 220);
    DrawTextAt(name, left, baseline);
    const std::vector<std::string> figures = RowFigures(*fList, row);
    for (std::size_t column = 0; column < figures.size(); ++column)
        DrawTextAt(figures[column], SInt16(left + kColumns[column]), baseline);
}

MatchHeaderPane::MatchHeaderPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
            kSizeFixed, kSizeFixed)
{
}

void MatchHeaderPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    TextFont(kAlignDlgMonaco);
    TextSize(9);
    RGBForeColor(&kBlack);
    const char* const headings[] = {"Reference", "Identity", "Overlap", "Mismatch", "Gaps", "Length"};
    const SInt16 left = AlignmentListTable::kTextIndent;
    DrawTextAt(headings[0], left, 9);
    for (std::size_t column = 0; column < 5; ++column)
        DrawTextAt(headings[column + 1], SInt16(left + MatchTable::kColumns[column]), 9);
}

SICNPane::SICNPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CPane(enclosure, supervisor, 16, 16, rect.left, rect.top, kSizeFixed, kSizeFixed)
{
}

void SICNPane::SetIcon(std::int16_t icon)
{
    if (icon != fIcon) {
        fIcon = icon;
        InvalidateFrame();
    }
}

void SICNPane::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    if (fIcon != 0)
        DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), fIcon, Rect{0, 0, 16, 16});
}

// ---- rows of bases and the ruler

AlignmentRowPane::AlignmentRowPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CScrollingCells(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
                      rect.top, kSizeFixed, kSizeFixed)
{
    SetCellFont(kAlignDlgMonaco, 9);
    SetCellSize(MonacoCellWidth(), kRowCellHeight);
}

void AlignmentRowPane::ShowItem(CPersistentAlignment* item, std::int32_t offset)
{
    // The handle keeps the item alive while the row shows it. The letters are a copy taken now, so
    // a later change to the item's bases appears only after another ShowItem.
    fItem = HXCounted<CPersistentAlignment>::Share(item);
    fOffset = offset;
    fLetters.clear();
    if (item) {
        fLetters = item->GetData()->GetKeptBases();
        CAmbiguityMgr::Instance()->DecodeToLetters(fLetters.data(), std::int32_t(fLetters.size()), true, false);
    }
}

void AlignmentRowPane::SetColumnRange(std::int32_t first, std::int32_t last)
{
    // The cells form a single line, row 0. The maximum keeps the range from turning inside out
    // when the last column lies before the first.
    SetCellBounds(LongRect{0, first, 0, std::max(first, last)});
}

std::string AlignmentRowPane::Text() const
{
    if (fLetters.empty())
        return {};
    return std::string(std::size_t(std::max(0, fOffset)), ' ') + std::string(fLetters.begin(), fLetters.end());
}

void AlignmentRowPane::DrawCell(const LongPoint& cell, const Rect& rect)
{
    // With an offset of 12, column 12 shows the first letter and columns 0 to 11 stay blank, as do
    // those past the end.
    const std::int64_t index = std::int64_t(cell.h) - fOffset;
    if (index < 0 || index >= std::int64_t(fLetters.size()))
        return;
    const char letter = char(fLetters[std::size_t(index)]);
    // Gap characters are greyed so that the bases stand out.
    RGBForeColor(letter == ':' || letter == '-' ? &kGrey : &kBlack);
    TextFont(kAlignDlgMonaco);
    TextSize(9);
    MoveTo(SInt16(rect.left + 1), SInt16(rect.bottom - 4));
    DrawText(&letter, 0, 1);
    RGBForeColor(&kBlack);
}

BaseRulerPane::BaseRulerPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CScrollingCells(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
                      rect.top, kSizeFixed, kSizeFixed)
{
    SetCellFont(kAlignDlgMonaco, 9);
    SetCellSize(MonacoCellWidth(), SInt16(rect.bottom - rect.top));
}

void BaseRulerPane::ShowItem(CPersistentAlignment* item, std::int32_t offset)
{
    fItem = HXCounted<CPersistentAlignment>::Share(item);
    fOffset = offset;
}

void BaseRulerPane::DrawCell(const LongPoint& cell, const Rect& rect)
{
    if (!fItem)
        return;
    // Base numbers start at 1: with an offset of 0, column 9 is base 10 and gets the first tick.
    // Only multiples of ten within the item's length are marked.
    const std::int64_t number = std::int64_t(cell.h) - fOffset + 1;
    if (number < 1 || number > fItem->GetData()->GetLength(false) || number % 10 != 0)
        return;
    RGBForeColor(&kBlack);
    const auto middle = SInt16((rect.left + rect.right) / 2);
    MoveTo(middle, SInt16(rect.bottom - 4));
    LineTo(middle, SInt16(rect.bottom - 1));
    const std::string text = GroupThousands(std::to_string(number));
    TextFont(kAlignDlgMonaco);
    TextSize(9);
    DrawTextAt(text, SInt16(middle - StringTextWidth(text) / 2), SInt16(rect.bottom - 6));
}

// ---- the base map

namespace {

constexpr char kMapBullet = char(0xA5);

// One character per column: a bullet where the votes conflict, '+' where they overlap.
std::string AgreementMarks(const std::vector<std::uint8_t>& consensus)
{
    // Each column starts as a space and keeps it unless the byte falls in one of two ranges: 0x4F
    // gives '+', 0xCF the bullet, while 0x0F and 0x8F stay blank.
    std::string marks(consensus.size(), ' ');
    for (std::size_t column = 0; column < consensus.size(); ++column) {
        const std::uint8_t byte = consensus[column];
        if (byte >= 0xC0)
            marks[column] = kMapBullet;
        else if (byte >= 0x40 && byte <= 0x7F)
            marks[column] = '+';
    }
    return marks;
}

// The consensus translated in a forward frame (0 to 2), each amino acid at its codon's first
// column; the three-letter abbreviations (name styles other than 1 and 2) fill the codon's columns.
std::string FrameLine(const std::vector<std::uint8_t>& codes, std::int32_t frame, int nameStyle)
{
    std::string line(codes.size(), ' ');
    // Writes at the positions each codon reports, not one after the other, so that the line stays
    // in step with the consensus columns.
    struct Place : CodonOperation {
        std::string& line;
        bool letters;
        Place(std::string& target, bool oneLetter) : line(target), letters(oneLetter) {}
        void operator()(const CCodon& codon) override
        {
            const CAminoAcid acid(codon);
            if (letters) {
                const auto at = std::size_t(codon.GetPosition(0));
                // A negative position becomes a huge unsigned number, so this one comparison
                // covers both ends of the line.
                if (at < line.size())
                    line[at] = acid.GetLetter();
                return;
            }
            const std::string name = acid.GetAbbreviation();
            for (int k = 0; k < 3 && k < int(name.size()); ++k)
                if (const auto at = std::size_t(codon.GetPosition(k)); at < line.size())
                    line[at] = name[std::size_t(k)];
        }
    } place(line, nameStyle == 1 || nameStyle == 2);
    // Skipped for an empty consensus, whose last index would be -1.
    if (!codes.empty())
        ForEachCodonInFrame(frame, codes.data(), std::int32_t(codes.size()),
                            {CodonIndexPair{0, std::int32_t(codes.size()) - 1}}, place);
    return line;
}

} // namespace

AlignmentBaseMapPane::AlignmentBaseMapPane(CView* enclosure, CBureaucrat* supervisor, const Rect& rect)
    : CScrollingCells(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left,
                      rect.top, kSizeFixed, kSizeFixed)
{
    SetCellFont(kAlignDlgMonaco, 9);
    SetCellSize(MonacoCellWidth(), SInt16(rect.bottom - rect.top));
}

char AlignmentBaseMapPane::ModeLabel(std::int16_t mode)
{
    static constexpr char kLabels[] = {kMapBullet, '1', '2', '3', 'A', 'r'};
    return mode >= 0 && mode < std::int16_t(sizeof kLabels) ? kLabels[mode] : ' ';
}

void AlignmentBaseMapPane::ShowConsensus(std::vector<std::uint8_t> consensus)
{
    // The marks have to be taken first, because the loop below clears the very bits they are read
    // from.
    fMarks = AgreementMarks(consensus);
    // The translation reads the base and gap bits only: the agreement bits belong to no codon.
    for (std::uint8_t& byte : consensus)
        byte &= 0x1F;
    const int nameStyle = GetAminoAcidNameStyle();
    // All three frames are worked out here, so a change of mode only picks other lines and
    // translates nothing again.
    for (std::int32_t frame = 0; frame < 3; ++frame)
        fFrames[frame] = FrameLine(consensus, frame, nameStyle);
    // As long as the marks and the frames: DrawCell uses the same column index on whichever line
    // it is given.
    fBlank.assign(consensus.size(), ' ');
    // Columns run from 0 to the size less one; the maximum covers the empty consensus with which
    // Reset and ClearPreview blank the map.
    SetCellBounds(LongRect{0, 0, 0, std::max<std::int32_t>(0, std::int32_t(consensus.size()) - 1)});
    InvalidateFrame();
}

void AlignmentBaseMapPane::SetMode(std::int16_t mode, bool redraw)
{
    // 5 (the consensus in the reference's frame) needs a reference sequence, which a preview lacks.
    fMode = mode >= 0 && mode <= 4 ? mode : std::int16_t(0);
    if (redraw)
        InvalidateFrame();
}

const std::string* AlignmentBaseMapPane::Line(int line) const
{
    switch (line) {
    case 1:
        return fMode == 4 ? &fFrames[0] : &fMarks;
    case 2:
        // The features line: the pair's working copies carry none of their items' features.
        return fMode == 4 ? &fFrames[1] : &fBlank;
    case 3:
        if (fMode >= 1 && fMode <= 3)
            return &fFrames[fMode - 1];
        return fMode == 4 ? &fFrames[2] : &fBlank;
    default:
        return &fBlank;
    }
}

std::string AlignmentBaseMapPane::LineText(int line) const
{
    return line >= 1 && line <= 4 ? *Line(line) : std::string();
}

void AlignmentBaseMapPane::DrawCell(const LongPoint& cell, const Rect& rect)
{
    // The length of the marks stands for that of each line, since ShowConsensus gives them all the
    // same size.
    if (cell.h < 0 || std::size_t(cell.h) >= fMarks.size())
        return;
    TextFont(kAlignDlgMonaco);
    TextSize(9);
    TextFace(0);
    FontInfo font{};
    GetFontInfo(&font);
    const SInt16 lineHeight = SInt16(font.ascent + font.descent + font.leading);
    SInt16 baseline = SInt16(rect.top + font.ascent + font.leading);
    RGBForeColor(&kBlack);
    for (int line = 1; line <= 4; ++line, baseline = SInt16(baseline + lineHeight)) {
        const char letter = (*Line(line))[std::size_t(cell.h)];
        if (letter == ' ')
            continue;
        MoveTo(SInt16(rect.left + 1), baseline);
        DrawText(&letter, 0, 1);
    }
}

AlignmentBaseMapSwitch::AlignmentBaseMapSwitch(CView* enclosure, CBureaucrat* supervisor, const Rect& rect,
                                               AlignmentBaseMapPane& map)
    : CPane(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), rect.left, rect.top,
            kSizeFixed, kSizeFixed),
      fMap(map)
{
    // Both buttons sit at the bottom of the pane with one pixel between them: in a pane 50 high,
    // the mode button covers 17 to 33 and the reference button 34 to 50.
    constexpr SInt16 kButtonWidth = 18, kButtonHeight = 16;
    const SInt16 height = SInt16(rect.bottom - rect.top);
    Str255 blank;
    StringToPascal(" ", blank);
    modeButton.InitButton(this, supervisor, kButtonWidth, kButtonHeight, 2, height - 2 * kButtonHeight - 1, blank,
                          true, pushButProc);
    modeButton.SetClickCommand(cmdStepBaseMap);
    referenceButton.InitButton(this, supervisor, kButtonWidth, kButtonHeight, 2, height - kButtonHeight, blank, true,
                               pushButProc);
    referenceButton.SetClickCommand(cmdToggleReferenceTranslation);
    Update();
}

void AlignmentBaseMapSwitch::Update()
{
    // The label is read from the map, so Update has to follow each change of mode, as
    // HandleCommand does after NextMode.
    const char label[2] = {AlignmentBaseMapPane::ModeLabel(fMap.Mode()), 0};
    modeButton.SetTitleFromCString(label);
    referenceButton.SetTitleFromCString("R");
    // Kept off because SetMode takes only the modes 0 to 4 and turns the reference's frame into
    // mode 0.
    referenceButton.Deactivate();
}

// ---- the dialog

ReferenceLibraryAlignDlg::Dlg::Dlg(CDirector* controller)
    : Dialog(controller, AlignDialogBounds(), "Align to Best Reference"),
      candidates(GetContents(), this, AlignItemRect(kAlignCandidatesItem)),
      matchHeader(GetContents(), this, AlignItemRect(kAlignMatchHeaderItem)),
      matches(GetContents(), this, AlignItemRect(kAlignMatchesItem)),
      candidateIcon(GetContents(), this, AlignItemRect(kAlignCandidateIconItem)),
      referenceIcon(GetContents(), this, AlignItemRect(kAlignReferenceIconItem)),
      ruler(GetContents(), this, AlignItemRect(kAlignRulerItem)),
      candidateRow(GetContents(), this, AlignItemRect(kAlignCandidateRowItem)),
      referenceRow(GetContents(), this, AlignItemRect(kAlignReferenceRowItem)),
      previewRow(GetContents(), this, AlignItemRect(kAlignPreviewRowItem)),
      baseMap(GetContents(), this, AlignItemRect(kAlignBaseMapItem)),
      mapSwitch(GetContents(), this, AlignItemRect(kAlignMapSwitchItem), baseMap),
      done(GetContents(), this, AlignItemRect(kAlignDoneItem), "Done")
{
    const auto placeTitle = [this](CStaticText& title, std::int16_t item, const std::string& text) {
        const Rect rect = AlignItemRect(item);
        title.InitStaticText(GetContents(), this, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top),
                             rect.left, rect.top, kSizeFixed, kSizeFixed, -1);
        title.SetTextPtr(text.data(), long(text.size()));
    };
    placeTitle(candidatesTitle, kAlignCandidatesTitleItem, "Candidates");
    placeTitle(matchesTitle, kAlignMatchesTitleItem, "Overlapping references, best first");
    const Rect bar = AlignItemRect(kAlignScrollItem);
    scroll = new CScrollControl32(GetContents(), this, 0, SInt16(bar.right - bar.left), bar.left, bar.top);
    InitButton(help, GetContents(), this, AlignItemRect(kAlignHelpItem), "Help", cmdReferenceLibraryHelp);
    InitButton(join, GetContents(), this, AlignItemRect(kAlignJoinItem), "Join", cmdJoinToReference);
}

ReferenceLibraryAlignDlg::Dlg::~Dlg() = default;

ReferenceLibraryAlignDlg::ReferenceLibraryAlignDlg(const CAlignmentList& candidates, ReferenceLibrary& library,
                                                   CDirectorOwner* supervisor, JoinedHook joined)
    : DialogController(supervisor), dlg(this), fLibrary(library), fMatches(MatchSlot::kCount), fJoined(std::move(joined))
{
    SetWindow(&dlg);
    dlg.candidates.Bind(&fCandidates);
    dlg.matches.Bind(&fMatches);
    dlg.candidates.onSelectionChanged = [this] {
        // Selection changes that arrive while fBusy is up come from the dialog's own rebuilding of
        // its lists and must not start another search.
        if (!fBusy)
            CandidateSelected();
    };
    dlg.matches.onSelectionChanged = [this] {
        if (fBusy)
            return;
        // Copying or aligning can throw. MatchSelected empties fPreview before it starts, so after
        // such a failure HandleCommand refuses to join.
        try {
            MatchSelected();
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4001, 25);
        }
    };
    // All five panes hang on one scroll control and move together, so ShowCandidate and
    // MatchSelected set the column range and position on candidateRow alone.
    dlg.scroll->BindCells(&dlg.candidateRow, true);
    dlg.scroll->BindCells(&dlg.referenceRow, false);
    dlg.scroll->BindCells(&dlg.previewRow, false);
    dlg.scroll->BindCells(&dlg.ruler, false);
    dlg.scroll->BindCells(&dlg.baseMap, false);
    dlg.EnableButton(cmdJoinToReference, false);
    // The dialog works on a list of its own: a joined candidate is later removed from this one,
    // and the caller's list stays as it was.
    fCandidates.AppendAll(candidates);
    // The Shift key is looked at once, while the dialog is being made; held down, it reverses the
    // name order for as long as the dialog lives.
    const bool descending = IsKeyPressed(kShiftKeyCode);
    fCandidates.Sort([descending](CPersistentAlignment* a, CPersistentAlignment* b) {
        const int order = CPersistentAlignment::CompareNames(*a, *b);
        return descending ? -order : order;
    });
}

ReferenceLibraryAlignDlg::~ReferenceLibraryAlignDlg()
{
    // The tables hold plain pointers to the lists, so they let go before the lists are emptied.
    dlg.candidates.Unbind();
    dlg.matches.Unbind();
    fCandidates.RemoveAll();
    fMatches.RemoveAll();
}

void ReferenceLibraryAlignDlg::HandleCommand(long command)
{
    switch (command) {
    case cmdReferenceLibraryHelp:
        OpenHelpTopic("x_sapa_perform_int_assem");
        return;
    case cmdStepBaseMap:
        dlg.baseMap.NextMode();
        dlg.mapSwitch.Update();
        return;
    case cmdJoinToReference:
        // Joining needs a finished preview, into which the proposed name is written, and both row
        // numbers, which index the two lists. A row number of 0 means none is selected.
        if (fPreview && fSelectedCandidate > 0 && fSelectedMatch > 0)
            JoinToReference();
        return;
    default:
        DialogController::HandleCommand(command);
    }
}

void ReferenceLibraryAlignDlg::ScrollRequest(std::int32_t amount)
{
    if (amount == 0)
        return;
    // Only the table that is the current target scrolls, one line for each request whatever its
    // amount.
    for (AlignmentListTable* table : {static_cast<AlignmentListTable*>(&dlg.candidates),
                                      static_cast<AlignmentListTable*>(&dlg.matches)})
        if (gTarget == table)
            table->ScrollLines(amount > 0 ? -1 : 1);
}

void ReferenceLibraryAlignDlg::RedrawRows()
{
    for (CPane* pane : std::initializer_list<CPane*>{&dlg.candidateRow, &dlg.referenceRow, &dlg.ruler,
                                                     &dlg.previewRow, &dlg.baseMap, &dlg.candidateIcon,
                                                     &dlg.referenceIcon})
        pane->InvalidateFrame();
}

void ReferenceLibraryAlignDlg::Reset()
{
    // The guard keeps a selection change during the rebuilding from asking for a preview of a list
    // that is being emptied. The row numbers fSelectedCandidate and fSelectedMatch are not touched
    // here, so callers have to set them.
    BusyWhile busy(fBusy);
    dlg.EnableButton(cmdJoinToReference, false);
    fPreview = {};
    // The table lets go of the list before its rows vanish and is bound again afterwards, which
    // also takes its selection and scroll position back to the start.
    dlg.matches.Unbind();
    fMatches.RemoveAll();
    fGapRecords.clear();
    dlg.matches.DeleteAllRows();
    dlg.matches.Bind(&fMatches);
    dlg.candidateRow.ShowItem(nullptr, 0);
    dlg.ruler.ShowItem(nullptr, 0);
    dlg.referenceIcon.SetIcon(0);
    dlg.referenceRow.ShowItem(nullptr, 0);
    dlg.previewRow.ShowItem(nullptr, 0);
    dlg.baseMap.ShowConsensus({});
    dlg.GetContents()->InvalidateFrame();
    RedrawRows();
}

void ReferenceLibraryAlignDlg::ShowCandidate(CPersistentAlignment& candidate)
{
    // An icon number of 0 means that none is stored yet, so it is computed now.
    dlg.candidateIcon.SetIcon(candidate.GetIconID() != 0 ? candidate.GetIconID() : candidate.ComputeIconID());
    dlg.candidateRow.ShowItem(&candidate, 0);
    // Undoes the narrower range that an earlier match preview may have left behind, so the whole
    // candidate can be scrolled again.
    dlg.candidateRow.SetColumnRange(0, candidate.GetData()->GetLength(false));
    dlg.candidateRow.ScrollToCell(LongPoint{0, 0}, false);
    dlg.ruler.ShowItem(&candidate, 0);
    dlg.referenceRow.ShowItem(nullptr, 0);
    RedrawRows();
}

void ReferenceLibraryAlignDlg::CandidateSelected()
{
    const std::int32_t row = dlg.candidates.SelectedRow();
    Reset();
    fSelectedCandidate = std::int16_t(row);
    fSelectedMatch = 0;
    if (row == 0)
        return;
    CPersistentAlignment& candidate = *fCandidates.GetAt(row);
    // Checked before the candidate is shown or its segment loaded, since a selection made up of
    // references alone has nothing to align.
    if (candidate.IsReferenceOnly()) {
        ShowMessageAlertString(kReferenceOnlyText);
        return;
    }
    ShowCandidate(candidate);
    // The two segment exceptions derive from std::logic_error, so their handlers have to stand
    // before the one for std::exception, which would otherwise take them. Each handler resets
    // first, so that the candidate just shown is gone by the time the alert is up.
    try {
        FindMatches();
    } catch (const NoSegmentInNameException&) {
        Reset();
        ShowMessageAlertString(std::string("No segment identifier was found in the selected candidate name.") +
                               kSegmentExplanation);
    } catch (const IllegalSegmentException&) {
        Reset();
        ShowMessageAlertString(std::string("A valid segment identifier (1..8) was not found in the selected candidate name.") +
                               kSegmentExplanation);
    } catch (const std::exception& failure) {
        Reset();
        std::string text = failure.what();
        // Compared with the exact text thrown by QrvReferenceLibrary::LoadFolder; if the wording
        // changes there, the addition is no longer made here.
        if (text == "Folder does not exist")
            text += " for the chosen segment.";
        ShowMessageAlertString(text);
    }
}

void ReferenceLibraryAlignDlg::FindMatches()
{
    BusyWhile busy(fBusy);
    // Restores the arrow on every way out, including the exceptions of the library and the search,
    // since the progress callback below keeps the cursor animated.
    struct ArrowAfter {
        ~ArrowAfter() { CursorAnimator::ShowArrow(); }
    } arrow;
    CPersistentAlignment& candidate = *fCandidates.GetAt(fSelectedCandidate);
    fLibrary.LoadSegmentFor(candidate.GetName());
    // A copy sharing the items: the search does not depend on the library's own list.
    const CAlignmentList references(fLibrary.GetReferences());
    ReportFailedFiles(fLibrary.GetFailedFiles());
    if (references.GetCount() == 0)
        ShowMessageAlertString(kEmptySegmentText);
    UInt32 lastLook = TickCount();
    const auto cancelled = [&lastLook] {
        (void)CursorAnimator::LoadAnimation(600, 5);
        // The keyboard is looked at only every 10 ticks, about six times a second; in between the
        // answer is no. The unsigned subtraction stays right when the tick count wraps round.
        if (TickCount() - lastLook < 10)
            return false;
        lastLook = TickCount();
        return CommandPeriodPending();
    };
    const std::vector<ReferenceMatch> found =
        FindReferenceMatches(candidate, references, GetProjectAssemblyAlgorithm(), cancelled);
    // Indexed by the number in a match's kGapRecord slot, not by its row, and JoinOffset looks
    // records up by the same number. A negative number means that the match has no record; entries
    // nobody fills stay null.
    fGapRecords.assign(found.size(), nullptr);
    for (const ReferenceMatch& match : found) {
        if (const std::int32_t place = match.slots[MatchSlot::kGapRecord]; place >= 0 && std::size_t(place) < found.size())
            fGapRecords[std::size_t(place)] = match.gapRecord;
        fMatches.Append(match.reference.Get());
        // Slots count from 1, so index 0 of match.slots is not copied. The values go to the row
        // just appended, whose number equals the list's count.
        for (std::int16_t slot = 1; slot <= MatchSlot::kCount; ++slot)
            fMatches.SetItemValue(fMatches.GetCount(), slot, match.slots[std::size_t(slot)]);
    }
    // Bound again because the rows were appended behind the table's back: this redraws it from the
    // first row with nothing selected.
    dlg.matches.Bind(&fMatches);
}

void ReferenceLibraryAlignDlg::ReportFailedFiles(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        ShowUserNoticeString("Failed to load file \"" + file + "\" from the Reference Library.");
    // Brings the dialog back to the front after the notices.
    if (!files.empty())
        dlg.Select();
}

std::int32_t ReferenceLibraryAlignDlg::JoinOffset(CPersistentAlignment& candidate, CPersistentAlignment& reference) const
{
    // Minus the search's offset, unless two or more regions of a Large Gap overlap place the pair.
    const std::int32_t offset = fMatches.GetItemValue(fSelectedMatch, MatchSlot::kNegativeOffset) -
                                fMatches.GetItemValue(fSelectedMatch, MatchSlot::kOffset);
    // A number outside the vector gives a null record, which leaves the choice of offset to
    // AdjustJoinForRegions without any regions.
    const std::int32_t place = fMatches.GetItemValue(fSelectedMatch, MatchSlot::kGapRecord);
    const OverlapList* record =
        place >= 0 && std::size_t(place) < fGapRecords.size() ? fGapRecords[std::size_t(place)].get() : nullptr;
    // Positive means that the candidate starts after the reference. With kNegativeOffset 0 and
    // kOffset 40, the plain offset is -40, and the callers pass 0 for the candidate and 40 for the
    // reference. Both callers turn the items as the match demands before asking, and
    // fSelectedMatch must still name the match.
    return AdjustJoinForRegions(candidate, reference, record, offset);
}

void ReferenceLibraryAlignDlg::BuildPreview()
{
    CPersistentAlignment& candidate = *fCandidates.GetAt(fSelectedCandidate);
    CPersistentAlignment& reference = *fMatches.GetAt(fSelectedMatch);
    const bool referenceReversed = fMatches.GetItemValue(fSelectedMatch, MatchSlot::kReferenceReversed) != 0;
    const bool candidateReversed = fMatches.GetItemValue(fSelectedMatch, MatchSlot::kCandidateReversed) != 0;
    // Everything below happens to copies, since turning and aligning change an item: the library's
    // reference and the project's candidate stay as they are while the user only looks.
    fReferenceCopy = WorkingCopy(reference);
    fCandidateCopy = WorkingCopy(candidate);
    const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
    if (referenceReversed)
        fReferenceCopy->ReverseComplement(complements);
    if (candidateReversed)
        fCandidateCopy->ReverseComplement(complements);
    (void)fReferenceCopy->ComputeIconID();
    if (!candidate.IsContig())
        (void)fCandidateCopy->ComputeIconID();
    // Worked out after the turns, because the offset holds for the orientations in which the
    // search found the overlap.
    const std::int32_t joinOffset = JoinOffset(*fCandidateCopy, *fReferenceCopy);
    CHXNeoDatabase* database = candidate.GetData()->GetDatabase();

    // The pair is aligned in a temporary contig under a folder of its own, never in the project.
    auto folder = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(database, 1, false));
    HXCounted<CPersistentAlignment> contig;
    {
        DirtyDataWhileAligning dirty;
        contig = HXCounted<CPersistentAlignment>::Adopt(folder->JoinContigs(
            *fReferenceCopy, std::max(-joinOffset, 0), *fCandidateCopy, std::max(joinOffset, 0)));
        // Both copies are fragments, so the naming rule drew a contig number the project must not lose.
        GiveBackContigNumber(database);
    }
    // When both copies were turned, the contig as a whole reads backwards; one turn of the contig
    // puts both rows back in their own direction.
    if (referenceReversed && candidateReversed)
        contig->ReverseComplement(complements);
    // Has to run while both copies are still in the contig, because the statistics are taken from
    // its two children and their offsets.
    ComputeOverlapStatistics(*contig);
    // The contig's own bytes: they carry the agreement bits of its two rows.
    dlg.baseMap.ShowConsensus(contig->GetData()->GetKeptBases());
    // The consensus is copied before the rows are taken out, so the preview shows the joined pair
    // and no longer depends on the temporary contig.
    fPreview = WorkingCopy(*contig);
    // Both copies leave the contig before it goes away, since MatchSelected goes on to show them
    // in the candidate and reference rows.
    contig->RemoveChild(fReferenceCopy.Get(), false, false);
    contig->RemoveChild(fCandidateCopy.Get(), false, false);
    folder->RemoveChild(contig.Get(), false, true);

    dlg.previewRow.ShowItem(fPreview.Get(), 0);
    dlg.ruler.ShowItem(fPreview.Get(), 0);
    dlg.EnableButton(cmdJoinToReference, true);
}

void ReferenceLibraryAlignDlg::ComputeOverlapStatistics(CPersistentAlignment& contig)
{
    OverlapStatistics statistics;
    // With any other number of children there is no pair to compare, and the default statistics
    // are stored.
    if (contig.CountChildren() == 2) {
        CPersistentAlignment& a = *contig.GetChild(1);
        CPersistentAlignment& b = *contig.GetChild(2);
        statistics = ::ComputeOverlapStatistics(a.GetData()->GetKeptBases(), a.GetData()->GetOffset(),
                                                b.GetData()->GetKeptBases(), b.GetData()->GetOffset());
    }
    // Counts from the real alignment replace the search's figures for this row. The list is not
    // sorted again, so a row can keep its place although its figures have changed.
    fMatches.SetItemValue(fSelectedMatch, MatchSlot::kOverlap, statistics.overlap);
    fMatches.SetItemValue(fSelectedMatch, MatchSlot::kJoinedLength, contig.GetData()->GetLength(false));
    fMatches.SetItemValue(fSelectedMatch, MatchSlot::kGaps, statistics.gaps);
    fMatches.SetItemValue(fSelectedMatch, MatchSlot::kMismatches, statistics.mismatches);
    fMatches.SetItemValue(fSelectedMatch, MatchSlot::kEstimated, 0);
    dlg.matches.InvalidateFrame();
}

// Takes back only what a match added: unlike Reset it keeps the list of matches and the candidate,
// so another match can be picked at once.
void ReferenceLibraryAlignDlg::ClearPreview()
{
    fPreview = {};
    dlg.EnableButton(cmdJoinToReference, false);
    dlg.referenceIcon.SetIcon(0);
    dlg.referenceRow.ShowItem(nullptr, 0);
    dlg.previewRow.ShowItem(nullptr, 0);
    dlg.baseMap.ShowConsensus({});
    dlg.GetContents()->InvalidateFrame();
}

void ReferenceLibraryAlignDlg::MatchSelected()
{
    // Dropped first, so that a failure in BuildPreview cannot leave the preview of an earlier
    // match ready to be joined.
    fPreview = {};
    const std::int32_t row = dlg.matches.SelectedRow();
    if (row > 0 && row <= fMatches.GetCount()) {
        fSelectedMatch = std::int16_t(row);
        BuildPreview();
        dlg.referenceIcon.SetIcon(fReferenceCopy->GetIconID());
        dlg.candidateIcon.SetIcon(fCandidateCopy->GetIconID());
        // These are the offsets the join gave the two copies, which can differ from the search's
        // when regions of a large gap placed the pair.
        const std::int32_t candidateOffset = fCandidateCopy->GetData()->GetOffset();
        const std::int32_t referenceOffset = fReferenceCopy->GetData()->GetOffset();
        std::int32_t lead = 0;
        // The row that starts later is drawn shifted and the other from column 0; `lead` is the
        // column where the overlap begins.
        if (candidateOffset > 0) {
            dlg.candidateRow.ShowItem(fCandidateCopy.Get(), candidateOffset);
            dlg.referenceRow.ShowItem(fReferenceCopy.Get(), 0);
            lead = candidateOffset;
        } else {
            dlg.candidateRow.ShowItem(fCandidateCopy.Get(), 0);
            dlg.referenceRow.ShowItem(fReferenceCopy.Get(), referenceOffset);
            lead = referenceOffset;
        }
        // Limits the view to the overlap and 25 columns on either side. A candidate at offset 100
        // with 600 bases ends at 700 and a reference of 500 bases at 500, so the range is 75 to
        // 525. Where the longer of the two ends sooner than those 25 columns, the range stops at
        // its end.
        const std::int32_t candidateEnd = dlg.candidateRow.Offset() + fCandidateCopy->GetData()->GetLength(false);
        const std::int32_t referenceEnd = dlg.referenceRow.Offset() + fReferenceCopy->GetData()->GetLength(false);
        std::int32_t last = std::min(candidateEnd, referenceEnd) + 25;
        if (std::max(candidateEnd, referenceEnd) < last)
            last = std::max(candidateEnd, referenceEnd);
        const std::int32_t first = std::max(0, lead - 25);
        dlg.candidateRow.SetColumnRange(first, last);
        dlg.candidateRow.ScrollToCell(LongPoint{0, first}, false);
        RedrawRows();
        return;
    }
    fSelectedMatch = 0;
    ClearPreview();
    CPersistentAlignment* copy = fCandidateCopy.Get();
    dlg.candidateRow.ShowItem(copy, 0);
    dlg.candidateRow.SetColumnRange(0, copy ? copy->GetData()->GetLength(false) : 0);
    dlg.candidateRow.ScrollToCell(LongPoint{0, 0}, false);
    RedrawRows();
}

void ReferenceLibraryAlignDlg::JoinToReference()
{
    try {
        // The handles keep both items alive to the end of the join: further down the candidate is
        // removed from its list and Reset empties the matches.
        HXCounted<CPersistentAlignment> candidate = HXCounted<CPersistentAlignment>::Share(fCandidates.GetAt(fSelectedCandidate));
        HXCounted<CPersistentAlignment> libraryReference = HXCounted<CPersistentAlignment>::Share(fMatches.GetAt(fSelectedMatch));
        CHXNeoDatabase* database = candidate->GetData()->GetDatabase();
        // Only the merging of two fragments draws a number from the contig counter, so only then
        // is one given back below.
        const bool bothFragments = !candidate->IsContig() && !libraryReference->IsContig();
        // The library's item stands for the new reference in the naming rule: the project's copy is
        // made only once the name is confirmed, so a cancelled name leaves nothing behind.
        CPersistentAlignment::NameMergedContig(*fPreview, candidate.Get(), libraryReference.Get());
        Str255 initial;
        StringToPascal(fPreview->GetName(), initial);
        long answer = kCommandCancel;
        std::string name;
        {
            // The block ends the naming dialog before the join begins; the entered name has to be
            // read while the dialog still exists.
            CNamingDialog naming;
            naming.InitNamingDialog(gApplication, &dlg, "Name New Contig :", initial, 255, 0);
            answer = naming.RunModal(kCommandOK);
            name = naming.GetEnteredString();
        }
        // Given back after OK as well as after Cancel: the number served only the proposed name,
        // and the join below runs the naming rule again and draws its own.
        if (bothFragments)
            GiveBackContigNumber(database);
        if (answer != kCommandOK)
            return;

        HXCounted<CPersistentAlignment> reference = WorkingCopy(*libraryReference);
        reference->SetAsReference(true, false);
        const CAmbiguityMgr& complements = *CAmbiguityMgr::Instance();
        // The same turns as in BuildPreview, but on the project's own candidate this time. They
        // have to come before JoinOffset and the join, which both expect the orientations of the
        // match.
        if (fMatches.GetItemValue(fSelectedMatch, MatchSlot::kReferenceReversed) != 0)
            reference->ReverseComplement(complements);
        if (fMatches.GetItemValue(fSelectedMatch, MatchSlot::kCandidateReversed) != 0)
            candidate->ReverseComplement(complements);
        const std::int32_t joinOffset = JoinOffset(*candidate, *reference);
        HXCounted<CPersistentAlignment> contig;
        {
            // Lasts for the join alone, so the project's algorithm is back before the contig is
            // renamed and the user is asked about other references.
            DirtyDataWhileAligning dirty;
            contig = HXCounted<CPersistentAlignment>::Adopt(GetAssemblyProjectRoot().JoinContigs(
                *candidate, std::max(joinOffset, 0), *reference, std::max(-joinOffset, 0)));
        }
        // Replaces the name that the join itself gave the contig by the one the user confirmed.
        contig->Rename(name, true);
        // Puts the reference in the contig's first row. Children count from 1, so only a place
        // above 1 calls for a move.
        if (const std::int32_t place = contig->IndexOfChild(*reference); place > 1)
            contig->MoveChild(place, 1);
        (void)contig->GetChildExtent();
        (void)contig->ComputeIconID();
        OfferToRemoveOtherReferences(*contig, *reference);

        BusyWhile busy(fBusy);
        // The joined candidate may not be offered again. Binding the list anew clears the table's
        // selection, whose row number would now point at the next candidate.
        fCandidates.Remove(candidate.Get());
        dlg.candidates.Bind(&fCandidates);
        // The hook runs while fBusy is still up, so list changes it causes do not start a search.
        if (fJoined)
            fJoined(*contig);
        Reset();
        // Reset has lowered the flag through its own guard; it goes up again until `busy` leaves
        // the scope.
        fBusy = true;
        fSelectedCandidate = 0;
        fSelectedMatch = 0;
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4001, 25);
    }
}

void ReferenceLibraryAlignDlg::OfferToRemoveOtherReferences(CPersistentAlignment& contig, CPersistentAlignment& reference)
{
    // The references are gathered first and moved afterwards, because taking children out during
    // the loop would shift the places it counts through. The one just joined is told apart by its
    // address, not by its name.
    std::vector<CPersistentAlignment*> others;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        if (CPersistentAlignment* child = contig.GetChild(index);
            child && child != &reference && child->GetData()->IsReferenceSequence())
            others.push_back(child);
    if (others.empty())
        return;
    if (!ConfirmAlertWithButtonsString(kOtherReferencesText, "Remove", "Keep", false, kAlertCautionAlert))
        return;
    contig.AdoptChildren(others, GetAssemblyProjectRoot(), true);
    (void)contig.GetChildExtent();
}
