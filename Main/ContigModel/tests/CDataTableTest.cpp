// Data tables in a headless window: the table follows its adapter's counts and notices, draws
// each cell from it (lines at carriage returns, justified, cut with "..."), measures columns,
// answers help texts by point, keeps its scroll extent inside the cells, and lets a
// control-click inside the selection pass without selecting.
#include "Main/ContigModel/CDataTable.h"

#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An adapter whose size and texts the test changes, announcing each change as a real source does.
class GrowingAdapter : public CDataAdapter {
public:
    std::string GetCellText(Cell cell) const override
    {
        return "r" + std::to_string(cell.row) + "c" + std::to_string(cell.column);
    }
    std::int16_t GetRowCount() const override { return rows; }
    std::int16_t GetColumnCount() const override { return columns; }
    std::string GetHelpText(Cell cell) const override { return "help " + GetCellText(cell); }
    void Resize(std::int16_t newRows, std::int16_t newColumns)
    {
        rows = newRows;
        columns = newColumns;
        NotifyChanged();
    }
    std::int16_t rows = 2;
    std::int16_t columns = 2;
};

// A table that counts the right clicks its base hands on.
class RightClickCounter : public CDataTable {
public:
    using CDataTable::CDataTable;
    void HandleRightClick(Point drawingPoint) override { rightClicks.push_back(drawingPoint); }
    std::vector<Point> rightClicks;
};

class DataTables : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override
    {
        openScreen();
        // 200 x 100 pixels at the window's top-left.
        table = new RightClickCounter(root, nullptr, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
        table->SetDefaultCellSize(50, 20);
    }
    void TearDown() override { closeScreen(); }

    std::vector<Platform::DrawOp> DrawnTexts()
    {
        std::vector<Platform::DrawOp> texts;
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text)
                texts.push_back(op);
        return texts;
    }
    // Draws one cell of the given width and answers what it drew.
    std::vector<Platform::DrawOp> DrawCellOfWidth(std::int16_t width)
    {
        table->Prepare();
        screen.clear();
        const Rect rect{0, 0, 20, width};
        table->DrawCell(Cell{0, 0}, &rect);
        return DrawnTexts();
    }
    std::int32_t CharacterWidth()
    {
        table->Prepare();
        return CharWidth('0');
    }

    RightClickCounter* table = nullptr; // the window root's
};

TEST_F(DataTables, StringAdapterOrderSelectsRowsOrColumns)
{
    const std::vector<std::string> strings{"a", "b", "c", "d", "e", "f"};
    table->SetAdapter(new CStringAdapter(strings, 2, 3, 1));
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetCellText(Cell{0, 1}), "b") << "row by row";
    EXPECT_EQ(table->GetCellText(Cell{1, 0}), "d");
    table->SetAdapter(new CStringAdapter(strings, 2, 3, 0));
    EXPECT_EQ(table->GetCellText(Cell{0, 1}), "c") << "column by column";
    EXPECT_EQ(table->GetCellText(Cell{1, 0}), "b");
}

TEST_F(DataTables, TableFollowsTheAdaptersCounts)
{
    auto* adapter = new GrowingAdapter;
    table->SetAdapter(adapter);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 2);

    table->SetAdapter(adapter);
    EXPECT_EQ(table->GetRowCount(), 2) << "binding the same adapter again changes nothing";
    adapter->Resize(5, 3);
    EXPECT_EQ(table->GetRowCount(), 5) << "the bound adapter still announces to the table";
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetCellText(Cell{4, 2}), "r4c2");

    adapter->Resize(1, 1);
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(table->GetColumnCount(), 1);

    // Another adapter replaces this one: the table takes its counts, not the sum of both.
    table->SetAdapter(new CStringAdapter({"x", "y", "z"}, 3, 1, 1));
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetColumnCount(), 1);
    EXPECT_EQ(table->GetCellText(Cell{2, 0}), "z");
}

