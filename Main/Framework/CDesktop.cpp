/*
 * Keeps two window lists, one for ordinary windows and one for floating ones, each ordered front
 * to back from index 1, and from them works out which window is on top. Selecting, showing, hiding
 * and removing windows go through these lists, so that the top window's activation follows their
 * order; while the application is in the background, directors are marked for the resume instead.
 * Mouse-downs and cursor requests are first matched to a window part by the platform, then handled
 * here or passed to the window hit. A modal window on top is asked before a click reaches another
 * framework window.
 */
#include "Main/Framework/CDesktop.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CArray.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/MenuOpenings.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

#include <cstdlib>

// The constructor leaves this pointer alone; the destructor clears it if it still points to the
// desktop being destroyed.
CDesktop* gDesktop = nullptr;
bool gInBackground = false;

namespace {

constexpr SInt16 kBeepVolume = 3;

// Indexes start at 1. The count is read again on each round, so f may shorten the list without an
// index running past its end; an item removed during its own turn lets the next one slide into its
// place and be passed over.
template <typename F>
void forEach(CList<CWindow>* list, F f)
{
    if (!list)
        return;
    for (long i = 1; i <= list->GetCount(); ++i)
        if (CWindow* w = list->GetItem(i))
            f(w);
}

// Null when the window's next handler is not a director, so callers test the result before marking
// it.
CDirector* directorOf(CWindow* w) { return dynamic_cast<CDirector*>(w->GetNextHandler()); }

}  // namespace

CDesktop::CDesktop(CBureaucrat* supervisor) : CView(nullptr, supervisor)
{
    bounds_ = Platform::ScreenBounds();
    OpenPort(&desktopPort_);
    // OpenPort allocates these regions, so a null one means the port cannot be used. The test
    // comes before they are filled below.
    if (!desktopPort_.visRgn || !desktopPort_.clipRgn)
        throw CException(-108);
    // Points in the desktop's port are global.
    desktopPort_.portRect = bounds_;
    desktopPort_.portBounds = bounds_;
    RectRgn(desktopPort_.visRgn, &bounds_);
    RectRgn(desktopPort_.clipRgn, &bounds_);
    port_ = &desktopPort_;
    windows_ = new CList<CWindow>(3);
    floating_ = new CList<CWindow>(3);
    // The flags are set directly, without Show or Activate. Both of those return at once when
    // their flag is already set, so a first call to either does nothing.
    visible_ = true;
    active_ = true;
    acceptsClicks_ = true;
}

CDesktop::~CDesktop()
{
    if (windows_) {
        windows_->DeleteAllObjects();
        delete windows_;
        windows_ = nullptr;
    }
    top_ = nullptr;
    // A closed port must not stay the current one, or the next drawing call would use freed
    // regions.
    GrafPtr current;
    ::GetPort(&current);
    if (current == &desktopPort_)
        SetPort(nullptr);
    ClosePort(&desktopPort_);
    port_ = nullptr;
    if (floating_) {
        floating_->DeleteAllObjects();
        delete floating_;
        floating_ = nullptr;
    }
    if (gDesktop == this)
        gDesktop = nullptr;
}

// Appending puts the window at the back of its list; selecting it is what brings it to the front.
// IsFloating picks the list here and again in RemoveWindow, so its answer must not change in
// between.
void CDesktop::AddWindow(CWindow* window)
{
    if (!window)
        return;
    (window->IsFloating() ? floating_ : windows_)->Append(window);
}

void CDesktop::RemoveWindow(CWindow* window)
{
    if (!window)
        return;
    // Hidden while it is still listed, so that HideWindow can pass the top place to the next
    // visible window before this one goes.
    if (window->IsVisible())
        HideWindow(window);
    (window->IsFloating() ? floating_ : windows_)->Remove(window);
    // These two tests also cover a window that was not visible and so skipped HideWindow. Neither
    // pointer may outlive the window's place in the lists.
    if (top_ == window)
        top_ = nullptr;
    if (topFloating_ == window)
        topFloating_ = nullptr;
}

