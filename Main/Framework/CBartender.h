// The menu bar object: menus loaded from 'MBAR'/'MENU' resources whose item texts carry
// command numbers ("Save#5" shows Save and means command 5), and every menu operation by
// command number. Before a menu is shown or a menu key is looked up, PrepareMenusForUpdate dims
// the menus and lets the chain of command enable what it can do; whole-menu changes are
// redrawn once, after the current event, by an urgent chore.
//
// An item without a stored number (or with a negative one, or beyond the known items) is
// addressed as the command -(menuID * 65536 + item); every operation accepts that form.
//
// Quit (command 1) and the separator above it leave their menu at load time, as the platform
// keeps Quit in its application menu: here the application menu is menu 1, so the item moves
// to the end of menu 1 (keeping its key and command) when menu 1 is in the bar.
#pragma once

#include "Main/Framework/CChore.h"
#include "Platform/UI/Menus.h"

#include <cstdint>
#include <vector>

// Command numbers of the framework.
enum : long {
    cmdQuit = 1, cmdNew = 2, cmdOpen = 3, cmdClose = 4, cmdSave = 5, cmdSaveAs = 6, cmdRevert = 7,
    cmdPageSetup = 8, cmdPrint = 9, cmdUndo = 16, cmdCut = 18, cmdCopy = 19, cmdPaste = 20,
    cmdClear = 21, cmdToggleClip = 22, cmdSelectAll = 23, cmdPlain = 30, cmdBold = 31,
    cmdItalic = 32, cmdUnderline = 33, cmdOutline = 34, cmdShadow = 35, cmdCondense = 36,
    cmdExtend = 37, cmdAlignRight = 40, cmdAlignLeft = 41, cmdAlignCenter = 42,
    cmdSingleSpace = 50, cmdOneAndHalfSpace = 51, cmdDoubleSpace = 52, cmdOK = 100, cmdCancel = 101,
};

// Menu IDs of the framework.
enum : SInt16 { kApplicationMenuID = 1, kFontMenuID = 10, kSizeMenuID = 11, kStyleMenuID = 12, kHelpMenuID = -16490 };

// Entry flags.
enum : UInt8 { kMenuUncheckBeforeUpdate = 1, kMenuHasSubmenus = 2, kMenuInstalled = 4, kMenuWasEnabled = 8, kMenuIsSubmenu = 16 };

struct MenuEntry {
    SInt16 menuID;
    MenuHandle menu;
    SInt32 dimmingMode;  // 2: all items disabled before each update; 0: left alone
    UInt8 flags;
    SInt16 useCount;
    SInt16 itemCount;
    Handle commands;     // one 32-bit command number per item, item 1 first
};

class CBartender {
public:
    explicit CBartender(short menuBarID);
    CBartender(const CBartender&) = delete;
    CBartender& operator=(const CBartender&) = delete;
    virtual ~CBartender();

    virtual void AddMenu(MenuHandle menu, short menuID, bool install, short beforeID);
    virtual void AddMenuByID(short menuID, bool install, short beforeID);
    virtual void RemoveMenu(short menuID);
    virtual void InstallMenu(short menuID, short beforeID);
    virtual void RemoveMenuFromBar(short menuID);
    virtual void AddSubmenuItem(short submenuID, long command, short parentMenuID, short afterItem);
    virtual void SetCommandKey(long command, char key);
    virtual void EnableCommand(long command);
    virtual void DisableCommand(long command);
    virtual void EnableMenu(short menuID);
    virtual void DisableMenu(short menuID);
    virtual void EnableAllMenus();
    virtual void DisableAllMenus();
    virtual void SetCommandText(long command, const unsigned char* pascalText);
    virtual void SetCommandTextC(long command, const char* text);
    virtual void GetCommandText(long command, unsigned char* out);
    virtual void CheckCommand(long command, bool checked);
    virtual long SetMenusEnabledMask(long mask);
    virtual void InsertCommandItem(long command, const unsigned char* text, short menuID, short afterItem);
    virtual void RemoveCommandItem(long command);
    virtual short FindMenuIndex(short menuID);
    virtual MenuHandle GetMenuForID(short menuID);
    virtual long GetCommandForItem(short menuID, short item);
    virtual void FindCommand(long command, short* menuID, MenuHandle* menuOut, short* item);
    virtual short FindItemByText(short menuID, const unsigned char* text);
    virtual void ParseMenuItems(MenuEntry* entry);
    virtual void SplitCommandFromItemText(unsigned char* text, long* number);
    virtual void LoadSubmenus(MenuHandle menu, short index);
    virtual void SetDimmingMode(short menuID, long mode);
    virtual void SetUncheckBeforeUpdate(short menuID, bool uncheck);
    virtual void PrepareMenusForUpdate();
    virtual void RedrawMenuBarIfChanged();

    void LoadMenuBar(short menuBarID);

    // For the redraw chore.
    void ClearRedrawPending() { redrawPending_ = false; }
    short GetMenuCount() const { return menuCount_; }
    MenuEntry GetEntry(short index) const;

private:
    MenuEntry* entries() const { return reinterpret_cast<MenuEntry*>(*table_); }
    void storeCommandNumbers(short index, const std::vector<std::int32_t>& numbers);
    std::vector<std::int32_t> commandNumbers(short index) const;
    // Every (menu, item) a command names: all matches of a positive command, the one item of a
    // negative command (the menu from the table or the 'MENU' resource).
    std::vector<std::pair<MenuHandle, short>> itemsFor(long command);
    // Enables or disables the items that lead to the submenu.
    void setEnabledRelatives(short submenuID, bool enable);
    // The items that lead to a submenu: (submenu, menu, item). During an enabling pass they are
    // read from the menus once and kept until the pass ends or this object changes its menus;
    // outside a pass they are read again on every use, as anyone may have changed the menus.
    struct SubmenuLink {
        short submenuID;
        MenuHandle menu;
        SInt16 item;
    };
    const std::vector<SubmenuLink>& submenuLinks();
    void forgetSubmenuLinks() { submenuLinksKnown_ = false; }

    short menuCount_ = 0;
    Handle table_ = nullptr;
    bool redrawPending_ = false;
    bool menuBarChanged_ = false;
    std::vector<SubmenuLink> submenuLinks_;
    bool submenuLinksKnown_ = false;
    bool inEnablingPass_ = false;
};

// The chore that redraws the menu bar once after the current event. It works on gBartender,
// the one menu bar object, rather than on a pointer of its own: the chore may still be queued
// when the menu bar object is deleted at shut-down.
class CMBarChore : public CChore {
public:
    void Perform(long* maxSleep) override;
};

extern CBartender* gBartender;

// Whether the application menu's Quit is dimmed, as it is while a modal dialog runs (the menu
// mask, SetMenusEnabledMask): nothing may be closed or quit under such a dialog then.
bool QuitCommandDimmed();
