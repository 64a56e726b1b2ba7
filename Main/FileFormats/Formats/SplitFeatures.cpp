/*
 * Gathers the numbered parts of a feature into one record and gives records an order.
 * MakeFeatureRecord flattens a feature into a plain record, which can then go to
 * SplitFeatureMerger::Add; there it is filed under a key made of its base name and location, and
 * Merge later unites the ranges of each group. A record's ranges count from its own offset, so
 * merging and comparing first bring them into a common frame. Range lists must be ascending:
 * uniting keeps them so, and comparing reads the lowest start and greatest end from their two
 * ends.
 */
#include "Main/FileFormats/Formats/SplitFeatures.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeature.h"

#include <algorithm>
#include <regex>

namespace SplitFeatures {

namespace {

const std::regex& SplitPartPattern()
{
    // Compiled once, on first use. The \S asks for a visible character before the number, so a
    // bare "[1]" does not count as a part.
    static const std::regex pattern(R"((.*\S)\s*\[\d+\]\s*$)");
    return pattern;
}

std::string Trimmed(const std::string& text)
{
    const char* const blanks = " \t\n\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

BaseRangeList UniteRangeLists(const BaseRangeList& a, const BaseRangeList& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const BaseRangeList& longer = a.ranges.size() >= b.ranges.size() ? a : b;
    const BaseRangeList& shorter = &longer == &a ? b : a;
    BaseRangeList result = longer;
    result.flag = a.flag && b.flag;
    for (const auto& range : shorter.ranges) {
        auto start = range.first;
        auto end = range.second;
        std::vector<std::pair<std::int32_t, std::int32_t>> merged;
        bool placed = false;
        for (const auto& existing : result.ranges) {
            // The strict comparisons let touching ranges join: [10, 20) put into [0, 10) and [20,
            // 30) grows to [0, 20) and then to [0, 30), and the two old ranges are not copied.
            if (existing.second < start || existing.first > end) {
                // In an ascending list the first range beyond the end proves that no later one can
                // join, so the grown range is final here.
                if (!placed && existing.first > end) {
                    merged.emplace_back(start, end);
                    placed = true;
                }
                merged.push_back(existing);
                continue;
            }
            start = std::min(start, existing.first);
            end = std::max(end, existing.second);
        }
        if (!placed)
            merged.emplace_back(start, end);
        std::sort(merged.begin(), merged.end());
        result.ranges = std::move(merged);
    }
    return result;
}

BaseRangeList FeatureRecord::ShiftedRanges(bool shift) const
{
    BaseRangeList shifted = ranges;
    if (shift)
        for (auto& range : shifted.ranges) {
            range.first += offset;
            range.second += offset;
        }
    return shifted;
}

RangeList FeatureRecord::PositionRanges(CPersistentAlignmentData& item) const
{
    RangeList positions;
    // An empty stretch has no last column to convert and is skipped; [5, 8) is converted through
    // columns 5 and 7.
    for (const auto& [start, end] : ShiftedRanges(item.IsContig()).ranges)
        if (start < end)
            positions = MergeRangeLists(positions, MakeRangeListFromEnds(item.GetPosition(start), item.GetPosition(end - 1)));
    // Read in the feature's direction as the item counts: a feature on the complementary strand
    // of an item numbered backwards reads with the numbers.
    positions.reversed = ranges.flag != item.IsEffectivelyReversed();
    return positions;
}

FeatureRecord MakeFeatureRecord(const CFeature& feature)
{
    FeatureRecord record;
    record.name = feature.GetName();
    record.locationText = feature.GetLocationText();
    record.keyName = feature.GetKeyName();
    record.value = feature.GetStyle();
    record.offset = feature.GetOwner() ? feature.GetOwner()->GetFeatureContigOffset() : 0;
    const std::int32_t start = feature.GetStart(false), end = feature.GetEnd(false);
    // The two ends are inclusive and may come in either order: 12 and 5 become [5, 13). The
    // direction survives in the flag alone.
    record.ranges.ranges = {{std::min(start, end), std::max(start, end) + 1}};
    record.ranges.flag = feature.IsComplement();
    return record;
}

// A name alone is not enough: without location and key, unrelated features that share a base name
// would fall into one group.
bool IsSplitFeaturePart(const FeatureRecord& record)
{
    return std::regex_match(record.name, SplitPartPattern()) && (!record.locationText.empty() || !record.keyName.empty());
}

std::string SplitPartBaseName(const std::string& name)
{
    if (!std::regex_match(name, SplitPartPattern()))
        return name;
    // The match guarantees that the last '[' opens the number, so "exon [1] [2]" loses its final
    // number and becomes "exon [1]".
    return Trimmed(name.substr(0, name.rfind('[')));
}

std::string SplitPartGroupKey(const FeatureRecord& record)
{
    return SplitPartBaseName(record.name) + "|" + (record.locationText.empty() ? record.keyName : record.locationText);
}

bool CompareFeatureRecords(const FeatureRecord& a, const FeatureRecord& b)
{
    const BaseRangeList first = a.ShiftedRanges(true);
    const BaseRangeList second = b.ShiftedRanges(true);
    // Records without ranges sort last and are equal among themselves, which keeps this a valid
    // ordering for std::sort.
    if (first.empty() || second.empty())
        return !first.empty() && second.empty();
    const auto startA = first.ranges.front().first, startB = second.ranges.front().first;
    if (startA != startB)
        return startA < startB;
    return first.ranges.back().second > second.ranges.back().second;
}

bool SplitFeatureMerger::Contains(const FeatureRecord& record) const
{
    return fGroups.count(SplitPartGroupKey(record)) > 0;
}

void SplitFeatureMerger::Add(const FeatureRecord& record)
{
    auto group = fGroups.find(SplitPartGroupKey(record));
    if (group == fGroups.end()) {
        fGroups[SplitPartGroupKey(record)].push_back(record);
        return;
    }
    if (!record.ranges.empty())
        group->second.push_back(record);
}

FeatureRecord SplitFeatureMerger::Merge(const std::string& groupKey) const
{
    const std::vector<FeatureRecord>& parts = fGroups.at(groupKey);
    // The first part supplies the texts, value and offset; later parts add their ranges and can
    // clear the flag. An unknown key makes at() throw.
    FeatureRecord result = parts.front();
    result.name = SplitPartBaseName(result.name);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        BaseRangeList moved = parts[i].ranges;
        for (auto& range : moved.ranges) {
            // Moves the part into the first part's frame: with offsets 100 and 150, the second
            // part's [5, 20) becomes [55, 70).
            range.first += parts[i].offset - result.offset;
            range.second += parts[i].offset - result.offset;
        }
        result.ranges = UniteRangeLists(result.ranges, moved);
    }
    return result;
}

// Appends after whatever the output already holds; key order is not the drawing order of
// CompareFeatureRecords.
void SplitFeatureMerger::MergeAll(std::vector<FeatureRecord>& output) const
{
    for (const auto& group : fGroups)
        output.push_back(Merge(group.first));
}

} // namespace SplitFeatures
