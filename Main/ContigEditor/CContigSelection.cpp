#include "Main/ContigEditor/CContigSelection.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <utility>

namespace {

// The drawing port as it was, back when the scope ends: redraws prepare the panes' ports.
struct SavedPort {
    SavedPort() { GetPort(&port); }
    ~SavedPort() { SetPort(port); }
    GrafPtr port = nullptr;
};

// The inclusive pieces by which a..b and c..d differ (either may be empty: first > last).
std::vector<std::pair<std::int32_t, std::int32_t>> Difference(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> pieces;
    const bool oldEmpty = a > b, newEmpty = c > d;
    if (oldEmpty && newEmpty)
        return pieces;
    if (oldEmpty || newEmpty || b < c || d < a) {
        if (!oldEmpty)
            pieces.emplace_back(a, b);
        if (!newEmpty)
            pieces.emplace_back(c, d);
        return pieces;
    }
    if (a != c)
        pieces.emplace_back(std::min(a, c), std::max(a, c) - 1);
    if (b != d)
        pieces.emplace_back(std::min(b, d) + 1, std::max(b, d));
    return pieces;
}

} // namespace

CContigSelection::~CContigSelection()
{
    Detach();
}

void CContigSelection::AttachDocument(CConcensusDoc* document)
{
    document_ = document;
    CPersistentAlignment* contig = document ? document->GetContig() : nullptr;
    if (contig != contig_) {
        if (contig_) {
            contig_->Windows().Unsubscribe(this);
            contig_->Release();
        }
        contig_ = contig;
        if (contig_) {
            contig_->Retain();
            contig_->Windows().Subscribe(this);
        }
    }
    kind_ = kNone;
    start_ = -1;
    end_ = -2;
    HoldItem(nullptr);
    orientationStamp_ = ContigStrand();
}

void CContigSelection::Detach()
{
    HoldItem(nullptr);
    if (contig_) {
        contig_->Windows().Unsubscribe(this);
        contig_->Release();
        contig_ = nullptr;
    }
}

void CContigSelection::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (dynamic_cast<CDataToUIInterface*>(source)) {
        ContigChanged(reason);
        return;
    }
    CCollaborator::OnSourceChanged(source, reason, info);
}

void CContigSelection::ContigChanged(long reason)
{
    if (!contig_)
        return;
    if (reason == ChangeCode::kClosing) {
        // The contig is going: nothing may be read from it any more.
        HoldItem(nullptr);
        contig_->Windows().Unsubscribe(this);
        contig_->Release();
        contig_ = nullptr;
        kind_ = kNone;
        start_ = -1;
        end_ = -2;
        return;
    }
    const std::uint16_t strand = ContigStrand();
    if (strand == orientationStamp_)
        return;
    if (kind_ != kNone && start_ <= end_) {
        std::int32_t first = end_, last = start_;
        MirrorPositions(&first, &last, nullptr, nullptr);
        start_ = first;
        end_ = last;
    }
    orientationStamp_ = strand;
}

void CContigSelection::SelectRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (item && item == contig_) {
        SelectConsensusRange(from, to);
        return;
    }
    if (from > to)
        std::swap(from, to);
    SavedPort saved;
    const bool inside = ClipIntoFragment(item, &from, &to);
    const std::int16_t newKind = inside ? kFragmentBases : kOutsideFragment;
    if (kind_ != kFragmentBases) {
        DeselectWithRedraw();
    } else if (item == item_) {
        if (from == start_ && to == end_ && newKind == kind_)
            return;
        const std::int32_t oldStart = start_, oldEnd = end_;
        start_ = from;
        end_ = to;
        kind_ = newKind;
        for (const auto& [first, last] : Difference(oldStart, oldEnd, from, to))
            RedrawItemRange(item_, first, last);
        Notify();
        return;
    } else {
        CPersistentAlignment* oldItem = item_;
        const std::int32_t oldStart = start_, oldEnd = end_;
        kind_ = kNone;
        if (oldItem) {
            oldItem->Retain();
            RedrawItemRange(oldItem, oldStart, oldEnd);
            oldItem->Release();
        }
    }
    HoldItem(item);
    start_ = from;
    end_ = to;
    kind_ = newKind;
    if (RowOfItem(item) == 0)
        kind_ = kNone;
    else
        RedrawItemRange(item, start_, end_);
    Notify();
}

