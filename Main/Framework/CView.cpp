/*
 * Implements the default behaviour of a node in the tree of views. A mouse event, cursor request
 * or help request enters at the top, goes down through FindSubviewAt to the deepest willing view,
 * and only there is its window point turned into drawing coordinates and handed to an overridable
 * handler. Subview lists count from 1 and may hold null slots, so the loops test each entry.
 * Changes to visibility, activity or coordinate mode forget the prepared view, so that stale port
 * state is not relied on. Activity and visibility are stored per view but answered through the
 * chain of enclosures.
 */
#include "Main/Framework/CView.h"

#include "Main/Framework/CArray.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstdlib>

CView* gLastViewHit = nullptr;
short gClickCount = 0;
EventRecord gLastMouseDown{};
EventRecord gLastMouseUp{};

namespace {

CView* lastPrepared = nullptr;
bool clickOpenedWindow = false;

// Wraps into 16 bits rather than clamping: 70000 becomes 4464 and 40000 becomes -25536. A point
// from a far-scrolled view therefore keeps its low 16 bits.
SInt16 viewLow16(std::int32_t value) { return SInt16(std::uint16_t(std::uint32_t(value) & 0xFFFF)); }

}  // namespace

void NoteClickOpenedWindow() { clickOpenedWindow = true; }

bool TakeClickOpenedWindow()
{
    const bool said = clickOpenedWindow;
    clickOpenedWindow = false;
    return said;
}

void CView::ForgetPreparedView() { lastPrepared = nullptr; }
CView* CView::GetLastPreparedView() { return lastPrepared; }
void CView::SetLastPreparedView(CView* view) { lastPrepared = view; }

CView::CView() = default;

CView::CView(CView* enclosure, CBureaucrat* supervisor) : CBureaucrat(supervisor), enclosure_(enclosure) {}

// The two process-wide pointers are cleared first so that neither outlives the view. Subviews go
// next, while this view's list still exists, because each one's destructor calls RemoveSubview on
// its enclosure.
CView::~CView()
{
    if (lastPrepared == this)
        lastPrepared = nullptr;
    if (gLastViewHit == this)
        gLastViewHit = nullptr;
    DeleteSubviews();
    if (enclosure_)
        enclosure_->RemoveSubview(this);
}

void CView::DeleteSubviews()
{
    if (!subviews_)
        return;
    // Slots are nulled instead of removed, so the index stays in step with the list while the
    // views are being deleted.
    for (long i = 1; i <= subviews_->GetCount(); ++i) {
        auto* view = static_cast<CView*>(subviews_->GetItem(i));
        if (!view)
            continue;
        // Cleared first, so that the subview's own leaving finds nothing to remove.
        subviews_->WriteAt(nullptr, i);
        delete view;
    }
    delete subviews_;
    subviews_ = nullptr;
}

void CView::InitFromTemplateResource(ResType type, SInt16 id, CView* enclosure, CBureaucrat* supervisor)
{
    targetOnClick_ = false;
    id_ = 0;
    longCoordinates_ = false;
    // A record shorter than the view's part cannot be read.
    Handle record = GetResourceOrThrow(type, id, 22);
    // The record lives in a relocatable block and is read through a raw pointer, so it stays
    // locked during parsing and is unlocked on both the normal and the throwing path.
    HLock(record);
    try {
        InitFromTemplate(enclosure, supervisor, reinterpret_cast<const unsigned char*>(*record));
    } catch (...) {
        HUnlock(record);
        throw;
    }
    HUnlock(record);
}

// Meant for a view that has no subviews yet, since the list pointer is simply reset. It records
// the enclosure but does not add the view to the enclosure's list.
void CView::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    SetNextHandler(supervisor);
    enclosure_ = enclosure;
    port_ = nullptr;
    subviews_ = nullptr;
    // Any nonzero 16-bit word counts as true: bytes 00 01 give 1 and bytes 01 00 give 256, and
    // both set the flag.
    auto flag = [record](int at) { return ((record[at] << 8) | record[at + 1]) != 0; };
    visible_ = flag(0);
    active_ = flag(2);
    acceptsClicks_ = flag(4);
    longCoordinates_ = false;
}

