/*
 * Runs the comparison behind a variance table and keeps it in step with the items it was made
 * from. A concrete constructor checks its list, settles the reference and calls Refresh, which has
 * Compare build a new collection and then binds the adapter to it. The abstract class watches the
 * items and turns their notices into itemChanged and itemRemoved, once the derived class has had
 * its chance to take the notice itself. The one-contig form picks its reference by a kind number,
 * while the several-contig form narrows the list to contigs sharing one reference sequence.
 * Failures travel as thrown std::string messages.
 */
#include "Main/Variance/VarianceController.h"

#include "Main/UIExtensions/Alerts.h"
#include "Main/Variance/TranslationComparisonAdapter.h"

namespace {

// Below 32767, the largest index a signed 16-bit half of a cell can hold. The alert text spells
// out 32,000 separately, so the two must change together.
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
    // CAlignmentList counts from 1, so the loop includes GetCount() itself.
    for (std::int32_t i = 1; i <= items.GetCount(); ++i)
        Watch(items.GetAt(i));
}

AbstractVarianceController::~AbstractVarianceController()
{
    // The counted shares in fWatchedItems keep each item alive until here, so its Windows() can
    // still be reached.
    for (const auto& item : fWatchedItems)
        UnwatchSource(&item->Windows());
}

void AbstractVarianceController::Watch(CPersistentAlignment* item)
{
    if (!item)
        return;
    fWatchedItems.push_back(HXCounted<CPersistentAlignment>::Share(item));
    WatchSource(&item->Windows());
}

// Only tells the user; nothing is cut from the collection. Exactly 32,000 on a side passes
// silently, 32,001 on either side raises the alert.
void AbstractVarianceController::WarnAboutTableSize(std::int64_t rows, std::int64_t columns)
{
    if (rows <= kMaximumTableSide && columns <= kMaximumTableSide)
        return;
    // The comparison is over when this is told: its progress notice goes first, so that the
    // alert waiting for its OK is not shown over a notice that says the table is being built
    // and offers a cancel that nothing takes any more.
    CloseWaitNotice();
    const std::string message = "The data for this Variance Table contains " + WithCommas(rows) + " rows and " + WithCommas(columns)
                                + " columns.  The window to display this data can only show 32,000 rows or columns at a time.  "
                                  "The Reports button will export all of the data, not just the data shown in the table.";
    // A showAlert callback, when set, takes the place of the standard message alert.
    if (showAlert)
        showAlert(message);
    else
        ShowMessageAlertString(message);
}

void AbstractVarianceController::RemoveSelectedFromList()
{
    VarianceAdapterBase* adapter = GetAdapterBase();
    const std::vector<CPersistentAlignment*> selected = adapter ? adapter->GetSelectedSequences() : std::vector<CPersistentAlignment*>{};
    // Checked before anything is removed, so a refusal leaves the list as it was. With three
    // items, selecting two leaves one column and selecting three throws.
    if (std::int32_t(selected.size()) >= fComparisonList.GetCount())
        throw std::string("Cannot remove all columns from the table.");
    for (CPersistentAlignment* item : selected)
        fComparisonList.Remove(item);
}

void AbstractVarianceController::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    (void)info;
    // Set as the concrete controller is torn down; a notice arriving after that must not reach
    // members that are already destroyed.
    if (fClosing)
        return;
    auto* windows = dynamic_cast<CDataToUIInterface*>(source);
    CPersistentAlignment* item = windows ? windows->GetAlignment() : nullptr;
    // A true result from HandleItemNotice means the derived class has dealt with the notice, and
    // neither event is fired for it.
    if (!item || HandleItemNotice(item, reason))
        return;
    if (reason == kItemDeleted || reason == kItemDetached) {
        // Runs before the event, so listeners find the controller's list or validity already
        // updated.
        ItemRemoved(item);
        itemRemoved.Fire(item);
    } else if (reason == kItemChanged) {
        itemChanged.Fire(item);
    }
}

// ---- the form shared by both comparisons ----

namespace {

// What a comparison runs with after columns were removed: the bases table's options come from the
// preferences, the translated table's from the record its documents share.
ComparisonOptions OptionsAfterColumnRemoval(const ComparisonOptions*)
{
    // The unnamed pointer is never read; its type alone selects between the two overloads.
    return ComparisonOptions::FromPreferences();
}

TranslationComparisonOptions OptionsAfterColumnRemoval(const TranslationComparisonOptions*)
{
    return SharedTranslationTableOptions();
}

} // namespace

template <class Adapter, class Collection, class Options>
VarianceControllerBase<Adapter, Collection, Options>::~VarianceControllerBase()
{
    // The body runs before the adapter and collection are destroyed, and before the abstract
    // destructor stops watching, so notices in between are ignored.
    fClosing = true;
}

