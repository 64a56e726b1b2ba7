// The contig editor's own uses of the shared menus, as a person chooses them over the editor
// window: Project > Reverse Complement turns the contig round, Display's translation frames set
// the base map's translation (kept in the preferences), and Display > Typing Inserts Bases makes a
// typed base go in front of the selected one instead of over it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigEditorMenus : public ReadweaverContigRoad {
protected:
    // The project of the reads (two overlapping ones unless told) opened, and its contig's editor.
    void openContig(const std::string& shots,
                    const std::vector<PlacedRead>& reads = {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}})
    {
        editor_ = openContigProject(shots, reads);
        ASSERT_FALSE(editor_.empty());
    }
    // A menu of the editor's bar walked with the key over its enabled items and chosen.
    bool chooseInEditor(const std::string& menu, const std::string& key, int presses, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", editor_});
        return chooseInWindow(kEditorTitle, menu, key, presses, item);
    }
    // A click on a cell once the program has handled it (the menus then see its selection).
    void clickCell(int row, int column)
    {
        auto [x, y] = cellPoint(row, column);
        ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    }

    static constexpr int kFrameOneDowns = 8, kInsertDowns = 14, kHistogramDowns = 19;
    // With nothing selected the three typing modes are off: the sort by position is then the 25th,
    // after the five marking modes.
    static constexpr int kSortByPositionDowns = 25;
    static constexpr int kConsensusRowMiddle = 196;
    std::string editor_;
};

TEST_F(ReadweaverContigEditorMenus, ReverseComplementTurnsTheEditedContigRound)
{
    ASSERT_NO_FATAL_FAILURE(openContig("editor-menus-reverse"));
    ASSERT_EQ(client({"get", "bases", "contig", "1"}), "ACGTACGTTTGACCAGGTACCA");
    openMenu(kEditorTitle, "Project");
    screenshot("editor-menus-reverse-1.png");
    xdotool({"key", "Escape"});
    const std::string reversed = "TGGTACCTGGTCAAACGTACGT";
    xdotool({"windowactivate", "--sync", editor_});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(kEditorTitle, "Project", "Reverse Complement"));
    EXPECT_EQ(eventually({"get", "bases", "contig", "1"}, reversed), reversed) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Project\" chose Reverse Complement"));
    screenshot("editor-menus-reverse-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverContigEditorMenus, TranslationFramesAndTypingModesComeFromTheDisplayMenu)
{
    ASSERT_NO_FATAL_FAILURE(openContig("editor-menus-display"));
    clickCell(1, 3);
    openMenu(kEditorTitle, "Display");
    screenshot("editor-menus-display-1.png");
    const int closed = occurrences(log_, "menu \"Display\" closed without a choice");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(ProcessDriver::waitForMore(log_, "menu \"Display\" closed without a choice", closed, 10s)) << readFile(log_);
    // Down over the enabled items: the four consensus kinds, the reference's filling, Recompute
    // Consensus, No Translation, Translation in Frame 1; on to the three typing modes.
    ASSERT_TRUE(chooseInEditor("Display", "Down", kFrameOneDowns, "Translation in Frame 1")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Translation in Frame 1"));
    screenshot("editor-menus-display-2.png");
    ASSERT_TRUE(chooseInEditor("Display", "Down", kInsertDowns, "Typing Inserts Bases")) << readFile(log_);
    clickCell(1, 3);
    xdotool({"type", "g"});
    // The G goes in front of the selected T of the first read, which grows by one.
    const std::string inserted = "ACGGTACGTTTGACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, inserted), inserted) << readFile(log_);
    screenshot("editor-menus-display-3.png");
    // The confidence histogram doubles every row, the names' rows with them (seen in the picture).
    ASSERT_TRUE(chooseInEditor("Display", "Down", kHistogramDowns, "Confidence Histogram")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Display\" chose Confidence Histogram"));
    screenshot("editor-menus-display-4.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("TranslationFrame"), "1");
    EXPECT_EQ(preferenceText("ConfidenceHistogram"), "1");
}

// Edit's first item says what it takes back, and once it has, that it would do it again.
TEST_F(ReadweaverContigEditorMenus, TheUndoItemNamesTheEditItUndoes)
{
    ASSERT_NO_FATAL_FAILURE(openContig("editor-menus-undo"));
    clickCell(1, 3);
    xdotool({"type", "c"});
    const std::string typed = "ACGCACGTTTGACCA";
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, typed), typed) << readFile(log_);
    EXPECT_TRUE(chooseInEditor("Edit", "Down", 1, "Undo Base Change\tCtrl+Z")) << readFile(log_);
    const std::string original = "ACGTACGTTTGACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, original), original) << readFile(log_);
    EXPECT_TRUE(chooseInEditor("Edit", "Down", 1, "Redo Base Change\tCtrl+Z")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, typed), typed) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Display's sort items put the rows in another order: by position, then by name.
