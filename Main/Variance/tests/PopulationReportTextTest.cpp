// The population report's text cells: frequencies in single precision, group titles, variants and
// samples.
#include "Main/Variance/PopulationReportText.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Both tests build groups by hand, pass their addresses with a sample total to
// BuildPopulationGroupEntries, and check the cell texts of the entries by index, in the order the
// groups were passed.
TEST(PopulationReportText, FrequenciesInSinglePrecision)
{
    // The last three rows are rounding ties. 1/32 gives 3.125, exact in binary, and goes to the
    // even digit, 3.12. For 29.375 and 50.625 that rule would give 29.38 and 50.62, but 47/160 and
    // 81/160 are inexact in single precision and land beside the tie.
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
    const auto code = [](const char* letter) { return ContigTest::Encode(letter)[0]; };
    // Gap 1 after base 309 prints as 309.1, and the lower-case c prints as C.
    const CDifference variants[] = {{CPosition{73, 0, 0}, code("A"), code("G"), nullptr, nullptr},
                                    {CPosition{263, 0, 0}, code("A"), code("G"), nullptr, nullptr},
                                    {CPosition{309, 1, 0}, code(":"), code("C"), nullptr, nullptr},
                                    {CPosition{16519, 0, 0}, code("T"), code("c"), nullptr, nullptr}};
    PopulationGroup one{{"H1"}, {}};
    // The name "H3, b" holds the list's own separator and is joined unquoted, so the samples text
    // cannot be split back into names.
    PopulationGroup three{{"H2", "H3, b", "H4"}, {&variants[0], &variants[1], &variants[2], &variants[3]}};
    const auto entries = BuildPopulationGroupEntries({&one, &three}, 4);
    EXPECT_EQ(PopulationGroupTitle(entries[0]), "H1 - Like");
    EXPECT_EQ(PopulationGroupSamplesText(entries[0]), "H1");
    EXPECT_EQ(PopulationGroupVariantsText(entries[0]), "No Variants");
    EXPECT_EQ(PopulationGroupTitle(entries[1]), "H2 - Like");
    EXPECT_EQ(PopulationGroupSamplesText(entries[1]), "H2, H3, b, H4");
    EXPECT_EQ(PopulationGroupVariantsText(entries[1]), "73 G, 263 G, 309.1 C, 16519 C");
}

} // namespace
