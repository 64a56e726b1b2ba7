// The repeated selection as a person meets it: in a contig editor, Navigate > Next Conflict on a
// contig whose reads agree finds nothing and says so; the Navigate menu's last item now names that
// selection, and choosing it searches again (the same alert).
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

using ReadweaverRepeatSelectionProcess = ReadweaverContigRoad;

TEST_F(ReadweaverRepeatSelectionProcess, TheRepeatItemNamesTheLastSelectionAndSendsItAgain)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("repeat-selection").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // Walks the editor's Navigate menu with a key to an item and chooses it; the alert that says
    // nothing was found comes and is dismissed with Return.
    auto chooseAndDismiss = [&](const std::string& key, const std::string& item, const std::string& shot) {
        const int alertsBefore = occurrences(log_, "shown \"\"");
        xdotool({"windowactivate", "--sync", editor});
        openMenu(kEditorTitle, "Navigate");
        std::this_thread::sleep_for(300ms);
        xdotool({"key", key});
        if (!shot.empty())
            screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Navigate\" chose " + item)) << readFile(log_);
        ASSERT_TRUE(waitForMore(log_, "shown \"\"", alertsBefore)) << readFile(log_);
        std::this_thread::sleep_for(500ms);
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(500ms);
    };
    // The walk passes over the items that are off: the sequence window's start-stop and ambiguity
    // searches from the top, and at first the repeat from the end.
    chooseAndDismiss("Down", "Next Conflict", "");
    chooseAndDismiss("Up", "Repeat Next Conflict", "repeat-selection-1.png");

    EXPECT_EQ(eventually({"quit", "save"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
