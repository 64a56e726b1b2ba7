/*
 * Implements the top of a view tree on a Mac window, the helper that places new windows, and the
 * window's scripting properties. Creation makes the Mac window hidden, finishCreation registers it
 * and joins it to the desktop, and only then may it be selected. Events arrive in global
 * coordinates and are made local here before the base class routes them to subviews. Decisions on
 * closing, titles and resizing go to the director, found through the next handler, while order and
 * visibility go through gDesktop when there is one. Size changes reach the subpanes as deltas.
 */
#include "Main/Framework/CWindow.h"

#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Help.h"
#include "Platform/UI/Windows.h"
#include "Platform/UI/WindowModality.h"

#include <algorithm>
#include <cstring>

// Set at the end of CWindow::Activate and cleared by Deactivate or the destructor, so it does not
// outlive its window.
CWindow* gActiveWindow = nullptr;
CDecorator* gDecorator = nullptr;

namespace {

constexpr SInt16 kWindowBeepVolume = 3;
constexpr UInt16 kCommandKeyCode = 55;
constexpr SInt16 kSystemFontSize = 12;

Rect grayBounds()
{
    Rect r{0, 0, 0, 0};
    if (gDesktop)
        gDesktop->GetBounds(&r);
    else
        r = Platform::ScreenBounds();
    return r;
}

}  // namespace

// A bare view refuses clicks until told otherwise; a window accepts them from the start.
CWindow::CWindow() { acceptsClicks_ = true; }

CWindow::CWindow(SInt16 windID, bool floating, CDirector* director) : CWindow() { InitFromWIND(windID, floating, gDesktop, director); }

CWindow::CWindow(const Rect* bounds, bool visible, SInt16 procID, bool floating, bool goAwayBox, CDirector* director) : CWindow()
{
    InitFromParams(bounds, visible, procID, floating, goAwayBox, gDesktop, director);
}

// Hiding and deleting subviews come first, while the Mac window and port still exist.
CWindow::~CWindow()
{
    if (visible_)
        Hide();
    DeleteSubviews();
    if (gDesktop && enclosure_ == gDesktop)
        gDesktop->RemoveWindow(this);
    // The window has left through RemoveWindow, so this is cleared to keep the base destructor
    // from calling RemoveSubview on the enclosure.
    enclosure_ = nullptr;
    UnregisterWindowObject(this);
    if (macWindow_) {
        // The members are cleared before DisposeWindow, so anything called during disposal finds
        // no window to use.
        WindowPtr w = macWindow_;
        macWindow_ = nullptr;
        port_ = nullptr;
        DisposeWindow(w);
    }
    std::memcpy(classTag_, "BADBAD", 7);
    if (gActiveWindow == this)
        gActiveWindow = nullptr;
    if (gUndoWindow == this)
        gUndoWindow = nullptr;
}

// Yields null when the next handler is absent or is not a director, so each caller tests the
// result.
CDirector* CWindow::director() const { return dynamic_cast<CDirector*>(nextHandler_); }

// Without a director this returns before any Mac window exists, leaving macWindow_ null. Many
// methods test for that state.
void CWindow::InitFromWIND(SInt16 windID, bool floating, CView* enclosure, CDirector* director)
{
    enclosure_ = enclosure;
    SetNextHandler(director);
    if (!director)
        return;
    Handle templ = GetResourceOrThrow(FOUR_CHAR_CODE("WIND"), windID, 19);
    auto* bytes = reinterpret_cast<unsigned char*>(*templ);
    bool visible = bytes[10] != 0 || bytes[11] != 0;
    // The visible word is cleared in the loaded resource itself, so that the Mac window is created
    // hidden and appears only once finishCreation has registered it. The change must be undone, or
    // the next window made from this template would read as hidden.
    bytes[10] = bytes[11] = 0;
    windowDefinition_ = SInt16((bytes[8] << 8) | bytes[9]);
    floating_ = floating;
    try {
        CreateFromTemplate(windID, floating);
    } catch (...) {
        // A failed creation puts the visible flag back too, before the error goes on.
        if (visible && (templ = GetResource(FOUR_CHAR_CODE("WIND"), windID)))
            reinterpret_cast<unsigned char*>(*templ)[11] = 1;
        throw;
    }
    if (visible) {
        // The resource is fetched again because creating a window can move or purge memory, which
        // would leave the earlier pointer stale. Setting byte 11 alone is enough, as any nonzero
        // word reads as visible.
        templ = GetResource(FOUR_CHAR_CODE("WIND"), windID);
        if (!templ)
            throw CException(-108);
        reinterpret_cast<unsigned char*>(*templ)[11] = 1;
    }
    finishCreation(visible);
}

void CWindow::InitFromParams(const Rect* bounds, bool visible, SInt16 procID, bool floating, bool goAwayBox, CView* enclosure, CDirector* director)
{
    enclosure_ = enclosure;
    SetNextHandler(director);
    windowDefinition_ = procID;
    floating_ = floating;
    if (!director || !bounds)
        return;
    CreateFromBounds(bounds, procID, goAwayBox);
    finishCreation(visible);
}

