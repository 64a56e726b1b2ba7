/*
 * Implements small-font buttons and check boxes, a pop-up menu that draws its own box, a tiny
 * variant of it, and a pop-up built on the platform control. A pop-up's menu is either a handle
 * the caller supplies or one installed through gBartender by ID, whose uses are counted, so a use
 * added here has to be given back once. The self-drawn pop-up takes its use when activated and
 * returns it when deactivated; the platform one keeps it from constructor to destructor. A click
 * runs from HandleClick through PopUp to the next handler and then the observers.
 */
#include "Main/UIExtensions/EnhancedControls.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/detail/WindowPort.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr SInt16 kArrowIconList = 198;

// The longest prefix that fits the width, without trailing spaces and NULs.
void TruncateToWidth(Str255 text, std::int32_t width)
{
    std::int32_t sum = 0;
    unsigned length = 0;
    while (length < text[0]) {
        // Widths are added one character at a time: with 6-pixel characters and a width of 20,
        // three fit (18) and the fourth (24) ends the loop.
        const std::int32_t next = sum + TextWidth(text + 1, SInt16(length), 1);
        if (next > width)
            break;
        sum = next;
        ++length;
    }
    // The string is shortened in place, so callers that need the full text pass a copy.
    text[0] = UInt8(length);
    TrimTrailingSpaces(text);
}

void DrawPString(ConstStr255Param text) { DrawText(text + 1, 0, text[0]); }

void DropShadow(const Rect& box)
{
    // FrameRect stays inside the rectangle, so these lines fall one pixel outside it, below and to
    // the right. The box layouts leave a free row and column for them.
    MoveTo(SInt16(box.left + 2), box.bottom);
    LineTo(box.right, box.bottom);
    LineTo(box.right, SInt16(box.top + 2));
}

} // namespace

// ---- enhanced buttons ---------------------------------------------------------------------

CEnButton::CEnButton(short cntlID, CView* enclosure, CBureaucrat* supervisor) : CButton(cntlID, enclosure, supervisor)
{
    ApplyButtonFont();
}

CEnButton::CEnButton(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title,
                     bool visible, short kind, CView* enclosure, CBureaucrat* supervisor)
    : CButton(enclosure, supervisor, width, height, h, v, title, visible, kind)
{
    ApplyButtonFont();
}

void CEnButton::ApplyButtonFont()
{
    // Without a platform control there is nothing to style, so constructors call this after the
    // control exists.
    if (!macControl_)
        return;
    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask | kControlUseSizeMask;
    style.font = GetFontNumberFromCString("Geneva");
    // Font number 0 is taken to mean that the name was not found.
    if (style.font == 0)
        style.font = GetFontNumberFromCString("Monaco");
    style.size = 9;
    // A refused style only beeps; the button keeps the font it had and construction goes on.
    if (SetControlFontStyle(macControl_, &style) != noErr)
        SysBeep(1);
}

void CEnButton::Draw(const Rect* area)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    const SInt16 savedMode = port ? port->txMode : 0;
    // With srcOr the letters are laid over the background without erasing it; the port's own mode
    // comes back afterwards.
    TextMode(srcOr);
    CControl::Draw(area);
    TextMode(savedMode);
}

CEnCheckBox::CEnCheckBox(short cntlID, CView* enclosure, CBureaucrat* supervisor)
    : CEnButton(cntlID, enclosure, supervisor), CGroupButton(0)
{
    JoinGroup(enclosure);
}

CEnCheckBox::CEnCheckBox(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title,
                         bool visible, CView* enclosure, CBureaucrat* supervisor)
    : CGroupButton(0)
{
    // The button base is default-constructed here, so the pane is set up by hand. The frame must
    // exist before it is converted to window coordinates, and the control must be adopted before
    // the font is applied.
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    SetAcceptsClicks(true);
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    WindowPtr window = PrepareWindowPort(port_);
    ControlHandle control = window ? NewControl(window, &bounds, title, visible, 0, 0, 1, checkBoxProc, 0) : nullptr;
    if (!control)
        throw CException(-108);
    AdoptControl(control, 0);
    visible_ = visible;
    kind_ = checkBoxProc;
    ApplyButtonFont();
    // Joined last, after the throw above: when a constructor throws, its own destructor does not
    // run, and that is where the group is left.
    JoinGroup(enclosure);
}

