// Menus as plain records, the menu bar, and the tracking calls.
#include "Platform/UI/Menus.h"

#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/detail/QuickdrawState.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The lists hold handles, not copies. InsertMenu refuses an id that is already in either list, and
// DisposeMenu takes a menu out of both before freeing it.
struct MenuBarState {
    std::vector<MenuHandle> bar;       // in the bar, left to right
    std::vector<MenuHandle> submenus;  // inserted with hierMenu
    // The id of the menu whose title is drawn inverted; 0 stands for none.
    MenuID highlighted = 0;
    GrafPort port{};
    bool portReady = false;
};

MenuBarState& state()
{
    static MenuBarState* s = [] {
        auto* created = new MenuBarState;
        // The reset empties this state rather than deleting it, so the object lives as long as the
        // process.
        Platform::AddResetHook(Platform::ResetMenuBar);
        return created;
    }();
    return *s;
}

bool valid(MenuHandle menu) { return menu && *menu && IsValidHandle(reinterpret_cast<Handle>(menu)); }

// Items are numbered from 1, and their records follow the MenuInfo header in the same block: item
// 3 sits two records after the header. The pointer leads into that block, so it is good only until
// the menu is resized, as insertBlank and DeleteMenuItem do. Null for an invalid menu or a number
// out of range.
MenuItemRecord* itemAt(MenuHandle menu, int item)
{
    if (!valid(menu) || item < 1 || item > (**menu).itemCount)
        return nullptr;
    return reinterpret_cast<MenuItemRecord*>(reinterpret_cast<char*>(*menu) + sizeof(MenuInfo)) + (item - 1);
}

// Bit 0 of enableFlags belongs to the whole menu and bits 1 to 31 to the items of those numbers.
// Items above 31 have only the enabled field of their record. Callers pass a valid menu and an
// item of at least 1.
void setEnableBit(MenuHandle menu, int item, bool on)
{
    if (item > 31)
        return;
    UInt32 bit = 1u << item;
    (**menu).enableFlags = on ? ((**menu).enableFlags | bit) : ((**menu).enableFlags & ~bit);
}

// Inserts a blank item after afterItem (0 at the top, beyond the end appends); answers its number.
int insertBlank(MenuHandle menu, int afterItem)
{
    int count = (**menu).itemCount;
    // With four items, an afterItem of -1 or 0 gives position 1, 2 gives 3, and 99 gives 5.
    int position = std::clamp(afterItem, 0, count) + 1;
    auto h = reinterpret_cast<Handle>(menu);
    SetHandleSize(h, Size(sizeof(MenuInfo) + (count + 1) * sizeof(MenuItemRecord)));
    // itemCount is still unchanged here, so a failed resize leaves the menu as it was, and 0 tells
    // the caller that nothing was inserted.
    if (MemError() != noErr)
        return 0;
    // Resizing may move the block, so the record pointer is taken from the handle only now.
    auto* items = reinterpret_cast<MenuItemRecord*>(*h + sizeof(MenuInfo));
    // Opens a gap at the new position: with four items and position 2, records 2 to 4 move to 3 to
    // 5.
    std::memmove(items + position, items + position - 1, std::size_t(count - position + 1) * sizeof(MenuItemRecord));
    std::memset(&items[position - 1], 0, sizeof(MenuItemRecord));
    items[position - 1].enabled = true;
    (**menu).itemCount = UInt16(count + 1);
    // Enable bits from the new item up move up by one; the bit that leaves the top belonged to
    // item 31, which becomes 32 and keeps its state in its record. Worked in 64 bits: inserting the
    // 31st item shifted a 32-bit value by 32, which is undefined.
    const std::uint64_t flags = (**menu).enableFlags;
    // For position 2 and flags 1011 in binary, the low two bits stay, the bits above move up to
    // give 10011, and the new item's bit makes it 10111. From position 32 on, the mask covers all
    // 32 bits and the flags stay as they are.
    const std::uint64_t below = (std::uint64_t(1) << std::min(position, 32)) - 1;
    const std::uint64_t newBit = position < 32 ? std::uint64_t(1) << position : 0;
    (**menu).enableFlags = UInt32((flags & below) | ((flags & ~below) << 1) | newBit);
    return position;
}

void setText(MenuItemRecord* record, const unsigned char* text, std::size_t length)
{
    // A Pascal string has one length byte, so longer text is cut at 255.
    length = std::min<std::size_t>(length, 255);
    record->text[0] = static_cast<unsigned char>(length);
    std::memcpy(record->text + 1, text, length);
}

// One item of AppendMenu's data, with its metacharacters read.
void parseItemInto(MenuHandle menu, int item, const unsigned char* text, std::size_t length)
{
    std::vector<unsigned char> plain;
    // The pointer stays good for the whole parse because nothing below resizes the menu.
    MenuItemRecord* record = itemAt(menu, item);
    bool disabled = false;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = text[i];
        // A metacharacter that needs an argument but ends the text is dropped without effect.
        bool hasArgument = i + 1 < length;
        switch (c) {
        case '^': if (hasArgument) record->icon = UInt8(text[++i] - '0'); continue;
        case '!': if (hasArgument) record->mark = text[++i]; continue;
        case '/': if (hasArgument) record->cmdChar = text[++i]; continue;
        case '(': disabled = true; continue;
        case '<':
            if (hasArgument) {
                switch (std::toupper(text[++i])) {
                case 'B': record->style |= bold; break;
                case 'I': record->style |= italic; break;
                case 'U': record->style |= underline; break;
                case 'O': record->style |= outline; break;
                case 'S': record->style |= shadow; break;
                default: break;
                }
            }
            continue;
        default: plain.push_back(c);
        }
    }
    // For the text (Save/S the item reads Save, has the command key S and is disabled.
    setText(record, plain.data(), plain.size());
    if (plain.size() == 1 && plain[0] == '-')
        disabled = true;  // a separator line is never chosen
    record->enabled = !disabled;
    // The record and the flag bit must agree: itemEnabled reads the record, while inserting and
    // deleting items shift the bits.
    setEnableBit(menu, item, !disabled);
}

