// The menu manager: menus from 'MENU' resources and menu bars from 'MBAR', item texts with the
// toolbox's metacharacters, marks, styles, command keys and submenus, and the tracking calls
// MenuSelect, PopUpMenuSelect and MenuKey.
//
// A menu is a handle to a MenuInfo followed by itemCount MenuItemRecords, all plain data, so
// the memory manager may move it. Items count from 1; item 0 stands for the whole menu in the
// enable calls. AppendMenu and InsertMenuItem read metacharacters (';' or Return separates
// items; '^' icon, '!' mark, '<' style letter B I U O S, '/' command key, '(' disabled; an item
// "-" or "(-" is a separator line); SetMenuItemText and AppendMenuItemText take text as it is.
//
// Geometry (for tests and the tracking calls): titles sit in the menu bar from x = 10, each as
// wide as its text plus 16; an open menu hangs below its title, each item kItemHeight high, as
// wide as its widest item plus 40; a submenu opens to the right of its parent item.
//
// Not supported: menu definition procedures, scrolling menus taller than the screen, icons
// beyond their number.
#pragma once

#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <vector>

#pragma pack(push, 2)
struct MenuItemRecord {
    Str255 text;
    UInt8 icon;
    UInt8 cmdChar;
    UInt8 mark;
    Style style;
    Boolean enabled;
    UInt8 modifiers;
    SInt16 submenuID;
    UInt32 commandID;
};
struct MenuInfo {
    SInt16 menuID;
    SInt16 menuWidth;
    SInt16 menuHeight;
    SInt16 menuProcID;
    // Bit 0 is the whole menu; bit i mirrors item i's own flag for items 1 to 31, the room the
    // classic record has. Items above 31 have no bit: their own flag (MenuItemRecord::enabled) and
    // bit 0 decide, as for every item, so they can be disabled like the others.
    UInt32 enableFlags;
    Str255 menuData;     // the title
    UInt16 itemCount;
};
#pragma pack(pop)

using MenuPtr = MenuInfo*;
using MenuHandle = MenuInfo**;
using MenuRef = MenuHandle;
using MenuID = SInt16;
using MenuItemIndex = UInt16;
using MenuCommand = UInt32;

constexpr UInt8 noMark = 0;
constexpr UInt8 checkMark = 0x12;
constexpr SInt16 hierMenu = -1;
constexpr SInt16 kItemHeight = 16;
constexpr UInt8 hMenuCmd = 0x1B;  // the command character that marks an item with a submenu in 'MENU'

