// The repeated selection as a person meets it: in a contig editor, Navigate > Next Conflict on a
// contig whose reads agree finds nothing and says so; the Navigate menu's last item now names that
// selection, and choosing it searches again (the same alert); then the space bar, the repeat's
// key in the editor, searches once more, and Shift-space the other way (Previous Conflict, whose
// alert is its own). Next Ambiguity, chosen then, finds a column to look at.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <string>
#include <vector>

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
    auto chooseAndDismiss = [&](const std::vector<std::string>& keys, const std::string& item, const std::string& shot) {
        const int alertsBefore = alertsSaying(log_);
        ASSERT_TRUE(activate(editor, kEditorTitle));
        openMenu(kEditorTitle, "Navigate");
        for (const std::string& key : keys)
            ASSERT_TRUE(pressInMenu(log_, "Navigate", key, 1));
        if (!shot.empty())
            screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Navigate\" chose " + item)) << readFile(log_);
        ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    };
    // The walk passes over the items that are off: the sequence window's start-stop search from
    // the top (Next Ambiguity, the editor's too, comes next), and at first the repeat from the end.
    chooseAndDismiss({"Down", "Down"}, "Next Conflict", "");
    chooseAndDismiss({"Up"}, "Repeat Next Conflict", "repeat-selection-1.png");

    // The space bar in the editor: the application sends its remembered command again, so the
    // nothing-found alert comes back (the press types nothing into the reads).
    auto spaceAndDismiss = [&](const std::string& key, const std::string& shot) {
        const int alertsBefore = alertsSaying(log_);
        ASSERT_TRUE(activate(editor, kEditorTitle));
        xdotool({"key", key});
        ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << key << "\n" << readFile(log_);
        // The shot waits until the program has drawn the alert.
        if (!shot.empty())
            screenshot(shot);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    };
    spaceAndDismiss("space", "repeat-selection-2.png");
    spaceAndDismiss("shift+space", "");

    // Navigate > Next Ambiguity: the reads carry no confidences, so no column is confirmed and the
    // first consensus column is selected without an alert; the status line names the new search.
    const int alertsBefore = alertsSaying(log_);
    ASSERT_TRUE(activate(editor, kEditorTitle));
    openMenu(kEditorTitle, "Navigate");
    ASSERT_TRUE(pressInMenu(log_, "Navigate", "Down", 1));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Navigate\" chose Next Ambiguity")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Navigate\" chose Next Ambiguity"));
    screenshot("repeat-selection-3.png");
    EXPECT_EQ(alertsSaying(log_), alertsBefore) << "something of interest was found\n" << readFile(log_);

    EXPECT_EQ(eventually({"quit", "save"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// In a sequence window, Navigate > Next Start-Stop (its item naming the shortest frame the
// preferences show) on a read too short for an open reading frame says nothing was found; chosen a third time in a row, the application then tells of the space
// bar, once in the run; the space bar then repeats the search (the alert again) and the tip stays
// away.
TEST_F(ReadweaverToolProcess, TheThirdNavigateChoiceInARowShowsTheSpaceBarTipOnce)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("repeat-selection-tip", "read-1 a short read", "ACGTACGTTTGACCAGGTACCA", editor));
    const std::string tip = "shown \"Repeat a Selection\"";
    auto chooseNextStartStop = [&](bool tipComes, const std::string& shot) {
        const int alertsBefore = alertsSaying(log_);
        const int tipsBefore = occurrences(log_, tip);
        ASSERT_TRUE(activate(editor, "read-1"));
        openMenu("read-1", "Navigate");
        ASSERT_TRUE(pressInMenu(log_, "Navigate", "Down", 1));
        // The item names the shortest frame the preferences show (none set: 0) between its
        // parentheses, as the start of the run wrote it (looked at on the first choice).
        if (occurrences(log_, "menu \"Navigate\" chose ") == 0) {
            EXPECT_TRUE(waitForText(log_, "menu \"Navigate\" at Next Start-Stop ( > 0b )")) << readFile(log_);
        }
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
        std::size_t lastKey = logMark(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        if (tipComes) {
            ASSERT_TRUE(waitForMore(log_, tip, tipsBefore)) << readFile(log_);
            ASSERT_TRUE(programIdleAfter(log_, tip));
            screenshot(shot);
            lastKey = logMark(log_);
            xdotool({"key", "Return"});
        }
        // The last Return handled: a tip it brought would be shown by now.
        ASSERT_TRUE(programTookInput(log_, lastKey, "key down in \"", {}));

        EXPECT_EQ(occurrences(log_, tip), tipsBefore + (tipComes ? 1 : 0)) << readFile(log_);
    };
    chooseNextStartStop(false, "");
    chooseNextStartStop(false, "");
    chooseNextStartStop(true, "repeat-selection-tip-1.png");
    chooseNextStartStop(false, "");

    const int alertsBefore = alertsSaying(log_);
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"key", "space"});
    ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << "the space bar searched again\n" << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(occurrences(log_, tip), 1);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "ACGTACGTTTGACCAGGTACCA"), "ACGTACGTTTGACCAGGTACCA")
        << "the space bar typed nothing";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
