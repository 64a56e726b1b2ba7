// Tables: rows and columns and the queries over them, the page strips for printing, selecting
// by range, by mouse (clicks taken with their modifiers, drags followed from queued mouse
// events) and by arrow keys, what a redraw leaves inverted on the recording canvas, scrolling
// to the selection, the target border, and array panes following their array.
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CTable.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the selection notices and remembers the commands that climb the chain.
class Supervisor : public CBureaucrat {
public:
    // The command is recorded and not passed further up, so a test can compare the whole list, as
    // the double-click test does with a single 4242.
    void HandleCommand(long command) override { commands.push_back(command); }
    // Other reasons a table may report are ignored, so the count stays a count of selection
    // notices even when rows or sizes change.
    void OnSourceChanged(CCollaborator*, long reason, void*) override
    {
        if (reason == kTableSelectionChanged)
            ++notices;
    }
    std::vector<long> commands;
    int notices = 0;
};

// Each test builds its tables under root with supervisor as their superior. The supervisor is a
// member, so it outlives TearDown, where the window is closed.
class Tables : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override { openScreen(); }
    void TearDown() override { closeScreen(); }

    // A table at the window's top-left, 200 x 100, cells 50 x 20.
    CTable* makeTable(long rows, long columns)
    {
        // With cells of 50 x 20 this frame shows 4 columns and 5 rows; larger tables reach beyond
        // it and smaller ones leave bare space inside it, which some tests click on.
        auto* table = new CTable(root, &supervisor, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
        // The default size has to be set before the rows and columns go in, because the first rows
        // of an empty table copy it at the moment they are inserted.
        table->SetDefaultCellSize(50, 20);
        table->InsertRows(rows, -1);
        table->InsertColumns(columns, -1);
        return table;
    }

    // A click at a window point as the window hands it down; the drag follows from the queue.
    void click(Point windowPoint, EventModifiers modifiers, UInt32 when, std::vector<Point> moves = {})
    {
        // The moves and the release are queued before the press is dispatched, because the table
        // follows the drag inside DispatchClick and reads the queue there. The press itself is
        // handed over directly and is not posted.
        for (Point m : moves)
            post(osEvt, m);
        // The release comes where the drag ended, or at the press when there were no moves. It has
        // to be the last event posted, since it ends the drag.
        post(mouseUp, moves.empty() ? windowPoint : moves.back());
        EventRecord e{};
        e.what = mouseDown;
        e.when = when;
        e.where = windowPoint;
        e.modifiers = modifiers;
        root->DispatchClick(&e);
        // These globals are set after the dispatch, so that during it they still describe the
        // previous click, which is what a double click has to be compared with. Set earlier, the
        // click would be measured against itself.
        gLastMouseDown = e;
        gLastMouseUp = e;
        gLastMouseUp.what = mouseUp;
        // Events the table did not take are thrown away, so that a leftover move or release cannot
        // be read as part of the next click.
        FlushEvents(everyEvent, 0);
    }
    // Posts an event as the system would, in global coordinates, whereas the press in click() is
    // already in window coordinates. A failed assertion here leaves just this function, not the
    // test that called it.
    static void post(short what, Point windowPoint)
    {
        EventRecord e{};
        e.what = what;
        // An osEvt names its kind in the top byte of the message; a mouse up carries no message.
        e.message = what == osEvt ? mouseMovedMessage << 24 : 0;
        // The window's content starts at (100, 100) on the screen, so window point (30, 75) is
        // posted as (130, 175).
        e.where = Point{SInt16(windowPoint.v + 100), SInt16(windowPoint.h + 100)};
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    // The middle of a cell in window coordinates.
    static Point middleOf(CTable* table, Cell cell)
    {
        LongRect r;
        table->GetCellRect(cell, &r);
        // LongPoint takes v first, then h. Cell (1, 1) of a 50 x 20 grid covers v 20 to 40 and h
        // 50 to 100, so its middle is (30, 75) before the conversion to the window takes scrolling
        // into account.
        LongPoint mid{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
        Point p;
        table->FrameToWindowPoint(&mid, &p);
        return p;
    }
    // The cells the screen shows inverted: an odd number of inversions over the cell's middle.
    std::string shownInverted(CTable* table)
    {
        // The result reflects the operations recorded since the last screen.clear(). It is right
        // if nothing was inverted at that moment, or if everything was redrawn afterwards.
        std::string out;
        Rect bounds;
        table->GetCellBounds(&bounds);
        for (SInt16 row = bounds.top; row < bounds.bottom; ++row)
            for (SInt16 column = bounds.left; column < bounds.right; ++column) {
                Point mid = middleOf(table, Cell{row, column});
                Point global{SInt16(mid.v + 100), SInt16(mid.h + 100)};
                int flips = 0;
                // Inverting twice restores the pixels, so the parity of the flips decides and not
                // their number. The visible pieces of an operation are tested, which keeps an
                // inversion that was clipped away from the cell's middle out of the count.
                for (const auto& op : screen.ops)
                    if (op.kind == Platform::DrawKind::InvertRect)
                        for (const Rect& piece : op.visible)
                            flips += PtInRect(global, &piece) ? 1 : 0;
                if (flips % 2)
                    out += std::to_string(row) + "," + std::to_string(column) + " ";
            }
        return out;
    }
    // Lists the selection as the table itself reports it, row by row, each cell as "row,column "
    // with a trailing space. The format is that of shownInverted, so one expected string serves
    // for both.
    static std::string selected(CTable* table)
    {
        std::string out;
        Rect bounds;
        table->GetCellBounds(&bounds);
        for (SInt16 row = bounds.top; row < bounds.bottom; ++row)
            for (SInt16 column = bounds.left; column < bounds.right; ++column)
                if (table->IsCellSelected(Cell{row, column}))
                    out += std::to_string(row) + "," + std::to_string(column) + " ";
        return out;
    }

    Supervisor supervisor;
};

// Follows one table through its changes; later expectations build on the heights left by earlier
// steps. Insertions take a count and the row to insert after, deletions a count and the first row
// to delete.
TEST_F(Tables, RowsAndColumns)
{
    CTable* table = makeTable(0, 1);
    LongRect bounds;
    table->GetBounds(&bounds);
    EXPECT_TRUE(EmptyLongRect(&bounds)) << "no rows, no extent";
    table->InsertRows(3, -1);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetRowHeight(2), 20) << "new rows of an empty table take the default height";
    // Making the last row taller than the others tells copying the neighbouring row apart from
    // taking the default height again.
    table->SetRowHeight(2, 30);
    // Row 99 does not exist, so the two rows go to the end. The heights are now 20, 20, 30, 30,
    // 30.
    table->InsertRows(2, 99);
    EXPECT_EQ(table->GetRowCount(), 5);
    EXPECT_EQ(table->GetRowHeight(4), 30) << "appended rows copy the last row";
    table->InsertRows(1, -1);
    EXPECT_EQ(table->GetRowHeight(0), 20) << "inserted at the top like row 0";
    // Takes away the row just added at the top, which brings back five rows with tops at 0, 20,
    // 40, 70 and 100 and an end at 130. The queries below rest on these numbers.
    table->DeleteRows(1, 0);

    // The queries run while the array is being built, so each value belongs to the table as it is
    // here. A row owns its top edge but not its bottom edge: v 39 is still row 1, v 40 is row 2,
    // and v 130 is no row.
    struct Query {
        const char* name;
        std::int32_t got, expected;
    } const queries[] = {
        {"height above the table", table->GetRowHeight(-1), -1},
        {"height past the last row", table->GetRowHeight(5), -1},
        {"top of row 3, below a taller row", table->GetRowTop(3), 70},
        {"top of row 4", table->GetRowTop(4), 100},
        {"row at v 0", std::int32_t(table->RowAt(0)), 0},
        {"row at v 39", std::int32_t(table->RowAt(39)), 1},
        {"row at v 40", std::int32_t(table->RowAt(40)), 2},
        {"row at v 70", std::int32_t(table->RowAt(70)), 3},
        {"row at the bottom edge", std::int32_t(table->RowAt(130)), -1},
        {"row at a negative v", std::int32_t(table->RowAt(-3)), -1},
        {"column at h 49", std::int32_t(table->ColumnAt(49)), 0},
        {"column right of the last", std::int32_t(table->ColumnAt(50)), -1},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(q.got, q.expected);
    }
    table->GetBounds(&bounds);
    EXPECT_EQ(bounds.bottom, 130);
    EXPECT_EQ(bounds.right, 50);

    // A second column of 50 makes the cells 100 wide in total, which the range queries below need.
    table->InsertColumns(1, -1);
    Str255 text;
    table->GetCellText(Cell{0, 0}, 40, text);
    // The text is a Pascal string: byte 0 holds the length and the characters follow. Here the
    // text of a cell is its row and column.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "0,0");
    LongRect rect;
    // Ranges of cells are half open, in the order top, left, bottom, right. This one holds rows 1
    // and 2 and columns 0 and 1, so it ends at 20 + 20 + 30 = 70 and at 2 x 50 = 100.
    Rect range{1, 0, 3, 2};
    ASSERT_TRUE(table->CellRangeToRect(&range, &rect));
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.bottom, 70);
    EXPECT_EQ(rect.right, 100);
    // The way back takes in cells that are merely touched: v 25 to 45 cuts row 1 (20 to 40) and
    // row 2 (40 to 70), while h 60 to 70 lies within column 1.
    LongRect within{25, 60, 45, 70};
    Rect back;
    ASSERT_TRUE(table->RectToCellRange(&within, &back));
    Rect expected{1, 1, 3, 2};
    EXPECT_TRUE(EqualRect(&back, &expected));
    table->GetCellRect(Cell{7, 0}, &rect);
    EXPECT_TRUE(EmptyLongRect(&rect)) << "outside the table";

    table->DeleteRows(10, 3);
    EXPECT_EQ(table->GetRowCount(), 3) << "only rows 3 and 4 exist to delete";
    table->DeleteColumns(1, 5);
    EXPECT_EQ(table->GetColumnCount(), 1) << "a first column past the end deletes the last";
}

