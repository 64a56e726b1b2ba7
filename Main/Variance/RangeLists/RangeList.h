// RangeList: a set of stretches of an aligned sequence (a feature's extent, a comparison range, the
// stretches a compared sequence covers), each a PositionRange of two CPositions, both ends included,
// with a `reversed` flag: a reversed list is read from its last stretch back to its first.
//
// Intersection keeps the order of the stretches and merges nothing; the union keeps them ascending
// and merges those that overlap or share an end position.
#pragma once

#include "Main/ContigModel/Positions/CPosition.h"

#include <string>
#include <vector>

struct PositionRange {
    CPosition from;
    CPosition to;
    bool operator==(const PositionRange& other) const { return from == other.from && to == other.to; }
};

class RangeList {
public:
    RangeList() = default;
    RangeList(std::vector<PositionRange> ranges, bool reversed) : ranges(std::move(ranges)), reversed(reversed) {}

    bool IsEmpty() const { return ranges.empty(); }
    static RangeList Intersect(const RangeList& a, const RangeList& b);
    // std::runtime_error "No start position" / "No end position" on an empty list.
    CPosition FirstPosition() const;
    CPosition LastPosition() const;
    // Empty lists are equal whatever their flags; otherwise the flags and every range agree.
    bool operator==(const RangeList& other) const;

    std::vector<PositionRange> ranges;
    bool reversed = false;
};

// One stretch between two positions in position order; reversed when q orders before p.
RangeList MakeRangeListFromEnds(const CPosition& p, const CPosition& q);
// The union: either empty gives the other (flag included); else reversed only when both are.
RangeList MergeRangeLists(const RangeList& a, const RangeList& b);
// One single-stretch list per stretch, in reading order, each with the list's flag.
std::vector<RangeList> SplitRangeList(const RangeList& list);

// The per-range step of a range list's text.
struct RangeTextState {
    std::string text;
    bool reversed = false;
    int style = 0; // 1: worded ("73 to 340, ")
    bool separators = false;
};
void AppendRangeText(RangeTextState& state, const PositionRange& range);
// Removes the separator the last AppendRangeText left at the end of the text: ", " in the worded
// style, " " otherwise. A text that does not end with it is left as it is.
void TrimRangeTextSeparator(RangeTextState& state);
// The whole list as text, in its reading order: "12..345 400..410" (style 0) or "12 to 345, 400 to
// 410" (style 1); a one-position stretch is the position alone; "Empty Range" for no stretch.
std::string FormatRangeListText(const RangeList& list, int style, bool useSeparators);
