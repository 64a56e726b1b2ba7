/*
 * Keeps the rows, columns, selection and current cell of a variance table over a difference
 * collection. Rebuild copies positions and items out of the collection and sorting reorders those
 * copies, so a row or column number is a place in the present order and is turned back into a
 * position or item before the collection is asked. The current cell is remembered by position and
 * item, the selections by number. Changes of data, collection or order update this state first and
 * then notify the dependents. CVarianceAdapter adds base codes and trace counts.
 */
#include "Main/Variance/VarianceAdapter.h"

#include "Main/ContigModel/CAmbiguityMgr.h"

#include <algorithm>

namespace {

using VarianceBaseCodes::kCodeBits;

bool InRange(std::int32_t index, std::size_t size)
{
    return index >= 0 && std::size_t(index) < size;
}

} // namespace

std::int32_t MakeCell(std::int32_t row, std::int32_t column)
{
    // The column takes the upper 16 bits and the row the lower 16: row 5, column 2 gives 2 * 65536
    // + 5 = 131077. Numbers from 0 to 32767 survive the round trip.
    return std::int32_t((std::uint32_t(std::uint16_t(column)) << 16) | std::uint16_t(row));
}

std::int32_t CellRow(std::int32_t cell)
{
    // Reading the half as a signed 16-bit number brings -1 back as -1, so a cell of -1 has neither
    // a row nor a column.
    return std::int16_t(std::uint32_t(cell) & 0xFFFF);
}

std::int32_t CellColumn(std::int32_t cell)
{
    return std::int16_t(std::uint32_t(cell) >> 16);
}

std::string BaseCodeText(std::uint8_t code)
{
    // Code 0 stands for a blank cell and gives empty text without asking for a letter.
    if (code == 0)
        return {};
    return std::string(1, char(CAmbiguityMgr::Instance()->GetLetterForCode(code, true)));
}

// ---- CSequenceInfo ----

CSequenceInfo::CSequenceInfo(CPersistentAlignment* item)
{
    // A null item leaves the fields at their defaults, so a comparison without a reference can
    // still be described.
    if (!item)
        return;
    CPersistentAlignmentData& data = *item->GetData();
    // Being a contig is tested first, so kind 0 wins over the reference flag. The translated
    // report relies on 0 to recognise a table of contigs.
    kind = item->IsContig() ? 0 : data.IsReferenceSequence() ? 1 : 2;
    name = item->GetName();
    // A contig is its own container. An item that is not a contig and has no parent keeps an empty
    // container name.
    if (item->IsContig())
        containerName = name;
    else if (CPersistentAlignment* parent = item->GetParent())
        containerName = parent->GetName();
    contentsText = item->DescribeContents();
    kindText = item->DescribeKind();
    item->GetLabel(&labelText, &labelColor);
    if (labelText.size() > 255)
        labelText.resize(255);
    reversed = data.IsEffectivelyReversed();
}

// ---- VarianceAdapterBase ----

VarianceAdapterBase::VarianceAdapterBase(DifferenceCollectionBase& collection)
    : fCollection(&collection), fReferenceInfo(collection.GetReference())
{
    // There are no entries yet, so this call creates one for each compared item. The current cell
    // starts at -1, which means none.
    Rebuild();
    fCurrentCell = -1;
}

void VarianceAdapterBase::OrderPositions()
{
    // The comparison stays strict in both directions by swapping its operands. Negating it instead
    // would call equal positions ordered and break the rule std::sort depends on.
    const auto byPosition = [this](const CPosition& a, const CPosition& b) { return fPositionOrderDescending ? b < a : a < b; };
    if (fPositionOrderMode == 0) {
        std::sort(fPositions.begin(), fPositions.end(), byPosition);
    } else if (fPositionOrderMode == 1) {
        std::sort(fPositions.begin(), fPositions.end(), [&](const CPosition& a, const CPosition& b) {
            const std::int32_t countA = fCollection->GetDifferingSequenceCount(a);
            const std::int32_t countB = fCollection->GetDifferingSequenceCount(b);
            if (countA != countB)
                return fPositionOrderDescending ? countA > countB : countA < countB;
            // Equal counts fall back to the position, in the same direction. Descending, counts of
            // 3 at position 10, 3 at 20 and 1 at 15 give the order 20, 10, 15.
            return byPosition(a, b);
        });
    } else {
        std::sort(fPositions.begin(), fPositions.end());
    }
}

