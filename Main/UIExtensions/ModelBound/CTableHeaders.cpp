/*
 * Keeps a header strip and the tables beside it in step for scrolling, column widths and
 * selection: each change is applied to the strip first and then passed to the linked tables. Two
 * flags stop echoes, scrolling_ for one strip and gSettingColumnWidth for all strips at once. A
 * press on a column edge runs from ColumnToResizeAt through the outline drag to SetColumnWidth, so
 * a dragged width reaches the linked tables like any other. The auto-width flags, not the widths,
 * decide what a toggle does.
 */
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"

#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/ModelBound/CSelectTable.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr std::int32_t kElastic = 5;
constexpr std::int32_t kDragLimitRight = 5000;

// One guard for every strip: a width set on a strip reaches linked strips (and through them
// their tables) without bouncing back to the strip it came from.
bool gSettingColumnWidth = false;

class Mark {
public:
    explicit Mark(bool* flag) : flag_(flag) { *flag_ = true; }
    ~Mark() { *flag_ = false; }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

private:
    bool* flag_;
};

} // namespace

CTableHeaders::CTableHeaders(CView* enclosure, CBureaucrat* supervisor, bool isRowHeader, std::int32_t sizing,
                             ColumnWidthListener* widthListener, bool columnsResizable)
    : CDataTable(enclosure, supervisor, isRowHeader ? kDefaultColumnWidth : 0, isRowHeader ? 0 : 20, 0, 0,
                 isRowHeader ? sizing : kElastic, isRowHeader ? kElastic : sizing),
      isRowHeader_(isRowHeader), columnsResizable_(columnsResizable), widthListener_(widthListener)
{
    if (isRowHeader) {
        FitToEnclosureFrame(false, true);
        SetDefaultCellSize(kDefaultColumnWidth, GetDefaultRowHeight());
    } else {
        FitToEnclosureFrame(true, false);
        SetDefaultCellSize(GetDefaultColumnWidth(), 20);
    }
    SetTargetOnClick(false);
    const RGBColor black{0, 0, 0};
    SetRowLines(1, patCopy, nullptr, &black);
    SetColumnLines(1, patCopy, nullptr, &black);
    textInset_.h = 10;
    SetBorder(new CPaneBorder(kBorderFrame));
}

CTableHeaders::~CTableHeaders() = default;

void CTableHeaders::SetDataAdapter(CDataAdapter* adapter)
{
    SetAdapter(adapter);
    // New flags replace the old ones, so columns auto-sized under an earlier adapter start over. A
    // row header keeps no flags, and IsAutoSized is false for all its columns.
    if (!isRowHeader_)
        autoWidth_.assign(adapter ? std::size_t(std::max<std::int16_t>(adapter->GetColumnCount(), 0)) : 0, 0);
}

bool CTableHeaders::IsAutoSized(long column) const
{
    return column >= 0 && std::size_t(column) < autoWidth_.size() && autoWidth_[std::size_t(column)] != 0;
}

// ---- scrolling together

void CTableHeaders::FollowScroll(LongPoint delta)
{
    if (scrolling_)
        return;
    if (isRowHeader_)
        Scroll(0, delta.v, true);
    else
        Scroll(delta.h, 0, true);
}

void CTableHeaders::FollowPosition(LongPoint position)
{
    std::int32_t h = 0, v = 0;
    GetPosition(&h, &v);
    // The position is absolute while Scroll takes distances: a column header at h 80 told to go to
    // 120 scrolls by 40.
    if (isRowHeader_)
        Scroll(0, position.v - v, true);
    else
        Scroll(position.h - h, 0, true);
}

void CTableHeaders::Scroll(std::int32_t dh, std::int32_t dv, bool redraw)
{
    // Held until the linked tables have scrolled, so that their scrolled events, coming back
    // through FollowScroll, are ignored.
    Mark mark(&scrolling_);
    CDataTable::Scroll(dh, dv, redraw);
    for (CTable* table : linked_)
        if (auto* select = dynamic_cast<CSelectTable*>(table))
            select->ScrollIfIdle(dh, dv, redraw);
    if (scrollPane_)
        scrollPane_->Calibrate();
}

