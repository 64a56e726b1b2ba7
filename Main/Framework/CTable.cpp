/*
 * Shows a scrolling grid of cells and keeps its selection as a region measured in cells, one unit
 * per cell, so that region arithmetic works out which cells join, leave or stay. Row heights and
 * column widths sit in one-based run arrays, while cellBounds_ holds the counts; edits change both
 * and then call UpdateBounds to refit the scrolling area. A click makes a dragger that calls back
 * into the selection methods as the mouse moves, and arrow keys use the same methods. Highlighting
 * inverts pixels, so a cell may be inverted only when its state changes or it has just been
 * redrawn. The array pane keeps the row count in step with a watched array.
 */
#include "Main/Framework/CTable.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CTextEnvirons.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Arrow keys are recognised by key code or, for events with some other code, by the control
// characters below. HandleKeyDown relies on the four key codes being consecutive, 123 to 126, for
// its range test.
constexpr std::uint8_t kLeftArrowKey = 123, kRightArrowKey = 124, kDownArrowKey = 125, kUpArrowKey = 126;
constexpr char kLeftArrowChar = 28, kRightArrowChar = 29, kUpArrowChar = 30, kDownArrowChar = 31;

// Reads a signed big-endian word whatever the host's byte order: bytes FF FE give -2. The caller
// answers for the record being long enough.
SInt16 tableField16(const unsigned char* record, int offset) { return SInt16((record[offset] << 8) | record[offset + 1]); }
std::int32_t field32(const unsigned char* record, int offset)
{
    // Each high byte is widened to unsigned before its shift, since shifting a set top bit into an
    // int's sign would not be portable.
    return std::int32_t((std::uint32_t(record[offset]) << 24) | (std::uint32_t(record[offset + 1]) << 16) | (std::uint32_t(record[offset + 2]) << 8) | record[offset + 3]);
}

// A region that lives for one selection operation.
struct ScratchRegion {
    ScratchRegion() : rgn(NewRgn())
    {
        // Throwing here means that code holding a ScratchRegion never has to test its handle for
        // null.
        if (!rgn)
            throw CException(-108);
    }
    ~ScratchRegion() { DisposeRgn(rgn); }
    // A copy would hold the same handle, and both destructors would dispose of it.
    ScratchRegion(const ScratchRegion&) = delete;
    ScratchRegion& operator=(const ScratchRegion&) = delete;
    RgnHandle rgn;
};

Rect regionBox(RgnHandle rgn)
{
    Rect box;
    GetRegionBounds(rgn, &box);
    return box;
}

// True for a non-empty region that is exactly its bounding box.
bool isRectangle(RgnHandle rgn)
{
    if (EmptyRgn(rgn))
        return false;
    ScratchRegion box;
    Rect r = regionBox(rgn);
    RectRgn(box.rgn, &r);
    return EqualRgn(box.rgn, rgn);
}

// Rect runs top, left, bottom, right with the last two exclusive: cell v 2, h 5 becomes {2, 5, 3,
// 6}.
Rect oneCell(Cell cell) { return Rect{cell.v, cell.h, SInt16(cell.v + 1), SInt16(cell.h + 1)}; }

// Pins a long to what a Rect or Point field can hold: 40000 becomes 32767 instead of wrapping to a
// negative number.
SInt16 clamp16(long value) { return SInt16(std::min<long>(std::max<long>(value, -32768), 32767)); }

}  // namespace

// ---- construction

CTable::CTable() { SetAcceptsClicks(true); }

// Delegating to the default constructor completes the object first, so the destructor runs and
// frees the region and run arrays if InitTable throws.
CTable::CTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing) : CTable()
{
    InitTable(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
}

CTable::~CTable()
{
    if (selection_)
        DisposeRgn(selection_);
    delete rowHeights_;
    delete columnWidths_;
}

void CTable::InitTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitPanorama(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    initTableFields();
}

// Shared by both ways of initialising. The region and the run arrays are made only when absent, so
// a second call reuses them, though it empties the selection and resets the settings.
void CTable::initTableFields()
{
    cellBounds_ = Rect{0, 0, 0, 0};
    if (!selection_)
        selection_ = NewRgn();
    if (!selection_)
        throw CException(-108);
    SetEmptyRgn(selection_);
    if (!rowHeights_)
        rowHeights_ = new CRunArray(3);
    if (!columnWidths_)
        columnWidths_ = new CRunArray(3);
    drawOrder_ = 0;
    clipEachCell_ = false;
    selectionFlags_ = 0;
    SetTargetOnClick(true);
    showsTargetBorder_ = false;
    doubleClickCommand_ = 0;

    // GetFontInfo measures the font of the current port, so the table's text environment has to be
    // in place and prepared before the measurements below.
    MakeEnvirons();
    ForgetPreparedView();
    Prepare();
    GetFontInfo(&fontInfo_);
    // The inset is in v, h order: v is the baseline's distance from the cell's top, h the left
    // margin. With ascent 12, descent 3 and leading 1, the baseline lies 13 below the top of a row
    // 18 high.
    textInset_ = Point{SInt16(fontInfo_.ascent + 1), 3};
    SetDefaultCellSize(width_ != 0 ? width_ : 50, SInt16(fontInfo_.ascent + fontInfo_.descent + fontInfo_.leading + 2));

    // A pen of size 0 draws nothing, so a table has no grid lines until SetRowLines,
    // SetColumnLines or a template gives them a size.
    rowLines_ = LinePen{0, 0, BlackPattern(), RGBColor{0, 0, 0}};
    columnLines_ = rowLines_;

    // The cells start at the interior's top left corner. GetRowTop and GetColumnLeft add this
    // origin to each position, and RowAt and ColumnAt take it off again.
    LongRect interior;
    GetInterior(&interior);
    LongPoint topLeft{interior.top, interior.left};
    LongPointToQDPoint(&topLeft, &cellOrigin_);
}

// The table's part of the record begins at offset 38, after what the panorama reads, and its last
// field is the six-byte column line at 62, so the record must be readable through byte 67.
void CTable::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPanorama::InitFromTemplate(enclosure, supervisor, record);
    initTableFields();
    // This comes before the insertions because the first rows and columns of an empty table take
    // the default size. A zero or negative size in the template keeps the one derived from the
    // font and the view's width.
    SetDefaultCellSize(tableField16(record, 44), tableField16(record, 40));
    if (SInt16 rows = tableField16(record, 38); rows > 0)
        InsertRows(rows, -1);
    if (SInt16 columns = tableField16(record, 42); columns > 0)
        InsertColumns(columns, -1);
    SetSelectionFlags(field32(record, 46));
    SetDoubleClickCommand(field32(record, 50));
    SetShowsTargetBorder(tableField16(record, 54) != 0);
    ApplyTemplateLine(&rowLines_, record, 56);
    ApplyTemplateLine(&columnLines_, record, 62);
}

