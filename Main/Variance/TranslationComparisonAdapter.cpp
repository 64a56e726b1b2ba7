// The translated table's model over a translated comparison.
#include "Main/Variance/TranslationComparisonAdapter.h"

CodonDifference* TranslationComparisonAdapter::GetCell(std::int32_t row, std::int32_t column) const
{
    if (row < 0 || row >= GetPositionCount() || column < 0 || column >= GetSequenceCount())
        return nullptr;
    return GetCollection().FindCodonDifference(GetPosition(row), GetSequence(column));
}

const CCodon* TranslationComparisonAdapter::GetRowCodon(std::int32_t row) const
{
    if (row < 0 || row >= GetPositionCount())
        return nullptr;
    return GetCollection().GetReferenceCodon(GetPosition(row));
}

TranslationTableView TranslationComparisonAdapter::GetTableView() const
{
    TranslationTableView table;
    table.collection = &GetCollection();
    table.rows = fPositions;
    for (std::int32_t column = 0; column < GetSequenceCount(); ++column)
        table.columns.push_back({GetSequence(column), GetSequenceInfo(column)});
    table.reference = GetReferenceInfo();
    for (const std::int32_t row : fSelectedPositions)
        table.selectedRows.insert(row);
    for (const std::int32_t column : fSelectedSequences)
        table.selectedColumns.insert(column);
    return table;
}
