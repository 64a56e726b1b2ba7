// The event queue: a bounded deque under a mutex, with a condition variable for waits.
#include "Platform/Events.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/EventLoopTimers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

constexpr EventMask kDefaultMask = everyEvent & ~keyUpMask;

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<EventRecord> events;
    EventMask acceptMask = kDefaultMask;
    EventModifiers modifiers = 0;
    Point mouse{0, 0};
    unsigned char keys[16] = {};
    bool button = false;
    Platform::EventSource beforeQueue = nullptr;
    Platform::EventSource afterQueue = nullptr;
    Platform::EventHost host;
    EventRecord trackedUp{};
    bool hasTrackedUp = false;
    UInt32 takenMouseDownWhen = 0;
    bool tookMouseDown = false;
    bool hostBusy = false;  // only touched on the thread that takes events
};

Queue& queue()
{
    static Queue q;
    return q;
}

Platform::EventHost currentHost()
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.host;
}

// Runs one host call unless a host call is already running on this thread (the host's own
// handlers must never recurse into it).
template <class Call> void withHost(Call call)
{
    Queue& q = queue();
    if (q.hostBusy)
        return;
    Platform::EventHost host = currentHost();
    q.hostBusy = true;
    try {
        call(host);
    } catch (...) {
        q.hostBusy = false;
        throw;
    }
    q.hostBusy = false;
}

void uncoverHost()
{
    withHost([](const Platform::EventHost& host) {
        if (host.uncover)
            host.uncover();
    });
}

void presentHost()
{
    withHost([](const Platform::EventHost& host) {
        if (host.present)
            host.present();
    });
}

void pumpHost()
{
    withHost([](const Platform::EventHost& host) {
        if (host.pump)
            host.pump();
    });
}

bool matches(const EventRecord& event, EventMask mask)
{
    // High-level events have their own mask bit (kind 23 is beyond the 16 bits of a mask).
    if (event.what == kHighLevelEvent)
        return (mask & highLevelEventMask) != 0;
    return event.what < 16 && (mask & (1u << event.what)) != 0;
}

void nullEventInto(Queue& q, EventRecord* theEvent)
{
    if (!theEvent)
        return;
    theEvent->what = nullEvent;
    theEvent->message = 0;
    theEvent->when = TickCount();
    theEvent->where = q.mouse;
    theEvent->modifiers = q.modifiers;
}

// Under the queue's lock: the first matching event, taken or copied.
bool findLocked(Queue& q, EventMask mask, EventRecord* theEvent, bool take)
{
    for (auto it = q.events.begin(); it != q.events.end(); ++it) {
        if (matches(*it, mask)) {
            if (theEvent)
                *theEvent = *it;
            if (take) {
                // A taken mouse event moves the mouse to where it happened, so scripted
                // sequences need no separate moves.
                bool mouseEvent = it->what == mouseDown || it->what == mouseUp
                    || (it->what == osEvt && (it->message >> 24) == mouseMovedMessage);
                if (mouseEvent)
                    q.mouse = it->where;
                if (it->what == mouseUp)
                    q.button = false;
                if (it->what == mouseDown) {
                    q.takenMouseDownWhen = it->when;
                    q.tookMouseDown = true;
                }
                q.events.erase(it);
            }
            return true;
        }
    }
    nullEventInto(q, theEvent);
    return false;
}

}  // namespace

namespace Platform {

OSErr PostEventRecord(const EventRecord& event)
{
    Queue& q = queue();
    {
        std::lock_guard lock(q.mutex);
        if (!matches(event, q.acceptMask))
            return evtNotEnb;
        if (q.events.size() >= std::size_t(kEventQueueCapacity))
            q.events.pop_front();
        EventRecord stored = event;
        if (stored.when == 0)
            stored.when = TickCount();
        q.events.push_back(stored);
    }
    q.arrived.notify_all();
    if (auto wake = currentHost().wake)
        wake();
    return noErr;
}

void SetCurrentModifiers(EventModifiers modifiers)
{
    std::lock_guard lock(queue().mutex);
    queue().modifiers = modifiers;
}

EventModifiers CurrentModifiers()
{
    std::lock_guard lock(queue().mutex);
    return queue().modifiers;
}

void SetMouseLocation(Point where)
{
    std::lock_guard lock(queue().mutex);
    queue().mouse = where;
}

Point MouseLocation()
{
    std::lock_guard lock(queue().mutex);
    return queue().mouse;
}

void ResetEventQueue()
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.events.clear();
    q.acceptMask = kDefaultMask;
    q.modifiers = 0;
    q.mouse = Point{0, 0};
    std::memset(q.keys, 0, sizeof q.keys);
    q.button = false;
    q.hasTrackedUp = false;
    q.tookMouseDown = false;
}

