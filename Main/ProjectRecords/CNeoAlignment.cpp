// The alignment record and its interface.
#include "Main/ProjectRecords/CNeoAlignment.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ProjectRecords/BusyBlob.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/RecordAttributes.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/ProjectRecords/TracePositionMapping.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const NeoRegisterClass kRegistration(CNeoAlignment::kClassID, [] {
    new CNeoMetaClass(CNeoAlignment::kClassID, 1, "Persistent Alignment", &CNeoAlignment::Create, nullptr,
                      NeoFourCC("null"));
});

// The lookup runs in the current database, so the caller makes the right one current first. ID 0
// and an ID with no stored alignment both answer null, never a wrapper without its stored record.
std::unique_ptr<CDBAlignment> AttachAlignment(std::int32_t itemKind, std::int32_t id)
{
    auto record = std::make_unique<CNeoDBAlignment>(itemKind);
    if (!record->AttachByID(id))
        return nullptr;
    return record;
}

// The function object is a local static, built at its first use, so it can be set or read while
// other static objects are still being constructed. It is empty until SetUpgradeNotices fills it,
// and UpgradeRecord tests for that before it calls.
std::function<void(const std::string&)>& UpgradeNotices()
{
    static std::function<void(const std::string&)> notices;
    return notices;
}

UpgradeBaseMapper& UpgradeMapper()
{
    static UpgradeBaseMapper mapper;
    return mapper;
}

// Walks from the header to the root folder and hands the whole tree to UpgradeTree. A header
// wrapper can come back without a stored record behind it, so IsStored is asked as well as the
// pointer.
void UpgradeProject(CHXNeoDatabase& database, std::int32_t olderKind)
{
    auto header = database.FindProjectHeaderRecord();
    if (!header || !header->IsStored())
        throw CException(RecordCodes::kNotAProject);
    auto root = database.FindRootAlignmentRecord(*header);
    // A root that was not found and one of another class both give null here, and both end as
    // kNotAProject.
    auto* stored = dynamic_cast<CNeoDBAlignment*>(root.get());
    if (!stored)
        throw CException(RecordCodes::kNotAProject);
    stored->UpgradeTree(olderKind, UpgradeMapper(), UpgradeNotices());
}

// The alignment records are what the database layer needs to attach a root folder and to upgrade
// older projects; they tell it so when the program starts.
const bool kRegisteredWithDatabase = [] {
    SetStoredAlignmentAttach(&AttachAlignment);
    SetProjectTreeUpgrade(&UpgradeProject);
    return true;
}();

// The codes a project stores for a base, by their low six bits (bits 6 and 7 are per-base marks,
// any of them may be set): 0 (no base), the nucleotide sets 1 to 15 (15 is N), the gap 16, the
// Probably calls 17, 18, 20 and 24, the Maybe calls 33, 34, 36 and 40, and the gaps and Probably
// calls that an older consensus pass left its large-gap bit (32) on. Other values are never
// written: a byte holding one was changed after it left the program.
constexpr std::uint64_t kStoredCodeBits = [] {
    // Bit n of the mask says that code n may be stored. A byte is tested after masking with 0x3F:
    // 0x8F gives 15 and passes, while 19 finds its bit clear and is refused.
    std::uint64_t bits = 0;
    // The run from 0 to 18 has no holes: no base, the sets 1 to 15, the gap 16 and the first two
    // Probably calls.
    for (int code = 0; code <= 18; ++code)
        bits |= std::uint64_t(1) << code;
    // These have forbidden values between them, so they are listed singly. 48 is the gap 16 with
    // 32 added, and 49, 50, 52 and 56 are the Probably calls 17, 18, 20 and 24 with 32 added. 32
    // alone is not allowed.
    for (int code : {20, 24, 33, 34, 36, 40, 48, 49, 50, 52, 56})
        bits |= std::uint64_t(1) << code;
    return bits;
}();

// Bytes of the bases read at a time while they are looked at: the bases stay on disk.
constexpr std::int32_t kAlignmentCheckChunk = 1 << 16;
// Longer bases are not looked at when the project opens: a long read's window reads only the rows
// it draws, and a look at every base would read megabytes at each open and keep them in the
// store's page cache. Their bytes are read as their rows are drawn, where a failed read tells
// once and closes the window.
constexpr std::int32_t kAlignmentCheckLongest = 1 << 16;

// The exception carries the record's ID, so that the damaged record can be told. Being noreturn,
// it lets callers go on after a failed test without a return of their own.
[[noreturn]] void ThrowDamagedAlignment(const CNeoAlignment& record)
{
    throw CException(kNeoErrNotDatabase, static_cast<int32_t>(record.GetID()));
}

// A text blob the program reads as a C string ends with its zero byte.
void CheckAlignmentText(ENeoString& text, const CNeoAlignment& record)
{
    if (text.GetSize() <= 0)
        return;
    // Starts as a nonzero byte, so a read that leaves it untouched counts as a missing terminator.
    char last = 1;
    if (!text.ReadBytes(text.GetSize() - 1, 1, &last) || last != 0)
        ThrowDamagedAlignment(record);
}

