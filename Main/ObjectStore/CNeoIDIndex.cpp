// The ID index: entries that load, write, purge and drop the objects of one class.
#include "Main/ObjectStore/CNeoIDIndex.h"

#include <cassert>
#include <cstring>
#include <type_traits>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoIDList.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoPreparedKey.h"
#include "Main/ObjectStore/NeoRef.h"
#include "Platform/Endian.h"

namespace {

// Holds up to 32 entries of ID, mark and object pointer in one leaf, and moves them between
// memory, the file and exchange streams. The file form has just mark and ID, so ReadObject leaves
// each object pointer null and GetEntryObject loads the object when it is asked for. Commit,
// Purge, Revert and DeleteFromFile deal with the entries first and with the leaf itself last.
// Searches enter through Locate, which tries a prepared key before the general comparison, while
// LocateInEnds tries to answer from the two end IDs alone.
constexpr NeoTag kAllTag = NeoFourCC(" all");

CNeoPersist* MakeIDIndex()
{
    return new CNeoIDIndex;
}

} // namespace

void NeoRegisterIDIndex()
{
    new CNeoMetaClass(kNeoIDIndexClassID, 0, "CNeoIDIndex", &MakeIDIndex, &NeoIDKeyFactory, kNeoNullTag);
}


CNeoIDIndex::CNeoIDIndex() : CNeoNode(0, true, nullptr) {}

CNeoIDIndex::~CNeoIDIndex()
{
    // Both pointers are cut before Release, so nothing that runs during the release can reach this
    // dying leaf through the object, or the object through the leaf.
    for (int16_t i = 0; i < fCount; ++i) {
        if (CNeoPersist* object = fEntries[i].object) {
            fEntries[i].object = nullptr;
            object->fParent = nullptr;
            object->Release();
        }
    }
}

int32_t CNeoIDIndex::GetFileLength(const CNeoFormat* format) const
{
    // Counts the full capacity and not fCount, so the leaf's length in a given format does not
    // change as entries come and go.
    return CNeoNode::GetFileLength(format) + kCapacity * NeoEntryRef::GetFileLength(format);
}

bool CNeoIDIndex::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    if (IsBusy())
        return false;
    bool result = false;
    // A deep commit writes the objects before the leaf, so whatever their commit changes in the
    // entries is in place when the leaf itself is committed. The result is true if either an entry
    // or the leaf reports true.
    if (deep)
        for (int16_t i = 0; i < fCount; ++i)
            if (fEntries[i].Commit(this, stream, force, relocate, deep))
                result = true;
    if (CNeoPersist::Commit(stream, force, relocate, deep))
        result = true;
    return result;
}

namespace {

// The stored width of an entry's mark in the file stream's format: the low four bytes, then
// zeros to the format's width.
size_t StoredMarkBytes(const CNeoFormat* format)
{
    return format != nullptr && format->fMarkWidth > 4 ? 8 : 4;
}

} // namespace

void CNeoIDIndex::ReadObject(CNeoStream& stream, NeoTag tag)
{
    // The base part comes first because the size of the entry block below depends on fCount.
    CNeoNode::ReadObject(stream, tag);
    // The file stream gives a leaf's entries in one read, as NeoEntryRef::Read reads them.
    if (stream.GetStreamKind() == NeoFourCC("file")) {
        const size_t markBytes = StoredMarkBytes(stream.GetReadFormat()), entryBytes = markBytes + 4;
        // 12 bytes is the widest entry: an 8-byte mark and a 4-byte ID. Three entries take 24
        // bytes with narrow marks and 36 with wide ones.
        unsigned char bytes[kCapacity * 12];
        stream.ReadChunk(bytes, static_cast<size_t>(fCount) * entryBytes);
        for (int16_t i = 0; i < fCount; ++i) {
            const unsigned char* at = bytes + static_cast<size_t>(i) * entryBytes;
            fEntries[i].mark = LoadBigEndian32(at);
            // In the wide format entry 2 starts at byte 24: its mark is taken from bytes 24 to 27,
            // bytes 28 to 31 are skipped, and its ID is at 32 to 35.
            fEntries[i].id = static_cast<NeoID>(LoadBigEndian32(at + markBytes));
            fEntries[i].object = nullptr;
        }
        return;
    }
    for (int16_t i = 0; i < fCount; ++i)
        fEntries[i].Read(stream);
}

