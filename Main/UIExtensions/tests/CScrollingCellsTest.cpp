// Cell grids in a headless window: visible cells, scrolling past 32,767 rows and columns with the
// cells checked on the recording canvas, the 32-bit scroll control's mapping onto the platform's
// 16-bit scroll bar, and the control driven by real mouse events, keys and the wheel.
#include "Main/UIExtensions/CScrollControl32.h"
#include "Main/UIExtensions/CScrollingCells.h"

#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes "row:column" into each cell, so the canvas tells which cells were drawn.
class LabelCells : public CScrollingCells {
public:
    using CScrollingCells::CScrollingCells;
    void DrawCell(const LongPoint& cell, const Rect& rect) override
    {
        MoveTo(rect.left, rect.bottom);
        const std::string label = std::to_string(cell.v) + ":" + std::to_string(cell.h);
        DrawText(label.data(), 0, SInt16(label.size()));
    }
    void DoClickCell(std::int32_t row, std::int32_t column, Point, EventModifiers, UInt32) override
    {
        clicked = {row, column};
    }
    LongPoint clicked{-1, -1};
};

std::vector<std::string> Labels(const Platform::RecordingCanvas& canvas)
{
    std::vector<std::string> labels = canvas.texts();
    std::sort(labels.begin(), labels.end());
    return labels;
}

class CellGrids : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(&screen);
        Rect bounds{100, 100, 400, 500};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01G"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        root = std::make_unique<WindowRoot>(window);
        // 200 x 100 pixels of 20 x 10 cells: 10 columns and 10 rows fit, 11 of each are counted.
        cells = std::make_unique<LabelCells>(root.get(), nullptr, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
        cells->SetCellSize(20, 10);
    }
    void TearDown() override
    {
        vertical.reset();
        horizontal.reset();
        cells.reset();
        root.reset();
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    void BindControls()
    {
        vertical = std::make_unique<CScrollControl32>(root.get(), nullptr, 1, 100, 200, 0);
        horizontal = std::make_unique<CScrollControl32>(root.get(), nullptr, 0, 200, 0, 100);
        vertical->BindCells(cells.get(), true);
        horizontal->BindCells(cells.get(), true);
    }
    // A press at a window point, routed from the window's root to the view under it.
    void ClickAt(Point windowPoint)
    {
        EventRecord event{};
        event.what = mouseDown;
        event.where = windowPoint;
        root->DispatchClick(&event);
    }
    static void PostMouse(EventKind kind, Point global)
    {
        EventRecord event{};
        event.what = kind;
        event.where = global;
        if (kind == osEvt)
            event.message = mouseMovedMessage << 24;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
    std::unique_ptr<WindowRoot> root;
    std::unique_ptr<LabelCells> cells;
    std::unique_ptr<CScrollControl32> vertical, horizontal;
};

TEST_F(CellGrids, VisibleCellsOfSmallAndPartialGrids)
{
    cells->SetCellBounds(LongRect{0, 0, 0, 0});
    EXPECT_EQ(cells->LastVisibleRow(), 0); // bounds are inclusive: one row, one column
    EXPECT_EQ(cells->LastVisibleColumn(), 0);
    EXPECT_FALSE(cells->GetFlags() & CScrollingCells::kWindowInsideBounds);

    cells->SetCellBounds(LongRect{0, 0, 999, 999});
    EXPECT_EQ(cells->LastVisibleRow(), 10);
    EXPECT_EQ(cells->LastVisibleColumn(), 10);
    EXPECT_TRUE(cells->GetFlags() & CScrollingCells::kLastRowPartial);
    EXPECT_TRUE(cells->GetFlags() & CScrollingCells::kWindowInsideBounds);

    // A frame exactly 3 cells high counts 4 rows and marks the last as partial.
    cells->SetCellSize(20, 33);
    EXPECT_EQ(cells->LastVisibleRow(), 3);
    EXPECT_TRUE(cells->GetFlags() & CScrollingCells::kLastRowPartial);
    cells->SetCellSize(20, 10);

    // A first column beyond the right one is pulled back; rows beyond the bottom stay.
    cells->SetCellBounds(LongRect{0, 0, 50, 50});
    cells->SetCellPosition(LongPoint{60, 70});
    LongPoint position;
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 60);
    EXPECT_EQ(position.h, 40);
    EXPECT_EQ(cells->LastVisibleRow(), 50);
    EXPECT_FALSE(cells->GetFlags() & CScrollingCells::kWindowInsideBounds);
}

