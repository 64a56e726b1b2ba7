// The plurality decision on columns given as the letters seen, gaps as '-'.
#include "Model/ConsensusByPlurality.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HXModel::ConsensusByPlurality;

// The place of a letter in the string is its code, one bit per base, so S at index 6 stands for C
// (2) and G (4) together.
std::uint8_t codeOf(char letter)
{
    std::string const letters = "-ACMGRSVTWYHKDBN";
    return static_cast<std::uint8_t>(letters.find(letter));
}

ConsensusByPlurality::ItemWithOutFlags itemOf(std::string const& column)
{
    ConsensusByPlurality::ItemWithOutFlags item;
    for (char letter : column)
        item.accumulate(codeOf(letter));
    return item;
}

struct PluralityCase {
    char const* name;
    char const* column;
    char expected;
};

class PluralityItem : public testing::TestWithParam<PluralityCase> {};

TEST_P(PluralityItem, DecidesTheColumnCode)
{
    EXPECT_EQ(itemOf(GetParam().column).baseCodeData(), codeOf(GetParam().expected));
}

// Bases that share the top count are joined by OR: "AAACCC--" counts A 3, C 3 and gap 2, giving 1
// | 2 = 3, which is M. In "ACCGG" the two Cs displace the single A, then G ties with C and yields
// S. A gap needs a strictly higher count than the best base to win, so "AA--" stays A.
INSTANTIATE_TEST_SUITE_P(Columns, PluralityItem,
    testing::Values(
        PluralityCase{"Nothing", "", '-'},
        PluralityCase{"OnlyGaps", "---", '-'},
        PluralityCase{"SingleBase", "T", 'T'},
        PluralityCase{"Majority", "GGA", 'G'},
        PluralityCase{"TieBetweenTwoBases", "AAACCC--", 'M'},
        PluralityCase{"TieBetweenAllFour", "ACGT", 'N'},
        PluralityCase{"TieOfLaterBasesReplacesEarlierBest", "ACCGG", 'S'},
        PluralityCase{"GapsOutnumberBases", "AA---", '-'},
        PluralityCase{"GapTiedWithBasesLosesToThem", "AA--", 'A'},
        PluralityCase{"AmbiguityCountsForEachBase", "RRA", 'A'},
        PluralityCase{"NCountsForAllFour", "N", 'N'},
        PluralityCase{"OneAOneCThreeGaps", "AC---", '-'},
        PluralityCase{"TwoAndTwo", "AAGG", 'R'}),
    [](testing::TestParamInfo<PluralityCase> const& info) { return std::string(info.param.name); });

TEST(PluralityItemWithOutFlags, CountsInTheOrderACGTGap)
{
    // An ambiguity adds one to the count of each base it names. A is counted by R, R, A and N,
    // which makes 4; G by R, R and N, which makes 3; C and T by N alone.
    auto const item = itemOf("RRA-N");
    EXPECT_EQ(item.counts, (std::array<std::uint32_t, 5>{4, 1, 3, 1, 1}));
    EXPECT_EQ(ConsensusByPlurality::ItemWithOutFlags{}.counts, (std::array<std::uint32_t, 5>{}));
}

TEST(PluralityItemWithOutFlags, HighFlagBitsOfABaseDoNotCountAsBases)
{
    ConsensusByPlurality::ItemWithOutFlags item;
    // The low four bits of 0xE0 are zero, so the byte counts as one gap whatever its flags say.
    item.accumulate(0xE0); // a gap with its edited and consensus flags set
    EXPECT_EQ(item.counts, (std::array<std::uint32_t, 5>{0, 0, 0, 0, 1}));
}

TEST(PluralityItemWithOutFlags, ComparesUnsignedCountsAboveTwoToThe31)
{
    ConsensusByPlurality::ItemWithOutFlags item;
    // Read as signed 32-bit numbers, 0x80000000 would be negative and lose to 0x7FFFFFFF. Here the
    // gap leads A by one and gives code 0; lowered to an equal count below, it loses to A, code 1.
    item.counts = {0x80000000u, 0x7FFFFFFFu, 0, 0, 0x80000001u};
    EXPECT_EQ(item.baseCodeData(), 0);
    item.counts[ConsensusByPlurality::ItemWithOutFlags::Gap] = 0x80000000u;
    EXPECT_EQ(item.baseCodeData(), 1);
}

} // namespace
