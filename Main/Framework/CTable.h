// Tables: a panorama of cells in rows and columns of their own heights and widths. A cell is a
// QuickDraw point (v the row, h the column, from 0); a cell range a QuickDraw rectangle in the
// same space (bottom and right one past the last row and column). The selection is a region in
// that space. Tables select with the mouse (click, drag, Shift and Command extensions) and the
// arrow keys, answer Select All, send a command on a double click, and broadcast 'TAB0' whenever
// the selection was asked to change. Subclasses supply the cell texts or draw the cells.
//
// An array pane is a one-column table that shows a framework array and follows its notices.
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CRunArray.h"
#include "Main/Framework/CTask.h"

#include <vector>

using Cell = Point;

constexpr long kTableSelectionChanged = FourCharReason("TAB0");

// Selection flags.
enum : std::int32_t {
    kTableOneCellOnly = 1,        // no extension by modifiers, Select All disabled
    kTableFirstClickReplaces = 2, // the first click of a drag never extends the selection
    kTableClicksToggle = 4,       // clicks extend as if Command were held
    kTableDragsRectangle = 8,     // drags select from the anchor as if Shift were held
};

class CTable : public CPanorama {
public:
    CTable();
    CTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    ~CTable() override;
    void InitTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // The panorama's 38 bytes, then rows, default row height, columns, default column width
    // (16-bit), selection flags and double-click command (32-bit), shows target border, then
    // size, pen mode and 'PAT ' id for row lines and for column lines (16-bit): 68 bytes.
    void InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record) override;

    virtual void SetDefaultCellSize(SInt16 width, SInt16 height);
    virtual void SetDrawOrder(std::int32_t order);
    virtual void InsertRows(long count, long afterRow);
    virtual void InsertColumns(long count, long afterColumn);
    virtual void DeleteRows(long count, long firstRow);
    virtual void DeleteColumns(long count, long firstColumn);
    virtual void SetRowHeight(long row, SInt16 height);
    virtual void SetColumnWidth(long column, SInt16 width);
    virtual void GetCellBounds(Rect* bounds);
    virtual long GetRowCount();
    virtual long GetColumnCount();
    // -1 outside the table.
    virtual std::int32_t GetRowHeight(long row);
    virtual std::int32_t GetColumnWidth(long column);
    // Frame coordinates.
    virtual std::int32_t GetRowTop(long row);
    virtual std::int32_t GetColumnLeft(long column);
    virtual RgnHandle GetSelectionRegion();
    virtual std::int32_t GetSelectionFlags();
    virtual void GetCellRect(Cell cell, LongRect* rect);
    virtual bool IsCellSelected(Cell cell);
    virtual bool NextCell(bool across, bool down, Cell* cell);
    virtual bool FindSelectedCell(bool search, Cell* cell);
    // The row (column) at a frame coordinate; -1 outside.
    virtual long RowAt(std::int32_t v);
    virtual long ColumnAt(std::int32_t h);
    virtual bool RectToCellRange(const LongRect* rect, Rect* range);
    virtual bool CellRangeToRect(const Rect* range, LongRect* rect);
    virtual void DoubleClickCell(Cell cell, EventModifiers modifiers, UInt32 when);
    virtual void PointToCell(const LongPoint* framePoint, Cell* cell);
    virtual void SetDoubleClickCommand(long command);
    virtual void InvalidateCell(Cell cell);
    virtual void InvalidateCells(const Rect* range);
    virtual void SetShowsTargetBorder(bool shows);
    virtual void SetRowLines(SInt16 size, SInt16 penMode, const Pattern* pattern, const RGBColor* color);
    virtual void SetColumnLines(SInt16 size, SInt16 penMode, const Pattern* pattern, const RGBColor* color);
    virtual void SetSelectionFlags(std::int32_t flags);
    virtual void SelectCell(Cell cell, bool extend, bool redraw);
    virtual void SelectRect(const Rect* range, bool extend, bool redraw);
    virtual void DeselectCell(Cell cell, bool redraw);
    virtual void Deselect(const Rect* range, bool redraw);
    virtual void DeselectAll(bool redraw);
    virtual void MakeEnvirons();
    virtual void UpdateBounds();
    // The task that follows a selecting drag; null tracks nothing. The caller owns it.
    virtual CMouseTask* MakeDragger(EventModifiers modifiers);
    virtual void ClickOutsideCells(const LongPoint* framePoint, EventModifiers modifiers, UInt32 when);
    virtual void DrawRow(long row, long firstColumn, long lastColumn, bool highlight);
    virtual void DrawColumn(long column, long firstRow, long lastRow, bool highlight);
    virtual void DrawCell(Cell cell, const Rect* rect);
    virtual void DrawGrid(const Rect* range);
    virtual void HiliteCell(const Rect* range, bool on);
    virtual void HiliteRegion(RgnHandle region, bool on);
    virtual void GetCellText(Cell cell, SInt16 width, Str255 text);

    // Where the printed strips of columns (or rows) end, in frame coordinates, for pages span
    // pixels wide (high). Every end lies on a column (row) edge, the last on the cells' far
    // edge; a column wider than a page gets a strip of its own. Empty for a table without cells.
    std::vector<std::int32_t> PrintStripEnds(bool columns, std::int32_t span);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool BecomeTarget(bool become) override;
    void Activate() override;
    void Deactivate() override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    bool AcceptsMultiClick(Point previous, Point current) override;
    void Draw(const Rect* area) override;
    void SetScrollPane(CScrollPane* scrollPane) override;
    // Strips that end on column and row edges (PrintStripEnds).
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    void ScrollToSelection() override;

    SInt16 GetDefaultRowHeight() const { return defaultRowHeight_; }
    SInt16 GetDefaultColumnWidth() const { return defaultColumnWidth_; }
    long GetDoubleClickCommand() const { return doubleClickCommand_; }
    void SetClipEachCell(bool on) { clipEachCell_ = on; }

