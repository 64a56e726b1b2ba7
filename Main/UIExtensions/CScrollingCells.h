// CScrollingCells: a pane showing a grid of equal-sized character cells addressed by 32-bit row
// and column numbers, the base of every base-by-base display. It keeps the grid's geometry (cell
// size, cell bounds, first and last visible cell), turns pixels into cells and back, scrolls by
// whole cells redrawing only the exposed ones, and handles the navigation keys and the wheel.
// Subclasses draw one cell (DrawCell) and react to clicks (DoClickCell).
//
// A pane bound to a CScrollControl32 for an axis routes every change of position, bounds or
// cell size on that axis through the control, so that all panes of the control move together.
// Frame coordinates have the pane's top-left at (0, 0). Cell bounds are inclusive. The
// panorama's words are read in cells: the extent is the bounds' columns and rows, the position
// the first visible column and row (absolute), the frame span the whole cells the frame holds;
// the panorama's own scrolling moves by cells too, so a cell pane never slides its frame.
// Printed page by page: page n shows the cells from the page's first row and column, as many as
// the page holds, counted across the grid's pixel width first; the scroll position comes back
// when printing ends. Not supported: offset drawing.
//
// Two questions let the upper layers' panes and documents take part without this library
// knowing them: a pane that shows a contig answers ContigRowCount and ContigRowSpan (the
// horizontal scroll control keeps the contig's rows in view with them), and a document that
// shows a contig as rows of cells is a CCellDocument, whose main and second cell panes other
// panes follow column for column (SyncColumnsWithDocument).
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/FrameworkUtilities.h"

#include <cstdint>

class CPane;
class CScrollControl32;
class CScrollingCells;

// A document that shows a contig as rows of cells (the contig editor): its main cell pane holds
// the fragment rows, its second pane the consensus row.
class CCellDocument {
public:
    virtual ~CCellDocument() = default;
    virtual CScrollingCells* GetMainCellPane() const = 0;
    virtual CPane* GetSecondCellPane() const = 0;
};

class CScrollingCells : public CPanorama {
public:
    enum : std::uint16_t {
        kCellWidthFollowsFrame = 0x0001,
        kAutoScrollHorizontal = 0x0002,
        kAutoScrollVertical = 0x0004,
        kKeepLastRowOnResize = 0x0008,
        kKeepLastColumnOnResize = 0x0010,
        kResizing = 0x0020,
        kEndKeepsLeftColumn = 0x0040,
        kWindowInsideBounds = 0x0080,
        kLastColumnPartial = 0x0100,
        kLastRowPartial = 0x0200,
        kDrawBeyondLastVisible = 0x0400,
    };

    CScrollingCells(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
                    std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);
    // Leaves its controls, which may outlive it (a window deletes its views in creation order).
    ~CScrollingCells() override;

