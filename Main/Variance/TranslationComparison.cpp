#include "Main/Variance/TranslationComparison.h"

#include "Main/ContigModel/AlignmentCodonSource.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/Variance/CodonTables.h"

#include <algorithm>
#include <optional>

namespace {

std::int32_t ItemLengthOf(CPersistentAlignment& item)
{
    return item.GetData()->GetLength(false);
}

// A contig is compared as a whole from column 0 of itself; its members sit at their offsets.
std::int32_t ColumnOffsetOf(CPersistentAlignment& item)
{
    return item.IsContig() ? 0 : item.GetData()->GetOffset();
}

// The item's indices (smaller, larger) of the stretches of a range list in its numbering, clipped
// to the item.
std::vector<CodonIndexPair> IndexPairsOf(CPersistentAlignment& item, const RangeList& ranges)
{
    std::vector<CodonIndexPair> pairs;
    const std::int32_t length = ItemLengthOf(item);
    for (const PositionRange& range : ranges.ranges) {
        std::int32_t first = item.GetData()->IndexOfPosition(range.from, true);
        std::int32_t last = item.GetData()->IndexOfPosition(range.to, true);
        if (first > last)
            std::swap(first, last);
        first = std::max(first, 0);
        last = std::min(last, length - 1);
        if (first <= last)
            pairs.push_back({first, last});
    }
    std::sort(pairs.begin(), pairs.end(), [](const CodonIndexPair& a, const CodonIndexPair& b) { return a.first < b.first; });
    return pairs;
}

std::array<CPosition, 3> BasePositionsOf(CPersistentAlignment* item, const CCodon& codon)
{
    std::array<CPosition, 3> positions{};
    if (!item)
        return positions;
    std::array<BasePositionRange, 3> bases;
    CodonBasePositions(bases, codon, *item);
    for (std::size_t i = 0; i < 3; ++i)
        positions[i] = bases[i].start;
    return positions;
}

} // namespace

struct TranslationComparisonCollection::ReadCodons {
    CPersistentAlignment* item = nullptr;
    std::int32_t columnOffset = 0;
    std::optional<CCodonContainer> codons; // none when nothing of the item is compared
};

CodonDifference::CodonDifference(const CPosition& position, const CCodon& referenceCodon, const CCodon& sequenceCodon,
                                 CPersistentAlignment* reference, CPersistentAlignment* sequence)
    : fPosition(position), fReferenceCodon(referenceCodon), fSequenceCodon(sequenceCodon),
      fReferenceBases(BasePositionsOf(reference, referenceCodon)), fSequenceBases(BasePositionsOf(sequence, sequenceCodon)),
      fReference(HXCounted<CPersistentAlignment>::Share(reference)), fSequence(HXCounted<CPersistentAlignment>::Share(sequence))
{
}

CodonDifference::~CodonDifference()
{
    // The current cell's codons are shown as marked bases of both items; a record that goes
    // takes every mark of its items with it, quietly, and lets go of them whatever happens.
    for (CPersistentAlignment* item : {fReference.Get(), fSequence.Get()}) {
        if (!item)
            continue;
        try {
            item->ClearMarks(false);
        } catch (...) {
        }
    }
}

TranslationComparisonOptions& SharedTranslationTableOptions()
{
    static TranslationComparisonOptions options;
    return options;
}

TranslationComparisonCollection::TranslationComparisonCollection(CPersistentAlignment* reference, const CAlignmentList& items,
                                                                 const TranslationComparisonOptions& options)
    : fReference(HXCounted<CPersistentAlignment>::Share(reference)), fSequences(items), fOptions(options)
{
    if (!reference)
        return;
    fComparisonRanges = reference->GetRangeCopy();
    ApplyFilter();
    const std::unique_ptr<ReadCodons> codons = ReadReferenceCodons(*reference);
    SetAminoAcidRanges(*codons);
    for (int pass = 1; pass <= 2; ++pass)
        for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i)
            if (CPersistentAlignment* item = fSequences.GetAt(i))
                CompareItem(*codons, *item, pass);
}

