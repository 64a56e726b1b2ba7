// The consensus column buffers: the codes and flags of each rule on small columns, the comparison
// with a reference, and the chunking when memory runs short. A with N must not come out 0xC1
// (overlap taken for conflict), nor T over a reference C 0x08 (the reference never compared).
#include "Main/ToolFrontEnds/ConsensusAccumulators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs small columns through the consensus cells in two ways. ConsensusOf sends each code as a
// one-column fragment through a ContigColumnBuffer, while the reference suite merges codes
// straight into cells and calls ConsensusOverReference. The remaining tests drive the buffer by
// hand: Merge fills the current chunk, Write puts it out and moves on to the next, and IsDone ends
// the loop. LimitedAllocator forces small chunks by refusing large requests.
constexpr std::uint8_t A = 1, C = 2, G = 4, T = 8, N = 15, kGap = 16;

struct ColumnCase {
    const char* name;
    std::vector<std::uint8_t> codes;
    // The expected bytes hold the code in the low bits and flags above it: 64 when differing
    // contributions share a base, 192 (64 + 128) when they have none in common.
    std::uint8_t inclusive;
    std::uint8_t plurality;
};

class ConsensusColumn : public testing::TestWithParam<ColumnCase> { };

// Every code becomes its own fragment at column 7, so the buffer has to combine them across
// fragments, as it would for overlapping reads.
template <class Cell>
std::uint8_t ConsensusOf(const std::vector<std::uint8_t>& codes)
{
    // The fragments hold bare pointers into these vectors, so store must stay alive and unchanged
    // until Merge has read them.
    std::vector<std::vector<std::uint8_t>> store;
    std::vector<ConsensusChildColumns> fragments;
    for (const std::uint8_t code : codes)
        store.push_back({code});
    for (const auto& bases : store)
        fragments.push_back({7, 1, bases.data()});
    ContigColumnBuffer<Cell> buffer(7, 1);
    buffer.Merge(fragments);
    std::uint8_t out = 0;
    buffer.Write(&out);
    // The range is one column wide, so a single Write must finish it.
    EXPECT_TRUE(buffer.IsDone());
    return out;
}

TEST_P(ConsensusColumn, CodeAndFlags)
{
    const ColumnCase& column = GetParam();
    // The casts to int make a failure print numbers, since a uint8_t would be shown as a
    // character.
    EXPECT_EQ(int(ConsensusOf<InclusiveCell>(column.codes)), int(column.inclusive)) << "inclusive";
    // The counter width must not affect the result, so all three widths share one expected value.
    EXPECT_EQ(int(ConsensusOf<CountingCell<std::uint8_t>>(column.codes)), int(column.plurality)) << "plurality, 8 bits";
    EXPECT_EQ(int(ConsensusOf<CountingCell<std::uint16_t>>(column.codes)), int(column.plurality)) << "plurality, 16 bits";
    EXPECT_EQ(int(ConsensusOf<CountingCell<std::uint32_t>>(column.codes)), int(column.plurality)) << "plurality, 32 bits";
}

// In {A, C, gap, gap} the gap counts 2 against 1 for each base and wins; with one gap it only
// ties, and the tied bases give 1 | 2 = 3. In {A, G, A, G, T} the inclusive rule joins all bases
// to 1 | 4 | 8 = 13, while plurality keeps the two that occur twice, 1 | 4 = 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConsensusColumn,
    testing::Values(ColumnCase{"TwoAsAndAGHaveNoCommonBase", {A, A, G}, 5 | 192, A | 192},
                    ColumnCase{"TwoGapsOutnumberTheTopBase", {A, C, kGap, kGap}, 3 | 192, kGap | 192},
                    ColumnCase{"OneGapOnlyTiesSoTheBasesWin", {A, C, kGap}, 3 | 192, 3 | 192},
                    ColumnCase{"AgreeingBasesHaveNoFlags", {A, A}, A, A},
                    ColumnCase{"AWithNOverlapsWithoutConflict", {A, N}, N | 64, A | 64},
                    ColumnCase{"OnlyGapsAreAGapWithoutFlags", {kGap, kGap}, kGap, kGap},
                    ColumnCase{"ABaseCodeWithBit32IsIgnored", {A, A, 32 | C, 48}, A, A},
                    ColumnCase{"NoContributionIsAGapWithoutFlags", {}, kGap, kGap},
                    ColumnCase{"TiedBasesGiveTheirAmbiguityCode", {A, G, A, G, T}, 13 | 192, 5 | 192}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReferenceCase {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::uint8_t reference;
    // Decides whether a column without contributions takes the reference code or becomes a gap.
    bool fillsHoles;
    std::uint8_t expected;
};

class ConsensusOverAReference : public testing::TestWithParam<ReferenceCase> { };

TEST_P(ConsensusOverAReference, ComparedWithTheReferenceBase)
{
    const ReferenceCase& row = GetParam();
    CountingCell<std::uint8_t> counting;
    InclusiveCell inclusive;
    for (const std::uint8_t code : row.codes) {
        counting.Merge(code);
        inclusive.Merge(code);
    }
    EXPECT_EQ(int(ConsensusOverReference(counting, row.reference, row.fillsHoles)), int(row.expected));
    // With at most one code both rules give the same result. With more they may part: {A, A, G} is
    // A by plurality but 5 by the inclusive rule.
    if (row.codes.size() < 2) {
        EXPECT_EQ(int(ConsensusOverReference(inclusive, row.reference, row.fillsHoles)), int(row.expected));
    }
}

// T over C has 8 & 2 = 0, hence 192; A over N has 1 & 15 = 1, hence 64. The reference 48 is 32 |
// 16, a gap with bit 32 set, and fills as plain 16, whereas 33, which is 32 | 1, keeps its bit.
INSTANTIATE_TEST_SUITE_P(
    Reference, ConsensusOverAReference,
    testing::Values(ReferenceCase{"TOverTGivesNoFlag", {T}, T, true, T},
                    ReferenceCase{"TOverCGetsBothFlags", {T}, C, true, T | 192},
                    ReferenceCase{"AOverNSharesABase", {A}, N, true, A | 64},
                    ReferenceCase{"AGapOverABaseConflicts", {kGap}, A, true, kGap | 192},
                    ReferenceCase{"EmptyColumnTakesTheReferenceWhenFilling", {}, G, true, G},
                    ReferenceCase{"EmptyColumnIsAGapWhenNotFilling", {}, G, false, kGap},
                    ReferenceCase{"AMarkedReferenceGapIsNotCompared", {C}, 48, true, C},
                    ReferenceCase{"AMarkedReferenceGapFillsAsAPlainGap", {}, 48, true, kGap},
                    ReferenceCase{"AMaybeReferenceBaseFillsUnchanged", {}, 33, true, 33},
                    ReferenceCase{"TheCellsOwnFlagsStay", {A, A, G}, A, true, A | 192}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContigColumnBuffer, ReferenceSpanSplitsTheChunk)
{
    // Columns 0-5; the reference covers 2-3 (C, C); one fragment of T over 1-4, column 5 empty.
    const std::vector<std::uint8_t> reads = {T, T, T, T};
    const std::vector<std::uint8_t> referenceBases = {C, C};
    ContigColumnBuffer<CountingCell<std::uint8_t>> buffer(0, 6);
    buffer.Merge({{1, 4, reads.data()}});
    std::vector<std::uint8_t> out(6);
    // Filling is on, yet columns 0 and 5 stay gaps because the reference does not reach them.
    // Columns 1 and 4 have nothing to be compared with, so their T carries no flags.
    buffer.WriteWithReference(out.data(), {2, 2, referenceBases.data()}, true);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{kGap, T, T | 192, T | 192, T, kGap}));
}

