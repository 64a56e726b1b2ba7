// Undo and redo of a base slid along its read bring the read back into sight, judged by the X
// server's pixels: the drag made in the first row, the rows wheeled down past it, Ctrl+Z (Undo)
// and Ctrl+Z again (Redo) each put that row back at the top.
#include "Main/App/tests/ReadweaverContigRowsInk.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr int kOtherReads = 25, kOtherLength = 40, kDraggedLength = 80;

class ReadweaverBaseDragReveal : public WithRowsInk<ReadweaverContigRoad> {
protected:
    // The dark pixels of a row over the columns only the dragged read reaches.
    int inkPastTheOtherReads(int row) { return rowInk(row, kOtherLength, kDraggedLength - kOtherLength); }
};

// The first read: TTT, two gaps, then G at column 5 and bases to column 79; the other reads end at
// column 40. The G slid two columns left with Alt; wheeled down, the first row shown is another
// read's; Ctrl+Z slides the G back and the first read is the first row shown again; wheeled down
// once more, Ctrl+Z again (Redo) does the same.
TEST_F(ReadweaverBaseDragReveal, UndoAndRedoOfABaseDragBringTheReadBackIntoSight)
{
    std::string tail;
    for (int k = 0; k < kDraggedLength - 6; ++k)
        tail += "ACGT"[(k * 3 + k / 5) % 4];
    const std::string before = "TTT::G" + tail, after = "TTTG::" + tail;
    std::vector<PlacedRead> reads{{"dragged", before, 0}};
    for (int k = 0; k < kOtherReads; ++k)
        reads.push_back({"other-" + std::to_string(k + 1), tail.substr(0, kOtherLength), 0});
    const std::string editor = openContigProject("base-drag-reveal", reads);
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    dragInRowWith("alt", 1, 5, 3);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, after), after) << readFile(log_);
    wheelRowsDown();
    rootShot("base-drag-reveal-1");
    ASSERT_EQ(inkPastTheOtherReads(1), 0) << "the dragged read is still the first row shown";

    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, before), before) << readFile(log_);
    rootShot("base-drag-reveal-2");
    EXPECT_GT(inkPastTheOtherReads(1), (kDraggedLength - kOtherLength) * 10) << "undone, the read's row is not shown first";
    EXPECT_EQ(inkPastTheOtherReads(2), 0);

    wheelRowsDown();
    ASSERT_EQ(inkPastTheOtherReads(1), 0);
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, after), after) << readFile(log_);
    rootShot("base-drag-reveal-3");
    EXPECT_GT(inkPastTheOtherReads(1), (kDraggedLength - kOtherLength) * 10) << "redone, the read's row is not shown first";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
