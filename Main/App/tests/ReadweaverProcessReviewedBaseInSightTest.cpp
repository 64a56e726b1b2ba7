// The bases table's review shows its cell's own base in the contig editor, judged by the X
// server's pixels: with the editor's rows wheeled down past the read that differs from the
// reference, the table's selection moved onto that read's cell brings its row back into sight
// with that one base selected, not the whole column of the consensus; moved onto a read that does
// not reach the position, it selects the consensus column and brings the reference's row into
// sight.
#include "Main/App/tests/ReadweaverContigRowsInk.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr int kShortReadCount = 25, kLongLength = 80, kDifferingColumn = 30;
const std::string kTable = "Compare Bases to Reference Sequence";

class ReadweaverReviewedBaseInSight : public WithRowsInk<ReadweaverContigClickRoad> {
protected:
    // Row 1 the read that differs from the reference (the last row) at column 30, the short reads
    // between them ending at the given column; saved, opened, and review started from the
    // Assemble menu's bases table with its Review box (the editor placed beside the table).
    void reviewReads(const std::string& shots, int shortLength)
    {
        shortLength_ = shortLength;
        std::string reference;
        for (int k = 0; k < kLongLength; ++k)
            reference += "ACGT"[(k * 5 + k / 4) % 4];
        std::string differing = reference;
        differing[kDifferingColumn] = differing[kDifferingColumn] == 'A' ? 'G' : 'A';
        std::vector<PlacedRead> reads{{"differing", differing, 0}};
        for (int k = 0; k < kShortReadCount; ++k)
            reads.push_back({"short-" + std::to_string(k + 1), reference.substr(0, std::size_t(shortLength)), 0});
        reads.push_back({"reference", reference, 0});
        ASSERT_FALSE(openContigProject(shots, reads, std::int32_t(reads.size())).empty());

        ASSERT_TRUE(activate(window_, "sample.rwp"));
        ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
        ASSERT_TRUE(chooseNamedInWindow("sample.rwp", "Assemble", kTable)) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"" + kTable + "\"")) << readFile(log_);
        // The box once the table has the activation (a click before only brings it forward), and
        // the review once the program has handled the box's release: the editor is then placed
        // beside the table, and contentPoint waits until the X server has it there.
        ASSERT_TRUE(activate(shownWindowNamed(kTable), kTable));
        auto [boxX, boxY] = contentPoint(log_, kTable, 32, 15);
        pointerTo(boxX, boxY);
        const std::size_t clicked = logMark(log_);
        xdotool({"click", "1"});
        ASSERT_TRUE(programTookInput(log_, clicked, "mouse up in \"" + kTable + "\"", {}));
    }
    // An arrow key to the table, which moves its selected cell, once the table has the activation
    // and until the program has handled the key; the review follows it.
    void keyToTheTable(const std::string& key)
    {
        ASSERT_TRUE(activate(shownWindowNamed(kTable), kTable));
        ASSERT_TRUE(keyAndWait(kTable, key));
    }
    // The dark pixels of a row over the columns that only the differing read and the reference reach.
    int inkPastTheShortReads(int row) { return rowInk(row, shortLength_, kLongLength - shortLength_); }

    int shortLength_ = 0;
};

// The short reads end at column 60, so they hold column 30 too. The reviewed editor wheeled down
// to short reads; the table's selection moved right and back to the differing read's cell selects
// that read's base alone (its cell inverted, the same column of the read under it not), and its
// row is the first shown again.
TEST_F(ReadweaverReviewedBaseInSight, TheReviewedReadsOwnBaseIsSelectedInItsRow)
{
    ASSERT_NO_FATAL_FAILURE(reviewReads("reviewed-base", 60));

    // The review has placed the editor beside the table; its rows wheeled down from there.
    ASSERT_TRUE(activate(shownWindowNamed(kEditorTitle), kEditorTitle));
    ASSERT_NO_FATAL_FAILURE(wheelRowsDown());
    rootShot("reviewed-base-1");
    ASSERT_EQ(inkPastTheShortReads(1), 0) << "the differing read is still the first row shown";

    // The table's selection moved to the next sequence's cell and back to the differing read's.
    ASSERT_NO_FATAL_FAILURE(keyToTheTable("Right"));
    ASSERT_NO_FATAL_FAILURE(keyToTheTable("Left"));
    rootShot("reviewed-base-2");

    EXPECT_GT(inkPastTheShortReads(1), (kLongLength - shortLength_) * 10) << "the differing read's row is not shown first";
    EXPECT_EQ(inkPastTheShortReads(2), 0);
    // An inverted cell is dark but for its letter; a plain one dark only in its letter.
    const int plain = rowInk(1, kDifferingColumn - 1, 1);
    EXPECT_GT(rowInk(1, kDifferingColumn, 1), plain + kCellWidth * kCellHeight / 4) << "the differing base is not selected";
    EXPECT_LT(rowInk(2, kDifferingColumn, 1), plain + kCellWidth * kCellHeight / 4)
        << "the read under it is selected too: the review selected the consensus column";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The short reads end at column 20. Review starts at the differing read's base, its row the first
// shown; the table's selection moved right, onto the first short read, which holds no base at
// column 30: the editor selects the consensus column and scrolls its rows down to the reference's
// row, so the differing read is no longer the first row shown.
TEST_F(ReadweaverReviewedBaseInSight, AReadThatDoesNotReachThePlaceShowsTheReferencesRow)
{
    ASSERT_NO_FATAL_FAILURE(reviewReads("reviewed-consensus", 20));
    ASSERT_TRUE(activate(shownWindowNamed(kEditorTitle), kEditorTitle));
    ASSERT_GT(inkPastTheShortReads(1), (kLongLength - 20) * 10) << "review did not start with the differing read's row first";
    ASSERT_NO_FATAL_FAILURE(keyToTheTable("Right"));
    rootShot("reviewed-consensus-1");
    EXPECT_EQ(inkPastTheShortReads(1), 0) << "the rows stayed at the top, away from the reference's row";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