void CDesktop::activateTop(CWindow* newTop)
{
    // The new top window is recorded before any window is told, so code run by Deactivate or
    // Activate already finds it through GetTopWindow.
    CWindow* old = top_;
    top_ = newTop;
    if (!newTop)
        return;
    if (gInBackground) {
        // Nothing is activated now; the resume activates the new top window.
        forEach(windows_, [](CWindow* w) {
            if (CDirector* d = directorOf(w))
                d->MarkForResume(false, false);
        });
        if (CDirector* d = directorOf(newTop))
            d->MarkForResume(true, true);
        return;
    }
    // The old window is deactivated first, so that two ordinary windows are not active at once.
    if (old && old != newTop)
        old->Deactivate();
    newTop->Activate();
}

void CDesktop::SelectWindow(CWindow* window)
{
    if (!window || window == top_ || window == topFloating_)
        return;
    // Floating windows never become top_. They come to the front of their own list and leave the
    // active ordinary window as it is.
    if (window->IsFloating()) {
        floating_->MoveTo(window, 1);
        window->Show();
        topFloating_ = window;
        return;
    }
    bool anyShown = false;
    CWindow* modal = FindFrontModalWindow(&anyShown);
    // Behind a shown modal window a window comes forward only as far as the place behind it and
    // stays inactive. Put first in the list, it hid the modal window from the next look for one,
    // and the window selected after it was activated over the running dialog.
    if (modal && anyShown && !window->IsModal()) {
        // With modal windows at 1 and 2 and this window at 5, FindFrontModalWindow gives the one
        // at 2 and this window moves to 3. top_ stays unchanged.
        if (windows_->Contains(window))
            windows_->MoveTo(window, GetWindowIndex(modal) + 1);
        if (window->GetMacWindow() && modal->GetMacWindow())
            ::SendBehind(window->GetMacWindow(), modal->GetMacWindow());
        window->Show();
        ::HiliteWindow(window->GetMacWindow(), false);
        if (window->IsActive())
            window->Deactivate();
        return;
    }
    ::SelectWindow(window->GetMacWindow());
    // The list must follow the platform's window order, since firstVisible and
    // FindFrontModalWindow read front to back from the list.
    if (windows_->Contains(window))
        windows_->MoveTo(window, 1);
    window->Show();
    activateTop(window);
}

void CDesktop::ShowWindow(CWindow* window)
{
    if (!window)
        return;
    ::ShowWindow(window->GetMacWindow());
    if (window->IsFloating()) {
        window->Activate();
        UpdateTopFloatingWindow();
        return;
    }
    // A window shown behind another visible one is not activated. Being first makes it the top
    // window; if it was that already but inactive, it is activated unless the application is in
    // the background.
    CWindow* first = firstVisible();
    if (first == window && top_ != window)
        activateTop(window);
    else if (first == window && !window->IsActive() && !gInBackground)
        window->Activate();
}

// The whole list is walked, but the test on found keeps the first match, which is the frontmost
// visible window. Null when none is visible.
CWindow* CDesktop::firstVisible()
{
    CWindow* found = nullptr;
    forEach(windows_, [&found](CWindow* w) {
        if (!found && w->IsVisible())
            found = w;
    });
    return found;
}

void CDesktop::HideWindow(CWindow* window)
{
    if (!window)
        return;
    ::HideWindow(window->GetMacWindow());
    if (window->IsFloating()) {
        if (window == topFloating_)
            UpdateTopFloatingWindow();
        return;
    }
    // Deactivated while still on top, before a successor is activated below.
    window->Deactivate();
    if (window == top_) {
        top_ = nullptr;
        CWindow* next = firstVisible();
        if (next == window)
            next = nullptr;
        if (next) {
            top_ = next;
            // In the background the successor becomes top_ at once, but its activation waits: its
            // director is marked so that the resume does it.
            if (gInBackground) {
                if (CDirector* d = directorOf(next))
                    d->MarkForResume(true, true);
            } else {
                next->Activate();
            }
        }
    }
}

