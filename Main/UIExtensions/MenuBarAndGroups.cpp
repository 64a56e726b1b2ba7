/*
 * Extends the menu bar manager and builds bordered panes and groups of buttons. Removing a command
 * can also take out a separator it leaves idle, and a record of both lets the command be restored
 * later. A button group measures its control templates first, sizes and places itself from those
 * numbers, and then creates and lines up the buttons. From then on buttons are reached by id, with
 * unknown ids ignored, and the default button is marked by a ring whose rectangle the pane keeps
 * for redrawing and erasing.
 */
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/HelpTags.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <new>

// Owns the manager; gBartender is given the same pointer and does not own it.
CBetterBartender* gBetterBartender = nullptr;

void CreateMenuBarManager(short menuBarID)
{
    // A second call keeps the existing manager, even if it names another menu bar.
    if (gBetterBartender)
        return;
    gBetterBartender = new CBetterBartender(menuBarID);
    gBartender = gBetterBartender;
}

void DisposeMenuBarManager()
{
    // Cleared only while it still points at this manager, so one installed by other code stays,
    // and before the delete so that it is not left dangling.
    if (gBartender == gBetterBartender)
        gBartender = nullptr;
    delete gBetterBartender;
    gBetterBartender = nullptr;
}

void CBetterBartender::EnableCommands(const std::int32_t* commands)
{
    // The list ends at the first 0; a null list counts as empty.
    for (; commands && *commands != 0; ++commands)
        EnableCommand(*commands);
}

void CBetterBartender::DisableCommands(const std::int32_t* commands)
{
    for (; commands && *commands != 0; ++commands)
        DisableCommand(*commands);
}

void CBetterBartender::UncheckCommands(const std::int32_t* commands)
{
    for (; commands && *commands != 0; ++commands) {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        FindCommand(*commands, &menuID, &menu, &item);
        // A command that is in no menu is passed over.
        if (menu && item > 0)
            CheckMenuItem(menu, item, false);
    }
}

namespace {

bool IsSeparator(MenuHandle menu, short item)
{
    Str255 text;
    GetMenuItemText(menu, item, text);
    // The first byte is the length, so only the single character "-" counts and a title such as
    // "-x" does not.
    return text[0] == 1 && text[1] == '-';
}

// The item's raw command names exactly that item, so the manager drops its command number too.
long RawItemCommand(short menuID, short item) { return -(long(menuID) * 65536 + item); }

} // namespace

void CBetterBartender::RemoveCommand(long command, bool remember)
{
    short menuID = 0, position = 0;
    MenuHandle menu = nullptr;
    FindCommand(command, &menuID, &menu, &position);
    if (!menu || position < 1)
        return;
    // The position is taken before the removal, because it is where a restore puts the item back.
    RemovedItem record{std::int32_t(command), menuID, position, {}, kNoSeparator, false, 0};
    SInt16 key = 0;
    GetItemCmd(menu, position, &key);
    // With hMenuCmd as its key, an item's mark field holds the id of its submenu and not a mark
    // character.
    if (key == hMenuCmd) {
        SInt16 mark = 0;
        GetItemMark(menu, position, &mark);
        record.submenu = true;
        record.submenuID = mark;
    }
    Str255 text;
    GetMenuItemText(menu, position, text);
    record.text = PascalToString(text);
    RemoveCommandItem(command);

    // Counted after the removal, so position now names the item that followed the removed one, or
    // lies past the end if it was last.
    const short left = short(CountMenuItems(menu));
    short separatorAt = 0;
    // The first item is gone: a separator that now leads the menu goes too.
    if (position == 1 && left > 0) {
        if (IsSeparator(menu, 1)) {
            separatorAt = 1;
            record.separator = kSeparatorAfter;
        }
    } else if (position > 1 && position <= left) {
        // Two separators have met, and the upper one goes. From A, -, B, -, C, removing B at 3
        // leaves separators at 2 and 3; item 2 is removed and recorded as standing after B, so a
        // restore puts B at 3 and a separator at 4.
        if (IsSeparator(menu, position) && IsSeparator(menu, short(position - 1))) {
            separatorAt = short(position - 1);
            record.separator = kSeparatorAfter;
        }
    } else if (position > left && left > 0) {
        // The last item is gone: from A, -, B only A and a trailing separator are left, and that
        // separator goes.
        if (IsSeparator(menu, left)) {
            separatorAt = left;
            record.separator = kSeparatorBefore;
        }
    }
    // Separators are addressed by place, having no command to look up: item 2 of menu 3 is
    // -196610.
    if (separatorAt > 0)
        RemoveCommandItem(RawItemCommand(menuID, separatorAt));
    if (!remember)
        return;
    try {
        removed_.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        // -108 is the Memory Manager's out of memory code, so callers meet a CException here and
        // not a standard exception.
        throw CException(-108);
    }
}