void CNeoIDIndex::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoNode::WriteObject(stream, tag);
    // As read: a purge spills many leaves, each in one write to the file stream.
    if (stream.GetStreamKind() == NeoFourCC("file")) {
        const size_t markBytes = StoredMarkBytes(stream.GetWriteFormat()), entryBytes = markBytes + 4;
        // Zeroed because in the wide format the loop stores just the low half of each mark; the
        // other four bytes go to the file as they stand here.
        unsigned char bytes[kCapacity * 12] = {};
        for (int16_t i = 0; i < fCount; ++i) {
            NeoEntryRef& entry = fEntries[i];
            // An entry without a mark takes the ID its object has at this moment, so an ID given
            // after the insertion still reaches the file.
            if (entry.object && !entry.mark)
                entry.id = entry.object->fID;
            unsigned char* at = bytes + static_cast<size_t>(i) * entryBytes;
            StoreBigEndian32(at, entry.mark);
            StoreBigEndian32(at + markBytes, static_cast<uint32_t>(entry.id));
        }
        stream.WriteChunk(bytes, static_cast<size_t>(fCount) * entryBytes);
        return;
    }
    for (int16_t i = 0; i < fCount; ++i)
        fEntries[i].Write(stream);
}

// Forgets the object without calling Release, so the counted reference of the entry is left for
// the caller to settle. The parent is cleared when leaf and entry both have a mark or both lack
// one. An index out of range is ignored.
void CNeoIDIndex::ReleaseEntry(int32_t index)
{
    if (index < 0 || index >= fCount)
        return;
    NeoEntryRef& entry = fEntries[index];
    if (entry.object && (entry.mark != 0) == (fMark != 0))
        entry.object->fParent = nullptr;
    entry.object = nullptr;
}

void CNeoIDIndex::AssignMark()
{
    CNeoCollection::AssignMark();
    for (int16_t i = 0; i < fCount; ++i)
        fEntries[i].AssignMark();
}

void CNeoIDIndex::DeleteFromFile()
{
    for (int16_t i = 0; i < fCount; ++i)
        fEntries[i].DeleteFromFile(this);
    CNeoPersist::DeleteFromFile();
}

bool CNeoIDIndex::Revert()
{
    // Loaded objects are let go before the leaf reverts, since ReadObject sets the object pointers
    // to null without releasing them.
    for (int16_t i = 0; i < fCount; ++i)
        fEntries[i].Unload();
    return CNeoPersist::Revert();
}

NeoMark CNeoIDIndex::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    bool changed = false;
    for (int16_t i = 0; i < fCount; ++i)
        if (fEntries[i].ResizeForFormat(this, oldFormat, newFormat))
            changed = true;
    // A resized entry differs from its stored form, so the leaf has to be written again.
    if (changed)
        SetDirty(kNeoChanged);
    return CNeoPersist::ResizeForFormat(oldFormat, newFormat);
}

