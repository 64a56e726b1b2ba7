/*
 * Ties a pane to one Control Manager control: the control paints and tracks itself, while the pane
 * supplies the port, clip and position and turns results into notices and commands. A control
 * enters through AdoptControl, which registers it and derives the frame from its bounds;
 * afterwards FollowFrame pushes frame changes back to it. A click runs from HandleClick through
 * TrackControl to DoGoodClick, which in check boxes and radio buttons changes the value first and
 * sends the command last. A value change travels two ways: as a notice up the handler chain, where
 * a radio group pane can follow it, and as a group broadcast through the enclosure to the other
 * buttons. Without a control, the value getters give 0 and the setters do nothing.
 */
#include "Main/Framework/CControl.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CEnvirons.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Windows.h"

#include <cstring>
#include <map>

namespace {

// Pixels between a control made by CButton::MakeControl and its frame on each side. Check boxes
// and controls made from a CNTL resource are adopted with 0 instead.
constexpr SInt16 kFocusRing = 3;
constexpr EventModifiers kControlKeyModifier = 1 << 12;

// Live controls by handle: AdoptControl adds an entry and the destructor erases it. Being a local
// static, the map is built on first use, so it does not depend on the order in which globals are
// initialized.
std::map<ControlHandle, CControl*>& registry()
{
    static std::map<ControlHandle, CControl*> panes;
    return panes;
}

// Makes the port current with its origin at (0, 0), because the Control Manager takes bounds and
// points in the port's local coordinates. With a scrolled origin left in place, the control would
// be drawn and hit-tested at a shifted position. A null port is passed through untouched.
GrafPtr windowPortOf(GrafPtr port)
{
    if (port) {
        SetPort(port);
        SetOrigin(0, 0);
    }
    return port;
}

}  // namespace

CControl::CControl(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
}

CControl* CControl::FromMacControl(ControlHandle control)
{
    // Uses find and not operator[], which would insert a null entry for each unknown handle asked
    // about.
    auto found = registry().find(control);
    return found == registry().end() ? nullptr : found->second;
}

// The registry entry must go along with the handle: the platform may give the same handle value to
// a later control, and a lookup would then return this dead pane.
CControl::~CControl()
{
    if (macControl_) {
        registry().erase(macControl_);
        DisposeControl(macControl_);
        macControl_ = nullptr;
    }
}

void CControl::SetValue(short value)
{
    if (!macControl_)
        return;
    // The control draws its new value at once, through the port as the last prepared view left
    // it: the radio button a click switches on leaves the port clipped to itself, and the one its
    // group switches off in answer would keep showing its dot.
    Prepare();
    SetControlValue(macControl_, value);
    // The value is read back because the platform pins it between minimum and maximum: with a
    // range of 0 to 1, SetValue(5) announces 1. The notice goes out even if the value did not
    // change. Its info points at this local, so observers must not keep the pointer.
    short now = GetControlValue(macControl_);
    NotifyObservers(kControlValueChanged, &now);
}

short CControl::GetValue() { return macControl_ ? GetControlValue(macControl_) : 0; }
void CControl::SetMaxValue(short value)
{
    if (macControl_)
        SetControlMaximum(macControl_, value);
}
short CControl::GetMaxValue() { return macControl_ ? GetControlMaximum(macControl_) : 0; }
void CControl::SetMinValue(short value)
{
    if (macControl_)
        SetControlMinimum(macControl_, value);
}
short CControl::GetMinValue() { return macControl_ ? GetControlMinimum(macControl_) : 0; }

void CControl::SetTitle(const unsigned char* title)
{
    if (macControl_ && title) {
        Prepare();
        SetControlTitle(macControl_, title);
    }
}

// The buffer must have room for a Str255 (256 bytes). Its length byte is cleared first, so a pane
// without a control yields an empty string and not stale bytes.
void CControl::GetTitle(unsigned char* title)
{
    if (!title)
        return;
    title[0] = 0;
    if (macControl_)
        GetControlTitle(macControl_, title);
}

