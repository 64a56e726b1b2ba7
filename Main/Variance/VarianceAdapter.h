// The variance table's model over a difference collection: one row per position at which anything
// differs, one column per compared sequence, both in an order the user can change, with the
// table's selection mirrored here and the current cell of a review. The reports and exports read
// a comparison only through it.
//
// A cell is one 32-bit value: the row (position index) in the low 16 bits, the column (sequence
// index) in the high 16 bits, both signed; -1 in both halves is no cell. Indexes are 0-based.
#pragma once

#include "Main/Variance/CDifference.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// A snapshot of one compared item's names and kind, taken when its column is made.
class CSequenceInfo {
public:
    CSequenceInfo() = default;
    explicit CSequenceInfo(CPersistentAlignment* item);
    virtual ~CSequenceInfo() = default;

    std::int32_t kind = 2; // 0 a contig, 1 a reference sequence, 2 any other item
    std::string name;
    std::string containerName; // a contig's own name, else the name of the item holding it
    std::string contentsText;
    std::string kindText;
    std::string labelText;
    std::int16_t labelColor = 0;
    bool reversed = false;
};

// Something that hears of a change of the table's data.
class CDataEventHandler {
public:
    virtual ~CDataEventHandler() = default;
    virtual void DataChanged() = 0;
};

struct VarianceSequenceEntry {
    HXCounted<CPersistentAlignment> item;
    CSequenceInfo information;
    std::int32_t columnWidth = 20;
    std::int32_t columnWidthMode = 1;
    std::int32_t ordinal = 0;
};

std::int32_t MakeCell(std::int32_t row, std::int32_t column);
std::int32_t CellRow(std::int32_t cell);
std::int32_t CellColumn(std::int32_t cell);

// The model of either table: the bases comparison (CVarianceAdapter) or the translated one
// (TranslationComparisonAdapter); what is common to both reads the collection through its base.
class VarianceAdapterBase : public CDataEventHandler {
public:
    explicit VarianceAdapterBase(DifferenceCollectionBase& collection);

    void DataChanged() override;
    virtual void SetCurrentCell(std::int32_t cell);
    void AddDependent(CDataEventHandler* dependent) { fDependents.push_back(dependent); }
    // A window's grids leave when they are destroyed, before the comparison they show.
    void RemoveDependent(CDataEventHandler* dependent)
    {
        fDependents.erase(std::remove(fDependents.begin(), fDependents.end(), dependent), fDependents.end());
    }
    void Rebuild();
    DifferenceCollectionBase& GetCollectionBase() const { return *fCollection; }
    std::int32_t GetPositionCount() const { return std::int32_t(fPositions.size()); }
    std::int32_t GetSequenceCount() const { return std::int32_t(fEntries.size()); }

    const CPosition& GetPosition(std::int32_t row) const { return fPositions[std::size_t(row)]; }
    std::string GetPositionText(std::int32_t row) const;
    CPosition GetDisplayPosition(std::int32_t row) const;
    std::int32_t GetTotalDifferenceCount() const { return fCollection->GetDifferenceCount(); }
    std::int32_t GetPositionDifferenceCount(std::int32_t row) const;
    std::int32_t GetSequenceDifferenceCount(std::int32_t column) const;
    bool HasDifferenceAt(std::int32_t row, std::int32_t column) const;
    RangeList GetSequenceRanges(std::int32_t column) const;
    bool IsPositionInSequenceRange(std::int32_t row, std::int32_t column) const;
    bool SequenceSpansComparison(std::int32_t column) const;
    RangeList GetSequenceComparedRanges(std::int32_t column) const;
    bool SequenceRangeHoldsSelection(std::int32_t column) const;
    std::int32_t CountSelectedSequencesDifferingAt(std::int32_t row) const;
    std::int32_t CountSelectedPositionsDifferingIn(std::int32_t column) const;
    std::string GetRowName(std::int32_t column) const;
    const CSequenceInfo& GetSequenceInfo(std::int32_t column) const { return fEntries[std::size_t(column)].information; }
    CPersistentAlignment* GetSequence(std::int32_t column) const { return fEntries[std::size_t(column)].item.Get(); }
    const CSequenceInfo& GetReferenceInfo() const { return fReferenceInfo; }
    std::int32_t GetColumnWidth(std::int32_t column) const;
    void SetColumnWidth(std::int32_t column, std::int32_t width);
    std::int32_t GetColumnWidthMode(std::int32_t column) const { return fEntries[std::size_t(column)].columnWidthMode; }
    void SetColumnWidthMode(std::int32_t column, std::int32_t mode);
    // How the header shows the column's name, which is its width mode: 0 narrow, 1 cut to the
    // column, 2 fitted to it; 0 out of range.
    std::int32_t GetNameDisplayMode(std::int32_t column) const
    {
        return column >= 0 && std::size_t(column) < fEntries.size() ? GetColumnWidthMode(column) : 0;
    }
    std::int32_t GetCurrentCell() const;
    std::vector<CPersistentAlignment*> GetSelectedSequences() const;
    bool IsPositionSelected(std::int32_t row) const;
    bool IsSequenceSelected(std::int32_t column) const;
    bool AllSequencesSelected() const { return fSelectedSequences.size() == fEntries.size(); }
    bool AllPositionsSelected() const { return fSelectedPositions.size() == fPositions.size(); }
    bool HasPositionSelection() const { return !fSelectedPositions.empty() || AllSequencesSelected(); }
    bool HasSequenceSelection() const { return !fSelectedSequences.empty() || AllPositionsSelected(); }
    bool HasSingleSequenceSelected() const { return fSelectedSequences.size() == 1; }
    std::int64_t GetCellCount(bool selectionOnly) const;
    std::int64_t GetSelectedDifferenceCount(bool selectionOnly) const;
    void SortPositionsByPosition(bool descending);
    void SortPositionsByCount(bool descending);
    void SortSequencesByCount(bool descending);
    void RecompareCell(std::int32_t row, std::int32_t column);

