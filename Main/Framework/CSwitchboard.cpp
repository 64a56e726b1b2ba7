#include "Main/Framework/CSwitchboard.h"

#include "Main/Framework/CAppleEvent.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CView.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/HorizontalWheel.h"
#include "Platform/UI/EventTargets.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Events.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Windows.h"
#include "Platform/WheelEvents.h"

#include <cstdlib>
#include <cstring>

namespace {

// Function keys that stand for the edit commands.
struct FunctionKey {
    std::uint8_t keyCode;
    long command;
};
constexpr FunctionKey kFunctionKeys[] = {{122, 16}, {120, 18}, {99, 19}, {118, 20}};

// A framework window the event names, only while the object lives.
CWindow* windowObjectOf(WindowPtr window)
{
    CWindow* w = FindWindowObject(window);
    return w && std::strcmp(w->GetClassTag(), "CWindow") == 0 ? w : nullptr;
}

CWindow* windowOf(const EventRecord* event) { return windowObjectOf(GetWindowFromEventMessage(event->message)); }

// An alert's loop hands the updates of the windows behind it here: a window changed just before
// its message came (a table compared again, a read removed) is drawn as it is now, not left
// showing the old picture beside the new where the message did not cover it.
void drawWindowUnderModal(WindowPtr window)
{
    if (CWindow* w = windowObjectOf(window))
        w->Update();
}

FourCharCode code(const char* c) { return (UInt32(UInt8(c[0])) << 24) | (UInt32(UInt8(c[1])) << 16) | (UInt32(UInt8(c[2])) << 8) | UInt8(c[3]); }

struct HandlerFamily {
    const char* eventClass;
    const char* eventID;
    AEEventHandlerUPP handler;
};
constexpr HandlerFamily kHandlers[] = {
    {"aevt", "oapp", HandleApplicationEvent}, {"aevt", "odoc", HandleApplicationEvent}, {"aevt", "quit", HandleApplicationEvent},
    {"aevt", "rec1", HandleApplicationEvent}, {"aevt", "rec0", HandleApplicationEvent}, {"aevt", "pdoc", HandleObjectEventNoResult},
    {"core", "clon", HandleObjectEvent},      {"core", "cnte", HandleObjectEvent},      {"core", "getd", HandleObjectEvent},
    {"core", "dsiz", HandleObjectEvent},      {"core", "move", HandleObjectEvent},      {"core", "setd", HandleObjectEvent},
    {"core", "clos", HandleObjectEventNoResult}, {"core", "delo", HandleObjectEventNoResult}, {"core", "save", HandleObjectEventNoResult},
    {"core", "crel", HandleCreateElementEvent}, {"core", "doex", HandleApplicationEvent}, {"misc", "begi", HandleApplicationEvent},
    {"misc", "dosc", HandleApplicationEvent}, {"misc", "endt", HandleApplicationEvent}, {"misc", "isun", HandleApplicationEvent},
    {"misc", "ttrm", HandleApplicationEvent}, {"misc", "rvrt", HandleObjectEventNoResult}, {"misc", "copy", HandleEditEvent},
    {"misc", "cut ", HandleEditEvent},        {"misc", "past", HandleEditEvent},        {"misc", "redo", HandleEditEvent},
    {"misc", "undo", HandleEditEvent},        {"ascr", "gdte", HandleApplicationEvent},
};

}  // namespace

CSwitchboard::CSwitchboard()
{
    cursorRegion_ = NewRgn();
    if (!cursorRegion_)
        throw CException(-108);
    Platform::SetModalUpdateDrawer(drawWindowUnderModal);
}

CSwitchboard::~CSwitchboard()
{
    Platform::SetModalUpdateDrawer(nullptr);
    DisposeRgn(cursorRegion_);
}

void CSwitchboard::InitAppleEvents()
{
    if (!(gSystemFeatures.flags & kFeatureAppleEvents))
        return;
    AEObjectInit();
    AESetInteractionAllowed(2);  // interaction with every application
    InstallEventHandlers();
    InstallObjectAccessors();
    InstallObjectCallbacks();
    InstallMoreHandlers();
}