void VarianceAdapterBase::Rebuild()
{
    std::vector<CPosition> positions;
    fCollection->AppendPositions(positions);
    // The selection holds row numbers, which lose their meaning when the number of rows changes,
    // so it is dropped then.
    if (positions.size() != fPositions.size())
        fSelectedPositions.clear();
    fPositions = std::move(positions);
    OrderPositions();

    const CAlignmentList& items = fCollection->GetSequences();
    // Entries are made from the list the first time. Later calls keep the existing ones, with
    // their order, widths and ordinals, and remove those whose item is no longer compared.
    if (fEntries.empty()) {
        for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
            VarianceSequenceEntry entry;
            entry.item = HXCounted<CPersistentAlignment>::Share(items.GetAt(i));
            entry.information = CSequenceInfo(items.GetAt(i));
            // The ordinal records the place in the comparison's own order, which DataChanged
            // restores and column sorting uses to break ties.
            entry.ordinal = i - 1;
            fEntries.push_back(std::move(entry));
        }
        return;
    }
    if (fEntries.size() != std::size_t(items.GetCount()))
        fSelectedSequences.clear();
    std::erase_if(fEntries, [&](const VarianceSequenceEntry& entry) { return !items.Contains(entry.item.Get()); });
}

void VarianceAdapterBase::RebindCollection(DifferenceCollectionBase& collection)
{
    // The new collection must be in place before Rebuild reads from it, and the dependents are
    // told last, when rows, columns and reference information agree again.
    fCollection = &collection;
    Rebuild();
    fReferenceInfo = CSequenceInfo(collection.GetReference());
    NotifyDependents();
}

void VarianceAdapterBase::NotifyDependents()
{
    // A copy: a dependent told of the change may close its window and leave the list.
    const std::vector<CDataEventHandler*> dependents = fDependents;
    // Each copied pointer is looked up in the live list before it is used, so a dependent removed
    // during an earlier call is compared but no longer called.
    for (CDataEventHandler* dependent : dependents)
        if (std::find(fDependents.begin(), fDependents.end(), dependent) != fDependents.end())
            dependent->DataChanged();
}

void VarianceAdapterBase::DataChanged()
{
    // Emptying the rows first makes the size test in Rebuild see a change whenever there are new
    // rows, so the row selection is dropped even if their number is the same as before.
    fPositions.clear();
    Rebuild();
    // Columns return to the comparison's order here, undoing a sort by count. The row order mode
    // is stored and has already been applied again by Rebuild.
    std::stable_sort(fEntries.begin(), fEntries.end(), [](const auto& a, const auto& b) { return a.ordinal < b.ordinal; });
    NotifyDependents();
}

void VarianceAdapterBase::SetCurrentCell(std::int32_t cell)
{
    // Read as unsigned, a column of -1 becomes 65535 and fails the same upper bound test as any
    // other column past the end.
    const auto column = std::uint16_t(std::uint32_t(cell) >> 16);
    const std::int32_t row = CellRow(cell);
    if (column >= fEntries.size() || row < 0 || row >= GetPositionCount()) {
        fCurrentCell = -1;
        return;
    }
    fCurrentCell = cell;
    // The item and position are stored beside the number so that GetCurrentCell can find the cell
    // again after a sort.
    fCurrentSequence = fEntries[column].item.Get();
    fCurrentPosition = fPositions[std::size_t(row)];
}

std::int32_t VarianceAdapterBase::GetCurrentCell() const
{
    // No current cell, stored as -1, has a negative column and is returned as it is.
    if (CellColumn(fCurrentCell) < 0)
        return fCurrentCell;
    std::int32_t column = -1;
    for (std::size_t i = 0; i < fEntries.size(); ++i)
        if (fEntries[i].item.Get() == fCurrentSequence) {
            column = std::int32_t(i);
            break;
        }
    std::int32_t row = -1;
    for (std::size_t i = 0; i < fPositions.size(); ++i)
        if (fPositions[i] == fCurrentPosition) {
            row = std::int32_t(i);
            break;
        }
    // The number is built from where the item and position stand now. If the cell was row 3 and
    // sorting moved its position to row 0, the result has row 0. A part that is not found becomes
    // -1.
    return MakeCell(row, column);
}

std::string VarianceAdapterBase::GetPositionText(std::int32_t row) const
{
    return InRange(row, fPositions.size()) ? FormatBasePosition(fPositions[std::size_t(row)], true) : std::string();
}

CPosition VarianceAdapterBase::GetDisplayPosition(std::int32_t row) const
{
    return InRange(row, fPositions.size()) ? fCollection->GetDisplayPosition(fPositions[std::size_t(row)]) : CPosition{};
}