    // Whether a printed page shows the cells from a whole cell on, drawn from the frame's
    // top-left (a grid whose drawing starts at its scrolled-to cell). The contig editor's base
    // panes draw in the panorama's own coordinates and print as a panorama does.
    virtual bool PrintsByWholeCells() const { return false; }
    virtual void GetCellOrigin(std::int32_t* column, std::int32_t* row);
    virtual void GetEndCell(std::int32_t* column, std::int32_t* row);
    virtual void ScrollHome(bool redraw);
    virtual void SetCellBounds(const LongRect& bounds);
    virtual void GetCellBounds(LongRect* bounds);
    virtual void AdjustCells();
    virtual void SetCellPosition(const LongPoint& position);
    virtual void GetCellPosition(LongPoint* position);
    virtual void SetCellFont(SInt16 fontNumber, SInt16 fontSize);
    virtual void SetCellSize(SInt16 width, SInt16 height);
    virtual void SetCellWidth(SInt16 width);
    virtual void SetCellHeight(SInt16 height);
    virtual void GetCellSize(SInt16* width, SInt16* height);
    virtual void RefreshScrollGroups();
    virtual bool GetCellRect(const LongPoint& cell, bool excludePartial, Rect* rect);
    virtual void PointToCell(const LongPoint& framePoint, LongPoint* cell);
    virtual void PointToVisibleCell(const LongPoint& framePoint, bool excludePartial, LongPoint* cell);
    virtual void RedrawCell(const LongPoint& cell);
    virtual void RedrawCellRange(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2);
    virtual void RedrawCellsBetween(const LongPoint& cell1, const LongPoint& cell2);
    virtual void EraseCell(const LongPoint& cell);
    virtual void DrawCell(const LongPoint& cell, const Rect& rect);
    virtual void DrawRowRun(const LongPoint& first, const LongPoint& last, const Rect& area);
    virtual void DrawCellBlock(const LongPoint& first, const LongPoint& last, const Rect& area);
    virtual void DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when);
    virtual void DoNavigationKey(char character, std::uint8_t keyCode, EventRecord* event);
    virtual void ScrollCells(std::int32_t columnDelta, std::int32_t rowDelta, bool redraw);
    virtual void ScrollToCell(const LongPoint& target, bool redraw);
    virtual void RevealCell(const LongPoint& cell, bool redraw);
    virtual void DoEnterKey();
    virtual bool AutoScrollCells(const LongPoint& mouse);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    bool AcceptsMultiClick(Point previous, Point current) override;
    void DoMouseWheel(long delta) override;
    void AddSubview(CView* view) override;
    void GetPixelExtent(std::int32_t* width, std::int32_t* height) override;
    void GetUnitSize(SInt16* h, SInt16* v) override;
    void PreparePrinting(SInt16* firstPage, SInt16* lastPage) override;
    // A page holds whole cells (at least one each way): the pages are counted in cells, across the
    // grid first, and PrintPage places each page's first cell by the same count.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    void PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer) override;
    void FinishPrinting() override;
    void Draw(const Rect* area) override;
    // Draws the part of the grid that lies the offset (in pixels) past the first cell, an area's
    // size of it, at the frame's top-left: the position moves there (by whole cells) and, while
    // printing, the area decides how many cells are visible. A composite page prints a cell pane
    // this way, a strip at a time.
    void DrawOffsetArea(std::int32_t hOffset, std::int32_t vOffset, const Rect* area) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    void GetExtent(std::int32_t* columns, std::int32_t* rows) override;
    void GetPosition(std::int32_t* column, std::int32_t* row) override;
    void GetAbsolutePosition(LongPoint* position) override;
    void GetFrameSpan(SInt16* columns, SInt16* rows) override;
    void Scroll(std::int32_t columnDelta, std::int32_t rowDelta, bool redraw) override;
    void ScrollTo(const LongPoint* position, bool redraw) override;
    bool AutoScroll(const LongPoint* mouse) override;

    // A pane showing a contig: its number of fragment rows; -1 for any other pane.
    virtual std::int32_t ContigRowCount() { return -1; }
    // The contig columns of the fragment in the row, [start, end); false for a row without one.
    virtual bool ContigRowSpan(std::int32_t row, std::int32_t* start, std::int32_t* end)
    {
        (void)row;
        (void)start;
        (void)end;
        return false;
    }
    // When the supervisor is a CCellDocument with a main cell pane whose visible columns differ
    // from this pane's, takes them over; then the document's two panes and this one are
    // invalidated.
    void SyncColumnsWithDocument();

    void CalcVisibleCells();
    void SetColumnRange(std::int32_t left, std::int32_t right);
    void SetRowRange(std::int32_t top, std::int32_t bottom);
    void SetFirstColumn(std::int32_t column);
    void SetFirstRow(std::int32_t row);
    void SetHorizontalControl(CScrollControl32* control) { horizontalControl_ = control; }
    void SetVerticalControl(CScrollControl32* control) { verticalControl_ = control; }
    CScrollControl32* GetHorizontalControl() const { return horizontalControl_; }
    CScrollControl32* GetVerticalControl() const { return verticalControl_; }
    bool IsCellVisible(const LongPoint& cell);
    void ScrollHorizontallyBy(std::int32_t delta);

    std::uint16_t GetFlags() const { return flags_; }
    void SetFlags(std::uint16_t flags) { flags_ = flags; }
    std::int32_t LastVisibleRow() const { return lastVisibleRow_; }
    std::int32_t LastVisibleColumn() const { return lastVisibleColumn_; }

protected:
    LongRect cellBounds_{0, 0, 0, 0};
    LongPoint firstVisible_{0, 0};
    std::int32_t lastVisibleRow_ = 0;
    std::int32_t lastVisibleColumn_ = 0;
    SInt16 cellHeight_ = 1;
    SInt16 cellWidth_ = 1;
    SInt16 pageWidth_ = 0;
    SInt16 pageHeight_ = 0;
    LongPoint savedFirstVisible_{0, 0};
    CScrollControl32* horizontalControl_ = nullptr;
    CScrollControl32* verticalControl_ = nullptr;
    SInt16 fontNumber_ = 0;
    SInt16 fontSize_ = 0;
    std::uint16_t flags_ = 0;
};
