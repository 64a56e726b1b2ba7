// The window manager's list, frames, visible regions and computed events.
#include "Platform/UI/Windows.h"
#include "Platform/UI/WindowModality.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/detail/QuickdrawState.h"
#include "Platform/UI/detail/RegionMath.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace Platform::detail;

namespace {

// Keeps a front-to-back list of windows and derives from it what each one covers, shows and must
// redraw. Geometry comes from a window's port rectangles. A change to that geometry or to the
// order is followed by recalcRegions, then by invalidation of the uncovered areas and redrawn
// frames, and refreshHighlight picks the active window when the front one may have changed.
// Nothing is posted to the event queue: activations wait in a list and updates are found by
// scanning update regions, both through sources that wm() registers. Side tables and event
// messages identify a window by its serial number, not by its pointer.
constexpr SInt16 kTitleBarHeight = 19;
constexpr SInt16 kGrowBoxSize = 15;

// A highlight change waiting to be delivered as an activate event. It holds the serial, so it can
// be matched and dropped without touching the window record.
struct PendingActivate {
    UInt32 serial;
    bool activate;
};

// The single shared state behind every call here. Entries keyed by serial must be erased in
// CloseWindow, before the window's serial is set to zero.
struct WindowManager {
    std::vector<WindowPtr> windows;  // front to back
    std::map<UInt32, WindowPtr> bySerial;
    std::map<UInt32, UInt32> modality;  // by serial, only the windows that have one
    std::map<UInt32, UInt32> sheetParents;  // a window-modal window's serial -> its parent's
    std::set<UInt32> hearingClicksOutside;  // by serial
    std::set<UInt32> leavingKeysQueued;     // by serial
    // Starts at 1 so that 0 can stand for no window in event messages.
    UInt32 nextSerial = 1;
    std::vector<PendingActivate> activates;
    // The port that frames are drawn through, since they lie outside the content a window's own
    // port covers. desktopPort() opens it on first use.
    GrafPort desktopPort{};
    bool desktopReady = false;
};

bool activateSource(EventMask mask, EventRecord* event, bool take);
bool updateSource(EventMask mask, EventRecord* event, bool take);

// Creates the state on first use and leaves it allocated for the life of the program. The reset
// hook is added only in that first call, while both event sources are set on each call.
// Activations are offered before queued events and updates after them, so drawing waits until
// pending input is handled.
WindowManager& wm()
{
    static WindowManager* manager = [] {
        auto* m = new WindowManager;
        Platform::AddResetHook(Platform::DisposeAllWindows);
        return m;
    }();
    // The sources are set again after every reset of the queue's owner.
    Platform::SetEventSource(Platform::EventSourceOrder::BeforeQueue, activateSource);
    Platform::SetEventSource(Platform::EventSourceOrder::AfterQueue, updateSource);
    return *manager;
}

// Only the three dialog box kinds lack a title bar; a procID not listed here gets one, and with it
// the taller structure rectangle.
bool hasTitleBar(const WindowRecord& w)
{
    switch (w.procID) {
    case dBoxProc: case plainDBox: case altDBoxProc: return false;
    default: return true;
    }
}

bool hasGrowBox(const WindowRecord& w)
{
    return w.procID == documentProc || w.procID == zoomDocProc || w.procID == floatGrowProc || w.procID == floatZoomGrowProc;
}

bool hasZoomBox(const WindowRecord& w)
{
    return w.procID == zoomDocProc || w.procID == zoomNoGrow || w.procID == floatZoomProc || w.procID == floatZoomGrowProc;
}

// Global content rectangle from the port.
Rect contentRect(const WindowRecord& w)
{
    // Subtracting the portBounds origin turns local coordinates into global ones. With portRect
    // {0, 0, 200, 400} and portBounds starting at top -100, left -50, the content is top 100, left
    // 50, bottom 300, right 450.
    const GrafPort& p = w.port;
    return Rect{SInt16(p.portRect.top - p.portBounds.top), SInt16(p.portRect.left - p.portBounds.left),
                SInt16(p.portRect.bottom - p.portBounds.top), SInt16(p.portRect.right - p.portBounds.left)};
}

// Content plus a one-pixel border, with the title bar replacing the top border. Content {100, 50,
// 300, 450} gives {81, 49, 301, 451} for a titled window. A collapsed window ends at its content's
// top, so just the title bar is left while the port keeps its full size.
Rect structureRect(const WindowRecord& w)
{
    Rect c = contentRect(w);
    Rect s{SInt16(c.top - 1), SInt16(c.left - 1), SInt16(c.bottom + 1), SInt16(c.right + 1)};
    if (hasTitleBar(w))
        s.top = SInt16(c.top - kTitleBarHeight);
    if (w.collapsed)
        s.bottom = SInt16(c.top);
    return s;
}

Rect titleBarRect(const WindowRecord& w)
{
    Rect s = structureRect(w);
    return Rect{s.top, s.left, SInt16(s.top + kTitleBarHeight), s.right};
}

// An 11 by 11 box in the title bar. With the bar's top at 81 and left at 49 it is {85, 57, 96,
// 68}; zoomRect mirrors it from the right edge. Drawing, hit testing and tracking all use these
// functions, so a changed box stays the same for all three.
Rect goAwayRect(const WindowRecord& w)
{
    Rect t = titleBarRect(w);
    return Rect{SInt16(t.top + 4), SInt16(t.left + 8), SInt16(t.top + 15), SInt16(t.left + 19)};
}

Rect zoomRect(const WindowRecord& w)
{
    Rect t = titleBarRect(w);
    return Rect{SInt16(t.top + 4), SInt16(t.right - 19), SInt16(t.top + 15), SInt16(t.right - 8)};
}

Rect growRect(const WindowRecord& w)
{
    Rect c = contentRect(w);
    return Rect{SInt16(c.bottom - kGrowBoxSize), SInt16(c.right - kGrowBoxSize), c.bottom, c.right};
}

// Top and left edges are inside, bottom and right are outside, so two rectangles that share an
// edge never both contain a point.
bool contains(const Rect& r, Point pt) { return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right; }

GrafPort& desktopPort()
{
    WindowManager& m = wm();
    if (!m.desktopReady) {
        // Opening a port makes it the current one, so the caller's port is put back; otherwise a
        // first frame drawing would redirect the program's own drawing.
        GrafPtr saved = QuickdrawState().current;
        OpenPort(&m.desktopPort);
        QuickdrawState().current = saved;
        m.desktopReady = true;
    }
    return m.desktopPort;
}

// Recomputes every window's structure, content and visible regions front to back.
void recalcRegions()
{
    WindowManager& m = wm();
    // Grows by each visible window's structure as the loop moves back. A window is reduced by
    // those in front of it before its own area is added, so it never hides itself.
    Rects covered;
    for (WindowPtr w : m.windows) {
        Rect s = structureRect(*w);
        Rect c = contentRect(*w);
        WriteRegion(w->strucRgn, Rects{s});
        WriteRegion(w->contRgn, w->collapsed ? Rects{} : Rects{c});
        Rects visible = w->visible && !w->collapsed ? CombineRects(Rects{c}, covered, RegionOp::Difference) : Rects{};
        // The visible region is kept in the port's local coordinates.
        WriteRegion(w->port.visRgn, OffsetRects(visible, w->port.portBounds.left, w->port.portBounds.top));
        if (w->visible)
            covered = CombineRects(covered, Rects{s}, RegionOp::Union);
    }
}

// Draws border, title bar and boxes through the shared desktop port, and leaves that port's clip
// and background colour as it found them for the next frame. Hidden windows are skipped, so
// callers may pass any window.
void drawFrame(WindowRecord& w)
{
    if (!w.visible)
        return;
    GrafPort& desk = desktopPort();
    GrafPtr saved = QuickdrawState().current;
    QuickdrawState().current = &desk;
    // The frame is drawn where the window is not covered by windows in front of it.
    Rects covered;
    for (WindowPtr other : wm().windows) {
        if (other == &w)
            break;
        if (other->visible)
            covered = CombineRects(covered, Rects{structureRect(*other)}, RegionOp::Union);
    }
    Rects frameArea = CombineRects(Rects{structureRect(w)}, covered, RegionOp::Difference);
    if (!w.collapsed)
        frameArea = CombineRects(frameArea, Rects{contentRect(w)}, RegionOp::Difference);
    WriteRegion(desk.clipRgn, frameArea);
    Rect s = structureRect(w);
    PenNormal();
    FrameRect(&s);
    if (hasTitleBar(w)) {
        Rect t = titleBarRect(w);
        RGBColor bar = w.hilited ? RGBColor{0xDDDD, 0xDDDD, 0xDDDD} : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
        RGBBackColor(&bar);
        // One pixel in on each side, so that the erase keeps the outline FrameRect has just drawn.
        InsetRect(&t, 1, 1);
        EraseRect(&t);
        RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBBackColor(&white);
        if (w.hilited && w.goAwayFlag) {
            Rect g = goAwayRect(w);
            FrameRect(&g);
        }
        if (w.hilited && hasZoomBox(w)) {
            Rect z = zoomRect(w);
            FrameRect(&z);
        }
        TextFont(systemFont);
        TextSize(12);
        TextFace(normal);
        SInt16 width = StringWidth(w.titleStr);
        // Centres the title between the frame's edges: from left 49 to right 451, a title 100 wide
        // starts at (49 + 451 - 100) / 2 = 200.
        MoveTo(SInt16((s.left + s.right - width) / 2), SInt16(s.top + 14));
        DrawString(w.titleStr);
    }
    SetRectRgn(desk.clipRgn, -32767, -32767, 32767, 32767);
    QuickdrawState().current = saved;
}

void drawAllFrames()
{
    for (WindowPtr w : wm().windows)
        drawFrame(*w);
}

// Adds a global area to the update regions of the windows it shows through to.
void invalidateGlobal(const Rects& area, WindowPtr except = nullptr)
{
    for (WindowPtr w : wm().windows) {
        if (w == except || !w->visible || w->collapsed)
            continue;
        Rects exposed = CombineRects(area, Rects{contentRect(*w)}, RegionOp::Intersect);
        if (!exposed.empty())
            WriteRegion(w->updateRgn, CombineRects(ReadRegion(w->updateRgn), exposed, RegionOp::Union));
    }
}

// At most one change waits for each window. If a window gains and then loses the front before the
// program asks for events, just the deactivation is delivered.
void queueActivate(WindowPtr w, bool activate)
{
    auto& list = wm().activates;
    // A newer change of the same window replaces an older one that was never delivered.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const PendingActivate& a) { return a.serial == w->serial; }), list.end());
    list.push_back(PendingActivate{w->serial, activate});
}

// The front visible window is the one that is highlighted and active.
void refreshHighlight()
{
    WindowPtr front = FrontWindow();
    for (WindowPtr w : wm().windows) {
        bool shouldHilite = w == front;
        if (bool(w->hilited) != shouldHilite) {
            w->hilited = shouldHilite;
            queueActivate(w, shouldHilite);
            drawFrame(*w);
        }
    }
}

// Answers with one pending activation if the mask allows it. Without take the entry stays in the
// list, so peeking at the event does not lose it.
bool activateSource(EventMask mask, EventRecord* event, bool take)
{
    if (!(mask & activMask))
        return false;
    auto& list = wm().activates;
    // Deactivations are delivered before activations, as the toolbox does.
    auto pick = std::find_if(list.begin(), list.end(), [](const PendingActivate& a) { return !a.activate; });
    if (pick == list.end())
        pick = list.begin();
    if (pick == list.end())
        return false;
    std::memset(event, 0, sizeof *event);
    event->what = activateEvt;
    event->message = pick->serial;
    event->when = TickCount();
    event->where = Platform::MouseLocation();
    event->modifiers = EventModifiers(Platform::CurrentModifiers() | (pick->activate ? activeFlag : 0));
    if (take)
        list.erase(pick);
    return true;
}

// Reports the frontmost showing window that has something to redraw. The event repeats until its
// update region is emptied, so a program that answers without BeginUpdate or a Valid call is given
// the same update again.
bool updateSource(EventMask mask, EventRecord* event, bool take)
{
    if (!(mask & updateMask))
        return false;
    (void)take;  // BeginUpdate empties the region, as on the toolbox
    for (WindowPtr w : wm().windows) {
        if (w->visible && !w->collapsed && !EmptyRgn(w->updateRgn)) {
            std::memset(event, 0, sizeof *event);
            event->what = updateEvt;
            event->message = w->serial;
            event->when = TickCount();
            event->where = Platform::MouseLocation();
            event->modifiers = Platform::CurrentModifiers();
            return true;
        }
    }
    return false;
}

WindowPtr liveOrNull(WindowPtr w) { return Platform::IsLiveWindow(w) ? w : nullptr; }

// The sheet attached to the window (shown or not), or null.
WindowPtr sheetOf(WindowPtr parent)
{
    if (!parent)
        return nullptr;
    // The table maps a sheet to its parent, so finding a parent's sheet means searching the
    // values. The serial is then turned back into a window.
    for (const auto& [sheetSerial, parentSerial] : wm().sheetParents) {
        if (parentSerial != parent->serial)
            continue;
        auto found = wm().bySerial.find(sheetSerial);
        if (found != wm().bySerial.end())
            return found->second;
    }
    return nullptr;
}

// A portKind of 1, set in NewWindow, marks a port that belongs to a window record. The cast
// depends on the port being at the very start of that record, so it must not be moved. Other ports
// give null, and the Inval and Valid calls then do nothing.
WindowPtr windowOfCurrentPort()
{
    GrafPtr p = QuickdrawState().current;
    return p && p->portKind == 1 ? reinterpret_cast<WindowPtr>(p) : nullptr;
}

// A null window, or one that is not in the list, puts the new one at the very back;
// kFirstWindowOfClass puts it in front of all. The caller must have removed the window from the
// list beforehand.
void insertBehind(WindowPtr w, WindowPtr behind)
{
    auto& list = wm().windows;
    if (behind == kFirstWindowOfClass) {
        list.insert(list.begin(), w);
        return;
    }
    auto it = std::find(list.begin(), list.end(), behind);
    list.insert(it == list.end() ? list.end() : it + 1, w);
}

}  // namespace

