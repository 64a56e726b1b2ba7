// Select tables and their header strips in a headless window: the extra marker row and column
// kept last whatever the adapter does, whole-row and whole-column selection with its events,
// scrolling together without echoes, column widths set once on every linked strip and table,
// and column edges dragged and double-clicked with the mouse.
#include "Main/UIExtensions/ModelBound/CSelectTable.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"

#include "Main/ContigModel/CursorAnimator.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A grid whose size the test changes, telling its tables as a model would.
class GridAdapter : public CDataAdapter {
public:
    GridAdapter(std::int16_t rows, std::int16_t columns) : rows_(rows), columns_(columns) {}
    std::string GetCellText(Cell cell) const override
    {
        // Models index their own arrays: a cell outside them is a fault of the caller.
        EXPECT_LT(cell.row, rows_);
        EXPECT_LT(cell.column, columns_);
        return "r" + std::to_string(cell.row) + "c" + std::to_string(cell.column);
    }
    std::int16_t GetRowCount() const override { return rows_; }
    std::int16_t GetColumnCount() const override { return columns_; }
    void Resize(std::int16_t rows, std::int16_t columns)
    {
        rows_ = rows;
        columns_ = columns;
        NotifyChanged();
    }

private:
    std::int16_t rows_, columns_;
};

class SelectTables : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        table = new CSelectTable(root.get(), nullptr, 300, 150, 60, 30, 0, 0);
        adapter = new GridAdapter(4, 3);
        table->SetAdapter(adapter);
        table->selectionChanged.Add([this](CSelectTable* from) {
            EXPECT_EQ(from, table);
            ++selectionChanges;
        });
    }
    // The height the table holds for a row, extra row included.
    std::int32_t HeldHeight(SInt16 row)
    {
        LongRect cell;
        table->GetCellRect(Cell{row, 0}, &cell);
        return cell.bottom - cell.top;
    }

    CSelectTable* table = nullptr; // the window root's
    GridAdapter* adapter = nullptr; // the table's
    int selectionChanges = 0;
};

TEST_F(SelectTables, HoldAnExtraRowAndColumnThatCountsLeaveOut)
{
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetColumnCount(), 3);
    Rect bounds;
    table->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.bottom, 4);
    EXPECT_EQ(bounds.right, 3);
    EXPECT_EQ(table->GetRowHeight(4), -1);
    EXPECT_GT(table->GetRowHeight(0), 0);
    EXPECT_EQ(table->GetColumnWidth(3), table->GetDefaultColumnWidth()) << "the marker column is drawn";

    // The adapter grows and shrinks the data; the extra row stays last and 0 pixels high.
    adapter->Resize(7, 5);
    EXPECT_EQ(table->GetRowCount(), 7);
    EXPECT_EQ(table->GetColumnCount(), 5);
    EXPECT_EQ(HeldHeight(7), 0);
    EXPECT_EQ(HeldHeight(6), table->GetDefaultRowHeight());
    adapter->Resize(2, 1);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 1);
    EXPECT_EQ(HeldHeight(2), 0);

    // Nothing a caller deletes or sets reaches the extra row or column.
    table->DeleteRows(100, 0);
    EXPECT_EQ(table->GetRowCount(), 0);
    table->SetRowHeight(0, 30);
    EXPECT_EQ(HeldHeight(0), 0);
    table->InsertRows(3, 100);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(HeldHeight(0), table->GetDefaultRowHeight()) << "not the extra row's 0";
    EXPECT_EQ(HeldHeight(3), 0);

    table->SetDimensions(5, 2);
    EXPECT_EQ(table->GetRowCount(), 5);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(HeldHeight(5), 0);
}