bool CNeoIDIndex::Purge(int32_t& wanted)
{
    if (IsBusy())
        return false;
    // A leaf that others still hold is purged at level 3 instead of the closing level. The nested
    // call gets past this test because the level is then below kNeoPurgeClosing.
    if (fRefCnt > 1 && NeoGetPurgeState().level >= kNeoPurgeClosing) {
        NeoPurgeLevelScope held(3);
        return Purge(wanted);
    }
    const int16_t count = fCount;
    bool allPurged = true;
    // Goes round the entries from where the last purge stopped, so that repeated small requests do
    // not always hit the first ones. With 4 entries and the cursor at 2 the order is 2, 3, 0, 1. A
    // cursor left beyond a shrunken count restarts at 0.
    int16_t i = fCursor < count ? fCursor : 0;
    for (int16_t visited = 0; visited < count; ++visited, i = static_cast<int16_t>(i + 1 == count ? 0 : i + 1)) {
        if (!fEntries[i].Purge(wanted))
            allPurged = false;
        // The request is met: the cursor stays on this entry and the leaf itself is kept.
        if (wanted == 0) {
            fCursor = static_cast<uint8_t>(i);
            return false;
        }
    }
    fCursor = static_cast<uint8_t>(i);
    // The leaf may go only after every entry reported itself purged, and from level 2 up.
    return allPurged && NeoGetPurgeState().level >= 2 && CNeoPersist::Purge(wanted);
}

int32_t CNeoIDIndex::ReadEntry(int16_t index, CNeoStream& stream, int16_t mode)
{
    NeoEntryRef entry;
    entry.Read(stream);
    NeoRef object;
    // An ID of 0 marks an entry with no class ID or object behind it; WriteEntry uses the same
    // test, and the two must agree or the stream gets out of step.
    if (entry.id != 0) {
        // The object itself follows its entry in an exchange stream.
        const NeoClassID classID = stream.ReadLong();
        CNeoMetaClass* meta = GetMetaClass(classID);
        if (!meta || !meta->GetCreator())
            throw CException(28532, classID);
        // The reference owns the new object from here on, so an exception while reading its
        // contents releases it.
        object = NeoRef::Adopt(meta->GetCreator()());
        object->ReadObject(stream, kAllTag);
        object->SetPlacement(2);
    }

    if (mode == 2 && index < fCount) {
        // Replace: the object stored at the entry leaves the file and its reference goes with it.
        NeoEntryRef& old = fEntries[index];
        // Loads the old object if needed, because it must be in memory to delete itself from the
        // file. It is deleted while still attached, then detached, then released.
        if (CNeoPersist* replaced = GetEntryObject(index)) {
            replaced->DeleteFromFile();
            old.object = nullptr;
            replaced->fParent = nullptr;
            replaced->Release();
        }
        if (object)
            object->AssignMark();
        old.id = entry.id;
        old.object = object.Detach();
        // The entry records where the new object lives (the old store kept the mark read).
        old.mark = old.object ? old.object->fMark : entry.mark;
        // Comes after both the object and the mark are set, as AdoptEntry tests the two.
        AdoptEntry(index);
        SetDirty(kNeoChanged);
        return 0;
    }

    if (index > 0 && index < fCount) {
        // Removes entries from the index on while their ID is not above the new one. With IDs 10,
        // 20, 30, 40, reading ID 30 at index 1 removes 20 and 30 and leaves 10, 30, 40. The index
        // stays put because each removal brings the next entry into its place.
        while (index < fCount && fEntries[index].id <= entry.id) {
            // The replaced entry's object goes with its reference (the old store kept both).
            NeoRef replaced(fEntries[index].object);
            // Noted before RemoveAt, after which this slot belongs to the next entry. The local
            // reference keeps the object alive until the entry's own reference is given back
            // below.
            const bool held = fEntries[index].object != nullptr;
            RemoveAt(index);
            if (held) {
                if (replaced->fMark && !replaced->fParent)
                    replaced->DeleteFromFile();
                replaced->Release();
            }
        }
    }
    if (object) {
        object->AssignMark();
        entry.mark = object->fMark;
    }
    // The entry takes over the reference, so no Retain is needed.
    entry.object = object.Detach();
    InsertEntry(index, &entry, false);
    return 0;
}

void CNeoIDIndex::WriteEntry(int16_t index, CNeoStream& stream)
{
    NeoEntryRef& entry = fEntries[index];
    entry.Write(stream);
    if (entry.id != 0) {
        CNeoPersist* object = GetEntryObject(index);
        stream.WriteLong(object->GetClassID());
        object->WriteObject(stream, kAllTag);
    }
}

