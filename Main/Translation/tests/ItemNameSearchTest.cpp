// Which item a typed name finds: the four passes from exact to prefix, tried in that order over
// every name before the next pass, and a start after the current selection.
#include "Main/Translation/ItemNameSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FindCase {
    const char* name;
    std::vector<std::string> names;
    std::size_t first;
    const char* text;
    std::int32_t found;
};

class FindByName : public testing::TestWithParam<FindCase> {};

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
    EXPECT_EQ(ItemSearch::NameMatchPass(longName, std::string(256, 'A')), 3);
}

} // namespace
