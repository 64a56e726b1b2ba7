// The window manager driven through the event queue: part codes, activation and update events,
// dragging, growing, zooming, collapsing, and no event ever naming a disposed window.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test opens real windows on an in-memory recording canvas, then compares hit tests, event
// order, geometry or recorded drawing with literal expectations. The fixture resets the platform
// around every test, so window and event state from one test does not reach the next. Tests
// usually empty the queue after opening windows, because creation itself queues activate and
// update events that would otherwise come before the ones under test. Mouse gestures are posted
// whole before the tracking call that consumes them.
const unsigned char kTitle[] = "\x04Test";

class WindowManager : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that the virtual clock and the canvas are set on fresh state.
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        screen.clear();
        Platform::SetScreenCanvas(&screen);
    }
    void TearDown() override
    {
        Platform::ResetPlatformForTests();
        // The platform holds only a pointer to the fixture's canvas, so it must be cleared before
        // the fixture is destroyed.
        Platform::SetScreenCanvas(nullptr);
    }

    static WindowPtr open(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 procID = zoomDocProc)
    {
        Rect bounds{top, left, bottom, right};
        // The window is created visible, in front of the others and with a close box. The title is
        // a Pascal string, whose first byte is its length, 4.
        return NewWindow(nullptr, &bounds, kTitle, true, procID, kFirstWindowOfClass, true, 0);
    }

    // Takes every pending event, returning "kind:serial[+|-]" for update and activate events.
    static std::vector<std::string> drain()
    {
        std::vector<std::string> seen;
        EventRecord event;
        // A sleep of 0 makes the call return false as soon as nothing is pending, which ends the
        // loop.
        while (WaitNextEvent(everyEvent, &event, 0, nullptr)) {
            std::string text;
            if (event.what == activateEvt)
                text = "activate:" + std::to_string(UInt32(event.message)) + ((event.modifiers & activeFlag) ? "+" : "-");
            else if (event.what == updateEvt) {
                text = "update:" + std::to_string(UInt32(event.message));
                WindowPtr w = GetWindowFromEventMessage(event.message);
                // The Begin/End pair empties the window's update region. Without it the same
                // update event would be generated again and the loop would not end.
                BeginUpdate(w);
                EndUpdate(w);
            } else
                text = "other:" + std::to_string(event.what);
            seen.push_back(text);
        }
        return seen;
    }

    // Gives the number that drain() prints from an event's message, so expected strings can be
    // built from a window.
    static std::string id(WindowPtr w) { return std::to_string(GetWindowEventMessage(w)); }

    Platform::RecordingCanvas screen;
};

struct PartCase {
    const char* name;
    // Vertical comes before horizontal, matching the order in which Point is initialized.
    SInt16 v, h;
    WindowPartCode part;
};

TEST_F(WindowManager, FindWindowPartCodes)
{
    WindowPtr w = open(100, 100, 300, 400);  // content; title bar from 81 to 100
    const PartCase cases[] = {
        {"menuBar", 5, 500, inMenuBar},
        {"desk", 500, 700, inDesk},
        {"content", 150, 150, inContent},
        {"titleBar", 90, 250, inDrag},
        {"goAway", 90, 110, inGoAway},
        {"zoom", 90, 385, inZoomOut},
        {"grow", 295, 395, inGrow},
    };
    for (const PartCase& c : cases) {
        WindowPtr found = nullptr;
        EXPECT_EQ(FindWindow(Point{c.v, c.h}, &found), c.part) << c.name;
        // The menu bar and desk codes are below inContent and belong to no window, so the window
        // is compared only for the other parts.
        if (c.part >= inContent) {
            EXPECT_EQ(found, w) << c.name;
        }
    }
    ZoomWindow(w, inZoomOut, true);
    WindowPtr found = nullptr;
    Rect t;
    // Zooming moved and resized the window, so the point is derived from the new title bar rather
    // than from the opening coordinates.
    GetWindowBounds(w, kWindowTitleBarRgn, &t);
    EXPECT_EQ(FindWindow(Point{SInt16(t.top + 8), SInt16(t.right - 12)}, &found), inZoomIn) << "zoomed out, the box zooms back in";
    DisposeWindow(w);
}

