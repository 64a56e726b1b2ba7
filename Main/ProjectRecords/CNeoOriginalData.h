// The original data record (class 26, "Original Data"): a fragment's experimental data (base calls,
// confidences, peaks, the four trace channels, run information) and its features; and
// CNeoDBOriginalData, its record interface over the object store. The layout of each version is
// TransferOriginalData (RecordLayouts.h).
//
// Text setters replace the stored text (appending would store a value set twice twice). Every
// setter marks the record changed.
#pragma once

#include "Main/ObjectStore/NeoRef.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/ERwString.h"
#include "Main/ProjectRecords/NeoDBRecord.h"
#include "Main/ProjectRecords/NeoRecord.h"
#include "Main/ProjectRecords/OriginalDataFlatForm.h"
#include "Main/ProjectRecords/RecordPartList.h"

#include <vector>

// Keeps one fragment's measured data in memory and offers callers a typed interface to it. The
// record holds plain values in its inherited scalar part, texts and arrays in blobs, and features
// in a part list; Transfer, ForEachBlob and ForEachPartList let generic code walk these groups
// without knowing the members. CNeoDBOriginalData keeps no field values of its own: its inline
// getters read through fRecord, and its setters write there and mark the record changed, the
// scratch value excepted. fRecord must therefore refer to a record before an inline accessor is
// used.
class CNeoOriginalData : public TNeoRecord<CNeoOriginalData>, public OriginalDataScalarFields {
public:
    static constexpr NeoClassID kClassID = RecordClass::kOriginalData;
    static CNeoPersist* Create() { return new CNeoOriginalData; }
    CNeoOriginalData();

    NeoClassID GetClassID() const override { return kClassID; }
    void CopyFrom(const CNeoPersist* other) override;

    // One layout function serves whatever Io does with the fields, so for a given version each
    // kind of pass meets them in the same order.
    template <class Io> void Transfer(Io& io, int version) { TransferOriginalData(io, *this, version); }
    template <class F> void ForEachBlob(F f)
    {
        // The list has to name every blob member below: 25 texts and 9 plain blobs, 34 pointers in
        // all. Texts fit in because an ERwString is itself an ENeoBlob. A blob member added to the
        // class but not here would be passed over by any code that visits blobs through this
        // template.
        for (ENeoBlob* blob : std::initializer_list<ENeoBlob*>{&fFileName, &fSampleName, &fComment, &fRunStartText,
                               &fRunStopText, &fGelName, &fDye, &fPrimer, &fCombFile, &fMachineName,
                               &fCollectionSoftware, &fMatrixFile, &fAnalysisSoftware, &fSequencingVector,
                               &fTemplate, &fBaseCaller, &fStolen, &fProcessStatus, &fLigationNumber, &fBases,
                               &fConfidences, &fSecondValues, &fPeakPositions, &fTraceA, &fTraceC, &fTraceG,
                               &fTraceT, &fText1, &fText2, &fText3, &fReserved1, &fReserved2, &fReserved3,
                               &fAttributeText})
            f(*blob);
    }
    template <class F> void ForEachPartList(F f) { f(fFeatures); }
    // Static, and given only the format: the length cannot depend on how many features a
    // particular record holds.
    static std::uint32_t PartListLength(const CNeoFormat* format) { return RecordPartList::StreamLength(format); }
    // Reserved bytes begin with version 2. A version 1 record gets 0, so pass the version of the
    // layout being handled, not simply the newest one.
    std::uint32_t Reserve(int version) const { return version >= 2 ? kOriginalDataReserve : 0; }
    void AfterRead(int version);

    ERwString& TextField(CDBOriginalData::Text which);
    // The trace arrays by number: 0 peak positions, 1 to 4 channels A, C, G, T.
    ENeoBlob& Array(std::int32_t which);

    ERwString fFileName, fSampleName, fComment, fRunStartText, fRunStopText, fGelName, fDye, fPrimer, fCombFile,
        fMachineName, fCollectionSoftware, fMatrixFile, fAnalysisSoftware, fSequencingVector, fTemplate,
        fBaseCaller, fStolen, fProcessStatus, fLigationNumber, fText1, fText2, fText3, fReserved1, fReserved2,
        fReserved3;
    // Bases, confidences and second values take one byte an entry, which is why the interface
    // returns their blob sizes directly as counts. Peak positions and traces pass through the
    // interface as 16-bit values, so do not use their blob size as a count.
    ENeoBlob fBases, fConfidences, fSecondValues, fPeakPositions, fTraceA, fTraceC, fTraceG, fTraceT, fAttributeText;
    RecordPartList fFeatures;
    std::int32_t fScratchValue = 0; // memory only
    // Tells a scratch value that was set to 0 from one that was not set at all.
    bool fHasScratchValue = false;
};