// Reads three words: pen size, mode and pattern id. A size or mode that is not positive leaves the
// pen's present value, while pattern and colour are set every time, to black unless a pattern id
// is given.
void CTable::ApplyTemplateLine(LinePen* pen, const unsigned char* record, int offset)
{
    SInt16 size = tableField16(record, offset), mode = tableField16(record, offset + 2), patternID = tableField16(record, offset + 4);
    if (size > 0)
        pen->size = size;
    if (mode > 0)
        pen->mode = mode;
    pen->pattern = BlackPattern();
    if (patternID > 0) {
        Handle pattern = GetResourceOrThrow(FOUR_CHAR_CODE("PAT "), patternID, Size(sizeof(Pattern)));
        // The pattern is copied out of the resource, so the pen does not depend on the handle
        // staying loaded or staying put.
        std::memcpy(&pen->pattern, *pattern, sizeof(Pattern));
    }
    pen->color = RGBColor{0, 0, 0};
}

// ---- geometry

void CTable::setScrollSteps()
{
    if (!scrollPane_)
        return;
    scrollPane_->SetSteps(defaultColumnWidth_, defaultRowHeight_);
    scrollPane_->SetOverlap(defaultColumnWidth_, defaultRowHeight_);
}

// Affects rows and columns added to an empty table, and the scroll steps. Existing cells keep
// their sizes, and a dimension that is not positive is ignored.
void CTable::SetDefaultCellSize(SInt16 width, SInt16 height)
{
    if (width > 0)
        defaultColumnWidth_ = width;
    if (height > 0)
        defaultRowHeight_ = height;
    setScrollSteps();
}

void CTable::SetScrollPane(CScrollPane* scrollPane)
{
    CPanorama::SetScrollPane(scrollPane);
    setScrollSteps();
}

// Draw understands 0 for row by row and 1 for column by column; with another value it draws the
// grid lines but no cells.
void CTable::SetDrawOrder(std::int32_t order) { drawOrder_ = order; }

// Inserts below afterRow, where -1 means before the first row; other values are pinned to the
// existing rows. The new rows copy the height of the row they follow, or of row 0 when put at the
// top, and an empty table gives them the default height.
void CTable::InsertRows(long count, long afterRow)
{
    if (count <= 0)
        return;
    long rows = GetRowCount();
    afterRow = std::max(-1L, std::min(afterRow, rows - 1));
    long like = afterRow >= 0 ? afterRow : 0;
    std::int32_t height = like < rows ? GetRowHeight(like) : defaultRowHeight_;
    // Run array items count from 1, so the place after row r is item r + 2: afterRow -1 inserts at
    // item 1, and afterRow 4 in a table of five rows inserts at item 6.
    rowHeights_->InsertItems(afterRow + 2, height, count);
    cellBounds_.bottom = clamp16(rows + count);
    UpdateBounds();
    // The range is invalidated after the count and bounds have grown, because InvalidateCells
    // clips to cellBounds_ and would otherwise drop the new rows. It runs to the end since every
    // later row has moved down.
    Rect changed{SInt16(afterRow + 1), cellBounds_.left, cellBounds_.bottom, cellBounds_.right};
    InvalidateCells(&changed);
}

void CTable::InsertColumns(long count, long afterColumn)
{
    if (count <= 0)
        return;
    long columns = GetColumnCount();
    afterColumn = std::max(-1L, std::min(afterColumn, columns - 1));
    long like = afterColumn >= 0 ? afterColumn : 0;
    std::int32_t width = like < columns ? GetColumnWidth(like) : defaultColumnWidth_;
    columnWidths_->InsertItems(afterColumn + 2, width, count);
    cellBounds_.right = clamp16(columns + count);
    UpdateBounds();
    Rect changed{cellBounds_.top, SInt16(afterColumn + 1), cellBounds_.bottom, cellBounds_.right};
    InvalidateCells(&changed);
}

// Pins firstRow to an existing row and trims count to what remains: deleting 10 rows from row 3 of
// a table of five removes rows 3 and 4.
void CTable::DeleteRows(long count, long firstRow)
{
    long rows = GetRowCount();
    if (count <= 0 || rows == 0)
        return;
    firstRow = std::max(0L, std::min(firstRow, rows - 1));
    count = std::min(count, rows - firstRow);
    Rect gone{SInt16(firstRow), cellBounds_.left, SInt16(firstRow + count), cellBounds_.right};
    // Deselecting and invalidating come first, while the doomed rows still have heights to compute
    // positions from. Observers told of the selection change therefore still see the old row
    // count.
    Deselect(&gone, true);
    Rect toEnd{SInt16(firstRow), cellBounds_.left, SInt16(rows), cellBounds_.right};
    InvalidateCells(&toEnd);
    // Deletes at the same index each time, because the items after it move down to fill the gap.
    for (long i = 0; i < count; ++i)
        rowHeights_->DeleteItem(firstRow + 1);
    cellBounds_.bottom = clamp16(std::max(0L, rows - count));
    UpdateBounds();
}

void CTable::DeleteColumns(long count, long firstColumn)
{
    long columns = GetColumnCount();
    if (count <= 0 || columns == 0)
        return;
    firstColumn = std::max(0L, std::min(firstColumn, columns - 1));
    count = std::min(count, columns - firstColumn);
    Rect gone{cellBounds_.top, SInt16(firstColumn), cellBounds_.bottom, SInt16(firstColumn + count)};
    Deselect(&gone, true);
    for (long i = 0; i < count; ++i)
        columnWidths_->DeleteItem(firstColumn + 1);
    cellBounds_.right = clamp16(std::max(0L, columns - count));
    UpdateBounds();
    // Invalidates the whole frame, so the space the columns vacated at the right is redrawn as
    // well as the columns that moved.
    InvalidateFrame();
}

void CTable::SetRowHeight(long row, SInt16 height)
{
    if (row < 0 || row >= GetRowCount())
        return;
    // Invalidated both before and after the change: the first pass covers the old extent, which
    // reaches further when the row shrinks, and the second the new extent. Later rows move too,
    // hence the range to the end.
    Rect toEnd{SInt16(row), cellBounds_.left, cellBounds_.bottom, cellBounds_.right};
    InvalidateCells(&toEnd);
    rowHeights_->SetItem(row + 1, height);
    UpdateBounds();
    InvalidateCells(&toEnd);
}

