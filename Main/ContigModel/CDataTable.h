// CDataTable: a scrolling table that shows whatever its CDataAdapter serves, cell by cell. The
// table owns the adapter and follows its change notices: rows and columns are added or removed to
// match the adapter's counts and the whole table is drawn again from it.
//
// Cell texts that parse as marked-up text are drawn with their styles; plain texts are split into
// lines at carriage returns, each cut with "..." to the cell and placed by the column's
// justification (-1 right, 0 left, anything else centred; columns start centred).
//
// A right click (control-click) inside the selection keeps the selection, so that a context menu
// acts on every selected cell; elsewhere it selects as a click does, then the right-click table
// base hands it on.
#pragma once

#include "Main/ContigModel/CDataItem.h"
#include "Main/Framework/CTable.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataTable : public SmarkRightClickTable {
public:
    // The view's coordinates are 16-bit: the scroll extent stops here.
    static constexpr std::int32_t kMaximumExtent = 32000;

    CDataTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
               std::int32_t hSizing, std::int32_t vSizing);
    ~CDataTable() override;

    // Takes ownership (the previous adapter, when another, is deleted) and matches the table's
    // rows and columns to it. Binding the adapter already bound changes nothing.
    void SetAdapter(CDataAdapter* adapter);
    CDataAdapter* GetAdapter() const { return fAdapter; }
    // Adds missing rows and columns before the first, removes surplus ones from the first on
    // (scrolled back to the origin first), then redraws everything.
    void RefreshDimensions();

    using SmarkRightClickTable::GetCellText;
    // Empty without an adapter.
    std::string GetCellText(Cell cell) const;
    // The text cut with "..." to the width, at most 255 characters.
    void GetFittedCellText(Cell cell, std::int32_t width, Str255 text) const;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override { GetFittedCellText(cell, width, text); }
    void DrawCell(Cell cell, const Rect* rect) override;

    void SetColumnJustification(std::int32_t column, std::int16_t justification);
    std::int16_t GetColumnJustification(std::int32_t column) const;
    // The widest text of the column (or "000000") plus the cell margin on both sides.
    std::int32_t ComputeColumnWidth(std::int32_t column);
    void ApplyColumnWidth(std::int32_t column);
    std::int32_t TotalColumnWidth();
    std::int32_t TotalRowHeight();
    // The adapter's help text for the cell under the frame point; empty over no cell. The view's
    // help tag by drawing point stays what it was, so that neither call takes the other's place.
    using SmarkRightClickTable::GetHelpText;
    std::string GetHelpText(const LongPoint& framePoint);
    // Draws again just the cell under the frame point.
    void RefreshCellAt(const LongPoint& framePoint);

    void UpdateBounds() override;
    void SetColumnWidth(long column, SInt16 width) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    // A click with the control key inside the selection is taken without selecting anything; it
    // goes to HandleRightClick all the same.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

private:
    std::int32_t CellMargin() const { return textInset_.h; }
    // Keeps the last row and column at the frame's far edges when the cells reach past them.
    void ScrollBackIntoCells();
    // The cell under a frame point; false over no cell.
    bool CellAt(const LongPoint& framePoint, Cell* cell);

    CDataAdapter* fAdapter = nullptr;
    std::int32_t fListener = 0;
    std::vector<std::int16_t> fJustifications;
};
