/*
 * Turns a pane's pixels into cells of a large grid and back, and draws, scrolls, hit-tests and
 * prints from the window of cells in view. The methods share the first visible cell, the last one
 * that CalcVisibleCells derives from it, and flag bits such as the partial last row and column. On
 * an axis with a bound control, scroll requests go to its ScrollBy; ScrollCells is the step that
 * shifts this pane's pixels and window. Drawing descends from Draw through DrawCellBlock and
 * DrawRowRun to DrawCell, which is empty here. Printing borrows the same window, so
 * PreparePrinting must come before the pages and FinishPrinting after them.
 */
#include "Main/UIExtensions/CScrollingCells.h"

#include "Main/Framework/CPrinter.h"
#include "Main/UIExtensions/CScrollControl32.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstdint>

namespace {

// These are compared with the key code, whereas Enter is recognised by its character, so the key
// handlers need both values.
constexpr std::uint8_t kHomeKey = 115, kPageUpKey = 116, kEndKey = 119, kPageDownKey = 121;
constexpr char kEnterCharacter = 3;

// Leaves room to add a cell's size and still fit 16 bits. A cell 5,000 rows down at 12 pixels
// would lie at 60,000; it is held at 32,000, so its bottom edge is 32,012.
std::int32_t ClampPixel(std::int64_t value) { return std::int32_t(std::clamp<std::int64_t>(value, -32000, 32000)); }
// Saturates instead of wrapping: a jump of 10,000 cells of 8 pixels becomes a shift of 32,767
// pixels, where a plain cast of 80,000 would give 14,464.
SInt16 Clamp16(std::int64_t value) { return SInt16(std::clamp<std::int64_t>(value, -32768, 32767)); }

// While printing, what is drawn stays inside the page's area (top, left and bottom).
void ClipToArea(Rect* rect, const Rect& area)
{
    rect->top = std::max(rect->top, area.top);
    rect->left = std::max(rect->left, area.left);
    rect->bottom = std::min(rect->bottom, area.bottom);
}

} // namespace

CScrollingCells::CScrollingCells(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                 std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing,
                                 std::int32_t vSizing)
    : CPanorama(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing)
{
    SetPrintClipMode(2);
    // Clicks reach DoClickCell with the cell under the mouse.
    SetAcceptsClicks(true);
    flags_ = kAutoScrollHorizontal | kAutoScrollVertical;
    // Without a port the font number and size keep their initial 0 until SetCellFont is called.
    if (GrafPtr port = GetPort())
        SetCellFont(port->txFont, port->txSize);
}

CScrollingCells::~CScrollingCells()
{
    // The controls hold bare pointers to their panes, so the pane takes itself out of both; a
    // control that outlives it would otherwise scroll a destroyed object.
    if (CScrollControl32* control = horizontalControl_)
        control->UnbindCells(this);
    if (CScrollControl32* control = verticalControl_)
        control->UnbindCells(this);
}

void CScrollingCells::GetCellOrigin(std::int32_t* column, std::int32_t* row)
{
    *column = cellBounds_.left;
    *row = cellBounds_.top;
}

// With kEndKeepsLeftColumn the end is the bottom-left cell, so the End key runs down to the last
// row but shows the left column.
void CScrollingCells::GetEndCell(std::int32_t* column, std::int32_t* row)
{
    *column = (flags_ & kEndKeepsLeftColumn) ? cellBounds_.left : cellBounds_.right;
    *row = cellBounds_.bottom;
}

void CScrollingCells::ScrollHome(bool redraw)
{
    LongPoint origin;
    GetCellOrigin(&origin.h, &origin.v);
    // The position is set rather than scrolled to, so no pixels are shifted and the whole frame
    // has to be erased and drawn again. With redraw false the caller has to see to that.
    SetCellPosition(origin);
    if (redraw) {
        Prepare();
        Rect frame;
        LongRectToQDRect(&frame_, &frame);
        EraseRect(&frame);
        Draw(&frame);
    }
}

void CScrollingCells::SetCellBounds(const LongRect& bounds)
{
    if (horizontalControl_)
        horizontalControl_->SetBoundsAll(bounds.left, bounds.right);
    else
        SetColumnRange(bounds.left, bounds.right);
    if (verticalControl_)
        verticalControl_->SetBoundsAll(bounds.top, bounds.bottom);
    else
        SetRowRange(bounds.top, bounds.bottom);
    AdjustCells();
}

void CScrollingCells::GetCellBounds(LongRect* bounds) { *bounds = cellBounds_; }

