// Find Again in a contig editor, as a person uses it: the first read's name clicked, Project >
// Find Bases… chosen over the editor with the arrow keys, the pattern typed and Return for Find
// Next; then Ctrl+G goes on to the next match in that read, and once more says that nothing
// follows. A letter typed over each match shows where the selection went. Before, Find Again
// stayed off in the editor and did nothing there.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class EditorFindAgain : public ReadweaverContigRoad {
protected:
    std::string firstRead() { return client({"get", "bases", "fragment", "1", "of", "contig", "1"}); }
    std::string firstReadOnce(const std::string& wanted)
    {
        return eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, wanted);
    }
};

TEST_F(EditorFindAgain, CtrlGRepeatsTheBaseSearchInTheEditor)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("editor-find-again").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // The first read's row, by its name.
    ASSERT_TRUE(clickAndWait(kEditorTitle, 30, kFirstRowTop + kCellHeight / 2));
    // Up from the bottom of the Project menu: Edit Features (on for the one row), Feature
    // Listings, then Find Bases (Find Again is off until a find dialog has searched).
    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_TRUE(chooseInWindow(kEditorTitle, "Project", "Up", 3, "Find Bases\xE2\x80\xA6")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    // The letters once the dialog has the activation: typed before, they reached the editor.
    ASSERT_TRUE(activate(shownWindowNamed("Find Bases"), "Find Bases"));
    xdotool({"type", "--delay", "40", "acg"});
    xdotool({"key", "Return"});
    xdotool({"key", "Escape"});
    ASSERT_EQ(firstReadOnce("ACGTACGTTTGACCA"), "ACGTACGTTTGACCA") << readFile(log_);

    // Find Again: the second ACG, at the read's fifth base; a letter typed goes there.
    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_TRUE(keyAndWait(kEditorTitle, "ctrl+g"));
    screenshot("editor-find-again-1.png");
    ASSERT_TRUE(keyAndWait(kEditorTitle, "t"));
    const std::string typed = firstRead();
    ASSERT_EQ(typed.substr(0, 4), "ACGT") << typed << "\n" << readFile(log_);
    EXPECT_EQ(typed.substr(4, 1), "T") << typed;
    EXPECT_NE(typed, "ACGTACGTTTGACCA");

    // Once more: nothing follows, and the program says so.
    const int alerts = alertsSaying(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    screenshot("editor-find-again-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