template <class Adapter, class Collection, class Options>
VarianceAdapterBase* VarianceControllerBase<Adapter, Collection, Options>::GetAdapterBase() const
{
    // Null until a first Refresh has succeeded, which is why RemoveSelectedFromList tests it.
    return fAdapter.get();
}

template <class Adapter, class Collection, class Options>
void VarianceControllerBase<Adapter, Collection, Options>::Refresh(const Options& options)
{
    try {
        // A controller that is no longer valid repeats its stored reason instead of comparing
        // again.
        if (!fValid)
            throw fInvalidReason;
        // Compare replaces fCollection and destroys the old one, to which an existing adapter
        // still points. Nothing may use the adapter until Rebind has run. Keeping the same adapter
        // object also keeps its registered dependents.
        Compare(options);
        if (fAdapter)
            fAdapter->Rebind(*fCollection);
        else
            fAdapter = std::make_unique<Adapter>(*fCollection);
    } catch (const std::string& message) {
        // The message is kept and then rethrown to the caller. When Compare throws before
        // assigning fCollection, the previous collection stays in place and the adapter remains
        // bound to it.
        fInvalidReason = message;
        StopReview(2);
        throw;
    }
    // Outside the try block, so it runs only after a successful comparison and binding, and
    // trouble in the alert does not count as a failed comparison.
    WarnAboutTableSize(fCollection->GetPositionCount(), fCollection->GetSequenceCount());
}

template <class Adapter, class Collection, class Options>
void VarianceControllerBase<Adapter, Collection, Options>::RemoveColumns()
{
    RemoveSelectedFromList();
    // The null pointer carries only the Options type, choosing the matching overload above at
    // compile time.
    Refresh(OptionsAfterColumnRemoval(static_cast<const Options*>(nullptr)));
}

// ---- one contig ----

