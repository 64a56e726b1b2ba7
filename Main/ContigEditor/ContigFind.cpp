// The contig editor's answers to the find dialogs: a pattern or a fragment name found and
// selected (FindInContig), and fragments selected or deselected by a criterion (SelectByCriterion).
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/SummaryViewHook.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/DateUtilities.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <vector>

namespace {

// Turns a find dialog's request into a selection in the editor. FindInContig picks the item and
// the starting column, searches for bases or amino acids, and converts the hit to contig columns
// before selecting and revealing it; names go to FindFragmentByName, which selects a row instead.
// Both rely on the selection as their memory: Find Next starts from what the last find selected.
// SelectByCriterion is separate: it tests each fragment of the contig and adds it to the row
// selection or takes it out, or answers a count.
constexpr long kAminoAcidsThreeFrames = FOUR_CHAR_CODE("Amn3");
constexpr long kAminoAcidsSixFrames = FOUR_CHAR_CODE("Amn6");
constexpr std::uint32_t kSecondsPerDay = 86400;

bool IsBaseCriterion(long criterion)
{
    return criterion == ItemSearch::kBasesTyped || criterion == ItemSearch::kBasesByPattern ||
           criterion == ItemSearch::kBasesSharingAny;
}

// The letters as base codes, at most 255 of them.
std::vector<std::uint8_t> BaseCodesOf(const std::string& letters)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.begin() + std::ptrdiff_t(std::min<std::size_t>(letters.size(), 255)));
    // The letters are encoded in place, so the codes keep the length of the typed text. An empty
    // text gives an empty vector, which the callers read as no pattern.
    if (!codes.empty())
        (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    return codes;
}

std::vector<std::uint8_t> KeptBases(CPersistentAlignment& item)
{
    return item.GetData()->GetKeptBases();
}

std::string LabelOf(CPersistentAlignment& item)
{
    std::string text;
    std::int16_t value = 0;
    item.GetLabel(&text, &value);
    return text;
}

bool HasChildNamed(CPersistentAlignment& item, const std::string& text, long criterion)
{
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index) {
        const std::string child = item.GetChild(index)->GetName().substr(0, 255);
        // 'CHLD' and 'Chld' compare the whole child name, the other criteria look for the text
        // within it. The first child that passes settles the answer, and an item without children
        // never passes.
        const bool passes = criterion == FOUR_CHAR_CODE("CHLD")   ? ItemSearch::NamesEqual(child, text, false)
                            : criterion == FOUR_CHAR_CODE("Chld") ? ItemSearch::NamesEqual(child, text, true)
                                                                  : ItemSearch::FieldContains(child, text, criterion == FOUR_CHAR_CODE("CNAM"));
        if (passes)
            return true;
    }
    return false;
}

} // namespace

