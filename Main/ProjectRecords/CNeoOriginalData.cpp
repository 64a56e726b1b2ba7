// The original data record and its interface.
#include "Main/ProjectRecords/CNeoOriginalData.h"

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ProjectRecords/BaseCallPacking.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/RecordAttributes.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/ProjectRecords/TraceArray.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// Keeps one sample's original data (bases, trace arrays, peak positions, descriptive texts and a
// list of features) and gives it an editing interface. The record owns the blobs and maps text and
// array numbers to them; the interface goes through those mappings for its reads and writes.
// Traces and peaks are encoded on writing and decoded on reading, with damage reported as an error
// that names the record and array. Features are handed out wrapped in CNeoDBFeature and join the
// record's database when they are added. ReadFlat takes a snapshot with Content, lets the flat
// block change it, and then writes the differences back.
const NeoRegisterClass kRegistration(CNeoOriginalData::kClassID, [] {
    new CNeoMetaClass(CNeoOriginalData::kClassID, 1, "Original Data", &CNeoOriginalData::Create, nullptr,
                      NeoFourCC("null"));
});
} // namespace

CNeoOriginalData::CNeoOriginalData()
    : fFileName(this), fSampleName(this), fComment(this), fRunStartText(this), fRunStopText(this), fGelName(this),
      fDye(this), fPrimer(this), fCombFile(this), fMachineName(this), fCollectionSoftware(this), fMatrixFile(this),
      fAnalysisSoftware(this), fSequencingVector(this), fTemplate(this), fBaseCaller(this), fStolen(this),
      fProcessStatus(this), fLigationNumber(this), fText1(this), fText2(this), fText3(this), fReserved1(this),
      fReserved2(this), fReserved3(this), fFeatures(this, RecordClass::kFeature, false)
{
    // The text fields received their owner in the initializer list; these plain blobs are bound to
    // the record here instead.
    for (ENeoBlob* blob : std::initializer_list<ENeoBlob*>{&fBases, &fConfidences, &fSecondValues, &fPeakPositions, &fTraceA, &fTraceC, &fTraceG,
                           &fTraceT, &fAttributeText})
        blob->Init(this, false);
}

// Copies scalars in one assignment and blobs in pairs. A source of another class gets no further
// than the base part.
void CNeoOriginalData::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    auto* source = const_cast<CNeoOriginalData*>(dynamic_cast<const CNeoOriginalData*>(other));
    if (!source)
        return;
    static_cast<OriginalDataScalarFields&>(*this) = *source;
    std::vector<ENeoBlob*> mine;
    ForEachBlob([&](ENeoBlob& blob) { mine.push_back(&blob); });
    std::size_t index = 0;
    // The pairing is by position, so it relies on ForEachBlob visiting the blobs of both records
    // in the same order.
    source->ForEachBlob([&](ENeoBlob& blob) { mine[index++]->CopyFrom(blob); });
    fFeatures.CopyFrom(source->fFeatures);
}

// Clears the scratch value, which starts afresh after each read, and completes version-1 records
// that have no base count.
void CNeoOriginalData::AfterRead(int version)
{
    fScratchValue = 0;
    fHasScratchValue = false;
    if (version == 1 && fBaseCount == 0) {
        // Version-1 records did not keep the count; it is the stored bases' length, and the record
        // is marked so that the next save writes it.
        fBaseCount = fBases.GetSize();
        fHasBaseCount = true;
        SetDirty(kNeoChanged);
    }
}

// A value outside the enumeration falls through the switch and gets the comment field, so the
// caller has a valid reference in every case.
ERwString& CNeoOriginalData::TextField(CDBOriginalData::Text which)
{
    using Text = CDBOriginalData::Text;
    switch (which) {
    case Text::kFileName: return fFileName;
    case Text::kSampleName: return fSampleName;
    case Text::kComment: return fComment;
    case Text::kRunStartText: return fRunStartText;
    case Text::kRunStopText: return fRunStopText;
    case Text::kGelName: return fGelName;
    case Text::kDye: return fDye;
    case Text::kPrimer: return fPrimer;
    case Text::kCombFile: return fCombFile;
    case Text::kMachineName: return fMachineName;
    case Text::kCollectionSoftware: return fCollectionSoftware;
    case Text::kMatrixFile: return fMatrixFile;
    case Text::kAnalysisSoftware: return fAnalysisSoftware;
    case Text::kSequencingVector: return fSequencingVector;
    case Text::kTemplate: return fTemplate;
    case Text::kBaseCaller: return fBaseCaller;
    case Text::kStolen: return fStolen;
    case Text::kProcessStatus: return fProcessStatus;
    case Text::kLigationNumber: return fLigationNumber;
    case Text::kText1: return fText1;
    case Text::kText2: return fText2;
    case Text::kText3: return fText3;
    }
    return fComment;
}

