// Selects: what a search wants of the entries of an index. Every select compares itself with one
// entry and answers the entry's order relative to its key (the relation) and whether it is wanted
// (the match). This header holds the base, the abstract typed select and the registry of select
// kinds through which stored selects are recreated.
//
// Relations: 1 the entry lies below the key, 2 equal, 4 the entry lies above the key, 0 no order
// information (the key falls between two entries).
#pragma once

#include <cstdint>

#include "Main/ObjectStore/CNeoPersist.h"

class CNeoStream;
class CNeoCollection;
class CNeoFormat;
class CNeoFreeSpaceSelect;
class CNeoAndSelect;
class CNeoIDSelect;

inline constexpr NeoTag kNeoIDTag = NeoFourCC("ID  ");

enum : int16_t {
    kNeoBetween = 0,
    kNeoBelow = 1,
    kNeoEqual = 2,
    kNeoAbove = 4,
    kNeoAnyRelation = kNeoBelow | kNeoEqual | kNeoAbove,
};

// Turns a raw relation into a match under a mask of accepted relations: 2 when the relation is
// accepted; otherwise the relation itself when the mask accepts equality (so a search still knows
// which way to go), else the direction that leads towards the accepted side.
int16_t NeoResolve(int16_t relation, int32_t mask);

// An entry of an index that keeps plain values (an ID index, an ID list, a long or unsigned long
// index) as a select compares it: its ID and, in a value index, its key. A search asks a select
// about such entries directly, without a leaf holding them: a compare through the leaf went through
// three virtual calls and the key tag's look-up, and searches compare dozens of entries each.
struct NeoEntryValues {
    NeoID id = 0;
    uint32_t key = 0;      // the key's bits, of keyType
    NeoTag keyType = 0;    // "long" or "ulng"; 0 for an entry that keeps no key
    bool objectsHoldRest = false;  // any other property is the object's own (read from it)
};

// A select's key as plain values, for a search that compares it with many stored entries of one
// kind (the end entries an inner node keeps of its children): asked once a search step instead of
// through a virtual compare per entry. Each form answers exactly as the select's own compares.
struct NeoPlainKey {
    enum Form : uint8_t {
        kNone,           // compare through the select
        kID,             // an ID select on the ID: CompareID
        kValue,          // a value select: the entry's value under `tag`, resolved under `mask`
        kValueAndID,     // a value index's key as its concatenated select compares it
        kReleasedBlock,  // the free list's placing of the released block at `value`, `length` bytes
    };
    Form form = kNone;
    bool isSigned = false;
    bool valueAny = false;  // the value (or the ID of kID) matches every entry
    bool idAny = false;
    bool orderByID = false;  // kValueAndID: equal values are ordered by the ID
    int32_t mask = 2;        // kNeoEqual
    NeoTag tag = 0;
    uint32_t value = 0;      // the value's bits (the ID for kID, the mark for kReleasedBlock)
    NeoID id = 0;
    uint32_t length = 0;
};

class CNeoSelect {
public:
    explicit CNeoSelect(NeoTag type = kNeoNullTag);
    virtual ~CNeoSelect();
    CNeoSelect(const CNeoSelect&) = delete;
    CNeoSelect& operator=(const CNeoSelect&) = delete;

