// CFeatureList: the features of one item data (alignment data or original data), in list order,
// each counted once by the list. The list links and unlinks the features' records in its owner
// (through CFeatureOwner), keeps a filter that hides features lying wholly in trimmed ends, the
// sort orders by position and by name, and a cache of the features inside the kept bases sorted
// by position, from which painting reads on every redraw.
//
// Observers of GetBroadcaster() hear 'FLS0' (info: the new feature's index, an std::int32_t) when
// a feature is added. Features are kept by the owner's records by identity, so a list needs an
// open database to hold more than one: new records are stored in it as they are added.
#pragma once

#include "Main/Features/CFeature.h"
#include "Main/Framework/CCollaborator.h"

#include <cstdint>
#include <string>
#include <vector>

class CFeatureList : public HXSwizzlerObject {
public:
    using Features = std::vector<HXCounted<CFeature>>;
    static constexpr long kFeatureAdded = FourCharReason("FLS0");

    // A list with no owner shows every feature raw and counts none as stored.
    CFeatureList(CFeatureOwner* owner, CHXNeoDatabase* database);
    ~CFeatureList() override;

    CFeatureOwner* GetOwner() const { return fOwner; }
    CHXNeoDatabase* GetDatabase() const { return fDatabase.Get(); }
    // The owner is going away: the list and its features forget it.
    void DetachOwner();
    CCollaborator& GetBroadcaster() { return fBroadcaster; }

    // all: the stored number of records (alignment or original-data owner); otherwise the features
    // that pass the filter. 0 without an owner.
    std::int16_t GetCount(bool all) const;
    std::int16_t CountFeatures() const { return GetCount(false); }
    // The features actually held, filtered or not.
    std::int32_t Size() const { return std::int32_t(fFeatures.size()); }
    CFeature* GetNth(std::int32_t n, bool all);
    bool PassesFilter(const CFeature& feature) const;
    std::int32_t IndexOf(const CFeature& feature);

    // A new feature (default style byte 0) linked into the owner and put first; the caller gets a
    // reference of its own.
    HXCounted<CFeature> NewFeature();
    // A copy of the feature's record, added first; the list's reference only.
    CFeature* AddCopyOf(CFeature& feature);
    // Links the feature's record into the owner and puts it first. CException 65428 for none.
    void AddFeature(CFeature* feature);
    // While loading: at the end, not linked (the record is already the owner's), no notice.
    void Append(CFeature* feature);
    void AppendAndSort(CFeature* feature);
    // Loads a feature for every record of the owner's relation, in record order: appended and
    // sorted once at the end, or sorted after each one.
    void LoadRecords(CDBInterface& ownerRecord, std::int32_t relation, bool sortAfterEach);
    void RemoveFeature(CFeature* feature);
    void RemoveCurrent();
    void RemoveNth(std::int32_t n, bool all);
    // Removes every feature held, unlinking each record.
    void RemoveAll();
    void Clear() { RemoveAll(); }

    void Sort();
    void SortByPosition();
    void SortByName();
    std::int16_t GetSortOrder() const { return fSortOrder; }
    // Copies of the features whose display ends both lie in the kept bases, by position.
    Features GetFeaturesSortedInRange();
    Features GetAllFeatures() const { return fFeatures; }
    // The feature whose colour paints the display base, shown or not; none when no feature covers it.
    CFeature* FeatureAt(std::int32_t index);
    // Paints the shown features' style bytes onto the display bases [first, first + count).
    void ApplyFeatureStyles(std::uint8_t* bytes, bool& anyTranslation, std::int32_t first, std::int32_t count);
    void ClearSortedCache() { fSortedCache.clear(); fCacheValid = false; }

    // Adds a copy of every feature of the other list (each put first, so they end reversed).
    void CopyFeaturesFrom(CFeatureList& other);
    // Adds copies of the other list's features moved by offset, leaving out those already here.
    void MergeFeaturesFrom(CFeatureList& other, std::int32_t offset);
    void AddShifted(CFeatureList& other, std::int32_t offset) { MergeFeaturesFrom(other, offset); }
    // A gathered list ends in position order.
    void FinishMerge() { SortByPosition(); }
    void MirrorForReverseComplement(std::int32_t length);
    // Shown features marked complement, translation (forward strand only) or hybrid.
    std::int16_t CountShadedFeatures() const;

    // Which markings the sequence editor numbers within (the caller reads them from the preferences).
    struct NumberingChoice {
        bool withinComplement = false;
        bool withinHybrid = false;
    };
    // Where a selection [from, to] (display) starts within the first shown complement or hybrid
    // feature it meets that numbering is on for: "(n)" counted from the feature's start, or ">1>"
    // when the feature starts after the selection. Answers the feature's display start, or -1 (the
    // label unchanged) when no such feature meets the selection.
    std::int32_t GetNumberingLabel(std::int32_t from, std::int32_t to, std::string& label,
                                   NumberingChoice numbering) const;

    // The scripting text of the item's features, every feature in list order, filtered or not:
    // per feature "Name : ", "From : ", "To : ", "Color : " and, for a style byte above 7,
    // "Style : " fields, carriage-return terminated.
    std::string ScriptingText() const;
    std::size_t ScriptingTextLength() const { return ScriptingText().size(); }
    // Writes exactly ScriptingTextLength() bytes.
    void WriteScriptingText(char* buffer) const;

    // Insertion and deletion of stored bases, for every feature (a feature wholly inside deleted
    // bases is removed); true when any feature moved, was cut or was removed.
    bool ShiftForInsert(std::int32_t index, std::int32_t count);
    bool RemoveInRange(std::int32_t start, std::int32_t count);

    static bool CompareByPosition(const CFeature& f, const CFeature& g);
    static bool CompareByName(const CFeature& f, const CFeature& g);

private:
    bool HasAlignmentOwner() const { return fOwner && fOwner->IsAlignmentOwner(); }
    void RemoveAt(std::size_t index);

    CFeatureOwner* fOwner;
    HXCounted<CHXNeoDatabase> fDatabase;
    Features fFeatures;
    std::size_t fCursor = 0;
    std::int16_t fSortOrder = 0;
    CCollaborator fBroadcaster;
    Features fSortedCache;
    bool fCacheValid = false;
};