void CTable::SetColumnWidth(long column, SInt16 width)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    Rect toEnd{cellBounds_.top, SInt16(column), cellBounds_.bottom, cellBounds_.right};
    InvalidateCells(&toEnd);
    columnWidths_->SetItem(column + 1, width);
    UpdateBounds();
    InvalidateCells(&toEnd);
}

void CTable::GetCellBounds(Rect* bounds)
{
    if (bounds)
        *bounds = cellBounds_;
}

// Top and left of cellBounds_ stay 0, so its exclusive bottom and right double as the row and
// column counts.
long CTable::GetRowCount() { return cellBounds_.bottom; }
long CTable::GetColumnCount() { return cellBounds_.right; }

// Answers -1 for a row that does not exist, so a caller adding heights must check the index first.
std::int32_t CTable::GetRowHeight(long row)
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    return std::int32_t(rowHeights_->GetItem(row + 1));
}

std::int32_t CTable::GetColumnWidth(long column)
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    return std::int32_t(columnWidths_->GetItem(column + 1));
}

std::int32_t CTable::GetRowTop(long row)
{
    if (row <= 0)
        return cellOrigin_.v;
    // Items 1 to row are rows 0 to row - 1, so this is the height above the row. With rows of 20
    // and an origin of 0, row 3 starts at 60.
    return cellOrigin_.v + std::int32_t(rowHeights_->SumRange(1, row));
}

std::int32_t CTable::GetColumnLeft(long column)
{
    if (column <= 0)
        return cellOrigin_.h;
    return cellOrigin_.h + std::int32_t(columnWidths_->SumRange(1, column));
}

RgnHandle CTable::GetSelectionRegion() { return selection_; }
std::int32_t CTable::GetSelectionFlags() { return selectionFlags_; }

void CTable::GetCellRect(Cell cell, LongRect* rect)
{
    if (!rect)
        return;
    // A cell outside the table gets an empty rectangle at the origin rather than an error.
    if (!PtInRect(cell, &cellBounds_)) {
        *rect = LongRect{0, 0, 0, 0};
        return;
    }
    rect->left = GetColumnLeft(cell.h);
    rect->top = GetRowTop(cell.v);
    rect->right = rect->left + GetColumnWidth(cell.h);
    rect->bottom = rect->top + GetRowHeight(cell.v);
}

// A cell serves directly as a QuickDraw point, because the selection region uses cell coordinates
// and not pixels.
bool CTable::IsCellSelected(Cell cell) { return selection_ && PtInRgn(cell, selection_); }

// With both directions set, the walk reads like text: right along the row, then to column 0 of the
// next one. Across alone stops at the row's end, down alone stays in its column. On false the cell
// is left unchanged.
bool CTable::NextCell(bool across, bool down, Cell* cell)
{
    if (!cell || !PtInRect(*cell, &cellBounds_) || (!across && !down))
        return false;
    if (across) {
        if (cell->h + 1 < cellBounds_.right) {
            ++cell->h;
            return true;
        }
        if (!down || cell->v + 1 >= cellBounds_.bottom)
            return false;
        cell->h = 0;
        ++cell->v;
        return true;
    }
    if (cell->v + 1 >= cellBounds_.bottom)
        return false;
    ++cell->v;
    return true;
}

// The search starts with the given cell itself, so a caller stepping through the selection must
// move on with NextCell between calls or it gets the same cell again. Without search it merely
// tests that one cell.
bool CTable::FindSelectedCell(bool search, Cell* cell)
{
    if (!cell || EmptyRgn(selection_) || !PtInRect(*cell, &cellBounds_))
        return false;
    if (!search)
        return IsCellSelected(*cell);
    Cell at = *cell;
    do {
        if (IsCellSelected(at)) {
            *cell = at;
            return true;
        }
    } while (NextCell(true, true, &at));
    return false;
}

long CTable::RowAt(std::int32_t v)
{
    if (v < 0 || v >= bounds_.bottom)
        return -1;
    // The distance is zero-based and the sum one-based: the first pixel of the first row asks for
    // a sum of 1. The final - 1 turns the one-based item into a row number.
    long row = rowHeights_->FindIndexOfSum(v - cellOrigin_.v + 1) - 1;
    return row < 0 ? -1 : row;
}

long CTable::ColumnAt(std::int32_t h)
{
    if (h < 0 || h >= bounds_.right)
        return -1;
    long column = columnWidths_->FindIndexOfSum(h - cellOrigin_.h + 1) - 1;
    return column < 0 ? -1 : column;
}

// A coordinate outside the bounds comes back as -1 in that part of the cell, so test the result
// with PtInRect before using it as an index.
void CTable::PointToCell(const LongPoint* framePoint, Cell* cell)
{
    if (!framePoint || !cell)
        return;
    *cell = Point{clamp16(RowAt(framePoint->v)), clamp16(ColumnAt(framePoint->h))};
}

// Answers the cells a pixel rectangle touches, with bottom and right exclusive. A rectangle that
// misses the bounds gives false and an empty range.
bool CTable::RectToCellRange(const LongRect* rect, Rect* range)
{
    LongRect inside;
    if (!rect || !SectLongRect(rect, &bounds_, &inside)) {
        if (range)
            *range = Rect{0, 0, 0, 0};
        return false;
    }
    // Steps from the exclusive edges to the last pixels inside. With rows of 20, a rectangle from
    // 0 to 20 ends at pixel 19, which is in row 0; without the step it would count row 1 as well.
    --inside.bottom;
    --inside.right;
    Cell a, b;
    LongPoint topLeft{inside.top, inside.left}, bottomRight{inside.bottom, inside.right};
    PointToCell(&topLeft, &a);
    PointToCell(&bottomRight, &b);
    if (range)
        *range = Rect{std::min(a.v, b.v), std::min(a.h, b.h), SInt16(std::max(a.v, b.v) + 1), SInt16(std::max(a.h, b.h) + 1)};
    return true;
}

// Clips the range to the table, then joins the rectangles of its first and last cells. An empty
// range, or one wholly outside, gives false and an empty rectangle, which InvalidateCells and
// HiliteCell use to do nothing.
bool CTable::CellRangeToRect(const Rect* range, LongRect* rect)
{
    Rect inside;
    if (!range || !SectRect(range, &cellBounds_, &inside)) {
        if (rect)
            *rect = LongRect{0, 0, 0, 0};
        return false;
    }
    LongRect first, last;
    GetCellRect(Cell{inside.top, inside.left}, &first);
    GetCellRect(Cell{SInt16(inside.bottom - 1), SInt16(inside.right - 1)}, &last);
    if (rect)
        *rect = LongRect{first.top, first.left, last.bottom, last.right};
    return true;
}

