// CNeoPersist: the base of every object the store keeps in a database file. It gives the object
// an ID, a place in the file (its mark), a version, a flags word, a parent and a reference count,
// and defines its life: placed (AssignMark), changed (SetDirty), written (Commit), moved,
// removed (DeleteFromFile), reverted and purged from memory.
//
// Dirty levels: 0 clean -> AssignMark -> 1 placed, never written -> SetDirty(2) -> 2 changed
// -> Commit -> 0; DeleteFromFile -> 3 deleted (mark 0). Revert makes any level clean again.
//
// Stored form of the base part at the object's mark: the flags word as two bit-reversed bytes
// (bits 0-7, then 8-15), then the 4-byte version when the format stores versions.
#pragma once

#include "Main/ObjectStore/NeoTypes.h"

#include <cstddef>
#include <cstdint>

class CNeoCollection;
class CNeoDatabase;
class ENeoBlob;
class CNeoFormat;
class CNeoSelect;
class CNeoStream;

class CNeoPersist;
// A walk's visitor: 0 goes on, anything else ends the walk and is its result.
using NeoForEachFunction = int32_t (*)(CNeoPersist* object, void* data, int16_t loadAll, int16_t depth);
using NeoForEachKeyFunction = void (*)(CNeoPersist* object, const void* keyValue, void* data);

// Flag bits of the flags word.
enum : uint16_t {
    kNeoLeaf = 1u << 0,
    kNeoRoot = 1u << 1,
    kNeoTemporary = 1u << 2,
    kNeoPlacementMask = 3u << 3,
    kNeoBusy = 1u << 6,
    kNeoBool1 = 1u << 7,
    kNeoBool2 = 1u << 8,
    kNeoBool3 = 1u << 9,
    kNeoAlwaysSet = 3u << 10,
    kNeoDirtyMask = 3u << 14,
    kNeoInitialFlags = kNeoLeaf | kNeoRoot | kNeoAlwaysSet,  // 0x0C03
};

// Dirty levels.
enum : int16_t { kNeoClean = 0, kNeoPlaced = 1, kNeoChanged = 2, kNeoDeleted = 3 };

class CNeoPersist {
public:
    CNeoPersist() = default;
    CNeoPersist(const CNeoPersist&) = delete;
    CNeoPersist& operator=(const CNeoPersist&) = delete;

