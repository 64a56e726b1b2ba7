// A self-contained table of text cells inside a given rectangle: an optional strip of column
// titles above it and a row scroll bar of its own on its right that moves it a whole row at a
// time. Clicks do not select. The result tables of assemblies are made of these.
#pragma once

#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CTable.h"

#include <cstdint>
#include <string>
#include <vector>

class CScrollingTable;

// The column titles above a scrolling table: one row, 20 pixels high.
class CTableHeader : public CTable {
public:
    // titles is not owned and must outlive the strip; null shows no titles.
    CTableHeader(CView* enclosure, CBureaucrat* supervisor, SInt16 width, std::int32_t h, std::int32_t v,
                 const std::vector<std::string>* titles);

    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void SelectCell(Cell, bool, bool) override {}
    void MakeEnvirons() override;

private:
    const std::vector<std::string>* titles_ = nullptr;
};

// A vertical bar whose value is the first row shown.
class CTableScrollBar : public CScrollBar {
public:
    CTableScrollBar(CView* enclosure, CBureaucrat* supervisor, SInt16 length, std::int32_t h, std::int32_t v,
                    CTable* table);
    // Tells a scrolling table that owns the bar that it is gone, so the table never deletes it twice.
    ~CTableScrollBar() override;

    // The rows that cannot all be shown at once: count <= 0 shows the top and deactivates the bar.
    virtual void SetScrollRows(long count);
    virtual CTable* GetTable() const { return table_; }
    virtual std::int32_t GetRowStep();
    bool IsScrolling() const { return active_; }

    void SetValue(short value) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

private:
    friend class CScrollingTable;
    static void StepRows(ControlHandle control, ControlPartCode part);
    void scrollTable();

    CTable* table_ = nullptr;
    CScrollingTable* owner_ = nullptr; // the table that deletes the bar, when one does
    bool active_ = false;
};

class CScrollingTable : public CTable {
public:
    // titles (not owned, may be null) adds the title strip above the cells.
    CScrollingTable(CView* enclosure, CBureaucrat* supervisor, const Rect& rect,
                    const std::vector<std::string>* titles = nullptr);
    ~CScrollingTable() override;

    // Gives the table rows x columns cells and their texts: strings holds rows x columns texts, row after
    // row when rowMajor, else column after column; null leaves the cells empty.
    virtual void SetContents(long rows, long columns, const std::vector<std::string>* strings, bool rowMajor);

    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    void SelectCell(Cell, bool, bool) override {}
    void MakeEnvirons() override;

    CTableHeader* GetTitleStrip() const { return titleStrip_; }
    // Null once the bar's enclosure has deleted it.
    CTableScrollBar* GetRowScrollBar() const { return scrollBar_; }
    SInt16 GetRowsVisible() const { return rowsVisible_; }

private:
    friend class CTableScrollBar;
    CTableHeader* titleStrip_ = nullptr;
    // Owned, but also a subview of the enclosure, which deletes its subviews in list order when it
    // goes: whichever of the two is deleted first unlinks itself from the other.
    CTableScrollBar* scrollBar_ = nullptr;
    std::vector<std::string> texts_;
    long textRows_ = 0, textColumns_ = 0;
    SInt16 rowsVisible_ = 0;
};

// Ends a text too wide for width in "..." (three full stops), dropping characters before them
// until it fits (at the shortest, the periods alone). Texts of three characters
// or fewer are left as they are.
std::string FitWithPeriods(std::string text, std::int32_t width);
