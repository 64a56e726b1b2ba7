// Closing a project leaves the application's own windows open: the motif manager, opened from the
// Display menu, is still shown after File > New Project has closed the project and made another.
// Before, the project's close asked it to close with the project's windows (issue 52).
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheMotifManagerStaysOpenWhenTheProjectCloses)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("keeps-motifs").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    // Nothing selected: from the bottom of Display, Show Chromatogram, Genetic Code, Ambiguity
    // Codes, then Motif Manager are the enabled items.
    openMenu("sample.rwp", "Display");
    for (int press = 0; press < 4; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Motif Manager")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    std::this_thread::sleep_for(1s);

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    ASSERT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    std::this_thread::sleep_for(1s);
    screenshot("keeps-motifs-1.png");
    int status = -1;
    EXPECT_FALSE(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Motifs$"}, &status).empty())
        << "the motif manager closed with the project\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Untitled Project")});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
