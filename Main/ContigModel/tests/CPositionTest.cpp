// Positions: wrapping, printing with and without separators, ordering and equality.
#include "Main/ContigModel/Positions/CPosition.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CPosition, WrapsCircularNumbersIntoOneToTheLength)
{
    // The third value is the length of the circle, here 10. Zero and -1 both give 10, and lower
    // numbers count back from there, so -2 gives 9 and -10 gives 1.
    const struct {
        std::int32_t base, wrapped;
    } rows[] = {{11, 1}, {20, 10}, {0, 10}, {-1, 10}, {-2, 9}, {-10, 1}, {5, 5}};
    for (const auto& row : rows)
        EXPECT_EQ((CPosition{row.base, 0, 10}.GetWrappedBase()), row.wrapped) << row.base;
    // A length of 0 means there is no circle, so the number comes back unchanged.
    EXPECT_EQ((CPosition{-7, 0, 0}.GetWrappedBase()), -7);
    // For a negative base the result is length + 1 - (n mod length): 2147483647 leaves 483647, and
    // 1000001 - 483647 = 516354.
    EXPECT_EQ((CPosition{-2147483647, 0, 1000000}.GetWrappedBase()), 516354);
}

TEST(CPosition, PrintsNumbersGapIndexesAndSeparators)
{
    // The base is wrapped before it is printed, so {12, 1, 10} reads "2.1". A negative gap index
    // loses its sign.
    const struct {
        CPosition position;
        bool separators;
        const char* text;
    } rows[] = {{{23, 0, 0}, false, "23"},        {{23, 2, 0}, false, "23.2"},     {{1234567, 0, 0}, true, "1,234,567"},
                {{0, 0, 10}, false, "10"},       {{-1, 0, 10}, false, "10"},      {{12, 1, 10}, false, "2.1"},
                {{-123, 0, 0}, true, "-123"},    {{12345, 2, 0}, true, "12,345.2"}, {{-5, -2, 0}, false, "-5.2"},
                {{-1234, 0, 0}, true, "-1,234"}, {{100, 0, 0}, true, "100"}};
    for (const auto& row : rows)
        EXPECT_EQ(FormatBasePosition(row.position, row.separators), row.text);
    std::ostringstream stream;
    CPosition::Print(stream, CPosition{7, 3, 0});
    EXPECT_EQ(stream.str(), "7.3");
}

TEST(CPosition, OrdersGapsAfterTheirBaseOnBothSidesOfOne)
{
    EXPECT_LT((CPosition{5, 1, 0}), (CPosition{5, 2, 0}));
    EXPECT_LT((CPosition{5, 2, 0}), (CPosition{6, 0, 0}));
    // Below zero the gap index runs downwards, so -5.1 comes before -5.2 and both before -4.
    EXPECT_LT((CPosition{-5, 0, 0}), (CPosition{-5, -1, 0}));
    EXPECT_LT((CPosition{-5, -1, 0}), (CPosition{-5, -2, 0}));
    EXPECT_LT((CPosition{-5, -2, 0}), (CPosition{-4, 0, 0}));
    EXPECT_TRUE((CPosition{5, 1, 0}) <= (CPosition{5, 1, 0}));
    EXPECT_TRUE((CPosition{6, 0, 0}) > (CPosition{5, 9, 0}));
    EXPECT_TRUE((CPosition{6, 0, 0}) >= (CPosition{6, 0, 0}));
}

TEST(CPosition, EqualityComparesWrappedBasesAndGapIndexesOnly)
{
    EXPECT_EQ((CPosition{105, 0, 100}), (CPosition{5, 0, 0}));
    // Without a length 105 stays 105; with length 100 it equals 5.
    EXPECT_NE((CPosition{5, 0, 100}), (CPosition{105, 0, 0}));
    EXPECT_EQ((CPosition{5, 1, 0}), (CPosition{5, 1, 7}));
    EXPECT_NE((CPosition{5, 1, 0}), (CPosition{5, 2, 0}));
}

} // namespace