bool CView::IsVisible() { return visible_; }
// A view's own flag may stay true inside an inactive window; the answer is still false because
// every enclosure must agree. Deactivate relies on this when it restores subviews' flags.
bool CView::IsActive() { return active_ && (!enclosure_ || enclosure_->IsActive()); }
bool CView::IsShown() { return visible_ && (!enclosure_ || enclosure_->IsShown()); }
GrafPtr CView::GetPort() { return port_; }
void CView::GetOrigin(std::int32_t* h, std::int32_t* v)
{
    if (h)
        *h = 0;
    if (v)
        *v = 0;
}
// The base leaves the caller's rectangle untouched, which is why DispatchCursor starts from zeroed
// ones.
void CView::GetFrame(LongRect*) {}
void CView::GetInterior(LongRect* interior) { GetFrame(interior); }
void CView::GetAperture(LongRect*) {}
// FindSubviewAt can never return a view that keeps this default.
bool CView::ContainsPoint(Point) { return false; }
void CView::SetAcceptsClicks(bool accepts) { acceptsClicks_ = accepts; }
bool CView::AcceptsClicks() { return acceptsClicks_; }
void CView::SetTargetOnClick(bool targetOnClick) { targetOnClick_ = targetOnClick; }
bool CView::CanBecomeTarget() { return targetOnClick_ && IsShown(); }
bool CView::ClickTakesTarget() { return targetOnClick_; }
void CView::SetID(std::int32_t id) { id_ = id; }
std::int32_t CView::GetID() { return id_; }
void CView::SetLongCoordinates(bool on)
{
    longCoordinates_ = on;
    ForgetPreparedView();
}

void CView::Show()
{
    visible_ = true;
    ForgetPreparedView();
}

void CView::Hide()
{
    visible_ = false;
    if (gTarget == this && nextHandler_)
        nextHandler_->BecomeTarget(true);
    ForgetPreparedView();
}

void CView::Activate()
{
    active_ = true;
    ForgetPreparedView();
    if (!subviews_)
        return;
    for (long i = 1; i <= subviews_->GetCount(); ++i) {
        auto* view = static_cast<CView*>(subviews_->GetItem(i));
        // A subview's flag remembers whether it should come back active.
        if (view && view->IsVisible() && view->active_) {
            // The flag is cleared before the call because an override may return at once when it
            // is already set, as CWindow::Activate does.
            view->active_ = false;
            view->Activate();
        }
    }
}

void CView::Deactivate()
{
    active_ = false;
    ForgetPreparedView();
    if (subviews_) {
        for (long i = 1; i <= subviews_->GetCount(); ++i) {
            auto* view = static_cast<CView*>(subviews_->GetItem(i));
            if (view && view->IsVisible()) {
                // The subview's flag is put back after it has been deactivated. With subviews A
                // active and B inactive, both keep those flags, so a later Activate wakes A and
                // leaves B alone.
                bool was = view->active_;
                view->Deactivate();
                view->active_ = was;
            }
        }
    }
    // Done after the subviews, so that a target one of them has just handed to this view moves on
    // up the chain of command.
    if (gTarget == this && nextHandler_)
        nextHandler_->BecomeTarget(true);
}

// In long-coordinate mode the port itself carries the shifted origin, so the prepared port's
// corner is added: v 20 with portRect.top 300 gives 320. Otherwise the view's own origin is added
// and the sum is cut to 16 bits.
Point CView::WindowToDrawingPoint(Point windowPoint)
{
    Prepare();
    if (longCoordinates_) {
        GrafPtr port = nullptr;
        ::GetPort(&port);
        Rect bounds = port ? port->portRect : Rect{0, 0, 0, 0};
        return Point{SInt16(windowPoint.v + bounds.top), SInt16(windowPoint.h + bounds.left)};
    }
    std::int32_t h = 0, v = 0;
    GetOrigin(&h, &v);
    return Point{viewLow16(windowPoint.v + v), viewLow16(windowPoint.h + h)};
}

void CView::DispatchMouseNotice(EventRecord* event)
{
    if (CView* hit = FindSubviewAt(event->where)) {
        hit->DispatchMouseNotice(event);
        return;
    }
    CountClicks(this, event);
    // If the present target refuses to give way, the notice is dropped, though CountClicks has
    // already counted it.
    if (ClickTakesTarget() && gTarget != this && !BecomeTarget(true))
        return;
    HandleMouseNotice(WindowToDrawingPoint(event->where), event->when);
}

void CView::HandleMouseNotice(Point, UInt32) {}
std::string CView::GetHelpText(Point) { return {}; }

// A subview with no text of its own does not end the search: each enclosure on the way back up is
// asked in turn, so the deepest nonempty text wins.
std::string CView::FindHelpText(Point windowPoint)
{
    if (CView* hit = FindSubviewAt(windowPoint)) {
        std::string text = hit->FindHelpText(windowPoint);
        if (!text.empty())
            return text;
    }
    return GetHelpText(WindowToDrawingPoint(windowPoint));
}

