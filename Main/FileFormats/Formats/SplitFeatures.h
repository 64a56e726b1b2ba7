// Features that arrived in numbered parts ("exon [1]", "exon [2]" at one location) are shown as
// one: the parts of one base name and location (or key, when there is no location) join into one
// record whose ranges are the union of theirs. Also the order in which the feature layout draws
// records: by start, the longer first on equal starts.
//
// Ranges here are half-open base ranges in the feature's item; a record's offset (its item's in the
// parent) moves them into the parent when asked.
#pragma once

#include "Main/FileFormats/Formats/FeatureRows.h"
#include "Main/Variance/RangeLists/RangeList.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CFeature;
class CPersistentAlignmentData;

// A namespace of their own: the feature import has a base range list of the same name and
// another shape, and one program links both.
namespace SplitFeatures {

struct BaseRangeList {
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges; // [start, end), ascending
    bool flag = false;
    bool empty() const { return ranges.empty(); }
};

// The union: an empty side gives the other (its flag too); otherwise the flag only when both have
// it, and ranges that overlap or touch merge.
BaseRangeList UniteRangeLists(const BaseRangeList& a, const BaseRangeList& b);

struct FeatureRecord {
    std::string name;
    std::string locationText; // the feature's "genbankRange"
    std::string keyName;
    std::int32_t value = 0;
    std::int32_t offset = 0;
    BaseRangeList ranges;

    BaseRangeList ShiftedRanges(bool shift) const;
    // The positions the record covers as the item numbers them (what its texts show): moved by
    // the offset when the item is a contig (a fragment's features stay in the fragment's own
    // columns), each range's first and last column turned into the item's position of it (a
    // reverse-numbered read counts down, a reference skips its pads), the stretches united;
    // reversed on the complementary strand. The bars are drawn at the columns, not at these.
    RangeList PositionRanges(CPersistentAlignmentData& item) const;
};

// The record of a feature: its name, "genbankRange" text, key name and display style byte, the
// offset of its item in the item's parent, and its displayed range (the kept bases it covers) as
// one half-open range, flagged on the complementary strand.
FeatureRecord MakeFeatureRecord(const CFeature& feature);

// "(.*\S)\s*\[\d+\]\s*$": a name ending in a bracketed number.
bool IsSplitFeaturePart(const FeatureRecord& record);
std::string SplitPartBaseName(const std::string& name);
std::string SplitPartGroupKey(const FeatureRecord& record);
// By the start of the shifted ranges; on equal starts the greater end first.
bool CompareFeatureRecords(const FeatureRecord& a, const FeatureRecord& b);

class SplitFeatureMerger {
public:
    bool Contains(const FeatureRecord& record) const;
    // A later part without ranges is dropped; a first one still starts its group.
    void Add(const FeatureRecord& record);
    FeatureRecord Merge(const std::string& groupKey) const;
    // Merge of every group, in key order.
    void MergeAll(std::vector<FeatureRecord>& output) const;

private:
    std::map<std::string, std::vector<FeatureRecord>> fGroups;
};

} // namespace SplitFeatures
