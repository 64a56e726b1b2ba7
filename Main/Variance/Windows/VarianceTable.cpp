#include "Main/Variance/Windows/VarianceTable.h"

#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/Variance/TranslationComparisonAdapter.h"
#include "Main/Variance/Windows/VarianceTableAdapters.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/Variance/VarianceEditTask.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDialogItems.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <memory>

namespace {

constexpr SInt16 kStripHeight = 20;
constexpr SInt16 kPositionColumnWidth = 64;
constexpr SInt16 kReferenceColumnWidth = 34;
// A codon and its amino acid's three letters need more room than one base.
constexpr SInt16 kCodonColumnWidth = 52;
constexpr SInt16 kRowFooterWidth = 48;
constexpr SInt16 kDataColumnWidth = 72;
// A scroll bar's width; a scroll pane's frame takes one pixel on each side of its content.
constexpr SInt16 kBarWidth = 15;
// The "No Differences" message's least width, so that it stands on one line.
constexpr SInt16 kMessageWidth = 160;

// A button of the table's frame that keeps to the edges it is told.
class TableButton : public CEnButton {
public:
    TableButton(CView* enclosure, CBureaucrat* supervisor, const std::string& title, long command, std::int32_t hSizing,
                std::int32_t vSizing)
        : CEnButton(10, kStripHeight, 0, 0, PascalTitle(title), true, 0, enclosure, supervisor)
    {
        hSizing_ = hSizing;
        vSizing_ = vSizing;
        SetClickCommand(command);
        SetBorder(new CPaneBorder(kBorderFrame));
    }

private:
    static const unsigned char* PascalTitle(const std::string& text)
    {
        static Str255 title;
        StringToPascal(text, title);
        return title;
    }
};

using VarianceDialogItems::PlacePane;

// The data grid: cells that agree with the reference (a matching base shown, a synonymous codon)
// are drawn in grey, the differences in black. While a review runs, typing into the one selected
// cell of a bases table corrects that sequence there (an undoable task).
class VarianceDataGrid : public CSelectTable {
public:
    VarianceDataGrid(CView* enclosure, CBureaucrat* supervisor)
        : CSelectTable(enclosure, supervisor, 100, 100, 0, 0, kSizeElastic, kSizeElastic)
    {
    }
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override
    {
        if (!EditCell(static_cast<std::uint8_t>(character), keyCode))
            CSelectTable::HandleKeyDown(character, keyCode, event);
    }

private:
    // True when the key became an edit (or was refused by the user).
    bool EditCell(std::uint8_t character, std::uint8_t keyCode)
    {
        auto* bases = dynamic_cast<CVTBasesMainTableAdapter*>(GetAdapter());
        if (!bases || !CVarianceReviewMgr::Instance().IsReviewing(0))
            return false;
        const Rect selected = GetLastSelectedRect();
        if (selected.left < 0 || selected.bottom - selected.top != 1 || selected.right - selected.left != 1)
            return false;
        VarianceAdapterBase& adapter = bases->GetVarianceAdapter();
        const std::int32_t row = selected.top, column = selected.left;
        if (row >= adapter.GetPositionCount() || column >= adapter.GetSequenceCount() || !adapter.IsPositionInSequenceRange(row, column))
            return false;
        const bool erase = character == 8 || character == 127;
        const std::uint8_t code = erase ? 0 : CAmbiguityMgr::Instance()->CodeForTypedChar(character, keyCode);
        if (!erase && code == 0)
            return false;
        CPersistentAlignment* sequence = adapter.GetSequence(column);
        if (sequence && sequence->GetData()->IsReferenceSequence()
            && !ConfirmAlert("This sequence is a reference sequence.  Are you sure you want to edit it?"))
            return true;
        const auto select = [this](std::int32_t cell) {
            const Rect one{SInt16(CellRow(cell)), SInt16(CellColumn(cell)), SInt16(CellRow(cell) + 1), SInt16(CellColumn(cell) + 1)};
            SelectRect(&one, false, true);
        };
        const std::int32_t cell = MakeCell(row, column);
        std::unique_ptr<CVarianceEditTask> task = erase ? std::make_unique<CVarianceDeleteTask>(adapter, select, cell)
                                                        : std::make_unique<CVarianceEditTask>(adapter, select, cell, code);
        task->Do();
        SetUndoTask(task.release());
        return true;
    }
    void DrawCell(Cell cell, const Rect* rect) override
    {
        auto* adapter = dynamic_cast<CVarianceDataAdapter*>(GetAdapter());
        if (!adapter || !adapter->IsAgreeing({std::int16_t(cell.v), std::int16_t(cell.h)})) {
            CSelectTable::DrawCell(cell, rect);
        } else {
            RGBColor saved{};
            GetForeColor(&saved);
            const RGBColor grey{0x9000, 0x9000, 0x9000};
            RGBForeColor(&grey);
            CSelectTable::DrawCell(cell, rect);
            RGBForeColor(&saved);
        }
        // A selected cell is drawn inverted also while the table is inactive, which it is for the
        // whole of a review (the contig editor is in front): the reviewed cell stays marked
        // (issue 33). While active the table's own pass inverts the selection; inverting here too
        // would undo it.
        if (!IsActive() && IsCellSelected(cell)) {
            const Rect one{SInt16(cell.v), SInt16(cell.h), SInt16(cell.v + 1), SInt16(cell.h + 1)};
            HiliteCell(&one, true);
        }
    }
};

} // namespace

