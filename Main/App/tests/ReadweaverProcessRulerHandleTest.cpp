// The sequence window's ruler made taller and shorter as a person does it: a typed-in read opened
// with a double click on its row, its ruler shown with the strip's Ruler box, then the handle at
// the right end of the header's double rule dragged down and up with the pointer. The ruler grows
// by the drag (its measure and the bases below move down), stops at twice its height, keeps its
// height while it is hidden and shown again, and stops at its own height going up: all judged by
// the X server's pixels.
#include "Main/App/tests/ReadweaverWindowRoad.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class RulerHandleRoad : public ReadweaverWindowRoad {
protected:
    static constexpr const char* kTitle = "read-1";
    // Under the view strip (30) the header (16, its double rule's lowest line at 45) and the ruler
    // (26: buttons, then the 12-pixel measure along its bottom), the bases from 72.
    static constexpr int kHeaderTop = 30, kRulerTop = 46, kRulerHeight = 26, kTallest = 52, kLooked = 180;
    // The strip's Ruler box.
    static constexpr int kRulerBoxH = 345, kStripMiddle = 15;

    std::vector<unsigned long> look(int* width) { return topRows(kTitle, kLooked, width); }

    // The top of the window once it has stopped changing (a caret's blink aside).
    std::vector<unsigned long> settled(int* width)
    {
        std::vector<unsigned long> before = look(width);
        for (int tries = 0; tries < 40; ++tries) {
            std::this_thread::sleep_for(150ms);
            int nowWidth = 0;
            std::vector<unsigned long> now = look(&nowWidth);
            if (nowWidth == *width && sameRows(now, 0, before, 0, kLooked, *width))
                return now;
            before = std::move(now);
            *width = nowWidth;
        }
        return before;
    }

    // Presses the handle at the header's right end and moves the pointer `dv` pixels down (up
    // when negative), a pixel at a time, then lets go.
    void dragHandle(int width, int dv)
    {
        const auto [x, y] = contentPoint(log_, kTitle, width - 8, kHeaderTop + 13);
        pointerTo(x, y);
        // Drag pacing: the program must see the pointer at rest over the handle before the press,
        // and at its last place before the release.
        std::this_thread::sleep_for(150ms);
        xdotool({"mousedown", "1"});
        const int step = dv < 0 ? -1 : 1;
        for (int moved = step; moved != dv + step; moved += step)
            pointerTo(x, y + moved);
        std::this_thread::sleep_for(150ms);
        xdotool({"mouseup", "1"});
    }

    // Whether the window now shows the ruler `grown` pixels taller than in `before`: the header
    // and the ruler's buttons where they were, the measure and the bases that much lower.
    static ::testing::AssertionResult grownBy(const std::vector<unsigned long>& now, const std::vector<unsigned long>& before, int grown,
                                              int width)
    {
        constexpr int buttonsEnd = kRulerTop + kRulerHeight - 12;
        if (now.size() != before.size())
            return ::testing::AssertionFailure() << "the window changed its width";
        if (!sameRows(now, 0, before, 0, buttonsEnd, width))
            return ::testing::AssertionFailure() << "the header or the ruler's buttons moved ("
                                                 << changedPixels(now, 0, before, 0, buttonsEnd, width) << " pixels)";
        const int rows = kLooked - buttonsEnd - grown;
        if (!sameRows(now, buttonsEnd + grown, before, buttonsEnd, rows, width))
            return ::testing::AssertionFailure() << "the measure and the bases are not " << grown << " pixels lower ("
                                                 << changedPixels(now, buttonsEnd + grown, before, buttonsEnd, rows, width)
                                                 << " pixels differ)";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RulerHandleRoad, TheHeadersHandleMakesTheRulerTallerWithinItsLimits)
{
    std::string bases;
    for (int i = 0; i < 12; ++i)
        bases += "ACGTTGCAACGTTGCAAGGC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("ruler-handle", kTitle, bases, editor));
    ASSERT_TRUE(activate(editor, kTitle));
    clickAt(kTitle, kRulerBoxH, kStripMiddle);
    int width = 0;
    const std::vector<unsigned long> shown = settled(&width);
    ASSERT_EQ(shown.size(), std::size_t(width * kLooked)) << readFile(log_);
    rootShot("ruler-handle-1.png");

    dragHandle(width, 20);
    int nowWidth = width;
    const std::vector<unsigned long> taller = settled(&nowWidth);
    rootShot("ruler-handle-2.png");
    EXPECT_TRUE(grownBy(taller, shown, 20, width)) << readFile(log_);

    // Far past the limit: the ruler stops at twice its height.
    dragHandle(width, 80);
    const std::vector<unsigned long> tallest = settled(&nowWidth);
    rootShot("ruler-handle-3.png");
    EXPECT_TRUE(grownBy(tallest, shown, kTallest - kRulerHeight, width)) << readFile(log_);

    // Hidden and shown again with the box, the ruler keeps its height.
    ASSERT_TRUE(clickAndWait(kTitle, kRulerBoxH, kStripMiddle));
    clickAt(kTitle, kRulerBoxH, kStripMiddle);

    const std::vector<unsigned long> again = settled(&nowWidth);
    EXPECT_TRUE(grownBy(again, shown, kTallest - kRulerHeight, width)) << "the ruler lost its height while hidden\n" << readFile(log_);

    // Far up: no shorter than its own height, as it was at first.
    dragHandle(width, -40);
    const std::vector<unsigned long> shortest = settled(&nowWidth);
    rootShot("ruler-handle-4.png");
    EXPECT_TRUE(grownBy(shortest, shown, 0, width)) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