void CDesktop::DragWindow(CWindow* window, EventRecord* event)
{
    if (!window || !event)
        return;
    // With the Command key down a window is dragged where it lies in the order, without coming to
    // the front.
    if (window != top_ && window != topFloating_ && !(event->modifiers & cmdKey))
        SelectWindow(window);
    GrafPtr saved;
    ::GetPort(&saved);
    // The rectangle limits the pointer, not the window. A screen of 0, 0, 768, 1024 gives 4, 4,
    // 764, 1020, so part of the title bar stays within reach.
    Rect limits = bounds_;
    InsetRect(&limits, 4, 4);
    ::DragWindow(window->GetMacWindow(), event->where, &limits);
    SetPort(saved);
    ForgetPreparedView();
}

// Covers the ordinary windows; floating ones are not in this list.
void CDesktop::UpdateAllWindows()
{
    forEach(windows_, [](CWindow* w) { w->Update(); });
}

CWindow* CDesktop::GetTopWindow() { return top_; }

void CDesktop::GetBounds(Rect* bounds)
{
    if (bounds)
        *bounds = bounds_;
}

// Walks the unbroken run of modal windows at the front and returns the last of them, or null if
// the first window is not modal. anyShown speaks for the whole run: a shown modal at 1 and a
// hidden one at 2 return the second, with true. The pointer may be null.
CWindow* CDesktop::FindFrontModalWindow(bool* anyShown)
{
    CWindow* modal = nullptr;
    bool shown = false;
    for (long i = 1; i <= windows_->GetCount(); ++i) {
        CWindow* w = windows_->GetItem(i);
        if (!w || !w->IsModal())
            break;
        modal = w;
        shown = shown || w->IsVisible();
    }
    if (anyShown)
        *anyShown = shown;
    return modal;
}

CWindow* CDesktop::UpdateTopFloatingWindow()
{
    // Cleared first because the walk takes a window only while this is null; it stays null when no
    // floating window is visible.
    topFloating_ = nullptr;
    forEach(floating_, [this](CWindow* w) {
        if (!topFloating_ && w->IsVisible())
            topFloating_ = w;
    });
    return topFloating_;
}

// Out of range gives null, so callers may pass an index computed past either end. Floating windows
// are not counted in these indexes.
CWindow* CDesktop::GetWindowByIndex(long index) { return index >= 1 && index <= windows_->GetCount() ? windows_->GetItem(index) : nullptr; }
long CDesktop::GetWindowIndex(CWindow* window) { return window ? windows_->IndexOf(window) : 0; }
long CDesktop::CountWindows() { return windows_->GetCount(); }

void CDesktop::ForEachWindowWithData(void (*function)(CWindow*, void*), void* data)
{
    forEach(windows_, [&](CWindow* w) { function(w, data); });
}

// Has its own loop, as forEach could not stop at the first match.
CWindow* CDesktop::FindWindowWithData(bool (*function)(CWindow*, void*), void* data)
{
    for (long i = 1; i <= windows_->GetCount(); ++i)
        if (CWindow* w = windows_->GetItem(i); w && function(w, data))
            return w;
    return nullptr;
}

bool CDesktop::SetWindowIndex(CWindow* window, long index)
{
    long current = GetWindowIndex(window);
    if (current == index)
        return true;
    // Clamped to the list: with 4 windows, 9 becomes 4 and 0 becomes 1.
    long n = std::max(1L, std::min(index, CountWindows()));
    CWindow* there = GetWindowByIndex(n);
    // An ordinary window may not take the place of a modal one.
    if (there && there->IsModal() && !window->IsModal())
        return false;
    if (n > 1) {
        // Going forward from 5 to 3, the window goes behind the one at 2; going back from 2 to 4,
        // behind the one at 4, since its own leaving moves the others up.
        CWindow* behind = GetWindowByIndex(n < current ? n - 1 : n);
        if (behind && behind != window)
            SendBehind(window->GetMacWindow(), behind->GetMacWindow());
        return true;
    }
    // The front place goes through SelectWindow, as it also changes which window is active.
    SelectWindow(window);
    return true;
}

bool CDesktop::IsShown() { return visible_; }