// The event keeps its window coordinates all the way down the recursion, and only the view that
// finally handles the click converts the point.
void CView::DispatchClick(EventRecord* event)
{
    if (CView* hit = FindSubviewAt(event->where)) {
        hit->DispatchClick(event);
        return;
    }
    CountClicks(this, event);
    // A target that does not resign keeps the click from being handled; it still counts.
    if (ClickTakesTarget() && gTarget != this && !BecomeTarget(true))
        return;
    HandleClick(WindowToDrawingPoint(event->where), event->modifiers, event->when);
}

void CView::HandleClick(Point, EventModifiers, UInt32) {}
bool CView::AcceptsMultiClick(Point, Point) { return true; }
void CView::HandleMouseUp(EventRecord*) {}
void CView::DoMouseWheel(long delta) { ScrollTargetByArrowKeys(delta); }

void CView::ScrollTargetByArrowKeys(long delta)
{
    // One key press is sent per notch, so a delta of 3 makes three up-arrow presses and 0 makes
    // none. The target is tested again each time because handling a key may change it.
    for (long notch = 0; notch < std::abs(delta) && gTarget; ++notch) {
        EventRecord key{};
        key.what = keyDown;
        // A key message holds the key code in bits 8 to 15 and the character in the low byte, and
        // both are unpacked again for HandleKeyDown.
        key.message = delta > 0 ? (126u << 8) | 0x1E : (125u << 8) | 0x1F;
        key.where = Platform::MouseLocation();
        key.when = TickCount();
        key.modifiers = Platform::CurrentModifiers();
        gTarget->HandleKeyDown(char(key.message & 0xFF), std::uint8_t((key.message >> 8) & 0xFF), &key);
    }
}

void CView::CountClicks(CView* view, const EventRecord* event)
{
    // The unsigned difference survives a wrap of the tick counter: 5 minus 0xFFFFFFFE is 7.
    // gLastMouseDown must still hold the previous press here, so the new one may be stored only
    // after the click is dispatched.
    bool continues = view == gLastViewHit && std::uint32_t(event->when - gLastMouseUp.when) < GetDblTime()
        && view->AcceptsMultiClick(gLastMouseDown.where, event->where);
    gClickCount = continues ? short(gClickCount + 1) : short(1);
    gLastViewHit = view;
}

// The view that answers also narrows mouseRegion to the global area where its answer holds: its
// aperture, less the subviews that would answer for themselves, cut to what is visible in the
// port.
void CView::DispatchCursor(Point windowPoint, RgnHandle mouseRegion)
{
    if (CView* hit = FindSubviewAt(windowPoint)) {
        hit->DispatchCursor(windowPoint, mouseRegion);
        return;
    }
    if (mouseRegion) {
        LongRect aperture{};
        GetAperture(&aperture);
        Rect global;
        FrameToGlobalRect(&aperture, &global);
        RectRgn(mouseRegion, &global);
        if (subviews_) {
            RgnHandle scratch = NewRgn();
            for (long i = 1; i <= subviews_->GetCount(); ++i) {
                auto* view = static_cast<CView*>(subviews_->GetItem(i));
                // Subviews that refuse clicks stay in the region, since FindSubviewAt yields
                // nothing over them and this view answers there.
                if (!view || !view->IsVisible() || !view->AcceptsClicks())
                    continue;
                LongRect frame{};
                view->GetFrame(&frame);
                Rect covered;
                view->FrameToGlobalRect(&frame, &covered);
                RectRgn(scratch, &covered);
                DiffRgn(mouseRegion, scratch, mouseRegion);
            }
            DisposeRgn(scratch);
        }
        if (port_ && port_->visRgn) {
            // The port's visible region, taken into global coordinates.
            RgnHandle visible = NewRgn();
            CopyRgn(port_->visRgn, visible);
            Point corner{port_->portRect.top, port_->portRect.left};
            GrafPtr saved;
            ::GetPort(&saved);
            // LocalToGlobal works on the current port, so this port is made current for the one
            // call and the earlier one is put back.
            SetPort(port_);
            LocalToGlobal(&corner);
            SetPort(saved);
            OffsetRgn(visible, SInt16(corner.h - port_->portRect.left), SInt16(corner.v - port_->portRect.top));
            SectRgn(mouseRegion, visible, mouseRegion);
            DisposeRgn(visible);
        }
    }
    ForgetPreparedView();
    SetViewCursor(windowPoint, mouseRegion);
}

void CView::SetViewCursor(Point, RgnHandle) { InitCursor(); }

short CView::GetWindowAttribute() { return enclosure_ ? enclosure_->GetWindowAttribute() : 0; }