protected:
    struct LinePen {
        SInt16 size = 0;
        SInt16 mode = 0;
        Pattern pattern{};
        RGBColor color{0, 0, 0};
    };
    // Applies a line pen to the port; the caller restores pen and colour.
    static void UseLinePen(const LinePen& pen);
    void ApplyTemplateLine(LinePen* pen, const unsigned char* record, int offset);

    Rect cellBounds_{0, 0, 0, 0};
    Point cellOrigin_{0, 0};
    RgnHandle selection_ = nullptr;
    CRunArray* rowHeights_ = nullptr;
    CRunArray* columnWidths_ = nullptr;
    std::int32_t drawOrder_ = 0;
    SInt16 defaultRowHeight_ = 0;
    SInt16 defaultColumnWidth_ = 0;
    std::int32_t selectionFlags_ = 0;
    FontInfo fontInfo_{0, 0, 0, 0};
    Point textInset_{0, 0};
    long doubleClickCommand_ = 0;
    bool showsTargetBorder_ = false;
    bool clipEachCell_ = false;
    Rect drawingArea_{0, 0, 0, 0};
    LinePen rowLines_;
    LinePen columnLines_;

private:
    void initTableFields();
    // The scroll pane steps and overlaps by one default cell.
    void setScrollSteps();
    // One cell of DrawRow or DrawColumn, with its highlight when asked.
    void drawOneCell(Cell cell, bool highlight);
};

// A table that answers the platform's right click (a click with the control key): the click is
// handled as any other first, so that the cell under it is the selection a context menu acts
// on, then HandleRightClick runs with the click's point in drawing coordinates.
class SmarkRightClickTable : public CTable {
public:
    using CTable::CTable;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    // Nothing here; a subclass shows its context menu.
    virtual void HandleRightClick(Point drawingPoint) { (void)drawingPoint; }
};

class CTableDragger : public CMouseTask {
public:
    CTableDragger() = default;
    ~CTableDragger() override;
    void Configure(CTable* table, EventModifiers modifiers, std::int32_t selectionFlags);
    virtual void FindAnchor(Cell cell);

    void BeginTracking(LongPoint* start) override;
    void KeepTracking(LongPoint* current, LongPoint* previous, LongPoint* start) override;
    void EndTracking(LongPoint* current, LongPoint* previous, LongPoint* start) override;

    Cell GetAnchor() const { return anchor_; }

protected:
    CTable* table_ = nullptr;
    Cell anchor_{0, 0};
    Cell lastCell_{0, 0};
    std::int32_t selectionFlags_ = 0;
    EventModifiers modifiers_ = 0;
    bool extend_ = false;
    bool extendAsRectangle_ = false;
    bool toggle_ = false;
    bool togglingOff_ = false;
};

class CArrayPane : public CTable {
public:
    CArrayPane() = default;
    ~CArrayPane() override;
    void InitArrayPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);

    // Shows array (owned when owned is true): one row per item.
    virtual void SetArray(CArray* array, bool owned);
    CArray* GetArray() const { return array_; }

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

private:
    void matchRowsToItems();

    CArray* array_ = nullptr;
    bool ownsArray_ = false;
};
