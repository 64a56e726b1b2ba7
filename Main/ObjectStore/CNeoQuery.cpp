// Stored queries: their stored form, their part lists and the select they own.
#include "Main/ObjectStore/CNeoQuery.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoLocation.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// The read and write sides share these tags, so a change here must suit both ReadObject and
// WriteObject.
constexpr NeoTag kCountTag = NeoFourCC("NNcn");
constexpr NeoTag kDeepTag = NeoFourCC("deep");
constexpr NeoTag kSelectTag = NeoFourCC("NIky");

// A null format counts as 0x502, which is past the 0x501 test, so the home ID is then included.
uint32_t VersionOf(const CNeoFormat* format)
{
    return format ? format->fVersion : 0x502;
}

CNeoPersist* MakeQuery()
{
    return new CNeoQuery(1, true, nullptr, true);
}

} // namespace

void NeoRegisterQuery()
{
    new CNeoMetaClass(CNeoQuery::kClassID, 1, "CNeoQuery", &MakeQuery, nullptr, kNeoNullTag);
}

// The class ID argument is ignored. All the lists are made at once with this query as owner, so
// fLists[0] can be used even while fPartListCount is 0.
CNeoQuery::CNeoQuery(NeoClassID, bool deep, CNeoSelect* select, bool ownsSelect)
    : fDeep(deep), fOwnsSelect(ownsSelect), fSelect(select)
{
    for (auto& list : fLists)
        list = std::make_unique<ENeoQueryList>(this);
}

CNeoQuery::~CNeoQuery()
{
    DestroySelect();
}

// Deletes only an owned select, but clears the pointer either way, so a second call does nothing.
// fOwnsSelect keeps its old value; callers that install another select set it themselves.
void CNeoQuery::DestroySelect()
{
    if (fOwnsSelect)
        delete fSelect;
    fSelect = nullptr;
}

// Asking for a list also brings it into use: with a count of 1, GetPartList(2) raises the count to
// 3, and lists 1 and 2 are then stored, committed and walked too. The count never shrinks here.
ENeoQueryList& CNeoQuery::GetPartList(int16_t i)
{
    if (i < 0 || i >= kMaxPartLists)
        throw CException(kNeoErrParam, i);
    if (i >= fPartListCount)
        fPartListCount = static_cast<int16_t>(i + 1);
    return *fLists[static_cast<size_t>(i)];
}

int32_t CNeoQuery::GetFileLength(const CNeoFormat* format) const
{
    // Reserves room for kMaxPartLists lists though WriteObject stores only fPartListCount, so
    // bringing another list into use does not change the length. Without a select, 4 bytes hold
    // the null tag.
    int32_t length = CNeoPersist::GetFileLength(format) + kMaxPartLists * fLists[0]->GetFileLength(format) +
                     (fSelect ? static_cast<int32_t>(fSelect->GetStoredSize(format)) : 4) + 5;
    if (VersionOf(format) >= 0x501)
        length += format ? format->fIDWidth : 4;
    return length;
}

void CNeoQuery::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::ReadObject(stream, tag);
    const int16_t count = stream.ReadShort(kCountTag);
    // The count indexes fLists, so a bad one is refused before it reaches the member.
    if (count < 0 || count > kMaxPartLists)
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    fPartListCount = count;
    fDeep = stream.ReadBoolean(kDeepTag);
    if (VersionOf(stream.GetReadFormat()) >= 0x501)
        fHomeDatabase = stream.ReadLong(kNeoIDTag);
    // The ID names a location object of the file being read.
    fHomeLocation = NeoRef();
    fHomeReferenceIn = CNeoDatabase::GetCurrent();
    for (int16_t i = 0; i < fPartListCount; ++i)
        fLists[static_cast<size_t>(i)]->Read(stream);
    DestroySelect();
    // Peeks at the next tag: a null tag means no select was stored. The mark is put back in both
    // cases, so ReadRecord starts at the tag itself.
    const NeoMark at = stream.GetMark();
    if (stream.ReadTag() == kNeoNullTag) {
        stream.SetMark(at);
        return;
    }
    stream.SetMark(at);
    fSelect = CNeoSelect::ReadRecord(stream, kSelectTag);
    fOwnsSelect = true;
}