// The corner cell: the total number of differences on light grey.
class SingleCellTable : public CTable {
public:
    SingleCellTable(CView* enclosure, CBureaucrat* supervisor, VarianceAdapterBase& adapter)
        : CTable(enclosure, supervisor, kRowFooterWidth, kStripHeight, 0, 0, kSizeFixedRight, kSizeFixedBottom), adapter_(adapter)
    {
        SetDefaultCellSize(kRowFooterWidth, kStripHeight);
        InsertRows(1, -1);
        InsertColumns(1, -1);
        SetBorder(new CPaneBorder(kBorderFrame));
    }
    std::string CellText() const { return std::to_string(adapter_.GetTotalDifferenceCount()); }
    void GetCellText(Cell, SInt16, Str255 text) override { StringToPascal(CellText().substr(0, 255), text); }
    void DrawCell(Cell, const Rect* rect) override
    {
        RGBColor savedFore{}, savedBack{};
        GetForeColor(&savedFore);
        GetBackColor(&savedBack);
        const RGBColor grey{0xE000, 0xE000, 0xE000}, black{0, 0, 0};
        RGBBackColor(&grey);
        RGBForeColor(&black);
        EraseRect(rect);
        const std::string text = CellText();
        const SInt16 width = TextWidth(text.data(), 0, SInt16(text.size()));
        const SInt16 left = std::max<SInt16>(rect->left, SInt16((rect->left + rect->right) / 2 - width / 2));
        MoveTo(left, SInt16(rect->bottom - 5));
        DrawText(text.data(), 0, SInt16(text.size()));
        RGBForeColor(&savedFore);
        RGBBackColor(&savedBack);
    }

private:
    VarianceAdapterBase& adapter_;
};

VarianceTableBase::VarianceTableBase(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                     std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, VarianceAdapterBase& adapter,
                                     const std::string& title)
    : CPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing), adapter_(adapter)
{
    SetAcceptsClicks(true);
    CreateSubPanes(title);
}

