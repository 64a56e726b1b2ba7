/*
 * Supplies the text of a variance table's cells, with one adapter class for each grid of the bases
 * table and of the translated table. A grid asks for a cell; the class takes the cell's row as a
 * position index and its column as a sequence index, asks the shared variance adapter, and formats
 * the answer. The base class registers with that adapter for its whole life and gives the 16-bit
 * row and column counts. The variance adapter is held by reference, so it must outlive these
 * objects.
 */
#include "Main/Variance/Windows/VarianceTableAdapters.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Variance/TranslationComparisonAdapter.h"

#include <algorithm>
#include <cctype>

std::string FormatCount(std::int32_t count)
{
    return std::to_string(count);
}

CVarianceDataAdapter::CVarianceDataAdapter(VarianceAdapterBase& adapter) : fAdapter(adapter)
{
    fAdapter.AddDependent(this);
}

CVarianceDataAdapter::~CVarianceDataAdapter()
{
    fAdapter.RemoveDependent(this);
}

std::int16_t CVarianceDataAdapter::LimitedPositions() const
{
    // The minimum is taken in 32 bits, before the narrowing: 40000 positions become 32000, where a
    // bare cast to 16 bits would give -25536.
    return std::int16_t(std::min(fAdapter.GetPositionCount(), kVarianceTableCountLimit));
}

std::int16_t CVarianceDataAdapter::LimitedSequences() const
{
    return std::int16_t(std::min(fAdapter.GetSequenceCount(), kVarianceTableCountLimit));
}

std::string CVTColumnHeaderAdapter::GetCellText(Cell cell) const
{
    // A sequence is a row to the variance adapter but a column in this table, so the column index
    // goes in as the row.
    return fAdapter.GetRowName(cell.column);
}

std::string CVTColumnHeaderAdapter::GetHelpText(Cell cell) const
{
    // The check comes before GetSequenceInfo, whose result is bound to a reference and read at
    // once.
    if (cell.column < 0 || cell.column >= fAdapter.GetSequenceCount())
        return {};
    const CSequenceInfo& information = fAdapter.GetSequenceInfo(cell.column);
    std::string text = information.name + '\r' + information.contentsText + ", " + information.kindText;
    if (!information.labelText.empty())
        text += '\r' + information.labelText;
    return text;
}

std::string CVTColumnFooterAdapter::GetCellText(Cell cell) const
{
    if (cell.column < 0 || cell.column >= fAdapter.GetSequenceCount())
        return {};
    return FormatCount(fAdapter.GetSequenceDifferenceCount(cell.column));
}

std::string CVTBasesRowHeaderAdapter::GetCellText(Cell cell) const
{
    if (cell.row < 0 || cell.row >= fAdapter.GetPositionCount())
        return {};
    if (cell.column == 0)
        return fAdapter.GetPositionText(cell.row);
    if (cell.column == 1) {
        // An insertion column holds only the reference's gap: it has no base of its own.
        const std::uint8_t code = fBases.GetReferenceBaseCode(cell.row);
        return code == 0 || BaseCode::IsGapCode(code) ? std::string() : fBases.GetReferenceBaseText(cell.row);
    }
    // The grid has two columns; a cell in another one is blank.
    return {};
}

std::string CVTRowFooterAdapter::GetCellText(Cell cell) const
{
    if (cell.row < 0 || cell.row >= fAdapter.GetPositionCount())
        return {};
    return FormatCount(fAdapter.GetPositionDifferenceCount(cell.row));
}

std::string CVTBasesMainTableAdapter::GetCellText(Cell cell) const
{
    if (cell.row < 0 || cell.row >= fAdapter.GetPositionCount() || cell.column < 0 || cell.column >= fAdapter.GetSequenceCount())
        return {};
    std::string text = fBases.GetBaseText(cell.row, cell.column);
    // Only the copy of the text is changed. The lambda takes an unsigned char because std::tolower
    // does not accept the negative values that a plain char can hold for bytes above 127.
    if (lowerCase)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool CVTBasesMainTableAdapter::IsAgreeing(Cell cell) const
{
    // A cell without a base has no difference either, so the second test keeps such a cell from
    // passing as a match.
    return !fAdapter.HasDifferenceAt(cell.row, cell.column) && fBases.GetBaseCode(cell.row, cell.column) != 0;
}

// ---- the translated table

TranslationCompareMainTableAdapter::TranslationCompareMainTableAdapter(TranslationComparisonAdapter& adapter)
    : CVarianceDataAdapter(adapter), fCodons(adapter)
{
}

std::string TranslationCompareMainTableAdapter::GetCellText(Cell cell) const
{
    // No range check is made here; a null result stands for a cell without a codon and gives empty
    // text.
    const CodonDifference* difference = fCodons.GetCell(cell.row, cell.column);
    return difference ? CodonCellText(difference->GetSequenceCodon(), GetAminoAcidNameStyle()) : std::string();
}

bool TranslationCompareMainTableAdapter::IsAgreeing(Cell cell) const
{
    const CodonDifference* difference = fCodons.GetCell(cell.row, cell.column);
    return difference && difference->IsSameAminoAcid();
}

TranslationCompareRowHeaderAdapter::TranslationCompareRowHeaderAdapter(TranslationComparisonAdapter& adapter)
    : CVarianceDataAdapter(adapter), fCodons(adapter)
{
}

std::string TranslationCompareRowHeaderAdapter::GetCellText(Cell cell) const
{
    if (cell.row < 0 || cell.row >= fAdapter.GetPositionCount())
        return {};
    if (cell.column == 0)
        return TranslationPositionLabel(fAdapter.GetDisplayPosition(cell.row), fAdapter.GetPosition(cell.row));
    if (cell.column == 1) {
        // A row may have no reference codon; the null pointer then leaves the cell blank.
        const CCodon* codon = fCodons.GetRowCodon(cell.row);
        return codon ? CodonCellText(*codon, GetAminoAcidNameStyle()) : std::string();
    }
    return {};
}

std::string TranslationComparisonRowFooterAdapter::GetCellText(Cell cell) const
{
    if (cell.row < 0 || cell.row >= fAdapter.GetPositionCount())
        return {};
    // The count goes on the second line to stand level with the amino acids, not the codons, of
    // the row's cells.
    return TranslationRowFooterText(fAdapter.GetPositionDifferenceCount(cell.row));
}
