// Comparison ranges by feature: the stretches covered by the features of one feature key, one
// range per feature or one per group of features sharing a name apart from a trailing index
// ("exon [1]", "exon [2]"), and the set of such ranges the range dialog offers. Keys are feature
// key names; a range without a key is empty.
#pragma once

#include "Main/Variance/RangeLists/RangeList.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CFeature;
class CPersistentAlignment;

struct PositionRangeOrder {
    bool operator()(const PositionRange& a, const PositionRange& b) const
    {
        if (a.from != b.from)
            return a.from < b.from;
        return a.to < b.to;
    }
};

class FeatureRange {
public:
    // The empty range: no key, no name, an empty list that is not reversed, no members.
    void Init() { *this = FeatureRange(); }
    bool IsEmpty() const { return !key.has_value(); }
    RangeList GetRangeList() const { return ranges; }

    static FeatureRange FromFeature(CFeature& feature, CPersistentAlignment* owner);
    void AddFeature(CFeature& feature, CPersistentAlignment* owner);
    void Merge(const FeatureRange& other, std::int32_t flankingBases);

    std::string KeyName() const { return key ? *key : "(null)"; }
    std::string Description() const;
    std::string IdentityText() const { return name + ", " + Description(); }
    std::string KeyString() const;
    std::string SortKey() const;

    std::optional<std::string> key;
    std::string name;
    RangeList ranges;
    std::set<PositionRange, PositionRangeOrder> members;
    CFeature* feature = nullptr;
    CPersistentAlignment* item = nullptr;
    bool indexedGroup = false;
    bool overlap = false;
};

class FeatureRangeSet {
public:
    FeatureRangeSet() = default;
    FeatureRangeSet(const FeatureRangeSet& other) { CopyFrom(other); }
    FeatureRangeSet& operator=(const FeatureRangeSet& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    void Clear(std::optional<std::string> newKey);
    void AddFeaturesOf(CPersistentAlignment& item);
    void AddCopy(const FeatureRange& range);
    FeatureRange Combine(std::int32_t flankingBases) const;
    const FeatureRange* Find(const FeatureRange& range) const;
    void CopyFrom(const FeatureRangeSet& other);

    const std::vector<std::unique_ptr<FeatureRange>>& GetEntries() const { return fEntries; }

private:
    std::vector<std::unique_ptr<FeatureRange>> fEntries;
    std::optional<std::string> fKey;
    std::map<std::string, int> fGroupIndex;
    std::set<std::string> fSingleIndex;
};

// The range part of a comparison (its range settings): a feature range, the flanking bases added on
// each side of it and the switch that restricts the comparison to it. A translated comparison runs
// under this record alone; a bases comparison carries it inside its ComparisonOptions, and every
// variance document keeps the settings its range dialog left.
struct TranslationComparisonOptions {
    FeatureRange range;
    std::int32_t flankingBases = 0;
    bool filtered = false;

    // The ranges that restrict a comparison: the range's list when filtered, else an empty list.
    RangeList GetFilterRanges() const { return filtered ? range.ranges : RangeList(); }
    // What the reports print on their "Comparison Range:" line: "Unfiltered", or "Filtered by"
    // the feature or features and the flanking bases.
    std::string FilterDescription() const;
};
