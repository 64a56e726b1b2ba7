// The event queue core: post, peek, flush and take events by mask. It serves cancel polling
// (a key-down of Command-period, a mouse-down) before the application framework exists; the
// framework's run loop later takes its events from the same queue.
//
// The queue holds at most kEventQueueCapacity events; posting to a full queue drops the
// oldest, as the toolbox does. Posting is safe from any thread; a WaitNextEvent that is
// sleeping wakes when an event arrives. Under the virtual clock (DateTimeUtils.h) a wait
// advances the clock by its sleep instead of sleeping.
//
// Update and activate events are not queued: the window manager computes them from its windows
// when asked, through an event source registered here (so this level knows nothing of windows).
// Activate events come before every queued event and update events after all of them, as on the
// toolbox. WaitNextEvent with a mouse region answers an operating-system event with the
// mouse-moved message when the mouse is outside that region and nothing else is waiting.
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/QuickdrawTypes.h"

using EventKind = UInt16;
using EventMask = UInt16;
using EventModifiers = UInt16;

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    diskEvt = 7,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : EventMask {
    mDownMask = 1 << mouseDown,
    mUpMask = 1 << mouseUp,
    keyDownMask = 1 << keyDown,
    keyUpMask = 1 << keyUp,
    autoKeyMask = 1 << autoKey,
    updateMask = 1 << updateEvt,
    diskMask = 1 << diskEvt,
    activMask = 1 << activateEvt,
    highLevelEventMask = 0x0400,
    osMask = 1 << osEvt,
    everyEvent = 0xFFFF,
};

enum : EventModifiers {
    activeFlag = 0x0001,
    btnState = 0x0080,
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,
    controlKey = 0x1000,
};

// In a key event's message: the character code in the low byte, the key code in the next.
constexpr UInt32 charCodeMask = 0x000000FF;
constexpr UInt32 keyCodeMask = 0x0000FF00;

#pragma pack(push, 2)
struct EventRecord {
    EventKind what;
    UInt32 message;
    UInt32 when;  // ticks
    Point where;
    EventModifiers modifiers;
};
#pragma pack(pop)
static_assert(sizeof(EventRecord) == 16, "an event record is exchanged as 16 bytes");

// The message of the operating-system event that says the mouse left the mouse region: its top
// byte; a suspend or resume has 1 there (bit 0 of the message set for resume).
constexpr UInt32 mouseMovedMessage = 0xFA;
constexpr UInt32 suspendResumeMessage = 0x01;
constexpr UInt32 resumeFlag = 1;

constexpr int kEventQueueCapacity = 64;

// Posts an event of the given kind with the current ticks, mouse location and modifiers.
// Answers evtNotEnb (1) when the kind is masked out by SetEventMask.
OSErr PostEvent(EventKind eventNum, UInt32 eventMsg);
// Copies the first event matching the mask without taking it; when there is none, fills a
// null event and answers false.
Boolean EventAvail(EventMask eventMask, EventRecord* theEvent);
// Takes the first event matching the mask; when there is none, a null event and false.
Boolean GetNextEvent(EventMask eventMask, EventRecord* theEvent);
// As GetNextEvent, but when there is none waits up to sleep ticks for one to arrive.
Boolean WaitNextEvent(EventMask eventMask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn);
// Removes the events matching whichMask, from the front of the queue up to the first event
// that matches stopMask.
void FlushEvents(EventMask whichMask, EventMask stopMask);
// Which kinds PostEvent accepts (everything but keyUp by default, as on the toolbox).
void SetEventMask(EventMask mask);

// The keyboard as 128 bits, one per virtual key code: key k is bit (k & 7) of byte k >> 3.
using KeyMap = UInt32[4];
using KeyMapByteArray = unsigned char[16];
void GetKeys(KeyMap theKeys);
// True while the mouse button is held.
Boolean Button();

// Virtual key codes the program tests for.
enum : UInt16 {
    kVK_Command = 55,
    kVK_Shift = 56,
    kVK_CapsLock = 57,
    kVK_Option = 58,
    kVK_Control = 59,
};

