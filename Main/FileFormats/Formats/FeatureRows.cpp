// The feature row layout and its position helpers.
#include "Main/FileFormats/Formats/FeatureRows.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"

#include <algorithm>
#include <map>
#include <regex>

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
    return ranges.reversed ? ranges.pairs.front().first : ranges.pairs.back().second;
}

PositionRanges ShiftedRanges(const PositionRanges& ranges, std::int32_t offset)
{
    PositionRanges shifted = ranges;
    for (auto& [start, end] : shifted.pairs) {
        start += offset;
        end += offset;
    }
    return shifted;
}

std::vector<FeatureSpan> CollectFeatureSpans(std::vector<FeatureSpan> spans)
{
    static const std::regex partName(R"(^(.*?)\s*\[[0-9]+\]$)");
    std::vector<FeatureSpan> result;
    std::map<std::pair<std::string, std::string>, FeatureSpan> parts;
    for (FeatureSpan& span : spans) {
        std::smatch match;
        const std::string& text = span.rangeText.empty() ? span.keyName : span.rangeText;
        if (!text.empty() && std::regex_match(span.name, match, partName)) {
            const auto key = std::make_pair(match[1].str(), text);
            auto found = parts.find(key);
            if (found == parts.end()) {
                FeatureSpan joined = span;
                joined.name = match[1].str();
                parts.emplace(key, std::move(joined));
            } else {
                // Ranges of later parts are moved to the first part's offset.
                const PositionRanges moved = ShiftedRanges(span.ranges, span.offset - found->second.offset);
                auto& pairs = found->second.ranges.pairs;
                pairs.insert(pairs.end(), moved.pairs.begin(), moved.pairs.end());
                std::sort(pairs.begin(), pairs.end());
            }
            continue;
        }
        result.push_back(std::move(span));
    }
    for (auto& [key, span] : parts)
        result.push_back(std::move(span));
    return result;
}

bool RowEndsBefore(const std::vector<FeatureSpan>& row, const PositionRanges& ranges)
{
    const FeatureSpan& last = row.back();
    return GetEndPosition(ShiftedRanges(last.ranges, last.offset)) < GetStartPosition(ranges);
}

void LayoutFeatureRows(FeatureRows& rows, std::vector<FeatureSpan> spans)
{
    rows.clear();
    std::sort(spans.begin(), spans.end(), [](const FeatureSpan& a, const FeatureSpan& b) {
        const PositionRanges ra = ShiftedRanges(a.ranges, a.offset), rb = ShiftedRanges(b.ranges, b.offset);
        const std::int32_t sa = GetStartPosition(ra), sb = GetStartPosition(rb);
        return sa != sb ? sa < sb : GetEndPosition(ra) > GetEndPosition(rb);
    });
    for (FeatureSpan& span : spans) {
        const PositionRanges placed = ShiftedRanges(span.ranges, span.offset);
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
    for (const Rect& r : hotSpot)
        if (point.v >= r.top && point.v < r.bottom && point.h >= r.left && point.h < r.right)
            return true;
    return false;
}

void BuildFeatureRows(FeatureRows& rows, CPersistentAlignmentData& item)
{
    rows.clear();
    CFeatureList* list = item.GetFeatureList();
    if (!list)
        return;
    std::vector<FeatureSpan> spans;
    for (const HXCounted<CFeature>& feature : list->GetAllFeatures()) {
        if (!feature->IsShown())
            continue;
        FeatureSpan span;
        span.name = feature->GetName();
        span.rangeText = feature->GetLocationText();
        span.keyName = feature->GetKeyName();
        span.displayFlags = feature->GetStyle();
        const std::int32_t start = feature->GetStart(false), end = feature->GetEnd(false);
        span.ranges.pairs = {{std::min(start, end), std::max(start, end)}};
        span.ranges.reversed = feature->IsComplement();
        spans.push_back(std::move(span));
    }
    LayoutFeatureRows(rows, CollectFeatureSpans(std::move(spans)));
}
