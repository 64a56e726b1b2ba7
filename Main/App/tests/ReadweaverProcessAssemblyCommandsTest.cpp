// The project window's assembly commands each reach their own operation:
// Assemble > "Assembly Parameters…" opens the parameters dialog as the toolbar's button does;
// Display > "Show Chromatogram" says where chromatograms are shown; the toolbar's "Assemble
// Automatically" runs the automatic assembly, which asks for two items, not Assemble Selection,
// which would assemble the one selected item with every other one.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AssemblyParametersShowChromatogramAndTheAutomaticButtonReachTheirCommands)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("assembly-commands").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // Nothing is selected, so every assembly item above the parameters is off: one Down.
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "Assemble");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Assembly Parameters")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Parameters\"")) << readFile(log_);
    const std::string parameters = windowNamed("Assembly Parameters");
    ASSERT_TRUE(activate(parameters, "Assembly Parameters"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Assembly Parameters")) << readFile(log_);

    // Show Chromatogram, the Display menu's last item: an alert; Return closes it.
    int alerts = alertsSaying(log_);
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "Display");
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Show Chromatogram")) << readFile(log_);
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    screenshot("assembly-commands-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // One item selected: the automatic assembly wants two and says so; nothing is assembled.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    alerts = alertsSaying(log_);
    // The toolbar: the 90-pixel Parameters button, the 161-pixel pop-up, then this button.
    clickAt("sample.rwp", 5 + 90 + 5 + 161 + 5 + 40, 4 + 11);
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    screenshot("assembly-commands-2.png");
    EXPECT_EQ(readFile(log_).find("shown \"Assembly Completed\""), std::string::npos) << "Assemble Selection ran";
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