void CWindow::CreateFromTemplate(SInt16 windID, bool floating)
{
    // A floating window takes only its bounds from the template: top, left, bottom and right as
    // big-endian words, so bytes 01 2C mean 300. Its kind, front position and close box are fixed
    // here.
    if (floating) {
        Handle templ = GetResourceOrThrow(FOUR_CHAR_CODE("WIND"), windID, 8);
        const auto* b = reinterpret_cast<const unsigned char*>(*templ);
        Rect bounds{SInt16((b[0] << 8) | b[1]), SInt16((b[2] << 8) | b[3]), SInt16((b[4] << 8) | b[5]), SInt16((b[6] << 8) | b[7])};
        macWindow_ = NewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>(""), false, floatProc, kFirstWindowOfClass, true, 0);
    } else {
        macWindow_ = GetNewCWindow(windID, nullptr, nullptr);
    }
    if (!macWindow_)
        throw CException(-108);
}

void CWindow::CreateFromBounds(const Rect* bounds, SInt16 procID, bool goAwayBox)
{
    macWindow_ = NewCWindow(nullptr, bounds, reinterpret_cast<const unsigned char*>(""), false, procID, floating_ ? kFirstWindowOfClass : nullptr, goAwayBox, 0);
    if (!macWindow_)
        throw CException(-108);
}

namespace {

// The last tag text shown, so that the same text is not filled in again while the mouse rests.
std::string& lastHelpText()
{
    static std::string text;
    return text;
}

// Supplies the help tag for the point under the mouse. The request to dispose of content releases
// the string made by an earlier request, which balances the create at the end.
OSStatus windowHelp(WindowRef window, Point globalMouse, HMContentRequest request, HMContentProvidedType* provided, HMHelpContentRec* content)
{
    if (request == kHMDisposeContent) {
        if (content->content[0].contentType == kHMCFStringContent && content->content[0].tagCFString) {
            CFRelease(content->content[0].tagCFString);
            content->content[0].tagCFString = nullptr;
        }
        return noErr;
    }
    *provided = kHMContentNotProvided;
    CWindow* w = FindWindowObject(window);
    if (!w)
        return noErr;
    // GlobalToLocal uses the current port, so the window is prepared before the point is
    // converted.
    w->Prepare();
    Point local = globalMouse;
    GlobalToLocal(&local);
    std::string text = w->FindHelpText(local);
    if (text.empty()) {
        // Forgetting the text here lets the same tag be filled in again when the mouse leaves a
        // view and later comes back.
        lastHelpText().clear();
        return noErr;
    }
    *provided = kHMContentProvided;
    if (text == lastHelpText())
        return noErr;
    lastHelpText() = text;
    content->version = kMacHelpVersion;
    // The tag belongs to a small box at the pointer: for h 100, v 50 it spans 100 to 105 across
    // and 50 to 65 down. Moving out of it brings a fresh request.
    content->absHotRect = Rect{globalMouse.v, globalMouse.h, SInt16(globalMouse.v + 15), SInt16(globalMouse.h + 5)};
    content->tagSide = kHMDefaultSide;
    content->content[0].contentType = kHMCFStringContent;
    content->content[0].tagCFString = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()), kCFStringEncodingMacRoman, false);
    content->content[1].contentType = kHMNoContent;
    return noErr;
}

}  // namespace

// The port and the registration must be in place before Select, because selecting can bring
// activation and drawing that look the window object up.
void CWindow::finishCreation(bool visible)
{
    port_ = GetWindowPort(macWindow_);
    RegisterWindowObject(macWindow_, this);
    HMInstallWindowContentCallback(macWindow_, windowHelp);
    Rect gray = grayBounds();
    // This rectangle holds limits, not a place: top and left are the least height and width,
    // bottom and right the greatest. A desktop 1024 wide and 768 high gives 100, 100, 768, 1024.
    sizeLimits_ = Rect{100, 100, SInt16(gray.bottom - gray.top), SInt16(gray.right - gray.left)};
    if (gDesktop && enclosure_ == gDesktop)
        gDesktop->AddWindow(this);
    if (visible)
        Select();
}

void CWindow::DoCloseBox() { Close(); }

// The window does not delete itself; its director decides what closing means, and without a
// director nothing happens.
void CWindow::Close()
{
    if (CDirector* d = director())
        d->CloseWindow(this);
}

// The bounds are in global coordinates, and are an empty rectangle when there is no Mac window.
void CWindow::GetContentBounds(Rect* bounds)
{
    if (!bounds)
        return;
    *bounds = Rect{0, 0, 0, 0};
    if (macWindow_)
        GetWindowBounds(macWindow_, kWindowContentRgn, bounds);
}

bool CWindow::IsFloating() { return floating_; }
bool CWindow::IsModal() { return modal_; }
void CWindow::SetModal(bool modal)
{
    modal_ = modal;
    // The screen keeps the person's keys and activations on a modal window whatever its kind.
    if (macWindow_)
        (void)SetWindowModality(macWindow_, modal ? kWindowModalityAppModal : kWindowModalityNone, nullptr);
}

void CWindow::SetTitle(const unsigned char* title)
{
    if (macWindow_ && title)
        SetWTitle(macWindow_, title);
}

void CWindow::GetTitle(unsigned char* title)
{
    if (!title)
        return;
    title[0] = 0;
    if (macWindow_)
        GetWTitle(macWindow_, title);
}

void CWindow::SetTitleFromCString(const char* title)
{
    Str255 p;
    CStringToPString(p, title ? title : "");
    SetTitle(p);
}

