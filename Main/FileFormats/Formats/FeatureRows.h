// Feature rows: features laid out in horizontal rows for the displays that draw them as bars. A
// span joins the first row whose last span ends, in reading order, before the span starts.
// Positions are reading-order positions: a reversed span starts at its highest position.
#pragma once

#include "Main/Variance/RangeLists/RangeList.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SplitFeatures {
struct FeatureRecord;
}

struct PositionRanges {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs; // ascending, start <= end
    bool reversed = false;
};

struct FeatureSpan {
    std::string name;
    std::string rangeText;
    std::string keyName;
    std::int32_t displayFlags = 0;
    std::int32_t offset = 0;
    PositionRanges ranges;
    // The same stretches as the item numbers them (what the displays' help texts show); empty
    // for spans not made from an item's features.
    RangeList positions;
};

using FeatureRows = std::vector<std::vector<FeatureSpan>>;

// The first position in reading order (throws the string "No start position" for no pairs).
std::int32_t GetStartPosition(const PositionRanges& ranges);
// The last position in reading order (throws "No end position" for no pairs).
std::int32_t GetEndPosition(const PositionRanges& ranges);
// The ranges moved by offset.
PositionRanges ShiftedRanges(const PositionRanges& ranges, std::int32_t offset);

// Spans whose names end in a part number in square brackets ("exon [2]") and share their base
// name and range text (or, without one, their key name) become one span with the union of their
// ranges and the base name, after the spans that are not parts (SplitFeatures.h).
std::vector<FeatureSpan> CollectFeatureSpans(std::vector<FeatureSpan> spans);
// The same for the layout's records: the records that are split parts joined into one per group
// (in the groups' key order) after all the others, in their order.
std::vector<SplitFeatures::FeatureRecord> CollectFeatureRecords(std::vector<SplitFeatures::FeatureRecord> records);
bool RowEndsBefore(const std::vector<FeatureSpan>& row, const PositionRanges& ranges);
// Lays the spans out in rows (sorted by start, the longer first on equal starts).
void LayoutFeatureRows(FeatureRows& rows, std::vector<FeatureSpan> spans);
std::size_t CountFeatureSpans(const FeatureRows& rows);
// The rows of the item's shown features: one record per feature (MakeFeatureRecord), the parts of
// one feature joined. A span's ranges are the item's columns the feature covers, its offset the
// item's in its parent when the item is a contig (0 for any other item, whose own map draws it);
// its positions are the record's PositionRanges.
class CPersistentAlignmentData;
void BuildFeatureRows(FeatureRows& rows, CPersistentAlignmentData& item);
bool FeatureHotSpotContains(const std::vector<Rect>& hotSpot, Point point);
