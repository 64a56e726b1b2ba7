/*
 * Combines, compares, splits and prints lists of position ranges whose two ends both belong to the
 * range. Ranges are stored in ascending order whatever the reading direction; the reversed flag
 * alone makes the last range's end the first position. Merging and intersecting yield a reversed
 * list only if both inputs are reversed, except that merging with an empty list returns the other
 * one unchanged.
 */
#include "Main/Variance/RangeLists/RangeList.h"

#include <algorithm>
#include <stdexcept>

RangeList RangeList::Intersect(const RangeList& a, const RangeList& b)
{
    RangeList result;
    if (a.IsEmpty() || b.IsEmpty())
        return result;
    const RangeList& outer = b.ranges.size() < a.ranges.size() ? b : a;
    const RangeList& inner = &outer == &a ? b : a;
    for (const PositionRange& p : outer.ranges) {
        for (const PositionRange& q : inner.ranges) {
            // Orders the pair by start, so that r2.from is the later start and one comparison
            // settles whether they overlap. 10..20 and 15..30 give 15..20; 10..20 and 20..25 share
            // one position and give 20..20.
            const bool qFirst = q.from < p.from;
            const PositionRange& r1 = qFirst ? q : p;
            const PositionRange& r2 = qFirst ? p : q;
            if (r1.to < r2.from)
                continue;
            result.ranges.push_back({r2.from, r1.to < r2.to ? r1.to : r2.to});
        }
    }
    result.reversed = a.reversed && b.reversed;
    return result;
}

CPosition RangeList::FirstPosition() const
{
    if (ranges.empty())
        throw std::runtime_error("No start position");
    // For 10..20 and 30..40 the first position is 10, or 40 when the list is reversed.
    return reversed ? ranges.back().to : ranges.front().from;
}

CPosition RangeList::LastPosition() const
{
    if (ranges.empty())
        throw std::runtime_error("No end position");
    return reversed ? ranges.front().from : ranges.back().to;
}

bool RangeList::operator==(const RangeList& other) const
{
    if (ranges.size() != other.ranges.size())
        return false;
    // Two empty lists are equal whatever their directions.
    if (ranges.empty())
        return true;
    return reversed == other.reversed && ranges == other.ranges;
}

RangeList MakeRangeListFromEnds(const CPosition& p, const CPosition& q)
{
    // Ends given as 20 and 10 become the range 10..20 with the reversed flag set; equal ends make
    // a forward range of one position.
    const bool reversed = q < p;
    return RangeList({{reversed ? q : p, reversed ? p : q}}, reversed);
}

namespace {

// Expects ascending ranges that do not overlap and leaves them so. The ranges from front up to but
// not including behind overlap s and are replaced by one. Inserting 15..35 into 10..20, 30..40,
// 50..60 gives front 0 and behind 2, hence 10..40, 50..60. Ranges that merely adjoin, such as
// 10..20 and 21..30, stay separate.
void InsertSegment(std::vector<PositionRange>& result, const PositionRange& s)
{
    if (result.empty()) {
        result.push_back(s);
        return;
    }
    std::size_t front = 0;
    while (front < result.size() && result[front].to < s.from)
        ++front;
    std::size_t behind = result.size();
    while (behind > 0 && s.to < result[behind - 1].from)
        --behind;
    PositionRange merged = s;
    // If s falls into a gap, neither neighbour widens it and it is inserted unchanged.
    if (front < result.size() && result[front].from < merged.from)
        merged.from = result[front].from;
    if (behind > 0 && merged.to < result[behind - 1].to)
        merged.to = result[behind - 1].to;
    std::vector<PositionRange> next(result.begin(), result.begin() + std::ptrdiff_t(front));
    next.push_back(merged);
    next.insert(next.end(), result.begin() + std::ptrdiff_t(std::max(behind, front)), result.end());
    result = std::move(next);
}

} // namespace

RangeList MergeRangeLists(const RangeList& a, const RangeList& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    // Starting from the longer list means fewer insertions, each of which rebuilds the vector.
    const RangeList& larger = a.ranges.size() > b.ranges.size() ? a : b;
    const RangeList& other = &larger == &a ? b : a;
    RangeList result(larger.ranges, a.reversed && b.reversed);
    for (const PositionRange& segment : other.ranges)
        InsertSegment(result.ranges, segment);
    return result;
}

std::vector<RangeList> SplitRangeList(const RangeList& list)
{
    std::vector<RangeList> pieces;
    for (const PositionRange& range : list.ranges)
        pieces.emplace_back(std::vector<PositionRange>{range}, list.reversed);
    // Puts the pieces in reading order, so a reversed list yields its highest range first.
    if (list.reversed)
        std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

void AppendRangeText(RangeTextState& state, const PositionRange& range)
{
    const char* separator = state.style == 1 ? ", " : " ";
    if (range.from == range.to) {
        state.text += FormatBasePosition(range.from, false) + separator;
        return;
    }
    // A reversed list prints the higher end first: 10..20 becomes "20..10", or "20 to 10" in style
    // 1.
    const CPosition& first = state.reversed ? range.to : range.from;
    const CPosition& second = state.reversed ? range.from : range.to;
    state.text += FormatBasePosition(first, state.separators);
    state.text += state.style == 1 ? " to " : "..";
    state.text += FormatBasePosition(second, state.separators) + separator;
}

void TrimRangeTextSeparator(RangeTextState& state)
{
    const std::string separator = state.style == 1 ? ", " : " ";
    // Each appended range leaves a separator behind it, so the last one is removed here; the size
    // test leaves shorter text alone.
    if (state.text.size() >= separator.size() && state.text.compare(state.text.size() - separator.size(), separator.size(), separator) == 0)
        state.text.erase(state.text.size() - separator.size());
}

std::string FormatRangeListText(const RangeList& list, int style, bool useSeparators)
{
    if (list.IsEmpty())
        return "Empty Range";
    RangeTextState state;
    state.reversed = list.reversed;
    state.style = style;
    state.separators = useSeparators;
    // Reversed lists are walked from the back, so 10..20 and 30..40 read "40 to 30, 20 to 10" in
    // style 1.
    if (list.reversed)
        for (auto range = list.ranges.rbegin(); range != list.ranges.rend(); ++range)
            AppendRangeText(state, *range);
    else
        for (const PositionRange& range : list.ranges)
            AppendRangeText(state, range);
    TrimRangeTextSeparator(state);
    return state.text;
}