// A null title, or one that does not convert to Mac Roman within 255 characters, sets an empty
// title.
void CWindow::SetTitleCF(CFStringRef title)
{
    Str255 p{0};
    if (title && !CFStringGetPascalString(title, p, 256, kCFStringEncodingMacRoman))
        p[0] = 0;
    SetTitle(p);
}

// The caller owns the returned string and must release it.
CFStringRef CWindow::CopyTitleCF()
{
    Str255 p;
    GetTitle(p);
    return CFStringCreateWithPascalString(nullptr, p, kCFStringEncodingMacRoman);
}

void CWindow::SetClickThrough(bool on) { clickThrough_ = on; }
bool CWindow::GetClickThrough() { return clickThrough_; }

void CWindow::SetStandardStateFrom(const Rect* rect)
{
    if (!macWindow_ || !rect)
        return;
    Rect state = *rect;
    state.top = 0;
    state.bottom = 0;
    SetWindowStandardState(macWindow_, &state);
}

void CWindow::SetWindowAttribute(short attribute) { windowAttribute_ = attribute; }
short CWindow::GetWindowAttribute() { return windowAttribute_; }

void CWindow::Select()
{
    if (gDesktop)
        gDesktop->SelectWindow(this);
    visible_ = true;
    if (macWindow_ && IsWindowCollapsed(macWindow_)) {
        ::SelectWindow(macWindow_);
        CollapseWindow(macWindow_, false);
    }
}

// Puts the window out of sight by moving it rather than hiding the Mac window. CView::Hide is
// named outright because CWindow::Hide would go through the desktop. The old corner is kept in
// movedAway_ for BringBack.
void CWindow::MoveAway()
{
    if (!visible_)
        return;
    CView::Hide();
    if (port_)
        SetPort(port_);
    ForgetPreparedView();
    Rect content;
    GetContentBounds(&content);
    movedAway_ = Point{content.top, content.left};
    MoveOffscreen();
}

void CWindow::BringBack()
{
    // Both coordinates at 0x7fff mean that no position is stored, so there is nothing to bring
    // back.
    if (movedAway_.h == 0x7fff && movedAway_.v == 0x7fff)
        return;
    if (visible_)
        return;
    CView::Show();
    if (macWindow_)
        MoveWindow(macWindow_, movedAway_.h, movedAway_.v, false);
    movedAway_ = Point{0x7fff, 0x7fff};
}

void CWindow::MoveOffscreen()
{
    Rect gray = grayBounds();
    // The corner goes 1000 pixels past the bottom right of the desktop: with a right edge of 1024
    // the window starts at 2024.
    if (macWindow_)
        MoveWindow(macWindow_, SInt16(gray.right + 1000), SInt16(gray.bottom + 1000), false);
}

void CWindow::SetShown(bool shown)
{
    if (macWindow_)
        ShowHide(macWindow_, shown);
    visible_ = shown;
}

void CWindow::HideFloating()
{
    // A stored position means the window is already put away. Going on would overwrite its real
    // place with the offscreen one.
    if (!floating_ || !(floatingPosition_.h == 0x7fff && floatingPosition_.v == 0x7fff))
        return;
    Rect content;
    GetContentBounds(&content);
    floatingPosition_ = Point{content.top, content.left};
    MoveOffscreen();
    // Any place stored by MoveAway is dropped, so BringBack cannot return a floating window that
    // ShowFloating should restore.
    movedAway_ = Point{0x7fff, 0x7fff};
    CView::Hide();
    if (gDesktop)
        gDesktop->UpdateTopFloatingWindow();
}

void CWindow::ShowFloating()
{
    if (!floating_ || (floatingPosition_.h == 0x7fff && floatingPosition_.v == 0x7fff))
        return;
    MoveTo(floatingPosition_.h, floatingPosition_.v);
    floatingPosition_ = Point{0x7fff, 0x7fff};
    CView::Show();
    if (gDesktop)
        gDesktop->UpdateTopFloatingWindow();
}

// Storing a place also marks the window as put away: ShowFloating will then move it there, and
// HideFloating will do nothing.
void CWindow::SetFloatingPosition(Point where)
{
    if (floating_)
        floatingPosition_ = where;
}

// Actions are done directly: recording them as events sent to the application itself is the
// application's choice, and none is made here.
namespace {

// Whether this window's moves are sent to ourselves for a recorder; floating and modal windows
// are not the document's.
bool recordsActions(CWindow* window) { return gApplication && gApplication->ShouldSendSelfEvents() && !window->IsFloating() && !window->IsModal(); }

}  // namespace

void CWindow::DoDrag(EventRecord* event)
{
    Drag(event);
    // The drag has already happened, so the event is sent with kAEDontExecute: it can be recorded
    // but is not carried out a second time.
    if (recordsActions(this)) {
        Rect content{};
        GetContentBounds(&content);
        Point topLeft{content.top, content.left};
        SendSetProperty(FOUR_CHAR_CODE("ppos"), typeQDPoint, &topLeft, sizeof topLeft, kAEDontExecute);
    }
}

void CWindow::DoGrow(EventRecord* event)
{
    Grow(event);
    if (recordsActions(this)) {
        Rect content{};
        GetContentBounds(&content);
        SendSetProperty(FOUR_CHAR_CODE("pbnd"), typeQDRectangle, &content, sizeof content, kAEDontExecute);
    }
}