// Builds the record hidden, adds it to the list and only then shows it through ShowWindow, which
// accepts only live windows that are not yet visible. Caller's storage is overwritten with zeros
// and remains the caller's to free; with null storage the record is allocated here and
// DisposeWindow deletes it.
WindowPtr NewWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon)
{
    if (!boundsRect)
        return nullptr;
    WindowManager& m = wm();
    auto* w = storage ? static_cast<WindowRecord*>(storage) : new WindowRecord{};
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    // Set after the clearing above, which would otherwise wipe it.
    w->ownsStorage = storage == nullptr;
    w->port.portKind = 1;
    GrafPtr saved = QuickdrawState().current;
    InitPort(&w->port);
    QuickdrawState().current = saved;
    SInt16 width = SInt16(boundsRect->right - boundsRect->left), height = SInt16(boundsRect->bottom - boundsRect->top);
    w->port.portRect = Rect{0, 0, height, width};
    // The bounds' origin is stored negated, which makes local (0, 0) the content's top left
    // corner. Bounds starting at top 100, left 50 give a portBounds starting at -100, -50.
    w->port.portBounds = Rect{SInt16(-boundsRect->top), SInt16(-boundsRect->left), SInt16(-boundsRect->top + 768), SInt16(-boundsRect->left + 1024)};
    w->windowKind = userKind;
    w->procID = procID;
    w->goAwayFlag = goAwayFlag;
    w->attributes = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute;
    w->refCon = refCon;
    w->strucRgn = NewRgn();
    w->contRgn = NewRgn();
    w->updateRgn = NewRgn();
    if (title)
        std::memcpy(w->titleStr, title, std::size_t(title[0]) + 1);
    w->userState = *boundsRect;
    Rect screen = Platform::ScreenBounds();
    w->stdState = Rect{SInt16(screen.top + Platform::kMenuBarHeight + kTitleBarHeight + 3), SInt16(screen.left + 3), SInt16(screen.bottom - 3), SInt16(screen.right - 3)};
    w->serial = m.nextSerial++;
    m.bySerial[w->serial] = w;
    insertBehind(w, behind);
    // Needs the three regions to exist and the window to be in the list, so it comes after both.
    recalcRegions();
    if (visible)
        ShowWindow(w);
    return w;
}

