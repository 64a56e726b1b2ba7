// CAlignmentListPane: a table showing the items of a CAlignmentList, one row per item in list
// order (row r shows item r + 1), kept in step with the list through its change notices. The
// manual alignment window's candidate and match tables draw its cells.
//
// A list the pane owns goes with the pane or when another list replaces it; a list it only
// watches outlives it. A watched list that goes away first ('ARR4') is forgotten at once, and its
// rows with it, so that the pane never reads a list that is gone.
#pragma once

#include "Main/Framework/CTable.h"

#include <vector>

class CAlignmentDataList;
class CAlignmentList;
class CPersistentAlignment;
class CPersistentAlignmentData;

class CAlignmentListPane : public CTable {
public:
    // Notices of the list: inserted, removed, moved, going away; 'ARR5' redraws one item's row.
    static constexpr long kInserted = 0x41525230, kRemoved = 0x41525231, kMoved = 0x41525233, kGoingAway = 0x41525234,
                          kChanged = 0x41525235;

    CAlignmentListPane() = default;
    ~CAlignmentListPane() override;
    // A table of one column.
    void InitAlignmentListPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                               std::int32_t v, std::int32_t hSizing, std::int32_t vSizing);
    // Shows the list (none: no rows); the former list is deleted when the pane owned it, else no
    // longer watched.
    void SetList(CAlignmentList* list, bool owned);
    virtual CAlignmentList* GetList() const { return list_; }
    void StopWatching();
    bool OwnsList() const { return owned_; }

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

private:
    void ReleaseList();
    void InvalidateRows(long first, long last);

    CAlignmentList* list_ = nullptr;
    bool owned_ = false;
};

// The items of the data, in order, in a new list the caller owns: each data's own item, or, for
// data that has none yet, a new item for it and (recursively) for each of its children that has
// none, so that the tree below is whole before the item is listed.
CAlignmentList* MakeAlignmentListFromData(const std::vector<CPersistentAlignmentData*>& data);
// The items' data, in order, in a new list the caller owns.
CAlignmentDataList* MakeAlignmentDataListFromItems(const std::vector<CPersistentAlignment*>& items);