CEnCheckBox::~CEnCheckBox() { LeaveGroup(); }

void CEnCheckBox::SetValue(short value)
{
    const short before = CEnButton::GetValue();
    CControl::SetValue(value);
    // Only a change to a non-zero value is announced: 0 to 1 is, while 1 to 1 and 1 to 0 stay
    // silent.
    if (value != 0 && value != before)
        BroadcastToGroup();
}

void CEnCheckBox::DoGoodClick(short part)
{
    // The value flips first (1 - 0 = 1, 1 - 1 = 0), so whatever the base class sets off by the
    // click already sees the new state.
    SetValue(short(1 - CEnButton::GetValue()));
    CButton::DoGoodClick(part);
    // Read afresh, because the value may have changed during the base class's handling.
    if (CEnButton::GetValue() == 1)
        BroadcastToGroup();
}

// ---- enhanced pop-up menus ----------------------------------------------------------------

CEnhancedPopupMenu::~CEnhancedPopupMenu()
{
    if (byID_ && holdsMenu_ && gBartender && gBartender->GetMenuForID(menuID_))
        gBartender->RemoveMenu(menuID_);
}

void CEnhancedPopupMenu::InitMetrics()
{
    // The height counts the inset on both sides and the shadow's row: with the frame's top at 0
    // the box runs from 1 to 17, 16 pixels, and the shadow takes row 17.
    boxHeight_ = 19;
    fontNumber_ = 0;
    face_ = 0;
    size_ = 12;
    textMargin_ = 13;
    baselineDistance_ = 5;
    gap_ = 5;
    arrowWidth_ = 16;
    arrowIcon_ = 1;
}

void CEnhancedPopupMenu::InitPopupMenu(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                       std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                                       std::intptr_t labelMode, short menuID, MenuHandle menu)
{
    // A null handle means that the menu is found by its ID; this choice holds for the pop-up's
    // whole life and decides how commands are numbered.
    byID_ = menu == nullptr;
    menu_ = menu;
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    InitMetrics();
    SetAcceptsClicks(true);
    labelMode_ = labelMode;
    menuID_ = menuID;
    currentItem_ = 1;
    if (byID_ && gBartender) {
        // The menu is needed now only to measure it and copy its texts. If someone has it
        // installed already, no use is added and holdsMenu_ is left alone.
        menu_ = gBartender->GetMenuForID(menuID);
        if (!menu_) {
            gBartender->AddMenuByID(menuID, true, -1);
            menu_ = gBartender->GetMenuForID(menuID);
            holdsMenu_ = menu_ != nullptr;
        }
    }
    SInt16 menuWidth = 0;
    if (menu_) {
        HNoPurge(reinterpret_cast<Handle>(menu_));
        CalcMenuSize(menu_);
        menuWidth = (**menu_).menuWidth;
        itemText_[0] = 0;
        if (CountMenuItems(menu_) > 0)
            GetMenuItemText(menu_, 1, itemText_);
        // The menu's data begins with its title as a Pascal string, hence the length byte plus
        // one. The copy lets the title be drawn while the menu is away.
        std::memcpy(title_, (**menu_).menuData, std::size_t((**menu_).menuData[0]) + 1);
    }
    labelWidth_ = 0;
    LongRectToQDRect(&frame_, &box_);
    box_.bottom = std::min<SInt16>(box_.bottom, SInt16(box_.top + boxHeight_ - 1));
    InsetRect(&box_, 1, 1);
    label_ = box_;
    label_.right = SInt16(labelWidth_ - 1);
    box_.left = SInt16(labelWidth_ + 1);
    // Wide enough for the menu and the arrow but kept 2 pixels inside the frame: a menu 80 wide
    // with no label ends at 80 + 0 + 1 + 16 = 97.
    box_.right = std::min<SInt16>(SInt16(menuWidth + labelWidth_ + 1 + arrowWidth_), SInt16(frame_.right - 2));
    fontNumber_ = 0;
    face_ = 0;
    size_ = 12;
    // The manager counts uses; the pop-up holds its menu again when it is activated. A use it
    // did not add (the menu bar's, another pop-up's) is never given back here.
    if (byID_) {
        if (holdsMenu_ && gBartender && gBartender->GetMenuForID(menuID_))
            gBartender->RemoveMenu(menuID_);
        holdsMenu_ = false;
        menu_ = nullptr;
    }
}

