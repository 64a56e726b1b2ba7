// The inclusivity summary of columns given as the letters seen, gaps as '-'.
#include "Model/ConsensusByInclusivity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HXModel::ConsensusByInclusivity;

// The index in this string is the four-bit code: A is 1, C 2, G 4 and T 8, and an ambiguity is the
// OR of its bases, so M at index 3 is A|C. Reordering the string would change the codes.
std::uint8_t codeOf(char letter)
{
    std::string const letters = "-ACMGRSVTWYHKDBN";
    return static_cast<std::uint8_t>(letters.find(letter));
}

struct InclusivityCase {
    char const* name;
    char const* column;
    std::uint8_t expectedByte;
};

class InclusivityItem : public testing::TestWithParam<InclusivityCase> {};

TEST_P(InclusivityItem, KeepsIntersectionHighAndUnionLow)
{
    ConsensusByInclusivity::Item item;
    // Accumulating narrows the high nibble and widens the low one. For "AR", codes 1 and 5 give 1
    // & 5 = 1 and 1 | 5 = 5, hence 0x15.
    for (char letter : std::string(GetParam().column))
        item.accumulate(codeOf(letter));
    EXPECT_EQ(item.nibbleInterUnion.value, GetParam().expectedByte);
}

// An empty column keeps the start value, intersection 15 and union 0. A single gap clears the
// intersection for good, so "-T" ends as 0x08.
INSTANTIATE_TEST_SUITE_P(Columns, InclusivityItem,
    testing::Values(
        InclusivityCase{"Nothing", "", 0xF0},
        InclusivityCase{"OnlyGaps", "--", 0x00},
        InclusivityCase{"SingleBase", "A", 0x11},
        InclusivityCase{"BaseAndItsAmbiguity", "AR", 0x15},
        InclusivityCase{"TwoBasesAndAGap", "AG-", 0x05},
        InclusivityCase{"DisjointBases", "AC", 0x03},
        InclusivityCase{"AmbiguitiesSharingABase", "MR", 0x17},
        InclusivityCase{"GapFirstThenBase", "-T", 0x08}),
    [](testing::TestParamInfo<InclusivityCase> const& info) { return std::string(info.param.name); });

TEST(InclusivityItemByte, ReadsOnlyTheCodeBitsOfABasesBitsByte)
{
    ConsensusByInclusivity::Item item;
    // The byte is 0x24. Its low four bits hold code 4, and bit 0x20 must not reach either nibble.
    item.accumulate(0x20 | 0x04); // an edited G
    EXPECT_EQ(item.nibbleInterUnion.value, 0x44);
    EXPECT_EQ(item.nibbleInterUnion.intersectionCode(), 4);
    EXPECT_EQ(item.nibbleInterUnion.unionCode(), 4);
}

} // namespace
