/*
 * Turns the features of an alignment into ranges and collects them in a set. FromFeature starts a
 * range and AddFeature grows it, while Merge folds finished ranges together for Combine. The set
 * needs a key from Clear before AddFeaturesOf will read anything. The text a range gives about
 * itself decides its place in the order and whether it repeats one already held. Alignments and
 * features are held by plain pointers, so they must outlive any use made of them through a range.
 */
#include "Main/Variance/FeatureRange.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/FeatureFilterDescription.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

const boost::regex& IndexSuffixPattern()
{
    // The name must end in a bracketed number with something other than white space before it, so
    // "exon [12]" yields "exon" while a bare "[12]" does not match. Only the last index goes:
    // "exon [1] [2]" yields "exon [1]".
    static const boost::regex pattern(R"((.*\S)\s*\[\d+\]\s*$)", boost::regex::perl);
    return pattern;
}

std::string PositionText(const CPosition& position)
{
    std::ostringstream out;
    CPosition::Print(out, position);
    return out.str();
}

} // namespace

FeatureRange FeatureRange::FromFeature(CFeature& source, CPersistentAlignment* owner)
{
    FeatureRange range;
    range.key = source.GetKeyName();
    range.name = source.GetName();
    boost::smatch match;
    if (boost::regex_match(range.name, match, IndexSuffixPattern())) {
        range.name = match[1].str();
        range.indexedGroup = true;
        range.feature = nullptr;
    } else {
        range.feature = &source;
    }
    range.AddFeature(source, owner);
    return range;
}

void FeatureRange::AddFeature(CFeature& source, CPersistentAlignment* owner)
{
    if (!item)
        item = owner;
    const RangeList extent = source.GetRangeList();
    if (extent.IsEmpty())
        return;
    // Only the first stretch of a feature stands for it in members. A second feature with the same
    // first stretch is therefore not an overlap and is not counted again: 10..20 followed by
    // 15..30 sets the flag, 10..20 twice does not.
    if (!RangeList::Intersect(ranges, extent).IsEmpty() && !members.count(extent.ranges.front()))
        overlap = true;
    ranges = MergeRangeLists(ranges, extent);
    members.insert(extent.ranges.front());
}

void FeatureRange::Merge(const FeatureRange& other, std::int32_t flankingBases)
{
    if (key) {
        name = "multiple features";
        feature = nullptr;
        item = nullptr;
        indexedGroup = true;
    } else {
        // The first range merged into an empty one is taken whole: a group of indexed features
        // stays a group, so its filter is described as several features, not as one.
        key = other.key;
        name = other.name;
        feature = other.feature;
        item = other.item;
        indexedGroup = other.indexedGroup;
    }
    if (other.overlap)
        overlap = true;
    for (const PositionRange& range : other.ranges.ranges) {
        RangeList piece({range}, false);
        if (CPersistentAlignment* owner = other.item) {
            CPersistentAlignmentData& data = *owner->GetData();
            const std::int32_t length = data.GetLength(false);
            // Flanks are counted in alignment indexes and clamped to the ends: with a length of
            // 100 and 10 flanking bases, a stretch over indexes 4 to 95 becomes 0 to 99. A range
            // without an owner is merged unwidened.
            const std::int32_t first = std::max(0, data.IndexOfPosition(range.from, true) - flankingBases);
            const std::int32_t last = std::min(length - 1, data.IndexOfPosition(range.to, true) + flankingBases);
            piece = MakeRangeListFromEnds(data.GetContigPosition(first), data.GetContigPosition(last));
        }
        if (!RangeList::Intersect(ranges, piece).IsEmpty())
            overlap = true;
        ranges = MergeRangeLists(ranges, piece);
    }
    members.insert(other.members.begin(), other.members.end());
}

std::string FeatureRange::Description() const
{
    if (members.size() == 1)
        return PositionText(ranges.FirstPosition()) + ".." + PositionText(ranges.LastPosition());
    return std::to_string(members.size()) + " features";
}

std::string FeatureRange::KeyString() const
{
    // A group leaves its stretches out, because this text has to stay the same while AddFeature is
    // still extending them; that is how AddFeaturesOf finds the group again.
    if (indexedGroup)
        return KeyName() + '\x01' + name;
    return KeyName() + '\x01' + name + '\x01' + FormatRangeListText(ranges, 0, false);
}

