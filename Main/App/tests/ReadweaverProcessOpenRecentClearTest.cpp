// File > Open Recent > Clear Menu as a person chooses it: the projects of two runs are listed, the
// last item of the submenu empties the list, so that Open Recent is dimmed at once (the arrow keys
// pass over it) and the preference file the program writes at quitting names neither project. An
// entry whose project file was deleted meanwhile opens nothing when chosen and leaves the submenu.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, ClearMenuEmptiesTheOpenRecentList)
{
    const fs::path second = folder_ / "second.log";
    const std::string window = startASecondRunOnAnotherProject(second, "open-recent-clear");
    ASSERT_FALSE(window.empty());

    ASSERT_NO_FATAL_FAILURE(openMenu(second, "other.rwp", "File"));
    std::string why;
    ASSERT_TRUE(walkMenuTo(second, "File", "Open Recent", &why)) << why << "\n" << readFile(second);
    ASSERT_TRUE(openSubmenu(second, "Open Recent"));
    // The submenu opens on its first entry: this run's project, the one before it, a separator and
    // Clear Menu.
    ASSERT_TRUE(walkMenuTo(second, "Open Recent", "Clear Menu", &why)) << why << "\n" << readFile(second);
    screenshot(second, "open-recent-clear-1.png");
    const int chosen = occurrences(second, "chose Clear Menu");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(second, "chose Clear Menu", chosen)) << readFile(second);

    // The list is empty: Open Recent is dimmed, and the walk down the File menu passes over it.
    ASSERT_NO_FATAL_FAILURE(openMenu(second, "other.rwp", "File"));
    EXPECT_FALSE(walkMenuTo(second, "File", "Open Recent", &why)) << "Open Recent is still offered";
    screenshot(second, "open-recent-clear-2.png");
    xdotool({"key", "Escape"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);

    const std::string stored = preferenceText("MRUforOpenRecent");
    EXPECT_NE(stored, "(none)") << "the cleared list was not stored";
    for (const char* project : {"sample.rwp", "other.rwp"})
        EXPECT_EQ(stored.find(project), std::string::npos) << project << " is still in the stored list: " << stored;
}

// The first run's project deleted while the second run is up: chosen from File > Open Recent it
// opens nothing (this run's project stays open, no window for it comes), and the submenu offers it
// no more, while this run's own project is still listed.
TEST_F(ReadweaverProcess, ARecentProjectWhoseFileWentLeavesTheListWhenChosen)
{
    const fs::path second = folder_ / "second.log";
    const std::string window = startASecondRunOnAnotherProject(second, "open-recent-gone");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(fs::remove(project_)) << project_;

    ASSERT_NO_FATAL_FAILURE(openMenu(second, "other.rwp", "File"));
    std::string why;
    ASSERT_TRUE(walkMenuTo(second, "File", "Open Recent", &why)) << why << "\n" << readFile(second);
    ASSERT_TRUE(openSubmenu(second, "Open Recent"));
    ASSERT_TRUE(walkMenuTo(second, "Open Recent", "sample.rwp", &why)) << why << "\n" << readFile(second);
    screenshot(second, "open-recent-gone-1.png");
    const int chosen = occurrences(second, "menu \"File\" chose sample.rwp");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(second, "menu \"File\" chose sample.rwp", chosen)) << readFile(second);
    ASSERT_TRUE(programIdleAfter(second, "menu \"File\" chose sample.rwp"));
    // Whatever the opening says of the missing file is answered; then only this run's window stands.
    const std::string said = readFile(second);
    if (said.find("alert says", said.rfind("menu \"File\" chose sample.rwp")) != std::string::npos) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    EXPECT_EQ(readFile(second).find("shown \"sample.rwp\""), std::string::npos) << "a window opened for the deleted project";

    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(openMenu(second, "other.rwp", "File"));
    ASSERT_TRUE(walkMenuTo(second, "File", "Open Recent", &why)) << why << "\n" << readFile(second);
    ASSERT_TRUE(openSubmenu(second, "Open Recent"));
    screenshot(second, "open-recent-gone-2.png");
    EXPECT_FALSE(walkMenuTo(second, "Open Recent", "sample.rwp", &why)) << "the deleted project is still offered";
    EXPECT_TRUE(walkMenuTo(second, "Open Recent", "other.rwp", &why)) << why;
    xdotool({"key", "Escape"});
    xdotool({"key", "Escape"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);
}

} // namespace
