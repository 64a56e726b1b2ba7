// The timers of the main event loop: a list under a mutex (installing and removing may come from
// any thread), fired only by the thread that waits for events.
#include "Platform/EventLoopTimers.h"

#include "Platform/DateTimeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

struct OpaqueEventLoopRef {};
struct OpaqueEventLoopTimerRef {};

namespace {

struct Timer {
    OpaqueEventLoopTimerRef* ref;
    UInt32 dueTick;
    UInt32 intervalTicks; // 0: fires once
    EventLoopTimerUPP proc;
    void* userData;
    bool firing = false;
    bool spent = false; // a one-shot timer that has fired stays installed until removed
};

struct Timers {
    std::mutex mutex;
    std::vector<Timer> list;
};

Timers& timers()
{
    static Timers state;
    return state;
}

OpaqueEventLoopRef& mainLoop()
{
    static OpaqueEventLoopRef loop;
    return loop;
}

// Seconds to ticks, at least one tick for any positive time (a timer never fires twice in a tick).
UInt32 ticksFor(EventTimerInterval seconds)
{
    if (!(seconds > 0))
        return 0;
    const double ticks = std::ceil(seconds * 60.0);
    return ticks >= double(UINT32_MAX / 2) ? UINT32_MAX / 2 : std::max<UInt32>(1, UInt32(ticks));
}

std::vector<Timer>::iterator find(std::vector<Timer>& list, EventLoopTimerRef ref)
{
    return std::find_if(list.begin(), list.end(), [ref](const Timer& timer) { return timer.ref == ref; });
}

// Ticks wrap after 2^32: compare by signed distance.
bool isDue(UInt32 dueTick, UInt32 now) { return std::int32_t(dueTick - now) <= 0; }

} // namespace

EventLoopRef GetMainEventLoop() { return &mainLoop(); }

EventLoopRef GetCurrentEventLoop() { return &mainLoop(); }

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* outTimer)
{
    if (!loop || !proc || !outTimer)
        return paramErr;
    Timer timer{new OpaqueEventLoopTimerRef, TickCount() + ticksFor(fireDelay), ticksFor(interval), proc, userData};
    Timers& state = timers();
    std::lock_guard lock(state.mutex);
    state.list.push_back(timer);
    *outTimer = timer.ref;
    return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef ref)
{
    Timers& state = timers();
    std::lock_guard lock(state.mutex);
    auto found = find(state.list, ref);
    if (!ref || found == state.list.end())
        return paramErr;
    delete found->ref;
    state.list.erase(found);
    return noErr;
}

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef ref, EventTimerInterval nextFire)
{
    Timers& state = timers();
    std::lock_guard lock(state.mutex);
    auto found = find(state.list, ref);
    if (!ref || found == state.list.end())
        return paramErr;
    found->dueTick = TickCount() + ticksFor(nextFire);
    found->spent = false;
    return noErr;
}

namespace Platform {

void FireDueEventLoopTimers()
{
    // One timer at a time, taken again by its reference after each call: a callback may install
    // and remove timers (its own included), and may wait for events itself.
    Timers& state = timers();
    std::vector<EventLoopTimerRef> due;
    {
        std::lock_guard lock(state.mutex);
        const UInt32 now = TickCount();
        for (const Timer& timer : state.list)
            if (!timer.firing && !timer.spent && isDue(timer.dueTick, now))
                due.push_back(timer.ref);
    }
    for (EventLoopTimerRef ref : due) {
        EventLoopTimerUPP proc = nullptr;
        void* userData = nullptr;
        {
            std::lock_guard lock(state.mutex);
            auto found = find(state.list, ref);
            if (found == state.list.end() || found->firing || found->spent)
                continue;
            found->firing = true;
            proc = found->proc;
            userData = found->userData;
            // The next firing counts from now: a timer that fell behind fires once.
            if (found->intervalTicks)
                found->dueTick = TickCount() + found->intervalTicks;
        }
        struct EndFiring {
            Timers& state;
            EventLoopTimerRef ref;
            ~EndFiring()
            {
                std::lock_guard lock(state.mutex);
                auto found = find(state.list, ref);
                if (found == state.list.end())
                    return;
                found->firing = false;
                found->spent = !found->intervalTicks;
            }
        } end{state, ref};
        proc(ref, userData);
    }
}

UInt32 TicksUntilNextEventLoopTimer()
{
    Timers& state = timers();
    std::lock_guard lock(state.mutex);
    const UInt32 now = TickCount();
    UInt32 least = UINT32_MAX;
    for (const Timer& timer : state.list) {
        if (timer.firing || timer.spent)
            continue;
        least = std::min(least, isDue(timer.dueTick, now) ? 0 : timer.dueTick - now);
    }
    return least;
}

int InstalledEventLoopTimerCount()
{
    Timers& state = timers();
    std::lock_guard lock(state.mutex);
    return int(state.list.size());
}

} // namespace Platform
