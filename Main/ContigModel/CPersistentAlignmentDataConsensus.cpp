// Contig length and consensus: a contig's own bases are its consensus, one code per column,
// computed from its children by the current project's method (inclusion, plurality, strict or
// confidence).
//
// Large gaps (runs of ten or more codes with bit 4 set, followed within the kept bases by a code
// without it) are marked with bit 0x20 while a pass of methods 1, 2 and 4 runs. The marks are set
// on the copies of the children's bases that the pass reads, never in the stored bases, so no
// failure part-way through can leave a mark behind (a gap 16 stored as 48).
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigEditor/Consensus/ConsensusRange.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/Preferences/SharedRunFlags.h"
#include "Main/ToolFrontEnds/ConsensusAccumulators.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kLargeGapRun = 10;

// Sets bit 0x20 in every code of a large-gap run of the kept bases.
void MarkLongGapRuns(std::vector<std::uint8_t>& bases)
{
    std::size_t runStart = 0;
    std::size_t runLength = 0;
    for (std::size_t index = 0; index < bases.size(); ++index) {
        if (bases[index] & 0x10) {
            if (runLength == 0)
                runStart = index;
            ++runLength;
            continue;
        }
        if (runLength >= std::size_t(kLargeGapRun))
            for (std::size_t marked = runStart; marked < index; ++marked)
                bases[marked] |= BaseCode::kLargeGapMark;
        runLength = 0;
    }
}

// The kept bases of the children that reach into [first, end), as the accumulators read them.
struct ChildCopies {
    std::vector<std::vector<std::uint8_t>> bases;
    std::vector<std::vector<std::uint8_t>> confidences;
    std::vector<ConsensusChildColumns> columns;
    std::vector<const CPersistentAlignmentData*> owners;
};

ChildCopies CopyChildren(const CAlignmentDataList& children, std::int32_t first, std::int32_t end, bool votersOnly,
                         bool markLargeGaps, bool withConfidences)
{
    ChildCopies copies;
    for (const CPersistentAlignmentData* child : children.Items()) {
        if (!child || (votersOnly && child->IsReferenceSequence()))
            continue;
        const std::int32_t offset = child->GetOffset();
        const std::int32_t length = child->GetStoredLength(false);
        if (length <= 0 || offset >= end || std::int64_t(offset) + length <= first)
            continue;
        copies.bases.push_back(child->GetKeptBases());
        if (markLargeGaps)
            MarkLongGapRuns(copies.bases.back());
        std::vector<std::uint8_t> confidences;
        if (withConfidences && child->HasConfidences()) {
            confidences.resize(std::size_t(length));
            child->ReadConfidences(0, length, confidences.data(), false);
        }
        copies.confidences.push_back(std::move(confidences));
        copies.owners.push_back(child);
    }
    for (std::size_t i = 0; i < copies.bases.size(); ++i)
        copies.columns.push_back({copies.owners[i]->GetOffset(), std::int32_t(copies.bases[i].size()), copies.bases[i].data()});
    return copies;
}

// Walks the columns [first, end) in order with the children that cover each one, so that a pass
// costs the columns plus the bases covered, not columns times children.
class CoverageSweep {
public:
    CoverageSweep(const std::vector<ConsensusChildColumns>& children, std::int32_t first) : fChildren(children)
    {
        for (std::size_t i = 0; i < children.size(); ++i)
            fByStart.push_back(i);
        std::sort(fByStart.begin(), fByStart.end(),
                  [&](std::size_t x, std::size_t y) { return std::max(children[x].offset, first) < std::max(children[y].offset, first); });
    }
    // The children covering `column`; columns must be asked in ascending order.
    const std::vector<std::size_t>& At(std::int32_t column)
    {
        while (fNext < fByStart.size() && fChildren[fByStart[fNext]].offset <= column)
            fActive.push_back(fByStart[fNext++]);
        std::erase_if(fActive, [&](std::size_t i) { return std::int64_t(fChildren[i].offset) + fChildren[i].length <= column; });
        return fActive;
    }

private:
    const std::vector<ConsensusChildColumns>& fChildren;
    std::vector<std::size_t> fByStart;
    std::vector<std::size_t> fActive;
    std::size_t fNext = 0;
};