WindowPtr NewCWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon)
{
    return NewWindow(storage, boundsRect, title, visible, procID, behind, goAwayFlag, refCon);
}

// Reads a window template stored with the high byte first and passes its fields to NewWindow. A
// missing or truncated resource gives null.
WindowPtr GetNewWindow(SInt16 windowID, void* storage, WindowPtr behind)
{
    Handle h = GetResource(FOUR_CHAR_CODE("WIND"), windowID);
    if (!h)
        return nullptr;
    Size size = GetHandleSize(h);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    // bounds 8, procID 2, visible 2, goAway 2, refCon 4, title.
    if (size < 19 || size < 19 + bytes[18]) {
        return nullptr;
    }
    auto word = [&](int at) { return SInt16((bytes[at] << 8) | bytes[at + 1]); };
    Rect bounds{word(0), word(2), word(4), word(6)};
    SInt32 refCon = SInt32((UInt32(bytes[14]) << 24) | (UInt32(bytes[15]) << 16) | (UInt32(bytes[16]) << 8) | bytes[17]);
    Str255 title;
    std::memcpy(title, bytes + 18, std::size_t(bytes[18]) + 1);
    return NewWindow(storage, &bounds, title, word(10) != 0, word(8), behind, word(12) != 0, refCon);
}

WindowPtr GetNewCWindow(SInt16 windowID, void* storage, WindowPtr behind) { return GetNewWindow(windowID, storage, behind); }

