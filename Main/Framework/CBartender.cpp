// The menu table, command numbers parsed from item texts, and menu updates.
#include "Main/Framework/CBartender.h"

#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

CBartender* gBartender = nullptr;
UrgentChoreSink gUrgentChoreSink = nullptr;

void AddUrgentFrameworkChore(CChore* chore)
{
    if (!chore)
        return;
    if (gUrgentChoreSink) {
        gUrgentChoreSink(chore);
        return;
    }
    long sleep = 0;
    chore->Perform(&sleep);
    delete chore;
}

void CMBarChore::Perform(long*)
{
    HiliteMenu(0);
    if (gBartender) {
        gBartender->RedrawMenuBarIfChanged();
        gBartender->ClearRedrawPending();
    }
}

namespace {

[[noreturn]] void throwResourceError()
{
    OSErr error = ResError();
    throw CException(error != noErr ? error : -192);
}

void throwIfMemoryError()
{
    if (OSErr error = MemError(); error != noErr)
        throw CException(error);
}

std::pair<short, short> decode(long command)
{
    long positive = -command;
    return {short(positive >> 16), short(positive & 0xFFFF)};
}

}  // namespace

CBartender::CBartender(short menuBarID)
{
    table_ = NewHandle(0);
    if (!table_)
        throw CException(-108);
    if (menuBarID != 0)
        LoadMenuBar(menuBarID);
}

CBartender::~CBartender()
{
    for (short i = 0; i < menuCount_; ++i) {
        MenuEntry entry = entries()[i];
        DisposeHandle(entry.commands);
        if (entry.menuID != kHelpMenuID) {
            DeleteMenu(entry.menuID);
            DisposeMenu(entry.menu);
        }
    }
    DisposeHandle(table_);
    if (gBartender == this)
        gBartender = nullptr;
}

MenuEntry CBartender::GetEntry(short index) const { return entries()[index]; }

std::vector<std::int32_t> CBartender::commandNumbers(short index) const
{
    const MenuEntry& entry = entries()[index];
    std::vector<std::int32_t> numbers(std::size_t(std::max<short>(entry.itemCount, 0)));
    if (entry.commands && !numbers.empty())
        std::memcpy(numbers.data(), *entry.commands, numbers.size() * sizeof(std::int32_t));
    return numbers;
}

void CBartender::storeCommandNumbers(short index, const std::vector<std::int32_t>& numbers)
{
    Handle block = entries()[index].commands;
    if (numbers.empty()) {
        DisposeHandle(block);
        entries()[index].commands = nullptr;
    } else {
        if (!block) {
            block = NewHandle(0);
            if (!block)
                throw CException(-108);
            entries()[index].commands = block;
        }
        SetHandleSize(block, Size(numbers.size() * sizeof(std::int32_t)));
        throwIfMemoryError();
        std::memcpy(*block, numbers.data(), numbers.size() * sizeof(std::int32_t));
    }
    entries()[index].itemCount = short(numbers.size());
}

