// CPersistentAlignmentData: the in-memory data of one project item (folder, contig, fragment or
// freezer) over its stored alignment record. Every base, per-base value, name, note and child of an
// item is read and written through it; it caches only the children list and, for reference
// sequences, the runs of gaps.
//
// Coordinates: an untrimmed index counts from the first stored base, a trimmed index from the first
// kept base (untrimmed = trimmed + GetTrimOffset()), a contig column is a trimmed index plus the
// item's offset. Storage order is the item's current orientation; the left trim keeps counting from
// the end at which the item was read, so the trim offset depends on the complemented flag.
//
// Invariants kept by every edit: the trace positions and both confidence arrays, where present,
// have one entry per stored base; trimStart + trimmedLength <= base count.
//
// Reads and writes outside the sequence answer false (or 0) and change nothing. Per-base readers
// of confidences and trace positions are bounds-checked against their own arrays, which come from
// outside files and may be shorter than the bases: values that do not exist read as 0.
//
// Features: two lists made on first use from the record's feature sub-records (kind 29, and the
// secondary kind 32); every insertion, deletion, gap removal and reversal moves, cuts or mirrors
// them with the bases. Edits of items that never asked for features and hold none load nothing.
#pragma once

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CDataItem.h"
#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAmbiguityMgr;
class COriginalData;
class CPersistentAlignment;

// A half-open run [start, end) of trimmed base indices.
struct GapRun {
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool operator==(const GapRun&) const = default;
};
using GapRuns = std::vector<GapRun>;
// Extends the last run when it ends at index, else appends [index, index + 1).
void AppendToRuns(GapRuns& runs, std::int32_t index);