MenuHandle CEnhancedPopupMenu::InstallManagedMenu()
{
    if (!byID_)
        return menu_;
    if (!gBartender)
        return nullptr;
    // Repeated calls add no second use, because holdsMenu_ records the one already taken.
    if (!holdsMenu_) {
        // A use of its own, even when another holder has the menu installed already, so that
        // giving it back never takes the other holder's.
        gBartender->AddMenuByID(menuID_, true, -1);
        holdsMenu_ = gBartender->GetMenuForID(menuID_) != nullptr;
    }
    menu_ = gBartender->GetMenuForID(menuID_);
    return menu_;
}

void CEnhancedPopupMenu::Activate()
{
    if (byID_)
        InstallManagedMenu();
    CPane::Activate();
}

void CEnhancedPopupMenu::Deactivate()
{
    if (byID_ && gBartender) {
        // Only the use this pop-up added is given back: a menu the bar also shows stays there.
        if (holdsMenu_ && gBartender->GetMenuForID(menuID_))
            gBartender->RemoveMenu(menuID_);
        // Cleared even when another holder keeps the menu installed, so clicks and selections by
        // position are ignored until the menu is looked up again.
        holdsMenu_ = false;
        menu_ = nullptr;
    }
    CPane::Deactivate();
}

std::string CEnhancedPopupMenu::ItemText() const { return PascalToString(itemText_); }
std::string CEnhancedPopupMenu::Title() const { return PascalToString(title_); }

void CEnhancedPopupMenu::SelectItem(short position)
{
    // Positions count from 1; one outside the menu leaves the current choice as it was. Selecting
    // sends no command.
    if (!menu_ || position < 1 || position > short(CountMenuItems(menu_)))
        return;
    currentItem_ = position;
    GetMenuItemText(menu_, position, itemText_);
    // A pull-down shows its fixed title instead of the chosen item, so it needs no redrawing.
    if (labelMode_ != kPullDown && IsVisible())
        DrawBox();
}

namespace {

// The items of a menu whose command is the given one, in order.
std::vector<short> ItemsWithCommand(MenuHandle menu, short menuID, bool byID, long command)
{
    std::vector<short> items;
    for (short item = 1; item <= short(CountMenuItems(menu)); ++item) {
        // Items of a caller's own menu have no registered commands, so menu and item are packed
        // into a negative number, the same one PopUp returns: menu 200, item 3 gives -(200 * 65536
        // + 3) = -13107203.
        const long itemCommand = byID ? (gBartender ? gBartender->GetCommandForItem(menuID, item) : 0)
                                      : -(long(menuID) * 65536 + item);
        if (itemCommand == command)
            items.push_back(item);
    }
    return items;
}

} // namespace

void CEnhancedPopupMenu::SelectItemByCommand(long command)
{
    // Remembered so that a menu borrowed just for this call can be told from one the pop-up had
    // before.
    const bool hadMenu = menu_ != nullptr;
    MenuHandle menu = InstallManagedMenu();
    if (!menu)
        return;
    const std::vector<short> items = ItemsWithCommand(menu, menuID_, byID_, command);
    // The first match wins when several items share a command, and an unknown command selects item
    // 1.
    SelectItem(items.empty() ? 1 : items.front());
    if (!hadMenu && byID_ && !IsActive()) {
        // Only the borrowed menu is given back. The pane's own flag, which brings it back active
        // with its window, stays: cleared, a pop-up set up in a window not yet shown never took
        // its menu again and ignored every click.
        const bool comesBackActive = active_;
        Deactivate();
        active_ = comesBackActive;
    }
}