void VarianceTableBase::CompleteSetUp(CVarianceDataAdapter* data, CVarianceDataAdapter* rowHeader, CVarianceDataAdapter* rowFooter,
                                      SInt16 rowHeight, SInt16 columnWidth, SInt16 referenceColumnWidth)
{
    referenceColumnWidth_ = referenceColumnWidth;
    // Rows as high as the header strips' rows, so that a position lines up with its row.
    if (rowHeight > 0) {
        rowHeader_->SetDefaultCellSize(0, rowHeight);
        rowFooter_->SetDefaultCellSize(0, rowHeight);
    }
    data_->SetDefaultCellSize(columnWidth, rowHeader_->GetDefaultRowHeight());
    // The column footer's bar steps a column at a time.
    columnFooter_->SetDefaultCellSize(columnWidth, 0);
    // The grids, each over its own adapter of the same comparison (the grid owns it).
    data_->SetAdapter(data);
    rowFooter_->SetDataAdapter(rowFooter);
    rowHeader_->SetDataAdapter(rowHeader);
    columnFooter_->SetDataAdapter(new CVTColumnFooterAdapter(adapter_));
    columnHeader_->SetDataAdapter(new CVTColumnHeaderAdapter(adapter_));

    // Linking: lines, events, scrolling together, shared columns and rows.
    rowHeader_->SetColumnWidth(0, kPositionColumnWidth);
    rowHeader_->SetColumnWidth(1, referenceColumnWidth_);
    rowFooter_->SetColumnWidth(0, kRowFooterWidth);
    const RGBColor black{0, 0, 0};
    data_->SetRowLines(1, patCopy, nullptr, &black);
    data_->SetColumnLines(1, patCopy, nullptr, &black);
    data_->selectionChanged.Add([this](CSelectTable* table) { selectionEvent.Fire(table); });
    data_->cellDoubleClicked.Add([this](TableMouseEvent event) { mouseEvent.Fire(event); });
    data_->scrolled.Add(columnFooter_, &CTableHeaders::FollowScroll);
    data_->scrolled.Add(columnHeader_, &CTableHeaders::FollowScroll);
    data_->scrolled.Add(rowFooter_, &CTableHeaders::FollowScroll);
    data_->scrolled.Add(rowHeader_, &CTableHeaders::FollowScroll);
    // However the grid scrolled (keys, the selection, a bar), both bars show where it is now.
    data_->scrolled.Add([this](LongPoint) {
        rowFooterScroll_->UpdateThumbs();
        columnFooterScroll_->UpdateThumbs();
    });
    columnHeader_->SetLinkedTables({data_, columnFooter_});
    columnFooter_->SetLinkedTables({data_, columnHeader_});
    rowHeader_->SetLinkedTables({data_, rowFooter_});
    rowFooter_->SetLinkedTables({data_, rowHeader_});
    for (std::int32_t column = 0; column < adapter_.GetSequenceCount() && column < kVarianceTableCountLimit; ++column)
        columnHeader_->SetColumnWidth(column, columnWidth);
    KeepColumnWidthsInAdapter();

    LayoutSubPanes();
    setUp_ = true;
    adapter_.AddDependent(this);
    UpdateEmptyState();
}

CVarianceTable::CVarianceTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                               std::int32_t hSizing, std::int32_t vSizing, CVarianceAdapter& adapter, const std::string& title)
    : VarianceTableBase(enclosure, supervisor, width, height, h, v, hSizing, vSizing, adapter, title)
{
    CompleteSetUp(new CVTBasesMainTableAdapter(adapter), new CVTBasesRowHeaderAdapter(adapter), new CVTRowFooterAdapter(adapter), 0,
                  kDataColumnWidth, kReferenceColumnWidth);
}

TranslationComparisonTable::TranslationComparisonTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                                       std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                                                       TranslationComparisonAdapter& adapter, const std::string& title)
    : VarianceTableBase(enclosure, supervisor, width, height, h, v, hSizing, vSizing, adapter, title)
{
    CompleteSetUp(new TranslationCompareMainTableAdapter(adapter), new TranslationCompareRowHeaderAdapter(adapter),
                  new TranslationComparisonRowFooterAdapter(adapter), kRowHeight, kDataColumnWidth, kCodonColumnWidth);
}