// Takes the window out of every table, releases its regions and port, and repaints what it
// covered. The record itself is not freed; DisposeWindow does that for records allocated here.
void CloseWindow(WindowPtr window)
{
    if (!Platform::IsLiveWindow(window))
        return;
    WindowManager& m = wm();
    bool wasVisible = window->visible;
    // Taken while the geometry is still intact, for the repaint after the port is closed.
    Rects uncovered{structureRect(*window)};
    m.windows.erase(std::find(m.windows.begin(), m.windows.end(), window));
    m.bySerial.erase(window->serial);
    m.modality.erase(window->serial);
    m.sheetParents.erase(window->serial);
    m.hearingClicksOutside.erase(window->serial);
    m.leavingKeysQueued.erase(window->serial);
    // A sheet outlives the parent that goes first: it stays where it is, modal to nothing.
    for (auto it = m.sheetParents.begin(); it != m.sheetParents.end();) {
        if (it->second == window->serial) {
            m.modality.erase(it->first);
            it = m.sheetParents.erase(it);
        } else {
            ++it;
        }
    }
    // Its events go with it.
    m.activates.erase(std::remove_if(m.activates.begin(), m.activates.end(), [&](const PendingActivate& a) { return a.serial == window->serial; }), m.activates.end());
    // The port is about to be closed, so it must not remain current for later drawing.
    if (QuickdrawState().current == &window->port)
        QuickdrawState().current = nullptr;
    DisposeRgn(window->strucRgn);
    DisposeRgn(window->contRgn);
    DisposeRgn(window->updateRgn);
    ClosePort(&window->port);
    window->serial = 0;
    // Runs after the window has left the list, so its disposed regions are not written again.
    recalcRegions();
    if (wasVisible) {
        invalidateGlobal(uncovered);
        drawAllFrames();
        refreshHighlight();
    }
}

void DisposeWindow(WindowPtr window)
{
    if (!Platform::IsLiveWindow(window))
        return;
    bool owns = window->ownsStorage;
    CloseWindow(window);
    if (owns)
        delete window;
}

// Shows the window at its present place in the list without bringing it forward; it becomes active
// only if it is now the frontmost visible one. Already visible windows are left alone, so no
// second full redraw is requested.
void ShowWindow(WindowPtr w)
{
    if (!liveOrNull(w) || w->visible)
        return;
    w->visible = true;
    recalcRegions();
    if (!w->collapsed)
        WriteRegion(w->updateRgn, Rects{contentRect(*w)});
    drawFrame(*w);
    refreshHighlight();
}

// The window keeps its place in the list, so showing it again puts it back between the same
// neighbours.
void HideWindow(WindowPtr w)
{
    if (!liveOrNull(w) || !w->visible)
        return;
    Rects uncovered{structureRect(*w)};
    w->visible = false;
    recalcRegions();
    invalidateGlobal(uncovered, w);
    drawAllFrames();
    refreshHighlight();
}

void ShowHide(WindowPtr w, Boolean showFlag) { showFlag ? ShowWindow(w) : HideWindow(w); }

// Changes the order and redraws this window, but leaves highlighting to the caller. SelectWindow
// and ShowSheetWindow make several moves and then refresh once, so a window that is in front only
// for a moment gets no activation.
void BringToFront(WindowPtr w)
{
    if (!liveOrNull(w))
        return;
    auto& list = wm().windows;
    // A live window means the list is not empty, so front() is valid here.
    if (list.front() == w)
        return;
    // What other windows covered of it must now be drawn.
    Rects coveredBefore;
    for (WindowPtr other : list) {
        if (other == w)
            break;
        if (other->visible)
            coveredBefore = CombineRects(coveredBefore, Rects{structureRect(*other)}, RegionOp::Union);
    }
    list.erase(std::find(list.begin(), list.end(), w));
    list.insert(list.begin(), w);
    recalcRegions();
    // Only the part of the content that was hidden needs drawing. If a window in front covered its
    // left 100 pixels, just that strip is added to the update region.
    Rects exposed = CombineRects(Rects{contentRect(*w)}, coveredBefore, RegionOp::Intersect);
    if (!exposed.empty() && w->visible)
        WriteRegion(w->updateRgn, CombineRects(ReadRegion(w->updateRgn), exposed, RegionOp::Union));
    drawFrame(*w);
}

void SelectWindow(WindowPtr w)
{
    if (!liveOrNull(w))
        return;
    BringToFront(w);
    // A window whose sheet is up comes forward with the sheet in front, which takes the keys.
    if (WindowPtr sheet = sheetOf(w); sheet && sheet->visible)
        BringToFront(sheet);
    refreshHighlight();
}

void SendBehind(WindowPtr w, WindowPtr behindWindow)
{
    if (!liveOrNull(w) || w == behindWindow)
        return;
    auto& list = wm().windows;
    Rects area{structureRect(*w)};
    list.erase(std::find(list.begin(), list.end(), w));
    // A null behindWindow sends the window to the back of the list.
    insertBehind(w, behindWindow ? behindWindow : nullptr);
    recalcRegions();
    invalidateGlobal(area, w);
    drawAllFrames();
    refreshHighlight();
}

// Changes only the look: no activate event is queued. The next refreshHighlight compares against
// this flag, and if the window's place disagrees with it, sets it back and queues an event then.
void HiliteWindow(WindowPtr w, Boolean fHilite)
{
    if (!liveOrNull(w) || bool(w->hilited) == bool(fHilite))
        return;
    w->hilited = fHilite;
    drawFrame(*w);
}

