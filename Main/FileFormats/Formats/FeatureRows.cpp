// The feature row layout and its position helpers.
#include "Main/FileFormats/Formats/FeatureRows.h"

#include "Main/FileFormats/Formats/SplitFeatures.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"

#include <algorithm>

// Lays features out as rows of bars and holds the position arithmetic for it. BuildFeatureRows
// makes a record of each shown feature, has CollectFeatureRecords join the split parts, turns the
// records into spans and passes them to LayoutFeatureRows, which sorts them and fills the rows.
// Spans keep closed position pairs while records keep half-open ones, so each crossing between the
// two adds or takes off one. The start and end helpers throw a std::string for a span without
// pairs, so such spans must be dropped before the layout.
std::int32_t GetStartPosition(const PositionRanges& ranges)
{
    if (ranges.pairs.empty())
        throw std::string("No start position");
    return ranges.reversed ? ranges.pairs.back().second : ranges.pairs.front().first;
}

std::int32_t GetEndPosition(const PositionRanges& ranges)
{
    if (ranges.pairs.empty())
        throw std::string("No end position");
    // For the pairs 10..20 and 30..40 a forward list starts at 10 and ends at 40; a reversed one
    // starts at 40 and ends at 10.
    return ranges.reversed ? ranges.pairs.front().first : ranges.pairs.back().second;
}

PositionRanges ShiftedRanges(const PositionRanges& ranges, std::int32_t offset)
{
    PositionRanges shifted = ranges;
    // The loop binds to the copy's pairs by reference, so the caller's ranges stay as they were.
    for (auto& [start, end] : shifted.pairs) {
        start += offset;
        end += offset;
    }
    return shifted;
}

namespace {

// A span as the split-part merger sees it: its closed position pairs as half-open ranges, its
// strand as the list's flag, its display flags as the carried value.
SplitFeatures::FeatureRecord RecordOf(const FeatureSpan& span)
{
    SplitFeatures::FeatureRecord record;
    record.name = span.name;
    record.locationText = span.rangeText;
    record.keyName = span.keyName;
    record.value = span.displayFlags;
    record.offset = span.offset;
    // The closed pair 5..9 becomes 5..10 with the end left out; SpanOf takes the one off again.
    for (const auto& [start, end] : span.ranges.pairs)
        record.ranges.ranges.emplace_back(start, end + 1);
    record.ranges.flag = span.ranges.reversed;
    return record;
}

// The way back from RecordOf. A record has no counterpart to the span's positions, so that field
// stays empty here and BuildFeatureRows fills it itself.
FeatureSpan SpanOf(const SplitFeatures::FeatureRecord& record)
{
    FeatureSpan span;
    span.name = record.name;
    span.rangeText = record.locationText;
    span.keyName = record.keyName;
    span.displayFlags = record.value;
    span.offset = record.offset;
    for (const auto& [start, end] : record.ranges.ranges)
        span.ranges.pairs.emplace_back(start, end - 1);
    span.ranges.reversed = record.ranges.flag;
    return span;
}

} // namespace

std::vector<SplitFeatures::FeatureRecord> CollectFeatureRecords(std::vector<SplitFeatures::FeatureRecord> records)
{
    std::vector<SplitFeatures::FeatureRecord> result;
    SplitFeatures::SplitFeatureMerger merger;
    for (SplitFeatures::FeatureRecord& record : records) {
        if (SplitFeatures::IsSplitFeaturePart(record))
            merger.Add(record);
        else
            result.push_back(std::move(record));
    }
    // Merging waits until the loop is done, since the parts of one feature may stand anywhere
    // among the records.
    merger.MergeAll(result);
    return result;
}

std::vector<FeatureSpan> CollectFeatureSpans(std::vector<FeatureSpan> spans)
{
    std::vector<SplitFeatures::FeatureRecord> records;
    records.reserve(spans.size());
    for (const FeatureSpan& span : spans)
        records.push_back(RecordOf(span));
    std::vector<FeatureSpan> result;
    for (const SplitFeatures::FeatureRecord& record : CollectFeatureRecords(std::move(records)))
        result.push_back(SpanOf(record));
    return result;
}

