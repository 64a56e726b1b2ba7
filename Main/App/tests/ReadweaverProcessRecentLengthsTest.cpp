// The settings page's Lengths pull-down as a person uses it: Preferences opened with Ctrl+comma,
// the Settings row clicked, the pull-down beside the recent-projects field opened with a click and
// "25" chosen with the arrow keys and Return, OK. The length is what the written preference file
// holds for the recent-projects list. Without the pull-down's update pass its items came up dimmed.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class RecentLengths : public ReadweaverPreferencesRoad {
protected:
    // The category list's rows are 18 high from 11 down, Settings the second; the page lies at
    // (180, 10), the pull-down (item 8) at 305, 104 to 400, 124 in it; OK at (550, 395).
    static constexpr int kSettingsRowMiddle = 11 + 1 * 18 + 9;
    static constexpr int kPullDownH = 180 + 305 + 40, kPullDownV = 10 + 114;
};

TEST_F(RecentLengths, AChosenLengthIsStoredForTheRecentList)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("recent-lengths").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openPreferencesAt(window, kSettingsRowMiddle)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    const int opened = occurrences(log_, "menu \"Lengths\" open");
    clickAt("Preferences", kPullDownH, kPullDownV);
    ASSERT_TRUE(waitForMore(log_, "menu \"Lengths\" open", opened)) << readFile(log_);
    screenshot("recent-lengths-1.png");
    ASSERT_TRUE(walkMenuTo(log_, "Lengths", "25")) << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Lengths\" chose 25")) << readFile(log_);
    screenshot("recent-lengths-2.png");
    clickAt("Preferences", 550, 395); // OK
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const std::string preferences = readFile(preferenceFile());
    const std::size_t element = preferences.find("key=\"MaxNumMRUProjectPaths\"");
    ASSERT_NE(element, std::string::npos) << preferences;
    const std::size_t start = preferences.find('>', element) + 1, end = preferences.find("</element>", element);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(preferences.substr(start, end - start), "25");
}

} // namespace
