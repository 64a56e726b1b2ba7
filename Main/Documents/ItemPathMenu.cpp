// The item path pop-up (see the header).
#include "Main/Documents/ItemPathMenu.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"

// The first test catches kind 1 only when the data is not a freezer. A freezer of kind 1 goes on,
// counts as reference and gets 2 or 3.
std::int16_t ItemPathIcon(CPersistentAlignment& item)
{
    if (item.GetKind() == 1 && !item.GetData()->IsFreezer())
        return 4;
    const bool reference = item.GetData()->IsFreezer() || item.GetData()->IsReferenceSequence();
    if (!reference)
        return 1;
    return item.IsContig() ? 2 : 3;
}

// The order runs from the item itself up to its topmost parent; a null item gives an empty chain.
std::vector<ItemPathEntry> ItemPathChain(CPersistentAlignment* item)
{
    std::vector<ItemPathEntry> chain;
    for (CPersistentAlignment* at = item; at; at = at->GetParent()) {
        // The closure holds a counted share, so the item outlives this loop for as long as the
        // entry can still be chosen.
        auto held = HXCounted<CPersistentAlignment>::Share(at);
        chain.push_back({at->GetName(), ItemPathIcon(*at), [held] { (void)held->OpenEditor(nullptr, true, nullptr); }});
    }
    return chain;
}

int PopUpItemPath(const std::vector<ItemPathEntry>& entries, Point where)
{
    MenuHandle menu = NewMenu(kItemPathMenuID, reinterpret_cast<ConstStr255Param>("\x05PopUp"));
    if (!menu) {
        SysBeep(1);
        return -1;
    }
    for (const ItemPathEntry& entry : entries) {
        Str255 text;
        // A Pascal string keeps its length in one byte, hence the cut at 255 characters.
        StringToPascal(entry.name.substr(0, 255).c_str(), text);
        (void)AppendMenuItemText(menu, text);
        // The item just appended is the last one, so the count is its index, starting from 1.
        const SInt16 index = SInt16(CountMenuItems(menu));
        if (entry.icon != 0) {
            // Command character 0x1E marks the item's icon as a small one.
            SetItemCmd(menu, index, 0x1E);
            SetItemIcon(menu, index, entry.icon);
        }
    }
    // PopUpMenuSelect needs the menu in the menu list; hierMenu puts it there without a title in
    // the menu bar.
    InsertMenu(menu, hierMenu);
    CalcMenuSize(menu);
    // The width is known only after CalcMenuSize. A menu 120 wide, clicked at 300, opens with its
    // left edge at 240.
    const long choice = PopUpMenuSelect(menu, where.v, SInt16(where.h - (*menu)->menuWidth / 2), 1);
    // The menu leaves the menu list before its memory is released, so the list never refers to a
    // disposed menu.
    DeleteMenu(kItemPathMenuID);
    DisposeMenu(menu);
    // The result packs the menu ID in the high word and the item number in the low word. Item 3
    // gives index 2; no choice gives 0, which becomes -1 and is refused below.
    const int chosen = int(choice & 0xFFFF) - 1;
    if ((choice >> 16) != kItemPathMenuID || chosen < 0 || std::size_t(chosen) >= entries.size())
        return -1;
    if (entries[std::size_t(chosen)].choose)
        entries[std::size_t(chosen)].choose();
    return chosen;
}