void appendParsed(MenuHandle menu, ConstStr255Param data, int afterItem)
{
    if (!valid(menu) || !data)
        return;
    // Text starts at index 1, after the length byte, so end lies one past the last character.
    std::size_t start = 1, end = std::size_t(data[0]) + 1;
    int after = afterItem;
    // The loop runs up to end itself so that the last item is closed without a separator after it,
    // and the i == end test comes first so that data[end] is not read. Open;Close has end 11: the
    // semicolon at 5 closes four characters, and 11 closes the remaining five. Empty data still
    // adds one blank item.
    for (std::size_t i = 1; i <= end; ++i) {
        if (i == end || data[i] == ';' || data[i] == '\r') {
            int item = insertBlank(menu, after);
            if (!item)
                return;
            parseItemInto(menu, item, data + start, i - start);
            // Each item goes after the one just added, so several items keep the order they are
            // written in.
            after = item;
            start = i + 1;
        }
    }
}

// Menu widths and title positions both come from this one font and size. drawBar sets the same
// font and size, so the drawn titles fit the rectangles used for hit testing.
SInt16 textWidth(const unsigned char* pascal)
{
    return Platform::detail::MeasureText(reinterpret_cast<const char*>(pascal + 1), pascal[0], systemFont, 12, normal);
}

// Searches the bar before the submenus. Handles that are no longer valid are passed over.
MenuHandle findMenu(MenuID id)
{
    for (MenuHandle m : state().bar)
        if (valid(m) && (**m).menuID == id)
            return m;
    for (MenuHandle m : state().submenus)
        if (valid(m) && (**m).menuID == id)
            return m;
    return nullptr;
}

// The size is recalculated each time, so a change to the items shows in the next rectangle. The
// menu must be valid.
Rect menuRect(MenuHandle menu, Point topLeft)
{
    CalcMenuSize(menu);
    return Rect{topLeft.v, topLeft.h, SInt16(topLeft.v + (**menu).menuHeight), SInt16(topLeft.h + (**menu).menuWidth)};
}

// Where a menu opens: below its title, or right of the item that holds it as a submenu.
bool menuOrigin(MenuHandle menu, Point* topLeft, int depth = 0)
{
    if (depth > 8)
        return false;
    MenuID id = (**menu).menuID;
    // MenuTitleRect gives an all-zero rectangle for an id that is not in the bar, and that is how
    // a submenu is told from a bar menu here.
    Rect title = Platform::MenuTitleRect(id);
    if (!EmptyRect(&title)) {
        *topLeft = Point{title.bottom, title.left};
        return true;
    }
    for (MenuHandle parent : state().bar) {
        for (int i = 1; i <= (**parent).itemCount; ++i) {
            if (itemAt(parent, i)->submenuID == id) {
                Point parentOrigin;
                if (!menuOrigin(parent, &parentOrigin, depth + 1))
                    return false;
                // If item 3 of the parent holds the submenu, it opens two item heights below the
                // parent's top, with its left edge at the parent's right edge.
                Rect parentRect = menuRect(parent, parentOrigin);
                *topLeft = Point{SInt16(parentOrigin.v + (i - 1) * kItemHeight), parentRect.right};
                return true;
            }
        }
    }
    return false;
}

bool menuEnabled(MenuHandle menu) { return ((**menu).enableFlags & 1u) != 0; }
bool itemEnabled(MenuHandle menu, int item)
{
    MenuItemRecord* record = itemAt(menu, item);
    // Both the item's record and the menu's own bit must be on, so disabling a menu disables its
    // items without losing their individual states.
    return record && record->enabled && menuEnabled(menu);
}

void drawBar()
{
    MenuBarState& s = state();
    // The bar draws in a port of its own, opened on first use and kept through resets. OpenPort
    // makes the new port current, so the caller's port is put back at once.
    if (!s.portReady) {
        GrafPtr saved = Platform::detail::QuickdrawState().current;
        OpenPort(&s.port);
        Platform::detail::QuickdrawState().current = saved;
        s.portReady = true;
    }
    // The caller's current port is swapped out for the drawing and restored at the end; an early
    // return between the two would leave the caller drawing in the bar's port.
    GrafPtr saved = Platform::detail::QuickdrawState().current;
    Platform::detail::QuickdrawState().current = &s.port;
    Rect screen = Platform::ScreenBounds();
    Rect barRect{screen.top, screen.left, SInt16(screen.top + Platform::kMenuBarHeight), screen.right};
    EraseRect(&barRect);
    TextFont(systemFont);
    TextSize(12);
    for (MenuHandle m : s.bar) {
        Rect title = Platform::MenuTitleRect((**m).menuID);
        if ((**m).menuID == s.highlighted)
            InvertRect(&title);
        MoveTo(SInt16(title.left + 8), SInt16(title.top + 14));
        Str255 text;
        std::memcpy(text, (**m).menuData, std::size_t((**m).menuData[0]) + 1);
        DrawString(text);
    }
    MoveTo(barRect.left, SInt16(barRect.bottom - 1));
    LineTo(barRect.right, SInt16(barRect.bottom - 1));
    Platform::detail::QuickdrawState().current = saved;
}