// Call this after each change to a count or size. The bounds start at 0 rather than at the first
// cell, so the margin before cellOrigin_ stays part of the scrolling area.
void CTable::UpdateBounds()
{
    LongRect all{0, 0, 0, 0};
    CellRangeToRect(&cellBounds_, &all);
    all.top = 0;
    all.left = 0;
    LongPoint position = position_;
    bool beyond = false;
    if (position.v > all.bottom) {
        position.v = all.bottom;
        beyond = true;
    }
    if (position.h > all.right) {
        position.h = all.right;
        beyond = true;
    }
    // When the table has shrunk past the scroll position, it scrolls back before the smaller
    // bounds are set, so the position is not left beyond them.
    if (beyond)
        ScrollTo(&position, true);
    SetBounds(&all);
}

void CTable::InvalidateCell(Cell cell)
{
    if (!PtInRect(cell, &cellBounds_))
        return;
    LongRect r;
    GetCellRect(cell, &r);
    InvalidateLongRect(&r);
}

void CTable::InvalidateCells(const Rect* range)
{
    LongRect r;
    if (!CellRangeToRect(range, &r))
        return;
    Rect visible;
    if (GetVisibleDrawingRect(&r, &visible))
        InvalidateRect(&visible);
}

// ---- settings

void CTable::SetDoubleClickCommand(long command) { doubleClickCommand_ = command; }
void CTable::SetShowsTargetBorder(bool shows) { showsTargetBorder_ = shows; }
void CTable::SetSelectionFlags(std::int32_t flags) { selectionFlags_ = flags; }

// A null pattern or colour means black. Nothing is invalidated here, so the new lines appear with
// the next drawing.
void CTable::SetRowLines(SInt16 size, SInt16 penMode, const Pattern* pattern, const RGBColor* color)
{
    rowLines_ = LinePen{size, penMode, pattern ? *pattern : BlackPattern(), color ? *color : RGBColor{0, 0, 0}};
}

void CTable::SetColumnLines(SInt16 size, SInt16 penMode, const Pattern* pattern, const RGBColor* color)
{
    columnLines_ = LinePen{size, penMode, pattern ? *pattern : BlackPattern(), color ? *color : RGBColor{0, 0, 0}};
}

void CTable::MakeEnvirons()
{
    // The new environment is allocated before the old one is deleted, so a failed allocation
    // leaves the table with the one it had. The pointer is then cleared so that AppendEnvironment
    // does not meet the deleted object.
    auto* environment = new CTextEnvirons;
    TextInfoRecord info{applFont, 12, normal, srcOr};
    environment->SetTextInfo(&info);
    delete environment_;
    environment_ = nullptr;
    AppendEnvironment(environment);
}

// ---- selection

void CTable::SelectCell(Cell cell, bool extend, bool redraw)
{
    Rect range = oneCell(cell);
    SelectRect(&range, extend, redraw);
}

// Without extend the range replaces the selection; with it the range is added. The part outside
// the table is cut off, and a range wholly outside changes nothing and sends no notice. Otherwise
// observers are notified even when the selection ends up the same.
void CTable::SelectRect(const Rect* range, bool extend, bool redraw)
{
    Rect inside;
    if (!range || !SectRect(range, &cellBounds_, &inside))
        return;
    // All four are allocated before selection_ is touched, so running out of memory here leaves
    // the selection intact. Example in one column: rows 0 to 2 are selected and rows 1 to 3
    // replace them. Row 0 is leaving, rows 1 and 2 are kept, and row 3 is joining.
    ScratchRegion fresh, leaving, joining, kept;
    RectRgn(fresh.rgn, &inside);
    if (!extend && !EmptyRgn(selection_)) {
        DiffRgn(selection_, fresh.rgn, leaving.rgn);
        DiffRgn(selection_, leaving.rgn, selection_);
    }
    DiffRgn(fresh.rgn, selection_, joining.rgn);
    CopyRgn(selection_, kept.rgn);
    UnionRgn(selection_, joining.rgn, selection_);

    if (redraw) {
        // The view must be prepared before the clip is read below, so that the clip being narrowed
        // is this view's own.
        Prepare();
        bool clipped = false;
        // Highlighting inverts: merging kept cells into both regions inverts each of them
        // twice, so fewer, larger rectangles are drawn and the screen ends the same.
        if (!EmptyRgn(leaving.rgn) && !isRectangle(leaving.rgn) && (EmptyRgn(joining.rgn) || !isRectangle(joining.rgn))) {
            // Example: a 3 by 3 block shrinks to its centre cell. The ring of eight leaving cells
            // is ragged, but with the centre it is a rectangle. The block is inverted once and the
            // centre again, which leaves the centre highlighted.
            ScratchRegion merged;
            UnionRgn(leaving.rgn, kept.rgn, merged.rgn);
            if (isRectangle(merged.rgn)) {
                CopyRgn(merged.rgn, leaving.rgn);
                UnionRgn(joining.rgn, kept.rgn, joining.rgn);
            }
        }
        // This case is a growing selection: cell (0,0) is kept while three others complete a 2 by
        // 2 block. The block is drawn as one rectangle with the kept cell cut out of the clip.
        if (!EmptyRgn(joining.rgn) && !isRectangle(joining.rgn) && isRectangle(kept.rgn)) {
            ScratchRegion merged;
            UnionRgn(joining.rgn, kept.rgn, merged.rgn);
            if (isRectangle(merged.rgn)) {
                CopyRgn(merged.rgn, joining.rgn);
                // The kept cells stay as they are by being left out of the drawing.
                Rect keptRange = regionBox(kept.rgn);
                LongRect keptRect;
                Rect visible;
                if (CellRangeToRect(&keptRange, &keptRect) && GetVisibleDrawingRect(&keptRect, &visible)) {
                    ScratchRegion clip, hole;
                    GetClip(clip.rgn);
                    RectRgn(hole.rgn, &visible);
                    DiffRgn(clip.rgn, hole.rgn, clip.rgn);
                    SetClip(clip.rgn);
                    clipped = true;
                }
            }
        }
        HiliteRegion(leaving.rgn, false);
        HiliteRegion(joining.rgn, true);
        // The port's clip still has the hole in it, so the prepared state is dropped to make later
        // drawing set the view up again.
        if (clipped)
            ForgetPreparedView();
    } else {
        // Without redraw, each change is left to a later update of its bounding box, where Draw
        // applies the highlight.
        Rect box;
        if (!EmptyRgn(leaving.rgn)) {
            box = regionBox(leaving.rgn);
            InvalidateCells(&box);
        }
        if (!EmptyRgn(joining.rgn)) {
            box = regionBox(joining.rgn);
            InvalidateCells(&box);
        }
    }
    NotifyObservers(kTableSelectionChanged, nullptr);
}

