/*
 * Hides one extra row and one extra column from callers while the framework's table code goes on
 * working with them. The flag held_ switches the reported counts: inserting and deleting first
 * clamp their arguments to the data, then raise HeldCounts and call the base class. SelectRow and
 * SelectColumn go through SelectRect with a range that reaches the marker cell, which later tells
 * a whole row from single cells. selectionChanged fires once HeldCounts has ended, so handlers see
 * data counts.
 */
#include "Main/UIExtensions/ModelBound/CSelectTable.h"

#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

// Set for the length of one scroll: the table's own scroll is under way.
class ScrollMark {
public:
    explicit ScrollMark(bool* flag) : flag_(flag) { *flag_ = true; }
    ~ScrollMark() { *flag_ = false; }
    ScrollMark(const ScrollMark&) = delete;
    ScrollMark& operator=(const ScrollMark&) = delete;

private:
    bool* flag_;
};

} // namespace

CSelectTable::CSelectTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                           std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : CDataTable(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
    // DataRows and DataColumns take one off the held counts, so the extra row and column must be
    // in place before any data is inserted.
    AddExtraRowAndColumn();
}

CSelectTable::~CSelectTable() = default;

void CSelectTable::AddExtraRowAndColumn()
{
    HeldCounts held(this);
    // The calls name CTable because this class's own InsertRows would treat the new row as data.
    CTable::InsertRows(1, -1);
    CTable::InsertColumns(1, -1);
    CTable::SetRowHeight(cellBounds_.bottom - 1, 0);
}

void CSelectTable::SetDimensions(long rows, long columns)
{
    {
        HeldCounts held(this);
        CTable::DeleteRows(cellBounds_.bottom, 0);
        CTable::DeleteColumns(cellBounds_.right, 0);
    }
    // The markers go in first and the data is inserted before them: SetDimensions(3, 2) ends with
    // 4 rows and 3 columns held, row 3 and column 2 being the extras.
    AddExtraRowAndColumn();
    InsertRows(rows, -1);
    InsertColumns(columns, -1);
}

// ---- counts

long CSelectTable::GetRowCount() { return held_ ? cellBounds_.bottom : DataRows(); }
long CSelectTable::GetColumnCount() { return held_ ? cellBounds_.right : DataColumns(); }

void CSelectTable::GetCellBounds(Rect* bounds)
{
    if (!bounds)
        return;
    *bounds = cellBounds_;
    if (!held_) {
        bounds->bottom = SInt16(std::max<long>(bounds->top, DataRows()));
        bounds->right = SInt16(std::max<long>(bounds->left, DataColumns()));
    }
}

std::int32_t CSelectTable::GetRowHeight(long row)
{
    // While the counts are held, the extra row's real height of 0 is wanted, so the test applies
    // to outside calls only.
    if (!held_ && row >= DataRows())
        return -1;
    HeldCounts held(this);
    return CTable::GetRowHeight(row);
}

std::int32_t CSelectTable::GetColumnWidth(long column)
{
    HeldCounts held(this);
    return CTable::GetColumnWidth(column);
}

void CSelectTable::GetCellRect(Cell cell, LongRect* rect)
{
    HeldCounts held(this);
    CTable::GetCellRect(cell, rect);
}

// ---- rows and columns: always before the extra ones

void CSelectTable::InsertRows(long count, long afterRow)
{
    if (count <= 0)
        return;
    const long dataRows = DataRows();
    // With 3 data rows, afterRow 10 becomes 2, which puts the new rows between row 2 and the extra
    // row 3; without data it becomes -1.
    afterRow = std::min(afterRow, dataRows - 1);
    HeldCounts held(this);
    CDataTable::InsertRows(count, afterRow);
    // The table copies the height of a neighbour; with no data rows that is the 0-high extra row.
    if (dataRows == 0)
        for (long row = 0; row < count && row < cellBounds_.bottom - 1; ++row)
            CTable::SetRowHeight(row, defaultRowHeight_);
}

void CSelectTable::InsertColumns(long count, long afterColumn)
{
    if (count <= 0)
        return;
    afterColumn = std::min(afterColumn, DataColumns() - 1);
    HeldCounts held(this);
    CDataTable::InsertColumns(count, afterColumn);
}

void CSelectTable::DeleteRows(long count, long firstRow)
{
    const long dataRows = DataRows();
    firstRow = std::max(0L, firstRow);
    if (count <= 0 || firstRow >= dataRows)
        return;
    // Stops short of the extra row: of 5 data rows, count 10 from row 3 becomes 2.
    count = std::min(count, dataRows - firstRow);
    HeldCounts held(this);
    CDataTable::DeleteRows(count, firstRow);
}

void CSelectTable::DeleteColumns(long count, long firstColumn)
{
    const long dataColumns = DataColumns();
    firstColumn = std::max(0L, firstColumn);
    if (count <= 0 || firstColumn >= dataColumns)
        return;
    count = std::min(count, dataColumns - firstColumn);
    HeldCounts held(this);
    CDataTable::DeleteColumns(count, firstColumn);
}

void CSelectTable::SetRowHeight(long row, SInt16 height)
{
    // The extra row stays 0 pixels high.
    if (!held_ && (row < 0 || row >= DataRows()))
        return;
    HeldCounts held(this);
    CDataTable::SetRowHeight(row, height);
}