bool CConcensusDoc::FindInContig(long operation, long kind, const std::string& pattern)
{
    if (!IsItemAttached() || !selection_)
        return false;
    if (operation != ItemSearch::kFindFromStart && operation != ItemSearch::kFindNext)
        return false;
    CPersistentAlignment& contig = GetItem();
    if (kind == ItemSearch::kNameIgnoringCase)
        return FindFragmentByName(operation, pattern);
    const bool bases = IsBaseCriterion(kind);
    if (!bases && kind != kAminoAcidsThreeFrames && kind != kAminoAcidsSixFrames)
        return false;

    // Where the search runs: one selected row's fragment, the item of a base selection from its
    // first base, or the contig.
    CPersistentAlignment* item = &contig;
    // -1 means no base selection: Find Next then begins at max(-1 + 1, 0) = 0, like a find from
    // the start.
    std::int32_t start = -1;
    if (selection_->GetKind() == CContigSelection::kRows) {
        // Several selected rows name no single item to search, so the search stays on the contig.
        if (selection_->CountSelectedRows() == 1)
            item = selection_->GetSelectedItem();
    } else {
        CPersistentAlignment* selected = nullptr;
        std::int32_t first = 0, last = 0;
        if (selection_->GetBaseSelectionInItem(&selected, &first, &last) && selected) {
            item = selected;
            start = first;
            // A fragment's selection that begins outside its stored bases counts as beginning at
            // 0.
            if (item != &contig)
                start = first < 0 || first >= item->GetData()->GetStoredLength(false) ? 0 : first;
        }
    }
    if (!item)
        item = &contig;
    const std::int32_t length = item->GetData()->GetStoredLength(false);
    // Find Next goes on one base after the start of the selection, not after its end, so
    // overlapping matches are found: with a selection from 12 to 17 the search resumes at 13.
    const std::int32_t from = operation == ItemSearch::kFindFromStart ? 0 : std::max(start + 1, 0);
    std::int32_t hitFirst = -1, hitEnd = -1;
    if (bases) {
        std::vector<std::uint8_t> codes = BaseCodesOf(pattern);
        const std::int32_t count = std::int32_t(codes.size());
        if (count == 0)
            return false;
        // The searches read up to eight pattern bytes: unused ones match anything (N) or, for the
        // motif search, nothing in the text bits.
        std::vector<std::uint8_t> padded = codes;
        // Only the padded copy grows; `count` keeps the real pattern length. The filler 192 shares
        // no bit with the 63 that FindMotif is given.
        if (padded.size() < 8)
            padded.resize(8, kind == ItemSearch::kBasesTyped ? std::uint8_t(192) : std::uint8_t(15));
        auto search = [&](CPersistentAlignment& searched, std::int32_t searchedFrom, std::int32_t searchedLength) {
            // Rejects a pattern that cannot fit in what remains: 6 bases from column 95 of 100
            // have only 5 left, so the answer is -1. This also keeps the span below positive.
            if (searchedFrom >= searchedLength || count > searchedLength - searchedFrom)
                return std::int32_t(-1);
            const std::int32_t span = searchedLength - searchedFrom;
            if (kind == ItemSearch::kBasesSharingAny)
                return searched.FindPatternInRange(padded.data(), count, searchedFrom, span);
            if (kind == ItemSearch::kBasesByPattern)
                return searched.FindPattern(padded.data(), count, searchedFrom, span);
            return searched.FindMotif(padded.data(), count, searchedFrom, span, 63);
        };
        // The result is a position in the item itself, not relative to `from`, which is why
        // nothing is added to it later but the item's offset.
        std::int32_t found = search(*item, from, length);
        // The find bases dialog's switch: the contig's reference sequence is searched from the same
        // column, and its match, in contig columns, wins when it comes first; the consensus columns
        // it covers are selected, so that Find Next goes on in both.
        if (item == &contig && LegacyPreferenceRecord().findAlsoInReference) {
            CPersistentAlignment* reference = contig.GetReferenceItem();
            if (reference && reference != &contig) {
                const std::int32_t referenceOffset = reference->GetData()->GetOffset();
                // Contig columns become reference positions by subtracting the offset, and hits go
                // back by adding it. From column 50 with offset 20 the search starts at 30; a hit
                // at 35 is column 55 and beats a consensus hit at 60. A start left of the
                // reference is clamped to 0. On a tie the consensus hit stays.
                const std::int32_t inReference =
                    search(*reference, std::max(from - referenceOffset, 0), reference->GetData()->GetStoredLength(false));
                if (inReference >= 0 && (found < 0 || inReference + referenceOffset < found))
                    found = inReference + referenceOffset;
            }
        }
        if (found < 0)
            return false;
        hitFirst = found;
        hitEnd = found + count;
    } else {
        const std::pair<std::int32_t, std::int32_t> found = kind == kAminoAcidsSixFrames ? item->FindAminoAcidsEitherWay(pattern, from)
                                                                                         : item->FindAminoAcidsForward(pattern, from);
        // The pair is a start and an end one past the last base, so an empty range means nothing
        // was found.
        if (found.first >= found.second)
            return false;
        hitFirst = found.first;
        hitEnd = found.second;
    }
    // Hits in a fragment are counted from its own first base, while the selection works in contig
    // columns with an inclusive end. A hit at 30 of 6 bases in a fragment at offset 100 selects
    // 130 to 135.
    const std::int32_t offset = item == &contig ? 0 : item->GetData()->GetOffset();
    selection_->SelectRange(item, hitFirst + offset, hitEnd - 1 + offset);
    ShowFoundSelection(item, hitFirst + offset, hitEnd - 1 + offset);
    return true;
}

