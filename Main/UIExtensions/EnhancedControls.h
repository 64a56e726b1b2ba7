// The application's own buttons and pop-up menus on the framework's controls: push buttons and
// check boxes in the small control font; a pop-up menu the pane draws itself (optional label, a
// box with the current item, an arrow and a drop shadow) over a menu kept by the menu bar
// manager, so its items carry command numbers that go up the chain of command; the same pop-up
// in a tiny font; and a pop-up shown by the platform's pop-up button control.
//
// Notices: 'POPc' (info: pointer to the chosen command) from an enhanced pop-up after a choice;
// 'CON0' (info: pointer to the command) from a platform pop-up after a choice.
// A by-id enhanced pop-up holds its menu in the manager only while active or during one of its
// operations; the manager's use count decides when the menu really goes.
#pragma once

#include "Main/Framework/CControl.h"
#include "Main/Framework/CPane.h"
#include "Platform/UI/Menus.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr long kPopupChoiceMade = FourCharReason("POPc");
// Sent to a pop-up's companion label as the menu opens and closes.
constexpr long kCompanionMenuOpening = 5000;
constexpr long kCompanionMenuClosed = 5001;

class CEnButton : public CButton {
public:
    CEnButton(short cntlID, CView* enclosure, CBureaucrat* supervisor);
    CEnButton(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible,
              short kind, CView* enclosure, CBureaucrat* supervisor);
    void Draw(const Rect* area) override;

protected:
    CEnButton() = default;
    // Geneva 9 (Monaco 9 where Geneva is missing); a beep when the control refuses the style.
    void ApplyButtonFont();
};

class CEnCheckBox : public CEnButton, public CGroupButton {
public:
    CEnCheckBox(short cntlID, CView* enclosure, CBureaucrat* supervisor);
    CEnCheckBox(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible,
                CView* enclosure, CBureaucrat* supervisor);
    ~CEnCheckBox() override;

    virtual bool IsChecked() { return CEnButton::GetValue() == 1; }
    virtual void Uncheck() { SetValue(0); }
    short GetGroupValue() override { return CEnButton::GetValue(); }
    void SetGroupValue(short value) override { SetValue(value); }
    void TurnOff() override { CControl::SetValue(0); }
    bool IsExclusive() override { return false; }
    void SetValue(short value) override;
    void DoGoodClick(short part) override;
};

class CEnhancedPopupMenu : public CPane {
public:
    enum : std::int32_t { kLabelLeft = 0, kNoLabel = -1, kPullDown = -2 };

    CEnhancedPopupMenu() = default;
    ~CEnhancedPopupMenu() override;
    // labelMode: kLabelLeft, kNoLabel, kPullDown, or a companion CBureaucrat (as an integer)
    // told kCompanionMenuOpening and kCompanionMenuClosed. A null menu means: by id, through the
    // menu bar manager; otherwise the pop-up uses its own menu, outside the manager.
    void InitPopupMenu(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                       std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, std::intptr_t labelMode,
                       short menuID, MenuHandle menu);
    virtual void InitMetrics();

    void SelectItemByCommand(long command);
    void SelectItem(short position);
    void CheckOnlyCommand(long command);
    void SetCommandChecked(long command, bool checked);
    void SetTitle(const unsigned char* title);
    // Pops the menu up as a click does, with the items as the caller left them; true when a
    // command other than 0 was chosen.
    bool PopUpManagedMenu(long* command);
    bool PopUpOwnMenu(long* command);

    void Activate() override;
    void Deactivate() override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;

    short CurrentItem() const { return currentItem_; }
    std::string ItemText() const;
    std::string Title() const;
    MenuHandle Menu() const { return menu_; }
    const Rect& BoxRect() const { return box_; }
    const Rect& LabelRect() const { return label_; }
    SInt16 LabelWidth() const { return labelWidth_; }
    short MenuID() const { return menuID_; }

protected:
    void DrawBox();
    // settleItems: disable every item and let the chain enable what it can do (by id), or
    // enable every item (own menu); without it the caller has set the items up.
    bool PopUp(long* command, bool settleItems);
    void HighlightLabel(bool opening);
    // The menu from the manager, installed when missing; null when it cannot be had.
    MenuHandle InstallManagedMenu();

    SInt16 labelWidth_ = 0;
    short menuID_ = 0;
    short currentItem_ = 0;
    Rect label_{0, 0, 0, 0};
    Rect box_{0, 0, 0, 0};
    Str255 title_{0};
    Str255 itemText_{0};
    MenuHandle menu_ = nullptr;
    std::intptr_t labelMode_ = kLabelLeft;
    SInt16 boxHeight_ = 19;
    SInt16 fontNumber_ = 0;
    SInt16 face_ = 0;
    SInt16 size_ = 12;
    SInt16 textMargin_ = 13;
    SInt16 baselineDistance_ = 5;
    SInt16 gap_ = 5;
    SInt16 arrowWidth_ = 16;
    SInt16 arrowIcon_ = 1;
    bool byID_ = false;
    // This pop-up added one use of its menu to the manager (and gives back only that one).
    bool holdsMenu_ = false;
};

class CTinyPopUpMenu : public CEnhancedPopupMenu {
public:
    void InitTinyPopUpMenu(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, std::intptr_t labelMode,
                           short menuID, MenuHandle menu);
    void InitMetrics() override;
};

class CPopUpMenuExt : public CControl {
public:
    // Throws CException -108 when no platform pop-up can be made.
    CPopUpMenuExt(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                  std::int32_t v, short menuID);
    CPopUpMenuExt(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                  std::int32_t v, MenuHandle menu, short menuID);
    ~CPopUpMenuExt() override;

    virtual void UpdateItems() {}
    short GetMenuId() const { return menuID_; }
    MenuHandle GetMenu();
    short CountItems();
    void SelectItemWithCommand(long command);
    // Exact comparison (case and diacritics count); with stripMarker, each item text is first
    // cut after its last bullet-and-space marker.
    void SelectItemByText(const unsigned char* text, bool stripMarker);
    void CheckOnlyCommand(long command);
    std::string GetSelectedItemText();

    void Activate() override;
    void Deactivate() override;
    void DoGoodClick(short part) override;

private:
    void Build(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
    MenuHandle EnsureMenu();

    short menuID_ = 0;
};