// Printing walks the grid page by page, across first: each page starts at the cells the page
// before it could not hold, and the view comes back to where it was. Cell panes printed nothing
// but their first screen before.
TEST_F(CellGrids, PagesPrintTheGridAcrossThenDown)
{
    cells->SetCellBounds(LongRect{0, 0, 99, 19}); // 20 columns of 20 pixels: 400 pixels across
    cells->SetCellPosition(LongPoint{30, 2});
    SInt16 first = 1, last = 99;
    cells->PreparePrinting(&first, &last);
    // Pages of 100 x 50 pixels hold 5 columns and 5 rows: the 20 columns take 4 pages across, and
    // the fifth page starts the next rows (a fifth page across printed no cells, and shifted every
    // later page off the pages the printer counted).
    const struct {
        SInt16 page;
        std::int32_t row, column;
    } pages[] = {{1, 0, 0}, {2, 0, 5}, {4, 0, 15}, {5, 5, 0}, {6, 5, 5}, {13, 15, 0}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        cells->PrintPage(page.page, 100, 50, nullptr);
        LongPoint position;
        cells->GetCellPosition(&position);
        EXPECT_EQ(position.v, page.row);
        EXPECT_EQ(position.h, page.column);
        EXPECT_EQ(cells->LastVisibleRow(), page.row + 5) << "the page's rows, the last one partial";
        EXPECT_EQ(cells->LastVisibleColumn(), std::min(page.column + 5, 19)) << "never past the grid";
    }
    cells->FinishPrinting();
    LongPoint position;
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 30);
    EXPECT_EQ(position.h, 2);
    EXPECT_EQ(cells->LastVisibleRow(), 40) << "the frame's rows again";
}

// A composite page prints a cell pane a strip at a time: the strip an offset past the first cell
// is drawn at the frame's top-left, an area's size of it. Cell panes drew their first screen
// whatever the offset.
TEST_F(CellGrids, AnOffsetAreaDrawsTheCellsPastTheOffset)
{
    cells->SetCellBounds(LongRect{0, 0, 99, 19});
    // 60 pixels across and 20 down: three columns and two rows in; 39 x 19 pixels, within two
    // cells each way (an area's bottom and right edges reach into the cells they touch).
    const Rect area{0, 0, 19, 39};
    screen.clear();
    cells->Prepare();  // the caller draws into the pane's prepared port
    cells->DrawOffsetArea(60, 20, &area);
    LongPoint position;
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 2);
    EXPECT_EQ(position.h, 3);
    EXPECT_EQ(Labels(screen), (std::vector<std::string>{"2:3", "2:4", "3:3", "3:4"}));
}

TEST_F(CellGrids, CellGeometry)
{
    cells->SetCellBounds(LongRect{0, 0, 100000, 100000});
    cells->SetCellPosition(LongPoint{50000, 40000});
    Rect rect;
    EXPECT_TRUE(cells->GetCellRect(LongPoint{50001, 40002}, false, &rect));
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.bottom, 20);
    EXPECT_EQ(rect.right, 60);
    EXPECT_FALSE(cells->GetCellRect(LongPoint{99999, 40000}, false, &rect));
    EXPECT_EQ(rect.top, 32000); // far cells are clamped, not wrapped
    EXPECT_FALSE(cells->GetCellRect(LongPoint{0, 0}, false, &rect));
    EXPECT_EQ(rect.top, -32000);
    EXPECT_EQ(rect.left, -32000);
    // The partial last row counts only without exclusion.
    EXPECT_TRUE(cells->GetCellRect(LongPoint{50010, 40000}, false, &rect));
    EXPECT_FALSE(cells->GetCellRect(LongPoint{50010, 40000}, true, &rect));

    LongPoint cell{7, 7};
    cells->PointToCell(LongPoint{25, 45}, &cell);
    EXPECT_EQ(cell.v, 50002);
    EXPECT_EQ(cell.h, 40002);
    cells->PointToVisibleCell(LongPoint{500, -30}, true, &cell);
    EXPECT_EQ(cell.v, 50009);
    EXPECT_EQ(cell.h, 40000);

    cells->SetCellSize(20, 0);
    cell = LongPoint{7, 7};
    cells->PointToCell(LongPoint{25, 45}, &cell);
    EXPECT_EQ(cell.v, 7); // a zero height leaves the row alone
    ClickAt(Point{25, 45});
    EXPECT_EQ(cells->clicked.v, 0);
    EXPECT_EQ(cells->clicked.h, 40002);
}