TranslationComparisonCollection::TranslationComparisonCollection(const CAlignmentList& contigs,
                                                                 const TranslationComparisonOptions& options)
    : fOptions(options)
{
    for (std::int32_t i = 1; i <= contigs.GetCount(); ++i) {
        CPersistentAlignment* item = contigs.GetAt(i);
        if (!item || !item->IsContig())
            continue;
        fSequences.Append(item);
        if (!fReference)
            fReference = HXCounted<CPersistentAlignment>::Share(item->GetReferenceItem());
        if (CPersistentAlignment* own = item->GetReferenceItem())
            fComparisonRanges = MergeRangeLists(fComparisonRanges, own->GetRangeCopy());
    }
    if (!fReference)
        return;
    ApplyFilter();
    SetAminoAcidRanges(*ReadReferenceCodons(*fReference));
    for (int pass = 1; pass <= 2; ++pass)
        for (std::int32_t i = 1; i <= fSequences.GetCount(); ++i) {
            CPersistentAlignment& contig = *fSequences.GetAt(i);
            CPersistentAlignment* own = contig.GetReferenceItem();
            if (!own)
                continue;
            // Each contig is read against its own reference's codons, which are discarded after.
            const std::unique_ptr<ReadCodons> codons = ReadReferenceCodons(*own);
            CompareItem(*codons, contig, pass);
        }
}

TranslationComparisonCollection::~TranslationComparisonCollection() = default;

void TranslationComparisonCollection::ApplyFilter()
{
    // A filter without ranges compares everything, but the options keep saying filtered so that
    // the report names the filter.
    if (fOptions.filtered && !fOptions.range.ranges.IsEmpty())
        fComparisonRanges = RangeList::Intersect(fComparisonRanges, fOptions.range.ranges);
}

std::unique_ptr<TranslationComparisonCollection::ReadCodons>
TranslationComparisonCollection::ReadReferenceCodons(CPersistentAlignment& reference) const
{
    auto read = std::make_unique<ReadCodons>();
    read->item = &reference;
    read->columnOffset = ColumnOffsetOf(reference);
    const std::vector<CodonIndexPair> pairs = IndexPairsOf(reference, fComparisonRanges);
    if (pairs.empty())
        return read; // a range that misses the reference reads no codons
    // The container holds the reference while its codons are compared.
    const CodonSourceRef codes = AlignmentCodonSource(reference, AlignmentCodes::Trimmed);
    const std::int32_t length = codes->Length();
    if (length <= 0 || codes->ReadCodes().empty())
        return read;
    read->codons.emplace(CCodonContainer::FromStart(codes, pairs.front().first, length, pairs, true));
    return read;
}

void TranslationComparisonCollection::SetAminoAcidRanges(const ReadCodons& reference)
{
    if (!reference.codons || reference.codons->size() == 0)
        return;
    const CCodonContainer& codons = *reference.codons;
    fAminoAcidRanges =
        MakeRangeListFromEnds(codons.GetProteinPosition(codons.begin()), codons.GetProteinPosition(codons.end() - 1));
}

void TranslationComparisonCollection::CompareItem(const ReadCodons& reference, CPersistentAlignment& item, int pass)
{
    // A contig of thousands of reads takes seconds: between two items the person may cancel (the
    // check costs a clock read), and the program answers and paints there while a long pass's
    // look is installed.
    ThrowIfUserCancelled();
    // Every compared item has an entry, also when nothing of it reaches the compared ranges.
    SequenceEntry& entry = fSequenceTable[&item];
    if (!reference.codons || reference.codons->size() == 0)
        return;
    const CCodonContainer& referenceCodons = *reference.codons;
    // One table per stretch the item can be translated over, each paired from its first
    // reference codon on.
    CodonTableList tables;
    CodonTableBuilder::Build(tables, referenceCodons, reference.columnOffset, item);
    for (const std::unique_ptr<CodonTable>& table : tables.tables) {
        if (table->pastEnd || table->count == 0)
            continue;
        const auto first = table->firstCodon;
        const std::size_t count = table->count;
        if (pass == 1)
            entry.coverage = MergeRangeLists(entry.coverage, MakeRangeListFromEnds(referenceCodons.GetProteinPosition(first),
                                                                                   referenceCodons.GetProteinPosition(first + std::ptrdiff_t(count) - 1)));
        auto itemCodon = table->codons->begin();
        for (std::size_t k = 0; k < count; ++k, ++itemCodon) {
            // A whole contig against its reference is one item of hundreds of thousands of codons,
            // and a codon's place in a long reference is counted from its start.
            if ((k & 63) == 63)
                ThrowIfUserCancelled();
            const auto referenceCodon = first + std::ptrdiff_t(k);
            Pair(pass, referenceCodons.GetProteinPosition(referenceCodon), *referenceCodon, *itemCodon, *reference.item, item);
        }
    }
}