WindowPtr FrontWindow()
{
    for (WindowPtr w : wm().windows)
        if (w->visible)
            return w;
    return nullptr;
}

WindowPtr FrontNonFloatingWindow()
{
    for (WindowPtr w : wm().windows)
        if (w->visible && w->procID < floatProc)
            return w;
    return nullptr;
}

// Walks the whole list, hidden windows included; the last window, or one not in the list, gives
// null.
WindowPtr GetNextWindow(WindowPtr window)
{
    auto& list = wm().windows;
    auto it = std::find(list.begin(), list.end(), window);
    return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
}

WindowPtr GetWindowList() { return wm().windows.empty() ? nullptr : wm().windows.front(); }

// Tests the menu bar first, so a window lying under it cannot take the click, then windows from
// the front, stopping at the first whose structure holds the point. Close, zoom and grow boxes
// count only on a highlighted window; on another one the same spot answers as title bar or
// content.
WindowPartCode FindWindow(Point pt, WindowPtr* theWindow)
{
    if (theWindow)
        *theWindow = nullptr;
    Rect screen = Platform::ScreenBounds();
    if (pt.v >= screen.top && pt.v < screen.top + Platform::kMenuBarHeight)
        return inMenuBar;
    for (WindowPtr w : wm().windows) {
        if (!w->visible || !contains(structureRect(*w), pt))
            continue;
        if (theWindow)
            *theWindow = w;
        if (!w->collapsed && contains(contentRect(*w), pt)) {
            if (hasGrowBox(*w) && w->hilited && contains(growRect(*w), pt))
                return inGrow;
            return inContent;
        }
        if (hasTitleBar(*w) && contains(titleBarRect(*w), pt)) {
            if (w->hilited && w->goAwayFlag && contains(goAwayRect(*w), pt))
                return inGoAway;
            if (w->hilited && hasZoomBox(*w) && contains(zoomRect(*w), pt)) {
                Rect c = contentRect(*w);
                // A content rectangle equal to the standard state means the window is already
                // zoomed out, so the box leads back in. ZoomWindow expects this code.
                return EqualRect(&c, &w->stdState) ? inZoomIn : inZoomOut;
            }
            return inDrag;
        }
        return inContent;  // the border
    }
    return inDesk;
}

// Places the content's top left corner, not the frame's, at the global point. Only portBounds
// moves, so the program's local coordinates stay the same.
void MoveWindow(WindowPtr w, SInt16 hGlobal, SInt16 vGlobal, Boolean front)
{
    if (!liveOrNull(w))
        return;
    Rects before{structureRect(*w)};
    Rect c = contentRect(*w);
    SInt16 dh = SInt16(hGlobal - c.left), dv = SInt16(vGlobal - c.top);
    // Shifts against the movement, because global is local minus the portBounds origin. Moving the
    // content's left from 50 to 80 takes portBounds.left from -50 to -80.
    OffsetRect(&w->port.portBounds, SInt16(-dh), SInt16(-dv));
    recalcRegions();
    if (w->visible) {
        invalidateGlobal(before, w);
        // Our screen keeps no pixels of its own: the moved content is drawn again.
        WriteRegion(w->updateRgn, Rects{contentRect(*w)});
        drawAllFrames();
    }
    // Its sheet hangs from it wherever it goes.
    if (WindowPtr sheet = sheetOf(w)) {
        // The sheet is shifted by the same distance rather than placed anew, which keeps its
        // offset from the parent.
        const Rect sheetContent = contentRect(*sheet);
        MoveWindow(sheet, SInt16(sheetContent.left + dh), SInt16(sheetContent.top + dv), false);
    }
    if (front)
        SelectWindow(w);
}

// The top left corner stays and the right and bottom edges move. Zero or negative sizes are
// ignored. With fUpdate false the added content is not put in the update region, and the caller
// has to invalidate it itself.
void SizeWindow(WindowPtr w, SInt16 width, SInt16 height, Boolean fUpdate)
{
    if (!liveOrNull(w) || width <= 0 || height <= 0)
        return;
    Rects before{structureRect(*w)};
    w->port.portRect.right = SInt16(w->port.portRect.left + width);
    w->port.portRect.bottom = SInt16(w->port.portRect.top + height);
    recalcRegions();
    if (w->visible) {
        invalidateGlobal(before, w);
        if (fUpdate) {
            Rects grown = CombineRects(Rects{contentRect(*w)}, before, RegionOp::Difference);
            WriteRegion(w->updateRgn, CombineRects(ReadRegion(w->updateRgn), grown, RegionOp::Union));
        }
        drawAllFrames();
    }
}

// Follows the mouse until release and then moves the window once by the total distance. Holding
// the command key moves it without bringing it forward.
void DragWindow(WindowPtr w, Point startPt, const Rect* boundsRect)
{
    if (!liveOrNull(w))
        return;
    Point at = startPt;
    while (Platform::StillDownStep(&at)) {
    }
    Rect limit = boundsRect ? *boundsRect : Platform::ScreenBounds();
    if (!contains(limit, at))
        return;  // released outside the limit: the drag is cancelled, as on the toolbox
    Rect c = contentRect(*w);
    SInt16 dh = SInt16(at.h - startPt.h), dv = SInt16(at.v - startPt.v);
    if (dh || dv)
        MoveWindow(w, SInt16(c.left + dh), SInt16(c.top + dv), false);
    if (!(Platform::CurrentModifiers() & cmdKey))
        SelectWindow(w);
}

