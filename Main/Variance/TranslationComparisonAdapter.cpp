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
    // The view holds a plain pointer to the collection, so it must not be used after the
    // collection has gone. The rows are copied in their present sort order, and a report written
    // from the view follows what the table shows.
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

TranslationComparisonAdapter::~TranslationComparisonAdapter()
{
    // Clearing marks sends change notices, and an exception leaving a destructor would end the
    // program, so whatever is thrown here is swallowed.
    try {
        DeselectCodon();
    } catch (...) {
    }
}

void TranslationComparisonAdapter::Rebind(TranslationComparisonCollection& collection)
{
    // The handles go before the base class rebinds, because rebinding ends by notifying
    // dependents. If they were emptied afterwards, a cell selected by a dependent during that
    // notice would lose the handles needed to unmark it.
    fMarkedReference = {};
    fMarkedSequence = {};
    RebindCollection(collection);
}

void TranslationComparisonAdapter::DeselectCodon()
{
    if (CPersistentAlignment* reference = fMarkedReference.Get())
        reference->ClearMarks(true);
    if (CPersistentAlignment* sequence = fMarkedSequence.Get())
        sequence->ClearMarks(true);
    // With the handles empty, a second call clears nothing.
    fMarkedReference = {};
    fMarkedSequence = {};
}

void TranslationComparisonAdapter::SetCurrentCell(std::int32_t cell)
{
    VarianceAdapterBase::SetCurrentCell(cell);
    // The old marks go before the new ones are set. Two cells often share the reference item, and
    // clearing it later would wipe the codon just marked.
    DeselectCodon();
    // The number passed in is decoded, not the cell stored by the base class. A cell of -1 gives
    // row -1 and column -1, GetCell returns null, and the table is left with no marked codon.
    const CodonDifference* codon = GetCell(CellRow(cell), CellColumn(cell));
    if (!codon || !codon->GetReference() || !codon->GetSequence())
        return;
    // The reference's marks quietly, the sequence's with one notice after its third base; the
    // positions of an all-gap codon's missing bases are left out.
    const auto mark = [](CPersistentAlignment& item, const CCodon& bases, const std::array<CPosition, 3>& positions,
                         bool notify) {
        item.ClearMarks(false);
        for (int k = 0; k < 3; ++k)
            if (bases.GetPosition(k) >= 0)
                item.AddMarkAt(positions[std::size_t(k)], false);
        if (notify)
            item.BroadcastChange(ChangeCode::kContents, nullptr);
    };
    CPersistentAlignment& reference = *codon->GetReference();
    CPersistentAlignment& sequence = *codon->GetSequence();
    mark(reference, codon->GetReferenceCodon(), codon->GetReferenceBasePositions(), false);
    mark(sequence, codon->GetSequenceCodon(), codon->GetSequenceBasePositions(), true);
    fMarkedReference = HXCounted<CPersistentAlignment>::Share(&reference);
    fMarkedSequence = HXCounted<CPersistentAlignment>::Share(&sequence);
}