void CScrollingCells::AdjustCells()
{
    CalcVisibleCells();
    // Measuring comes first because the control reads its extent, span and position from the lead
    // pane. Other panes skip this, or panes with different frames would overwrite the control's
    // range in turn.
    for (CScrollControl32* control : {horizontalControl_, verticalControl_})
        if (control && control->LeadPane() == this) {
            control->Calibrate();
            control->ComputeValue();
        }
}

void CScrollingCells::SetCellPosition(const LongPoint& position)
{
    if (horizontalControl_)
        horizontalControl_->SetPositionAll(position.h);
    else
        SetFirstColumn(position.h);
    if (verticalControl_)
        verticalControl_->SetPositionAll(position.v);
    else
        SetFirstRow(position.v);
    AdjustCells();
}

void CScrollingCells::GetCellPosition(LongPoint* position) { *position = firstVisible_; }

void CScrollingCells::SetCellFont(SInt16 fontNumber, SInt16 fontSize)
{
    fontNumber_ = fontNumber;
    fontSize_ = fontSize;
}

// SetCellWidth and SetCellHeight change this pane alone; calling them directly on a bound axis
// would leave the group's other panes at the old size.
void CScrollingCells::SetCellSize(SInt16 width, SInt16 height)
{
    if (horizontalControl_)
        horizontalControl_->SetCellSizeAll(width);
    else
        SetCellWidth(width);
    if (verticalControl_)
        verticalControl_->SetCellSizeAll(height);
    else
        SetCellHeight(height);
}

void CScrollingCells::SetCellWidth(SInt16 width)
{
    cellWidth_ = width;
    AdjustCells();
}

void CScrollingCells::SetCellHeight(SInt16 height)
{
    cellHeight_ = height;
    AdjustCells();
}

void CScrollingCells::GetCellSize(SInt16* width, SInt16* height)
{
    *width = cellWidth_;
    *height = cellHeight_;
}

void CScrollingCells::RefreshScrollGroups()
{
    for (CScrollControl32* control : {horizontalControl_, verticalControl_})
        if (control)
            control->RefreshAll();
}

// The rectangle is filled in even when the answer is false; DrawCellBlock and RedrawCellRange rely
// on that and ignore the result. With first row 10 and height 14, row 12 gets top 28 and bottom
// 42.
bool CScrollingCells::GetCellRect(const LongPoint& cell, bool excludePartial, Rect* rect)
{
    const std::int32_t top = ClampPixel(std::int64_t(cell.v - firstVisible_.v) * cellHeight_);
    const std::int32_t left = ClampPixel(std::int64_t(cell.h - firstVisible_.h) * cellWidth_);
    *rect = Rect{SInt16(top), SInt16(left), SInt16(top + cellHeight_), SInt16(left + cellWidth_)};
    bool visible = cell.v >= firstVisible_.v && cell.v <= lastVisibleRow_ && cell.h >= firstVisible_.h &&
                   cell.h <= lastVisibleColumn_;
    // A cell cut off by the frame's edge then counts as not visible, though its rectangle keeps
    // the full cell size.
    if (visible && excludePartial) {
        if (cell.h == lastVisibleColumn_ && (flags_ & kLastColumnPartial))
            visible = false;
        if (cell.v == lastVisibleRow_ && (flags_ & kLastRowPartial))
            visible = false;
    }
    return visible;
}

// A coordinate whose cell size is 0 is left as the caller passed it, so callers must initialise
// the cell. The result is not limited to the window or the bounds. Division truncates toward zero:
// with height 14, a point at -5 still gives the first visible row.
void CScrollingCells::PointToCell(const LongPoint& framePoint, LongPoint* cell)
{
    if (cellHeight_ != 0)
        cell->v = framePoint.v / cellHeight_ + firstVisible_.v;
    if (cellWidth_ != 0)
        cell->h = framePoint.h / cellWidth_ + firstVisible_.h;
}

void CScrollingCells::PointToVisibleCell(const LongPoint& framePoint, bool excludePartial, LongPoint* cell)
{
    cell->v = cellHeight_ != 0 ? framePoint.v / cellHeight_ + firstVisible_.v : 0;
    cell->h = cellWidth_ != 0 ? framePoint.h / cellWidth_ + firstVisible_.h : 0;
    // A point past the window is pulled back to its last row: with row 20 last and partial the
    // result is 19 when partial cells are excluded, otherwise 20.
    if (cell->v > lastVisibleRow_)
        cell->v = lastVisibleRow_ - ((excludePartial && (flags_ & kLastRowPartial)) ? 1 : 0);
    if (cell->h > lastVisibleColumn_)
        cell->h = lastVisibleColumn_ - ((excludePartial && (flags_ & kLastColumnPartial)) ? 1 : 0);
    // Raising to the first cell comes last, so a window of a single partial row yields that row
    // and not the one before it.
    cell->v = std::max(cell->v, firstVisible_.v);
    cell->h = std::max(cell->h, firstVisible_.h);
}

