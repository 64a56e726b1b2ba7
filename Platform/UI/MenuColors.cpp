// The menu colour table, one for the process.
#include "Platform/UI/MenuColors.h"

#include "Platform/PlatformReset.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<MCEntry>& colorTable()
{
    static std::vector<MCEntry>* table = [] {
        auto* made = new std::vector<MCEntry>;
        // Added once, on first use. The reset empties the table but keeps the vector itself, so
        // later calls go on using the same one.
        Platform::AddResetHook([] { colorTable().clear(); });
        return made;
    }();
    return *table;
}

}  // namespace

void SetMCEntries(SInt16 numEntries, const MCEntry* menuCEntries)
{
    if (!menuCEntries)
        return;
    std::vector<MCEntry>& table = colorTable();
    // Entries are taken in order, so when one call names the same menu and item twice the later
    // entry stays. A count of zero or less changes nothing.
    for (SInt16 k = 0; k < numEntries; ++k) {
        const MCEntry& entry = menuCEntries[k];
        // Menu and item together are the key; replacing in place keeps the table to one entry per
        // pair.
        const auto same = std::find_if(table.begin(), table.end(), [&](const MCEntry& known) {
            return known.mctID == entry.mctID && known.mctItem == entry.mctItem;
        });
        if (same != table.end())
            *same = entry;
        else
            table.push_back(entry);
    }
}

MCEntryPtr GetMCEntry(MenuID menuID, SInt16 menuItem)
{
    for (MCEntry& entry : colorTable())
        if (entry.mctID == menuID && entry.mctItem == menuItem)
            return &entry;
    return nullptr;
}

void DeleteMCEntries(MenuID menuID, SInt16 menuItem)
{
    std::vector<MCEntry>& table = colorTable();
    // With entries (5,0), (5,2) and (6,2), deleting (5,2) removes one entry, while deleting (5,0)
    // removes both of menu 5.
    table.erase(std::remove_if(table.begin(), table.end(),
                               [&](const MCEntry& entry) {
                                   return entry.mctID == menuID && (menuItem == 0 || entry.mctItem == menuItem);
                               }),
                table.end());
}
