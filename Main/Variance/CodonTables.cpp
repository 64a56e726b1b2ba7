/*
 * Pairs the codons of a contig member, or of a whole contig, with the reference's codons. Segments
 * first finds the stretches of contig columns to translate, then MakeTable turns each into a
 * table, and Build collects these in order. Three coordinate systems meet here: contig columns,
 * reference indices (column minus the reference's offset) and item indices (column minus the
 * item's offset, which is 0 for a contig). Mixing them up shifts the reading frame.
 */
#include "Main/Variance/CodonTables.h"

#include "Main/ContigModel/AlignmentCodonSource.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>

namespace {

std::int32_t ColumnOf(const CPosition& position)
{
    return position.baseIndex;
}

// The reference's coding ranges as contig columns.
RangeList CodingRanges(const CCodonContainer& referenceCodons, std::int32_t offset)
{
    // A pair may run downwards, as min and max allow for: the pair 30, 21 with offset 5 becomes
    // columns 26 to 35. The merge also sorts, which the walk in Segments depends on.
    RangeList ranges;
    for (const CodonIndexPair& pair : referenceCodons.GetPairs())
        ranges.ranges.push_back({CPosition{std::min(pair.first, pair.last) + offset, 0, 0},
                                 CPosition{std::max(pair.first, pair.last) + offset, 0, 0}});
    return MergeTouchingRanges(ranges);
}

// The columns a contig's members (its reference sequence aside) cover, one range per member.
RangeList ContigColumnRanges(CPersistentAlignment& contig)
{
    RangeList columns;
    // Children are numbered from 1, so the count itself is a valid index.
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignment* member = contig.GetChild(index);
        if (!member || member->GetData()->IsReferenceSequence())
            continue;
        const std::int32_t offset = member->GetData()->GetOffset();
        const std::int32_t length = member->GetData()->GetLength(false);
        if (length > 0)
            columns.ranges.push_back(ColumnRangeList(offset, offset + length - 1).ranges.front());
    }
    return columns;
}

void CloseSegment(std::vector<RangeList>& segments, RangeList& current)
{
    // Empty segments are dropped, so callers may close at every possible break without checking,
    // and MakeTable can rely on a segment having a first and a last position.
    if (!current.IsEmpty())
        segments.push_back(std::move(current));
    // A moved-from list has no dependable content, so it is replaced before the next stretch is
    // gathered.
    current = RangeList();
}

std::unique_ptr<CodonTable> MakeTable(const CCodonContainer& referenceCodons, std::int32_t offset,
                                      CPersistentAlignment& item, const RangeList& segment)
{
    auto table = std::make_unique<CodonTable>();
    const std::int32_t segmentStart = ColumnOf(segment.FirstPosition());
    const std::int32_t segmentEnd = ColumnOf(segment.LastPosition());
    // Codon positions are reference indices, hence the subtraction. If no codon starts at or after
    // the stretch, the iterator is the list's end and must not be dereferenced, which pastEnd
    // records.
    table->firstCodon = referenceCodons.FindCodonAtOrAfter(segmentStart - offset);
    table->firstCodonIndex = std::size_t(table->firstCodon - referenceCodons.begin());
    table->pastEnd = table->firstCodon == referenceCodons.end();

    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t itemOffset = item.IsContig() ? 0 : data.GetOffset();
    const std::int32_t length = std::max(data.GetLength(false), 0);
    // The container holds the item it reads; a model whose length and stored bases disagree gives
    // no codons rather than reading past them.
    const CodonSourceRef itemCodons = AlignmentCodonSource(item, AlignmentCodes::Trimmed);
    const bool haveBases = length > 0 && itemCodons->Length() == length && !itemCodons->ReadCodes().empty();

    // The item's codons start where the paired reference codon starts, so both read in one frame.
    std::int32_t start = 0, end = 0;
    std::vector<CodonIndexPair> pairs;
    if (!table->pastEnd && haveBases) {
        // The end is exclusive. Example: with reference offset 10, first codon at index 5 and a
        // read at offset 12, start is 10 + 5 - 12 = 3; a segment ending at column 40 gives end 29.
        start = offset + table->firstCodon->GetPosition(0) - itemOffset;
        end = segmentEnd - itemOffset + 1;
        const std::int32_t shift = offset - itemOffset;
        for (const CodonIndexPair& pair : referenceCodons.GetPairs()) {
            // Shifts each reference pair into item indices and cuts it to the item's bases. With a
            // shift of -2, the pair 0 to 20 becomes 0 to 18; a pair wholly outside the item ends
            // up with first above last and is left out.
            const std::int32_t first = std::max(std::min(pair.first, pair.last) + shift, 0);
            const std::int32_t last = std::min(std::max(pair.first, pair.last) + shift, length - 1);
            if (first <= last)
                pairs.push_back({first, last});
        }
    }
    // With no pair left the container would read the whole item: such a table has no codons.
    if (pairs.empty() || start < 0 || start >= end)
        start = end = 0;
    // Built even for an empty range, so codons is set in every table and count is simply 0 when
    // there is nothing to translate.
    table->codons = std::make_unique<CCodonContainer>(
        CCodonContainer::FromStart(itemCodons, start, end, pairs, referenceCodons.KeepsGapCodons()));
    // Each item codon needs a reference codon beside it. With 100 reference codons and
    // firstCodonIndex 97, at most 3 are kept; past the end, none.
    const std::size_t referenceLeft = referenceCodons.size() - table->firstCodonIndex;
    table->count = std::min(table->codons->size(), referenceLeft);
    table->codons->Truncate(table->count);
    return table;
}

} // namespace