void CScrollingCells::RedrawCell(const LongPoint& cell)
{
    Rect rect;
    if (!GetCellRect(cell, false, &rect))
        return;
    Prepare();
    EraseRect(&rect);
    DrawCell(cell, rect);
}

void CScrollingCells::RedrawCellRange(std::int32_t row1, std::int32_t column1, std::int32_t row2,
                                      std::int32_t column2)
{
    // The corners may come in any order; the range is cut to the window, and one wholly outside it
    // ends with top past bottom or left past right and draws nothing.
    std::int32_t top = std::max(std::min(row1, row2), firstVisible_.v);
    std::int32_t bottom = std::min(std::max(row1, row2), lastVisibleRow_);
    std::int32_t left = std::max(std::min(column1, column2), firstVisible_.h);
    std::int32_t right = std::min(std::max(column1, column2), lastVisibleColumn_);
    if (top > bottom || left > right)
        return;
    Prepare();
    Rect frame;
    LongRectToQDRect(&frame_, &frame);
    for (std::int32_t row = top; row <= bottom; ++row) {
        // A single column goes through RedrawCell; wider ranges are erased as one strip and handed
        // to DrawRowRun, which a subclass can override to draw a row in one piece.
        if (left == right) {
            RedrawCell(LongPoint{row, left});
            continue;
        }
        Rect first, last;
        GetCellRect(LongPoint{row, left}, false, &first);
        GetCellRect(LongPoint{row, right}, false, &last);
        Rect rowRect{first.top, first.left, first.bottom, last.right};
        Rect inside;
        if (!SectRect(&rowRect, &frame, &inside))
            continue;
        // The sides stay trimmed to the frame, but the full cell height is restored, so a row cut
        // off at the frame's edge is drawn with the same height as the others.
        inside.top = first.top;
        inside.bottom = first.bottom;
        EraseRect(&inside);
        // A rectangle's right edge lies one past its last pixel. With cells 8 wide, a strip ending
        // at 80 has its last pixel at 79, cell offset 9; using 80 would add a tenth offset and
        // draw one column too many.
        LongPoint runFirst{first.top, inside.left}, runLast{first.top, SInt16(inside.right - 1)};
        // The same point serves as input and output. This works because PointToCell reads each
        // coordinate before writing it and derives neither from the other; an override must keep
        // to that.
        PointToCell(runFirst, &runFirst);
        PointToCell(runLast, &runLast);
        DrawRowRun(runFirst, runLast, inside);
    }
}

void CScrollingCells::RedrawCellsBetween(const LongPoint& cell1, const LongPoint& cell2)
{
    RedrawCellRange(cell1.v, cell1.h, cell2.v, cell2.h);
}

void CScrollingCells::EraseCell(const LongPoint& cell)
{
    Rect rect;
    if (!GetCellRect(cell, false, &rect))
        return;
    Prepare();
    EraseRect(&rect);
}

void CScrollingCells::DrawCell(const LongPoint&, const Rect&) {}

void CScrollingCells::DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    // The row comes from first alone, and columns outside the window are skipped.
    for (std::int32_t column = first.h; column <= last.h; ++column) {
        const LongPoint cell{first.v, column};
        Rect rect;
        if (!GetCellRect(cell, false, &rect))
            continue;
        if (IsPrinting())
            ClipToArea(&rect, area);
        DrawCell(cell, rect);
    }
}

void CScrollingCells::DrawCellBlock(const LongPoint& first, const LongPoint& last, const Rect& area)
{
    for (std::int32_t row = first.v; row <= last.v; ++row) {
        Rect firstRect, lastRect;
        GetCellRect(LongPoint{row, first.h}, false, &firstRect);
        GetCellRect(LongPoint{row, last.h}, false, &lastRect);
        Rect rowRect;
        UnionRect(&firstRect, &lastRect, &rowRect);
        if (IsPrinting())
            ClipToArea(&rowRect, area);
        // While printing, this already clipped rectangle becomes the area that DrawRowRun clips
        // its cells to, which is how the page's limits reach DrawCell.
        DrawRowRun(LongPoint{row, first.h}, LongPoint{row, last.h}, rowRect);
    }
}