void CWindow::DoZoom(short part)
{
    // Unlike a drag or a resize, a recorded zoom is not done first. The event sent below comes
    // back to SetProperty as pzum, which calls Zoom, so zooming here as well would do it twice.
    if (!recordsActions(this))
        return Zoom(part);
    // The zoom itself is done when the event is handled.
    Boolean zoomOut = part != inZoomIn;
    SendSetProperty(FOUR_CHAR_CODE("pzum"), typeBoolean, &zoomOut, sizeof zoomOut, 0);
}

void CWindow::Drag(EventRecord* event)
{
    if (!event)
        return;
    // The modifiers must be exactly the command key; with shift or option added, the press is an
    // ordinary drag.
    if (event->modifiers == cmdKey && IsActive() && IsKeyPressed(kCommandKeyCode) && macWindow_) {
        GrafPtr saved;
        ::GetPort(&saved);
        SetPort(port_);
        // The title is measured in the system font through the window's own port, so the port's
        // font, size and style are saved and put back.
        SInt16 font = port_->txFont, size = port_->txSize;
        Style face = port_->txFace;
        TextFont(systemFont);
        TextSize(kSystemFontSize);
        TextFace(0);
        Str255 title;
        GetTitle(title);
        SInt16 width = StringWidth(title);
        TextFont(font);
        TextSize(size);
        TextFace(face);
        SetPort(saved);
        if (width != 0) {
            Rect structure;
            GetWindowBounds(macWindow_, kWindowStructureRgn, &structure);
            int centre = (structure.left + structure.right) / 2;
            CDirector* d = director();
            // The press counts as on the title when it is less than half the text width plus 8
            // pixels from the centre: for a width of 84, under 50 to either side. If the director
            // declines it, the drag goes ahead.
            if (std::abs(event->where.h - centre) < (width + 16) / 2 && d
                && d->TitleClick(event, Point{SInt16(structure.top + 3), SInt16(centre)}))
                return;
        }
    }
    if (gDesktop)
        gDesktop->DragWindow(this, event);
}

void CWindow::Grow(EventRecord* event)
{
    if (!event || !macWindow_)
        return;
    // The two maxima are passed one larger than the limits; ChangeSize still clamps to the limits
    // themselves.
    Rect limits{sizeLimits_.top, sizeLimits_.left, SInt16(sizeLimits_.bottom + 1), SInt16(sizeLimits_.right + 1)};
    long size = GrowWindow(macWindow_, event->where, &limits);
    if (size == 0)
        return;
    // GrowWindow packs height in the high word and width in the low one: 0x012C0190 is 300 high
    // and 400 wide. A result of 0 means no change.
    short width = short(size & 0xFFFF), height = short(size >> 16);
    Rect current = port_->portRect;
    if (width == current.right - current.left && height == current.bottom - current.top)
        return;
    ChangeSize(width, height);
    if (CDirector* d = director())
        d->WindowResized((event->modifiers & optionKey) != 0);
}

void CWindow::ChangeSize(short width, short height)
{
    if (!macWindow_)
        return;
    // The maximum is applied before the minimum, so the minimum wins should the two ever conflict.
    width = std::max(short(std::min(width, sizeLimits_.right)), sizeLimits_.left);
    height = std::max(short(std::min(height, sizeLimits_.bottom)), sizeLimits_.top);
    Rect before = port_->portRect;
    SizeWindow(macWindow_, width, height, true);
    // The delta carries the height change in bottom and the width change in right. Going from 400
    // by 300 to 500 by 250 gives bottom -50 and right 100.
    Rect delta{0, 0, SInt16(height - (before.bottom - before.top)), SInt16(width - (before.right - before.left))};
    ForEachSubpane(subviews_, [&delta](CPane* pane) { pane->EnclosureResized(&delta); });
    ForgetPreparedView();
    Prepare();
    // Prepare has set the port's origin to 0,0, so the old rectangle is moved there before it is
    // marked for redrawing.
    OffsetRect(&before, SInt16(-before.left), SInt16(-before.top));
    InvalidateRect(&before);
}

void CWindow::MoveTo(short h, short v)
{
    if (!macWindow_)
        return;
    MoveWindow(macWindow_, h, v, false);
    Rect user;
    // The user state moves along with the window but keeps its size, so zooming back in returns to
    // the new place and not the old one.
    GetWindowUserState(macWindow_, &user);
    OffsetRect(&user, SInt16(h - user.left), SInt16(v - user.top));
    SetWindowUserState(macWindow_, &user);
}

// Returns true only when the window had to change. The size is fitted first and the corner placed
// afterwards.
bool CWindow::MoveOntoScreen()
{
    Rect content;
    GetContentBounds(&content);
    Rect fitted = content;
    FitRectToScreen(&fitted, port_);
    if (EqualRect(&fitted, &content))
        return false;
    ChangeSize(short(fitted.right - fitted.left), short(fitted.bottom - fitted.top));
    MoveTo(fitted.left, fitted.top);
    return true;
}