void CContigSelection::SelectConsensusRange(std::int32_t from, std::int32_t to)
{
    SavedPort saved;
    if (kind_ != kConsensus)
        DeselectWithRedraw();
    const std::int32_t first = std::min(from, to), last = std::max(from, to);
    const std::int32_t oldStart = kind_ == kConsensus ? start_ : 0;
    const std::int32_t oldEnd = kind_ == kConsensus ? end_ : -1;
    HoldItem(contig_);
    start_ = first;
    end_ = last;
    kind_ = kConsensus;
    for (const auto& [pieceFirst, pieceLast] : Difference(oldStart, oldEnd, first, last))
        RedrawConsensusColumns(pieceFirst, pieceLast);
    if (document_)
        document_->HandleCommand(kConsensusSelectedCommand);
    Notify();
}

void CContigSelection::DeselectAll()
{
    if (kind_ == kNone)
        return;
    SavedPort saved;
    DeselectWithRedraw();
    Notify();
}

CPersistentAlignment* CContigSelection::GetSelectedItem() const
{
    if ((kind_ == kFragmentBases || kind_ == kOutsideFragment) && item_)
        return item_;
    return contig_;
}

bool CContigSelection::GetBaseSelection(CPersistentAlignment** item, std::int32_t* start, std::int32_t* end) const
{
    if (kind_ < kOutsideFragment) {
        if (item)
            *item = nullptr;
        return false;
    }
    if (item)
        *item = item_;
    if (start)
        *start = start_;
    if (end)
        *end = end_;
    return true;
}

bool CContigSelection::GetRangeIn(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to) const
{
    std::int32_t first = -1, last = -1;
    bool found = false;
    if (item && kind_ >= kOutsideFragment) {
        if (kind_ == kConsensus) {
            first = start_;
            last = end_;
            if (item != contig_) {
                std::int32_t itemFirst = 0, itemLast = -1;
                if (!ItemColumns(item, &itemFirst, &itemLast) || last < itemFirst || itemLast < first) {
                    if (from)
                        *from = start_;
                    if (to)
                        *to = start_;
                    return false;
                }
                first = std::max(first, itemFirst);
                last = std::min(last, itemLast);
            }
            found = true;
        } else if (item == item_) {
            first = start_;
            last = end_;
            found = true;
        }
    }
    if (from)
        *from = first;
    if (to)
        *to = last;
    return found;
}

bool CContigSelection::GetRangeInItem(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to,
                                      std::int32_t* clippedLeft, std::int32_t* clippedRight) const
{
    std::int32_t first = -1, last = -1;
    if (!GetRangeIn(item, &first, &last)) {
        if (from)
            *from = first;
        if (to)
            *to = last;
        return false;
    }
    if (clippedLeft)
        *clippedLeft = kind_ == kConsensus ? first - start_ : 0;
    if (clippedRight)
        *clippedRight = kind_ == kConsensus ? end_ - last : 0;
    std::int32_t length = 0;
    if (item != contig_) {
        CPersistentAlignmentData* data = item->GetData();
        first -= data->GetOffset();
        last -= data->GetOffset();
        length = data->GetStoredLength(false);
    } else {
        length = contig_->GetData()->GetStoredLength(false);
    }
    if (from)
        *from = first;
    if (to)
        *to = last;
    return !(last < 0 || first > length);
}

bool CContigSelection::GetConsensusCaret(std::int32_t* position) const
{
    if (kind_ != kConsensus || start_ != end_)
        return false;
    if (position)
        *position = start_;
    return true;
}

std::int32_t CContigSelection::RowOfItem(CPersistentAlignment* item) const
{
    if (!item || !contig_)
        return 0;
    return std::max(contig_->IndexOfChild(*item), 0);
}