void CScrollingCells::DoClickCell(std::int32_t, std::int32_t, Point, EventModifiers, UInt32) {}

void CScrollingCells::DoNavigationKey(char character, std::uint8_t keyCode, EventRecord*)
{
    if (character == kEnterCharacter) {
        DoEnterKey();
        return;
    }
    SInt16 spanColumns = 0, spanRows = 0;
    GetFrameSpan(&spanColumns, &spanRows);
    // Starting from the current position lets the page keys change the row and keep the column.
    LongPoint target = firstVisible_;
    switch (keyCode) {
    case kHomeKey: GetCellOrigin(&target.h, &target.v); break;
    case kPageUpKey: target.v -= spanRows; break;
    case kEndKey: GetEndCell(&target.h, &target.v); break;
    // The span counts whole rows, so a cut-off row becomes the first row of the next page: with
    // row 100 first and 20 whole rows, Page Down goes to 120. The target may pass the bounds here;
    // the control keeps its value within its range.
    case kPageDownKey: target.v += spanRows; break;
    default: return;
    }
    ScrollToCell(target, true);
}

void CScrollingCells::ScrollCells(std::int32_t columnDelta, std::int32_t rowDelta, bool redraw)
{
    const SInt16 dh = Clamp16(std::int64_t(columnDelta) * cellWidth_);
    const SInt16 dv = Clamp16(std::int64_t(rowDelta) * cellHeight_);
    RgnHandle uncovered = nullptr;
    if (redraw) {
        Prepare();
        Rect frame;
        LongRectToQDRect(&frame_, &frame);
        uncovered = NewRgn();
        // The picture moves against the scroll: 3 rows down at 12 pixels shifts it up by 36 and
        // leaves a 36-pixel strip at the bottom in the uncovered region.
        ScrollRect(&frame, SInt16(-dh), SInt16(-dv), uncovered);
    }
    // First and last move by the same delta, so a window that stays inside the bounds needs no new
    // measuring and its partial flags remain right.
    firstVisible_.v += rowDelta;
    firstVisible_.h += columnDelta;
    lastVisibleRow_ += rowDelta;
    lastVisibleColumn_ += columnDelta;
    // The window is measured again when it was outside the bounds, and also when this scroll
    // took it outside: otherwise the last visible row or column would name cells that do not
    // exist and be drawn as such.
    const bool leftBounds = firstVisible_.v < cellBounds_.top || firstVisible_.h < cellBounds_.left ||
                            lastVisibleRow_ > cellBounds_.bottom || lastVisibleColumn_ > cellBounds_.right;
    if (!(flags_ & kWindowInsideBounds) || leftBounds)
        AdjustCells();
    if (uncovered) {
        // Only the strip the scroll uncovered is drawn: the rest moved with the pixels.
        if (!EmptyRgn(uncovered)) {
            Prepare();
            RgnHandle saved = NewRgn();
            GetClip(saved);
            RgnHandle clip = NewRgn();
            // A diagonal scroll uncovers an L shape whose bounding box can be the whole frame.
            // Draw is given the box, and this clip keeps it from touching pixels that were already
            // shifted into place.
            SectRgn(saved, uncovered, clip);
            SetClip(clip);
            Rect exposed = (**uncovered).rgnBBox;
            EraseRect(&exposed);
            Draw(&exposed);
            SetClip(saved);
            DisposeRgn(clip);
            DisposeRgn(saved);
        }
        DisposeRgn(uncovered);
    }
}

void CScrollingCells::ScrollToCell(const LongPoint& target, bool redraw)
{
    if (horizontalControl_)
        horizontalControl_->ScrollBy(target.h - firstVisible_.h, redraw);
    // The row delta is taken after the columns have scrolled, because the horizontal control may
    // itself move the rows to keep a contig's fragments in view. An axis without a control does
    // not move here, unlike in Scroll.
    if (verticalControl_)
        verticalControl_->ScrollBy(target.v - firstVisible_.v, redraw);
}

