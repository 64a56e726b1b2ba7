// The Clean Data seed search and walk.
#include "Main/Assembly/CleanDataComparison.h"

#include "AssemblyTestSupport.h"
#include "Main/ContigModel/CParameterMgr.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {

// CompareCleanData takes no limits as arguments, so each test that calls it creates one of these
// first. ExtendFromSeed gets its loop limit as a parameter and needs none.
struct Defaults {
    Defaults()
    {
        SetProjectMinOverlap(20);
        SetProjectMaxLoopSize(2);
        SetProjectMinMatchPercentage(85);
    }
};

TEST(ExtendFromSeed, NamedWalks)
{
    const std::string a = RandomBases(50, 21);
    // Three substitutions that no shift of two bases can explain: CCC read as AAA.
    const std::string cBlock = a.substr(0, 25) + "CCCCC" + a.substr(30);
    // The expected length counts alignment columns, gaps included: with one base deleted the
    // second sequence has 49 bases, yet the walk is 50 long. The last three fields are compared
    // only when a walk is expected.
    struct Case {
        const char* label;
        std::string s1;
        std::string s2;
        std::int32_t maxLoop;
        bool walks;
        std::int32_t length;
        std::int32_t mismatches;
        std::int32_t gaps;
    } cases[] = {
        {"identical", a, a, 2, true, 50, 0, 0},
        {"one substitution", a, a.substr(0, 25) + (a[25] == 'A' ? "C" : "A") + a.substr(26), 2, true, 50, 1, 0},
        {"three substitutions, loop 2", cBlock, a.substr(0, 25) + "AAACC" + a.substr(30), 2, false, 0, 0, 0},
        {"three substitutions, loop 3", cBlock, a.substr(0, 25) + "AAACC" + a.substr(30), 3, true, 50, 3, 0},
        {"one deleted base", a, a.substr(0, 30) + a.substr(31), 2, true, 50, 0, 1},
        {"N never breaks a walk", a, a.substr(0, 12) + "N" + a.substr(13), 2, true, 50, 0, 0},
    };
    for (const Case& c : cases) {
        const auto s1 = Codes(c.s1);
        const auto s2 = Codes(c.s2);
        SeedWalk walk;
        const bool walked = ExtendFromSeed(s1.data(), 50, s2.data(), std::int32_t(s2.size()), c.maxLoop, 0, walk);
        EXPECT_EQ(walked, c.walks) << c.label;
        // EXPECT_EQ lets the test run on after a wrong answer, so this also keeps the fields of an
        // unexpected walk from being checked.
        if (!walked || !c.walks)
            continue;
        EXPECT_EQ(walk.length, c.length) << c.label;
        EXPECT_EQ(walk.mismatches, c.mismatches) << c.label;
        // Only the sum is pinned, so a gap may be booked on either sequence.
        EXPECT_EQ(walk.s1Gaps + walk.s2Gaps, c.gaps) << c.label;
        // Two points a column, less four for each mismatch or gap: three substitutions give 100 -
        // 12 = 88, one deleted base 96, and an N costs nothing.
        EXPECT_EQ(walk.score, 2 * walk.length - 4 * (walk.mismatches + walk.s1Gaps + walk.s2Gaps)) << c.label;
    }
}

TEST(CompareCleanData, IdenticalSequencesScoreOneHundred)
{
    Defaults defaults;
    const auto s = Codes(RandomBases(50, 22));
    std::int32_t best = 0;
    PairOverlap result;
    ASSERT_TRUE(CompareCleanData(s.data(), 50, s.data(), 50, best, result));
    EXPECT_EQ(result.score, 100);
    EXPECT_EQ(result.offset2, 0);
    EXPECT_EQ(result.alignedLength, 50);
    EXPECT_EQ(result.gaps, 0);
    EXPECT_EQ(result.mismatches, 0);
}

TEST(CompareCleanData, OffsetsOfBothSearches)
{
    Defaults defaults;
    const std::string genome = RandomBases(300, 23);
    std::int32_t best = 0;
    PairOverlap result;
    {
        // S1 is genome 40-239 and S2 is 0-199, so they share 160 bases and S2 begins at -40 in
        // S1's coordinates.
        const auto s1 = Codes(genome.substr(40, 200));
        const auto s2 = Codes(genome.substr(0, 200));
        ASSERT_TRUE(CompareCleanData(s1.data(), 200, s2.data(), 200, best, result));
        EXPECT_EQ(result.offset1, 0);
        EXPECT_EQ(result.offset2, -40) << "S2 starts 40 bases before S1: the reverse search";
    }
    {
        // Back to zero, so that nothing the previous comparison left here can affect this one.
        best = 0;
        const auto s1 = Codes(genome.substr(0, 200));
        const auto s2 = Codes(genome.substr(60, 200));
        ASSERT_TRUE(CompareCleanData(s1.data(), 200, s2.data(), 200, best, result));
        EXPECT_EQ(result.offset2, 60);
        // S1 ends at 200 and S2 starts at 60, which leaves 140 shared bases; the union is 200 +
        // 200 - 140 = 260.
        EXPECT_EQ(result.alignedLength, 140);
        EXPECT_EQ(result.combinedLength, 260);
    }
    {
        best = 0;
        // These seven bases equal the start of S2, so only their length can be the reason for the
        // refusal.
        const auto s1 = Codes(genome.substr(0, 7));
        const auto s2 = Codes(genome.substr(0, 200));
        EXPECT_FALSE(CompareCleanData(s1.data(), 7, s2.data(), 200, best, result)) << "shorter than eight";
        const auto unrelated = Codes(RandomBases(200, 24));
        const auto s3 = Codes(genome.substr(0, 200));
        EXPECT_FALSE(CompareCleanData(s3.data(), 200, unrelated.data(), 200, best, result));
    }
}

TEST(FindSeedCandidate, CandidatesComeInAscendingOrder)
{
    const auto s = Codes("TTTTTACGTACGTTTT");
    const auto probe = Codes("ACGTACGT");
    // Each start is tested once, against the probe piece that lines up with its block of four:
    // start 1 lines probe bases 3-6 (TACG) up with the block at 4, which is enough to be walked.
    EXPECT_EQ(FindSeedCandidate(0, s.data(), std::int32_t(s.size()), probe.data()), 1);
    // Searching on from just past the first candidate finds the full match: the probe lies at
    // 5-12, and its bases 3-6 meet the block at 8.
    EXPECT_EQ(FindSeedCandidate(2, s.data(), std::int32_t(s.size()), probe.data()), 5);
    // Start 8 is the last where eight probe bases fit into the 16, and none of 6, 7 and 8 lines up
    // with a block.
    EXPECT_EQ(FindSeedCandidate(6, s.data(), std::int32_t(s.size()), probe.data()), -1);
    EXPECT_EQ(FindFourBasePattern(s.data(), std::int32_t(s.size()), 0, 15, probe.data()), 5);
    // ACGT occurs at 5 and 9 only, so a search from 10 finds nothing.
    EXPECT_EQ(FindFourBasePattern(s.data(), std::int32_t(s.size()), 10, 15, probe.data()), -1);
}

} // namespace