void CDesktop::GetAperture(LongRect* aperture)
{
    if (aperture)
        QDRectToLongRect(&bounds_, aperture);
}

bool CDesktop::ContainsPoint(Point point) { return PtInRect(point, &bounds_); }

// Each listed window is shown, including one that had been hidden on its own before.
void CDesktop::Show()
{
    if (visible_)
        return;
    CView::Show();
    forEach(floating_, [](CWindow* w) { w->Show(); });
    forEach(windows_, [](CWindow* w) { w->Show(); });
}

void CDesktop::Hide()
{
    if (!visible_)
        return;
    // The windows go before the desktop itself, the reverse of Show.
    forEach(windows_, [](CWindow* w) { w->Hide(); });
    forEach(floating_, [](CWindow* w) { w->Hide(); });
    CView::Hide();
}

void CDesktop::Activate()
{
    if (active_)
        return;
    active_ = true;
    ForgetPreparedView();
    // Floating windows are active together with the desktop, but of the ordinary windows the top
    // one alone is activated.
    forEach(floating_, [](CWindow* w) { w->Activate(); });
    if (top_)
        top_->Activate();
}

void CDesktop::Deactivate()
{
    if (!active_)
        return;
    active_ = false;
    ForgetPreparedView();
    forEach(floating_, [](CWindow* w) { w->Deactivate(); });
    if (top_)
        top_->Deactivate();
}

bool CDesktop::KeepsClickOutsideModal(CWindow* modal, CWindow*, WindowPartCode part, EventRecord* event)
{
    // A modal window that lets the click go on (a find dialog, which closes) lets it into the other
    // window's content only: a close box there would close the window under the running dialog.
    return !modal->ClickOutsideModal(event) || part != inContent;
}

void CDesktop::DispatchClick(EventRecord* event)
{
    WindowPtr hitMac = nullptr;
    // hitMac receives the platform window under the point. hit stays null when that window does
    // not belong to the framework, so the branches below test it.
    WindowPartCode part = FindWindow(event->where, &hitMac);
    CWindow* hit = FindWindowObject(hitMac);
    if (hit && hit != top_ && top_ && top_->IsModal() && part != inMenuBar && KeepsClickOutsideModal(top_, hit, part, event))
        return;
    // A window whose sheet is up holds still for it: it can be dragged, nothing more.
    if (hitMac && IsWindowBlockedBySheet(hitMac) && part != inDrag && part != inMenuBar) {
        SysBeep(kBeepVolume);
        return;
    }
    switch (part) {
    case inDesk:
        // A click on the bare desktop has no other window to ask about, so a modal top window
        // simply answers it with a beep.
        if (top_ && top_->IsModal()) {
            SysBeep(kBeepVolume);
            return;
        }
        // The click is counted before it is handled, so that the handler sees the right click
        // count.
        CountClicks(this, event);
        HandleClick(event->where, event->modifiers, event->when);
        return;
    case inMenuBar: {
        // The menus are brought up to date before MenuSelect, which draws them and tracks the
        // mouse until the button is released.
        NoteMenuOpening();
        if (gBartender)
            gBartender->PrepareMenusForUpdate();
        long chosen = MenuSelect(event->where);
        // The high half is the menu ID and the low half the item: 0x00810003 is menu 129, item 3.
        // Menu 0 means nothing was chosen.
        short menu = short(chosen >> 16), item = short(chosen & 0xFFFF);
        if (menu != 0 && gTarget && gBartender) {
            const long command = gBartender->GetCommandForItem(menu, item);
            if (gApplication)
                gApplication->NoteMenuCommand(command);
            gTarget->HandleCommand(command);
        }
        // MenuSelect leaves the chosen title highlighted, so it stays lit while the command runs.
        // If the command throws inside a modal loop, the handler there clears it instead.
        HiliteMenu(0);
        return;
    }
    case inContent: {
        if (!hit)
            return;
        // A floating window can be active without being frontmost, so activity alone does not tell
        // whether it must come forward.
        bool notFront = hit->IsFloating() && FrontWindow() != hitMac;
        if (!hit->IsActive() || notFront) {
            hit->Select();
            // The click that brings a window forward is used up by that, unless the window asks
            // for click-through.
            if (!hit->GetClickThrough())
                return;
            hit->Activate();
        }
        if (hit->AcceptsClicks()) {
            // Pending updates are drawn first, so that tracking starts on current content.
            UpdateAllWindows();
            hit->DispatchClick(event);
        } else {
            CountClicks(this, event);
            HandleClick(event->where, event->modifiers, event->when);
        }
        return;
    }
    case inDrag:
        if (hit)
            hit->DoDrag(event);
        return;
    case inGrow:
        if (hit)
            hit->DoGrow(event);
        return;
    case inGoAway:
        // True only if the button is released inside the box, so the user can still back out by
        // dragging away.
        if (hit && TrackGoAway(hitMac, event->where)) {
            if ((event->modifiers & optionKey) && gApplication)
                gApplication->CloseWindowsOfKind(hit);
            else
                hit->DoCloseBox();
        }
        return;
    case inZoomIn:
    case inZoomOut:
        if (hit && TrackBox(hitMac, event->where, part))
            hit->DoZoom(part);
        return;
    default: return;
    }
}

