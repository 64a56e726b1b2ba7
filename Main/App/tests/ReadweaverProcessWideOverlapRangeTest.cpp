// The Contig preference page's "Allow minimum overlaps up to 500 bases in the assembly" as a person
// uses it: ticked, OK, the program quit and started again; Assemble > Assembly Parameters... then
// lets the Minimum Overlap slider go to 500, and OK gives the project that overlap.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// In the Preferences dialog's content: the category list's rows are 18 high from 11, the Contig row
// the 13th (headings counted); the page stands at (180, 10), the box at (20, 300) in it.
constexpr int kContigRowMiddle = 11 + 12 * 18 + 9, kWideBoxH = 180 + 20 + 8, kWideBoxV = 10 + 300 + 9;
// In the Assembly Parameters dialog's content: the Minimum Overlap slider spans 280 to 500
// across, 135 to 155 down; OK stands at (420, 400), 80 by 20.
constexpr int kOverlapSliderRight = 499, kOverlapSliderMiddle = 145, kOkH = 460, kOkV = 410;

// The box was stored and shown ticked again, but the dialog's slider kept stopping at 100: the
// dialog read a copy of the switch that nothing ever filled.
TEST_F(ReadweaverPreferencesRoad, TheWideOverlapSwitchLetsTheAssemblyParametersGoTo500)
{
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("wide-overlap").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openPreferencesAt(window, kContigRowMiddle)) << readFile(log_);
    ASSERT_TRUE(clickAndWait("Preferences", kWideBoxH, kWideBoxV));
    screenshot("wide-overlap-1.png");
    clickAt("Preferences", 550, 395); // OK
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_EQ(preferenceText("UseIncreasedMinimumOverlapRange"), "1");

    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("wide-overlap-again").string()});
    window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "Aovr", "project", "1"}, "20"), "20") << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Assemble", "Assembly Parameters"));
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Parameters\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Assembly Parameters"), "Assembly Parameters"));
    // A click on the slider's track makes it take the arrow keys; the right arrow held goes on
    // to its largest value.
    ASSERT_TRUE(clickAndWait("Assembly Parameters", kOverlapSliderRight, kOverlapSliderMiddle));
    const std::size_t pressed = logMark(log_);
    xdotool({"key", "--repeat", "520", "--delay", "4", "Right"});
    ASSERT_TRUE(programTookInput(log_, pressed, "key down in \"Assembly Parameters\"", {}, 60s, 520));
    screenshot("wide-overlap-again-1.png");

    clickAt("Assembly Parameters", kOkH, kOkV);
    ASSERT_TRUE(windowGone("Assembly Parameters")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "Aovr", "project", "1"}, "500"), "500") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