// The enabled item under pt among the open menus (deepest first); 0 when none.
long choiceAt(const std::vector<MenuHandle>& open, Point pt)
{
    // Walks from the last opened menu back, so a submenu lying over its parent gets the point
    // first.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Point origin;
        if (!menuOrigin(*it, &origin))
            continue;
        Rect r = menuRect(*it, origin);
        if (!PtInRect(pt, &r))
            continue;
        // The offset from the top divided by the item height counts from 0, so a point within the
        // first item height is item 1.
        int item = (pt.v - r.top) / kItemHeight + 1;
        // An item that opens a submenu is not a choice itself. The result has the menu id in the
        // high word and the item in the low one: menu 129, item 3 gives 0x810003.
        if (itemEnabled(*it, item) && itemAt(*it, item)->submenuID == 0)
            return (long((***it).menuID) << 16) | item;
        // The first menu that contains the point decides; a disabled item does not let the point
        // through to a menu beneath.
        return 0;
    }
    return 0;
}

// Follows the mouse: which menus are open while it moves. The title under the mouse opens its
// menu; resting on an item with a submenu opens the submenu.
void updateOpenMenus(std::vector<MenuHandle>& open, Point pt)
{
    for (MenuHandle m : state().bar) {
        Rect title = Platform::MenuTitleRect((**m).menuID);
        if (PtInRect(pt, &title)) {
            // Moving onto a title replaces the whole chain of open menus with that one menu.
            open.assign(1, m);
            HiliteMenu((**m).menuID);
            return;
        }
    }
    // If the point lies in none of the open menus, the loop ends without changing the list, so the
    // menus stay open while the mouse is elsewhere.
    for (std::size_t depth = 0; depth < open.size(); ++depth) {
        Point origin;
        if (!menuOrigin(open[depth], &origin))
            continue;
        Rect r = menuRect(open[depth], origin);
        if (!PtInRect(pt, &r))
            continue;
        int item = (pt.v - r.top) / kItemHeight + 1;
        // Everything opened beyond the menu under the mouse closes; the item's own submenu is then
        // added again below if it has one.
        open.resize(depth + 1);
        MenuItemRecord* record = itemAt(open[depth], item);
        if (record && record->submenuID && itemEnabled(open[depth], item))
            if (MenuHandle sub = findMenu(record->submenuID))
                open.push_back(sub);
        return;
    }
}

}  // namespace

MenuHandle NewMenu(MenuID menuID, ConstStr255Param menuTitle)
{
    // The cleared block is just the header: no items and an empty title, which remains when
    // menuTitle is null. All enable bits are then set, so items added later start enabled.
    auto menu = reinterpret_cast<MenuHandle>(NewHandleClear(sizeof(MenuInfo)));
    if (!menu)
        return nullptr;
    (**menu).menuID = menuID;
    (**menu).enableFlags = 0xFFFFFFFFu;
    if (menuTitle)
        std::memcpy((**menu).menuData, menuTitle, std::size_t(menuTitle[0]) + 1);
    return menu;
}

MenuHandle GetMenu(SInt16 resourceID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("MENU"), resourceID);
    if (!h)
        return nullptr;
    // The resource is copied first, because creating and growing the menu allocates memory and
    // could move the resource's block.
    std::vector<unsigned char> bytes(reinterpret_cast<unsigned char*>(*h), reinterpret_cast<unsigned char*>(*h) + GetHandleSize(h));
    // Resource words are big-endian and are put together byte by byte, whatever the host's order.
    auto word = [&](std::size_t at) { return SInt16((bytes[at] << 8) | bytes[at + 1]); };
    // The title's length byte is at offset 14, so there must be 15 bytes before it can be read,
    // and then room for the title itself.
    if (bytes.size() < 15 || bytes.size() < 15u + bytes[14])
        return nullptr;
    Str255 title;
    std::memcpy(title, &bytes[14], std::size_t(bytes[14]) + 1);
    MenuHandle menu = NewMenu(word(0), title);
    if (!menu)
        return nullptr;
    // Kept apart: each appended item moves the menu's own bits up, so they stop matching the
    // resource's item numbers as soon as the first item is in.
    const UInt32 resourceFlags =
        (UInt32(bytes[10]) << 24) | (UInt32(bytes[11]) << 16) | (UInt32(bytes[12]) << 8) | bytes[13];
    (**menu).enableFlags = resourceFlags;
    // The first item follows the title, and a zero length byte ends the list. An item takes its
    // length byte, its text and four more bytes, so four characters of text take nine bytes.
    std::size_t at = 15u + bytes[14];
    while (at < bytes.size() && bytes[at] != 0) {
        std::size_t length = bytes[at];
        if (at + 1 + length + 4 > bytes.size()) {
            DisposeMenu(menu);
            return nullptr;  // an item runs past the end of the resource
        }
        int item = insertBlank(menu, (**menu).itemCount);
        // Taken after insertBlank, which may have moved the menu's block.
        MenuItemRecord* record = itemAt(menu, item);
        setText(record, &bytes[at + 1], length);
        record->icon = bytes[at + 1 + length];
        unsigned char key = bytes[at + 2 + length];
        unsigned char mark = bytes[at + 3 + length];
        if (key == hMenuCmd)
            record->submenuID = mark;  // a submenu's id sits in the mark byte
        else {
            record->cmdChar = key;
            record->mark = mark;
        }
        record->style = bytes[at + 4 + length];
        // The resource has no bit for items above 31: they start enabled.
        bool enabled = item > 31 || (resourceFlags & (UInt32(1) << item));
        bool separator = length == 1 && bytes[at + 1] == '-';
        record->enabled = enabled && !separator;
        // Writes the item's own bit again from the resource's value, replacing the set bit that
        // insertBlank gave it.
        setEnableBit(menu, item, record->enabled);
        at += 5 + length;
    }
    return menu;
}