// The interface to one record. Wrappers made on the same record see each other's changes at once,
// because a setter writes straight into the record and there is no separate commit step. Setters
// with an inline body are plain stores; the related-record, text, trace and base methods are only
// declared here.
class CNeoDBOriginalData : public TNeoDBRecord<CDBOriginalData, CNeoOriginalData> {
public:
    CNeoDBOriginalData();
    explicit CNeoDBOriginalData(CNeoOriginalData* record); // takes a reference

    void LoadAttributes() override;
    void SaveAttributes() override;
    void GetRelated(std::int32_t relation, std::int32_t index, CDBInterface*& record) override;
    void AddRelated(std::int32_t relation, CDBInterface* record) override;
    void NewRelated(std::int32_t relation, CDBInterface** record) override;
    void Store(CHXNeoDatabase& database) override;

    std::int32_t CountFeatures() override { return fRecord->fFeatures.Count(); }
    void RemoveFeature(CDBInterface* feature) override;
    std::uint32_t GetDataKind() override { return fRecord->fDataKind; }
    void SetDataKind(std::uint32_t v) override { Set(fRecord->fDataKind, v); }
    std::uint8_t GetSourceFormat() override { return fRecord->fSourceFormat; }
    void SetSourceFormat(std::uint8_t v) override { Set(fRecord->fSourceFormat, v); }
    // A bare number to this class: setting it does not convert trace blobs that are already
    // stored, so whoever changes it must keep the two in agreement.
    std::int32_t GetTraceByteCount() override { return fRecord->fTraceByteCount; }
    void SetTraceByteCount(std::int32_t v) override { Set(fRecord->fTraceByteCount, v); }
    void SetSpare2(std::int16_t v) override { Set(fRecord->fSpare2, v); }
    std::int16_t GetSpare2() override { return fRecord->fSpare2; }
    void SetSpare4(std::int16_t v) override { Set(fRecord->fSpare4, v); }
    std::int16_t GetSpare4() override { return fRecord->fSpare4; }
    void SetSpare1(std::int16_t v) override { Set(fRecord->fSpare1, v); }
    std::int16_t GetSpare1() override { return fRecord->fSpare1; }
    void SetSpare3(std::int16_t v) override { Set(fRecord->fSpare3, v); }
    std::int16_t GetSpare3() override { return fRecord->fSpare3; }
    void SetSpareByte(std::uint8_t v) override { Set(fRecord->fSpareByte, v); }
    std::uint8_t GetSpareByte() override { return fRecord->fSpareByte; }
    // The signal and peak statistics are stored as signed shorts but read as unsigned, which keeps
    // the upper half of the range usable. A value of 40000 is held as -25536 and comes back here
    // as 40000. The same holds for the five pairs that follow, down to GetPeakMean50.
    std::uint16_t GetSignalMax() override { return std::uint16_t(fRecord->fSignalMax); }
    void SetSignalMax(std::int16_t v) override { Set(fRecord->fSignalMax, v); }
    std::uint16_t GetSignalMin() override { return std::uint16_t(fRecord->fSignalMin); }
    void SetSignalMin(std::int16_t v) override { Set(fRecord->fSignalMin, v); }
    std::uint16_t GetPeakMax() override { return std::uint16_t(fRecord->fPeakMax); }
    void SetPeakMax(std::int16_t v) override { Set(fRecord->fPeakMax, v); }
    std::uint16_t GetPeakTenth() override { return std::uint16_t(fRecord->fPeakTenth); }
    void SetPeakTenth(std::int16_t v) override { Set(fRecord->fPeakTenth, v); }
    std::uint16_t GetPeakMean20() override { return std::uint16_t(fRecord->fPeakMean20); }
    void SetPeakMean20(std::int16_t v) override { Set(fRecord->fPeakMean20, v); }
    std::uint16_t GetPeakMean50() override { return std::uint16_t(fRecord->fPeakMean50); }
    void SetPeakMean50(std::int16_t v) override { Set(fRecord->fPeakMean50, v); }
    std::uint32_t GetCreationDate() override { return fRecord->fCreationDate; }
    void SetCreationDate(std::uint32_t v) override { Set(fRecord->fCreationDate, v); }
    std::uint32_t GetModificationDate() override { return fRecord->fModificationDate; }
    void SetModificationDate(std::uint32_t v) override { Set(fRecord->fModificationDate, v); }
    void GetText(Text which, char* buffer, std::int32_t size) override;
    void SetText(Text which, const char* text) override;

