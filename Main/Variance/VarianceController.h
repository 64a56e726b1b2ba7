// A variance controller owns one comparison: the ordered list of compared items, the difference
// collection of the last run and the table adapter that presents it. It watches the compared
// items, compares again when asked, and refuses for good (with the reason the user is shown) once
// its contig is split or dissolved. Failures are message texts thrown as std::string.
//
// One form serves both tables: the bases comparison (CDifferenceCollection shown through
// CVarianceAdapter, under ComparisonOptions) and the translated one (TranslationComparisonCollection
// through TranslationComparisonAdapter, under TranslationComparisonOptions). Both forms are
// instantiated in VarianceController.cpp and nowhere else.
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Main/Variance/VarianceAdapter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A list of callbacks of one item, called in order while enabled.
struct ItemSignal {
    std::vector<std::function<void(CPersistentAlignment*)>> callbacks;
    bool enabled = true;
    void Connect(std::function<void(CPersistentAlignment*)> callback) { callbacks.push_back(std::move(callback)); }
    void Fire(CPersistentAlignment* item) const
    {
        if (enabled)
            for (const auto& callback : callbacks)
                callback(item);
    }
};

class AbstractVarianceController : public CCollaborator {
public:
    // The change reasons the compared items send.
    static constexpr long kItemDeleted = 0, kItemChanged = 1, kItemDetached = 2, kContigSplit = 11;

    AbstractVarianceController(const CAlignmentList& items);
    ~AbstractVarianceController() override;

    const CAlignmentList& GetComparisonList() const { return fComparisonList; }
    bool ContainsItem(CPersistentAlignment* item) const { return fComparisonList.Contains(item); }
    bool ContainsItemOfSeveral(CPersistentAlignment* item) const { return fComparisonList.GetCount() >= 2 && ContainsItem(item); }
    virtual bool HasNumberingChanged(CPersistentAlignment* item) const = 0;
    virtual bool RefersToItem(CPersistentAlignment* item) const = 0;
    // True for a table over the samples of one contig.
    virtual bool IsSingleContig() const { return false; }
    // The table's model, whichever the comparison; null before the first run.
    virtual VarianceAdapterBase* GetAdapterBase() const = 0;
    // Takes the selected columns out of the comparison and compares again; refuses to empty it.
    virtual void RemoveColumns() = 0;
    bool IsValid() const { return fValid; }
    const std::string& GetInvalidReason() const { return fInvalidReason; }

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    ItemSignal itemChanged;
    ItemSignal itemRemoved;
    // Ends the running review (mode 1 or 2); the review manager connects it.
    std::function<void(std::int32_t mode)> stopReview;
    // Shows the message of a table too large for the window; a message alert unless replaced.
    std::function<void(const std::string&)> showAlert;

protected:
    virtual bool HandleItemNotice(CPersistentAlignment* item, long reason) = 0;
    // Set as the controller's own part goes: what its adapter does then to the compared items (a
    // translated table unmarks its codons) is no news to it.
    bool fClosing = false;
    virtual void ItemRemoved(CPersistentAlignment* item) = 0;
    void Watch(CPersistentAlignment* item);
    void StopReview(std::int32_t mode)
    {
        if (stopReview)
            stopReview(mode);
    }
    void Invalidate(const std::string& reason)
    {
        fValid = false;
        fInvalidReason = reason;
    }
    // Says so when the result has more rows or columns than the window can show.
    void WarnAboutTableSize(std::int64_t rows, std::int64_t columns);
    // The selected columns leave the comparison list; false when that would empty it.
    void RemoveSelectedFromList();

    bool fValid = true;
    std::string fInvalidReason;
    std::vector<HXCounted<CPersistentAlignment>> fWatchedItems;
    CAlignmentList fComparisonList;
};

template <class Adapter, class Collection, class Options>
class VarianceControllerBase : public AbstractVarianceController {
public:
    using AbstractVarianceController::AbstractVarianceController;
    ~VarianceControllerBase() override;

    Adapter* GetAdapter() const { return fAdapter.get(); }
    Collection* GetCollection() const { return fCollection.get(); }
    VarianceAdapterBase* GetAdapterBase() const override;
    void RemoveColumns() override;
    // Compares again; the adapter is made on the first run and rebound to the new result after.
    void Refresh(const Options& options);

protected:
    virtual void Compare(const Options& options) = 0;

    // The adapter goes first: it reads the collection.
    std::unique_ptr<Collection> fCollection;
    std::unique_ptr<Adapter> fAdapter;
};

template <class Adapter, class Collection, class Options>
class VarianceControllerSingleContig final : public VarianceControllerBase<Adapter, Collection, Options> {
public:
    VarianceControllerSingleContig(std::int32_t kind, const CAlignmentList& items, const Options& options);
    bool HasNumberingChanged(CPersistentAlignment* item) const override;
    bool RefersToItem(CPersistentAlignment* item) const override { return item && item == fContig.Get(); }
    bool IsSingleContig() const override { return true; }

private:
    void Compare(const Options& options) override;
    bool HandleItemNotice(CPersistentAlignment* item, long reason) override;
    void ItemRemoved(CPersistentAlignment* item) override;
    CPersistentAlignment* ReferenceForKind() const;

    std::int32_t fKind;
    HXCounted<CPersistentAlignment> fContig;
    RangeList fContigRange;
};

template <class Adapter, class Collection, class Options>
class VarianceControllerMultiContig final : public VarianceControllerBase<Adapter, Collection, Options> {
public:
    // Kind 3 for the bases table, 4 for the translated one (it names the comparison in the
    // message about mixed references).
    VarianceControllerMultiContig(std::int32_t kind, const CAlignmentList& items, const Options& options);
    bool HasNumberingChanged(CPersistentAlignment* item) const override;
    bool RefersToItem(CPersistentAlignment* item) const override { return this->ContainsItem(item); }

private:
    void Compare(const Options& options) override;
    bool HandleItemNotice(CPersistentAlignment*, long) override { return false; }
    void ItemRemoved(CPersistentAlignment* item) override;

    HXCounted<CPersistentAlignment> fReference;
    std::map<CPersistentAlignment*, RangeList> fItemRanges;
};

class TranslationComparisonAdapter;
class TranslationComparisonCollection;
struct TranslationComparisonOptions;

extern template class VarianceControllerBase<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
extern template class VarianceControllerSingleContig<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
extern template class VarianceControllerMultiContig<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
using VarianceControllerBaseSingleContig = VarianceControllerSingleContig<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;
using VarianceControllerBaseMultiContig = VarianceControllerMultiContig<CVarianceAdapter, CDifferenceCollection, ComparisonOptions>;

extern template class VarianceControllerBase<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;
extern template class VarianceControllerSingleContig<TranslationComparisonAdapter, TranslationComparisonCollection,
                                                     TranslationComparisonOptions>;
extern template class VarianceControllerMultiContig<TranslationComparisonAdapter, TranslationComparisonCollection,
                                                    TranslationComparisonOptions>;
using TranslationControllerSingleContig =
    VarianceControllerSingleContig<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;
using TranslationControllerMultiContig =
    VarianceControllerMultiContig<TranslationComparisonAdapter, TranslationComparisonCollection, TranslationComparisonOptions>;
