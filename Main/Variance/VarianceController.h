// A variance controller owns one comparison: the ordered list of compared items, the difference
// collection of the last run and the table adapter that presents it. It watches the compared
// items, compares again when asked, and refuses for good (with the reason the user is shown) once
// its contig is split or dissolved. Failures are message texts thrown as std::string.
//
// The bases comparison only; the translated comparison is not supported here.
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
    CVarianceAdapter* GetAdapter() const { return fAdapter.get(); }
    CDifferenceCollection* GetCollection() const { return fCollection.get(); }
    void RemoveColumns();
    void Refresh(const ComparisonOptions& options);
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
    virtual void Compare(const ComparisonOptions& options) = 0;
    virtual bool HandleItemNotice(CPersistentAlignment* item, long reason) = 0;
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

    std::unique_ptr<CDifferenceCollection> fCollection;
    std::unique_ptr<CVarianceAdapter> fAdapter;
    bool fValid = true;
    std::string fInvalidReason;
    std::vector<HXCounted<CPersistentAlignment>> fWatchedItems;
    CAlignmentList fComparisonList;
};

class VarianceControllerBaseSingleContig final : public AbstractVarianceController {
public:
    VarianceControllerBaseSingleContig(std::int32_t kind, const CAlignmentList& items, const ComparisonOptions& options);
    bool HasNumberingChanged(CPersistentAlignment* item) const override;
    bool RefersToItem(CPersistentAlignment* item) const override { return item && item == fContig.Get(); }

private:
    void Compare(const ComparisonOptions& options) override;
    bool HandleItemNotice(CPersistentAlignment* item, long reason) override;
    void ItemRemoved(CPersistentAlignment* item) override;
    CPersistentAlignment* ReferenceForKind() const;

    std::int32_t fKind;
    HXCounted<CPersistentAlignment> fContig;
    RangeList fContigRange;
};

class VarianceControllerBaseMultiContig final : public AbstractVarianceController {
public:
    VarianceControllerBaseMultiContig(std::int32_t kind, const CAlignmentList& items, const ComparisonOptions& options);
    bool HasNumberingChanged(CPersistentAlignment* item) const override;
    bool RefersToItem(CPersistentAlignment* item) const override { return ContainsItem(item); }

private:
    void Compare(const ComparisonOptions& options) override;
    bool HandleItemNotice(CPersistentAlignment*, long) override { return false; }
    void ItemRemoved(CPersistentAlignment* item) override;

    HXCounted<CPersistentAlignment> fReference;
    std::map<CPersistentAlignment*, RangeList> fItemRanges;
};
