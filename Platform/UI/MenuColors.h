// The menu colour table: colour entries of menu items (item 0: a menu's title and background),
// kept by menu id and item, looked up, deleted, and emptied by the platform's reset. The drawn
// menu bar here does not paint them; the on-screen level shows an item's text colour as a swatch.
#pragma once

#include "Platform/UI/Menus.h"

#pragma pack(push, 2)
// One entry of the table. For an item: mark, text, command key and background colours; for a
// title (item 0) the title, the menu's background, and two more.
struct MCEntry {
    SInt16 mctID;
    SInt16 mctItem;
    RGBColor mctRGB1;
    RGBColor mctRGB2;
    RGBColor mctRGB3;
    RGBColor mctRGB4;
    SInt16 mctReserved;
};
#pragma pack(pop)
static_assert(sizeof(MCEntry) == 30, "a menu colour entry is 30 bytes");
using MCEntryPtr = MCEntry*;
using MCTablePtr = MCEntry*;

// Each entry replaces the one of the same menu and item, or joins the table.
void SetMCEntries(SInt16 numEntries, const MCEntry* menuCEntries);
// The entry of that menu and item, or null; valid until the table next changes.
MCEntryPtr GetMCEntry(MenuID menuID, SInt16 menuItem);
// Deletes the entry of that menu and item; item 0 deletes every entry of the menu.
void DeleteMCEntries(MenuID menuID, SInt16 menuItem);
