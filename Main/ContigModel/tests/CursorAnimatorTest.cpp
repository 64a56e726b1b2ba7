// The busy cursor on the virtual clock: how often Spin and LoadAnimation change the picture, and
// what the kinds show.
#include "Main/ContigModel/CursorAnimator.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the cursor animator on a clock that the tests advance by hand, and reads back which
// cursor the platform shows after each call. Every test gets a freshly reset platform with the
// application's resources open and a new animator, so frames and timing start from a known state.
class CursorAnimatorTest : public testing::Test {
protected:
    // The animator is created last, on the reset platform with its clock and resources in place.
    // If the resources do not open, the fatal check skips the test body.
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(1000);
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        CursorAnimator::Create();
    }
    void TearDown() override
    {
        CursorAnimator::Dispose();
        Platform::ResetPlatformForTests();
    }
};

TEST_F(CursorAnimatorTest, SpinShowsTheFirstFrameOnceWithinASecond)
{
    CursorAnimator::ShowArrow();
    EXPECT_EQ(Platform::CurrentCursorId(), 0);
    for (int call = 0; call < 100; ++call) {
        CursorAnimator::Spin();
        EXPECT_EQ(Platform::CurrentCursorId(), 500) << call;
        if (call % 2 == 1)
            Platform::AdvanceVirtualClock(1); // 50 ticks in all, under a second
    }
    EXPECT_EQ(CursorAnimator::CurrentKind(), 500);
}

TEST_F(CursorAnimatorTest, SpinOncePerSixtyOneTicksTurnsThroughTheFrames)
{
    // 61 ticks pass between calls, just over the 60 of a second, so each call moves on one frame.
    // There are eight frames, and the ninth call is back at 500.
    std::vector<int> shown;
    for (int call = 0; call < 10; ++call) {
        CursorAnimator::Spin();
        shown.push_back(Platform::CurrentCursorId());
        Platform::AdvanceVirtualClock(61);
    }
    EXPECT_EQ(shown, (std::vector<int>{500, 501, 502, 503, 504, 505, 506, 507, 500, 501}));
    CursorAnimator::ShowArrow();
    EXPECT_EQ(Platform::CurrentCursorId(), 0);
    // After the arrow a new spin starts from its first frame again.
    CursorAnimator::Spin();
    // Without the restart this would be 502, the frame after the last one shown.
    EXPECT_EQ(Platform::CurrentCursorId(), 500);
}

TEST_F(CursorAnimatorTest, AnimatedCursorStepsThroughItsFramesAtItsInterval)
{
    // An unknown animation returns 0 and leaves the arrow on screen.
    EXPECT_EQ(CursorAnimator::LoadAnimation(9999, 5), 0u);
    EXPECT_EQ(Platform::CurrentCursorId(), 0);
    Platform::AdvanceVirtualClock(100);
    std::vector<int> shown;
    for (int call = 0; call < 6; ++call) {
        EXPECT_NE(CursorAnimator::LoadAnimation(600, 5), 0u);
        shown.push_back(Platform::CurrentCursorId());
        CursorAnimator::LoadAnimation(600, 5); // within the interval: no change
        EXPECT_EQ(Platform::CurrentCursorId(), shown.back());
        Platform::AdvanceVirtualClock(6);
    }
    // Starts with 602, as the first call already steps on from 601; after 604 it wraps to 601.
    EXPECT_EQ(shown, (std::vector<int>{602, 603, 604, 601, 602, 603}));
}

TEST_F(CursorAnimatorTest, KindsShowTheirCursors)
{
    struct Case {
        const char* name;
        std::int16_t kind;
        int shown;
    };
    for (const Case c : {Case{"arrow", 0, 0}, Case{"I-beam", 1, 1}, Case{"a cursor resource", 601, 601},
                         Case{"no such cursor", 777, 0}}) {
        // Reset for each case, so that a cursor left by the previous one cannot satisfy the check.
        Platform::ResetPlatformForTests();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        CursorAnimator::Dispose();
        CursorAnimator::Create();
        CursorAnimator::SetCursorKind(c.kind);
        EXPECT_EQ(Platform::CurrentCursorId(), c.shown) << c.name;
        // Setting a kind changes the picture but not the reported kind, unlike Spin, which reports
        // 500.
        EXPECT_EQ(CursorAnimator::CurrentKind(), 0) << c.name;
    }
    // Kinds 4 and 500 leave the screen as it is.
    CursorAnimator::SetCursorKind(601);
    CursorAnimator::SetCursorKind(4);
    CursorAnimator::SetCursorKind(500);
    // 601 is neither the arrow nor a spin frame, so a change by either call would show.
    EXPECT_EQ(Platform::CurrentCursorId(), 601);
}

} // namespace
