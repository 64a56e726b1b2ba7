// The overlap scoring's own cases: costs, the word index and diagonal finder, the band alignment
// and the Dirty Data comparison of one orientation.
#include "Main/Assembly/OverlapScoring.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/CParameterMgr.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {

TEST(OverlapCost, TableFollowsTheSharedBaseRule)
{
    struct Case {
        const char* name;
        char s2;
        char s1;
        std::int64_t cost;
    } cases[] = {
        {"equal", 'A', 'A', 0},          {"N against N", 'N', 'N', 0x4000}, {"N against a base", 'N', 'C', 0x4000},
        {"R against A", 'R', 'A', 0x4000}, {"mismatch", 'A', 'C', 0xE000},    {"base against gap", 'A', '-', 0xE000},
        {"gap against gap", '-', '-', 0},
    };
    for (const Case& c : cases) {
        const auto code = [](char letter) { return letter == '-' ? BaseCode::kGap : Codes(std::string(1, letter))[0]; };
        const std::uint8_t s2[1] = {code(c.s2)};
        const std::uint8_t s1[1] = {code(c.s1)};
        EXPECT_EQ(OverlapCost::Cost(s2[0], s1[0]), c.cost) << c.name;
        EXPECT_EQ(OverlapCost::Cost(s1[0], s2[0]), c.cost) << c.name << " (symmetric)";
    }
}

TEST(AlignOverlapInBand, IdenticalThirtyMersScoreTenThousandAtOffsetZero)
{
    const auto s = Codes("ACGTTGCAAGGCTTACCGATGGATCCTAGC");
    ASSERT_EQ(s.size(), 30u);
    const BandAlignment band = AlignOverlapInBand(0, 100, s.data(), 30, s.data(), 30, 20);
    EXPECT_EQ(band.offset, 0);
    EXPECT_EQ(band.overlap, 30);
    EXPECT_EQ(band.score, 10000);
    EXPECT_EQ(band.gaps, 0);
    EXPECT_EQ(band.mismatches, 0);
}

TEST(AlignOverlapInBand, OneMismatchInOneHundredScores9993)
{
    const std::string a = RandomBases(100, 7);
    std::string b = a;
    b[50] = b[50] == 'A' ? 'C' : 'A';
    const auto s1 = Codes(a);
    const auto s2 = Codes(b);
    const BandAlignment band = AlignOverlapInBand(0, 100, s1.data(), 100, s2.data(), 100, 20);
    EXPECT_EQ(band.score, 9993);
    EXPECT_EQ(band.mismatches, 1);
    EXPECT_EQ(band.offset, 0);
    SetProjectMinMatchPercentage(85);
    EXPECT_TRUE(MeetsMinMatchPercentage(band.mismatches + band.gaps, band.overlap + band.gaps));
}

TEST(AlignOverlapInBand, AmbiguityAndGapCases)
{
    const std::string a = RandomBases(100, 8);
    {
        std::string b = a;
        b[40] = 'N';
        std::string c = a;
        c[40] = 'N';
        const auto s1 = Codes(c);
        const auto s2 = Codes(b);
        const BandAlignment band = AlignOverlapInBand(0, 100, s1.data(), 100, s2.data(), 100, 20);
        EXPECT_EQ(band.score, 9998) << "N against N costs two units";
    }
    {
        std::string b = a.substr(0, 60) + "G" + a.substr(60);
        const auto s1 = Codes(a);
        const auto s2 = Codes(b);
        const BandAlignment band = AlignOverlapInBand(0, 100, s1.data(), 100, s2.data(), 101, 20);
        EXPECT_EQ(band.gaps, 1) << "one inserted base in S2";
        EXPECT_EQ(band.offset, 0);
        EXPECT_EQ(band.mismatches, 0);
    }
    {
        // S2 starts 30 bases into S1.
        const auto s1 = Codes(a);
        const auto s2 = Codes(a.substr(30) + RandomBases(40, 9));
        const BandAlignment band = AlignOverlapInBand(30, 100, s1.data(), 100, s2.data(), 110, 20);
        EXPECT_EQ(band.offset, 30);
        EXPECT_EQ(band.overlap, 70);
        EXPECT_EQ(band.score, 10000);
    }
}

