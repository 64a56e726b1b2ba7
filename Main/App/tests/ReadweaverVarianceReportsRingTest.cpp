// The default ring of the bases table's reports dialog follows the report format chosen from its
// pop-up, judged by the X server's pixels: opened on the Variance Table Report the ring is on Save
// as Text; with Population Report chosen the text actions are dimmed and the ring moves to Report
// at once, not only when something else redraws the dialog.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"


#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverVarianceReportsRing : public ReadweaverToolProcess {
protected:
    // The screen's pixels of a button of the dialog with a margin of 5 on each side, where the
    // ring lies; content coordinates from its item rectangle.
    std::vector<unsigned long> buttonPixels(int top, int left, int bottom, int right)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {};
        const auto [x, y] = contentPoint(log_, kRingDialog, left - 5, top - 5);
        return screen.pixels(ScreenPixels::Area{x, y, right - left + 10, bottom - top + 10});
    }
    // Waits until the pixels of the button differ from `before`; false at the deadline.
    bool buttonChanges(int top, int left, int bottom, int right, const std::vector<unsigned long>& before)
    {
        for (int tries = 0; tries < 30; ++tries) {
            if (buttonPixels(top, left, bottom, right) != before)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    const std::string kRingDialog = "Variance Table Reports";
};

TEST_F(ReadweaverVarianceReportsRing, ChoosingPopulationMovesTheDefaultRingToReport)
{
    saveContigProject(project_, {{"sample1", "ACGTACGTTTGACCA"}, {"sample2", "ACGTACCTTTGACCA"}, {"sample3", "ACGTACGTTTGACGA"}});
    launch({"RW_SCREENSHOT=" + screenshotPath("reports-ring").string()});
    window_ = projectWindow();
    windowTitle_ = "sample.rwp";
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp");
    const std::string table = "Compare Bases to Top Sequence";
    choose("Assemble", table);
    ASSERT_TRUE(waitForText(log_, "shown \"" + table + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(table), table));

    // Ctrl+P: the hint about the reports, dismissed with Return, then the dialog on its first
    // format, the Variance Table Report.
    const std::size_t shownBefore = countOf(readFile(log_), "shown \"");
    ASSERT_TRUE(keyAndWait(table, "ctrl+p"));
    ASSERT_TRUE(waitForMore(log_, "shown \"", shownBefore)) << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"" + kRingDialog + "\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + kRingDialog + "\""));
    screenshot("reports-ring-1.png");
    // Report (item 9) and Save as Text (item 1), as the dialog's template places them.
    const std::vector<unsigned long> reportBefore = buttonPixels(160, 320, 180, 420);
    const std::vector<unsigned long> saveBefore = buttonPixels(160, 20, 180, 125);
    ASSERT_FALSE(reportBefore.empty());

    // The format pop-up opens under the pointer with no item active; four Downs reach Population
    // Report.
    const std::size_t popped = logMark(log_);
    clickAt(kRingDialog, 200, 115);
    ASSERT_TRUE(popUpOpenAfter(log_, popped)) << "the format pop-up did not open\n" << readFile(log_);
    for (int press = 0; press < 4; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "chose Population Report")) << readFile(log_);
    EXPECT_TRUE(buttonChanges(160, 20, 180, 125, saveBefore)) << "Save as Text kept its look";
    EXPECT_TRUE(buttonChanges(160, 320, 180, 420, reportBefore)) << "Report did not take the ring";
    screenshot("reports-ring-2.png");

    // Cancel (item 10).
    clickAt(kRingDialog, 370, 138);
    EXPECT_TRUE(windowGone(kRingDialog)) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed(table)});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
