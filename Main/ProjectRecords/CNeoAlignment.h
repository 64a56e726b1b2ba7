// The alignment record (class 21, "Persistent Alignment"): one project item (folder, contig,
// fragment or refrigerator) with its bases and per-base values, texts, dates, trim window,
// numbering, place in the project window, enzyme selection, children, features and the link to its
// original data; and CNeoDBAlignment, its record interface over the object store.
//
// The layout of each record version is TransferAlignment (RecordLayouts.h). Records of version 1
// keep their inline name and label text, the trailing byte count and the per-base peak indices
// until the project's upgrade turns them into the version-2 form (UpgradeTree).
#pragma once

#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/NeoDBRecord.h"
#include "Main/ProjectRecords/NeoRecord.h"
#include "Main/ProjectRecords/RecordPartList.h"

#include <functional>
#include <string>

class CNeoOriginalData;

class CNeoAlignment : public TNeoRecord<CNeoAlignment>, public AlignmentScalarFields {
public:
    static constexpr NeoClassID kClassID = RecordClass::kAlignment;
    static CNeoPersist* Create() { return new CNeoAlignment; }
    CNeoAlignment();
    ~CNeoAlignment() override;

    NeoClassID GetClassID() const override { return kClassID; }
    void CopyFrom(const CNeoPersist* other) override;

    template <class Io> void Transfer(Io& io, int version) { TransferAlignment(io, *this, version); }
    template <class F> void ForEachBlob(F f)
    {
        f(fBases);
        f(fTraceIndices);
        f(fNotes);
        f(fSourceAlias);
        f(fEnzymeSelection);
        f(fSourceFileName);
        f(fConfidences);
        f(fSecondValues);
        f(fTracePositions);
        f(fName);
        f(fLabelText);
        f(fAttributeText);
    }
    template <class F> void ForEachPartList(F f)
    {
        f(fChildren);
        f(fFeatures);
        f(fSecondFeatures);
    }
    static std::uint32_t PartListLength(const CNeoFormat* format) { return RecordPartList::StreamLength(format); }
    void AfterRead(int version);
    void BeforeWrite(int version);

    // The linked original data record, fetched by its ID on first use (none without a link).
    CNeoOriginalData* GetOriginalData();
    void SetOriginalData(CNeoOriginalData* data);

    RecordPartList fChildren;
    RecordPartList fFeatures;
    RecordPartList fSecondFeatures;
    ENeoBlob fBases, fNotes, fSourceAlias, fEnzymeSelection, fSourceFileName, fConfidences, fSecondValues,
        fTracePositions, fSpareBlob, fAttributeText, fTraceIndices;
    ENeoString fName, fLabelText;
    TNeoRef<CNeoOriginalData> fOriginalData; // resident link, when fetched or set
    bool fHoldsVersion1Text = false;
    // Read from a file and its bases not yet looked at (CheckStoredContent); records made in
    // memory are never checked.
    bool fContentUnchecked = false;
    // Read from a file and its children not yet listed against its stored count.
    bool fChildCountUnchecked = false;
};

// Whether the bases of a record read from a file hold only codes a project stores, its texts end
// with their zero byte and its experimental data and features can be read; raises the store's
// damaged-file error otherwise. Each record is looked at once.
void CheckStoredContent(CNeoAlignment& record);

class CNeoDBAlignment : public TNeoDBRecord<CDBAlignment, CNeoAlignment> {
public:
    explicit CNeoDBAlignment(std::int32_t itemKind);
    CNeoDBAlignment(std::int32_t itemKind, CNeoAlignment* record); // takes a reference
    // Holds the stored record of class 21 with the ID from the current database in place of the
    // new one; false when there is none.
    bool AttachByID(std::int32_t id);

    void LoadAttributes() override;
    void SaveAttributes() override;
    void MarkDirty(std::int16_t state) override { fRecord->SetDirty(state); }
    void CountRelated(std::int32_t relation, std::int32_t& count) override;
    void GetRelated(std::int32_t relation, std::int32_t index, CDBInterface*& record) override;
    void AddRelated(std::int32_t relation, CDBInterface* record) override;
    void NewRelated(std::int32_t relation, CDBInterface** record) override;
    void Store(CHXNeoDatabase& database) override;