void CScrollingCells::RevealCell(const LongPoint& cell, bool redraw)
{
    // Gives the smallest move that brings the cell into view. In a window of 10 to 20 with 20
    // partial, cell 7 gives -3, cell 15 gives 0, and cell 25 gives 6, so that 16 to 26 are shown
    // and 25 is whole.
    const auto deltaFor = [](std::int32_t at, std::int32_t first, std::int32_t last, bool partial) {
        if (at < first)
            return at - first;
        if (at < last)
            return 0;
        // The extra step is dropped for a window of one cell, where it would push the wanted cell
        // out of view.
        return at - last + ((partial && first != last) ? 1 : 0);
    };
    const std::int32_t rowDelta =
        deltaFor(cell.v, firstVisible_.v, lastVisibleRow_, (flags_ & kLastRowPartial) != 0);
    const std::int32_t columnDelta =
        deltaFor(cell.h, firstVisible_.h, lastVisibleColumn_, (flags_ & kLastColumnPartial) != 0);
    if (horizontalControl_)
        horizontalControl_->ScrollBy(columnDelta, redraw);
    if (verticalControl_)
        verticalControl_->ScrollBy(rowDelta, redraw);
}

void CScrollingCells::DoEnterKey() {}

bool CScrollingCells::AutoScrollCells(const LongPoint& mouse)
{
    SInt16 spanColumns = 0, spanRows = 0;
    GetFrameSpan(&spanColumns, &spanRows);
    std::int32_t hStep = 0, vStep = 0;
    // Columns remain to the right while the last whole one is short of the bound. With a right
    // bound of 99 and 20 whole columns, first column 79 gives 1 and scrolls; 80 gives 0 and stops.
    if (mouse.h < frame_.left && firstVisible_.h > cellBounds_.left)
        hStep = -1;
    else if (mouse.h > frame_.right && cellBounds_.right - firstVisible_.h - spanColumns + 1 > 0)
        hStep = 1;
    if (mouse.v < frame_.top && firstVisible_.v > cellBounds_.top)
        vStep = -1;
    else if (mouse.v > frame_.bottom && cellBounds_.bottom - firstVisible_.v - spanRows + 1 > 0)
        vStep = 1;
    if (!(flags_ & kAutoScrollHorizontal))
        hStep = 0;
    if (!(flags_ & kAutoScrollVertical))
        vStep = 0;
    if (hStep != 0 && horizontalControl_)
        horizontalControl_->ScrollBy(hStep, true);
    if (vStep != 0 && verticalControl_)
        verticalControl_->ScrollBy(vStep, true);
    return hStep + vStep != 0;
}

void CScrollingCells::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (keyCode == kHomeKey || keyCode == kPageUpKey || keyCode == kEndKey || keyCode == kPageDownKey ||
        character == kEnterCharacter)
        DoNavigationKey(character, keyCode, event);
    else
        CPanorama::HandleKeyDown(character, keyCode, event);
}

// The cell is not checked against the bounds: a click in the empty space past the last row names a
// row that does not exist, so an overriding DoClickCell has to check. A cell size of 0 gives cell
// 0 on that axis.
void CScrollingCells::HandleClick(Point where, EventModifiers modifiers, UInt32 when)
{
    const std::int32_t row = cellHeight_ != 0 ? where.v / cellHeight_ + firstVisible_.v : 0;
    const std::int32_t column = cellWidth_ != 0 ? where.h / cellWidth_ + firstVisible_.h : 0;
    DoClickCell(row, column, where, modifiers, when);
}

bool CScrollingCells::AcceptsMultiClick(Point previous, Point current)
{
    // The zeros matter: PointToCell leaves a coordinate alone when its cell size is 0, and both
    // points must then compare equal on that axis.
    LongPoint a{0, 0}, b{0, 0};
    PointToCell(LongPoint{previous.v, previous.h}, &a);
    PointToCell(LongPoint{current.v, current.h}, &b);
    return a.v == b.v && a.h == b.h;
}

void CScrollingCells::DoMouseWheel(long delta)
{
    // One row per wheel event, whatever its size.
    if (delta == 0 || !verticalControl_)
        return;
    // A positive delta moves toward the first row.
    verticalControl_->ScrollBy(delta > 0 ? -1 : 1, true);
}

void CScrollingCells::AddSubview(CView*) {}

void CScrollingCells::GetPixelExtent(std::int32_t* width, std::int32_t* height)
{
    std::int32_t columns = 0, rows = 0;
    GetExtent(&columns, &rows);
    *width = columns * cellWidth_;
    *height = rows * cellHeight_;
}

void CScrollingCells::GetUnitSize(SInt16* h, SInt16* v)
{
    *h = cellWidth_;
    *v = cellHeight_;
}

