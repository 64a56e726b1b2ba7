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

    void Rebind(TranslationComparisonCollection& collection) { RebindCollection(collection); }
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
};