// Zooming out first works out the standard state, the rectangle ZoomWindow will use. Without
// wishes from subviews it is the usable screen, cut to the size limits; with them the window
// changes only as much as they ask. Both directions then pass the size change on to the subpanes.
void CWindow::Zoom(short part)
{
    if (!macWindow_)
        return;
    GrafPtr saved;
    ::GetPort(&saved);
    Prepare();
    ClipRect(&port_->portRect);
    EraseRect(&port_->portRect);
    // Taken before ZoomWindow because the delta for the subpanes needs the old size.
    Rect before = port_->portRect;
    if (part == inZoomOut) {
        Rect screen;
        GetZoomScreenBounds(port_, &screen);
        Rect content, structure;
        GetWindowBounds(macWindow_, kWindowContentRgn, &content);
        GetWindowBounds(macWindow_, kWindowStructureRgn, &structure);
        // The standard state describes the content, so room is left above it for the title bar: a
        // content top 22 below the structure top lowers the limit by 21.
        screen.top = SInt16(screen.top + (content.top - structure.top - 1));
        InsetRect(&screen, 3, 3);
        if (screen.bottom - screen.top >= sizeLimits_.bottom)
            screen.bottom = SInt16(screen.top + sizeLimits_.bottom);
        if (screen.right - screen.left >= sizeLimits_.right)
            screen.right = SInt16(screen.left + sizeLimits_.right);
        SetWindowStandardState(macWindow_, &screen);
        bool hasH = false, hasV = false;
        SInt16 dh = 0, dv = 0;
        if (GetZoomDelta(&hasH, &dh, &hasV, &dv)) {
            SInt16 width = SInt16(content.right - content.left), height = SInt16(content.bottom - content.top);
            // A wish to shrink stops at the minimum: width 300 with dh -250 and a minimum of 100
            // makes dh -200.
            if (dh < 0 && width + dh < sizeLimits_.left)
                dh = SInt16(sizeLimits_.left - width);
            if (dv < 0 && height + dv < sizeLimits_.top)
                dv = SInt16(sizeLimits_.top - height);
            // Starts from the present place and is pushed inside the left and top edges before
            // growing, so the window stays near where it was.
            Rect r = content;
            if (r.left < screen.left)
                OffsetRect(&r, SInt16(screen.left - r.left), 0);
            if (r.top < screen.top)
                OffsetRect(&r, 0, SInt16(screen.top - r.top));
            if (hasH) {
                if (width + dh > screen.right - screen.left) {
                    r.left = screen.left;
                    r.right = screen.right;
                } else {
                    r.right = SInt16(r.right + dh);
                }
                // A window that fits but now runs over the edge slides back whole. From left 500,
                // width 400 and dh 200, the right edge is 1100; with the screen ending at 1003 it
                // moves by -97 to span 403 to 1003.
                if (r.right > screen.right)
                    OffsetRect(&r, SInt16(screen.right - r.right), 0);
            } else {
                // An axis on which no subview has a wish takes the whole usable span, even when
                // the other axis was fitted.
                r.left = screen.left;
                r.right = screen.right;
            }
            if (hasV) {
                if (height + dv > screen.bottom - screen.top) {
                    r.top = screen.top;
                    r.bottom = screen.bottom;
                } else {
                    r.bottom = SInt16(r.bottom + dv);
                }
                if (r.bottom > screen.bottom)
                    OffsetRect(&r, 0, SInt16(screen.bottom - r.bottom));
            } else {
                r.top = screen.top;
                r.bottom = screen.bottom;
            }
            SetWindowStandardState(macWindow_, &r);
        }
    }
    ZoomWindow(macWindow_, part, false);
    if (subviews_) {
        Prepare();
        Rect after = port_->portRect;
        Rect delta{0, 0, SInt16((after.bottom - after.top) - (before.bottom - before.top)), SInt16((after.right - after.left) - (before.right - before.left))};
        ForEachSubpane(subviews_, [&delta](CPane* pane) { pane->EnclosureResized(&delta); });
        InvalidateRect(&port_->portRect);
    }
    if (floating_ && gDesktop)
        gDesktop->SelectWindow(this);
    SetPort(saved);
}

void GetZoomScreenBounds(GrafPtr windowPort, Rect* bounds)
{
    if (!bounds)
        return;
    // One screen here: its bounds for windows, below the menu bar.
    GetScreenPositioningBounds(bounds);
    (void)windowPort;
}

void CWindow::Update()
{
    if (!macWindow_)
        return;
    GrafPtr saved;
    ::GetPort(&saved);
    Prepare();
    // BeginUpdate narrows the port's visible region to the part that needs redrawing, which
    // DrawWithDevices then reads. It must be paired with EndUpdate, which restores the region.
    BeginUpdate(macWindow_);
    DrawWithDevices(nullptr, nullptr);
    EndUpdate(macWindow_);
    SetPort(saved);
    // The port was switched back to the saved one, so this window can no longer count as prepared.
    ForgetPreparedView();
}

// Without an area the bounding box of the visible region is drawn, which during Update encloses
// just the part to be refreshed. The device procedure is not used.
void CWindow::DrawWithDevices(void (*)(CView*, const Rect*), const Rect* area)
{
    Rect bounds{0, 0, 0, 0};
    if (area)
        bounds = *area;
    else if (port_ && port_->visRgn)
        bounds = (**port_->visRgn).rgnBBox;
    DrawContents(&bounds);
}

void CWindow::DrawContents(const Rect* area)
{
    if (!port_ || !area)
        return;
    Prepare();
    ClipRect(&port_->portRect);
    // The background is erased before the subviews draw, since erasing afterwards would wipe them
    // out.
    EraseArea(area);
    CPane::DrawSubviewsWithin(subviews_, area, false);
}

void CWindow::EraseArea(const Rect* area)
{
    if (area)
        EraseRect(area);
}

void CWindow::Beep() { SysBeep(kWindowBeepVolume); }

bool CWindow::ClickOutsideModal(EventRecord*)
{
    Beep();
    return false;
}