void CScrollingCells::Draw(const Rect* area)
{
    if (!area)
        return;
    // A size of 0 counts as 1 here to avoid dividing by zero.
    const std::int32_t height = cellHeight_ != 0 ? cellHeight_ : 1;
    const std::int32_t width = cellWidth_ != 0 ? cellWidth_ : 1;
    LongPoint first{area->top / height + firstVisible_.v, area->left / width + firstVisible_.h};
    LongPoint last{area->bottom / height + firstVisible_.v, area->right / width + firstVisible_.h};
    // With kDrawBeyondLastVisible, an area wholly past the last cell still reaches DrawCellBlock.
    // The default code then draws no cell, as last comes before first, but an overriding subclass
    // gets the call.
    if (!(flags_ & kDrawBeyondLastVisible) && (first.v > lastVisibleRow_ || first.h > lastVisibleColumn_))
        return;
    last.v = std::min(last.v, lastVisibleRow_);
    last.h = std::min(last.h, lastVisibleColumn_);
    DrawCellBlock(first, last, *area);
}

void CScrollingCells::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPanorama::ResizeByDelta(delta, redraw);
    // CalcVisibleCells holds the last row or column in place while this flag is set. It must be
    // cleared again below, or a later measurement, after a plain scroll for instance, would move
    // the first cell to suit the old last one.
    flags_ |= kResizing;
    if (flags_ & kCellWidthFollowsFrame)
        SetCellSize(SInt16(frame_.right - frame_.left), cellHeight_);
    AdjustCells();
    flags_ &= std::uint16_t(~kResizing);
}

// This is the distance between the inclusive bounds: 0 to 99 gives 99. Code that needs the number
// of cells adds 1, as DoPrint does.
void CScrollingCells::GetExtent(std::int32_t* columns, std::int32_t* rows)
{
    if (columns)
        *columns = cellBounds_.right - cellBounds_.left;
    if (rows)
        *rows = cellBounds_.bottom - cellBounds_.top;
}

void CScrollingCells::GetPosition(std::int32_t* column, std::int32_t* row)
{
    if (column)
        *column = firstVisible_.h;
    if (row)
        *row = firstVisible_.v;
}

void CScrollingCells::GetAbsolutePosition(LongPoint* position)
{
    if (position)
        *position = firstVisible_;
}

// Counts whole cells, where CalcVisibleCells adds the cut-off one: a frame 200 pixels high with
// 14-pixel rows has a span of 14 and a window of 15 rows. A cell size of 0 gives a span of 0.
void CScrollingCells::GetFrameSpan(SInt16* columns, SInt16* rows)
{
    if (columns)
        *columns = cellWidth_ != 0 ? SInt16((frame_.right - frame_.left) / cellWidth_) : 0;
    if (rows)
        *rows = cellHeight_ != 0 ? SInt16((frame_.bottom - frame_.top) / cellHeight_) : 0;
}

// A scroll pane or a drag asking the panorama to scroll moves whole cells through the bound
// controls, so the group stays in step; an unbound axis scrolls only this pane.
void CScrollingCells::Scroll(std::int32_t columnDelta, std::int32_t rowDelta, bool redraw)
{
    if (horizontalControl_)
        horizontalControl_->ScrollBy(columnDelta, redraw);
    else if (columnDelta != 0)
        ScrollCells(columnDelta, 0, redraw);
    if (verticalControl_)
        verticalControl_->ScrollBy(rowDelta, redraw);
    else if (rowDelta != 0)
        ScrollCells(0, rowDelta, redraw);
}

void CScrollingCells::ScrollTo(const LongPoint* position, bool redraw)
{
    if (position)
        Scroll(position->h - firstVisible_.h, position->v - firstVisible_.v, redraw);
}

bool CScrollingCells::AutoScroll(const LongPoint* mouse) { return mouse && AutoScrollCells(*mouse); }

void CScrollingCells::PreparePrinting(SInt16* firstPage, SInt16* lastPage)
{
    // Saved before the first page, since PrintPage and DrawOffsetArea overwrite the first visible
    // cell.
    savedFirstVisible_ = firstVisible_;
    CPanorama::PreparePrinting(firstPage, lastPage);
}

namespace {

// The cells of one page along an axis, and the pages that take the axis's cells.
struct PageCells {
    std::int32_t perPage, pages;
};

PageCells CountPageCells(std::int32_t cells, SInt16 cellSize, SInt16 pageSize)
{
    // At least one cell per page, so a cell larger than the page still prints and the division
    // below cannot be by zero.
    const std::int32_t perPage = std::max<std::int32_t>(1, cellSize > 0 ? pageSize / cellSize : pageSize);
    const std::int64_t count = std::max<std::int64_t>(cells, 1);
    // Rounds up: 101 cells at 50 to a page give (101 + 49) / 50 = 3 pages. The cap lets DoPrint
    // pass the count on as 16 bits.
    return PageCells{perPage, std::int32_t(std::min<std::int64_t>((count + perPage - 1) / perPage, 32767))};
}

} // namespace