    // Bytes of the stored select record.
    virtual uint32_t GetStoredSize(const CNeoFormat* format) const;
    // Reads the body of a record whose header (kind, mask, type) has been read.
    virtual void ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag);
    // Writes the whole record (header and body).
    virtual void WriteSelect(CNeoStream& stream, NeoTag tag) const;
    // Compares entry `index` of the collection `target`, or, for a negative index, the object
    // `target` itself. Sets `relation` and returns the match (2 = wanted).
    virtual int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) = 0;
    // Compares an entry given by its values, answering as Compare answers for that entry in its
    // leaf; false when the values alone cannot tell (the caller then compares the leaf's entry).
    virtual bool CompareValues(const NeoEntryValues& /*entry*/, int16_t& /*relation*/, int16_t& /*match*/)
    {
        return false;
    }
    virtual CNeoSelect* GetLeadSelect();
    virtual bool IsReversed() const { return false; }
    // Whether a leaf changes under the search (the free list merges a released block into its
    // neighbours, or takes it in, while it is placed): such a search may be answered from ends,
    // which change nothing, but must search each leaf it reaches once, and that search is final.
    virtual bool ChangesLeaves() const { return false; }
    // The select as the one that places a released block, or null: the free list asks every
    // select it is searched with, and a dynamic_cast compared type names each time.
    virtual CNeoFreeSpaceSelect* AsFreeSpaceSelect() { return nullptr; }
    // The select as an AND of terms, or null (asked at every search: a dynamic_cast cost more
    // than choosing the key it serves).
    virtual CNeoAndSelect* AsAndSelect() { return nullptr; }
    virtual CNeoIDSelect* AsIDSelect() { return nullptr; }
    // The key as plain values (see NeoPlainKey); false when only the select's compares can tell.
    virtual bool GetPlainKey(NeoPlainKey& /*key*/) const { return false; }
    // The kind code under which the record is stored ("rvrs", "AND ", a value type ...).
    virtual NeoTag GetKind() const = 0;
    // A new select of the same kind and value (stores never share selects between owners).
    virtual CNeoSelect* Copy() const = 0;

    NeoTag GetType() const { return fType; }
    void SetType(NeoTag type) { fType = type; }
    int32_t GetMask() const { return fMask; }
    void SetMask(int32_t mask) { fMask = mask; }
    bool MatchesAny() const { return fMatchAny; }
    void SetMatchAny(bool matchAny) { fMatchAny = matchAny; }
    // NeoResolve, with the usual mask (equality wanted) answered here: searches resolve every compare.
    int16_t Resolve(int16_t relation) const
    {
        if (fMask == kNeoEqual)
            return (relation & kNeoEqual) != 0 ? int16_t(kNeoEqual) : relation;
        return NeoResolve(relation, fMask);
    }

    // Reads one select record from the stream: kind, mask, type, the counted list and the body.
    // Throws CException 28787 for an unknown kind or a record nested too deeply.
    static CNeoSelect* ReadRecord(CNeoStream& stream, NeoTag tag);

protected:
    // The record header of a typed select: kind, mask, type, open list, match-any byte. Returns
    // whether the value fields are to follow (false when the select matches anything).
    bool WriteTypedHeader(CNeoStream& stream) const;
    void CopyBaseTo(CNeoSelect* other) const;

    NeoTag fType;
    int32_t fMask = kNeoEqual;
    bool fMatchAny = false;
    bool fReorder = false;

    friend class CNeoComplexSelect;
};

// Abstract base of the selects that compare one property value of an entry.
class CNeoTypeSelect : public CNeoSelect {
public:
    explicit CNeoTypeSelect(NeoTag type = kNeoNullTag) : CNeoSelect(type) {}
    uint32_t GetStoredSize(const CNeoFormat* format) const override;
    void ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag) override;
};

// The registry record of one select kind. All metaselects form one list that lives for the
// whole run; lookups walk it once.
class CNeoMetaSelect {
public:
    using Factory = CNeoSelect* (*)();
    CNeoMetaSelect(NeoTag kind, const char* name, Factory factory);
    ~CNeoMetaSelect();
    CNeoMetaSelect(const CNeoMetaSelect&) = delete;
    CNeoMetaSelect& operator=(const CNeoMetaSelect&) = delete;

    NeoTag GetKind() const { return fKind; }
    const char* GetName() const { return fName; }
    CNeoSelect* Create() const { return fFactory ? fFactory() : nullptr; }

private:
    NeoTag fKind;
    const char* fName;
    Factory fFactory;
    CNeoMetaSelect* fNext = nullptr;
    friend CNeoMetaSelect* FindMetaSelect(NeoTag kind);
};

// The metaselect registered for a kind code, or none.
CNeoMetaSelect* FindMetaSelect(NeoTag kind);

// How many leading terms of an AND select an index ordered by `tags` (ending with "null") can
// serve; reorders the terms when the select allows it and records the answer as its prefix count.
int16_t MatchLeadingTerms(CNeoSelect* select, const NeoTag* tags);