std::int32_t VarianceAdapterBase::GetPositionDifferenceCount(std::int32_t row) const
{
    // A row out of range gives -1, which callers can tell from a valid row with a count of 0.
    return InRange(row, fPositions.size()) ? fCollection->GetDifferingSequenceCount(fPositions[std::size_t(row)]) : -1;
}

std::int32_t VarianceAdapterBase::GetSequenceDifferenceCount(std::int32_t column) const
{
    return InRange(column, fEntries.size()) ? fCollection->GetSequenceDifferenceCount(GetSequence(column)) : -1;
}

bool VarianceAdapterBase::HasDifferenceAt(std::int32_t row, std::int32_t column) const
{
    return InRange(row, fPositions.size()) && InRange(column, fEntries.size())
           && fCollection->HasDifference(fPositions[std::size_t(row)], GetSequence(column));
}

RangeList VarianceAdapterBase::GetSequenceRanges(std::int32_t column) const
{
    return InRange(column, fEntries.size()) ? fCollection->GetSequenceRanges(GetSequence(column)) : RangeList();
}

bool VarianceAdapterBase::IsPositionInSequenceRange(std::int32_t row, std::int32_t column) const
{
    if (!InRange(row, fPositions.size()) || !InRange(column, fEntries.size()))
        return false;
    // Asked once a cell by the reports: the list is looked at where it is, not copied.
    const RangeList* ranges = fCollection->FindSequenceRanges(GetSequence(column));
    // An item without recorded ranges gives a null pointer and counts as not covered.
    return ranges && RangeListContains(*ranges, fPositions[std::size_t(row)]);
}

bool VarianceAdapterBase::SequenceSpansComparison(std::int32_t column) const
{
    if (!InRange(column, fEntries.size()))
        return false;
    // The sequence's covered ranges as the comparison recorded them, so that a column is complete
    // exactly when none of its cells is crossed out.
    const RangeList& base = fCollection->GetBaseRanges();
    RangeList extent = fCollection->GetSequenceRanges(GetSequence(column));
    // The extent takes the base ranges' direction before they are intersected and compared. With
    // base ranges 1 to 100 and a sequence over 1 to 60, the intersection is 1 to 60, which differs
    // from the base, so the answer is false.
    extent.reversed = base.reversed;
    return RangeList::Intersect(base, extent) == base;
}

RangeList VarianceAdapterBase::GetSequenceComparedRanges(std::int32_t column) const
{
    if (!InRange(column, fEntries.size()))
        return {};
    return RangeList::Intersect(fCollection->GetBaseRanges(), fCollection->GetSequenceRanges(GetSequence(column)));
}

bool VarianceAdapterBase::SequenceRangeHoldsSelection(std::int32_t column) const
{
    // An empty selection is refused here, which also guarantees that the two iterators found below
    // can be dereferenced.
    if (!InRange(column, fEntries.size()) || fSelectedPositions.empty())
        return false;
    const RangeList ranges = GetSequenceComparedRanges(column);
    // The positions of the lowest and highest selected row numbers are tested, not those between:
    // for rows 2, 5 and 9 these are rows 2 and 9.
    const auto [first, last] = std::minmax_element(fSelectedPositions.begin(), fSelectedPositions.end());
    return InRange(*first, fPositions.size()) && InRange(*last, fPositions.size())
           && RangeListContains(ranges, fPositions[std::size_t(*first)]) && RangeListContains(ranges, fPositions[std::size_t(*last)]);
}

std::int32_t VarianceAdapterBase::CountSelectedSequencesDifferingAt(std::int32_t row) const
{
    if (!InRange(row, fPositions.size()))
        return 0;
    std::int32_t count = 0;
    // The columns are walked instead of the selection list, because IsSequenceSelected also holds
    // for each column when all positions are selected.
    for (std::int32_t column = 0; column < GetSequenceCount(); ++column)
        if (IsSequenceSelected(column) && HasDifferenceAt(row, column))
            ++count;
    return count;
}

std::int32_t VarianceAdapterBase::CountSelectedPositionsDifferingIn(std::int32_t column) const
{
    if (!InRange(column, fEntries.size()))
        return 0;
    std::int32_t count = 0;
    for (std::int32_t row = 0; row < GetPositionCount(); ++row)
        if (IsPositionSelected(row) && HasDifferenceAt(row, column))
            ++count;
    return count;
}

std::string VarianceAdapterBase::GetRowName(std::int32_t column) const
{
    return InRange(column, fEntries.size()) ? fEntries[std::size_t(column)].information.name : std::string();
}

