/*
 * Rearranges a range of positions so that its gaps stand together, in a single item or in each
 * child of a contig, and keeps the replaced bases for Undo. The constructor runs Do at once and
 * Redo runs it again; each run starts with an empty saved_, to which CollectIn adds one record per
 * item it really changed. Undo writes those records back. Each of the three ends by refreshing the
 * consensus over the same range, converted to contig columns.
 */
#include "Main/ContigEditor/CollectGapsTask.h"

#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <algorithm>

namespace {

bool IsGapCode(std::uint8_t base)
{
    // The two top bits are masked off before the comparison, so 0x10, 0x50, 0x90 and 0xD0 all
    // count as gaps.
    return (base & 0x3F) == 0x10;
}

} // namespace

// The ends may come in either order: 9 and 4 are kept as 4 to 9.
CollectGapsTask::CollectGapsTask(CPersistentAlignment* item, std::int32_t first, std::int32_t last, bool toTheRight)
    : item_(HXCounted<CPersistentAlignment>::Share(item)), first_(std::min(first, last)), last_(std::max(first, last)),
      toTheRight_(toTheRight)
{
    Do();
}

void CollectGapsTask::CollectIn(CPersistentAlignment& item, std::int32_t first, std::int32_t last)
{
    CPersistentAlignmentData& data = *item.GetData();
    const std::int32_t length = data.GetStoredLength(false);
    // A contig's range can begin before a row or end after it. Columns 5 to 14 over a row at
    // offset 10 arrive as -5 to 4 and become 0 to 4; a row wholly outside is left with fewer than
    // two positions and is skipped.
    first = std::max(first, 0);
    last = std::min(last, length - 1);
    if (last - first + 1 < 2)
        return;
    const std::int32_t count = last - first + 1;
    SavedRange saved;
    saved.item = HXCounted<CPersistentAlignment>::Share(&item);
    saved.first = first;
    saved.bases.resize(std::size_t(count));
    // A failed read ends here, before anything was written or recorded.
    if (!data.ReadBases(saved.bases.data(), first, count, false))
        return;
    if (data.HasConfidences()) {
        saved.confidences.resize(std::size_t(count));
        data.ReadConfidences(first, count, saved.confidences.data(), false);
    }
    // The bases in their order, the gaps gathered at one end; each confidence goes with its base.
    std::vector<std::int32_t> order;
    // The order list holds source positions, not bases, so that bases and confidences can be
    // rearranged by the same list.
    for (std::int32_t k = 0; k < count; ++k)
        if (!IsGapCode(saved.bases[std::size_t(k)]))
            order.push_back(k);
    const std::size_t bases = order.size();
    for (std::int32_t k = 0; k < count; ++k)
        if (IsGapCode(saved.bases[std::size_t(k)]))
            order.push_back(k);
    // Turning the list by the number of bases brings the gaps to the front and keeps both groups
    // in order. For A - C - the list is 0 2 1 3, giving A C - -; turned by 2 it is 1 3 0 2, giving
    // - - A C.
    if (!toTheRight_)
        std::rotate(order.begin(), order.begin() + std::ptrdiff_t(bases), order.end());
    std::vector<std::uint8_t> gathered(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> gatheredConfidences(saved.confidences.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        gathered[k] = saved.bases[std::size_t(order[k])];
        if (!saved.confidences.empty())
            gatheredConfidences[k] = saved.confidences[std::size_t(order[k])];
    }
    // The gaps were already together at the wanted end, so the item is neither stamped nor
    // recorded.
    if (gathered == saved.bases)
        return;
    // The record is added only after this write succeeds, so Undo does not touch an item whose
    // bases were not replaced.
    if (!data.WriteBases(gathered.data(), first, count, false))
        return;
    if (!saved.confidences.empty())
        data.WriteConfidences(gatheredConfidences.data(), first, count, false);
    item.Touch(nullptr);
    saved_.push_back(std::move(saved));
    changed_ = true;
}

void CollectGapsTask::Do()
{
    // Redo comes through here too and builds its records anew from the bases as they then are.
    saved_.clear();
    changed_ = false;
    CPersistentAlignment& item = *item_;
    if (item.IsContig()) {
        for (std::int32_t row = 1; row <= item.CountChildren(); ++row) {
            CPersistentAlignment& child = *item.GetChild(row);
            const std::int32_t offset = child.GetData()->GetOffset();
            // The range is in contig columns, so each row's offset is taken off to get positions
            // in that row.
            CollectIn(child, first_ - offset, last_ - offset);
        }
    } else {
        CollectIn(item, first_, last_);
    }
    RefreshConsensus();
}

void CollectGapsTask::Undo()
{
    // Back in the reverse order of the gathering, each range as it was.
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
        CPersistentAlignmentData& data = *saved->item->GetData();
        const std::int32_t count = std::int32_t(saved->bases.size());
        (void)data.WriteBases(saved->bases.data(), saved->first, count, false);
        // Confidences were saved only for items that have them; the others get just their bases
        // back.
        if (!saved->confidences.empty())
            data.WriteConfidences(saved->confidences.data(), saved->first, count, false);
        saved->item->Touch(nullptr);
    }
    RefreshConsensus();
    CTask::Undo();
}

void CollectGapsTask::Redo()
{
    Do();
    CTask::Undo();
}

void CollectGapsTask::RefreshConsensus()
{
    CPersistentAlignment& item = *item_;
    CPersistentAlignment* contig = item.IsContig() ? &item : item.GetParent();
    // A fragment outside a contig has no consensus to refresh.
    if (!contig || !contig->IsContig())
        return;
    // A fragment's range is in its own positions: 4 to 9 in a fragment at offset 30 are contig
    // columns 34 to 39.
    const std::int32_t offset = contig == &item ? 0 : item.GetData()->GetOffset();
    const std::int32_t first = std::max(first_ + offset, 0);
    const std::int32_t last = std::min(last_ + offset, contig->GetData()->GetStoredLength(false) - 1);
    if (last < first)
        return;
    // The recomputation widens itself over the gap runs the gathering made or joined.
    auto* editor = dynamic_cast<CConcensusDoc*>(contig->Windows().GetDocument());
    // With the contig open in an editor, its consensus row does the refresh. Otherwise the data is
    // recomputed directly and the contig stamped here.
    if (CConcensusBaseList* row = editor ? editor->GetConsensusRow() : nullptr) {
        row->RefreshConsensusRange(first, last);
    } else {
        // Takes a start and a count, so columns 34 to 39 are passed as 34 and 6.
        contig->GetData()->RecomputeConsensus(first, last - first + 1);
        contig->Touch(nullptr);
    }
}
