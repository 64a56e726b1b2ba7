// Help > Readweaver Help on a computer where the desktop's opener finds no program for web pages
// (xdg-open ends with status 3, "no method available"): a message says that the help page could
// not be opened and names its file, rather than nothing being shown and nothing said.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cstdlib>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, HelpWithoutABrowserSaysThePageCouldNotBeOpened)
{
    // The opener as Debian's behaves without a browser.
    const fs::path bin = folder_ / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    launch({"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"), "RW_SCREENSHOT=" + screenshotPath("help-page").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Help", "Readweaver Help"));
    ASSERT_TRUE(waitForText(log_, "The help page could not be opened", 30s)) << readFile(log_);
    const std::string said = readFile(log_);
    EXPECT_NE(said.find("Readweaver Help/indx_project_window.html\""), std::string::npos) << said;
    screenshot("help-page-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
