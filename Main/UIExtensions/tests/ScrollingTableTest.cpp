// Scrolling tables in a headless window: the title strip and row scroll bar built around the
// cells, contents laid out by rows or by columns, texts cut to their cells with periods, and the
// bar moving the table a row at a time (set directly and clicked through the window root).
#include "Main/UIExtensions/ScrollingTable.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScrollingTables : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        table = new CScrollingTable(root.get(), nullptr, Rect{10, 10, 110, 210}, &titles);
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 3; ++column)
                cells.push_back("r" + std::to_string(row) + "c" + std::to_string(column));
    }
    std::string Text(SInt16 row, SInt16 column, SInt16 width = 500)
    {
        Str255 text;
        table->GetCellText(Cell{row, column}, width, text);
        return PascalToString(text);
    }
    // A pane's frame in window coordinates.
    static Rect InWindow(CPane* pane)
    {
        LongRect frame;
        pane->GetFrame(&frame);
        Rect window;
        pane->FrameToWindowRect(&frame, &window);
        return window;
    }
    std::int32_t Top()
    {
        std::int32_t h, v;
        table->GetPosition(&h, &v);
        return v;
    }

    const std::vector<std::string> titles{"Name", "Length", "Reads"};
    std::vector<std::string> cells;
    CScrollingTable* table = nullptr; // the window root's
};

TEST_F(ScrollingTables, TextsAreCutWithPeriods)
{
    TextFont(systemFont);
    TextSize(14); // 7 pixels a character
    const struct {
        const char* name;
        std::string text;
        std::int32_t width;
        std::string shown;
    } cases[] = {
        {"fits", "abcd", 28, "abcd"},
        {"cut to fit", "abcdefgh", 35, "ab..."},
        {"one pixel short", "abcdefgh", 55, "abcd..."},
        {"two characters never change", "ab", 3, "ab"},
        {"three characters never change", "abc", 3, "abc"},
        {"no room leaves the periods", "abcdefgh", 3, "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitWithPeriods(c.text, c.width), c.shown);
    }
}

TEST_F(ScrollingTables, BuiltAroundTheCellsInTheRectangle)
{
    CTableHeader* strip = table->GetTitleStrip();
    ASSERT_NE(strip, nullptr);
    Rect frame = InWindow(strip);
    EXPECT_EQ(frame.top, 10);
    EXPECT_EQ(frame.bottom, 30);
    EXPECT_EQ(frame.right - frame.left, 200);
    frame = InWindow(table);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(frame.bottom, 110);
    EXPECT_EQ(frame.right, 194);
    frame = InWindow(table->GetRowScrollBar());
    EXPECT_EQ(frame.left, 194);
    EXPECT_EQ(frame.bottom - frame.top, 80);
    EXPECT_EQ(table->GetRowsVisible(), 80 / table->GetDefaultRowHeight());

    // Without titles the cells take the whole height.
    CScrollingTable plain(root.get(), nullptr, Rect{200, 10, 260, 110});
    EXPECT_EQ(plain.GetTitleStrip(), nullptr);
    EXPECT_EQ(InWindow(&plain).top, 200);
}

TEST_F(ScrollingTables, ContentsByRowsOrByColumns)
{
    table->SetContents(10, 3, &cells, true);
    EXPECT_EQ(table->GetRowCount(), 10);
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetColumnWidth(0), 184 / 3);
    EXPECT_EQ(Text(1, 2), "r1c2");
    EXPECT_EQ(Text(9, 0), "r9c0");
    EXPECT_EQ(Text(10, 0), "");
    EXPECT_EQ(Text(0, 3), "");
    EXPECT_EQ(Text(-1, 0), "");

    // Column after column: the list's second entry is row 1 of column 0.
    table->SetContents(15, 2, &cells, false);
    EXPECT_EQ(table->GetRowCount(), 15);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(Text(1, 0), cells[1]);
    EXPECT_EQ(Text(0, 1), cells[15]);
    EXPECT_EQ(table->GetTitleStrip()->GetColumnCount(), 2);
    EXPECT_EQ(table->GetTitleStrip()->GetColumnWidth(0), 184 / 2);

    table->SetContents(3, 3, nullptr, true);
    EXPECT_EQ(Text(0, 0), "");

    // Drawn: the titles above, the texts in the cells; a click selects nothing.
    table->SetContents(10, 3, &cells, true);
    screen.clear();
    const Rect everywhere{0, 0, 300, 400};
    table->GetTitleStrip()->DrawNow(&everywhere);
    table->DrawNow(&everywhere);
    EXPECT_TRUE(Shown("Length"));
    EXPECT_TRUE(Shown("r0c1"));
    EXPECT_FALSE(Shown("r9c0")); // below the frame
    ClickAt(Point{40, 20});
    EXPECT_TRUE(EmptyRgn(table->GetSelectionRegion()));
}

