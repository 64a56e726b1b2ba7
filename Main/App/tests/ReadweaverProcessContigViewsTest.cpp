// The contig editor's views as a person switches them: a contig of two overlapping reads opened
// with a double click, the bases view's Overview button, the overview's Bases button, the bases
// view's Restriction Map button and the map's Bases button clicked in turn (a picture of each
// view taken), the strip hidden and shown again; back on the bases, a Ctrl-drag in the rows still
// moves the second read, so the rows are where they were and take the mouse.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigViewsProcess : public ReadweaverToolProcess {
protected:
    // The rows as the contig editor road finds them: 5-pixel cells 17 high, the first row's top
    // right under the 30-pixel strip, right of the 90-pixel names.
    static constexpr int kCellWidth = 5, kCellHeight = 17, kFirstRowTop = 30, kRowsLeft = 93;
    // The strips' buttons are 20 high from 6 down, the first 10 pixels in, 5 apart: Hide (60
    // wide), then in the bases strip Overview (80), Summary (80), Restriction Map (120); in the
    // overview's and the map's strips Bases (70) follows Hide.
    static constexpr int kStripMiddle = 16, kOverviewButton = 115, kMapButton = 305, kBasesButton = 110, kHideButton = 40;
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

TEST_F(ReadweaverContigViewsProcess, TheStripsButtonsSwitchTheViewsAndTheRowsComeBack)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-views").string()});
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
    screenshot("contig-views-1.png");

    clickStrip(kOverviewButton);
    screenshot("contig-views-2.png");
    clickStrip(kBasesButton);
    clickStrip(kMapButton);
    screenshot("contig-views-3.png");
    clickStrip(kBasesButton);
    // The strip hidden leaves a thin band whose icons bring it back (command 10031): shown again
    // here through the band's middle.
    clickStrip(kHideButton);
    screenshot("contig-views-4.png");
    clickAt("Contig[0001]", 31, 3);
    std::this_thread::sleep_for(400ms);
    screenshot("contig-views-5.png");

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
