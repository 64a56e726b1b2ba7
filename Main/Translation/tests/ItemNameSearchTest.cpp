// Which item a typed name finds: the four passes from exact to prefix, tried in that order over
// every name before the next pass, and a start after the current selection.
#include "Main/Translation/ItemNameSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One search: it begins at index first, and found is an index into the whole list, or -1 for no
// match. With {"frag", "frag", "other"} and first 1 the answer is 1, not 0. A first equal to the
// number of names is allowed and finds nothing.
struct FindCase {
    const char* name;
    std::vector<std::string> names;
    std::size_t first;
    const char* text;
    std::int32_t found;
};

class FindByName : public testing::TestWithParam<FindCase> {};

// A better pass wins over an earlier place in the list. For "ab" in {"abc", "AB"}, index 0 matches
// just as a prefix, while "AB" equals the text apart from case, so the answer is 1.
TEST_P(FindByName, FindsTheNameOfTheEarliestPass)
{
    const FindCase& c = GetParam();
    EXPECT_EQ(ItemSearch::FindNameByPasses(c.names, c.first, c.text), c.found);
}

// "\x8E" is e with an acute accent in Mac OS Roman.
INSTANTIATE_TEST_SUITE_P(Passes, FindByName,
    testing::Values(FindCase{"ExactBeforeCaseIgnored", {"Abc", "abc"}, 0, "abc", 1},
                    FindCase{"CaseIgnoredBeforePrefix", {"abc", "AB"}, 0, "ab", 1},
                    FindCase{"AccentIgnoredBeforeCaseIgnored", {"CAFE", "caf\x8E", "cafe"}, 0, "cafe", 2},
                    FindCase{"AccentIgnoredWithCase", {"CAFE", "caf\x8E"}, 0, "cafe", 1},
                    FindCase{"PrefixOfALongerName", {"read12", "other"}, 0, "READ", 0},
                    FindCase{"NothingBeginsWithIt", {"abc", "def"}, 0, "xyz", -1},
                    FindCase{"ALongerTextIsNoPrefix", {"ab"}, 0, "abc", -1},
                    FindCase{"EmptyTextFindsTheFirstNamedItem", {"", "first", "second"}, 0, "", 0},
                    FindCase{"SearchStartsAfterTheSelection", {"frag", "frag", "other"}, 1, "frag", 1},
                    FindCase{"NothingAfterTheLastPosition", {"frag", "other"}, 2, "frag", -1}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(NameMatchPass, NamesAndTextsAreCutTo255Characters)
{
    const std::string longName(300, 'a');
    EXPECT_EQ(ItemSearch::NameMatchPass(longName, std::string(255, 'a')), 1);
    // Both sides are cut to 255 letters and then differ in case alone, which is pass 3. If the
    // name alone were cut, the text of 256 would be longer than it and could not match.
    EXPECT_EQ(ItemSearch::NameMatchPass(longName, std::string(256, 'A')), 3);
}

} // namespace

namespace {

// Base codes: the nucleotide bits and the gap code.
constexpr std::uint8_t A = 1, C = 2, G = 4, T = 8, R = A | G, N = 15, Gap = 16;

// The pattern may match at any offset in bases. The criterion shares its number range with the
// name criteria, so a value that is not meant for bases can be passed in and has to give false.
struct BaseCase {
    const char* name;
    std::vector<std::uint8_t> bases;
    std::vector<std::uint8_t> pattern;
    long criterion;
    bool found;
};

class BasePattern : public testing::TestWithParam<BaseCase> {};

TEST_P(BasePattern, MatchesByTheCriterion)
{
    const BaseCase& c = GetParam();
    EXPECT_EQ(ItemSearch::BasesContainPattern(c.bases, c.pattern, c.criterion), c.found);
}

// By pattern, the bits of a sequence base must lie within those of the pattern base: G (4) fits R
// (5), but N (15) does not, nor does a gap (16) fit N. Sharing needs one common bit, and 15 and 5
// have two. Typed codes must be equal, so N finds N but not A.
INSTANTIATE_TEST_SUITE_P(Criteria, BasePattern,
    testing::Values(BaseCase{"PatternAmbiguityCoversABase", {T, A, C, G, T}, {A, C, R}, ItemSearch::kBasesByPattern, true},
                    BaseCase{"AnNInTheSequenceIsNoPatternBase", {T, A, C, N, T}, {A, C, R}, ItemSearch::kBasesByPattern, false},
                    BaseCase{"AnNInTheSequenceSharesWithAnything", {T, A, C, N, T}, {A, C, R}, ItemSearch::kBasesSharingAny, true},
                    BaseCase{"SharingFindsAcgToo", {T, A, C, G, T}, {A, C, R}, ItemSearch::kBasesSharingAny, true},
                    BaseCase{"ATypedNMatchesOnlyN", {A, C, G}, {N}, ItemSearch::kBasesTyped, false},
                    BaseCase{"ATypedNFindsAnN", {A, N, G}, {N}, ItemSearch::kBasesTyped, true},
                    BaseCase{"AGapMatchesNoPattern", {A, Gap, G}, {A, N, G}, ItemSearch::kBasesByPattern, false},
                    BaseCase{"AnEmptyPatternAlwaysPasses", {}, {}, ItemSearch::kBasesByPattern, true},
                    BaseCase{"ALongerPatternNeverPasses", {A, C}, {A, C, G}, ItemSearch::kBasesSharingAny, false},
                    BaseCase{"OtherCriteriaMatchNothing", {A, C, G}, {A}, ItemSearch::kNameIgnoringCase, false}),
    [](const testing::TestParamInfo<BaseCase>& info) { return std::string(info.param.name); });

TEST(FieldContains, CaseFoldsOnlyAsciiLettersAndEmptyFieldsNeverMatch)
{
    // Empty text is found in a field that has content, yet not in an empty field. The byte \x8E
    // matches itself but is not folded to E, even when case is ignored.
    const struct {
        const char* field;
        const char* text;
        bool ignoreCase;
        bool found;
    } cases[] = {{"Frag1", "frag", true, true},  {"Frag1", "frag", false, false}, {"frag2", "frag", false, true},
                 {"", "", true, false},          {"other", "", true, true},       {"ab", "abc", true, false},
                 {"caf\x8E", "CAF\x8E", true, true}, {"caf\x8E", "CAFE", true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemSearch::FieldContains(c.field, c.text, c.ignoreCase), c.found) << c.field << " / " << c.text;
}

} // namespace

// Type-to-select: which name a typed prefix selects in the list (the first) and in the icon view
// (an exact length or an earlier-sorting name wins over the first).
TEST(TypeToSelect, ChoosesByPrefixWithCaseAndMarks)
{
    // Unlike the search by passes, case and accents count here. For "ab" in {"abz", "ab", "abc"}
    // the list takes index 0 and the icon view index 1, whose length is exact. With no exact
    // length, the icon view picks "abx1", which sorts before "aby" and "abz".
    const struct {
        const char* name;
        std::vector<std::string> names;
        const char* prefix;
        bool icons;
        std::int32_t chosen;
    } cases[] = {
        {"list takes the first", {"abz", "ab", "abc"}, "ab", false, 0},
        {"icons take the exact length", {"abz", "ab", "abc"}, "ab", true, 1},
        {"icons take the earlier sorting", {"abz", "aby", "abx1"}, "ab", true, 2},
        {"case counts", {"ab1", "AB2"}, "AB", false, 1},
        {"upper case finds no lower", {"abc", "abd"}, "AB", true, -1},
        {"marks count", {"caf\x8E", "cafe"}, "cafe", false, 1},
        {"shorter names never", {"a", "b"}, "ab", false, -1},
        {"empty prefix selects nothing", {"a"}, "", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemSearch::TypeToSelectChoice(c.names, c.prefix, c.icons), c.chosen) << c.name;
}

TEST(TypeToSelect, ThePrefixGrowsWithinTwoDoubleClicksAndStopsAt63)
{
    // One object gets all the keys, so each step depends on the text and time left by the one
    // before; keep the times rising.
    ItemSearch::TypedPrefix typed;
    constexpr std::uint32_t dbl = 30;
    EXPECT_TRUE(typed.Feed('a', 1000, dbl));
    EXPECT_TRUE(typed.Feed('b', 1000 + 2 * dbl, dbl)) << "exactly two intervals still continue";
    EXPECT_EQ(typed.Text(), "ab");
    // The last key came at 1060 and this one comes at 1121: 61 ticks, one more than the 60
    // allowed.
    EXPECT_TRUE(typed.Feed('c', 1000 + 4 * dbl + 1, dbl));
    EXPECT_EQ(typed.Text(), "c") << "a longer pause starts anew";
    EXPECT_FALSE(typed.Feed(8, 1000 + 4 * dbl + 2, dbl)) << "backspace empties it";
    EXPECT_FALSE(typed.Feed(8, 1000 + 4 * dbl + 3, dbl)) << "and does nothing more";
    EXPECT_TRUE(typed.Feed('x', 2000, dbl));
    // This comes one tick after 'x', so the key itself empties the text, not a pause.
    EXPECT_FALSE(typed.Feed(13, 2001, dbl));
    EXPECT_EQ(typed.Text(), "") << "Return empties it";
    // The keys span 69 ticks, more than the 60 allowed, but follow one another by one tick. The
    // text reaches its limit because the pause is measured from the previous key, not from the
    // first. Keys beyond the limit still return true, though they add nothing.
    for (int i = 0; i < 70; ++i)
        EXPECT_TRUE(typed.Feed('z', 3000 + std::uint32_t(i), dbl));
    EXPECT_EQ(typed.Text().size(), ItemSearch::TypedPrefix::kLimit);
}
