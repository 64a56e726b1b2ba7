/*
 * Shows a grid of strings with optional titles and a scroll bar that counts in rows. SetContents
 * is the one entry for new data: it sets the bar's range, rebuilds rows and columns in table and
 * title strip, and stores the texts row after row. Drawing then asks GetCellText for each cell,
 * which shortens the text to the cell's width. Scrolling runs the other way: a change of the bar's
 * value goes through scrollTable, which moves the table to that row. Table and bar point at each
 * other, and each destructor clears the other's pointer.
 */
#include "Main/UIExtensions/ScrollingTable.h"

#include "Main/Framework/CEnvirons.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Main/UIExtensions/TextFitting.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

constexpr SInt16 kTitleHeight = 20;
constexpr SInt16 kBarWidth = 16;

} // namespace

std::string FitWithPeriods(std::string text, std::int32_t width)
{
    // Texts under four characters come back whole even when too wide.
    if (text.size() < 4 || StringTextWidth(text) <= width)
        return text;
    text.replace(text.size() - 3, 3, "...");
    while (text.size() >= 4 && StringTextWidth(text) > width) {
        // Dropping the last period and turning the character before the remaining two into a
        // period shortens the text by one: "abcde..." becomes "abcde..", then "abcd...".
        text.pop_back();
        if (text.size() >= 3)
            text[text.size() - 3] = '.';
        if (text.size() == 3)
            break;
    }
    return text;
}

// ---- title strip

CTableHeader::CTableHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, std::int32_t h, std::int32_t v,
                           const std::vector<std::string>* titles)
    : titles_(titles)
{
    InitTable(enclosure, supervisor, width, kTitleHeight, h, v, kSizeFixed, kSizeFixed);
    SetDefaultCellSize(GetDefaultColumnWidth(), 20);
    SetTargetOnClick(false);
    // Only the row is made here; the columns arrive with CScrollingTable::SetContents.
    InsertRows(1, -1);
}

void CTableHeader::GetCellText(Cell cell, SInt16, Str255 text)
{
    text[0] = 0;
    // Columns beyond the end of the title list stay blank.
    if (cell.v != 0 || !titles_ || cell.h < 0 || std::size_t(cell.h) >= titles_->size())
        return;
    StringToPascal((*titles_)[std::size_t(cell.h)].substr(0, 254), text);
}

void CTableHeader::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect)
        return;
    // The platform has no themed header drawing: a light face with a dark edge below and right.
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    const RGBColor face{0xDDDD, 0xDDDD, 0xDDDD}, edge{0x8888, 0x8888, 0x8888};
    RGBBackColor(&face);
    EraseRect(rect);
    RGBForeColor(&edge);
    // The QuickDraw pen hangs below and to the right of its point, so the edge is drawn one pixel
    // inside the rectangle.
    MoveTo(rect->left, SInt16(rect->bottom - 1));
    LineTo(SInt16(rect->right - 1), SInt16(rect->bottom - 1));
    LineTo(SInt16(rect->right - 1), rect->top);
    // The colours go back before the base class draws, so the title text does not take the edge's
    // grey.
    RGBForeColor(&fore);
    RGBBackColor(&back);
    CTable::DrawCell(cell, rect);
}

void CTableHeader::MakeEnvirons()
{
    delete environment_;
    // Cleared at once so that ReplaceTextEnvirons, which replaces an existing environment, does
    // not meet the deleted one.
    environment_ = nullptr;
    ReplaceTextEnvirons(this, systemFont, 14, bold);
}

// ---- row scroll bar

CTableScrollBar::CTableScrollBar(CView* enclosure, CBureaucrat* supervisor, SInt16 length, std::int32_t h,
                                 std::int32_t v, CTable* table)
    : CScrollBar(enclosure, supervisor, 1, length, h, v), table_(table)
{
    SetMaxValue(0);
    // The base version is called because the table may still be under construction and must not be
    // scrolled.
    CControl::SetValue(0);
    Deactivate();
    // The bar is found from its platform control through the framework's registry of control
    // panes, never through the control's reference.
    SetActionProc(&CTableScrollBar::StepRows);
}

