// CDBOriginalData: the record interface of a fragment's experimental data (base calls,
// confidences, peaks, the four trace channels and the run information of the source file).
//
// Text getters copy at most size - 1 characters and a NUL; text setters replace the stored text
// (appending would make a value set twice store both).
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"

#include <cstdint>
#include <string_view>

// Declares the contract through which callers read and write a fragment's calls, quality values,
// peaks, traces and run information without knowing how they are stored. Storage is left to pure
// virtual methods, while the named text and channel accessors are thin inline calls onto GetText,
// SetText, ReadTrace and WriteTrace. Copying and the field queries are implemented once on top of
// these. Values that may be absent come with a Has method, to be asked before the getter. The run
// times in seconds are the only data the class holds itself.
class EncodedTraceArray;

// An implementing class supplies the pure virtual methods and inherits CopyFrom, which works
// between any two classes derived from this one.
class CDBOriginalData : public CDBInterface {
public:
    // Answers false, changing nothing, when the source is not a CDBOriginalData. Without
    // copyExperimentalData a record with a trace is copied as plain bases.
    bool CopyFrom(CDBInterface& source, bool copyExperimentalData) override;
    bool HasField(std::int32_t field) override;
    // Writes to size only for fields it knows; the caller sets the starting value.
    void GetFieldSize(std::int32_t field, std::int32_t& size) override;
    // Writes to count only for the features relation.
    void CountRelated(std::int32_t relation, std::int32_t& count) override;

    virtual std::int32_t CountFeatures() = 0;
    virtual void RemoveFeature(CDBInterface* feature) = 0;
    // The kind decides how the bases are stored and whether there is a trace. CopyFrom sets it
    // before it writes any data.
    virtual std::uint32_t GetDataKind() = 0;
    virtual void SetDataKind(std::uint32_t kind) = 0;
    virtual std::uint8_t GetSourceFormat() = 0;
    virtual void SetSourceFormat(std::uint8_t format) = 0;
    // Bytes of all four channels together, at 2 bytes a sample: 8000 bytes mean 1000 samples in
    // each channel.
    virtual std::int32_t GetTraceByteCount() = 0;
    virtual void SetTraceByteCount(std::int32_t count) = 0;
    // CopyFrom carries the spare values over only when it also keeps the trace kind.
    virtual void SetSpare2(std::int16_t value) = 0;
    virtual std::int16_t GetSpare2() = 0;
    virtual void SetSpare4(std::int16_t value) = 0;
    virtual std::int16_t GetSpare4() = 0;
    virtual void SetSpare1(std::int16_t value) = 0;
    virtual std::int16_t GetSpare1() = 0;
    virtual void SetSpare3(std::int16_t value) = 0;
    virtual std::int16_t GetSpare3() = 0;
    virtual void SetSpareByte(std::uint8_t value) = 0;
    virtual std::uint8_t GetSpareByte() = 0;
    // This getter and the five after it answer unsigned values while their setters take signed
    // ones, so a caller passing a value on must cast it, as CopyFrom does.
    virtual std::uint16_t GetSignalMax() = 0;
    virtual void SetSignalMax(std::int16_t value) = 0;
    virtual std::uint16_t GetSignalMin() = 0;
    virtual void SetSignalMin(std::int16_t value) = 0;
    virtual std::uint16_t GetPeakMax() = 0;
    virtual void SetPeakMax(std::int16_t value) = 0;
    virtual std::uint16_t GetPeakTenth() = 0;
    virtual void SetPeakTenth(std::int16_t value) = 0;
    virtual std::uint16_t GetPeakMean20() = 0;
    virtual void SetPeakMean20(std::int16_t value) = 0;
    virtual std::uint16_t GetPeakMean50() = 0;
    virtual void SetPeakMean50(std::int16_t value) = 0;
    virtual std::uint32_t GetCreationDate() = 0;
    virtual void SetCreationDate(std::uint32_t date) = 0;
    virtual std::uint32_t GetModificationDate() = 0;
    virtual void SetModificationDate(std::uint32_t date) = 0;

