// The five rows of the vector window, one column of 84-pixel rows in a scroll pane: each row has
// its number, a name field, a polylinker field and the button that takes a vector from a vector
// library (command 30010 + row). The fields and buttons are the table's subpanes, so they scroll
// with it; the table itself selects nothing.
#pragma once

#include "Main/Framework/CTable.h"

#include <array>

class CButton;
class CDialogText;
class CPolyLinkerText;

class CVectorEntryTable : public CTable {
public:
    static constexpr int kRows = 5;
    static constexpr SInt16 kRowHeight = 84;
    static constexpr SInt16 kFieldLeft = 110, kFieldWidth = 344;
    static constexpr SInt16 kNameTop = 4, kNameHeight = 14;
    static constexpr SInt16 kPolylinkerTop = 21, kPolylinkerHeight = 60;
    static constexpr SInt16 kButtonLeft = 4, kButtonTop = 40, kButtonWidth = 84, kButtonHeight = 20;
    static constexpr SInt16 kLabelLeft = 36, kLabelRight = 92;

    // The table and its fields answer to the window (whose Tab moves between the fields, as
    // between any dialog's), and through it to the window's director.
    CVectorEntryTable(CView* enclosure, CBureaucrat* window, SInt16 width, SInt16 height, std::int32_t h,
                      std::int32_t v);
    void InitVectorEntryTable();

    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;

    CDialogText* NameField(int row) const { return names_[std::size_t(row)]; }
    CPolyLinkerText* PolylinkerField(int row) const { return polylinkers_[std::size_t(row)]; }
    CButton* LibraryButton(int row) const { return buttons_[std::size_t(row)]; }

private:
    std::array<CDialogText*, kRows> names_{};
    std::array<CPolyLinkerText*, kRows> polylinkers_{};
    std::array<CButton*, kRows> buttons_{};
};
