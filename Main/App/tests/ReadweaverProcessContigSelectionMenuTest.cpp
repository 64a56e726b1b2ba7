// The contig editor's selection menu (the right button on the status line) as a person uses it:
// the selected bases taken as consensus columns and typed over in every read, deleted closing the
// hole, a gap put in front, the bases exported to a file and added to the motifs, the selection
// taken to the read's start and to its end and deleted there; and Delete in
// the consensus row of a contig with a reference sequence, which keeps the reference's bases.
#include "Main/App/tests/ReadweaverProcessFixture.h"


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigSelectionMenu : public ReadweaverContigMenuRoad {
protected:
    void openContig(const std::string& shots, const std::vector<PlacedRead>& reads, bool withReference)
    {
        ASSERT_FALSE(openContigProject(shots, reads, withReference ? 1 : 0).empty());
    }
    // The consensus row lies under the fragment rows, the base map and the ruler, a fixed height
    // above the window's bottom.
    void clickConsensus(int column, bool shift = false)
    {
        const auto [left, top, width, height] = editorContent();
        (void)width;
        clickWithShift(left + kRowsLeft + column * kCellWidth + 2, top + height - kConsensusRowAboveBottom, shift);
    }
    // The status line's selection menu, walked up from its bottom over the enabled items.
    void chooseFromSelectionMenu(int upPresses, const std::string& item, const std::string& shot = {})
    {
        const auto [left, top, width, height] = editorContent();
        (void)width;
        chooseFromContigMenuAt(left + 30, top + height - 30, upPresses, item, shot);
    }
    std::string fragmentBases(int row)
    {
        return client({"get", "bases", "fragment", std::to_string(row), "of", "contig", "1"});
    }

    static constexpr int kConsensusRowAboveBottom = 73;
    // From the bottom of the fragment bases' menu: Add to Motifs, Export Selected Bases..., Deselect
    // All, Select as Consensus Columns, Select to the End, Select to the Start, the two gap
    // insertions, the two deletions.
    static constexpr int kAddMotifUps = 1, kExportUps = 2, kAsConsensusUps = 4, kToEndUps = 5, kToStartUps = 6,
                         kGapsInFrontUps = 8, kDeleteUps = 10;
};

TEST_F(ReadweaverContigSelectionMenu, TheSelectionsMenuEditsTheSelectedBases)
{
    ASSERT_NO_FATAL_FAILURE(openContig("selection-menu", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}}, false));
    // Column 9 of the first read taken as a consensus column: a typed C goes into both reads.
    clickCell(1, 9);
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kAsConsensusUps, "Select as Consensus Columns", "selection-menu-1.png"));
    xdotool({"type", "c"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "2", "of", "contig", "1"}, "TTCGACCAGGTACCA"), "TTCGACCAGGTACCA")
        << readFile(log_);
    EXPECT_EQ(fragmentBases(1), "ACGTACGTTCGACCA");
    // The first read's C at column 5 deleted, the later bases closing up.
    clickCell(1, 5);
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kDeleteUps, "Delete, Moving Later Bases Left"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, "ACGTAGTTCGACCA"), "ACGTAGTTCGACCA")
        << readFile(log_);
    // A gap in front of the base now at column 5, which moves right with the rest.
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kGapsInFrontUps, "Insert Gaps, Moving These Bases Right"));
    std::string gapped;
    // The look period of a six-second wait for the socket's answer.
    for (int wait = 0; wait < 30 && gapped.size() != 15; ++wait, std::this_thread::sleep_for(200ms))
        gapped = fragmentBases(1);
    ASSERT_EQ(gapped.size(), 15u) << gapped;
    EXPECT_EQ(gapped.substr(0, 5), "ACGTA");
    EXPECT_EQ(std::string("ACGT").find(gapped[5]), std::string::npos) << "a gap at column 5: " << gapped;
    EXPECT_EQ(gapped.substr(6), "GTTCGACCA");
    screenshot("selection-menu-2.png");
    // Bases 1 to 4 of the second read written to a file.
    clickCell(2, 7);
    clickCell(2, 10, true);
    const fs::path exported = folder_ / "read-2 bases.txt";
    chooseFromSelectionMenu(kExportUps, "Export Selected Bases");
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", exported));
    std::string written;
    // The look period of a ten-second wait for the file.
    for (int wait = 0; wait < 50 && written.find("TTCG") == std::string::npos; ++wait, std::this_thread::sleep_for(200ms))
        written = fs::exists(exported) ? readFile(exported) : "";
    EXPECT_NE(written.find("TTCG"), std::string::npos) << written;
    EXPECT_EQ(written.find("TTCGA"), std::string::npos) << "only the four selected bases: " << written;
    // The same bases added to the motifs: the motif manager comes forward with them.
    clickCell(2, 7);
    clickCell(2, 10, true);
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kAddMotifUps, "Add to Motifs"));
    EXPECT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    EXPECT_TRUE(programIdleAfter(log_, "shown \"Motifs\""));
    screenshot("selection-menu-3.png");
    // From the second read's base at column 18 to its start (its first base stands at column 7),
    // deleted: the read keeps its last three bases.
    clickCell(2, 18);
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kToStartUps, "Select to the Start"));
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kDeleteUps, "Delete, Moving Later Bases Left"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "2", "of", "contig", "1"}, "CCA"), "CCA") << readFile(log_);
    // From its base now at column 8 to its end, deleted: its first base stays.
    clickCell(2, 8);
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kToEndUps, "Select to the End"));
    ASSERT_NO_FATAL_FAILURE(chooseFromSelectionMenu(kDeleteUps, "Delete, Moving Later Bases Left"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "2", "of", "contig", "1"}, "C"), "C") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Consensus columns 6 to 10 deleted with Backspace: the reference covers 6 and 7, where the two
// reads get gaps; 8 to 10 lie past it and go. The question says that this cannot be undone.
TEST_F(ReadweaverContigSelectionMenu, DeletingConsensusColumnsKeepsTheReferenceBases)
{
    ASSERT_NO_FATAL_FAILURE(openContig("reference-delete",
                                       {{"reference", "ACGTACGT", 0}, {"read-1", "ACGTACGTGGG", 0}, {"read-2", "GTACGTGGGCC", 2}}, true));
    clickConsensus(6);
    clickConsensus(10, true);
    screenshot("reference-delete-1.png");
    const int shown = occurrences(log_, "shown \"");
    xdotool({"key", "BackSpace"});
    ASSERT_TRUE(waitForMore(log_, "shown \"", shown)) << readFile(log_);
    // The question ("The Undo command is not available for this deletion. Continue?", seen in
    // the picture), answered with its default button, OK, once it has the activation.
    screenshot("reference-delete-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    std::string first;
    // The look period of a six-second wait for the socket's answer.
    for (int wait = 0; wait < 30 && first.size() != 8; ++wait, std::this_thread::sleep_for(200ms))
        first = fragmentBases(2);
    EXPECT_EQ(fragmentBases(1), "ACGTACGT") << "the reference keeps its bases";
    ASSERT_EQ(first.size(), 8u) << first;
    EXPECT_EQ(first.substr(0, 6), "ACGTAC");
    const std::string second = fragmentBases(3);
    ASSERT_EQ(second.size(), 8u) << second;
    EXPECT_EQ(second.substr(0, 4), "GTAC");
    EXPECT_EQ(second.substr(6), "CC");
    screenshot("reference-delete-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