void CSwitchboard::InstallEventHandlers()
{
    for (const HandlerFamily& h : kHandlers)
        InstallEventHandler(long(code(h.eventClass)), long(code(h.eventID)), h.handler);
}

void CSwitchboard::InstallObjectAccessors() { InstallObjectAccessor(long(typeWildCard), long(typeWildCard), AccessElement); }

void CSwitchboard::InstallObjectCallbacks()
{
    if (OSErr err = AESetObjectCallbacks(CompareObjects, CountObjects, nullptr, GetMarkTokenCallback, MarkCallback, AdjustMarksCallback, GetErrorDescriptor))
        throw CException(err);
}

void CSwitchboard::InstallObjectAccessor(long desiredClass, long containerType, OSLAccessorUPP accessor)
{
    if (OSErr err = AEInstallObjectAccessor(DescType(desiredClass), DescType(containerType), accessor, 0, false))
        throw CException(err);
}

void CSwitchboard::InstallEventHandler(long eventClass, long eventID, AEEventHandlerUPP handler)
{
    if (OSErr err = AEInstallEventHandler(AEEventClass(eventClass), AEEventID(eventID), handler, 0, false))
        throw CException(err);
}

void CSwitchboard::adjustCursor(Point globalMouse)
{
    if (gDesktop) {
        gDesktop->Prepare();
        gDesktop->DispatchCursor(globalMouse, cursorRegion_);
    }
}

void CSwitchboard::ProcessEvent()
{
    adjustCursor(Platform::MouseLocation());
    EventRecord event{};
    if (GetNextEvent(&event))
        RouteEvent(&event);
    else
        DoIdle(&event);
}

bool CSwitchboard::GetNextEvent(EventRecord* event)
{
    return WaitNextEvent(everyEvent, event, std::uint32_t(std::max(0L, gSleepTime)), cursorRegion_);
}

namespace {

HorizontalWheelHandler gHorizontalWheelHandler = nullptr;

// The front window's director hears the movement (a window's next handler is its director).
void HorizontalWheel(const EventRecord* event)
{
    const int notches = HorizontalWheelNotches(event->message);
    CWindow* front = gDesktop ? gDesktop->GetTopWindow() : nullptr;
    CDirector* director = front ? dynamic_cast<CDirector*>(front->GetNextHandler()) : nullptr;
    if (notches != 0 && director && gHorizontalWheelHandler)
        gHorizontalWheelHandler(*director, notches);
}

} // namespace

void CSwitchboard::DoCommandEvent(EventRecord* event)
{
    PlatformEvent command;
    command.eventClass = kEventClassCommand;
    command.kind = kEventCommandProcess;
    command.commandID = CommandOfEventMessage(event->message);
    command.where = event->where;
    command.modifiers = event->modifiers;
    if (command.commandID != 0)
        (void)SendEventToEventTarget(command, EventTarget::Application);
}

void CSwitchboard::DoWheel(EventRecord* event)
{
    const bool horizontal = ((event->message >> 24) & 0xFF) == horizontalWheelMessage;
    PlatformEvent wheel;
    wheel.eventClass = kEventClassMouse;
    wheel.kind = kEventMouseWheelMoved;
    wheel.wheelAxis = horizontal ? kEventMouseWheelAxisX : kEventMouseWheelAxisY;
    wheel.wheelDelta = WheelNotches(event->message);
    wheel.where = event->where;
    wheel.modifiers = event->modifiers;
    if (SendEventToEventTarget(wheel, EventTarget::Application) != eventNotHandledErr)
        return;
    if (horizontal) {
        HorizontalWheel(event);
        return;
    }
    // Untaken, the vertical wheel is the scroll bars' arrow keys, a key a notch.
    const int notches = WheelNotches(event->message);
    for (int i = 0; i < std::abs(notches); ++i) {
        EventRecord key = *event;
        key.what = keyDown;
        key.message = notches > 0 ? (126u << 8) | 0x1E : (125u << 8) | 0x1F;
        OnKey(&key);
    }
}