void SetKeyDown(UInt16 keyCode, bool down)
{
    if (keyCode > 127)
        return;
    std::lock_guard lock(queue().mutex);
    unsigned char bit = static_cast<unsigned char>(1u << (keyCode & 7));
    if (down)
        queue().keys[keyCode >> 3] |= bit;
    else
        queue().keys[keyCode >> 3] &= static_cast<unsigned char>(~bit);
}

void SetMouseButtonDown(bool down)
{
    std::lock_guard lock(queue().mutex);
    queue().button = down;
}

void SetEventSource(EventSourceOrder order, EventSource source)
{
    std::lock_guard lock(queue().mutex);
    (order == EventSourceOrder::BeforeQueue ? queue().beforeQueue : queue().afterQueue) = source;
}

bool TakeTrackedMouseUp(EventRecord* event)
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (!q.hasTrackedUp)
        return false;
    if (event)
        *event = q.trackedUp;
    q.hasTrackedUp = false;
    return true;
}

UInt32 TakenMouseDownTicks()
{
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    if (q.tookMouseDown)
        return q.takenMouseDownWhen;
    lock.unlock();
    return TickCount();
}

void SetEventHost(const EventHost* host)
{
    std::lock_guard lock(queue().mutex);
    queue().host = host ? *host : EventHost{};
}

void UncoverClosedWindows() { uncoverHost(); }
void PresentShownWindows() { presentHost(); }

namespace {

bool trackingEventWaiting(Queue& q)
{
    std::lock_guard lock(q.mutex);
    for (const EventRecord& e : q.events)
        if (e.what == mouseUp || (e.what == osEvt && (e.message >> 24) == mouseMovedMessage))
            return true;
    return false;
}

}  // namespace

bool StillDownStep(Point* where)
{
    if (IsVirtualClock())
        AdvanceVirtualClock(1);
    Queue& q = queue();
    if (!IsVirtualClock() && !trackingEventWaiting(q))
        withHost([](const EventHost& host) {
            if (host.wait)
                host.wait(1);
        });
    std::lock_guard lock(q.mutex);
    for (auto it = q.events.begin(); it != q.events.end(); ++it) {
        bool moved = it->what == osEvt && (it->message >> 24) == mouseMovedMessage;
        if (!moved && it->what != mouseUp)
            continue;
        bool up = it->what == mouseUp;
        q.mouse = it->where;
        if (up) {
            q.button = false;
            q.trackedUp = *it;
            q.hasTrackedUp = true;
        }
        q.events.erase(it);
        if (where)
            *where = q.mouse;
        return !up;
    }
    if (where)
        *where = q.mouse;
    return q.button;
}

}  // namespace Platform

OSErr PostEvent(EventKind eventNum, UInt32 eventMsg)
{
    EventRecord event{};
    event.what = eventNum;
    event.message = eventMsg;
    event.where = Platform::MouseLocation();
    event.modifiers = Platform::CurrentModifiers();
    return Platform::PostEventRecord(event);
}

namespace {

Platform::EventSource sourceFor(Platform::EventSourceOrder order)
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return order == Platform::EventSourceOrder::BeforeQueue ? q.beforeQueue : q.afterQueue;
}

// Computed events first (activate), then the queue, then computed events again (update); the
// sources run outside the lock because they may post or read the input state themselves.
bool nextEvent(EventMask mask, EventRecord* theEvent, bool take)
{
    pumpHost();
    EventRecord scratch;
    EventRecord* out = theEvent ? theEvent : &scratch;
    if (auto source = sourceFor(Platform::EventSourceOrder::BeforeQueue); source && source(mask, out, take))
        return true;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        if (findLocked(q, mask, out, take))
            return true;
    }
    if (auto source = sourceFor(Platform::EventSourceOrder::AfterQueue); source && source(mask, out, take))
        return true;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    nullEventInto(q, out);
    return false;
}

bool mouseMovedInto(EventMask mask, RgnHandle mouseRgn, EventRecord* theEvent)
{
    if (!mouseRgn || !(mask & osMask))
        return false;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (Platform::RegionContainsPoint(mouseRgn, q.mouse))
        return false;
    if (theEvent) {
        nullEventInto(q, theEvent);
        theEvent->what = osEvt;
        theEvent->message = mouseMovedMessage << 24;
    }
    return true;
}

}  // namespace

