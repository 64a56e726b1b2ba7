// The leaves that keep plain values instead of objects: the ID list and the long and unsigned
// long indexes. Entries are ordered by their key select (value, then ID); the objects are found by
// ID when asked for.
#pragma once

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoNode.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoIndexEntry.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/NeoPreparedKey.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class Entry>
class TNeoValueIndex : public CNeoNode {
public:
    static constexpr int16_t kCapacity = 32;

    TNeoValueIndex() : CNeoNode(0, true, nullptr) {}

    int32_t GetFileLength(const CNeoFormat* format) const override
    {
        return CNeoNode::GetFileLength(format) + kCapacity * Entry::GetFileLength(format);
    }
    void ReadObject(CNeoStream& stream, NeoTag tag) override
    {
        CNeoNode::ReadObject(stream, tag);
        // The file stream gives a leaf's entries in one read (a lookup in a large store reads a
        // leaf or two back); other streams are read value by value, as they may name each value.
        if (stream.GetStreamKind() == NeoFourCC("file")) {
            unsigned char bytes[kCapacity * Entry::kStoredBytes];
            stream.ReadChunk(bytes, static_cast<size_t>(fCount) * Entry::kStoredBytes);
            for (int16_t i = 0; i < fCount; ++i)
                fEntries[i].Decode(bytes + static_cast<size_t>(i) * Entry::kStoredBytes);
            return;
        }
        for (int16_t i = 0; i < fCount; ++i)
            fEntries[i].Read(stream);
    }
    void WriteObject(CNeoStream& stream, NeoTag tag) override
    {
        CNeoNode::WriteObject(stream, tag);
        // As read: a purge spills many leaves, each in one write to the file stream.
        if (stream.GetStreamKind() == NeoFourCC("file")) {
            unsigned char bytes[kCapacity * Entry::kStoredBytes];
            for (int16_t i = 0; i < fCount; ++i)
                fEntries[i].Encode(bytes + static_cast<size_t>(i) * Entry::kStoredBytes);
            stream.WriteChunk(bytes, static_cast<size_t>(fCount) * Entry::kStoredBytes);
            return;
        }
        for (int16_t i = 0; i < fCount; ++i)
            fEntries[i].Write(stream);
    }
    int32_t ReadEntry(int16_t index, CNeoStream& stream, int16_t) override
    {
        Entry entry;
        entry.Read(stream);
        InsertEntry(index, &entry, false);
        return 0;
    }
    void WriteEntry(int16_t index, CNeoStream& stream) override { fEntries[index].Write(stream); }
    void* GetEntry(int16_t index) override { return &fEntries[index]; }
    bool GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value) override
    {
        return fEntries[index].GetProperty(tag, type, value);
    }
    bool GetEntryValues(int16_t index, NeoEntryValues& values) const override
    {
        values = NeoValuesOf(fEntries[index]);
        return true;
    }
    // The object is looked up by ID; the index keeps no reference to it.
    CNeoPersist* GetEntryObject(int16_t index) override
    {
        if (index < 0 || index >= fCount)
            return nullptr;
        NeoEntryRef ref;
        ref.id = fEntries[index].id;
        return ref.FindByID();
    }
    CNeoCollection* AddObject(int16_t index, CNeoPersist* object) override
    {
        NeoNodeClassScope scope(GetClassID());
        Entry entry;
        entry.InitFrom(object);
        return InsertEntry(index, &entry, false);
    }
    void SetEntry(int16_t index, const void* source, bool fromObject) override
    {
        if (fromObject)
            fEntries[index].InitFrom(const_cast<CNeoPersist*>(static_cast<const CNeoPersist*>(source)));
        else
            fEntries[index] = *static_cast<const Entry*>(source);
    }
    bool MovePlainEntries(CNeoCollection* source, int16_t sourceIndex, int16_t targetIndex, int16_t count) override
    {
        static_assert(std::is_trivially_copyable_v<Entry>);
        auto* from = source == this ? this : dynamic_cast<TNeoValueIndex*>(source);
        if (from == nullptr)
            return false;
        std::memmove(&fEntries[targetIndex], &from->fEntries[sourceIndex], sizeof(Entry) * static_cast<size_t>(count));
        return true;
    }
    NeoID GetEntryID(int16_t index) const { return fEntries[index].id; }
    // A value index's key compared inline with its entries (see NeoPreparedKey).
    CNeoCollection* Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match) override
    {
        if constexpr (sizeof(Entry) == sizeof(uint64_t)) {
            if (select && fCount > 0 && LocateByKey(select, NeoPrepareKey(select, GetClassID()), index, relation, match))
                return this;
        }
        return CNeoCollection::Locate(select, index, relation, match);
    }
    // Locate through a key prepared for this leaf's class, as Locate answers; false when the
    // select must compare the entries.
    bool LocateByKey(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index, int16_t& relation,
                     int16_t& match)
    {
        if constexpr (sizeof(Entry) == sizeof(uint64_t)) {
            const auto bits = [this](int16_t at) {
                uint64_t entry = 0;
                std::memcpy(&entry, &fEntries[at], sizeof(Entry));
                return entry;
            };
            return NeoLocateInLeafByPrepared(*this, fCount, bits, select, prepared, index, relation, match);
        }
        return false;
    }