HorizontalWheelHandler InstallHorizontalWheelHandler(HorizontalWheelHandler handler)
{
    HorizontalWheelHandler previous = gHorizontalWheelHandler;
    gHorizontalWheelHandler = handler;
    return previous;
}

HorizontalWheelHandler TheHorizontalWheelHandler() { return gHorizontalWheelHandler; }

void CSwitchboard::RouteEvent(EventRecord* event)
{
    switch (event->what) {
    case mouseDown: DoMouseDown(event); break;
    case mouseUp: DoMouseUp(event); break;
    case keyDown:
    case keyUp:
    case autoKey: OnKey(event); break;
    case updateEvt: DoUpdate(event); break;
    case diskEvt: DoDiskEvent(event); break;
    case activateEvt:
        if (event->modifiers & activeFlag)
            DoActivate(event);
        else
            DoDeactivate(event);
        break;
    case osEvt: {
        unsigned kind = (event->message >> 24) & 0xFF;
        if (kind == suspendResumeMessage)
            (event->message & resumeFlag) ? DoResume(event) : DoSuspend(event);
        else if (kind == mouseMovedMessage)
            DoIdle(event);
        else if (kind == horizontalWheelMessage || kind == verticalWheelMessage)
            DoWheel(event);
        else if (kind == commandEventMessage)
            DoCommandEvent(event);
        break;
    }
    case kHighLevelEvent: DoHighLevelEvent(event); break;
    default: DoOtherEvent(event); break;
    }
}

bool CSwitchboard::continuesRunThatOpened(const EventRecord* event) const
{
    // The same measure of time and place as a run of clicks on one spot of the desktop.
    if (!runThatOpened_.open || UInt32(event->when - runThatOpened_.lastRelease) >= GetDblTime()
        || std::abs(event->where.h - runThatOpened_.where.h) >= 5 || std::abs(event->where.v - runThatOpened_.where.v) >= 5)
        return false;
    // Only a press that lands on another window than the run's own was aimed at what the new
    // window now covers; one in the run's own window (the new one already closed again) is
    // that window's, as a quick double-click to open it once more is.
    WindowPtr under = nullptr;
    (void)FindWindow(event->where, &under);
    return under != runThatOpened_.window;
}

void CSwitchboard::DoMouseDown(EventRecord* event)
{
    adjustCursor(event->where);
    Platform::TakeTrackedMouseUp(nullptr);  // one left over from a tracking loop of no click
    // A quick third click on a row whose double-click opened its editor was made before the
    // editor was there; handed on, it would select whatever of the editor lies under it. Each
    // such press keeps the run going, as the click counter would count it on.
    if (continuesRunThatOpened(event)) {
        runThatOpened_.pressTaken = true;
        runThatOpened_.lastRelease = event->when;
        return;
    }
    runThatOpened_ = RunThatOpened{};
    const Point globalWhere = event->where;  // the desktop hands the window a local point
    WindowPtr pressedIn = nullptr;  // before the press: what it opens may come up under it
    (void)FindWindow(globalWhere, &pressedIn);
    (void)TakeClickOpenedWindow();  // said outside a press (a key, a command), it is no run's
    if (gDesktop)
        gDesktop->DispatchClick(event);
    if (TakeClickOpenedWindow())
        runThatOpened_ = RunThatOpened{true, globalWhere, event->when, false, pressedIn};
    gLastMouseDown = *event;
    // A view that tracked the mouse took the mouse-up from the queue itself; the next click is
    // timed from it, or a double-click on such a view would never count 2.
    EventRecord tracked;
    if (Platform::TakeTrackedMouseUp(&tracked)) {
        gLastMouseUp = tracked;
        if (runThatOpened_.open)
            runThatOpened_.lastRelease = tracked.when;
    }
}

void CSwitchboard::DoMouseUp(EventRecord* event)
{
    if (runThatOpened_.open)
        runThatOpened_.lastRelease = event->when;
    if (runThatOpened_.pressTaken) {
        runThatOpened_.pressTaken = false;
        return;
    }
    if (gLastViewHit)
        gLastViewHit->HandleMouseUp(event);
    gLastMouseUp = *event;
}

