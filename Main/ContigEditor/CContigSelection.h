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
// Not supported yet: row selection (kind 1, kept in the children's row flags, which the model
// does not expose yet), the selection intervals and base counts that the find and export
// commands ask for.
#pragma once

#include "Main/Framework/CCollaborator.h"

#include <cstdint>

class CConcensusDoc;
class CPersistentAlignment;

class CContigSelection : public CCollaborator {
public:
    enum Kind : std::int16_t { kNone = 0, kRows = 1, kOutsideFragment = 2, kFragmentBases = 3, kConsensus = 4 };
    // The command the document hears whenever a consensus range is selected, so that a linked
    // trace window can follow.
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
    // Deselects with redraw and announces, when anything is selected.
    void DeselectAll();

    std::int16_t GetKind() const { return kind_; }
    std::int32_t GetStart() const { return start_; }
    std::int32_t GetEnd() const { return end_; }
    CPersistentAlignment* GetContig() const { return contig_; }
    CPersistentAlignment* GetItem() const { return item_; }
    // Kinds 2 and 3: the fragment; otherwise the contig. Not counted.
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
    // True with the column when exactly one consensus column is selected.
    bool GetConsensusCaret(std::int32_t* position) const;
    // The item's 1-based row; 0 for null or an item that is not a child.
    std::int32_t RowOfItem(CPersistentAlignment* item) const;
    // Each given x becomes (contig length - 1) - x.
    void MirrorPositions(std::int32_t* p1, std::int32_t* p2, std::int32_t* p3, std::int32_t* p4) const;

    // Redraws the rows (either order) across the base grid's visible columns.
    void RedrawRows(std::int32_t firstRow, std::int32_t lastRow);

private:
    // The first and last column of the item (offset .. offset + aligned length - 1); false for none.
    static bool ItemColumns(CPersistentAlignment* item, std::int32_t* first, std::int32_t* last);
    // Clips from..to (ordered) into the fragment; true when the range overlaps it.
    static bool ClipIntoFragment(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to);
    void DeselectWithRedraw();
    void RedrawItemRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to);
    // The columns from..to in every visible row (only where each row's fragment lies) and the
    // consensus row.
    void RedrawConsensusColumns(std::int32_t from, std::int32_t to);
    void Notify();
    void HoldItem(CPersistentAlignment* item);
    bool BasesViewShown() const;
    std::uint16_t ContigStrand() const;

    CPersistentAlignment* contig_ = nullptr; // counted
    CConcensusDoc* document_ = nullptr;
    CPersistentAlignment* item_ = nullptr; // counted
    std::int32_t start_ = -1;
    std::int32_t end_ = -2;
    std::int16_t kind_ = kNone;
    std::uint16_t orientationStamp_ = 0;
};