TEST_F(WindowManager, ActivationAndUpdateEventsFollowTheFrontWindow)
{
    WindowPtr first = open(100, 100, 200, 200);
    EXPECT_EQ(drain(), (std::vector<std::string>{"activate:" + id(first) + "+", "update:" + id(first)}));
    WindowPtr second = open(150, 150, 250, 250);
    // The old front window is deactivated before the new one is activated. The first window gets
    // no update, since being covered exposes nothing new.
    EXPECT_EQ(drain(), (std::vector<std::string>{"activate:" + id(first) + "-", "activate:" + id(second) + "+", "update:" + id(second)}));
    EXPECT_EQ(FrontWindow(), second);

    // Clicking the back window's visible part brings it forward and redraws what was covered.
    SelectWindow(first);
    EXPECT_EQ(drain(), (std::vector<std::string>{"activate:" + id(second) + "-", "activate:" + id(first) + "+", "update:" + id(first)}));
    DisposeWindow(first);
    DisposeWindow(second);
}

TEST_F(WindowManager, DisposedWindowsGetNoEvents)
{
    WindowPtr a = open(100, 100, 200, 200);
    WindowPtr b = open(120, 120, 220, 220);
    // The message is read while the window still exists, because the pointer cannot be used to ask
    // for it after disposal.
    UInt32 staleMessage = GetWindowEventMessage(b);
    DisposeWindow(b);  // its pending activate and update must not be delivered
    std::vector<std::string> seen = drain();
    // The leading colon matches the serial in both activate and update texts, whichever kind might
    // have leaked through.
    for (const std::string& s : seen)
        EXPECT_EQ(s.find(":" + std::to_string(staleMessage)), std::string::npos) << s;
    EXPECT_EQ(GetWindowFromEventMessage(staleMessage), nullptr);
    EXPECT_EQ(FrontWindow(), a);
    DisposeWindow(a);
}

// A window starts with its close and collapse boxes; they come and go one by one, and a change
// naming another attribute, both setting and clearing one, or a gone window is refused unchanged.
TEST_F(WindowManager, CloseAndCollapseBoxesComeAndGo)
{
    WindowPtr w = open(100, 100, 200, 200);
    UInt32 attributes = 0;
    ASSERT_EQ(GetWindowAttributes(w, &attributes), noErr);
    EXPECT_EQ(attributes, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute);
    // The second argument lists attributes to set and the third those to clear, so this removes
    // both boxes in one call.
    EXPECT_EQ(ChangeWindowAttributes(w, kWindowNoAttributes, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute), noErr);
    EXPECT_EQ(GetWindowAttributes(w, &attributes), noErr);
    EXPECT_EQ(attributes, kWindowNoAttributes);
    EXPECT_EQ(ChangeWindowAttributes(w, kWindowCloseBoxAttribute, kWindowNoAttributes), noErr);
    EXPECT_EQ(GetWindowAttributes(w, &attributes), noErr);
    EXPECT_EQ(attributes, kWindowCloseBoxAttribute);
    EXPECT_EQ(ChangeWindowAttributes(w, 2, kWindowNoAttributes), paramErr);
    EXPECT_EQ(ChangeWindowAttributes(w, kWindowCollapseBoxAttribute, kWindowCollapseBoxAttribute), paramErr);
    EXPECT_EQ(GetWindowAttributes(w, &attributes), noErr);
    // Still only the close box: neither refused call took partial effect.
    EXPECT_EQ(attributes, kWindowCloseBoxAttribute);
    EXPECT_EQ(GetWindowAttributes(w, nullptr), paramErr);
    DisposeWindow(w);
    EXPECT_EQ(ChangeWindowAttributes(w, kWindowCloseBoxAttribute, kWindowNoAttributes), paramErr);
    EXPECT_EQ(GetWindowAttributes(w, &attributes), paramErr);
}