void CBartender::LoadMenuBar(short menuBarID)
{
    Handle mbar = GetResource(FOUR_CHAR_CODE("MBAR"), menuBarID);
    if (!mbar || GetHandleSize(mbar) < 2)
        throwResourceError();
    std::vector<unsigned char> bytes(reinterpret_cast<unsigned char*>(*mbar), reinterpret_cast<unsigned char*>(*mbar) + GetHandleSize(mbar));
    std::size_t count = std::size_t((bytes[0] << 8) | bytes[1]);
    if (bytes.size() < 2 + 2 * count)
        throw CException(-192);
    for (std::size_t i = 0; i < count; ++i) {
        short id = short((bytes[2 + 2 * i] << 8) | bytes[3 + 2 * i]);
        MenuHandle menu = GetMenu(id);
        if (!menu)
            throwResourceError();
        AddMenu(menu, id, true, 0);
    }
    // Quit lives in the application menu: it and the separator above it leave their menu.
    short quitMenuID = 0, quitItem = 0;
    MenuHandle quitMenu = nullptr;
    FindCommand(cmdQuit, &quitMenuID, &quitMenu, &quitItem);
    if (quitMenu && quitMenuID != kApplicationMenuID) {
        Str255 text;
        GetMenuItemText(quitMenu, quitItem, text);
        SInt16 key = 0;
        GetItemCmd(quitMenu, quitItem, &key);
        RemoveCommandItem(cmdQuit);
        if (quitItem > 1) {
            Str255 above;
            GetMenuItemText(quitMenu, SInt16(quitItem - 1), above);
            if (above[0] == 1 && above[1] == '-')
                RemoveCommandItem(-(long(quitMenuID) * 65536 + (quitItem - 1)));
        }
        if (MenuHandle appMenu = GetMenuForID(kApplicationMenuID)) {
            short last = short(CountMenuItems(appMenu));
            InsertCommandItem(cmdQuit, text, kApplicationMenuID, last);
            SetItemCmd(appMenu, SInt16(last + 1), key);
            SetMenuItemCommandID(appMenu, SInt16(last + 1), FOUR_CHAR_CODE("quit"));
        }
    }
    ReleaseResource(mbar);
    DrawMenuBar();
    redrawPending_ = false;
    menuBarChanged_ = false;
}

void CBartender::ParseMenuItems(MenuEntry* entry)
{
    forgetSubmenuLinks();
    UInt16 count = CountMenuItems(entry->menu);
    std::vector<std::int32_t> numbers(count);
    for (UInt16 item = 1; item <= count; ++item) {
        Str255 text;
        GetMenuItemText(entry->menu, SInt16(item), text);
        long number = 0;
        SplitCommandFromItemText(text, &number);
        numbers[item - 1] = std::int32_t(number);
        SetMenuItemText(entry->menu, SInt16(item), text);
    }
    DisposeHandle(entry->commands);
    entry->commands = nullptr;
    if (!numbers.empty()) {
        entry->commands = NewHandle(Size(numbers.size() * sizeof(std::int32_t)));
        if (!entry->commands)
            throw CException(-108);
        std::memcpy(*entry->commands, numbers.data(), numbers.size() * sizeof(std::int32_t));
    }
    entry->itemCount = short(count);
}

void CBartender::SplitCommandFromItemText(unsigned char* text, long* number)
{
    *number = 0;
    for (int p = 1; p <= text[0]; ++p) {
        if (text[p] != '#')
            continue;
        Str255 digits;
        digits[0] = static_cast<unsigned char>(text[0] - p);
        std::memcpy(digits + 1, text + p + 1, digits[0]);
        text[0] = static_cast<unsigned char>(p - 1);
        long value = 0;
        if (digits[0] > 0)
            StringToNum(digits, &value);
        *number = value;
        return;
    }
}

void CBartender::LoadSubmenus(MenuHandle menu, short index)
{
    forgetSubmenuLinks();
    for (SInt16 item = SInt16(CountMenuItems(menu)); item >= 1; --item) {
        SInt16 key = 0, mark = 0;
        GetItemCmd(menu, item, &key);
        if (key != hMenuCmd)
            continue;
        entries()[index].flags |= kMenuHasSubmenus;
        GetItemMark(menu, item, &mark);
        if (mark != 0)
            AddMenuByID(mark, true, -1);
    }
}

void CBartender::AddMenu(MenuHandle menu, short menuID, bool install, short beforeID)
{
    forgetSubmenuLinks();
    short index = FindMenuIndex(menuID);
    if (index < 0) {
        MenuEntry entry{};
        entry.menuID = menuID;
        entry.menu = menu;
        entry.dimmingMode = 2;
        entry.useCount = 1;
        entry.flags = UInt8((IsMenuItemEnabled(menu, 0) ? kMenuWasEnabled : 0) | (beforeID == -1 ? kMenuIsSubmenu : 0));
        ParseMenuItems(&entry);
        SetHandleSize(table_, Size((menuCount_ + 1) * sizeof(MenuEntry)));
        if (OSErr error = MemError(); error != noErr) {
            DisposeHandle(entry.commands);
            throw CException(error);
        }
        index = menuCount_++;
        std::memcpy(&entries()[index], &entry, sizeof entry);
        LoadSubmenus(menu, index);
        index = FindMenuIndex(menuID);  // submenus may have grown the table
    } else {
        ++entries()[index].useCount;
    }
    if (install && !(entries()[index].flags & kMenuInstalled)) {
        InsertMenu(entries()[index].menu, beforeID == -1 ? hierMenu : beforeID);
        entries()[index].flags |= kMenuInstalled;
        if (beforeID != -1) {
            menuBarChanged_ = true;
            RemoveMenuFromBar(0);
        }
    }
}