void CEnhancedPopupMenu::CheckOnlyCommand(long command)
{
    if (!menu_)
        return;
    // All marks go first, so a command that no item has leaves the menu without one.
    for (short item = 1; item <= short(CountMenuItems(menu_)); ++item)
        CheckMenuItem(menu_, item, false);
    SetCommandChecked(command, true);
}

void CEnhancedPopupMenu::SetCommandChecked(long command, bool checked)
{
    if (!menu_)
        return;
    // Where items share a command, the last one takes the mark, unlike selection, which takes the
    // first.
    const std::vector<short> items = ItemsWithCommand(menu_, menuID_, byID_, command);
    if (!items.empty())
        CheckMenuItem(menu_, items.back(), checked);
}

void CEnhancedPopupMenu::SetTitle(const unsigned char* title)
{
    std::memcpy(title_, title, std::size_t(title[0]) + 1);
    if (menu_)
        box_.right = SInt16(frame_.right - 2);
    // TextWidth measures in the current port with its current font, so both are set before the
    // label is measured.
    Prepare();
    TextFont(fontNumber_);
    TextSize(size_);
    TextFace(Style(face_));
    labelWidth_ = SInt16(TextWidth(title_ + 1, 0, title_[0]) + gap_ - 8);
}

void CEnhancedPopupMenu::Draw(const Rect*)
{
    TextStyleState saved;
    SaveAndSetTextStyle(&saved, fontNumber_, size_, face_, 0);
    PenNormal();
    if (labelMode_ == kLabelLeft) {
        // The layout is worked out again at each drawing, since title and menu may have changed: a
        // title 40 pixels wide gives a label of 40 + 5 + 2 = 47 with the standard metrics.
        labelWidth_ = SInt16(TextWidth(title_ + 1, 0, title_[0]) + gap_ + 2);
        LongRectToQDRect(&frame_, &box_);
        EraseRect(&box_);
        const SInt16 boxWidth = SInt16(box_.right - box_.left);
        // A label that would fill the frame is cut to leave 25 pixels for the box: in a frame 60
        // wide it becomes 35, and in one under 25 it becomes 0.
        if (labelWidth_ >= boxWidth)
            labelWidth_ = std::max<SInt16>(0, SInt16(boxWidth - 25));
        box_.bottom = std::min<SInt16>(box_.bottom, SInt16(box_.top + boxHeight_ - 1));
        InsetRect(&box_, 1, 1);
        label_ = box_;
        label_.right = labelWidth_;
        box_.left = SInt16(labelWidth_ + 2);
        // With no menu at hand, as when a pop-up made by ID is inactive, the box runs on to the
        // frame's right side.
        if (menu_ && (**menu_).menuWidth > 16)
            box_.right = SInt16(box_.left + (**menu_).menuWidth + arrowWidth_);
        box_.right = std::min<SInt16>(box_.right, SInt16(frame_.right - 2));
    }
    MoveTo(SInt16(label_.left + gap_), SInt16(label_.bottom - baselineDistance_ + 1));
    if (labelMode_ == kPullDown) {
        const std::int32_t width = std::int32_t(frame_.right - frame_.left) - 2 * gap_ - arrowWidth_;
        if (width > 0) {
            Str255 shown;
            std::memcpy(shown, title_, std::size_t(title_[0]) + 1);
            TruncateToWidth(shown, width);
            DrawPString(shown);
        }
        DrawSmallIcon(kArrowIconList, arrowIcon_, Point{1, SInt16(box_.right - arrowWidth_)});
        FrameRect(&box_);
        DropShadow(box_);
    } else {
        if (labelMode_ == kLabelLeft) {
            Str255 shown;
            std::memcpy(shown, title_, std::size_t(title_[0]) + 1);
            TruncateToWidth(shown, labelWidth_);
            DrawPString(shown);
        }
        // The saved style goes back before DrawBox, which saves and sets the style itself.
        RestoreTextStyle(&saved);
        DrawBox();
        return;
    }
    RestoreTextStyle(&saved);
}