    // The text fields. Each getter copies into (buffer, size); each setter takes a C text.
    enum class Text {
        // CopyFrom names each of these values in one of its two lists or, for kSampleName, on its
        // own. A new value has to be added there too or copies will lose it.
        kFileName, kSampleName, kComment, kRunStartText, kRunStopText, kGelName, kDye, kPrimer,
        kCombFile, kMachineName, kCollectionSoftware, kMatrixFile, kAnalysisSoftware,
        kSequencingVector, kTemplate, kBaseCaller, kStolen, kProcessStatus, kLigationNumber,
        kText1, kText2, kText3
    };
    // The size counts the closing NUL, so a buffer of 256 holds at most 255 characters.
    virtual void GetText(Text which, char* buffer, std::int32_t size) = 0;
    virtual void SetText(Text which, const char* text) = 0;
    // The named accessors of the interface over GetText and SetText.
    void GetSampleName(char* b, std::int32_t s) { GetText(Text::kSampleName, b, s); }
    // These accessors are not virtual. A class that stores texts differently overrides GetText and
    // SetText, and every named pair follows.
    void SetSampleName(const char* t) { SetText(Text::kSampleName, t); }
    void GetComment(char* b, std::int32_t s) { GetText(Text::kComment, b, s); }
    void SetComment(const char* t) { SetText(Text::kComment, t); }
    void GetMatrixFile(char* b, std::int32_t s) { GetText(Text::kMatrixFile, b, s); }
    void SetMatrixFile(const char* t) { SetText(Text::kMatrixFile, t); }
    void GetGelName(char* b, std::int32_t s) { GetText(Text::kGelName, b, s); }
    void SetGelName(const char* t) { SetText(Text::kGelName, t); }
    void GetPrimer(char* b, std::int32_t s) { GetText(Text::kPrimer, b, s); }
    void SetPrimer(const char* t) { SetText(Text::kPrimer, t); }
    void GetDye(char* b, std::int32_t s) { GetText(Text::kDye, b, s); }
    void SetDye(const char* t) { SetText(Text::kDye, t); }
    void GetCombFile(char* b, std::int32_t s) { GetText(Text::kCombFile, b, s); }
    void SetCombFile(const char* t) { SetText(Text::kCombFile, t); }
    void GetMachineName(char* b, std::int32_t s) { GetText(Text::kMachineName, b, s); }
    void SetMachineName(const char* t) { SetText(Text::kMachineName, t); }
    void GetCollectionSoftware(char* b, std::int32_t s) { GetText(Text::kCollectionSoftware, b, s); }
    void SetCollectionSoftware(const char* t) { SetText(Text::kCollectionSoftware, t); }
    void GetAnalysisSoftware(char* b, std::int32_t s) { GetText(Text::kAnalysisSoftware, b, s); }
    void SetAnalysisSoftware(const char* t) { SetText(Text::kAnalysisSoftware, t); }
    void GetRunStartText(char* b, std::int32_t s) { GetText(Text::kRunStartText, b, s); }
    void SetRunStartText(const char* t) { SetText(Text::kRunStartText, t); }
    void GetRunStopText(char* b, std::int32_t s) { GetText(Text::kRunStopText, b, s); }
    void SetRunStopText(const char* t) { SetText(Text::kRunStopText, t); }
    void GetFileName(char* b, std::int32_t s) { GetText(Text::kFileName, b, s); }
    void SetFileName(const char* t) { SetText(Text::kFileName, t); }
    void GetBaseCaller(char* b, std::int32_t s) { GetText(Text::kBaseCaller, b, s); }
    void SetBaseCaller(const char* t) { SetText(Text::kBaseCaller, t); }
    void GetProcessStatus(char* b, std::int32_t s) { GetText(Text::kProcessStatus, b, s); }
    void SetProcessStatus(const char* t) { SetText(Text::kProcessStatus, t); }
    void GetTemplate(char* b, std::int32_t s) { GetText(Text::kTemplate, b, s); }
    void SetTemplate(const char* t) { SetText(Text::kTemplate, t); }
    void GetLigationNumber(char* b, std::int32_t s) { GetText(Text::kLigationNumber, b, s); }
    void SetLigationNumber(const char* t) { SetText(Text::kLigationNumber, t); }
    void GetSequencingVector(char* b, std::int32_t s) { GetText(Text::kSequencingVector, b, s); }
    void SetSequencingVector(const char* t) { SetText(Text::kSequencingVector, t); }
    void GetStolen(char* b, std::int32_t s) { GetText(Text::kStolen, b, s); }
    void SetStolen(const char* t) { SetText(Text::kStolen, t); }
    void GetText1(char* b, std::int32_t s) { GetText(Text::kText1, b, s); }
    void SetText1(const char* t) { SetText(Text::kText1, t); }
    void GetText2(char* b, std::int32_t s) { GetText(Text::kText2, b, s); }
    void SetText2(const char* t) { SetText(Text::kText2, t); }
    void GetText3(char* b, std::int32_t s) { GetText(Text::kText3, b, s); }
    void SetText3(const char* t) { SetText(Text::kText3, t); }