void CBetterBartender::RestoreCommand(long command)
{
    // The oldest record of the command is used, and a command with no record changes nothing.
    // Positions date from each removal, so several items taken from one menu return to their
    // places only when restored in reverse order.
    const auto found = std::find_if(removed_.begin(), removed_.end(),
                                    [command](const RemovedItem& r) { return r.command == command; });
    if (found == removed_.end())
        return;
    // A copy, because the erase makes the iterator invalid.
    const RemovedItem record = *found;
    removed_.erase(found);
    // Item insertion takes its text as it is, so the separator goes in as "-" and is disabled
    // (as a "(-" line read from a menu template would be).
    Str255 separator;
    StringToPascal("-", separator);
    const auto insertSeparator = [this, &record, &separator](short after) {
        InsertCommandItem(0, separator, record.menuID, after);
        // The new separator sits one past the item it was inserted after. The lower bound of 1
        // matters: item 0 stands for the whole menu and would disable all of it.
        if (MenuHandle menu = GetMenuForID(record.menuID))
            DisableItem(menu, short(std::clamp<int>(after + 1, 1, CountMenuItems(menu))));
    };
    // A separator that stood before a last item goes back first, so the item follows it as it
    // did; the others follow the item.
    if (record.separator == kSeparatorBefore)
        insertSeparator(short(record.position - 2));
    if (record.submenu) {
        // The submenu is attached again by its id; the recorded text is not used on this path.
        AddSubmenuItem(record.submenuID, record.command, record.menuID, short(record.position - 1));
    } else {
        Str255 placeholder;
        StringToPascal("Temp", placeholder);
        InsertCommandItem(record.command, placeholder, record.menuID, short(record.position - 1));
        Str255 text;
        StringToPascal(record.text, text);
        // The text is set through the command number, so the item must already be in the menu.
        SetCommandText(record.command, text);
    }
    if (record.separator == kSeparatorAfter)
        insertSeparator(record.position);
}

bool CBetterBartender::IsCommandChecked(long command)
{
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    FindCommand(command, &menuID, &menu, &item);
    if (menuID == 0 || !menu)
        return false;
    SInt16 mark = 0;
    GetItemMark(menu, item, &mark);
    // Any mark counts, not just a check mark.
    return mark != 0;
}

long CBetterBartender::FindCommandByItemText(const unsigned char* text, short* menuID, bool* enabled)
{
    // Set before the search, so a text that is not found reports disabled; menuID is left as it
    // was in that case.
    if (enabled)
        *enabled = false;
    for (short index = 0; index < GetMenuCount(); ++index) {
        const MenuEntry entry = GetEntry(index);
        const short item = FindItemByText(entry.menuID, text);
        // The first menu with a match wins; later menus with the same text are not looked at.
        if (item <= 0)
            continue;
        if (menuID)
            *menuID = entry.menuID;
        // Item 0 is the menu itself: an enabled item in a disabled menu cannot be chosen and is
        // reported as disabled.
        if (enabled)
            *enabled = IsMenuItemEnabled(entry.menu, 0) && IsMenuItemEnabled(entry.menu, MenuItemIndex(item));
        return GetCommandForItem(entry.menuID, item);
    }
    return 0;
}

// ---- border ---------------------------------------------------------------------------------

void CBorder::InitBorder(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                         std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    borderWidth_ = 1;
    shadowWidth_ = 0;
}

void CBorder::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPane::InitFromTemplate(enclosure, supervisor, record);
    // The two widths follow the pane's own template as big-endian 16-bit values.
    borderWidth_ = SInt16((record[22] << 8) | record[23]);
    shadowWidth_ = SInt16((record[24] << 8) | record[25]);
}

