// The contig editor's commands that reach the project, as a person uses them: a read's bases
// selected with the mouse and Project > Split After Selection chosen, the question answered with
// Return; a read's name clicked and Assemble > Compare Bases to Consensus chosen, which opens the
// variance table of the selected read; Assemble > Sequences from Consensus, whose dialog's OK puts
// a new sequence of the contig's consensus into the project. The saved project holds the split
// reads and the new sequence.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigProjectCommandsProcess : public ReadweaverContigRoad {
protected:
    static constexpr int kNameLeft = 30;
    void clickName(int row) { clickAt(kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2); }
    // The editor's menu opened from its bar, walked with the key (each press once the menu has
    // moved to the next item) and chosen with Return, until the program has run the command.
    // `shot`: the screenshot of the open menu, as the program numbers it.
    void chooseInEditor(const std::string& menu, const std::string& key, int presses, const std::string& item,
                        const std::string& shot)
    {
        const std::string chose = "menu \"" + menu + "\" chose " + item;
        const int before = occurrences(log_, chose);
        ASSERT_NO_FATAL_FAILURE(openMenu(kEditorTitle, menu));
        const std::string at = "menu \"" + menu + "\" at ";
        for (int press = 0; press < presses; ++press) {
            const int moved = occurrences(log_, at);
            xdotool({"key", key});
            ASSERT_TRUE(ProcessDriver::waitForMore(log_, at, moved, 10s))
                << "the " << menu << " menu did not follow " << key << " " << press + 1 << "\n" << readFile(log_);
        }
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chose, before)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, chose));
    }
};

TEST_F(ReadweaverContigProjectCommandsProcess, SplitCompareAndConsensusSequence)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCAGGTAC", 0}, {"read-2", "TTTGACCAGGTACCA", 8}, {"read-3", "GACCAGGTACC", 11}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-project-commands").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // The first read's bases in columns 3 to 6, then Project > Split After Selection (the twelfth
    // item offered); the question is answered with Return.
    auto [fromX, fromY] = cellPoint(1, 3);
    auto [toX, toY] = cellPoint(1, 6);
    ASSERT_TRUE(dragAndWait(kEditorTitle, {fromX, fromY}, {toX, toY}));
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Project", "Down", 12, "Split After Selection", "contig-project-commands-1.png"));
    ASSERT_TRUE(waitForText(log_, "shown \"Split After Selection\"")) << readFile(log_);
    screenshot("contig-project-commands-2.png");
    ASSERT_TRUE(keyToWindow("Split After Selection", "Return"));
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-1 3' end"), "read-1 3' end") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "1", "of", "contig", "1"}), "read-1 5' end");
    screenshot("contig-project-commands-3.png");

    // The 3' piece is the selected row: Assemble > Compare Bases to Consensus, the fourth item up
    // from the bottom without a reference sequence, opens its variance table.
    ASSERT_TRUE(activate(editor, kEditorTitle));
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Assemble", "Up", 4, "Compare Bases to Consensus", "contig-project-commands-4.png"));
    ASSERT_TRUE(waitForText(log_, "shown \"Compare Bases to Consensus\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Compare Bases to Consensus\""));
    screenshot("contig-project-commands-5.png");

    // Assemble > Sequences from Consensus (fifth while a row is selected), its dialog's OK.
    ASSERT_TRUE(activate(shownWindowNamed(kEditorTitle), kEditorTitle));
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Assemble", "Down", 5, "Sequences from Consensus", "contig-project-commands-6.png"));
    ASSERT_TRUE(waitForText(log_, "shown \"Sequence from Consensus\"")) << readFile(log_);
    screenshot("contig-project-commands-7.png");
    ASSERT_TRUE(activate(shownWindowNamed("Sequence from Consensus"), "Sequence from Consensus"));
    ASSERT_TRUE(keyAndAnswered("Sequence from Consensus", "Return"));

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 2) << "the contig and its consensus sequence";
    CPersistentAlignment* contig = root->GetChild(1)->IsContig() ? root->GetChild(1) : root->GetChild(2);
    CPersistentAlignment* sequence = contig == root->GetChild(1) ? root->GetChild(2) : root->GetChild(1);
    EXPECT_FALSE(sequence->IsContig());
    EXPECT_EQ(sequence->GetName().rfind("Contig[0001]", 0), 0u) << sequence->GetName();
    EXPECT_EQ(sequence->GetData()->GetStoredLength(false), contig->GetData()->GetStoredLength(false));
    ASSERT_EQ(contig->CountChildren(), 4);
    EXPECT_EQ(contig->GetChild(1)->GetName(), "read-1 5' end");
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetStoredLength(false), 7);
    EXPECT_EQ(contig->GetChild(2)->GetName(), "read-1 3' end");
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 7);
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetStoredLength(false), 13);
    CPersistentAlignmentData& data = *contig->GetData();
    const std::vector<std::uint8_t> stored = data.GetKeptBases();
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    EXPECT_EQ(data.GetKeptBases(), stored) << "the saved consensus is a full recomputation's";
}

// The wheel turned sideways over the editor's rows moves them along the contig: ten notches to the
// right and the first cell in sight is column 10, so a read split after the base clicked there
// keeps eleven bases.
TEST_F(ReadweaverContigProjectCommandsProcess, TheSidewaysWheelMovesTheRowsAlong)
{
    std::string letters;
    for (int k = 0; k < 400; ++k)
        letters.push_back("ACGT"[k % 4]);
    saveContigProject(project_, {{"read-1", letters, 0}, {"read-2", letters.substr(0, 150), 200}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-wheel").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    auto [cellX, cellY] = cellPoint(1, 0);
    pointerTo(cellX, cellY);
    ASSERT_TRUE(wheelAndWait(kEditorTitle, "7", 10));
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, cellX, cellY));
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Project", "Down", 12, "Split After Selection", "contig-wheel-1.png"));
    ASSERT_TRUE(keyToWindow("Split After Selection", "Return"));
    EXPECT_EQ(eventually({"get", "name", "fragment", "1", "of", "contig", "1"}, "read-1 5' end"), "read-1 5' end") << readFile(log_);
    screenshot("contig-wheel-2.png");

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* contig = project->GetRootFolder()->GetChild(1);
    ASSERT_EQ(contig->CountChildren(), 3);
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetStoredLength(false), 11) << "split after column 10";
}

} // namespace