// Appending places the view on top of its siblings. Its enclosure_ is not set here.
void CView::AddSubview(CView* view)
{
    if (!subviews_)
        subviews_ = new CVoidPtrArray(3);
    subviews_->Append(view);
}

void CView::RemoveSubview(CView* view)
{
    if (subviews_ && view)
        subviews_->Remove(view);
}

CView* CView::FindSubviewAt(Point windowPoint)
{
    if (!subviews_)
        return nullptr;
    // The list is locked during the walk and its earlier state is put back, so a nested search
    // does not unlock it for an outer one.
    bool wasLocked = subviews_->SetLocked(true);
    CView* found = nullptr;
    // Walks from the end because later subviews lie on top. A topmost view that refuses clicks
    // also hides those beneath it from the search.
    for (long i = subviews_->GetCount(); i >= 1; --i) {
        auto* view = static_cast<CView*>(subviews_->GetItem(i));
        if (view && view->IsVisible() && view->ContainsPoint(windowPoint)) {
            // The topmost view under the point answers, or nothing does.
            found = view->AcceptsClicks() ? view : nullptr;
            break;
        }
    }
    subviews_->SetLocked(wasLocked);
    return found;
}

// Takes the origin away again, the reverse of the step in WindowToDrawingPoint: frame position 350
// with origin 300 lies at 50 in the window.
void CView::FrameToWindowLong(std::int32_t* h, std::int32_t* v)
{
    std::int32_t oh = 0, ov = 0;
    GetOrigin(&oh, &ov);
    if (h)
        *h -= oh;
    if (v)
        *v -= ov;
}

CView* CView::FindSubviewByID(std::int32_t id)
{
    return FindView([](CView* view, void* data) { return view->GetID() == *static_cast<std::int32_t*>(data); }, &id);
}

// Tests this view first and then each subtree in list order, so FindSubviewByID can return the
// view it was called on, and the first match wins over later duplicates.
CView* CView::FindView(bool (*predicate)(CView* view, void* data), void* data)
{
    if (predicate(this, data))
        return this;
    if (!subviews_)
        return nullptr;
    for (long i = 1; i <= subviews_->GetCount(); ++i) {
        auto* view = static_cast<CView*>(subviews_->GetItem(i));
        if (CView* found = view ? view->FindView(predicate, data) : nullptr)
            return found;
    }
    return nullptr;
}

void CView::Prepare() { lastPrepared = this; }

void CView::FrameToGlobalRect(const LongRect* frameRect, Rect* globalRect)
{
    if (frameRect && globalRect)
        LongRectToQDRect(frameRect, globalRect);
}

void CView::DrawWithDevices(void (*)(CView*, const Rect*), const Rect*) {}
void CView::InsertVerticalSpace(std::int32_t, std::int32_t) {}

void CView::InvalidateRect(const Rect* rect)
{
    if (!port_ || !rect)
        return;
    if (WindowPtr w = GetWindowFromPort(port_))
        InvalWindowRect(w, rect);
}

void CView::InvalidateRegion(RgnHandle region)
{
    if (!port_ || !region)
        return;
    if (WindowPtr w = GetWindowFromPort(port_))
        InvalWindowRgn(w, region);
}

void CView::ValidateRect(const Rect* rect)
{
    if (!port_ || !rect)
        return;
    if (WindowPtr w = GetWindowFromPort(port_))
        ValidWindowRect(w, rect);
}

void CView::ValidateRegion(RgnHandle region)
{
    if (!port_ || !region)
        return;
    if (WindowPtr w = GetWindowFromPort(port_))
        ValidWindowRgn(w, region);
}

// The largest wish wins on each axis: 10 and -20 give 10. With no wish on an axis the delta stays
// at -32000, so callers must look at hasH and hasV before using it.
bool CView::GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv)
{
    bool anyH = false, anyV = false;
    SInt16 bestH = -32000, bestV = -32000;
    if (subviews_) {
        for (long i = subviews_->GetCount(); i >= 1; --i) {
            auto* view = static_cast<CView*>(subviews_->GetItem(i));
            bool h = false, v = false;
            SInt16 ch = 0, cv = 0;
            if (!view || !view->GetZoomDelta(&h, &ch, &v, &cv))
                continue;
            if (h) {
                anyH = true;
                bestH = std::max(bestH, ch);
            }
            if (v) {
                anyV = true;
                bestV = std::max(bestV, cv);
            }
        }
    }
    if (hasH)
        *hasH = anyH;
    if (hasV)
        *hasV = anyV;
    if (dh)
        *dh = bestH;
    if (dv)
        *dv = bestV;
    return anyH || anyV;
}

bool CView::IsTransparent() { return false; }