// An empty blob has no terminator to stop at, so it answers an empty string without asking for a C
// string. Otherwise the text ends at the first zero byte.
std::string TextOf(ENeoString& text)
{
    return text.GetSize() > 0 ? std::string(text.CString()) : std::string();
}

// The busy marker of a view: the blob stays busy (resident, not purged) and the record alive until
// the last copy of the view is gone.
struct ViewHold {
    // Members are destroyed in reverse order: the busy marker goes first, while the record that
    // contains the marked blob is still held. Swapping the two could leave the marker with a blob
    // already destroyed.
    TNeoRef<CNeoAlignment> record;
    std::shared_ptr<BusyBlob> busy;
};

} // namespace

CNeoAlignment::CNeoAlignment()
    : fChildren(this, kClassID, true), fFeatures(this, RecordClass::kFeature, false),
      fSecondFeatures(this, RecordClass::kFeature, false), fName(this), fLabelText(this)
{
    (void)kRegisteredWithDatabase;
    // These blobs learn their owning record here; fName and fLabelText got it in the initializer
    // list above. A blob added to the class has to be bound in one of the two places.
    for (ENeoBlob* blob : std::initializer_list<ENeoBlob*>{&fBases, &fNotes, &fSourceAlias, &fEnzymeSelection, &fSourceFileName, &fConfidences,
                           &fSecondValues, &fTracePositions, &fSpareBlob, &fAttributeText, &fTraceIndices})
        blob->Init(this, false);
}

CNeoAlignment::~CNeoAlignment() = default;

void CNeoAlignment::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    const auto* source = dynamic_cast<const CNeoAlignment*>(other);
    if (!source)
        return;
    // Assigns only the AlignmentScalarFields part of the source. The lists, blobs and the link to
    // the original data are not plain values and are copied one by one below.
    static_cast<AlignmentScalarFields&>(*this) = *source;
    fChildren.CopyFrom(source->fChildren);
    fFeatures.CopyFrom(source->fFeatures);
    fSecondFeatures.CopyFrom(source->fSecondFeatures);
    // The blob copies are given a source that is not const, hence the cast.
    auto& from = const_cast<CNeoAlignment&>(*source);
    fBases.CopyFrom(from.fBases);
    fNotes.CopyFrom(from.fNotes);
    fSourceAlias.CopyFrom(from.fSourceAlias);
    fEnzymeSelection.CopyFrom(from.fEnzymeSelection);
    fSourceFileName.CopyFrom(from.fSourceFileName);
    fConfidences.CopyFrom(from.fConfidences);
    fSecondValues.CopyFrom(from.fSecondValues);
    fTracePositions.CopyFrom(from.fTracePositions);
    fName.CopyFrom(from.fName);
    fLabelText.CopyFrom(from.fLabelText);
    fAttributeText.CopyFrom(from.fAttributeText);
    fTraceIndices.CopyFrom(from.fTraceIndices);
    // The copy refers to the same original data record by ID; the resident pointer is not taken
    // over. A resident record is asked first because it may have been stored since fOriginalDataID
    // was set.
    fOriginalDataID = from.fOriginalData ? from.fOriginalData->GetID() : from.fOriginalDataID;
}

// With 500 bases, a start of 20 and a length of 480 pass, and a length of 481 throws. The sum is
// made in 64 bits, so two large fields cannot wrap round to a small one. Version 1 is not tested,
// since UpgradeRecord sets both trim fields from the bases.
void CNeoAlignment::AfterRead(int version)
{
    // The kept bases are found by the trim fields and read through them: fields that reach past
    // the bases (or a trace position list of half a position) would read past their block.
    if ((version == 2 || version == 3)
        && (fTrimStart < 0 || fTrimmedLength < 0 || std::int64_t(fTrimStart) + fTrimmedLength > fBases.GetSize()
            || fTracePositions.GetSize() % 2 != 0))
        ThrowDamagedAlignment(*this);
    // Reading the children and bases here would be costly, so the two flags put those checks off:
    // GetChildren compares the child count and CheckStoredContent looks at the content, each
    // clearing its flag once it has passed.
    fContentUnchecked = true;
    fChildCountUnchecked = true;
    fHoldsVersion1Text = version == 1;
    // These fields get fixed values after a version 1 read, so nothing left in the object from
    // before shows through. UpgradeRecord turns fNumberingOriginSet on later if the origin is not
    // 0.
    if (version == 1) {
        fNumberingOriginSet = false;
        fSpareValue = 0;
        fSpareWordA = 0;
        fSpareWordB = 0;
        fReferenceOrigin = 0;
    }
    // A record resident from before the read may not be the one the ID now names. Dropping it
    // makes GetOriginalData look the ID up again.
    fOriginalData.Reset();
}

void CNeoAlignment::BeforeWrite(int version)
{
    // The link is written as an ID: take it from the resident record, which may have got one.
    if (fOriginalData && fOriginalData->GetID() != fOriginalDataID) {
        fOriginalDataID = fOriginalData->GetID();
        SetDirty(kNeoChanged);
    }
    // Version 1 text lives in its own two fields, which are filled from the blobs here. A record
    // that still holds its version 1 text is left alone: its blobs have not been filled by the
    // upgrade yet, and copying them would lose the name and label.
    if (version == 1 && !fHoldsVersion1Text) {
        fVersion1Name = TextOf(fName);
        fVersion1LabelText = TextOf(fLabelText);
    }
}

