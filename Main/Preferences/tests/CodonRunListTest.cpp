// The codon numbering over runs of gap-only codons (appending, cutting, "n.m" numbers) and the
// folding of base numbers on circular sequences, which have no base 0.
#include "Main/Preferences/Numbering/CodonRunList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Copies the runs into standard pairs, which EXPECT_EQ can compare whole, so a check covers run
// order and boundaries as well as counts.
std::vector<std::pair<bool, std::uint32_t>> RunsOf(const CodonRunList& list)
{
    std::vector<std::pair<bool, std::uint32_t>> runs;
    for (const CodonRunList::Run& run : list.Runs())
        runs.emplace_back(run.gapOnly, run.count);
    return runs;
}

// A gap index of 0 means a base codon and prints the number alone; number 2 with gap index 1
// prints "2.1".
std::string Shown(const NumberedPosition& position)
{
    return std::to_string(position.number) + (position.gapIndex ? "." + std::to_string(position.gapIndex) : "");
}

CodonRunList TwoBasesThreeGapsOneBase()
{
    CodonRunList list;
    for (const bool gapOnly : {false, false, true, true, true, false})
        list.Append(gapOnly);
    return list;
}

TEST(CodonRuns, AppendingMakesRunsAndCodonsAreNumberedPastTheGaps)
{
    const CodonRunList list = TwoBasesThreeGapsOneBase();
    EXPECT_EQ(RunsOf(list), (std::vector<std::pair<bool, std::uint32_t>>{{false, 2}, {true, 3}, {false, 1}}));
    EXPECT_EQ(list.Total(), 6u);
    // Gap-only codons keep the number of the last base codon before them, so the base after 2.3 is
    // 3. The first and last entries are indexes -1 and 6, just outside the six codons, which give
    // 0.
    const std::vector<std::string> expected = {"0", "1", "2", "2.1", "2.2", "2.3", "3", "0"};
    for (std::int64_t index = -1; index <= 6; ++index)
        EXPECT_EQ(Shown(list.PositionOf(index)), expected[std::size_t(index + 1)]) << index;
}

TEST(CodonRuns, TruncatingKeepsTheFirstCodons)
{
    CodonRunList list = TwoBasesThreeGapsOneBase();
    list.Truncate(6);
    list.Truncate(60);
    EXPECT_EQ(list.Total(), 6u) << "a larger total changes nothing";
    list.Truncate(3);
    EXPECT_EQ(RunsOf(list), (std::vector<std::pair<bool, std::uint32_t>>{{false, 2}, {true, 1}}));
    EXPECT_EQ(list.Total(), 3u);
    EXPECT_EQ(Shown(list.PositionOf(3)), "0");
    // The cut falls exactly where the gap run starts. If an empty gap run stayed behind, the next
    // append would open a new run instead of growing the first to 3.
    list.Truncate(2);
    list.Append(false);
    EXPECT_EQ(RunsOf(list), (std::vector<std::pair<bool, std::uint32_t>>{{false, 3}})) << "a cut at a run's start leaves none of it";
    EXPECT_EQ(Shown(list.PositionOf(2)), "3");
    list.Truncate(0);
    EXPECT_TRUE(list.Runs().empty());
    EXPECT_EQ(list.Total(), 0u);
}

TEST(CircularPositions, FoldIntoOneToTheLength)
{
    struct Case {
        std::int32_t number, length, folded;
    };
    // With no base 0, -1 is the last base: on length 10, -10 folds to 1 and -11 to 10 again. A
    // length of zero or less leaves the number as it is.
    for (const Case& c : {Case{11, 10, 1}, Case{10, 10, 10}, Case{20, 10, 10}, Case{-1, 10, 10}, Case{-10, 10, 1},
                          Case{-11, 10, 10}, Case{3, 10, 3}, Case{-5, 0, -5}, Case{25, -1, 25}}) {
        const NumberedPosition folded = WrapCircularPosition(NumberedPosition{c.number, 2, c.length});
        EXPECT_EQ(folded.number, c.folded) << c.number << " on " << c.length;
        EXPECT_EQ(folded.gapIndex, 2) << "the gap index is kept";
    }
    // Near the lower end of the 32-bit range the fold must still not overflow; the expected value
    // counts back from the length, as -1 gives 16569 - 0.
    EXPECT_EQ(WrapCircularPosition(NumberedPosition{-2147483647, 0, 16569}).number, 16569 - (2147483647 - 1) % 16569);
}

} // namespace
