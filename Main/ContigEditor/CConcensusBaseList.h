// CConcensusBaseList: the contig editor's consensus row, one row of cells showing the contig's
// own bases (its consensus) under the fragment rows. Clicks select consensus columns (and give
// the row the keys: typing, Delete and Tab then edit every row under the columns); every
// refreshed cell first recomputes the consensus of its column, so the row never shows a stale
// consensus after an edit. Ambiguous consensus bases (N, ambiguity codes, gaps) show bold.
//
// Every redraw of consensus cells redraws the same columns of the base map, whose conflict and
// translation marks follow the consensus. Page Up, Page Down and the up and down arrows scroll the
// fragment rows above (the row itself has nowhere to go).
//
// With a reference sequence in the contig, deleting consensus columns keeps the reference's
// bases: where other reads cover a reference base they get gaps instead, and only the columns
// the reference has no base in are taken out. That deletion cannot be undone, so it asks first.
#pragma once

#include "Main/ContigEditor/CBaseDisplayPane.h"

#include <vector>

class CConcensusBaseList : public CBaseDisplayPane {
public:
    using CBaseDisplayPane::CBaseDisplayPane;
    void InitConcensusBaseList(CConcensusDoc* document, CContigSelection* selection, CPersistentAlignment* contig,
                               CBaseList* fragmentRows);

    // Recomputes the consensus over first..last, stamps the contig as changed by the document
    // and redraws those cells. The edits call it after every change of columns.
    void RefreshConsensusRange(std::int32_t first, std::int32_t last);
    // Recomputes the column's consensus, then redraws its cell.
    void RefreshCell(std::int32_t column);

    void PointToCell(const LongPoint& framePoint, LongPoint* cell) override;
    void DoClickCell(std::int32_t row, std::int32_t column, Point where, EventModifiers modifiers, UInt32 when) override;
    CBaseList* GetFragmentRows() const { return fragmentRows_; }
    // The base map kept in step with the row (not owned; null while there is none).
    void SetBaseMap(CScrollingCells* baseMap) { baseMap_ = baseMap; }
    void RedrawCell(const LongPoint& cell) override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // Whether the key scrolls the fragment rows, and their top row after it (not yet clamped):
    // Page Down brings the bottom row to the top, Page Up goes as far back, the arrows one row.
    static bool RowsTopAfterKey(char character, std::uint8_t keyCode, std::int32_t top, std::int32_t bottom, std::int32_t* newTop);
    void RedrawCellRange(std::int32_t row1, std::int32_t column1, std::int32_t row2, std::int32_t column2) override;
    // The plain undoable deletion unless the contig holds a reference sequence with bases in the
    // selected columns; then the reference-aware one (false when refused or cancelled).
    bool DeleteBases(std::int16_t mode, bool confirmed) override;

    // Which of the contig's children (in child order) have a base in the column: a column
    // outside a child's bases, or inside a run of ten or more of its gaps, counts as none.
    static std::vector<bool> PresenceAt(CPersistentAlignment& contig, std::int32_t column);

private:
    bool DeleteKeepingReferenceBases(CPersistentAlignment& reference, std::int32_t first, std::int32_t last);

    CBaseList* fragmentRows_ = nullptr;
    CScrollingCells* baseMap_ = nullptr;
};
