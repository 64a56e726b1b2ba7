// The menu preference page: the command keys given to menu items by digit.
#include "Main/Preferences/PreferencePanes.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/detail/PreferencePaneSupport.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/IconPanes.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
using PreferencePaneSupport::PascalText;
using PreferencePaneSupport::Record;
} // namespace

// ---- the menu page

namespace {

// The position in this list ties everything together: it is the slot in SelectionTable, the offset
// from kFirstMenu and the offset from kFirstSetterItem, so reordering the digits moves all three.
constexpr char kSetterDigits[5] = {'6', '7', '8', '9', '0'};
constexpr std::int32_t kOpenKeyGroup = 1;
constexpr std::int32_t kFirstSetterItem = 5;
constexpr SInt16 kSetterWidth = 335, kSetterHeight = 35;

// Gives an empty string when the pop-up has no menu or no chosen item, because the zeroed Str255
// then still has length 0.
std::string SelectedPopUpText(CPopUpMenuExt& popUp)
{
    Str255 text{};
    if (MenuHandle menu = popUp.GetMenu(); menu && popUp.GetValue() > 0)
        GetMenuItemText(menu, SInt16(popUp.GetValue()), text);
    return PascalText(text);
}

} // namespace

// One table shared by the five setters, holding the item number chosen for each digit or -1 for
// none. Sharing it lets each setter block the items that the others have taken.
std::array<std::int32_t, 5>& CCommandKeySetter::SelectionTable()
{
    static std::array<std::int32_t, 5> table{-1, -1, -1, -1, -1};
    return table;
}

// '0' gives 4, not 0. A character outside the list also gives 0, the slot of '6'.
int CCommandKeySetter::DigitIndex(char digit)
{
    for (int index = 0; index < 5; ++index)
        if (kSetterDigits[index] == digit)
            return index;
    return 0;
}

// Keeps what follows the last bullet (0xA5 in Mac OS Roman) and space, so "Edit \xA5 Copy" becomes
// "Copy"; text without that marker comes back whole.
std::string CCommandKeySetter::CommandText(const std::string& itemText)
{
    const std::size_t marker = itemText.rfind("\xA5 ");
    return marker == std::string::npos ? itemText : itemText.substr(marker + 2);
}

// Menu items are identified by their visible text. An empty text or another kind of menu bar
// manager gives 0, which the callers take as "no such command".
long CCommandKeySetter::CommandWithText(const std::string& text)
{
    auto* better = dynamic_cast<CBetterBartender*>(gBartender);
    if (!better || text.empty())
        return 0;
    Str255 pascal;
    StringToPascal(text, pascal);
    short menuID = 0;
    bool enabled = false;
    return better->FindCommandByItemText(pascal, &menuID, &enabled);
}

// Keeps the member and the stored preference in step; an empty text clears both. The preference is
// keyed by the digit's value, so '0' is stored under 0 although its slot is 4.
void CCommandKeySetter::Store(const std::string& text)
{
    itemText = text;
    CPrefPane::Preferences().SetUserDefinedCommandKey(text, keyChar - '0');
}

void CCommandKeySetter::InitCommandKeySetter(char digit, short menu)
{
    SetAcceptsClicks(true);
    keyChar = digit;
    menuId = menu;
    // Cut to 254 bytes so that the text fits the Str255 used for the lookup below.
    itemText = CPrefPane::Preferences().GetUserDefinedCommandKey(digit - '0').substr(0, 254);
    if (itemText.empty())
        itemText = "None";
    // The pop-up's items carry their commands ("None" is 11567) only through the menu bar
    // manager, which must know the menu for that.
    if (gBartender && gBartender->FindMenuIndex(menuId) < 0)
        gBartender->AddMenuByID(menuId, false, 0);
    popUp = new CPopUpMenuExt(this, this, 290, 23, 20, 11, menuId);
    Str255 wanted;
    StringToPascal(itemText, wanted);
    popUp->SelectItemByText(wanted, true);
    // The item now shown must name exactly the stored command once its prefix is stripped;
    // otherwise the pop-up falls back to item 1.
    if (CommandText(SelectedPopUpText(*popUp)) != itemText)
        popUp->SetValue(1);
    SelectionTable()[std::size_t(DigitIndex(digit))] = popUp->GetValue();
    popUp->SetMaxValue(popUp->CountItems());
    const long command = gBartender ? gBartender->GetCommandForItem(menuId, SInt16(popUp->GetValue())) : 0;
    // Menu and item travel as one negative number: menu 200, item 3 gives -13107203, and shifting
    // its magnitude right by 16 gives 200 back. Sending it through HandleCommand applies the
    // stored key just as a user's choice would.
    HandleCommand(command == cmdNoCommand ? cmdNoCommand : -(long(menuId) * 65536 + popUp->GetValue()));
}

