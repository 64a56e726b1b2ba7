// CTableHeaders: a data table used as the row-header or column-header strip beside data tables.
// It scrolls with its linked tables (and they with it), selects whole rows or columns in the
// linked select tables, and lets the user size columns: dragging a column's edge, or double-
// clicking the edge to toggle between the width that fits the contents and the default 50.
// Column widths set on a strip are set on every linked table too, exactly once each.
//
// Linked tables and the width listener are not owned; a window that destroys one of them first
// must unlink it (SetLinkedTables). A strip never shows a selection of its own.
#pragma once

#include "Main/ContigModel/CDataTable.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/MulticastEvent.h"

#include <cstdint>
#include <utility>
#include <vector>

// Told after any column width of a strip changed.
class ColumnWidthListener {
public:
    virtual ~ColumnWidthListener() = default;
    virtual void ColumnWidthChanged() = 0;
};

class CTableHeaders : public CDataTable {
public:
    static constexpr SInt16 kDefaultColumnWidth = 50;
    static constexpr SInt16 kResizeSlop = 3;   // pixels either side of a column edge
    static constexpr std::int16_t kResizeCursor = 257;

    // A row header: sizing horizontally as given, elastic vertically, stretched to the
    // enclosure's height, columns 50 wide. A column header: elastic horizontally, sizing
    // vertically as given, stretched to the enclosure's width, rows 20 high.
    CTableHeaders(CView* enclosure, CBureaucrat* supervisor, bool isRowHeader, std::int32_t sizing,
                  ColumnWidthListener* widthListener, bool columnsResizable);
    ~CTableHeaders() override;

    // Binds the adapter (owned, as a data table owns it); a column header gets one cleared
    // auto-width flag per adapter column.
    void SetDataAdapter(CDataAdapter* adapter);
    void SetLinkedTables(std::vector<CTable*> tables) { linked_ = std::move(tables); }
    const std::vector<CTable*>& GetLinkedTables() const { return linked_; }
    void SetMinimumColumnWidth(SInt16 pixels) { minimumColumnWidth_ = pixels; }
    SInt16 GetMinimumColumnWidth() const { return minimumColumnWidth_; }
    bool IsRowHeader() const { return isRowHeader_; }
    bool WasDragged() const { return dragged_; }
    bool IsAutoSized(long column) const;

    // Handlers for a scroll binding pane's or a select table's events: follow on this strip's
    // one axis (ignored while the strip scrolls itself).
    virtual void FollowScroll(LongPoint delta);
    virtual void FollowPosition(LongPoint position);
    virtual void AutoSizeColumn(long column);
    virtual void ResetColumnWidth(long column);
    virtual void ToggleColumnWidth(long column);
    virtual void ToggleAllColumnWidths();
    // Called before a drag resizes the column; does nothing here.
    virtual void WillResizeColumn(long column);

    // Scrolls, then lets every linked select table follow unless it is scrolling itself.
    void Scroll(std::int32_t dh, std::int32_t dv, bool redraw) override;
    void SetColumnWidth(long column, SInt16 width) override;
    // The strip's region takes the range without drawing; the linked select tables select the
    // rows (row header) or columns (column header) it covers.
    void SelectRect(const Rect* range, bool extend, bool redraw) override;
    void HiliteCell(const Rect*, bool) override {}
    void DrawCell(Cell cell, const Rect* rect) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;

    // The column whose edge a frame point would resize, or -1 (also for row headers and strips
    // that do not resize).
    long ColumnToResizeAt(const LongPoint& framePoint);

    MulticastEvent<std::pair<std::int16_t, std::int16_t>> columnWidthChanged; // (column, new width)

private:
    bool isRowHeader_;
    std::vector<std::uint8_t> autoWidth_;
    bool scrolling_ = false;
    bool columnsResizable_;
    SInt16 minimumColumnWidth_ = 12;
    ColumnWidthListener* widthListener_;
    std::vector<CTable*> linked_;
    bool dragged_ = false;
};

// Selects every row and column the table reports, replacing the selection.
void SelectAllCells(CTable* table, bool redraw);
