// The split pane, the icon button and the icon label in a headless window, driven by posted mouse
// events as a person's presses and drags arrive: limits of the split, a drag released in place, a
// drag that moves the divider, a grown window that widens only the right pane; a press that leaves
// the icon button sends nothing, one that comes back sends the command once; the icon label draws
// only the first image of a small icon list.
#include "Main/UIExtensions/CHSplitPane.h"
#include "Main/UIExtensions/IconPanes.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

namespace {

SInt16 WidthOf(CPane* pane)
{
    SInt16 width = 0, height = 0;
    pane->GetSize(&width, &height);
    return width;
}

SInt16 LeftOf(CPane* pane)
{
    LongRect frame{};
    pane->GetFrame(&frame);
    Point window{};
    const LongPoint topLeft{frame.top, frame.left};
    pane->FrameToWindowPoint(&topLeft, &window);
    return window.h;
}

class SmallPanes : public HeadlessWindowTest {
protected:
    void PostMoved(Point windowPoint)
    {
        EventRecord event{};
        event.what = osEvt;
        event.message = mouseMovedMessage << 24;
        event.where = Global(windowPoint);
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    // Pressed at `from`, moved through `through`, released at the last of them (window points).
    void Drag(Point from, std::vector<Point> through)
    {
        for (Point point : through)
            PostMoved(point);
        ClickAt(from, Global(through.empty() ? from : through.back()));
    }
};

TEST_F(SmallPanes, TheSplitStaysWithinItsLimitsAndFollowsTheDividerDragged)
{
    auto* split = new CHSplitPane;
    // As the contig editor makes it: minimum 20, maximum 1024, first split 90, divider 3 wide.
    split->InitHSplitPane(root.get(), nullptr, 380, 250, 0, 0, 20, 1024, 90, 3, false, false);
    CPane *first = nullptr, *second = nullptr;
    split->GetPanes(&first, &second);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(split->GetSplit(), 90);
    EXPECT_EQ(WidthOf(first), 90);
    EXPECT_EQ(LeftOf(split->GetDivider()), 90);
    EXPECT_EQ(LeftOf(second), 93);
    EXPECT_EQ(WidthOf(second), 380 - 93);

    struct Case {
        const char* name;
        SInt16 asked, split;
    };
    for (const Case& c : {Case{"below the minimum", 5, 20}, Case{"above the maximum", 2000, 1024}, Case{"within", 120, 120}}) {
        split->SetSplit(c.asked);
        EXPECT_EQ(split->GetSplit(), c.split) << c.name;
        EXPECT_EQ(WidthOf(first), c.split) << c.name;
        EXPECT_EQ(LeftOf(second), c.split + 3) << c.name;
    }
    // The same split again redraws nothing; another one does.
    const auto updatePending = [this] {
        RgnHandle update = NewRgn();
        EXPECT_EQ(GetWindowRegion(window, kWindowUpdateRgn, update), noErr);
        const bool pending = !EmptyRgn(update);
        DisposeRgn(update);
        return pending;
    };
    BeginUpdate(window);
    EndUpdate(window);
    split->SetSplit(120);
    EXPECT_FALSE(updatePending()) << "the same split";
    split->SetSplit(121);
    EXPECT_TRUE(updatePending()) << "a new split";
    split->SetSplit(120);

    // The divider's cursor.
    split->GetDivider()->SetViewCursor(Point{50, 121}, nullptr);
    EXPECT_EQ(Platform::CurrentCursorId(), CHSplitControl::kCursor);

    // A press on the divider released where it started leaves the split; a drag 40 pixels right
    // moves it by 40; one far left stops at the limit.
    Drag(Point{50, 121}, {});
    EXPECT_EQ(split->GetSplit(), 120) << "released in place";
    Drag(Point{50, 121}, {Point{52, 140}, Point{55, 161}});
    EXPECT_EQ(split->GetSplit(), 160);
    EXPECT_EQ(WidthOf(first), 160);
    Drag(Point{50, 161}, {Point{50, 100}, Point{50, 2}});
    EXPECT_EQ(split->GetSplit(), 21) << "the drag stops one pixel inside the minimum";

    // Grown by 60: only the right pane widens.
    const Rect grow{0, 0, 0, 60};
    const SInt16 secondWidth = WidthOf(second);
    split->ResizeByDelta(&grow, false);
    EXPECT_EQ(WidthOf(first), 21);
    EXPECT_EQ(WidthOf(second), secondWidth + 60);
    EXPECT_EQ(LeftOf(split->GetDivider()), 21);
}

TEST_F(SmallPanes, TheIconButtonSendsItsCommandOnlyWhenReleasedInside)
{
    CommandRecorder supervisor;
    auto* button = new CIconFamilyPane(root.get(), &supervisor, 10, 10, kSizeFixed, kSizeFixed, 5000, 0);
    button->SetCommand(4242);
    EXPECT_EQ(WidthOf(button), 32);

    struct Case {
        const char* name;
        std::vector<Point> moves;
        std::vector<long> commands;
    };
    const Case cases[] = {
        {"released inside", {}, {4242}},
        {"left before the release", {Point{20, 80}}, {}},
        {"left and back before the release", {Point{20, 80}, Point{25, 25}}, {4242}},
    };
    for (const Case& c : cases) {
        supervisor.commands.clear();
        screen.clear();
        Drag(Point{20, 20}, c.moves);
        EXPECT_EQ(supervisor.commands, c.commands) << c.name;
    }
    // Made in code, the button passes command 0.
    auto* plain = new CIconFamilyPane(root.get(), &supervisor, 100, 10, kSizeFixed, kSizeFixed, 5000, 0);
    supervisor.commands.clear();
    Drag(Point{20, 110}, {});
    EXPECT_EQ(supervisor.commands, std::vector<long>{0});
    EXPECT_EQ(plain->GetCommand(), 0);

    // From a pane template: the family id, transform and command after the pane's own fields.
    std::vector<unsigned char> record(30, 0);
    const unsigned char fields[] = {0, 32, 0, 32, 0, 60, 0, 60, 0, 4, 0, 4};
    std::copy(std::begin(fields), std::end(fields), record.begin() + 6);
    record[22] = 0x13, record[23] = 0x88; // 5000
    record[24] = 0x00, record[25] = 0x01;
    record[26] = 0x00, record[27] = 0x00, record[28] = 0x10, record[29] = 0x92; // 4242
    auto* made = new CIconFamilyPane;
    made->InitFromTemplate(root.get(), &supervisor, record.data());
    EXPECT_EQ(made->GetIconFamilyId(), 5000);
    EXPECT_EQ(made->GetTransform(), 1);
    EXPECT_EQ(made->GetCommand(), 4242);
}

TEST_F(SmallPanes, TheIconLabelDrawsOnlyTheFirstSmallIcon)
{
    auto* small = new CIconLabel;
    // Larger than one small icon: still only its first 16 x 16 image.
    small->InitIconLabel(root.get(), nullptr, 64, 64, 40, 40, kSizeFixed, kSizeFixed, FOUR_CHAR_CODE("SICN"), 5004);
    auto* none = new CIconLabel;
    none->InitIconLabel(root.get(), nullptr, 32, 32, 200, 40, kSizeFixed, kSizeFixed, FOUR_CHAR_CODE("ICON"), 31999);
    screen.clear();
    const Rect everywhere{0, 0, 300, 400};
    small->DrawNow(&everywhere);
    none->DrawNow(&everywhere);
    // In global coordinates: the window's content starts at (100, 100).
    bool any = false, outsideSmall = false, nearNone = false;
    for (const auto& op : screen.ops) {
        if (op.kind != Platform::DrawKind::PaintRect)
            continue;
        const Rect r = op.global;
        if (r.left >= 300 && r.left < 340 && r.top >= 140 && r.top < 180)
            nearNone = true;
        if (r.left >= 140 && r.left < 204 && r.top >= 140 && r.top < 204) {
            any = true;
            if (r.right > 156 || r.bottom > 156)
                outsideSmall = true;
        }
    }
    EXPECT_TRUE(any) << "the small icon's bits";

    EXPECT_FALSE(outsideSmall) << "only the first 16 x 16 image";
    EXPECT_FALSE(nearNone) << "a missing 'ICON' draws nothing";
}

} // namespace
