// The contig editor's views as a person switches them: a contig of two overlapping reads opened
// with a double click, the bases view's Overview button, the overview's Bases button, the bases
// view's Restriction Map button and the map's Bases button clicked in turn (a picture of each
// view taken), the strip hidden and shown again; back on the bases, a Ctrl-drag in the rows still
// moves the second read, so the rows are where they were and take the mouse.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigViewsProcess : public ReadweaverContigRoad {
protected:
    // The strips' buttons, the first 10 pixels in, 5 apart: Hide (60 wide), then in the bases strip
    // Overview (80), Summary (80), Restriction Map (120); in the overview's and the map's strips
    // Bases (70) follows Hide.
    static constexpr int kOverviewButton = 115, kMapButton = 305, kBasesButton = 110, kHideButton = 40;
};

TEST_F(ReadweaverContigViewsProcess, TheStripsButtonsSwitchTheViewsAndTheRowsComeBack)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-views").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "length", "contig", "1"}, "22"), "22") << readFile(log_);

    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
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
    ASSERT_TRUE(clickAndWait("Contig[0001]", 31, 3));
    screenshot("contig-views-5.png");

    // Read 2's base at column 9, pressed with Ctrl and released three columns right.
    ctrlDragInRow(2, 9, 12);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "25"), "25") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
