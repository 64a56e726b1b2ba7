// The contig editor's commands that reach the project, as a person uses them: a read's bases
// selected with the mouse and Project > Split After Selection chosen, the question answered with
// Return; a read's name clicked and Assemble > Compare Bases to Consensus chosen, which opens the
// variance table of the selected read; Assemble > Sequences from Consensus, whose dialog's OK puts
// a new sequence of the contig's consensus into the project. The saved project holds the split
// reads and the new sequence.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigProjectCommandsProcess : public ReadweaverContigRoad {
protected:
    static constexpr int kNameLeft = 30;
    void clickName(int row) { clickAt(kEditorTitle, kNameLeft, kFirstRowTop + (row - 1) * kCellHeight + kCellHeight / 2); }
    // The editor's menu opened from its bar, walked with the key and chosen with Return.
    void chooseInEditor(const std::string& menu, const std::string& key, int presses, const std::string& item)
    {
        const std::string chose = "menu \"" + menu + "\" chose " + item;
        const int before = occurrences(log_, chose);
        openMenu(kEditorTitle, menu);
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < presses; ++press)
            xdotool({"key", key});
        screenshot("contig-project-commands-" + std::to_string(shots_[menus_++]) + ".png");
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chose, before)) << readFile(log_);
    }
    // The program numbers its screenshots in order: the open menus are the first, fourth and sixth.
    int menus_ = 0;
    const int shots_[3] = {1, 4, 6};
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

    // The first read's bases in columns 3 to 6, then Project > Split After Selection (the ninth
    // item offered); the question is answered with Return.
    auto [fromX, fromY] = cellPoint(1, 3);
    auto [toX, toY] = cellPoint(1, 6);
    pointerTo(fromX, fromY);
    xdotool({"mousedown", "1"});
    pointerTo(toX, toY);
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(300ms);
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Project", "Down", 9, "Split After Selection"));
    ASSERT_TRUE(waitForText(log_, "shown \"Split After Selection\"")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("contig-project-commands-2.png");
    xdotool({"key", "Return"});
    EXPECT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-1 3' end"), "read-1 3' end") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "1", "of", "contig", "1"}), "read-1 5' end");
    std::this_thread::sleep_for(300ms);
    screenshot("contig-project-commands-3.png");

    // The 3' piece is the selected row: Assemble > Compare Bases to Consensus, the fourth item up
    // from the bottom without a reference sequence, opens its variance table.
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Assemble", "Up", 4, "Compare Bases to Consensus"));
    ASSERT_TRUE(waitForText(log_, "shown \"Compare Bases to Consensus\"")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("contig-project-commands-5.png");

    // Assemble > Sequences from Consensus (fifth while a row is selected), its dialog's OK.
    xdotool({"windowactivate", "--sync", windowNamed(kEditorTitle)});
    std::this_thread::sleep_for(300ms);
    ASSERT_NO_FATAL_FAILURE(chooseInEditor("Assemble", "Down", 5, "Sequences from Consensus"));
    ASSERT_TRUE(waitForText(log_, "shown \"Sequence from Consensus\"")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("contig-project-commands-7.png");
    xdotool({"key", "Return"});
    std::this_thread::sleep_for(1s);

    EXPECT_EQ(eventually({"quit", "save"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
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

} // namespace
