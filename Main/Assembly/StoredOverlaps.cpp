// The overlaps the engine stores per item: the best candidate of each item with its partner held,
// cleared and dropped as items join.
#include "Main/Assembly/AssemblyEngine.h"

#include "Main/ContigModel/CPersistentAlignment.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {
// What a candidate keeps of the engine's record beyond the fields the candidate has: the partner
// held for as long as the candidate lives, and the regions of a Large Gap overlap.
struct CandidateHold {
    HXCounted<CPersistentAlignment> partner;
    std::shared_ptr<OverlapList> regions;
};
} // namespace

void StoredOverlaps::Add(CPersistentAlignment* item, OverlapRecord record)
{
    fHolders[record.partner.Get()].push_back(item);
    auto held = fHolding.try_emplace(item);
    if (held.second)
        held.first->second = HXCounted<CPersistentAlignment>::Share(item);
    AlignFitRec candidate;
    candidate.key = record.score;
    candidate.engineValues[0] = record.offset;
    candidate.partner = record.partner.Get();
    candidate.flags = record.flags;
    candidate.shared = std::make_shared<CandidateHold>(CandidateHold{std::move(record.partner), std::move(record.regions)});
    CPersistentAlignment::AddOverlapCandidate(*item, candidate);
}

bool StoredOverlaps::BestScore(const CPersistentAlignment& item, std::int32_t& score)
{
    const std::vector<AlignFitRec>* candidates = item.GetOverlapCandidates();
    if (!candidates || candidates->empty())
        return false;
    score = candidates->back().key;
    return true;
}

bool StoredOverlaps::Best(CPersistentAlignment& item, OverlapRecord& record)
{
    AlignFitRec candidate;
    if (!CPersistentAlignment::GetBestOverlapCandidate(item, candidate))
        return false;
    const auto& hold = *static_cast<const CandidateHold*>(candidate.shared.get());
    record.offset = candidate.engineValues[0];
    record.score = candidate.key;
    record.partner = hold.partner;
    record.flags = candidate.flags;
    record.regions = hold.regions;
    return true;
}

void StoredOverlaps::Clear(CPersistentAlignment* item)
{
    auto held = fHolding.find(item);
    if (held == fHolding.end())
        return;
    item->DiscardOverlapCandidates();
    fHolding.erase(held);
}

void StoredOverlaps::ClearAll()
{
    for (auto& [item, hold] : fHolding)
        item->DiscardOverlapCandidates();
    fHolding.clear();
    fHolders.clear();
}

void StoredOverlaps::RemovePartnerEverywhere(CPersistentAlignment* partner)
{
    auto holders = fHolders.find(partner);
    if (holders == fHolders.end())
        return;
    for (CPersistentAlignment* item : holders->second)
        RemovePartner(item, partner);
    fHolders.erase(holders);
}

void StoredOverlaps::RemovePartner(CPersistentAlignment* item, CPersistentAlignment* partner)
{
    if (fHolding.count(item) != 0)
        CPersistentAlignment::DropOverlapCandidatesWith(*item, partner);
}