bool CConcensusDoc::FindFragmentByName(long operation, const std::string& text)
{
    CPersistentAlignment& contig = GetItem();
    const std::int32_t count = contig.CountChildren();
    std::int32_t firstRow = 1;
    // Scans from the bottom, so Find Next continues below the last selected row. Without a row
    // selection it starts at the first row again.
    if (operation == ItemSearch::kFindNext && selection_->GetKind() == CContigSelection::kRows)
        for (std::int32_t row = count; row >= 1; --row)
            if (selection_->IsRowSelected(contig.GetChild(row))) {
                firstRow = row + 1;
                break;
            }
    // Covers both an empty contig and a last row already selected; the search does not wrap round
    // to the top.
    if (firstRow > count)
        return false;
    std::vector<std::string> names;
    names.reserve(std::size_t(count));
    for (std::int32_t row = 1; row <= count; ++row)
        names.push_back(contig.GetChild(row)->GetName().substr(0, 255));
    // Rows count from 1 and the names from 0. All names are passed along with a start index, so
    // the answer indexes the whole list and becomes a row by adding 1.
    const std::int32_t found = ItemSearch::FindNameByPasses(names, std::size_t(firstRow - 1), text.substr(0, 255));
    if (found < 0)
        return false;
    CPersistentAlignment* fragment = contig.GetChild(found + 1);
    selection_->DeselectAll();
    selection_->SelectRow(fragment);
    // The same column is given twice because a row has no range to centre; only its start is
    // revealed.
    ShowFoundSelection(fragment, fragment->GetData()->GetOffset(), fragment->GetData()->GetOffset());
    selection_->RowSelectionChanged();
    return true;
}

void CConcensusDoc::ShowFoundSelection(CPersistentAlignment* item, std::int32_t column, std::int32_t lastColumn)
{
    if (baseList_) {
        // The consensus is shown with row 1, and an item for which no valid row is found falls
        // back to that row too.
        const std::int32_t row = item == &GetItem() ? 1 : std::max(selection_->RowOfItem(item), 1);
        baseList_->RevealCell(LongPoint{row, column}, IsBasesViewCurrent());
        // Revealing the first column of a match that lay to the right brings only that column in,
        // at the right edge, and leaves the rest of the match out of sight: a match that is not
        // wholly shown is centred instead.
        if (IsBasesViewCurrent() && lastColumn > column) {
            LongPoint topLeft{};
            baseList_->GetCellPosition(&topLeft);
            std::int32_t lastShown = baseList_->LastVisibleColumn();
            // A partly visible last column does not count as shown, unless it is the only column
            // in view.
            if ((baseList_->GetFlags() & CScrollingCells::kLastColumnPartial) && lastShown > topLeft.h)
                --lastShown;
            // With columns 40 to 99 fully shown, a match from 95 to 104 is centred, since 104 lies
            // beyond 99.
            if (column < topLeft.h || lastColumn > lastShown)
                selection_->CenterSelection(true, true);
        }
    }
    if (IsOverviewCurrent())
        overviewPane_->InvalidateFrame();
    else if (summary_ && IsViewCurrent(View::kSummary))
        summary_->GoToSelection();
}