VarianceTableBase::~VarianceTableBase()
{
    adapter_.RemoveDependent(this);
}

void VarianceTableBase::CreateSubPanes(const std::string& title)
{
    // The footers lie in scroll panes of their own, whose bars scroll the grid: the column
    // footer's horizontal bar below it, the row footer's vertical bar at the right edge.
    columnFooterScroll_ = new CScrollPane(this, this, 100, kStripHeight + kBarWidth + 2, 0, 0, kSizeElastic, kSizeFixedBottom, true,
                                          false, false);
    columnFooter_ = new CTableHeaders(columnFooterScroll_, this, false, kSizeFixedBottom, this, false);
    columnFooterScroll_->SetPanorama(columnFooter_);
    columnHeader_ = new CTableHeaders(this, this, false, kSizeFixedTop, this, true);
    rowFooterScroll_ = new CScrollPane(this, this, kRowFooterWidth + kBarWidth + 2, 100, 0, 0, kSizeFixedRight, kSizeElastic, false,
                                       true, false);
    rowFooter_ = new CTableHeaders(rowFooterScroll_, this, true, kSizeFixedRight, this, false);
    rowFooterScroll_->SetPanorama(rowFooter_);
    rowHeader_ = new CTableHeaders(this, this, true, kSizeFixedLeft, this, false);
    corner_ = new SingleCellTable(this, this, adapter_);
    message_ = new CPane(this, this, 200, 3 * kStripHeight, 0, 0, kSizeElastic, kSizeFixedTop);
    message_->SetBorder(new CPaneBorder(kBorderFrame));
    messageText_ = new SimpleStaticText(message_, this, 200, 3 * kStripHeight, 0, 0, kSizeElastic, kSizeElastic);
    messageText_->SetStyle(0, 12, 1);
    messageText_->SetJustification(42);
    messageText_->SetText("No Differences");
    data_ = new VarianceDataGrid(this, this);
    titleButton_ = new TableButton(this, this, title, cmdSortRowsByPositionDescending, kSizeFixedLeft, kSizeFixedTop);
    sortRowsButton_ = new TableButton(this, this, "#", cmdSortRowsByCountDescending, kSizeFixedRight, kSizeFixedTop);
    columnWidthButton_ = new TableButton(this, this, "Width", cmdCycleColumnWidths, kSizeFixedLeft, kSizeFixedBottom);
    sortColumnsButton_ = new TableButton(this, this, "#", cmdSortColumnsByCountDescending, kSizeFixedLeft, kSizeFixedBottom);
}