// ---- column widths

void CTableHeaders::SetColumnWidth(long column, SInt16 width)
{
    // A width set from a handler while this runs is dropped, not postponed, on whichever strip it
    // is set.
    if (gSettingColumnWidth)
        return;
    Mark guard(&gSettingColumnWidth);
    CDataTable::SetColumnWidth(column, width);
    // Handlers of this event run before the linked tables have the new width; the listener at the
    // end hears of it after they do.
    columnWidthChanged.Fire({std::int16_t(column), width});
    for (CTable* table : linked_) {
        // The qualified call is needed: the strip's own SetColumnWidth would return at the guard.
        // Its event and listener therefore stay silent.
        if (auto* strip = dynamic_cast<CTableHeaders*>(table))
            strip->CDataTable::SetColumnWidth(column, width);
        else if (table)
            table->SetColumnWidth(column, width);
    }
    if (widthListener_)
        widthListener_->ColumnWidthChanged();
}

void CTableHeaders::AutoSizeColumn(long column)
{
    // The state first: width listeners read it when they hear of the new width.
    if (column >= 0 && std::size_t(column) < autoWidth_.size())
        autoWidth_[std::size_t(column)] = 1;
    ApplyColumnWidth(std::int32_t(column));
}

void CTableHeaders::ResetColumnWidth(long column)
{
    if (column >= 0 && std::size_t(column) < autoWidth_.size())
        autoWidth_[std::size_t(column)] = 0;
    SetColumnWidth(column, kDefaultColumnWidth);
}

void CTableHeaders::ToggleColumnWidth(long column)
{
    // A drag leaves the flag alone, so an auto-sized column dragged to 80 goes to 50 on the next
    // toggle, not back to its fitted width.
    if (IsAutoSized(column))
        ResetColumnWidth(column);
    else
        AutoSizeColumn(column);
}

void CTableHeaders::ToggleAllColumnWidths()
{
    // Read once, before the loop changes it: column 0 decides for all. Read on each pass, column 0
    // would be reset and the rest auto-sized.
    const bool reset = IsAutoSized(0);
    for (long column = 0; column < GetColumnCount(); ++column) {
        if (reset)
            ResetColumnWidth(column);
        else
            AutoSizeColumn(column);
    }
}

void CTableHeaders::WillResizeColumn(long) {}

// ---- selection and drawing

void CTableHeaders::SelectRect(const Rect* range, bool extend, bool)
{
    if (!range)
        return;
    // The strip only remembers the range; it never shows a selection.
    RgnHandle fresh = NewRgn();
    RectRgn(fresh, range);
    if (extend)
        UnionRgn(selection_, fresh, selection_);
    else
        CopyRgn(fresh, selection_);
    DisposeRgn(fresh);
    for (CTable* table : linked_) {
        auto* select = dynamic_cast<CSelectTable*>(table);
        if (!select)
            continue;
        // Only the first row or column may replace the old selection; the rest must extend it, or
        // each would drop the one before. Rows 2 to 4 without extend give SelectRow(2, false),
        // then (3, true) and (4, true).
        bool first = true;
        if (isRowHeader_) {
            for (long row = range->top; row < range->bottom; ++row, first = false)
                select->SelectRow(row, first ? extend : true);
        } else {
            for (long column = range->left; column < range->right; ++column, first = false)
                select->SelectColumn(column, first ? extend : true);
        }
    }
}

