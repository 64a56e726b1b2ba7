// File > Open Recent > Clear Menu as a person chooses it: the projects of two runs are listed, the
// last item of the submenu empties the list, so that Open Recent is dimmed at once (the arrow keys
// pass over it) and the preference file the program writes at quitting names neither project.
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

} // namespace