// A null title is treated as an empty one, so it clears the title, whereas SetTitle ignores null.
void CControl::SetTitleFromCString(const char* title)
{
    Str255 p;
    CStringToPString(p, title ? title : "");
    SetTitle(p);
}

void CControl::SetActionProc(ControlActionUPP action)
{
    if (macControl_)
        SetControlAction(macControl_, action);
}

short CControl::GetValueState()
{
    if (!IsActive())
        return 1;
    return (!macControl_ || GetControlValue(macControl_) != 0) ? 2 : 0;
}

// On screen, sets the port, a zero origin and a clip equal to the aperture, so the control cannot
// paint over neighbouring views. Methods here call it before they touch the control's looks, since
// another view may have changed the port since the last time.
void CControl::Prepare()
{
    SetLastPreparedView(this);
    if (printing_) {
        PreparePrintPort();
    } else if (port_) {
        windowPortOf(port_);
        Rect clip;
        FrameToWindowRect(&aperture_, &clip);
        ClipRect(&clip);
    }
    ApplyEnvironment();
}

// Does not choose a port: the printing port must already be current. The clip is the whole page
// for mode 2, the aperture for mode 0 and the full frame otherwise, which includes the mode 1 that
// controls made from a resource are given.
void CControl::PreparePrintPort()
{
    SetOrigin(0, 0);
    Rect clip{0, 0, 0, 0};
    switch (printClipMode_) {
    case 2: clip = gPageRect; break;
    case 0: FrameToWindowRect(&aperture_, &clip); break;
    default: FrameToWindowRect(&frame_, &clip); break;
    }
    ClipRect(&clip);
}

// The area is in window coordinates, like the clip. On screen the clip shrinks to the part both
// share: an aperture from 10 to 90 and an area from 50 to 200 leave 50 to 90. If they do not meet,
// the clip is empty and nothing is painted. When printing, the clip set by Prepare stays.
void CControl::DrawWithin(const Rect* area)
{
    if (!area)
        return;
    Prepare();
    if (!printing_) {
        Rect visible;
        FrameToWindowRect(&aperture_, &visible);
        Rect clip;
        SectRect(&visible, area, &clip);
        ClipRect(&clip);
    }
    Draw(area);
}

// The area is ignored because Draw1Control paints the whole control; only the clip limits what
// appears, so callers must have prepared the view.
void CControl::Draw(const Rect*)
{
    if (macControl_)
        Draw1Control(macControl_);
}

void CControl::InvalidateLongRect(const LongRect* rect)
{
    if (!rect || !IsShown() || !port_)
        return;
    LongRect inside;
    // Cutting to the aperture comes before the conversion to a Rect, whose coordinates hold only
    // 16 bits, while a frame may be far larger.
    if (!SectLongRect(rect, &aperture_, &inside))
        return;
    OffsetLongRect(&inside, -hOrigin_, -vOrigin_);
    Rect r;
    LongRectToQDRect(&inside, &r);
    if (WindowPtr w = GetWindowFromPort(port_))
        InvalWindowRect(w, &r);
}

void CControl::Show()
{
    if (visible_)
        return;
    Prepare();
    if (macControl_) {
        // A hidden pen lets the control change state without painting. QuickDraw counts nested
        // calls, so each HidePen needs its ShowPen on the same port, or later drawing there would
        // stay invisible.
        HidePen();
        ShowControl(macControl_);
        ShowPen();
        Rect bounds;
        GetControlBounds(macControl_, &bounds);
        InvalidateRect(&bounds);
    }
    visible_ = true;
    ForgetPreparedView();
}

void CControl::Hide()
{
    if (!visible_)
        return;
    Prepare();
    if (macControl_) {
        HidePen();
        HideControl(macControl_);
        ShowPen();
        Rect bounds;
        GetControlBounds(macControl_, &bounds);
        InvalidateRect(&bounds);
    }
    CView::Hide();
}