// Numbers 1 to 4 are the traces in the order A, C, G, T. Number 0, like a number outside the
// range, gives the peak positions, so callers must check a trace number first.
ENeoBlob& CNeoOriginalData::Array(std::int32_t which)
{
    switch (which) {
    case 1: return fTraceA;
    case 2: return fTraceC;
    case 3: return fTraceG;
    case 4: return fTraceT;
    default: return fPeakPositions;
    }
}

// ---------------------------------------------------------------------------------------------

CNeoDBOriginalData::CNeoDBOriginalData() : TNeoDBRecord(nullptr) {}

CNeoDBOriginalData::CNeoDBOriginalData(CNeoOriginalData* record) : TNeoDBRecord(record) {}

void CNeoDBOriginalData::LoadAttributes()
{
    LoadRecordAttributes(*this, fRecord->fAttributeText);
}

void CNeoDBOriginalData::SaveAttributes()
{
    SaveRecordAttributes(*this, fRecord->fAttributeText);
}

// Hands out one feature wrapped in a new interface object that the caller must dispose of. Another
// relation, an index out of range or an entry that is not a feature leaves the result null.
void CNeoDBOriginalData::GetRelated(std::int32_t relation, std::int32_t index, CDBInterface*& record)
{
    record = nullptr;
    if (relation != RecordRelation::kFeatures || index < 0 || index >= CountFeatures())
        return;
    CNeoPersist* part = fRecord->fFeatures.At(index);
    auto* feature = dynamic_cast<CNeoFeature*>(part);
    if (!feature) {
        if (part)
            part->Release();
        // A list holding something other than a feature is rebuilt from its features.
        const std::vector<NeoRef> parts = fRecord->fFeatures.Parts();
        // The entries were copied into a vector of references first, because Clear empties the
        // list that is being rebuilt. Later indexes may shift, and this call still answers null.
        fRecord->fFeatures.Clear();
        for (const NeoRef& entry : parts)
            if (dynamic_cast<CNeoFeature*>(entry.Get()))
                fRecord->fFeatures.Append(entry.Get());
        return;
    }
    record = new CNeoDBFeature(feature);
    // The reference obtained from At is given back only after the wrapper has taken its own; in
    // the other order the feature might be gone before it was wrapped.
    feature->Release();
}

// Accepts only CNeoDBFeature objects for the feature relation and ignores anything else.
void CNeoDBOriginalData::AddRelated(std::int32_t relation, CDBInterface* record)
{
    auto* feature = dynamic_cast<CNeoDBFeature*>(record);
    if (relation != RecordRelation::kFeatures || !feature)
        return;
    CNeoDatabase* database = fRecord->GetDatabase();
    // An ID of 0 marks a feature that is not yet in a database. If this record belongs to one, the
    // feature is added there before it joins the list; if not, it is only listed.
    if (feature->GetRecord()->GetID() == 0 && database) {
        NeoDatabaseScope scope(database);
        database->AddObject(feature->GetRecord(), true, nullptr);
    }
    fRecord->fFeatures.Append(feature->GetRecord());
}

void CNeoDBOriginalData::NewRelated(std::int32_t relation, CDBInterface** record)
{
    if (relation != RecordRelation::kFeatures)
        return;
    auto feature = std::make_unique<CNeoDBFeature>();
    AddRelated(relation, feature.get());
    // When the caller passes no place for the interface, the unique_ptr disposes of it, but the
    // new feature itself remains in the record's list.
    if (record)
        *record = feature.release();
}

void CNeoDBOriginalData::Store(CHXNeoDatabase& database)
{
    database.StoreObject(fRecord.Get());
}