void CEnhancedPopupMenu::DrawBox()
{
    // SelectItem and PopUp call this outside the normal drawing pass, so it prepares the port
    // itself.
    Prepare();
    TextStyleState saved;
    SaveAndSetTextStyle(&saved, fontNumber_, size_, face_, 0);
    PenNormal();
    Rect inside = box_;
    InsetRect(&inside, 1, 1);
    EraseRect(&inside);
    MoveTo(SInt16(box_.left + textMargin_), SInt16(box_.bottom - baselineDistance_ + 1));
    // What remains for the text after the margin, the gap and the arrow: a standard box 96 wide
    // leaves 96 - 13 - 5 - 16 = 62.
    const std::int32_t available = std::int32_t(box_.right - box_.left) - textMargin_ - gap_ - arrowWidth_;
    Str255 shown;
    std::memcpy(shown, itemText_, std::size_t(itemText_[0]) + 1);
    TruncatePStringToWidth(shown, available);
    // Measured again after shortening: if even the shortened text is too wide, the box stays
    // blank. The full text remains in itemText_.
    if (available > 0 && TextWidth(shown + 1, 0, shown[0]) <= available)
        DrawPString(shown);
    DrawSmallIcon(kArrowIconList, arrowIcon_, Point{1, SInt16(box_.right - arrowWidth_)});
    FrameRect(&box_);
    DropShadow(box_);
    RestoreTextStyle(&saved);
}

void CEnhancedPopupMenu::HighlightLabel(bool opening)
{
    if (labelMode_ == kLabelLeft) {
        // Inverting twice restores the label, so each opening call must be matched by a closing
        // one, as PopUp does.
        InvertRect(&label_);
    } else if (labelMode_ != kNoLabel && labelMode_ != kPullDown) {
        // Any mode other than the three constants is itself a pointer to a companion object, told
        // when the menu opens and closes. That object must stay alive as long as the pop-up can be
        // opened.
        if (auto* companion = reinterpret_cast<CBureaucrat*>(labelMode_))
            companion->HandleCommand(opening ? kCompanionMenuOpening : kCompanionMenuClosed);
    }
}

bool CEnhancedPopupMenu::PopUp(long* command, bool settleItems)
{
    *command = 0;
    if (!menu_ || CountMenuItems(menu_) == 0)
        return false;
    const short count = short(CountMenuItems(menu_));
    if (!settleItems) {
        // The caller has enabled what it offers.
    } else if (byID_) {
        // Everything is disabled first and the handler chain then enables what applies now; with
        // no next handler the items all stay disabled.
        for (short item = 1; item <= count; ++item)
            DisableItem(menu_, item);
        if (nextHandler_)
            nextHandler_->EnableCommands();
    } else {
        for (short item = 1; item <= count; ++item)
            EnableItem(menu_, item);
    }
    // LocalToGlobal converts from the current port, so the pane's port has to be in place before
    // the menu's position is computed.
    Prepare();
    Point at{1, labelWidth_};
    LocalToGlobal(&at);
    HighlightLabel(true);
    // PopUpMenuSelect needs the menu in the platform's menu list. A menu not there yet is inserted
    // just for the tracking; one already listed is neither inserted nor deleted.
    const bool ownOutsideManager = !byID_ && !GetMenuHandle(menuID_);
    if (ownOutsideManager)
        InsertMenu(menu_, hierMenu);
    // A pull-down opens at its first item, the other modes with the current item at the box.
    const long chosen = PopUpMenuSelect(menu_, at.v, at.h, labelMode_ == kPullDown ? 1 : currentItem_);
    if (ownOutsideManager)
        DeleteMenu(menuID_);
    Prepare();
    HighlightLabel(false);
    // The result packs the menu ID above the item number: 0x00C80003 is menu 200, item 3. A menu
    // ID of 0 means nothing was chosen.
    const short chosenMenu = short(chosen >> 16), chosenItem = short(chosen & 0xFFFF);
    if (chosenMenu == 0)
        return false;
    if (chosenMenu == menuID_) {
        currentItem_ = chosenItem;
    } else {
        // A choice in a submenu selects the item of this menu that leads to it.
        for (short item = 1; item <= count; ++item) {
            SInt16 key = 0, mark = 0;
            GetItemCmd(menu_, item, &key);
            GetItemMark(menu_, item, &mark);
            // An item that opens a submenu has hMenuCmd as its key and the submenu's ID as its
            // mark. Only direct submenus are matched, so a choice further down leaves currentItem_
            // unchanged.
            if (key == hMenuCmd && mark == chosenMenu) {
                currentItem_ = item;
                break;
            }
        }
    }
    *command = byID_ ? (gBartender ? gBartender->GetCommandForItem(chosenMenu, chosenItem) : 0)
                     : -(long(chosenMenu) * 65536 + chosenItem);
    // An item without a command counts as no choice for the caller.
    if (*command == 0)
        return false;
    GetMenuItemText(menu_, currentItem_, itemText_);
    if (labelMode_ != kPullDown)
        DrawBox();
    return true;
}