bool RowEndsBefore(const std::vector<FeatureSpan>& row, const PositionRanges& ranges)
{
    // The row must hold at least one span, which LayoutFeatureRows ensures by opening a row
    // together with its first span. The ranges passed in must already be shifted, as only the
    // row's own span is shifted here.
    const FeatureSpan& last = row.back();
    // The comparison is strict: after a span ending at 20, one starting at 21 fits in the row and
    // one starting at 20 does not.
    return GetEndPosition(ShiftedRanges(last.ranges, last.offset)) < GetStartPosition(ranges);
}

void LayoutFeatureRows(FeatureRows& rows, std::vector<FeatureSpan> spans)
{
    rows.clear();
    // Spans are compared where they will stand, with their offsets added. On equal starts the
    // greater end goes first, so 10..50 comes before 10..20.
    std::sort(spans.begin(), spans.end(), [](const FeatureSpan& a, const FeatureSpan& b) {
        const PositionRanges ra = ShiftedRanges(a.ranges, a.offset), rb = ShiftedRanges(b.ranges, b.offset);
        const std::int32_t sa = GetStartPosition(ra), sb = GetStartPosition(rb);
        return sa != sb ? sa < sb : GetEndPosition(ra) > GetEndPosition(rb);
    });
    for (FeatureSpan& span : spans) {
        const PositionRanges placed = ShiftedRanges(span.ranges, span.offset);
        // Forward spans 0..9, 5..20 and 10..15 show the rule: the first opens row one, the second
        // starts before 9 and opens row two, and the third goes back to row one because 9 is less
        // than 10.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return RowEndsBefore(r, placed); });
        if (row == rows.end())
            rows.push_back({span});
        else
            row->push_back(span);
    }
}

std::size_t CountFeatureSpans(const FeatureRows& rows)
{
    std::size_t count = 0;
    for (const auto& row : rows)
        count += row.size();
    return count;
}

bool FeatureHotSpotContains(const std::vector<Rect>& hotSpot, Point point)
{
    // Right and bottom edges are outside, so a point on the border of two touching rectangles
    // belongs to just one of them.
    for (const Rect& r : hotSpot)
        if (point.v >= r.top && point.v < r.bottom && point.h >= r.left && point.h < r.right)
            return true;
    return false;
}

void BuildFeatureRows(FeatureRows& rows, CPersistentAlignmentData& item)
{
    // Clearing comes before the list is looked up, so an item without a feature list leaves no old
    // rows behind.
    rows.clear();
    CFeatureList* list = item.GetFeatureList();
    if (!list)
        return;
    std::vector<SplitFeatures::FeatureRecord> records;
    for (const HXCounted<CFeature>& feature : list->GetAllFeatures())
        if (feature->IsShown())
            records.push_back(SplitFeatures::MakeFeatureRecord(*feature));
    std::vector<FeatureSpan> spans;
    for (const SplitFeatures::FeatureRecord& record : CollectFeatureRecords(std::move(records))) {
        FeatureSpan span;
        span.name = record.name;
        span.rangeText = record.locationText;
        span.keyName = record.keyName;
        span.displayFlags = record.value;
        // The bars stand at the columns the feature covers, so that they line up with the bases
        // and sites drawn by column; only the texts use the item's numbering.
        span.offset = item.IsContig() ? record.offset : 0;
        // An empty range such as 5..5 would turn into the closed pair 5..4, so it is left out.
        for (const auto& [start, end] : record.ranges.ranges)
            if (start < end)
                span.ranges.pairs.emplace_back(start, end - 1);
        span.ranges.reversed = record.ranges.flag;
        span.positions = record.PositionRanges(item);
        // A span left without pairs would make GetStartPosition throw during the layout.
        if (!span.ranges.pairs.empty())
            spans.push_back(std::move(span));
    }
    LayoutFeatureRows(rows, std::move(spans));
}
