// The title pop-up of the windows that show one item or a contig's traces: the window's own
// entries first (its kind, the information window), then the item and every item above it, each
// with its small icon; choosing an item opens its editor. The menu opens with its middle under
// the point clicked; a menu that cannot be made gives a beep.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPersistentAlignment;

inline constexpr SInt16 kItemPathMenuID = 30000;

struct ItemPathEntry {
    std::string name;
    std::int16_t icon = 0;
    std::function<void()> choose; // none: choosing it does nothing
};

// The small icon of an item in the chain: 4 for folders, 1 for items that are not reference
// items, 2 for reference contigs, 3 for other reference items.
std::int16_t ItemPathIcon(CPersistentAlignment& item);
// The item and each item above it, each opening its editor when chosen.
std::vector<ItemPathEntry> ItemPathChain(CPersistentAlignment* item);
// Pops the menu up; answers the chosen entry's index from 0, -1 for none (or no menu).
int PopUpItemPath(const std::vector<ItemPathEntry>& entries, Point where);
