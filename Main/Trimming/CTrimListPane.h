// The list of a trim window: one 60-pixel row per fragment with its icon and name, notes on its
// data, the proposed trims at both ends with their ambiguity counts, the length that remains, a
// bar overview to scale or the bases themselves, and a check box per end that has a trim. A
// double click on the name opens the fragment in its editor with the kept bases selected.
//
// Rows are drawn in the pane's own coordinates, row n (1-based) from y = 60 (n - 1); the pane
// scrolls by rows in its scroll pane. Rows inside a contig have no check boxes.
#pragma once

#include "Main/Framework/CPanorama.h"

#include <cstdint>
#include <string>

class CTrimDocument;
struct TrimRow;

inline constexpr SInt16 kTrimCellWidth = 500;
inline constexpr SInt16 kTrimCellHeight = 60;

// The texts of a row as the pane draws them (kept apart so that they can be checked).
struct TrimRowTexts {
    std::string notes;       // "(Has Chromatogram)", "<- Rev & Comp -<", the contig note
    std::string startTrim;   // "Trim 12 five prime bases, (2 Ambigs)" or empty
    std::string endTrim;
    std::string middle;      // "480 good bases, (0 Ambigs)" or the vector window's "nothing left" text
    std::string startLabel;  // "5'" or "3'" by strand
    std::string endLabel;
};
TrimRowTexts DescribeTrimRow(const TrimRow& row, std::int16_t kind);

// The bases view of a row for a width of `unitsPerThird` characters per third: the trimmed bases
// of the start in lower case, the kept bases in upper case, the trimmed bases of the end in lower
// case (each part cut with "..." as the list shows it).
struct TrimRowBases {
    std::string start;
    std::string kept;
    std::string end;
};
TrimRowBases TrimRowBasesText(const TrimRow& row, std::int32_t unitsPerThird);

class CTrimListPane : public CPanorama {
public:
    CTrimListPane(CView* enclosure, CTrimDocument* owner, SInt16 width, SInt16 height);
    ~CTrimListPane() override;

    void Draw(const Rect* area) override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    bool AcceptsMultiClick(Point previous, Point current) override;
    void ResizeFrame(const Rect* delta) override;
    // Printed pages end between rows.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;

    // The bounds follow the number of rows (at most 30000 pixels high).
    void SetRowCount(std::int32_t rows);
    void DrawRow(std::int32_t row, const Rect& cell);
    // The cell of a 1-based row in the pane's coordinates.
    Rect CellRect(std::int32_t row) const;
    void RedrawRow(std::int32_t row);
    void ScrollRowIntoView(std::int32_t row);
    // The two check boxes of a cell.
    static Rect StartBox(const Rect& cell);
    static Rect EndBox(const Rect& cell);

    std::int32_t GetSelectedRow() const { return fSelectedRow; }
    void SetSelectedRow(std::int32_t row) { fSelectedRow = row; }
    // A click on the start's (or end's) box of a row released inside it: the new state goes to that
    // row, or with all to every row.
    void ToggleStart(std::int32_t row, bool all);
    void ToggleEnd(std::int32_t row, bool all);
    // The double click: the item's editor with the kept bases selected.
    void OpenRow(std::int32_t row);

private:
    void DrawOverview(const TrimRow& row, const Rect& cell);
    void DrawBases(const TrimRow& row, const Rect& cell);
    void DrawBox(const Rect& box, bool checked, bool highlighted);
    bool TrackBox(const Rect& box);

    CTrimDocument* fOwner = nullptr;
    std::int32_t fSelectedRow = -1;
    std::int32_t fRowCount = 0;
};