TEST_F(SelectTables, MarkerCellsNeverAskTheAdapter)
{
    // Narrow columns, so that the marker column lies inside the frame too.
    for (long column = 0; column < 3; ++column)
        table->SetColumnWidth(column, 60);
    table->SelectRow(1, false);
    table->SelectColumn(2, true);
    screen.clear();
    const Rect everywhere{0, 0, 300, 400};
    table->DrawNow(&everywhere);
    EXPECT_TRUE(Shown("r1c2"));
    EXPECT_TRUE(Shown("r3c0"));
    Str255 text;
    table->GetCellText(Cell{4, 0}, 100, text);
    EXPECT_EQ(text[0], 0);
    table->GetCellText(Cell{0, 3}, 100, text);
    EXPECT_EQ(text[0], 0);
}

TEST_F(SelectTables, SelectRectTakesOnlyRangesOfTheData)
{
    // 4 rows, 3 columns: bottom may reach 5 and right 4 (the marker cells), no further.
    const struct {
        const char* name;
        Rect range;
        bool taken;
    } cases[] = {
        {"one cell", {1, 1, 2, 2}, true},
        {"a row with its marker", {2, 0, 3, 4}, true},
        {"a column with its marker", {0, 2, 5, 3}, true},
        {"bottom two past the rows", {0, 0, 6, 1}, false},
        {"right two past the columns", {0, 0, 1, 5}, false},
        {"top in the extra row", {4, 0, 5, 1}, false},
        {"left in the extra column", {0, 3, 1, 4}, false},
        {"negative top", {-1, 0, 1, 1}, false},
        {"empty bottom", {0, 0, 0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->DeselectAll(false);
        selectionChanges = 0;
        table->SelectRect(&c.range, false, false);
        EXPECT_EQ(selectionChanges, c.taken ? 1 : 0);
        EXPECT_EQ(table->HasSelection(), c.taken);
        if (c.taken) {
            const Rect last = table->GetLastSelectedRect();
            EXPECT_TRUE(EqualRect(&last, &c.range));
        }
    }
}

TEST_F(SelectTables, RowsAndColumnsAreSelectedWithTheirMarkers)
{
    EXPECT_EQ(table->GetLastSelectedRect().left, -1) << "no selection made yet";
    table->SelectColumn(1, false);
    EXPECT_TRUE(table->IsColumnSelected(1));
    EXPECT_TRUE(table->IsAnyColumnSelected());
    EXPECT_FALSE(table->IsAnyRowSelected()) << "no row's marker is selected by a column";
    EXPECT_TRUE(table->IsCellSelected(Cell{4, 1})) << "the marker in the extra row";

    table->SelectRow(2, true);
    EXPECT_TRUE(table->IsRowSelected(2));
    EXPECT_TRUE(table->IsColumnSelected(1)) << "extended";
    table->SelectRow(0, false);
    EXPECT_TRUE(table->IsRowSelected(0));
    EXPECT_FALSE(table->IsRowSelected(2));
    EXPECT_FALSE(table->IsColumnSelected(1)) << "replaced";

    // Deselecting everything takes the markers too.
    selectionChanges = 0;
    table->DeselectAll(false);
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_FALSE(table->HasSelection());
    EXPECT_FALSE(table->IsAnyRowSelected());
    const Rect outside{10, 10, 12, 12};
    table->Deselect(&outside, false);
    EXPECT_EQ(selectionChanges, 1) << "a range off the table fires nothing";

    table->SetRowsSelectable(false);
    table->SelectRow(1, false);
    EXPECT_FALSE(table->HasSelection());
    table->SetColumnsSelectable(false);
    table->SelectColumn(1, false);
    EXPECT_FALSE(table->HasSelection());

    EXPECT_FALSE(table->CollapseToFirstSelected());
    const Rect block{1, 1, 3, 3};
    table->SelectRect(&block, false, false);
    EXPECT_TRUE(table->CollapseToFirstSelected());
    EXPECT_TRUE(table->IsCellSelected(Cell{1, 1}));
    EXPECT_FALSE(table->IsCellSelected(Cell{2, 2}));
}

TEST_F(SelectTables, EventsForScrollsAndDoubleClicks)
{
    adapter->Resize(40, 12);
    std::vector<LongPoint> scrolls;
    table->scrolled.Add([&scrolls](LongPoint delta) { scrolls.push_back(delta); });
    table->Scroll(20, 35, false);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].v, 35);
    EXPECT_EQ(scrolls[0].h, 20);
    EXPECT_FALSE(table->IsScrolling());

    // A double click fires the event instead of sending the table's command.
    CommandRecorder supervisor;
    table->SetNextHandler(&supervisor);
    table->SetDoubleClickCommand(777);
    std::vector<TableMouseEvent> clicks;
    table->cellDoubleClicked.Add([&clicks](TableMouseEvent event) { clicks.push_back(event); });
    table->DoubleClickCell(Cell{3, 2}, shiftKey, 99);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].cell.v, 3);
    EXPECT_EQ(clicks[0].cell.h, 2);
    EXPECT_EQ(clicks[0].modifiers, shiftKey);
    EXPECT_TRUE(supervisor.commands.empty());

    // A disabled event calls nothing; an empty callback throws once reached.
    table->cellDoubleClicked.SetEnabled(false);
    table->DoubleClickCell(Cell{0, 0}, 0, 0);
    EXPECT_EQ(clicks.size(), 1u);
    table->cellDoubleClicked.SetEnabled(true);
    table->cellDoubleClicked.Add(MulticastEvent<TableMouseEvent>::Callback{});
    EXPECT_THROW(table->DoubleClickCell(Cell{0, 0}, 0, 0), std::bad_function_call);
    EXPECT_EQ(clicks.size(), 2u) << "the callbacks before the empty one ran";
    table->SetNextHandler(nullptr);
}

