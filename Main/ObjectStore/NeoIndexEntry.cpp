// Index entries: loading, writing and dropping the objects an ID index holds, and the value
// entries of the long and unsigned long indexes.
#include "Main/ObjectStore/NeoIndexEntry.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <type_traits>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

constexpr NeoTag kIndexLongType = NeoFourCC("long");
constexpr NeoTag kIndexULongType = NeoFourCC("ulng");

// The entries whose objects are being looked up by ID right now. An entry without a mark is found
// through the index database, which may be the very index that holds the entry: then the lookup
// finds the entry again, which must end in an error, not in recursion. The entry's own lookup
// learns of it (selfHit) and goes on to the files its database records locations of.
struct LookupInProgress {
    const NeoEntryRef* entry;
    bool selfHit;
};

std::vector<LookupInProgress>& LookupsInProgress()
{
    static std::vector<LookupInProgress> entries;
    return entries;
}

class LookupGuard {
public:
    explicit LookupGuard(const NeoEntryRef* entry)
    {
        auto& entries = LookupsInProgress();
        for (LookupInProgress& lookup : entries) {
            if (lookup.entry == entry) {
                lookup.selfHit = true;
                throw CException(kNeoErrNotFound, entry->id);
            }
        }
        if (entries.size() >= 16)
            throw CException(kNeoErrNotFound, entry->id);
        entries.push_back({entry, false});
    }
    ~LookupGuard() { LookupsInProgress().pop_back(); }
    LookupGuard(const LookupGuard&) = delete;
    LookupGuard& operator=(const LookupGuard&) = delete;
    bool FoundItself() const { return LookupsInProgress().back().selfHit; }
};

template <class Value>
constexpr NeoTag TypeOf();
template <>
constexpr NeoTag TypeOf<int32_t>() { return kIndexLongType; }
template <>
constexpr NeoTag TypeOf<uint32_t>() { return kIndexULongType; }

bool GetID(NeoID id, NeoTag type, void* value)
{
    if (type == kIndexLongType || type == kIndexULongType)
        std::memcpy(value, &id, sizeof id);
    else
        NeoConvertValue(&id, kIndexLongType, value, type);
    return true;
}

} // namespace

CNeoPersist* NeoEntryRef::FindByID() const
{
    // The class index search itself (what the database's find operation runs), in the index
    // database, with the class and key values of the search in progress kept for afterwards.
    CNeoDatabase* database = CNeoDatabase::GetIndexDatabase();
    if (!database)
        database = CNeoDatabase::GetCurrent();
    if (!database)
        return nullptr;
    NeoDatabaseScope scope(database);
    CNeoClass::WalkFrame frame;
    NeoObjectClassScope objectClass(CNeoDatabase::GetCurrentObjectClass());
    NeoNodeClassScope nodeClass(CNeoDatabase::GetCurrentNodeClass());
    NeoKeyTagScope keyTag(CNeoDatabase::GetCurrentKeyTag());
    CNeoIDSelect select(id);
    auto* found = reinterpret_cast<CNeoPersist*>(CNeoClass::FindObjects(
        CNeoDatabase::GetCurrentObjectClass(), &select, true, nullptr, nullptr, nullptr, -1));
    if (found)
        found->Release();
    return found;
}

bool NeoEntryRef::GetProperty(NeoTag tag, NeoTag type, void* value) const
{
    return tag == kNeoIDTag && GetID(id, type, value);
}

int32_t NeoEntryRef::GetFileLength(const CNeoFormat* format)
{
    return format ? format->fIDWidth + format->fMarkWidth : 8;
}

void NeoEntryRef::InitFrom(CNeoPersist* from)
{
    id = from->fID;
    object = from;
    mark = from->GetDatabase() == CNeoDatabase::GetCurrent() ? from->fMark : 0;
}

CNeoPersist* NeoEntryRef::Load(CNeoPersist* parent)
{
    if (object)
        return object;
    if (mark) {
        CNeoMetaClass* meta = GetMetaClass(CNeoDatabase::GetCurrentObjectClass());
        if (!meta || !meta->GetCreator())
            throw CException(kNeoErrNotDatabase, id);
        CNeoPersist* loaded = meta->GetCreator()();
        if (loaded->AsCollection()) {
            // Index nodes are never objects of a class: only a damaged class entry names one.
            loaded->Release();
            throw CException(kNeoErrNotDatabase, id);
        }
        loaded->fMark = mark;
        loaded->fParent = parent;
        loaded->fID = id;
        try {
            loaded->ReadObject(NeoDatabaseStream(CNeoDatabase::GetCurrent()), NeoFourCC("obj "));
        } catch (...) {
            loaded->fParent = nullptr;
            loaded->Release();
            throw;
        }
        object = loaded;
        return object;
    }
    CNeoPersist* found = nullptr;
    {
        LookupGuard guard(this);
        try {
            found = FindByID();
        } catch (const CException& error) {
            if (error.code != kNeoErrNotFound || !guard.FoundItself())
                throw;
        }
        // Not in the index database, or only as this very entry: an object another file keeps,
        // added here by AddObjectFromDatabase, which recorded a location of that file.
        if (found == nullptr) {
            CNeoDatabase* holder = CNeoDatabase::GetIndexDatabase();
            if (holder == nullptr)
                holder = CNeoDatabase::GetCurrent();
            if (holder != nullptr) {
                NeoObjectClassScope objectClass(CNeoDatabase::GetCurrentObjectClass());
                NeoNodeClassScope nodeClass(CNeoDatabase::GetCurrentNodeClass());
                NeoKeyTagScope keyTag(CNeoDatabase::GetCurrentKeyTag());
                CNeoClass::WalkFrame frame;
                found = holder->FindInLinkedFiles(CNeoDatabase::GetCurrentObjectClass(), id);
                if (found)
                    found->Release();
            }
        }
    }
    if (!found)
        throw CException(kNeoErrNotFound, id);
    found->Retain();
    object = found;
    return object;
}