void CBorder::GetInteriorRect(Rect* interior)
{
    LongRectToQDRect(&frame_, interior);
    interior->top = SInt16(interior->top + borderWidth_);
    interior->left = SInt16(interior->left + borderWidth_);
    // The shadow width comes off the bottom and right only. A frame 100 x 50 with a border of 1
    // and a shadow of 2 has an interior of 96 x 46.
    interior->bottom = SInt16(interior->bottom - borderWidth_ - shadowWidth_);
    interior->right = SInt16(interior->right - borderWidth_ - shadowWidth_);
}

void CBorder::SetInteriorSize(SInt16 width, SInt16 height)
{
    Rect interior;
    GetInteriorRect(&interior);
    // Border and shadow keep their widths, so the change wanted inside is also the change of the
    // whole frame: from 96 to 100 wide inside adds 4.
    const Rect delta{0, 0, SInt16(height - (interior.bottom - interior.top)), SInt16(width - (interior.right - interior.left))};
    ResizeByDelta(&delta, false);
}

void CBorder::Draw(const Rect*)
{
    Rect r;
    LongRectToQDRect(&frame_, &r);
    r.bottom = SInt16(r.bottom - shadowWidth_);
    r.right = SInt16(r.right - shadowWidth_);
    PenNormal();
    PenSize(borderWidth_, borderWidth_);
    FrameRect(&r);
    if (shadowWidth_ > 0) {
        const SInt16 s = shadowWidth_;
        PenSize(s, s);
        MoveTo(SInt16(r.left + s), SInt16(r.bottom - s));
        LineTo(SInt16(r.right - s), SInt16(r.bottom - s));
        LineTo(SInt16(r.right - s), SInt16(r.top + s));
    }
    PenNormal();
}

// ---- button groups --------------------------------------------------------------------------

namespace {

// A template's bounds (top, left, bottom, right at its start); a missing one counts as 0 x 0.
void TemplateSize(short cntlID, std::int32_t* width, std::int32_t* height)
{
    *width = *height = 0;
    Handle handle = GetResource(FOUR_CHAR_CODE("CNTL"), cntlID);
    // Four 16-bit values are read below, so a shorter resource is treated like a missing one.
    if (!handle || GetHandleSize(handle) < 8)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*handle);
    const auto word = [bytes](int at) { return std::int32_t(SInt16((bytes[at] << 8) | bytes[at + 1])); };
    *height = word(4) - word(0);
    *width = word(6) - word(2);
}

} // namespace

CButtonGroupPane::~CButtonGroupPane() { delete buttons_; }