Boolean EventAvail(EventMask eventMask, EventRecord* theEvent)
{
    return nextEvent(eventMask, theEvent, false);
}

Boolean GetNextEvent(EventMask eventMask, EventRecord* theEvent)
{
    return nextEvent(eventMask, theEvent, true);
}

namespace {

Boolean waitNextEventUntimed(EventMask eventMask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn)
{
    if (GetNextEvent(eventMask, theEvent) || mouseMovedInto(eventMask, mouseRgn, theEvent))
        return true;
    if (sleep == 0)
        return false;
    if (Platform::IsVirtualClock()) {
        // Nothing can arrive from this thread while it "sleeps": let the time pass at once.
        Platform::AdvanceVirtualClock(sleep);
        return GetNextEvent(eventMask, theEvent);
    }
    if (Platform::EventHost host = currentHost(); host.wait && !queue().hostBusy) {
        // The host sleeps inside the window system's loop until input or the deadline; input
        // that is not wanted by the mask sends it back to sleep for the time that is left.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(SInt64(sleep) * 1000000 / 60);
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return GetNextEvent(eventMask, theEvent) || mouseMovedInto(eventMask, mouseRgn, theEvent);
            UInt32 ticks = UInt32(std::max<SInt64>(1, (left * 60 + 999999) / 1000000));
            withHost([ticks](const Platform::EventHost& h) { h.wait(ticks); });
            if (GetNextEvent(eventMask, theEvent) || mouseMovedInto(eventMask, mouseRgn, theEvent))
                return true;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(SInt64(sleep) * 1000000 / 60);
    Queue& q = queue();
    while (true) {
        {
            // Sleeps until something is posted; computed events cannot appear while this
            // thread sleeps, since only this thread changes the windows.
            std::unique_lock lock(q.mutex);
            bool posted = false;
            for (const EventRecord& e : q.events)
                posted = posted || matches(e, eventMask);
            if (!posted && q.arrived.wait_until(lock, deadline) == std::cv_status::timeout) {
                lock.unlock();
                return GetNextEvent(eventMask, theEvent);
            }
        }
        if (GetNextEvent(eventMask, theEvent))
            return true;
    }
}

}  // namespace

namespace {

thread_local int waitNextEventDepth = 0;

struct WaitingForNextEventScope {
    WaitingForNextEventScope() { ++waitNextEventDepth; }
    ~WaitingForNextEventScope() { --waitNextEventDepth; }
    WaitingForNextEventScope(const WaitingForNextEventScope&) = delete;
    WaitingForNextEventScope& operator=(const WaitingForNextEventScope&) = delete;
};

}  // namespace

bool Platform::WaitingForNextEvent() { return waitNextEventDepth > 0; }

// The event-loop timers fire here, on the thread that waits for events, before it looks for an
// event and whenever one falls due during the sleep: the sleep is cut into pieces that end at the
// timers' firings.
Boolean WaitNextEvent(EventMask eventMask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn)
{
    // The sleep counts from the call: time spent in the timers' callbacks is part of it.
    const UInt32 start = TickCount();
    Platform::FireDueEventLoopTimers();
    // Only the waits count as between events: the timers' callbacks are the program's own work.
    while (true) {
        const UInt32 elapsed = TickCount() - start;
        const UInt32 left = elapsed >= sleep ? 0 : sleep - elapsed;
        const UInt32 untilTimer = Platform::TicksUntilNextEventLoopTimer();
        if (untilTimer >= left || untilTimer == UINT32_MAX) {
            const WaitingForNextEventScope waiting;
            return waitNextEventUntimed(eventMask, theEvent, left, mouseRgn);
        }
        {
            const WaitingForNextEventScope waiting;
            if (waitNextEventUntimed(eventMask, theEvent, untilTimer, mouseRgn))
                return true;
        }
        Platform::FireDueEventLoopTimers();
    }
}

void FlushEvents(EventMask whichMask, EventMask stopMask)
{
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.events.begin(); it != q.events.end();) {
        if (stopMask != 0 && matches(*it, stopMask))
            break;
        if (matches(*it, whichMask))
            it = q.events.erase(it);
        else
            ++it;
    }
}

void GetKeys(KeyMap theKeys)
{
    std::lock_guard lock(queue().mutex);
    std::memcpy(theKeys, queue().keys, sizeof queue().keys);
}

Boolean Button()
{
    std::lock_guard lock(queue().mutex);
    return queue().button;
}

void SetEventMask(EventMask mask)
{
    std::lock_guard lock(queue().mutex);
    queue().acceptMask = mask;
}