bool CWindow::IsCollapsed() { return macWindow_ && IsWindowCollapsed(macWindow_); }

void CWindow::Collapse(bool collapse)
{
    if (macWindow_)
        CollapseWindow(macWindow_, collapse);
}

// The frame lies one pixel outside the content on every side: content 300 high and 400 wide gives
// -1, -1, 301, 401, while GetAperture gives 0, 0, 300, 400.
void CWindow::GetFrame(LongRect* frame)
{
    if (!frame || !port_)
        return;
    Rect r = port_->portRect;
    *frame = LongRect{-1, -1, r.bottom - r.top + 1, r.right - r.left + 1};
}

void CWindow::GetInterior(LongRect* interior) { GetAperture(interior); }

void CWindow::GetAperture(LongRect* aperture)
{
    if (!aperture || !port_)
        return;
    Rect r = port_->portRect;
    *aperture = LongRect{0, 0, r.bottom - r.top, r.right - r.left};
}

// Takes a global point, unlike the subviews, whose points are relative to their window.
bool CWindow::ContainsPoint(Point globalPoint)
{
    Rect content;
    GetContentBounds(&content);
    return PtInRect(globalPoint, &content);
}

void CWindow::Show()
{
    if (visible_)
        return;
    CView::Show();
    if (gDesktop)
        gDesktop->ShowWindow(this);
    else if (macWindow_)
        ::ShowWindow(macWindow_);
}

void CWindow::Hide()
{
    if (!visible_)
        return;
    // The base call is made by name: it clears visible_ and hands on the target before the window
    // leaves the screen.
    CView::Hide();
    if (gDesktop)
        gDesktop->HideWindow(this);
    else if (macWindow_)
        ::HideWindow(macWindow_);
}

// Returns at once if already active, so the director is told once per change. The previously
// active window is deactivated before this one is highlighted.
void CWindow::Activate()
{
    if (active_)
        return;
    if (gActiveWindow && gActiveWindow != this)
        gActiveWindow->Deactivate();
    CWindow* top = gDesktop ? gDesktop->GetTopWindow() : nullptr;
    if (top && top != this && !top->IsActive()) {
        top->Activate();
        top->Beep();
    }
    if (macWindow_)
        HiliteWindow(macWindow_, true);
    CView::Activate();
    if (CDirector* d = director())
        d->WindowActivated(this);
    // Set last because the nested Activate on the top window stores its own pointer here.
    gActiveWindow = this;
}

void CWindow::Deactivate()
{
    if (!active_)
        return;
    if (macWindow_)
        HiliteWindow(macWindow_, false);
    // The director hears of it before the base call, so the subviews are still active and the
    // target has not yet been handed on.
    if (CDirector* d = director())
        d->WindowDeactivated(this);
    CView::Deactivate();
    if (gActiveWindow == this)
        gActiveWindow = nullptr;
}

void CWindow::DispatchMouseNotice(EventRecord* event)
{
    Prepare();
    GlobalToLocal(&event->where);
    CView::DispatchMouseNotice(event);
}

void CWindow::DispatchClick(EventRecord* event)
{
    // Preparing comes first because GlobalToLocal uses the current port. The event's point is
    // rewritten in place, so callers must not read it as global afterwards.
    Prepare();
    GlobalToLocal(&event->where);
    CView::DispatchClick(event);
}

void CWindow::DoMouseWheel(long delta)
{
    if (CDirector* d = director())
        d->DoMouseWheel(delta);
}

void CWindow::DispatchCursor(Point globalPoint, RgnHandle mouseRegion)
{
    Rect content;
    GetContentBounds(&content);
    // Plain subtraction gives the window point without touching the current port: content left 200
    // and pointer 250 give 50.
    Point local{SInt16(globalPoint.v - content.top), SInt16(globalPoint.h - content.left)};
    CView::DispatchCursor(local, mouseRegion);
}

void CWindow::Prepare()
{
    if (port_) {
        SetPort(port_);
        // With the origin at 0,0 the port's local coordinates are the window coordinates that the
        // routing methods expect.
        SetOrigin(0, 0);
    }
    CView::Prepare();
}

void CWindow::FrameToGlobalRect(const LongRect* frameRect, Rect* globalRect)
{
    if (!frameRect || !globalRect)
        return;
    LongRectToQDRect(frameRect, globalRect);
    Rect content;
    GetContentBounds(&content);
    OffsetRect(globalRect, content.left, content.top);
}

CDecorator::CDecorator()
{
    Rect screen = Platform::ScreenBounds();
    restart();
    // New windows get nearly the whole screen: a width of 1024 gives 984. With a height of 768 and
    // a menu bar of 20, the height is 768 - 42 - 68 = 658.
    defaultWidth_ = short((screen.right - screen.left) - 40);
    defaultHeight_ = short((screen.bottom - screen.top) - (Platform::kMenuBarHeight + 22) - 68);
}

void CDecorator::restart()
{
    step_ = 1;
    nextLeft_ = 4;
    nextTop_ = short(Platform::kMenuBarHeight + 22);
}

