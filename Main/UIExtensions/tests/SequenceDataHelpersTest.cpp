// Naming sequences from their headers, the batch revert-ends defaults and the base shuffle.
#include "Main/UIExtensions/SequenceDataHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Feeds headers through NameAndNotesFromHeader as a table of cases, then checks the default batch
// settings and the base shuffle. Each case holds the inputs and the expected name and notes, and
// its own name becomes part of the test's name. The shuffle is random, so its result is judged by
// its content and not by a fixed order.
struct HeaderCase {
    const char* name;
    std::int32_t format;
    std::string header;
    std::int32_t number;
    bool useFileName;
    std::string expectedName;
    std::string expectedNotes;
    bool hasNotes;
};

class HeaderNames : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderNames, NameAndNotes)
{
    const HeaderCase& c = GetParam();
    const SequenceNameAndNotes result = NameAndNotesFromHeader("sample.fa", c.format, c.header, c.number, c.useFileName);
    EXPECT_EQ(result.name, c.expectedName);
    EXPECT_EQ(result.notes, c.expectedNotes);
    EXPECT_EQ(result.hasNotes, c.hasNotes);
}

// In format 8 the first blank ends the name and the rest becomes notes; a comma right before that
// blank is dropped, but one before a letter stays. The file name is used only for sequence number
// 1. Format 3 has no notes: a repeated blank or tab shrinks to one, blanks at the end go, and 300
// characters are cut to 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderNames,
    testing::Values(HeaderCase{"SpaceStartsNotes", 8, "seq1 Homo sapiens clone 5", 2, false, "seq1",
                               "Homo sapiens clone 5", true},
                    HeaderCase{"CommaAndSpace", 8, "seq1, clone 5", 2, false, "seq1", "clone 5", true},
                    HeaderCase{"CommaAndLetter", 8, "seq1,clone5", 2, false, "seq1,clone5", "", false},
                    HeaderCase{"FirstNamedAfterFile", 8, "seq1 x", 1, true, "sample.fa", "x", true},
                    HeaderCase{"SecondKeepsHeader", 8, "seq2 x", 2, true, "seq2", "x", true},
                    HeaderCase{"OtherFormatsKeepWhole", 3, "name  with\t\tgaps  ", 1, false, "name with\tgaps", "",
                               false},
                    HeaderCase{"LongHeaderCut", 3, std::string(300, 'L'), 1, false, std::string(255, 'L'), "",
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchRevertEnds, Defaults)
{
    const BatchRevertEndsSettings settings;
    EXPECT_EQ(settings.fivePrimeEnabled, 1);
    EXPECT_EQ(settings.fivePrimeSize, 10);
    EXPECT_EQ(settings.threePrimeEnabled, 1);
    EXPECT_EQ(settings.threePrimeSize, 10);
    // The keys are found by position, so their order matters.
    EXPECT_STREQ(kBatchRevertKeys[3], "BatchRevertThreePrimeEndSize");
}

TEST(BaseShuffle, PermutesTheNonZeroCodes)
{
    EXPECT_TRUE(ShuffledBaseCodes(nullptr, nullptr).empty());
    // Only the low four bits hold the base, and they are zero in all three bytes (16 is 0x10), so
    // nothing is left to shuffle.
    const std::uint8_t gaps[] = {16, 0, 0x30};
    EXPECT_TRUE(ShuffledBaseCodes(gaps, gaps + 3).empty());

    std::vector<std::uint8_t> bases;
    // The codes cycle through 1, 2, 4 and 24. The last is 8 with bit 16 set, which the shuffle
    // must strip, leaving 50 each of 1, 2, 4 and 8.
    for (int i = 0; i < 200; ++i)
        bases.push_back(std::uint8_t((i % 4 == 3 ? 16 : 0) | (1 << (i % 4))));
    std::vector<std::uint8_t> shuffled = ShuffledBaseCodes(bases.data(), bases.data() + bases.size());
    std::vector<std::uint8_t> expected;
    for (std::uint8_t b : bases)
        if (b & 0x0F)
            expected.push_back(b & 0x0F);
    // This has to come before the sorting, which removes the difference in order.
    EXPECT_NE(shuffled, expected); // 200 codes staying in order is beyond chance
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(expected.begin(), expected.end());
    // Equal once sorted means that no code was lost, added or changed.
    EXPECT_EQ(shuffled, expected);
}

} // namespace
