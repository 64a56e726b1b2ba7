// The contig editor's font as a person changes it while an editor is open: Preferences (Ctrl+,)
// over the editor, the Contig page, a larger size chosen from the "Size" pop-up with the keys, OK.
// The open editor has taken the size: on the X server its rows' letters spread wider (the cells
// are as wide as the font's letters), the editor is the same window, and the preference file
// keeps the size for the next run.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ContigEditorFontRoad : public ReadweaverContigRoad {
protected:
    // The category list's rows are 18 high from its top; the Contig row is the 13th (headings
    // counted); the page's items stand in the page area right of the list. The size pop-up
    // spans 310 to 390 across, 166 to 190 down the page.
    static constexpr int kListTop = 11, kRowHeight = 18, kContigRow = 12, kPageLeft = 180, kPageTop = 10;
    static constexpr int kSizePopUpH = kPageLeft + 350, kSizePopUpV = kPageTop + 178;
    static constexpr std::size_t kEditorFontSize = 1992; // 16-bit, big-endian

    // The rightmost dark pixel of the editor's first rows, counted from the rows' left edge: the
    // read's last letter, which lies the read's length in cells to the right.
    int inkReach()
    {
        const auto content = editorContent();
        return settledMeasure([&] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            const int width = 400, height = 40;
            const ScreenPixels::Area area{content[0] + kRowsLeft, content[1] + kFirstRowTop, width, height};
            const std::vector<unsigned long> pixels = screen.pixels(area);
            int reach = -1;
            for (std::size_t at = 0; at < pixels.size(); ++at) {
                const unsigned long pixel = pixels[at];
                if (int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100)
                    reach = std::max(reach, int(at % std::size_t(width)));
            }
            return reach;
        });
    }
};

TEST_F(ContigEditorFontRoad, AnOpenEditorTakesTheSizeChosenOnTheContigPage)
{
    const std::string editor = openContigProject("editor-font", {{"read-1", "ACGTACGTTTGACCAGGTACCATTGA", 0},
                                                                 {"read-2", "ACGTACGTTTGACCAGGTACCATTGA", 0}});
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    const int before = inkReach();
    screenshot("editor-font-1.png");
    // 26 letters of the 9-point font's 5-pixel cells.
    ASSERT_GT(before, 20 * kCellWidth) << "the rows show no letters";
    ASSERT_LT(before, 30 * kCellWidth) << "the rows are wider than the font's cells";

    xdotool({"windowactivate", "--sync", editor});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", 50, kListTop + kContigRow * kRowHeight + kRowHeight / 2)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"Preferences\""));

    // The arrow key steps down the size pop-up's items to 18, each step once the menu has shown
    // the one before.
    const int opened = occurrences(log_, "menu \"Size\" open");
    clickAt("Preferences", kSizePopUpH, kSizePopUpV);
    ASSERT_TRUE(waitForMore(log_, "menu \"Size\" open", opened)) << readFile(log_);
    for (int press = 0; press < 8 && countOf(readFile(log_), "menu \"Size\" at 18") == 0; ++press) {
        const std::size_t steps = countOf(readFile(log_), "menu \"Size\" at ");
        xdotool({"key", "Down"});
        (void)waitForMore(log_, "menu \"Size\" at ", steps, 20);
    }
    ASSERT_TRUE(waitForText(log_, "menu \"Size\" at 18")) << readFile(log_);
    const int chosen = occurrences(log_, "menu \"Size\" chose ");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Size\" chose ", chosen)) << readFile(log_);
    screenshot("editor-font-2.png");

    // OK closes the dialog, which stood over the editor's rows; the same editor window then
    // shows its letters in cells twice as wide or more.
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    EXPECT_EQ(windowNamed(kEditorTitle), editor) << "the editor was closed and opened again";
    int after = before;
    for (int tries = 0; tries < 50 && after < 2 * before; ++tries) {
        std::this_thread::sleep_for(100ms);
        after = inkReach();
    }
    EXPECT_GE(after, 2 * before) << "the open editor kept its letters' size (" << before << " then " << after << " pixels)";
    screenshot("editor-font-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    const std::string bytes = readFile(preferenceFile());
    ASSERT_GT(bytes.size(), kEditorFontSize + 1);
    EXPECT_EQ((static_cast<unsigned char>(bytes[kEditorFontSize]) << 8) | static_cast<unsigned char>(bytes[kEditorFontSize + 1]), 18);
}

} // namespace