// The highlight changes with the pen hidden and the frame is then invalidated, so the enabled look
// appears with the next update. Deactivate differs in painting at once.
void CControl::Activate()
{
    if (active_)
        return;
    active_ = true;
    ForgetPreparedView();
    Prepare();
    if (macControl_) {
        HidePen();
        HiliteControl(macControl_, 0);
        ShowPen();
    }
    CPane::InvalidateFrame();
}

void CControl::Deactivate()
{
    if (!active_)
        return;
    active_ = false;
    ForgetPreparedView();
    Prepare();
    if (macControl_) {
        HidePen();
        HiliteControl(macControl_, kControlInactivePart);
        ShowPen();
        // Shown dimmed at once, without waiting for an update.
        Rect visible;
        FrameToWindowRect(&aperture_, &visible);
        Draw(&visible);
        // The dimmed control has just been painted, so its area is taken out of the update region
        // to avoid a second drawing.
        ValidateRect(&visible);
    }
    // An inactive control must not go on receiving keys, so the target passes to the next handler.
    // If there is none, the target stays as it is.
    if (gTarget == this && nextHandler_)
        nextHandler_->BecomeTarget(true);
}

// Pushes the frame to the platform control, so frame_ must be up to date before the call. With
// redraw, the control is hidden, moved and shown again, which gets its old place repainted;
// without it, the window's update region is saved before the move and put back after.
void CControl::FollowFrame(bool redraw)
{
    if (!macControl_ || !port_)
        return;
    windowPortOf(port_);
    Rect frameInWindow;
    FrameToWindowRect(&frame_, &frameInWindow);
    // The control keeps its distance from the frame's edges (the focus ring).
    Rect target = frameInWindow;
    InsetRect(&target, ring_, ring_);
    WindowPtr w = GetWindowFromPort(port_);
    RgnHandle pending = nullptr;
    if (!redraw && w) {
        // Taken before the move, because moving and sizing the control may add its own areas to
        // the update region.
        pending = NewRgn();
        GetWindowRegion(w, kWindowUpdateRgn, pending);
    }
    HidePen();
    if (redraw)
        HideControl(macControl_);
    MoveControl(macControl_, target.left, target.top);
    SizeControl(macControl_, SInt16(target.right - target.left), SInt16(target.bottom - target.top));
    if (redraw && visible_)
        ShowControl(macControl_);
    ShowPen();
    if (pending) {
        // The pending update region is the same as before the move.
        Rect all = port_->portRect;
        // Validating the whole window wipes out what the move added; the saved region is then
        // invalidated again, so updates that were already due are not lost.
        ValidWindowRect(w, &all);
        Rect content;
        GetWindowBounds(w, kWindowContentRgn, &content);
        // GetWindowRegion answers in global coordinates and InvalWindowRgn wants local ones. With
        // the content at left 40, a region edge at 50 becomes 10.
        OffsetRgn(pending, SInt16(-content.left), SInt16(-content.top));
        InvalWindowRgn(w, pending);
        DisposeRgn(pending);
    }
    ForgetPreparedView();
}

void CControl::MoveBy(std::int32_t dh, std::int32_t dv, bool redraw)
{
    // The base class goes first because FollowFrame reads the frame it has just moved.
    CPane::MoveBy(dh, dv, redraw);
    FollowFrame(redraw);
}

void CControl::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPane::ResizeByDelta(delta, redraw);
    FollowFrame(redraw);
}

