// The contig editor's summary as a person reaches it: a contig of two overlapping reads opened with
// a double click, the bases strip's Summary button clicked (a picture of the summary taken), the
// summary strip's ruler box ticked and cleared again, and its Bases button back to the rows, where
// a Ctrl-drag still moves the second read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigSummaryProcess : public ReadweaverToolProcess {
protected:
    static constexpr int kCellWidth = 5, kCellHeight = 17, kFirstRowTop = 30, kRowsLeft = 93;
    // The strips' buttons are 20 high from 6 down, 10 pixels in, 5 apart. Bases strip: Hide (60
    // wide), Overview (80), Summary (80). Summary strip: Hide (60), Bases (70), Overview (80), then
    // the ruler's check box.
    static constexpr int kStripMiddle = 16, kSummaryButton = 200, kBasesButton = 110, kRulerBox = 245;
    std::pair<int, int> cellPoint(int row, int column)
    {
        return contentPoint(log_, "Contig[0001]", kRowsLeft + column * kCellWidth + kCellWidth / 2,
                            kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2);
    }
    void clickStrip(int h)
    {
        clickAt("Contig[0001]", h, kStripMiddle);
        std::this_thread::sleep_for(400ms);
    }
};

TEST_F(ReadweaverContigSummaryProcess, TheSummaryButtonShowsTheReadsAsTextBlocks)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-summary").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "length", "contig", "1"}, "22"), "22") << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"Contig[0001]\"")) << readFile(log_);
    const std::string editor = windowNamed("Contig[0001]");
    ASSERT_FALSE(editor.empty());
    xdotool({"windowactivate", "--sync", editor});
    std::this_thread::sleep_for(300ms);

    clickStrip(kSummaryButton);
    screenshot("contig-summary-1.png");
    clickStrip(kRulerBox);
    screenshot("contig-summary-2.png");
    clickStrip(kRulerBox);
    clickStrip(kBasesButton);
    screenshot("contig-summary-3.png");

    // Read 2's base at column 9, pressed with Ctrl and released three columns right.
    auto [fromX, fromY] = cellPoint(2, 9);
    auto [toX, toY] = cellPoint(2, 12);
    pointerTo(fromX, fromY);
    xdotool({"keydown", "ctrl"});
    xdotool({"mousedown", "1"});
    for (int x = fromX + 1; x <= toX; ++x)
        pointerTo(x, toY);
    xdotool({"mouseup", "1"});
    xdotool({"keyup", "ctrl"});
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "25"), "25") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
