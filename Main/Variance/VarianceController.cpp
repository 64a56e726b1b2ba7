#include "Main/Variance/VarianceController.h"

#include "Main/UIExtensions/Alerts.h"

namespace {

constexpr std::int32_t kMaximumTableSide = 32000;

std::string WithCommas(std::int64_t value)
{
    return InsertThousandsSeparators(std::to_string(value));
}

// The reference sequence an item stands for: itself when it is one, a contig's own, else none.
CPersistentAlignment* ReferenceOf(CPersistentAlignment& item)
{
    if (item.GetData()->IsReferenceSequence())
        return &item;
    return item.IsContig() ? item.GetReferenceItem() : nullptr;
}

} // namespace

AbstractVarianceController::AbstractVarianceController(const CAlignmentList& items) : fComparisonList(items)
{
    for (std::int32_t i = 1; i <= items.GetCount(); ++i)
        Watch(items.GetAt(i));
}

AbstractVarianceController::~AbstractVarianceController()
{
    for (const auto& item : fWatchedItems)
        UnwatchSource(&item->Windows());
    fAdapter.reset();
    fCollection.reset();
}

void AbstractVarianceController::Watch(CPersistentAlignment* item)
{
    if (!item)
        return;
    fWatchedItems.push_back(HXCounted<CPersistentAlignment>::Share(item));
    WatchSource(&item->Windows());
}

void AbstractVarianceController::Refresh(const ComparisonOptions& options)
{
    try {
        if (!fValid)
            throw fInvalidReason;
        Compare(options);
        if (fAdapter)
            fAdapter->Rebind(*fCollection);
        else
            fAdapter = std::make_unique<CVarianceAdapter>(*fCollection);
    } catch (const std::string& message) {
        fInvalidReason = message;
        StopReview(2);
        throw;
    }
    const std::int64_t rows = fCollection->GetPositionCount();
    const std::int64_t columns = fCollection->GetSequenceCount();
    if (rows > kMaximumTableSide || columns > kMaximumTableSide) {
        const std::string message = "The data for this Variance Table contains " + WithCommas(rows) + " rows and " + WithCommas(columns)
                                    + " columns.  The window to display this data can only show 32,000 rows or columns at a time.  "
                                      "The Reports button will export all of the data, not just the data shown in the table.";
        if (showAlert)
            showAlert(message);
        else
            ShowMessageAlertString(message);
    }
}

void AbstractVarianceController::RemoveColumns()
{
    const std::vector<CPersistentAlignment*> selected = fAdapter ? fAdapter->GetSelectedSequences() : std::vector<CPersistentAlignment*>{};
    if (std::int32_t(selected.size()) >= fComparisonList.GetCount())
        throw std::string("Cannot remove all columns from the table.");
    for (CPersistentAlignment* item : selected)
        fComparisonList.Remove(item);
    Refresh(ComparisonOptions::FromPreferences());
}

void AbstractVarianceController::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    (void)info;
    auto* windows = dynamic_cast<CDataToUIInterface*>(source);
    CPersistentAlignment* item = windows ? windows->GetAlignment() : nullptr;
    if (!item || HandleItemNotice(item, reason))
        return;
    if (reason == kItemDeleted || reason == kItemDetached) {
        ItemRemoved(item);
        itemRemoved.Fire(item);
    } else if (reason == kItemChanged) {
        itemChanged.Fire(item);
    }
}

// ---- one contig ----