// The point is converted from drawing to frame to window coordinates, the only ones that
// TestControl and TrackControl understand here. Part codes from kControlIndicatorPart up are
// draggable indicators, reported as a change in value; lower non-zero parts count as clicks; 0
// means nothing was hit.
void CControl::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32)
{
    // Control-clicks are left for contextual menus.
    if ((modifiers & kControlKeyModifier) || !macControl_)
        return;
    LongPoint framePoint;
    DrawingToFramePoint(drawingPoint, &framePoint);
    Point windowPoint;
    FrameToWindowPoint(&framePoint, &windowPoint);
    windowPortOf(port_);
    ControlPartCode part = TestControl(macControl_, windowPoint);
    PenNormal();
    if (part >= kControlIndicatorPart) {
        short before = GetValue();
        // An action pointer of -1 tells TrackControl to call the control's own action procedure,
        // the one installed with SetActionProc. The value changes while tracking: a thumb dragged
        // from 30 to 45 leads to DoThumbDragged(15).
        TrackControl(macControl_, windowPoint, reinterpret_cast<ControlActionUPP>(-1));
        short after = GetValue();
        if (after != before)
            DoThumbDragged(short(after - before));
    } else if (part > 0) {
        ControlPartCode released = TrackControl(macControl_, windowPoint, reinterpret_cast<ControlActionUPP>(-1));
        // TrackControl returns 0 when the mouse is released outside the part, so such a click is
        // dropped.
        if (released == part && macControl_)
            DoGoodClick(part);
    }
}

// The reverse of FollowFrame: the frame is computed from the control. Bounds from 10 to 90 with a
// ring of 3 give a frame from 7 to 93, so width_ is 86, and FollowFrame's inset by 3 leads back to
// 10 to 90. The enclosure's origin is added because positions are kept in the enclosure's
// coordinates, not the window's.
void CControl::AdoptControl(ControlHandle control, SInt16 ring)
{
    macControl_ = control;
    ring_ = ring;
    registry()[control] = this;
    Rect bounds;
    GetControlBounds(control, &bounds);
    InsetRect(&bounds, SInt16(-ring), SInt16(-ring));
    std::int32_t eh = 0, ev = 0;
    if (enclosure_)
        enclosure_->GetOrigin(&eh, &ev);
    width_ = SInt16(bounds.right - bounds.left);
    height_ = SInt16(bounds.bottom - bounds.top);
    hPosition_ = bounds.left + eh;
    vPosition_ = bounds.top + ev;
    ComputeFrame();
    ComputeAperture();
}

namespace {

// Byte offsets in a CNTL template: the bounds (8 bytes) and the value (2) come before the visible
// flag at 10, and the control definition ID is the two bytes at 16.
constexpr std::size_t kCNTLVisibleByte = 10;
constexpr std::size_t kCNTLProcID = 16;

}  // namespace

// During this constructor, virtual calls stop at CButton, so MakeControl is CButton's own even for
// a derived object. A subclass with its own MakeControl therefore starts from the default
// constructor and calls its Init method in its own body, as CCheckBox does.
CButton::CButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, short kind)
{
    SetAcceptsClicks(true);
    InitButton(enclosure, supervisor, width, height, h, v, title, visible, kind);
}

CButton::CButton(short cntlID, CView* enclosure, CBureaucrat* supervisor)
{
    SetAcceptsClicks(true);
    InitFromCNTL(cntlID, enclosure, supervisor);
}

void CButton::InitButton(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, short kind)
{
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    SetAcceptsClicks(true);
    MakeControl(title, visible, kind);
}

// Unlike InitButton this does not go through InitPane: the links to handler, enclosure and port
// are set by hand, since size and position are known only once the control exists. The port must
// be set before MakeControlFromCNTL, which finds the window through it.
void CButton::InitFromCNTL(short cntlID, CView* enclosure, CBureaucrat* supervisor)
{
    SetNextHandler(supervisor);
    enclosure_ = enclosure;
    if (enclosure_) {
        enclosure_->AddSubview(this);
        port_ = enclosure_->GetPort();
    }
    SetAcceptsClicks(true);
    MakeControlFromCNTL(cntlID);
}