    // The getter returns the field whether or not it was ever set, so ask HasStadenID first when 0
    // and "absent" must be told apart. The other fields with a Has method work alike, and no
    // setter here clears a flag again.
    std::int32_t GetStadenID() override { return fRecord->fStadenID; }
    void SetStadenID(std::int32_t v) override { SetHas(fRecord->fStadenID, fRecord->fHasStadenID, v); }
    bool HasStadenID() override { return fRecord->fHasStadenID; }
    std::int16_t GetLane() override { return fRecord->fLane; }
    void SetLane(std::int16_t v) override { SetHas(fRecord->fLane, fRecord->fHasLane, v); }
    bool HasLane() override { return fRecord->fHasLane; }
    std::int16_t GetNavg() override { return fRecord->fNavg; }
    void SetNavg(std::int16_t v) override { SetHas(fRecord->fNavg, fRecord->fHasNavg, v); }
    bool HasNavg() override { return fRecord->fHasNavg; }
    std::int16_t GetSignalStrength(std::int32_t c) override { return fRecord->fSignalStrength[Channel(c)]; }
    void SetSignalStrength(std::int32_t c, std::int16_t v) override
    {
        // Value and flag go through the same clamped index, so they stay paired even for a channel
        // number out of range.
        SetHas(fRecord->fSignalStrength[Channel(c)], fRecord->fHasSignalStrength[Channel(c)], v);
    }
    bool HasSignalStrength(std::int32_t c) override { return fRecord->fHasSignalStrength[Channel(c)]; }
    float GetPeakSpacing() override { return fRecord->fPeakSpacing; }
    void SetPeakSpacing(float v) override { SetHas(fRecord->fPeakSpacing, fRecord->fHasPeakSpacing, v); }
    bool HasPeakSpacing() override { return fRecord->fHasPeakSpacing; }
    std::int32_t GetLastDataPoint() override { return fRecord->fLastDataPoint; }
    void SetLastDataPoint(std::int32_t v) override { SetHas(fRecord->fLastDataPoint, fRecord->fHasLastDataPoint, v); }
    bool HasLastDataPoint() override { return fRecord->fHasLastDataPoint; }
    std::int32_t GetAnalysisEnd() override { return fRecord->fAnalysisEnd; }
    void SetAnalysisEnd(std::int32_t v) override { SetHas(fRecord->fAnalysisEnd, fRecord->fHasAnalysisEnd, v); }
    bool HasAnalysisEnd() override { return fRecord->fHasAnalysisEnd; }
    std::int32_t GetAnalysisStart() override { return fRecord->fAnalysisStart; }
    void SetAnalysisStart(std::int32_t v) override { SetHas(fRecord->fAnalysisStart, fRecord->fHasAnalysisStart, v); }
    bool HasAnalysisStart() override { return fRecord->fHasAnalysisStart; }
    std::int32_t GetFirstBasePoint() override { return fRecord->fFirstBasePoint; }
    void SetFirstBasePoint(std::int32_t v) override { SetHas(fRecord->fFirstBasePoint, fRecord->fHasFirstBasePoint, v); }
    bool HasFirstBasePoint() override { return fRecord->fHasFirstBasePoint; }
    std::int32_t GetBaseCount() override { return fRecord->fBaseCount; }
    void SetBaseCount(std::int32_t v) override { SetHas(fRecord->fBaseCount, fRecord->fHasBaseCount, v); }
    bool HasBaseCount() override { return fRecord->fHasBaseCount; }
    // There are two insert sizes, numbered 0 and 1, each with its own flag; Which() forces other
    // numbers into that range.
    std::int32_t GetInsertSize(std::int32_t w) override { return fRecord->fInsertSize[Which(w)]; }
    void SetInsertSize(std::int32_t w, std::int32_t v) override
    {
        SetHas(fRecord->fInsertSize[Which(w)], fRecord->fHasInsertSize[Which(w)], v);
    }
    bool HasInsertSize(std::int32_t w) override { return fRecord->fHasInsertSize[Which(w)]; }
    std::int32_t GetScratchValue() override { return fRecord->fScratchValue; }
    void SetScratchValue(std::int32_t v) override
    {
        // Bypasses Set on purpose: the value is not part of the file layout, and marking the
        // record changed would cause a save with nothing new in it.
        fRecord->fScratchValue = v;
        fRecord->fHasScratchValue = true;
    }
    bool HasScratchValue() override { return fRecord->fHasScratchValue; }