// Only computes the new size; the caller applies it with SizeWindow. Height is in the high 16 bits
// and width in the low 16. A 400 by 200 content dragged 30 right and 10 down gives 430 by 210,
// returned as 210 * 65536 + 430 = 13762990. Zero means no change.
long GrowWindow(WindowPtr w, Point startPt, const Rect* sizeRect)
{
    if (!liveOrNull(w))
        return 0;
    Point at = startPt;
    while (Platform::StillDownStep(&at)) {
    }
    Rect c = contentRect(*w);
    int width = c.right - c.left + (at.h - startPt.h);
    int height = c.bottom - c.top + (at.v - startPt.v);
    if (sizeRect) {
        // sizeRect holds minimum (top/left) and maximum (bottom/right) sizes.
        width = std::clamp<int>(width, sizeRect->left, std::max(sizeRect->left, sizeRect->right));
        height = std::clamp<int>(height, sizeRect->top, std::max(sizeRect->top, sizeRect->bottom));
    }
    if (width == c.right - c.left && height == c.bottom - c.top)
        return 0;
    return (long(height) << 16) | long(width);
}

// True only when the button is released inside the box, so a person can cancel by sliding off it.
// Codes other than inGoAway and inGrow track the zoom box.
Boolean TrackBox(WindowPtr w, Point thePt, WindowPartCode partCode)
{
    if (!liveOrNull(w))
        return false;
    Rect box = partCode == inGoAway ? goAwayRect(*w) : partCode == inGrow ? growRect(*w) : zoomRect(*w);
    Point at = thePt;
    while (Platform::StillDownStep(&at)) {
    }
    return contains(box, at);
}

Boolean TrackGoAway(WindowPtr w, Point thePt) { return TrackBox(w, thePt, inGoAway); }

void ZoomWindow(WindowPtr w, WindowPartCode partCode, Boolean front)
{
    if (!liveOrNull(w))
        return;
    Rect current = contentRect(*w);
    Rect target = partCode == inZoomOut ? w->stdState : w->userState;
    // Zooming out remembers the present rectangle, so a later zoom in returns to where the person
    // had the window. Before the first zoom the user state is the rectangle the window was created
    // with.
    if (partCode == inZoomOut)
        w->userState = current;
    MoveWindow(w, target.left, target.top, false);
    SizeWindow(w, SInt16(target.right - target.left), SInt16(target.bottom - target.top), true);
    // Replaces the update region with the whole content, as the new size may need a different
    // layout and not just the added area.
    WriteRegion(w->updateRgn, Rects{contentRect(*w)});
    if (front)
        SelectWindow(w);
}

// The port's size is untouched, so expanding restores the same content. Its visible region was
// empty while collapsed, hence the full redraw on expanding; collapsing instead exposes the
// windows behind.
OSStatus CollapseWindow(WindowPtr w, Boolean collapse)
{
    if (!liveOrNull(w))
        return paramErr;
    if (bool(w->collapsed) == bool(collapse))
        return noErr;
    Rects before{structureRect(*w)};
    w->collapsed = collapse;
    recalcRegions();
    if (w->visible) {
        invalidateGlobal(before, w);
        if (!collapse)
            WriteRegion(w->updateRgn, Rects{contentRect(*w)});
        drawAllFrames();
    }
    return noErr;
}

Boolean IsWindowCollapsed(WindowPtr w) { return liveOrNull(w) && w->collapsed; }

// Checks everything before changing anything: an unknown bit, or one both set and cleared, refuses
// the whole call.
OSStatus ChangeWindowAttributes(WindowPtr w, UInt32 setTheseAttributes, UInt32 clearTheseAttributes)
{
    constexpr UInt32 known = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute;
    if (!liveOrNull(w) || ((setTheseAttributes | clearTheseAttributes) & ~known) != 0 ||
        (setTheseAttributes & clearTheseAttributes) != 0)
        return paramErr;
    w->attributes = (w->attributes | setTheseAttributes) & ~clearTheseAttributes;
    return noErr;
}

OSStatus GetWindowAttributes(WindowPtr w, UInt32* attributes)
{
    if (!liveOrNull(w) || !attributes)
        return paramErr;
    *attributes = w->attributes;
    return noErr;
}

void DrawGrowIcon(WindowPtr w)
{
    if (!liveOrNull(w) || !hasGrowBox(*w) || !w->visible)
        return;
    GrafPtr saved = QuickdrawState().current;
    QuickdrawState().current = &w->port;
    Rect c = contentRect(*w);
    Rect g = growRect(*w);
    // growRect is global but drawing in the window's port is local. For content {100, 50, 300,
    // 450} the box {285, 435, 300, 450} becomes {185, 385, 200, 400}.
    OffsetRect(&g, SInt16(-c.left + w->port.portRect.left), SInt16(-c.top + w->port.portRect.top));
    FrameRect(&g);
    QuickdrawState().current = saved;
}

void SetWTitle(WindowPtr w, ConstStr255Param title)
{
    if (!liveOrNull(w))
        return;
    w->titleStr[0] = 0;
    if (title)
        std::memcpy(w->titleStr, title, std::size_t(title[0]) + 1);
    drawFrame(*w);
}

// The buffer must have room for a full Str255. It is set to an empty string first, so a window
// that is not live still gives a valid title.
void GetWTitle(WindowPtr w, Str255 title)
{
    if (!title)
        return;
    title[0] = 0;
    if (liveOrNull(w))
        std::memcpy(title, w->titleStr, std::size_t(w->titleStr[0]) + 1);
}

void SetWRefCon(WindowPtr w, SInt32 data)
{
    if (liveOrNull(w))
        w->refCon = data;
}
SInt32 GetWRefCon(WindowPtr w) { return liveOrNull(w) ? w->refCon : 0; }
SInt16 GetWindowKind(WindowPtr w) { return liveOrNull(w) ? w->windowKind : 0; }
void SetWindowKind(WindowPtr w, SInt16 kind)
{
    if (liveOrNull(w))
        w->windowKind = kind;
}

