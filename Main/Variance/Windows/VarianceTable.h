// The pane that shows a variance table: the data grid (one row per compared position, one column
// per compared sequence) framed by a column header with the sequence names, a row header with the
// positions and reference bases, a row footer and a column footer with the difference counts, a
// corner cell with the total, the title button and three buttons that sort the rows and columns
// or change the column widths, and the message "No Differences" in place of the grid when the
// comparison found none.
//
// Commands 40000-40006 sort and size (each sort button then sends the other direction next);
// every other command goes up to the document. The grids scroll together: the headers follow the
// data grid, and the row footer's vertical bar and the column footer's horizontal bar scroll the
// whole grid (their thumbs follow the grid however it scrolled); the mouse wheel scrolls the rows.
// The grid is as large as its columns and rows need, up to the room the pane leaves, so the
// footers stand beside the last column and under the last row. The grid takes the keys. The table never owns the variance adapter; its grids leave the adapter's dependents
// when the pane is destroyed.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/UIExtensions/ModelBound/CSelectTable.h"
#include "Main/UIExtensions/ModelBound/CTableHeaders.h"
#include "Main/UIExtensions/MulticastEvent.h"
#include "Main/Variance/VarianceAdapter.h"

#include <cstdint>
#include <string>
#include <vector>

class CButton;
class CScrollBar;
class CScrollPane;
class SimpleStaticText;
class SingleCellTable;

inline constexpr long cmdSortRowsByCountAscending = 40000, cmdSortRowsByCountDescending = 40001,
                      cmdSortColumnsByCountAscending = 40002, cmdSortColumnsByCountDescending = 40003,
                      cmdCycleColumnWidths = 40004, cmdSortRowsByPositionAscending = 40005,
                      cmdSortRowsByPositionDescending = 40006;

class CVarianceDataAdapter;

// The table without its grids' adapters: each kind of table gives its five and then completes the
// set-up (CompleteSetUp), with its rows as high as its cells need.
class VarianceTableBase : public CPane, public CDataEventHandler, public ColumnWidthListener {
public:
    VarianceTableBase(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                      std::int32_t hSizing, std::int32_t vSizing, VarianceAdapterBase& adapter, const std::string& title);
    ~VarianceTableBase() override;

    void HandleCommand(long command) override;
    // The grid takes the keys: becoming the target makes the data grid the target.
    bool BecomeTarget(bool become) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    // Positive amounts scroll up a row, negative ones down, as the row footer's bar does.
    void DoMouseWheel(long amount) override;
    // A header's column width changed: the bars measure the grid again.
    void ColumnWidthChanged() override;
    // The adapter changed: the grids follow, and the message replaces them when nothing differs;
    // the selection comes back (RestoreSelection).
    void DataChanged() override;
    virtual void UpdateEmptyState();
    virtual void Relayout();
    void KeepColumnWidthsInAdapter();

    // Copies the whole rows selected in the data grid into the adapter's selected positions, or
    // else the whole columns into its selected sequences.
    void SyncSelectionToAdapter();
    std::vector<std::int32_t> GetSelectedSequenceIndices();
    std::vector<std::int32_t> GetSelectedPositionIndices();
    bool AnySequenceSelected();
    bool AnyPositionSelected();
    void SelectAllSequences();
    void ClearSelection();
    // Row header width + row footer width + the first data column's width, repeated at least once
    // and until the total reaches `minimum`.
    std::int32_t GetPreferredWidth(std::int32_t minimum);

    VarianceAdapterBase& GetAdapter() const { return adapter_; }
    CSelectTable* GetDataTable() const { return data_; }
    CTableHeaders* GetColumnHeader() const { return columnHeader_; }
    CTableHeaders* GetRowHeader() const { return rowHeader_; }
    CTableHeaders* GetRowFooter() const { return rowFooter_; }
    CTableHeaders* GetColumnFooter() const { return columnFooter_; }
    CScrollPane* GetRowScroller() const { return rowFooterScroll_; }
    CScrollPane* GetColumnScroller() const { return columnFooterScroll_; }
    SingleCellTable* GetCornerCell() const { return corner_; }
    CButton* GetTitleButton() const { return titleButton_; }
    CButton* GetSortRowsButton() const { return sortRowsButton_; }
    CButton* GetSortColumnsButton() const { return sortColumnsButton_; }
    bool IsShowingMessage() const;

    MulticastEvent<TableMouseEvent> mouseEvent;
    MulticastEvent<CSelectTable*> selectionEvent;

protected:
    // The grids take their adapters (each owns its own); rowHeight 0 keeps the header strips' height.
    void CompleteSetUp(CVarianceDataAdapter* data, CVarianceDataAdapter* rowHeader, CVarianceDataAdapter* rowFooter,
                       SInt16 rowHeight, SInt16 columnWidth, SInt16 referenceColumnWidth);
    // The position column and the reference column.
    std::int32_t RowHeaderWidth() const;

private:
    void CreateSubPanes(const std::string& title);
    void LayoutSubPanes();
    // The bars' ranges from the grid's extent, their thumbs at its position.
    void CalibrateScrollBars();
    static void ShowBarWhen(CScrollBar* bar, bool needed);
    // After the grids reloaded, quietly: the adapter's current cell, selected and scrolled into
    // view; else its selected rows or columns; else what the grid kept, or the first cell.
    void RestoreSelection();

    VarianceAdapterBase& adapter_;
    CTableHeaders* columnHeader_ = nullptr;
    CTableHeaders* columnFooter_ = nullptr;
    CTableHeaders* rowHeader_ = nullptr;
    CTableHeaders* rowFooter_ = nullptr;
    CScrollPane* columnFooterScroll_ = nullptr;
    CScrollPane* rowFooterScroll_ = nullptr;
    CSelectTable* data_ = nullptr;
    CButton* titleButton_ = nullptr;
    CButton* sortRowsButton_ = nullptr;
    CButton* sortColumnsButton_ = nullptr;
    CButton* columnWidthButton_ = nullptr;
    SingleCellTable* corner_ = nullptr;
    SInt16 referenceColumnWidth_ = 34;
    CPane* message_ = nullptr;
    SimpleStaticText* messageText_ = nullptr;
    bool setUp_ = false;
    bool restoring_ = false;
    bool restoringWidths_ = false;
};

// The bases table.
class CVarianceTable : public VarianceTableBase {
public:
    CVarianceTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                   std::int32_t hSizing, std::int32_t vSizing, CVarianceAdapter& adapter, const std::string& title);
};

class TranslationComparisonAdapter;

// The translated table: two lines a cell (the codon above its amino acid), so rows are 36 high,
// and cells whose codon translates like the reference's are drawn in grey.
class TranslationComparisonTable : public VarianceTableBase {
public:
    static constexpr SInt16 kRowHeight = 36;

    TranslationComparisonTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, TranslationComparisonAdapter& adapter,
                               const std::string& title);
};