void CContigSelection::MirrorPositions(std::int32_t* p1, std::int32_t* p2, std::int32_t* p3, std::int32_t* p4) const
{
    if (!contig_)
        return;
    const std::int32_t last = contig_->GetData()->GetStoredLength(false) - 1;
    for (std::int32_t* p : {p1, p2, p3, p4})
        if (p)
            *p = last - *p;
}

void CContigSelection::RedrawRows(std::int32_t firstRow, std::int32_t lastRow)
{
    CBaseList* rows = document_ ? document_->GetBaseList() : nullptr;
    if (!rows)
        return;
    LongPoint position;
    rows->GetCellPosition(&position);
    rows->RedrawCellRange(firstRow, position.h, lastRow, rows->LastVisibleColumn());
}

bool CContigSelection::ItemColumns(CPersistentAlignment* item, std::int32_t* first, std::int32_t* last)
{
    if (!item)
        return false;
    CPersistentAlignmentData* data = item->GetData();
    *first = data->GetOffset();
    *last = *first + data->GetStoredLength(false) - 1;
    return true;
}

bool CContigSelection::ClipIntoFragment(CPersistentAlignment* item, std::int32_t* from, std::int32_t* to)
{
    std::int32_t first = 0, last = -1;
    if (!ItemColumns(item, &first, &last))
        return false;
    if (*to >= first && last >= *from) {
        *from = std::max(*from, first);
        *to = std::min(*to, last);
        return true;
    }
    *to = *from;
    return false;
}

void CContigSelection::DeselectWithRedraw()
{
    const std::int16_t kind = kind_;
    const std::int32_t start = start_, end = end_;
    CPersistentAlignment* item = item_;
    kind_ = kNone;
    start_ = -1;
    end_ = -2;
    if (item)
        item->Retain();
    HoldItem(nullptr);
    if (BasesViewShown()) {
        if ((kind == kOutsideFragment || kind == kFragmentBases) && item)
            RedrawItemRange(item, start, end);
        else if (kind == kConsensus)
            RedrawConsensusColumns(start, end);
    }
    if (item)
        item->Release();
}

void CContigSelection::RedrawItemRange(CPersistentAlignment* item, std::int32_t from, std::int32_t to)
{
    if (!BasesViewShown() || from > to)
        return;
    const std::int32_t row = RowOfItem(item);
    if (row > 0)
        document_->GetBaseList()->RedrawCellRange(row, from, row, to);
}

void CContigSelection::RedrawConsensusColumns(std::int32_t from, std::int32_t to)
{
    if (!BasesViewShown() || from > to || !contig_)
        return;
    CBaseList* rows = document_->GetBaseList();
    LongPoint position;
    rows->GetCellPosition(&position);
    const std::int32_t lastRow = std::min(rows->LastVisibleRow(), contig_->CountChildren());
    for (std::int32_t row = std::max(position.v, 1); row <= lastRow; ++row) {
        std::int32_t first = 0, last = -1;
        if (!ItemColumns(contig_->GetChild(row), &first, &last))
            continue;
        first = std::max(first, from);
        last = std::min(last, to);
        if (first <= last)
            rows->RedrawCellRange(row, first, row, last);
    }
    if (CConcensusBaseList* consensus = document_->GetConsensusRow())
        consensus->RedrawCellRange(1, from, 1, to);
}

void CContigSelection::Notify()
{
    // The overview and text views, which would show the new selection first, are not built.
    if (contig_)
        contig_->BroadcastChange(ChangeCode::kSelection, this);
}

void CContigSelection::HoldItem(CPersistentAlignment* item)
{
    if (item == item_)
        return;
    if (item)
        item->Retain();
    if (item_)
        item_->Release();
    item_ = item;
}

bool CContigSelection::BasesViewShown() const
{
    return document_ && document_->IsBasesViewCurrent();
}

std::uint16_t CContigSelection::ContigStrand() const
{
    return contig_ && contig_->GetData()->IsComplemented() ? 1 : 0;
}
