/*
 * Computes a contig's consensus bytes a chunk of columns at a time, so that a long contig can
 * still be done when memory for all its columns cannot be had. A ContigColumnBuffer holds one cell
 * per column of the current chunk; Merge folds the fragments' codes into the cells, and Write or
 * WriteWithReference turns the cells into bytes and moves to the next chunk. The cells are either
 * inclusive, reporting the union of the bases seen, or counting, reporting the most frequent. Both
 * keep a union and an intersection in one byte, from which the disagreement flags come.
 */
#include "Main/ToolFrontEnds/ConsensusAccumulators.h"

#include <algorithm>

namespace {

std::uint8_t UnionOf(std::uint8_t unionIntersection)
{
    return unionIntersection & 0x0F;
}

std::uint8_t IntersectionOf(std::uint8_t unionIntersection)
{
    return unionIntersection >> 4;
}

// The union sits in the low four bits and the intersection in the high four. Merging code 4 into
// 0x11 gives union 5 and intersection 0, so 0x05. A gap has no base bits: it leaves the union
// alone but empties the intersection.
std::uint8_t MergedUnionIntersection(std::uint8_t unionIntersection, std::uint8_t code)
{
    const std::uint8_t bases = code & 0x0F;
    const std::uint8_t unionBits = UnionOf(unionIntersection) | bases;
    const std::uint8_t intersectionBits = IntersectionOf(unionIntersection) & bases;
    return std::uint8_t(unionBits | (intersectionBits << 4));
}

// The flag of each union 0..15 with a non-empty intersection, then of each with an empty one.
constexpr std::uint8_t kFlagTable[32] = {
    0, 0, 0, 64, 0, 64, 64, 64, 0, 64, 64, 64, 64, 64, 64, 64,
    0, 192, 192, 192, 192, 192, 192, 192, 192, 192, 192, 192, 192, 192, 192, 192,
};

} // namespace

// An empty intersection selects the table's second half. Union 5 with intersection 5 reads entry
// 5, flag 64: ambiguous, but a base is shared. Union 5 with intersection 0 reads entry 21, flag
// 192: no base is common to all.
std::uint8_t ConsensusFlags::ForUnionAndIntersection(std::uint8_t unionBits, std::uint8_t intersectionBits)
{
    return kFlagTable[(unionBits & 0x0F) + ((intersectionBits & 0x0F) == 0 ? 16 : 0)];
}

void InclusiveCell::Merge(std::uint8_t code)
{
    unionIntersection = MergedUnionIntersection(unionIntersection, code);
}

std::uint8_t InclusiveCell::Code() const
{
    const std::uint8_t unionBits = UnionOf(unionIntersection);
    // No base bits means that gaps alone, or nothing, were merged; both read as a gap.
    return unionBits == 0 ? ConsensusFlags::kGap : unionBits;
}

std::uint8_t InclusiveCell::Flags() const
{
    return ConsensusFlags::ForUnionAndIntersection(UnionOf(unionIntersection), IntersectionOf(unionIntersection));
}

std::uint8_t InclusiveCell::Consensus() const
{
    return Code() | Flags();
}

template <class Counter>
bool CountingCell<Counter>::IsEmpty() const
{
    // Every merge changes the byte: a code with base bits sets the union, one without empties the
    // intersection.
    return unionIntersection == ConsensusFlags::kEmptyUnionIntersection;
}

template <class Counter>
void CountingCell<Counter>::Merge(std::uint8_t code)
{
    const std::uint8_t bases = code & 0x0F;
    // An ambiguous code counts once for every base it contains, so one fragment can raise several
    // counters, but none by more than one.
    for (int base = 0; base < 4; ++base)
        if (bases & (1 << base))
            ++counts[base];
    if (bases == 0)
        ++counts[4];
    unionIntersection = MergedUnionIntersection(unionIntersection, code);
}

// Bases that tie for the highest count are all returned: counts 3, 3, 0, 0 give code 3, unless
// there are 4 or more gaps.
template <class Counter>
std::uint8_t CountingCell<Counter>::Code() const
{
    Counter best = 0;
    std::uint8_t bases = 0;
    for (int base = 0; base < 4; ++base) {
        if (counts[base] > best) {
            best = counts[base];
            bases = std::uint8_t(1 << base);
        } else if (counts[base] == best && best != 0) {
            bases |= std::uint8_t(1 << base);
        }
    }
    // A tie between the gaps and the best bases goes to the bases.
    if (bases == 0 || counts[4] > best)
        return ConsensusFlags::kGap;
    return bases;
}

// Flags come from the union and intersection, not the counts, so a single dissenting read shows.
// Nine reads of code 1 and one of code 2 give code 1 with flag 192.
template <class Counter>
std::uint8_t CountingCell<Counter>::Flags() const
{
    return ConsensusFlags::ForUnionAndIntersection(UnionOf(unionIntersection), IntersectionOf(unionIntersection));
}

template <class Counter>
std::uint8_t CountingCell<Counter>::Consensus() const
{
    return Code() | Flags();
}

// Bytes per counter such that no count can wrap: a fragment adds at most one to a counter in a
// column, so 255 fragments still fit in one byte and 256 need two.
int CountingCellWidth(std::int64_t contributingFragments)
{
    if (contributingFragments < 256)
        return 1;
    if (contributingFragments <= 65535)
        return 2;
    return 4;
}

// A refusal is handled by the buffer's constructor exactly like a failed allocation.
bool ColumnBufferAllocator::Allows(std::int64_t) const
{
    return true;
}