void CScrollingCells::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    // Counted in pixels, as a plain panorama counts, the pages missed the cells that whole-cell
    // pages push on: a sequence one row longer than eight pages lost its last row.
    if (!printer || pageWidth <= 0 || pageHeight <= 0)
        return;
    // The bounds are inclusive, hence the 1 added to turn their difference into a number of cells.
    const PageCells down = CountPageCells(cellBounds_.bottom - cellBounds_.top + 1, cellHeight_, pageHeight);
    const PageCells across = CountPageCells(cellBounds_.right - cellBounds_.left + 1, cellWidth_, pageWidth);
    printer->SetUniformStrips(SInt16(down.pages), SInt16(across.pages));
    printer->SetAllHStrips(pageWidth);
    printer->SetAllVStrips(pageHeight);
}

void CScrollingCells::PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer)
{
    // Pages run across the grid first, then down.
    const PageCells across = CountPageCells(cellBounds_.right - cellBounds_.left + 1, cellWidth_, pageWidth);
    const std::int32_t pagesAcross = across.pages;
    // Pages are numbered from 1. With 3 pages across, page 5 gives row 1 and column 1, the middle
    // page of the second row; at 50 rows to a page, its first row is 50 past the top bound.
    const std::int32_t pageRow = (page - 1) / pagesAcross;
    const std::int32_t pageColumn = (page - 1) % pagesAcross;
    const std::int32_t rowsPerPage = CountPageCells(cellBounds_.bottom - cellBounds_.top + 1, cellHeight_, pageHeight).perPage;
    const std::int32_t columnsPerPage = across.perPage;
    firstVisible_.v = cellBounds_.top + pageRow * rowsPerPage;
    firstVisible_.h = cellBounds_.left + pageColumn * columnsPerPage;
    // While printing, CalcVisibleCells sizes the window from these two fields instead of the
    // frame, so they have to be set before it runs.
    pageWidth_ = pageWidth;
    pageHeight_ = pageHeight;
    GrafPtr port = nullptr;
    ::GetPort(&port);
    CalcVisibleCells();
    SetPort(port);
    // The page is drawn from the frame's top-left: the cells were placed there above, so the
    // panorama must not scroll again to the printer's pixel strip.
    CPane::PrintPage(page, pageWidth, pageHeight, printer);
}

void CScrollingCells::DrawOffsetArea(std::int32_t hOffset, std::int32_t vOffset, const Rect* area)
{
    if (!area)
        return;
    // Whole cells are skipped and the remainder is dropped: an offset of 100 pixels at width 8
    // starts 12 cells in. The earlier position is not put back here; when printing, FinishPrinting
    // does that.
    firstVisible_.h = cellBounds_.left + (cellWidth_ > 0 ? hOffset / cellWidth_ : 0);
    firstVisible_.v = cellBounds_.top + (cellHeight_ > 0 ? vOffset / cellHeight_ : 0);
    pageWidth_ = SInt16(area->right - area->left + 1);
    pageHeight_ = SInt16(area->bottom - area->top + 1);
    CalcVisibleCells();
    CPane::DrawOffsetArea(hOffset, vOffset, area);
}

void CScrollingCells::FinishPrinting()
{
    // The base class ends printing first, because CalcVisibleCells measures by the page as long as
    // IsPrinting answers true.
    CPane::FinishPrinting();
    firstVisible_ = savedFirstVisible_;
    CalcVisibleCells();
}

