// The contig editor's divider between the names column and the rows as a person drags it, judged
// by the X server's pixels: dragged 60 pixels right, the rows' letters come 60 pixels (12 cells)
// further right, the same letters; dragged to the window's left edge, the names column keeps its
// least width (20 pixels, 21 when dragged: the divider's outline stays inside its limits), so the
// rows begin 69 or 70 pixels left of where they began.
#include "Main/App/tests/ReadweaverContigRowsInk.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigDividerProcess : public WithRowsInk<ReadweaverContigRoad> {
protected:
    // The divider: 3 pixels wide right of the 90-pixel names column, pressed in its middle.
    static constexpr int kDividerMiddle = kRowsLeft - 2;
    // The dark pixels of the first row's ten cells from `left` pixels of the content on, once
    // their number holds.
    int firstRowInkFrom(int left)
    {
        const auto content = editorContent();
        return settledMeasure([&] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            int dark = 0;
            const ScreenPixels::Area area{content[0] + left, content[1] + kFirstRowTop, 10 * kCellWidth, kCellHeight};
            for (unsigned long pixel : screen.pixels(area))
                dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
            return dark;
        });
    }
    // The divider pressed at `fromH` of the content and let go at `toH`, along the second row.
    bool dragDivider(int fromH, int toH)
    {
        const int v = kFirstRowTop + kCellHeight + kCellHeight / 2;
        return dragAndWait(kEditorTitle, contentPoint(log_, kEditorTitle, fromH, v), contentPoint(log_, kEditorTitle, toH, v));
    }
};

TEST_F(ReadweaverContigDividerProcess, TheDividerMovesTheRowsAndKeepsTheNamesColumnsLeastWidth)
{
    const std::string letters = "ACGTTGCAGGTACCATGCAATTGGCCAAGGTTACGTACGATCGATCGGCTAGCTAGCATCGAT";
    ASSERT_FALSE(openContigProject("contig-divider", {{"r1", letters, 0}, {"r2", letters.substr(10), 10}}).empty());
    const int before = rowInk(1, 0, 10);
    ASSERT_GT(before, 0) << "the first read's letters are not where the rows begin";

    ASSERT_TRUE(dragDivider(kDividerMiddle, kDividerMiddle + 60));
    rootShot("contig-divider-1");
    EXPECT_EQ(rowInk(1, 12, 10), before) << "the rows did not move with the divider";
    EXPECT_EQ(rowInk(1, 0, 10), 0) << "letters left where the names column now is";

    // From its new place to the window's left edge: held at the least width.
    ASSERT_TRUE(dragDivider(kDividerMiddle + 60, 2));
    rootShot("contig-divider-2");
    const int atTwenty = firstRowInkFrom(20 + 3), atTwentyOne = firstRowInkFrom(21 + 3);
    EXPECT_TRUE(atTwenty == before || atTwentyOne == before)
        << "the names column is not at its least width: " << atTwenty << " and " << atTwentyOne << " dark pixels, " << before
        << " before";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
