// The chromatograms a variance review brings up, as a person sees them: two copies of a real trace
// assembled, a few bases of the second typed over, the contig's bases table opened from the
// Assemble menu and its Review box clicked.
// The contig editor asks for the traces of the reviewed base: the chromatogram window holds one
// pane per read under it, with their curves, and nothing below the last pane. The X server's
// pixels of the window are read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ChromatogramReview : public ReadweaverContigTraceRoad {
protected:
    // Each pane: the controller strip's 28 pixels, then the plot, 108 pixels high, one under
    // another; the curves stand below the pane's top 34 rows.
    static constexpr int kStrip = 28, kPaneHeight = 108, kCurvesTop = 34;
    static constexpr const char* kTitle = "Chromatograms from Contig[0001]";

    // Coloured pixels (the curves: neither grey nor white) in each pane's place of the window,
    // for as many panes as the window is high.
    std::vector<int> curvePixelsPerPane()
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area window;
        if (!screen.open() || !screen.place(screen.find(kTitle), &window))
            return {};
        auto [left, top] = contentPoint(log_, kTitle, kStrip, 0);
        const int bottom = window.y + window.height - 16;
        std::vector<int> counts;
        for (int paneTop = top; paneTop + kPaneHeight <= bottom; paneTop += kPaneHeight) {
            const ScreenPixels::Area curves{left, paneTop + kCurvesTop, window.x + window.width - 16 - left, kPaneHeight - kCurvesTop - 4};
            int coloured = 0;
            for (unsigned long pixel : screen.pixels(curves)) {
                const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
            }
            counts.push_back(coloured);
        }
        return counts;
    }
};

TEST_F(ChromatogramReview, TheReviewShowsOnePanePerReadUnderTheReviewedBase)
{
    const fs::path trace = realTrace("3730.ab1");
    ASSERT_FALSE(trace.empty()) << "Biopython's test traces are not installed";
    fs::copy_file(trace, folder_ / "read-a.ab1");
    fs::copy_file(trace, folder_ / "read-b.ab1");
    ASSERT_FALSE(assembleTracesAndOpenEditor("chromatogram-review", {folder_ / "read-a.ab1", folder_ / "read-b.ab1"}).empty());
    // The copies differ once the second read's bases at 40 to 43 are typed over: the table then
    // has a base to review.
    auto [x, y] = cellPoint(2, 40);
    pointerTo(x, y);
    xdotool({"click", "1"});
    std::this_thread::sleep_for(300ms);
    xdotool({"type", "--delay", "150", "AAAA"});
    std::this_thread::sleep_for(500ms);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project");
    std::this_thread::sleep_for(300ms);
    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Assemble", table));
    ASSERT_TRUE(waitForText(log_, "shown \"" + table + "\"")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    // The tool strip's first control: the Review box.
    auto [bx, by] = contentPoint(log_, table, 32, 15);
    pointerTo(bx, by);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kTitle + "\"")) << readFile(log_);

    std::vector<int> panes;
    (void)settledMeasure([&] {
        panes = curvePixelsPerPane();
        int sum = 0;
        for (int count : panes)
            sum = sum * 7 + count;
        return sum;
    });
    screenshot("chromatogram-review-1.png");
    ASSERT_GE(panes.size(), 3u) << "the window is too short to show what lies below two panes";
    EXPECT_GT(panes[0], 200) << "read-a's curves";
    EXPECT_GT(panes[1], 200) << "read-b's curves";
    for (std::size_t pane = 2; pane < panes.size(); ++pane)
        EXPECT_EQ(panes[pane], 0) << "something drawn in the place of a pane " << pane + 1;

    xdotool({"windowactivate", "--sync", window_});
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