CTableScrollBar::~CTableScrollBar()
{
    if (owner_ && owner_->scrollBar_ == this)
        owner_->scrollBar_ = nullptr;
}

void CTableScrollBar::StepRows(ControlHandle control, ControlPartCode part)
{
    auto* bar = dynamic_cast<CTableScrollBar*>(CControl::FromMacControl(control));
    if (!bar)
        return;
    switch (part) {
    case inUpButton:
    case inDownButton: {
        // The arrows keep stepping, a row every 10 ticks, until the button comes up.
        const int step = part == inUpButton ? -1 : 1;
        Point where;
        do {
            const short value = bar->GetValue();
            if (step < 0 ? value <= bar->GetMinValue() : value >= bar->GetMaxValue())
                break;
            // SetValue also scrolls the table, so the rows move while the button is held.
            bar->SetValue(short(value + step));
            UInt32 ticks;
            Delay(10, &ticks);
        } while (Platform::StillDownStep(&where));
        break;
    }
    // A click in the page areas moves by a single row too, not by a screenful.
    case inPageUp:
        bar->SetValue(short(bar->GetValue() - 1));
        break;
    case inPageDown:
        bar->SetValue(short(bar->GetValue() + 1));
        break;
    default:
        break;
    }
}

void CTableScrollBar::SetScrollRows(long count)
{
    if (count <= 0) {
        SetMaxValue(0);
        // The order matters: SetValue scrolls only while active_ is set, so the flag is cleared
        // after it.
        SetValue(0); // still active: the table goes back to its top
        active_ = false;
        Deactivate();
        return;
    }
    // count includes the top position, so 7 gives values 0 to 6. Control values are shorts, hence
    // the limit of 32767.
    const short maximum = short(std::min<long>(count - 1, 0x7FFF));
    SetMaxValue(maximum);
    if (GetValue() > maximum)
        CControl::SetValue(maximum);
    active_ = true;
    Activate();
}

// Row 0 stands for all rows, so the table's rows need one common height.
std::int32_t CTableScrollBar::GetRowStep() { return table_ ? table_->GetRowHeight(0) : 0; }

void CTableScrollBar::scrollTable()
{
    if (!table_)
        return;
    // The value becomes a pixel offset: row 3 with rows 16 high gives 48.
    const LongPoint position{GetValue() * GetRowStep(), 0};
    table_->ScrollTo(&position, true);
}

void CTableScrollBar::SetValue(short value)
{
    CControl::SetValue(value);
    if (active_)
        scrollTable();
}

void CTableScrollBar::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    const short before = GetValue();
    CScrollBar::HandleClick(drawingPoint, modifiers, when);
    // StepRows ignores the thumb, so a drag shows up only as a changed value after the click; the
    // table is moved here.
    if (active_ && GetValue() != before)
        scrollTable();
}

// ---- table

CScrollingTable::CScrollingTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect,
                                 const std::vector<std::string>* titles)
{
    const SInt16 width = SInt16(rect.right - rect.left);
    SInt16 height = SInt16(rect.bottom - rect.top);
    std::int32_t v = rect.top;
    if (titles) {
        titleStrip_ = new CTableHeader(enclosure, supervisor, width, rect.left, v, titles);
        v += kTitleHeight;
        // The strip takes its height out of the given rectangle, so table and bar start below it
        // and still end at its bottom.
        height = SInt16(height - kTitleHeight);
    }
    InitTable(enclosure, supervisor, SInt16(width - kBarWidth), height, rect.left, v, kSizeFixed, kSizeFixed);
    scrollBar_ = new CTableScrollBar(enclosure, supervisor, height, rect.left + width - kBarWidth, v, this);
    scrollBar_->owner_ = this;
    // Only whole rows count: a height of 70 with rows of 16 gives 4. SetContents needs this number
    // and the bar, so it is called last.
    rowsVisible_ = GetDefaultRowHeight() > 0 ? SInt16(height / GetDefaultRowHeight()) : 0;
    SetTargetOnClick(false);
    SetContents(0, 0, nullptr, true);
}

