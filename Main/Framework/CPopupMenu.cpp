/*
 * Runs a pop-up menu on top of the Menu Manager and the global bartender, which loads the menu and
 * maps its items to commands. Construction gets the menu, adopts its mark character and sets up
 * marking. PopUp then inserts the menu, tracks the mouse, removes the menu again, sends the chosen
 * command up the chain and finally updates the selection. The selection lives both in currentItem_
 * and in the marks of the menu itself, and SelectItem is where the two are brought into step and
 * observers are told.
 */
#include "Main/Framework/CPopupMenu.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/Events.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/TextUtils.h"

#include <cctype>
#include <cstring>

namespace {

// Has the same value as hMenuCmd, so without the test in MatchCommandKey a typed Escape would
// match any item that opens a submenu.
constexpr char kEscapeChar = 27;

// The system font is the current port's text font and size while a menu is measured or shown.
class PortFontAsSystemFont {
public:
    // The former system font is saved first and restored by the destructor, so an early return or
    // an exception cannot leave the port's font in place. With no current port the font is not
    // changed.
    PortFontAsSystemFont()
    {
        GetSystemFont(&family_, &size_);
        GrafPtr port = GetQDPort();
        if (port)
            SetSystemFont(port->txFont, port->txSize);
    }
    ~PortFontAsSystemFont() { SetSystemFont(family_, size_); }
    PortFontAsSystemFont(const PortFontAsSystemFont&) = delete;
    PortFontAsSystemFont& operator=(const PortFontAsSystemFont&) = delete;

private:
    SInt16 family_ = 0, size_ = 0;
};

}  // namespace

CPopupMenu::CPopupMenu(short menuID, CBureaucrat* supervisor, bool marksSelection, bool multipleSelection, bool markWhileOpen)
    : CBureaucrat(supervisor), menuID_(menuID), marksSelection_(marksSelection), multipleSelection_(multipleSelection), markWhileOpen_(markWhileOpen)
{
    initPopupMenu();
}

CPopupMenu::~CPopupMenu()
{
    // The bartender may already be gone when the pop-up is destroyed, in which case there is no
    // menu to remove.
    if (gBartender && menu_)
        gBartender->RemoveMenu(menuID_);
}

void CPopupMenu::initPopupMenu()
{
    if (!gBartender)
        throw CException(-192);
    gBartender->AddMenuByID(menuID_, false, 0);
    menu_ = gBartender->GetMenuForID(menuID_);
    if (!menu_) {
        OSErr error = ResError();
        throw CException(error != noErr ? error : -192);
    }
    // Called during construction, so these virtual calls reach this class's own versions and not a
    // subclass's override.
    FindMarkedItem();
    RegisterMarking();
}

// For such an item the Menu Manager keeps the submenu's ID in the mark field, so its mark must be
// neither read as a check mark nor overwritten.
bool CPopupMenu::isSubmenuItem(short item)
{
    SInt16 key = 0;
    GetItemCmd(menu_, item, &key);
    return key == hMenuCmd;
}

void CPopupMenu::FindMarkedItem()
{
    // Goes from the last item to the first, so the mark character that remains is that of the
    // first marked item. With no marked item markChar_ keeps its value.
    for (short item = CountItems(); item >= 1; --item) {
        SInt16 mark = 0;
        GetItemMark(menu_, item, &mark);
        if (mark != noMark && !isSubmenuItem(item))
            markChar_ = mark;
    }
    currentItem_ = GetSelectedItem();
}

void CPopupMenu::RegisterMarking()
{
    gBartender->SetUncheckBeforeUpdate(menuID_, !marksSelection_);
    if (marksSelection_ && CountItems() > 0) {
        SetItemMarked(1, true);
        currentItem_ = 1;
    }
}

void CPopupMenu::AppendResourceNames(ResType type)
{
    if (menu_)
        AppendResMenu(menu_, type);
}

void CPopupMenu::MatchCommandKey(char character, std::uint8_t, const EventRecord* event, long* command, short* item)
{
    if (command)
        *command = 0;
    if (item)
        *item = 0;
    if (!menu_ || !event || !(event->modifiers & cmdKey) || character == kEscapeChar)
        return;
    // Letters are compared in upper case, so a typed n finds an item whose key is N. The cast
    // keeps characters above 127 from reaching toupper as negative values.
    auto wanted = SInt16(std::toupper(static_cast<unsigned char>(character)));
    for (short i = 1; i <= CountItems(); ++i) {
        SInt16 key = 0;
        GetItemCmd(menu_, i, &key);
        if (key == wanted) {
            if (command)
                *command = GetItemCommand(i);
            if (item)
                *item = i;
            return;
        }
    }
}

