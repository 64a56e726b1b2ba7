/*
 * Keeps a one-column table in step with a list of alignment items, and builds such lists from data
 * or the reverse. SetList matches the row count to the list and starts observing it; from then on
 * OnSourceChanged turns each known notice into an insertion, a removal or a redraw of rows.
 * Ownership decides whether a replaced list is deleted or merely no longer observed.
 */
#include "Main/SequenceEditor/CAlignmentListPane.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>
#include <memory>
#include <cstdint>

CAlignmentListPane::~CAlignmentListPane() { ReleaseList(); }

void CAlignmentListPane::InitAlignmentListPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                               std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing)
{
    InitTable(enclosure, supervisor, width, height, h, v, hSizing, vSizing);
    InsertColumns(1, 0);
}

void CAlignmentListPane::ReleaseList()
{
    if (!list_)
        return;
    CAlignmentList* old = list_;
    // The member is cleared before the list is touched, so a notice arriving from the old list
    // meanwhile fails the source test in OnSourceChanged. The pane also stops observing before the
    // delete.
    list_ = nullptr;
    if (owned_) {
        old->RemoveObserver(this);
        delete old;
    } else {
        old->RemoveObserver(this);
    }
    owned_ = false;
}

void CAlignmentListPane::StopWatching()
{
    if (list_)
        list_->RemoveObserver(this);
}

void CAlignmentListPane::SetList(CAlignmentList* list, bool owned)
{
    if (list_ && list_->GetCount() > 0) {
        const LongPoint origin{0, 0};
        ScrollTo(&origin, false);
    }
    if (list != list_)
        ReleaseList();
    list_ = list;
    owned_ = owned;
    if (list_)
        list_->AddObserver(this);
    // Only the difference is inserted or deleted, at the end: going from 5 rows to 8 calls
    // InsertRows(3, 4), going from 8 to 5 calls DeleteRows(3, 5).
    const long wanted = list_ ? list_->GetCount() : 0, rows = GetRowCount();
    if (wanted > rows)
        InsertRows(wanted - rows, rows - 1);
    else if (wanted < rows)
        DeleteRows(rows - wanted, wanted);
    InvalidateFrame();
}

void CAlignmentListPane::InvalidateRows(long first, long last)
{
    const long columns = GetColumnCount();
    if (columns <= 0 || first > last)
        return;
    // This rectangle counts cells, not pixels: top and bottom are the first and last row, both
    // included.
    const Rect range{SInt16(first), 0, SInt16(last), SInt16(columns - 1)};
    InvalidateCells(&range);
}

void CAlignmentListPane::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (!list_ || source != list_) {
        CTable::OnSourceChanged(source, reason, info);
        return;
    }
    // The notices carry item numbers that start at 1, while rows start at 0. Inserting item 3 adds
    // one row after row 1, inserting item 1 passes -1 to put it in front, and removing item 3
    // deletes row 2.
    const auto* indexes = static_cast<const std::int32_t*>(info);
    switch (reason) {
    case kInserted:
        if (indexes)
            InsertRows(1, indexes[0] - 2);
        return;
    case kRemoved:
        if (indexes)
            DeleteRows(1, indexes[0] - 1);
        return;
    case kMoved:
        // Each row between the two positions shifts too: a move from 5 to 2 redraws rows 1 to 4.
        if (indexes)
            InvalidateRows(std::min(indexes[0], indexes[1]) - 1, std::max(indexes[0], indexes[1]) - 1);
        return;
    case kChanged:
        if (indexes)
            InvalidateRows(indexes[0] - 1, indexes[0] - 1);
        return;
    case kGoingAway:
        // The list is being destroyed by its owner: nothing of it may be read from now on.
        list_ = nullptr;
        owned_ = false;
        if (const long rows = GetRowCount(); rows > 0)
            DeleteRows(rows, 0);
        InvalidateFrame();
        return;
    default: CTable::OnSourceChanged(source, reason, info); return;
    }
}

void CAlignmentListPane::ResizeByDelta(const Rect* delta, bool redraw)
{
    CTable::ResizeByDelta(delta, redraw);
    if (GetColumnCount() == 1)
        SetColumnWidth(0, SInt16(width_));
}

namespace {

// The data's item; a new one, with items for the children below that have none, when it has none.
HXCounted<CPersistentAlignment> ItemRepresenting(CPersistentAlignmentData& data)
{
    // Data with an item returns at once, so its children are not visited; only a newly made item
    // leads to a look at the level below.
    if (CPersistentAlignment* owner = data.GetOwner())
        return HXCounted<CPersistentAlignment>::Share(owner);
    auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(&data));
    for (CPersistentAlignmentData* child : data.Children().Items())
        if (child && !child->GetOwner())
            (void)ItemRepresenting(*child);
    return item;
}

} // namespace

CAlignmentList* MakeAlignmentListFromData(const std::vector<CPersistentAlignmentData*>& data)
{
    auto list = std::make_unique<CAlignmentList>();
    for (CPersistentAlignmentData* one : data)
        if (one)
            list->Append(ItemRepresenting(*one).Get());
    return list.release();
}

CAlignmentDataList* MakeAlignmentDataListFromItems(const std::vector<CPersistentAlignment*>& items)
{
    auto list = std::make_unique<CAlignmentDataList>();
    // Entries without data are left out, so positions in the two lists can differ.
    for (CPersistentAlignment* item : items)
        if (item && item->GetData())
            list->Append(item->GetData());
    return list.release();
}