std::string FeatureRange::SortKey() const
{
    std::string text = name;
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ranges.ranges.size() == 1)
        return text + " " + PositionText(ranges.FirstPosition()) + " " + PositionText(ranges.LastPosition());
    // The extra spaces put an entry with several stretches ahead of a single-stretch entry of the
    // same name, since a space sorts before a digit.
    text += "  ";
    for (const PositionRange& range : ranges.ranges)
        text += " " + PositionText(range.from) + " " + PositionText(range.to);
    return text;
}

// ---- the set ----

void FeatureRangeSet::Clear(std::optional<std::string> newKey)
{
    fEntries.clear();
    fGroupIndex.clear();
    fSingleIndex.clear();
    fKey = std::move(newKey);
}

void FeatureRangeSet::AddFeaturesOf(CPersistentAlignment& owner)
{
    CFeatureList* list = owner.GetFeatureList();
    if (!list || !fKey)
        return;
    // Groups wait here until the whole list is read, since their duplicate check includes the
    // stretches, which are complete only then. The map points at the heap objects, so growth of
    // the vector does not disturb it.
    std::vector<std::unique_ptr<FeatureRange>> groups;
    std::map<std::string, FeatureRange*> groupsByKey;
    for (std::int32_t n = 0;; ++n) {
        CFeature* source = list->GetNth(n, false);
        if (!source)
            break;
        if (source->GetKeyName() != *fKey)
            continue;
        FeatureRange range = FeatureRange::FromFeature(*source, &owner);
        if (range.indexedGroup) {
            const std::string text = range.KeyString();
            if (const auto found = groupsByKey.find(text); found != groupsByKey.end()) {
                found->second->AddFeature(*source, &owner);
            } else {
                groups.push_back(std::make_unique<FeatureRange>(std::move(range)));
                groupsByKey.emplace(text, groups.back().get());
            }
        } else if (fSingleIndex.insert(range.KeyString()).second) {
            fEntries.push_back(std::make_unique<FeatureRange>(std::move(range)));
        }
    }
    for (auto& group : groups) {
        const std::string text = group->KeyName() + '\x01' + group->name + '\x01' + FormatRangeListText(group->ranges, 0, false);
        if (fGroupIndex.emplace(text, 0).second)
            fEntries.push_back(std::move(group));
    }
    std::sort(fEntries.begin(), fEntries.end(), [](const auto& a, const auto& b) { return a->SortKey() < b->SortKey(); });
}

void FeatureRangeSet::AddCopy(const FeatureRange& range)
{
    fEntries.push_back(std::make_unique<FeatureRange>(range));
    fKey = range.key;
    fGroupIndex.emplace(range.name, 0);
    fSingleIndex.insert(range.KeyString());
}

FeatureRange FeatureRangeSet::Combine(std::int32_t flankingBases) const
{
    if (fEntries.empty())
        return FeatureRange();
    FeatureRange combined = *fEntries.front();
    for (std::size_t i = 1; i < fEntries.size(); ++i)
        combined.Merge(*fEntries[i], flankingBases);
    return combined;
}

const FeatureRange* FeatureRangeSet::Find(const FeatureRange& range) const
{
    // Identity is compared as text, so a range kept from before a refill can find its counterpart;
    // the feature key is not compared.
    for (const auto& entry : fEntries)
        if (entry->indexedGroup == range.indexedGroup && entry->IdentityText() == range.IdentityText())
            return entry.get();
    return nullptr;
}

void FeatureRangeSet::CopyFrom(const FeatureRangeSet& other)
{
    Clear(std::nullopt);
    for (const auto& entry : other.fEntries)
        AddCopy(*entry);
    // AddCopy has set the key and both indexes from the entries alone; the source's own values
    // replace them, which also keeps the key of a set without entries.
    fKey = other.fKey;
    fGroupIndex = other.fGroupIndex;
    fSingleIndex = other.fSingleIndex;
}

// ---- the range settings ----

std::string TranslationComparisonOptions::FilterDescription() const
{
    FeatureFilterFields fields;
    fields.filtered = filtered;
    fields.indexedGroup = range.indexedGroup;
    fields.name = range.name;
    fields.keyName = range.key ? range.key->c_str() : nullptr;
    fields.flankingBases = flankingBases;
    return FeatureFilterDescription(fields);
}
