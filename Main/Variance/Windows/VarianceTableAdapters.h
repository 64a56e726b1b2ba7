// The cells of a variance table's five grids (data, column header and footer, row header and
// footer), read from the table's variance adapter: sequence names with their help tags, the
// difference counts per sequence and per position, the positions with their reference bases, and
// the bases of the data grid. Counts stop at 32000 rows or columns (the views' coordinates are
// 16-bit).
//
// Every adapter hears of the variance adapter's changes (rebuild, sort, recomparison) and tells
// the grid it is bound to. It leaves the variance adapter's dependents when it is destroyed, so a
// table closed before its comparison leaves no stale listener behind.
#pragma once

#include "Main/ContigModel/CDataItem.h"
#include "Main/Variance/VarianceAdapter.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t kVarianceTableCountLimit = 32000;

// Signed decimal, no separators.
std::string FormatCount(std::int32_t count);

class CVarianceDataAdapter : public CDataAdapter, public CDataEventHandler {
public:
    explicit CVarianceDataAdapter(VarianceAdapterBase& adapter);
    ~CVarianceDataAdapter() override;

    void DataChanged() override { NotifyDependents(); }
    void NotifyDependents()
    {
        if (enabled)
            NotifyChanged();
    }
    VarianceAdapterBase& GetVarianceAdapter() const { return fAdapter; }
    // A cell that shows something agreeing with the reference; the data grid draws it in grey.
    virtual bool IsAgreeing(Cell) const { return false; }
    // A counted difference: a base that differs, a codon that changes the amino acid.
    bool HasChange(Cell cell) const { return fAdapter.HasDifferenceAt(cell.row, cell.column); }
    bool enabled = true;

protected:
    std::int16_t LimitedPositions() const;
    std::int16_t LimitedSequences() const;

    VarianceAdapterBase& fAdapter;
};

class CVTColumnHeaderAdapter : public CVarianceDataAdapter {
public:
    using CVarianceDataAdapter::CVarianceDataAdapter;
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return 1; }
    std::int16_t GetColumnCount() const override { return LimitedSequences(); }
    // The name, then a carriage return, the contents and kind texts, and the label text on a third
    // line when there is one.
    std::string GetHelpText(Cell cell) const override;
};

class CVTColumnFooterAdapter : public CVarianceDataAdapter {
public:
    using CVarianceDataAdapter::CVarianceDataAdapter;
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return 1; }
    std::int16_t GetColumnCount() const override { return LimitedSequences(); }
};

// Column 0 the position, column 1 the reference base (empty where there is none).
class CVTBasesRowHeaderAdapter : public CVarianceDataAdapter {
public:
    explicit CVTBasesRowHeaderAdapter(CVarianceAdapter& adapter) : CVarianceDataAdapter(adapter), fBases(adapter) {}
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return LimitedPositions(); }
    std::int16_t GetColumnCount() const override { return 2; }

private:
    CVarianceAdapter& fBases;
};

class CVTRowFooterAdapter : public CVarianceDataAdapter {
public:
    using CVarianceDataAdapter::CVarianceDataAdapter;
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return LimitedPositions(); }
    std::int16_t GetColumnCount() const override { return 1; }
};

// The sequence's base where it differs (and the reference's where matching bases are shown).
class CVTBasesMainTableAdapter : public CVarianceDataAdapter {
public:
    explicit CVTBasesMainTableAdapter(CVarianceAdapter& adapter) : CVarianceDataAdapter(adapter), fBases(adapter) {}
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return LimitedPositions(); }
    std::int16_t GetColumnCount() const override { return LimitedSequences(); }
    // A base shown where the sequence matches (the table shows matching bases).
    bool IsAgreeing(Cell cell) const override;
    CVarianceAdapter& GetBaseAdapter() const { return fBases; }
    // Set by the grid while it draws a cell whose style asks for lower case.
    bool lowerCase = false;

private:
    CVarianceAdapter& fBases;
};

class TranslationComparisonAdapter;

// The translated table's cells: the codon's letters above its amino acid, under the amino-acid
// naming preference read when the cell is drawn.
class TranslationCompareMainTableAdapter : public CVarianceDataAdapter {
public:
    explicit TranslationCompareMainTableAdapter(TranslationComparisonAdapter& adapter);
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return LimitedPositions(); }
    std::int16_t GetColumnCount() const override { return LimitedSequences(); }
    // A synonymous codon; a cell without a codon is not agreeing.
    bool IsAgreeing(Cell cell) const override;

private:
    TranslationComparisonAdapter& fCodons;
};

// Column 0 the base position in a small font above the amino-acid position, column 1 the
// reference codon.
class TranslationCompareRowHeaderAdapter : public CVarianceDataAdapter {
public:
    explicit TranslationCompareRowHeaderAdapter(TranslationComparisonAdapter& adapter);
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return LimitedPositions(); }
    std::int16_t GetColumnCount() const override { return 2; }

private:
    TranslationComparisonAdapter& fCodons;
};

// The row's count on the cell's second line.
class TranslationComparisonRowFooterAdapter : public CVarianceDataAdapter {
public:
    using CVarianceDataAdapter::CVarianceDataAdapter;
    std::string GetCellText(Cell cell) const override;
    std::int16_t GetRowCount() const override { return LimitedPositions(); }
    std::int16_t GetColumnCount() const override { return 1; }
};