// The control is made at the size asked for and the frame then grows around it: a requested width
// of 80 ends with width_ at 86. A window must already exist, since a null port leads to the
// exception.
void CButton::MakeControl(const unsigned char* title, bool visible, short kind)
{
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    windowPortOf(port_);
    WindowPtr w = port_ ? GetWindowFromPort(port_) : nullptr;
    ControlHandle c = nullptr;
    if (w) {
        switch (kind) {
        case pushButProc: c = NewControl(w, &bounds, title, visible, 0, 0, 1, pushButProc, 0); break;
        case radioButProc: c = NewControl(w, &bounds, title, visible, 0, 0, 1, radioButProc, 0); break;
        case kControlBevelButtonSmallBevelProc:
        case kControlBevelButtonNormalBevelProc:
        case kControlBevelButtonLargeBevelProc: c = NewControl(w, &bounds, title, visible, 0, 0, 1, kind, 0); break;
        default: break;
        }
    }
    if (!c)
        throw CException(-108);
    AdoptControl(c, kFocusRing);
    delete environment_;
    environment_ = nullptr;
    visible_ = visible;
    kind_ = kind;
}

void CButton::MakeControlFromCNTL(short cntlID)
{
    windowPortOf(port_);
    Handle templ = GetResourceOrThrow(FOUR_CHAR_CODE("CNTL"), cntlID, Size(kCNTLProcID + 2));
    auto* bytes = reinterpret_cast<unsigned char*>(*templ);
    // The template is big-endian, so the bytes 0x01 and 0x70 give 0x0170.
    kind_ = short((bytes[kCNTLProcID] << 8) | bytes[kCNTLProcID + 1]);
    bool visible = bytes[kCNTLVisibleByte] != 0;
    // Clears the flag in the loaded resource so that GetNewControl makes the control hidden;
    // otherwise it would appear before the pane has its frame and clip. The flag is set again
    // afterwards, on failure too, so that the next button made from this template still sees it.
    bytes[kCNTLVisibleByte] = 0;
    WindowPtr w = port_ ? GetWindowFromPort(port_) : nullptr;
    ControlHandle c = w ? GetNewControl(cntlID, w) : nullptr;
    if (!c) {
        if (visible && (templ = GetResource(FOUR_CHAR_CODE("CNTL"), cntlID)))
            reinterpret_cast<unsigned char*>(*templ)[kCNTLVisibleByte] = 1;
        throw CException(-108);
    }
    // Must be false before Show below, which returns at once for a pane already marked visible.
    visible_ = false;
    active_ = true;
    hSizing_ = kSizeFixed;
    vSizing_ = kSizeFixed;
    printClipMode_ = 1;
    AdoptControl(c, 0);
    delete environment_;
    environment_ = nullptr;
    if (visible) {
        Show();
        // The template is fetched again because creating the control may move or purge memory,
        // which makes the earlier pointer into it unusable.
        templ = GetResourceOrThrow(FOUR_CHAR_CODE("CNTL"), cntlID, Size(kCNTLProcID + 2));
        reinterpret_cast<unsigned char*>(*templ)[kCNTLVisibleByte] = 1;
    }
}

bool CButton::ClickTakesTarget() { return CControl::ClickTakesTarget() && GetClickCommand() != cmdCancel; }

void CButton::SetDefaultOutline(bool)
{
    if (border_)
        SetBorder(nullptr);
}

void CButton::SimulateClick()
{
    if (!IsActive() || !macControl_)
        return;
    Prepare();
    HiliteControl(macControl_, 1);
    UInt32 ignored;
    Delay(8, &ignored);
    HiliteControl(macControl_, 0);
    DoGoodClick(kControlButtonPart);
}

// A command of 0 means the button sends nothing. The part code makes no difference.
void CButton::DoGoodClick(short)
{
    if (clickCommand_ != 0 && nextHandler_)
        nextHandler_->HandleCommand(clickCommand_);
}