// Regression: the band's cost was a 32-bit integer, which wraps after about 37,000 mismatches,
// so long contig-against-contig overlaps could come out as near-perfect.
TEST(AlignOverlapInBand, CostOfLongOverlapsDoesNotWrap)
{
    const std::int32_t length = 80000;
    const std::vector<std::uint8_t> s1(length, 1);
    const std::vector<std::uint8_t> s2(length, 2);
    const BandAlignment band = AlignOverlapInBand(0, 0, s1.data(), length, s2.data(), length, 20);
    EXPECT_EQ(band.mismatches, length);
    EXPECT_EQ(band.score, 9300);
    EXPECT_FALSE(MeetsMinMatchPercentage(band.mismatches, band.overlap));
}

TEST(WordIndex, FindsTheDiagonalOfSharedWords)
{
    const std::string genome = RandomBases(600, 11);
    const auto s1 = Codes(genome.substr(0, 400));
    const auto s2 = Codes(genome.substr(250, 350));
    WordIndex index;
    ASSERT_EQ(index.Build(s1.data(), std::int32_t(s1.size()), &s1, false), 0);
    EXPECT_TRUE(index.IsIndexOf(&s1, false, std::int32_t(s1.size())));
    EXPECT_FALSE(index.IsIndexOf(&s1, true, std::int32_t(s1.size())));
    std::vector<std::int32_t> histogram;
    std::int32_t diagonal = 0;
    std::int32_t density = 0;
    ASSERT_EQ(index.FindDiagonal(s2.data(), std::int32_t(s2.size()), diagonal, density, histogram), 0);
    EXPECT_NEAR(diagonal, 250, 3);
    EXPECT_GT(density, 500);
    // The 150 shared bases hold 145 words; S1's last word (at L1 - 6) is never indexed.
    EXPECT_EQ(histogram[std::size_t(250 + s2.size() - 1)], 144) << "every shared word once, on its diagonal";
}

TEST(WordIndex, AmbiguousWordsAreNeverIndexed)
{
    const auto s1 = Codes(std::string(60, 'N'));
    const auto s2 = Codes(std::string(60, 'N'));
    WordIndex index;
    ASSERT_EQ(index.Build(s1.data(), 60, &s1, false), 0);
    std::vector<std::int32_t> histogram;
    std::int32_t diagonal = 0;
    std::int32_t density = 0;
    ASSERT_EQ(index.FindDiagonal(s2.data(), 60, diagonal, density, histogram), 0);
    EXPECT_EQ(diagonal, -1);
    EXPECT_EQ(density, 0);
    WordIndex empty;
    EXPECT_EQ(empty.FindDiagonal(s2.data(), 60, diagonal, density, histogram), -108);
}

TEST(CompareDirtyData, OrientationResults)
{
    SetProjectMinOverlap(20);
    SetProjectMinMatchPercentage(85);
    const std::string genome = RandomBases(900, 12);
    const auto s1 = Codes(genome.substr(100, 500));
    const auto s2 = Codes(genome.substr(0, 400));
    std::int32_t best = 0;
    PairOverlap result;
    ASSERT_TRUE(CompareDirtyData(s1.data(), 500, &s1, false, s2.data(), 400, best, result));
    EXPECT_EQ(result.score, 10000);
    EXPECT_EQ(result.offset1, 100) << "S1 starts 100 columns into S2";
    EXPECT_EQ(result.offset2, 0);
    EXPECT_EQ(result.alignedLength, 300);
    EXPECT_EQ(result.combinedLength, 600);
    EXPECT_FALSE(CompareDirtyData(s1.data(), 500, &s1, false, s2.data(), 400, best, result)) << "must beat strictly";

    const auto unrelated = Codes(RandomBases(400, 13));
    best = 0;
    EXPECT_FALSE(CompareDirtyData(s1.data(), 500, &s1, false, unrelated.data(), 400, best, result));
    const auto tooShort = Codes(genome.substr(100, 19));
    EXPECT_FALSE(CompareDirtyData(s1.data(), 500, &s1, false, tooShort.data(), 19, best, result));
    ReleaseWordIndex();
}

TEST(CompareDirtyData, CancelDuringTheIndexRaises10010)
{
    const auto s1 = Codes(RandomBases(3000, 14));
    ScopedCancel cancel;
    std::int32_t best = 0;
    PairOverlap result;
    try {
        (void)CompareDirtyData(s1.data(), 3000, &s1, false, s1.data(), 3000, best, result);
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10010);
    }
    EXPECT_FALSE(TheWordIndex().IsBuilt());
}

} // namespace
