#include "Main/ToolFrontEnds/ConsensusAccumulators.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint8_t kGap = 16;

bool IsLargeGap(std::uint8_t code)
{
    return (code & 0x30) == 0x30;
}

// Room for the columns of a chunk, or false when the allocation failed (the frame then tries a
// third of the size).
template <class Column>
bool TryReserve(std::vector<Column>& columns, std::int32_t count)
{
    try {
        columns.reserve(std::size_t(count));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

ConsensusAccumulatorFrame::ConsensusAccumulatorFrame(std::int32_t start, std::int32_t count, std::int32_t bytesPerColumn)
    : fEnd(start + std::max(count, 0)), fChunkStart(start), fBytesPerColumn(bytesPerColumn)
{
    if (count <= 0)
        throw std::bad_alloc();
}

void ConsensusAccumulatorFrame::Start()
{
    std::int32_t size = fEnd - fChunkStart;
    while (!Reserve(size)) {
        if (size <= 2)
            throw std::bad_alloc();
        size /= 3;
    }
    fChunkSize = size;
    Reset(ChunkCount());
}

std::int32_t ConsensusAccumulatorFrame::ChunkCount() const
{
    return std::min(fChunkSize, fEnd - fChunkStart);
}

void ConsensusAccumulatorFrame::Accumulate(const std::vector<ConsensusChildColumns>& children)
{
    const std::int32_t first = fChunkStart;
    const std::int32_t last = fChunkStart + ChunkCount(); // exclusive
    for (const ConsensusChildColumns& child : children) {
        if (!child.bases || child.length <= 0)
            continue;
        const std::int64_t childEnd = std::int64_t(child.offset) + child.length;
        const std::int32_t from = std::max(first, child.offset);
        const std::int32_t to = std::int32_t(std::min<std::int64_t>(last, childEnd));
        for (std::int32_t column = from; column < to; ++column) {
            const std::uint8_t code = child.bases[column - child.offset];
            if ((code & 0x1F) == 0 || IsLargeGap(code))
                continue;
            Add(column - first, code);
        }
    }
}

void ConsensusAccumulatorFrame::Write(std::uint8_t* out)
{
    const std::int32_t count = ChunkCount();
    for (std::int32_t column = 0; column < count; ++column) {
        const std::uint8_t code = CodeAt(column);
        out[column] = code == 0 ? kGap : code;
    }
    Advance();
}

void ConsensusAccumulatorFrame::WriteWithReference(std::uint8_t* out, const ConsensusChildColumns& reference, bool fillsHoles)
{
    const std::int32_t count = ChunkCount();
    for (std::int32_t column = 0; column < count; ++column) {
        std::uint8_t code = CodeAt(column);
        if (code == 0) {
            code = kGap;
            const std::int64_t index = std::int64_t(fChunkStart) + column - reference.offset;
            if (fillsHoles && reference.bases && index >= 0 && index < reference.length)
                code = reference.bases[index] & 0x3F;
        }
        out[column] = code;
    }
    Advance();
}

void ConsensusAccumulatorFrame::Advance()
{
    fChunkStart += ChunkCount();
    if (!IsDone())
        Reset(ChunkCount());
}

InclusionConsensusAccumulator::InclusionConsensusAccumulator(std::int32_t start, std::int32_t count)
    : ConsensusAccumulatorFrame(start, count, 1)
{
    Start();
}

bool InclusionConsensusAccumulator::Reserve(std::int32_t columns)
{
    return TryReserve(fColumns, columns);
}

void InclusionConsensusAccumulator::Reset(std::int32_t columns)
{
    fColumns.assign(std::size_t(columns), 0);
}

void InclusionConsensusAccumulator::Add(std::int32_t column, std::uint8_t code)
{
    std::uint8_t& cell = fColumns[std::size_t(column)];
    // Probably and Maybe codes vote for their one base.
    const std::uint8_t vote = (code & 0x0F) != 0 ? (code & 0x0F) : 0x10;
    if ((cell & 0x40) && (cell & 0x1F) != vote)
        cell |= 0x20;
    cell |= std::uint8_t(0x40 | vote);
}

std::uint8_t InclusionConsensusAccumulator::CodeAt(std::int32_t column) const
{
    const std::uint8_t cell = fColumns[std::size_t(column)];
    if (!(cell & 0x40))
        return 0;
    std::uint8_t code = (cell & 0x0F) != 0 ? (cell & 0x0F) : kGap;
    if (cell & 0x20)
        code |= 0xC0;
    return code;
}

template <class Counter>
PluralityConsensusAccumulator<Counter>::PluralityConsensusAccumulator(std::int32_t start, std::int32_t count)
    : ConsensusAccumulatorFrame(start, count, sizeof(Column))
{
    Start();
}

template <class Counter>
bool PluralityConsensusAccumulator<Counter>::Reserve(std::int32_t columns)
{
    return TryReserve(fColumns, columns);
}

template <class Counter>
void PluralityConsensusAccumulator<Counter>::Reset(std::int32_t columns)
{
    fColumns.assign(std::size_t(columns), Column{});
}

template <class Counter>
void PluralityConsensusAccumulator<Counter>::Add(std::int32_t column, std::uint8_t code)
{
    Column& cell = fColumns[std::size_t(column)];
    const std::uint8_t low = code & 0x0F;
    if (low == 0) {
        ++cell.counts[4];
    } else {
        // An ambiguity code counts once for each of its bases.
        for (int base = 0; base < 4; ++base)
            if (low & (1 << base))
                ++cell.counts[base];
    }
    const std::uint8_t vote = low != 0 ? low : kGap;
    if (cell.voted && cell.firstCode != vote)
        cell.differs = 1;
    cell.firstCode = vote;
    cell.voted = 1;
}

template <class Counter>
std::uint8_t PluralityConsensusAccumulator<Counter>::CodeAt(std::int32_t column) const
{
    const Column& cell = fColumns[std::size_t(column)];
    if (!cell.voted)
        return 0;
    Counter best = 0;
    std::uint8_t code = 0;
    for (int base = 0; base < 4; ++base) {
        if (cell.counts[base] > best) {
            best = cell.counts[base];
            code = std::uint8_t(1 << base);
        } else if (cell.counts[base] == best && best != 0) {
            code |= std::uint8_t(1 << base);
        }
    }
    // A gap wins only when gaps outnumber the best base.
    if (best < cell.counts[4] || code == 0)
        code = kGap;
    if (cell.differs)
        code |= 0xC0;
    return code;
}

template class PluralityConsensusAccumulator<std::uint8_t>;
template class PluralityConsensusAccumulator<std::uint16_t>;
template class PluralityConsensusAccumulator<std::uint32_t>;