// These two show the menu with its items enabled as the caller left them and return the command
// without sending it on. Called on the other kind of pop-up, they return false and do not write to
// command.
bool CEnhancedPopupMenu::PopUpManagedMenu(long* command) { return byID_ && PopUp(command, false); }
bool CEnhancedPopupMenu::PopUpOwnMenu(long* command) { return !byID_ && PopUp(command, false); }

void CEnhancedPopupMenu::HandleClick(Point where, EventModifiers, UInt32)
{
    // Only the box reacts; a click on the label beside it does nothing.
    if (!menu_ || !PtInRect(where, &box_) || CountMenuItems(menu_) == 0)
        return;
    long command = 0;
    if (!PopUp(&command, true))
        return;
    if (nextHandler_)
        nextHandler_->HandleCommand(command);
    // Observers hear of the choice after the handler has acted on it. They get the address of a
    // local variable, valid only during the call.
    NotifyObservers(kPopupChoiceMade, &command);
}

void CTinyPopUpMenu::InitMetrics()
{
    CEnhancedPopupMenu::InitMetrics();
    // The box is 12 pixels from its top line to its bottom line: the box height counts the frame's
    // inset and the shadow's row besides (15 in all), and the baseline stands 4 above the box's
    // bottom so that a descender stays inside it. With 12 and 3 the box was 9 pixels and its label
    // touched the frame.
    boxHeight_ = 15;
    textMargin_ = 4;
    baselineDistance_ = 4;
    gap_ = 5;
    arrowWidth_ = 9;
    arrowIcon_ = 2;
}

void CTinyPopUpMenu::InitTinyPopUpMenu(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                       std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                                       std::intptr_t labelMode, short menuID, MenuHandle menu)
{
    InitPopupMenu(enclosure, supervisor, width, height, h, v, hSizing, vSizing, labelMode, menuID, menu);
    // Set after InitPopupMenu, which ends by putting the font back to 0 and the size to 12.
    fontNumber_ = GetFontNumberFromCString("TinyLabel");
    size_ = 5;
    face_ = 0;
}

// ---- the platform pop-up ------------------------------------------------------------------

CPopUpMenuExt::CPopUpMenuExt(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, short menuID)
    : CControl(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), menuID_(menuID)
{
    // The menu is installed before Build, because the platform control finds it by its ID.
    if (gBartender)
        gBartender->AddMenuByID(menuID, true, -1);
    Build(enclosure, supervisor, width, height, h, v);
}

CPopUpMenuExt::CPopUpMenuExt(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, MenuHandle menu, short menuID)
    : CControl(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed), menuID_(menuID)
{
    if (gBartender)
        gBartender->AddMenu(menu, menuID, true, -1);
    Build(enclosure, supervisor, width, height, h, v);
}

void CPopUpMenuExt::Build(CView*, CBureaucrat*, SInt16, SInt16, std::int32_t, std::int32_t)
{
    if (gBartender)
        gBartender->SetDimmingMode(menuID_, 0);
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    WindowPtr window = PrepareWindowPort(port_);
    // For this kind of control the minimum argument carries the menu ID instead of a lower bound.
    ControlHandle control =
        window ? NewControl(window, &bounds, EmptyPString(), true, 0, menuID_, -1, kControlPopupButtonProc, 0)
               : nullptr;
    if (!control) {
        // The throw leaves the constructor, so the destructor will not run and the use added there
        // has to be given back here.
        if (gBartender && gBartender->GetMenuForID(menuID_))
            gBartender->RemoveMenu(menuID_);
        throw CException(-108);
    }
    AdoptControl(control, 0);
    // Marked inactive first, so that Activate starts from a known state. Called during
    // construction, it is this class's version that runs.
    active_ = false;
    Activate();
    visible_ = true;
    SetAcceptsClicks(true);
    printClipMode_ = 1;
    InvalidateFrame();
}

