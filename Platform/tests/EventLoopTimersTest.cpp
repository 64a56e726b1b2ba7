// Event-loop timers fire from the waits for events on the waiting thread, every interval, never
// from a nested wait inside their own callback, and stop once removed.
#include "Platform/EventLoopTimers.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Installs timers, lets waits on a virtual clock run past their due times and checks at which
// ticks the callbacks ran. The clock starts at tick 1000 and moves only when a wait drives it, so
// firing times are exact. Timers get a pointer to a local of the test as their data, so the
// fixture keeps a list of them and removes them in TearDown before another test can wait.
class EventLoopTimers : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetEventQueue();
        Platform::UseVirtualClock(1000);
    }
    void TearDown() override
    {
        // The result is ignored: this is cleanup, and the tests check removal themselves.
        for (EventLoopTimerRef timer : installed)
            (void)RemoveEventLoopTimer(timer);
        Platform::ResetEventQueue();
        Platform::UseRealClock();
    }
    // Delay and interval are in seconds, at 60 ticks each. Whoever removes a timer in a test must
    // also take it out of the installed list, or TearDown would remove it again.
    EventLoopTimerRef install(EventTimerInterval delay, EventTimerInterval interval, EventLoopTimerProcPtr proc, void* data)
    {
        EventLoopTimerRef timer = nullptr;
        EXPECT_EQ(InstallEventLoopTimer(GetMainEventLoop(), delay, interval, NewEventLoopTimerUPP(proc), data, &timer), noErr);
        installed.push_back(timer);
        return timer;
    }
    // An event in the queue ends the wait early, so the ticks pass in full only while none
    // arrives.
    void waitTicks(UInt32 ticks)
    {
        EventRecord event;
        (void)WaitNextEvent(everyEvent, &event, ticks, nullptr);
    }

    std::vector<EventLoopTimerRef> installed;
};

// The callback is a plain function, so it reaches its list through the data pointer. The object
// must live as long as its timer can fire.
struct Firings {
    std::vector<UInt32> ticks;
    static void record(EventLoopTimerRef, void* data) { static_cast<Firings*>(data)->ticks.push_back(TickCount()); }
};

TEST_F(EventLoopTimers, ARepeatingTimerFiresAtOnceAndThenEveryIntervalInsideOneLongWait)
{
    Firings firings;
    install(0, 3 * kEventDurationSecond, &Firings::record, &firings);
    // The timer is due at once, yet installing it does not run it; the first firing needs a wait.
    EXPECT_EQ(Platform::TicksUntilNextEventLoopTimer(), 0u);
    waitTicks(600);
    // Fired at 1000 on entry, then at every 180 ticks the sleep was cut at; the wait still lasted
    // its 600 ticks.
    EXPECT_EQ(firings.ticks, (std::vector<UInt32>{1000, 1180, 1360, 1540}));
    // The next firing would be at 1720, after the end of the wait.
    EXPECT_EQ(TickCount(), 1600u);
}

TEST_F(EventLoopTimers, AnEventEndsTheWaitAndTheTimerKeepsItsTimes)
{
    Firings firings;
    install(1.0, 1.0, &Firings::record, &firings);
    // The key is already queued when the wait begins, so the clock stays at 1000 and the timer,
    // due at 1060, still has its 60 ticks to go.
    ASSERT_EQ(PostEvent(keyDown, 'a'), noErr);
    EventRecord event;
    ASSERT_TRUE(WaitNextEvent(everyEvent, &event, 600, nullptr));
    EXPECT_EQ(event.what, keyDown);
    EXPECT_TRUE(firings.ticks.empty()) << "not due yet";
    EXPECT_EQ(Platform::TicksUntilNextEventLoopTimer(), 60u);
    // Ends at 1061, just past the due time and well before the next one at 1120.
    waitTicks(61);
    EXPECT_EQ(firings.ticks, (std::vector<UInt32>{1060}));
}

// The host's pumps made by the wait count as between events (it may ask window callbacks then);
// a timer's callback, fired from the same wait, is the program's own work, and so is a pump of a
// GetNextEvent the program calls itself.
struct BetweenEvents {
    // The host's pump gets no data pointer, so what it sees has to go into static storage.
    static std::vector<bool>& pumps()
    {
        static std::vector<bool> seen;
        return seen;
    }
    static void pump() { pumps().push_back(Platform::WaitingForNextEvent()); }
    static void timer(EventLoopTimerRef, void* data) { static_cast<std::vector<bool>*>(data)->push_back(Platform::WaitingForNextEvent()); }
};

