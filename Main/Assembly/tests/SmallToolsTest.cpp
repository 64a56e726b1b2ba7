// Shuffled copies and base composition counts.
#include "Main/Assembly/BaseComposition.h"

#include "AssemblyTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace AssemblyTest;

namespace {

// The order is random, so the bases are compared after sorting: nine positions less the gap (code
// 16) leave eight, two of each base.
TEST(MakeShuffledCopy, KeepsTheBasesWithoutGaps)
{
    SetShuffleSeed(3);
    auto source = FragmentItem("source", "ACGT");
    // Nine positions: ACGT, a gap, ACGT.
    const std::vector<std::uint8_t> codes{1, 2, 4, 8, 16, 1, 2, 4, 8};
    source->GetData()->SetLength(9, false);
    (void)source->WriteBases(codes.data(), 0, 9, false);
    auto copy = MakeShuffledCopy(*source);
    std::vector<std::uint8_t> bases = copy->GetData()->GetKeptBases();
    ASSERT_EQ(bases.size(), 8u);
    std::sort(bases.begin(), bases.end());
    EXPECT_EQ(bases, (std::vector<std::uint8_t>{1, 1, 2, 2, 4, 4, 8, 8}));
    EXPECT_EQ(copy->GetName(), "source - Shuffle 1");
    EXPECT_EQ(copy->GetData()->GetNotes(), "Shuffle of source");

    // Setting the seed again restarts the random sequence, so the second shuffle must repeat the
    // first.
    SetShuffleSeed(3);
    const auto again = MakeShuffledCopy(*source);
    EXPECT_EQ(again->GetData()->GetKeptBases(), copy->GetData()->GetKeptBases()) << "same seed, same order";
    // A long name is cut to make room for the suffix: 242 letters plus the 12 characters of " -
    // Shuffle 1" make 254.
    EXPECT_EQ(ShuffledName(std::string(250, 'n')), std::string(242, 'n') + " - Shuffle 1");
}

TEST(BaseComposition, CountsAndFrequencies)
{
    BaseComposition counts;
    // Only the first base of a pair goes into the single-base counts; the N (15) appears neither
    // there nor in the 80 slots for 16 pairs and 64 triples.
    counts.CountPair(1, 15);
    EXPECT_EQ(counts.counts[0], 1) << "A counted";
    EXPECT_EQ(std::count(counts.counts.begin() + 5, counts.counts.end(), 0), 80) << "no dinucleotide with N";
    EXPECT_EQ(BaseComposition::PairFrequency(counts, "AC").percentage, 0.0) << "nothing counted, 0 percent";

    counts.CountPair(1, 2);
    counts.CountPair(1, 2);
    counts.CountPair(2, 1);
    // AC is two of three counted pairs, 66.67 percent; the pair with N is not in the total.
    const NamedFrequency ac = BaseComposition::PairFrequency(counts, "AC");
    EXPECT_EQ(ac.count, 2);
    EXPECT_NEAR(ac.percentage, 66.6667, 1e-3);
    EXPECT_EQ(BaseComposition::PairFrequency(counts, "xC").count, 2) << "another letter counts as A";
    EXPECT_EQ(BaseComposition::PairFrequency(counts, "Ac").count, 0) << "lower case c counts as A: AA";

    counts.CountTriple(8, 8, 4);
    EXPECT_EQ(BaseComposition::TripleFrequency(counts, "TTG").count, 1);
    EXPECT_EQ(BaseComposition::TripleFrequency(counts, "TTG").percentage, 100.0);
    // Code 5 is A or G (1 + 4), which goes to slot 4.
    counts.CountBase(16);
    counts.CountBase(5);
    EXPECT_EQ(counts.counts[4], 1) << "R counts as other, a gap as nothing";
}

} // namespace
