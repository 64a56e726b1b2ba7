// Dragging outlines by queued mouse events, aligned indexed strings and window frames.
#include "Main/UIExtensions/DrawingHelpers.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DrawingHelpersTest : public testing::Test {
protected:
    // The reset comes first, since it would otherwise undo the clock, canvas and screen bounds set
    // after it. The window's content starts at (100, 100) on the screen, and Drag relies on that
    // offset.
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(100);
        Platform::SetScreenCanvas(&screen);
        Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
        Rect bounds{100, 100, 400, 500};
        // "\x01" "D" is a Pascal string: a length byte of 1, then the letter. It is split because
        // D is also a hex digit.
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01" "D"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        SetPort(GetWindowPort(window));
        TextSize(10);
    }
    void TearDown() override
    {
        // The window goes while the canvas is still attached. The platform holds a pointer to the
        // member screen, so that is taken back before the fixture is destroyed.
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    // Moves in window coordinates, then the release.
    static void Drag(std::initializer_list<Point> moves)
    {
        // Everything is queued before the drag starts, and the tracking loop then reads it from
        // the queue. The release repeats the last move's position.
        Point last{0, 0};
        for (Point local : moves) {
            EventRecord event{};
            event.what = osEvt;
            event.message = mouseMovedMessage << 24;
            // Window to screen coordinates: (60, 70) becomes (160, 170). The casts are needed
            // because the sums are ints and braces refuse narrowing.
            event.where = Point{SInt16(local.v + 100), SInt16(local.h + 100)};
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
            last = local;
        }
        EventRecord up{};
        up.what = mouseUp;
        up.where = Point{SInt16(last.v + 100), SInt16(last.h + 100)};
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    }
    // The vertical distance is in the high word and the horizontal one in the low word: 30 down
    // and 40 right is 30 * 65536 + 40. The casts to 16 bits bring back the sign of moves up or
    // left.
    static std::int16_t Vertical(std::int32_t offset) { return std::int16_t(std::uint32_t(offset) >> 16); }
    static std::int16_t Horizontal(std::int32_t offset) { return std::int16_t(offset & 0xFFFF); }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
};

TEST_F(DrawingHelpersTest, SmallMovesDragNothing)
{
    Point start{50, 50};
    // Both points lie within 2 pixels of the start in each direction, too little to begin a drag.
    Drag({Point{51, 52}, Point{52, 51}});
    // Drops what creating the window drew, so that the check below sees the drag alone.
    screen.clear();
    EXPECT_EQ(DragRectOutline(&start, Rect{40, 40, 60, 80}, Rect{0, 0, 300, 400}, kDragFree), 0);
    EXPECT_TRUE(screen.ops.empty());
}

TEST_F(DrawingHelpersTest, FreeAndAxisLockedDrags)
{
    Point start{50, 50};
    int steps = 0;
    Drag({Point{60, 70}, Point{80, 90}});
    const std::int32_t free = DragRectOutline(&start, Rect{40, 40, 60, 80}, Rect{0, 0, 300, 400}, kDragFree,
                                              [&](std::int32_t) { ++steps; });
    // The mouse ends at (80, 90) after starting at (50, 50), hence 30 and 40. The start point is
    // moved along to the end, so it is set again before the later drags.
    EXPECT_EQ(Vertical(free), 30);
    EXPECT_EQ(Horizontal(free), 40);
    EXPECT_EQ(start.v, 80);
    EXPECT_EQ(start.h, 90);
    EXPECT_EQ(steps, 2);

    start = Point{50, 50};
    Drag({Point{80, 90}});
    const std::int32_t horizontal = DragRectOutline(&start, Rect{40, 40, 60, 80}, Rect{0, 0, 300, 400}, kDragHorizontal);
    EXPECT_EQ(Vertical(horizontal), 0);
    EXPECT_EQ(Horizontal(horizontal), 40);

    // Mostly down at first: vertical for the rest of the drag.
    start = Point{50, 50};
    // The first move is 10 down and 2 right, which fixes the axis. The second goes 70 right, but
    // only its 20 down count.
    Drag({Point{60, 52}, Point{70, 120}});
    const std::int32_t first = DragRectOutline(&start, Rect{40, 40, 60, 80}, Rect{0, 0, 300, 400}, kDragFirstAxis);
    EXPECT_EQ(Vertical(first), 20);
    EXPECT_EQ(Horizontal(first), 0);

    // Kept inside the limit.
    start = Point{50, 50};
    // The outline's right edge is at 80 and the limit's at 100, so the 340 pixels of mouse travel
    // yield 20.
    Drag({Point{50, 390}});
    const std::int32_t limited = DragRectOutline(&start, Rect{40, 40, 60, 80}, Rect{0, 0, 300, 100}, kDragFree);
    EXPECT_EQ(Horizontal(limited), 20);
    // The outline lies wholly outside this limit. No events are queued for the call, so it has to
    // give 0 without any.
    EXPECT_EQ(DragRectOutline(&start, Rect{40, 40, 60, 80}, Rect{200, 200, 300, 300}, kDragFree), 0);
}

TEST_F(DrawingHelpersTest, IndexedStringsAlignOnThePen)
{
    // The string drawn below comes from this resource file.
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    SetPort(GetWindowPort(window));
    TextSize(10);
    const struct {
        std::int16_t alignment;
        SInt16 penAfter;
    } cases[] = {{0, 110}, {1, 105}, {2, 100}}; // "OK" is 10 pixels wide at size 10
    // The pen starts at 100 each time. Alignment 0 draws from there and ends at 110, 1 centres the
    // text over 95 to 105, and 2 ends it at 100.
    for (const auto& c : cases) {
        MoveTo(100, 50);
        DrawIndexedString(4102, 1, c.alignment);
        Point pen;
        GetPen(&pen);
        EXPECT_EQ(pen.h, c.penAfter) << c.alignment;
    }
}

TEST_F(DrawingHelpersTest, WindowFramesAndScreens)
{
    const Rect area = GetScreenAreaBelowMenuBar();
    EXPECT_EQ(area.top, 20);
    EXPECT_EQ(area.bottom, 768);
    SetWindowFrameUnfitted(window, Rect{50, 60, 250, 460});
    Rect content;
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_EQ(content.top, 50);
    EXPECT_EQ(content.left, 60);
    EXPECT_EQ(content.right - content.left, 400);
    // A frame partly above and left of the screen is moved back. The content must start strictly
    // below 20, the menu bar's bottom edge.
    SetWindowFrame(window, Rect{-100, -100, 100, 300});
    GetWindowBounds(window, kWindowContentRgn, &content);
    EXPECT_GT(content.top, 20);
    EXPECT_GE(content.left, 0);
    // An overlap is enough: 68 rows and 24 columns of this rectangle are on the 768 by 1024
    // screen. The next one starts beyond both edges.
    EXPECT_TRUE(IsRectOnScreen(Rect{700, 1000, 800, 1100}));
    EXPECT_FALSE(IsRectOnScreen(Rect{800, 1100, 900, 1200}));
    EXPECT_EQ(MakeLongPoint(3, 4).h, 4);
}

} // namespace