    std::int32_t GetRecordID() override { return fRecord->GetID(); }
    std::int32_t GetComplemented() override { return fRecord->fComplemented; }
    void SetComplemented(std::int32_t v) override { Set(fRecord->fComplemented, v); }
    std::int32_t GetNumberingOrigin() override { return fRecord->fNumberingOrigin; }
    void SetNumberingOrigin(std::int32_t v) override { Set(fRecord->fNumberingOrigin, v); }
    bool GetNumberingOriginSet() override { return fRecord->fNumberingOriginSet; }
    void SetNumberingOriginSet(bool v) override { Set(fRecord->fNumberingOriginSet, v); }
    std::uint32_t GetCreationDate() override { return fRecord->fCreationDate; }
    void SetCreationDate(std::uint32_t v) override { Set(fRecord->fCreationDate, v); }
    std::uint32_t GetModificationDate() override { return fRecord->fModificationDate; }
    void SetModificationDate(std::uint32_t v) override { Set(fRecord->fModificationDate, v); }
    std::int16_t GetLabelColor() override { return fRecord->fLabelColor; }
    void SetLabelColor(std::int16_t v) override { Set(fRecord->fLabelColor, v); }
    bool IsNumberingReference() override { return fRecord->fNumberingFlags & 1; }
    void SetNumberingReference(bool v) override { SetNumberingBit(1, v); }
    bool GetNumberingReversed() override { return fRecord->fNumberingFlags & 2; }
    void SetNumberingReversed(bool v) override { SetNumberingBit(2, v); }
    std::uint32_t GetSourceTag() override { return fRecord->fSourceTag; }
    void SetSourceTag(std::uint32_t v) override { Set(fRecord->fSourceTag, v); }
    std::int16_t GetSourceKind() override { return fRecord->fSourceKind; }
    void SetSourceKind(std::int16_t v) override { Set(fRecord->fSourceKind, v); }
    bool IsRefrigerator() override { return fRecord->fRefrigerator; }
    void SetRefrigerator(bool v) override { Set(fRecord->fRefrigerator, v); }
    std::int32_t GetContigOffset() override { return fRecord->fContigOffset; }
    void SetContigOffset(std::int32_t v) override { Set(fRecord->fContigOffset, v); }
    std::int16_t GetIconLeft() override { return fRecord->fIconLeft; }
    void SetIconLeft(std::int16_t v) override { Set(fRecord->fIconLeft, v); }
    std::int16_t GetIconTop() override { return fRecord->fIconTop; }
    void SetIconTop(std::int16_t v) override { Set(fRecord->fIconTop, v); }
    bool IsProjectRoot() override { return fRecord->fProjectRoot; }
    void SetProjectRoot(bool v) override { Set(fRecord->fProjectRoot, v); }
    std::int32_t GetSortOrder() override { return fRecord->fSortOrder; }
    void SetSortOrder(std::int32_t v) override { Set(fRecord->fSortOrder, v); }

    std::int32_t GetLabelTextLength() override { return fRecord->fLabelText.GetSize(); }
    void GetLabelText(std::int32_t maximum, unsigned char* out) override { GetPascal(fRecord->fLabelText, maximum, out); }
    void SetLabelText(const unsigned char* text) override { SetPascal(fRecord->fLabelText, text); }
    std::int32_t GetNameLength() override { return fRecord->fName.GetSize(); }
    void GetName(std::int32_t maximum, unsigned char* out) override { GetPascal(fRecord->fName, maximum, out); }
    void SetName(const unsigned char* text) override { SetPascal(fRecord->fName, text); }
    std::string GetNotes() override { return BlobBytes(fRecord->fNotes); }
    std::int32_t GetNotesLength() override { return fRecord->fNotes.GetSize(); }
    void SetNotes(std::int32_t length, const void* bytes) override { SetBytes(fRecord->fNotes, length, bytes); }
    std::int32_t GetSourceAliasLength() override { return fRecord->fSourceAlias.GetSize(); }
    void GetSourceAlias(std::int32_t length, void* out) override { CopyOut(fRecord->fSourceAlias, length, out); }
    void SetSourceAlias(std::int32_t length, const void* bytes) override { SetBytes(fRecord->fSourceAlias, length, bytes); }
    std::int32_t GetSourceFileNameLength() override { return fRecord->fSourceFileName.GetSize(); }
    void GetSourceFileName(std::int32_t length, void* out) override { CopyOut(fRecord->fSourceFileName, length, out); }
    void SetSourceFileName(std::int32_t length, const void* bytes) override { SetBytes(fRecord->fSourceFileName, length, bytes); }
    EnzymeSelection GetEnzymeSelection() override;
    void SetEnzymeSelection(const EnzymeSelection& selection) override;

