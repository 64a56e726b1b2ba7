/*
 * Builds and draws the five rows of the vector entry window as a table with one column.
 * InitVectorEntryTable must run once after construction: it sizes the column from the frame and
 * creates each row's name field, polylinker field and library button as subpanes. DrawCell then
 * paints just the row number and the two labels, since the subpanes draw themselves. A button
 * press leaves the table as a command carrying the row, and clicks elsewhere are swallowed.
 */
#include "Main/Trimming/CVectorEntryTable.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Trimming/CPolyLinkerText.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <string>

namespace {

constexpr SInt16 kRowLabelFont = 3, kRowNumberFont = 4, kRowTextSize = 9;

// Aligns the label on its right edge: with right at 92 and a text 30 pixels wide, drawing starts
// at 62. The width is measured in the current font, so the caller sets font and size first.
void DrawRowLabel(const char* text, SInt16 right, SInt16 baseline)
{
    Str255 label;
    StringToPascal(text, label);
    MoveTo(SInt16(right - StringWidth(label)), baseline);
    DrawString(label);
}

} // namespace

CVectorEntryTable::CVectorEntryTable(CView* enclosure, CBureaucrat* window, SInt16 width, SInt16 height, std::int32_t h,
                                     std::int32_t v)
    : CTable(enclosure, window, width, height, h, v, kSizeElastic, kSizeElastic)
{
}

void CVectorEntryTable::InitVectorEntryTable()
{
    LongRect frame{};
    GetFrame(&frame);
    const auto width = SInt16(frame.right - frame.left);
    SetDefaultCellSize(width, kRowHeight);
    InsertColumns(1, 0);
    SetColumnWidth(0, width);
    InsertRows(kRows, 0);
    SetSelectionFlags(kTableOneCellOnly);
    Str255 title;
    StringToPascal("Library\xC9", title);
    for (int row = 0; row < kRows; ++row) {
        // Positions are counted from the row's top. Row 2 starts at 168, so its name is at 172 and
        // its polylinker runs from 189 to 249, 3 pixels short of the next row at 252.
        const std::int32_t top = row * kRowHeight;
        auto* name = new CDialogText;
        name->InitDialogText(this, GetNextHandler(), kFieldWidth, kNameHeight, kFieldLeft, top + kNameTop, kSizeFixed,
                             kSizeFixed, -1);
        name->SetFontNumber(kRowNumberFont);
        name->SetFontSize(kRowTextSize);
        names_[std::size_t(row)] = name;
        polylinkers_[std::size_t(row)] =
            new CPolyLinkerText(this, GetNextHandler(), kFieldWidth, kPolylinkerHeight, kFieldLeft, top + kPolylinkerTop);
        auto* button = new CButton;
        button->InitButton(this, GetNextHandler(), kButtonWidth, kButtonHeight, kButtonLeft, top + kButtonTop, title, true,
                           pushButProc);
        // The row is coded into the command, and the window's HandleCommand subtracts the first
        // command to get it back.
        button->SetClickCommand(cmdFirstVectorLibraryButton + row);
        buttons_[std::size_t(row)] = button;
    }
}

void CVectorEntryTable::ResizeByDelta(const Rect* delta, bool redraw)
{
    CTable::ResizeByDelta(delta, redraw);
    // The column follows the frame's new width, so the base class must have resized it first. The
    // count is tested because a resize can come before InitVectorEntryTable has inserted the
    // column.
    if (GetColumnCount() == 1) {
        LongRect frame{};
        GetFrame(&frame);
        SetColumnWidth(0, SInt16(frame.right - frame.left));
    }
}

void CVectorEntryTable::DrawCell(Cell cell, const Rect* rect)
{
    if (!rect || cell.v < 0 || cell.v >= kRows)
        return;
    TextFace(normal);
    TextFont(kRowNumberFont);
    TextSize(kRowTextSize);
    const std::string number = "#" + std::to_string(cell.v + 1);
    Str255 text;
    StringToPascal(number.c_str(), text);
    // Centres the number in the 36 pixels left of the labels: 12 pixels wide, it starts at (36 -
    // 12) / 2 = 12. The font is set earlier because StringWidth depends on it.
    MoveTo(SInt16(rect->left + (kLabelLeft - StringWidth(text)) / 2), SInt16(rect->top + 30));
    DrawString(text);
    TextFont(kRowLabelFont);
    TextSize(kRowTextSize);
    DrawRowLabel("Name:", SInt16(rect->left + kLabelRight), SInt16(rect->top + 16));
    DrawRowLabel("Polylinker:", SInt16(rect->left + kLabelRight), SInt16(rect->top + 34));
}

// A click beside the fields and buttons is taken: the rows are not for selecting.
void CVectorEntryTable::HandleClick(Point, EventModifiers, UInt32) {}