    // Resident objects are counted against the store's memory budget and start zero-filled.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    // Forgets the parent without notifying it (Release does that).
    virtual ~CNeoPersist();
    // A new object of the same class (through its metaclass's creator), not in the file, with
    // this object's contents (CopyFrom) and one reference; null for an abstract class.
    virtual CNeoPersist* Clone();
    virtual NeoClassID GetClassID() const { return 1; }
    // The parent's database, else the current database.
    virtual CNeoDatabase* GetDatabase() const;
    virtual int32_t GetFileLength(const CNeoFormat* format) const;
    // Tag of property index 0-13; otherwise subtracts 14 from index and answers 'null', so a
    // subclass can continue with its own properties from the reduced index.
    virtual NeoTag GetPropertyTag(int32_t& index) const;
    virtual bool GetPropertyName(NeoTag tag, unsigned char* name) const;
    virtual NeoTag GetPropertyType(NeoTag tag) const;
    // The key select of this object under its class's first key (owned by the caller), or null.
    virtual CNeoSelect* MakeKeySelect();
    // The property's value converted to type; false for an unknown tag. Conversion failures
    // throw CException 28787 or -3025.
    virtual bool GetProperty(NeoTag tag, NeoTag type, void* value) const;
    // Only 'ID  ' can be set (the object is taken out of its key indexes and filed again).
    virtual bool SetProperty(NeoTag tag, NeoTag type, const void* value);
    // Writes the object when dirty (or forced); with relocate, first moves it to free space
    // lower in the file. True when the object was given a new mark.
    virtual bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep);
    virtual void ReadObject(CNeoStream& stream, NeoTag tag);
    virtual void WriteObject(CNeoStream& stream, NeoTag tag);
    virtual int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth);
    // The object as an index node, or null: the walks of the trees ask it of every node they
    // pass, where a dynamic_cast was a twentieth of filing and removing objects.
    virtual CNeoCollection* AsCollection() { return nullptr; }
    virtual void ReleaseChild(CNeoPersist* child);
    virtual void ReleaseEntry(int32_t /*index*/) {}
    virtual bool RootReplaced(CNeoPersist* /*oldRoot*/, CNeoPersist* /*newRoot*/) { return false; }
    // Gives the object file space (and an ID when it has none); undone when a step fails.
    virtual void AssignMark();
    virtual void ForEachKey(NeoForEachKeyFunction /*function*/, NeoTag /*keyTag*/, void* /*data*/) {}
    // Moves an object that is in the file to newMark, freeing the old space.
    virtual void SetMark(NeoMark newMark);
    virtual void DeleteFromFile();
    // For an object that embeds one blob: AssignMark and the blob's AssignMark in one allocation,
    // the object's stored form first and the bytes right after it (a record and its bytes then
    // take one search of the free list instead of two, and a block freed by such a pair fits the
    // next pair exactly). When the blob takes no space now (pinned, nothing resident, a mark of
    // its own), the two as before. The file is as if the two blocks had been allocated apart.
    void AssignMarkWithBlob(ENeoBlob& blob);
    // DeleteFromFile and the blob's DeleteFromFile: one release when the bytes lie right after the
    // object, as AssignMarkWithBlob leaves them (the free list merges adjacent blocks, so it ends
    // the same as after two); otherwise each on its own. The bytes stay in memory, as the blob's
    // own DeleteFromFile leaves them.
    void DeleteFromFileWithBlob(ENeoBlob& blob);
    virtual bool Revert();
    virtual void SetID(NeoID id);
    virtual void CopyFrom(const CNeoPersist* other);
    // New mark when the object's length under the new format needs other space, else 0.
    virtual NeoMark ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat);
    virtual bool CanPurge(int32_t& wanted);
    // Releases a clean, idle object held only once; wanted becomes 0 when enough was freed.
    virtual bool Purge(int32_t& wanted);
    // Writes a changed object out ahead of its commit, so that a purge may drop it: it is placed
    // or changed, idle, and held only by its holder and its transaction, and its database allows
    // it (CNeoDatabase::CanSpill). Its bytes wait in the stream as pending changes, made durable
    // by the next commit and dropped by a revert or a close without one; the object leaves its
    // transaction clean. True when it was written.
    bool SpillForPurge();

    void Retain() { ++fRefCnt; }
    // The last release tells the parent (ReleaseChild) and destroys the object. So does the last
    // but one of a deleted object that its transaction's laundry holds (DropFromLaundry).
    void Release();
    // Records the change with the database (its transaction); nothing for an object without a
    // mark and an even level, or when the level is already set.
    void SetDirty(int16_t level);
    int16_t GetDirty() const { return static_cast<int16_t>((fFlags & kNeoDirtyMask) >> 14); }
    // Sets the dirty bits directly, without telling the database (transactions and commits).
    void SetDirtyBits(int16_t level) { fFlags = static_cast<uint16_t>((fFlags & ~kNeoDirtyMask) | ((level & 3) << 14)); }
    bool IsDirty() const { return (fFlags & kNeoDirtyMask) != 0; }
    bool IsLocal() const { return GetPlacement() == 1; }
    int GetPlacement() const { return (fFlags & kNeoPlacementMask) >> 3; }
    void SetPlacement(int placement) { fFlags = static_cast<uint16_t>((fFlags & ~kNeoPlacementMask) | ((placement & 3) << 3)); }
    bool IsBusy() const { return (fFlags & kNeoBusy) != 0; }
    void SetBusy() { fFlags |= kNeoBusy; }
    void ClearBusy() { fFlags &= static_cast<uint16_t>(~kNeoBusy); }
    bool GetFlag(uint16_t bit) const { return (fFlags & bit) != 0; }
    void SetFlag(uint16_t bit, bool value) { fFlags = value ? (fFlags | bit) : (fFlags & static_cast<uint16_t>(~bit)); }
    NeoID GetID() const { return fID; }
    NeoMark GetMark() const { return fMark; }

    NeoID fID = 0;
    uint16_t fFlags = kNeoInitialFlags;
    // The tag of the transaction whose laundry took the object last, 0 once that one let go of it
    // (kept by the laundries; in the padding after the flags, so no object grows): a change of an
    // object that this laundry holds then needs no lookup in its table.
    uint16_t fLaundryTag = 0;
    uint32_t fVersion = 1;
    NeoMark fMark = 0;
    CNeoPersist* fParent = nullptr;  // not owned
    int16_t fRefCnt = 1;
    // Set once by the constructors of the index nodes: every entry filed or taken out walks up
    // the tree above its leaf (ForgetEdgesAround), and asking each holder what it is through two
    // virtual calls was most of that walk. In the padding after the count, so no object grows.
    enum : uint8_t { kPlainObject = 0, kCollectionNode = 1, kInnerNode = 2 };
    uint8_t fNodeKind = kPlainObject;

private:
    // Has the laundry of the database's top transaction let go of this deleted object now that
    // only the laundry holds it, when the database is at rest (see Release).
    void DropFromLaundry();
};

// The object as an index node, or null for none (see AsCollection): the searches of the trees
// cast their roots and parents so at every filing and removal, where a dynamic_cast compared type
// names.
inline CNeoCollection* NeoAsCollection(CNeoPersist* object)
{
    return object ? object->AsCollection() : nullptr;
}

// Converts one value between the store's value types ('TEXT', 'text', 'strp', 'blob', 'bool',
// 'shor', 'ushr', 'long', 'ulng', 'sing', 'doub', 'exte', 'ptr '). Throws 28787 when both types
// are known but cannot be converted, -3025 when the target does not accept the source type.
// A 'TEXT' target holds 256 bytes: longer texts are cut to 255 characters. A 'text' target must
// have room for the source text and its terminator.
void NeoConvertValue(const void* from, NeoTag fromType, void* to, NeoTag toType);

// Finds an object of a class (and its subclasses when asked) by ID, or by a caller's select;
// the result carries a reference for the caller, or is null.
CNeoPersist* NeoFindByID(CNeoDatabase* database, NeoClassID classID, NeoID id, bool subclasses,
                         int32_t option1 = 0, int32_t option2 = 0, int32_t option3 = -1);
CNeoPersist* NeoFind(CNeoDatabase* database, NeoClassID classID, CNeoSelect* select, bool subclasses,
                     int32_t option1 = 0, int32_t option2 = 0, int32_t option3 = -1);
// The stored leaf flag of the object at mark in the current database, without loading it.
bool NeoIsLeafAt(NeoMark mark);

// Rounds a stored length up to the 8-byte blocks in which file space is handed out.
constexpr uint32_t NeoRoundToBlock(uint32_t length)
{
    return (length + 7u) & 0x7FFFFFF8u;
}