template <class Cell>
void RunChunkedFrame(CPersistentAlignmentData& contig, std::int32_t start, std::int32_t count)
{
    const bool assembling = SharedRunFlags::Instance().GetReferencesAsReads();
    const std::int32_t end = start + count;
    ChildCopies copies = CopyChildren(contig.Children(), start, end, !assembling, !assembling, false);
    CPersistentAlignmentData* reference = assembling ? nullptr : contig.GetNumberingReference();
    std::vector<std::uint8_t> referenceBases;
    ConsensusChildColumns referenceColumns;
    if (reference) {
        // The reference's large-gap runs are marked like every child's: inside them the columns
        // are not compared with the reference.
        referenceBases = reference->GetKeptBases();
        MarkLongGapRuns(referenceBases);
        referenceColumns = {reference->GetOffset(), std::int32_t(referenceBases.size()), referenceBases.data()};
    }
    ContigColumnBuffer<Cell> buffer(start, count);
    std::vector<std::uint8_t> chunk;
    while (!buffer.IsDone()) {
        const std::int32_t chunkStart = buffer.ChunkStart();
        chunk.resize(std::size_t(buffer.ChunkCount()));
        buffer.Merge(copies.columns);
        if (reference)
            buffer.WriteWithReference(chunk.data(), referenceColumns, SharedRunFlags::Instance().GetRefSeqFillsInHoles());
        else
            buffer.Write(chunk.data());
        (void)contig.WriteBases(chunk.data(), chunkStart, std::int32_t(chunk.size()), false);
    }
}

} // namespace

void CPersistentAlignmentData::MarkLargeGaps(CPersistentAlignmentData& child)
{
    std::vector<std::uint8_t> bases = child.GetKeptBases();
    MarkLongGapRuns(bases);
    (void)child.WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
}

void CPersistentAlignmentData::ClearLargeGapMarks(CPersistentAlignmentData& child)
{
    std::vector<std::uint8_t> bases = child.GetKeptBases();
    bool changed = false;
    for (std::uint8_t& code : bases) {
        if ((code & 0x10) && (code & BaseCode::kLargeGapMark)) {
            code = std::uint8_t(code & ~BaseCode::kLargeGapMark);
            changed = true;
        }
    }
    if (changed)
        (void)child.WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
}

std::int32_t CPersistentAlignmentData::CountVotingChildren() const
{
    if (SharedRunFlags::Instance().GetReferencesAsReads())
        return fChildren.GetCount();
    std::int32_t count = 0;
    for (const CPersistentAlignmentData* child : fChildren.Items())
        if (child && !child->IsReferenceSequence())
            ++count;
    return count;
}

std::int32_t CPersistentAlignmentData::ContigLengthOfChildren() const
{
    if (!IsContig())
        return 0;
    std::int64_t length = 0;
    for (const CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child)
            continue;
        const std::int32_t childLength = child->GetStoredLength(false);
        if (childLength > 0)
            length = std::max<std::int64_t>(length, std::int64_t(child->GetOffset()) + childLength);
    }
    return std::int32_t(std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
}

void CPersistentAlignmentData::RecomputeContigLength()
{
    if (!IsContig() || fChildren.GetCount() == 0)
        return;
    const std::int32_t length = ContigLengthOfChildren();
    SetLength(length, false);
    if (length > 0) {
        RemoveConfidenceRange(0, std::int32_t(length));
        RecomputeConsensus(0, std::int32_t(length));
    }
}

