/*
 * Keeps a short list of sizes, newest first, and mirrors it into fixed slots of the preference
 * record. Loading and adding share one move-to-front step, so both skip duplicates and keep the
 * limit. Add and Clear then rewrite the whole slot range.
 */
#include "Main/Preferences/RecentGenomeSizeList.h"

#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"

#include <algorithm>

RecentGenomeSizeList& RecentGenomeSizeList::Instance()
{
    // Never destroyed, like the other process-wide preference objects.
    static auto* list = new RecentGenomeSizeList;
    return *list;
}

RecentGenomeSizeList::RecentGenomeSizeList()
{
    if (CPreferenceMgr* manager = ThePreferenceManager())
        sizes_ = FromRecord(manager->Record());
}

// The size comes by value, so a caller may pass an element of the very list changed here.
void RecentGenomeSizeList::MoveToFront(std::vector<std::int32_t>& sizes, std::int32_t size)
{
    const auto found = std::find(sizes.begin(), sizes.end(), size);
    if (found != sizes.end()) {
        sizes.erase(found);
        sizes.insert(sizes.begin(), size);
        return;
    }
    sizes.insert(sizes.begin(), size);
    if (sizes.size() > kLimit)
        sizes.resize(kLimit);
}

std::vector<std::int32_t> RecentGenomeSizeList::FromRecord(const LegacyPreferenceFileRecord& record)
{
    std::vector<std::int32_t> sizes;
    // Slots 5000, 0, 3000, 5000 are read from the last and give 5000, 3000.
    for (std::size_t slot = kLimit; slot-- > 0;) {
        const std::int32_t size = record.Int32(LegacyOffset::recentGenomeSizes + 4 * slot);
        if (size > 0)
            MoveToFront(sizes, size);
    }
    return sizes;
}

void RecentGenomeSizeList::WriteTo(LegacyPreferenceFileRecord& record) const
{
    // Slots past the end of the list get 0, so no size of a longer earlier list stays behind.
    for (std::size_t slot = 0; slot < kLimit; ++slot)
        record.SetInt32(LegacyOffset::recentGenomeSizes + 4 * slot, slot < sizes_.size() ? sizes_[slot] : 0);
}

void RecentGenomeSizeList::WriteSlots() const
{
    if (CPreferenceMgr* manager = ThePreferenceManager())
        WriteTo(manager->Record());
}

void RecentGenomeSizeList::Add(std::int32_t size)
{
    MoveToFront(sizes_, size);
    WriteSlots();
}

void RecentGenomeSizeList::Clear()
{
    sizes_.clear();
    WriteSlots();
}