// Records the state without moving, showing or reordering the window. Leaving window-modality also
// drops the parent link, so the two tables agree. The parent is checked before either table is
// written, so a refused call leaves the earlier state.
OSStatus SetWindowModality(WindowPtr w, UInt32 modality, WindowPtr parent)
{
    if (!liveOrNull(w))
        return paramErr;
    WindowManager& m = wm();
    if (modality == kWindowModalityNone) {
        m.modality.erase(w->serial);
        m.sheetParents.erase(w->serial);
    } else if (modality == kWindowModalityAppModal) {
        m.modality[w->serial] = modality;
        m.sheetParents.erase(w->serial);
    } else if (modality == kWindowModalityWindowModal) {
        if (!liveOrNull(parent) || parent == w)
            return paramErr;
        m.modality[w->serial] = modality;
        m.sheetParents[w->serial] = parent->serial;
    } else {
        return paramErr;
    }
    return noErr;
}

// Either result pointer may be null. The parent is cleared even when the call fails, while
// modality is left untouched then.
OSStatus GetWindowModality(WindowPtr w, UInt32* modality, WindowPtr* parent)
{
    if (parent)
        *parent = nullptr;
    if (!liveOrNull(w))
        return paramErr;
    if (modality) {
        auto it = wm().modality.find(w->serial);
        *modality = it == wm().modality.end() ? kWindowModalityNone : it->second;
    }
    if (parent) {
        auto it = wm().sheetParents.find(w->serial);
        if (it != wm().sheetParents.end()) {
            auto found = wm().bySerial.find(it->second);
            *parent = found == wm().bySerial.end() ? nullptr : found->second;
        }
    }
    return noErr;
}

// Membership in the set is the whole setting, so repeating a call changes nothing.
OSStatus SetWindowHearsClicksOutside(WindowPtr w, bool hears)
{
    if (!liveOrNull(w))
        return paramErr;
    if (hears)
        wm().hearingClicksOutside.insert(w->serial);
    else
        wm().hearingClicksOutside.erase(w->serial);
    return noErr;
}

bool WindowHearsClicksOutside(WindowPtr w) { return liveOrNull(w) && wm().hearingClicksOutside.count(w->serial) != 0; }

OSStatus SetWindowLeavesKeysQueued(WindowPtr w, bool leaves)
{
    if (!liveOrNull(w))
        return paramErr;
    if (leaves)
        wm().leavingKeysQueued.insert(w->serial);
    else
        wm().leavingKeysQueued.erase(w->serial);
    return noErr;
}

bool WindowLeavesKeysQueued(WindowPtr w) { return liveOrNull(w) && wm().leavingKeysQueued.count(w->serial) != 0; }

OSStatus ShowSheetWindow(WindowPtr sheet, WindowPtr parent)
{
    if (!liveOrNull(sheet) || !liveOrNull(parent) || sheet == parent)
        return paramErr;
    WindowManager& m = wm();
    // The first test refuses a parent that is itself a sheet, the second a sheet that has one
    // attached, so sheets do not nest. Showing the same sheet again on its parent passes the next
    // test and places it anew.
    if (m.sheetParents.count(parent->serial) != 0 || sheetOf(sheet) != nullptr)
        return paramErr;
    if (WindowPtr current = sheetOf(parent); current && current != sheet)
        return paramErr;
    (void)SetWindowModality(sheet, kWindowModalityWindowModal, parent);
    const Rect parentContent = contentRect(*parent);
    const Rect sheetContent = contentRect(*sheet);
    const int width = sheetContent.right - sheetContent.left;
    // With parent content from 50 to 450 and a sheet 300 wide, left is 50 + (400 - 300) / 2 = 100.
    // A sheet 500 wide starts at 0 and overhangs both sides equally.
    const int left = parentContent.left + (parentContent.right - parentContent.left - width) / 2;
    MoveWindow(sheet, SInt16(left), parentContent.top, false);
    ShowWindow(sheet);
    // The parent goes first and the sheet second, which leaves the sheet directly in front of it
    // with no other window between them.
    BringToFront(parent);
    BringToFront(sheet);
    refreshHighlight();
    return noErr;
}

// The window stays live and hidden after this, so it can be shown as a sheet again or disposed of
// by its owner.
OSStatus HideSheetWindow(WindowPtr sheet)
{
    if (!liveOrNull(sheet) || wm().sheetParents.count(sheet->serial) == 0)
        return paramErr;
    HideWindow(sheet);
    (void)SetWindowModality(sheet, kWindowModalityNone, nullptr);
    return noErr;
}

WindowPtr GetSheetOfWindow(WindowPtr parent) { return sheetOf(liveOrNull(parent)); }

// An attached sheet that is hidden does not block its parent.
bool IsWindowBlockedBySheet(WindowPtr window)
{
    WindowPtr sheet = GetSheetOfWindow(window);
    return sheet && sheet->visible;
}

Boolean IsWindowVisible(WindowPtr w) { return liveOrNull(w) && w->visible; }
Boolean IsWindowHilited(WindowPtr w) { return liveOrNull(w) && w->hilited; }
CGrafPtr GetWindowPort(WindowPtr w) { return w ? &w->port : nullptr; }
WindowPtr GetWindowFromPort(CGrafPtr port) { return port && port->portKind == 1 ? reinterpret_cast<WindowPtr>(port) : nullptr; }
// Gives the port's local rectangle; GetWindowBounds answers in global coordinates.
Rect* GetWindowPortBounds(WindowPtr w, Rect* bounds)
{
    if (bounds && w)
        *bounds = w->port.portRect;
    return bounds;
}

OSStatus GetWindowBounds(WindowPtr w, WindowRegionCode code, Rect* globalBounds)
{
    if (!liveOrNull(w) || !globalBounds)
        return paramErr;
    *globalBounds = code == kWindowStructureRgn ? structureRect(*w) : code == kWindowTitleBarRgn ? titleBarRect(*w) : contentRect(*w);
    return noErr;
}