void CButtonGroupPane::InitButtonGroup(CView* enclosure, CBureaucrat* supervisor, short layoutCode, bool equalWidths,
                                       bool equalHeights, short spacing, const std::vector<ButtonDescriptor>& descriptors)
{
    // -1 asks for the standard spacing, 6 across and 7 down.
    const std::int32_t sh = spacing == -1 ? 6 : spacing, sv = spacing == -1 ? 7 : spacing;
    const std::int32_t n = std::int32_t(descriptors.size());
    std::int32_t maxWidth = 0, maxHeight = 0, widthSum = 0, heightSum = 0;
    for (const ButtonDescriptor& descriptor : descriptors) {
        std::int32_t w = 0, h = 0;
        TemplateSize(descriptor.cntlID, &w, &h);
        maxWidth = std::max(maxWidth, w);
        maxHeight = std::max(maxHeight, h);
        // Each button brings one spacing, which is one too many; the group size below takes it off
        // again. Three buttons 60 wide with 6 between them sum to 198 and make a group of 192.
        widthSum += w + sh;
        heightSum += h + sv;
    }
    // With equal widths every button takes the widest one's width, so the sum is worked out again
    // from that.
    if (equalWidths)
        widthSum = n * (maxWidth + sh);
    if (equalHeights)
        heightSum = n * (maxHeight + sv);
    // Odd layout codes stack the buttons in a column, even ones set them in a row.
    const bool column = (layoutCode & 1) != 0;
    const std::int32_t gw = column ? maxWidth : widthSum - sh;
    const std::int32_t gh = column ? heightSum - sv : maxHeight;

    LongRect interior{0, 0, 0, 0};
    if (enclosure)
        enclosure->GetInterior(&interior);
    const std::int32_t t = interior.top, l = interior.left, b = interior.bottom, r = interior.right;
    // Rounds down for negative values too: -3 gives -2, where plain division would give -1.
    // Negative values arise when the group is larger than the enclosure.
    const auto half = [](std::int32_t value) { return value >= 0 ? value / 2 : (value - 1) / 2; };
    const std::int32_t centreX = half(l + r - gw), centreY = half(t + b - gh);
    const std::int32_t leftX = sh + 4, rightX = r - sh - gw - 4;
    const std::int32_t topY = sv + 4, bottomY = b - sv - gh - 4;
    std::int32_t x = centreX, y = centreY, vSizing = kSizeFixed;
    // Each pair of codes names one place, for a column and for a row. Codes 1 and 2, and those not
    // listed, stay centred both ways.
    switch (layoutCode) {
    case 3: case 4: y = topY; break;
    case 5: case 6: y = b - gh - 4; vSizing = kSizeFixedBottom; break;
    case 7: case 8: x = leftX; break;
    case 9: case 10: x = leftX; y = topY; break;
    case 11: case 12: x = leftX; y = bottomY; break;
    case 13: case 14: x = rightX; break;
    case 15: case 16: x = rightX; y = topY; break;
    case 17: case 18: x = rightX; y = bottomY; vSizing = kSizeFixedBottom; break;
    default: break;
    }
    // The pane is 8 larger each way than the buttons and starts 4 further up and left, which keeps
    // them where the layout put them and leaves a margin for the default ring. In an enclosure 400
    // wide, a group of 192 gets x 104, and the pane runs from 100 to 300.
    InitPane(enclosure, supervisor, SInt16(gw + 8), SInt16(gh + 8), x - 4, y - 4, kSizeFixed, vSizing);
    SetAcceptsClicks(true);

    buttons_ = new CPtrArray<CButton>(3);
    std::int32_t atX = 4, atY = 5;
    for (const ButtonDescriptor& descriptor : descriptors) {
        CButton* button = MakeButton(descriptor, this, this);
        button->SetClickCommand(descriptor.command);
        // A descriptor with its own help tag id brings no text; only id 0 carries one.
        if (descriptor.helpTagID == 0 && !descriptor.helpText.empty())
            (void)SetControlHelpTag(button->GetMacControl(), descriptor.helpText);
        SInt16 w = 0, h = 0;
        button->GetSize(&w, &h);
        // Kept from before the resize, since the size variables are read again after it.
        const std::int32_t ownWidth = w;
        if (equalWidths || equalHeights) {
            // A dimension that is not made equal gets a change of 0.
            const Rect delta{0, 0, SInt16(equalHeights ? maxHeight - h : 0), SInt16(equalWidths ? maxWidth - w : 0)};
            button->ResizeByDelta(&delta, false);
            button->GetSize(&w, &h);
        }
        // In a column of unequal widths the buttons line up at the right: with the widest at 80, a
        // button of 60 starts at 24 and ends at 84, as the widest does.
        const std::int32_t placeX = (column && !equalWidths) ? atX + maxWidth - ownWidth : atX;
        button->PlaceInEnclosure(SInt16(placeX), SInt16(atY), true);
        // The step uses the size after resizing, so the gap between neighbours is exactly the
        // spacing.
        if (column)
            atY += sv + h;
        else
            atX += sh + w;
        buttons_->Append(button);
    }
}

CButton* CButtonGroupPane::MakeButton(const ButtonDescriptor& descriptor, CView* enclosure, CBureaucrat* supervisor)
{
    CButton* button = descriptor.kind == 1
                          ? static_cast<CButton*>(new CEnCheckBox(descriptor.cntlID, enclosure, supervisor))
                          : new CEnButton(descriptor.cntlID, enclosure, supervisor);
    // The template id doubles as the button's id, the key for all the lookups below; if two
    // buttons share a template, the first one is found.
    button->SetButtonID(descriptor.cntlID);
    return button;
}

