// Range helpers, the always-answering predicates and linear interpolation.
#include "Utilities/NumericHelpers.h"
#include "Utilities/Ranges.h"

#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using HXUtilities::Intervals::Interval;

// Checks views and sub-ranges over containers, the fixed-answer predicates and integer
// interpolation. The range tests build a view, walk it through its iterators and compare the
// collected elements with a literal list. Error tests depend on the assertion reporter in force:
// normally a failed assertion throws std::runtime_error, and one test installs a silent reporter
// for a moment to see what the code returns when it carries on.
TEST(Ranges, TransformedAndFiltered)
{
    std::vector<int> values { 1, 2, 3, 4, 5, 6 };
    // Counts the calls of the transformation; still being zero after the view is built shows that
    // no element has been computed yet.
    int calls = 0;
    auto squares = HXUtilities::transformedRange(values, [&calls](int value) { ++calls; return value * value; });
    EXPECT_EQ(calls, 0) << "computed as the range is walked";
    // The brackets around the expected list are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(std::vector<int>(squares.begin(), squares.end()), (std::vector<int> { 1, 4, 9, 16, 25, 36 }));

    const auto even = HXUtilities::filteredRange(values, [](int value) { return value % 2 == 0; });
    EXPECT_EQ(std::vector<int>(even.begin(), even.end()), (std::vector<int> { 2, 4, 6 }));
    const auto all = HXUtilities::filteredRange(values, HXUtilities::AlwaysTrue());
    EXPECT_EQ(std::distance(all.begin(), all.end()), 6);
    const auto none = HXUtilities::filteredRange(values, HXUtilities::AlwaysFalse());
    EXPECT_TRUE(none.empty());
}

TEST(Ranges, AlwaysPredicatesTakeAnyArguments)
{
    EXPECT_TRUE(HXUtilities::AlwaysTrue()());
    EXPECT_TRUE(HXUtilities::AlwaysTrue()(1, std::string("x"), 2.5));
    EXPECT_FALSE(HXUtilities::AlwaysFalse()('c'));
}

TEST(Ranges, IntervalSubRange)
{
    // A list has no random access, so the sub-range must work by stepping iterators. Intervals are
    // half-open: (1, 4) covers the indices 1, 2 and 3, which gives "CGT".
    std::list<char> bases { 'A', 'C', 'G', 'T', 'N' };
    auto middle = HXUtilities::intervalSubRange(bases, Interval(1, 4));
    EXPECT_EQ(std::string(middle.begin(), middle.end()), "CGT");
    const auto empty = HXUtilities::intervalSubRange(bases, Interval(2, 2));
    EXPECT_EQ(empty.begin(), empty.end());
    // An empty interval keeps its position: begin is at index 2, a real element, so it may be read
    // here.
    EXPECT_EQ(*empty.begin(), 'G');
    // An optional without a value stands for the whole container, not for an empty range.
    const auto whole = HXUtilities::intervalSubRange(bases, std::optional<Interval>());
    EXPECT_EQ(std::string(whole.begin(), whole.end()), "ACGTN");
    const auto some = HXUtilities::intervalSubRange(bases, std::optional<Interval>(Interval(3, 5)));
    EXPECT_EQ(std::string(some.begin(), some.end()), "TN");
}

TEST(Ranges, IntervalOutsideTheContainerIsAnAssertionAndIsClamped)
{
    std::vector<char> bases { 'A', 'C', 'G' };
    testing::internal::CaptureStderr();
    EXPECT_THROW(HXUtilities::intervalSubRange(bases, Interval(1, 9)), std::runtime_error);
    EXPECT_THROW(HXUtilities::intervalSubRange(bases, Interval(-1, 2)), std::runtime_error);
    testing::internal::GetCapturedStderr();

    // This reporter returns instead of throwing, so the call runs on past the failed assertion and
    // its clamped result can be seen.
    struct Quiet : HXUtilities::AssertFailureReporter {
        void assertFailure(const char*, const char*, int) override { }
    };
    HXUtilities::AssertFailureReporter::instance().setReporter(new Quiet);
    // With three elements, [1, 9) is cut to [1, 3), giving "CG". The next interval lies wholly
    // before the start and gives an empty range.
    const auto clamped = HXUtilities::intervalSubRange(bases, Interval(1, 9));
    const auto before = HXUtilities::intervalSubRange(bases, Interval(-5, -2));
    // The silent reporter has to go before other tests run, since SingularValuesAreAnAssertion
    // expects an exception.
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
    EXPECT_EQ(std::string(clamped.begin(), clamped.end()), "CG");
    EXPECT_TRUE(before.empty());
}

TEST(NumericHelpers, LinearlyInterpolateRoundsHalfAwayFromZero)
{
    struct Row {
        int x, x0, x1, y0, y1, expected;
    };
    // The expected value is y0 + (x - x0) * (y1 - y0) / (x1 - x0), rounded once. For the third row
    // that is 3 * 2 / 4 = 1.5, giving 2. In the last row 2 * 2147483647 is beyond int and is held
    // at the largest int, so the intermediate result needs a wider type.
    const Row rows[] = {
        { 5, 0, 10, 0, 100, 50 },
        { 1, 0, 4, 0, 2, 1 },      // 0.5 rounds up
        { 3, 0, 4, 0, 2, 2 },      // 1.5 rounds up
        { 1, 0, 4, 0, -2, -1 },    // -0.5 rounds away from zero
        { 0, 0, 7, 12, 0, 12 },
        { 7, 0, 7, 12, 0, 0 },
        { 20, 0, 10, 0, 100, 200 }, // outside the two points
        { -1, 0, 1, 0, 2147483647, -2147483647 },
        { 2, 0, 1, 0, 2147483647, 2147483647 }, // limited to the int range
    };
    for (const Row& row : rows)
        EXPECT_EQ(HXUtilities::linearlyInterpolate(row.x, row.x0, row.x1, row.y0, row.y1), row.expected)
            << row.x << " on (" << row.x0 << ", " << row.y0 << ") - (" << row.x1 << ", " << row.y1 << ")";
}

TEST(NumericHelpers, SingularValuesAreAnAssertion)
{
    testing::internal::CaptureStderr();
    try {
        // Both x positions are 4, so the slope would need a division by zero.
        HXUtilities::linearlyInterpolate(3, 4, 4, 0, 10);
        ADD_FAILURE() << "no assertion";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("linearlyInterpolate: singular values - Utilities/NumericHelpers("), std::string::npos);
    }
    testing::internal::GetCapturedStderr();
}

} // namespace