    std::int32_t GetBaseCount() override { return fRecord->fBases.GetSize(); }
    void ReadAllBases(std::int32_t count, std::uint8_t* out) override { ReadBlobRange(fRecord->fBases, 0, count, out); }
    void SetBases(std::int32_t count, const std::uint8_t* bytes) override { SetBytes(fRecord->fBases, count, bytes); }
    void ResizeBases(std::int32_t count) override;
    void ReadBases(std::int32_t offset, std::int32_t count, std::uint8_t* out) override { ReadBlobRange(fRecord->fBases, offset, count, out); }
    void WriteBases(std::int32_t offset, std::int32_t count, const std::uint8_t* bytes) override;
    RecordView ViewTrimmedConfidences() override;
    RecordView ViewTrimmedBases() override;
    RecordView ViewTrimmedBasesLocked() override { return ViewTrimmedBases(); }
    RecordView ViewBases() override { return View(fRecord->fBases, 0, fRecord->fBases.GetSize()); }
    std::int32_t GetTrimOffset() override;
    RecordView ViewBasesRange(std::int32_t start, std::int32_t end) override;
    std::int32_t GetTrimmedLength() override { return fRecord->fTrimmedLength; }
    void SetTrimmedLength(std::int32_t v) override { Set(fRecord->fTrimmedLength, v); }
    std::int32_t GetTrimStart() override { return fRecord->fTrimStart; }
    void SetTrimStart(std::int32_t v) override { Set(fRecord->fTrimStart, v); }
    std::int32_t GetSpareValue() override { return fRecord->fSpareValue; }
    void SetSpareValue(std::int32_t v) override { Set(fRecord->fSpareValue, v); }
    std::uint8_t GetSpareByte() override { return fRecord->fSpareByte; }
    void SetSpareByte(std::uint8_t v) override { Set(fRecord->fSpareByte, v); }

    std::int32_t CountFeatures() override { return fRecord->fFeatures.Count(); }
    std::int32_t CountSecondFeatures() override { return fRecord->fSecondFeatures.Count(); }
    void RemoveFeature(CDBInterface* feature) override { RemoveFromList(fRecord->fFeatures, feature); }
    void RemoveSecondFeature(CDBInterface* feature) override { RemoveFromList(fRecord->fSecondFeatures, feature); }
    bool HasOriginalData() override { return fRecord->fOriginalData || fRecord->fOriginalDataID != 0; }
    void DeleteOriginalData(bool really) override;
    std::int32_t CountChildren() override { return fRecord->fChildren.Count(); }
    CDBAlignment* GetChildAt(std::int32_t index) override;
    std::vector<std::unique_ptr<CDBAlignment>> GetChildren() override;
    void RemoveChild(CDBAlignment* child, bool deleteIt) override;
    void RemoveAllChildren() override { fRecord->fChildren.RemoveAll(); }
    void ClearChildren() override { fRecord->fChildren.Clear(); }
    bool CanRevertToExperimentalData() override { return true; }

