// Range lists: intersection, union, splitting, the first and last position, equality and the
// per-range text.
#include "Main/Variance/RangeLists/RangeList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The helpers build positions and range lists from plain numbers, and the tests run them through
// the list operations and the text functions. Ranges include both ends and are stored in ascending
// order even in a reversed list; only the flag tells that the list is read from its high end.
// Range text is built up in a RangeTextState, which gains a separator after each range until the
// last one is trimmed.
CPosition P(std::int32_t base, std::int32_t gap = 0)
{
    return CPosition{base, gap, 0};
}

// Ranges are stored just as given, neither sorted nor merged, so callers list them in ascending
// order.
RangeList L(std::initializer_list<std::pair<std::int32_t, std::int32_t>> ranges, bool reversed = false)
{
    RangeList list;
    for (const auto& [from, to] : ranges)
        list.ranges.push_back({P(from), P(to)});
    list.reversed = reversed;
    return list;
}

// Walks the ranges in stored order and leaves the last separator in place, so the expected texts
// end in a space. The flag swaps the ends within a range here, not the order of the ranges.
std::string Text(const RangeList& list, int style = 0, bool separators = false)
{
    RangeTextState state{"", list.reversed, style, separators};
    for (const PositionRange& range : list.ranges)
        AppendRangeText(state, range);
    return state.text;
}

TEST(RangeList, Intersection)
{
    struct Row {
        const char* name;
        RangeList a, b, expected;
    };
    // Ends are inclusive, so 73..340 and 340..400 share the one position 340. An empty result is
    // not reversed, even when both inputs are.
    const Row rows[] = {
        {"inside", L({{1, 8284}}), L({{73, 340}}), L({{73, 340}})},
        {"apart", L({{73, 340}}), L({{341, 400}}), L({})},
        {"touching in one position", L({{73, 340}}), L({{340, 400}}), L({{340, 340}})},
        {"with an empty list", L({{1, 5}}, true), RangeList({}, true), L({})},
        {"several pieces in order", L({{1, 10}, {20, 30}}), L({{5, 25}}), L({{5, 10}, {20, 25}})},
        {"reversed only when both are", L({{1, 10}}, true), L({{5, 25}}, true), L({{5, 10}}, true)},
    };
    for (const Row& row : rows) {
        const RangeList result = RangeList::Intersect(row.a, row.b);
        // Ranges and flag are compared apart because == holds two empty lists equal whatever their
        // flags, which would hide a wrong direction.
        EXPECT_EQ(result.ranges, row.expected.ranges) << row.name;
        EXPECT_EQ(result.reversed, row.expected.reversed) << row.name;
    }
}

TEST(RangeList, Union)
{
    struct Row {
        const char* name;
        RangeList a, b, expected;
    };
    // Ranges join only when they share a position: 10..20 and 20..30 become one, 10..20 and 21..30
    // do not. An empty list has no say in the direction, while two filled lists that disagree give
    // a forward result.
    const Row rows[] = {
        {"empty and reversed", L({}), L({{1, 5}}, true), L({{1, 5}}, true)},
        {"overlapping", L({{10, 20}}), L({{15, 30}}), L({{10, 30}})},
        {"sharing an end", L({{10, 20}}), L({{20, 30}}), L({{10, 30}})},
        {"adjacent stay apart", L({{10, 20}}), L({{21, 30}}), L({{10, 20}, {21, 30}})},
        {"one reversed", L({{10, 20}}, true), L({{21, 30}}), L({{10, 20}, {21, 30}})},
        {"spanning several", L({{1, 2}, {5, 6}, {9, 10}, {20, 21}}), L({{4, 12}}), L({{1, 2}, {4, 12}, {20, 21}})},
        {"before all", L({{10, 20}, {30, 40}}), L({{1, 2}}), L({{1, 2}, {10, 20}, {30, 40}})},
        {"after all", L({{10, 20}, {30, 40}}), L({{50, 60}}), L({{10, 20}, {30, 40}, {50, 60}})},
        {"between two", L({{10, 20}, {30, 40}}), L({{22, 25}}), L({{10, 20}, {22, 25}, {30, 40}})},
    };
    for (const Row& row : rows) {
        const RangeList result = MergeRangeLists(row.a, row.b);
        EXPECT_EQ(result.ranges, row.expected.ranges) << row.name;
        EXPECT_EQ(result.reversed, row.expected.reversed) << row.name;
    }
    // Gap columns order after their base.
    const RangeList gaps = MergeRangeLists(RangeList({{P(5), P(5, 2)}}, false), RangeList({{P(5, 1), P(6)}}, false));
    // 5..5.2 and 5.1..6 overlap in the gap columns 5.1 and 5.2, so they join into 5..6.
    EXPECT_EQ(gaps.ranges, (std::vector<PositionRange>{{P(5), P(6)}}));
}