class HeaderStrips : public SelectTables {
protected:
    struct CountingListener : ColumnWidthListener {
        void ColumnWidthChanged() override { ++calls; }
        int calls = 0;
    };
    void SetUp() override
    {
        SelectTables::SetUp();
        CursorAnimator::Create();
        rows = new CTableHeaders(root.get(), nullptr, true, 0, nullptr, false);
        rows->SetDataAdapter(new GridAdapter(4, 1));
        columns = new CTableHeaders(root.get(), nullptr, false, 0, &listener, true);
        columns->SetDataAdapter(new GridAdapter(1, 3));
        rows->SetLinkedTables({table});
        columns->SetLinkedTables({table});
    }
    void TearDown() override
    {
        CursorAnimator::Dispose();
        SelectTables::TearDown();
    }
    // A press and release in place, remembered as the switchboard remembers it, so that a second
    // one at the same place counts as a double click.
    void PressInPlace(Point at)
    {
        ClickAt(at);
        gLastMouseDown = EventRecord{};
        gLastMouseDown.what = mouseDown;
        gLastMouseDown.where = at;
        gLastMouseUp = gLastMouseDown;
        gLastMouseUp.what = mouseUp;
    }
    static std::int32_t Position(CPanorama* pane, bool vertical)
    {
        std::int32_t h = 0, v = 0;
        pane->GetPosition(&h, &v);
        return vertical ? v : h;
    }

    CountingListener listener;
    CTableHeaders* rows = nullptr;    // the window root's
    CTableHeaders* columns = nullptr; // the window root's
};

