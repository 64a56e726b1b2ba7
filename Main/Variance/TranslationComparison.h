// The translated comparison: the amino-acid translation of sequences against the translation of a
// reference, codon by codon. A row is every amino-acid position at which at least one compared
// sequence translates differently from the reference (or where the reference codon itself
// translates to the unknown amino acid); at a row every covering sequence keeps its codon, and only
// the codon pairs that change the amino acid are counted.
//
// Positions here are amino-acid positions (k for the k-th codon of bases of the reference, k.1,
// k.2 for the gap codons after it) unless they are called base positions.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Translation/Codons.h"
#include "Main/Variance/CDifference.h"
#include "Main/Variance/FeatureRange.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The options of the latest refresh of any translated table, shared by all of them (empty and
// unfiltered until the first); removing columns compares again with a copy of it.
TranslationComparisonOptions& SharedTranslationTableOptions();

// One compared codon pair at a row. Keeps both items alive. It marks no bases, so it clears none
// when it goes: emptying the items' whole sets of marked bases here would wipe marks that the
// contig windows set for other reasons.
class CodonDifference {
public:
    CodonDifference(const CPosition& position, const CCodon& referenceCodon, const CCodon& sequenceCodon,
                    CPersistentAlignment* reference, CPersistentAlignment* sequence);
    ~CodonDifference();
    CodonDifference(const CodonDifference&) = delete;
    CodonDifference& operator=(const CodonDifference&) = delete;

    const CPosition& GetPosition() const { return fPosition; }
    const CCodon& GetReferenceCodon() const { return fReferenceCodon; }
    const CCodon& GetSequenceCodon() const { return fSequenceCodon; }
    // The base positions (in each item's own numbering) of the three bases of each codon.
    const std::array<CPosition, 3>& GetReferenceBasePositions() const { return fReferenceBases; }
    const std::array<CPosition, 3>& GetSequenceBasePositions() const { return fSequenceBases; }
    CPersistentAlignment* GetReference() const { return fReference.Get(); }
    CPersistentAlignment* GetSequence() const { return fSequence.Get(); }
    // Same known amino acid, or the same three base codes.
    bool IsSameAminoAcid() const { return CodonsTranslateAlike(fSequenceCodon, fReferenceCodon); }

private:
    CPosition fPosition;
    CCodon fReferenceCodon;
    CCodon fSequenceCodon;
    std::array<CPosition, 3> fReferenceBases;
    std::array<CPosition, 3> fSequenceBases;
    HXCounted<CPersistentAlignment> fReference;
    HXCounted<CPersistentAlignment> fSequence;
};

class TranslationComparisonCollection final : public DifferenceCollectionBase {
public:
    // Every item of the list against the reference item (a contig's consensus, its reference
    // sequence or its top sequence).
    TranslationComparisonCollection(CPersistentAlignment* reference, const CAlignmentList& items,
                                    const TranslationComparisonOptions& options);
    // The consensus of every contig of the list against the contig's own reference sequence; items
    // that are not contigs are left out.
    TranslationComparisonCollection(const CAlignmentList& contigs, const TranslationComparisonOptions& options);
    ~TranslationComparisonCollection();
    TranslationComparisonCollection(const TranslationComparisonCollection&) = delete;
    TranslationComparisonCollection& operator=(const TranslationComparisonCollection&) = delete;

    CPersistentAlignment* GetReference() const override { return fReference.Get(); }
    // Base positions of the reference that were compared.
    const RangeList& GetComparisonRanges() const override { return fComparisonRanges; }
    const CAlignmentList& GetSequences() const override { return fSequences; }
    const bool* GetPositionOrdering() const override { return &fDescending; }
    // The amino-acid positions of the first and the last reference codon.
    const RangeList& GetBaseRanges() const override { return fAminoAcidRanges; }
    std::int32_t GetPositionCount() const override { return std::int32_t(fDifferencePositions.size()); }
    std::int32_t GetSequenceCount() const override { return fSequences.GetCount(); }
    std::int32_t GetDifferenceCount() const override { return fTotal; }
    std::int32_t GetDifferingSequenceCount(const CPosition& position) const override;
    std::int32_t GetSequenceDifferenceCount(CPersistentAlignment* item) const override;
    // The amino-acid positions the item was compared over.
    RangeList GetSequenceRanges(CPersistentAlignment* item) const override;
    // The base position of the row's reference codon's first base; a zero position for no row.
    CPosition GetDisplayPosition(const CPosition& position) const override;
    bool HasDifference(const CPosition& position, CPersistentAlignment* item) const override;
    // The comparison is complete when built.
    void UpdatePosition(const CPosition&, CPersistentAlignment*) override {}
    void AppendPositions(std::vector<CPosition>& positions) const override
    {
        positions.assign(fDifferencePositions.begin(), fDifferencePositions.end());
    }
    const RangeList* FindSequenceRanges(CPersistentAlignment* item) const override
    {
        const auto found = fSequenceTable.find(item);
        return found == fSequenceTable.end() ? nullptr : &found->second.coverage;
    }

    CodonDifference* FindCodonDifference(const CPosition& position, CPersistentAlignment* item) const;
    const CCodon* GetReferenceCodon(const CPosition& position) const;
    const std::set<CPosition>& GetDifferencePositions() const { return fDifferencePositions; }
    // Every codon difference of an item (also the synonymous ones), ascending; empty when the item
    // was not compared.
    const std::vector<std::unique_ptr<CodonDifference>>& GetCodonDifferences(CPersistentAlignment* item) const;
    bool HasSequenceEntry(CPersistentAlignment* item) const { return fSequenceTable.count(item) != 0; }
    const TranslationComparisonOptions& GetOptions() const { return fOptions; }

private:
    struct PositionEntry {
        std::int32_t count = 0;
        CCodon referenceCodon;
        CPosition basePosition;
    };
    struct SequenceEntry {
        std::vector<std::unique_ptr<CodonDifference>> differences;
        std::int32_t count = 0;
        RangeList coverage;
    };
    // The codons of one item over column pairs, with the bases they were read from.
    struct ReadCodons;

    void ApplyFilter();
    std::unique_ptr<ReadCodons> ReadReferenceCodons(CPersistentAlignment& reference) const;
    void CompareItem(const ReadCodons& reference, CPersistentAlignment& item, int pass);
    void Pair(int pass, const CPosition& position, const CCodon& referenceCodon, const CCodon& itemCodon,
              CPersistentAlignment& reference, CPersistentAlignment& item);
    void SetAminoAcidRanges(const ReadCodons& reference);

    HXCounted<CPersistentAlignment> fReference;
    CAlignmentList fSequences;
    TranslationComparisonOptions fOptions;
    RangeList fComparisonRanges;
    RangeList fAminoAcidRanges;
    std::set<CPosition> fDifferencePositions;
    std::map<CPosition, PositionEntry> fPositionTable;
    std::map<CPersistentAlignment*, SequenceEntry> fSequenceTable;
    std::int32_t fTotal = 0;
    bool fDescending = false;
};
