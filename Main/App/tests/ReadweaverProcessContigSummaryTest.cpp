// The contig editor's summary as a person reaches it: a contig of two overlapping reads opened with
// a double click, the bases strip's Summary button clicked (a picture of the summary taken), the
// summary strip's ruler box ticked and cleared again, and its Bases button back to the rows, where
// a Ctrl-drag still moves the second read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigSummaryProcess : public ReadweaverContigRoad {
protected:
    // The strips' buttons, 10 pixels in, 5 apart. Bases strip: Hide (60 wide), Overview (80),
    // Summary (80). Summary strip: Hide (60), Bases (70), Overview (80), then the ruler's check box.
    static constexpr int kSummaryButton = 200, kBasesButton = 110, kRulerBox = 245;
};

TEST_F(ReadweaverContigSummaryProcess, TheSummaryButtonShowsTheReadsAsTextBlocks)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-summary").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "length", "contig", "1"}, "22"), "22") << readFile(log_);

    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    clickStrip(kSummaryButton);
    screenshot("contig-summary-1.png");
    clickStrip(kRulerBox);
    screenshot("contig-summary-2.png");
    clickStrip(kRulerBox);
    clickStrip(kBasesButton);
    screenshot("contig-summary-3.png");

    // Read 2's base at column 9, pressed with Ctrl and released three columns right.
    ctrlDragInRow(2, 9, 12);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "25"), "25") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