// The record is looked up at the first request, in this record's own database and not the current
// one, and then kept resident. A lookup that finds nothing is tried again at the next call.
CNeoOriginalData* CNeoAlignment::GetOriginalData()
{
    if (!fOriginalData && fOriginalDataID != 0)
        fOriginalData = FindStoredRecord<CNeoOriginalData>(GetDatabase(), fOriginalDataID);
    return fOriginalData.Get();
}

// The link is both a resident pointer and an ID, and the record is marked changed only when the ID
// differs. Data not yet stored gives ID 0, so after storing it callers pass the same record again
// to bring the new ID into the link.
void CNeoAlignment::SetOriginalData(CNeoOriginalData* data)
{
    fOriginalData.Assign(data);
    const std::int32_t id = data ? data->GetID() : 0;
    if (id != fOriginalDataID) {
        fOriginalDataID = id;
        SetDirty(kNeoChanged);
    }
}

// Replaces the function set before; an empty one turns the notices off.
void SetUpgradeNotices(std::function<void(const std::string&)> notices)
{
    UpgradeNotices() = std::move(notices);
}

void SetUpgradeMapper(UpgradeBaseMapper mapper)
{
    UpgradeMapper() = std::move(mapper);
}

std::int32_t CountAlignmentRecords(CNeoDatabase* database)
{
    return database ? database->CountObjects(CNeoAlignment::kClassID, false) : 0;
}

// ---------------------------------------------------------------------------------------------

CNeoDBAlignment::CNeoDBAlignment(std::int32_t itemKind) : TNeoDBRecord(nullptr, itemKind) {}

CNeoDBAlignment::CNeoDBAlignment(std::int32_t itemKind, CNeoAlignment* record) : TNeoDBRecord(record, itemKind) {}

bool CNeoDBAlignment::AttachByID(std::int32_t id)
{
    if (id == 0)
        return false;
    auto stored = FindStoredRecord<CNeoAlignment>(CNeoDatabase::GetCurrent(), id);
    if (!stored)
        return false;
    // The wrapper is changed only after the record has been found, so a failed attach leaves it on
    // the record it had. The attributes kept so far were those of that earlier record and must go
    // with it.
    fRecord = std::move(stored);
    fAttributes.reset();
    return true;
}

void CNeoDBAlignment::LoadAttributes()
{
    LoadRecordAttributes(*this, fRecord->fAttributeText);
}

void CNeoDBAlignment::SaveAttributes()
{
    SaveRecordAttributes(*this, fRecord->fAttributeText);
}

// A relation not listed here leaves the count as it was, so the caller sets it beforehand.
void CNeoDBAlignment::CountRelated(std::int32_t relation, std::int32_t& count)
{
    switch (relation) {
    case RecordRelation::kChildAlignments: count = CountChildren(); break;
    case RecordRelation::kFeatures: count = CountFeatures(); break;
    case RecordRelation::kSecondFeatures: count = CountSecondFeatures(); break;
    case RecordRelation::kOriginalData: count = HasOriginalData() ? 1 : 0; break;
    default: break;
    }
}

// The caller owns the wrapper that comes back. Absent original data and an unknown relation answer
// null, but a feature or child that cannot be reached throws, because its index promised one.
void CNeoDBAlignment::GetRelated(std::int32_t relation, std::int32_t index, CDBInterface*& record)
{
    record = nullptr;
    if (relation == RecordRelation::kChildAlignments) {
        record = GetChildAt(index);
    } else if (relation == RecordRelation::kFeatures || relation == RecordRelation::kSecondFeatures) {
        RecordPartList& list = relation == RecordRelation::kFeatures ? fRecord->fFeatures : fRecord->fSecondFeatures;
        CNeoPersist* part = list.At(index);
        if (!part && relation == RecordRelation::kFeatures && index >= 0 && index < list.Count()) {
            // An entry that leads nowhere: the list is rebuilt from the features still reachable.
            const std::vector<NeoRef> parts = list.Parts();
            // The references in the copied list keep the features alive while the list itself is
            // emptied.
            list.Clear();
            // With entries A, nothing, C the list becomes A, C. Index 1 then answers C, while
            // index 2 has become too high and throws below. Indices a caller took before this call
            // may therefore have moved.
            for (const NeoRef& entry : parts)
                if (entry)
                    list.Append(entry.Get());
            part = list.At(index);
        }
        auto* feature = dynamic_cast<CNeoFeature*>(part);
        if (!feature) {
            // At handed out a reference, which has to be given back on this path too before the
            // exception leaves.
            if (part)
                part->Release();
            throw CException(RecordCodes::kMissingRelatedRecord);
        }
        record = new CNeoDBFeature(feature);
        feature->Release();
    } else if (relation == RecordRelation::kOriginalData) {
        if (CNeoOriginalData* data = fRecord->GetOriginalData())
            record = new CNeoDBOriginalData(data);
    }
}

