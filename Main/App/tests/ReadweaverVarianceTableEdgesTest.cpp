// The edges of a bases variance table as a person meets them. Its footers' scroll bars stand only
// where the grid has more than its room shows (the X server's pixels): a table of three rows and
// three samples has none; sixty rows take the bar beside the counts, sixteen samples the bar under
// the Width row. A drag let go outside the grid beeps (the screen trace's "beep"), a click does not.
#include "Main/App/tests/ReadweaverVarianceTableRoad.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverVarianceTableEdges : public ReadweaverVarianceTableRoad {
protected:
    static constexpr const char* kTable = "Compare Bases to Top Sequence";
    static constexpr int kColumns = 3, kCountColumnWidth = 48;

    // The table opened over a contig of `samples` samples (at least 3) whose second sample differs
    // from the first at `changes` places, five bases apart; the third differs once more, near the end.
    void openTableWithChanges(const std::string& shots, int samples, int changes)
    {
        std::string top;
        while (top.size() < std::size_t(5 * changes + 20))
            top += "ACGTTGCAAGTCCATGGTAC";
        std::string second = top, third = top;
        for (int change = 0; change < changes; ++change) {
            char& base = second[std::size_t(5 * change + 3)];
            base = base == 'A' ? 'C' : 'A';
        }
        third[top.size() - 4] = third[top.size() - 4] == 'G' ? 'T' : 'G';
        std::vector<PlacedRead> reads{{"sample1", top, 0}, {"sample2", second, 0}, {"sample3", third, 0}};
        for (int sample = 4; sample <= samples; ++sample)
            reads.push_back({"sample" + std::to_string(sample), top, 0});
        saveContigProject(project_, reads);
        ASSERT_NO_FATAL_FAILURE(launchOnProject(shots));
        const std::string last = "sample" + std::to_string(samples);
        ASSERT_EQ(eventually({"get", "name", "fragment", std::to_string(samples), "of", "contig", "1"}, last), last) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(openTable(kTable));
    }
    static int dark(const Rgb& pixel) { return pixel.red + pixel.green + pixel.blue < 3 * 100; }
    // Dark pixels of the strip under the column footer (the Width row), across the data columns:
    // a bar's lower frame line and its thumb lie in it.
    int underTheFooter(int gridHeight)
    {
        auto [x, y] = contentPoint(log_, kTable, kBasesGrid.left + 2, kBasesGrid.top + gridHeight + 24);
        return pixelsWhere(dark, x, y, kColumns * kBasesGrid.columnWidth - 4, 14);
    }
    // Dark pixels of the strip right of the row footer (the counts), over the first rows: a bar's
    // right frame line and its thumb lie in it.
    int besideTheCounts()
    {
        auto [x, y] = contentPoint(log_, kTable, kBasesGrid.left + kColumns * kBasesGrid.columnWidth + kCountColumnWidth + 2,
                                   kBasesGrid.top + 2);
        return pixelsWhere(dark, x, y, 16, 3 * kBasesGrid.rowHeight - 4);
    }
    void quit()
    {
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }
};

TEST_F(ReadweaverVarianceTableEdges, AGridThatFitsHasNoBars)
{
    ASSERT_NO_FATAL_FAILURE(openTableWithChanges("variance-bars-few", 3, 2));
    // The counts under the columns are drawn, so the strips below and beside are drawn too.
    auto [x, y] = contentPoint(log_, kTable, kBasesGrid.left, kBasesGrid.top + 3 * kBasesGrid.rowHeight + 2);
    EXPECT_GT(settledMeasure([&, x = x, y = y] { return pixelsWhere(dark, x, y, kColumns * kBasesGrid.columnWidth, 16); }), 20)
        << "the table is not drawn";
    screenshot("variance-bars-few-1.png");
    EXPECT_EQ(underTheFooter(3 * kBasesGrid.rowHeight), 0) << "an empty bar stands under the Width row";
    EXPECT_EQ(besideTheCounts(), 0) << "an empty bar stands beside the counts";
    quit();
}

// Sixty rows do not fit the window: the bar beside the counts scrolls them.
TEST_F(ReadweaverVarianceTableEdges, RowsBeyondTheRoomTakeTheVerticalBar)
{
    ASSERT_NO_FATAL_FAILURE(openTableWithChanges("variance-bars-rows", 3, 60));
    screenshot("variance-bars-rows-1.png");
    EXPECT_GT(settledMeasure([this] { return besideTheCounts(); }), 20) << "no vertical bar beside rows that do not fit";
    quit();
}

// Sixteen samples are wider than the screen: the bar under the Width row scrolls the columns.
TEST_F(ReadweaverVarianceTableEdges, ColumnsBeyondTheRoomTakeTheHorizontalBar)
{
    ASSERT_NO_FATAL_FAILURE(openTableWithChanges("variance-bars-columns", 16, 2));
    screenshot("variance-bars-columns-1.png");
    EXPECT_GT(settledMeasure([this] { return underTheFooter(3 * kBasesGrid.rowHeight); }), 100)
        << "no horizontal bar under columns that do not fit";
    quit();
}

// A click on a cell selects it quietly; pressing on a cell and letting go below the grid selects
// the cell the drag reached at the grid's edge (the column's last row) and beeps.
TEST_F(ReadweaverVarianceTableEdges, ADragLetGoOutsideTheGridBeeps)
{
    ASSERT_NO_FATAL_FAILURE(openTableWithChanges("variance-drag-out", 3, 2));
    const int before = occurrences(log_, "screen: beep");
    // Another cell than the drag's first: a press in the cell just clicked, within the double-click
    // time, is the second click of a double click.
    clickCell(kTable, kBasesGrid, 1, 0);
    EXPECT_GT(darkPixels(kTable, kBasesGrid, 1, 0), 400) << "the clicked cell is not selected";
    EXPECT_EQ(occurrences(log_, "screen: beep"), before) << "a click on a cell beeped";

    auto [fromX, fromY] = contentPoint(log_, kTable, kBasesGrid.left + kBasesGrid.columnWidth + kBasesGrid.columnWidth / 2,
                                       kBasesGrid.top + kBasesGrid.rowHeight / 2);
    pointerTo(fromX, fromY);
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step)
        pointerTo(fromX, fromY + 16 * step);
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(waitForMore(log_, "screen: beep", before)) << "no beep for the drag let go outside the grid\n" << readFile(log_);
    EXPECT_EQ(occurrences(log_, "screen: beep"), before + 1) << "the drag beeped more than once";
    ASSERT_TRUE(programIdleAfter(log_, "screen: beep"));

    screenshot("variance-drag-out-1.png");
    EXPECT_GT(darkPixels(kTable, kBasesGrid, 2, 1), 400) << "the drag did not reach the last row";
    quit();
}

} // namespace