    // Run dates as seconds since 1904, held in the interface object only.
    std::uint32_t GetRunStartSeconds() const { return fRunStartSeconds; }
    // CopyFrom does not carry these two values over, so a copied record keeps its own. An unsigned
    // 32-bit count from 1904 reaches into the year 2040.
    void SetRunStartSeconds(std::uint32_t seconds) { fRunStartSeconds = seconds; }
    std::uint32_t GetRunStopSeconds() const { return fRunStopSeconds; }
    void SetRunStopSeconds(std::uint32_t seconds) { fRunStopSeconds = seconds; }

    // From here on, optional values come as a getter, a setter and a Has method. Ask Has first,
    // since the getter alone gives no sign that the value is absent.
    virtual std::int32_t GetStadenID() = 0;
    virtual void SetStadenID(std::int32_t value) = 0;
    virtual bool HasStadenID() = 0;
    virtual std::int16_t GetLane() = 0;
    virtual void SetLane(std::int16_t value) = 0;
    virtual bool HasLane() = 0;
    virtual std::int16_t GetNavg() = 0;
    virtual void SetNavg(std::int16_t value) = 0;
    virtual bool HasNavg() = 0;
    // The channel runs from 0 to 3, and each channel has its own Has answer.
    virtual std::int16_t GetSignalStrength(std::int32_t channel) = 0;
    virtual void SetSignalStrength(std::int32_t channel, std::int16_t value) = 0;
    virtual bool HasSignalStrength(std::int32_t channel) = 0;
    virtual float GetPeakSpacing() = 0;
    virtual void SetPeakSpacing(float value) = 0;
    virtual bool HasPeakSpacing() = 0;
    virtual std::int32_t GetLastDataPoint() = 0;
    virtual void SetLastDataPoint(std::int32_t value) = 0;
    virtual bool HasLastDataPoint() = 0;
    virtual std::int32_t GetAnalysisEnd() = 0;
    virtual void SetAnalysisEnd(std::int32_t value) = 0;
    virtual bool HasAnalysisEnd() = 0;
    virtual std::int32_t GetAnalysisStart() = 0;
    virtual void SetAnalysisStart(std::int32_t value) = 0;
    virtual bool HasAnalysisStart() = 0;
    virtual std::int32_t GetFirstBasePoint() = 0;
    virtual void SetFirstBasePoint(std::int32_t value) = 0;
    virtual bool HasFirstBasePoint() = 0;
    // Can be absent or zero even though calls are stored. For unpacked kinds CopyFrom then falls
    // back to GetBasesLength.
    virtual std::int32_t GetBaseCount() = 0;
    virtual void SetBaseCount(std::int32_t value) = 0;
    virtual bool HasBaseCount() = 0;
    // There are two insert sizes, picked with 0 or 1. They are generic fields 52 and 53.
    virtual std::int32_t GetInsertSize(std::int32_t which) = 0;
    virtual void SetInsertSize(std::int32_t which, std::int32_t value) = 0;
    virtual bool HasInsertSize(std::int32_t which) = 0;
    virtual std::int32_t GetScratchValue() = 0;
    virtual void SetScratchValue(std::int32_t value) = 0;
    virtual bool HasScratchValue() = 0;

