// The sequence window's own tools as a person uses them: a typed-in read opened with a double
// click on its row. The Hide button at the end of the strip's row folds the strip into a thin bar
// and the panes below move up into its place; the bar's grow icon brings the strip back as it
// was (judged by the X server's pixels). Project > Comments… opens the read's comment window, a
// comment typed there and Ctrl+W closes it, keeping what was typed.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr const char* kBases = "ACGTTGCAACGTTGCAACGTTGCAACGTAAGGCCTT";

// The strip is 30 pixels high; folded, a bar of 16 with the grow icon at its left.
constexpr int kStripHeight = 30, kFoldedHeight = 16, kLooked = 90;

class SequenceWindowTools : public ReadweaverToolProcess {
protected:
    // The top of the window's content as the screen shows it, kLooked rows.
    std::vector<unsigned long> topOfWindow(int* width)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area window;
        if (!screen.open() || !screen.place(screen.find("read-1"), &window))
            return {};
        // The content starts under the window's own menu bar.
        const auto [x, y] = contentPoint(log_, "read-1", 0, 0);
        const ScreenPixels::Area area{x, y, window.x + window.width - x, kLooked};
        *width = area.width;
        return screen.pixels(area);
    }
    // How many pixels of rows [from, from + rows) now differ from rows [was, was + rows) before.
    static std::size_t differing(const std::vector<unsigned long>& now, int from, const std::vector<unsigned long>& before, int was,
                                 int rows, int width)
    {
        std::size_t count = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                count += now[std::size_t((from + y) * width + x)] != before[std::size_t((was + y) * width + x)];
        return count;
    }
    // Waits until the top of the window shows rows [from, from + rows) as rows [was, was + rows)
    // showed before, but for a few pixels (the caret); the pixels then.
    std::vector<unsigned long> waitForTop(const std::vector<unsigned long>& before, int from, int was, int rows, int width)
    {
        std::vector<unsigned long> now;
        for (int tries = 0; tries < 50; ++tries) {
            int nowWidth = 0;
            now = topOfWindow(&nowWidth);
            if (nowWidth == width && now.size() == before.size()
                && differing(now, from, before, was, rows, width) <= std::size_t(rows * width / 100))
                break;
            std::this_thread::sleep_for(100ms);
        }
        return now;
    }
};

TEST_F(SequenceWindowTools, HideFoldsTheStripAndCtrlWClosesTheCommentWindow)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-tools", "read-1", kBases, editor));
    std::this_thread::sleep_for(700ms);
    int width = 0;
    const std::vector<unsigned long> shown = topOfWindow(&width);
    ASSERT_EQ(shown.size(), std::size_t(width * kLooked)) << readFile(log_);

    // Hide: the last button of the row (632 to 692).
    clickAt("read-1", 662, 15);
    const int rise = kStripHeight - kFoldedHeight, rows = kLooked - kStripHeight;
    std::vector<unsigned long> folded = waitForTop(shown, kFoldedHeight, kStripHeight, rows, width);
    screenshot("sequence-tools-1.png");
    ASSERT_EQ(folded.size(), shown.size());
    EXPECT_LE(differing(folded, kFoldedHeight, shown, kStripHeight, rows, width), std::size_t(rows * width / 100))
        << "the panes under the strip moved up by " << rise << " pixels\n" << readFile(log_);
    EXPECT_GT(differing(folded, 0, shown, 0, kFoldedHeight, width), std::size_t(width)) << "the strip's buttons are gone";

    // The grow icon at the bar's left brings the strip back.
    clickAt("read-1", 30, 8);
    const std::vector<unsigned long> again = waitForTop(shown, 0, 0, kLooked, width);
    ASSERT_EQ(again.size(), shown.size());
    EXPECT_LE(differing(again, 0, shown, 0, kLooked, width), std::size_t(kLooked * width / 100))
        << "the strip came back as it was\n" << readFile(log_);
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Project", "Comments")) << readFile(log_);
    const std::string comments = "{Comments} read-1";
    ASSERT_TRUE(waitForText(log_, "shown \"" + comments + "\"")) << readFile(log_);
    const std::string commentWindow = windowNamed(comments);
    ASSERT_FALSE(commentWindow.empty());
    xdotool({"windowactivate", "--sync", commentWindow});
    clickAt(comments, 100, 60);
    xdotool({"type", "--delay", "40", "seen twice"});
    std::this_thread::sleep_for(300ms);
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    EXPECT_TRUE(windowGone(comments)) << "Ctrl+W left the comment window open\n" << readFile(log_);
    EXPECT_EQ(eventually({"get", "comment", "fragment", "1"}, "seen twice"), "seen twice") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