void CTable::DeselectCell(Cell cell, bool redraw)
{
    Rect range = oneCell(cell);
    Deselect(&range, redraw);
}

// Observers are notified whenever the range meets the table, even if none of its cells was
// selected. The selection is changed before any drawing, because Draw reads it to decide what to
// highlight.
void CTable::Deselect(const Rect* range, bool redraw)
{
    Rect inside;
    if (!range || !SectRect(range, &cellBounds_, &inside))
        return;
    ScratchRegion leaving;
    RectRgn(leaving.rgn, &inside);
    SectRgn(leaving.rgn, selection_, leaving.rgn);
    if (!EmptyRgn(leaving.rgn)) {
        DiffRgn(selection_, leaving.rgn, selection_);
        if (redraw) {
            Rect box = regionBox(leaving.rgn);
            // A rectangle can be inverted back in one step. A ragged set is erased and redrawn
            // over its whole bounding box instead, and Draw highlights again the cells in it that
            // remain selected.
            if (isRectangle(leaving.rgn)) {
                Prepare();
                HiliteCell(&box, false);
            } else {
                LongRect r;
                Rect visible;
                if (CellRangeToRect(&box, &r) && GetVisibleDrawingRect(&r, &visible)) {
                    Prepare();
                    EraseRect(&visible);
                    Draw(&visible);
                }
            }
        }
    }
    NotifyObservers(kTableSelectionChanged, nullptr);
}

// An empty selection has an empty box, so Deselect returns at once and sends no notice.
void CTable::DeselectAll(bool redraw)
{
    Rect box = regionBox(selection_);
    Deselect(&box, redraw);
}

// Turning on and turning off are the same inversion, so the flag is not looked at and a second
// call undoes the first. Callers must pass cells whose state has changed or that were just
// redrawn. Nothing is highlighted on paper.
void CTable::HiliteCell(const Rect* range, bool)
{
    if (IsPrinting() || !range)
        return;
    LongRect r;
    Rect visible;
    if (!CellRangeToRect(range, &r) || !GetVisibleDrawingRect(&r, &visible))
        return;
    UseHiliteColorOnce();
    InvertRect(&visible);
}

void CTable::HiliteRegion(RgnHandle region, bool on)
{
    if (!region || EmptyRgn(region))
        return;
    Rect box = regionBox(region);
    if (isRectangle(region)) {
        HiliteCell(&box, on);
        return;
    }
    // Inverts a ragged region one cell at a time, testing each cell of its bounding box.
    for (SInt16 row = box.top; row < box.bottom; ++row)
        for (SInt16 column = box.left; column < box.right; ++column)
            if (PtInRgn(Cell{row, column}, region)) {
                Rect cell = oneCell(Cell{row, column});
                HiliteCell(&cell, on);
            }
}

// Moves as little as needed, judging by the first selected cell below or to the right of the frame
// and by the last one above or to the left. With rows of 20, a frame 100 high and position 0,
// selecting row 5 (bottom 120) scrolls to 20.
void CTable::ScrollToSelection()
{
    if (EmptyRgn(selection_) || EmptyLongRect(&aperture_))
        return;
    Rect box = regionBox(selection_);
    LongRect first, last;
    GetCellRect(Cell{box.top, box.left}, &first);
    GetCellRect(Cell{SInt16(box.bottom - 1), SInt16(box.right - 1)}, &last);
    SInt16 spanH, spanV;
    GetFrameSpan(&spanH, &spanV);
    LongPoint position = position_;
    if (first.bottom >= position.v + spanV)
        position.v = first.bottom - spanV;
    else if (last.top < position.v)
        position.v = last.top;
    if (first.right >= position.h + spanH)
        position.h = first.right - spanH;
    else if (last.left < position.h)
        position.h = last.left;
    if (!EqualLongPoint(&position, &position_))
        ScrollTo(&position, true);
}

// ---- mouse and keys

void CTable::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    LongPoint at;
    DrawingToFramePoint(drawingPoint, &at);
    if (!PtInLongRect(&at, &bounds_)) {
        ClickOutsideCells(&at, modifiers, when);
        return;
    }
    if (gClickCount == 2) {
        Cell cell;
        PointToCell(&at, &cell);
        DoubleClickCell(cell, modifiers, when);
        return;
    }
    // Owned here rather than deleting itself at the end, so a throw during the drag frees it.
    std::unique_ptr<CMouseTask> dragger(MakeDragger(modifiers));
    if (!dragger)
        return;
    LongRect pin = bounds_;
    // A point at bounds_.bottom or bounds_.right is already past the last cell, where RowAt and
    // ColumnAt answer -1, so the rectangle given to the tracking is drawn in by one.
    InsetLongRect(&pin, 1, 1);
    TrackMouse(dragger.get(), &at, &pin);
}

// Clicks add up to a multiple click only within one cell, however close together they fall. Points
// outside the table become cells with a -1 and fail the bounds tests.
bool CTable::AcceptsMultiClick(Point previous, Point current)
{
    LongPoint a, b;
    WindowToFramePoint(previous, &a);
    WindowToFramePoint(current, &b);
    Cell ca, cb;
    PointToCell(&a, &ca);
    PointToCell(&b, &cb);
    return PtInRect(ca, &cellBounds_) && PtInRect(cb, &cellBounds_) && EqualPt(ca, cb);
}

// The caller owns the result. An override may return null, in which case HandleClick does no
// tracking.
CMouseTask* CTable::MakeDragger(EventModifiers modifiers)
{
    auto* dragger = new CTableDragger;
    dragger->Configure(this, modifiers, selectionFlags_);
    return dragger;
}

void CTable::DoubleClickCell(Cell, EventModifiers, UInt32)
{
    if (doubleClickCommand_ != 0)
        HandleCommand(doubleClickCommand_);
}

void CTable::ClickOutsideCells(const LongPoint*, EventModifiers, UInt32) { DeselectAll(true); }

void CTable::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    int dv = 0, dh = 0;
    // A key code in the arrow range decides alone and the character is ignored; otherwise the
    // character decides. Anything that is no arrow goes to the panorama.
    bool arrowKey = keyCode >= kLeftArrowKey && keyCode <= kUpArrowKey;
    if (arrowKey ? keyCode == kLeftArrowKey : character == kLeftArrowChar)
        dh = -1;
    else if (arrowKey ? keyCode == kRightArrowKey : character == kRightArrowChar)
        dh = 1;
    else if (arrowKey ? keyCode == kDownArrowKey : character == kDownArrowChar)
        dv = 1;
    else if (arrowKey ? keyCode == kUpArrowKey : character == kUpArrowChar)
        dv = -1;
    else {
        CPanorama::HandleKeyDown(character, keyCode, event);
        return;
    }
    // With nothing selected, an arrow key selects cell (0,0) whatever its direction. With one cell
    // selected it moves to the neighbour, and with several it does nothing, there being no single
    // cell to move from.
    Cell target{0, 0};
    if (!EmptyRgn(selection_)) {
        Rect box = regionBox(selection_);
        if (box.bottom - box.top != 1 || box.right - box.left != 1)
            return;
        target = Cell{SInt16(box.top + dv), SInt16(box.left + dh)};
    }
    // At an edge the key has no effect: up from row 0 gives row -1, which is outside the table, so
    // the selection stays.
    if (!PtInRect(target, &cellBounds_))
        return;
    SelectCell(target, false, true);
    ScrollToSelection();
}

