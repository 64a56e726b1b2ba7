// Contig consensus column buffers: one cell per contig column of the chunk in work, the fragments'
// bases merged into the cells, and the rule that turns a cell into a consensus code with its flags.
//
// Base codes: A 1, C 2, G 4, T 8 in the low four bits, 16 a gap; a code with bit 32 is ignored by
// the consensus (large-gap runs while a pass runs, and Maybe bases); 64 and 128 are the flags set
// here. A cell keeps the union of the base bits seen (low nibble) and their intersection (high
// nibble); its flags come from those two alone:
//   intersection not empty: 0 when the union is one base (or nothing), else 64 (bases overlap);
//   intersection empty:     0 when the union is nothing, else 192 (no base common to all).
// A gap's base bits are 0, so a gap in a column empties its intersection.
//
// The buffer takes as many cells as memory allows for the range (the whole range, then a third of
// the previous size while the allocation fails and the size is above 2), and works the range a
// chunk at a time, reusing those cells.
//
// Not supported: confidences (the confidence method has its own columns).
#pragma once

#include <cstdint>
#include <new>
#include <vector>

struct ConsensusChildColumns {
    std::int32_t offset = 0;              // contig column of the first kept base
    std::int32_t length = 0;              // number of kept bases
    const std::uint8_t* bases = nullptr;  // the kept bases
};

namespace ConsensusFlags {
constexpr std::uint8_t kIgnoreBit = 0x20;
constexpr std::uint8_t kGap = 16;
constexpr std::uint8_t kEmptyUnionIntersection = 0xF0; // union 0, intersection all four bases

// The flags (0, 64 or 192) of a union and an intersection of base bits.
std::uint8_t ForUnionAndIntersection(std::uint8_t unionBits, std::uint8_t intersectionBits);
} // namespace ConsensusFlags

// The inclusive rule: the consensus is every base seen.
struct InclusiveCell {
    std::uint8_t unionIntersection = ConsensusFlags::kEmptyUnionIntersection;

    bool IsEmpty() const { return unionIntersection == ConsensusFlags::kEmptyUnionIntersection; }
    void Merge(std::uint8_t code);
    // The code with its flags; an empty cell gives a gap with no flags.
    std::uint8_t Consensus() const;
    std::uint8_t Code() const;
    std::uint8_t Flags() const;
};

// The plurality rule: the most frequent bases; Counter is the narrowest unsigned width that the
// number of contributing fragments cannot overflow (see CountingCellWidth).
template <class Counter>
struct CountingCell {
    Counter counts[5] = {0, 0, 0, 0, 0}; // A, C, G, T, no base
    std::uint8_t unionIntersection = ConsensusFlags::kEmptyUnionIntersection;

    bool IsEmpty() const;
    void Merge(std::uint8_t code);
    std::uint8_t Consensus() const;
    std::uint8_t Code() const;
    std::uint8_t Flags() const;
};

// Bytes of counter a plurality cell needs for this many contributing fragments: 1, 2 or 4.
int CountingCellWidth(std::int64_t contributingFragments);

// Allocates a buffer's cells; the update passes the standard one, tests one that fails above a size.
class ColumnBufferAllocator {
public:
    virtual ~ColumnBufferAllocator() = default;
    // False when `cells` cells could not be had.
    virtual bool Allows(std::int64_t cells) const;
};

template <class Cell>
class ContigColumnBuffer {
public:
    // Acquires the buffer for [firstColumn, firstColumn + columns). No columns, or no room for even
    // two cells, throws std::bad_alloc.
    ContigColumnBuffer(std::int32_t firstColumn, std::int32_t columns, const ColumnBufferAllocator& allocator = ColumnBufferAllocator());

    bool IsDone() const { return fColumnsToDo <= 0; }
    std::int32_t ChunkStart() const { return fFirstColumn; }
    std::int32_t ChunkCount() const { return std::int32_t(fCells.size()); }
    // The number of cells obtained when the buffer was acquired.
    std::int32_t ChunkSize() const { return fChunkSize; }

    // Merges the fragments' codes that fall in the current chunk; codes with bit 32 are skipped.
    void Merge(const std::vector<ConsensusChildColumns>& fragments);
    // Writes ChunkCount() consensus codes to `out` (no reference) and advances.
    void Write(std::uint8_t* out);
    // The same for a contig with a reference: inside the reference's span an empty cell takes the
    // reference code when fillsHoles is set, and a consensus is flagged where it differs from the
    // reference; outside the span as without a reference.
    void WriteWithReference(std::uint8_t* out, const ConsensusChildColumns& reference, bool fillsHoles);

    const Cell& CellAt(std::int32_t chunkColumn) const { return fCells[std::size_t(chunkColumn)]; }

private:
    void Advance();

    std::vector<Cell> fCells;
    std::int32_t fFirstColumn;
    std::int32_t fColumnsToDo;
    std::int32_t fChunkSize = 0;
};

// The consensus code of a column inside a reference's span, given the reference's code there.
template <class Cell>
std::uint8_t ConsensusOverReference(const Cell& cell, std::uint8_t referenceCode, bool fillsHoles);

extern template struct CountingCell<std::uint8_t>;
extern template struct CountingCell<std::uint16_t>;
extern template struct CountingCell<std::uint32_t>;
extern template class ContigColumnBuffer<InclusiveCell>;
extern template class ContigColumnBuffer<CountingCell<std::uint8_t>>;
extern template class ContigColumnBuffer<CountingCell<std::uint16_t>>;
extern template class ContigColumnBuffer<CountingCell<std::uint32_t>>;