template <class Cell>
ContigColumnBuffer<Cell>::ContigColumnBuffer(std::int32_t firstColumn, std::int32_t columns, const ColumnBufferAllocator& allocator)
    : fFirstColumn(firstColumn), fColumnsToDo(columns)
{
    if (columns <= 0)
        throw std::bad_alloc();
    std::int32_t cells = columns;
    for (;;) {
        try {
            if (!allocator.Allows(cells))
                throw std::bad_alloc();
            fCells.assign(std::size_t(cells), Cell{});
            break;
        } catch (const std::bad_alloc&) {
            // Dividing 2 or 1 by three would leave no cells, so the failure goes to the caller
            // here. 1000 columns are tried as 1000, 333, 111, 37, 12, 4 and 1.
            if (cells <= 2)
                throw;
            cells /= 3;
        }
    }
    fChunkSize = cells;
}

// Must be given the fragments for every chunk, before that chunk is written, since writing clears
// the cells. Fragments outside the chunk cost only the clipping.
template <class Cell>
void ContigColumnBuffer<Cell>::Merge(const std::vector<ConsensusChildColumns>& fragments)
{
    const std::int64_t first = fFirstColumn;
    const std::int64_t end = first + ChunkCount();
    for (const ConsensusChildColumns& fragment : fragments) {
        if (!fragment.bases || fragment.length <= 0)
            continue;
        const std::int64_t from = std::max<std::int64_t>(first, fragment.offset);
        // The sum is made in 64 bits so that an offset near the 32-bit limit cannot overflow.
        const std::int64_t to = std::min<std::int64_t>(end, std::int64_t(fragment.offset) + fragment.length);
        for (std::int64_t column = from; column < to; ++column) {
            const std::uint8_t code = fragment.bases[column - fragment.offset];
            // Skipped positions leave the cell untouched, so a column with nothing else stays
            // empty, unlike one that holds a gap.
            if (code & ConsensusFlags::kIgnoreBit)
                continue;
            fCells[std::size_t(column - first)].Merge(code);
        }
    }
}

template <class Cell>
std::uint8_t ConsensusOverReference(const Cell& cell, std::uint8_t referenceCode, bool fillsHoles)
{
    if (cell.IsEmpty() && fillsHoles) {
        // The reference's own code, less the large-gap mark the pass put on its gaps: stored in the
        // contig the mark would turn a gap into 48 (Maybe bases keep their bit 32).
        if (referenceCode & ConsensusFlags::kGap)
            return std::uint8_t(referenceCode & ~ConsensusFlags::kIgnoreBit);
        return referenceCode;
    }
    if (referenceCode & ConsensusFlags::kIgnoreBit)
        return cell.Consensus();
    // Going on would compare the uncovered column's gap with the reference base and flag it as a
    // disagreement.
    if (cell.IsEmpty())
        return ConsensusFlags::kGap;
    // The reference adds flags but never changes the code. Reference 1 against an agreed code 2
    // has union 3 and intersection 0, so the result is 2 with 192, or 194.
    const std::uint8_t code = cell.Code();
    const std::uint8_t comparison = ConsensusFlags::ForUnionAndIntersection((referenceCode | code) & 0x0F, referenceCode & code & 0x0F);
    return code | cell.Flags() | comparison;
}

// Fills ChunkCount() bytes of out. The caller has to read that count beforehand to move its
// pointer, because the call already steps to the next chunk.
template <class Cell>
void ContigColumnBuffer<Cell>::Write(std::uint8_t* out)
{
    const std::int32_t count = ChunkCount();
    for (std::int32_t column = 0; column < count; ++column)
        out[column] = fCells[std::size_t(column)].Consensus();
    Advance();
}

template <class Cell>
void ContigColumnBuffer<Cell>::WriteWithReference(std::uint8_t* out, const ConsensusChildColumns& reference, bool fillsHoles)
{
    const std::int32_t count = ChunkCount();
    for (std::int32_t column = 0; column < count; ++column) {
        const Cell& cell = fCells[std::size_t(column)];
        const std::int64_t index = std::int64_t(fFirstColumn) + column - reference.offset;
        // Columns beyond either end of the reference get the plain consensus, with no comparison.
        if (reference.bases && index >= 0 && index < reference.length)
            out[column] = ConsensusOverReference(cell, reference.bases[index], fillsHoles);
        else
            out[column] = cell.Consensus();
    }
    Advance();
}

template <class Cell>
void ContigColumnBuffer<Cell>::Advance()
{
    const std::int32_t done = ChunkCount();
    fFirstColumn += done;
    fColumnsToDo -= done;
    // The last chunk may be shorter: 10 columns in chunks of 3 end with a chunk of 1, and after it
    // none remain.
    const std::int32_t next = std::max(0, std::min(ChunkCount(), fColumnsToDo));
    fCells.resize(std::size_t(next));
    // Resizing keeps the old contents of surviving cells, which would otherwise leak into the next
    // chunk's columns.
    std::fill(fCells.begin(), fCells.end(), Cell{});
}

// The template bodies are visible in this file alone, so a new cell type or counter width needs
// its instantiations added here to link.
template struct CountingCell<std::uint8_t>;
template struct CountingCell<std::uint16_t>;
template struct CountingCell<std::uint32_t>;
template class ContigColumnBuffer<InclusiveCell>;
template class ContigColumnBuffer<CountingCell<std::uint8_t>>;
template class ContigColumnBuffer<CountingCell<std::uint16_t>>;
template class ContigColumnBuffer<CountingCell<std::uint32_t>>;
template std::uint8_t ConsensusOverReference(const InclusiveCell&, std::uint8_t, bool);
template std::uint8_t ConsensusOverReference(const CountingCell<std::uint8_t>&, std::uint8_t, bool);
template std::uint8_t ConsensusOverReference(const CountingCell<std::uint16_t>&, std::uint8_t, bool);
template std::uint8_t ConsensusOverReference(const CountingCell<std::uint32_t>&, std::uint8_t, bool);
