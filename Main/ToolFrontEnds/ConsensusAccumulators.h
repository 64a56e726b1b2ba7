// The inclusion and plurality consensus accumulators: made over a range of contig columns, they
// hand the range out in chunks as large as memory allows (the whole range first, then a third of
// the previous size while an allocation fails and the size is above 2), add up the children's
// kept bases over the current chunk and write the chunk's consensus codes.
//
// A child is given as its kept bases and its offset in the contig; codes with bit 0x20 and bit 4
// set are large gaps (marked by the contig while the pass runs) and do not vote. A column that no
// child covers is a gap (16), unless a reference fills it. A column whose covering children do not
// all agree gets the flag bits 0xC0.
//
// Not supported: confidences (the confidence method has its own accumulator).
#pragma once

#include <cstdint>
#include <vector>

struct ConsensusChildColumns {
    std::int32_t offset = 0;              // contig column of the first kept base
    std::int32_t length = 0;              // number of kept bases
    const std::uint8_t* bases = nullptr;  // the kept bases
};

class ConsensusAccumulatorFrame {
public:
    // An empty range throws std::bad_alloc, as a failed allocation of nothing would.
    ConsensusAccumulatorFrame(std::int32_t start, std::int32_t count, std::int32_t bytesPerColumn);
    virtual ~ConsensusAccumulatorFrame() = default;

    bool IsDone() const { return fChunkStart >= fEnd; }
    std::int32_t ChunkStart() const { return fChunkStart; }
    std::int32_t ChunkCount() const;
    std::int32_t ChunkSize() const { return fChunkSize; }

    void Accumulate(const std::vector<ConsensusChildColumns>& children);
    // Writes ChunkCount() codes for the current chunk to `out` and moves to the next chunk.
    void Write(std::uint8_t* out);
    // The same, letting the reference decide the columns no child covers when fillsHoles is set
    // (its code with the flag bits cleared); else such columns are gaps.
    void WriteWithReference(std::uint8_t* out, const ConsensusChildColumns& reference, bool fillsHoles);

protected:
    virtual void Reset(std::int32_t columns) = 0;
    virtual void Add(std::int32_t column, std::uint8_t code) = 0;
    // The code of a column of the current chunk, or 0 when no child voted there.
    virtual std::uint8_t CodeAt(std::int32_t column) const = 0;
    // Tries to make room for `columns` columns; false when the allocation failed.
    virtual bool Reserve(std::int32_t columns) = 0;

    void Start();

private:
    void Advance();

    std::int32_t fEnd;
    std::int32_t fChunkStart;
    std::int32_t fChunkSize = 0;
    std::int32_t fBytesPerColumn;
};

class InclusionConsensusAccumulator : public ConsensusAccumulatorFrame {
public:
    InclusionConsensusAccumulator(std::int32_t start, std::int32_t count);

protected:
    void Reset(std::int32_t columns) override;
    void Add(std::int32_t column, std::uint8_t code) override;
    std::uint8_t CodeAt(std::int32_t column) const override;
    bool Reserve(std::int32_t columns) override;

private:
    // Per column: the union of the nucleotide bits in the low four bits, bit 4 when a gap voted,
    // bit 5 when the votes differed, bit 6 when anything voted.
    std::vector<std::uint8_t> fColumns;
};

// Counter is the width of the column counters: 8 bits below 256 voting children, 32 bits above
// 65535, else 16 bits.
template <class Counter>
class PluralityConsensusAccumulator : public ConsensusAccumulatorFrame {
public:
    PluralityConsensusAccumulator(std::int32_t start, std::int32_t count);

protected:
    void Reset(std::int32_t columns) override;
    void Add(std::int32_t column, std::uint8_t code) override;
    std::uint8_t CodeAt(std::int32_t column) const override;
    bool Reserve(std::int32_t columns) override;

private:
    struct Column {
        Counter counts[5]; // A, C, G, T, gap
        std::uint8_t firstCode;
        std::uint8_t differs;
        std::uint8_t voted;
    };
    std::vector<Column> fColumns;
};

extern template class PluralityConsensusAccumulator<std::uint8_t>;
extern template class PluralityConsensusAccumulator<std::uint16_t>;
extern template class PluralityConsensusAccumulator<std::uint32_t>;
