// Computed events (the window manager's), mouse-moved events and tracking steps, and the one
// platform reset that tests rely on.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/QuickdrawTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A source that holds pending computed events of one kind, the way the window manager does.
std::vector<EventRecord> pendingActivates;
// These lists are globals because a source is a plain function without a data pointer. They
// outlive a test, so TearDown empties them.
std::vector<EventRecord> pendingUpdates;

// Finds the first pending event whose kind is in the mask and copies it out; if none fits, the
// caller's record is left untouched.
bool takeFrom(std::vector<EventRecord>& pending, EventMask mask, EventRecord* event, bool take)
{
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        // The event kind is the number of its mask bit: an update event, kind 6, is matched by bit
        // 6, 0x40.
        if (mask & (1u << it->what)) {
            *event = *it;
            // Removed only when taken, so a peek finds it again. The copy is made first, and the
            // return right after means the iterator erase has invalidated is not used again.
            if (take)
                pending.erase(it);
            return true;
        }
    }
    return false;
}

bool activateSource(EventMask mask, EventRecord* event, bool take) { return takeFrom(pendingActivates, mask, event, take); }
bool updateSource(EventMask mask, EventRecord* event, bool take) { return takeFrom(pendingUpdates, mask, event, take); }

// The remaining fields are zero, so time and mouse position carry no information in these events.
EventRecord computed(EventKind what, UInt32 message)
{
    EventRecord e{};
    e.what = what;
    e.message = message;
    return e;
}

// Builds a region that is a single rectangle: just the header, with its size field equal to the
// header size and no rectangles after it. The caller owns the handle and must dispose of it.
RgnHandle rectangleRegion(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right)
{
    auto region = reinterpret_cast<RgnHandle>(NewHandleClear(kRegionHeaderSize));
    MacRegion header{kRegionHeaderSize, Rect{top, left, bottom, right}};
    std::memcpy(*region, &header, sizeof header);
    return region;
}

class EventSources : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the sources are set, so whatever it clears cannot take them away.
        Platform::ResetPlatformForTests();
        Platform::SetEventSource(Platform::EventSourceOrder::BeforeQueue, activateSource);
        Platform::SetEventSource(Platform::EventSourceOrder::AfterQueue, updateSource);
    }
    void TearDown() override
    {
        // The sources are taken out before their lists are emptied and the platform is reset, so
        // the next test begins without computed events.
        Platform::SetEventSource(Platform::EventSourceOrder::BeforeQueue, nullptr);
        Platform::SetEventSource(Platform::EventSourceOrder::AfterQueue, nullptr);
        pendingActivates.clear();
        pendingUpdates.clear();
        Platform::ResetPlatformForTests();
    }
};

TEST_F(EventSources, ActivateBeforeQueuedEventsAndUpdateAfterThem)
{
    // The events are made in the order update, activate, key, so the delivery order checked below
    // can only come from the places of the two sources around the queue.
    pendingUpdates.push_back(computed(updateEvt, 7));
    pendingActivates.push_back(computed(activateEvt, 9));
    ASSERT_EQ(PostEvent(keyDown, 'k'), noErr);

    EventRecord event;
    ASSERT_TRUE(EventAvail(everyEvent, &event));
    EXPECT_EQ(event.what, activateEvt);
    EXPECT_EQ(pendingActivates.size(), 1u) << "a peek must not consume a computed event";
    std::vector<EventKind> order;
    // Ends once both sources and the queue are empty, so an event delivered twice or lost would
    // show in the list.
    while (GetNextEvent(everyEvent, &event))
        order.push_back(event.what);
    EXPECT_EQ(order, (std::vector<EventKind>{activateEvt, keyDown, updateEvt}));
}

TEST_F(EventSources, MaskSkipsComputedEvents)
{
    pendingUpdates.push_back(computed(updateEvt, 7));
    EventRecord event;
    // The pending update is not in the mask, so the call reports no event, fills in a null event
    // and leaves the update where it is.
    EXPECT_FALSE(GetNextEvent(keyDownMask, &event));
    EXPECT_EQ(event.what, nullEvent);
    EXPECT_EQ(pendingUpdates.size(), 1u);
}

TEST_F(EventSources, MouseOutsideRegionGivesMouseMoved)
{
    Platform::UseVirtualClock();
    // Covers 0 to 10 both ways. Points are written vertical first, so {5, 10} lies at the right
    // edge.
    RgnHandle region = rectangleRegion(0, 0, 10, 10);
    EventRecord event;
    Platform::SetMouseLocation(Point{5, 5});
    EXPECT_FALSE(WaitNextEvent(everyEvent, &event, 0, region));
    Platform::SetMouseLocation(Point{5, 10});  // the right edge is outside
    ASSERT_TRUE(WaitNextEvent(everyEvent, &event, 0, region));
    EXPECT_EQ(event.what, osEvt);
    // The top byte of an osEvt message says which kind it is, so the shift leaves just that byte.
    EXPECT_EQ(UInt32(event.message) >> 24, mouseMovedMessage);
    EXPECT_FALSE(WaitNextEvent(everyEvent & ~osMask, &event, 0, region)) << "masked out";
    DisposeHandle(reinterpret_cast<Handle>(region));
}