void DisposeMenu(MenuHandle menu)
{
    if (!valid(menu))
        return;
    auto& s = state();
    // The handle leaves both lists before it is freed, so no later walk over the bar meets a freed
    // menu.
    s.bar.erase(std::remove(s.bar.begin(), s.bar.end(), menu), s.bar.end());
    s.submenus.erase(std::remove(s.submenus.begin(), s.submenus.end(), menu), s.submenus.end());
    DisposeHandle(reinterpret_cast<Handle>(menu));
}

// The text is read for metacharacters and may hold several items; AppendMenuItemText adds one item
// with its text taken literally.
void AppendMenu(MenuHandle menu, ConstStr255Param data)
{
    if (valid(menu))
        appendParsed(menu, data, (**menu).itemCount);
}

void InsertMenuItem(MenuHandle menu, ConstStr255Param itemString, SInt16 afterItem) { appendParsed(menu, itemString, afterItem); }

OSStatus AppendMenuItemText(MenuHandle menu, ConstStr255Param inString)
{
    if (!valid(menu))
        return paramErr;
    return InsertMenuItemText(menu, inString, (**menu).itemCount);
}

OSStatus InsertMenuItemText(MenuHandle menu, ConstStr255Param inString, MenuItemIndex afterItem)
{
    if (!valid(menu) || !inString)
        return paramErr;
    int item = insertBlank(menu, afterItem);
    if (!item)
        return memFullErr;
    // Literal text means that a lone hyphen added this way is an ordinary enabled item, not a
    // separator.
    setText(itemAt(menu, item), inString + 1, inString[0]);
    return noErr;
}

void DeleteMenuItem(MenuHandle menu, SInt16 item)
{
    if (!itemAt(menu, item))
        return;
    int count = (**menu).itemCount;
    auto* items = reinterpret_cast<MenuItemRecord*>(reinterpret_cast<char*>(*menu) + sizeof(MenuInfo));
    // Closes the gap: deleting item 2 of 5 moves three records down. Afterwards items[30] is the
    // new item 31, which the bit work below relies on.
    std::memmove(items + item - 1, items + item, std::size_t(count - item) * sizeof(MenuItemRecord));
    (**menu).itemCount = UInt16(count - 1);
    // Bits above the deleted item move down by one; bit 31 then mirrors the item that moved down
    // from 32 (set when there is none, as a new menu's bits are). Items above 31 have no bit.
    if (item <= 31) {
        const UInt32 flags = (**menu).enableFlags;
        // Deleting item 2 with flags 11011 in binary keeps the low two bits and moves the bits for
        // items 3 and 4 down, giving 1111.
        const UInt32 below = (UInt32(1) << item) - 1;
        const UInt32 top = count - 1 >= 31 && !items[30].enabled ? 0 : 0x80000000u;
        (**menu).enableFlags = (flags & below) | ((flags >> 1) & ~below & 0x7FFFFFFFu) | top;
    }
    // The block shrinks last; cutting it before the records have moved would lose the last item.
    SetHandleSize(reinterpret_cast<Handle>(menu), Size(sizeof(MenuInfo) + (count - 1) * sizeof(MenuItemRecord)));
}

UInt16 CountMenuItems(MenuHandle menu) { return valid(menu) ? (**menu).itemCount : 0; }

void GetMenuItemText(MenuHandle menu, SInt16 item, Str255 itemString)
{
    if (!itemString)
        return;
    // Set to empty first, so a missing item gives an empty string. The buffer must have room for a
    // full Str255.
    itemString[0] = 0;
    if (MenuItemRecord* r = itemAt(menu, item))
        std::memcpy(itemString, r->text, std::size_t(r->text[0]) + 1);
}

// Replaces the text only, without reading metacharacters; mark, command key, style and enabled
// state stay.
void SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param itemString)
{
    if (MenuItemRecord* r = itemAt(menu, item); r && itemString)
        setText(r, itemString + 1, itemString[0]);
}

void EnableMenuItem(MenuHandle menu, MenuItemIndex item) { EnableItem(menu, SInt16(item)); }
void DisableMenuItem(MenuHandle menu, MenuItemIndex item) { DisableItem(menu, SInt16(item)); }

void EnableItem(MenuHandle menu, SInt16 item)
{
    if (!valid(menu))
        return;
    // Item 0 is the menu itself. Only its bit changes, so the items come back in the state each
    // had before the menu was disabled.
    if (item == 0) {
        (**menu).enableFlags |= 1u;
        return;
    }
    if (MenuItemRecord* r = itemAt(menu, item)) {
        r->enabled = true;
        setEnableBit(menu, item, true);
    }
}

void DisableItem(MenuHandle menu, SInt16 item)
{
    if (!valid(menu))
        return;
    if (item == 0) {
        (**menu).enableFlags &= ~1u;
        return;
    }
    if (MenuItemRecord* r = itemAt(menu, item)) {
        // The record and the bit change together, as in EnableItem; a number out of range changes
        // neither.
        r->enabled = false;
        setEnableBit(menu, item, false);
    }
}

