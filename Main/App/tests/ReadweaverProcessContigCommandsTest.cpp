// The contig editor's fragment removal as a person uses it: a contig of three reads opened with a
// double click, the third read's name clicked and Ctrl+K (Assemble > Remove Fragments from Contig)
// pressed, the question answered with Return; the read stands in the project beside the contig
// afterwards. The first read removed the same way leaves one read, so the contig is dissolved, its
// editor closes and every read stands in the project, as the saved file shows.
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

} // namespace