// Fills the caller's region with a copy in global coordinates, so changing it does not affect the
// window.
OSStatus GetWindowRegion(WindowPtr w, WindowRegionCode code, RgnHandle region)
{
    if (!liveOrNull(w) || !region)
        return paramErr;
    switch (code) {
    case kWindowStructureRgn: CopyRgn(w->strucRgn, region); break;
    case kWindowContentRgn: CopyRgn(w->contRgn, region); break;
    case kWindowUpdateRgn: CopyRgn(w->updateRgn, region); break;
    case kWindowTitleBarRgn: case kWindowDragRgn: { Rect t = titleBarRect(*w); RectRgn(region, &t); break; }
    case kWindowCloseBoxRgn: { Rect g = goAwayRect(*w); RectRgn(region, &g); break; }
    case kWindowZoomBoxRgn: { Rect z = zoomRect(*w); RectRgn(region, &z); break; }
    case kWindowGrowRgn: { Rect g = growRect(*w); RectRgn(region, &g); break; }
    default: return paramErr;
    }
    return noErr;
}

void SetWindowStandardState(WindowPtr w, const Rect* r)
{
    if (liveOrNull(w) && r)
        w->stdState = *r;
}
void SetWindowUserState(WindowPtr w, const Rect* r)
{
    if (liveOrNull(w) && r)
        w->userState = *r;
}
Rect* GetWindowStandardState(WindowPtr w, Rect* r)
{
    if (liveOrNull(w) && r)
        *r = w->stdState;
    return r;
}
Rect* GetWindowUserState(WindowPtr w, Rect* r)
{
    if (liveOrNull(w) && r)
        *r = w->userState;
    return r;
}

namespace {

// The inverse of the shift in BeginUpdate. With portBounds starting at top -100, left -50, local
// (0, 0) becomes top 100, left 50. Update regions are kept in global coordinates, while callers
// invalidate in local ones.
Rects localToGlobal(const WindowRecord& w, const Rects& local)
{
    return OffsetRects(local, SInt16(-w.port.portBounds.left), SInt16(-w.port.portBounds.top));
}

// Clipped to the content, so an oversized rectangle cannot ask for drawing outside the window.
// removeUpdate needs no such clip, since subtracting can only shrink the region.
void addUpdate(WindowPtr w, const Rects& local)
{
    if (!liveOrNull(w))
        return;
    Rects area = CombineRects(localToGlobal(*w, local), Rects{contentRect(*w)}, RegionOp::Intersect);
    WriteRegion(w->updateRgn, CombineRects(ReadRegion(w->updateRgn), area, RegionOp::Union));
}

void removeUpdate(WindowPtr w, const Rects& local)
{
    if (!liveOrNull(w))
        return;
    WriteRegion(w->updateRgn, CombineRects(ReadRegion(w->updateRgn), localToGlobal(*w, local), RegionOp::Difference));
}

}  // namespace

void InvalRect(const Rect* badRect)
{
    if (badRect)
        addUpdate(windowOfCurrentPort(), Rects{*badRect});
}
void InvalRgn(RgnHandle badRgn) { addUpdate(windowOfCurrentPort(), ReadRegion(badRgn)); }
void ValidRect(const Rect* goodRect)
{
    if (goodRect)
        removeUpdate(windowOfCurrentPort(), Rects{*goodRect});
}
void ValidRgn(RgnHandle goodRgn) { removeUpdate(windowOfCurrentPort(), ReadRegion(goodRgn)); }
OSStatus InvalWindowRect(WindowPtr w, const Rect* bounds)
{
    if (!liveOrNull(w) || !bounds)
        return paramErr;
    addUpdate(w, Rects{*bounds});
    return noErr;
}
OSStatus InvalWindowRgn(WindowPtr w, RgnHandle region)
{
    if (!liveOrNull(w))
        return paramErr;
    addUpdate(w, ReadRegion(region));
    return noErr;
}
OSStatus ValidWindowRect(WindowPtr w, const Rect* bounds)
{
    if (!liveOrNull(w) || !bounds)
        return paramErr;
    removeUpdate(w, Rects{*bounds});
    return noErr;
}

OSStatus ValidWindowRgn(WindowPtr w, RgnHandle region)
{
    if (!liveOrNull(w))
        return paramErr;
    removeUpdate(w, ReadRegion(region));
    return noErr;
}

// Pair with EndUpdate. Between the two, the visible region is narrowed to the part that needs
// drawing, so the program may draw its whole content. Areas invalidated meanwhile go into the
// emptied region and bring a new update event.
void BeginUpdate(WindowPtr w)
{
    if (!liveOrNull(w))
        return;
    // Drawing is limited to what needs it; the update region is emptied.
    Rects update = OffsetRects(ReadRegion(w->updateRgn), w->port.portBounds.left, w->port.portBounds.top);
    WriteRegion(w->port.visRgn, CombineRects(ReadRegion(w->port.visRgn), update, RegionOp::Intersect));
    WriteRegion(w->updateRgn, {});
}

// Rebuilding the regions gives the window back the full visible area that BeginUpdate narrowed.
// Without it later drawing would stay clipped to the old update.
void EndUpdate(WindowPtr w)
{
    if (liveOrNull(w))
        recalcRegions();
}

UInt32 GetWindowEventMessage(WindowPtr w) { return liveOrNull(w) ? w->serial : 0; }

// Null for 0 and for a window closed since the event was made, so callers must check the answer.
WindowPtr GetWindowFromEventMessage(UInt32 message)
{
    auto& map = wm().bySerial;
    auto it = map.find(message);
    return it == map.end() ? nullptr : it->second;
}

namespace Platform {

// Compares the pointer with the list without reading through it, so a pointer to a deleted window
// can be tested. Calls here use it before they touch a record.
bool IsLiveWindow(WindowPtr w)
{
    if (!w)
        return false;
    for (WindowPtr live : wm().windows)
        if (live == w)
            return true;
    return false;
}

void DisposeAllWindows()
{
    WindowManager& m = wm();
    // Each disposal takes the front window out of the list, which ends the loop.
    while (!m.windows.empty())
        DisposeWindow(m.windows.front());
    // Serial numbers keep counting, so a stale message never names a new window.
    m.activates.clear();
}

}  // namespace Platform