void CTableHeaders::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect)
        return;
    RGBColor pen;
    GetForeColor(&pen);
    const RGBColor lightGrey{0xE000, 0xE000, 0xE000};
    RGBForeColor(&lightGrey);
    PaintRect(rect);
    // The base draws the cell's contents after the fill, so the foreground colour is put back
    // first.
    RGBForeColor(&pen);
    CDataTable::DrawCell(cell, rect);
    // The fill covered the lines on the cell's top and left edges.
    const Rect one{cell.v, cell.h, SInt16(cell.v + 1), SInt16(cell.h + 1)};
    DrawGrid(&one);
}

// ---- sizing columns with the mouse

long CTableHeaders::ColumnToResizeAt(const LongPoint& framePoint)
{
    if (isRowHeader_ || !columnsResizable_)
        return -1;
    const long column = ColumnAt(framePoint.h);
    if (column < 0 || RowAt(framePoint.v) < 0)
        return -1;
    const std::int32_t left = GetColumnLeft(column);
    const std::int32_t right = left + GetColumnWidth(column);
    // With column 1 covering 50 to 99, h 50 to 52 belongs to the edge of column 0, 97 to 99 to
    // column 1's own, and 53 resizes nothing. In a very narrow column the left edge wins.
    if (column > 0 && framePoint.h - left < kResizeSlop) {
        // Columns sized down to nothing are skipped: the edge belongs to one that can be seen.
        for (long before = column - 1; before >= 0; --before)
            if (GetColumnWidth(before) >= 1)
                return before;
        return -1;
    }
    if (right - framePoint.h <= kResizeSlop)
        return column;
    return -1;
}

void CTableHeaders::SetViewCursor(Point windowPoint, RgnHandle)
{
    LongPoint at;
    WindowToFramePoint(windowPoint, &at);
    CursorAnimator::SetCursorKind(ColumnToResizeAt(at) >= 0 ? kResizeCursor : 0);
}

void CTableHeaders::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    if (modifiers & controlKey) {
        CDataTable::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    dragged_ = false;
    LongPoint at;
    DrawingToFramePoint(drawingPoint, &at);
    const long column = ColumnToResizeAt(at);
    if (column < 0) {
        CDataTable::HandleClick(drawingPoint, modifiers, when);
        return;
    }
    if (gClickCount == 2) {
        ToggleColumnWidth(column);
        return;
    }
    WillResizeColumn(column);
    const std::int32_t left = GetColumnLeft(column);
    const std::int32_t width = GetColumnWidth(column);
    // A column narrower than the minimum starts its line at the minimum, inside the drag limit:
    // left 100, width 5 and minimum 12 give 112.
    const std::int32_t lineLeft = std::max(left + width, left + minimumColumnWidth_);
    LongRect enclosureFrame{0, 0, 0, 0};
    if (enclosure_)
        enclosure_->GetFrame(&enclosureFrame);
    const std::int32_t top = aperture_.top;
    const std::int32_t height = std::max<std::int32_t>(enclosureFrame.bottom - enclosureFrame.top, 1);
    const LongRect line{top, lineLeft, top + height, lineLeft + 2};
    const LongRect limit{top, left + minimumColumnWidth_, top + height, kDragLimitRight};
    Prepare();
    Rect lineRect, limitRect;
    FrameToDrawingRect(&line, &lineRect);
    FrameToDrawingRect(&limit, &limitRect);
    Point start = drawingPoint;
    const std::int32_t offset = DragRectOutline(&start, lineRect, limitRect, kDragHorizontal);
    // The low 16 bits carry the horizontal move and are read as signed: 0xFFF6 becomes -10, a
    // narrower column.
    const auto dh = std::int16_t(offset & 0xFFFF);
    if (dh != 0) {
        SetColumnWidth(column, SInt16(width + dh));
        dragged_ = true;
    }
}

void SelectAllCells(CTable* table, bool redraw)
{
    if (!table)
        return;
    // A select table leaves its marker cells out of these counts, so the range covers its data
    // cells but makes no row or column count as whole.
    const Rect all{0, 0, SInt16(table->GetRowCount()), SInt16(table->GetColumnCount())};
    table->SelectRect(&all, false, redraw);
}