void CNeoQuery::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::WriteObject(stream, tag);
    stream.WriteShort(fPartListCount, kCountTag);
    stream.WriteBoolean(fDeep, kDeepTag);
    if (VersionOf(stream.GetWriteFormat()) >= 0x501)
        stream.WriteLong(fHomeDatabase, kNeoIDTag);
    // ReadObject must take these parts in exactly this order.
    for (int16_t i = 0; i < fPartListCount; ++i)
        fLists[static_cast<size_t>(i)]->Write(stream);
    if (fSelect)
        fSelect->WriteSelect(stream, kSelectTag);
    else
        stream.WriteTag(kNeoNullTag);
}

bool CNeoQuery::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    // Every list is committed even after one has returned true; the result only gathers whether
    // any of them, or the query itself, got a new mark.
    bool result = false;
    for (int16_t i = 0; i < fPartListCount; ++i)
        if (fLists[static_cast<size_t>(i)]->Commit(stream, force, relocate, deep))
            result = true;
    if (CNeoPersist::Commit(stream, force, relocate, deep))
        result = true;
    return result;
}

int32_t CNeoQuery::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    // The first nonzero answer from a list ends the walk before the query's base part is reached.
    for (int16_t i = 0; i < fPartListCount; ++i)
        if (int32_t result = fLists[static_cast<size_t>(i)]->ForEach(function, data, loadAll, depth))
            return result;
    return CNeoPersist::ForEach(function, data, loadAll, depth);
}

bool CNeoQuery::RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot)
{
    for (int16_t i = 0; i < fPartListCount; ++i)
        if (fLists[static_cast<size_t>(i)]->RootReplaced(oldRoot, newRoot))
            return true;
    return CNeoPersist::RootReplaced(oldRoot, newRoot);
}

void CNeoQuery::AssignMark()
{
    // The base goes first because SetDirty(kNeoChanged) is ignored on an object without a mark,
    // and RebuildHomeReference may need to record a new home ID.
    CNeoPersist::AssignMark();
    RebuildHomeReference();
    for (int16_t i = 0; i < fPartListCount; ++i)
        fLists[static_cast<size_t>(i)]->AssignMark();
}

void CNeoQuery::DeleteFromFile()
{
    // The query's own space goes last: its mark must still stand while the home reference is
    // rebuilt and the lists, which find their database through the query, are deleted.
    RebuildHomeReference();
    for (int16_t i = 0; i < fPartListCount; ++i)
        fLists[static_cast<size_t>(i)]->DeleteFromFile();
    CNeoPersist::DeleteFromFile();
}

bool CNeoQuery::Revert()
{
    // The stored reference is the file's again: the location held in memory goes.
    fHomeLocation = NeoRef();
    for (int16_t i = 0; i < fPartListCount; ++i)
        if (!fLists[static_cast<size_t>(i)]->Revert())
            return false;
    return CNeoPersist::Revert();
}

void CNeoQuery::SetID(NeoID id)
{
    // Without a mark the ID is changed directly, with fNotifying left alone.
    if (!fMark) {
        CNeoPersist::SetID(id);
        return;
    }
    // The former value is saved and put back, also on a throw, so a nested call does not clear a
    // flag that an outer call set.
    const bool notifying = fNotifying;
    fNotifying = true;
    try {
        CNeoPersist::SetID(id);
    } catch (...) {
        fNotifying = notifying;
        throw;
    }
    fNotifying = notifying;
}

