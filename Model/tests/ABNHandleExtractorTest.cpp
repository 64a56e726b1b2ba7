// Assemble-by-name handles cut out of sequence names, and the order of handles.
#include "Model/ABNHandleExtractor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using HXModel::ABNHandle;
using HXModel::ABNHandleExtractor;
using HXModel::ABNHandleLess;
using Parts = std::vector<std::string>;

// Checks how a sequence name is cut into parts and how one part becomes a handle, first with a
// literal delimiter, then with regular expressions, then with an extractor built from parameters.
// The parts call gives the whole list, while handleOf picks the entry at the extractor's index and
// pairs its text with that index. A default ABNHandle is the answer when there is no such part.
// The last test covers the ordering of handles, which is looser than their equality.
TEST(ABNHandleExtractor, DelimiterSplitsKeepingEmptyParts)
{
    ABNHandleExtractor const underscore('_', 0);
    EXPECT_EQ(underscore.parts("Clone12_F03"), (Parts{"Clone12", "F03"}));
    EXPECT_EQ(underscore.parts("Clone12__F03"), (Parts{"Clone12", "", "F03"}));
    EXPECT_EQ(underscore.parts("_a_"), (Parts{"", "a", ""}));
    // A name with no delimiter is one part, which counts as none.
    EXPECT_EQ(underscore.parts("Clone12"), Parts{});
    EXPECT_EQ(underscore.parts(""), Parts{});
}

TEST(ABNHandleExtractor, HandleIsThePartAtItsIndex)
{
    EXPECT_EQ(ABNHandleExtractor('_', 0).handleOf("Clone12_F03"), ABNHandle("Clone12", 0));
    EXPECT_EQ(ABNHandleExtractor('_', 0).handleOf("Clone12"), ABNHandle());
    // The part between the two underscores is empty but present, so the handle is not the null
    // one.
    EXPECT_EQ(ABNHandleExtractor('_', 1).handleOf("Clone12__F03"), ABNHandle("", 1));
    // An index past the last part, or below zero, gives the null handle and does not throw.
    EXPECT_EQ(ABNHandleExtractor('_', 3).handleOf("a_b_c"), ABNHandle());
    EXPECT_EQ(ABNHandleExtractor('_', -1).handleOf("a_b_c"), ABNHandle());
}

TEST(ABNHandleExtractor, DelimiterIsLiteral)
{
    ABNHandleExtractor const period('.', 0);
    EXPECT_EQ(period.parts("a.b"), (Parts{"a", "b"}));
    EXPECT_EQ(period.parts("ab"), Parts{});
    // A bare '|' means alternation in a regular expression, so this would split differently if the
    // character were not taken literally.
    EXPECT_EQ(ABNHandleExtractor('|', 1).parts("x|y|z"), (Parts{"x", "y", "z"}));
}

TEST(ABNHandleExtractor, ExpressionGroupsAreTheParts)
{
    ABNHandleExtractor const twoGroups("(\\w+)_(\\d+)", false, 1);
    EXPECT_EQ(twoGroups.handleOf("plate_42"), ABNHandle("42", 1));
    EXPECT_EQ(twoGroups.handleOf("no-match"), ABNHandle());
    // The group (x)? matches nothing in "ab" but keeps its place as an empty part, so b stays at
    // index 2.
    ABNHandleExtractor const optionalGroup("(a)(x)?(b)", false, 1);
    EXPECT_EQ(optionalGroup.parts("ab"), (Parts{"a", "", "b"}));
    // One capture group is one part, and one part never gives a handle.
    EXPECT_EQ(ABNHandleExtractor("(\\w+)_", false, 0).handleOf("plate_42"), ABNHandle());
}

TEST(ABNHandleExtractor, ExpressionChecks)
{
    EXPECT_FALSE(ABNHandleExtractor::isValidExpression(""));
    EXPECT_FALSE(ABNHandleExtractor::isValidExpression("(unclosed"));
    EXPECT_TRUE(ABNHandleExtractor::isValidExpression("[-_]"));
    EXPECT_THROW(ABNHandleExtractor("", true, 0), std::runtime_error);
    EXPECT_THROW(ABNHandleExtractor("(unclosed", true, 0), boost::regex_error);
}

TEST(ABNHandleExtractor, FromParameters)
{
    HXModel::ABNParams params;
    params.setActiveHandle(1);
    // Delimiter 4 is the hyphen.
    params.setDelimiter(4);
    EXPECT_EQ(ABNHandleExtractor(params), ABNHandleExtractor('-', 1));
    EXPECT_EQ(ABNHandleExtractor(params).handleOf("a-b"), ABNHandle("b", 1));
    params.setExpression(HXModel::AdvancedExpression{"(.)(.)", false});
    // Delimiter 11 selects the stored expression: "xy" gives x and y, and index 1 picks y.
    params.setDelimiter(11);
    EXPECT_EQ(ABNHandleExtractor(params).handleOf("xy"), ABNHandle("y", 1));
    EXPECT_NE(ABNHandleExtractor(params), ABNHandleExtractor('-', 1));
}

TEST(ABNHandleLess, IgnoresCaseThenPutsPresentFirstThenIndex)
{
    ABNHandleLess const less;
    EXPECT_TRUE(less(ABNHandle("apple", 0), ABNHandle("Banana", 0)));
    // False both ways round makes x and X equivalent as keys.
    EXPECT_FALSE(less(ABNHandle("x", 0), ABNHandle("X", 0)));
    EXPECT_FALSE(less(ABNHandle("X", 0), ABNHandle("x", 0)));
    EXPECT_TRUE(less(ABNHandle("", 0), ABNHandle()));
    EXPECT_FALSE(less(ABNHandle(), ABNHandle("", 0)));
    EXPECT_TRUE(less(ABNHandle("a", 0), ABNHandle("a", 1)));
    // Text is compared before the index, so 5 against 0 does not matter here.
    EXPECT_TRUE(less(ABNHandle("a", 5), ABNHandle("ab", 0)));
}

} // namespace