void CBartender::AddMenuByID(short menuID, bool install, short beforeID)
{
    short index = FindMenuIndex(menuID);
    if (index >= 0) {
        AddMenu(entries()[index].menu, menuID, install, beforeID);
        return;
    }
    MenuHandle menu = GetMenu(menuID);
    if (!menu)
        menu = NewMenu(menuID, EmptyPString());
    if (!menu)
        throwResourceError();
    AddMenu(menu, menuID, install, beforeID);
}

void CBartender::RemoveMenu(short menuID)
{
    forgetSubmenuLinks();
    short index = FindMenuIndex(menuID);
    if (index < 0) {
        RemoveMenuFromBar(menuID);
        return;
    }
    if (--entries()[index].useCount >= 1)
        return;
    RemoveMenuFromBar(menuID);
    index = FindMenuIndex(menuID);
    MenuHandle menu = entries()[index].menu;
    for (SInt16 item = SInt16(CountMenuItems(menu)); item >= 1; --item) {
        SInt16 key = 0, mark = 0;
        GetItemCmd(menu, item, &key);
        GetItemMark(menu, item, &mark);
        if (key == hMenuCmd && mark != 0)
            RemoveMenu(mark);
    }
    index = FindMenuIndex(menuID);
    if (index < 0)
        return;
    MenuEntry entry = entries()[index];
    if (entry.menuID != kHelpMenuID)
        DisposeMenu(entry.menu);
    DisposeHandle(entry.commands);
    std::memmove(&entries()[index], &entries()[index + 1], std::size_t(menuCount_ - index - 1) * sizeof(MenuEntry));
    --menuCount_;
    SetHandleSize(table_, Size(menuCount_ * sizeof(MenuEntry)));
    throwIfMemoryError();
}

void CBartender::InstallMenu(short menuID, short beforeID) { AddMenuByID(menuID, true, beforeID); }

void CBartender::RemoveMenuFromBar(short menuID)
{
    if (menuID != 0) {
        DeleteMenu(menuID);
        menuBarChanged_ = true;
        short index = FindMenuIndex(menuID);
        if (index >= 0) {
            bool wasInstalled = entries()[index].flags & kMenuInstalled;
            entries()[index].flags &= UInt8(~kMenuInstalled);
            if (!wasInstalled || (entries()[index].flags & kMenuIsSubmenu)) {
                menuBarChanged_ = false;
                return;
            }
        }
    }
    if (!redrawPending_) {
        redrawPending_ = true;
        AddUrgentFrameworkChore(new CMBarChore);
    }
}

void CBartender::AddSubmenuItem(short submenuID, long command, short parentMenuID, short afterItem)
{
    forgetSubmenuLinks();
    short parent = FindMenuIndex(parentMenuID);
    if (parent < 0)
        return;
    AddMenuByID(submenuID, true, -1);
    parent = FindMenuIndex(parentMenuID);
    short after = short(std::clamp<int>(afterItem, 0, entries()[parent].itemCount));
    MenuHandle submenu = GetMenuForID(submenuID);
    Str255 title;
    title[0] = 0;
    if (submenu)
        CopyPString((**submenu).menuData, title);
    InsertCommandItem(command, title, parentMenuID, after);
    parent = FindMenuIndex(parentMenuID);
    MenuHandle parentMenu = entries()[parent].menu;
    SetItemMark(parentMenu, SInt16(after + 1), submenuID);
    SetItemCmd(parentMenu, SInt16(after + 1), hMenuCmd);
    entries()[parent].flags |= kMenuHasSubmenus;
    if (!GetMenuHandle(submenuID) || !GetMenuHandle(parentMenuID))
        throw CException(-108);
}

