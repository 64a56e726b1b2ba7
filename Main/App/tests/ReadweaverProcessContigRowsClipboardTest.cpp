// Whole rows of the contig editor on the clipboard, as a person copies them: a read's name clicked
// (or a run of names, shift-clicked) and Edit > Copy chosen or Ctrl+C pressed. The first selected
// read's bases, all of them, are what another program pastes.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigRowsClipboard : public ReadweaverContigRoad {
protected:
    static constexpr int kNameLeft = 30;
    void clickName(int row, bool shift = false)
    {
        auto [x, y] = contentPoint(log_, kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2);
        pointerTo(x, y);
        if (shift)
            xdotool({"keydown", "shift"});
        xdotool({"click", "1"});
        if (shift)
            xdotool({"keyup", "shift"});
        std::this_thread::sleep_for(300ms);
    }
    std::string clipboardText() { return run({"/usr/bin/xclip", "-o", "-selection", "clipboard"}); }
    // The clipboard once it holds something other than `before`, or `before` after a while.
    std::string clipboardAfter(const std::string& before)
    {
        std::string now = clipboardText();
        for (int tries = 0; tries < 50 && now == before; ++tries) {
            std::this_thread::sleep_for(100ms);
            now = clipboardText();
        }
        return now;
    }
};

// Copying whole rows answered "Select the bases to change first." and left the clipboard as it was:
// Copy was dimmed for rows, so Ctrl+C reached the rows as a typed C.
TEST_F(ReadweaverContigRowsClipboard, CopyingRowsPutsTheFirstSelectedReadsBasesOnTheClipboard)
{
    const std::string editor =
        openContigProject("rows-clipboard", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // One name clicked, copied from the Edit menu.
    clickName(2);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Edit", "Copy"));
    EXPECT_EQ(clipboardAfter(""), "TTTGACCAGGTACCA") << readFile(log_);
    screenshot("rows-clipboard-1.png");

    // Two names, copied with the key: the upper one's bases.
    xdotool({"windowactivate", "--sync", editor});
    clickName(3);
    clickName(1, true);
    xdotool({"key", "--clearmodifiers", "ctrl+c"});
    EXPECT_EQ(clipboardAfter("TTTGACCAGGTACCA"), "ACGTACGTTTGACCA") << readFile(log_);
    screenshot("rows-clipboard-2.png");
    // Nothing was typed into the reads.
    EXPECT_EQ(client({"get", "bases", "fragment", "1", "of", "contig", "1"}), "ACGTACGTTTGACCA");
    EXPECT_EQ(client({"get", "bases", "fragment", "3", "of", "contig", "1"}), "GACCAGGTACC");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