int16_t CNeoIDIndex::IndexOf(const CNeoPersist* object) const
{
    // Compares pointers, so an object whose entry is not loaded is not found, even if its ID is
    // here.
    for (int16_t i = 0; i < fCount; ++i)
        if (fEntries[i].object == object)
            return i;
    return -1;
}

bool CNeoIDIndex::GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value)
{
    if (fEntries[index].GetProperty(tag, type, value))
        return true;
    return CNeoCollection::GetEntryValue(index, tag, type, value);
}

bool CNeoIDIndex::GetEntryValues(int16_t index, NeoEntryValues& values) const
{
    values = NeoEntryValues{};
    values.id = fEntries[index].id;
    values.objectsHoldRest = true;
    return true;
}

bool CNeoIDIndex::GetEnds(NeoNodeEnds& ends) const
{
    if (fCount == 0)
        return false;
    // The IDs pass through uint32_t here and again in LocateInEnds, so the same 32 bits come back
    // without sign extension.
    ends = NeoNodeEnds::Of(static_cast<uint32_t>(fEntries[0].id), static_cast<uint32_t>(fEntries[fCount - 1].id),
                           fCount, kNeoIDIndexClassID, &LocateInEnds);
    return true;
}

bool CNeoIDIndex::LocateInEnds(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                               int16_t& match)
{
    // Another select may compare what only the objects hold, which the probe's entries cannot load.
    if (select->GetKind() != kNeoIDTag)
        return false;
    const NeoID firstID = static_cast<NeoID>(static_cast<uint32_t>(ends.first));
    const NeoID lastID = static_cast<NeoID>(static_cast<uint32_t>(ends.last));
    // An ID select on the ID tag compares an ID as its CompareValues would, here without a call.
    CNeoIDSelect* byID = select->AsIDSelect();
    if (byID && byID->GetType() == kNeoIDTag) {
#ifndef NDEBUG
        // The probe leaf's answer, which this must equal.
        NeoEndsProbe<CNeoIDIndex> checked;
        CNeoIDIndex& check = checked.Get();
        check.fCount = 2;
        check.fEntries[0].id = firstID;
        check.fEntries[1].id = lastID;
        // The check starts from the caller's relation and match, copied before the real lookup can
        // change them.
        int16_t checkIndex = 0, checkRelation = relation, checkMatch = match;
        const bool inEnds = NeoLocateBetweenEnds(check, ends.count, select, checkIndex, checkRelation, checkMatch);
        const auto same = [&](bool answered) {
            return answered == inEnds && (!answered || (checkIndex == index && checkRelation == relation &&
                                                        checkMatch == match));
        };
#else
        const auto same = [](bool) { return true; };
#endif
        const auto byIDs = [&](int16_t end, int16_t& endRelation, int16_t& endMatch) {
            endRelation = endMatch = byID->CompareID(end == 0 ? firstID : lastID);
            return true;
        };
        // Any result but 1 means the ends do not settle the search, and the caller gets false.
        const bool answered = NeoLocateBetweenEndsBy(ends.count, byIDs, index, relation, match) == 1;
        assert(same(answered));
        (void)same;
        return answered;
    }
    NeoEntryValues first, last;
    first.id = firstID;
    last.id = lastID;
    first.objectsHoldRest = last.objectsHoldRest = true;
    const int answered = NeoLocateBetweenEndValues(first, last, ends.count, select, index, relation, match);
    // A negative result means the two IDs were not enough for the select to compare; then the
    // probe below is asked. Zero is a final false.
    if (answered >= 0)
        return answered == 1;
    NeoEndsProbe<CNeoIDIndex> held;
    CNeoIDIndex& probe = held.Get();
    // The probe has two entries, the ends, while the real number of entries is passed separately
    // as ends.count.
    probe.fCount = 2;
    probe.fEntries[0].id = static_cast<NeoID>(static_cast<uint32_t>(ends.first));
    probe.fEntries[1].id = static_cast<NeoID>(static_cast<uint32_t>(ends.last));
    return NeoLocateBetweenEnds(probe, ends.count, select, index, relation, match);
}