class CPersistentAlignmentData : public CDataItem, public CFeatureOwner {
public:
    // New data over a new record of the kind; added to the database at once when addNow is set.
    CPersistentAlignmentData(CHXNeoDatabase* database, std::int32_t kind, bool addNow);
    // Data over an existing record.
    CPersistentAlignmentData(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
    ~CPersistentAlignmentData() override;

    // The data class the kind selects (2: CPAContigData; 1, 3, 4: this class); CException 10070
    // for another kind.
    static CPersistentAlignmentData* NewForKind(CHXNeoDatabase* database, std::int32_t kind, bool addNow);
    static CPersistentAlignmentData* NewForRecord(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);
    // Data for a stored record and, recursively, for every child record below it (list only).
    static CPersistentAlignmentData* LoadTree(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record);

    CDBAlignment* GetDBRecord() const { return static_cast<CDBAlignment*>(GetRecord()); }
    // The item's place in the project window's icon view, from its record: left in the high 32 bits,
    // top in the low 32 (each sign-extended from the record's 16 bits).
    std::uint64_t GetIconPosition() const;
    // The item that shows this data (counted): the item and its data hold each other, and a
    // Release that leaves only those two references lets both go.
    CPersistentAlignment* GetOwner() const;
    // The owner as a reference of the caller's own, which keeps the item alive after the data lets
    // it go; empty when there is no owner.
    HXCounted<CPersistentAlignment> GetOwnerRef() const;
    void SetOwner(CPersistentAlignment* owner);
    void Release() override;
    // Gives up the owner when the two hold only each other; true when it did (both are gone).
    bool BreakOwnerCycle();
    CPersistentAlignmentData* GetParent() const { return fParent; }

    std::int32_t GetKind() const { return GetDBRecord()->GetItemKind(); }
    bool IsFolder() const { return GetKind() == 1; }
    bool IsContig() const { return GetKind() == 2; }
    bool IsFragment() const { return GetKind() == 3; }
    bool IsFreezer() const { return GetDBRecord()->IsRefrigerator(); }
    bool IsInFolder() const { return fParent && fParent->IsFolder(); }
    void SetOriginalDataView(bool flag);
    bool IsOriginalDataView() const { return (fViewFlags & 1) != 0; }
    // The data of the temporary item that shows this item's original bases, when one exists.
    CPersistentAlignmentData* GetOriginalDataViewData() const { return fOriginalDataView.Get(); }
    // Takes a reference to the view and releases the previous one, which forgets this data as
    // its parent; null drops the view.
    void SetOriginalDataViewData(CPersistentAlignmentData* view);
    // A view knows the data it shows as its parent, without being one of its children.
    void SetViewParent(CPersistentAlignmentData* parent) { fParent = parent; }
    bool IsModifiedInTree() const;
    void SetModified(std::uint8_t level);
    std::uint8_t GetModifiedLevel() const { return fModifiedLevel; }

    virtual void Store();
    // Copies the source's stored content into this record (trace positions only when asked).
    virtual bool CopyFrom(CPersistentAlignmentData& source, bool withTracePositions);

    // Children: the record's child count is the authority; the list holds the objects.
    std::int32_t GetChildCount() const;
    CPersistentAlignmentData* GetChildData(std::int32_t index) const;
    const CAlignmentDataList& Children() const { return fChildren; }
    void AddChild(CPersistentAlignmentData* child, std::int32_t index);
    void AppendChild(CPersistentAlignmentData* child, bool listOnly, bool renumber);
    void DetachChild(CPersistentAlignmentData* child);
    void RemoveChild(CPersistentAlignmentData* child, bool deleteStored);
    // Takes every child out, none deleted: the end RemoveChild for each gives, for a contig whose
    // reads all move to another (a join absorbs its sources). One at a time, each removal searched
    // the stored list, which keeps the order the children came in, from its start, and the reads
    // of a sorted contig lie far from that order: a join of a contig of k reads cost k * k.
    // Here the stored list is emptied in its own order and the list from its end.
    void RemoveAllChildren();
    virtual void MoveChild(std::int32_t from, std::int32_t to);
    // Every child's order index set to its place (1, 2, 3 ...).
    virtual void RenumberChildren();
    // The same for the children behind the leading ones known to carry their place: after appends,
    // the appended ones.
    void RenumberAppendedChildren() { RenumberChangedChildren(); }
    // Puts the data of the listed items at positions 1, 2, 3 ... of the children, in the list's
    // order (items that are not children here, and a second listing of one, are passed over; the
    // children not listed follow in their order), then renumbers. Used after a sort done on a copy
    // of the items. Linear in the children and the list, so that arranging a folder of tens of
    // thousands of items takes one pass; whether the order changed.
    bool ReorderChildren(const std::vector<CPersistentAlignment*>& items);
    // In memory only: neither the records nor the observers hear of these.
    void ReverseChildList()
    {
        fChildren.Reverse();
        fNumberedChildren = 0;
    }
    void MoveChildEntry(std::int32_t from, std::int32_t to)
    {
        fChildren.MoveItem(from, to);
        ChildrenMovedFrom(std::min(from, to));
    }
    virtual std::int32_t ShiftChild(std::int32_t index, std::int32_t delta);
    std::int32_t CountFragments() const;
    std::int32_t CountFreezers() const;
    // Whether RenumberChildren stores the children's order indexes (process-wide switch).
    static void SetChildOrderSwitch(bool on);
    // Order indexes written once for a run of changes. While a hold is kept, a change that would
    // number the children (AddChild, AppendChild with renumber, MoveChild, RenumberChildren,
    // ReorderChildren) only notes the first child whose place changed; the last release numbers
    // the children from there to the end, each with its place, when any change asked for numbers.
    // Until then the children placed or moved keep the order index of their earlier place. A run
    // of joins, each of which puts its new contig first in the same folder, so numbers the folder
    // once instead of once a join. Holds nest; ChildNumberingHold keeps one for a scope.
    void HoldChildNumbering() { ++fNumberingHolds; }
    void ReleaseChildNumbering();

    // Names, notes, texts.
    void GetName(std::int32_t capacity, unsigned char* buffer) const;
    void SetName(const unsigned char* pascalName);
    std::string GetNameString() const;
    // A fragment with original data whose sample name is not empty: the sample name, cut to
    // capacity, as a Pascal string, and true. Otherwise false with the buffer untouched.
    bool GetSampleNameAsName(std::int32_t capacity, unsigned char* buffer);
    std::string GetFileSafeName() const;
    void GetLabelText(std::int32_t capacity, unsigned char* buffer) const;
    void SetLabel(const unsigned char* pascalText, std::int16_t value);
    void SetNotes(const void* bytes, std::int32_t length);
    void AppendNotes(const char* text, std::int32_t length);
    std::string GetNotes() const;
    void SetSourceFileName(const unsigned char* pascalName);
    bool GetSourceFileName(unsigned char* buffer256) const;
    std::string GetTopology() const;
    void SetTopology(const std::string& text);

    // Bases and per-base values.
    bool ReadBases(std::uint8_t* buffer, std::int32_t start, std::int32_t count, bool untrimmed) const;
    bool WriteBases(const std::uint8_t* codes, std::int32_t start, std::int32_t count, bool untrimmed);
    std::uint8_t GetBaseAt(std::int32_t index, bool untrimmed) const;
    bool SetBaseAt(std::int32_t index, std::uint8_t code);
    void ReadBasesPadded(std::uint8_t* buffer, std::int32_t start, std::int32_t count) const;
    std::vector<std::uint8_t> GetKeptBases() const;
    bool HasConfidences() const { return GetDBRecord()->HasConfidences(); }
    bool HasSecondaryConfidences() const { return GetDBRecord()->HasSecondValues(); }
    void ReadConfidences(std::int32_t start, std::int32_t count, std::uint8_t* buffer, bool untrimmed) const;
    void ReadSecondaryConfidences(std::int32_t start, std::int32_t count, std::uint8_t* buffer, bool untrimmed) const;
    void WriteConfidences(const std::uint8_t* values, std::int32_t start, std::int32_t count, bool untrimmed);
    void WriteSecondaryConfidences(const std::uint8_t* values, std::int32_t start, std::int32_t count, bool untrimmed);
    bool HasTracePositions() const { return GetDBRecord()->HasTracePositions(); }
    std::uint16_t GetTracePositionAt(std::int32_t index, bool untrimmed) const;
    void ReadTracePositions(std::uint16_t* buffer, std::int32_t start, std::int32_t count, bool untrimmed) const;
    void SetTracePositions(const std::uint16_t* positions, std::int32_t count, bool untrimmed);
    void WriteTracePositionRange(const std::uint16_t* positions, std::int32_t start, std::int32_t count, bool untrimmed);

    // Gap runs of a reference sequence (trimmed indices).
    void RebuildGapRuns();
    const GapRuns& GetGapRuns() const { return fGapRuns; }
    // The gap columns of the runs within [start, end); 0 when end <= start. A search in the runs'
    // running count, not a walk over every run: the translation comparison asks it for each codon
    // from the reference's start, which over a long reference with thousands of gap runs was most
    // of its time (quadratic in the reference's length).
    std::int32_t CountGapsInRange(std::int32_t start, std::int32_t end) const;
    std::int32_t CountGapsBefore(std::int32_t index) const;

    // Trimming and length.
    std::int32_t GetTrimOffset() const { return GetDBRecord()->GetTrimOffset(); }
    std::int32_t ToUntrimmed(std::int32_t index, bool untrimmed) const { return untrimmed ? index : index + GetTrimOffset(); }
    std::int32_t ToTrimmed(std::int32_t index, bool untrimmed) const { return untrimmed ? index : index - GetTrimOffset(); }
    // An untrimmed index as a position in the kept part (untrimmed false: less the trim offset,
    // which counts from the far end for a reversed item); true leaves it as it is.
    std::int32_t ToUsedRangeIndex(std::int32_t index, bool untrimmed) const { return ToTrimmed(index, untrimmed); }
    void SetTrimOffset(std::int32_t offset);
    virtual std::int32_t GetLength(bool untrimmed);
    std::int32_t GetStoredLength(bool untrimmed) const;
    virtual void SetLength(std::int32_t length, bool untrimmed);
    virtual std::int32_t TrimRange(std::int32_t start, std::int32_t end);
    std::int32_t GetOffset() const { return GetDBRecord()->GetContigOffset(); }
    void SetOffset(std::int32_t offset) { GetDBRecord()->SetContigOffset(offset); }

    // Strand and numbering.
    bool IsComplemented() const { return GetDBRecord()->GetComplemented() == 1; }
    void SetComplementedFlag(std::int32_t value) { GetDBRecord()->SetComplemented(value == 1 ? 1 : 0); }
    bool IsNumberedForward() const;
    bool IsEffectivelyReversed();
    virtual CPersistentAlignmentData* GetNumberingReference();
    virtual void SetNumberingReference(CPersistentAlignmentData* data);
    virtual void ForgetNumberingReference();
    bool IsReferenceSequence() const { return GetDBRecord()->IsNumberingReference(); }
    // Bit 0 of the record's flag byte: the reference-sequence flag, under the name of the callers
    // that edit an item's bases and ask before they touch the contig's reference.
    bool GetGuardFlag() const { return IsReferenceSequence(); }
    void SetReferenceSequence(bool flag);
    bool HasCircularReference();
    std::int32_t GetCircularLength() const { return GetDBRecord()->GetReferenceOrigin(); }
    void SetCircularLength(std::int32_t length) { GetDBRecord()->SetReferenceOrigin(length); }
    bool HasCircularNumbering() const { return GetDBRecord()->HasReferenceNumbering(); }
    bool HasNumbering() const;
    std::int32_t GetNumberingOrigin();
    void SetNumberingOrigin(std::int32_t index, std::int32_t shift);
    void EnsureNumberingDefaults();
    CPosition GetPosition(std::int32_t index);
    CPosition GetContigPosition(std::int32_t index);
    std::int32_t IndexOfPosition(const CPosition& position, bool nearest);
    std::int32_t FindPosition(std::int32_t number, std::int32_t gapIndex, bool nearest, std::int32_t hint);
    std::int32_t ParsePosition(const std::string& text, bool nearest, std::int32_t hint);
    // Range lists of contig positions. One cutting step of the item at a break index: the segment
    // from the state's previous end to break + include - 1, when not empty, is united with the list.
    struct RangeSegmentState {
        std::int32_t previousEnd = 0;
        std::int32_t include = 0;
    };
    static RangeList MakeSingleRangeList(const CPosition& a, const CPosition& b) { return MakeRangeListFromEnds(a, b); }
    RangeList AddSegmentToRangeList(RangeSegmentState& state, const RangeList& list, std::int32_t breakIndex);
    // kind 0: count bases inserted at index; 1: deleted; 2: the item was reversed.
    void AdjustNumbering(std::int32_t kind, std::int32_t index, std::int32_t count);

    // Inserting and deleting bases. InsertBases answers 0, or 1 for a position outside the item.
    virtual std::int32_t InsertBases(std::uint8_t flagBits, const std::uint8_t* bases, std::int32_t position,
                                     std::int32_t count, bool& featuresChanged, bool untrimmed,
                                     std::int32_t* removedCount, bool replaceHidden);
    std::int32_t DeleteBasesCore(std::int32_t position, std::int32_t count, bool& featuresChanged, bool untrimmed);
    void DeleteBases(std::int32_t position, std::int32_t count, bool& featuresChanged, bool untrimmed);
    virtual void RemoveTrimmedEnds();
    void RemoveTracePositionRange(std::int32_t start, std::int32_t count);
    void RemoveConfidenceRange(std::int32_t start, std::int32_t count);
    bool HasOriginalData() const { return GetDBRecord()->HasOriginalData(); }

    // Original experimental data (sub-record 30), loaded on first use.
    COriginalData* GetOriginalData();
    COriginalData* GetOrCreateOriginalData();
    bool HasChromatogram();
    bool GetOriginalCalledCount(std::int32_t& count);
    bool CanRevert();
    // Keeps the current bases, in the orientation the item was read with, as its original data.
    // Nothing for an item that has original data, an original-data view or a contig. Failures are
    // thrown, never swallowed: a caller that goes on must know the data was not kept.
    void SaveOriginalData(std::uint32_t dataKind, const CAmbiguityMgr& complements);
    // The original base call whose peak is nearest to the base's trace position; -1 without trace
    // positions or called bases.
    std::int32_t FindOriginalBaseIndex(std::int32_t index, bool untrimmed);
    // That call when its peak is exactly the base's trace position, else -1.
    std::int32_t MatchOriginalBase(std::int32_t index, bool untrimmed);

    // Contig length and consensus.
    void RecomputeContigLength();
    // The length RecomputeContigLength gives a contig (the end of its farthest child with bases),
    // worked out without storing it; 0 for an item that is not a contig or has no children.
    std::int32_t ContigLengthOfChildren() const;
    virtual void Recalculate();
    void RecomputeConsensus(std::int32_t start, std::int32_t count);
    void ComputeConsensusByInclusion(std::int32_t start, std::int32_t count);
    void ComputeConsensusByPlurality(std::int32_t start, std::int32_t count);
    void ComputeConsensusStrict(std::int32_t first, std::int32_t count);
    // Consensus by confidence over [start, start + count): writes the columns' codes and their
    // confidences; a stored code of 18 or more is refused (std::out_of_range) and nothing is written.
    void RecomputeConsensusByConfidence(std::int32_t start, std::int32_t count);
    // Widens [from, to) over the gap runs of any child that touch the column before or after it.
    void WidenOverAdjacentGapRuns(std::int32_t& from, std::int32_t& to) const;
    std::int32_t CountVotingChildren() const;
    static void MarkLargeGaps(CPersistentAlignmentData& child);
    static void ClearLargeGapMarks(CPersistentAlignmentData& child);

    // Features. The lists are the data's own (not counted for the caller).
    CFeatureList* GetFeatureList();
    CFeatureList* GetSecondaryFeatureList();
    // Only fragments have features; filtered counts only those that reach the kept bases.
    bool HasFeatures(bool filtered);
    bool HasSecondaryFeatures(bool filtered);
    // stored: the record's count; otherwise the list's features that pass its filter.
    std::int32_t CountFeatures(bool stored);
    std::int32_t CountSecondaryFeatures(bool stored);
    // Adds copies of the given features to the feature list.
    void AddFeatures(CFeatureList& features);
    void ClearFeatures();
    void StoreFeatureRecord(const CFeatureList& list, CDBFeature& feature);
    void RemoveFeatureRecord(const CFeatureList& list, CDBFeature& feature);
    void RemoveMainFeatureRecord(CDBFeature& feature);
    // Drops the secondary list (reloaded on next use) and the main list's sorted cache.
    void RefreshFeatureList();
    // Stored coordinates; true when any feature moved, was cut or was removed.
    bool ShiftFeaturesForInsert(std::int32_t index, std::int32_t count);
    bool RemoveFeaturesInRange(std::int32_t start, std::int32_t count);

    // CFeatureOwner
    bool IsAlignmentOwner() const override { return true; }
    std::int32_t GetFeatureTrimOffset() const override { return GetTrimOffset(); }
    std::int32_t GetFeatureDisplayLength() const override;
    std::int32_t GetFeatureContigOffset() const override { return GetOffset(); }
    CPosition GetFeatureContigPosition(std::int32_t displayIndex) override { return GetContigPosition(displayIndex); }
    std::int32_t CountStoredFeatures(const CFeatureList& list) const override;
    void LinkFeatureRecord(const CFeatureList& list, CDBFeature& record) override { StoreFeatureRecord(list, record); }
    void UnlinkFeatureRecord(const CFeatureList& list, CDBFeature& record) override { RemoveFeatureRecord(list, record); }
    void FeatureChanged() override;
    void TouchFeatureOwnerItem() override;

    // Gap columns, gap removal and reversal.
    void InsertGapColumns(std::int32_t column, std::int32_t count);
    std::int32_t InsertGapsIntoChild(CPersistentAlignmentData& child, std::int32_t column, const std::uint8_t* gapCodes,
                                     std::int32_t count);
    void RemoveGaps(bool keepEmptyColumns, bool untrimmed);
    void RemoveGapColumns(bool keepEmptyColumns, bool untrimmed);
    void StripGaps();
    void StripShortGaps();
    void RemoveGapRuns(const GapRuns& runs);
    std::string RemoveGapsInRange(std::int32_t start, std::int32_t count);
    HXCounted<CPersistentAlignmentData> CreateUngappedCopy();
    virtual void ReverseBaseOrder();
    void Complement(const CAmbiguityMgr& complements);
    virtual void ReverseComplementAll(const CAmbiguityMgr& complements);
    // Reverse-complements as ReverseComplementAll does, except that a fragment child's own data
    // waits to be turned until something reads or changes it (SettleChild): the reference
    // assembly turns its whole contig to join one read and then turns the new contig back, and
    // the children the join leaves alone would come back to what they were. A waiting child has
    // its new offset at once. Only the contig operations a join runs know of waiting children
    // (the gap columns' insertion and removal, the consensus, the child sorts by strand); the
    // caller turns the contig back (ReverseComplementAll, which lets each waiting child go
    // unturned) before anything else reads it. Nothing waits when turning twice with the table
    // would not give every byte back.
    void ReverseComplementAllDeferred(const CAmbiguityMgr& complements);
    // Turns a child whose turning waits; nothing for any other child.
    void SettleChild(CPersistentAlignmentData& child);
    // Turns the waiting children that reach into the columns [from, to), or all of them.
    void SettleChildrenIn(std::int64_t from, std::int64_t to);
    void SettleAllChildren();
    bool IsReversalPending() const { return fReversalPending != nullptr; }

protected:
    GapRuns ComputeGapRuns() const;
    void SetGapRuns(GapRuns runs);
    // The gap columns of the runs before index x (in [lowest, x)).
    std::int32_t CountGapsBelow(std::int32_t x) const;

private:
    void ReadByteArray(bool secondary, std::int32_t start, std::int32_t count, std::uint8_t* buffer) const;
    void WriteByteArray(bool secondary, const std::uint8_t* values, std::int32_t start, std::int32_t count);
    void InsertTracePositions(std::int32_t index, std::int32_t count);
    void InsertConfidences(std::int32_t index, std::int32_t count);
    std::vector<std::uint8_t> ReadAllStoredBases() const;
    std::vector<std::uint16_t> ReadAllTracePositions() const;
    std::vector<std::uint8_t> ReadAllValues(bool secondary) const;
    void StoreValues(bool secondary, const std::vector<std::uint8_t>& values);
    // The two reverse-complements' common body: with a table of the bytes that turn back, a child
    // MayWaitToTurn waits (ReverseComplementAllDeferred); without one, every child turns now.
    void TurnChildrenAndSelf(const CAmbiguityMgr& complements, const std::array<bool, 256>* turnsBack);
    static bool MayWaitToTurn(CPersistentAlignmentData& child, const std::array<bool, 256>& turnsBack,
                              std::vector<std::uint8_t>& bases);
    HXCounted<CFeatureList> LoadFeatureList(std::int32_t relation);
    // The lists that exist or that the record says hold features (loading them then).
    std::vector<CFeatureList*> FeatureListsInUse();
    void DropFeatureLists();
    CPosition PositionWithoutDefaults(std::int32_t index);

    // The children from index onward may no longer carry their place as order index.
    void ChildrenMovedFrom(std::int32_t index);
    // Sets the order index of the children from the first one not known to be numbered.
    void RenumberChangedChildren();

    CAlignmentDataList fChildren;
    // The leading children known to carry their place as order index: an append numbers only
    // the children after them, so filling a folder one item at a time stays linear.
    std::int32_t fNumberedChildren = 0;
    // Holds kept on the numbering, and whether a change asked for numbers while one was kept.
    std::int32_t fNumberingHolds = 0;
    bool fNumberingWanted = false;
    std::uint8_t fModifiedLevel = 0;
    CPersistentAlignmentData* fParent = nullptr;
    CPersistentAlignment* fOwner = nullptr;
    bool fDetaching = false;
    HXCounted<COriginalData> fOriginalData;
    HXCounted<CPersistentAlignmentData> fOriginalDataView;
    HXCounted<CFeatureList> fFeatureList;
    HXCounted<CFeatureList> fSecondaryFeatureList;
    GapRuns fGapRuns;
    // fGapsBeforeRun[i]: the gap columns of runs 0 to i - 1, set with every fGapRuns (SetGapRuns).
    std::vector<std::int32_t> fGapsBeforeRun;
    bool fBulkUpdate = false;
    bool fStoredRecordRemoved = false;
    std::uint8_t fViewFlags = 0;
    // The table this item's turning waits for (ReverseComplementAllDeferred), or null.
    const CAmbiguityMgr* fReversalPending = nullptr;
};

// Keeps a hold on the numbering of the data's children for its scope (none for null data).
class ChildNumberingHold {
public:
    explicit ChildNumberingHold(CPersistentAlignmentData* data);
    ~ChildNumberingHold();
    ChildNumberingHold(const ChildNumberingHold&) = delete;
    ChildNumberingHold& operator=(const ChildNumberingHold&) = delete;

private:
    HXCounted<CPersistentAlignmentData> fData;
};

// The data of contigs: caches its numbering reference (the first child with the reference-sequence
// flag) once found.
class CPAContigData : public CPersistentAlignmentData {
public:
    using CPersistentAlignmentData::CPersistentAlignmentData;
    CPersistentAlignmentData* GetNumberingReference() override;
    void SetNumberingReference(CPersistentAlignmentData* data) override;
    void ForgetNumberingReference() override;

private:
    CPersistentAlignmentData* fNumberingReference = nullptr;
    bool fNumberingReferenceValid = false;
};