TEST_F(ReadweaverContigEditorMenus, TheSortItemsReorderTheRows)
{
    ASSERT_NO_FATAL_FAILURE(openContig("editor-menus-order", {{"zeta", "TTTGACCAGGTACCA", 7}, {"alpha", "GACCAGGTACCATTG", 10},
                                                             {"mid", "ACGTACGTTTGACCA", 0}}));
    const auto names = [&] {
        std::string all;
        for (const char* row : {"1", "2", "3"})
            all += client({"get", "name", "fragment", row, "of", "contig", "1"}) + " ";
        return all;
    };
    EXPECT_EQ(names(), "zeta alpha mid ") << "as saved";
    ASSERT_TRUE(chooseInEditor("Display", "Down", kSortByPositionDowns, "Sort Fragments by Position")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "name", "fragment", "1", "of", "contig", "1"}, "mid"), "mid") << readFile(log_);
    EXPECT_EQ(names(), "mid zeta alpha ");
    screenshot("editor-menus-order-1.png");
    ASSERT_TRUE(chooseInEditor("Display", "Down", kSortByPositionDowns + 1, "Sort Fragments by Name")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "name", "fragment", "1", "of", "contig", "1"}, "alpha"), "alpha") << readFile(log_);
    EXPECT_EQ(names(), "alpha mid zeta ");
    screenshot("editor-menus-order-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Page Down typed while the consensus row has the keys brings the fragment rows' bottom row to
// their top; a click in the top row then types into that read, not the first.
TEST_F(ReadweaverContigEditorMenus, PageDownInTheConsensusRowScrollsTheReads)
{
    std::vector<PlacedRead> reads;
    for (int k = 1; k <= 30; ++k)
        reads.push_back({"r" + std::string(k < 10 ? "0" : "") + std::to_string(k), std::string(20, 'C'), k - 1});
    ASSERT_NO_FATAL_FAILURE(openContig("editor-consensus-keys", reads));
    // The consensus row lies under the rows and the ruler.
    auto [x, y] = contentPoint(log_, kEditorTitle, kRowsLeft + 12 * kCellWidth + 2, kConsensusRowMiddle);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    screenshot("editor-consensus-keys-1.png");
    ASSERT_TRUE(keyAndWait(kEditorTitle, "Next"));
    screenshot("editor-consensus-keys-2.png");
    clickCell(1, 12);
    ASSERT_TRUE(keyAndWait(kEditorTitle, "g"));
    int typedInto = 0;
    for (int k = 1; k <= 30 && typedInto == 0; ++k)
        if (client({"get", "bases", "fragment", std::to_string(k), "of", "contig", "1"}).find('G') != std::string::npos)
            typedInto = k;
    EXPECT_GT(typedInto, 4) << "the top row after Page Down is a later read";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A double click on a gap of a read selects the whole run of gaps: Delete then takes all three
// out (a question, when one comes, answered with its default button).
TEST_F(ReadweaverContigEditorMenus, ADoubleClickOnAGapSelectsItsRun)
{
    ASSERT_NO_FATAL_FAILURE(openContig("editor-gap-run", {{"read-1", "ACGT:::ACGTAC", 0}, {"read-2", "ACGTAAAACGTAC", 0}}));
    auto [x, y] = cellPoint(1, 5);
    pointerTo(x, y);
    const std::size_t clicked = logMark(log_);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(programTookInput(log_, clicked, std::string("mouse up in \"") + kEditorTitle + "\"", {}, 20s, 2));
    screenshot("editor-gap-run-1.png");
    // Once the program has handled the key, a question it asks is up (its loop waits on it).
    const std::size_t deleted = logMark(log_);
    ASSERT_TRUE(keyAndWait(kEditorTitle, "BackSpace"));
    if (readFile(log_).find("screen: shown \"", deleted) != std::string::npos) {
        screenshot("editor-gap-run-2.png");
        xdotool({"key", "Return"});
    }
    const std::string closed = "ACGTACGTAC";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, closed), closed) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