TEST_F(CellGrids, ScrollingPastTheSixteenBitRangeDrawsOnlyExposedCells)
{
    BindControls();
    cells->SetCellBounds(LongRect{0, 0, 999999, 99999});
    EXPECT_EQ(vertical->Maximum(), 999999 - 10 + 1);
    EXPECT_GT(vertical->Scale(), 1.0);
    EXPECT_EQ(GetControlMaximum(vertical->Control()), 32767);

    vertical->ScrollBy(700000, false);
    horizontal->ScrollBy(40000, false);
    LongPoint position;
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 700000);
    EXPECT_EQ(position.h, 40000);
    EXPECT_EQ(GetControlValue(vertical->Control()), SInt16(700000 / vertical->Scale()));
    EXPECT_EQ(GetControlValue(horizontal->Control()), SInt16(40000 / horizontal->Scale()));

    const Rect frame{0, 0, 100, 200};
    screen.clear();
    cells->DrawNow(&frame);
    const std::vector<std::string> all = Labels(screen);
    // The frame holds exactly 10 x 10 cells; the counted 11th row and column lie outside it and
    // are clipped away.
    ASSERT_EQ(all.size(), 10u * 10u);
    EXPECT_TRUE(std::count(all.begin(), all.end(), "700000:40000"));
    EXPECT_TRUE(std::count(all.begin(), all.end(), "700009:40009"));

    // One row down: only the new bottom row (and the partial one it uncovers) is drawn again.
    screen.clear();
    vertical->ScrollBy(1, true);
    std::vector<std::string> exposed = Labels(screen);
    ASSERT_FALSE(exposed.empty());
    for (const std::string& label : exposed)
        EXPECT_TRUE(label.rfind("700010:", 0) == 0 || label.rfind("700011:", 0) == 0) << label;
    EXPECT_TRUE(std::count(exposed.begin(), exposed.end(), "700010:40005"));

    // One column right: only the right column.
    screen.clear();
    horizontal->ScrollBy(1, true);
    exposed = Labels(screen);
    ASSERT_FALSE(exposed.empty());
    for (const std::string& label : exposed) {
        const std::string column = label.substr(label.find(':') + 1);
        EXPECT_TRUE(column == "40010" || column == "40011") << label;
    }

    // The end of the grid: the maximum is reached exactly and not passed, and the last visible
    // row is the grid's last, not one beyond it.
    vertical->ScrollBy(5000000, false);
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, vertical->Maximum());
    EXPECT_EQ(cells->LastVisibleRow(), 999999);
    EXPECT_EQ(GetControlValue(vertical->Control()), 32767);
}

TEST_F(CellGrids, SixteenBitMappingAtItsEdges)
{
    BindControls();
    // Columns: extent - span + 1 = range. 10 columns fit in the frame.
    const struct {
        std::int32_t right;
        std::int32_t platformMaximum;
        bool scaled;
    } cases[] = {{32776, 32767, false}, {32777, 32767, true}, {5, 0, false}};
    for (const auto& c : cases) {
        cells->SetCellBounds(LongRect{0, 0, 100, c.right});
        EXPECT_EQ(GetControlMaximum(horizontal->Control()), c.platformMaximum) << c.right;
        EXPECT_EQ(horizontal->Scale() > 1.0, c.scaled) << c.right;
    }
    // Range 0 or less: everything 0.
    EXPECT_EQ(GetControlValue(horizontal->Control()), 0);
    EXPECT_EQ(horizontal->ViewSize(), 0);
    EXPECT_EQ(horizontal->GetValue(), 0);
}