void CNeoDBOriginalData::RemoveFeature(CDBInterface* feature)
{
    auto* stored = dynamic_cast<CNeoDBFeature*>(feature);
    if (!stored)
        return;
    // The feature leaves the list before it leaves the database. The interface passed in still
    // holds the record, so its ID can be read afterwards.
    fRecord->fFeatures.Remove(stored->GetRecord());
    // A feature with ID 0, or a record outside a database, needs nothing beyond the removal from
    // the list.
    if (CNeoDatabase* database = fRecord->GetDatabase(); database && stored->GetRecord()->GetID() != 0) {
        NeoDatabaseScope scope(database);
        database->RemoveObject(stored->GetRecord(), false);
    }
}

void CNeoDBOriginalData::GetText(Text which, char* buffer, std::int32_t size)
{
    if (size <= 0)
        return;
    fRecord->TextField(which).GetCString(buffer, size);
}

void CNeoDBOriginalData::SetText(Text which, const char* text)
{
    fRecord->TextField(which).SetCString(text);
    fRecord->SetDirty(kNeoChanged);
}

namespace {

// Indexed by the same numbers as CNeoOriginalData::Array, so the two orders must be changed
// together.
const char* const kArrayNames[] = {"peak positions", "trace A", "trace C", "trace G", "trace T"};

// Runs a decoding step of one array of `record`; a damaged array becomes a DamagedRecord that
// names the record and the array, so that a trace is never shown empty because it is damaged.
template <class Decode>
auto DecodedArray(const CNeoOriginalData& record, std::int32_t which, Decode decode)
{
    try {
        return decode();
    } catch (const TraceSamplesDamaged& damage) {
        // The text reads, for record 12 and array 1, "original data record 12, trace A: " followed
        // by the decoder's own message. Other exceptions pass through unchanged.
        ThrowDamagedRecord("original data record " + std::to_string(record.GetID()) + ", "
                           + kArrayNames[which] + ": " + damage.what());
    }
}

} // namespace

// Channels 0 to 3 are A, C, G and T; another channel returns 0 and leaves the output alone. The
// result is what the decoder returns for the range asked for.
std::int32_t CNeoDBOriginalData::ReadTrace(std::int32_t channel, std::int32_t first, std::int32_t count,
                                           std::uint16_t* out)
{
    if (channel < 0 || channel > 3)
        return 0;
    ENeoBlob& array = fRecord->Array(channel + 1);
    // The array stays locked until decoding has returned or thrown; the guard releases it on both
    // paths.
    ENeoBlob::LockGuard busy(array);
    return DecodedArray(*fRecord, channel + 1, [&] { return TraceArrayDecode(BlobBytes(array), first, count, out); });
}

void CNeoDBOriginalData::WriteTrace(std::int32_t channel, std::int32_t count, const std::uint16_t* values)
{
    if (channel < 0 || channel > 3)
        return;
    const std::string encoded = TraceArrayEncode(values, count);
    // Array number 0 is the peak positions, hence the shift by one: channel 2 writes array 3, the
    // G trace.
    fRecord->Array(channel + 1).SetData(encoded.data(), std::int32_t(encoded.size()), false);
}

// Hands the encoded buffer itself to the blob, where WriteTrace passes bytes and a length from a
// local string.
void CNeoDBOriginalData::AdoptEncodedTrace(std::int32_t channel, EncodedTraceArray& encoded)
{
    if (channel < 0 || channel > 3)
        return;
    // The size is taken before release gives the buffer away. With size 0 nothing is released: the
    // blob is emptied and the buffer stays with the caller's object.
    const std::int32_t size = std::int32_t(encoded.bytes().size());
    fRecord->Array(channel + 1).SetSize(size > 0 ? encoded.release() : nullptr, size);
}

// The stored data kind decides how the bases are read, so it has to match the bytes in the blob.
void CNeoDBOriginalData::ReadBases(std::int32_t first, std::int32_t count, std::uint8_t* out)
{
    LoadBaseCalls(fRecord->fDataKind, BlobBytes(fRecord->fBases), first, count, out);
}

void CNeoDBOriginalData::WriteBases(std::int32_t count, const std::uint8_t* bytes)
{
    // A count of zero or less leaves the stored bases as they are; it does not clear them, unlike
    // SetBytes.
    if (count <= 0)
        return;
    CNeoOriginalData& r = *fRecord;
    std::string stored;
    // The record's data kind, base count and count flag go in together with the bytes, and the
    // encoded form comes back in the local string that is then put in the blob.
    StoreBaseCalls(r.fDataKind, r.fBaseCount, r.fHasBaseCount, stored, bytes, count);
    r.fBases.SetData(stored.data(), std::int32_t(stored.size()), false);
    r.SetDirty(kNeoChanged);
}