// Refuses any allocation above a number of cells, and records what was asked.
class LimitedAllocator : public ColumnBufferAllocator {
public:
    explicit LimitedAllocator(std::int64_t limit) : fLimit(limit) { }
    bool Allows(std::int64_t cells) const override
    {
        requests.push_back(cells);
        return cells <= fLimit;
    }
    // Mutable because Allows is const and still has to record each request.
    mutable std::vector<std::int64_t> requests;

private:
    std::int64_t fLimit;
};

TEST(ContigColumnBuffer, ShortMemoryGivesSmallerChunksOverTheWholeRange)
{
    LimitedAllocator allocator(200);
    ContigColumnBuffer<InclusiveCell> buffer(1000, 900, allocator);
    // Each refusal divides the request by three: 900 and 300 exceed the limit of 200, 100 does
    // not.
    EXPECT_EQ(allocator.requests, (std::vector<std::int64_t>{900, 300, 100}));
    EXPECT_EQ(buffer.ChunkSize(), 100);

    // One fragment of A over the whole range: every chunk sees its part, no column twice.
    const std::vector<std::uint8_t> bases(900, A);
    std::vector<std::uint8_t> all;
    std::vector<std::int32_t> starts;
    while (!buffer.IsDone()) {
        starts.push_back(buffer.ChunkStart());
        // The count has to be read before Write, which moves the buffer to the next chunk.
        std::vector<std::uint8_t> chunk(std::size_t(buffer.ChunkCount()));
        // The whole fragment is offered again for every chunk, and the buffer takes only the
        // columns of the current one.
        buffer.Merge({{1000, 900, bases.data()}});
        buffer.Write(chunk.data());
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(starts.size(), 9u);
    // Nine chunks of 100 from column 1000 put the last start at 1000 + 8 * 100 = 1800.
    EXPECT_EQ(starts.back(), 1800);
    EXPECT_EQ(all, bases);
}

TEST(ContigColumnBuffer, LastChunkShrinksToTheColumnsLeft)
{
    LimitedAllocator allocator(4);
    ContigColumnBuffer<InclusiveCell> buffer(0, 10, allocator); // 10 refused, 3 granted
    std::vector<std::int32_t> counts;
    // Three bytes are enough because no chunk is larger than the size granted, 10 / 3 = 3.
    std::uint8_t out[3];
    while (!buffer.IsDone()) {
        counts.push_back(buffer.ChunkCount());
        buffer.Write(out);
    }
    EXPECT_EQ(counts, (std::vector<std::int32_t>{3, 3, 3, 1}));
}

TEST(ContigColumnBuffer, NoColumnsOrNoMemoryFailsWithTheAllocationError)
{
    EXPECT_THROW(ContigColumnBuffer<InclusiveCell>(0, 0), std::bad_alloc);
    LimitedAllocator none(0);
    EXPECT_THROW(ContigColumnBuffer<InclusiveCell>(0, 9, none), std::bad_alloc);
    EXPECT_EQ(none.requests, (std::vector<std::int64_t>{9, 3, 1})) << "the last size tried is 2 or less";
}

TEST(ContigColumnBuffer, CounterWidthFollowsTheFragmentCount)
{
    // The width is in bytes. An 8-bit counter holds up to 255, so a 256th fragment in one column
    // would wrap it to 0.
    EXPECT_EQ(CountingCellWidth(255), 1);
    EXPECT_EQ(CountingCellWidth(256), 2);
    EXPECT_EQ(CountingCellWidth(65535), 2);
    EXPECT_EQ(CountingCellWidth(65536), 4);
}

} // namespace