// Both axes must be under 5: from 100, 100 a click at 104, 96 still counts, one at 105, 100 does
// not.
bool CDesktop::AcceptsMultiClick(Point previous, Point current)
{
    return std::abs(previous.h - current.h) < 5 && std::abs(previous.v - current.v) < 5;
}

void CDesktop::HandleMouseUp(EventRecord*) {}

void CDesktop::DispatchCursor(Point globalPoint, RgnHandle mouseRegion)
{
    if (gInBackground)
        return;
    WindowPtr hitMac = nullptr;
    WindowPartCode part = FindWindow(globalPoint, &hitMac);
    CWindow* hit = FindWindowObject(hitMac);
    if (part == inMenuBar) {
        InitCursor();
        // The region handed back is the area over which the cursor just set stays right. It may be
        // null when the caller does not need it.
        if (mouseRegion) {
            Rect bar{bounds_.top, bounds_.left, SInt16(bounds_.top + Platform::kMenuBarHeight), bounds_.right};
            RectRgn(mouseRegion, &bar);
        }
        return;
    }
    // Inactive windows do not choose a cursor; over them the desktop's arrow is used.
    if ((part == inContent || part == inGrow) && hit && hit->IsActive()) {
        hit->DispatchCursor(globalPoint, mouseRegion);
        return;
    }
    SetViewCursor(globalPoint, mouseRegion);
}

void CDesktop::SetViewCursor(Point, RgnHandle mouseRegion)
{
    InitCursor();
    if (!mouseRegion)
        return;
    // Starts with the whole screen, then cuts out the top window's content, where that window
    // chooses the cursor.
    RectRgn(mouseRegion, &bounds_);
    RgnHandle scratch = NewRgn();
    if (top_ && top_->GetMacWindow()) {
        GetWindowRegion(top_->GetMacWindow(), kWindowContentRgn, scratch);
        DiffRgn(mouseRegion, scratch, mouseRegion);
    }
    if (topFloating_) {
        forEach(floating_, [&](CWindow* w) {
            if (!w->IsVisible() || !w->GetMacWindow())
                return;
            // A floating window can lie over the hole cut for the top window. Its whole structure
            // is added back first and its content cut out after, which leaves its frame as arrow
            // area; the other way round the content would be filled in again.
            GetWindowRegion(w->GetMacWindow(), kWindowStructureRgn, scratch);
            UnionRgn(mouseRegion, scratch, mouseRegion);
            GetWindowRegion(w->GetMacWindow(), kWindowContentRgn, scratch);
            DiffRgn(mouseRegion, scratch, mouseRegion);
        });
    }
    DisposeRgn(scratch);
}

void CDesktop::Prepare()
{
    CView::Prepare();
    // Set after the inherited preparation, so that the desktop's own port is the current one on
    // return.
    SetPort(&desktopPort_);
}
