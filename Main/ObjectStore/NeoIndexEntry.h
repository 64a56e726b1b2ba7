// The entries of the object index leaves: NeoEntryRef (an ID index entry: ID, the object once
// loaded, and its mark) and the value entries of the long and unsigned long indexes (ID and key).
//
// Stored forms: NeoEntryRef is the mark (in the format's mark width; left out by streams that
// omit marks) then the ID; a value entry is the ID then the key; all big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Main/ObjectStore/CNeoPersist.h"
#include "Platform/Endian.h"

class CNeoStream;

struct NeoEntryRef {
    NeoID id = 0;
    CNeoPersist* object = nullptr; // one counted reference while loaded
    NeoMark mark = 0;

    // The object with this entry's ID of the current object class in the index database (not
    // loaded by this entry, and not retained), or none.
    CNeoPersist* FindByID() const;
    // Only "ID  ": the ID as "long" or "ulng", converted for other types.
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const;
    static int32_t GetFileLength(const CNeoFormat* format);
    // Takes the object's ID, the object (no reference taken) and its mark when it lives in the
    // current database.
    void InitFrom(CNeoPersist* object);
    // Loads the object from its mark (as the current object class), or finds it by ID when the
    // entry has no mark; throws CException -43 when it is not there.
    CNeoPersist* Load(CNeoPersist* parent);
    bool Unload();
    bool Commit(CNeoPersist* parent, CNeoStream& stream, bool force, bool relocate, bool deep);
    void Read(CNeoStream& stream);
    void Write(CNeoStream& stream);
    void AssignMark();
    void DeleteFromFile(CNeoPersist* parent);
    // Drops the resident object when it can go; false (and the object kept) when it cannot.
    bool Purge(int32_t& wanted);
    bool ResizeForFormat(CNeoPersist* parent, const CNeoFormat* oldFormat, const CNeoFormat* newFormat);
};

// An entry of a value index: the object's ID and its value for the index's key tag.
template <class Value>
struct TNeoValueEntry {
    NeoID id = 0;
    Value key = 0;

    // The current key tag gives the key, "ID  " the ID; each in the value's own type or converted.
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const;
    static int32_t GetFileLength(const CNeoFormat* format);
    // The object's ID and its value for the current key tag (0 when it has none).
    void InitFrom(CNeoPersist* object);
    void Read(CNeoStream& stream);
    void Write(CNeoStream& stream) const;
    // The stored form as Read reads it, from bytes already read.
    static constexpr size_t kStoredBytes = 8;
    void Decode(const unsigned char* bytes)
    {
        id = static_cast<NeoID>(LoadBigEndian32(bytes));
        key = static_cast<Value>(LoadBigEndian32(bytes + 4));
    }
    // The stored form as Write writes it.
    void Encode(unsigned char* bytes) const
    {
        StoreBigEndian32(bytes, static_cast<uint32_t>(id));
        StoreBigEndian32(bytes + 4, static_cast<uint32_t>(key));
    }
};

using NeoLongEntry = TNeoValueEntry<int32_t>;
using NeoULongEntry = TNeoValueEntry<uint32_t>;
