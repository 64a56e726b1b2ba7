// The application menu's second information window, the maker's About, chosen from the menu as a
// person chooses it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheMakersAboutOpensFromTheApplicationMenu)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("maker-about").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "Readweaver");
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Readweaver\" chose About BrindleWorks")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"About BrindleWorks\"")) << readFile(log_);
    screenshot("maker-about-1.png");
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
