// Command-down and -up in the contig editor page the chromatogram window when its traces follow
// the cursor: two copies of a real trace assembled, a base of the first read clicked, Display >
// Show Chromatogram, and the Contig Chromatogram page's "Keep each trace where it is as the cursor
// moves" unchecked. Ctrl+Down takes the cursor to the last column the traces show and fills the
// window again with each trace laid out from the cursor's base onwards (the base at the pane's
// left edge); Ctrl+Up takes it to the first shown column with the trace laid out up to it (the
// base at the right end). A window only centred on the new base, as after any click, would
// never bring the next stretch into view.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <cstdlib>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class TracePaging : public ReadweaverContigTraceRoad {
protected:
    // Each pane: the controller strip's 28 pixels, then the plot; 108 pixels high. The editor's
    // selected bases show inverted in rows 12 to 20 of a pane, 10 pixels either side of the base.
    static constexpr int kStrip = 28, kPaneHeight = 108, kSelectionTop = 12, kSelectionBottom = 20;
    // The Preferences dialog's category list (18-pixel rows from 11 down), the Contig
    // Chromatogram page's row and its "Keep each trace" box, and OK.
    static constexpr int kCategoryTop = 11, kCategoryRow = 18, kContigChromatogramRow = 11;
    static constexpr int kKeepBoxH = 180 + 30, kKeepBoxV = 10 + 161, kOkH = 550, kOkV = 395;

    void openChromatograms()
    {
        const fs::path trace = realTrace("3730.ab1");
        ASSERT_FALSE(trace.empty());
        fs::copy_file(trace, folder_ / "read-a.ab1");
        fs::copy_file(trace, folder_ / "read-b.ab1");
        editor_ = assembleTracesAndOpenEditor("trace-paging", {folder_ / "read-a.ab1", folder_ / "read-b.ab1"});
        ASSERT_FALSE(editor_.empty());
        auto [x, y] = cellPoint(1, 40);
        pointerTo(x, y);
        xdotool({"click", "1"});
        ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);
        ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"" + title_ + "\"")) << readFile(log_);
        ASSERT_FALSE(windowBroughtForward(title_).empty()) << readFile(log_);
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        ASSERT_TRUE(screen.open() && screen.place(screen.find(title_), &area));
        auto [left, top] = contentPoint(log_, title_, kStrip, 0);
        plot_ = ScreenPixels::Area{left, top, area.width - kStrip - 16, kPaneHeight};
    }
    // The Contig Chromatogram page's "Keep each trace where it is as the cursor moves" clicked
    // (unchecked: the traces follow the cursor) and the dialog closed with OK; the editor forward.
    void letTheTracesFollowTheCursor()
    {
        xdotool({"windowactivate", "--sync", window_});
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
        (void)contentPoint(log_, "Preferences", 0, 0);
        // Some of the dialog's pages keep its loop from sleeping: its clicks are waited for as
        // they come to it.
        const auto clickInDialog = [&](int h, int v) {
            const std::size_t clicked = logMark(log_);
            clickAt("Preferences", h, v);
            return inputArrived(log_, clicked, "mouse up in \"Preferences\"");
        };
        ASSERT_TRUE(clickInDialog(50, kCategoryTop + kContigChromatogramRow * kCategoryRow + kCategoryRow / 2));
        ASSERT_TRUE(clickInDialog(kKeepBoxH, kKeepBoxV));
        clickAt("Preferences", kOkH, kOkV);
        ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
        bringTheEditorForward();
    }
    void bringTheEditorForward()
    {
        xdotool({"windowactivate", "--sync", windowNamed(title_)});
        xdotool({"windowactivate", "--sync", editor_});
        ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);
    }
    // The first pane's inverted base: the left and right end of the widest dark run along its
    // selection rows, from the plot's left edge; {-1, -1} when no run is 5 pixels wide.
    std::pair<int, int> selectedBaseEnds()
    {
        ScreenPixels::XScreen screen;
        const std::vector<unsigned long> pixels = screen.open() ? screen.pixels(plot_) : std::vector<unsigned long>{};
        if (pixels.empty())
            return {-1, -1};
        const auto dark = [](unsigned long pixel) { return ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 200; };
        int widest = 0;
        std::pair<int, int> ends{-1, -1};
        for (int y = kSelectionTop + 1; y < kSelectionBottom; ++y)
            for (int x = 0, run = 0; x < plot_.width; ++x) {
                run = dark(pixels[std::size_t(y) * std::size_t(plot_.width) + std::size_t(x)]) ? run + 1 : 0;
                if (run > widest)
                    widest = run, ends = {x - run + 1, x};
            }
        return widest >= 5 ? ends : std::pair<int, int>{-1, -1};
    }
    // The ends once they have held for half a second (or after ten seconds).
    std::pair<int, int> settledEnds()
    {
        std::pair<int, int> last = selectedBaseEnds();
        for (int tries = 0; tries < 40; ++tries) {
            std::this_thread::sleep_for(250ms);
            const std::pair<int, int> now = selectedBaseEnds();
            if (now == last && tries >= 1)
                return now;
            last = now;
        }
        return last;
    }
    // A chord to the editor, once the program has handled it and painted what it drew. (The
    // scripting socket's next answer was no such sign: the socket's question could be answered
    // before the X server had handed the program the key, and the pane was then read as it was
    // before the key.)
    void pressInTheEditor(const std::string& chord) { ASSERT_TRUE(keyAndWait(kEditorTitle, chord)) << chord; }
    void screenDump(const std::string& name)
    {
        run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()});
    }

    std::string editor_;
    const std::string title_ = std::string("Chromatograms from ") + kEditorTitle;
    ScreenPixels::Area plot_;
};

} // namespace

TEST_F(TracePaging, CommandDownAndUpLayTheTracesOutOnTheSideTheCursorGoesOn)
{
    if (realTrace("3730.ab1").empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(openChromatograms());
    ASSERT_NO_FATAL_FAILURE(letTheTracesFollowTheCursor());
    const auto [startLeft, startRight] = settledEnds();
    ASSERT_GE(startLeft, 0) << "the pane shows no selected base\n" << readFile(log_);
    EXPECT_LE(std::abs((startLeft + startRight) / 2 - plot_.width / 2), 15) << "a clicked base stands in the pane's middle";

    ASSERT_NO_FATAL_FAILURE(pressInTheEditor("ctrl+Down"));
    const auto [downLeft, downRight] = settledEnds();
    screenDump("trace-paging-down");
    EXPECT_GE(downLeft, 0) << "the pane lost the cursor";
    EXPECT_LE(downLeft, 3) << "after Ctrl+Down the cursor's base should open the pane at its left edge, it stands at "
                           << downLeft << "-" << downRight << " of " << plot_.width;

    // Laid out from the cursor on, the window shows nothing before it, so Up would stay: a base
    // clicked further right first (the trace slides under it, as the page says).
    ASSERT_NO_FATAL_FAILURE(bringTheEditorForward());
    {
        auto [x, y] = cellPoint(1, 70);
        ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    }
    (void)settledEnds();
    ASSERT_NO_FATAL_FAILURE(pressInTheEditor("ctrl+Up"));
    const auto [upLeft, upRight] = settledEnds();
    screenDump("trace-paging-up");
    EXPECT_GT(upLeft, plot_.width * 3 / 4) << "after Ctrl+Up the cursor's base should close the pane at its right edge, it stands at "
                                        << upLeft << "-" << upRight << " of " << plot_.width;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
