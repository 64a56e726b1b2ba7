// The contig editor's fragment removal as a person uses it: a contig of three reads opened with a
// double click, the third read's name clicked and Ctrl+K (Assemble > Remove Fragments from Contig)
// pressed, the question answered with Return; the read stands in the project beside the contig
// afterwards. The first read removed the same way leaves one read, so the contig is dissolved, its
// editor closes and every read stands in the project, as the saved file shows. Assemble > Dissolve
// Contigs over the editor asks first (Escape keeps the contig) and then returns every read; a read
// that alone bridges two others is removed only past the alert that the contig would be cut apart.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigCommandsProcess : public ReadweaverContigRoad {
protected:
    // A fragment's name, in the names column left of the rows.
    static constexpr int kNameLeft = 30;
    // A click on a row's name, once the program has handled it (the row is selected).
    void clickName(int row) { ASSERT_TRUE(clickAndWait(kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2)); }
};

TEST_F(ReadweaverContigCommandsProcess, AReadRemovedWithCtrlKThenTheLastButOneDissolvesTheContig)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-commands").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);

    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(clickName(3));
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    // Return once the question has the activation.
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    screenshot("contig-commands-1.png");
    xdotool({"key", "Return"});
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    // Two fragments left in the contig: a third one is no more.
    EXPECT_NE(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3");
    screenshot("contig-commands-2.png");

    // The first read removed the same way: one read would stay, so the contig is dissolved and
    // its editor closes.
    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_NO_FATAL_FAILURE(clickName(1));
    const int asked = occurrences(log_, "shown \"Remove Fragments\"");
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForMore(log_, "shown \"Remove Fragments\"", asked)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    screenshot("contig-commands-3.png");
    xdotool({"key", "Return"});
    EXPECT_TRUE(windowGone("Contig[0001]")) << readFile(log_);

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    std::vector<std::string> names;
    for (std::int32_t k = 1; k <= root->CountChildren(); ++k) {
        EXPECT_FALSE(root->GetChild(k)->IsContig());
        names.push_back(root->GetChild(k)->GetName());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"read-1", "read-2", "read-3"}));
}

// Assemble > Dissolve Contigs chosen over the editor: the question's Escape keeps the contig as it
// was; its Return dissolves it, the editor closes and the three reads stand in the project.
TEST_F(ReadweaverContigCommandsProcess, DissolveFromTheAssembleMenuAsksThenReturnsEveryRead)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-dissolve").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    for (const char* answer : {"Escape", "Return"}) {
        const int asked = occurrences(log_, "shown \"Dissolve\"");
        ASSERT_TRUE(activate(editor, kEditorTitle));
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Assemble", "Dissolve Contigs"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Dissolve\"", asked)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed("Dissolve"), "Dissolve"));
        screenshot(std::string("contig-dissolve-") + (answer[0] == 'E' ? "1" : "2") + ".png");
        xdotool({"key", answer});
        ASSERT_TRUE(windowGone("Dissolve")) << readFile(log_);
        if (answer[0] == 'E') {
            EXPECT_EQ(eventually({"count", "contigs"}, "1"), "1") << "Escape dissolved the contig";
            EXPECT_EQ(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3");
        }
    }
    EXPECT_TRUE(windowGone(kEditorTitle)) << readFile(log_);
    EXPECT_EQ(eventually({"count", "contigs"}, "0"), "0") << readFile(log_);
    EXPECT_EQ(eventually({"count", "fragments"}, "3"), "3") << readFile(log_);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// The middle read alone covers the stretch between the first and the last: Ctrl+K on it, Return on
// the question, and the alert that the contig would be cut apart comes; its Cancel (Escape) leaves
// all three reads in the contig.
TEST_F(ReadweaverContigCommandsProcess, RemovingTheOnlyBridgeIsWarnedOfAndCancelKeepsTheRead)
{
    const std::string whole = "ACGTACGTTTGACCAGGTACCATTGCAGGCTAAC";
    saveContigProject(project_, {{"read-1", whole.substr(0, 15), 0}, {"read-2", whole.substr(10, 15), 10}, {"read-3", whole.substr(20), 20}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-bridge").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(clickName(2));
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "shown \"Remove Fragments\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Remove Fragments"), "Remove Fragments"));
    xdotool({"key", "Return"});
    ASSERT_FALSE(alertActivated().empty()) << "no alert of the hole the removal leaves\n" << readFile(log_);
    screenshot("contig-bridge-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "3", "of", "contig", "1"}), "read-3") << "Cancel removed the read";
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