// Peak positions use the same encoding as the traces, and damage is reported under array number 0.
std::int32_t CNeoDBOriginalData::ReadPeakPositions(std::uint16_t* out, std::int32_t first, std::int32_t count)
{
    ENeoBlob::LockGuard busy(fRecord->fPeakPositions);
    return DecodedArray(*fRecord, 0, [&] {
        return TraceArrayDecode(BlobBytes(fRecord->fPeakPositions), first, count, out);
    });
}

std::vector<std::uint16_t> CNeoDBOriginalData::ReadAllPeakPositions()
{
    ENeoBlob::LockGuard busy(fRecord->fPeakPositions);
    const std::string encoded = BlobBytes(fRecord->fPeakPositions);
    return DecodedArray(*fRecord, 0, [&] {
        // The count is bounded by the blob's bytes (a packed sample takes at least a nibble).
        std::vector<std::uint16_t> peaks(TraceArraySampleCount(encoded));
        // The vector is first sized by the sample count and then cut to the number actually
        // decoded, so no unfilled entries remain at its end.
        peaks.resize(std::size_t(TraceArrayDecode(encoded, 0, std::int32_t(peaks.size()), peaks.data())));
        return peaks;
    });
}

void CNeoDBOriginalData::WritePeakPositions(const std::uint16_t* values, std::int32_t count)
{
    const std::string encoded = TraceArrayEncode(values, count);
    fRecord->fPeakPositions.SetData(encoded.data(), std::int32_t(encoded.size()), false);
}

// Replaces the whole blob. A count of zero or less empties it, and the record is marked changed in
// both cases.
void CNeoDBOriginalData::SetBytes(ENeoBlob& blob, const std::uint8_t* bytes, std::int32_t count)
{
    if (count <= 0)
        blob.SetSize(nullptr, 0);
    else
        blob.SetData(bytes, count, false);
    fRecord->SetDirty(kNeoChanged);
}

// Builds a separate copy of the scalars, texts, bases and five arrays, in their stored encoding.
// Changing the result does not touch the record. Features and attributes are not part of it.
OriginalDataContent CNeoDBOriginalData::Content()
{
    OriginalDataContent content;
    content.fields = *fRecord;
    for (std::size_t i = 0; i < kOriginalDataTextCount; ++i) {
        // The cast needs the Text enumerators to run from 0 without gaps up to the text count.
        ERwString& text = fRecord->TextField(Text(i));
        content.texts[i] = text.GetSize() > 0 ? text.CString() : "";
    }
    content.bases = BlobBytes(fRecord->fBases);
    for (std::int32_t which = 0; which < 5; ++which)
        content.arrays[std::size_t(which)] = BlobBytes(fRecord->Array(which));
    return content;
}

void CNeoDBOriginalData::ReadFlat(const void* block, std::int32_t size)
{
    // Starting from the present content means that whatever the block does not set keeps its
    // value. The record itself is untouched until the block has been read, so an exception there
    // leaves it as it was.
    OriginalDataContent content = Content();
    ::ReadFlat(content, block, size);
    static_cast<OriginalDataScalarFields&>(*fRecord) = content.fields;
    for (std::size_t i = 0; i < kOriginalDataTextCount; ++i) {
        ERwString& text = fRecord->TextField(Text(i));
        // Only texts that differ are assigned; the bases and arrays below are compared in the same
        // way, so unchanged blobs are not rewritten.
        if ((text.GetSize() > 0 ? std::string(text.CString()) : std::string()) != content.texts[i])
            text.Assign(content.texts[i].c_str());
    }
    if (BlobBytes(fRecord->fBases) != content.bases)
        fRecord->fBases.SetData(content.bases.data(), std::int32_t(content.bases.size()), false);
    for (std::int32_t which = 0; which < 5; ++which) {
        const std::string& array = content.arrays[std::size_t(which)];
        if (BlobBytes(fRecord->Array(which)) != array)
            fRecord->Array(which).SetData(array.data(), std::int32_t(array.size()), false);
    }
    // The scalars were assigned without a comparison, so the record is marked changed even when
    // the block brought nothing new.
    fRecord->SetDirty(kNeoChanged);
}
