// The contig editor as a person uses it: a project with a contig of two overlapping reads opened,
// the contig opened with a double click in the project window, and its second read dragged three
// columns right with Ctrl (the command key) held in the fragment rows; the contig's length and
// consensus are read back over the scripting socket, Ctrl+Z undoes and redoes the move, and the
// saved project holds the moved read's offset.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;

// Read 2 overlaps read 1 from column 7 on; read 2 is the one that ends last.
void makeContigProject(const fs::path& path)
{
    saveContigProject(path, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
}

using ReadweaverContigEditorProcess = ReadweaverContigRoad;

TEST_F(ReadweaverContigEditorProcess, ACtrlDragMovesAReadAlongTheContigAndUndoTakesItBack)
{
    makeContigProject(project_);
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-editor").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    const std::string before = "ACGTACGTTTGACCAGGTACCA";
    ASSERT_EQ(eventually({"get", "bases", "contig", "1"}, before), before) << readFile(log_);
    ASSERT_EQ(client({"get", "length", "contig", "1"}), "22");

    // The contig is the first row.
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    screenshot("contig-editor-1.png");

    // Read 2's base at column 9, pressed with Ctrl and released three columns right.
    ctrlDragInRow(2, 9, 12);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "25"), "25") << readFile(log_);
    // Read 1 alone up to column 9, read 2 alone from column 15 on (the columns where they now
    // disagree are checked against a recomputation of the saved contig below).
    const std::string after = client({"get", "bases", "contig", "1"});
    ASSERT_EQ(after.size(), 25u) << after;
    EXPECT_EQ(after.substr(0, 10), "ACGTACGTTT");
    EXPECT_EQ(after.substr(15), "CCAGGTACCA");
    screenshot("contig-editor-2.png");

    // Ctrl+Z puts the read back, and again moves it once more.
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "contig", "1"}, before), before) << readFile(log_);
    EXPECT_EQ(client({"get", "length", "contig", "1"}), "22");
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "contig", "1"}, after), after) << readFile(log_);

    // Saved and read back without the program: the read keeps its new column.
    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 1);
    CPersistentAlignment* contig = root->GetChild(1);
    ASSERT_EQ(contig->CountChildren(), 2);
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetOffset(), 0);
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 10);
    CPersistentAlignmentData& data = *contig->GetData();
    EXPECT_EQ(data.GetStoredLength(false), 25);
    const std::vector<std::uint8_t> stored = data.GetKeptBases();
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    EXPECT_EQ(data.GetKeptBases(), stored) << "the saved consensus is a full recomputation's";
}

} // namespace