Boolean IsMenuItemEnabled(MenuHandle menu, MenuItemIndex item)
{
    if (!valid(menu))
        return false;
    if (item == 0)
        return menuEnabled(menu);
    return itemEnabled(menu, item);
}

void CheckMenuItem(MenuHandle menu, SInt16 item, Boolean checked) { SetItemMark(menu, item, checked ? checkMark : noMark); }
void CheckItem(MenuHandle menu, SInt16 item, Boolean checked) { CheckMenuItem(menu, item, checked); }
void SetItemMark(MenuHandle menu, SInt16 item, SInt16 markChar)
{
    // An item with a submenu keeps the submenu's id in its mark.
    MenuItemRecord* r = itemAt(menu, item);
    // In an item with a submenu the new mark becomes the submenu's id, and 0 turns it back into an
    // ordinary item. In any other item only the low byte of markChar is kept.
    if (!r)
        return;
    if (r->submenuID)
        r->submenuID = markChar;
    else
        r->mark = UInt8(markChar);
}
void GetItemMark(MenuHandle menu, SInt16 item, SInt16* markChar)
{
    MenuItemRecord* r = itemAt(menu, item);
    // Reads back from the same place SetItemMark writes, so an item with a submenu answers the
    // submenu's id; a missing item answers 0.
    if (markChar)
        *markChar = r ? (r->submenuID ? r->submenuID : r->mark) : 0;
}
void SetItemCmd(MenuHandle menu, SInt16 item, SInt16 cmdChar)
{
    MenuItemRecord* r = itemAt(menu, item);
    if (!r)
        return;
    if (cmdChar == hMenuCmd) {
        // The item becomes hierarchical: its mark names the submenu.
        if (!r->submenuID) {
            // The mark has to be set before this call: a mark of 18 becomes submenu 18, while a
            // mark of 0 leaves submenuID at 0 and the item stays ordinary.
            r->submenuID = r->mark;
            r->mark = 0;
        }
        return;
    }
    // An ordinary command key ends the hierarchical state, and the submenu's id goes back into the
    // mark byte: submenu 18 becomes mark 18.
    if (r->submenuID) {
        r->mark = UInt8(r->submenuID);
        r->submenuID = 0;
    }
    r->cmdChar = UInt8(cmdChar);
}
void GetItemCmd(MenuHandle menu, SInt16 item, SInt16* cmdChar)
{
    MenuItemRecord* r = itemAt(menu, item);
    // A hierarchical item is reported as hMenuCmd whatever its cmdChar holds, since SetItemCmd
    // does not store hMenuCmd there.
    if (cmdChar)
        *cmdChar = r ? (r->submenuID ? hMenuCmd : r->cmdChar) : 0;
}
void SetItemStyle(MenuHandle menu, SInt16 item, SInt16 chStyle)
{
    if (MenuItemRecord* r = itemAt(menu, item))
        r->style = Style(chStyle);
}
void GetItemStyle(MenuHandle menu, SInt16 item, Style* chStyle)
{
    MenuItemRecord* r = itemAt(menu, item);
    if (chStyle)
        *chStyle = r ? r->style : 0;
}
void SetItemIcon(MenuHandle menu, SInt16 item, SInt16 iconIndex)
{
    if (MenuItemRecord* r = itemAt(menu, item))
        r->icon = UInt8(iconIndex);
}
void GetItemIcon(MenuHandle menu, SInt16 item, SInt16* iconIndex)
{
    MenuItemRecord* r = itemAt(menu, item);
    if (iconIndex)
        *iconIndex = r ? r->icon : 0;
}
namespace {

// One field of an item, written or read; paramErr for a missing item or output. The record is
// packed, so the field is copied bytewise rather than through a possibly misaligned pointer.
// The field's byte offset, measured on a probe record. Copying through byte pointers keeps the
// compiler from treating a packed field as aligned, which it may not be.
template <typename Value>
std::size_t fieldOffset(Value MenuItemRecord::*field)
{
    // The probe is never changed and is shared by all calls for the same field type; only
    // addresses within it are used.
    static const MenuItemRecord probe{};
    return std::size_t(reinterpret_cast<const unsigned char*>(&(probe.*field)) - reinterpret_cast<const unsigned char*>(&probe));
}

// The field type fixes how many bytes are copied, so value must have exactly the type of the
// field. Nothing else in the item is changed.
template <typename Value>
OSErr writeItemField(MenuHandle menu, SInt16 item, Value MenuItemRecord::*field, Value value)
{
    MenuItemRecord* r = itemAt(menu, item);
    if (!r)
        return paramErr;
    std::memcpy(reinterpret_cast<unsigned char*>(r) + fieldOffset(field), &value, sizeof value);
    return noErr;
}

template <typename Value>
OSErr readItemField(MenuHandle menu, SInt16 item, Value MenuItemRecord::*field, Value* out)
{
    MenuItemRecord* r = itemAt(menu, item);
    if (!r || !out)
        return paramErr;
    std::memcpy(out, reinterpret_cast<const unsigned char*>(r) + fieldOffset(field), sizeof *out);
    return noErr;
}

}  // namespace