void CPersistentAlignmentData::Recalculate()
{
    if (fChildren.GetCount() == 0)
        return;
    for (CPersistentAlignmentData* child : fChildren.Items())
        if (child)
            child->Recalculate();
    if (!IsFolder())
        RecomputeContigLength();
}

void CPersistentAlignmentData::RecomputeConsensus(std::int32_t start, std::int32_t count)
{
    const std::int32_t length = GetStoredLength(false);
    if (fChildren.GetCount() == 0 && length == 0)
        return;
    const std::int64_t first = std::max<std::int64_t>(start, 0);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(start) + std::max(count, 0), length);
    if (end <= first)
        return;
    std::int32_t from = std::int32_t(first);
    std::int32_t to = std::int32_t(end);
    // Children whose turning waits are turned where the consensus reads them: the widening reads
    // the children at the columns either side, the methods every child reaching into the range.
    SettleChildrenIn(from - 1, std::int64_t(to) + 1);
    WidenOverAdjacentGapRuns(from, to);
    SettleChildrenIn(from, to);
    const std::int32_t columns = to - from;
    switch (GetProjectConsensusMethod()) {
    case ConsensusMethod::kPlurality:
        ComputeConsensusByPlurality(from, columns);
        break;
    case ConsensusMethod::kStrict:
        ComputeConsensusStrict(from, columns);
        break;
    case ConsensusMethod::kConfidence:
        RecomputeConsensusByConfidence(from, columns);
        break;
    default:
        ComputeConsensusByInclusion(from, columns);
        break;
    }
}

void CPersistentAlignmentData::WidenOverAdjacentGapRuns(std::int32_t& from, std::int32_t& to) const
{
    // Whether a gap run is long (ten or more gaps followed by a base) decides whether all its gaps
    // vote, so an edit inside or next to a run can change columns far from the edit. Any run that
    // reaches the column before the range or the column after it may have changed length or lost
    // or gained its closing base, so its columns are recomputed with the range (making or ending
    // such a run can change up to nine columns outside it). Runs wholly outside those two columns
    // kept their bases, so one pass over the children suffices.
    const std::int32_t length = GetStoredLength(false);
    std::int32_t widenedFrom = from;
    std::int32_t widenedTo = to;
    for (const CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child)
            continue;
        const std::int32_t offset = child->GetOffset();
        const std::int32_t childLength = child->GetStoredLength(false);
        if (childLength <= 0)
            continue;
        const std::int64_t childEnd = std::int64_t(offset) + childLength;
        auto isGap = [&](std::int64_t column) {
            return column >= offset && column < childEnd && (child->GetBaseAt(std::int32_t(column - offset), false) & 0x10) != 0;
        };
        if (from - 1 >= offset && from - 1 < childEnd && isGap(from - 1)) {
            std::int64_t column = from - 1;
            while (column - 1 >= offset && isGap(column - 1))
                --column;
            widenedFrom = std::min(widenedFrom, std::int32_t(column));
        }
        if (to >= offset && to < childEnd && isGap(to)) {
            std::int64_t column = to;
            while (column + 1 < childEnd && isGap(column + 1))
                ++column;
            widenedTo = std::max(widenedTo, std::int32_t(column + 1));
        }
    }
    from = std::max(widenedFrom, 0);
    to = std::min(widenedTo, length);
}