namespace Platform {

// The keys held down, as the host reports them (or as a test sets them); key codes above 127
// are ignored.
void SetKeyDown(UInt16 keyCode, bool down);
void SetMouseButtonDown(bool down);

// Our own: posts a complete record (its when is kept when non-zero); answers like PostEvent.
OSErr PostEventRecord(const EventRecord& event);
// The input state that posted events carry, set by the host (or by tests).
void SetCurrentModifiers(EventModifiers modifiers);
EventModifiers CurrentModifiers();
void SetMouseLocation(Point where);
Point MouseLocation();
// Empties the queue and restores the default mask and input state, keys and button included.
// Registered event sources stay.
void ResetEventQueue();

// An event source computes an event instead of queueing it. Asked for the first event matching
// mask, it fills *event and answers true, removing the reason for the event when take is set
// (an update event's region is not emptied by a peek). It is called without the queue's lock, so
// it may post events or read the input state.
using EventSource = bool (*)(EventMask mask, EventRecord* event, bool take);
enum class EventSourceOrder {
    BeforeQueue,  // activate events
    AfterQueue,   // update events
};
// One source per order; a null source removes it.
void SetEventSource(EventSourceOrder order, EventSource source);

// The mouse as a tracking loop sees it (a drag, a menu, a control): takes the next mouse-moved
// or mouse-up event from the queue, moving the mouse to where it happened, and answers true
// while the button is still down. When the queue holds neither, the button's state answers.
// Under the virtual clock every step lets one tick pass. With an event host, a step that finds
// neither lets the host deliver input for up to a tick first, so a drag follows the real mouse
// without spinning.
bool StillDownStep(Point* where);
// The mouse-up that a tracking step took from the queue since the last call (the event loop never
// sees it, yet a double-click is timed from it); false when none was taken. Taking it clears it.
bool TakeTrackedMouseUp(EventRecord* event);
// The time of the last mouse-down taken from the queue (its `when`, as the window system stamped
// it), or TickCount() before any was taken. A click handler times a double click by it: a busy
// program that comes to two clicks together still sees how far apart they were made.
UInt32 TakenMouseDownTicks();

// The host that brings real input (the on-screen level). Without one, waits sleep on the queue
// itself and input comes only from PostEvent. With one:
//  - pump delivers what the window system has ready, without waiting; taking or peeking at an
//    event pumps first, so a program that polls still sees the user;
//  - wait delivers input for at most `ticks`, returning early once an event is posted (this is
//    how WaitNextEvent sleeps: inside the window system's own loop, never by spinning);
//  - wake may be called from any thread after an event is posted, to end a wait early;
//  - uncover takes the windows the program has closed off the screen now, handling no input;
//  - present puts the windows the program has just shown on the screen now, mapped and drawn,
//    handling no input.
// The host's functions may post events and move the mouse; they must not take events. Pumping
// does not nest: a pump asked for from inside the host is skipped.
struct EventHost {
    void (*pump)() = nullptr;
    void (*wait)(UInt32 ticks) = nullptr;
    void (*wake)() = nullptr;
    void (*uncover)() = nullptr;
    void (*present)() = nullptr;
};
// Null removes the host. The reset keeps it, as it keeps the event sources.
void SetEventHost(const EventHost* host);
// Asks the host to take the windows just closed off the screen (see EventHost::uncover): called
// when a modal window has been answered, since the work its answer starts may keep the program
// from asking for events, and the screen would show the window answered until it does.
void UncoverClosedWindows();
// Asks the host to put the windows just shown on the screen, drawn (see EventHost::present):
// called before work that keeps the program from asking for events, such as a wait for another
// program to answer, since a notice that asks the person to wait would otherwise show only once
// the wait is over.
void PresentShownWindows();

// Whether the calling thread is inside WaitNextEvent: the program is between two events, so the
// host may ask its window callbacks (help tags) without breaking into a handler's work.
bool WaitingForNextEvent();

}  // namespace Platform