// Sets the submenu id directly, at its full width and without going through the mark; 0 takes the
// submenu away. The submenu itself need not be inserted yet.
OSErr SetMenuItemHierarchicalID(MenuHandle menu, SInt16 item, MenuID hierID) { return writeItemField(menu, item, &MenuItemRecord::submenuID, hierID); }
OSErr GetMenuItemHierarchicalID(MenuHandle menu, SInt16 item, MenuID* hierID) { return readItemField(menu, item, &MenuItemRecord::submenuID, hierID); }
OSErr SetMenuItemCommandID(MenuHandle menu, SInt16 item, MenuCommand commandID) { return writeItemField(menu, item, &MenuItemRecord::commandID, commandID); }
OSErr GetMenuItemCommandID(MenuHandle menu, SInt16 item, MenuCommand* commandID) { return readItemField(menu, item, &MenuItemRecord::commandID, commandID); }
OSErr SetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8 modifiers) { return writeItemField(menu, item, &MenuItemRecord::modifiers, modifiers); }

OSErr GetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8* modifiers) { return readItemField(menu, item, &MenuItemRecord::modifiers, modifiers); }
void AppendResMenu(MenuHandle menu, ResType theType)
{
    if (!valid(menu))
        return;
    // Font menus are filled from the platform's list of families rather than from resources of
    // those types.
    if (theType == FOUR_CHAR_CODE("FONT") || theType == FOUR_CHAR_CODE("FOND")) {
        for (SInt16 family : Platform::InstalledFontFamilies()) {
            Str255 name;
            GetFontName(family, name);
            if (name[0])
                AppendMenuItemText(menu, name);
        }
        return;
    }
    short count = CountResources(theType);
    for (short i = 1; i <= count; ++i) {
        Handle h = GetIndResource(theType, i);
        if (!h)
            continue;
        // Resources without a name are left out. Names are added as literal text, so a slash or
        // parenthesis in one stays part of the name.
        ResID id;
        ResType type;
        Str255 name;
        GetResInfo(h, &id, &type, name);
        if (name[0])
            AppendMenuItemText(menu, name);
    }
}

namespace {

void setCommandEnabled(MenuHandle menu, MenuCommand commandID, bool enable)
{
    // A null menu means every inserted menu, in the bar and among the submenus. The handles are
    // copied into a list of their own before the walk.
    std::vector<MenuHandle> menus;
    if (menu)
        menus.push_back(menu);
    else {
        menus = state().bar;
        menus.insert(menus.end(), state().submenus.begin(), state().submenus.end());
    }
    // Every item with the command changes, not just the first. New items have commandID 0, so
    // passing 0 would reach all items that were given no command. The valid test also covers a bad
    // handle from the caller.
    for (MenuHandle m : menus)
        for (int i = 1; valid(m) && i <= (**m).itemCount; ++i)
            if (itemAt(m, i)->commandID == commandID)
                enable ? EnableItem(m, SInt16(i)) : DisableItem(m, SInt16(i));
}

}  // namespace

void EnableMenuCommand(MenuHandle menu, MenuCommand commandID) { setCommandEnabled(menu, commandID, true); }
void DisableMenuCommand(MenuHandle menu, MenuCommand commandID) { setCommandEnabled(menu, commandID, false); }

MenuID GetMenuID(MenuHandle menu) { return valid(menu) ? (**menu).menuID : 0; }
// Changes the record only; the bar shows the new title the next time it is drawn.
void SetMenuTitle(MenuHandle menu, ConstStr255Param title)
{
    if (valid(menu) && title)
        std::memcpy((**menu).menuData, title, std::size_t(title[0]) + 1);
}

void CalcMenuSize(MenuHandle menu)
{
    if (!valid(menu))
        return;
    // The width is the widest item's text plus 40, so a widest text of 83 gives 123. A menu
    // without items is 40 wide and 0 high.
    SInt16 widest = 0;
    for (int i = 1; i <= (**menu).itemCount; ++i)
        widest = std::max(widest, textWidth(itemAt(menu, i)->text));
    (**menu).menuWidth = SInt16(widest + 40);
    (**menu).menuHeight = SInt16((**menu).itemCount * kItemHeight);
}

void InsertMenu(MenuHandle menu, MenuID beforeID)
{
    if (!valid(menu))
        return;
    auto& s = state();
    // The id is looked for in both lists, so inserting the same menu again also does nothing.
    if (findMenu((**menu).menuID))
        return;  // one menu per id, as on the toolbox
    if (beforeID == hierMenu) {
        s.submenus.push_back(menu);
        return;
    }
    // A beforeID that is not in the bar leaves the iterator at the end, so the menu is appended
    // just as with 0.
    auto it = std::find_if(s.bar.begin(), s.bar.end(), [&](MenuHandle m) { return (**m).menuID == beforeID; });
    s.bar.insert(beforeID == 0 ? s.bar.end() : it, menu);
}

// Takes the menu out of the lists without freeing it; the handle stays valid and can be inserted
// again or passed to DisposeMenu.
void DeleteMenu(MenuID menuID)
{
    auto& s = state();
    auto named = [&](MenuHandle m) { return valid(m) && (**m).menuID == menuID; };
    s.bar.erase(std::remove_if(s.bar.begin(), s.bar.end(), named), s.bar.end());
    s.submenus.erase(std::remove_if(s.submenus.begin(), s.submenus.end(), named), s.submenus.end());
}

void ClearMenuBar()
{
    // Only the lists are emptied. The menus stay allocated, and the highlighted id is left as it
    // was.
    state().bar.clear();
    state().submenus.clear();
}

MenuHandle GetMenuHandle(MenuID menuID) { return findMenu(menuID); }
MenuHandle GetMenuRef(MenuID menuID) { return findMenu(menuID); }