MenuHandle NewMenu(MenuID menuID, ConstStr255Param menuTitle);
// From 'MENU' id: id, width, height, procID, filler, enable flags, title, then per item its
// text, icon, command key, mark and style bytes, ended by a zero byte. Null when missing or
// malformed.
MenuHandle GetMenu(SInt16 resourceID);
void DisposeMenu(MenuHandle menu);
void AppendMenu(MenuHandle menu, ConstStr255Param data);
void InsertMenuItem(MenuHandle menu, ConstStr255Param itemString, SInt16 afterItem);
OSStatus AppendMenuItemText(MenuHandle menu, ConstStr255Param inString);
OSStatus InsertMenuItemText(MenuHandle menu, ConstStr255Param inString, MenuItemIndex afterItem);
void DeleteMenuItem(MenuHandle menu, SInt16 item);
UInt16 CountMenuItems(MenuHandle menu);
void GetMenuItemText(MenuHandle menu, SInt16 item, Str255 itemString);
void SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param itemString);
void EnableMenuItem(MenuHandle menu, MenuItemIndex item);
void DisableMenuItem(MenuHandle menu, MenuItemIndex item);
void EnableItem(MenuHandle menu, SInt16 item);
void DisableItem(MenuHandle menu, SInt16 item);
Boolean IsMenuItemEnabled(MenuHandle menu, MenuItemIndex item);
void CheckMenuItem(MenuHandle menu, SInt16 item, Boolean checked);
void CheckItem(MenuHandle menu, SInt16 item, Boolean checked);
void SetItemMark(MenuHandle menu, SInt16 item, SInt16 markChar);
void GetItemMark(MenuHandle menu, SInt16 item, SInt16* markChar);
void SetItemCmd(MenuHandle menu, SInt16 item, SInt16 cmdChar);
void GetItemCmd(MenuHandle menu, SInt16 item, SInt16* cmdChar);
void SetItemStyle(MenuHandle menu, SInt16 item, SInt16 chStyle);
void GetItemStyle(MenuHandle menu, SInt16 item, Style* chStyle);
void SetItemIcon(MenuHandle menu, SInt16 item, SInt16 iconIndex);
void GetItemIcon(MenuHandle menu, SInt16 item, SInt16* iconIndex);
OSErr SetMenuItemHierarchicalID(MenuHandle menu, SInt16 item, MenuID hierID);
OSErr GetMenuItemHierarchicalID(MenuHandle menu, SInt16 item, MenuID* hierID);
OSErr SetMenuItemCommandID(MenuHandle menu, SInt16 item, MenuCommand commandID);
OSErr GetMenuItemCommandID(MenuHandle menu, SInt16 item, MenuCommand* commandID);
// Besides the command key, the keys an item's command key needs (kMenuShiftModifier...).
enum : UInt8 { kMenuNoModifiers = 0, kMenuShiftModifier = 1, kMenuOptionModifier = 2, kMenuControlModifier = 4 };
OSErr SetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8 modifiers);
OSErr GetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8* modifiers);
// Appends the names of every resource of a type, in index order; for 'FONT' and 'FOND' the
// names of the installed font families (Quickdraw.h's GetFontName).
void AppendResMenu(MenuHandle menu, ResType theType);
// The items whose command ID (SetMenuItemCommandID) is commandID, in every menu of the bar and
// every submenu when menu is null, else in that menu.
void EnableMenuCommand(MenuHandle menu, MenuCommand commandID);
void DisableMenuCommand(MenuHandle menu, MenuCommand commandID);
MenuID GetMenuID(MenuHandle menu);
void SetMenuTitle(MenuHandle menu, ConstStr255Param title);
void CalcMenuSize(MenuHandle menu);

// The menu bar. InsertMenu with beforeID 0 appends, hierMenu adds a submenu (not shown in the
// bar), another id inserts before that menu.
void InsertMenu(MenuHandle menu, MenuID beforeID);
void DeleteMenu(MenuID menuID);
void ClearMenuBar();
MenuHandle GetMenuHandle(MenuID menuID);
MenuHandle GetMenuRef(MenuID menuID);
// From 'MBAR' id (a count, then menu ids): loads each 'MENU' and answers a menu list to pass to
// SetMenuBar; null when the 'MBAR' or one of its menus is missing.
Handle GetNewMBar(SInt16 menuBarID);
void SetMenuBar(Handle menuList);
Handle GetMenuBar();
void DrawMenuBar();
void InvalMenuBar();
void HiliteMenu(MenuID menuID);
void FlashMenuBar(MenuID menuID);
// Tracks the mouse from a press in the menu bar; answers menu id << 16 | item, or 0.
long MenuSelect(Point startPt);
// The enabled item whose command key is ch (letters in either case); its menu's title is
// highlighted. 0 when none.
long MenuKey(SInt16 ch);
// MenuKey for a key-down event with its modifier keys: an item that needs Shift, Option or Control
// besides the command key is chosen only with them held, and when they are, before an item with
// the same letter that needs none. Items that need nothing more answer with or without them.
long MenuEvent(const EventRecord* event);
long PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem);

namespace Platform {

// Global rectangles of a menu's title in the bar and of an item of the menu (open or not),
// as MenuSelect lays them out; empty when the menu is not in the bar.
Rect MenuTitleRect(MenuID menuID);
Rect MenuItemRect(MenuID menuID, SInt16 item);
// The id of the highlighted menu title, 0 for none.
MenuID HighlightedMenu();
// Removes every menu of the bar and disposes of them.
void ResetMenuBar();

// The on-screen level shows menus itself: while a host is set, MenuSelect and PopUpMenuSelect ask
// it instead of following the mouse over drawn menus. It answers as they do (menu id << 16 | item,
// or 0); MenuSelect then highlights the chosen menu's title as always. Null removes it; the reset
// keeps it.
struct MenuHost {
    long (*menuSelect)(Point startPt) = nullptr;
    long (*popUpMenuSelect)(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem) = nullptr;
};
void SetMenuHost(const MenuHost* host);
// The menus of the bar in order (not the submenus), for a host that shows them.
std::vector<MenuHandle> MenuBarMenus();

}  // namespace Platform
