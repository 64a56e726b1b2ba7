// Controls: hit testing by part, tracking a press through queued mouse events, and a scroll
// bar's arrows repeating while held.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Controls.h"

#include <gtest/gtest.h>

namespace {

int arrowSteps = 0;
void countArrow(ControlHandle control, ControlPartCode part)
{
    ++arrowSteps;
    SetControlValue(control, SInt16(GetControlValue(control) + (part == kControlDownButtonPart ? 1 : -1)));
}

class ControlManager : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Rect bounds{100, 100, 300, 400};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, documentProc, kFirstWindowOfClass, false, 0);
        SetPort(GetWindowPort(window));
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // Posts moves and a release at window-local points.
    void release(Point localMove, Point localUp)
    {
        auto global = [&](Point p) {
            LocalToGlobal(&p);
            return p;
        };
        EventRecord moved{};
        moved.what = osEvt;
        moved.message = mouseMovedMessage << 24;
        moved.where = global(localMove);
        ASSERT_EQ(Platform::PostEventRecord(moved), noErr);
        EventRecord up{};
        up.what = mouseUp;
        up.where = global(localUp);
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
    }

    WindowPtr window = nullptr;
};

TEST_F(ControlManager, ButtonCountsOnlyWhenReleasedInside)
{
    Rect r{10, 10, 30, 80};
    ControlHandle ok = NewControl(window, &r, reinterpret_cast<const unsigned char*>("\x02OK"), true, 0, 0, 1, pushButProc, 0);
    ControlHandle found = nullptr;
    ASSERT_EQ(FindControl(Point{20, 20}, window, &found), kControlButtonPart);
    ASSERT_EQ(found, ok);
    release(Point{50, 200}, Point{20, 40});  // out and back in
    EXPECT_EQ(TrackControl(ok, Point{20, 20}, nullptr), kControlButtonPart);
    release(Point{20, 40}, Point{50, 200});  // released outside
    EXPECT_EQ(TrackControl(ok, Point{20, 20}, nullptr), kControlNoPart);
    HiliteControl(ok, kControlInactivePart);
    EXPECT_EQ(FindControl(Point{20, 20}, window, &found), kControlNoPart) << "inactive controls are not hit";
}

TEST_F(ControlManager, ScrollBarPartsAndRepeatingArrows)
{
    Rect r{0, 200, 160, 216};  // vertical: arrows 0-16 and 144-160, thumb 16 high
    ControlHandle bar = NewControl(window, &r, nullptr, true, 0, 0, 100, scrollBarProc, 0);
    struct {
        Point where;
        ControlPartCode part;
    } const parts[] = {
        {{5, 208}, kControlUpButtonPart},
        {{150, 208}, kControlDownButtonPart},
        {{20, 208}, kControlIndicatorPart},
        {{100, 208}, kControlPageDownPart},
    };
    for (const auto& p : parts)
        EXPECT_EQ(TestControl(bar, p.where), p.part);

    arrowSteps = 0;
    // Held on the down arrow for two moves inside and one outside, then released inside.
    release(Point{151, 208}, Point{152, 208});
    EXPECT_EQ(TrackControl(bar, Point{150, 208}, countArrow), kControlDownButtonPart);
    EXPECT_EQ(arrowSteps, 2) << "once at the press, once for the move inside";
    EXPECT_EQ(GetControlValue(bar), 2);
    SetControlValue(bar, 500);
    EXPECT_EQ(GetControlValue(bar), 100) << "values are kept within the range";
}

}  // namespace