TEST_F(HeaderStrips, ScrollTogetherWithoutEchoes)
{
    adapter->Resize(40, 12);
    rows->SetDataAdapter(new GridAdapter(40, 1));
    table->scrolled.Add(rows, &CTableHeaders::FollowScroll);
    table->scrolled.Add(columns, &CTableHeaders::FollowScroll);
    int tableScrolls = 0;
    table->scrolled.Add([&tableScrolls](LongPoint) { ++tableScrolls; });

    // The table scrolls: each strip follows on its own axis only.
    table->Scroll(30, 40, true);
    EXPECT_EQ(tableScrolls, 1);
    EXPECT_EQ(Position(rows, true), 40);
    EXPECT_EQ(Position(rows, false), 0);
    EXPECT_EQ(Position(columns, false), 30);
    EXPECT_EQ(Position(columns, true), 0);

    // A strip scrolls: the table follows once and does not scroll the strip back.
    rows->Scroll(0, 20, true);
    EXPECT_EQ(tableScrolls, 2);
    EXPECT_EQ(Position(rows, true), 60);
    EXPECT_EQ(Position(table, true), 60);
    EXPECT_EQ(Position(columns, false), 30) << "the column strip follows only horizontal moves";

    // Following a position moves by the difference on the strip's axis.
    columns->FollowPosition(LongPoint{500, 10});
    EXPECT_EQ(Position(columns, false), 10);
    EXPECT_EQ(Position(table, false), 10);
}

TEST_F(HeaderStrips, ColumnWidthsReachEveryLinkedStripOnce)
{
    CTableHeaders* other = new CTableHeaders(root.get(), nullptr, false, 0, nullptr, true);
    other->SetDataAdapter(new GridAdapter(1, 3));
    columns->SetLinkedTables({table, other});
    other->SetLinkedTables({columns});
    std::vector<std::pair<std::int16_t, std::int16_t>> fired, firedOther;
    columns->columnWidthChanged.Add([&fired](std::pair<std::int16_t, std::int16_t> change) { fired.push_back(change); });
    other->columnWidthChanged.Add(
        [&firedOther](std::pair<std::int16_t, std::int16_t> change) { firedOther.push_back(change); });

    columns->SetColumnWidth(1, 80);
    EXPECT_EQ(columns->GetColumnWidth(1), 80);
    EXPECT_EQ(other->GetColumnWidth(1), 80);
    EXPECT_EQ(table->GetColumnWidth(1), 80);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], std::make_pair(std::int16_t(1), std::int16_t(80)));
    EXPECT_TRUE(firedOther.empty()) << "the linked strip is set as a data table, without its event";
    EXPECT_EQ(listener.calls, 1);

    // From the other side: the first strip is set once and does not bounce back.
    other->SetColumnWidth(2, 70);
    EXPECT_EQ(columns->GetColumnWidth(2), 70);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(firedOther.size(), 1u);
}

TEST_F(HeaderStrips, ToggledWidthsFitOrReset)
{
    columns->AutoSizeColumn(0);
    EXPECT_TRUE(columns->IsAutoSized(0));
    EXPECT_EQ(columns->GetColumnWidth(0), columns->ComputeColumnWidth(0));
    EXPECT_EQ(table->GetColumnWidth(0), columns->ComputeColumnWidth(0));

    columns->ToggleColumnWidth(0);
    EXPECT_FALSE(columns->IsAutoSized(0));
    EXPECT_EQ(columns->GetColumnWidth(0), 50);

    // Only column 0 auto-sized: toggling all resets every column.
    columns->AutoSizeColumn(0);
    columns->SetColumnWidth(2, 90);
    columns->ToggleAllColumnWidths();
    for (long column = 0; column < 3; ++column) {
        EXPECT_EQ(columns->GetColumnWidth(column), 50) << column;
        EXPECT_FALSE(columns->IsAutoSized(column)) << column;
    }
    columns->ToggleAllColumnWidths();
    for (long column = 0; column < 3; ++column)
        EXPECT_TRUE(columns->IsAutoSized(column)) << column;

    // Row headers keep no flags.
    rows->AutoSizeColumn(0);
    EXPECT_FALSE(rows->IsAutoSized(0));
}

