// Review beside the chromatograms as a person uses it: the sample contig's bases table opened from
// the Assemble menu, its Review box clicked, the contig editor and the chromatogram window open
// beside the table, the layout saved from the Window menu, and the box clicked again closes both.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, ReviewOpensTheEditorAndTheChromatogramsAndSavesTheirLayout)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-review").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string title = "Compare Bases to Top Sequence";
    ASSERT_FALSE(topSequenceTableFrom(window).empty()) << readFile(log_);

    // The tool strip's first control: the Review box.
    auto [bx, by] = contentPoint(log_, title, 32, 15);
    pointerTo(bx, by);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Contig[0001]\"")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Chromatograms from Contig[0001]\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Chromatograms from Contig[0001]\""));

    screenshot("variance-review-1.png");

    // Window > Save Review Layout (the two-table command below it is off with one table).
    openMenu(title, "Window");
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Window\" chose Save Review Layout")) << readFile(log_);

    // The box again: review ends, the editor and the chromatograms close.
    std::tie(bx, by) = contentPoint(log_, title, 32, 15);
    pointerTo(bx, by);
    xdotool({"click", "1"});
    EXPECT_TRUE(windowGone("Chromatograms from Contig[0001]")) << readFile(log_);
    EXPECT_TRUE(windowGone("Contig[0001]")) << readFile(log_);
    screenshot("variance-review-2.png");

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