// Both ends are inclusive and are not checked against each other; the callers here test for a
// positive length first.
RangeList ColumnRangeList(std::int32_t first, std::int32_t last)
{
    return RangeList({{CPosition{first, 0, 0}, CPosition{last, 0, 0}}}, false);
}

RangeList MergeTouchingRanges(const RangeList& list)
{
    // Once sorted by first column, a range can join only the last merged one, so one pass is
    // enough: 6-9, 1-5 and 12-14 give 1-9 and 12-14.
    std::vector<PositionRange> sorted = list.ranges;
    std::sort(sorted.begin(), sorted.end(),
              [](const PositionRange& a, const PositionRange& b) { return ColumnOf(a.from) < ColumnOf(b.from); });
    RangeList merged;
    for (const PositionRange& range : sorted) {
        // Members overlap, so their ranges are joined when they overlap as well as when they touch:
        // an overlap left apart would make the same columns two stretches.
        if (!merged.ranges.empty() && ColumnOf(range.from) <= ColumnOf(merged.ranges.back().to) + 1) {
            // A range that lies inside the last one must not shorten it: 1-10 followed by 3-4
            // stays 1-10.
            if (ColumnOf(merged.ranges.back().to) < ColumnOf(range.to))
                merged.ranges.back().to = range.to;
        } else {
            merged.ranges.push_back(range);
        }
    }
    return merged;
}

std::vector<RangeList> CodonTableBuilder::Segments(const CCodonContainer& referenceCodons, std::int32_t offset,
                                                   CPersistentAlignment& item)
{
    std::vector<RangeList> segments;
    // A single read is not cut to the coding ranges here; MakeTable applies them through the codon
    // pairs.
    if (!item.IsContig()) {
        const std::int32_t itemOffset = item.GetData()->GetOffset();
        const std::int32_t length = item.GetData()->GetLength(false);
        if (length > 0)
            segments.push_back(ColumnRangeList(itemOffset, itemOffset + length - 1));
        return segments;
    }
    const RangeList codingRanges = CodingRanges(referenceCodons, offset);
    const RangeList common = MergeTouchingRanges(RangeList::Intersect(ContigColumnRanges(item), codingRanges));
    RangeList current;
    for (const PositionRange& source : codingRanges.ranges) {
        // Each coding range is intersected on its own, so that its edges stay visible and the code
        // below can tell a gap in coverage from an intron.
        const RangeList covered = RangeList::Intersect(RangeList({source}, false), common);
        if (covered.IsEmpty()) {
            CloseSegment(segments, current);
            continue;
        }
        for (const PositionRange& range : covered.ranges) {
            // A stretch that continues from the previous coding range (an exon after an intron)
            // joins the open segment, so its codons may be spliced across the two.
            if (range.from == source.from) {
                // The open segment, if any, reached the end of its own coding range, since the
                // check below closes it otherwise. With coding ranges 10-20 and 31-40, members
                // covering 12-35 give one segment, 12-20 plus 31-35; members covering 12-18 and
                // 31-40 give two.
                current = MergeRangeLists(current, RangeList({range}, false));
            } else {
                CloseSegment(segments, current);
                current = RangeList({range}, false);
            }
            if (range.to < source.to)
                CloseSegment(segments, current);
        }
    }
    CloseSegment(segments, current);
    return segments;
}

void CodonTableBuilder::Build(CodonTableList& result, const CCodonContainer& referenceCodons, std::int32_t offset,
                              CPersistentAlignment& item)
{
    result.tables.clear();
    result.item = &item;
    try {
        for (const RangeList& segment : Segments(referenceCodons, offset, item))
            result.tables.push_back(MakeTable(referenceCodons, offset, item, segment));
    } catch (...) {
        // Drops the tables already made, so that a caller who catches the exception finds none
        // instead of the first few.
        result.tables.clear();
        throw;
    }
}

void CodonBasePositions(std::array<BasePositionRange, 3>& out, const CCodon& codon, CPersistentAlignment& item)
{
    for (int which = 0; which < 3; ++which) {
        const CPosition position = item.GetData()->GetPosition(codon.GetPosition(which));
        out[std::size_t(which)] = {position, position};
    }
}