std::vector<std::pair<MenuHandle, short>> CBartender::itemsFor(long command)
{
    std::vector<std::pair<MenuHandle, short>> found;
    if (command < 0) {
        auto [menuID, item] = decode(command);
        if (menuID == 0)
            return found;
        MenuHandle menu = GetMenuForID(menuID);
        if (!menu)
            menu = GetMenuHandle(menuID);
        if (menu && item >= 1 && item <= short(CountMenuItems(menu)))
            found.emplace_back(menu, item);
        return found;
    }
    if (command == 0)
        return found;
    // Read in place: the enabling pass asks this for every command it enables.
    for (short i = 0; i < menuCount_; ++i) {
        const MenuEntry& entry = entries()[i];
        if (!entry.commands || entry.itemCount <= 0)
            continue;
        const char* numbers = *entry.commands;
        for (short k = 0; k < entry.itemCount; ++k) {
            std::int32_t number = 0;
            std::memcpy(&number, numbers + std::size_t(k) * sizeof number, sizeof number);
            if (number == command)
                found.emplace_back(entry.menu, short(k + 1));
        }
    }
    return found;
}

void CBartender::SetCommandKey(long command, char key)
{
    for (auto [menu, item] : itemsFor(command))
        SetItemCmd(menu, item, static_cast<unsigned char>(key));
}

const std::vector<CBartender::SubmenuLink>& CBartender::submenuLinks()
{
    if (submenuLinksKnown_ && inEnablingPass_)
        return submenuLinks_;
    submenuLinks_.clear();
    // The items that lead to a submenu carry the submenu's ID as their mark.
    for (short i = 0; i < menuCount_; ++i) {
        if (!(entries()[i].flags & kMenuHasSubmenus))
            continue;
        MenuHandle menu = entries()[i].menu;
        for (SInt16 item = 1; item <= SInt16(CountMenuItems(menu)); ++item) {
            SInt16 key = 0, mark = 0;
            GetItemCmd(menu, item, &key);
            if (key != hMenuCmd)
                continue;
            GetItemMark(menu, item, &mark);
            submenuLinks_.push_back({mark, menu, item});
        }
    }
    submenuLinksKnown_ = true;
    return submenuLinks_;
}

void CBartender::setEnabledRelatives(short submenuID, bool enable)
{
    // Every enabled item of a pass asks this: with the links kept for the pass, the menus are read
    // once a pass, not once an item.
    for (const SubmenuLink& link : submenuLinks())
        if (link.submenuID == submenuID)
            enable ? EnableItem(link.menu, link.item) : DisableItem(link.menu, link.item);
}

void CBartender::EnableCommand(long command)
{
    for (auto [menu, item] : itemsFor(command)) {
        setEnabledRelatives(GetMenuID(menu), true);
        EnableItem(menu, item);
    }
}

void CBartender::DisableCommand(long command)
{
    for (auto [menu, item] : itemsFor(command)) {
        DisableItem(menu, item);
        if (IsMenuItemEnabled(menu, 0))
            setEnabledRelatives(GetMenuID(menu), false);
    }
}

void CBartender::EnableMenu(short menuID)
{
    short index = FindMenuIndex(menuID);
    if (index < 0)
        return;
    MenuHandle menu = entries()[index].menu;
    if (!IsMenuItemEnabled(menu, 0)) {
        EnableItem(menu, 0);
        RemoveMenuFromBar(0);
    }
}

void CBartender::DisableMenu(short menuID)
{
    MenuHandle menu = GetMenuHandle(menuID);
    if (!menu)
        menu = GetMenuForID(menuID);
    if (menu && IsMenuItemEnabled(menu, 0)) {
        DisableItem(menu, 0);
        RemoveMenuFromBar(0);
    }
}