TEST_F(DataTables, CellLinesAreJustifiedAndCut)
{
    table->SetAdapter(new CStringAdapter({"one\rtwo"}, 1, 1, 1));
    const std::int32_t w = CharacterWidth();
    const std::int32_t margin = 3;

    const std::vector<Platform::DrawOp> lines = DrawCellOfWidth(std::int16_t(10 * w + 2 * margin));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[1].text, "two");
    table->Prepare();
    FontInfo font{};
    GetFontInfo(&font);
    EXPECT_EQ(lines[1].global.bottom - lines[0].global.bottom, font.ascent + font.descent + font.leading)
        << "one line height lower";

    struct Row {
        const char* name;
        std::int16_t justification;
        std::int32_t left; // of "one", from the cell's left edge
    };
    for (const Row& r : {Row{"left", 0, margin}, Row{"right", -1, margin + 7 * w}, Row{"centred", 1, margin + 5 * w - (3 * w) / 2}}) {
        table->SetColumnJustification(0, r.justification);
        const std::vector<Platform::DrawOp> drawn = DrawCellOfWidth(std::int16_t(10 * w + 2 * margin));
        ASSERT_FALSE(drawn.empty()) << r.name;
        EXPECT_EQ(drawn[0].global.left - 100, r.left) << r.name;
    }

    table->SetAdapter(new CStringAdapter({"abcdef"}, 1, 1, 1));
    table->SetColumnJustification(0, 0);
    struct Cut {
        std::int32_t characters; // that fit between the margins
        const char* shown;
    };
    for (const Cut& c : {Cut{6, "abcdef"}, Cut{5, "ab..."}, Cut{4, "a..."}, Cut{2, "..."}}) {
        const std::vector<Platform::DrawOp> drawn = DrawCellOfWidth(std::int16_t(c.characters * w + 2 * margin));
        ASSERT_EQ(drawn.size(), 1u) << c.shown;
        EXPECT_EQ(drawn[0].text, c.shown);
    }
    Str255 fitted{};
    table->GetFittedCellText(Cell{0, 0}, 5 * w, fitted);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fitted + 1), fitted[0]), "ab...");
}

TEST_F(DataTables, MarkedUpCellsAreDrawnWithTheirStyles)
{
    table->SetAdapter(new CStringAdapter({"<b>bold</b>"}, 1, 1, 1));
    const std::vector<Platform::DrawOp> drawn = DrawCellOfWidth(200);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "bold");
    EXPECT_EQ(drawn[0].face, bold);
}

TEST_F(DataTables, ColumnWidthsFitTheWidestText)
{
    table->SetAdapter(new CStringAdapter({"ab", "longer text", "x", "short\rmuch longer line", "y", "c"}, 3, 2, 1));
    const std::int32_t w = CharacterWidth();
    EXPECT_EQ(table->ComputeColumnWidth(0), 6 * w + 6) << "no text wider than 000000";
    EXPECT_EQ(table->ComputeColumnWidth(1), 16 * w + 6) << "the widest line of the widest cell";
    table->ApplyColumnWidth(1);
    EXPECT_EQ(table->GetColumnWidth(1), 16 * w + 6);
    EXPECT_EQ(table->TotalColumnWidth(), 50 + 16 * w + 6);
    EXPECT_EQ(table->TotalRowHeight(), 60);
}

TEST_F(DataTables, HelpTextByPoint)
{
    table->SetAdapter(new GrowingAdapter);
    EXPECT_EQ(table->GetHelpText(LongPoint{25, 60}), "help r1c1");
    EXPECT_EQ(table->GetHelpText(LongPoint{90, 10}), "") << "below the last row";
}

TEST_F(DataTables, ScrollExtentStaysInsideTheCells)
{
    auto* adapter = new GrowingAdapter;
    adapter->rows = 2000; // 40,000 pixels of rows
    table->SetAdapter(adapter);
    LongRect bounds{};
    table->GetBounds(&bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, CDataTable::kMaximumExtent - 6) << "16-bit coordinates";

    adapter->Resize(10, 8); // 400 x 200 pixels of cells in a 200 x 100 frame
    const LongPoint farCorner{100, 200};
    table->ScrollTo(&farCorner, false);
    table->SetColumnWidth(7, 10); // the cells now end 40 pixels sooner
    std::int32_t h = 0;
    std::int32_t v = 0;
    table->GetPosition(&h, &v);
    EXPECT_EQ(h, 160) << "no empty space right of the last column";
    EXPECT_EQ(v, 100);
}

TEST_F(DataTables, ControlClickInsideTheSelectionKeepsIt)
{
    table->SetAdapter(new GrowingAdapter);
    table->SelectCell(Cell{0, 0}, false, false);
    table->SelectCell(Cell{0, 1}, true, false);
    const auto clickAt = [&](Point windowPoint, EventModifiers modifiers) {
        EventRecord up{};
        up.what = mouseUp;
        up.where = Point{SInt16(windowPoint.v + 100), SInt16(windowPoint.h + 100)};
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        EventRecord down{};
        down.what = mouseDown;
        down.where = windowPoint;
        down.modifiers = modifiers;
        root->DispatchClick(&down);
        FlushEvents(everyEvent, 0);
    };
    clickAt(Point{10, 10}, controlKey);
    EXPECT_TRUE(table->IsCellSelected(Cell{0, 0}));
    EXPECT_TRUE(table->IsCellSelected(Cell{0, 1})) << "a plain click there would have selected one cell";
    clickAt(Point{30, 60}, controlKey);
    EXPECT_TRUE(table->IsCellSelected(Cell{1, 1})) << "outside the selection the click selects as usual";
    EXPECT_FALSE(table->IsCellSelected(Cell{0, 0}));
    EXPECT_EQ(table->rightClicks.size(), 2u) << "both right clicks reach the right-click handler";
    clickAt(Point{30, 10}, 0);
    EXPECT_EQ(table->rightClicks.size(), 2u) << "a plain click is no right click";
}

} // namespace