void CSwitchboard::OnKey(EventRecord* event)
{
    // A key is a new act of the person's: the clicks before it are no run any more.
    if (event->what == keyDown)
        runThatOpened_.open = false;
    if (!gTarget)
        return;
    char c = char(event->message & charCodeMask);
    auto keyCode = std::uint8_t((event->message & keyCodeMask) >> 8);
    if (event->what == autoKey) {
        gTarget->HandleAutoKey(c, keyCode, event);
        return;
    }
    if (event->what == keyUp) {
        gTarget->HandleKeyUp(c, keyCode, event);
        return;
    }
    if (event->modifiers & cmdKey) {
        if (gBartender)
            gBartender->PrepareMenusForUpdate();
        long chosen = MenuKeyFor(event);
        if (chosen < 0x10000 || !gBartender) {
            gTarget->HandleKeyDown(c, keyCode, event);
            return;
        }
        const long command = gBartender->GetCommandForItem(short(chosen >> 16), short(chosen & 0xFFFF));
        if (gApplication)
            gApplication->NoteMenuCommand(command);
        gTarget->HandleCommand(command);
        HiliteMenu(0);
        return;
    }
    for (const FunctionKey& f : kFunctionKeys) {
        if (f.keyCode != keyCode)
            continue;
        if (!gBartender)
            return;
        gBartender->PrepareMenusForUpdate();
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(f.command, &menuID, &menu, &item);
        // A disabled command drops the key without a beep.
        if (menu && item > 0 && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, MenuItemIndex(item))) {
            HiliteMenu(menuID);
            gTarget->HandleCommand(f.command);
            HiliteMenu(0);
        }
        return;
    }
    gTarget->HandleKeyDown(c, keyCode, event);
}

void CSwitchboard::DoUpdate(EventRecord* event)
{
    if (CWindow* w = windowOf(event))
        w->Update();
}

void CSwitchboard::DoActivate(EventRecord* event)
{
    if (gInBackground) {
        // The application comes back to the front before any window does.
        if (gApplication)
            gApplication->Resume();
        return;
    }
    CWindow* w = windowOf(event);
    if (!w)
        return;
    // Brought forward by the window manager (a click on its frame, the task bar), the window is in
    // front of the platform's list before the desktop knows: the desktop takes it as its top window
    // here, so that the old top window is deactivated, not activated again as a modal one would be,
    // where it would take the keys from this one.
    if (gDesktop && !w->IsFloating() && gDesktop->GetTopWindow() != w && FrontNonFloatingWindow() == w->GetMacWindow()) {
        gDesktop->SelectWindow(w);
        if (w->IsActive())
            return;
    }
    w->Activate();
}

void CSwitchboard::DoDeactivate(EventRecord* event)
{
    if (CWindow* w = windowOf(event))
        w->Deactivate();
}

void CSwitchboard::DoSuspend(EventRecord*)
{
    if (gApplication)
        gApplication->Suspend();
}

void CSwitchboard::DoResume(EventRecord*)
{
    if (gApplication)
        gApplication->Resume();
}

void CSwitchboard::DoIdle(EventRecord*)
{
    if (gApplication)
        gApplication->IdleAndSleepTime();
}

void CSwitchboard::DoHighLevelEvent(EventRecord* event)
{
    if (gSystemFeatures.flags & kFeatureAppleEvents)
        AEProcessAppleEvent(event);
}

long CSwitchboard::MenuKeyFor(EventRecord* event) { return MenuEvent(event); }

bool CSwitchboard::DispatchSuppliedEvent(EventRecord* event, long* sleep, RgnHandle* cursorRegion)
{
    if (event->what != nullEvent) {
        RouteEvent(event);
    } else {
        adjustCursor(event->where);
        DoIdle(event);
    }
    if (cursorRegion)
        *cursorRegion = cursorRegion_;
    if (sleep)
        *sleep = gSleepTime;
    return CommandPeriodPending();
}