CNeoCollection* CNeoIDIndex::Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match)
{
    // Without a select, in an empty leaf, or when the key cannot decide, the general search of the
    // base class answers.
    if (select && fCount > 0 && LocateByKey(select, NeoPrepareKey(select, GetClassID()), index, relation, match))
        return this;
    return CNeoCollection::Locate(select, index, relation, match);
}

bool CNeoIDIndex::LocateByKey(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index, int16_t& relation,
                              int16_t& match)
{
    const auto bits = [this](int16_t at) { return uint64_t(static_cast<uint32_t>(fEntries[at].id)); };
    return NeoLocateInLeafByPrepared(*this, fCount, bits, select, prepared, index, relation, match);
}

CNeoPersist* CNeoIDIndex::GetEntryObject(int16_t index)
{
    if (index < 0 || index >= fCount)
        return nullptr;
    // Loading the object may purge; the entry it goes into must outlive it.
    NeoBusyGuard busy(this);
    return fEntries[index].Load(this);
}

CNeoCollection* CNeoIDIndex::AddObject(int16_t index, CNeoPersist* object)
{
    NeoNodeClassScope scope(kNeoIDIndexClassID);
    // This is the reference the entry will hold. In a marked leaf, an unmarked object then gets
    // its parent before its mark, and InitFrom runs last so that it sees the object as marked.
    object->Retain();
    if (fMark && !object->fMark) {
        object->fParent = this;
        object->AssignMark();
    }
    NeoEntryRef entry;
    entry.InitFrom(object);
    return InsertEntry(index, &entry, false);
}

void CNeoIDIndex::AdoptEntry(int16_t index)
{
    NeoEntryRef& entry = fEntries[index];
    if (entry.object && entry.mark)
        entry.object->fParent = this;
}

bool CNeoIDIndex::MovePlainEntries(CNeoCollection* source, int16_t sourceIndex, int16_t targetIndex, int16_t count)
{
    static_assert(std::is_trivially_copyable_v<NeoEntryRef>);
    auto* from = source == this ? this : dynamic_cast<CNeoIDIndex*>(source);
    if (from == nullptr)
        return false;
    // The ranges may overlap within one leaf: removing entry 3 of 10 moves 6 entries from index 4
    // to 3. The references travel with the bytes and no count changes, so the source slots must
    // not be released afterwards. Adoption then points the marked objects at this leaf.
    std::memmove(&fEntries[targetIndex], &from->fEntries[sourceIndex], sizeof(NeoEntryRef) * static_cast<size_t>(count));
    for (int16_t f = targetIndex; f < targetIndex + count; ++f)
        CNeoIDIndex::AdoptEntry(f);
    return true;
}

void CNeoIDIndex::SetEntry(int16_t index, const void* source, bool fromObject)
{
    // From an object the slot gets a new copy of it; from an entry it gets the same pointer, with
    // no Retain, so the reference passes over.
    if (fromObject)
        SetEntryFromObject(index, const_cast<CNeoPersist*>(static_cast<const CNeoPersist*>(source)));
    else
        fEntries[index] = *static_cast<const NeoEntryRef*>(source);
}

void CNeoIDIndex::SetEntryFromObject(int16_t index, CNeoPersist* object)
{
    CNeoMetaClass* meta = GetMetaClass(object->GetClassID());
    if (!meta || !meta->GetCreator())
        throw CException(kNeoErrParam, object->GetClassID());
    CNeoPersist* copy = meta->GetCreator()();
    try {
        copy->CopyFrom(object);
        // The parent is set before the mark is assigned, as in AddObject. If anything throws, the
        // copy is detached and released and the slot keeps its old contents.
        if (fMark) {
            copy->fParent = this;
            copy->AssignMark();
        }
    } catch (...) {
        copy->fParent = nullptr;
        copy->Release();
        throw;
    }
    fEntries[index].InitFrom(copy);
}
