// The event queue: masks, peeking, flushing, overflow, waits and posting from another thread.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Posts events and takes them out again, checking mask and order rules, the input state stamped on
// each event, flushing, overflow and waiting. Queue, keys, mouse button and modifiers are shared
// by the whole process, so each test begins and ends with a reset of the event state, and TearDown
// also brings back the real clock.
class EventQueue : public testing::Test {
protected:
    void SetUp() override { Platform::ResetEventQueue(); }
    void TearDown() override
    {
        Platform::ResetEventQueue();
        Platform::UseRealClock();
    }
};

TEST_F(EventQueue, TakesFirstMatchingEventInOrder)
{
    // The mouse event is queued ahead of the keys, so taking 'a' by mask removes it from the
    // middle and must leave the order of the others alone.
    ASSERT_EQ(PostEvent(mouseDown, 1), noErr);
    ASSERT_EQ(PostEvent(keyDown, 'a'), noErr);
    ASSERT_EQ(PostEvent(keyDown, 'b'), noErr);

    EventRecord event;
    ASSERT_TRUE(EventAvail(keyDownMask, &event));
    EXPECT_EQ(UInt32(event.message), UInt32('a'));
    ASSERT_TRUE(GetNextEvent(keyDownMask, &event)) << "peeking left the event in place";
    EXPECT_EQ(UInt32(event.message), UInt32('a'));
    ASSERT_TRUE(GetNextEvent(everyEvent, &event));
    EXPECT_EQ(event.what, mouseDown);
    ASSERT_TRUE(GetNextEvent(everyEvent, &event));
    EXPECT_EQ(UInt32(event.message), UInt32('b'));
    EXPECT_FALSE(GetNextEvent(everyEvent, &event));
    EXPECT_EQ(event.what, nullEvent);
}

TEST_F(EventQueue, PostedEventsCarryInputState)
{
    // Modifiers, mouse position and clock are set before posting, since the event takes them over
    // when it is posted and not when it is read.
    Platform::SetCurrentModifiers(cmdKey);
    Platform::SetMouseLocation(Point{10, 20});
    Platform::UseVirtualClock(500);
    ASSERT_EQ(PostEvent(keyDown, '.'), noErr);
    EventRecord event;
    ASSERT_TRUE(GetNextEvent(keyDownMask, &event));
    EXPECT_EQ(event.modifiers, cmdKey);
    EXPECT_EQ(event.where.v, 10);
    EXPECT_EQ(event.where.h, 20);
    EXPECT_EQ(UInt32(event.when), 500u);
    EXPECT_EQ(event.message & charCodeMask, UInt32('.'));
}

TEST_F(EventQueue, EventMaskRefusesKinds)
{
    EXPECT_EQ(PostEvent(keyUp, 0), evtNotEnb) << "key-up is masked out by default";
    SetEventMask(everyEvent);
    EXPECT_EQ(PostEvent(keyUp, 0), noErr);
    // Now only mouse-down is allowed, so even a key-down, a kind the other tests post freely, is
    // refused.
    SetEventMask(mDownMask);
    EXPECT_EQ(PostEvent(keyDown, 0), evtNotEnb);
}

// Flushing goes from the front and removes kinds in the first mask until it meets one in the stop
// mask; that event and those behind it stay. With KeysBeforeMouseUp the first key goes, while the
// one after the mouse-up remains.
TEST_F(EventQueue, FlushStopsAtTheStopMask)
{
    struct {
        const char* name;
        EventMask which;
        EventMask stop;
        std::vector<EventKind> left;
    } const table[] = {
        {"Everything", everyEvent, 0, {}},
        {"OnlyKeys", keyDownMask, 0, {mouseDown, mouseUp}},
        {"StopAtMouseUp", everyEvent, mUpMask, {mouseUp, keyDown}},
        {"KeysBeforeMouseUp", keyDownMask, mUpMask, {mouseDown, mouseUp, keyDown}},
    };
    for (const auto& row : table) {
        // The events a row leaves over must not count for the next row.
        Platform::ResetEventQueue();
        for (EventKind kind : {keyDown, mouseDown, mouseUp, keyDown})
            ASSERT_EQ(PostEvent(kind, 0), noErr);
        FlushEvents(row.which, row.stop);
        std::vector<EventKind> left;
        EventRecord event;
        while (GetNextEvent(everyEvent, &event))
            left.push_back(event.what);
        EXPECT_EQ(left, row.left) << row.name;
    }
}