TEST_F(EventLoopTimers, OnlyTheWaitItselfCountsAsBetweenEvents)
{
    // The static list outlives a test, so entries from an earlier run are dropped first.
    BetweenEvents::pumps().clear();
    const Platform::EventHost host{&BetweenEvents::pump, nullptr, nullptr};
    Platform::SetEventHost(&host);
    std::vector<bool> inTimer;
    // In 130 ticks from 1000 this timer is due at 1000, 1060 and 1120, which gives the three
    // entries checked below.
    install(0, 1.0, &BetweenEvents::timer, &inTimer);
    EXPECT_FALSE(Platform::WaitingForNextEvent());
    waitTicks(130);
    // Copied before the list is cleared, so that the pumps of the wait and those of the later
    // GetNextEvent can be judged apart.
    const std::vector<bool> inWait = BetweenEvents::pumps();
    BetweenEvents::pumps().clear();
    EventRecord event;
    (void)GetNextEvent(everyEvent, &event);
    const std::vector<bool> inOwnCall = BetweenEvents::pumps();
    // Comes before the ASSERT below, which would leave the test early with a host still set that
    // is a local of this function.
    Platform::SetEventHost(nullptr);
    EXPECT_FALSE(Platform::WaitingForNextEvent());
    ASSERT_FALSE(inWait.empty());
    EXPECT_EQ(std::count(inWait.begin(), inWait.end(), false), 0) << "a pump of the wait";
    EXPECT_EQ(inTimer, (std::vector<bool>{false, false, false})) << "fired at the start and twice in the wait";
    EXPECT_EQ(inOwnCall, (std::vector<bool>{false}));
}

TEST_F(EventLoopTimers, ARemovedTimerNeverFiresAgainAndOneShotTimersFireOnce)
{
    Firings repeating, once;
    EventLoopTimerRef timer = install(0, 1.0, &Firings::record, &repeating);
    // An interval of 0 makes a one-shot timer; half a second puts it at tick 1030.
    install(0.5, 0, &Firings::record, &once);
    waitTicks(61);
    EXPECT_EQ(repeating.ticks.size(), 2u);
    EXPECT_EQ(once.ticks, (std::vector<UInt32>{1030}));
    ASSERT_EQ(RemoveEventLoopTimer(timer), noErr);
    // The repeating timer was installed first, so it is the first entry; without this TearDown
    // would use a removed timer.
    installed.erase(installed.begin());
    EXPECT_EQ(RemoveEventLoopTimer(timer), paramErr) << "removed twice";
    waitTicks(600);
    EXPECT_EQ(repeating.ticks.size(), 2u);
    EXPECT_EQ(once.ticks.size(), 1u);
    EXPECT_EQ(Platform::TicksUntilNextEventLoopTimer(), UINT32_MAX) << "a spent one-shot timer is never due";
}

// A modal loop inside a callback waits for events as the run loop does: other timers fire there,
// the one whose callback runs does not.
struct Nesting {
    int outer = 0, inner = 0;
    // Waits 120 ticks inside the callback. With an interval of 30 ticks, its own timer falls due
    // several times meanwhile and must not start this function again.
    static void outerStep(EventLoopTimerRef, void* data)
    {
        Nesting& self = *static_cast<Nesting*>(data);
        ++self.outer;
        EventRecord event;
        (void)WaitNextEvent(everyEvent, &event, 120, nullptr);
    }
    static void innerStep(EventLoopTimerRef, void* data) { ++static_cast<Nesting*>(data)->inner; }
};

TEST_F(EventLoopTimers, TimersFireInsideTheNestedWaitOfAnotherTimersCallbackButNotTheirOwn)
{
    Nesting nesting;
    install(0, 0.5, &Nesting::outerStep, &nesting);
    install(0.25, 0.5, &Nesting::innerStep, &nesting);
    // The nested wait moves the clock to 1120, already past this wait's end at 1001, so the outer
    // callback gets no second turn.
    waitTicks(1);
    EXPECT_EQ(nesting.outer, 1) << "the outer timer, due again during its own wait, waited for it to return";
    EXPECT_EQ(nesting.inner, 4) << "fired at 15, 45, 75, 105 ticks inside the nested wait";
}

struct SelfRemoving {
    EventLoopTimerRef timer = nullptr;
    int firings = 0;
    // Removes the timer while its callback runs, so the code that fires it must cope with the
    // timer being gone when this returns.
    static void step(EventLoopTimerRef timer, void* data)
    {
        SelfRemoving& self = *static_cast<SelfRemoving*>(data);
        ++self.firings;
        EXPECT_EQ(RemoveEventLoopTimer(timer), noErr);
    }
};

TEST_F(EventLoopTimers, ACallbackMayRemoveItsOwnTimer)
{
    SelfRemoving removing;
    install(0, 1.0, &SelfRemoving::step, &removing);
    // Cleared before the wait because the callback does the removing, and TearDown must not pass
    // the same timer again.
    installed.clear();
    // Five intervals long, so a timer that survived its own removal would fire again.
    waitTicks(300);
    EXPECT_EQ(removing.firings, 1);
    EXPECT_EQ(Platform::InstalledEventLoopTimerCount(), 0);
}

// Each install call has one null argument and is otherwise valid: the loop, the callback, then the
// place for the result. No timer comes of it, so nothing is added to the installed list.
TEST_F(EventLoopTimers, BadArgumentsAreRefused)
{
    EventLoopTimerRef timer = nullptr;
    EXPECT_EQ(InstallEventLoopTimer(nullptr, 0, 1, &Firings::record, nullptr, &timer), paramErr);
    EXPECT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 1, nullptr, nullptr, &timer), paramErr);
    EXPECT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 1, &Firings::record, nullptr, nullptr), paramErr);
    EXPECT_EQ(RemoveEventLoopTimer(nullptr), paramErr);
}

} // namespace