// Takes three kinds of number: cmdNoCommand frees the digit, a negative one assigns it to the item
// shown, and anything else goes to CPane. Every route ends by refreshing the setter menus.
void CCommandKeySetter::HandleCommand(long command)
{
    // A click in the pop-up sends whatever number the menu bar manager gives its item: the items
    // name commands of other menus and carry none of their own, so the number is the bar's
    // placeholder for the item (zero for a menu it loaded without numbers), never the command
    // the text names. Whatever it is, it means "the item now shown was chosen".
    if (popUp && gBartender && command != cmdNoCommand &&
        command == gBartender->GetCommandForItem(menuId, SInt16(popUp->GetValue())))
        command = -(long(menuId) * 65536 + popUp->GetValue());
    std::int32_t& entry = SelectionTable()[std::size_t(DigitIndex(keyChar))];
    const bool menuExists = GetMenuHandle(menuId) != nullptr || (popUp && popUp->GetMenu());
    if (command == cmdNoCommand) {
        if (menuExists && gBartender) {
            // The holder is found through itemText, so this lookup has to come before Store
            // empties it.
            if (const long holder = CommandWithText(itemText); holder != 0) {
                gBartender->SetCommandKey(holder, 0);
                Store({});
                // A built-in item may answer the digit as well: none may, once the key is freed.
                for (int guard = 0; guard < 100; ++guard) {
                    // MenuKey returns the menu ID in the high word and the item in the low word
                    // (0x00810002 is menu 129, item 2), or 0 for no match. It also highlights the
                    // menu title, which HiliteMenu(0) undoes. Each pass strips one item's key, and
                    // the guard ends the loop even if a key cannot be removed.
                    const long found = MenuKey(SInt16(keyChar));
                    HiliteMenu(0);
                    if (found == 0)
                        break;
                    SetItemCmd(GetMenuHandle(SInt16(found >> 16)), SInt16(found & 0xFFFF), 0);
                }
            }
        }
        // Stored as -1 rather than the item number shown, so that UpdateSetterMenus neither marks
        // this item nor disables it in the other digits' menus.
        entry = -1;
    } else if (command < 0) {
        const long menuPart = (-command) >> 16;
        if (menuPart != menuId || !menuExists || !gBartender || !popUp) {
            UpdateSetterMenus();
            return;
        }
        // The previous holder gives up the key before the new one gets it, so the digit does not
        // stay on two items. When the same item is chosen again, or at set-up, its key is simply
        // cleared and set anew.
        if (const long holder = CommandWithText(itemText); holder != 0) {
            gBartender->SetCommandKey(holder, 0);
            Store({});
        }
        const std::string text = CommandText(SelectedPopUpText(*popUp));
        if (const long chosen = CommandWithText(text); chosen != 0) {
            gBartender->SetCommandKey(chosen, keyChar);
            entry = popUp->GetValue();
            Store(text);
        }
    } else {
        CPane::HandleCommand(command);
    }
    UpdateSetterMenus();
}

void CCommandKeySetter::EnableCommands()
{
    CPane::EnableCommands();
    UpdateSetterMenus();
}