    // The trace channels 0 A, 1 C, 2 G, 3 T; reads answer how many samples they delivered.
    virtual std::int32_t ReadTrace(std::int32_t channel, std::int32_t first, std::int32_t count,
                                   std::uint16_t* out) = 0;
    // The count is in samples, not bytes. A caller copying a channel should pass the number
    // ReadTrace delivered, which can be less than it asked for.
    virtual void WriteTrace(std::int32_t channel, std::int32_t count, const std::uint16_t* values) = 0;
    // Stores a channel already encoded as WriteTrace encodes it (TraceArrayEncode of the same
    // samples), so that an import can pack its channels off the main thread: the record keeps the
    // array's block as the channel's bytes and the array is left empty. A channel outside 0..3
    // stores nothing and the array keeps its block.
    virtual void AdoptEncodedTrace(std::int32_t channel, EncodedTraceArray& encoded) = 0;
    // The letters map to channels in alphabetical order, A 0 to T 3. The reading and writing
    // wrappers must keep the same numbers or channels would be swapped.
    std::int32_t ReadTraceA(std::int32_t f, std::int32_t c, std::uint16_t* o) { return ReadTrace(0, f, c, o); }
    std::int32_t ReadTraceC(std::int32_t f, std::int32_t c, std::uint16_t* o) { return ReadTrace(1, f, c, o); }
    std::int32_t ReadTraceG(std::int32_t f, std::int32_t c, std::uint16_t* o) { return ReadTrace(2, f, c, o); }
    std::int32_t ReadTraceT(std::int32_t f, std::int32_t c, std::uint16_t* o) { return ReadTrace(3, f, c, o); }
    void WriteTraceA(std::int32_t c, const std::uint16_t* v) { WriteTrace(0, c, v); }
    void WriteTraceC(std::int32_t c, const std::uint16_t* v) { WriteTrace(1, c, v); }
    void WriteTraceG(std::int32_t c, const std::uint16_t* v) { WriteTrace(2, c, v); }
    void WriteTraceT(std::int32_t c, const std::uint16_t* v) { WriteTrace(3, c, v); }

    // The length of the bases as stored, which is the number of calls only for unpacked kinds. A
    // packed record with 600 calls answers about 300.
    virtual std::int32_t GetBasesLength() = 0;
    // Delivers one byte per call and reports no count, so the range must be valid and the buffer
    // must hold count bytes.
    virtual void ReadBases(std::int32_t first, std::int32_t count, std::uint8_t* out) = 0;
    virtual void WriteBases(std::int32_t count, const std::uint8_t* bytes) = 0;
    // The buffer comes first here, unlike in ReadBases and ReadTrace. As first and count have the
    // same type, a swapped pair compiles without complaint. The answer is the number of positions
    // delivered.
    virtual std::int32_t ReadPeakPositions(std::uint16_t* out, std::int32_t first, std::int32_t count) = 0;
    // Values come before the count, the reverse of WriteBases.
    virtual void WritePeakPositions(const std::uint16_t* values, std::int32_t count) = 0;
    virtual bool HasConfidences() = 0;
    // Counted apart from the bases, so a caller sizes its buffer from this and not from the base
    // count.
    virtual std::int32_t GetConfidenceCount() = 0;
    virtual void SetConfidences(const std::uint8_t* bytes, std::int32_t count) = 0;
    virtual void ReadConfidences(std::int32_t first, std::int32_t count, std::uint8_t* out) = 0;
    virtual bool HasSecondValues() = 0;
    // Has its own count as well, which need not match the number of confidences.
    virtual std::int32_t GetSecondValueCount() = 0;
    virtual void SetSecondValues(const std::uint8_t* bytes, std::int32_t count) = 0;
    virtual void ReadSecondValues(std::int32_t first, std::int32_t count, std::uint8_t* out) = 0;
    // The size in bytes that generic field 59 reports. WriteFlat is given no size, so its caller
    // must provide a block large enough beforehand.
    virtual std::int32_t GetFlatSize() = 0;
    virtual void WriteFlat(void* block) = 0;
    virtual void ReadFlat(const void* block, std::int32_t size) = 0;
    // True means that features obtained through GetRelated or NewRelated belong to the caller, who
    // must delete them. False means they are only borrowed, and deleting them would destroy
    // objects still owned elsewhere.
    virtual bool CallerDeletesFeatures() = 0;

private:
    // Both start at 0, so a time that was never set reads the same as one set to 0.
    std::uint32_t fRunStartSeconds = 0;
    std::uint32_t fRunStopSeconds = 0;
};