TEST_F(EventQueue, FullQueueDropsTheOldest)
{
    // Posting to a full queue still succeeds. The messages count from 0, so with three events too
    // many, 0, 1 and 2 are dropped and 3 is now the oldest.
    for (int i = 0; i < kEventQueueCapacity + 3; ++i)
        ASSERT_EQ(PostEvent(keyDown, UInt32(i)), noErr);
    EventRecord event;
    ASSERT_TRUE(GetNextEvent(everyEvent, &event));
    EXPECT_EQ(UInt32(event.message), 3u);
}

TEST_F(EventQueue, HighLevelEventsHaveTheirOwnMaskBit)
{
    EventRecord event{};
    event.what = kHighLevelEvent;
    event.message = FOUR_CHAR_CODE("aevt");
    ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    // Peeking with a null record asks only whether an event fits, and here the one mask bit that
    // would let it through is taken out.
    EXPECT_FALSE(EventAvail(everyEvent & ~highLevelEventMask, nullptr));
    EXPECT_TRUE(GetNextEvent(highLevelEventMask, &event));
    EXPECT_EQ(event.what, kHighLevelEvent);
}

TEST_F(EventQueue, KeyboardAndButtonState)
{
    // The key map is a row of bits: the code divided by 8 gives the byte, the remainder the bit.
    // Control, code 59, is byte 7, bit 3.
    auto held = [](UInt16 keyCode) {
        KeyMap keys;
        GetKeys(keys);
        return (reinterpret_cast<const unsigned char*>(keys)[keyCode >> 3] >> (keyCode & 7)) & 1;
    };
    Platform::SetKeyDown(kVK_Control, true);
    Platform::SetKeyDown(kVK_Shift, true);
    // The map holds 128 keys, so this code has no bit and must not write past the end.
    Platform::SetKeyDown(200, true);  // ignored
    EXPECT_TRUE(held(kVK_Control));
    EXPECT_TRUE(held(kVK_Shift));
    EXPECT_FALSE(held(kVK_Command));
    KeyMap keys;
    GetKeys(keys);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(keys)[7], 0x09) << "56 and 59 are bits 0 and 3 of byte 7";
    Platform::SetKeyDown(kVK_Shift, false);
    EXPECT_FALSE(held(kVK_Shift));

    EXPECT_FALSE(Button());
    Platform::SetMouseButtonDown(true);
    EXPECT_TRUE(Button());
    // The reset also lets go of the button and of keys still held; Control was never released by
    // the test.
    Platform::ResetEventQueue();
    EXPECT_FALSE(Button());
    EXPECT_FALSE(held(kVK_Control));
}

TEST_F(EventQueue, WaitOnTheVirtualClockDoesNotSleep)
{
    Platform::UseVirtualClock(0);
    EventRecord event;
    // 600 ticks would be ten seconds of real time; here the wait itself moves the clock to its
    // end.
    EXPECT_FALSE(WaitNextEvent(everyEvent, &event, 600, nullptr));
    EXPECT_EQ(TickCount(), 600u);
    EXPECT_EQ(event.what, nullEvent);
}

// Whether the thread <thread> of this process sleeps in the kernel (in a wait, say).
bool threadSleeps(pid_t thread)
{
    // If the thread has no such file, the line stays empty, no bracket is found and the answer is
    // false.
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // tid (name) state ...: the name may hold spaces, so read after the last ')'.
    const auto close = line.rfind(')');
    // The state letter is two places after the bracket: in "12 (a b) S" the bracket is at 7 and
    // the letter at 9. The length is checked first in case the line is cut short.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

TEST_F(EventQueue, WaitWakesWhenAnotherThreadPosts)
{
    // The post comes once the waiting thread is asleep, so it must be the post that wakes it.
    const pid_t waiter = ::gettid();
    std::thread poster([waiter] {
        // After ten seconds the post is made anyway, so this thread always ends and join cannot
        // hang on it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!threadSleeps(waiter) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        PostEvent(keyDown, 'q');
    });
    EventRecord event;
    UInt32 start = TickCount();
    // Waits up to 30 seconds on the real clock. The limit of 20 checked below lies between the
    // poster's ten seconds and the end of this wait.
    bool got = WaitNextEvent(keyDownMask, &event, 60 * 30, nullptr);
    // Joined before the ASSERT, which may return early; destroying a thread that is still joinable
    // ends the program.
    poster.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(UInt32(event.message), UInt32('q'));
    EXPECT_LT(TickCount() - start, 60u * 20) << "woke on the post, not at the end of the sleep";

    // The event was taken by the first wait, so with an empty queue this one runs out after its
    // single tick.
    EXPECT_FALSE(WaitNextEvent(keyDownMask, &event, 1, nullptr));
}

}  // namespace