std::int32_t CConcensusDoc::SelectByCriterion(long operation, long criterion, const std::string& text, long secondKind,
                                              const std::string& secondText)
{
    if (!IsItemAttached() || !selection_)
        return 0;
    CPersistentAlignment& contig = GetItem();
    const std::int32_t count = contig.CountChildren();
    // The counting operations leave the selection alone, 'None' clears it and answers 1, and an
    // unknown operation answers 0. Only 'Slct' and 'DSlt' reach the matching below.
    switch (operation) {
    case FOUR_CHAR_CODE("CntI"):
        return count;
    case FOUR_CHAR_CODE("CntS"):
        return selection_->CountSelectedRows();
    case FOUR_CHAR_CODE("None"):
        DeselectAll();
        return 1;
    case FOUR_CHAR_CODE("Slct"):
    case FOUR_CHAR_CODE("DSlt"):
        break;
    default:
        return 0;
    }
    const std::string first = text.substr(0, 255), second = secondText.substr(0, 255);
    // The patterns and the date are prepared once here rather than for each fragment. Codes stay
    // empty when the kind is not a base criterion.
    const std::vector<std::uint8_t> firstCodes = IsBaseCriterion(criterion) ? BaseCodesOf(first) : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t> secondCodes = IsBaseCriterion(secondKind) ? BaseCodesOf(second) : std::vector<std::uint8_t>{};
    Str255 dateText{};
    StringToPascal(first, dateText);
    UInt32 date = 0;
    const bool isDate = ParseRelativeDate(dateText, &date, nullptr);

    auto matches = [&](CPersistentAlignment& fragment) {
        // Both base patterns must be found, and an empty one sets no condition. The second pattern
        // is considered only in this branch; the other criteria ignore it.
        if (IsBaseCriterion(criterion)) {
            const std::vector<std::uint8_t> bases = KeptBases(fragment);
            if (!firstCodes.empty() && !ItemSearch::BasesContainPattern(bases, firstCodes, criterion))
                return false;
            return secondCodes.empty() || !IsBaseCriterion(secondKind) || ItemSearch::BasesContainPattern(bases, secondCodes, secondKind);
        }
        switch (criterion) {
        case FOUR_CHAR_CODE("NAME"):
        case FOUR_CHAR_CODE("Name"):
            return ItemSearch::FieldContains(fragment.GetName().substr(0, 255), first, criterion == FOUR_CHAR_CODE("NAME"));
        case FOUR_CHAR_CODE("CMMT"):
        case FOUR_CHAR_CODE("Cmmt"):
            return ItemSearch::FieldContains(fragment.GetData()->GetNotes(), first, criterion == FOUR_CHAR_CODE("CMMT"));
        case FOUR_CHAR_CODE("LABL"):
        case FOUR_CHAR_CODE("Labl"):
            return ItemSearch::FieldContains(LabelOf(fragment), first, criterion == FOUR_CHAR_CODE("LABL"));
        case FOUR_CHAR_CODE("CHLD"):
        case FOUR_CHAR_CODE("Chld"):
        case FOUR_CHAR_CODE("CNAM"):
        case FOUR_CHAR_CODE("cNam"):
            return HasChildNamed(fragment, first, criterion);
        case FOUR_CHAR_CODE("Befr"):
        case FOUR_CHAR_CODE("Aftr"):
        case FOUR_CHAR_CODE("When"): {
            if (!isDate) {
                SysBeep(1);
                return false;
            }
            // Whole days are compared, so the time of day has no effect: 176400 seconds is day 2.
            // 'Befr' and 'Aftr' both include the day itself, and a fragment changed on day 2
            // passes all three tests.
            const std::uint32_t day = date / kSecondsPerDay;
            const std::uint32_t changed = fragment.GetRecord()->GetModificationDate() / kSecondsPerDay;
            return criterion == FOUR_CHAR_CODE("When") ? changed == day : criterion == FOUR_CHAR_CODE("Befr") ? changed <= day : changed >= day;
        }
        default:
            return false;
        }
    };
    std::int32_t matched = 0;
    for (std::int32_t row = 1; row <= count; ++row) {
        CursorAnimator::Spin();
        CPersistentAlignment* fragment = contig.GetChild(row);
        if (!fragment || !matches(*fragment))
            continue;
        // Matches are applied on top of the present row selection, which is not cleared first. The
        // count therefore includes rows that were already in the wanted state.
        if (operation == FOUR_CHAR_CODE("Slct"))
            selection_->SelectRow(fragment);
        else
            selection_->DeselectRow(fragment);
        ++matched;
    }
    // Sent once after the loop, even when nothing matched; the arrow then replaces the cursor spun
    // for each row.
    selection_->RowSelectionChanged();
    CursorAnimator::ShowArrow();
    return matched;
}
