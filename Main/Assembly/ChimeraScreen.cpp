// Finds likely chimeric reads from the first pass's overlaps and keeps them out of the joins.
#include "Main/Assembly/ChimeraScreen.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

OverlapStretches StretchesOfOverlap(std::int32_t firstLength, std::int32_t partnerLength, std::int32_t offset,
                                    std::uint8_t flags)
{
    // In the join's frame the partner (as oriented) holds columns [0, partnerLength) and the first
    // read (as oriented) [offset, offset + firstLength); 64-bit so no offset can overflow.
    const std::int64_t low = std::max<std::int64_t>(0, offset);
    const std::int64_t high = std::min<std::int64_t>(partnerLength, std::int64_t(offset) + firstLength);
    OverlapStretches stretches;
    if (high <= low)
        return stretches;
    std::int64_t firstStart = low - offset;
    std::int64_t firstEnd = high - offset;
    if (flags & 1) {
        firstStart = firstLength - (high - offset);
        firstEnd = firstLength - (low - offset);
    }
    std::int64_t partnerStart = low;
    std::int64_t partnerEnd = high;
    if (flags & 2) {
        partnerStart = partnerLength - high;
        partnerEnd = partnerLength - low;
    }
    stretches.first = {std::int32_t(firstStart), std::int32_t(firstEnd)};
    stretches.partner = {std::int32_t(partnerStart), std::int32_t(partnerEnd)};
    return stretches;
}

std::int32_t EstimatedUnmatchedBases(std::int32_t score, std::int32_t overlapLength)
{
    if (score < 1 || score > 10000 || overlapLength <= 0)
        return 0;
    // cost units = (10000 - score) * overlap / 100, and 5.25 units per unrelated base.
    return std::int32_t((std::int64_t(10000 - score) * overlapLength + 262) / 525);
}

bool IsLikelyChimera(std::int32_t readLength, const std::vector<CoveredStretch>& stretches, const ChimeraRule& rule)
{
    const std::int64_t margin = std::max(rule.endMargin, 0);
    // Each stretch spans the points [start + trim, end - trim] and reaches that far to each side.
    std::vector<std::pair<std::int64_t, std::int64_t>> spanned;
    std::int64_t leftmostReach = std::int64_t(readLength);
    std::int64_t rightmostReach = 0;
    for (const CoveredStretch& stretch : stretches) {
        if (stretch.end <= stretch.start)
            continue;
        const std::int64_t trim = std::int64_t(std::max(rule.spanBases, 0)) + std::max(stretch.unmatchedBases, 0);
        const std::int64_t from = std::int64_t(stretch.start) + trim;
        const std::int64_t to = std::int64_t(stretch.end) - trim;
        // A stretch its unmatched bases use up is no evidence either way.
        if (from > to)
            continue;
        leftmostReach = std::min(leftmostReach, from);
        rightmostReach = std::max(rightmostReach, to);
        spanned.emplace_back(from, to);
    }
    if (spanned.empty())
        return false;
    // The points worth looking at: a margin from both ends, with a stretch reaching beyond the
    // point on either side.
    const std::int64_t windowStart = std::max(margin, leftmostReach);
    const std::int64_t windowEnd = std::min(std::int64_t(readLength) - margin, rightmostReach);
    if (windowEnd < windowStart)
        return false;
    // Sweep the spanned points from the left: a point of the window that none of them reaches
    // marks the read.
    std::sort(spanned.begin(), spanned.end());
    std::int64_t next = windowStart; // the first window point not yet known to be spanned
    for (const auto& [from, to] : spanned) {
        if (from > next)
            break;
        next = std::max(next, to + 1);
        if (next > windowEnd)
            return false;
    }
    return next <= windowEnd;
}

ItemList SetAsideLikelyChimeras(StoredOverlaps& overlaps, ItemList& group, ItemList& others, std::int16_t algorithm,
                                const ChimeraRule& rule)
{
    // Lengths as the comparisons saw them: the kept bases.
    std::unordered_map<CPersistentAlignment*, std::int32_t> lengths;
    for (ItemList* list : {&group, &others})
        for (auto& item : *list)
            lengths.emplace(item.Get(), std::int32_t(item->GetData()->GetKeptBases().size()));
    // Clean Data scores count matched bases, not costs: they estimate no unmatched bases.
    const bool scoresCountCosts = algorithm != 1;
    std::unordered_map<CPersistentAlignment*, std::vector<CoveredStretch>> covered;
    overlaps.ForEachRecord([&](CPersistentAlignment* item, const OverlapRecord& record) {
        CPersistentAlignment* partner = record.partner.Get();
        const auto firstLength = lengths.find(item);
        const auto partnerLength = lengths.find(partner);
        if (firstLength == lengths.end() || partnerLength == lengths.end())
            return;
        OverlapStretches stretches = StretchesOfOverlap(firstLength->second, partnerLength->second, record.offset, record.flags);
        for (CoveredStretch* stretch : {&stretches.first, &stretches.partner})
            if (scoresCountCosts)
                stretch->unmatchedBases = EstimatedUnmatchedBases(record.score, stretch->end - stretch->start);
        covered[item].push_back(stretches.first);
        covered[partner].push_back(stretches.partner);
    });

    ItemList caught;
    for (auto& item : group) {
        if (item->IsContig())
            continue;
        const auto found = covered.find(item.Get());
        if (found != covered.end() && IsLikelyChimera(lengths.at(item.Get()), found->second, rule))
            caught.push_back(item);
    }
    if (caught.empty())
        return caught;
    std::unordered_set<CPersistentAlignment*> caughtItems;
    for (auto& item : caught)
        caughtItems.insert(item.Get());
    group.erase(std::remove_if(group.begin(), group.end(), [&](const auto& item) { return caughtItems.count(item.Get()) > 0; }),
                group.end());
    for (CPersistentAlignment* chimera : caughtItems) {
        overlaps.Clear(chimera);
        for (ItemList* list : {&group, &others})
            for (auto& item : *list)
                overlaps.RemovePartner(item.Get(), chimera);
    }
    const bool one = caught.size() == 1;
    AssemblyNotices().push_back(
        std::to_string(caught.size()) + (one ? " read was" : " reads were") + " left out of the joins because " +
        (one ? "it looks" : "each looks") +
        " like a chimera, two places of the sequence in one read: the other reads' overlaps cover " +
        (one ? "it" : "each") + " on both sides of a point inside it, but none crosses that point. " +
        (one ? "It is" : "They are") + " returned unjoined.");
    return caught;
}