void CScrollingCells::CalcVisibleCells()
{
    const std::int32_t height = IsPrinting() ? pageHeight_ : frame_.bottom - frame_.top;
    const std::int32_t width = IsPrinting() ? pageWidth_ : frame_.right - frame_.left;

    // The added row is the one cut off at the bottom: 100 pixels at height 14 show 7 whole rows
    // and part of an eighth. When rows fit exactly, as at 98 pixels, the eighth has no pixels in
    // view and counts as partial too.
    const std::int32_t rowsShown = cellHeight_ > 0 ? height / cellHeight_ + 1 : cellBounds_.bottom - cellBounds_.top;
    // Must run while lastVisibleRow_ still holds the value from before the resize. With row 30
    // last and 8 rows shown, the first becomes 23; it stops at the top bound.
    if ((flags_ & kKeepLastRowOnResize) && (flags_ & kResizing))
        firstVisible_.v = std::max(cellBounds_.top, lastVisibleRow_ - rowsShown + 1);
    lastVisibleRow_ = firstVisible_.v + rowsShown - 1;
    if (std::int64_t(rowsShown) * cellHeight_ > height)
        flags_ |= kLastRowPartial;
    else
        flags_ &= std::uint16_t(~kLastRowPartial);

    const std::int32_t columnsShown =
        cellWidth_ != 0 ? width / cellWidth_ + 1 : cellBounds_.right - cellBounds_.left;
    if ((flags_ & kKeepLastColumnOnResize) && (flags_ & kResizing))
        firstVisible_.h = std::max(cellBounds_.left, lastVisibleColumn_ - columnsShown + 1);
    // A first column past the right bound is pulled back so the window ends on the bound: with
    // right 40 and 11 columns shown, it becomes 30.
    if (firstVisible_.h > cellBounds_.right)
        firstVisible_.h = std::max(cellBounds_.left, cellBounds_.right - columnsShown + 1);
    lastVisibleColumn_ = firstVisible_.h + columnsShown - 1;
    if (std::int64_t(columnsShown) * cellWidth_ > width)
        flags_ |= kLastColumnPartial;
    else
        flags_ &= std::uint16_t(~kLastColumnPartial);

    flags_ |= kWindowInsideBounds;
    if (firstVisible_.v < cellBounds_.top)
        flags_ &= std::uint16_t(~kWindowInsideBounds);
    if (firstVisible_.h < cellBounds_.left)
        flags_ &= std::uint16_t(~kWindowInsideBounds);
    // Cutting the last row also marks the window as not inside the bounds, which makes ScrollCells
    // measure again. With bottom 50, first 45 and 8 rows shown, last is cut from 52 to 50;
    // scrolling up 5 by the delta alone would give 45, where the frame reaches 47.
    if (lastVisibleRow_ > cellBounds_.bottom) {
        lastVisibleRow_ = cellBounds_.bottom;
        flags_ &= std::uint16_t(~kWindowInsideBounds);
    }
    if (lastVisibleColumn_ > cellBounds_.right) {
        lastVisibleColumn_ = cellBounds_.right;
        flags_ &= std::uint16_t(~kWindowInsideBounds);
    }
}

// This and the three setters below change one pane and measure it without calibrating a control.
// SetCellBounds and SetCellPosition do that once, through AdjustCells, when both axes are set.
void CScrollingCells::SetColumnRange(std::int32_t left, std::int32_t right)
{
    cellBounds_.left = left;
    cellBounds_.right = right;
    CalcVisibleCells();
}

void CScrollingCells::SetRowRange(std::int32_t top, std::int32_t bottom)
{
    cellBounds_.top = top;
    cellBounds_.bottom = bottom;
    CalcVisibleCells();
}

void CScrollingCells::SetFirstColumn(std::int32_t column)
{
    firstVisible_.h = column;
    CalcVisibleCells();
}

void CScrollingCells::SetFirstRow(std::int32_t row)
{
    firstVisible_.v = row;
    CalcVisibleCells();
}

bool CScrollingCells::IsCellVisible(const LongPoint& cell)
{
    Rect rect;
    return GetCellRect(cell, false, &rect);
}

void CScrollingCells::ScrollHorizontallyBy(std::int32_t delta)
{
    // The sign is turned round: a delta of 3 moves the window 3 columns toward the left bound.
    // Without a horizontal control nothing happens.
    if (delta != 0 && horizontalControl_)
        horizontalControl_->ScrollBy(-delta, true);
}

void CScrollingCells::SyncColumnsWithDocument()
{
    auto* document = dynamic_cast<CCellDocument*>(GetNextHandler());
    CScrollingCells* main = document ? document->GetMainCellPane() : nullptr;
    if (!main)
        return;
    LongPoint position;
    main->GetCellPosition(&position);
    // Stopping when the columns already match avoids redrawing three panes for nothing.
    if (position.h == firstVisible_.h && main->LastVisibleColumn() == lastVisibleColumn_)
        return;
    // The window is copied without going through a control or CalcVisibleCells, so the last column
    // is the main pane's and not one measured from this frame. The next AdjustCells measures it
    // afresh.
    firstVisible_.h = position.h;
    lastVisibleColumn_ = main->LastVisibleColumn();
    main->InvalidateFrame();
    if (CPane* second = document->GetSecondCellPane())
        second->InvalidateFrame();
    InvalidateFrame();
}