// Places windows in a cascade of five, with left edges at 4, 12, 20, 28 and 36 and each top 16
// below the last, then starts over. It also starts over when the desktop counts two windows or
// fewer. placed_ goes on counting through restarts.
void CDecorator::StaggerWindow(CWindow* window)
{
    if (!window)
        return;
    if (!gDesktop || gDesktop->CountWindows() <= 2)
        restart();
    window->MoveTo(nextLeft_, nextTop_);
    ++placed_;
    if (step_ == 5) {
        restart();
    } else {
        ++step_;
        nextLeft_ = short(nextLeft_ + 8);
        nextTop_ = short(nextTop_ + 16);
    }
}

void CDecorator::PlaceNewWindow(CWindow* window)
{
    if (!window)
        return;
    StaggerWindow(window);
    window->ChangeSize(defaultWidth_, defaultHeight_);
}

void CDecorator::CenterWindow(CWindow* window)
{
    WindowPtr w = window ? window->GetMacWindow() : nullptr;
    if (!w)
        return;
    short divisor = 2;
    Rect frame, content;
    bool hidden = !IsWindowVisible(w);
    if (hidden) {
        // The frame of a hidden window is measured by showing it briefly, so it is first moved
        // offscreen to keep that from being seen.
        window->MoveOffscreen();
        ::ShowWindow(w);
    }
    GetWindowBounds(w, kWindowStructureRgn, &frame);
    GetWindowBounds(w, kWindowContentRgn, &content);
    if (hidden)
        ::HideWindow(w);
    SInt16 definition = window->GetWindowDefinition();
    // Dividing by 3 puts a third of the free height above the window instead of half. With a
    // screen height of 768, a menu bar of 20 and a frame of 328, 420 is free, so the top is at 160
    // instead of 230.
    if (window->IsModal() || (definition >= 1 && definition <= 5))
        divisor = 3;
    Rect screen = Platform::ScreenBounds();
    short frameWidth = short(frame.right - frame.left), frameHeight = short(frame.bottom - frame.top);
    short left = short(screen.left + ((screen.right - screen.left) - frameWidth) / 2);
    short top = short(screen.top + Platform::kMenuBarHeight + ((screen.bottom - screen.top) - Platform::kMenuBarHeight - frameHeight) / divisor);
    // MoveTo places the content, whereas the centring was done for the whole frame, so the
    // distance between their corners is added.
    window->MoveTo(short(left + (content.left - frame.left)), short(top + (content.top - frame.top)));
    CView::ForgetPreparedView();
}

short CDecorator::GetPlacedCount() { return placed_; }

// ---- object model

namespace {

struct WindowProperty {
    DescType id;
    DescType type;
};
// The readable properties and the types their property objects carry.
constexpr WindowProperty kWindowProperties[] = {
    {FOUR_CHAR_CODE("hclb"), typeBoolean}, {FOUR_CHAR_CODE("isfl"), typeBoolean}, {FOUR_CHAR_CODE("iszm"), typeBoolean},
    {FOUR_CHAR_CODE("pmod"), typeBoolean}, {FOUR_CHAR_CODE("prsz"), typeBoolean}, {FOUR_CHAR_CODE("ptit"), typeBoolean},
    {FOUR_CHAR_CODE("pvis"), typeBoolean}, {FOUR_CHAR_CODE("pzum"), typeBoolean}, {FOUR_CHAR_CODE("pbnd"), typeQDRectangle},
    {FOUR_CHAR_CODE("ppos"), typeQDPoint},  {FOUR_CHAR_CODE("sele"), typeObjectSpecifier}, {FOUR_CHAR_CODE("imod"), typeBoolean},
};

}  // namespace

void CWindow::HandleAppleEvent(CAppleEvent* event, AEDesc* result)
{
    // Asking for the window's data yields a specifier that refers to the window, not a copy of its
    // contents.
    if (event->GetEventClass() == kAECoreSuite && event->GetEventID() == kAEGetData)
        return MakeObjectSpecifier(result);
    if (event->GetEventClass() == kAECoreSuite && event->GetEventID() == kAEClose)
        return CloseFromEvent(event, result);
    CAppleEventObject::HandleAppleEvent(event, result);
}

void CWindow::DoClone(CAppleEvent* event, AEDesc*)
{
    if (CDirector* d = director())
        d->DoCloneWindow(this, event->GetEvent(), event->GetReply());
}

void CWindow::CloseFromEvent(CAppleEvent* event, AEDesc*)
{
    if (CDirector* d = director())
        d->HandleCloseEvent(event->GetEvent(), event->GetReply());
}

void CWindow::GetElement(DescType desiredClass, const AEDesc* containerToken, DescType containerClass, DescType keyForm, const AEDesc* keyData, AEDesc* result)
{
    // Only ids in kWindowProperties become property tokens here, carrying the listed type. Others,
    // such as pidx and pnam, go to the base class even though SetProperty accepts them.
    if (IsPropertyRequest(desiredClass, keyForm) && keyData->descriptorType == typeType) {
        DescType id = GetTypeValue(keyData);
        for (const WindowProperty& p : kWindowProperties)
            if (p.id == id)
                return MakePropertyToken(this, id, p.type, result);
    }
    CAppleEventObject::GetElement(desiredClass, containerToken, containerClass, keyForm, keyData, result);
}