// When this record has a database, a new child or feature is stored before it is appended, so that
// the list gets a part with an ID. The adds run inside a scope for this record's own database,
// whichever one was current. A wrapper of the wrong class is ignored.
void CNeoDBAlignment::AddRelated(std::int32_t relation, CDBInterface* record)
{
    CNeoDatabase* database = fRecord->GetDatabase();
    if (relation == RecordRelation::kChildAlignments) {
        auto* child = dynamic_cast<CNeoDBAlignment*>(record);
        if (!child)
            return;
        CNeoAlignment* childRecord = child->GetRecord();
        if (childRecord->GetID() == 0 && database) {
            // The peak indices have to be in the child before it is added to the database, as in
            // Store.
            if (auto* project = dynamic_cast<CRwNeoDatabase*>(database))
                child->RebuildPeakIndicesFor(project->GetKind());
            NeoDatabaseScope scope(database);
            database->AddObject(childRecord, true, nullptr);
        }
        fRecord->fChildren.Append(childRecord);
        if (CNeoOriginalData* data = childRecord->GetOriginalData(); data && data->GetID() == 0 && database) {
            NeoDatabaseScope scope(database);
            database->AddObject(data, true, nullptr);
            // The same record is set again on purpose: its ID was 0 when it was first linked, and
            // this call puts the new ID into the child and marks it changed.
            childRecord->SetOriginalData(data);
        }
    } else if (relation == RecordRelation::kFeatures || relation == RecordRelation::kSecondFeatures) {
        auto* feature = dynamic_cast<CNeoDBFeature*>(record);
        if (!feature)
            return;
        if (feature->GetRecord()->GetID() == 0 && database) {
            NeoDatabaseScope scope(database);
            database->AddObject(feature->GetRecord(), true, nullptr);
        }
        (relation == RecordRelation::kFeatures ? fRecord->fFeatures : fRecord->fSecondFeatures)
            .Append(feature->GetRecord());
    } else if (relation == RecordRelation::kOriginalData) {
        auto* data = dynamic_cast<CNeoDBOriginalData*>(record);
        if (!data)
            return;
        // There is one original data record per alignment, so the old one leaves the database
        // before the new one is linked.
        DeleteOriginalData(true);
        // While this alignment has no ID, its data stays unstored as well. Store, or AddRelated of
        // the parent, stores both later.
        if (fRecord->GetID() != 0 && data->GetRecord()->GetID() == 0 && database) {
            NeoDatabaseScope scope(database);
            database->AddObject(data->GetRecord(), true, nullptr);
        }
        fRecord->SetOriginalData(data->GetRecord());
    }
}

// Child alignments and unknown relations are not made here, and then the caller's pointer is not
// touched.
void CNeoDBAlignment::NewRelated(std::int32_t relation, CDBInterface** record)
{
    std::unique_ptr<CDBInterface> made;
    if (relation == RecordRelation::kFeatures || relation == RecordRelation::kSecondFeatures)
        made = std::make_unique<CNeoDBFeature>();
    else if (relation == RecordRelation::kOriginalData)
        made = std::make_unique<CNeoDBOriginalData>();
    else
        return;
    AddRelated(relation, made.get());
    // Without a place to put it, the wrapper is deleted at the end of the function; the record
    // itself stays linked to this alignment.
    if (record)
        *record = made.release();
}

// Works out the indices from the trace positions and the original data's peaks. It does nothing
// for other kinds, and without original data or peaks it leaves the existing index blob as it is.
void CNeoDBAlignment::RebuildPeakIndicesFor(std::int32_t projectKind)
{
    // A project of kind 1 keeps per base the index of its peak, not its trace position.
    if (projectKind != 1)
        return;
    CNeoAlignment& record = *fRecord;
    CNeoOriginalData* data = record.GetOriginalData();
    if (!data)
        return;
    CNeoDBOriginalData original(data);
    const std::vector<std::uint16_t> peaks = original.ReadAllPeakPositions();
    if (peaks.empty())
        return;
    // The vector starts as zeros, which matters because ReadTracePositions leaves entries it
    // cannot read untouched.
    std::vector<std::uint16_t> positions(static_cast<std::size_t>(GetTracePositionCount()));
    ReadTracePositions(positions.data(), 0, std::int32_t(positions.size()));
    const auto indices =
        RebuildPeakIndices(positions, record.fTrimStart, record.fTrimmedLength, peaks, record.fComplemented == 1);
    std::string bytes;
    // Each index is written as two bytes, high byte first, the order in which UpgradeRecord reads
    // them: 300 (0x012C) becomes 01 2C, and -1 becomes FF FF.
    for (const std::int16_t index : indices) {
        bytes.push_back(static_cast<char>(std::uint16_t(index) >> 8));
        bytes.push_back(static_cast<char>(std::uint16_t(index) & 0xFF));
    }
    SetBytes(record.fTraceIndices, std::int32_t(bytes.size()), bytes.data());
}

