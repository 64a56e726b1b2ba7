// Closing a project leaves the application's own windows open: the motif manager, opened from the
// Display menu, is still shown after File > New Project has closed the project and made another.
// The project's close must not ask it to close with the project's windows.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheMotifManagerStaysOpenWhenTheProjectCloses)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("keeps-motifs").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(activate(window, "sample.rwp"));
    // Nothing selected: from the bottom of Display, Show Chromatogram, Genetic Code, Ambiguity
    // Codes, then Motif Manager are the enabled items.
    ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "Display"));
    ASSERT_TRUE(pressInMenu(log_, "Display", "Up", 4));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Motif Manager")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Motifs\""));

    ASSERT_TRUE(activate(window, "sample.rwp"));
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    ASSERT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Untitled Project\""));
    screenshot("keeps-motifs-1.png");
    int status = -1;
    EXPECT_FALSE(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Motifs$"}, &status).empty())
        << "the motif manager closed with the project\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Untitled Project")});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