VarianceControllerBaseSingleContig::VarianceControllerBaseSingleContig(std::int32_t kind, const CAlignmentList& items, const ComparisonOptions& options)
    : AbstractVarianceController(items), fKind(kind)
{
    if (items.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    CPersistentAlignment* first = items.GetAt(1);
    CPersistentAlignment* contig = first->IsContig() ? first : first->GetParent();
    if (contig && contig->IsContig()) {
        fContig = HXCounted<CPersistentAlignment>::Share(contig);
        fContigRange = contig->GetRangeList();
        Watch(contig);
    }
    Refresh(options);
}

CPersistentAlignment* VarianceControllerBaseSingleContig::ReferenceForKind() const
{
    if (!fContig)
        return nullptr;
    switch (fKind) {
    case 0: return fContig.Get();
    case 1:
    case 3: return fContig->GetReferenceItem();
    case 2: return fContig->GetChild(1);
    default: return nullptr;
    }
}

void VarianceControllerBaseSingleContig::Compare(const ComparisonOptions& options)
{
    if (fComparisonList.GetCount() == 0)
        throw std::string("The comparison list is empty");
    CPersistentAlignment* reference = ReferenceForKind();
    if (!reference)
        throw std::string("There is no reference sequence defined.");
    fCollection = std::make_unique<CDifferenceCollection>(reference, fComparisonList, options);
    fContigRange = fContig->GetRangeList();
}

bool VarianceControllerBaseSingleContig::HasNumberingChanged(CPersistentAlignment* item) const
{
    return item && item == fContig.Get() && !(fContig->GetRangeList() == fContigRange);
}

bool VarianceControllerBaseSingleContig::HandleItemNotice(CPersistentAlignment* item, long reason)
{
    if (reason != kContigSplit || item != fContig.Get())
        return false;
    StopReview(2);
    Invalidate("The Contig has been split.");
    return true;
}

void VarianceControllerBaseSingleContig::ItemRemoved(CPersistentAlignment* item)
{
    if (item == fContig.Get()) {
        StopReview(1);
        Invalidate("The Contig has been dissolved or removed from the project.");
        return;
    }
    fComparisonList.Remove(item);
    if (fComparisonList.GetCount() == 0)
        StopReview(1);
}

// ---- several contigs ----

VarianceControllerBaseMultiContig::VarianceControllerBaseMultiContig(std::int32_t kind, const CAlignmentList& items, const ComparisonOptions& options)
    : AbstractVarianceController(items)
{
    if (items.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    if (items.GetCount() >= 2 && items.HasItemOutsideFirstContig())
        throw std::string("Your selection contains more than one kind of Reference Sequence.  The Compare ") + (kind == 3 ? "Consensus" : "Translation")
              + " to Reference command requires that you select just one variant of the Reference Sequence.";
    CAlignmentList contigs;
    items.CollectContigsWithReferenceSequence(contigs);
    if (contigs.GetCount() == 0)
        throw std::string("There is no reference sequence in the comparison list.");
    fReference = HXCounted<CPersistentAlignment>::Share(contigs.GetAt(1)->GetReferenceItem());
    Refresh(options);
}

void VarianceControllerBaseMultiContig::Compare(const ComparisonOptions& options)
{
    if (fComparisonList.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    CAlignmentList contigs;
    fComparisonList.CollectContigsWithReferenceSequence(contigs);
    CAlignmentList kept;
    for (std::int32_t i = 1; i <= contigs.GetCount(); ++i) {
        CPersistentAlignment* contig = contigs.GetAt(i);
        CPersistentAlignment* own = ReferenceOf(*contig);
        if (fComparisonList.GetCount() > 1 && (!own || !CAlignmentList::IsSameReferenceSequence(*fReference, *own)))
            continue;
        kept.Append(contig);
    }
    fComparisonList.RemoveAll();
    fComparisonList.AppendAll(kept);
    if (fComparisonList.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    fItemRanges.clear();
    for (std::int32_t i = 1; i <= fComparisonList.GetCount(); ++i)
        fItemRanges.emplace(fComparisonList.GetAt(i), fComparisonList.GetAt(i)->GetRangeList());
    fCollection = std::make_unique<CDifferenceCollection>(fComparisonList, options);
}

bool VarianceControllerBaseMultiContig::HasNumberingChanged(CPersistentAlignment* item) const
{
    const auto found = fItemRanges.find(item);
    return found != fItemRanges.end() && !(item->GetRangeList() == found->second);
}

void VarianceControllerBaseMultiContig::ItemRemoved(CPersistentAlignment* item)
{
    fComparisonList.Remove(item);
    if (fComparisonList.GetCount() == 0)
        StopReview(1);
}
