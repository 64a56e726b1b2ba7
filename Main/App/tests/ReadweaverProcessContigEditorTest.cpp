// The contig editor as a person uses it: a project with a contig of two overlapping reads opened,
// the contig opened with a double click in the project window, and its second read dragged three
// columns right with Ctrl (the command key) held in the fragment rows; the contig's length and
// consensus are read back over the scripting socket, Ctrl+Z undoes and redoes the move, and the
// saved project holds the moved read's offset. Dragged on past the first read's end, the read
// leaves columns that no read covers: the program cautions once and the status line says so until
// the reads overlap again, also in an editor opened anew meanwhile. The first read dragged left of
// column 0 stays there and pushes the other one right instead; with both reads selected a drag is
// told to change nothing.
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

using ReadweaverContigEditorProcess = ReadweaverContigClickRoad;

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

    // Read 2 (columns 10 to 24) dragged ten columns on, past read 1's last column (14): columns 15
    // to 19 have no read. The caution comes on the release; the status line then says why the
    // contig is marked, in place of the selected read's sentence.
    const char* const uncovered = "Some columns of the contig have no fragment in them.";
    const char* const caution = "The fragments no longer overlap everywhere";
    const std::string readSentence = "The selected fragment is 15 bases long, with 0 ambiguities, 0 gaps, and 0 edits.";
    const int cautions = alertsSaying(log_, caution);
    std::size_t mark = logMark(log_);
    ctrlDragInRow(2, 12, 22, kCellWidth);
    ASSERT_TRUE(waitForAlert(log_, cautions, caution)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "35"), "35") << readFile(log_);
    EXPECT_TRUE(statusSaysAfter(mark, uncovered)) << lastStatus();
    screenshot("contig-editor-3.png");

    // Back over read 1 and out again, the same move going on: the line gives the read's sentence,
    // then the uncovered columns again, but the caution, given once for the move, does not come
    // back (it would come before the line).
    mark = logMark(log_);
    ctrlDragInRow(2, 22, 12, kCellWidth);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "25"), "25") << readFile(log_);
    EXPECT_TRUE(statusSaysAfter(mark, readSentence)) << lastStatus();
    mark = logMark(log_);
    ctrlDragInRow(2, 12, 22, kCellWidth);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "35"), "35") << readFile(log_);
    EXPECT_TRUE(statusSaysAfter(mark, uncovered)) << lastStatus();
    EXPECT_EQ(alertsSaying(log_, caution), cautions + 1) << readFile(log_);

    // The editor closed and opened again on the uncovered contig: its status line says so from
    // the start.
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    ASSERT_TRUE(windowGone(kEditorTitle)) << readFile(log_);
    // The closed editor's X window may linger unmapped under the same title: the new one is
    // looked for among the shown windows.
    mark = logMark(log_);
    const int shownBefore = occurrences(log_, std::string("shown \"") + kEditorTitle + "\"");
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kEditorTitle + "\"", shownBefore)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kEditorTitle), kEditorTitle));
    screenshot("contig-editor-4.png");
    showTheBases();
    EXPECT_TRUE(statusSaysAfter(mark, uncovered)) << "the reopened editor does not tell of the uncovered columns: " << lastStatus();

    // Read 2 dragged back over read 1: the line gives the read's sentence; with the selection gone
    // it is empty, so the uncovered columns' message went with the hole.
    mark = logMark(log_);
    ctrlDragInRow(2, 22, 12, kCellWidth);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "25"), "25") << readFile(log_);
    EXPECT_TRUE(statusSaysAfter(mark, readSentence)) << lastStatus();
    mark = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Project", "Select None"));
    EXPECT_TRUE(statusSaysAfter(mark, "")) << "the uncovered columns' message stayed: " << lastStatus();
    EXPECT_EQ(client({"get", "bases", "contig", "1"}), after);

    // Read 1 dragged three columns left from its sixth base: it cannot go left of column 0, so it
    // stays and read 2 moves three columns right instead.
    ctrlDragInRow(1, 5, 2, kCellWidth);
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "28"), "28") << readFile(log_);
    screenshot("contig-editor-5.png");

    // Both names selected and read 2 pressed with Ctrl: moving every read together would change
    // nothing, and the program says so before the drag; the reads stay where they are.
    const std::string pushed = client({"get", "bases", "contig", "1"});
    clickName(1);
    clickName(2, true);
    const char* const everyRead = "Every fragment of the contig is selected";
    const int told = alertsSaying(log_, everyRead);
    ctrlDragInRow(2, 16, 19, kCellWidth);
    ASSERT_TRUE(waitForAlert(log_, told, everyRead)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(eventually({"get", "length", "contig", "1"}, "28"), "28") << readFile(log_);
    EXPECT_EQ(client({"get", "bases", "contig", "1"}), pushed);

    // Saved and read back without the program: read 2 keeps its new column.
    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 1);
    CPersistentAlignment* contig = root->GetChild(1);
    ASSERT_EQ(contig->CountChildren(), 2);
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetOffset(), 0);
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 13);
    CPersistentAlignmentData& data = *contig->GetData();
    EXPECT_EQ(data.GetStoredLength(false), 28);
    const std::vector<std::uint8_t> stored = data.GetKeptBases();
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    EXPECT_EQ(data.GetKeptBases(), stored) << "the saved consensus is a full recomputation's";
}

} // namespace