Handle GetNewMBar(SInt16 menuBarID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("MBAR"), menuBarID);
    if (!h || GetHandleSize(h) < 2)
        return nullptr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    // The resource is a big-endian count followed by one two-byte menu id for each: the bytes 00
    // 02 00 80 00 81 name menus 128 and 129 and need a size of 6.
    int count = (bytes[0] << 8) | bytes[1];
    if (GetHandleSize(h) < 2 + 2 * count)
        return nullptr;
    std::vector<MenuHandle> menus;
    for (int i = 0; i < count; ++i) {
        // Read from the handle again each round, because loading a menu allocates memory and may
        // move this block.
        bytes = reinterpret_cast<const unsigned char*>(*h);
        MenuHandle m = GetMenu(SInt16((bytes[2 + 2 * i] << 8) | bytes[3 + 2 * i]));
        if (!m) {
            // One missing menu fails the whole list, and the menus loaded so far are freed.
            for (MenuHandle loaded : menus)
                DisposeMenu(loaded);
            return nullptr;
        }
        menus.push_back(m);
    }
    // The list holds menu handles, not ids, which is the form SetMenuBar and GetMenuBar use too.
    Handle list = NewHandle(Size(menus.size() * sizeof(MenuHandle)));
    if (list && !menus.empty())
        std::memcpy(*list, menus.data(), menus.size() * sizeof(MenuHandle));
    return list;
}

void SetMenuBar(Handle menuList)
{
    if (!menuList)
        return;
    std::size_t count = std::size_t(GetHandleSize(menuList)) / sizeof(MenuHandle);
    std::vector<MenuHandle> menus(count);
    if (count)
        std::memcpy(menus.data(), *menuList, count * sizeof(MenuHandle));
    // The list has been copied by now, and clearing frees no menus, so handles already in the bar
    // can be inserted again. Clearing also empties the submenu list, so submenus named by the
    // items are loaded afresh below.
    ClearMenuBar();
    for (MenuHandle m : menus)
        InsertMenu(m, 0);
    // Submenus named by the bar's items are loaded from their own 'MENU' resources.
    for (MenuHandle m : menus)
        for (int i = 1; i <= (**m).itemCount; ++i)
            if (SInt16 sub = itemAt(m, i)->submenuID; sub && !findMenu(sub))
                if (MenuHandle loaded = GetMenu(sub))
                    InsertMenu(loaded, hierMenu);
}

Handle GetMenuBar()
{
    // Only the bar's menus are saved. After a later SetMenuBar with this list, submenus come back
    // only if they have a MENU resource.
    auto& bar = state().bar;
    Handle list = NewHandle(Size(bar.size() * sizeof(MenuHandle)));
    if (list && !bar.empty())
        std::memcpy(*list, bar.data(), bar.size() * sizeof(MenuHandle));
    return list;
}

void DrawMenuBar() { drawBar(); }
void InvalMenuBar() { drawBar(); }

void HiliteMenu(MenuID menuID)
{
    // Tracking calls this at every mouse step over a title, and this check avoids redrawing the
    // bar each time.
    if (state().highlighted == menuID)
        return;
    state().highlighted = menuID;
    drawBar();
}

// Toggles: a second call with the same id removes the highlight, and a different id moves it
// there.
void FlashMenuBar(MenuID menuID) { HiliteMenu(state().highlighted == menuID ? 0 : menuID); }

namespace {
// An empty function here means that the tracking in this file is used. ResetMenuBar does not clear
// it; SetMenuHost does when given null.
Platform::MenuHost gMenuHost;
}

long MenuSelect(Point startPt)
{
    if (gMenuHost.menuSelect) {
        // The host does all the tracking, and its answer must be packed as choiceAt packs it,
        // since the title to highlight is taken from the high word.
        long choice = gMenuHost.menuSelect(startPt);
        HiliteMenu(choice ? MenuID(choice >> 16) : 0);
        return choice;
    }
    std::vector<MenuHandle> open;
    Point at = startPt;
    // The press itself counts as the first step and opens the menu whose title was hit, even if
    // the button is released at once.
    updateOpenMenus(open, at);
    while (Platform::StillDownStep(&at))
        updateOpenMenus(open, at);
    // The last call of StillDownStep may have moved the point too, so the open menus are brought
    // up to date before the choice is read from them.
    updateOpenMenus(open, at);
    long choice = choiceAt(open, at);
    // The title stays highlighted while the command runs; the caller removes it.
    HiliteMenu(choice ? MenuID(choice >> 16) : 0);
    return choice;
}