TEST_F(WindowManager, DragGrowAndCollapseThroughMouseEvents)
{
    WindowPtr w = open(100, 100, 200, 300, documentProc);
    // The opening events must go first, or the WaitNextEvent below would return one of them
    // instead of the mouse press.
    drain();
    // Press in the title bar, move, release: a real event sequence.
    EventRecord down{};
    down.what = mouseDown;
    down.where = Point{90, 200};
    ASSERT_EQ(Platform::PostEventRecord(down), noErr);
    EventRecord moved{};
    moved.what = osEvt;
    // The kind of an operating-system event is held in the top byte of its message.
    moved.message = mouseMovedMessage << 24;
    moved.where = Point{120, 230};
    ASSERT_EQ(Platform::PostEventRecord(moved), noErr);
    EventRecord up{};
    up.what = mouseUp;
    up.where = Point{150, 260};
    ASSERT_EQ(Platform::PostEventRecord(up), noErr);

    EventRecord event;
    ASSERT_TRUE(WaitNextEvent(everyEvent, &event, 0, nullptr));
    ASSERT_EQ(event.what, mouseDown);
    WindowPtr hit = nullptr;
    ASSERT_EQ(FindWindow(event.where, &hit), inDrag);
    // Tracking reads the queued move and stops at the queued release, so both had to be posted
    // beforehand.
    DragWindow(hit, event.where, nullptr);
    Rect content;
    GetWindowBounds(w, kWindowContentRgn, &content);
    // The offset is release minus press: 150 - 90 = 60 down and 260 - 200 = 60 across, so both
    // edges go from 100 to 160. The intermediate move is not added on top.
    EXPECT_EQ(content.top, 160);
    EXPECT_EQ(content.left, 160);
    EXPECT_EQ(drain(), std::vector<std::string>{"update:" + id(w)});

    // Grow from the grow box by (+40, +20), limited by the size rectangle.
    Rect sizeLimits{50, 50, 1000, 1000};
    up.where = Point{SInt16(content.bottom - 5 + 20), SInt16(content.right - 5 + 40)};
    ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    // GrowWindow only tracks and returns a size, with the height in the high 16 bits and the width
    // in the low 16. The window was 200 wide and 100 high, so the result is 240 and 120, which
    // SizeWindow then applies.
    long size = GrowWindow(w, Point{SInt16(content.bottom - 5), SInt16(content.right - 5)}, &sizeLimits);
    EXPECT_EQ(size & 0xFFFF, 240);
    EXPECT_EQ(size >> 16, 120);
    SizeWindow(w, SInt16(size & 0xFFFF), SInt16(size >> 16), true);
    Rect portRect;
    GetWindowPortBounds(w, &portRect);
    EXPECT_EQ(portRect.right, 240);

    ASSERT_EQ(CollapseWindow(w, true), noErr);
    WindowPtr found = nullptr;
    // The point lay inside the content before the collapse, and no other window is there to catch
    // it.
    EXPECT_EQ(FindWindow(Point{SInt16(content.top + 10), SInt16(content.left + 10)}, &found), inDesk) << "a collapsed window has no content";
    EXPECT_TRUE(drain().empty()) << "nothing of a collapsed window is updated";
    DisposeWindow(w);
}

TEST_F(WindowManager, DrawingIsClippedToTheUpdateRegionAndVisibleArea)
{
    WindowPtr back = open(100, 100, 300, 300);
    WindowPtr front = open(150, 150, 250, 250);
    drain();
    // Forgets what was drawn while opening, so the single operation counted below is the
    // PaintRect.
    screen.clear();
    Rect invalid{0, 0, 100, 100};
    // InvalRect and PaintRect act on the current port and take its local coordinates, so the back
    // window's port must be set first.
    SetPort(GetWindowPort(back));
    InvalRect(&invalid);
    EventRecord event;
    ASSERT_TRUE(WaitNextEvent(everyEvent, &event, 0, nullptr));
    ASSERT_EQ(event.what, updateEvt);
    ASSERT_EQ(GetWindowFromEventMessage(event.message), back);
    BeginUpdate(back);
    // Covers the whole 200 by 200 content on purpose: only clipping can keep the paint within the
    // invalid 100 by 100 corner.
    Rect all{0, 0, 200, 200};
    PaintRect(&all);
    EndUpdate(back);
    ASSERT_EQ(screen.ops.size(), 1u);
    const Platform::DrawOp& op = screen.ops[0];
    // Window-local (0,0)-(100,100) is global (100,100)-(200,200), less the front window's frame
    // (which starts at global top 131, left 149).
    Rect bounds = op.visible.front();
    EXPECT_EQ(bounds.top, 100);
    EXPECT_EQ(bounds.left, 100);
    // What remains is an L shape, which takes several rectangles to describe, so each one is
    // checked against the invalid area and the front window's frame.
    for (const Rect& r : op.visible) {
        EXPECT_LE(r.bottom, 200);
        EXPECT_LE(r.right, 200);
        EXPECT_FALSE(r.top >= 131 && r.left >= 149) << "drawn under the front window";
    }
    DisposeWindow(front);
    DisposeWindow(back);
}

}  // namespace
