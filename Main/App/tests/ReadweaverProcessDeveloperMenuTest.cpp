// The developer menu: absent from the bar in an ordinary run, there at its end in developer mode
// (READWEAVER_DEVELOPER), and its first item reaches the project window's developer operation,
// which says its name, so the developer commands are reached by a menu.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheDeveloperMenuIsThereInDeveloperModeOnly)
{
    launch();
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "bar \"sample.rwp\" Help at ")) << readFile(log_);
    EXPECT_EQ(readFile(log_).find("bar \"sample.rwp\" Developer at "), std::string::npos);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second, {"READWEAVER_DEVELOPER=1", "RW_SCREENSHOT=" + screenshotPath("developer").string()});
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    window = windowNamed("sample.rwp");
    // The bar's last title lies beyond the window's first width: the window is made wider first.
    // The menu once the program has laid out its bar at the new width (it says where the title
    // lies then).
    const int barSaid = occurrences(second, "bar \"sample.rwp\" Developer at ");
    xdotool({"windowsize", window, "900", "450"});
    ASSERT_TRUE(ProcessDriver::waitForMore(second, "bar \"sample.rwp\" Developer at ", barSaid, 10s)) << readFile(second);
    ASSERT_TRUE(activate(second, window, "sample.rwp"));
    const int untitled = alertsSaying(second);
    ASSERT_NO_FATAL_FAILURE(openMenu(second, "sample.rwp", "Developer"));
    screenshot(second, "developer-1.png");
    ASSERT_TRUE(pressInMenu(second, "Developer", "Down", 1));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(second, "menu \"Developer\" chose Forever Item 1")) << readFile(second);
    ASSERT_TRUE(waitForAlert(second, untitled)) << readFile(second);
    screenshot(second, "developer-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

} // namespace