CGroupButton::~CGroupButton() { LeaveGroup(); }

// The search starts at the view itself and goes outwards, stopping at the first enclosure. If none
// is found the button stays unregistered and its broadcasts do nothing.
void CGroupButton::JoinGroup(CView* view)
{
    for (CView* v = view; v; v = v->GetEnclosure()) {
        if (auto* enclosure = dynamic_cast<CGroupButtonEnclosure*>(v)) {
            groupEnclosure_ = enclosure;
            enclosure->AddGroupButton(this);
            return;
        }
    }
}

void CGroupButton::LeaveGroup()
{
    if (groupEnclosure_) {
        groupEnclosure_->RemoveGroupButton(this);
        groupEnclosure_ = nullptr;
    }
}

// Group 0 means no group, so such buttons never react. Otherwise it is enough for one side to be
// exclusive: a radio button switched on clears a check box of its group and the reverse, while two
// check boxes can both stay on. TurnOff goes to CControl::SetValue, which does not broadcast to
// the group, so this cannot loop.
void CGroupButton::GroupButtonChanged(CGroupButton* sender)
{
    if (group_ != 0 && sender && sender != this && sender->group_ == group_ && (sender->IsExclusive() || IsExclusive()))
        TurnOff();
}

void CGroupButton::BroadcastToGroup()
{
    if (group_ != 0 && groupEnclosure_)
        groupEnclosure_->NotifyGroupButtons(this);
}

CGroupButtonEnclosure::~CGroupButtonEnclosure()
{
    if (!buttons_)
        return;
    // Buttons may outlive the enclosure; clearing their back pointers keeps their later LeaveGroup
    // from calling a destroyed object. Items are numbered from 1.
    for (long i = 1; i <= buttons_->GetCount(); ++i)
        if (auto* b = static_cast<CGroupButton*>(buttons_->GetItem(i)))
            b->groupEnclosure_ = nullptr;
    delete buttons_;
}

void CGroupButtonEnclosure::AddGroupButton(CGroupButton* button)
{
    if (!button)
        return;
    if (!buttons_)
        buttons_ = new CVoidPtrArray(3);
    // Stored as the address of the CGroupButton part, which in a check box or radio button differs
    // from the pane's address. Items must therefore be cast back to CGroupButton and nothing else.
    buttons_->Append(button);
}

void CGroupButtonEnclosure::RemoveGroupButton(CGroupButton* button)
{
    if (buttons_)
        buttons_->Remove(button);
}

// The sender is in the list too and is visited like the rest; GroupButtonChanged ignores it.
void CGroupButtonEnclosure::NotifyGroupButtons(CGroupButton* sender)
{
    if (!buttons_)
        return;
    CArrayIterator walk(buttons_);
    void* item = nullptr;
    while (walk.Next(&item))
        if (item)
            static_cast<CGroupButton*>(item)->GroupButtonChanged(sender);
}

// Starts in group 0, so it neither broadcasts nor reacts. It is registered with the enclosure all
// the same, so SetGroupNumber alone is enough to make it take part later.
CCheckBox::CCheckBox(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, CView* enclosure, CBureaucrat* supervisor)
    : CGroupButton(0)
{
    InitCheckBox(width, height, h, v, title, visible, enclosure, supervisor);
}

CCheckBox::~CCheckBox() { LeaveGroup(); }

void CCheckBox::InitCheckBox(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, CView* enclosure, CBureaucrat* supervisor)
{
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    SetAcceptsClicks(true);
    MakeControl(title, visible, checkBoxProc);
    JoinGroup(enclosure);
}

// Makes a check box whatever kind is passed; kind is only recorded. The ring is 0, so the frame
// keeps the size asked for.
void CCheckBox::MakeControl(const unsigned char* title, bool visible, short kind)
{
    Rect bounds;
    FrameToWindowRect(&frame_, &bounds);
    windowPortOf(port_);
    WindowPtr w = port_ ? GetWindowFromPort(port_) : nullptr;
    ControlHandle c = w ? NewControl(w, &bounds, title, visible, 0, 0, 1, checkBoxProc, 0) : nullptr;
    if (!c)
        throw CException(-108);
    AdoptControl(c, 0);
    visible_ = visible;
    kind_ = kind;
}