CButton* CButtonGroupPane::FindButtonById(short id)
{
    if (!buttons_)
        return nullptr;
    // The array counts from 1.
    for (long i = 1; i <= buttons_->GetCount(); ++i)
        if (CButton* button = buttons_->GetItem(i); button && button->GetButtonID() == id)
            return button;
    return nullptr;
}

void CButtonGroupPane::PressButton(short id)
{
    if (CButton* button = FindButtonById(id))
        button->SimulateClick();
}

void CButtonGroupPane::PressDefaultButton()
{
    // 0 means that no default has been chosen.
    if (defaultID_ != 0)
        PressButton(defaultID_);
}

void CButtonGroupPane::SetDefaultButton(short id)
{
    CButton* button = FindButtonById(id);
    if (!button || id == defaultID_)
        return;
    Prepare();
    // The old ring is painted over in white with the same pen and shape, which must happen while
    // ring_ still holds its old place.
    if (!EmptyRect(&ring_)) {
        Pattern white;
        GetQDGlobalsWhite(&white);
        PenSize(3, 3);
        PenPat(&white);
        FrameRoundRect(&ring_, 15, 15);
        PenNormal();
    }
    LongRect frame;
    button->GetFrame(&frame);
    // The ring is drawn in this pane, so the button's frame has to be in the pane's coordinates.
    button->FrameToEnclosureRect(&frame);
    LongRectToQDRect(&frame, &ring_);
    // Four outward with a pen of 3 leaves a gap of one pixel between the button and its ring.
    InsetRect(&ring_, -4, -4);
    Rect all;
    LongRectToQDRect(&frame_, &all);
    Draw(&all);
    defaultID_ = id;
}

void CButtonGroupPane::ActivateButton(short id)
{
    if (CButton* button = FindButtonById(id); button && !button->IsActive()) {
        button->Prepare();
        // Naming CControl's version bypasses any override in the button classes.
        button->CControl::Activate();
    }
}

void CButtonGroupPane::DeactivateButton(short id)
{
    // While the group itself is inactive the call goes through even for a button that already
    // reports inactive.
    if (CButton* button = FindButtonById(id); button && (!IsActive() || button->IsActive())) {
        button->Prepare();
        button->CControl::Deactivate();
    }
}

void CButtonGroupPane::ShowButton(short id)
{
    CButton* button = FindButtonById(id);
    if (!button)
        return;
    // Either pair of calls ends in the state the button started with, before it is shown.
    if (button->IsActive()) {
        button->CControl::Deactivate();
        button->CControl::Activate();
    } else {
        button->CControl::Activate();
        button->CControl::Deactivate();
    }
    button->CControl::Show();
}

void CButtonGroupPane::HideButton(short id)
{
    if (CButton* button = FindButtonById(id))
        button->CControl::Hide();
}

void CButtonGroupPane::SetButtonTitle(short id, const unsigned char* title)
{
    if (CButton* button = FindButtonById(id))
        button->SetTitle(title);
}

void CButtonGroupPane::SetCheckBoxValue(short id, bool checked)
{
    // The cast gives null for an unknown id and for a push button, so both are ignored.
    if (auto* box = dynamic_cast<CEnCheckBox*>(FindButtonById(id)))
        box->CControl::SetValue(checked ? 1 : 0);
}

// The width the visible buttons need is worked out, but the group asks for nothing: a window's
// zoom size is left to its other panes.
bool CButtonGroupPane::GetZoomDelta(bool* hasH, SInt16*, bool* hasV, SInt16*)
{
    if (hasH)
        *hasH = true;
    if (hasV)
        *hasV = false;
    return false;
}

void CButtonGroupPane::Draw(const Rect*)
{
    // An empty ring means that no default button has been set, and nothing is drawn.
    if (EmptyRect(&ring_))
        return;
    GrafPtr port = nullptr;
    ::GetPort(&port);
    // The pen size is put back after the ring, so the thick pen does not leak into later drawing;
    // without a port it falls back to 1 x 1.
    const Point savedSize = port ? port->pnSize : Point{1, 1};
    PenSize(3, 3);
    Pattern black;
    GetQDGlobalsBlack(&black);
    PenPat(&black);
    FrameRoundRect(&ring_, 15, 15);
    PenSize(savedSize.h, savedSize.v);
}
