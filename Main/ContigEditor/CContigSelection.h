// CContigSelection: what the user has selected in one contig editor, the one answer every pane,
// command and linked window asks. Four kinds: whole rows (kind 1), a position in a fragment's row
// that misses its bases (2), bases of one fragment (3) and consensus columns running through every
// row (4). Ranges are kept in contig columns, first <= last; a change redraws only the cells that
// changed and is announced on the contig with change code 4.
//
// Invariants: kind 0 holds no item, start -1 and end -2 after a deselection; kinds 2 and 3 hold
// a child of the contig; kind 4 holds the contig. A reverse-complement of the contig mirrors the
// range, so the same bases stay selected.
//
// Rows are not kept here: each child carries its own row flag (kRowSelectedFlag in the item's
// display flags), which counts only while the kind is 1. The flags are cleared on attaching and
// whenever kind 1 is left.
//
// The base rows scroll to the selection (ScrollToSelection, CenterSelection, ScrollToCell) and a row
// selection answers the arrows, Return and Enter (HandleRowKey).
//
// Command-up and -down step to the ends of what the shown trace window shows; with the Contig
// Chromatogram page's traces following the cursor the window is filled again about the new base.
//
// Not supported yet: the next and previous searches (the document runs them).
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Utilities/Intervals.h"

#include <cstdint>

struct EventRecord;

class CAlignmentList;
class CBaseList;
class CConcensusDoc;
class CPersistentAlignment;

class CContigSelection : public CCollaborator {
public:
    enum Kind : std::int16_t { kNone = 0, kRows = 1, kOutsideFragment = 2, kFragmentBases = 3, kConsensus = 4 };
    // The command the document hears whenever a consensus range is selected, so that a linked
    // trace window can follow (MultiTraceWindowHook::cmdFollowConsensusRange).
    static constexpr long kConsensusSelectedCommand = 121212;

    CContigSelection() = default;
    ~CContigSelection() override;

    // Binds to the document's contig (counted), listens to it, clears every row flag; kind 0.
    void AttachDocument(CConcensusDoc* document);
    void Detach();
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // Reason 0 drops the contig; any other notice mirrors the range when the contig's strand flipped.
    void ContigChanged(long reason);