void CWindow::GetProperty(DescType propertyID, const AEDesc* requestedTypes, AEDesc* result)
{
    Rect content{};
    GetContentBounds(&content);
    auto answer = [result](bool value) {
        // The old descriptor is disposed of before result is filled, as a new one written over it
        // would leak its data.
        AEDisposeDesc(result);
        CreateBooleanDesc(value, result);
    };
    Str255 title{};
    switch (propertyID) {
    case FOUR_CHAR_CODE("hclb"):
        return answer(macWindow_ && macWindow_->goAwayFlag);
    case FOUR_CHAR_CODE("isfl"):
        return answer(floating_);
    case FOUR_CHAR_CODE("iszm"):
        return answer(windowDefinition_ == 8);
    case FOUR_CHAR_CODE("pmod"):
        return answer(modal_);
    case FOUR_CHAR_CODE("prsz"):
        return answer(windowDefinition_ == 0 || windowDefinition_ == 8);
    case FOUR_CHAR_CODE("ptit"):
        GetTitle(title);
        return answer(title[0] != 0);
    case FOUR_CHAR_CODE("pvis"):
        return answer(visible_);
    case FOUR_CHAR_CODE("imod"): {
        CDirector* d = director();
        return answer(d && d->IsChanged());
    }
    case FOUR_CHAR_CODE("pzum"): {
        Rect standard{};
        if (macWindow_)
            GetWindowStandardState(macWindow_, &standard);
        // The window counts as zoomed when its content matches the standard state exactly, so
        // moving it by one pixel makes this false.
        return answer(std::memcmp(&standard, &content, sizeof content) == 0);
    }
    case FOUR_CHAR_CODE("pbnd"):
        AEDisposeDesc(result);
        return CreateDesc(typeQDRectangle, &content, sizeof content, result);
    case FOUR_CHAR_CODE("ppos"): {
        Point topLeft{content.top, content.left};
        AEDisposeDesc(result);
        return CreateDesc(typeQDPoint, &topLeft, sizeof topLeft, result);
    }
    case FOUR_CHAR_CODE("sele"): {
        CAppleEventObject* selection = GetSelection();
        // Checked before result is disposed of, so a window without a selection leaves the
        // caller's descriptor as it was.
        if (!selection)
            throw CException(-10013, 0);
        AEDisposeDesc(result);
        return selection->MakeObjectSpecifier(result);
    }
    default:
        return CAppleEventObject::GetProperty(propertyID, requestedTypes, result);
    }
}

void CWindow::SetProperty(DescType propertyID, const AEDesc* data)
{
    switch (propertyID) {
    case FOUR_CHAR_CODE("pvis"):
        // A modal window must not be shown or hidden by a script, so the request is refused for
        // both values.
        if (modal_)
            throw CException(errAEEventNotHandled, 0);
        if (DescToBoolean(data))
            Show();
        else
            Hide();
        return;
    case FOUR_CHAR_CODE("pzum"):
        return Zoom(DescToBoolean(data) ? inZoomOut : inZoomIn);
    case FOUR_CHAR_CODE("pbnd"): {
        Rect bounds{};
        DescToRect(data, &bounds);
        // The size is still clamped by ChangeSize, so the window may end up with other bounds than
        // those asked for.
        MoveTo(bounds.left, bounds.top);
        return ChangeSize(short(bounds.right - bounds.left), short(bounds.bottom - bounds.top));
    }
    case FOUR_CHAR_CODE("ppos"): {
        Point where{};
        DescToPoint(data, &where);
        return MoveTo(where.h, where.v);
    }
    case FOUR_CHAR_CODE("pidx"): {
        SInt32 index = 0;
        AEDesc number{typeNull, nullptr};
        if (OSErr err = AECoerceDesc(data, typeSInt32, &number))
            throw CException(err, 0);
        index = SInt32(GetFourByteValue(&number));
        // Disposed of before the index is tried, so the throw below leaks nothing.
        AEDisposeDesc(&number);
        if (!gDesktop || !gDesktop->SetWindowIndex(this, index))
            throw CException(errAEEventNotHandled, 0);
        return;
    }
    case FOUR_CHAR_CODE("pnam"): {
        Str255 name{};
        GetPStringParam(data, name, 255);
        if (CDirector* d = director())
            d->SetWindowTitle(name);
        return;
    }
    case FOUR_CHAR_CODE("sele"): {
        AEDesc token{typeNull, nullptr};
        ResolveSpecifier(data, &token);
        try {
            // The token is released whether or not selecting throws, which is why the catch block
            // repeats the release.
            TokenToLiveObject(&token)->Select();
        } catch (...) {
            ReleaseToken(&token);
            throw;
        }
        ReleaseToken(&token);
        return;
    }
    default:
        throw CException(errAEEventNotHandled, 0);
    }
}

// Prefers the live target when the application is in front and that target is a direct subview.
// Otherwise the target remembered by the director is used, which must also be a direct subview.
// The object found is then asked for its own selection.
CAppleEventObject* CWindow::GetSelection()
{
    CDirector* d = director();
    if (!d || !subviews_)
        return nullptr;
    auto isSubview = [this](CBureaucrat* b) {
        for (long i = 1; b && i <= subviews_->GetCount(); ++i)
            if (subviews_->GetItem(i) == static_cast<void*>(dynamic_cast<CView*>(b)))
                return true;
        return false;
    };
    CBureaucrat* chosen = d->GetRememberedTarget();
    if (!gInBackground && isSubview(gTarget))
        chosen = gTarget;
    if (!isSubview(chosen))
        return nullptr;
    auto* object = dynamic_cast<CAppleEventObject*>(chosen);
    return object ? object->GetSelection() : nullptr;
}

CAppleEventObject* CWindow::GetContainer() { return gApplication; }