void CPersistentAlignmentData::RecomputeConsensusByConfidence(std::int32_t start, std::int32_t count)
{
    if (fChildren.GetCount() == 0 || count <= 0)
        return;
    const std::int32_t end = start + count;
    // While an assembly treats references as reads, they vote like any read and nothing is
    // handled as the contig's reference.
    const bool referencesAsReads = SharedRunFlags::Instance().GetReferencesAsReads();
    CPersistentAlignmentData* reference = referencesAsReads ? nullptr : GetNumberingReference();
    const bool referenceFills = SharedRunFlags::Instance().GetRefSeqFillsInHoles();

    // Long-gap-run marks go on copies of the bases, never on the stored ones (see the file's head).
    auto copyOf = [](const CPersistentAlignmentData& item, std::vector<std::uint8_t>& bases, std::vector<std::uint8_t>& confidences) {
        bases = item.GetKeptBases();
        MarkLongGapRuns(bases);
        confidences.clear();
        if (item.HasConfidences() && !bases.empty()) {
            confidences.resize(bases.size());
            item.ReadConfidences(0, std::int32_t(bases.size()), confidences.data(), false);
        }
    };
    std::vector<std::uint8_t> referenceBases;
    std::vector<std::uint8_t> referenceConfidences;
    ConsensusFragment referenceFragment;
    if (reference) {
        copyOf(*reference, referenceBases, referenceConfidences);
        referenceFragment.bases = {referenceBases.data(), nullptr, std::int32_t(referenceBases.size())};
        referenceFragment.offset = reference->GetOffset();
        referenceFragment.referenceSequence = true;
    }

    // Every column is worked out before anything is written, so a refused byte leaves the stored
    // consensus as it was. The votes are gathered a chunk at a time to bound the memory a full
    // recompute of a long contig takes.
    constexpr std::int32_t kChunkColumns = 1 << 16;
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> confidences(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> chunkCodes;
    std::vector<std::uint8_t> chunkConfidences;
    std::vector<std::uint8_t> bases;
    std::vector<std::uint8_t> baseConfidences;
    for (std::int32_t chunkBegin = start, chunkEnd = 0; chunkBegin < end; chunkBegin = chunkEnd) {
        chunkEnd = std::int32_t(std::min<std::int64_t>(end, std::int64_t(chunkBegin) + kChunkColumns));
        ConsensusRange range(chunkBegin, chunkEnd);
        for (const CPersistentAlignmentData* child : fChildren.Items()) {
            if (!child || (!referencesAsReads && child->IsReferenceSequence()))
                continue;
            const std::int32_t offset = child->GetOffset();
            const std::int32_t length = child->GetStoredLength(false);
            if (length <= 0 || offset >= chunkEnd || std::int64_t(offset) + length <= chunkBegin)
                continue;
            copyOf(*child, bases, baseConfidences);
            ConsensusFragment fragment;
            fragment.bases = {bases.data(), baseConfidences.empty() ? nullptr : baseConfidences.data(), std::int32_t(bases.size())};
            fragment.offset = offset;
            fragment.complemented = child->IsComplemented();
            range.AddFragment(fragment);
        }
        if (referenceFills && reference)
            range.AddReferenceFill(referenceFragment);
        range.Store(reference ? &referenceFragment : nullptr, chunkCodes, chunkConfidences);
        std::copy(chunkCodes.begin(), chunkCodes.end(), codes.begin() + (chunkBegin - start));
        std::copy(chunkConfidences.begin(), chunkConfidences.end(), confidences.begin() + (chunkBegin - start));
    }
    (void)WriteBases(codes.data(), start, count, false);
    WriteConfidences(confidences.data(), start, count, false);
}

void CPersistentAlignmentData::ComputeConsensusByInclusion(std::int32_t start, std::int32_t count)
{
    RunChunkedFrame<InclusiveCell>(*this, start, count);
}

void CPersistentAlignmentData::ComputeConsensusByPlurality(std::int32_t start, std::int32_t count)
{
    switch (CountingCellWidth(CountVotingChildren())) {
    case 1:
        RunChunkedFrame<CountingCell<std::uint8_t>>(*this, start, count);
        break;
    case 2:
        RunChunkedFrame<CountingCell<std::uint16_t>>(*this, start, count);
        break;
    default:
        RunChunkedFrame<CountingCell<std::uint32_t>>(*this, start, count);
        break;
    }
}

void CPersistentAlignmentData::ComputeConsensusStrict(std::int32_t first, std::int32_t count)
{
    const std::int32_t length = GetStoredLength(false);
    count = std::min(count, length - first);
    if (first < 0 || count <= 0)
        return;
    const bool assembling = SharedRunFlags::Instance().GetReferencesAsReads();
    CPersistentAlignmentData* reference = assembling ? nullptr : GetNumberingReference();
    const std::int32_t end = first + count;
    ChildCopies copies = CopyChildren(fChildren, first, end, !assembling, false, false);
    std::vector<std::uint8_t> referenceBases;
    std::int32_t referenceOffset = 0;
    if (reference) {
        referenceBases = reference->GetKeptBases();
        referenceOffset = reference->GetOffset();
    }

    std::vector<std::uint8_t> codes(static_cast<std::size_t>(count));
    CoverageSweep sweep(copies.columns, first);
    for (std::int32_t column = first; column < end; ++column) {
        std::int32_t counters[6] = {}; // A, C, G, T, gap, other
        std::int32_t covering = 0;
        for (const std::size_t which : sweep.At(column)) {
            const ConsensusChildColumns& child = copies.columns[which];
            const std::int64_t index = std::int64_t(column) - child.offset;
            if (index < 0 || index >= child.length)
                continue;
            ++covering;
            switch (child.bases[index] & 0x3F) {
            case 1: ++counters[0]; break;
            case 2: ++counters[1]; break;
            case 4: ++counters[2]; break;
            case 8: ++counters[3]; break;
            case 16: ++counters[4]; break;
            default: ++counters[5]; break;
            }
        }
        const std::int32_t threshold = covering < 2 ? 2 : covering <= 4 ? covering : covering <= 7 ? covering - 1 : covering - 2;
        std::uint8_t code = covering > 0 ? 79 : BaseCode::kGap;
        static constexpr std::uint8_t kCodes[6] = {1, 2, 4, 8, 16, 15};
        for (int counter = 0; counter < 6; ++counter) {
            if (counters[counter] >= threshold) {
                code = kCodes[counter];
                if (counters[counter] < covering) {
                    code |= BaseCode::kFlaggedColumn;
                } else if (reference) {
                    const std::int64_t index = std::int64_t(column) - referenceOffset;
                    if (index >= 0 && index < std::int64_t(referenceBases.size())
                        && (referenceBases[std::size_t(index)] & 0x0F) != (code & 0x0F))
                        code |= BaseCode::kFlaggedColumn;
                }
                break;
            }
        }
        codes[std::size_t(column - first)] = code;
    }

    // Columns that only the reference covers take its bases (or gaps, when the reference does not
    // fill holes). A child does not cover the columns of its large-gap runs.
    if (reference && !assembling) {
        const std::int32_t referenceLength = std::int32_t(referenceBases.size());
        const std::int32_t from = std::max(referenceOffset, first);
        const std::int32_t to = std::min(end, referenceOffset + referenceLength); // exclusive
        if (from < to) {
            ChildCopies all = CopyChildren(fChildren, from, to, false, true, false);
            const bool fillsHoles = SharedRunFlags::Instance().GetRefSeqFillsInHoles();
            CoverageSweep allSweep(all.columns, from);
            for (std::int32_t column = from; column < to; ++column) {
                std::int32_t coverers = 0;
                bool referenceCovers = false;
                for (const std::size_t i : allSweep.At(column)) {
                    const ConsensusChildColumns& child = all.columns[i];
                    const std::int64_t index = std::int64_t(column) - child.offset;
                    if (index < 0 || index >= child.length || (child.bases[index] & 0x30) == 0x30)
                        continue;
                    ++coverers;
                    if (all.owners[i] == reference)
                        referenceCovers = true;
                }
                if (coverers == 1 && referenceCovers) {
                    const std::uint8_t base = referenceBases[std::size_t(column - referenceOffset)];
                    codes[std::size_t(column - first)] = fillsHoles ? std::uint8_t(base & 0x3F) : BaseCode::kGap;
                }
            }
        }
    }
    (void)WriteBases(codes.data(), first, count, false);
}