void CCheckBox::SetValue(short value)
{
    // Read before the change, so the group hears only of a switch to a new non-zero value. Setting
    // 1 over 1 still notifies observers but leaves the group alone.
    short before = GetValue();
    CControl::SetValue(value);
    if (value != 0 && value != before)
        BroadcastToGroup();
}

void CCheckBox::DoGoodClick(short part)
{
    SetValue(short(1 - GetValue()));
    if (GetValue() == 1)
        BroadcastToGroup();
    // The command goes last: it may close the window, which deletes this check box.
    CButton::DoGoodClick(part);
}

// Starts in group 1, so radio buttons under the same enclosure exclude one another by default;
// separate sets in one window need different group numbers.
CRadioControl::CRadioControl(SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, const unsigned char* title, bool visible, short kind, CView* enclosure, CBureaucrat* supervisor)
    : CGroupButton(1)
{
    InitButton(enclosure, supervisor, width, height, h, v, title, visible, kind);
    JoinGroup(enclosure);
}

CRadioControl::~CRadioControl()
{
    // Sent from this destructor because the object still counts as a CRadioControl here. In a base
    // destructor the dynamic_cast in CRadioGroupPane::OnSourceChanged would fail, and the pane
    // would keep a dangling station_.
    NotifyObservers(kRadioDestroyed, nullptr);
    LeaveGroup();
}

void CRadioControl::SetValue(short value)
{
    short before = GetValue();
    CControl::SetValue(value);
    if (value != 0 && value != before)
        BroadcastToGroup();
}

// A click on a button already on does nothing, and its command is not sent either. Otherwise the
// value changes first, so the command's handler sees the new choice.
void CRadioControl::DoGoodClick(short part)
{
    if (GetValue() != 0)
        return;
    SetValue(1);
    CButton::DoGoodClick(part);
}

CRadioGroupPane::CRadioGroupPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitRadioGroupPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
}

void CRadioGroupPane::InitRadioGroupPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    station_ = nullptr;
    // The pane lies over its radio buttons, and the hit test stops at the topmost view: a pane
    // that took no clicks would keep every click from its buttons. A dialog makes it from a
    // static text item, which resources always mark disabled, so the builder never turns it on.
    SetAcceptsClicks(true);
}

// Asking for the current station returns early and sends no notice. An ID that matches no radio
// button switches the old one off and leaves none selected, after which GetStationID gives 0.
void CRadioGroupPane::SetStationID(long id)
{
    if (station_ && station_->GetID() == id)
        return;
    if (station_)
        station_->SetValue(0);
    station_ = nullptr;
    if (auto* radio = dynamic_cast<CRadioControl*>(FindSubviewByID(std::int32_t(id)))) {
        radio->SetValue(1);
        station_ = radio;
    }
}

long CRadioGroupPane::GetStationID() { return station_ ? station_->GetID() : 0; }

void CRadioGroupPane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (auto* radio = dynamic_cast<CRadioControl*>(source)) {
        if (reason == kRadioDestroyed && radio == station_)
            station_ = nullptr;
        // Reacts only to a value of 1. Switching the old station off sends another notice with 0,
        // which comes back here and is passed over, so the exchange ends after one step.
        if (reason == kControlValueChanged && info && *static_cast<short*>(info) == 1) {
            if (station_ && station_ != radio)
                station_->CControl::SetValue(0);
            station_ = radio;
        }
    }
    // Passed on in every case, so handlers further up also hear of the change, after station_ has
    // been updated.
    CBureaucrat::OnSourceChanged(source, reason, info);
}