std::int32_t VarianceAdapterBase::GetColumnWidth(std::int32_t column) const
{
    return InRange(column, fEntries.size()) ? fEntries[std::size_t(column)].columnWidth : -1;
}

void VarianceAdapterBase::SetColumnWidth(std::int32_t column, std::int32_t width)
{
    if (InRange(column, fEntries.size()))
        fEntries[std::size_t(column)].columnWidth = width;
}

void VarianceAdapterBase::SetColumnWidthMode(std::int32_t column, std::int32_t mode)
{
    if (InRange(column, fEntries.size()))
        fEntries[std::size_t(column)].columnWidthMode = mode;
}

std::vector<CPersistentAlignment*> VarianceAdapterBase::GetSelectedSequences() const
{
    std::vector<CPersistentAlignment*> items;
    // Items come in the order of the selection, and numbers that no longer fit the entries are
    // skipped.
    for (std::int32_t column : fSelectedSequences)
        if (InRange(column, fEntries.size()))
            items.push_back(GetSequence(column));
    return items;
}

bool VarianceAdapterBase::IsPositionSelected(std::int32_t row) const
{
    // Selecting all sequences covers every row, so a row can count as selected without being in
    // the list.
    return AllSequencesSelected() || std::find(fSelectedPositions.begin(), fSelectedPositions.end(), row) != fSelectedPositions.end();
}

bool VarianceAdapterBase::IsSequenceSelected(std::int32_t column) const
{
    return AllPositionsSelected() || std::find(fSelectedSequences.begin(), fSelectedSequences.end(), column) != fSelectedSequences.end();
}

std::int64_t VarianceAdapterBase::GetCellCount(bool selectionOnly) const
{
    // The sizes are widened before multiplying, so a large table does not overflow 32 bits.
    // Selected rows take precedence over selected columns: 3 selected rows over 4 sequences give
    // 12 cells.
    const auto positions = std::int64_t(fPositions.size());
    const auto entries = std::int64_t(fEntries.size());
    if (selectionOnly && !fSelectedPositions.empty())
        return std::int64_t(fSelectedPositions.size()) * entries;
    if (selectionOnly && !fSelectedSequences.empty())
        return positions * std::int64_t(fSelectedSequences.size());
    return positions * entries;
}

std::int64_t VarianceAdapterBase::GetSelectedDifferenceCount(bool selectionOnly) const
{
    std::int64_t sum = 0;
    // Selected rows again come before selected columns. With neither, or when the whole table is
    // asked for, the collection's own total is returned.
    if (selectionOnly && !fSelectedPositions.empty()) {
        for (std::int32_t row : fSelectedPositions)
            sum += GetPositionDifferenceCount(row);
        return sum;
    }
    if (selectionOnly && !fSelectedSequences.empty()) {
        for (std::int32_t column : fSelectedSequences)
            sum += GetSequenceDifferenceCount(column);
        return sum;
    }
    return fCollection->GetDifferenceCount();
}

void VarianceAdapterBase::SortPositionsByPosition(bool descending)
{
    fPositionOrderMode = 0;
    fPositionOrderDescending = descending;
    OrderPositions();
    NotifyDependents();
}

void VarianceAdapterBase::SortPositionsByCount(bool descending)
{
    fPositionOrderMode = 1;
    fPositionOrderDescending = descending;
    OrderPositions();
    NotifyDependents();
}

void VarianceAdapterBase::SortSequencesByCount(bool descending)
{
    // This order is applied once and not stored, unlike the row order. No two entries share an
    // ordinal, so the tie-break gives a definite order although std::sort is not stable.
    std::sort(fEntries.begin(), fEntries.end(), [&](const VarianceSequenceEntry& a, const VarianceSequenceEntry& b) {
        const std::int32_t countA = fCollection->GetSequenceDifferenceCount(a.item.Get());
        const std::int32_t countB = fCollection->GetSequenceDifferenceCount(b.item.Get());
        if (countA != countB)
            return descending ? countA > countB : countA < countB;
        return descending ? a.ordinal > b.ordinal : a.ordinal < b.ordinal;
    });
    NotifyDependents();
}

void VarianceAdapterBase::RecompareCell(std::int32_t row, std::int32_t column)
{
    // The row must be valid, as it is used without a test. The collection is updated before the
    // dependents redraw from it.
    fCollection->UpdatePosition(fPositions[std::size_t(row)], GetSequence(column));
    NotifyDependents();
}