void CNeoQuery::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    auto* query = dynamic_cast<const CNeoQuery*>(other);
    // Copying from itself must stop here, since DestroySelect below would delete the very select
    // to be copied.
    if (!query || query == this)
        return;
    fDeep = query->fDeep;
    // The other query's reference is an ID in its own file: the copy keeps the location itself,
    // and stores it in its file when it gets its place there.
    fHomeLocation = NeoRef::Adopt(query->HomeLocation());
    // This ID is valid only together with fHomeReferenceIn. When the copy is placed in another
    // database the two differ, and RebuildHomeReference translates the ID.
    fHomeDatabase = query->fHomeDatabase;
    fHomeReferenceIn = query->fHomeReferenceIn;
    fPartListCount = query->fPartListCount;
    for (int16_t i = 0; i < fPartListCount; ++i)
        fLists[static_cast<size_t>(i)]->CopyFrom(*query->fLists[static_cast<size_t>(i)]);
    // The copy owns its select even where the source only borrows one.
    DestroySelect();
    fSelect = query->fSelect ? query->fSelect->Copy() : nullptr;
    fOwnsSelect = true;
}

NeoMark CNeoQuery::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    for (int16_t i = 0; i < fPartListCount; ++i)
        fLists[static_cast<size_t>(i)]->ResizeForFormat(oldFormat, newFormat);
    return CNeoPersist::ResizeForFormat(oldFormat, newFormat);
}

bool CNeoQuery::CanPurge(int32_t& wanted)
{
    // This does more than ask: it runs Purge on the lists, so memory may be freed and wanted
    // lowered even when the answer is false.
    for (int16_t i = 0; i < fPartListCount; ++i)
        if (!fLists[static_cast<size_t>(i)]->Purge(wanted))
            return false;
    return CNeoPersist::CanPurge(wanted);
}

bool CNeoQuery::Purge(int32_t& wanted)
{
    // The lists go first because the base Purge may release this object; nothing may touch it
    // afterwards.
    for (int16_t i = 0; i < fPartListCount; ++i)
        if (!fLists[static_cast<size_t>(i)]->Purge(wanted))
            return false;
    return CNeoPersist::Purge(wanted);
}

void CNeoQuery::SetSelect(CNeoSelect* select, bool owns)
{
    // The results no longer hold.
    for (int16_t i = static_cast<int16_t>(fPartListCount - 1); i >= 0; --i)
        fLists[static_cast<size_t>(i)]->DeleteParts();
    // Only a query in the file that swaps one select for another is filed again. RemoveObject must
    // run while the old select still exists, since the query is filed under it.
    if (fMark && select && fSelect && select != fSelect) {
        CNeoDatabase* database = GetDatabase();
        const bool notifying = fNotifying;
        fNotifying = true;
        try {
            // Filed under the old select, filed again under the new one.
            if (database)
                database->RemoveObject(this, false);
            DestroySelect();
            fSelect = select;
            fOwnsSelect = owns;
            if (database)
                database->AddObject(this, false, nullptr);
        } catch (...) {
            fNotifying = notifying;
            throw;
        }
        fNotifying = notifying;
        return;
    }
    // Setting the same select again must not reach DestroySelect, which could delete it; owns is
    // ignored in this case.
    if (select == fSelect)
        return;
    DestroySelect();
    fSelect = select;
    fOwnsSelect = owns;
}

void CNeoQuery::SetHomeDatabase(CNeoDatabase* database)
{
    CNeoDatabase* own = GetDatabase();
    // Home ID 0 stands for the query's own database, so no location is kept for it.
    if (database == nullptr || database == own) {
        fHomeLocation = NeoRef();
        if (fHomeDatabase != 0) {
            fHomeDatabase = 0;
            SetDirty(kNeoChanged);
        }
        fHomeReferenceIn = nullptr;
        return;
    }
    CNeoLocation* location = database->GetLocation();
    if (location == nullptr)
        throw CException(kNeoErrParam);
    fHomeLocation = NeoRef::Adopt(InternLocation(location, nullptr));
    // Clearing this makes HoldsHomeReference false, so the rebuild cannot take the old ID as
    // current. If the query has no open database yet, the location waits in memory until
    // AssignMark.
    fHomeReferenceIn = nullptr;
    RebuildHomeReference();
}