void CTable::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) { HandleKeyDown(character, keyCode, event); }

void CTable::HandleCommand(long command)
{
    if (command == cmdSelectAll) {
        // Extending keeps the cells already selected out of the joining set, so they are not
        // inverted a second time.
        SelectRect(&cellBounds_, true, true);
        return;
    }
    CPanorama::HandleCommand(command);
}

void CTable::EnableCommands()
{
    CPanorama::EnableCommands();
    // Select All stays off in a table limited to one selected cell.
    if (!(selectionFlags_ & kTableOneCellOnly) && gBartender)
        gBartender->EnableCommand(cmdSelectAll);
}

bool CTable::BecomeTarget(bool become)
{
    // Read before the base class runs, because that call may change gTarget. It keeps a table that
    // is already the target from wrapping its border in a second one.
    bool wasTarget = gTarget == this;
    if (!CPanorama::BecomeTarget(become))
        return false;
    if (!showsTargetBorder_ || !scrollPane_)
        return true;
    if (become && !wasTarget) {
        // The scroll pane's own border is kept inside the table border until it comes back.
        auto* border = new CTableBorder(15, scrollPane_->ReplaceBorder(nullptr));
        border->SetPenSize(2, 2);
        Rect margins{-1, -1, 1, 1};
        border->SetMargins(&margins);
        scrollPane_->SetBorder(border);
    } else if (!become) {
        // The pane's former border is taken out of the table border before SetBorder replaces that
        // one, so the pane gets back what it had.
        auto* border = dynamic_cast<CTableBorder*>(scrollPane_->GetBorder());
        CPaneBorder* kept = border ? border->TakeNextBorder() : nullptr;
        scrollPane_->SetBorder(kept);
    }
    return true;
}

void CTable::Activate() { CPanorama::Activate(); }

void CTable::Deactivate()
{
    if (IsActive())
        Prepare();
    CPanorama::Deactivate();
}

// ---- drawing

void CTable::UseLinePen(const LinePen& pen)
{
    PenPat(&pen.pattern);
    PenMode(pen.mode);
    PenSize(pen.size, pen.size);
    RGBForeColor(&pen.color);
}

void CTable::Draw(const Rect* area)
{
    if (!area)
        return;
    LongRect frameArea;
    DrawingToFrameRect(area, &frameArea);
    LongRect within;
    if (!SectLongRect(&frameArea, &bounds_, &within))
        return;
    within.left = std::max<std::int32_t>(within.left, cellOrigin_.h);
    within.top = std::max<std::int32_t>(within.top, cellOrigin_.v);
    // From here on right and bottom are the last pixels inside the area, not exclusive edges, so
    // that PointToCell finds the cells they fall in.
    --within.right;
    --within.bottom;
    if (within.right < within.left || within.bottom < within.top)
        return;

    Cell topLeft, bottomRight;
    LongPoint a{within.top, within.left}, b{within.bottom, within.right};
    PointToCell(&a, &topLeft);
    PointToCell(&b, &bottomRight);
    Rect range{topLeft.v, topLeft.h, SInt16(bottomRight.v + 1), SInt16(bottomRight.h + 1)};
    // An edge point that lies in no cell gives -1. The range is then unusable, and cells, grid and
    // highlight are all skipped.
    bool rangeValid = topLeft.v >= 0 && topLeft.h >= 0 && bottomRight.v >= 0 && bottomRight.h >= 0;

    LongRect cells;
    // On paper the cells at the area's edges are drawn whole by a later update. On screen the
    // area is what the update found invalid, and the rest of an edge cell still shows what it
    // should: invalidated too, its update drew that rest and invalidated the first part again,
    // so a table scrolled by part of a cell (the project list's titles after End) drew itself
    // for ever and the program never slept.
    if (printing_ && rangeValid && CellRangeToRect(&range, &cells) && SectLongRect(&cells, &aperture_, &cells)) {
        auto later = [this](std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right) {
            LongRect part{top, left, bottom, right};
            if (!EmptyLongRect(&part))
                InvalidateLongRectUnclipped(&part);
        };
        // The four strips are the parts of the edge cells above, left of, right of and below the
        // area. within is inclusive by now, hence the + 1: with rows of 20 and within.bottom 49,
        // the strip below runs from 50 to 60.
        later(cells.top, within.left, within.top, within.right + 1);
        later(within.top, cells.left, within.bottom + 1, within.left);
        later(within.top, within.right + 1, within.bottom + 1, cells.right);
        later(within.bottom + 1, within.left, cells.bottom, within.right + 1);
    }

    bool active = IsActive();
    // A rectangular selection is inverted in one step after all cells are drawn; a ragged one is
    // highlighted cell by cell as each is drawn. An inactive table shows no highlight.
    bool invertOnce = active && isRectangle(selection_);
    bool highlightEach = active && !invertOnce;

    // drawOneCell clips against this area when cells are clipped one by one, so it must be set
    // before the loops.
    FrameToDrawingRect(&aperture_, &drawingArea_);
    if (rangeValid) {
        if (drawOrder_ == 0)
            for (long row = range.top; row < range.bottom; ++row)
                DrawRow(row, range.left, range.right - 1, highlightEach);
        else if (drawOrder_ == 1)
            for (long column = range.left; column < range.right; ++column)
                DrawColumn(column, range.top, range.bottom - 1, highlightEach);
        DrawGrid(&range);
    }
    // Drawing left the port clipped to the last cell, so the view is prepared again before the
    // highlight and the bottom line are drawn.
    if (clipEachCell_) {
        ForgetPreparedView();
        Prepare();
    }
    if (invertOnce && rangeValid) {
        // Limited to the cells just redrawn. Selected cells outside the range still show their
        // highlight, and inverting them again would remove it.
        Rect box = regionBox(selection_), both;
        if (SectRect(&box, &range, &both))
            HiliteCell(&both, true);
    }
    // DrawGrid draws the line at the top of each row from row 1 on, so the line under the last row
    // is drawn here.
    if (rowLines_.size > 0) {
        RGBColor fore;
        GetForeColor(&fore);
        UseLinePen(rowLines_);
        MoveToLongPoint(bounds_.left, bounds_.bottom);
        Point pen;
        GetPen(&pen);
        LongPoint right{bounds_.bottom, bounds_.right};
        Point end;
        FrameToDrawingPoint(&right, &end);
        LineTo(end.h, pen.v);
        PenNormal();
        RGBForeColor(&fore);
    }
}

