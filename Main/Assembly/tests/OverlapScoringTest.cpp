// The overlap scoring's own cases: costs, the word index and diagonal finder, the band alignment
// and the Dirty Data comparison of one orientation.
#include "Main/Assembly/OverlapScoring.h"

#include "AssemblyTestSupport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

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

// Why a 99 %-identical repeat copy collapses: the match test counts the whole overlap,
// so two reads from the two copies, each running past its copy into unrelated sequence, still pass
// 85 % while the unrelated part is small beside the repeat; the score then rivals a true overlap
// with a few read errors. S1 ends with the repeat and a tail; S2 starts with the other copy (one
// base in a hundred changed) and goes on elsewhere. The overlap is accepted by the rule itself, not
// by a fault, until the unrelated tail outweighs what the repeat holds above 85 %.
TEST(CompareDirtyData, RepeatCopiesOverlapWhileTheirUnrelatedPartIsSmall)
{
    SetProjectMinOverlap(20);
    SetProjectMinMatchPercentage(85);
    const std::string repeat = RandomBases(400, 39);
    std::string copy = repeat;
    for (std::size_t i = 50; i < copy.size(); i += 100)
        copy[i] = copy[i] == 'A' ? 'C' : 'A';
    const std::string s2Letters = copy + RandomBases(300, 40);
    const auto s2 = Codes(s2Letters);
    struct Case {
        const char* name;
        std::size_t tail;
        bool accepted;
    };
    for (const Case& c : {Case {"repeat only", 0, true}, Case {"tail of 40", 40, true},
                          Case {"tail of 250", 250, false}}) {
        SCOPED_TRACE(c.name);
        const std::string s1Letters = RandomBases(300, 41) + repeat + RandomBases(c.tail, 42);
        const auto s1 = Codes(s1Letters);
        std::int32_t best = 0;
        PairOverlap result;
        const bool accepted = CompareDirtyData(s1.data(), std::int32_t(s1.size()), &s1, false, s2.data(),
                                               std::int32_t(s2.size()), best, result);
        ReleaseWordIndex();
        EXPECT_EQ(accepted, c.accepted) << "score " << result.score << ", mismatches " << result.mismatches
                                        << ", gaps " << result.gaps << ", aligned " << result.alignedLength;
        if (accepted) {
            EXPECT_EQ(result.offset2, 300) << "S2 starts where the repeat starts in S1";
            EXPECT_GE(result.alignedLength, int(400 + c.tail));
            EXPECT_GE(result.score, 9800) << "as high as a true overlap of reads with errors";
        }
    }
}

// Sanger-like reads with errors at `edgeRate` within 60 bases of an end and `middleRate` elsewhere;
// of them 10 % N, 15 % a lost base, 15 % an extra one, the rest another base. The lost and extra
// bases shift the diagonal of the words that follow them.
std::vector<SimulatedRead> ReadsWithIndels(const std::string& genome, std::size_t count, unsigned seed, double edgeRate,
                                           double middleRate)
{
    std::mt19937 random(seed);
    const auto chance = [&] { return double(random() % 100000) / 100000.0; };
    std::vector<SimulatedRead> reads;
    for (std::size_t r = 0; r < count; ++r) {
        SimulatedRead read;
        read.length = std::min(500 + int(random() % 401), int(genome.size()));
        read.start = int(random() % unsigned(int(genome.size()) - read.length + 1));
        const std::string truth = genome.substr(std::size_t(read.start), std::size_t(read.length));
        for (int i = 0; i < read.length; ++i) {
            const int edge = std::min(i, read.length - 1 - i);
            if (chance() >= (edge < 60 ? edgeRate : middleRate)) {
                read.bases.push_back(truth[std::size_t(i)]);
                continue;
            }
            const double roll = chance();
            if (roll < 0.1)
                read.bases.push_back('N');
            else if (roll < 0.7)
                read.bases.push_back("ACGT"[random() % 4]);
            else if (roll < 0.85)
                continue;
            else
                read.bases += std::string(1, truth[std::size_t(i)]) + "ACGT"[random() % 4];
        }
        read.name = "read" + std::to_string(1000 + r);
        reads.push_back(read);
    }
    return reads;
}

// The density test on true overlaps: every pair of reads whose true overlap reaches the minimum
// overlap and passes the match test when aligned on its true diagonal is accepted, at the default
// minimum overlap and at a large one. Regression: the density (word hits per 1000 positions) was
// compared with the minimum overlap itself, so at 500 true overlaps whose reads lost or gained a
// base, which moves the later words to another diagonal, fell below it and were never aligned.
TEST(CompareDirtyData, TrueOverlapsPassTheDensityTestAtEveryMinimumOverlap)
{
    const std::string genome = SampleReference();
    // Poor reads, 5 % errors (8 % near the ends): pairs of them still pass a match of 85 %, but
    // lose half their shared words.
    const std::vector<SimulatedRead> reads = ReadsWithIndels(genome, 45, 39, 0.08, 0.05);
    std::vector<std::vector<std::uint8_t>> codes;
    for (const SimulatedRead& read : reads)
        codes.push_back(Codes(read.bases));
    SetProjectMinMatchPercentage(85);
    for (const std::int32_t minimum : {20, 500}) {
        SetProjectMinOverlap(std::int16_t(minimum));
        std::int32_t checked = 0;
        std::int32_t rejected = 0;
        std::int32_t belowMinimumAsRate = 0; // what comparing the rate with the length lost
        for (std::size_t i = 0; i < reads.size(); ++i)
            for (std::size_t j = i + 1; j < reads.size(); ++j) {
                const SimulatedRead& a = reads[i];
                const SimulatedRead& b = reads[j];
                const std::int32_t overlap =
                    std::min(a.start + a.length, b.start + b.length) - std::max(a.start, b.start);
                if (overlap < minimum)
                    continue;
                const auto& s1 = codes[i];
                const auto& s2 = codes[j];
                const BandAlignment truth = AlignOverlapInBand(b.start - a.start, 40, s1.data(), std::int32_t(s1.size()),
                                                               s2.data(), std::int32_t(s2.size()), minimum);
                if (truth.score == 0 || !MeetsMinMatchPercentage(truth.gaps + truth.mismatches, truth.gaps + truth.overlap))
                    continue;
                ++checked;
                PairDiagonal found;
                ASSERT_TRUE(FindPairDiagonal(s1.data(), std::int32_t(s1.size()), &s1, false, s2.data(),
                                             std::int32_t(s2.size()), found));
                belowMinimumAsRate += found.density < minimum ? 1 : 0;
                std::int32_t best = 0;
                PairOverlap result;
                BandAlignment aligned;
                if (!AcceptDirtyOverlap(found, s1.data(), std::int32_t(s1.size()), s2.data(), std::int32_t(s2.size()),
                                        best, result, &aligned)) {
                    ++rejected;
                    ADD_FAILURE() << a.name << " and " << b.name << ": overlap " << overlap << ", density "
                                  << found.density;
                    continue;
                }
                EXPECT_NEAR(aligned.offset, truth.offset, 40) << a.name << " " << b.name;
            }
        std::printf("minimum overlap %d: %d true overlaps, %d rejected; %d below the minimum read as a rate\n",
                    minimum, checked, rejected, belowMinimumAsRate);
        EXPECT_GT(checked, 20) << minimum;
        if (minimum == 500) {
            EXPECT_GT(belowMinimumAsRate, 0) << "the reads no longer show what the old rule lost";
        }
    }
    SetProjectMinOverlap(20);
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