bool NeoEntryRef::Unload()
{
    if (CNeoPersist* resident = object) {
        object = nullptr;
        if (mark)
            resident->fParent = nullptr;
        resident->Release();
    }
    return true;
}

bool NeoEntryRef::Commit(CNeoPersist* parent, CNeoStream& stream, bool force, bool relocate, bool deep)
{
    if (!deep || !mark)
        return false;
    if (!object && !force)
        return false;
    NeoRef hold(Load(parent));
    if (!object->Commit(stream, force, relocate, deep))
        return false;
    mark = object->fMark;
    parent->SetDirty(kNeoChanged);
    return true;
}

void NeoEntryRef::Read(CNeoStream& stream)
{
    mark = stream.OmitsMarks() ? 0 : stream.ReadMark();
    id = stream.ReadLong();
    object = nullptr;
}

void NeoEntryRef::Write(CNeoStream& stream)
{
    if (stream.IsContainer())
        stream.WriteMark(mark);
    if (object && !mark)
        id = object->fID;
    stream.WriteLong(id);
}

void NeoEntryRef::AssignMark()
{
    if (object && !object->fMark) {
        NeoRef hold(object);
        object->AssignMark();
        mark = object->fMark;
    }
}

void NeoEntryRef::DeleteFromFile(CNeoPersist* parent)
{
    if (!mark)
        return;
    Load(parent)->DeleteFromFile();
    mark = 0;
}

bool NeoEntryRef::Purge(int32_t& wanted)
{
    CNeoPersist* resident = object;
    if (!resident)
        return true;
    if (mark) {
        // A close lets go of a clean object that nothing else holds without asking it: it would
        // only empty what its destructor frees anyway.
        if (resident->fRefCnt == 1 && !resident->IsDirty() && !resident->IsBusy() &&
            NeoGetPurgeState().level >= kNeoPurgeClosing) {
            resident->fParent = nullptr;
            resident->Release();
            object = nullptr;
            return true;
        }
        // A changed object is written out first when its database allows it; otherwise it stays.
        (void)resident->SpillForPurge();
        if (!resident->CanPurge(wanted))
            return false;
        CNeoPersist* parent = resident->fParent;
        resident->fParent = nullptr;
        // A changed object stays: forgetting it would lose its changes when the entry loads the
        // stored version again.
        if (!resident->Purge(wanted)) {
            resident->fParent = parent;
            return false;
        }
    } else {
        resident->Release();
    }
    object = nullptr;
    return true;
}

bool NeoEntryRef::ResizeForFormat(CNeoPersist* parent, const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    if (!mark)
        return false;
    NeoMark moved = Load(parent)->ResizeForFormat(oldFormat, newFormat);
    if (!moved)
        return false;
    mark = moved;
    return true;
}

template <class Value>
bool TNeoValueEntry<Value>::GetProperty(NeoTag tag, NeoTag type, void* value) const
{
    if (tag == CNeoDatabase::GetCurrentKeyTag() && tag != kNeoIDTag) {
        if (type == TypeOf<Value>())
            std::memcpy(value, &key, sizeof key);
        else
            NeoConvertValue(&key, TypeOf<Value>(), value, type);
        return true;
    }
    return tag == kNeoIDTag && GetID(id, type, value);
}

template <class Value>
int32_t TNeoValueEntry<Value>::GetFileLength(const CNeoFormat* format)
{
    return (format ? format->fIDWidth : 4) + 4;
}

template <class Value>
void TNeoValueEntry<Value>::InitFrom(CNeoPersist* object)
{
    id = object->fID;
    Value value = 0;
    if (!object->GetProperty(CNeoDatabase::GetCurrentKeyTag(), TypeOf<Value>(), &value))
        value = 0;
    key = value;
}

template <class Value>
void TNeoValueEntry<Value>::Read(CNeoStream& stream)
{
    id = stream.ReadLong();
    if constexpr (std::is_same_v<Value, int32_t>)
        key = stream.ReadLong();
    else
        key = stream.ReadUnsignedLong();
}

template <class Value>
void TNeoValueEntry<Value>::Write(CNeoStream& stream) const
{
    stream.WriteLong(id);
    if constexpr (std::is_same_v<Value, int32_t>)
        stream.WriteLong(key);
    else
        stream.WriteUnsignedLong(key);
}

template struct TNeoValueEntry<int32_t>;
template struct TNeoValueEntry<uint32_t>;