    // Positions from..to (contig columns, either order) in the item's row; the contig itself as
    // item selects consensus columns. A range that misses the fragment collapses to `from`
    // (kind 2); one that overlaps is clipped to the fragment (kind 3). Selecting what is selected
    // already changes nothing and announces nothing.
    void SelectRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to);
    void SelectConsensusRange(std::int32_t from, std::int32_t to);
    // SelectRange over the interval's first to last index; nothing for an empty interval.
    void SelectInterval(CPersistentAlignment* item, const HXUtilities::Intervals::Interval& interval);
    // Deselects with redraw and announces, when anything is selected.
    void DeselectAll();

    // The item's display flag that marks its row selected.
    static constexpr std::uint16_t kRowSelectedFlag = 0x100;
    // Adds the item's row to a row selection, leaving any other kind first. Announces nothing:
    // callers announce once after a batch (RowSelectionChanged).
    void SelectRow(CPersistentAlignment* item);
    // SelectRow for every row from first's to last's; nothing when last's row is above first's.
    void SelectRows(CPersistentAlignment* first, CPersistentAlignment* last);
    // In a row selection: clears the item's row. Announces nothing.
    void DeselectRow(CPersistentAlignment* item);
    // Shift-click on a row: the rows from the first selected row down to the item when that row
    // lies above it, else from the item down to the last selected row; the item alone when no
    // row is selected.
    void ExtendRowSelection(CPersistentAlignment* item);
    // Every row selected; announces.
    void SelectAllRows();
    // Select All: a base selection grows to every position of its fragment (or every column of
    // the consensus), anything else becomes every row; then the selection is shown.
    void SelectAll();
    // In a row selection: every row's flag flips; announces. Nothing for other kinds.
    void InvertRowSelection();
    // In a row selection: announces it.
    void RowSelectionChanged();
    bool IsRowSelected(CPersistentAlignment* item) const;
    // The number of selected rows (0 unless kind 1).
    std::int32_t CountSelectedRows() const;

    std::int16_t GetKind() const { return kind_; }
    std::int32_t GetStart() const { return start_; }
    std::int32_t GetEnd() const { return end_; }
    CPersistentAlignment* GetContig() const { return contig_; }
    CPersistentAlignment* GetItem() const { return item_; }
    // Kinds 2 and 3: the fragment; kind 1 with one row selected: that row; otherwise the contig.
    // Not counted.
    CPersistentAlignment* GetSelectedItem() const;
    // Kinds 2 to 4: true with the item (not counted) and the range in contig columns.
    bool GetBaseSelection(CPersistentAlignment** item, std::int32_t* start, std::int32_t* end) const;
    // The part of the selection in the item's row, in contig columns: a consensus selection is
    // clipped to the item (false, both the selection's start, when it misses); a fragment
    // selection answers only for its own row, unclipped. False with -1, -1 otherwise.
    bool GetRangeIn(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to) const;
    // GetRangeIn in the item's own positions; clippedLeft/Right: how much of a consensus
    // selection lies beyond the item on each side. Any output may be null.
    bool GetRangeInItem(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to, std::int32_t* clippedLeft,
                        std::int32_t* clippedRight) const;
    // GetBaseSelection, with start and end in the fragment's own positions when the item is a
    // fragment (and all three outputs are given).
    bool GetBaseSelectionInItem(CPersistentAlignment** item, std::int32_t* start, std::int32_t* end) const;
    // The bases selected: a fragment range's length (with the fragment and its first position in
    // the fragment's own positions, when asked); for consensus columns the fragment bases under
    // them summed over the rows (the outputs untouched); 0 for any other kind.
    std::int64_t CountSelectedBases(CPersistentAlignment** item, std::int32_t* start) const;
    // True with the column when exactly one consensus column is selected.
    bool GetConsensusCaret(std::int32_t* position) const;
    // A new list (the caller owns it): the selected rows in row order for a row selection, else
    // the contig alone; empty without a contig.
    CAlignmentList* GetSelectedItems() const;
    // The item and the selected stretch in the item's own positions: a row selection gives its
    // first selected row whole, fragment bases their range less the fragment's offset, consensus
    // columns the contig and those columns; anything else the whole contig. The item is null
    // (and the interval empty) without a contig.
    HXUtilities::Intervals::Interval GetSelectionInterval(CPersistentAlignment** item) const;
    // The item's 1-based row; 0 for null or an item that is not a child.
    std::int32_t RowOfItem(CPersistentAlignment* item) const;
    // Each given x becomes (contig length - 1) - x.
    void MirrorPositions(std::int32_t* p1, std::int32_t* p2, std::int32_t* p3, std::int32_t* p4) const;

    // The keys of a row selection: up and down arrows select the row above the first or below the
    // last selected one (with Command the first or last row; with Shift the rows selected so far
    // stay), and show it; left and right with Command select the first selected row's first or
    // last base and centre it, without Command they only centre that base (and are not taken);
    // Return and Enter centre the selection. True when the key was taken.
    bool HandleRowKey(char character, EventRecord* event);
    // The arrows of any selection (a row selection goes to HandleRowKey). Bases: left and right
    // move the selection one position (3 with Option or Control, 9 with both), with Shift they
    // move only its start or end (with Command to the contig's first or last column); Command
    // alone jumps to the fragment's first or last base; up and down take the same columns to the
    // row above or below. Return and Enter centre the selection. True when the key was taken.
    bool HandleArrowKey(char character, EventRecord* event);
    // The base rows scrolled as little as needed to show the selection, or with it centred; a
    // cell centred. Nothing without the document's base rows.
    void ScrollToSelection(bool horizontal, bool vertical);
    // Scrolled as little as needed both ways: what follows a selection made from the keyboard.
    void RevealSelection() { ScrollToSelection(true, true); }
    void CenterSelection(bool horizontal, bool vertical);
    void ScrollToCell(std::int32_t row, std::int32_t column);
    // Only the rows move, as little as needed to bring the item's row (the first for null) into
    // sight; the columns stay.
    void ScrollRowIntoView(CPersistentAlignment* item);
    // The editor's next and previous searches, from the selection: the found base or column is
    // selected and centred; true when one was found (else the document says nothing lies further
    // on or back). The search itself is the document's, which owns the alerts and the window.
    bool SelectNextOfInterest();
    bool SelectPreviousOfInterest();
    bool SelectNextConflict();
    bool SelectPreviousConflict();
    bool SelectNextEdit();
    bool SelectPreviousEdit();
    bool SelectNextLowConfidence();
    bool SelectPreviousLowConfidence();
    bool SelectNextWeakColumn();
    bool SelectPreviousWeakColumn();
    // The selection's first column and column count, and first row and row count, as the base
    // rows show them; true when those columns (rows) are in sight.
    bool GetSelectionColumns(std::int32_t* first, std::int32_t* count) const;
    bool GetSelectionRows(std::int32_t* first, std::int32_t* count) const;

    // Redraws the rows (either order) across the base grid's visible columns.
    void RedrawRows(std::int32_t firstRow, std::int32_t lastRow);
    // The base map drawn again while the bases view shows it: its conflict marks follow the
    // consensus an edit changed.
    void RedrawBaseMap();

private:
    // The first and last column of the item (offset .. offset + aligned length - 1); false for none.
    static bool ItemColumns(CPersistentAlignment* item, std::int32_t* first, std::int32_t* last);
    // Clips from..to (ordered) into the fragment; true when the range overlaps it.
    static bool ClipIntoFragment(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to);
    void DeselectWithRedraw();
    void ClearRowFlags();
    void RedrawItemRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to);
    // The columns from..to in every visible row (only where each row's fragment lies) and the
    // consensus row.
    void RedrawConsensusColumns(std::int32_t from, std::int32_t to);
    void Notify();
    void HoldItem(CPersistentAlignment* item);
    bool BasesViewShown() const;
    CBaseList* BaseGrid() const;
    // The base rows' first and last visible row and column; false without them.
    bool VisibleCells(std::int32_t* firstRow, std::int32_t* firstColumn, std::int32_t* lastRow, std::int32_t* lastColumn) const;
    // In a row selection: the topmost selected row the base rows show, else the first selected.
    std::int32_t ShownSelectedRow() const;
    std::uint16_t ContigStrand() const;

    CPersistentAlignment* contig_ = nullptr; // counted
    CConcensusDoc* document_ = nullptr;
    CPersistentAlignment* item_ = nullptr; // counted
    std::int32_t start_ = -1;
    std::int32_t end_ = -2;
    std::int16_t kind_ = kNone;
    std::uint16_t orientationStamp_ = 0;
};