    bool HasTracePositions() override { return GetTracePositionCount() > 0; }
    std::int32_t GetTracePositionCount() override { return fRecord->fTracePositions.GetSize() / 2; }
    void ReadTracePositions(std::uint16_t* out, std::int32_t first, std::int32_t count) override;
    void SetTracePositions(const std::uint16_t* values, std::int32_t count) override;
    bool HasConfidences() override { return fRecord->fConfidences.GetSize() > 0; }
    std::int32_t GetConfidenceCount() override { return fRecord->fConfidences.GetSize(); }
    void SetConfidences(const std::uint8_t* bytes, std::int32_t count) override { SetBytes(fRecord->fConfidences, count, bytes); }
    void ReadConfidences(std::int32_t offset, std::int32_t count, std::uint8_t* out) override { ReadBlobRange(fRecord->fConfidences, offset, count, out); }
    bool HasSecondValues() override { return fRecord->fSecondValues.GetSize() > 0; }
    std::int32_t GetSecondValueCount() override { return fRecord->fSecondValues.GetSize(); }
    void SetSecondValues(const std::uint8_t* bytes, std::int32_t count) override { SetBytes(fRecord->fSecondValues, count, bytes); }
    void ReadSecondValues(std::int32_t offset, std::int32_t count, std::uint8_t* out) override { ReadBlobRange(fRecord->fSecondValues, offset, count, out); }
    bool SpareFlag() override { return false; }
    bool CallerDeletesOriginalData() override { return true; }
    bool CallerDeletesFeatures() override { return true; }
    bool CallerDeletesSecondFeatures() override { return true; }
    void SetReferenceOrigin(std::int32_t v) override { Set(fRecord->fReferenceOrigin, v); }
    std::int32_t GetReferenceOrigin() override { return fRecord->fReferenceOrigin; }
    bool HasReferenceNumbering() override { return IsNumberingReference() && fRecord->fReferenceOrigin > 0; }

    // Turns the tree below this record, from a project of kind 1 or 2, into the version-2 form in
    // memory, parents before children. `mapper` maps a fragment's current bases onto its original
    // calls (one index per base, 0xFFFF for none) for the repair of bad peak indices; `notices`
    // receives the texts for the user.
    void UpgradeTree(std::int32_t olderKind,
                     const std::function<bool(CNeoDBAlignment&, std::vector<std::uint16_t>&)>& mapper = {},
                     const std::function<void(const std::string&)>& notices = {});

    // Before a new record is filed in a project of kind 1: rebuilds its per-base peak indices from
    // its trace positions and its original data's peaks.
    void RebuildPeakIndicesFor(std::int32_t projectKind);

private:
    template <class T> void Set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        fRecord->SetDirty(kNeoChanged);
    }
    void SetNumberingBit(std::uint8_t bit, bool value);
    // A wrapper around a child part; a part that is missing or not an alignment is refused.
    static std::unique_ptr<CDBAlignment> WrapChild(CNeoPersist* part);
    void RemoveFromList(RecordPartList& list, CDBInterface* feature);
    void UpgradeRecord(std::int32_t olderKind,
                       const std::function<bool(CNeoDBAlignment&, std::vector<std::uint16_t>&)>& mapper,
                       const std::function<void(const std::string&)>& notices);

    static void CopyOut(ENeoBlob& blob, std::int32_t length, void* out);
    static void SetBytes(ENeoBlob& blob, std::int32_t length, const void* bytes);
    static void GetPascal(ENeoString& blob, std::int32_t maximum, unsigned char* out);
    static void SetPascal(ENeoString& blob, const unsigned char* text);
    RecordView View(ENeoBlob& blob, std::int32_t start, std::int32_t end);
};

std::int32_t CountAlignmentRecords(CNeoDatabase* database);
// Where the upgrade of an opened older project tells the user about fragments it repaired or could
// not map (the application's notification window); without one the texts are dropped.
void SetUpgradeNotices(std::function<void(const std::string&)> notices);
// How the upgrade maps a fragment's current bases onto its original calls for the repair of bad
// peak indices (one index per base, 0xFFFF for none; false when no map was made). The mapping
// lives above this layer, which registers it as it starts; without one no repair map is made.
using UpgradeBaseMapper = std::function<bool(CNeoDBAlignment&, std::vector<std::uint16_t>&)>;
void SetUpgradeMapper(UpgradeBaseMapper mapper);