TEST_F(CellGrids, ClampingAndLeadPanes)
{
    BindControls();
    cells->SetCellBounds(LongRect{0, 0, 200, 100});
    std::int32_t delta = 500;
    vertical->ClampDelta(&delta);
    EXPECT_EQ(delta, vertical->Maximum());
    delta = -5;
    vertical->ClampDelta(&delta);
    EXPECT_EQ(delta, 0);
    screen.clear();
    vertical->ScrollBy(-3, true); // nothing to scroll: nothing drawn
    EXPECT_TRUE(screen.texts().empty());

    LabelCells second(root.get(), nullptr, 200, 50, 0, 120, kSizeFixed, kSizeFixed);
    second.SetCellSize(20, 10);
    vertical->BindCells(&second, false);
    EXPECT_EQ(vertical->LeadPane(), cells.get());
    vertical->ScrollBy(7, false);
    LongPoint a, b;
    cells->GetCellPosition(&a);
    second.GetCellPosition(&b);
    EXPECT_EQ(a.v, 7);
    EXPECT_EQ(b.v, 7);
    vertical->BindCells(&second, true);
    EXPECT_EQ(vertical->LeadPane(), &second);
    vertical.reset(); // unbinds, so the panes do not keep a dead control
    EXPECT_EQ(cells->GetVerticalControl(), nullptr);
    EXPECT_EQ(second.GetVerticalControl(), nullptr);
}

TEST_F(CellGrids, ArrowsPagesAndTheThumbByMouse)
{
    BindControls();
    cells->SetCellBounds(LongRect{0, 0, 999999, 99});
    LongPoint position;
    // A click in the down arrow (bottom of the bar), released at once: one row.
    PostMouse(mouseUp, Point{100 + 95, 100 + 208});
    ClickAt(Point{95, 208});
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 1);

    // A page click below the thumb: a frame's span of rows, and ten ticks of waiting.
    const UInt32 before = TickCount();
    PostMouse(mouseUp, Point{100 + 80, 100 + 208});
    ClickAt(Point{80, 208});
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 11);
    EXPECT_GE(TickCount() - before, 10u);

    // The thumb: find it, drag it down 30 pixels.
    Point thumb{0, 208};
    for (SInt16 v = 0; v < 100; ++v)
        if (TestControl(vertical->Control(), Point{v, 208}) == kControlIndicatorPart) {
            thumb.v = v;
            break;
        }
    ASSERT_GT(thumb.v, 0);
    const std::int32_t expected = vertical->ThumbPositionFor(11, 30);
    EXPECT_GT(expected, 11);
    EXPECT_LE(vertical->ThumbPositionFor(11, -1), 11); // backwards rounds toward the start
    PostMouse(osEvt, Point{SInt16(100 + thumb.v + 30), 100 + 208});
    PostMouse(mouseUp, Point{SInt16(100 + thumb.v + 30), 100 + 208});
    ClickAt(thumb);
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, expected);
}

TEST_F(CellGrids, NavigationKeysAndTheWheel)
{
    BindControls();
    cells->SetCellBounds(LongRect{0, 0, 99999, 99});
    LongPoint position;
    cells->HandleKeyDown(0, 121, nullptr); // page down
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 10);
    cells->HandleKeyDown(0, 116, nullptr); // page up
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 0);
    cells->HandleKeyDown(0, 119, nullptr); // end
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, vertical->Maximum());
    EXPECT_EQ(position.h, horizontal->Maximum());
    cells->HandleKeyDown(3, 76, nullptr); // Enter does not move
    LongPoint after;
    cells->GetCellPosition(&after);
    EXPECT_EQ(after.v, position.v);
    cells->HandleKeyDown(0, 115, nullptr); // home
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 0);
    EXPECT_EQ(position.h, 0);

    cells->DoMouseWheel(-120);
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 1);
    cells->DoMouseWheel(-1);
    cells->DoMouseWheel(0);
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 2);
    cells->DoMouseWheel(480);
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 1);

    cells->RevealCell(LongPoint{500, 50}, false);
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 500 - 10 + 1);
    EXPECT_TRUE(cells->IsCellVisible(LongPoint{500, 50}));
}

