// The translated table's model: one row per amino-acid position at which a sequence translates
// differently from the reference, one column per compared sequence, and in a cell the codon
// difference of that sequence at that position (synonymous ones included, so that the table can
// show them in grey).
#pragma once

#include "Main/Variance/TranslationComparison.h"
#include "Main/Variance/TranslationExport.h"
#include "Main/Variance/VarianceAdapter.h"

class TranslationComparisonAdapter final : public VarianceAdapterBase {
public:
    explicit TranslationComparisonAdapter(TranslationComparisonCollection& collection) : VarianceAdapterBase(collection) {}
    ~TranslationComparisonAdapter() override;

    // The codon difference selected before is forgotten unmarked: its collection is going.
    void Rebind(TranslationComparisonCollection& collection);
    // Selecting a cell shows its two codons as the marked bases of their items (the contig
    // displays draw them); the codons of the cell selected before are unmarked first.
    void SetCurrentCell(std::int32_t cell) override;
    // The adapter is only ever bound to a translated collection.
    TranslationComparisonCollection& GetCollection() const
    {
        return static_cast<TranslationComparisonCollection&>(*fCollection);
    }
    // Null when the row or the column is out of range or the column's item has no codon there.
    CodonDifference* GetCell(std::int32_t row, std::int32_t column) const;
    // The reference codon of the row; null for a row out of range.
    const CCodon* GetRowCodon(std::int32_t row) const;
    // The rows and columns in the table's order, the reference's names and the table's selection:
    // what the translated report is written from.
    TranslationTableView GetTableView() const;

private:
    // Unmarks the items of the selected codon difference, each with a change notice.
    void DeselectCodon();

    // The items whose bases show the selected codon difference (held, so that they outlive the
    // collection that made it); none while no cell with a codon is selected.
    HXCounted<CPersistentAlignment> fMarkedReference;
    HXCounted<CPersistentAlignment> fMarkedSequence;
};