// The order counts: the indices are made first so that they are stored with the record, then the
// record gets its ID, then its original data is stored and linked again to pick up the data's new
// ID.
void CNeoDBAlignment::Store(CHXNeoDatabase& database)
{
    CNeoAlignment& record = *fRecord;
    if (record.GetID() != 0) {
        record.SetDirty(kNeoChanged);
        return;
    }
    RebuildPeakIndicesFor(database.GetKind());
    database.StoreObject(&record);
    if (CNeoOriginalData* data = record.GetOriginalData(); data && data->GetID() == 0) {
        database.StoreObject(data);
        record.SetOriginalData(data);
    }
}

EnzymeSelection CNeoDBAlignment::GetEnzymeSelection()
{
    return DecodeEnzymeSelection(BlobBytes(fRecord->fEnzymeSelection));
}

void CNeoDBAlignment::SetEnzymeSelection(const EnzymeSelection& selection)
{
    const std::string blob = EncodeEnzymeSelection(selection);
    SetBytes(fRecord->fEnzymeSelection, std::int32_t(blob.size()), blob.data());
}

// Cuts bases from the end or adds zero bytes there, zero being the code for no base. The whole
// blob is copied and set anew, so pointers from an earlier Lock should not be used afterwards.
void CNeoDBAlignment::ResizeBases(std::int32_t count)
{
    ENeoBlob& bases = fRecord->fBases;
    if (count <= 0) {
        bases.SetSize(nullptr, 0);
        return;
    }
    std::string bytes = BlobBytes(bases);
    bytes.resize(std::size_t(count), '\0');
    bases.SetData(bytes.data(), count, false);
}

void CNeoDBAlignment::WriteBases(std::int32_t offset, std::int32_t count, const std::uint8_t* bytes)
{
    ENeoBlob& bases = fRecord->fBases;
    const std::int32_t size = bases.GetSize();
    if (offset < 0 || count <= 0 || offset >= size)
        return;
    // Writing never lengthens the bases: with 100 bases, an offset of 90 and a count of 20, ten
    // bytes are written. ResizeBases has to come first when more room is needed.
    const std::int32_t written = std::min(count, size - offset);
    auto* resident = static_cast<std::uint8_t*>(bases.Lock());
    if (!resident)
        return;
    std::memcpy(resident + offset, bytes, std::size_t(written));
    // The bytes were changed through a pointer, which the blob cannot notice by itself; without
    // this mark the change could be lost.
    bases.SetDirty(true);
}

// fTrimStart counts from the end of the stored bases when the read is complemented. With 1000
// bases, a start of 50 and a trimmed length of 800, the kept bases begin at 50, or at 1000 - 50 -
// 800 = 150 when complemented.
std::int32_t CNeoDBAlignment::GetTrimOffset()
{
    const CNeoAlignment& r = *fRecord;
    return r.fComplemented == 1 ? r.fBases.GetSize() - r.fTrimStart - r.fTrimmedLength : r.fTrimStart;
}

// The hold is set up before the blob is locked, so the bytes are already marked busy when their
// address is taken. A blob that gives no bytes yields an empty view.
RecordView CNeoDBAlignment::View(ENeoBlob& blob, std::int32_t start, std::int32_t end)
{
    RecordView view;
    auto hold = std::make_shared<ViewHold>();
    hold->record = fRecord;
    hold->busy = BusyBlob::Make(blob);
    view.busy = hold;
    view.bytes = static_cast<std::uint8_t*>(blob.Lock());
    // A view never reaches past the bytes it is over (confidences may be fewer than the bases).
    const std::int32_t size = view.bytes ? blob.GetSize() : 0;
    // Clamping the end from the clamped start keeps the length from going negative. Over 300
    // bytes, 250 to 400 becomes 250 to 300, and 350 to 400 becomes the empty range 300 to 300.
    view.start = std::clamp(start, 0, size);
    view.end = std::clamp(end, view.start, size);
    return view;
}

RecordView CNeoDBAlignment::ViewTrimmedBases()
{
    const std::int32_t offset = GetTrimOffset();
    return View(fRecord->fBases, offset, offset + fRecord->fTrimmedLength);
}

RecordView CNeoDBAlignment::ViewTrimmedConfidences()
{
    if (fRecord->fConfidences.GetSize() == 0)
        return View(fRecord->fConfidences, 0, 0);
    const std::int32_t offset = GetTrimOffset();
    return View(fRecord->fConfidences, offset, offset + fRecord->fTrimmedLength);
}

// Positions count from the first kept base but are limited only by the whole blob, so a negative
// start or an end past the trimmed length reaches into bases that were trimmed away.
RecordView CNeoDBAlignment::ViewBasesRange(std::int32_t start, std::int32_t end)
{
    const std::int32_t offset = GetTrimOffset();
    return View(fRecord->fBases, start + offset, end + offset);
}

// A stored record is removed from the database before the link is cleared, since the link is the
// way to it. One that was never stored is merely let go.
void CNeoDBAlignment::DeleteOriginalData(bool really)
{
    if (!really)
        return;
    CNeoOriginalData* data = fRecord->GetOriginalData();
    if (data && data->GetID() != 0) {
        if (CNeoDatabase* database = fRecord->GetDatabase()) {
            NeoDatabaseScope scope(database);
            database->RemoveObject(data, false);
        }
    }
    fRecord->SetOriginalData(nullptr);
}