void VarianceTableBase::LayoutSubPanes()
{
    SInt16 width = 0, height = 0;
    GetSize(&width, &height);
    const std::int32_t footerWidth = kRowFooterWidth + kBarWidth;
    // The grid takes the room its columns and rows need, up to what the pane leaves it, so that the
    // footers stand beside the last column and under the last row; with no rows, room for the
    // message.
    std::int32_t columns = 0, rows = 0, unused = 0;
    columnFooter_->GetExtent(&columns, &unused);
    rowFooter_->GetExtent(&unused, &rows);
    if (adapter_.GetPositionCount() == 0) {
        rows = 3 * kStripHeight;
        columns = std::max<std::int32_t>(columns, kMessageWidth);
    }
    const std::int32_t roomWidth = std::max<std::int32_t>(width - RowHeaderWidth() - footerWidth - 2, 20);
    const std::int32_t roomHeight = std::max<std::int32_t>(height - 2 * kStripHeight - kBarWidth - 2, 20);
    const std::int32_t gridWidth = std::clamp<std::int32_t>(columns, 20, roomWidth);
    const std::int32_t gridHeight = std::clamp<std::int32_t>(rows, 20, roomHeight);
    const std::int32_t right = RowHeaderWidth() + gridWidth;
    const std::int32_t bottom = kStripHeight + gridHeight;
    PlacePane(titleButton_, 0, 0, RowHeaderWidth(), kStripHeight);
    PlacePane(columnHeader_, RowHeaderWidth(), 0, gridWidth, kStripHeight);
    PlacePane(sortRowsButton_, right, 0, kRowFooterWidth, kStripHeight);
    PlacePane(rowHeader_, 0, kStripHeight, RowHeaderWidth(), gridHeight);
    PlacePane(data_, RowHeaderWidth(), kStripHeight, gridWidth, gridHeight);
    // Each footer's scroll pane frames it one pixel outside, so the footer lines up with the
    // grid's rows or columns and its bar spans exactly the grid's extent.
    PlacePane(rowFooterScroll_, right - 1, kStripHeight - 1, footerWidth + 2, gridHeight + 2);
    PlacePane(rowFooter_, 1, 1, kRowFooterWidth, gridHeight);
    PlacePane(columnWidthButton_, 0, bottom, kPositionColumnWidth, kStripHeight);
    PlacePane(sortColumnsButton_, kPositionColumnWidth, bottom, referenceColumnWidth_, kStripHeight);
    PlacePane(columnFooterScroll_, RowHeaderWidth() - 1, bottom - 1, gridWidth + 2, kStripHeight + kBarWidth + 2);
    PlacePane(columnFooter_, 1, 1, gridWidth, kStripHeight);
    PlacePane(corner_, right, bottom, kRowFooterWidth, kStripHeight);
    PlacePane(message_, RowHeaderWidth(), kStripHeight, gridWidth, 3 * kStripHeight);
    messageText_->FitToEnclosureFrame(true, true);
    CalibrateScrollBars();
}

void VarianceTableBase::CalibrateScrollBars()
{
    for (CScrollPane* scroller : {rowFooterScroll_, columnFooterScroll_}) {
        scroller->Calibrate();
        scroller->UpdateThumbs();
    }
}

void VarianceTableBase::DoMouseWheel(long amount)
{
    if (amount != 0 && rowFooterScroll_->IsVisible())
        rowFooterScroll_->DoVerticalPart(amount > 0 ? kControlUpButtonPart : kControlDownButtonPart);
}

std::int32_t VarianceTableBase::RowHeaderWidth() const
{
    return kPositionColumnWidth + referenceColumnWidth_;
}

bool VarianceTableBase::IsShowingMessage() const
{
    return message_->IsVisible();
}

void VarianceTableBase::UpdateEmptyState()
{
    if (!setUp_)
        return;
    const bool hasPositions = adapter_.GetPositionCount() > 0;
    for (CPane* pane : {static_cast<CPane*>(rowHeader_), static_cast<CPane*>(data_), static_cast<CPane*>(rowFooterScroll_)})
        hasPositions ? pane->Show() : pane->Hide();
    hasPositions ? message_->Hide() : message_->Show();
    Relayout();
}

void VarianceTableBase::ColumnWidthChanged()
{
    KeepColumnWidthsInAdapter();
    Relayout();
}

// The reports cut sample names to the widths the columns have on screen, and the population
// report heads its groups by the first column's state, so the adapter keeps both.
void VarianceTableBase::KeepColumnWidthsInAdapter()
{
    for (std::int32_t column = 0; column < adapter_.GetSequenceCount() && column < kVarianceTableCountLimit; ++column) {
        adapter_.SetColumnWidth(column, columnHeader_->GetColumnWidth(column));
        adapter_.SetColumnWidthMode(column, columnHeader_->IsAutoSized(column) ? 2 : 1);
    }
}

void VarianceTableBase::Relayout()
{
    if (!setUp_)
        return;
    LayoutSubPanes();
    InvalidateFrame();
}

void VarianceTableBase::ResizeByDelta(const Rect* delta, bool redraw)
{
    CPane::ResizeByDelta(delta, redraw);
    if (setUp_)
        LayoutSubPanes();
    InvalidateFrame();
}