    // Written by the table pane when it copies the table's selection.
    std::vector<std::int32_t> selectedPositions() const { return fSelectedPositions; }
    std::vector<std::int32_t> selectedSequences() const { return fSelectedSequences; }
    void SetSelectedPositions(std::vector<std::int32_t> rows) { fSelectedPositions = std::move(rows); }
    void SetSelectedSequences(std::vector<std::int32_t> columns) { fSelectedSequences = std::move(columns); }

protected:
    // After a new comparison run: present the new collection, keeping columns, widths and order.
    void RebindCollection(DifferenceCollectionBase& collection);
    void NotifyDependents();
    void OrderPositions();

    std::vector<CDataEventHandler*> fDependents;
    DifferenceCollectionBase* fCollection;
    std::vector<VarianceSequenceEntry> fEntries;
    std::vector<CPosition> fPositions;
    CSequenceInfo fReferenceInfo;
    std::int32_t fCurrentCell = -1;
    CPersistentAlignment* fCurrentSequence = nullptr;
    CPosition fCurrentPosition;
    std::int32_t fPositionOrderMode = 2; // 2 the collection's order, 0 by position, 1 by count
    std::int32_t fPositionOrderDescending = 0;
    std::vector<std::int32_t> fSelectedPositions;
    std::vector<std::int32_t> fSelectedSequences;
};

// The bases table's adapter: the codes and letters of its cells.
class CVarianceAdapter : public VarianceAdapterBase {
public:
    explicit CVarianceAdapter(CDifferenceCollection& collection) : VarianceAdapterBase(collection) {}

    void Rebind(CDifferenceCollection& collection) { RebindCollection(collection); }
    // The adapter is only ever bound to a bases collection.
    CDifferenceCollection& GetCollection() const { return static_cast<CDifferenceCollection&>(*fCollection); }

    CDifference* GetDifference(std::int32_t row, std::int32_t column) const;
    // The base, confidence and feature style gathered for the cell, which its highlighting is
    // drawn from; null out of range or where none was gathered.
    const CComparisonDisplayInfo* GetCellStyleSource(std::int32_t row, std::int32_t column) const;
    // The sequence's code where it differs (or at any recorded difference when the table shows
    // matching bases); where it matches, the reference's code when matching bases are shown and the
    // sequence covers the position; otherwise 0.
    std::uint8_t GetBaseCode(std::int32_t row, std::int32_t column) const;
    // The same, from the cell's difference (or none) and whether the row lies in the sequence's
    // range, when the caller has found them already.
    std::uint8_t BaseCodeFor(const CDifference* difference, std::int32_t row, bool inRange) const;
    std::uint8_t GetReferenceBaseCode(std::int32_t row) const;
    // Upper-case letters under the project's ambiguity set; empty for code 0.
    std::string GetBaseText(std::int32_t row, std::int32_t column) const;
    std::string GetReferenceBaseText(std::int32_t row) const;
    bool IsReferenceBaseAmbiguous(std::int32_t row) const;

    // The names the table and the reports know these by.
    std::uint8_t CellBaseCode(std::int32_t row, std::int32_t column) const { return GetBaseCode(row, column); }
    std::uint8_t RowReferenceBase(std::int32_t row) const { return GetReferenceBaseCode(row); }
    std::string CellText(std::int32_t row, std::int32_t column) const { return GetBaseText(row, column); }
    std::string RowReferenceText(std::int32_t row) const { return GetReferenceBaseText(row); }
    bool IsAmbiguousReference(std::int32_t row) const { return IsReferenceBaseAmbiguous(row); }
    const ComparisonOptions& GetComparisonOptions() const { return GetCollection().GetOptions(); }
    // Reads with revertible trace data under the differences of contig columns (at most 6 a cell),
    // over all or only the selected rows and columns: what a detail report would draw.
    std::int32_t CountCoveringTraces(bool selectedRowsOnly, bool selectedColumnsOnly) const;
};

// The letter of a base code under the project's ambiguity set; empty for code 0.
std::string BaseCodeText(std::uint8_t code);