// Null and a record of another class both throw, so callers may rely on the part being a
// CNeoAlignment once this returns.
std::unique_ptr<CDBAlignment> CNeoDBAlignment::WrapChild(CNeoPersist* part)
{
    auto* child = dynamic_cast<CNeoAlignment*>(part);
    if (!child)
        throw CException(RecordCodes::kMissingRelatedRecord);
    // The refrigerator flag is asked first, because a refrigerator can have children too and would
    // otherwise be taken for a contig.
    const std::int32_t kind = child->fRefrigerator ? ItemKind::kRefrigerator
                              : child->fChildren.Count() > 0 ? ItemKind::kContig
                                                             : ItemKind::kFragment;
    return std::make_unique<CNeoDBAlignment>(kind, child);
}

CDBAlignment* CNeoDBAlignment::GetChildAt(std::int32_t index)
{
    // Adopt takes over the reference that At handed out, so it is given back even if WrapChild
    // throws. The wrapper then passes to the caller.
    const NeoRef part = NeoRef::Adopt(fRecord->fChildren.At(index));
    return WrapChild(part.Get()).release();
}

// Besides listing the children, the first call after a read checks the stored data, so this can
// throw for a damaged record. UpgradeTree reaches the whole tree through it.
std::vector<std::unique_ptr<CDBAlignment>> CNeoDBAlignment::GetChildren()
{
    std::vector<std::unique_ptr<CDBAlignment>> children;
    const std::vector<NeoRef> parts = fRecord->fChildren.Parts();
    // A record read from a file holds as many children as its stored count says: a count past
    // the list would leave holes in the item tree that the windows then read.
    if (fRecord->fChildCountUnchecked) {
        if (parts.size() != std::size_t(fRecord->fChildren.Count()))
            ThrowDamagedAlignment(*fRecord);
        fRecord->fChildCountUnchecked = false;
    }
    for (const NeoRef& part : parts) {
        children.push_back(WrapChild(part.Get()));
        // The cast needs no test, because WrapChild has just thrown for anything else.
        auto& child = static_cast<CNeoAlignment&>(*part.Get());
        // A contig's bases are looked at with its own children, below, when it lists them.
        if (child.fChildren.Count() == 0)
            CheckStoredContent(child);
    }
    // A record without children is checked by its parent's call, above. The project root is left
    // out.
    if (!children.empty() && !fRecord->fProjectRoot)
        CheckStoredContent(*fRecord);
    return children;
}

// Runs once per read. The flag is cleared at the very end, so a record that failed is checked
// again, and refused again, the next time.
void CheckStoredContent(CNeoAlignment& record)
{
    if (!record.fContentUnchecked)
        return;
    CheckAlignmentText(record.fName, record);
    CheckAlignmentText(record.fLabelText, record);
    // Bases of 65536 bytes are looked at and 65537 are not. A size of 0 skips just the loop: the
    // texts and the related records are still checked.
    const std::int32_t size = record.fBases.GetSize() <= kAlignmentCheckLongest ? record.fBases.GetSize() : 0;
    std::vector<std::uint8_t> chunk;
    for (std::int32_t at = 0; at < size; at += kAlignmentCheckChunk) {
        const std::int32_t count = std::min(kAlignmentCheckChunk, size - at);
        chunk.resize(std::size_t(count));
        if (!record.fBases.ReadBytes(at, count, chunk.data()))
            ThrowDamagedAlignment(record);
        for (const std::uint8_t code : chunk) {
            // A Probably or Maybe call is refused nowhere, a consensus included: a contig keeps
            // the calls of a reference read removed since, or of an imported consensus, and a
            // project that held one opened before. A flipped bit that makes one is a change no
            // check can tell without a checksum.
            if (((kStoredCodeBits >> (code & 0x3F)) & 1) == 0)
                ThrowDamagedAlignment(record);
        }
    }
    // The records an item's row and windows fetch as they draw it: its experimental data and its
    // features. Read here, damage in them refuses the file instead of failing a window later.
    if (record.fOriginalDataID != 0) {
        // Looked up directly instead of through GetOriginalData, so the alignment does not keep it
        // resident; this reference ends with the block. An ID that leads to no record is not
        // treated as damage here.
        const TNeoRef<CNeoOriginalData> data = FindStoredRecord<CNeoOriginalData>(record.GetDatabase(), record.fOriginalDataID);
        if (data) {
            (void)data->fFeatures.Parts();
        }
    }
    (void)record.fFeatures.Parts();
    (void)record.fSecondFeatures.Parts();
    record.fContentUnchecked = false;
}

// The child is always taken off the list, but deleted from the database only when asked. The
// caller's wrapper remains valid, as it is not deleted here.
void CNeoDBAlignment::RemoveChild(CDBAlignment* child, bool deleteIt)
{
    auto* stored = dynamic_cast<CNeoDBAlignment*>(child);
    if (!stored)
        return;
    CNeoAlignment* record = stored->GetRecord();
    fRecord->fChildren.Remove(record);
    if (!deleteIt)
        return;
    CNeoDatabase* database = fRecord->GetDatabase();
    if (!database)
        return;
    NeoDatabaseScope scope(database);
    // The original data is removed first, while the child can still lead to it; removing the child
    // alone would leave the data stored with nothing pointing to it.
    if (CNeoOriginalData* data = record->GetOriginalData(); data && data->GetID() != 0)
        database->RemoveObject(data, false);
    if (record->GetID() != 0)
        database->RemoveObject(record, false);
}