TEST_F(CellGrids, ControlsAttachToTheEnclosureEdges)
{
    // The window's content is 400 x 300: a vertical bar hugs the right edge from one pixel above
    // the top, 2 pixels longer than the height, or 13 shorter when a size box takes the corner.
    const struct {
        const char* name;
        std::int32_t orientation;
        bool sizeBox;
        Rect expected;
    } cases[] = {
        {"vertical", 1, false, Rect{-1, 385, 301, 401}},
        {"vertical beside a size box", 1, true, Rect{-1, 385, 286, 401}},
        {"horizontal", 0, false, Rect{285, -1, 301, 401}},
        {"horizontal beside a size box", 0, true, Rect{285, -1, 301, 386}},
    };
    for (const auto& c : cases) {
        CScrollControl32 bar(root.get(), nullptr, c.orientation, 50, 10, 10);
        bar.AttachToEnclosureEdge(c.sizeBox);
        Rect bounds{};
        GetControlBounds(bar.Control(), &bounds);
        EXPECT_EQ(bounds.top, c.expected.top) << c.name;
        EXPECT_EQ(bounds.left, c.expected.left) << c.name;
        EXPECT_EQ(bounds.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(bounds.right, c.expected.right) << c.name;
    }
}

TEST_F(CellGrids, AScrollPaneMovesACellPaneByWholeCellsAndTellsItsListeners)
{
    // The cells sit in a binding scroll pane as its panorama: the pane's arrows and pages scroll
    // cells (not pixels), the cells' own frame stays where it is, and listeners hear each delta.
    CScrollBindingPane scroller(root.get(), nullptr, 216, 116, 0, 150, kSizeFixed, kSizeFixed, false, true, false);
    LabelCells grid(&scroller, nullptr, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
    grid.SetCellSize(20, 10);
    grid.SetCellBounds(LongRect{0, 0, 500, 9});
    std::vector<LongPoint> scrolled, calibrated;
    scroller.OnScrolled([&](const LongPoint& delta) { scrolled.push_back(delta); });
    scroller.OnCalibrated([&](const LongPoint& position) { calibrated.push_back(position); });
    scroller.SetPanorama(&grid);
    ASSERT_FALSE(calibrated.empty());
    EXPECT_EQ(calibrated.back().v, 0);

    LongRect frameBefore;
    grid.GetFrame(&frameBefore);
    scroller.DoVerticalPart(kControlDownButtonPart);
    scroller.DoVerticalPart(kControlPageDownPart);
    LongPoint position;
    grid.GetCellPosition(&position);
    EXPECT_EQ(position.v, 1 + 10 - 1); // one arrow step, then a page less the overlap of one
    ASSERT_EQ(scrolled.size(), 2u);
    EXPECT_EQ(scrolled[0].v, 1);
    EXPECT_EQ(scrolled[1].v, 9);
    EXPECT_EQ(scrolled[1].h, 0);
    EXPECT_EQ(calibrated.back().v, 10);
    EXPECT_EQ(GetControlValue(scroller.GetVerticalBar()->GetMacControl()), 10);
    LongRect frameAfter;
    grid.GetFrame(&frameAfter);
    EXPECT_EQ(frameAfter.top, frameBefore.top);
}

} // namespace

namespace {

// A pane that shows a contig: row i holds a fragment over the columns [start, end) of its span.
class ContigRows : public LabelCells {
public:
    using LabelCells::LabelCells;
    std::int32_t ContigRowCount() override { return std::int32_t(spans.size()); }
    bool ContigRowSpan(std::int32_t row, std::int32_t* start, std::int32_t* end) override
    {
        if (row < 1 || row > std::int32_t(spans.size()) || spans[std::size_t(row - 1)].first < 0)
            return false;
        *start = spans[std::size_t(row - 1)].first;
        *end = spans[std::size_t(row - 1)].second;
        return true;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
};

} // namespace

// Paging a contig's rows sideways: rows whose fragments scrolled out of sight give way to the
// rows whose fragments came into view, and come back when the view returns.
TEST_F(CellGrids, HorizontalPagingKeepsAContigsRowsInView)
{
    // 10 columns and 10 rows in view; rows 1-3 hold fragments over columns 0-7, rows 4-15 over
    // 20-39, row 9 none.
    auto rows = std::make_unique<ContigRows>(root.get(), nullptr, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
    rows->SetCellSize(20, 10);
    rows->spans.assign(3, {0, 8});
    rows->spans.resize(15, {20, 40});
    rows->spans[8] = {-1, -1};
    rows->SetCellBounds(LongRect{1, 0, 15, 99});
    vertical = std::make_unique<CScrollControl32>(root.get(), nullptr, 1, 100, 200, 0);
    horizontal = std::make_unique<CScrollControl32>(root.get(), nullptr, 0, 200, 0, 100);
    vertical->BindCells(rows.get(), true);
    horizontal->BindCells(rows.get(), true);
    rows->ScrollToCell(LongPoint{1, 0}, false);

    struct Step {
        const char* name;
        ControlPartCode part;
        std::int32_t column, row;
    };
    const Step steps[] = {
        {"a page right: the three rows that ended left of it make way", kControlPageDownPart, 10, 4},
        {"a page left: they come back", kControlPageUpPart, 0, 1},
        {"an arrow right inside the first fragments moves no row", kControlDownButtonPart, 1, 1},
    };
    for (const Step& step : steps) {
        horizontal->DoScrollPart(step.part);
        LongPoint position;
        rows->GetCellPosition(&position);
        EXPECT_EQ(position.h, step.column) << step.name;
        EXPECT_EQ(position.v, step.row) << step.name;
    }

    // A pane that shows no contig keeps its rows whatever the columns do.
    BindControls();
    cells->SetCellBounds(LongRect{1, 0, 15, 99});
    cells->ScrollToCell(LongPoint{1, 0}, false);
    horizontal->DoScrollPart(kControlPageDownPart);
    LongPoint position;
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.h, 10);
    EXPECT_EQ(position.v, 1);
    horizontal.reset();
    vertical.reset();
}

// Panes and their controls go in either order: a window deletes its views in the order they were
// made, so panes made before their bars go first, and the bars must not read them afterwards.
TEST_F(CellGrids, PanesMadeBeforeTheirBarsCanGoFirst)
{
    // One pane goes while the bars stay: the bars drop it and keep scrolling the others.
    BindControls();
    cells->SetCellBounds(LongRect{0, 0, 200, 100});
    auto second = std::make_unique<LabelCells>(root.get(), nullptr, 200, 50, 0, 120, kSizeFixed, kSizeFixed);
    second->SetCellSize(20, 10);
    vertical->BindCells(second.get(), true);
    horizontal->BindCells(second.get(), false);
    ASSERT_EQ(vertical->LeadPane(), second.get());
    second.reset();
    EXPECT_EQ(vertical->LeadPane(), cells.get()) << "the first pane still bound leads";
    EXPECT_EQ(horizontal->LeadPane(), cells.get());
    vertical->Calibrate();
    vertical->ScrollBy(3, true);
    horizontal->ScrollBy(2, true);
    LongPoint position;
    cells->GetCellPosition(&position);
    EXPECT_EQ(position.v, 3);
    EXPECT_EQ(position.h, 2);
    cells.reset();
    EXPECT_EQ(vertical->LeadPane(), nullptr);
    vertical->ScrollBy(1, true); // nothing bound: nothing moves, nothing is read
    vertical.reset();
    horizontal.reset();

    // A whole window made panes first, then bars, deleted by its root in that order.
    auto* view = new WindowRoot(window);
    auto* rows = new LabelCells(view, nullptr, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
    auto* strip = new LabelCells(view, nullptr, 200, 20, 0, 110, kSizeFixed, kSizeFixed);
    auto* down = new CScrollControl32(view, nullptr, 1, 100, 200, 0);
    auto* across = new CScrollControl32(view, nullptr, 0, 200, 0, 130);
    down->BindCells(rows, true);
    across->BindCells(rows, true);
    across->BindCells(strip, false);
    EXPECT_EQ(rows->GetHorizontalControl(), across);
    EXPECT_EQ(strip->GetHorizontalControl(), across);
    delete view; // ASan reports a read of a freed pane here when the panes do not leave their bars
}