void CTable::drawOneCell(Cell cell, bool highlight)
{
    LongRect r;
    GetCellRect(cell, &r);
    Rect drawing;
    FrameToDrawingRect(&r, &drawing);
    if (clipEachCell_) {
        // Clipped to itself and the drawing area; nothing when that leaves nothing.
        Rect visible;
        if (!SectRect(&drawing, &drawingArea_, &visible))
            return;
        ClipRect(&visible);
    }
    // The highlight must follow the drawing, since it inverts the pixels already there. That is
    // also why DrawCell leaves highlighting to its caller.
    DrawCell(cell, &drawing);
    if (highlight && IsCellSelected(cell)) {
        Rect one = oneCell(cell);
        HiliteCell(&one, true);
    }
}

// lastColumn is included, unlike the right edge of a Rect, so Draw passes range.right - 1.
// DrawColumn treats lastRow the same way.
void CTable::DrawRow(long row, long firstColumn, long lastColumn, bool highlight)
{
    for (long column = firstColumn; column <= lastColumn; ++column)
        drawOneCell(Cell{SInt16(row), SInt16(column)}, highlight);
}

void CTable::DrawColumn(long column, long firstRow, long lastRow, bool highlight)
{
    for (long row = firstRow; row <= lastRow; ++row)
        drawOneCell(Cell{SInt16(row), SInt16(column)}, highlight);
}

void CTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect)
        return;
    Str255 text{};
    // The width offered for the text is the cell's less the left inset. The text is a Pascal
    // string, so a first byte of 0 means an empty cell.
    GetCellText(cell, SInt16(rect->right - rect->left - textInset_.h), text);
    if (text[0] == 0)
        return;
    MoveTo(SInt16(rect->left + textInset_.h), SInt16(rect->top + textInset_.v));
    DrawString(text);
}

// The text here is the cell's own position: row 2, column 0 shows "2,0".
void CTable::GetCellText(Cell cell, SInt16, Str255 text)
{
    std::string s = std::to_string(cell.v) + "," + std::to_string(cell.h);
    CStringToPString(text, s.c_str());
}

void CTable::DrawGrid(const Rect* range)
{
    if (!range)
        return;
    LongRect extent;
    if (!CellRangeToRect(range, &extent))
        return;
    if (columnLines_.size <= 0 && rowLines_.size <= 0)
        return;
    RGBColor fore;
    GetForeColor(&fore);
    if (columnLines_.size > 0) {
        UseLinePen(columnLines_);
        // Lines lie on the left edges of columns, starting with column 1, so no line is drawn
        // along the table's own left side. Row lines likewise start with row 1.
        for (long column = std::max<long>(range->left, 1); column < range->right; ++column) {
            std::int32_t h = GetColumnLeft(column);
            MoveToLongPoint(h, extent.top);
            LongPoint end{extent.bottom, h};
            Point q;
            FrameToDrawingPoint(&end, &q);
            LineTo(q.h, q.v);
        }
    }
    if (rowLines_.size > 0) {
        UseLinePen(rowLines_);
        for (long row = std::max<long>(range->top, 1); row < range->bottom; ++row) {
            std::int32_t v = GetRowTop(row);
            MoveToLongPoint(extent.left, v);
            LongPoint end{v, extent.right};
            Point q;
            FrameToDrawingPoint(&end, &q);
            LineTo(q.h, q.v);
        }
    }
    PenNormal();
    RGBForeColor(&fore);
}

// ---- printing layout

std::vector<std::int32_t> CTable::PrintStripEnds(bool columns, std::int32_t span)
{
    std::vector<std::int32_t> ends;
    if (EmptyRect(&cellBounds_) || span <= 0)
        return ends;
    std::int32_t limit = columns ? bounds_.right : bounds_.bottom;
    long lastIndex = (columns ? GetColumnCount() : GetRowCount()) - 1;
    std::int32_t end = 0;
    while (end < limit) {
        std::int32_t candidate = end + span;
        long index = columns ? ColumnAt(candidate) : RowAt(candidate);
        if (index < 0)
            index = lastIndex;
        std::int32_t low = columns ? GetColumnLeft(index) : GetRowTop(index);
        std::int32_t high = low + (columns ? GetColumnWidth(index) : GetRowHeight(index));
        std::int32_t next = high > candidate ? low : high;
        // A column wider than the page: its left edge is where the last strip ended, so the
        // strip takes the whole column rather than never moving on.
        if (next <= end)
            next = high;
        end = next;
        ends.push_back(end);
    }
    return ends;
}

// Strips are numbered from 1, and the old ones are cleared first, since a new layout may have
// fewer. Column breaks become horizontal strips and row breaks vertical ones.
void CTable::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (!printer)
        return;
    printer->ClearStrips();
    SInt16 strip = 1;
    for (std::int32_t end : PrintStripEnds(true, pageWidth))
        printer->SetHStripEnd(strip++, end);
    strip = 1;
    for (std::int32_t end : PrintStripEnds(false, pageHeight))
        printer->SetVStripEnd(strip++, end);
}

// ---- the dragger

CTableDragger::~CTableDragger()
{
    if (table_ && table_->GetRegisteredTask() == this)
        table_->SetRegisteredTask(nullptr);
}

void CTableDragger::Configure(CTable* table, EventModifiers modifiers, std::int32_t selectionFlags)
{
    table_ = table;
    modifiers_ = modifiers;
    selectionFlags_ = selectionFlags;
    bool command = modifiers & cmdKey, shift = modifiers & shiftKey;
    bool oneCell = selectionFlags & kTableOneCellOnly;
    // Command wins over Shift, as extendAsRectangle_ requires that Command is up. In a one-cell
    // table extend_ stays false, so each selection replaces the last, yet a Command-click on the
    // selected cell still deselects it.
    toggle_ = command;
    extendAsRectangle_ = (shift || (selectionFlags & kTableDragsRectangle)) && !oneCell && !command;
    extend_ = !oneCell && (command || (selectionFlags & kTableClicksToggle));
    togglingOff_ = false;
    anchor_ = lastCell_ = Cell{0, 0};
}

