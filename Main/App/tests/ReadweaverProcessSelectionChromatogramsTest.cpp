// The chromatograms of the contig editor's selection, as a person sees them, with two copies of a
// real trace assembled. A variance review (a few bases of the second read typed over, the
// contig's bases table opened from the Assemble menu, its Review box clicked) asks the editor for
// the traces of the reviewed base; Display > Show Chromatogram with a read's name selected shows
// those under the consensus column at the rows' top left. Either way the chromatogram window
// holds one pane per read under the column, with their curves, and nothing below the last pane.
// The X server's pixels of the window are read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class SelectionChromatograms : public ReadweaverContigTraceRoad {
protected:
    // Each pane: the controller strip's 28 pixels, then the plot, 108 pixels high, one under
    // another; the curves stand below the pane's top 34 rows.
    static constexpr int kStrip = 28, kPaneHeight = 108, kCurvesTop = 34;
    static constexpr const char* kTitle = "Chromatograms from Contig[0001]";

    // Coloured pixels (the curves: neither grey nor white) in each pane's place of the window,
    // for as many places as the window is high.
    std::vector<int> curvePixelsPerPane()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area window;
        if (!screen.open() || !screen.place(screen.find(kTitle), &window))
            return {};
        auto [left, top] = contentPoint(log_, kTitle, kStrip, 0);
        const int bottom = window.y + window.height - 16;
        std::vector<int> counts;
        // The last place counts where it leaves room for a pane's curves.
        for (int paneTop = top; paneTop + kCurvesTop + 20 <= bottom; paneTop += kPaneHeight) {
            const int height = std::min(kPaneHeight, bottom - paneTop) - kCurvesTop - 4;
            const ScreenPixels::Area curves{left, paneTop + kCurvesTop, window.x + window.width - 16 - left, height};
            int coloured = 0;
            for (unsigned long pixel : screen.pixels(curves)) {
                const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
            }
            counts.push_back(coloured);
        }
        return counts;
    }
    // Once the window has settled: curves in the first two panes' places, none below them.
    void expectTwoPanes()
    {
        std::vector<int> panes;
        (void)settledMeasure([&] {
            panes = curvePixelsPerPane();
            int sum = 0;
            for (int count : panes)
                sum = sum * 7 + count;
            return sum;
        });
        ASSERT_GE(panes.size(), 3u) << "the window is too short to show what lies below two panes";
        EXPECT_GT(panes[0], 200) << "read-a's curves";
        EXPECT_GT(panes[1], 200) << "read-b's curves";
        for (std::size_t pane = 2; pane < panes.size(); ++pane)
            EXPECT_EQ(panes[pane], 0) << "something drawn in the place of a pane " << pane + 1;
    }
    std::string assembleTwoCopies(const std::string& shot)
    {
        const fs::path trace = realTrace("3730.ab1");
        if (trace.empty()) {
            ADD_FAILURE() << "Biopython's test traces are not installed";
            return {};
        }
        fs::copy_file(trace, folder_ / "read-a.ab1");
        fs::copy_file(trace, folder_ / "read-b.ab1");
        return assembleTracesAndOpenEditor(shot, {folder_ / "read-a.ab1", folder_ / "read-b.ab1"});
    }
};

TEST_F(SelectionChromatograms, TheReviewShowsOnePanePerReadUnderTheReviewedBase)
{
    ASSERT_FALSE(assembleTwoCopies("chromatogram-review").empty());
    // The copies differ once the second read's bases at 40 to 43 are typed over: the table then
    // has a base to review.
    auto [x, y] = cellPoint(2, 40);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "150", "AAAA"});
    ASSERT_TRUE(programTookInput(log_, typed, std::string("key down in \"") + kEditorTitle + "\"", {}, 20s, 4));

    xdotool({"windowactivate", "--sync", window_});
    const std::size_t clicked = logMark(log_);
    clickFirstRow(log_, "Untitled Project");
    ASSERT_TRUE(programTookInput(log_, clicked, "mouse up in \"Untitled Project\"", {}));
    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Assemble", table));
    ASSERT_TRUE(waitForText(log_, "shown \"" + table + "\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + table + "\""));
    // The tool strip's first control: the Review box.
    auto [bx, by] = contentPoint(log_, table, 32, 15);
    pointerTo(bx, by);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kTitle + "\"")) << readFile(log_);

    screenshot("chromatogram-review-1.png");
    expectTwoPanes();

    xdotool({"windowactivate", "--sync", window_});
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The second read's name selected: its row is no base selection, so the traces are those under the
// column at the rows' top left, where both reads lie. Shown for the first time (no frame kept from
// before), the window shares the editor's place: the editor keeps the top third, the traces take
// the rest from 31 pixels under the editor's content.
TEST_F(SelectionChromatograms, AReadsNameSelectedShowsTheReadsUnderTheTopLeftColumn)
{
    ASSERT_FALSE(assembleTwoCopies("selection-chromatograms").empty());
    const std::array<int, 4> before = windowContent(kEditorTitle);
    const std::size_t clicked = logMark(log_);
    clickName(2);
    ASSERT_TRUE(programTookInput(log_, clicked, std::string("mouse up in \"") + kEditorTitle + "\"", {}));
    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kTitle + "\"")) << readFile(log_);
    ASSERT_FALSE(windowBroughtForward(kTitle).empty()) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, std::string("shown \"") + kTitle + "\""));
    screenshot("selection-chromatograms-1.png");

    expectTwoPanes();

    const std::array<int, 4> editor = windowContent(kEditorTitle), traces = windowContent(kTitle);
    EXPECT_EQ(editor[0], before[0]) << "the editor keeps its left edge";
    EXPECT_EQ(editor[1], before[1]) << "and its top";
    EXPECT_LT(editor[3], before[3] / 2) << "the editor's content was " << before[3] << " high";
    EXPECT_EQ(traces[0], before[0]) << "the traces stand under the editor";
    EXPECT_GE(traces[1], editor[1] + editor[3] + 31) << "below the editor's content by 31 and the title bar";
    EXPECT_LE(traces[1], editor[1] + editor[3] + 31 + 40);
    EXPECT_NEAR(traces[1] + traces[3], before[1] + before[3], 8) << "down to where the editor ended";

    xdotool({"windowactivate", "--sync", window_});
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
