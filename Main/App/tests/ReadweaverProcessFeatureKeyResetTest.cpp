// Resetting every preference while the feature keys are in use, as a person does it: Preferences,
// the Feature, Motif page's Default Feature Styles… (which loads the key list), the editor closed,
// then the Settings page's Reset All Preferences… confirmed. The key list must be kept in the
// preferences that the reset made, not in the ones it threw away, and the program goes on and
// quits cleanly; the file it writes is read without the program.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class FeatureKeyReset : public ReadweaverPreferenceFileRoad {};

TEST_F(FeatureKeyReset, ResettingThePreferencesKeepsTheKeyListInTheNewOnes)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("feature-key-reset").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    ASSERT_TRUE(openPreferencesAt(window, kFeatureRowMiddle)) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(openDefaultFeatureStyles().empty()) << readFile(log_);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Default Feature Styles")) << readFile(log_);

    ASSERT_TRUE(activate(preferences, "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", 50, kSettingsRowMiddle));
    screenshot("feature-key-reset-1.png");
    clickAt("Preferences", kPageLeft + 115, kPageTop + 190);
    // The alert's default is Cancel: Reset, the button at its right, is clicked (the alert lays
    // its buttons out from its bottom right corner).
    std::string alert;
    for (int tries = 0; tries < 100 && (alert = alertOnScreen()).empty(); ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
    ASSERT_FALSE(alert.empty()) << readFile(log_);
    ASSERT_TRUE(activate(alert, ""));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("feature-key-reset-alert").string()});
    int width = 0, height = 0;
    std::istringstream geometry(run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", alert}));
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0)
            width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0)
            height = std::stoi(line.substr(7));
    }
    ASSERT_GT(width, 100);
    xdotool({"mousemove", "--window", alert, std::to_string(width - 46), std::to_string(height - 23)});
    xdotool({"click", "1"});
    ASSERT_TRUE(alertGone(alert)) << readFile(log_);
    screenshot("feature-key-reset-2.png");

    // The key list is asked for again after the reset (the editor lists every key).
    ASSERT_TRUE(activate(preferences, "Preferences"));
    ASSERT_FALSE(openDefaultFeatureStyles(1).empty()) << readFile(log_);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Default Feature Styles")) << readFile(log_);
    xdotool({"windowactivate", "--sync", preferences});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    const std::string bytes = quitAndReadPreferenceFile(window);
    const std::size_t list = bytes.find("<element key=\"CurrentFeatureKeyInfo\"");
    ASSERT_NE(list, std::string::npos) << "the reset preferences lost the key list";
    EXPECT_NE(bytes.find("name=\"misc_feature\"", list), std::string::npos);
    EXPECT_NE(bytes.find("name=\"-\"", list), std::string::npos);
}

} // namespace
