// Find Bases in a contig editor brings the whole match into view: a contig whose one HindIII site
// (AAGCTT) lies far right of the first screen, Project > Find Bases…, the site typed and Find Next;
// the match's inverted cells stand whole in the rows, clear of the scroll bar, as the X server
// shows them. Scrolling the rows only until the match's first column comes in at the right edge
// would leave the rest of it out of sight.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class EditorFindInView : public ReadweaverContigRoad {
protected:
    // The first row's pixel columns, from the rows' left edge to the vertical scroll bar, whose
    // cells show inverted: how many, and the rightmost one's x from the content's
    // left edge (-1 without any).
    std::pair<int, int> invertedColumnsOfTheFirstRow()
    {
        const std::array<int, 4> content = editorContent();
        const int right = content[2] - 16;
        ScreenPixels::XScreen screen;
        if (!screen.open() || right <= kRowsLeft)
            return {0, -1};
        const ScreenPixels::Area area{content[0] + kRowsLeft, content[1] + kFirstRowTop, right - kRowsLeft, kCellHeight};
        const std::vector<unsigned long> pixels = screen.pixels(area);
        if (pixels.size() != std::size_t(area.width) * std::size_t(area.height))
            return {0, -1};
        int count = 0, rightmost = -1;
        for (int x = 0; x < area.width; ++x) {
            int dark = 0;
            for (int y = 0; y < area.height; ++y) {
                const unsigned long pixel = pixels[std::size_t(y) * std::size_t(area.width) + std::size_t(x)];
                dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
            }
            // An inverted cell is dark over its letter's height and more (about eleven of the
            // row's pixels); a letter's own stroke is shorter.
            if (dark >= 9) {
                ++count;
                rightmost = kRowsLeft + x;
            }
        }
        return {count, rightmost};
    }
};

TEST_F(EditorFindInView, AFoundMatchStandsWholeInTheRows)
{
    // Random bases without the site, then the site at column 330, far beyond the ~160 columns
    // that the first screen shows.
    std::mt19937 random(74);
    std::string bases;
    while (bases.size() < 600) {
        bases.push_back("ACGT"[random() % 4]);
        if (bases.size() >= 6 && bases.compare(bases.size() - 6, 6, "AAGCTT") == 0)
            bases.back() = 'A';
    }
    bases.replace(330, 6, "AAGCTT");
    ASSERT_EQ(bases.find("AAGCTT"), 330u);
    const std::string editor = openContigProject("find-in-view", {{"read-1", bases, 0}, {"read-2", bases, 0}});
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Project", "Find Bases")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Find Bases")});
    (void)contentPoint(log_, "Find Bases", 0, 0);
    // The letters once the dialog has the activation: typed before, they reached the editor.
    ASSERT_TRUE(activate(shownWindowNamed("Find Bases"), "Find Bases"));
    xdotool({"type", "--delay", "40", "aagctt"});
    const int alerts = alertsSaying(log_);
    xdotool({"key", "Return"});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);
    EXPECT_EQ(alertsSaying(log_), alerts) << "the site was not found\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);

    const auto [count, rightmost] = [this] {
        std::pair<int, int> last{-1, -1};
        for (int tries = 0; tries < 40; ++tries) {
            const std::pair<int, int> now = invertedColumnsOfTheFirstRow();
            if (now == last && now.first > 0)
                return now;
            last = now;
            std::this_thread::sleep_for(250ms); // the look period of the settling count
        }
        return last;
    }();
    screenshot("find-in-view-1.png");
    const std::array<int, 4> content = editorContent();
    // Six cells of five pixels each, a letter's strokes left light inside them.
    EXPECT_GE(count, 6 * kCellWidth - 6) << "only " << count << " pixel columns of the match are in view";
    EXPECT_LT(rightmost, content[2] - 16 - kCellWidth) << "the match runs into the scroll bar";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