void TranslationComparisonCollection::Pair(int pass, const CPosition& position, const CCodon& referenceCodon,
                                           const CCodon& itemCodon, CPersistentAlignment& reference, CPersistentAlignment& item)
{
    if (pass == 1) {
        const CAminoAcid referenceAcid(referenceCodon);
        // An unknown reference amino acid always makes a row: nothing can be said to agree with it.
        if (!referenceAcid.IsUnknown() && referenceAcid.IsSameAs(CAminoAcid(itemCodon)))
            return;
        PositionEntry& row = fPositionTable[position];
        row.basePosition = reference.GetData()->GetPosition(referenceCodon.GetPosition(0));
        return;
    }
    const auto found = fPositionTable.find(position);
    if (found == fPositionTable.end())
        return;
    PositionEntry& row = found->second;
    row.referenceCodon = referenceCodon;
    row.basePosition = reference.GetData()->GetPosition(referenceCodon.GetPosition(0));
    fDifferencePositions.insert(position);
    SequenceEntry& entry = fSequenceTable[&item];
    entry.differences.push_back(std::make_unique<CodonDifference>(position, referenceCodon, itemCodon, &reference, &item));
    if (!entry.differences.back()->IsSameAminoAcid()) {
        ++fTotal;
        ++entry.count;
        ++row.count;
    }
}

std::int32_t TranslationComparisonCollection::GetDifferingSequenceCount(const CPosition& position) const
{
    const auto found = fPositionTable.find(position);
    return found == fPositionTable.end() ? 0 : found->second.count;
}

std::int32_t TranslationComparisonCollection::GetSequenceDifferenceCount(CPersistentAlignment* item) const
{
    const auto found = fSequenceTable.find(item);
    return found == fSequenceTable.end() ? 0 : found->second.count;
}

RangeList TranslationComparisonCollection::GetSequenceRanges(CPersistentAlignment* item) const
{
    const auto found = fSequenceTable.find(item);
    return found == fSequenceTable.end() ? RangeList() : found->second.coverage;
}

CPosition TranslationComparisonCollection::GetDisplayPosition(const CPosition& position) const
{
    const auto found = fPositionTable.find(position);
    return found == fPositionTable.end() ? CPosition{} : found->second.basePosition;
}

bool TranslationComparisonCollection::HasDifference(const CPosition& position, CPersistentAlignment* item) const
{
    const CodonDifference* difference = FindCodonDifference(position, item);
    return difference && !difference->IsSameAminoAcid();
}

CodonDifference* TranslationComparisonCollection::FindCodonDifference(const CPosition& position, CPersistentAlignment* item) const
{
    const auto found = fSequenceTable.find(item);
    if (found == fSequenceTable.end())
        return nullptr;
    const auto& differences = found->second.differences;
    const auto at = std::lower_bound(differences.begin(), differences.end(), position,
                                     [](const std::unique_ptr<CodonDifference>& d, const CPosition& p) { return d->GetPosition() < p; });
    return at != differences.end() && (*at)->GetPosition() == position ? at->get() : nullptr;
}

const CCodon* TranslationComparisonCollection::GetReferenceCodon(const CPosition& position) const
{
    const auto found = fPositionTable.find(position);
    return found == fPositionTable.end() ? nullptr : &found->second.referenceCodon;
}

const std::vector<std::unique_ptr<CodonDifference>>& TranslationComparisonCollection::GetCodonDifferences(CPersistentAlignment* item) const
{
    static const std::vector<std::unique_ptr<CodonDifference>> none;
    const auto found = fSequenceTable.find(item);
    return found == fSequenceTable.end() ? none : found->second.differences;
}
