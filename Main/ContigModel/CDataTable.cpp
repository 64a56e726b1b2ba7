/*
 * Keeps a table's rows, columns and scroll position in step with the adapter it owns, and draws,
 * measures and hit-tests cells from the adapter's text. A change notice runs RefreshDimensions,
 * which fits the counts and redraws; the texts are asked for afresh and not stored here. Cells
 * carry the row in v and the column in h. Changes to a column's width or the frame's size go to
 * the base class first and then pull the scroll position back if it has passed the last cells.
 */
#include "Main/ContigModel/CDataTable.h"

#include "Main/UIExtensions/StyledText.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>

namespace {

// Splits at '\r' alone and keeps empty lines: "a\r\rb" gives three lines, and an empty text gives
// one empty line.
std::vector<std::string> SplitAtReturns(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

} // namespace

CDataTable::CDataTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                       std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
    : SmarkRightClickTable(enclosure, supervisor, width, height, h, v, hSizing, vSizing)
{
}

CDataTable::~CDataTable()
{
    // The listener captures this table, so it is taken off before the adapter goes.
    if (fAdapter)
        fAdapter->RemoveListener(fListener);
    delete fAdapter;
}

void CDataTable::SetAdapter(CDataAdapter* adapter)
{
    // Without this test, binding the same adapter again would delete it and then keep the dead
    // pointer.
    if (adapter == fAdapter)
        return;
    if (fAdapter) {
        fAdapter->RemoveListener(fListener);
        delete fAdapter;
    }
    fAdapter = adapter;
    fListener = 0;
    // Null is allowed and unbinds: cell texts then read as empty, and the row and column counts
    // stay as they were.
    if (!fAdapter)
        return;
    fListener = fAdapter->AddListener([this] { RefreshDimensions(); });
    // Columns both adapters have keep their justification; added ones start at 1, centred.
    fJustifications.resize(std::size_t(std::max<std::int16_t>(fAdapter->GetColumnCount(), 0)), 1);
    // The table is matched to the adapter rather than grown by its counts: rows left from a
    // previous adapter would ask this one for cells it does not have.
    RefreshDimensions();
}

void CDataTable::RefreshDimensions()
{
    if (!fAdapter)
        return;
    // A negative count is taken as zero, which empties the table.
    const long rows = std::max<long>(fAdapter->GetRowCount(), 0);
    const long columns = std::max<long>(fAdapter->GetColumnCount(), 0);
    const auto backToOrigin = [this] {
        const LongPoint origin{0, 0};
        ScrollTo(&origin, false);
    };
    if (rows > GetRowCount()) {
        InsertRows(rows - GetRowCount(), -1);
    } else if (rows < GetRowCount()) {
        // Scrolls back before deleting, so the position does not point past the rows that remain.
        // Going from 10 rows to 4 deletes 6 from the first on.
        backToOrigin();
        DeleteRows(GetRowCount() - rows, 0);
    }
    if (columns > GetColumnCount()) {
        InsertColumns(columns - GetColumnCount(), -1);
    } else if (columns < GetColumnCount()) {
        backToOrigin();
        DeleteColumns(GetColumnCount() - columns, 0);
    }
    // Grows but does not shrink, so a column that disappears and comes back keeps its
    // justification.
    if (fJustifications.size() < std::size_t(columns))
        fJustifications.resize(std::size_t(columns), 1);
    InvalidateFrame();
}

std::string CDataTable::GetCellText(Cell cell) const
{
    if (!fAdapter)
        return {};
    return fAdapter->GetCellText(CDataAdapter::Cell{cell.v, cell.h});
}

void CDataTable::GetFittedCellText(Cell cell, std::int32_t width, Str255 text) const
{
    const std::string fitted = TruncatedWithPeriods(GetCellText(cell), width);
    // The length has to fit in the single leading byte, hence the second cut at 255 after the cut
    // to the width.
    const std::size_t length = std::min<std::size_t>(fitted.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, fitted.data(), length);
}

void CDataTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || !fAdapter)
        return;
    const std::string text = GetCellText(cell);
    const auto left = SInt16(rect->left + CellMargin());
    const auto right = SInt16(rect->right - CellMargin());
    auto baseline = SInt16(rect->top + textInset_.v);
    // A true result means the text was marked up and is already drawn. Column justification
    // applies to the plain lines below and is not passed to this call.
    if (DrawStyledText(text, left, right, baseline, TextDrawHandler::kTruncate))
        return;
    const std::int16_t justification = GetColumnJustification(cell.h);
    const std::int16_t lineHeight = CurrentLineHeight();
    for (const std::string& line : SplitAtReturns(text)) {
        if (!line.empty())
            DrawTruncatedText(line, left, right, baseline, justification);
        // Moves down for empty lines too, so a double return leaves a visible gap.
        baseline = SInt16(baseline + lineHeight);
    }
}

// May be called for a column the table does not have yet; columns skipped on the way get 1. It
// does not redraw, so a caller changing a visible column must do that itself.
void CDataTable::SetColumnJustification(std::int32_t column, std::int16_t justification)
{
    if (column < 0)
        return;
    if (fJustifications.size() <= std::size_t(column))
        fJustifications.resize(std::size_t(column) + 1, 1);
    fJustifications[std::size_t(column)] = justification;
}

