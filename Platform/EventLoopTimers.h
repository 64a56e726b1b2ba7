// Event-loop timers: a callback run on the main thread every interval, whenever that thread
// processes events, in the run loop and in the nested loops of modal windows alike (they all wait
// through WaitNextEvent, which fires the timers that are due and sleeps no longer than until the
// next one). Times are seconds as floating-point numbers, kept on the platform clock (ticks), so
// tests drive them with the virtual clock.
//
// A timer fires on the thread that takes the events (the main thread), never from a thread of its
// own: the callbacks may touch the program's model. A callback is not entered again while it runs
// (a modal loop inside it does not fire the same timer again); it may remove its own timer or any
// other. A timer that falls behind fires once, not once per interval missed.
//
// Not supported: event loops of other threads (GetCurrentEventLoop is the main loop here), and
// timers that fire more often than once a tick.
#pragma once

#include "Platform/MacTypes.h"

using EventTimerInterval = double; // seconds
constexpr EventTimerInterval kEventDurationSecond = 1.0;
constexpr EventTimerInterval kEventDurationForever = -1.0;

struct OpaqueEventLoopRef;
struct OpaqueEventLoopTimerRef;
using EventLoopRef = OpaqueEventLoopRef*;
using EventLoopTimerRef = OpaqueEventLoopTimerRef*;
using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef timer, void* userData);
using EventLoopTimerUPP = EventLoopTimerProcPtr;

EventLoopRef GetMainEventLoop();
EventLoopRef GetCurrentEventLoop();
inline EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc) { return proc; }
inline void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

// First firing fireDelay seconds from now, then every interval seconds (kEventDurationForever or 0:
// once only). paramErr for a null loop, procedure or outTimer.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* outTimer);
// paramErr for a timer that is not installed.
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
// The next firing moved to nextFire seconds from now.
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire);

namespace Platform {

// The event queue's part (WaitNextEvent): fires every timer that is due, on this thread.
void FireDueEventLoopTimers();
// Ticks until the next timer is due (0 when one is due now); UINT32_MAX without timers.
UInt32 TicksUntilNextEventLoopTimer();
// The timers installed now (tests).
int InstalledEventLoopTimerCount();

} // namespace Platform
