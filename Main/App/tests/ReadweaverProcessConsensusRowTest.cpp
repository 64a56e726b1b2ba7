// The contig editor's consensus row as a person uses it: columns clicked and Shift-clicked before
// and after the selection (the status line counts the reads' bases under them), Backspace over
// columns that would empty the reference, over columns only the reference covers, and over
// columns the question then offers to change (cancelled); and Page Down, Page Up and the up and
// down arrows pressed there, which scroll the reads' rows above it.
// The status line's and the alerts' words are read from the screen's trace.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverConsensusRow : public ReadweaverContigClickRoad {
protected:
    // The consensus row lies under the fragment rows, the base map and the ruler, a fixed height
    // above the window's bottom.
    static constexpr int kConsensusRowAboveBottom = 73;
    void clickConsensus(int column, bool shift = false)
    {
        const auto [left, top, width, height] = editorContent();
        (void)width;
        clickWithShift(left + kRowsLeft + column * kCellWidth + 2, top + height - kConsensusRowAboveBottom, shift);
    }
    std::string fragmentBases(int row) { return client({"get", "bases", "fragment", std::to_string(row), "of", "contig", "1"}); }
};

// The reference (row 1) covers columns 0 to 15, read-1 columns 4 to 11, read-2 columns 6 to 13.
TEST_F(ReadweaverConsensusRow, ClicksCountTheColumnsBasesAndBackspaceSparesTheReference)
{
    const std::string reference = "GGGGACGTACGTTTTT";
    ASSERT_FALSE(openContigProject("consensus-row", {{"reference", reference, 0},
                                                     {"read-1", reference.substr(4, 8), 4},
                                                     {"read-2", reference.substr(6, 8), 6}},
                                   1)
                     .empty());
    // Each click, and the sentence it leaves. A Shift-click before the selection stretches it
    // from its last column; after it, from its first. The sentence's pieces (" fragment ",
    // " bases ", " at consensus position ") are joined as they are, spaces and all.
    const struct {
        int column;
        bool shift;
        const char* says;
    } clicks[] = {
        {5, false, "2 fragment  bases  at consensus position 6"},
        {12, true, "22 fragment  bases  and 8 consensus bases selected."},
        {2, true, "26 fragment  bases  and 11 consensus bases selected."},
        {14, true, "29 fragment  bases  and 13 consensus bases selected."},
    };
    for (const auto& click : clicks) {
        const std::size_t mark = logMark(log_);
        clickConsensus(click.column, click.shift);
        EXPECT_TRUE(statusSaysAfter(mark, click.says)) << "column " << click.column << ": " << lastStatus();
    }
    screenshot("consensus-row-1.png");

    // Backspace over columns the program will not let go, or that it asks about; the reads keep
    // every base each time. A refusal is a notice with OK alone: a Cancel beside it would offer
    // a choice there is not.
    const struct {
        int from, to;
        const char* alert; // the alert's buttons, then its words
        const char* answer;
    } deletions[] = {
        // Every column: the reference (and both reads) would lose all their bases.
        {0, 15, "OK | A fragment cannot lose all of its bases: select fewer bases to delete.", "Return"},
        // Columns 0 to 2 hold only the reference's bases.
        {0, 2, "OK | The Reference Sequence cannot be changed from the Consensus.  To delete these bases, you must do so "
               "from the Reference Sequence.", "Return"},
        // Columns 5 to 8 hold the reference's and the reads' bases: the question, cancelled.
        {5, 8, "OK | Cancel | The Undo command is not available for this deletion. Continue?", "Escape"},
    };
    int shot = 2;
    for (const auto& deletion : deletions) {
        clickConsensus(deletion.from);
        clickConsensus(deletion.to, true);
        const std::size_t mark = logMark(log_);
        xdotool({"key", "BackSpace"});
        EXPECT_TRUE(traceSaysAfter(mark, std::string("alert says \"") + deletion.alert + "\"")) << readFile(log_).substr(mark);
        screenshot("consensus-row-" + std::to_string(shot++) + ".png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWith(deletion.answer));
        ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
        EXPECT_EQ(fragmentBases(1), reference) << "columns " << deletion.from << " to " << deletion.to;
        EXPECT_EQ(fragmentBases(2), reference.substr(4, 8));
        EXPECT_EQ(fragmentBases(3), reference.substr(6, 8));
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Sixty reads, read-k of 10 + k bases: the read whose name stands in the top row is told by the
// length the status line gives when that name is clicked. Each key is pressed with a consensus
// column selected (clicked first), and moves the rows above: Page Down brings the bottom row to
// the top, the down arrow one row further, the up arrow one back, Page Up a page back.
TEST_F(ReadweaverConsensusRow, PageAndArrowKeysThereScrollTheReadsRows)
{
    std::string bases;
    for (int at = 0; at < 80; ++at)
        bases += "ACGGTCAT"[(at * 5 + at / 3) % 8];
    std::vector<PlacedRead> reads;
    for (int k = 1; k <= 60; ++k)
        reads.push_back({"read-" + std::to_string(k), bases.substr(0, std::size_t(10 + k)), 0});
    ASSERT_FALSE(openContigProject("consensus-row-keys", reads).empty());

    // The read in the top row, by its length.
    const auto topRead = [&]() {
        const std::size_t mark = logMark(log_);
        clickName(1);
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(kLookPeriod)) {
            const std::string text = readFile(log_);
            const std::string begins = "status says \"The selected fragment is ";
            const std::size_t at = text.find(begins, mark);
            if (at != std::string::npos)
                return std::atoi(text.c_str() + at + begins.size()) - 10;
        }
        return -1;
    };
    const auto pressInConsensus = [&](const std::string& key) {
        clickConsensus(3);
        EXPECT_TRUE(keyAndWait(kEditorTitle, key)) << key;
    };
    ASSERT_EQ(topRead(), 1);
    pressInConsensus("Next");
    const int paged = topRead();
    screenshot("consensus-row-keys-1.png");
    EXPECT_GT(paged, 10) << "Page Down in the consensus row did not scroll the reads' rows a page";
    EXPECT_LT(paged, 50);
    pressInConsensus("Down");
    EXPECT_EQ(topRead(), paged + 1);
    pressInConsensus("Up");
    EXPECT_EQ(topRead(), paged);
    pressInConsensus("Prior");
    EXPECT_EQ(topRead(), 1);
    screenshot("consensus-row-keys-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