namespace {

// A submenu's choice highlights the title of the bar menu that holds it.
void hiliteTitleOf(long found)
{
    // No item of the bar holds a bar menu chosen directly, so its own id stands. For a submenu,
    // the loop replaces the id with that of the bar menu holding it.
    MenuID title = MenuID(found >> 16);
    for (MenuHandle m : state().bar)
        for (int i = 1; i <= (**m).itemCount; ++i)
            if (itemAt(m, i)->submenuID == title)
                title = (**m).menuID;
    HiliteMenu(title);
}

// The item of the bar (then of the submenus) whose command key is ch and which the held keys
// choose (see MenuEvent); held < 0 stands for MenuKey, which knows no held keys.
long findMenuKey(SInt16 ch, int held)
{
    // Both sides are folded to upper case, so the character's case does not matter; Shift counts
    // only through the modifiers.
    int wanted = std::toupper(ch & 0xFF);
    auto search = [&](const std::vector<MenuHandle>& menus, bool exact) -> long {
        for (MenuHandle m : menus)
            for (int i = 1; i <= (**m).itemCount; ++i) {
                MenuItemRecord* r = itemAt(m, i);
                // Disabled items are passed over, so an enabled item further on with the same key
                // can still be found.
                if (!r->cmdChar || r->cmdChar == hMenuCmd || std::toupper(r->cmdChar) != wanted || !itemEnabled(m, i))
                    continue;
                const int needs = r->modifiers & (kMenuShiftModifier | kMenuOptionModifier | kMenuControlModifier);
                // The exact pass wants the same extra keys as are held; the second takes items
                // that need none. With Shift held, an S item asking for Shift wins, and without
                // one the plain S item is chosen.
                if (held < 0 ? needs == 0 : exact ? needs == held : needs == 0)
                    return (long((**m).menuID) << 16) | i;
            }
        return 0;
    };
    long found = 0;
    // The exact pass covers the bar and the submenus before the looser pass starts, so an exact
    // match in a submenu beats a plain one in the bar.
    for (bool exact : {true, false}) {
        if (!found)
            found = search(state().bar, exact);
        if (!found)
            found = search(state().submenus, exact);
    }
    return found;
}

}  // namespace

long MenuEvent(const EventRecord* event)
{
    if (!event)
        return 0;
    // Translated into the bits that items keep in their modifiers field, so that the two can be
    // compared directly.
    int held = 0;
    if (event->modifiers & shiftKey)
        held |= kMenuShiftModifier;
    if (event->modifiers & optionKey)
        held |= kMenuOptionModifier;
    if (event->modifiers & controlKey)
        held |= kMenuControlModifier;
    const long found = findMenuKey(SInt16(event->message & charCodeMask), held);
    if (found)
        hiliteTitleOf(found);
    return found;
}

long MenuKey(SInt16 ch)
{
    // The -1 limits the search to items that need no extra modifier.
    long found = findMenuKey(ch, -1);
    if (found)
        hiliteTitleOf(found);
    return found;
}

long PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem)
{
    if (!valid(menu))
        return 0;
    if (gMenuHost.popUpMenuSelect)
        return gMenuHost.popUpMenuSelect(menu, top, left, popUpItem);
    // The menu need not be in the bar. Its height and width are calculated here because the
    // rectangle below is built from them.
    CalcMenuSize(menu);
    // The chosen item starts under the mouse: the menu's top is moved up by its position.
    Rect r{SInt16(top - (std::max<SInt16>(popUpItem, 1) - 1) * kItemHeight), left, 0, 0};
    r.bottom = SInt16(r.top + (**menu).menuHeight);
    r.right = SInt16(r.left + (**menu).menuWidth);
    // The mouse position is read first, so there is a point to test even if the button is already
    // up.
    Point at = Platform::MouseLocation();
    // The body is empty because the call in the condition does the work of each step and updates
    // the point.
    while (Platform::StillDownStep(&at)) {
    }
    if (!PtInRect(at, &r))
        return 0;
    // The item is read from the release point alone. A release outside the menu or on a disabled
    // item gives 0.
    int item = (at.v - r.top) / kItemHeight + 1;
    return itemEnabled(menu, item) ? (long((**menu).menuID) << 16) | item : 0;
}

namespace Platform {

Rect MenuTitleRect(MenuID menuID)
{
    // Titles run left to right from 10, each as wide as its text plus 16, with drawBar starting
    // the text 8 in. Texts 30 and 40 wide give titles from 10 to 56 and from 56 to 112.
    SInt16 left = 10;
    Rect screen = ScreenBounds();
    for (MenuHandle m : state().bar) {
        SInt16 width = SInt16(textWidth((**m).menuData) + 16);
        if ((**m).menuID == menuID)
            return Rect{screen.top, left, SInt16(screen.top + kMenuBarHeight), SInt16(left + width)};
        left = SInt16(left + width);
    }
    return Rect{0, 0, 0, 0};
}

Rect MenuItemRect(MenuID menuID, SInt16 item)
{
    MenuHandle menu = findMenu(menuID);
    Point origin;
    // Also empty when the menu has no place on the screen, as for an inserted submenu that no item
    // of the bar names.
    if (!menu || !menuOrigin(menu, &origin) || item < 1 || item > (**menu).itemCount)
        return Rect{0, 0, 0, 0};
    Rect r = menuRect(menu, origin);
    SInt16 top = SInt16(r.top + (item - 1) * kItemHeight);
    return Rect{top, r.left, SInt16(top + kItemHeight), r.right};
}

MenuID HighlightedMenu() { return state().highlighted; }

// The host's functions are copied, so the caller's record need not outlive the call. Null brings
// back the built-in tracking.
void SetMenuHost(const MenuHost* host) { gMenuHost = host ? *host : MenuHost{}; }

std::vector<MenuHandle> MenuBarMenus() { return state().bar; }

void ResetMenuBar()
{
    auto& s = state();
    // The handles are gathered before the lists are emptied, so the lists hold no freed menu at
    // any point. Unlike ClearMenuBar this frees the menus, so handles to inserted menus are
    // invalid after a reset; menus that were not inserted are left alone.
    std::vector<MenuHandle> all = s.bar;
    all.insert(all.end(), s.submenus.begin(), s.submenus.end());
    s.bar.clear();
    s.submenus.clear();
    s.highlighted = 0;
    for (MenuHandle m : all)
        DisposeHandle(reinterpret_cast<Handle>(m));
}

}  // namespace Platform