void VarianceTableBase::Draw(const Rect* area)
{
    CPane::Draw(area);
}

void VarianceTableBase::HandleCommand(long command)
{
    switch (command) {
    case cmdSortRowsByCountAscending:
        sortRowsButton_->SetClickCommand(cmdSortRowsByCountDescending);
        adapter_.SortPositionsByCount(false);
        return;
    case cmdSortRowsByCountDescending:
        sortRowsButton_->SetClickCommand(cmdSortRowsByCountAscending);
        adapter_.SortPositionsByCount(true);
        return;
    case cmdSortColumnsByCountAscending:
        sortColumnsButton_->SetClickCommand(cmdSortColumnsByCountDescending);
        adapter_.SortSequencesByCount(false);
        return;
    case cmdSortColumnsByCountDescending:
        sortColumnsButton_->SetClickCommand(cmdSortColumnsByCountAscending);
        adapter_.SortSequencesByCount(true);
        return;
    case cmdCycleColumnWidths:
        columnHeader_->ToggleAllColumnWidths();
        Relayout();
        return;
    case cmdSortRowsByPositionAscending:
        titleButton_->SetClickCommand(cmdSortRowsByPositionDescending);
        adapter_.SortPositionsByPosition(false);
        return;
    case cmdSortRowsByPositionDescending:
        titleButton_->SetClickCommand(cmdSortRowsByPositionAscending);
        adapter_.SortPositionsByPosition(true);
        return;
    default:
        CPane::HandleCommand(command);
    }
}

bool VarianceTableBase::BecomeTarget(bool become)
{
    if (become && data_)
        return data_->BecomeTarget(true);
    return CPane::BecomeTarget(become);
}

void VarianceTableBase::HandleClick(Point, EventModifiers modifiers, UInt32)
{
    // A control-click is the context menu's.
    if (!(modifiers & controlKey))
        ClearSelection();
}

std::vector<std::int32_t> VarianceTableBase::GetSelectedSequenceIndices()
{
    std::vector<std::int32_t> columns;
    for (long column = 0; column < data_->GetColumnCount(); ++column)
        if (data_->IsColumnSelected(column))
            columns.push_back(std::int32_t(column));
    return columns;
}

std::vector<std::int32_t> VarianceTableBase::GetSelectedPositionIndices()
{
    std::vector<std::int32_t> rows;
    for (long row = 0; row < data_->GetRowCount(); ++row)
        if (data_->IsRowSelected(row))
            rows.push_back(std::int32_t(row));
    return rows;
}

bool VarianceTableBase::AnySequenceSelected()
{
    return data_->IsAnyColumnSelected();
}

bool VarianceTableBase::AnyPositionSelected()
{
    return data_->IsAnyRowSelected();
}

void VarianceTableBase::SyncSelectionToAdapter()
{
    std::vector<std::int32_t> rows = GetSelectedPositionIndices();
    std::vector<std::int32_t> columns = GetSelectedSequenceIndices();
    adapter_.SetSelectedPositions({});
    adapter_.SetSelectedSequences({});
    if (!rows.empty())
        adapter_.SetSelectedPositions(std::move(rows));
    else
        adapter_.SetSelectedSequences(std::move(columns));
}

void VarianceTableBase::SelectAllSequences()
{
    for (long column = 0; column < data_->GetColumnCount(); ++column)
        data_->SelectColumn(column, column > 0);
}

void VarianceTableBase::ClearSelection()
{
    data_->DeselectAll(true);
    data_->InvalidateFrame();
}

std::int32_t VarianceTableBase::GetPreferredWidth(std::int32_t minimum)
{
    std::int32_t width = RowHeaderWidth() + kRowFooterWidth + kBarWidth;
    const std::int32_t column = data_->GetColumnCount() > 0 ? data_->GetColumnWidth(0) : 0;
    if (column <= 0)
        return width;
    do
        width += column;
    while (width < minimum);
    return width;
}