// A strip takes as many whole columns as fit on the page, and the results are the distances at
// which the strips end, counted from the table's left edge.
TEST_F(Tables, PrintStripsEndOnColumnEdges)
{
    // In the last case the column of 600 would end at 700, past the page of 250, so the first
    // strip stops at 100. The wide column then gets a strip to itself, and the two columns of 100
    // after it share the third, ending at 900.
    struct Case {
        const char* name;
        std::vector<SInt16> widths;
        std::int32_t page;
        std::vector<std::int32_t> ends;
    } const cases[] = {
        {"five columns of 100 on pages of 250", {100, 100, 100, 100, 100}, 250, {200, 400, 500}},
        {"everything on one page", {100, 100}, 500, {200}},
        {"a column ending exactly at the page edge", {100, 150, 100}, 250, {250, 350}},
        {"a first column wider than the page", {400, 100}, 250, {400, 500}},
        {"a wide column in the middle", {100, 600, 100, 100}, 250, {100, 700, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTable* table = makeTable(1, long(c.widths.size()));
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            table->SetColumnWidth(long(i), c.widths[i]);
        EXPECT_EQ(table->PrintStripEnds(true, c.page), c.ends);
        delete table;
    }
    // With false the strips run down the rows: seven rows of 20 on pages of 50 give two rows per
    // page, and the last page holds the one row left over.
    CTable* rows = makeTable(7, 1);
    EXPECT_EQ(rows->PrintStripEnds(false, 50), (std::vector<std::int32_t>{40, 80, 120, 140}));
    CTable* empty = makeTable(4, 0);
    EXPECT_TRUE(empty->PrintStripEnds(true, 250).empty()) << "no columns, no pages";
}

// The selection carries over from step to step, and the notice counts are running totals, so the
// order of the calls matters.
TEST_F(Tables, SelectingAndItsNotices)
{
    CTable* table = makeTable(5, 3);
    Rect outside{10, 0, 12, 2};
    table->Deselect(&outside, true);
    EXPECT_EQ(supervisor.notices, 0) << "a range outside the table tells nobody";
    Rect unselected{0, 0, 2, 2};
    table->Deselect(&unselected, true);
    EXPECT_EQ(supervisor.notices, 1) << "inside the table it is told even when nothing changed";

    Rect block{1, 1, 3, 3};
    // The second argument extends the selection instead of replacing it; the third asks for a
    // redraw at once.
    table->SelectRect(&block, false, true);
    EXPECT_EQ(selected(table), "1,1 1,2 2,1 2,2 ");
    table->SelectCell(Cell{4, 0}, true, true);
    EXPECT_EQ(selected(table), "1,1 1,2 2,1 2,2 4,0 ");
    table->SelectCell(Cell{0, 0}, false, true);
    EXPECT_EQ(selected(table), "0,0 ");
    Cell found{0, 1};
    EXPECT_FALSE(table->FindSelectedCell(true, &found)) << "nothing at or after (0, 1)";
    table->HandleCommand(cmdSelectAll);
    // Only the length is compared: each of the 5 x 3 cells has single digits and takes four
    // characters, so a full selection is 60 characters long.
    EXPECT_EQ(selected(table).size(), std::string("0,0 ").size() * 15);
    // The search includes the cell it starts from: with everything selected, (2, 2) finds itself.
    found = Cell{2, 2};
    ASSERT_TRUE(table->FindSelectedCell(true, &found));
    EXPECT_EQ(found.v, 2);
    EXPECT_EQ(found.h, 2);
    table->DeselectAll(true);
    EXPECT_EQ(selected(table), "");

    Cell at{1, 2};
    // The two flags mean across and down. Together they go through the table in reading order,
    // from (1, 2), the end of a row of three, to (2, 0).
    EXPECT_TRUE(table->NextCell(true, true, &at));
    EXPECT_EQ(at.v, 2) << "across wraps to the next row";
    EXPECT_EQ(at.h, 0);
    at = Cell{4, 2};
    EXPECT_FALSE(table->NextCell(true, true, &at)) << "the last cell has no next";
    at = Cell{1, 2};
    EXPECT_FALSE(table->NextCell(true, false, &at)) << "across alone does not wrap";
}

// Compares what the table reports as selected with what the recorded inversions add up to on the
// screen, after each change of selection.
TEST_F(Tables, RedrawingShowsExactlyTheSelection)
{
    // Each step starts from the selection the previous one left, so the order is part of the test.
    // The steps pass between rectangles and irregular shapes and between overlapping and enclosing
    // areas, where inverting a cell once too often would show.
    struct Step {
        const char* name;
        Rect range;
        bool extend;
        const char* shown;
    } const steps[] = {
        {"one cell", {0, 0, 1, 1}, false, "0,0 "},
        {"an L shape by extension", {1, 0, 3, 2}, true, "0,0 1,0 1,1 2,0 2,1 "},
        {"a rectangle overlapping the L replaces it", {0, 0, 2, 3}, false, "0,0 0,1 0,2 1,0 1,1 1,2 "},
        {"a block grown around the kept rectangle", {0, 0, 4, 3}, true, "0,0 0,1 0,2 1,0 1,1 1,2 2,0 2,1 2,2 3,0 3,1 3,2 "},
        {"a cell inside replaces the block", {2, 1, 3, 2}, false, "2,1 "},
        {"a block around the one cell", {1, 0, 4, 3}, true, "1,0 1,1 1,2 2,0 2,1 2,2 3,0 3,1 3,2 "},
        {"the cell again replaces the block", {2, 1, 3, 2}, false, "2,1 "},
        {"an L again", {3, 0, 4, 3}, true, "2,1 3,0 3,1 3,2 "},
        {"a rectangle covering the L", {2, 0, 4, 3}, false, "2,0 2,1 2,2 3,0 3,1 3,2 "},
    };
    CTable* table = makeTable(4, 3);
    table->Prepare();
    // Cleared once, while nothing is selected, and not between the steps: the flips have to add up
    // over the whole sequence. For instance, when rows 0 and 1 stay selected and 2 and 3 join
    // them, the former may gain an even number of flips only.
    screen.clear();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        table->SelectRect(&s.range, s.extend, true);
        EXPECT_EQ(selected(table), s.shown);
        EXPECT_EQ(shownInverted(table), s.shown);
    }
    table->DeselectAll(true);
    EXPECT_EQ(shownInverted(table), "");
}

// An update whose area cuts cells draws that area and is done: the rest of a cut cell still shows
// what it should. Invalidated as well, its update drew that rest and invalidated the first part
// again, without end, and the program never slept (the project list's titles, scrolled by part of
// a column).
TEST_F(Tables, AnUpdateThatCutsCellsLeavesNothingToDraw)
{
    // Eight columns are 400 wide in a frame of 200. The strip from h 175 cuts column 3 (150 to
    // 200); the block cuts rows 0 and 2 and columns 0 and 2.
    CTable* table = makeTable(4, 8);
    struct Case {
        const char* what;
        Rect windowArea;
    };
    const Case cases[] = {
        {"a strip through a column", {0, 175, 100, 200}},
        {"a block across rows and columns", {10, 30, 50, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root->Prepare();
        ASSERT_EQ(InvalWindowRect(window, &c.windowArea), noErr);
        int updates = 0;
        RgnHandle pending = NewRgn();
        // The limit of five passes turns an endless cycle of updates into a failed expectation
        // instead of a test that hangs.
        for (; updates < 5; ++updates) {
            ASSERT_EQ(GetWindowRegion(window, kWindowUpdateRgn, pending), noErr);
            if (EmptyRgn(pending))
                break;
            // The region is global; the window's content starts at (100, 100).
            Rect area = (**pending).rgnBBox;
            OffsetRect(&area, -100, -100);
            // BeginUpdate empties the update region before the table draws, so whatever the
            // drawing invalidates is still pending at the next pass and gets counted.
            BeginUpdate(window);
            table->DrawWithin(&area);
            EndUpdate(window);
        }
        DisposeRgn(pending);
        // Exactly one is asked for: none would mean that the area was not invalidated at all.
        EXPECT_EQ(updates, 1) << "updates until nothing was left to draw (5: it never ended)";
    }
}

TEST_F(Tables, DrawingCellsAndLines)
{
    CTable* table = makeTable(3, 2);
    table->Activate();
    RGBColor red{0xFFFF, 0, 0};
    table->SetColumnLines(1, patCopy, &BlackPattern(), &red);
    table->SetRowLines(2, patCopy, &BlackPattern(), nullptr);
    Rect second{1, 0, 2, 2};
    // Selected without a redraw, so that the inversion found later must come from DrawWithin and
    // not from the selecting.
    table->SelectRect(&second, false, false);
    screen.clear();
    Rect all{0, 0, 300, 400};
    table->DrawWithin(&all);
    EXPECT_EQ(screen.texts(), (std::vector<std::string>{"0,0", "0,1", "1,0", "1,1", "2,0", "2,1"}));
    std::vector<Platform::DrawOp> lines;
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::Line)
            lines.push_back(op);
    // An assertion rather than an expectation, since the lines are picked by index below: first
    // the column line, then the two row lines, then the one at the bottom.
    ASSERT_EQ(lines.size(), 4u) << "one column line, two row lines and the bottom line";
    EXPECT_EQ(lines[0].fore.red, 0xFFFF);
    // Recorded positions are global, hence the 100 for the window's content; the column line
    // stands at 50, the edge between the two columns.
    EXPECT_EQ(lines[0].from.h, 100 + 50);
    EXPECT_EQ(lines[1].penSize.v, 2);
    EXPECT_EQ(lines[3].from.v, 100 + 60) << "under the last row";
    EXPECT_EQ(screen.count(Platform::DrawKind::InvertRect), 1u) << "a rectangular selection is inverted once";
    EXPECT_EQ(shownInverted(table), "1,0 1,1 ");

    struct Order {
        const char* name;
        std::int32_t order;
        std::vector<std::string> texts;
    } const orders[] = {
        {"column by column", 1, {"0,0", "1,0", "2,0", "0,1", "1,1", "2,1"}},
        {"any other value draws no cells", 7, {}},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        table->SetDrawOrder(o.order);
        screen.clear();
        table->DrawWithin(&all);
        EXPECT_EQ(screen.texts(), o.texts);
    }
}

// Goes through the effect of the modifier keys on presses and drags, then double clicks, clicks
// outside the cells, and the mode with a single selected cell.
TEST_F(Tables, ClickingAndDragging)
{
    CTable* table = makeTable(5, 3);
    UInt32 t = 1000;
    // Each step works on the selection and the anchor left by the one before. The plain drag
    // leaves the anchor at (2, 0), so the shift drag ending at (3, 2) gives rows 2 and 3 across
    // columns 0 to 2. In a command drag the pressed cell decides: if it was unselected the cells
    // passed are added, if it was selected they are removed.
    struct Step {
        const char* name;
        Cell cell;
        EventModifiers modifiers;
        std::vector<Cell> dragTo;
        const char* selection;
    } const steps[] = {
        {"a click selects one cell", {1, 1}, 0, {}, "1,1 "},
        {"shift extends to a rectangle", {2, 2}, shiftKey, {}, "1,1 1,2 2,1 2,2 "},
        {"command adds a cell", {4, 0}, cmdKey, {}, "1,1 1,2 2,1 2,2 4,0 "},
        {"command on a selected cell takes it away", {1, 1}, cmdKey, {}, "1,2 2,1 2,2 4,0 "},
        {"a plain drag moves the one selected cell along", {0, 0}, 0, {{1, 0}, {2, 0}}, "2,0 "},
        {"a shift drag spans from the anchor", {0, 1}, shiftKey, {{3, 2}}, "2,0 2,1 2,2 3,0 3,1 3,2 "},
        {"a command drag adds the cells it passes", {0, 0}, cmdKey, {{0, 1}, {0, 2}}, "0,0 0,1 0,2 2,0 2,1 2,2 3,0 3,1 3,2 "},
        {"a command drag from a selected cell takes away what it passes", {2, 0}, cmdKey, {{2, 1}, {2, 2}}, "0,0 0,1 0,2 3,0 3,1 3,2 "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        std::vector<Point> moves;
        for (Cell c : s.dragTo)
            moves.push_back(middleOf(table, c));
        t += 600;  // far apart: no double clicks
        click(middleOf(table, s.cell), s.modifiers, t, moves);
        EXPECT_EQ(selected(table), s.selection);
    }

    table->SetDoubleClickCommand(0);
    // The first call moves t on and the second adds 5 without changing it, so the two presses are
    // 5 ticks apart and count as a double click.
    click(middleOf(table, Cell{3, 1}), 0, t += 600);
    click(middleOf(table, Cell{3, 1}), 0, t + 5);
    EXPECT_EQ(gClickCount, 2);
    EXPECT_TRUE(supervisor.commands.empty()) << "no command to send";
    table->SetDoubleClickCommand(4242);
    click(middleOf(table, Cell{3, 1}), 0, t += 600);
    click(middleOf(table, Cell{3, 2}), 0, t + 5);
    EXPECT_EQ(gClickCount, 1) << "a second click in another cell starts again";
    // This second press in (3, 2) completes the pair begun there, so the command is sent once, not
    // once for each quick click.
    click(middleOf(table, Cell{3, 2}), 0, t + 10);
    EXPECT_EQ(supervisor.commands, std::vector<long>{4242});

    // The table is 200 x 100 but its three columns end at 150: below and right of the cells is
    // outside them.
    table->DeleteRows(2, 3);
    // Three rows of 20 end at 60, so v 70 lies below them but still within the frame of 100.
    click(Point{70, 25}, 0, t += 600);
    EXPECT_EQ(selected(table), "") << "a click below the last row deselects everything";

    table->SetSelectionFlags(kTableOneCellOnly);
    click(middleOf(table, Cell{0, 0}), 0, t += 600);
    click(middleOf(table, Cell{1, 2}), shiftKey, t += 600);
    EXPECT_EQ(selected(table), "1,2 ") << "one cell at a time ignores shift";
}

TEST_F(Tables, ArrowKeys)
{
    // Keys are recognised by key code (124 to 126 here) or, where that is 0, by character, as with
    // 28 for left.
    struct Case {
        const char* name;
        std::vector<Cell> selection;
        std::uint8_t keyCode;
        char character;
        const char* after;
    } const cases[] = {
        {"down from nothing selects the first cell", {}, 125, 0, "0,0 "},
        {"down moves one row", {{1, 1}}, 125, 0, "2,1 "},
        {"left by character code", {{1, 1}}, 0, 28, "1,0 "},
        {"up at the top stays", {{0, 2}}, 126, 0, "0,2 "},
        {"down at the last row stays", {{4, 0}}, 125, 0, "4,0 "},
        {"two cells selected ignore the key", {{1, 1}, {1, 2}}, 124, 0, "1,1 1,2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so that neither the selection nor an anchor carries over.
        CTable* table = makeTable(5, 3);
        // Extending is needed for the case with two cells, which would otherwise keep just the
        // last.
        for (Cell cell : c.selection)
            table->SelectCell(cell, true, false);
        table->HandleKeyDown(c.character, c.keyCode, nullptr);
        EXPECT_EQ(selected(table), c.after);
        delete table;
    }
}

TEST_F(Tables, ScrollingToTheSelectionAndShrinking)
{
    CTable* table = makeTable(40, 1);
    // The scroll goes no further than it takes to bring the nearest selected row into the view of
    // 100. From 0, row 10 ends at 220, so the position becomes 120; from 300, row 2 begins at 40,
    // so it becomes 40. Rows 6 and 7, at 120 to 160, already lie between 100 and 200.
    struct Case {
        const char* name;
        std::int32_t from;
        Rect rows;
        std::int32_t to;
    } const cases[] = {
        {"rows below the view come up to the bottom edge", 0, {10, 0, 13, 1}, 120},
        {"rows above the view come down to the top edge", 300, {0, 0, 3, 1}, 40},
        {"rows in view do not scroll", 100, {6, 0, 8, 1}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongPoint start{c.from, 0};
        table->ScrollTo(&start, false);
        table->SelectRect(&c.rows, false, false);
        table->ScrollToSelection();
        LongPoint now;
        table->GetAbsolutePosition(&now);
        EXPECT_EQ(now.v, c.to);
    }

    // Added after row 39, the last, these make 60 rows with a height of 1200, which leaves room to
    // scroll to 900.
    table->InsertRows(20, 39);
    LongPoint deep{900, 0};
    table->ScrollTo(&deep, false);
    // Leaves 25 rows of 20, so the position of 900 lies past the cells and has to come back to
    // their end.
    table->DeleteRows(35, 25);
    LongPoint now;
    table->GetAbsolutePosition(&now);
    EXPECT_EQ(now.v, 500) << "the cells now end at 500";
    LongRect frame;
    table->GetFrame(&frame);
    EXPECT_EQ(frame.top, 500) << "the frame moves with the position";
}

TEST_F(Tables, TargetBorderReplacesTheScrollPanesOwn)
{
    auto* scroller = new CScrollPane(root, nullptr, 216, 116, 0, 0, kSizeFixed, kSizeFixed, false, true, false);
    auto* own = new CPaneBorder(1);
    scroller->SetBorder(own);
    // The table sits inside the scroll pane, and it is the pane's border, not one of the table's
    // own, that changes when the table becomes the target.
    auto* table = new CTable(scroller, &supervisor, 200, 100, 0, 0, kSizeElastic, kSizeElastic);
    scroller->SetPanorama(table);
    table->SetDefaultCellSize(60, 25);
    SInt16 stepH, stepV;
    scroller->GetSteps(&stepH, &stepV);
    EXPECT_EQ(stepV, 25) << "the scroll pane steps by a default row";

    table->SetShowsTargetBorder(true);
    ASSERT_TRUE(table->BecomeTarget(true));
    // The cast gives null for any other kind of border, so the next line also proves that the
    // pane's plain border was replaced.
    auto* border = dynamic_cast<CTableBorder*>(scroller->GetBorder());
    ASSERT_NE(border, nullptr);
    SInt16 w, h;
    border->GetPenSize(&w, &h);
    EXPECT_EQ(w, 2);
    ASSERT_TRUE(table->BecomeTarget(false));
    // Compares addresses: the very same object has to return, so it must stay alive while the
    // target border stands in for it.
    EXPECT_EQ(scroller->GetBorder(), own) << "its own border comes back";
}

TEST_F(Tables, ArrayPanesFollowTheirArray)
{
    auto* pane = new CArrayPane;
    pane->InitArrayPane(root, &supervisor, 120, 100, 0, 0, kSizeFixed, kSizeFixed);
    auto* array = new CArray(sizeof(long), 2);
    for (long i = 0; i < 3; ++i)
        array->AppendItem(&i);
    // The array already has its three items, so the rows must be made when it is attached. True
    // hands the array over to the pane, and the test does not delete it.
    pane->SetArray(array, true);
    EXPECT_EQ(pane->GetRowCount(), 3);

    // Items are counted from 1, rows from 0. The counts run 3, 4, 11, 5, 5 over the steps; the
    // storage is set up for 2 items at first, so the appends have to make it grow.
    struct Step {
        const char* name;
        void (*change)(CArray*);
        long rows;
    } const steps[] = {
        {"an item at the top", [](CArray* a) { long v = 9; a->InsertAt(&v, 1); }, 4},
        {"appending across storage growth", [](CArray* a) { for (long v = 0; v < 7; ++v) a->AppendItem(&v); }, 11},
        {"removing across storage shrinking", [](CArray* a) { for (int i = 0; i < 6; ++i) a->RemoveAt(1); }, 5},
        {"moving an item", [](CArray* a) { a->MoveItem(1, 4); }, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(array);
        EXPECT_EQ(pane->GetRowCount(), s.rows);
        EXPECT_EQ(pane->GetRowCount(), array->GetCount());
    }

    // A rectangle of changes for each side: the right edge moves by 30, which takes the width from
    // 120 to 150.
    Rect grow{0, 0, 0, 30};
    pane->ResizeByDelta(&grow, false);
    EXPECT_EQ(pane->GetColumnWidth(0), 150) << "the one column follows the pane's width";

    auto* borrowed = new CArray(sizeof(long), 4);
    // False leaves the ownership with the test, which is why it can delete the array below. It is
    // empty, so the five rows of the former array must go.
    pane->SetArray(borrowed, false);
    EXPECT_EQ(pane->GetRowCount(), 0);
    // Deleted while the pane still refers to it: the pane has to learn of this from the array,
    // since nobody calls SetArray again.
    delete borrowed;
    EXPECT_EQ(pane->GetArray(), nullptr) << "a destroyed array is forgotten, not kept by address";
}

}  // namespace