    std::int32_t ReadTrace(std::int32_t channel, std::int32_t first, std::int32_t count, std::uint16_t* out) override;
    void WriteTrace(std::int32_t channel, std::int32_t count, const std::uint16_t* values) override;
    void AdoptEncodedTrace(std::int32_t channel, EncodedTraceArray& encoded) override;
    std::int32_t GetBasesLength() override { return fRecord->fBases.GetSize(); }
    void ReadBases(std::int32_t first, std::int32_t count, std::uint8_t* out) override;
    void WriteBases(std::int32_t count, const std::uint8_t* bytes) override;
    // The buffer comes first here, while ReadTrace and ReadBases take it last. In all three, first
    // precedes count, and as both are 32-bit integers, swapping them would compile without
    // complaint.
    std::int32_t ReadPeakPositions(std::uint16_t* out, std::int32_t first, std::int32_t count) override;
    void WritePeakPositions(const std::uint16_t* values, std::int32_t count) override;
    // Every peak position the record holds.
    std::vector<std::uint16_t> ReadAllPeakPositions();
    // Presence is read from the blob size, so there is no flag to keep in step, and an array of
    // length 0 counts as no confidences. HasSecondValues follows the same rule.
    bool HasConfidences() override { return fRecord->fConfidences.GetSize() > 0; }
    std::int32_t GetConfidenceCount() override { return fRecord->fConfidences.GetSize(); }
    void SetConfidences(const std::uint8_t* bytes, std::int32_t count) override { SetBytes(fRecord->fConfidences, bytes, count); }
    void ReadConfidences(std::int32_t first, std::int32_t count, std::uint8_t* out) override { ReadBlobRange(fRecord->fConfidences, first, count, out); }
    bool HasSecondValues() override { return fRecord->fSecondValues.GetSize() > 0; }
    std::int32_t GetSecondValueCount() override { return fRecord->fSecondValues.GetSize(); }
    void SetSecondValues(const std::uint8_t* bytes, std::int32_t count) override { SetBytes(fRecord->fSecondValues, bytes, count); }
    void ReadSecondValues(std::int32_t first, std::int32_t count, std::uint8_t* out) override { ReadBlobRange(fRecord->fSecondValues, first, count, out); }
    // The leading :: is required: inside the class the member's name hides the free function, and
    // the call with an argument would not compile.
    std::int32_t GetFlatSize() override { return ::GetFlatSize(Content()); }
    // No size is passed, so the caller must supply a block of at least GetFlatSize() bytes and
    // must not change the record between the two calls.
    void WriteFlat(void* block) override { ::WriteFlat(Content(), block); }
    void ReadFlat(const void* block, std::int32_t size) override;
    // A fixed answer for this implementation: a caller that asks is told that the feature objects
    // it was given are its own to delete.
    bool CallerDeletesFeatures() override { return true; }

private:
    // Every scalar setter stores and marks the record changed, unconditionally.
    template <class T> void Set(T& field, T value)
    {
        // T is deduced from both arguments, so a value of another integer type fails to compile
        // instead of being narrowed silently. That is why the setters' parameter types match the
        // stored fields exactly.
        field = value;
        fRecord->SetDirty(kNeoChanged);
    }
    template <class T> void SetHas(T& field, bool& has, T value)
    {
        // Storing 0 also counts as having a value. Set runs last, so its change mark covers the
        // flag as well as the field.
        has = true;
        Set(field, value);
    }
    // Keeps the index inside the four-entry arrays without reporting an error: -1 becomes 0 and 7
    // becomes 3, so a write to channel 7 lands in channel 3.
    static std::size_t Channel(std::int32_t c) { return std::size_t(std::clamp(c, 0, 3)); }
    // The same clamping for two entries: 5 becomes 1.
    static std::size_t Which(std::int32_t w) { return std::size_t(std::clamp(w, 0, 1)); }
    void SetBytes(ENeoBlob& blob, const std::uint8_t* bytes, std::int32_t count);
    // Both GetFlatSize and WriteFlat start from this one description of the record, so the size
    // announced and the bytes written are drawn from the same content.
    OriginalDataContent Content();
};