TEST_F(HeaderStrips, SelectingInAStripSelectsTheLinkedTable)
{
    const Rect twoRows{1, 0, 3, 1};
    rows->SelectRect(&twoRows, false, true);
    EXPECT_TRUE(table->IsRowSelected(1));
    EXPECT_TRUE(table->IsRowSelected(2));
    EXPECT_FALSE(table->IsRowSelected(0));
    EXPECT_TRUE(rows->IsCellSelected(Cell{1, 0})) << "the strip keeps the range";

    const Rect oneColumn{0, 2, 1, 3};
    columns->SelectRect(&oneColumn, false, true);
    EXPECT_TRUE(table->IsColumnSelected(2));
    EXPECT_FALSE(table->IsRowSelected(1)) << "replaced";

    SelectAllCells(table, false);
    EXPECT_TRUE(table->IsCellSelected(Cell{0, 0}));
    EXPECT_TRUE(table->IsCellSelected(Cell{3, 2}));
}

// The column strip lies at the window's top left: columns 0 to 2 are 50 pixels wide from h = 0.
TEST_F(HeaderStrips, ColumnEdgesAreDraggedAndDoubleClicked)
{
    const struct {
        const char* name;
        Point at;
        long column;
    } edges[] = {
        {"inside column 0's right edge", {10, 48}, 0},
        {"inside column 1's left edge", {10, 51}, 0},
        {"column 1's middle", {10, 75}, -1},
        {"column 0's left edge (the first has none)", {10, 1}, -1},
        {"below the strip", {30, 48}, -1},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.name);
        LongPoint frame;
        columns->WindowToFramePoint(e.at, &frame);
        EXPECT_EQ(columns->ColumnToResizeAt(frame), e.column);
        if (e.at.v < 20) {
            columns->SetViewCursor(e.at, nullptr);
            EXPECT_EQ(Platform::CurrentCursorId(), e.column >= 0 ? CTableHeaders::kResizeCursor : 0);
        }
    }
    // A row header never resizes.
    LongPoint inRows;
    rows->WindowToFramePoint(Point{10, 48}, &inRows);
    EXPECT_EQ(rows->ColumnToResizeAt(inRows), -1);

    // Dragged 30 pixels right from column 1's left edge: column 0 grows by 30, here and in the table.
    for (Point move : {Point{12, 60}, Point{14, 81}}) {
        EventRecord event{};
        event.what = osEvt;
        event.message = mouseMovedMessage << 24;
        event.where = Global(move);
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    ClickAt(Point{10, 51}, Global(Point{14, 81}));
    EXPECT_TRUE(columns->WasDragged());
    EXPECT_EQ(columns->GetColumnWidth(0), 80);
    EXPECT_EQ(table->GetColumnWidth(0), 80);
    EXPECT_EQ(listener.calls, 1);

    // Pressed and released in place twice on column 1's right edge: the first press drags nothing,
    // the second toggles the column to the width that fits it.
    PressInPlace(Point{10, 128});
    EXPECT_FALSE(columns->WasDragged());
    EXPECT_EQ(columns->GetColumnWidth(1), 50);
    PressInPlace(Point{10, 128});
    EXPECT_TRUE(columns->IsAutoSized(1));
    EXPECT_EQ(columns->GetColumnWidth(1), columns->ComputeColumnWidth(1));
}

TEST_F(HeaderStrips, CellsAreGreyAndNeverShowASelection)
{
    const Rect everywhere{0, 0, 300, 400};
    const Rect all{0, 0, 1, 3};
    columns->SelectRect(&all, false, true);
    screen.clear();
    columns->DrawNow(&everywhere);
    std::size_t greyCells = 0;
    for (const auto& op : screen.ops) {
        EXPECT_NE(op.kind, Platform::DrawKind::InvertRect) << "no highlight";
        if (op.kind == Platform::DrawKind::PaintRect && op.fore.red == 0xE000 && op.fore.green == 0xE000 &&
            op.fore.blue == 0xE000)
            ++greyCells;
    }
    EXPECT_EQ(greyCells, 3u);
    EXPECT_TRUE(Shown("r0c1")) << "the text over the grey";
}

} // namespace
