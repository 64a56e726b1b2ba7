// The sequence window's own tools as a person uses them: a typed-in read opened with a double
// click on its row. The Hide button at the end of the strip's row folds the strip into a thin bar
// and the panes below move up into its place; the bar's grow icon brings the strip back as it
// was (judged by the X server's pixels). Project > Comments… opens the read's comment window, a
// comment typed there and Ctrl+W closes it, keeping what was typed.
#include "Main/App/tests/ReadweaverWindowRoad.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr const char* kBases = "ACGTTGCAACGTTGCAACGTTGCAACGTAAGGCCTT";

// The strip is 30 pixels high; folded, a bar of 16 with the grow icon at its left.
constexpr int kStripHeight = 30, kFoldedHeight = 16, kLooked = 90;

class SequenceWindowTools : public ReadweaverWindowRoad {
protected:
    std::vector<unsigned long> topOfWindow(int* width) { return topRows("read-1", kLooked, width); }
    // Waits until the top of the window shows rows [from, from + rows) as rows [was, was + rows)
    // showed before, but for a few pixels (the caret); the pixels then.
    std::vector<unsigned long> waitForTop(const std::vector<unsigned long>& before, int from, int was, int rows, int width)
    {
        std::vector<unsigned long> now;
        for (int tries = 0; tries < 50; ++tries) {
            int nowWidth = 0;
            now = topOfWindow(&nowWidth);
            if (nowWidth == width && now.size() == before.size()
                && changedPixels(now, from, before, was, rows, width) <= std::size_t(rows * width / 100))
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
    ASSERT_TRUE(activate(editor, "read-1"));
    int width = 0;
    const std::vector<unsigned long> shown = topOfWindow(&width);
    ASSERT_EQ(shown.size(), std::size_t(width * kLooked)) << readFile(log_);

    // Hide: the last button of the row (632 to 692).
    clickAt("read-1", 662, 15);
    const int rise = kStripHeight - kFoldedHeight, rows = kLooked - kStripHeight;
    std::vector<unsigned long> folded = waitForTop(shown, kFoldedHeight, kStripHeight, rows, width);
    screenshot("sequence-tools-1.png");
    ASSERT_EQ(folded.size(), shown.size());
    EXPECT_LE(changedPixels(folded, kFoldedHeight, shown, kStripHeight, rows, width), std::size_t(rows * width / 100))
        << "the panes under the strip moved up by " << rise << " pixels\n" << readFile(log_);
    EXPECT_GT(changedPixels(folded, 0, shown, 0, kFoldedHeight, width), std::size_t(width)) << "the strip's buttons are gone";

    // The grow icon at the bar's left brings the strip back.
    clickAt("read-1", 30, 8);
    const std::vector<unsigned long> again = waitForTop(shown, 0, 0, kLooked, width);
    ASSERT_EQ(again.size(), shown.size());
    EXPECT_LE(changedPixels(again, 0, shown, 0, kLooked, width), std::size_t(kLooked * width / 100))
        << "the strip came back as it was\n" << readFile(log_);
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Project", "Comments")) << readFile(log_);
    const std::string comments = "{Comments} read-1";
    ASSERT_TRUE(waitForText(log_, "shown \"" + comments + "\"")) << readFile(log_);
    const std::string commentWindow = windowNamed(comments);
    ASSERT_FALSE(commentWindow.empty());
    ASSERT_TRUE(activate(commentWindow, comments));
    ASSERT_TRUE(clickAndWait(comments, 100, 60));
    const std::string comment = "seen twice";
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", comment});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + comments + "\"", {}, 20s, int(comment.size())));

    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    EXPECT_TRUE(windowGone(comments)) << "Ctrl+W left the comment window open\n" << readFile(log_);
    EXPECT_EQ(eventually({"get", "comment", "fragment", "1"}, "seen twice"), "seen twice") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