// Rebuilds the marks of all five setter menus from the shared table, whichever setter calls it.
// The table holds bare item numbers, so the menus must list the same items in the same order.
void CCommandKeySetter::UpdateSetterMenus()
{
    if (gBartender)
        gBartender->EnableCommand(cmdNoCommand);
    const std::array<std::int32_t, 5>& table = SelectionTable();
    for (int own = 0; own < 5; ++own) {
        MenuHandle menu = GetMenuHandle(SInt16(kFirstMenu + own));
        if (!menu)
            continue;
        const SInt16 count = SInt16(CountMenuItems(menu));
        // Everything is enabled and stripped of its key first; otherwise an item given up by a
        // digit would stay disabled and marked.
        for (SInt16 item = 1; item <= count; ++item) {
            EnableMenuItem(menu, MenuItemIndex(item));
            SetItemCmd(menu, item, 0);
        }
        for (int digit = 0; digit < 5; ++digit) {
            if (table[std::size_t(digit)] < 1 || table[std::size_t(digit)] > count)
                continue;
            // With item 3 chosen for '7', all five menus show 7 beside item 3, and it stays
            // selectable only in the menu of '7'.
            SetItemCmd(menu, SInt16(table[std::size_t(digit)]), kSetterDigits[digit]);
            // Chosen for another digit: not to be chosen here.
            if (digit != own)
                DisableMenuItem(menu, MenuItemIndex(table[std::size_t(digit)]));
        }
        // Changed command keys can alter the width a menu needs, so its size is worked out again.
        CalcMenuSize(menu);
    }
    InvalidateFrame();
}

void CCommandKeySetter::Draw(const Rect* area)
{
    if (area)
        EraseRect(area);
    LongRect frame;
    GetFrame(&frame);
    Rect r;
    FrameToDrawingRect(&frame, &r);
    TextFont(0);
    TextSize(10);
    // "Use", the command key, the digit and " For :". The command key is Ctrl here, and the
    // screen fonts have no glyph for the toolbox's command-key character (17), so it is named.
    MoveTo(SInt16(r.left + 10), SInt16(r.top + 9));
    DrawStringText(std::string("Use Ctrl+") + keyChar + " For :");
}

CMenuPane::CMenuPane() : CPrefPane(11003, 1210) {}

// Dialog items 5 to 9 become the setters for '6', '7', '8', '9' and '0'; item 9, for example, has
// index 4 and uses menu kFirstMenu + 4. Any other item gives nullptr.
CPane* CMenuPane::MakeUserItem(const PrefItem& item)
{
    const int index = currentItem - kFirstSetterItem;
    if (index < 0 || index >= 5)
        return nullptr;
    auto* setter = new CCommandKeySetter(item.enclosure, this, kSetterWidth, kSetterHeight, item.h, item.v, kSizeFixed, kSizeFixed);
    setter->InitCommandKeySetter(kSetterDigits[index], SInt16(CCommandKeySetter::kFirstMenu + index));
    setters_[std::size_t(index)] = setter;
    return setter;
}

void CMenuPane::SetUpItems()
{
    LegacyPreferenceFileRecord* record = Record();
    // A nonzero field selects button 2 and zero selects button 3; HandleCommand maps them back the
    // same way.
    if (auto* group = ItemAs<RadioGroupBox>(kOpenKeyGroup); group && record)
        group->SelectButton(record->Int16(LegacyOffset::openKeyOnCommand10071) != 0 ? 2 : 3);
}

void CMenuPane::HandleCommand(long command)
{
    if (command != cmdPrefRadio) {
        CPrefPane::HandleCommand(command);
        return;
    }
    auto* group = ItemAs<RadioGroupBox>(kOpenKeyGroup);
    LegacyPreferenceFileRecord* record = Record();
    if (!group || !record)
        return;
    // Written before ApplyMenuShortcuts is called, so the record already holds the new choice by
    // then.
    record->SetInt16(LegacyOffset::openKeyOnCommand10071, group->GetSelectedId() == 2 ? 1 : 0);
    if (CPreferenceMgr* manager = ThePreferenceManager())
        manager->ApplyMenuShortcuts(false);
}