// A move, a key and a mouse-up are queued in this order. The steps must follow the mouse events
// past the key and leave it in the queue.
TEST_F(EventSources, TrackingStepsFollowQueuedMovesUntilMouseUp)
{
    Platform::UseVirtualClock();
    EventRecord moved{};
    moved.what = osEvt;
    moved.message = mouseMovedMessage << 24;
    moved.where = Point{20, 30};
    ASSERT_EQ(Platform::PostEventRecord(moved), noErr);
    ASSERT_EQ(PostEvent(keyDown, 'x'), noErr);
    EventRecord up{};
    up.what = mouseUp;
    up.where = Point{25, 35};
    ASSERT_EQ(Platform::PostEventRecord(up), noErr);

    Point where{};
    // On the virtual clock nothing else moves the time, so the difference below is exactly what
    // the two steps used: one tick each.
    UInt32 before = TickCount();
    EXPECT_TRUE(Platform::StillDownStep(&where));
    EXPECT_EQ(where.v, 20);
    EXPECT_EQ(where.h, 30);
    // The step that meets the mouse-up returns false but still hands out its position, so the
    // caller learns where the button was let go.
    EXPECT_FALSE(Platform::StillDownStep(&where));
    EXPECT_EQ(where.h, 35);
    EXPECT_EQ(TickCount() - before, 2u);
    EventRecord rest;
    ASSERT_TRUE(GetNextEvent(everyEvent, &rest)) << "other events stay for the main loop";
    EXPECT_EQ(rest.what, keyDown);
    // With nothing queued and the button up, tracking ends at once instead of spinning.
    EXPECT_FALSE(Platform::StillDownStep(&where));
}

TEST_F(EventSources, TakenMouseEventsMoveTheMouse)
{
    EventRecord down{};
    down.what = mouseDown;
    down.where = Point{40, 50};
    ASSERT_EQ(Platform::PostEventRecord(down), noErr);
    EventRecord event;
    ASSERT_TRUE(GetNextEvent(everyEvent, &event));
    // The position comes from the event that was taken; the test never sets the mouse location
    // itself.
    Point mouse = Platform::MouseLocation();
    EXPECT_EQ(mouse.v, 40);
    EXPECT_EQ(mouse.h, 50);
}

TEST(RegionRecord, ContainsPointReadsBandsWithinTheHandle)
{
    // Two rectangles: (0,0)-(10,10) and (0,20)-(10,30).
    Size size = kRegionHeaderSize + 2 * sizeof(Rect);
    // Made as large as the header and both rectangles need; the second memcpy below writes up to
    // its end.
    auto region = reinterpret_cast<RgnHandle>(NewHandleClear(size));
    // The bounding box spans the gap between the rectangles as well, so {5, 15} is inside it and
    // yet not in the region. A test against the box alone would get that point wrong.
    MacRegion header{UInt16(size), Rect{0, 0, 10, 30}};
    Rect rects[2] = {{0, 0, 10, 10}, {0, 20, 10, 30}};
    std::memcpy(*region, &header, sizeof header);
    // The cast to char* makes the offset count bytes, which puts the rectangles straight after the
    // header.
    std::memcpy(reinterpret_cast<char*>(*region) + kRegionHeaderSize, rects, sizeof rects);
    EXPECT_TRUE(Platform::RegionContainsPoint(region, Point{5, 5}));
    EXPECT_FALSE(Platform::RegionContainsPoint(region, Point{5, 15}));
    // The last point inside the second rectangle, as bottom 10 and right 30 are themselves
    // outside.
    EXPECT_TRUE(Platform::RegionContainsPoint(region, Point{9, 29}));
    // A size field claiming more than the handle holds is not followed past its end.
    header.rgnSize = 4000;
    std::memcpy(*region, &header, sizeof header);
    // The inflated size must not lose the rectangles that are really there: this point is in the
    // second one.
    EXPECT_TRUE(Platform::RegionContainsPoint(region, Point{5, 25}));
    EXPECT_FALSE(Platform::RegionContainsPoint(nullptr, Point{0, 0}));
    DisposeHandle(reinterpret_cast<Handle>(region));
}

int hookRuns = 0;
void countingHook() { ++hookRuns; }

// Volume numbers are handed out as folders are first looked up, so the order of the lookups
// matters here.
TEST(PlatformReset, ForgetsFileNumbersAndRunsHooksOnce)
{
    Platform::ResetPlatformForTests();
    FSSpec first{};
    ASSERT_EQ(FSSpecFromPOSIXPath("/tmp", &first), noErr);
    FSSpec other{};
    ASSERT_EQ(FSSpecFromPOSIXPath("/usr", &other), noErr);
    // Needed for the last check: /usr has a number of its own now, so it can get that of /tmp only
    // if the reset forgot both.
    ASSERT_NE(SInt16(first.vRefNum), SInt16(other.vRefNum));

    hookRuns = 0;
    // The same function is added twice but must run once per reset, so code may register its hook
    // again without counting.
    Platform::AddResetHook(countingHook);
    Platform::AddResetHook(countingHook);
    // Set so that the reset has a virtual clock to undo.
    Platform::UseVirtualClock(100);
    Platform::ResetPlatformForTests();
    EXPECT_EQ(hookRuns, 1);
    EXPECT_FALSE(Platform::IsVirtualClock());

    FSSpec again{};
    ASSERT_EQ(FSSpecFromPOSIXPath("/usr", &again), noErr);
    EXPECT_EQ(SInt16(again.vRefNum), SInt16(first.vRefNum)) << "volume numbers start over after a reset";
}

}  // namespace
