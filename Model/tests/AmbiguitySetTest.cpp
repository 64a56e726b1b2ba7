// Base codes read from and written as IUPAC letters.
#include "Model/AmbiguitySet.h"
#include "Model/IUPAC.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HXModel::AmbiguitySet;
using HXModel::Base;
using HXModel::BaseCode;

// Checks the translation between letters and four-bit base codes in both directions, for single
// characters, whole texts and the letter tables behind them. A code is a set of bits, A 1, C 2, G
// 4 and T 8, so R (A or G) is 5 and N is 15. Reading alone cannot tell an unknown character from a
// real N, since both give 15, which is why isKnown is checked beside the code.
struct CharacterCase {
    char character;
    int code;
    bool known;
};

class CharacterReading : public testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterReading, GivesCodeAndKnownness)
{
    EXPECT_EQ(AmbiguitySet::getBaseCode(GetParam().character).value(), GetParam().code);
    EXPECT_EQ(AmbiguitySet::isKnown(GetParam().character), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterReading,
    testing::Values(CharacterCase{'r', 5, true}, CharacterCase{'R', 5, true}, CharacterCase{':', 0, true},
        CharacterCase{'-', 0, true}, CharacterCase{'n', 15, true}, CharacterCase{'N', 15, true},
        CharacterCase{'x', 15, false}, CharacterCase{'u', 15, false}, CharacterCase{'U', 15, false},
        CharacterCase{'.', 15, false}, CharacterCase{' ', 15, false}, CharacterCase{'7', 15, false},
        CharacterCase{'\xC0', 15, false}, CharacterCase{'t', 8, true}, CharacterCase{'b', 14, true},
        CharacterCase{'k', 12, true}),
    [](testing::TestParamInfo<CharacterCase> const& info) {
        // Test names may hold only letters, digits and underscores and must differ, so 'r' becomes
        // Lowerr, 'R' becomes UpperR and ':' becomes Byte58. The casts keep isalnum and isupper
        // defined for '\xC0', which can be negative as a plain char.
        char const c = info.param.character;
        if (std::isalnum(static_cast<unsigned char>(c)))
            return std::string(std::isupper(static_cast<unsigned char>(c)) ? "Upper" : "Lower") + c;
        return "Byte" + std::to_string(static_cast<unsigned char>(c));
    });

TEST(AmbiguitySet, EveryDisplayLetterReadsBackAsItsCode)
{
    for (unsigned code = 0; code < 16; ++code) {
        char const letter = AmbiguitySet::getDisplayCharFrom(BaseCode(code));
        // The position in this string is the code: index 9 is 1 + 8, A or T, which is W.
        EXPECT_EQ(letter, "-ACMGRSVTWYHKDBN"[code]);
        EXPECT_EQ(AmbiguitySet::getBaseCode(letter).value(), code) << letter;
    }
}

TEST(AmbiguitySet, ReadsTextsWithAndWithoutUnknownCharacters)
{
    auto values = [](std::vector<BaseCode> const& codes) {
        std::vector<int> result;
        for (BaseCode code : codes)
            result.push_back(code.value());
        return result;
    };
    // The flag decides whether the unknown x is dropped or kept as 15.
    EXPECT_EQ(values(AmbiguitySet::getBaseCodes("AxC", false)), (std::vector<int>{1, 2}));
    EXPECT_EQ(values(AmbiguitySet::getBaseCodes("AxC", true)), (std::vector<int>{1, 15, 2}));

    std::vector<Base> const bases = AmbiguitySet::getBaseListFromDisplayString("AxC");
    ASSERT_EQ(bases.size(), 3u);
    EXPECT_EQ(bases[1].code().value(), 15);
    for (Base const& base : bases) {
        EXPECT_EQ(base.confidence, 255);
        EXPECT_EQ(base.peakIndex, 0);
        // The upper four bits hold flags, and bases read from text start with none set.
        EXPECT_EQ(base.bitsByte() & 0xF0, 0);
    }
}

TEST(AmbiguitySet, DisplayLetterIgnoresFlagBits)
{
    EXPECT_EQ(AmbiguitySet::getDisplayCharFrom(BaseCode(9)), 'W');
    // The low half of 0xE9 is 9, and the flags in the upper half must not change the letter.
    EXPECT_EQ(AmbiguitySet::getDisplayCharFrom(Base(0, 30, 0xE9)), 'W');
}

TEST(IUPACTables, LowerCaseAndRnaTablesReplaceOnlyWhatTheySay)
{
    auto text = [](IUPAC::CharFromFnc const& table) { return std::string(table.begin(), table.end()); };
    EXPECT_EQ(text(IUPAC::dnaUpperCharFromFnc()), "-ACMGRSVTWYHKDBN");
    EXPECT_EQ(text(IUPAC::dnaLowerCharFromFnc()), "-acmgrsvtwyhkdbn");
    // RNA differs from DNA only at index 8, where U takes the place of T.
    EXPECT_EQ(text(IUPAC::rnaUpperCharFromFnc()), "-ACMGRSVUWYHKDBN");
    EXPECT_EQ(text(IUPAC::rnaLowerCharFromFnc()), "-acmgrsvuwyhkdbn");
}

} // namespace
