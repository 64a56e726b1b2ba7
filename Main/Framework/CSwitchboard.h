// The switchboard: the framework's single event pump. Each step sets the cursor for the mouse
// position, waits for the next event with the application's sleep time and the cursor region,
// and hands the event to the handler for its kind: mouse-downs to the desktop, keys to the
// current target (Command keys and F1-F4 become menu commands), update and activate events to
// the framework window they name, suspend and resume to the application, high-level events to
// the Apple Event Manager.
#pragma once

#include "Platform/Events.h"
#include "Platform/UI/AppleEvents.h"
#include "Platform/UI/Windows.h"

class CSwitchboard {
public:
    // Throws CException -108 when the cursor region cannot be had.
    CSwitchboard();
    CSwitchboard(const CSwitchboard&) = delete;
    CSwitchboard& operator=(const CSwitchboard&) = delete;
    virtual ~CSwitchboard();

    virtual void InitAppleEvents();
    // The handler families: the application's events, object events with and without results,
    // create-element and edit events.
    virtual void InstallEventHandlers();
    // The one accessor for every class in every container (AccessElement).
    virtual void InstallObjectAccessors();
    virtual void InstallObjectCallbacks();
    virtual void InstallMoreHandlers() {}
    // Throws CException with the platform's code.
    virtual void InstallEventHandler(long eventClass, long eventID, AEEventHandlerUPP handler);
    virtual void InstallObjectAccessor(long desiredClass, long containerType, OSLAccessorUPP accessor);
    virtual void DoMouseDown(EventRecord* event);
    virtual void DoMouseUp(EventRecord* event);
    virtual void OnKey(EventRecord* event);
    // A wheel movement (Platform/WheelEvents.h): offered to the application's event target
    // first; untaken, the vertical wheel goes as arrow keys and the horizontal one to the
    // installed horizontal wheel handler (HorizontalWheel.h).
    virtual void DoWheel(EventRecord* event);
    // A command event the screen posted (the Help key): to the application's event target;
    // untaken, it does nothing.
    virtual void DoCommandEvent(EventRecord* event);
    virtual void DoDiskEvent(EventRecord*) {}
    virtual void DoUpdate(EventRecord* event);
    virtual void DoActivate(EventRecord* event);
    virtual void DoDeactivate(EventRecord* event);
    virtual void DoSuspend(EventRecord* event);
    virtual void DoResume(EventRecord* event);
    virtual void DoOtherEvent(EventRecord*) {}
    virtual void DoIdle(EventRecord* event);
    virtual void ProcessEvent();
    virtual bool GetNextEvent(EventRecord* event);
    virtual void RouteEvent(EventRecord* event);
    virtual void DoHighLevelEvent(EventRecord* event);
    // Menu id << 16 | item for the event's character, 0 when no item has that key.
    virtual long MenuKeyFor(EventRecord* event);

    // For events received elsewhere (a dialog's filter): routes it, or idles for a null event;
    // answers whether Command-period is pending.
    bool DispatchSuppliedEvent(EventRecord* event, long* sleep, RgnHandle* cursorRegion);
    RgnHandle GetCursorRegion() const { return cursorRegion_; }

private:
    void adjustCursor(Point globalMouse);
    // Whether the press continues the run of clicks whose double-click a view said opened a
    // window (NoteClickOpenedWindow): soon enough after that run's last release, and where its
    // presses were, as the click counter would count it on the view that opened.
    bool continuesRunThatOpened(const EventRecord* event) const;

    RgnHandle cursorRegion_ = nullptr;
    // The run of clicks whose double-click opened a window, while its presses may still come:
    // where (global) and when its last button release was. Its presses, and their releases,
    // reach no view.
    struct RunThatOpened {
        bool open = false;
        Point where{};
        UInt32 lastRelease = 0;
        bool pressTaken = false;  // a press of the run was taken: its release goes too
        WindowPtr window = nullptr;  // the window its presses were made in
    };
    RunThatOpened runThatOpened_;
};