void CSelectTable::SetColumnWidth(long column, SInt16 width)
{
    if (!held_ && (column < 0 || column >= DataColumns()))
        return;
    HeldCounts held(this);
    CDataTable::SetColumnWidth(column, width);
}

// ---- selection

void CSelectTable::SelectRow(long row, bool extend)
{
    if (!rowsSelectable_)
        return;
    // The right edge is exclusive and one past the data, so the marker is included: with 4 data
    // columns, row 2 gives columns 0 to 4, and column 4 is the marker.
    const Rect range{SInt16(row), 0, SInt16(row + 1), SInt16(DataColumns() + 1)};
    SelectRect(&range, extend, false);
    InvalidateFrame();
}

void CSelectTable::SelectColumn(long column, bool extend)
{
    if (!columnsSelectable_)
        return;
    const Rect range{0, SInt16(column), SInt16(DataRows() + 1), SInt16(column + 1)};
    SelectRect(&range, extend, false);
    InvalidateFrame();
}

void CSelectTable::SelectRect(const Rect* range, bool extend, bool redraw)
{
    if (!range)
        return;
    const long rows = DataRows(), columns = DataColumns();
    // Only the exclusive ends may reach one past the data; a range starting in the extra row or
    // column is refused, and so is any range while the table has no data rows or no data columns.
    if (range->top < 0 || range->top >= rows || range->bottom < 1 || range->bottom > rows + 1 || range->left < 0 ||
        range->left >= columns || range->right < 1 || range->right > columns + 1)
        return;
    {
        HeldCounts held(this);
        CDataTable::SelectRect(range, extend, redraw);
    }
    // Kept as passed in, marker cells included; after an extended selection it holds the latest
    // range, not the whole selection.
    lastSelected_ = *range;
    selectionChanged.Fire(this);
}

void CSelectTable::Deselect(const Rect* range, bool redraw)
{
    // Against the cells the table holds, so that the marker cells go with their rows and columns
    // (else a table deselected as a whole would still answer that its rows are selected).
    Rect inside;
    if (!range || !SectRect(range, &cellBounds_, &inside))
        return;
    {
        HeldCounts held(this);
        CDataTable::Deselect(&inside, redraw);
    }
    selectionChanged.Fire(this);
}

bool CSelectTable::HasSelection() { return selection_ && !EmptyRgn(selection_); }

bool CSelectTable::IsRowSelected(long row)
{
    // Selecting the data cells of a row one by one does not make it count here; only the cell in
    // the extra column does.
    return row >= 0 && row < DataRows() && IsCellSelected(Cell{SInt16(row), SInt16(DataColumns())});
}

bool CSelectTable::IsColumnSelected(long column)
{
    return column >= 0 && column < DataColumns() && IsCellSelected(Cell{SInt16(DataRows()), SInt16(column)});
}

bool CSelectTable::IsAnyRowSelected()
{
    for (long row = 0; row < DataRows(); ++row)
        if (IsRowSelected(row))
            return true;
    return false;
}

bool CSelectTable::IsAnyColumnSelected()
{
    for (long column = 0; column < DataColumns(); ++column)
        if (IsColumnSelected(column))
            return true;
    return false;
}

bool CSelectTable::CollapseToFirstSelected()
{
    // The first selected data cell, row by row; marker cells are never kept alone.
    for (long row = 0; row < DataRows(); ++row)
        for (long column = 0; column < DataColumns(); ++column)
            if (IsCellSelected(Cell{SInt16(row), SInt16(column)})) {
                const Rect one{SInt16(row), SInt16(column), SInt16(row + 1), SInt16(column + 1)};
                // Replacing the selection drops the markers too, so no row or column still counts
                // as whole.
                SelectRect(&one, false, true);
                return true;
            }
    // Also the answer when marker cells alone are selected, although HasSelection is true then.
    return false;
}

// ---- scrolling, clicks, activation

void CSelectTable::Scroll(std::int32_t dh, std::int32_t dv, bool)
{
    // Stays set while scrolled fires: a strip that answers by scrolling its linked tables reaches
    // ScrollIfIdle here, which then does nothing, and the loop ends.
    ScrollMark mark(&scrolling_);
    CDataTable::Scroll(dh, dv, true);
    InvalidateFrame();
    // LongPoint takes the vertical part first.
    scrolled.Fire(LongPoint{dv, dh});
}

void CSelectTable::ScrollIfIdle(std::int32_t dh, std::int32_t dv, bool redraw)
{
    if (!scrolling_)
        Scroll(dh, dv, redraw);
}

void CSelectTable::DoubleClickCell(Cell cell, EventModifiers modifiers, UInt32 when)
{
    cellDoubleClicked.Fire(TableMouseEvent{cell, modifiers, when});
}

void CSelectTable::DrawCell(Cell cell, const Rect* rect)
{
    if (cell.v >= DataRows() || cell.h >= DataColumns())
        return;
    CDataTable::DrawCell(cell, rect);
}

void CSelectTable::GetCellText(Cell cell, SInt16 width, Str255 text)
{
    if (cell.v >= DataRows() || cell.h >= DataColumns()) {
        text[0] = 0;
        return;
    }
    CDataTable::GetCellText(cell, width, text);
}

void CSelectTable::Activate() { CView::Activate(); }
void CSelectTable::Deactivate() { CView::Deactivate(); }