// Serves both feature lists. The feature is taken off the list before it is removed from the
// database, so that no entry is left leading to a removed record; one that was never stored just
// leaves the list.
void CNeoDBAlignment::RemoveFromList(RecordPartList& list, CDBInterface* feature)
{
    auto* stored = dynamic_cast<CNeoDBFeature*>(feature);
    if (!stored)
        return;
    list.Remove(stored->GetRecord());
    if (CNeoDatabase* database = fRecord->GetDatabase(); database && stored->GetRecord()->GetID() != 0) {
        NeoDatabaseScope scope(database);
        database->RemoveObject(stored->GetRecord(), false);
    }
}

void CNeoDBAlignment::ReadTracePositions(std::uint16_t* out, std::int32_t first, std::int32_t count)
{
    std::vector<std::uint8_t> bytes(std::size_t(std::max(count, 0)) * 2, 0);
    // With 100 positions, a first of 90 and a count of 20, ten values are written and the other
    // ten places of the output keep what they held. The caller fills the output beforehand if that
    // matters.
    const std::int32_t available = std::max(0, std::min(count, GetTracePositionCount() - first));
    if (first < 0 || available <= 0)
        return;
    ReadBlobRange(fRecord->fTracePositions, first * 2, available * 2, bytes.data());
    for (std::int32_t i = 0; i < available; ++i)
        out[i] = static_cast<std::uint16_t>((bytes[2 * std::size_t(i)] << 8) | bytes[2 * std::size_t(i) + 1]);
}

// Two bytes per position, high byte first, as ReadTracePositions expects. The size is thus always
// even, which AfterRead requires, and a count of 0 empties the blob.
void CNeoDBAlignment::SetTracePositions(const std::uint16_t* values, std::int32_t count)
{
    std::string bytes;
    for (std::int32_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(values[i] >> 8));
        bytes.push_back(static_cast<char>(values[i] & 0xFF));
    }
    SetBytes(fRecord->fTracePositions, std::int32_t(bytes.size()), bytes.data());
}

void CNeoDBAlignment::SetNumberingBit(std::uint8_t bit, bool value)
{
    Set(fRecord->fNumberingFlags, std::uint8_t(value ? (fRecord->fNumberingFlags | bit) : (fRecord->fNumberingFlags & ~bit)));
}

void CNeoDBAlignment::CopyOut(ENeoBlob& blob, std::int32_t length, void* out)
{
    ReadBlobRange(blob, 0, std::min(length, blob.GetSize()), out);
}

// Bytes equal to those already there are not set again, so storing the same value does not touch
// the blob. A null pointer or a length of 0 or less empties it.
void CNeoDBAlignment::SetBytes(ENeoBlob& blob, std::int32_t length, const void* bytes)
{
    if (length <= 0 || !bytes) {
        if (blob.GetSize() != 0)
            blob.SetSize(nullptr, 0);
        return;
    }
    if (blob.GetSize() == length && BlobBytes(blob) == std::string(static_cast<const char*>(bytes), std::size_t(length)))
        return;
    blob.SetData(bytes, length, false);
}