CScrollingTable::~CScrollingTable()
{
    // The enclosure may already have deleted the bar (it then cleared scrollBar_); otherwise the
    // bar leaves the enclosure's subviews as it goes, so the enclosure will not delete it again.
    if (CTableScrollBar* bar = scrollBar_) {
        // Both links are cut before the delete, so the bar's destructor neither writes to this
        // table nor can scroll it.
        scrollBar_ = nullptr;
        bar->owner_ = nullptr;
        bar->table_ = nullptr;
        delete bar;
    }
}

void CScrollingTable::SetContents(long rows, long columns, const std::vector<std::string>* strings, bool rowMajor)
{
    // Emptied first, so that GetCellText answers with empty text while the rows are rebuilt and
    // when no strings are given.
    texts_.clear();
    textRows_ = textColumns_ = 0;
    // The number of possible top rows: 10 rows with 4 visible give 7, so the last value, 6, shows
    // rows 6 to 9. With 3 rows the count is 0 and the bar goes inactive.
    if (scrollBar_)
        scrollBar_->SetScrollRows(rows - rowsVisible_ + 1);
    if (columns > 0)
        SetDefaultCellSize(SInt16((frame_.right - frame_.left) / columns), GetDefaultRowHeight());
    else
        SetDefaultCellSize(GetDefaultColumnWidth(), GetDefaultRowHeight());
    // New contents replace the old ones: rows and columns left over from earlier contents would
    // show as empty cells beyond what the scroll bar counts.
    DeleteRows(GetRowCount(), 0);
    DeleteColumns(GetColumnCount(), 0);
    InsertRows(rows, -1);
    InsertColumns(columns, -1);
    if (titleStrip_) {
        titleStrip_->SetDefaultCellSize(titleStrip_->GetDefaultColumnWidth(), titleStrip_->GetDefaultRowHeight());
        titleStrip_->DeleteColumns(titleStrip_->GetColumnCount(), 0);
        titleStrip_->InsertColumns(columns, -1);
        // The last title also covers the scroll bar's width.
        for (long column = 0; column + 1 < titleStrip_->GetColumnCount(); ++column)
            titleStrip_->SetColumnWidth(column, GetDefaultColumnWidth());
    }
    if (!strings || rows <= 0 || columns <= 0)
        return;
    // A short list leaves the missing cells empty rather than reading past its end.
    texts_.assign(std::size_t(rows * columns), std::string());
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < columns; ++j) {
            // In a table of 2 rows and 3 columns, the cell at row 1, column 0 reads string 3 when
            // rowMajor, else string 1. Storage is row by row either way.
            const std::size_t from = std::size_t(rowMajor ? i * columns + j : j * rows + i);
            if (from < strings->size())
                texts_[std::size_t(i * columns + j)] = (*strings)[from];
        }
    textRows_ = rows;
    textColumns_ = columns;
}

void CScrollingTable::GetCellText(Cell cell, SInt16 width, Str255 text)
{
    text[0] = 0;
    // Checked against the stored texts, not the table's own row count, because a table without
    // strings still has cells.
    if (cell.v < 0 || cell.h < 0 || cell.v >= textRows_ || cell.h >= textColumns_ || texts_.empty())
        return;
    const std::string& whole = texts_[std::size_t(cell.v * textColumns_ + cell.h)];
    // Cut to 254 characters before fitting, so the periods are part of what the Pascal string
    // holds.
    StringToPascal(FitWithPeriods(whole.substr(0, 254), width), text);
}

void CScrollingTable::MakeEnvirons()
{
    delete environment_;
    environment_ = nullptr;
    ReplaceTextEnvirons(this, systemFont, 14, normal);
}
