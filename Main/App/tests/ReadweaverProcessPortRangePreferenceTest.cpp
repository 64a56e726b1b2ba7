// Readweaver started with a companion port range in its preference domain that no port may use
// (below 1024, as a hand-edited or damaged file leaves it): the start-up says so in the port range's
// own words and the program ends when the person has read it, before any project window; the
// preference then holds the default range, and the next start comes up with its companion.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <string>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AnUnusablePortRangeIsToldAndResetAndTheNextStartComesUp)
{
    const fs::path domain = folder_ / "config" / "Readweaver" / "Readweaver.plist";
    fs::create_directories(domain.parent_path());
    std::ofstream(domain) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                          << "<key>CorvantPortInterval</key><string>[80, 90]</string>\n"
                          << "</dict>\n</plist>\n";

    launch({"RW_SCREENSHOT=" + screenshotPath("port-range").string()});
    const std::string told = "Readweaver has experienced an internal error with CorvantServer and must shut down. Port "
                             "range preference was invalid and has been reset to default range.";
    ASSERT_TRUE(waitForText(log_, told, 90s)) << readFile(log_);
    screenshot("port-range-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    expectCleanExit();
    EXPECT_EQ(readFile(log_).find("shown \"sample.rwp\""), std::string::npos) << "a project window came";
    const std::string stored = readFile(domain);
    EXPECT_NE(stored.find("<key>CorvantPortInterval</key>"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[56820, 56830]"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("[80, 90]"), std::string::npos) << stored;

    // The next start takes the default range: its companion comes up and the project shows.
    fs::remove(log_);
    launch({"RW_SCREENSHOT=" + screenshotPath("port-range-again").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    EXPECT_EQ(readFile(log_).find(told), std::string::npos) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