TEST(RangeList, EndsEqualitySplitAndFromEnds)
{
    const RangeList reversed = L({{10, 20}, {30, 40}}, true);
    // Reading starts at the high end of the last stored range, hence 40 and not 10 or 30.
    EXPECT_EQ(reversed.FirstPosition(), P(40));
    EXPECT_EQ(reversed.LastPosition(), P(10));
    EXPECT_EQ(L({{10, 20}, {30, 40}}).FirstPosition(), P(10));
    EXPECT_THROW((void)L({}).FirstPosition(), std::runtime_error);
    EXPECT_THROW((void)L({}).LastPosition(), std::runtime_error);

    EXPECT_TRUE(L({}) == L({}, true));
    EXPECT_FALSE(L({{1, 2}}) == L({{1, 2}}, true));
    EXPECT_TRUE(L({{1, 2}}) == L({{1, 2}}));
    EXPECT_FALSE(L({{1, 2}}) == L({{1, 3}}));

    // Each range becomes its own list, keeps the flag and comes out in reading order, so 10..15
    // precedes 1..5.
    const std::vector<RangeList> pieces = SplitRangeList(L({{1, 5}, {10, 15}}, true));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0] == L({{10, 15}}, true));
    EXPECT_TRUE(pieces[1] == L({{1, 5}}, true));

    // A first end above the second sets the flag, and the ends are still stored low to high.
    EXPECT_TRUE(MakeRangeListFromEnds(P(30), P(10)) == L({{10, 30}}, true));
    EXPECT_TRUE(MakeRangeListFromEnds(P(10), P(30)) == L({{10, 30}}));
}

TEST(RangeList, RangeText)
{
    EXPECT_EQ(Text(L({{73, 340}, {16024, 16365}})), "73..340 16024..16365 ");
    EXPECT_EQ(Text(L({{73, 340}, {16024, 16365}}), 1), "73 to 340, 16024 to 16365, ");
    EXPECT_EQ(Text(L({{340, 340}})), "340 ");
    EXPECT_EQ(Text(L({{1000, 12345}}), 0, true), "1,000..12,345 ");
    // A single position stays without a thousands separator even when separators are asked for,
    // unlike the ends of a range.
    EXPECT_EQ(Text(L({{12345, 12345}}), 0, true), "12345 ");
    EXPECT_EQ(Text(L({{5, 9}}, true)), "9..5 ");
}

TEST(RangeList, WholeTextWithoutItsLastSeparator)
{
    struct Case {
        const char* name;
        RangeList list;
        int style;
        bool separators;
        const char* text;
    } cases[] = {
        {"worded", L({{73, 340}, {16024, 16365}}), 1, false, "73 to 340, 16024 to 16365"},
        {"dotted", L({{73, 340}, {16024, 16365}}), 0, false, "73..340 16024..16365"},
        {"reversed reads last stretch first", L({{1, 5}, {10, 15}}, true), 1, false, "15 to 10, 5 to 1"},
        {"one position", L({{340, 340}}), 1, false, "340"},
        {"thousands", L({{1000, 12345}}), 1, true, "1,000 to 12,345"},
        {"empty", RangeList(), 1, false, "Empty Range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRangeListText(c.list, c.style, c.separators), c.text) << c.name;

    RangeTextState state;
    state.text = "73..340";
    TrimRangeTextSeparator(state);
    EXPECT_EQ(state.text, "73..340") << "nothing to trim";
    // Style 1 ends a range with a comma and a space, and both characters must go.
    state.style = 1;
    state.text = "73 to 340, ";
    TrimRangeTextSeparator(state);
    EXPECT_EQ(state.text, "73 to 340");
}

} // namespace