long CPopupMenu::PopUp(SInt16 v, SInt16 h, long preselect)
{
    if (!menu_)
        return 0;
    gBartender->PrepareMenusForUpdate();
    short shown = currentItem_;
    // A preselect command that no item carries leaves shown at 0, and the menu then opens at item
    // 1. An empty menu keeps 0.
    if (preselect != 0) {
        shown = 0;
        for (short i = 1; i <= CountItems() && shown == 0; ++i)
            if (GetItemCommand(i) == preselect)
                shown = i;
    }
    if (shown == 0 && CountItems() > 0)
        shown = 1;
    bool temporaryMark = markWhileOpen_ && shown > 0;
    if (temporaryMark)
        SetItemMarked(shown, true);

    long choice = 0;
    // PopUpMenuSelect works only on a menu in the menu list; hierMenu puts it there without a
    // title in the bar.
    InsertMenu(menu_, hierMenu);
    {
        // The scope ends right after tracking, so the system font is back before any command is
        // handled.
        PortFontAsSystemFont font;
        CalcMenuSize(menu_);
        choice = PopUpMenuSelect(menu_, v, h, shown);
    }
    DeleteMenu(menuID_);
    if (temporaryMark)
        SetItemMarked(shown, false);

    // The high word is the menu and the low word the item: 0x00800003 means item 3 of menu 128.
    // The menu can differ from menuID_ when the choice came from a submenu.
    short chosenMenu = short(choice >> 16), chosenItem = short(choice & 0xFFFF);
    if (chosenItem == 0 || chosenMenu == 0)
        return 0;
    long command = gBartender->GetCommandForItem(chosenMenu, chosenItem);
    // The command is handled before the selection changes, so during the handler GetCurrentItem
    // and GetLastCommand still give the former values.
    if (command != 0 && nextHandler_)
        nextHandler_->HandleCommand(command);
    lastCommand_ = command;
    if (marksSelection_ && chosenMenu == menuID_)
        SelectItem(chosenItem, 1);
    else
        currentItem_ = chosenItem;
    return command;
}

MenuHandle CPopupMenu::GetMacMenu() { return menu_; }

void CPopupMenu::GetTitle(Str255 title)
{
    title[0] = 0;
    // menuData begins with the title as a Pascal string, so a title of 4 characters copies 5
    // bytes, length byte included.
    if (menu_)
        std::memcpy(title, (**menu_).menuData, std::size_t((**menu_).menuData[0]) + 1);
}

short CPopupMenu::GetMenuWidth()
{
    if (!menu_)
        return 0;
    PortFontAsSystemFont font;
    // Measures in the same font that PopUp uses, so the width matches the menu as it will appear.
    CalcMenuSize(menu_);
    return (**menu_).menuWidth;
}

short CPopupMenu::CountItems() { return menu_ ? short(CountMenuItems(menu_)) : 0; }

void CPopupMenu::GetItemText(short item, Str255 text)
{
    text[0] = 0;
    if (menu_ && item >= 1 && item <= CountItems())
        GetMenuItemText(menu_, item, text);
}

long CPopupMenu::GetItemCommand(short item) { return gBartender ? gBartender->GetCommandForItem(menuID_, item) : 0; }

short CPopupMenu::GetSelectedItem()
{
    if (!menu_)
        return 0;
    // In this mode the mark exists only while the menu is open, so the marks cannot tell which
    // item is selected.
    if (markWhileOpen_)
        return currentItem_;
    for (short item = 1; item <= CountItems(); ++item)
        if (IsItemMarked(item))
            return item;
    return 0;
}

void CPopupMenu::GetSelectedText(Str255 text) { GetItemText(GetSelectedItem(), text); }

bool CPopupMenu::IsItemMarked(short item)
{
    if (!menu_ || item < 1 || item > CountItems() || isSubmenuItem(item))
        return false;
    SInt16 mark = 0;
    GetItemMark(menu_, item, &mark);
    return mark != noMark;
}

bool CPopupMenu::SetMarkSelection(bool on)
{
    bool former = marksSelection_;
    // Marks already in the menu stay; the next PopUp goes by the new setting.
    marksSelection_ = on;
    return former;
}

bool CPopupMenu::SetMultipleSelection(bool on)
{
    bool former = multipleSelection_;
    multipleSelection_ = on;
    return former;
}

bool CPopupMenu::SetMarkWhileOpen(bool on)
{
    bool former = markWhileOpen_;
    markWhileOpen_ = on;
    return former;
}

short CPopupMenu::GetCurrentItem() { return currentItem_; }

void CPopupMenu::SetMarkChar(SInt16 mark)
{
    // Stored first, because SetItemMarked takes the character from here when it marks each item
    // again.
    markChar_ = mark;
    for (short item = CountItems(); item >= 1; --item)
        if (IsItemMarked(item))
            SetItemMarked(item, true);
}

SInt16 CPopupMenu::GetMarkChar() { return markChar_; }

void CPopupMenu::SelectItem(short item, short how)
{
    if (item < 1 || item > CountItems())
        return;
    if (multipleSelection_) {
        bool on = how == 1 ? !IsItemMarked(item) : how == 0;
        SetItemMarked(item, on);
        // The current item becomes the lowest marked one, or 0 when none is left: with 2 and 5
        // marked, toggling 2 off makes it 5. With markWhileOpen_ it stays unchanged. Observers are
        // told in either case.
        currentItem_ = GetSelectedItem();
        short current = currentItem_;
        NotifyObservers(kPopupItemChanged, &current);
        return;
    }
    // With a single selection an item cannot be unmarked by itself, only replaced by another.
    if (how == 2)
        return;
    if (currentItem_ >= 1 && currentItem_ <= CountItems())
        SetItemMarked(currentItem_, false);
    SetItemMarked(item, true);
    // Choosing the current item again renews its mark but tells observers nothing.
    if (item == currentItem_)
        return;
    currentItem_ = item;
    short current = currentItem_;
    NotifyObservers(kPopupItemChanged, &current);
}

void CPopupMenu::SelectItemByText(ConstStr255Param text, short how)
{
    Str255 itemText;
    for (short item = 1; item <= CountItems(); ++item) {
        GetItemText(item, itemText);
        // Ignores case and diacritical marks, and the first match wins; without a match the
        // selection stays as it is.
        if (EqualString(itemText, text, false, false)) {
            SelectItem(item, how);
            return;
        }
    }
}

void CPopupMenu::SetItemMarked(short item, bool on)
{
    if (!menu_ || item < 1 || item > CountItems() || isSubmenuItem(item))
        return;
    SetItemMark(menu_, item, on ? markChar_ : noMark);
}