// The anchor is the corner that stays fixed while a rectangle is dragged out. Without Shift or a
// selection it is the clicked cell. With cells (2,2) to (4,4) selected, a Shift-click on (5,3)
// anchors at (2,2), while one on (1,3) anchors at the opposite corner, (4,4).
void CTableDragger::FindAnchor(Cell cell)
{
    RgnHandle selection = table_->GetSelectionRegion();
    if (!(modifiers_ & shiftKey) || EmptyRgn(selection)) {
        anchor_ = cell;
        return;
    }
    Rect box = regionBox(selection);
    Cell first{box.top, box.left};
    if (cell.v >= first.v && cell.h >= first.h && !EqualPt(cell, first))
        anchor_ = first;
    else
        anchor_ = Cell{SInt16(box.bottom - 1), SInt16(box.right - 1)};
}

namespace {

Rect spanned(Cell a, Cell b)
{
    return Rect{std::min(a.v, b.v), std::min(a.h, b.h), SInt16(std::max(a.v, b.v) + 1), SInt16(std::max(a.h, b.h) + 1)};
}

}  // namespace

void CTableDragger::BeginTracking(LongPoint* start)
{
    Cell cell;
    table_->PointToCell(start, &cell);
    // The anchor comes from the selection's present extent, so it must be found before the press
    // changes the selection.
    FindAnchor(cell);
    // With kTableFirstClickReplaces the press starts a new selection, while the rest of the drag
    // still follows extend_.
    bool firstExtend = extend_ && !(selectionFlags_ & kTableFirstClickReplaces);
    if (extendAsRectangle_ && (modifiers_ & shiftKey)) {
        Rect range = spanned(anchor_, cell);
        table_->SelectRect(&range, firstExtend, true);
    } else if (toggle_ && table_->IsCellSelected(cell)) {
        // The first cell settles the whole drag: if it was selected, every cell the mouse then
        // enters is deselected, and otherwise they are selected.
        togglingOff_ = true;
        table_->DeselectCell(cell, true);
    } else {
        table_->SelectCell(cell, firstExtend, true);
    }
    lastCell_ = cell;
}

void CTableDragger::KeepTracking(LongPoint* current, LongPoint*, LongPoint*)
{
    Cell cell;
    table_->PointToCell(current, &cell);
    // Scrolling comes before the same-cell test, so a mouse held still at the edge goes on
    // scrolling the table.
    table_->AutoScroll(current);
    if (EqualPt(cell, lastCell_))
        return;
    if (extendAsRectangle_) {
        Rect range = spanned(anchor_, cell);
        // When extend_ is false the rectangle replaces the previous one, so dragging back toward
        // the anchor releases cells again.
        table_->SelectRect(&range, extend_, true);
    } else if (toggle_ && togglingOff_) {
        table_->DeselectCell(cell, true);
    } else {
        table_->SelectCell(cell, extend_, true);
    }
    lastCell_ = cell;
}

// Nothing is left to do, as each step has already changed the selection and the screen.
void CTableDragger::EndTracking(LongPoint*, LongPoint*, LongPoint*) {}

// ---- the array pane

CArrayPane::~CArrayPane()
{
    if (array_ && ownsArray_)
        delete array_;
    else if (array_)
        UnwatchSource(array_);
}

void CArrayPane::InitArrayPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitTable(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    // The column takes the default width, which initTableFields set from the view's width, so it
    // fills the pane. Rows come later, from the array.
    InsertColumns(1, -1);
}

void CArrayPane::SetArray(CArray* array, bool owned)
{
    if (array_) {
        // The pane returns to the top left corner while the old rows still exist, and without
        // redrawing, as the frame is invalidated once the new rows are in.
        if (array_->GetCount() > 0) {
            LongPoint home{bounds_.top, bounds_.left};
            ScrollTo(&home, false);
        }
        if (ownsArray_)
            delete array_;
        else
            UnwatchSource(array_);
    }
    array_ = array;
    ownsArray_ = owned;
    if (!array_)
        return;
    WatchSource(array_);
    matchRowsToItems();
    InvalidateFrame();
}

// Adds or removes rows at the end: 5 items and 3 rows insert two after row 2, while 2 items and 5
// rows delete three from row 2. Equal counts change nothing.
void CArrayPane::matchRowsToItems()
{
    long items = array_ ? array_->GetCount() : 0, rows = GetRowCount();
    if (items > rows)
        InsertRows(items - rows, rows - 1);
    else if (items < rows)
        DeleteRows(rows - items, items);
}

void CArrayPane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (source != array_ || !array_) {
        CTable::OnSourceChanged(source, reason, info);
        return;
    }
    // The notice carries an item number counted from 1. A missing one reads as 0, which the row
    // methods pin to the first row.
    auto index = [info]() { return info ? *static_cast<long*>(info) : 0L; };
    // The array announces a change of its storage ('ARR2') while an insert or removal is under
    // way, before that item's own notice, so each notice only closes the gap that remains
    // between rows and items: the pane keeps exactly one row per item.
    switch (reason) {
    case kArrayInserted:
        if (GetRowCount() < array_->GetCount())
            InsertRows(1, index() - 2);
        break;
    case kArrayRemoved:
        if (GetRowCount() > array_->GetCount())
            DeleteRows(1, index() - 1);
        break;
    case kArrayResized:
        matchRowsToItems();
        break;
    case kArrayDestroyed:
        // The array is going away under the pane: forget it rather than keep its address.
        array_ = nullptr;
        ownsArray_ = false;
        CTable::OnSourceChanged(source, reason, info);
        break;
    case kArrayMoved: {
        const auto* moved = static_cast<const SInt32*>(info);
        if (!moved)
            break;
        // Covers each row between the two places, since those between shift by one: a move between
        // items 5 and 2 redraws rows 1 to 4.
        Rect range{SInt16(std::min(moved[0], moved[1]) - 1), cellBounds_.left, SInt16(std::max(moved[0], moved[1])), cellBounds_.right};
        InvalidateCells(&range);
        break;
    }
    case kArrayReplaced: {
        Rect range{SInt16(index() - 1), cellBounds_.left, SInt16(index()), cellBounds_.right};
        InvalidateCells(&range);
        break;
    }
    default:
        CTable::OnSourceChanged(source, reason, info);
    }
}

// The base class resizes first, so that width_ already has its new value when the single column is
// fitted to it. Panes with more columns keep their widths.
void CArrayPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    CTable::ResizeByDelta(delta, redraw);
    if (GetColumnCount() == 1)
        SetColumnWidth(0, width_);
}

void SmarkRightClickTable::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    // The ordinary click comes first, so the selection already reflects the press when
    // HandleRightClick runs.
    CTable::HandleClick(drawingPoint, modifiers, when);
    if (modifiers & controlKey)
        HandleRightClick(drawingPoint);
}
