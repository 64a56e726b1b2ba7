// CSelectTable: a data table whose rows and columns are selected whole, telling its window through
// three events: the selection changed, a cell was double-clicked, the table scrolled.
//
// The table holds one row and one column more than its data: the extra row comes last, 0 pixels
// high, and the extra column last, of the default width. Counts and cell bounds that the table
// reports leave them out. Their cells are markers: a selected cell in the extra row marks its
// column as selected as a whole, a selected cell in the extra column marks its row. Rows and
// columns inserted or deleted by callers (or by the adapter's changes) always go before the extra
// ones, which are never deleted.
//
// Not supported: selecting single cells from code (SelectRect refuses ranges outside the data);
// the mouse still selects cell ranges as the framework's table does.
#pragma once

#include "Main/ContigModel/CDataTable.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/MulticastEvent.h"

#include <cstdint>

struct TableMouseEvent {
    Cell cell{0, 0};
    EventModifiers modifiers = 0;
    UInt32 when = 0; // the click's time: the framework's double click carries no event record
};

class CSelectTable : public CDataTable {
public:
    CSelectTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                 std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    ~CSelectTable() override;

    // Replaces every row and column: the extra row and column, then the data before them.
    void SetDimensions(long rows, long columns);

    // Whole rows (columns) with their marker cells; ignored while rows (columns) are not
    // selectable or the row (column) is outside the data. Invalidates the frame rather than drawing.
    virtual void SelectRow(long row, bool extend);
    virtual void SelectColumn(long column, bool extend);

    // Ignored (nothing fires) unless 0 <= top < rows, 1 <= bottom <= rows + 1, 0 <= left < columns
    // and 1 <= right <= columns + 1; otherwise selects and fires selection changed.
    void SelectRect(const Rect* range, bool extend, bool redraw) override;
    // Deselects what the range covers, markers included, and fires selection changed when the
    // range meets the table.
    void Deselect(const Rect* range, bool redraw) override;
    // Always redraws, then fires scrolled with (v, h) = the deltas.
    void Scroll(std::int32_t dh, std::int32_t dv, bool redraw) override;
    // Scrolls unless a scroll of this table is under way (so linked strips do not echo back).
    void ScrollIfIdle(std::int32_t dh, std::int32_t dv, bool redraw);
    // Fires cell double-clicked instead of sending the double-click command.
    void DoubleClickCell(Cell cell, EventModifiers modifiers, UInt32 when) override;

    long GetRowCount() override;
    long GetColumnCount() override;
    void GetCellBounds(Rect* bounds) override;
    // -1 for the extra row and beyond.
    std::int32_t GetRowHeight(long row) override;
    // The extra column has a width of its own (the marker cells are drawn).
    std::int32_t GetColumnWidth(long column) override;
    void GetCellRect(Cell cell, LongRect* rect) override;

    void InsertRows(long count, long afterRow) override;
    void InsertColumns(long count, long afterColumn) override;
    void DeleteRows(long count, long firstRow) override;
    void DeleteColumns(long count, long firstColumn) override;
    void SetRowHeight(long row, SInt16 height) override;
    void SetColumnWidth(long column, SInt16 width) override;

    // Marker cells hold no data: the adapter is never asked for them.
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;

    // The plain view's activation, not the table's.
    void Activate() override;
    void Deactivate() override;

    bool HasSelection();
    bool IsRowSelected(long row);
    bool IsColumnSelected(long column);
    bool IsAnyRowSelected();
    bool IsAnyColumnSelected();
    // left is -1 until a selection was made.
    Rect GetLastSelectedRect() const { return lastSelected_; }
    // Keeps only the first selected cell (drawn at once); false when nothing is selected.
    bool CollapseToFirstSelected();
    void SetRowsSelectable(bool selectable) { rowsSelectable_ = selectable; }
    void SetColumnsSelectable(bool selectable) { columnsSelectable_ = selectable; }
    bool AreRowsSelectable() const { return rowsSelectable_; }
    bool AreColumnsSelectable() const { return columnsSelectable_; }
    bool IsScrolling() const { return scrolling_; }

    MulticastEvent<CSelectTable*> selectionChanged;
    MulticastEvent<TableMouseEvent> cellDoubleClicked;
    MulticastEvent<LongPoint> scrolled;

private:
    // While set, counts and heights are the ones the table holds (extra row and column
    // included): the framework's own table code runs on those.
    class HeldCounts {
    public:
        explicit HeldCounts(CSelectTable* table) : table_(table), was_(table->held_) { table->held_ = true; }
        ~HeldCounts() { table_->held_ = was_; }
        HeldCounts(const HeldCounts&) = delete;
        HeldCounts& operator=(const HeldCounts&) = delete;

    private:
        CSelectTable* table_;
        bool was_;
    };
    long DataRows() const { return cellBounds_.bottom > 0 ? cellBounds_.bottom - 1 : 0; }
    long DataColumns() const { return cellBounds_.right > 0 ? cellBounds_.right - 1 : 0; }
    void AddExtraRowAndColumn();

    bool scrolling_ = false;
    Rect lastSelected_{0, -1, 0, 0};
    bool rowsSelectable_ = true;
    bool columnsSelectable_ = true;
    bool held_ = false;
};
