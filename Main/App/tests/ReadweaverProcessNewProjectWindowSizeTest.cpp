// A project window that no saved size places opens over a good part of a large screen: a new
// project on the 1600 x 1200 test screen gets a window at least half the screen wide and well over
// half its height, where before it opened at the resource's 400 pixels high, a dozen rows in a
// corner. The windows it opens stay within reach: a read's window, opened with a double click on
// its row, still takes a click once the project window has come forward over it. A saved
// project's own size is the other case (the window reopens as it was saved).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "TestSupport/ProgramRun.h"

#include <fstream>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The last size the trace gave the content of the window titled so.
std::pair<int, int> NewProjectContentSize(const std::string& log, const std::string& title)
{
    const std::array<int, 4> content = lastContentOf(log, title);
    return {content[2], content[3]};
}

TEST_F(ReadweaverToolProcess, ANewProjectWindowUsesTheScreen)
{
    const TestSupport::ProgramRun geometry = TestSupport::RunProgram({"xdotool", "getdisplaygeometry"});
    ASSERT_EQ(geometry.status, 0) << geometry.errors;
    int screenWidth = 0, screenHeight = 0;
    std::istringstream(geometry.output) >> screenWidth >> screenHeight;
    ASSERT_GE(screenWidth, 1200);
    ASSERT_GE(screenHeight, 900);

    ASSERT_NO_FATAL_FAILURE(launchForTools("new-project-window"));
    (void)contentPoint(log_, "Untitled Project", 0, 0); // once the window manager has placed it
    const auto [width, height] = NewProjectContentSize(readFile(log_), "Untitled Project");
    screenshot("new-project-window-1.png");
    EXPECT_GE(width, screenWidth * 45 / 100) << readFile(log_);
    EXPECT_GE(height, screenHeight * 55 / 100) << readFile(log_);
    EXPECT_LE(width, screenWidth) << readFile(log_);
    EXPECT_LE(height, screenHeight) << readFile(log_);

    const fs::path reads = folder_ / "reads.fasta";
    std::ofstream(reads) << ">read-1\nACGTACGTTTGACCAACGTACGTTTGACCA\n";
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"read-1\"")) << readFile(log_);
    (void)contentPoint(log_, "read-1", 0, 0); // once the window manager has placed it
    xdotool({"windowactivate", "--sync", window_});
    EXPECT_EQ(eventually({"get", "name", "window", "1"}, "Untitled Project"), "Untitled Project") << readFile(log_);
    screenshot("new-project-window-2.png");
    // A click in the read's window, a little way into its bases, reaches it.
    EXPECT_TRUE(clickAndWait("read-1", 60, 200)) << "the project window covers the read's window\n" << readFile(log_);
    EXPECT_EQ(eventually({"get", "name", "window", "1"}, "read-1"), "read-1") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