std::int16_t CDataTable::GetColumnJustification(std::int32_t column) const
{
    if (column < 0 || std::size_t(column) >= fJustifications.size())
        return 1;
    return fJustifications[std::size_t(column)];
}

// Measures every row of the adapter, so the cost grows with the row count. For plain text the
// widest single line counts, not the whole text: with a margin of 4, lines of 60 and 90 give 98.
std::int32_t CDataTable::ComputeColumnWidth(std::int32_t column)
{
    Prepare();
    const std::int32_t margins = 2 * CellMargin();
    std::int32_t widest = StringTextWidth("000000") + margins;
    if (!fAdapter)
        return widest;
    for (std::int16_t row = 0; row < fAdapter->GetRowCount(); ++row) {
        const std::string text = GetCellText(Cell{row, SInt16(column)});
        std::int32_t width = 0;
        if (!MeasureStyledTextWidth(text, &width))
            for (const std::string& line : SplitAtReturns(text))
                width = std::max(width, StringTextWidth(line));
        widest = std::max(widest, width + margins);
    }
    return widest;
}

void CDataTable::ApplyColumnWidth(std::int32_t column)
{
    // Capped as a 32-bit value before the narrowing: a width of 40000 becomes 32000, where a
    // direct cast to 16 bits would turn negative.
    SetColumnWidth(column, SInt16(std::min<std::int32_t>(ComputeColumnWidth(column), kMaximumExtent)));
}

std::int32_t CDataTable::TotalColumnWidth()
{
    // Summed in 32 bits because the columns together can pass the 16-bit range even though a
    // single width cannot.
    std::int32_t total = 0;
    for (long column = 0; column < GetColumnCount(); ++column)
        total += GetColumnWidth(column);
    return total;
}

std::int32_t CDataTable::TotalRowHeight()
{
    std::int32_t total = 0;
    for (long row = 0; row < GetRowCount(); ++row)
        total += GetRowHeight(row);
    return total;
}

// Expects frame coordinates, not drawing ones. On false the caller's cell is left as it was.
bool CDataTable::CellAt(const LongPoint& framePoint, Cell* cell)
{
    const long row = RowAt(framePoint.v);
    const long column = ColumnAt(framePoint.h);
    if (row < 0 || column < 0)
        return false;
    *cell = Cell{SInt16(row), SInt16(column)};
    return true;
}

std::string CDataTable::GetHelpText(const LongPoint& framePoint)
{
    Cell cell{};
    if (!fAdapter || !CellAt(framePoint, &cell))
        return {};
    return fAdapter->GetHelpText(CDataAdapter::Cell{cell.v, cell.h});
}

void CDataTable::RefreshCellAt(const LongPoint& framePoint)
{
    Cell cell{};
    if (CellAt(framePoint, &cell))
        InvalidateCell(cell);
}

// Lets the base class work out the extent, then caps width and height. With a margin of 4 the
// limit is 32000 - 8 = 31992; the horizontal margin serves for both directions.
void CDataTable::UpdateBounds()
{
    CTable::UpdateBounds();
    LongRect extent = bounds_;
    const std::int32_t limit = kMaximumExtent - 2 * CellMargin();
    extent.right = std::min(extent.right, extent.left + limit);
    extent.bottom = std::min(extent.bottom, extent.top + limit);
    SetBounds(&extent);
}

void CDataTable::ScrollBackIntoCells()
{
    SInt16 spanH = 0;
    SInt16 spanV = 0;
    GetFrameSpan(&spanH, &spanV);
    std::int32_t h = 0;
    std::int32_t v = 0;
    GetPosition(&h, &v);
    // The furthest useful position is the extent less the frame: cells 1000 wide in a frame of 300
    // give 700, so a position of 800 goes back to 700. Cells smaller than the frame give 0.
    const std::int32_t lastH = std::max<std::int32_t>(0, (bounds_.right - bounds_.left) - spanH);
    const std::int32_t lastV = std::max<std::int32_t>(0, (bounds_.bottom - bounds_.top) - spanV);
    if (h <= lastH && v <= lastV)
        return;
    // LongPoint takes v before h. Each direction is limited by itself, so one still in range keeps
    // its position.
    const LongPoint position{std::min(v, lastV), std::min(h, lastH)};
    ScrollTo(&position, true);
}

void CDataTable::SetColumnWidth(long column, SInt16 width)
{
    // The base call comes first because the scroll check reads the bounds; a narrower column can
    // leave the old position past the last cell.
    CTable::SetColumnWidth(column, width);
    ScrollBackIntoCells();
}

void CDataTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    // A larger frame lowers the furthest position, so growing the view can also call for scrolling
    // back.
    CTable::ResizeByDelta(delta, redraw);
    ScrollBackIntoCells();
}

void CDataTable::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    // Over no cell, or over a cell outside the selection, control falls through to the base class,
    // which gets the click unchanged.
    if (modifiers & controlKey) {
        LongPoint at;
        DrawingToFramePoint(drawingPoint, &at);
        Cell cell{};
        if (CellAt(at, &cell) && IsCellSelected(cell)) {
            HandleRightClick(drawingPoint);
            return;
        }
    }
    SmarkRightClickTable::HandleClick(drawingPoint, modifiers, when);
}
