// Intervals: construction, predicates, clamping, text forms and the parser.
#include "Utilities/Intervals.h"

#include "Utilities/Assert.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using HXUtilities::AssertFailureReporter;
using HXUtilities::Intervals::Interval;

// Checks integer intervals that hold their begin but not their end: how they are built, queried,
// clamped, written as text and parsed back. The helper ex builds nearly all expected values, so
// makeExclusive is the yardstick for the other forms. Broken preconditions are expected to surface
// as std::runtime_error through the assertion reporter, and rejected text as
// Interval::InvalidStringFormat. The reporter is shared by the whole process, so the test that
// swaps it must put it back before the next test runs.
Interval ex(int begin, int end) { return Interval::makeExclusive(begin, end); }

TEST(IntervalConstruction, FormsGiveTheirBounds)
{
    struct Row {
        const char* name;
        Interval actual;
        Interval expected;
    };
    // Inclusive forms name the last index, so their stored end is one higher: 3 to 7 becomes [3,
    // 8). The normalized forms swap reversed bounds before that step, so inclusive 9 and 2 give
    // [2, 10). A size is added to the begin: -4 + 6 = 2.
    const Row rows[] = {
        { "one position", Interval(7), ex(7, 7) },
        { "default", Interval(), ex(0, 0) },
        { "exclusive", Interval::makeExclusive(3, 7), ex(3, 7) },
        { "inclusive", Interval::makeInclusive(3, 7), ex(3, 8) },
        { "inclusive single", Interval::makeInclusive(3, 3), ex(3, 4) },
        { "exclusive empty", Interval::makeExclusive(3, 3), ex(3, 3) },
        { "exclusive normalized", Interval::makeExclusiveNormalized(9, 2), ex(2, 9) },
        { "inclusive normalized", Interval::makeInclusiveNormalized(9, 2), ex(2, 10) },
        { "spanning", Interval::spanning(9, 2), ex(2, 10) },
        { "sized", Interval::makeSized(-4, 6), ex(-4, 2) },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
}

TEST(IntervalConstruction, EndBeforeBeginIsAnAssertion)
{
    try {
        // Anything written to stderr is captured and dropped, so an expected failure does not
        // clutter the test output.
        testing::internal::CaptureStderr();
        Interval(5, 3);
        // The capture has to end before FAIL, which returns from the test at once.
        testing::internal::GetCapturedStderr();
        FAIL() << "no assertion";
    } catch (const std::runtime_error& error) {
        testing::internal::GetCapturedStderr();
        // rfind with position 0 is a prefix test. The text stops at the opening bracket, so the
        // number that follows may change freely.
        EXPECT_EQ(std::string(error.what()).rfind("HXASSERT failed: Invalid Interval Arguments: 5 to 3 - Utilities/Intervals(", 0), 0u)
            << error.what();
    }
}

TEST(IntervalConstruction, SizesBeyondTheIndexRangeAreReportedNotOverflowed)
{
    testing::internal::CaptureStderr();
    // The end would be 2147483647 + 1, which an int cannot hold.
    EXPECT_THROW(Interval::makeSized(std::numeric_limits<int>::max(), 1), std::runtime_error);
    // The same limit is reached by the inclusive form, because the exclusive end lies one past the
    // last index.
    EXPECT_THROW(Interval::makeInclusive(0, std::numeric_limits<int>::max()), std::runtime_error);
    testing::internal::GetCapturedStderr();
}

TEST(IntervalAccessors, IndicesIterationAndCenter)
{
    // An empty interval has no last index, so its begin is returned rather than end - 1, which
    // would be 3.
    EXPECT_EQ(ex(4, 4).indexLast(), 4);
    EXPECT_EQ(ex(4, 9).indexLast(), 8);
    EXPECT_EQ(ex(4, 9).indexFirst(), 4);
    EXPECT_DOUBLE_EQ(ex(4, 9).center(), 6.5);
    // Adding the two bounds as int would overflow here, so the midpoint has to be computed in a
    // wider type.
    EXPECT_DOUBLE_EQ(ex(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()).center(), 2147483646.5);
    EXPECT_FALSE(ex(4, 4));
    EXPECT_TRUE(ex(4, 5));

    // The two iterators come from separate temporaries, so they must carry their own position and
    // not refer back to an interval.
    std::vector<int> walked(ex(-2, 3).begin(), ex(-2, 3).end());
    EXPECT_EQ(walked, (std::vector<int> { -2, -1, 0, 1, 2 }));
    std::vector<int> ranged;
    for (int index : ex(5, 7).range())
        ranged.push_back(index);
    EXPECT_EQ(ranged, (std::vector<int> { 5, 6 }));
    EXPECT_EQ(ex(5, 5).begin(), ex(5, 5).end());
}

TEST(IntervalAccessors, IncrementMovesToTheNextStretch)
{
    Interval window = ex(10, 14);
    // The length of 4 is kept and the old end becomes the new begin: 14 to 14 + 4.
    EXPECT_EQ(++window, ex(14, 18));
    EXPECT_EQ(window, ex(14, 18));
}

TEST(IntervalPredicates, OrderIntersectionAdjacencyAndContainment)
{
    EXPECT_FALSE(ex(0, 5).intersects(ex(5, 9)));
    EXPECT_FALSE(ex(5, 9).intersects(ex(0, 5)));
    EXPECT_TRUE(ex(0, 5).intersects(ex(4, 9)));
    // Adjacency has a direction: the end of the left operand must equal the begin of the right
    // one, so the swapped call below is false.
    EXPECT_TRUE(ex(0, 5).isAdjacentTo(ex(5, 9)));
    EXPECT_FALSE(ex(5, 9).isAdjacentTo(ex(0, 5)));

    // An empty interval counts as the single index at its begin.
    EXPECT_TRUE(ex(5, 5).intersects(ex(5, 5)));
    EXPECT_TRUE(ex(5, 5).intersects(ex(3, 8)));
    EXPECT_TRUE(ex(3, 8).intersects(ex(5, 5)));
    // The empty interval stands for index 5, while [0, 5) stops at index 4.
    EXPECT_FALSE(ex(5, 5).intersects(ex(0, 5)));
    EXPECT_TRUE(ex(5, 5).intersects(5));
    EXPECT_FALSE(ex(0, 5).intersects(5));
    EXPECT_TRUE(ex(0, 5).intersects(4));
    EXPECT_TRUE(HXUtilities::Intervals::intersects(ex(0, 5), ex(2, 3)));

    // Less-than means wholly before. Sharing the single index 4, as in the next check, already
    // makes it false.
    EXPECT_TRUE(ex(0, 5) < ex(5, 9));
    EXPECT_FALSE(ex(0, 5) < ex(4, 9));
    EXPECT_TRUE(ex(0, 5) < 5);
    EXPECT_FALSE(ex(0, 5) < 4);
    EXPECT_TRUE(ex(5, 9) > ex(0, 5));
    EXPECT_FALSE(ex(4, 9) > ex(0, 5));
    EXPECT_TRUE(ex(5, 9) > 4);
    EXPECT_FALSE(ex(5, 9) > 5);
    EXPECT_TRUE(ex(5, 9) >= 5);
    EXPECT_NE(ex(5, 9), ex(5, 8));

    EXPECT_TRUE(ex(0, 10).contains(ex(0, 10)));
    EXPECT_TRUE(ex(0, 10).contains(ex(3, 3)));
    EXPECT_FALSE(ex(0, 10).contains(ex(3, 11)));
}

TEST(IntervalClamping, BoundedClosestAndReflected)
{
    const Interval frame = ex(10, 20);
    EXPECT_EQ(frame.bounded(3), 10);
    // A single index is clamped to the last one inside, 19, not to the exclusive end 20.
    EXPECT_EQ(frame.bounded(25), 19);
    EXPECT_EQ(frame.bounded(15), 15);
    // Both bounds of an interval are clamped to 10 through 20, end included, so one lying outside
    // collapses to an empty interval at the nearer edge.
    EXPECT_EQ(frame.bounded(ex(0, 5)), ex(10, 10));
    EXPECT_EQ(frame.bounded(ex(25, 30)), ex(20, 20));
    EXPECT_EQ(frame.bounded(ex(15, 30)), ex(15, 20));
    EXPECT_EQ(frame.bounded(ex(0, 30)), ex(10, 20));
    EXPECT_EQ(ex(7, 7).closest(100), 7);
    // Each bound is mirrored as frame begin + frame end - bound, and the two change places: 0 + 10
    // - 5 = 5 and 0 + 10 - 2 = 8.
    EXPECT_EQ(ex(2, 5).reflected(ex(0, 10)), ex(5, 8));
    EXPECT_EQ(ex(12, 15).reflected(ex(10, 20)), ex(15, 18));
}

TEST(IntervalClamping, ClosestOfAnIntersectingIntervalIsAnAssertion)
{
    testing::internal::CaptureStderr();
    try {
        (void)ex(10, 20).closest(ex(15, 30));
        FAIL() << "no assertion";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Not valid for intersecting intervals - Utilities/Intervals("), std::string::npos);
    }
    testing::internal::GetCapturedStderr();
}

TEST(IntervalText, WrittenForms)
{
    EXPECT_EQ(HXUtilities::Intervals::exclusiveString(ex(3, 7)), "[3, 7)");
    EXPECT_EQ(HXUtilities::Intervals::inclusiveString(ex(3, 7)), "[3, 6]");
    // With no last index to name, the empty interval falls back to the half-open form, which keeps
    // it distinct from the one-index "[3, 3]".
    EXPECT_EQ(HXUtilities::Intervals::inclusiveString(ex(3, 3)), "[3, 3)");
    EXPECT_EQ(HXUtilities::Intervals::exclusiveString(ex(-12, -3)), "[-12, -3)");
    EXPECT_EQ(HXUtilities::Intervals::inclusiveString(ex(56820, 56831)), "[56820, 56830]");
}

struct ParseCase {
    const char* name;
    // A std::string rather than a C string, so that the nul_byte row can carry its seventh byte to
    // the parser.
    std::string text;
    bool accepted;
    Interval expected;
};

// GoogleTest finds this overload through the namespace of ParseCase and then prints the row's name
// in place of its contents.
void PrintTo(const ParseCase& row, std::ostream* stream) { *stream << row.name; }

class IntervalParse : public testing::TestWithParam<ParseCase> { };

TEST_P(IntervalParse, AcceptsOnlyTheTwoForms)
{
    const ParseCase& row = GetParam();
    if (row.accepted) {
        EXPECT_EQ(Interval::makeFromString(row.text), row.expected) << row.text;
    } else {
        EXPECT_THROW(Interval::makeFromString(row.text), Interval::InvalidStringFormat) << row.text;
    }
}

// Numbers are read as 32-bit unsigned values and then stored as int: 4294967295 fits and becomes
// -1, while 4294967296 is refused. The inclusive end 2147483647 is refused because it would need
// 2147483648 as its exclusive end. The row names become part of the test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, IntervalParse,
    testing::Values(
        ParseCase { "inclusive_with_spaces", "  [ 3 ,7 ]  ", true, ex(3, 8) },
        ParseCase { "exclusive", "[3, 7)", true, ex(3, 7) },
        ParseCase { "inclusive_single", "[3, 3]", true, ex(3, 4) },
        ParseCase { "exclusive_empty", "[3, 3)", true, ex(3, 3) },
        ParseCase { "all_white_space_kinds", "\t\n[\v3\f,\r7)\n ", true, ex(3, 7) },
        ParseCase { "largest_exclusive_end", "[0, 2147483647)", true, ex(0, 2147483647) },
        ParseCase { "above_31_bits_wraps_negative", "[4294967295, 4294967295)", true, ex(-1, -1) },
        ParseCase { "reversed", "[7, 3)", false, {} },
        ParseCase { "negative", "[-1, 3)", false, {} },
        ParseCase { "plus_sign", "[+1, 3)", false, {} },
        ParseCase { "no_closing_bracket", "[3, 7", false, {} },
        ParseCase { "trailing_text", "[3, 7)x", false, {} },
        ParseCase { "trailing_text_after_space", "[3, 7) x", false, {} },
        ParseCase { "beyond_32_bits", "[3, 4294967296)", false, {} },
        ParseCase { "inclusive_end_would_overflow", "[0, 2147483647]", false, {} },
        ParseCase { "empty_text", "", false, {} },
        ParseCase { "missing_number", "[, 7)", false, {} },
        ParseCase { "semicolon", "[3; 7)", false, {} },
        ParseCase { "wrong_opening", "(3, 7)", false, {} },
        ParseCase { "fraction", "[3.5, 7)", false, {} },
        ParseCase { "nul_byte", std::string("[3, 7)\0", 7), false, {} },
        // Bytes above 0x7F can trip the white-space test of the parser library.
        ParseCase { "high_byte_before", "\xA0[3, 7)", false, {} },
        ParseCase { "high_byte_after", "[3, 7)\xFF", false, {} },
        ParseCase { "high_byte_between", "[3,\x85 7)", false, {} }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(IntervalText, WrittenFormsParseBack)
{
    // Bounds stay at zero or above because the parser refuses a minus sign, although the writers
    // produce one.
    for (const Interval& interval : { ex(0, 0), ex(3, 7), ex(3, 4), ex(100, 2000) }) {
        EXPECT_EQ(Interval::makeFromString(HXUtilities::Intervals::exclusiveString(interval)), interval);
        EXPECT_EQ(Interval::makeFromString(HXUtilities::Intervals::inclusiveString(interval)), interval);
    }
}

// With a reporter that returns, the interval keeps its bounds and walking it touches nothing.
TEST(IntervalConstruction, ReturningReporterKeepsTheGivenBounds)
{
    struct Quiet : AssertFailureReporter {
        // Returning instead of throwing lets the constructor run to its end with the reversed
        // bounds.
        void assertFailure(const char*, const char*, int) override { ++calls; }
        int calls = 0;
    };
    auto* quiet = new Quiet;
    AssertFailureReporter::instance().setReporter(quiet);
    const Interval reversed(5, 3);
    // The count is copied while the reporter is still installed; the pointer is not used after the
    // reset.
    const int calls = quiet->calls;
    int walked = 0;
    // Stepping up from 5 would never meet 3, so the range has to treat reversed bounds as empty.
    for ([[maybe_unused]] int index : reversed.range())
        ++walked;
    // Other tests expect a failed assertion to throw, so Quiet must not stay installed.
    AssertFailureReporter::instance().setReporter(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reversed.beginIndex(), 5);
    EXPECT_EQ(reversed.endIndex(), 3);
    EXPECT_EQ(walked, 0);
}

} // namespace