void CBartender::EnableAllMenus()
{
    for (short i = 0; i < menuCount_; ++i)
        if (entries()[i].flags & kMenuInstalled)
            EnableMenu(entries()[i].menuID);
}

void CBartender::DisableAllMenus()
{
    for (short i = 0; i < menuCount_; ++i)
        if (entries()[i].flags & kMenuInstalled)
            DisableMenu(entries()[i].menuID);
}

void CBartender::SetCommandText(long command, const unsigned char* pascalText)
{
    if (!pascalText)
        return;
    for (auto [menu, item] : itemsFor(command))
        SetMenuItemText(menu, item, pascalText);
}

void CBartender::SetCommandTextC(long command, const char* text)
{
    Str255 pascalText;
    CStringToPString(pascalText, text);
    SetCommandText(command, pascalText);
}

void CBartender::GetCommandText(long command, unsigned char* out)
{
    auto items = itemsFor(command);
    if (!items.empty() && out)
        GetMenuItemText(items.front().first, items.front().second, out);
}

void CBartender::CheckCommand(long command, bool checked)
{
    for (auto [menu, item] : itemsFor(command))
        CheckMenuItem(menu, item, checked);
}

long CBartender::SetMenusEnabledMask(long mask)
{
    long previous = 0;
    int bit = 0;
    for (short i = 0; i < menuCount_ && bit < 32; ++i) {
        MenuEntry entry = entries()[i];
        if (!(entry.flags & kMenuInstalled) || (entry.flags & kMenuIsSubmenu) || !entry.menu)
            continue;
        if (IsMenuItemEnabled(entry.menu, 0))
            previous |= 1L << bit;
        bool enable = (mask >> bit) & 1;
        if (entry.menuID == kApplicationMenuID) {
            // The application menu stays; its Preferences and Quit commands follow the mask.
            for (MenuCommand command : {FOUR_CHAR_CODE("pref"), FOUR_CHAR_CODE("quit")})
                enable ? EnableMenuCommand(nullptr, command) : DisableMenuCommand(nullptr, command);
        } else if (enable) {
            EnableMenu(entry.menuID);
        } else {
            DisableMenu(entry.menuID);
        }
        ++bit;
    }
    return previous;
}

void CBartender::InsertCommandItem(long command, const unsigned char* text, short menuID, short afterItem)
{
    forgetSubmenuLinks();
    short index = FindMenuIndex(menuID);
    if (index < 0 || !text)
        return;
    short after = short(std::clamp<int>(afterItem, 0, entries()[index].itemCount));
    if (OSStatus status = InsertMenuItemText(entries()[index].menu, text, MenuItemIndex(after)); status != noErr)
        throw CException(OSErr(status));
    std::vector<std::int32_t> numbers = commandNumbers(index);
    numbers.insert(numbers.begin() + after, std::int32_t(command));
    storeCommandNumbers(index, numbers);
}

void CBartender::RemoveCommandItem(long command)
{
    forgetSubmenuLinks();
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    FindCommand(command, &menuID, &menu, &item);
    short index = FindMenuIndex(menuID);
    if (!menu || index < 0)
        return;
    DeleteMenuItem(menu, item);
    std::vector<std::int32_t> numbers = commandNumbers(index);
    if (item >= 1 && std::size_t(item) <= numbers.size())
        numbers.erase(numbers.begin() + (item - 1));
    storeCommandNumbers(index, numbers);
}

short CBartender::FindMenuIndex(short menuID)
{
    for (short i = 0; i < menuCount_; ++i)
        if (entries()[i].menuID == menuID)
            return i;
    return -1;
}

MenuHandle CBartender::GetMenuForID(short menuID)
{
    short index = FindMenuIndex(menuID);
    return index < 0 ? nullptr : entries()[index].menu;
}

