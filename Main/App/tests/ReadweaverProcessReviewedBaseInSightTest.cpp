// The bases table's review shows its cell's own base in the contig editor, judged by the X
// server's pixels: with the editor's rows wheeled down past the read that differs from the
// reference, the table's selection moved onto that read's cell brings its row back into sight
// with that one base selected, not the whole column of the consensus.
#include "Main/App/tests/ReadweaverContigRowsInk.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr int kShortReadCount = 25, kLongLength = 80, kShortLength = 60, kDifferingColumn = 30;

class ReadweaverReviewedBaseInSight : public WithRowsInk<ReadweaverContigClickRoad> {
protected:
    // The dark pixels of a row over the columns that only the differing read and the reference reach.
    int inkPastTheShortReads(int row) { return rowInk(row, kShortLength, kLongLength - kShortLength); }
};

// Row 1 holds the read that differs from the reference (the last row) at column 30 and reaches
// past the other reads, which end at column 60. Review is started from the Assemble menu's Compare
// Bases to Reference Sequence table; the editor it placed is wheeled down to short reads; the
// table's selection moved right and back to the differing read's cell selects that read's base
// alone (its cell inverted, the same column of the read under it not), and its row is the first
// shown again.
TEST_F(ReadweaverReviewedBaseInSight, TheReviewedReadsOwnBaseIsSelectedInItsRow)
{
    std::string reference;
    for (int k = 0; k < kLongLength; ++k)
        reference += "ACGT"[(k * 5 + k / 4) % 4];
    std::string differing = reference;
    differing[kDifferingColumn] = differing[kDifferingColumn] == 'A' ? 'G' : 'A';
    std::vector<PlacedRead> reads{{"differing", differing, 0}};
    for (int k = 0; k < kShortReadCount; ++k)
        reads.push_back({"short-" + std::to_string(k + 1), reference.substr(0, kShortLength), 0});
    reads.push_back({"reference", reference, 0});
    ASSERT_FALSE(openContigProject("reviewed-base", reads, std::int32_t(reads.size())).empty());

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp");
    const std::string table = "Compare Bases to Reference Sequence";
    ASSERT_TRUE(chooseNamedInWindow("sample.rwp", "Assemble", table)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"" + table + "\"")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    auto [boxX, boxY] = contentPoint(log_, table, 32, 15);
    pointerTo(boxX, boxY);
    xdotool({"click", "1"});
    std::this_thread::sleep_for(2s);

    // The review has placed the editor beside the table; its rows wheeled down from there.
    xdotool({"windowactivate", "--sync", windowNamed(kEditorTitle)});
    wheelRowsDown();
    rootShot("reviewed-base-1");
    ASSERT_EQ(inkPastTheShortReads(1), 0) << "the differing read is still the first row shown";

    // The table's selection moved to the next sequence's cell and back to the differing read's.
    xdotool({"windowactivate", "--sync", windowNamed(table)});
    std::this_thread::sleep_for(500ms);
    xdotool({"key", "Right"});
    std::this_thread::sleep_for(1s);
    xdotool({"windowactivate", "--sync", windowNamed(table)});
    xdotool({"key", "Left"});
    std::this_thread::sleep_for(1s);
    rootShot("reviewed-base-2");

    EXPECT_GT(inkPastTheShortReads(1), (kLongLength - kShortLength) * 10) << "the differing read's row is not shown first";
    EXPECT_EQ(inkPastTheShortReads(2), 0);
    // An inverted cell is dark but for its letter; a plain one dark only in its letter.
    const int plain = rowInk(1, kDifferingColumn - 1, 1);
    EXPECT_GT(rowInk(1, kDifferingColumn, 1), plain + kCellWidth * kCellHeight / 4) << "the differing base is not selected";
    EXPECT_LT(rowInk(2, kDifferingColumn, 1), plain + kCellWidth * kCellHeight / 4)
        << "the read under it is selected too: the review selected the consensus column";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