protected:
    // GetEnds for Leaf, the concrete class of this leaf (see NeoNodeEnds).
    template <class Leaf>
    bool FillEnds(NeoNodeEnds& ends) const
    {
        static_assert(sizeof(Entry) <= sizeof(uint64_t) && std::is_trivially_copyable_v<Entry>);
        if (fCount == 0)
            return false;
        uint64_t first = 0, last = 0;
        std::memcpy(&first, &fEntries[0], sizeof(Entry));
        std::memcpy(&last, &fEntries[fCount - 1], sizeof(Entry));
        ends = NeoNodeEnds::Of(first, last, fCount, GetClassID(), &LocateInEnds<Leaf>);
        return true;
    }

    // Answers as CNeoCollection::Locate answers in this leaf up to its search between the ends:
    // the select compares a leaf of the same class holding the two ends.
    template <class Leaf>
    static bool LocateInEnds(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                             int16_t& match)
    {
        Entry first, last;
        std::memcpy(static_cast<void*>(&first), &ends.first, sizeof(Entry));
        std::memcpy(static_cast<void*>(&last), &ends.last, sizeof(Entry));
        const int answered = NeoLocateBetweenEndValues(NeoValuesOf(first), NeoValuesOf(last), ends.count, select,
                                                       index, relation, match);
        if (answered >= 0) {
#ifndef NDEBUG
            int16_t checkIndex = 0, checkRelation = relation, checkMatch = match;
            const bool checked = LocateInProbe<Leaf>(ends, select, checkIndex, checkRelation, checkMatch);
            assert(checked == (answered == 1) && checkIndex == index && checkRelation == relation &&
                   checkMatch == match);
#endif
            return answered == 1;
        }
        return LocateInProbe<Leaf>(ends, select, index, relation, match);
    }

    // The answer through a leaf of class Leaf holding the two ends, for selects that compare only
    // what a leaf's entries give.
    template <class Leaf>
    static bool LocateInProbe(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                              int16_t& match)
    {
        NeoEndsProbe<Leaf> probe;
        TNeoValueIndex& held = probe.Get();
        held.fCount = 2;
        std::memcpy(static_cast<void*>(&held.fEntries[0]), &ends.first, sizeof(Entry));
        std::memcpy(static_cast<void*>(&held.fEntries[1]), &ends.last, sizeof(Entry));
        return NeoLocateBetweenEnds(probe.Get(), ends.count, select, index, relation, match);
    }

    Entry fEntries[kCapacity] = {};
};

// The entry of an ID list: an ID alone, stored as a 32-bit long.
struct NeoIDEntry {
    NeoID id = 0;

    bool GetProperty(NeoTag tag, NeoTag type, void* value) const
    {
        NeoEntryRef ref;
        ref.id = id;
        return ref.GetProperty(tag, type, value);
    }
    static int32_t GetFileLength(const CNeoFormat* format) { return format ? format->fIDWidth : 4; }
    void InitFrom(CNeoPersist* object) { id = object->fID; }
    void Read(CNeoStream& stream) { id = stream.ReadLong(); }
    static constexpr size_t kStoredBytes = 4;
    void Decode(const unsigned char* bytes) { id = static_cast<NeoID>(LoadBigEndian32(bytes)); }
    void Encode(unsigned char* bytes) const { StoreBigEndian32(bytes, static_cast<uint32_t>(id)); }
    void Write(CNeoStream& stream) const { stream.WriteLong(id); }
};

// The entries of the value leaves as a select compares them (see NeoEntryValues).
inline NeoEntryValues NeoValuesOf(const NeoIDEntry& entry)
{
    NeoEntryValues values;
    values.id = entry.id;
    return values;
}

template <class Value>
NeoEntryValues NeoValuesOf(const TNeoValueEntry<Value>& entry)
{
    static_assert(sizeof(Value) == sizeof(uint32_t));
    NeoEntryValues values;
    values.id = entry.id;
    std::memcpy(&values.key, &entry.key, sizeof values.key);
    values.keyType = std::is_signed_v<Value> ? kNeoLongType : kNeoULongType;
    return values;
}

// The key callback of the value indexes: "ngky" makes the (value, ID) select of an object under
// the current key tag, none when the object has no such value; "ncsp" answers how many leading
// terms of a select the index serves.
template <class ValueSelect, class Value>
void* NeoValueKeyFactory(NeoTag request, void* subject, NeoTag valueType)
{
    const NeoTag key = CNeoDatabase::GetCurrentKeyTag();
    if (request == NeoFourCC("ngky")) {
        auto* object = static_cast<CNeoPersist*>(subject);
        Value value = 0;
        if (!object || !object->GetProperty(key, valueType, &value))
            return nullptr;
        return static_cast<CNeoSelect*>(new TNeoConcatSelect<ValueSelect, Value>(key, value, object->fID));
    }
    if (request == NeoFourCC("ncsp")) {
        auto* select = static_cast<CNeoSelect*>(subject);
        if (!select || select->GetType() == key)
            return reinterpret_cast<void*>(intptr_t{1});
        const NeoTag keys[] = {key, kNeoIDTag, kNeoNullTag};
        return reinterpret_cast<void*>(static_cast<intptr_t>(MatchLeadingTerms(select, keys)));
    }
    return nullptr;
}