long CBartender::GetCommandForItem(short menuID, short item)
{
    short index = FindMenuIndex(menuID);
    if (index < 0 || item <= 0)
        return 0;
    if (item <= entries()[index].itemCount) {
        std::int32_t number = commandNumbers(index)[std::size_t(item - 1)];
        if (number >= 0)
            return number;
    }
    return -(long(menuID) * 65536 + item);
}

void CBartender::FindCommand(long command, short* menuID, MenuHandle* menuOut, short* item)
{
    if (menuID)
        *menuID = 0;
    if (menuOut)
        *menuOut = nullptr;
    if (item)
        *item = 0;
    auto found = itemsFor(command);
    if (found.empty())
        return;
    if (menuID)
        *menuID = GetMenuID(found.front().first);
    if (menuOut)
        *menuOut = found.front().first;
    if (item)
        *item = found.front().second;
}

short CBartender::FindItemByText(short menuID, const unsigned char* text)
{
    MenuHandle menu = GetMenuForID(menuID);
    if (!menu || !text)
        return 0;
    for (SInt16 item = 1; item <= SInt16(CountMenuItems(menu)); ++item) {
        Str255 itemText;
        GetMenuItemText(menu, item, itemText);
        if (itemText[0] == text[0] && std::memcmp(itemText + 1, text + 1, text[0]) == 0)
            return item;
    }
    return 0;
}

void CBartender::SetDimmingMode(short menuID, long mode)
{
    if (short index = FindMenuIndex(menuID); index >= 0)
        entries()[index].dimmingMode = SInt32(mode);
}

void CBartender::SetUncheckBeforeUpdate(short menuID, bool uncheck)
{
    short index = FindMenuIndex(menuID);
    if (index < 0)
        return;
    if (uncheck)
        entries()[index].flags |= kMenuUncheckBeforeUpdate;
    else
        entries()[index].flags &= UInt8(~kMenuUncheckBeforeUpdate);
}

void CBartender::PrepareMenusForUpdate()
{
    SInt8 state = HGetState(table_);
    HLock(table_);
    for (short i = 0; i < menuCount_; ++i) {
        MenuEntry entry = entries()[i];
        if (entry.menuID == kHelpMenuID || !entry.menu)
            continue;
        SInt16 count = SInt16(CountMenuItems(entry.menu));
        for (SInt16 item = 1; item <= count; ++item) {
            if (entry.dimmingMode == 2)
                DisableItem(entry.menu, item);
            if (entry.flags & kMenuUncheckBeforeUpdate) {
                SInt16 key = 0;
                GetItemCmd(entry.menu, item, &key);
                if (!(entry.flags & kMenuHasSubmenus) || key != hMenuCmd)
                    CheckMenuItem(entry.menu, item, false);
            }
        }
    }
    HSetState(table_, state);
    // The chain enables what it can; a failure there leaves the menus dimmed.
    forgetSubmenuLinks();
    inEnablingPass_ = true;
    try {
        if (gTarget)
            gTarget->EnableCommands();
    } catch (...) {
    }
    inEnablingPass_ = false;
    forgetSubmenuLinks();
}

void CBartender::RedrawMenuBarIfChanged()
{
    bool changed = menuBarChanged_;
    menuBarChanged_ = false;
    for (short i = short(menuCount_ - 1); i >= 0; --i) {
        MenuEntry& entry = entries()[i];
        bool enabled = entry.menu && IsMenuItemEnabled(entry.menu, 0);
        if (bool(entry.flags & kMenuWasEnabled) != enabled) {
            entry.flags ^= kMenuWasEnabled;
            changed = true;
        }
    }
    if (changed)
        DrawMenuBar();
}

bool QuitCommandDimmed()
{
    MenuHandle menu = GetMenuHandle(kApplicationMenuID);
    const SInt16 count = menu ? SInt16(CountMenuItems(menu)) : 0;
    for (SInt16 item = 1; item <= count; ++item) {
        MenuCommand command = 0;
        if (GetMenuItemCommandID(menu, item, &command) == noErr && command == FOUR_CHAR_CODE("quit"))
            return !IsMenuItemEnabled(menu, MenuItemIndex(item));
    }
    return false;
}