// ---- CVarianceAdapter ----

CDifference* CVarianceAdapter::GetDifference(std::int32_t row, std::int32_t column) const
{
    if (!InRange(row, fPositions.size()) || !InRange(column, fEntries.size()))
        return nullptr;
    return GetCollection().FindDifference(fPositions[std::size_t(row)], GetSequence(column));
}

std::uint8_t CVarianceAdapter::GetBaseCode(std::int32_t row, std::int32_t column) const
{
    const bool showMatching = GetCollection().GetOptions().populateAllCells;
    // The range lookup is made when matching cells are to be filled, and skipped otherwise, since
    // its answer would not be used.
    return BaseCodeFor(GetDifference(row, column), row, showMatching && IsPositionInSequenceRange(row, column));
}

const CComparisonDisplayInfo* CVarianceAdapter::GetCellStyleSource(std::int32_t row, std::int32_t column) const
{
    if (row < 0 || row >= GetPositionCount() || column < 0 || column >= GetSequenceCount())
        return nullptr;
    return GetCollection().GetDisplayInfo(GetPosition(row), GetSequence(column));
}

std::uint8_t CVarianceAdapter::BaseCodeFor(const CDifference* difference, std::int32_t row, bool inRange) const
{
    const bool showMatching = GetCollection().GetOptions().populateAllCells;
    // The bases are compared by their code bits, so a difference in the remaining bits alone does
    // not fill the cell unless all cells are populated. The code returned keeps all its bits.
    if (difference && (showMatching || (difference->GetSequenceBase() & kCodeBits) != (difference->GetReferenceBase() & kCodeBits)))
        return difference->GetSequenceBase();
    // A covered cell without a recorded difference matches the reference, so it shows the
    // reference's base. Any cell left over returns 0 and stays blank.
    if (showMatching && inRange)
        return GetReferenceBaseCode(row);
    return 0;
}

std::uint8_t CVarianceAdapter::GetReferenceBaseCode(std::int32_t row) const
{
    return InRange(row, fPositions.size()) ? GetCollection().GetReferenceBase(fPositions[std::size_t(row)]) : 0;
}

std::string CVarianceAdapter::GetBaseText(std::int32_t row, std::int32_t column) const
{
    return BaseCodeText(GetBaseCode(row, column));
}

std::string CVarianceAdapter::GetReferenceBaseText(std::int32_t row) const
{
    return BaseCodeText(GetReferenceBaseCode(row));
}

bool CVarianceAdapter::IsReferenceBaseAmbiguous(std::int32_t row) const
{
    const std::uint8_t code = GetReferenceBaseCode(row);
    // The value 16 is settled as not ambiguous before the ambiguity manager is asked.
    return (code & kCodeBits) != 16 && CAmbiguityMgr::IsAmbiguous(code & kCodeBits);
}

std::int32_t CVarianceAdapter::CountCoveringTraces(bool selectedRowsOnly, bool selectedColumnsOnly) const
{
    constexpr std::int32_t kMostPerCell = 6;
    std::int32_t total = 0;
    for (std::int32_t row = 0; row < GetPositionCount(); ++row) {
        if (selectedRowsOnly && !IsPositionSelected(row))
            continue;
        for (std::int32_t column = 0; column < GetSequenceCount(); ++column) {
            if (selectedColumnsOnly && !IsSequenceSelected(column))
                continue;
            const CDifference* difference = GetDifference(row, column);
            // A cell adds to the total when it has a recorded difference, lies in the sequence's
            // range and belongs to a contig, whose children are then counted.
            if (!difference || !IsPositionInSequenceRange(row, column) || !difference->GetSequence()->IsContig())
                continue;
            CPersistentAlignment& contig = *difference->GetSequence();
            const std::int32_t offset = contig.GetData()->IndexOfPosition(difference->GetPosition(), false);
            std::int32_t cell = 0;
            // Children are numbered from 1, and the loop stops once the cell has reached its
            // limit: a contig with 8 matching children at this position adds 6.
            for (std::int32_t i = 1; i <= contig.CountChildren() && cell < kMostPerCell; ++i) {
                CPersistentAlignment* child = contig.GetChild(i);
                if (!child || !child->GetData()->CanRevert())
                    continue;
                const std::int32_t start = child->GetData()->GetOffset();
                // The child's end is exclusive: one starting at offset 10 with length 5 covers
                // offsets 10 to 14.
                if (offset >= start && offset < start + child->GetData()->GetLength(false))
                    ++cell;
            }
            total += cell;
        }
    }
    return total;
}