CPopUpMenuExt::~CPopUpMenuExt()
{
    if (gBartender && gBartender->GetMenuForID(menuID_))
        gBartender->RemoveMenu(menuID_);
}

MenuHandle CPopUpMenuExt::GetMenu() { return gBartender ? gBartender->GetMenuForID(menuID_) : nullptr; }

short CPopUpMenuExt::CountItems()
{
    MenuHandle menu = GetMenu();
    return menu ? short(CountMenuItems(menu)) : 0;
}

MenuHandle CPopUpMenuExt::EnsureMenu()
{
    if (!gBartender)
        return nullptr;
    // Adds a use only when the manager no longer has the menu; otherwise it is a plain lookup.
    // GetMenu, by contrast, never installs anything.
    if (!gBartender->GetMenuForID(menuID_)) {
        gBartender->AddMenuByID(menuID_, true, -1);
        gBartender->SetDimmingMode(menuID_, 0);
    }
    return gBartender->GetMenuForID(menuID_);
}

void CPopUpMenuExt::SelectItemWithCommand(long command)
{
    MenuHandle menu = EnsureMenu();
    if (!menu)
        return;
    const std::vector<short> items = ItemsWithCommand(menu, menuID_, true, command);
    // The control's value is the item's position, counted from 1; an unknown command falls back to
    // the first item.
    SetValue(items.empty() ? 1 : items.front());
}

void CPopUpMenuExt::SelectItemByText(const unsigned char* text, bool stripMarker)
{
    MenuHandle menu = EnsureMenu();
    if (!menu)
        return;
    short found = 1;
    for (short item = 1; item <= short(CountMenuItems(menu)); ++item) {
        Str255 itemText;
        GetMenuItemText(menu, item, itemText);
        // The marker is taken off the menu's text only, so the caller passes the text without one.
        // No match selects item 1.
        if (stripMarker)
            StripBulletPrefix(itemText);
        if (PLstrcmp(itemText, text) == 0) {
            found = item;
            break;
        }
    }
    SetValue(found);
}

void CPopUpMenuExt::CheckOnlyCommand(long command)
{
    MenuHandle menu = EnsureMenu();
    if (!menu)
        return;
    for (short item = 1; item <= short(CountMenuItems(menu)); ++item)
        CheckMenuItem(menu, item, false);
    const std::vector<short> items = ItemsWithCommand(menu, menuID_, true, command);
    if (!items.empty())
        CheckMenuItem(menu, items.back(), true);
}

std::string CPopUpMenuExt::GetSelectedItemText()
{
    MenuHandle menu = GetMenu();
    if (!menu)
        return {};
    Str255 text;
    GetMenuItemText(menu, GetValue(), text);
    return PascalToString(text);
}

void CPopUpMenuExt::Activate()
{
    // Item 0 stands for the menu as a whole, so the items keep their own enabled states.
    if (MenuHandle menu = EnsureMenu())
        EnableMenuItem(menu, 0);
    CControl::Activate();
    if (macControl_)
        HiliteControl(macControl_, 0);
}

void CPopUpMenuExt::Deactivate()
{
    // Looked up without installing: a menu that is gone needs no disabling.
    if (MenuHandle menu = GetMenu())
        DisableMenuItem(menu, 0);
    CControl::Deactivate();
    if (macControl_)
        HiliteControl(macControl_, kControlInactivePart);
}

void CPopUpMenuExt::DoGoodClick(short)
{
    // The control's value is taken as the item chosen by the click. Here observers are told before
    // the handler, the reverse of HandleClick above, and a command of 0 is passed on too.
    long command = gBartender ? gBartender->GetCommandForItem(menuID_, GetValue()) : 0;
    NotifyObservers(kControlValueChanged, &command);
    if (nextHandler_)
        nextHandler_->HandleCommand(command);
}