// The output needs room for the length byte plus the maximum, which is itself limited to 255. A
// text of 40 characters with a maximum of 31 gives a length byte of 31 and 31 characters, with no
// zero byte after them.
void CNeoDBAlignment::GetPascal(ENeoString& blob, std::int32_t maximum, unsigned char* out)
{
    const std::string text = TextOf(blob);
    const std::size_t length = std::min<std::size_t>(text.size(), std::size_t(std::clamp(maximum, 0, 255)));
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

// The first byte is the length of the text. A name that has not changed is not assigned again.
void CNeoDBAlignment::SetPascal(ENeoString& blob, const unsigned char* text)
{
    const std::string wanted(reinterpret_cast<const char*>(text + 1), text[0]);
    if (TextOf(blob) == wanted)
        return;
    blob.Assign(wanted.c_str());
}

// ---- The upgrade of older projects ------------------------------------------------------------

void CNeoDBAlignment::UpgradeTree(std::int32_t olderKind,
                                  const std::function<bool(CNeoDBAlignment&, std::vector<std::uint16_t>&)>& mapper,
                                  const std::function<void(const std::string&)>& notices)
{
    // A record is upgraded before its children are listed, so its own name, label and bases are in
    // the newer form when GetChildren checks them.
    UpgradeRecord(olderKind, mapper, notices);
    for (const auto& child : GetChildren())
        static_cast<CNeoDBAlignment&>(*child).UpgradeTree(olderKind, mapper, notices);
}

// Real conversion happens only for kind 1, and only while the record still holds its version 1
// text. Otherwise the record is just marked changed, which also makes a second pass harmless.
void CNeoDBAlignment::UpgradeRecord(std::int32_t olderKind,
                                    const std::function<bool(CNeoDBAlignment&, std::vector<std::uint16_t>&)>& mapper,
                                    const std::function<void(const std::string&)>& notices)
{
    CNeoAlignment& r = *fRecord;
    CRwNeoApp::EnsureApplication().SpinBusyCursor(0);
    if (olderKind != 1 || !r.fHoldsVersion1Text) {
        r.SetDirty(kNeoChanged);
        return;
    }
    // The trailing bytes are cut off the end: 500 with 20 trailing leaves 480, and a trailing
    // count as large as the bases leaves none.
    if (const std::int32_t trailing = r.fTrailingByteCount; trailing > 0) {
        const std::int32_t count = r.fBases.GetSize();
        ResizeBases(trailing >= count ? 0 : count - trailing);
    }
    // Must follow the cut, because the trimmed length is taken from what remains: all the
    // remaining bases are kept.
    r.fTrimmedLength = r.fBases.GetSize();
    r.fTrimStart = 0;
    if (r.fNumberingOrigin != 0)
        r.fNumberingOriginSet = true;
    // From here on the name and label live in the blobs. BeforeWrite relies on this flag to know
    // which of the two forms holds the text.
    r.fHoldsVersion1Text = false;
    r.fLabelText.Assign(r.fVersion1LabelText.c_str());
    r.fName.Assign(r.fVersion1Name.c_str());

    // The original data's own features are version-1 records too; left alone they would answer
    // empty names and tag types.
    std::vector<RecordPartList*> featureLists = {&r.fFeatures, &r.fSecondFeatures};
    if (CNeoOriginalData* data = r.GetOriginalData())
        featureLists.push_back(&data->fFeatures);
    for (RecordPartList* list : featureLists)
        for (const NeoRef& part : list->Parts())
            if (auto* feature = dynamic_cast<CNeoFeature*>(part.Get()))
                feature->UpgradeFromVersion(1);

    const std::string indexBytes = BlobBytes(r.fTraceIndices);
    CNeoOriginalData* data = r.GetOriginalData();
    if (!indexBytes.empty() && data) {
        CNeoDBOriginalData original(data);
        std::vector<std::int16_t> indices;
        // Limited by both the stored indices and the bases, so neither is read past its end; an
        // odd last byte is ignored.
        const std::size_t n = std::min<std::size_t>(indexBytes.size() / 2, std::size_t(std::max(r.fTrimmedLength, 0)));
        for (std::size_t i = 0; i < n; ++i)
            indices.push_back(std::int16_t((std::uint8_t(indexBytes[2 * i]) << 8) | std::uint8_t(indexBytes[2 * i + 1])));
        // Turns values kept per peak in the original data into values per base. With values 10,
        // 20, 30 and indices 2, 0, -1 the bases get 30, 10, 0: an index outside the values, such
        // as that of a base without a peak, gives 0.
        auto perBase = [&](bool has, std::int32_t count, auto read, auto store) {
            if (!has)
                return;
            std::vector<std::uint8_t> values(std::size_t(std::max(count, 0)));
            read(values.data(), count);
            std::vector<std::uint8_t> mapped;
            for (const std::int16_t index : indices)
                mapped.push_back(index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)] : 0);
            store(mapped.data(), std::int32_t(mapped.size()));
        };
        perBase(original.HasConfidences(), original.GetConfidenceCount(),
                [&](std::uint8_t* out, std::int32_t c) { original.ReadConfidences(0, c, out); },
                [&](const std::uint8_t* v, std::int32_t c) { SetConfidences(v, c); });
        perBase(original.HasSecondValues(), original.GetSecondValueCount(),
                [&](std::uint8_t* out, std::int32_t c) { original.ReadSecondValues(0, c, out); },
                [&](const std::uint8_t* v, std::int32_t c) { SetSecondValues(v, c); });

        // Kept in a variable of its own because the upgrade below holds only a pointer to it.
        const std::vector<std::uint16_t> peaks = original.ReadAllPeakPositions();
        TracePositionUpgrade upgrade;
        upgrade.indices = indices;
        upgrade.peaks = &peaks;
        upgrade.sampleCount = original.GetTraceByteCount() / 8;
        upgrade.complemented = r.fComplemented == 1;
        upgrade.itemName = TextOf(r.fName);
        // Captures by reference, which is enough as the function is used while this record is
        // being upgraded. Without a mapper the member stays empty.
        if (mapper)
            upgrade.mapEditedToOriginal = [&](std::vector<std::uint16_t>& map) { return mapper(*this, map); };
        // Takes its input from the structure and leaves its results there: the positions if it
        // could make them, a notice for the user and whether the indices are still needed.
        UpgradeTracePositions(upgrade);
        if (upgrade.positions)
            SetTracePositions(upgrade.positions->data(), std::int32_t(upgrade.positions->size()));
        if (!upgrade.notice.empty() && notices)
            notices(upgrade.notice);
        // Once positions have replaced the indices, the blob is emptied; it stays if the upgrade
        // asks to keep it.
        if (!upgrade.keepIndexBlob)
            SetBytes(r.fTraceIndices, 0, nullptr);
    }
    r.SetDirty(kNeoChanged);
}
