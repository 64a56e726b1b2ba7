// Pop-up menus: a 'MENU' that the menu bar object loads and counts like any other menu but that
// pops up at a point instead of hanging from the bar. Its items carry command numbers as menu
// bar items do; choosing one sends the command to the pop-up's supervisor. The pop-up may keep a
// mark on the chosen item (one at a time, or several toggled independently), and tells its
// observers 'POP0' (information: the new 16-bit current item) when the current item changes
// through SelectItem.
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Platform/UI/Menus.h"

constexpr long kPopupItemChanged = FourCharReason("POP0");

class CPopupMenu : public CBureaucrat {
public:
    // Throws CException with the resource error, or -192, when the menu cannot be had.
    CPopupMenu(short menuID, CBureaucrat* supervisor, bool marksSelection, bool multipleSelection, bool markWhileOpen);
    ~CPopupMenu() override;

    virtual void AppendResourceNames(ResType type);
    // The item whose command key is the typed character (Command held, not Escape): its command
    // and item, both 0 when none.
    virtual void MatchCommandKey(char character, std::uint8_t keyCode, const EventRecord* event, long* command, short* item);
    // Pops the menu up at a global point with the item of preselect (or the current one) under
    // the mouse; answers the chosen item's command, 0 when nothing was chosen.
    virtual long PopUp(SInt16 v, SInt16 h, long preselect);
    virtual MenuHandle GetMacMenu();
    virtual void GetTitle(Str255 title);
    virtual short GetMenuWidth();
    virtual short CountItems();
    // Empty for an item outside the menu.
    virtual void GetItemText(short item, Str255 text);
    virtual long GetItemCommand(short item);
    virtual short GetSelectedItem();
    virtual void GetSelectedText(Str255 text);
    virtual bool IsItemMarked(short item);
    // Each answers the former setting.
    virtual bool SetMarkSelection(bool on);
    virtual bool SetMultipleSelection(bool on);
    virtual bool SetMarkWhileOpen(bool on);
    virtual short GetCurrentItem();
    virtual void SetMarkChar(SInt16 mark);
    virtual SInt16 GetMarkChar();
    // how: 0 marks, 1 toggles (several) or selects (one at a time), 2 unmarks (several only).
    virtual void SelectItem(short item, short how);
    virtual void SelectItemByText(ConstStr255Param text, short how);
    virtual void FindMarkedItem();
    virtual void RegisterMarking();
    virtual void SetItemMarked(short item, bool on);

    long GetLastCommand() const { return lastCommand_; }

private:
    void initPopupMenu();
    bool isSubmenuItem(short item);

    MenuHandle menu_ = nullptr;
    short menuID_;
    long lastCommand_ = 0;
    bool marksSelection_;
    bool multipleSelection_;
    short currentItem_ = 1;
    bool markWhileOpen_;
    SInt16 markChar_ = checkMark;
};
