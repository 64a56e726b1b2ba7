// Shuffled copies, base composition counts and the population report's text cells.
#include "Main/Assembly/BaseComposition.h"
#include "Main/Assembly/PopulationReportText.h"

#include "AssemblyTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace AssemblyTest;

namespace {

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

    SetShuffleSeed(3);
    const auto again = MakeShuffledCopy(*source);
    EXPECT_EQ(again->GetData()->GetKeptBases(), copy->GetData()->GetKeptBases()) << "same seed, same order";
    EXPECT_EQ(ShuffledName(std::string(250, 'n')), std::string(242, 'n') + " - Shuffle 1");
}

TEST(BaseComposition, CountsAndFrequencies)
{
    BaseComposition counts;
    counts.CountPair(1, 15);
    EXPECT_EQ(counts.counts[0], 1) << "A counted";
    EXPECT_EQ(std::count(counts.counts.begin() + 5, counts.counts.end(), 0), 80) << "no dinucleotide with N";
    EXPECT_EQ(BaseComposition::PairFrequency(counts, "AC").percentage, 0.0) << "nothing counted, 0 percent";

    counts.CountPair(1, 2);
    counts.CountPair(1, 2);
    counts.CountPair(2, 1);
    const NamedFrequency ac = BaseComposition::PairFrequency(counts, "AC");
    EXPECT_EQ(ac.count, 2);
    EXPECT_NEAR(ac.percentage, 66.6667, 1e-3);
    EXPECT_EQ(BaseComposition::PairFrequency(counts, "xC").count, 2) << "another letter counts as A";
    EXPECT_EQ(BaseComposition::PairFrequency(counts, "Ac").count, 0) << "lower case c counts as A: AA";

    counts.CountTriple(8, 8, 4);
    EXPECT_EQ(BaseComposition::TripleFrequency(counts, "TTG").count, 1);
    EXPECT_EQ(BaseComposition::TripleFrequency(counts, "TTG").percentage, 100.0);
    counts.CountBase(16);
    counts.CountBase(5);
    EXPECT_EQ(counts.counts[4], 1) << "R counts as other, a gap as nothing";
}

TEST(PopulationReportText, FrequenciesInSinglePrecision)
{
    struct Case {
        std::size_t samples;
        std::int32_t total;
        const char* text;
    } cases[] = {{3, 3, "100.00"}, {1, 3, "33.33"}, {2, 3, "66.67"}, {1, 8, "12.50"},
                 {1, 32, "3.12"},  {47, 160, "29.37"}, {81, 160, "50.63"}};
    for (const Case& c : cases) {
        PopulationGroup group;
        for (std::size_t i = 0; i < c.samples; ++i)
            group.sampleNames.push_back("s" + std::to_string(i));
        const auto entries = BuildPopulationGroupEntries({&group}, c.total);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(PopulationGroupFrequencyText(entries[0]), c.text) << c.samples << " of " << c.total;
    }
    EXPECT_TRUE(BuildPopulationGroupEntries({}, 5).empty());
}

TEST(PopulationReportText, TitleVariantsAndSamples)
{
    PopulationGroup one{{"H1"}, {}};
    PopulationGroup three{{"H2", "H3, b", "H4"}, {{73, 'G'}, {263, 'G'}, {310, 'C'}}};
    const auto entries = BuildPopulationGroupEntries({&one, &three}, 4);
    EXPECT_EQ(PopulationGroupTitle(entries[0]), "H1 - Like");
    EXPECT_EQ(PopulationGroupSamplesText(entries[0]), "H1");
    EXPECT_EQ(PopulationGroupVariantsText(entries[0]), "No Variants");
    EXPECT_EQ(PopulationGroupTitle(entries[1]), "H2 - Like");
    EXPECT_EQ(PopulationGroupSamplesText(entries[1]), "H2, H3, b, H4");
    EXPECT_EQ(PopulationGroupVariantsText(entries[1]), "73 G, 263 G, 310 C");
}

} // namespace