TEST_F(ScrollingTables, TheBarMovesTheTableByRows)
{
    table->SetContents(10, 3, &cells, true);
    CTableScrollBar* bar = table->GetRowScrollBar();
    const std::int32_t step = bar->GetRowStep();
    EXPECT_EQ(step, table->GetRowHeight(0));
    EXPECT_EQ(bar->GetMaxValue(), 10 - table->GetRowsVisible());
    EXPECT_TRUE(bar->IsScrolling());

    bar->SetValue(2);
    EXPECT_EQ(Top(), 2 * step);

    // The down arrow steps one row for a press released at once.
    const Rect frame = InWindow(bar);
    ClickAt(Point{SInt16(frame.bottom - 5), SInt16(frame.left + 8)});
    EXPECT_EQ(bar->GetValue(), 3);
    EXPECT_EQ(Top(), 3 * step);

    // Fewer rows than fit: back to the top, and the bar no longer moves the table.
    table->SetContents(2, 3, &cells, true);
    EXPECT_FALSE(bar->IsScrolling());
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(Top(), 0);
    bar->SetValue(3);
    EXPECT_EQ(Top(), 0);
}

// The row scroll bar belongs to the table and to the enclosure's subviews at once. Whichever
// goes first, the other must not delete it again (run under AddressSanitizer); the enclosure
// deletes its subviews in list order, which callers can change.
TEST_F(ScrollingTables, TheBarIsDeletedOnceWhateverGoesFirst)
{
    const struct {
        const char* name;
        bool barFirstInList;
        bool deleteBarAlone;
    } cases[] = {
        {"enclosure deletes the table, then finds the bar gone", false, false},
        {"enclosure deletes the bar before the table", true, false},
        {"the bar deleted on its own before its table", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto enclosure = std::make_unique<WindowRoot>(window);
        auto* own = new CScrollingTable(enclosure.get(), nullptr, Rect{10, 10, 110, 210}, &titles);
        own->SetContents(10, 3, &cells, true);
        CTableScrollBar* bar = own->GetRowScrollBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(enclosure->GetSubviews()->GetCount(), 3);
        if (c.barFirstInList)
            enclosure->GetSubviews()->MoveTo(bar, 1);
        if (c.deleteBarAlone) {
            delete bar;
            EXPECT_EQ(own->GetRowScrollBar(), nullptr);
            EXPECT_EQ(enclosure->GetSubviews()->GetCount(), 2);
            own->SetContents(4, 3, &cells, true); // a table without its bar still takes contents
            EXPECT_EQ(own->GetRowCount(), 4);
        }
        enclosure.reset();
    }
    // A table deleted by its owner takes its bar out of the enclosure's subviews.
    const long before = root->GetSubviews()->GetCount();
    delete table;
    table = nullptr;
    EXPECT_EQ(root->GetSubviews()->GetCount(), before - 2);
}

} // namespace