template <class Adapter, class Collection, class Options>
VarianceControllerSingleContig<Adapter, Collection, Options>::VarianceControllerSingleContig(std::int32_t kind, const CAlignmentList& items,
                                                                                               const Options& options)
    : VarianceControllerBase<Adapter, Collection, Options>(items), fKind(kind)
{
    if (items.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    CPersistentAlignment* first = items.GetAt(1);
    // The first item decides the contig: itself if it is one, otherwise its parent. If that is no
    // contig either, fContig stays null and Compare throws for want of a reference.
    CPersistentAlignment* contig = first->IsContig() ? first : first->GetParent();
    if (contig && contig->IsContig()) {
        fContig = HXCounted<CPersistentAlignment>::Share(contig);
        fContigRange = contig->GetRangeList();
        // The contig need not be in the list, yet its split or removal ends the comparison, so it
        // is watched in its own right.
        this->Watch(contig);
    }
    // Comes last because Compare reads fKind and fContig. The base constructor could not make this
    // call, since this class's Compare is not yet in effect there.
    this->Refresh(options);
}

template <class Adapter, class Collection, class Options>
CPersistentAlignment* VarianceControllerSingleContig<Adapter, Collection, Options>::ReferenceForKind() const
{
    if (!fContig)
        return nullptr;
    // Kind 0 compares against the contig itself, 1 and 3 against its reference item, and 2 against
    // its first child. Any other kind gives null, which Compare reports as a missing reference.
    switch (fKind) {
    case 0: return fContig.Get();
    case 1:
    case 3: return fContig->GetReferenceItem();
    case 2: return fContig->GetChild(1);
    default: return nullptr;
    }
}

template <class Adapter, class Collection, class Options>
void VarianceControllerSingleContig<Adapter, Collection, Options>::Compare(const Options& options)
{
    if (this->fComparisonList.GetCount() == 0)
        throw std::string("The comparison list is empty");
    CPersistentAlignment* reference = ReferenceForKind();
    if (!reference)
        throw std::string("There is no reference sequence defined.");
    this->fCollection = std::make_unique<Collection>(reference, this->fComparisonList, options);
    // Recorded only once the collection has been built, so HasNumberingChanged measures against
    // the ranges the present table was made with. A non-null reference implies a non-null fContig.
    fContigRange = fContig->GetRangeList();
}

template <class Adapter, class Collection, class Options>
bool VarianceControllerSingleContig<Adapter, Collection, Options>::HasNumberingChanged(CPersistentAlignment* item) const
{
    // Only the contig's own ranges count; for any other item the answer is false.
    return item && item == fContig.Get() && !(fContig->GetRangeList() == fContigRange);
}

template <class Adapter, class Collection, class Options>
bool VarianceControllerSingleContig<Adapter, Collection, Options>::HandleItemNotice(CPersistentAlignment* item, long reason)
{
    if (reason != AbstractVarianceController::kContigSplit || item != fContig.Get())
        return false;
    this->StopReview(2);
    this->Invalidate("The Contig has been split.");
    return true;
}

template <class Adapter, class Collection, class Options>
void VarianceControllerSingleContig<Adapter, Collection, Options>::ItemRemoved(CPersistentAlignment* item)
{
    // Losing the contig invalidates the whole comparison. Losing another item only shortens the
    // list; the collection is not rebuilt here, and the review stops when no item is left.
    if (item == fContig.Get()) {
        this->StopReview(1);
        this->Invalidate("The Contig has been dissolved or removed from the project.");
        return;
    }
    this->fComparisonList.Remove(item);
    if (this->fComparisonList.GetCount() == 0)
        this->StopReview(1);
}

// ---- several contigs ----

template <class Adapter, class Collection, class Options>
VarianceControllerMultiContig<Adapter, Collection, Options>::VarianceControllerMultiContig(std::int32_t kind, const CAlignmentList& items,
                                                                                             const Options& options)
    : VarianceControllerBase<Adapter, Collection, Options>(items)
{
    if (items.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    // The kind affects only the wording of this message: 3 says Consensus, anything else
    // Translation.
    if (items.GetCount() >= 2 && items.HasItemOutsideFirstContig())
        throw std::string("Your selection contains more than one kind of Reference Sequence.  The Compare ") + (kind == 3 ? "Consensus" : "Translation")
              + " to Reference command requires that you select just one variant of the Reference Sequence.";
    CAlignmentList contigs;
    items.CollectContigsWithReferenceSequence(contigs);
    if (contigs.GetCount() == 0)
        throw std::string("There is no reference sequence in the comparison list.");
    // Must be set before Refresh, because Compare dereferences fReference when it filters the
    // contigs.
    fReference = HXCounted<CPersistentAlignment>::Share(contigs.GetAt(1)->GetReferenceItem());
    this->Refresh(options);
}

template <class Adapter, class Collection, class Options>
void VarianceControllerMultiContig<Adapter, Collection, Options>::Compare(const Options& options)
{
    if (this->fComparisonList.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    CAlignmentList contigs;
    this->fComparisonList.CollectContigsWithReferenceSequence(contigs);
    CAlignmentList kept;
    for (std::int32_t i = 1; i <= contigs.GetCount(); ++i) {
        CPersistentAlignment* contig = contigs.GetAt(i);
        CPersistentAlignment* own = ReferenceOf(*contig);
        // With more than one item listed, contigs lacking a reference or having a different one
        // are dropped: references A, A, B with fReference A keep the first two. A single item
        // skips this filter.
        if (this->fComparisonList.GetCount() > 1 && (!own || !CAlignmentList::IsSameReferenceSequence(*fReference, *own)))
            continue;
        kept.Append(contig);
    }
    // The list now holds the kept contigs in place of the items first given, so later refreshes
    // start from these.
    this->fComparisonList.RemoveAll();
    this->fComparisonList.AppendAll(kept);
    // Tested again because the collecting and filtering above may have left nothing.
    if (this->fComparisonList.GetCount() == 0)
        throw std::string("The comparison list is empty.");
    // Ranges are taken afresh for each comparison, as the baseline for HasNumberingChanged.
    fItemRanges.clear();
    for (std::int32_t i = 1; i <= this->fComparisonList.GetCount(); ++i)
        fItemRanges.emplace(this->fComparisonList.GetAt(i), this->fComparisonList.GetAt(i)->GetRangeList());
    this->fCollection = std::make_unique<Collection>(this->fComparisonList, options);
}

template <class Adapter, class Collection, class Options>
bool VarianceControllerMultiContig<Adapter, Collection, Options>::HasNumberingChanged(CPersistentAlignment* item) const
{
    const auto found = fItemRanges.find(item);
    // The lookup comes first, so an item without recorded ranges gives false and is never
    // dereferenced.
    return found != fItemRanges.end() && !(item->GetRangeList() == found->second);
}

template <class Adapter, class Collection, class Options>
void VarianceControllerMultiContig<Adapter, Collection, Options>::ItemRemoved(CPersistentAlignment* item)
{
    this->fComparisonList.Remove(item);
    if (this->fComparisonList.GetCount() == 0)
        this->StopReview(1);
}

// The template bodies live in this source file, so other files can link only to the combinations
// instantiated here. A new kind of table needs its own three lines.
template class VarianceControllerBase<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
template class VarianceControllerSingleContig<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
template class VarianceControllerMultiContig<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
template class VarianceControllerBase<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;
template class VarianceControllerSingleContig<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;
template class VarianceControllerMultiContig<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;