void CNeoQuery::RebuildHomeReference()
{
    CNeoDatabase* own = GetDatabase();
    if (own == nullptr || !own->IsOpen())
        return;
    // Nothing to do when the ID already belongs to this database, or when there is neither an ID
    // nor a location to translate.
    if (HoldsHomeReference(own) || (fHomeDatabase == 0 && !fHomeLocation))
        return;
    // A location in memory wins; otherwise the old ID is looked up in the database it came from,
    // so fHomeReferenceIn must not change before this.
    NeoRef location = fHomeLocation ? fHomeLocation : NeoRef::Adopt(HomeLocation());
    auto* container = dynamic_cast<CNeoContainerLocation*>(location.Get());
    NeoID home = 0;
    // A home with the same path as this database becomes 0. Otherwise the ID is that of the
    // location interned here: an old 7 may become 12, which dirties the query, while an unchanged
    // ID leaves it clean.
    if (container != nullptr && container->GetFilePath() != own->GetPath())
        home = NeoRef::Adopt(InternLocation(container, own))->fID;
    fHomeReferenceIn = own;
    if (home != fHomeDatabase) {
        fHomeDatabase = home;
        SetDirty(kNeoChanged);
    }
}

bool CNeoQuery::HoldsHomeReference(CNeoDatabase* database) const
{
    // Comparing pointers is not enough: the database must also still be in the ring.
    return database != nullptr && fHomeReferenceIn == database && CNeoDatabase::IsInRing(database);
}

// A non-null result carries a reference for the caller, which is why callers here wrap it in
// NeoRef::Adopt.
CNeoLocation* CNeoQuery::HomeLocation() const
{
    if (fHomeLocation) {
        fHomeLocation->Retain();
        return static_cast<CNeoLocation*>(fHomeLocation.Get());
    }
    // The ring test must come before IsOpen, so that the remembered pointer is used only while its
    // database is in the ring.
    if (fHomeDatabase == 0 || fHomeReferenceIn == nullptr || !CNeoDatabase::IsInRing(fHomeReferenceIn) ||
        !fHomeReferenceIn->IsOpen())
        return nullptr;
    CNeoDatabase* own = fHomeReferenceIn;
    CNeoPersist* found = own->FindObjectByID(CNeoLocation::kClassID, fHomeDatabase, true);
    // An object of another class under this ID is released before null is returned, or its
    // reference would leak.
    if (found != nullptr && dynamic_cast<CNeoLocation*>(found) == nullptr) {
        found->Release();
        return nullptr;
    }
    return static_cast<CNeoLocation*>(found);
}

CNeoDatabase* CNeoQuery::GetHomeDatabase() const
{
    // Tries the stored ID first, then the location in memory, and falls back to the query's own
    // database, so null comes back only when it has none.
    CNeoDatabase* own = GetDatabase();
    if (fHomeDatabase != 0 && own != nullptr && own->IsOpen() && HoldsHomeReference(own))
        if (CNeoDatabase* home = own->ResolveLocation(fHomeDatabase))
            return home;
    // A reference not stored in this file yet: the location held in memory.
    if (auto* container = dynamic_cast<CNeoContainerLocation*>(fHomeLocation.Get()))
        if (CNeoDatabase* home = container->GetCheckedDatabase())
            return home;
    return own;
}

CNeoDatabase* ENeoQueryList::GetListDatabase() const
{
    auto* query = dynamic_cast<CNeoQuery*>(GetOwner());
    // A list with its own location ID, or whose owner is not a query, resolves its database
    // itself; other lists follow the query's home.
    if (GetListLocationID() != 0 || query == nullptr)
        return ENeoPartMgr::GetListDatabase();
    CNeoDatabase* home = query->GetHomeDatabase();
    return home != nullptr ? home : ENeoPartMgr::GetListDatabase();
}
