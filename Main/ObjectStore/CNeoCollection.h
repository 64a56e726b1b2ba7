// The persistent container from which every index node derives: the entry-level operations that
// the nodes implement, the binary search by select (Locate), removal that keeps iterators valid,
// movement of entries between nodes and navigation between the leaves of one tree.
//
// Invariants: every iterator standing in a collection is on the collection's iterator list, and
// every operation that moves entries carries the iterators standing on them along (MoveEntries),
// so an iterator always stands on the entry it stood on, wherever that entry went.
#pragma once

#include <cstdint>
#include <optional>

#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/CNeoSelect.h"

class CNeoDatabase;
class CNeoFreeList;
class CNeoIterator;
struct NeoEntryValues;
struct NeoNodeEnds;
class CNeoSelect;
class CNeoStream;

// The stream from which a database's objects are read (its file stream); throws CException 28787
// when the database has none.
CNeoStream& NeoDatabaseStream(CNeoDatabase* database);

constexpr NeoTag kNeoCountTag = NeoFourCC("NNcn");
constexpr NeoTag kNeoEntryTag = NeoFourCC("NNet");
constexpr NeoTag kNeoObjectTag = NeoFourCC("obj ");

// Tree codes: the class ID of a tree's leaves, held in the root's fID.
enum : NeoClassID {
    kNeoClassTreeCode = 3,
    kNeoSubclassClassID = 4,
    kNeoFreeListTreeCode = 5,
    kNeoInodeClassID = 6,
    kNeoIDIndexClassID = 7,
    kNeoIDListClassID = 11,
    kNeoLaundryClassID = -2,
    kNeoLongIndexClassID = -7,
    kNeoULongIndexClassID = -8,
};

// What a leaf of `count` entries answers to a search from its two end entries alone, asked of a
// probe leaf that holds those two (as NeoNodeEnds::Locate answers); false when the key falls
// between them and the leaf itself must be searched.
bool NeoLocateBetweenEnds(CNeoCollection& probe, int16_t count, CNeoSelect* select, int16_t& index, int16_t& relation,
                          int16_t& match);
// The same answer from the two end entries' values, with no probe leaf: 1 answered, 0 the key falls
// between them, -1 the select cannot compare values (ask NeoLocateBetweenEnds).
int NeoLocateBetweenEndValues(const NeoEntryValues& first, const NeoEntryValues& last, int16_t count,
                              CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match);
// The steps of both over any compare of the two ends: compare(end, relation, match), end 0 the
// first and 1 the last, sets the relation and the match, or answers false when it cannot tell.
// 1 answered, 0 the key falls between the ends, -1 a compare could not tell.
template <class CompareEnd>
int NeoLocateBetweenEndsBy(int16_t count, CompareEnd&& compare, int16_t& index, int16_t& relation, int16_t& match)
{
    index = 0;
    if (!compare(int16_t(0), relation, match))
        return -1;
    if (relation != kNeoBelow)
        return 1;
    if (count == 1) {
        index = 1;
        return 1;
    }
    int16_t lastRelation = kNeoBetween;
    int16_t lastMatch = kNeoBetween;
    if (!compare(int16_t(1), lastRelation, lastMatch))
        return -1;
    if (lastRelation == kNeoAbove)
        return 0;
    index = lastRelation == kNeoEqual ? static_cast<int16_t>(count - 1) : count;
    relation = lastRelation;
    match = lastMatch;
    return 1;
}

// The probe leaf of class Leaf for NeoLocateBetweenEnds. A leaf is a few hundred bytes to clear and
// tear down, and searches ask ends at every step: one probe of each class serves them all, and a
// search made while it is in use (by a select's compare) gets a probe of its own.
template <class Leaf>
class NeoEndsProbe {
public:
    NeoEndsProbe() : fLeaf(Shared().inUse ? fOwn.emplace() : Shared().leaf), fShared(&fLeaf == &Shared().leaf)
    {
        if (fShared)
            Shared().inUse = true;
    }
    ~NeoEndsProbe()
    {
        if (fShared)
            Shared().inUse = false;
    }
    NeoEndsProbe(const NeoEndsProbe&) = delete;
    NeoEndsProbe& operator=(const NeoEndsProbe&) = delete;
    Leaf& Get() { return fLeaf; }

private:
    struct Slot {
        Leaf leaf;
        bool inUse = false;
    };
    static Slot& Shared()
    {
        static Slot slot;
        return slot;
    }
    std::optional<Leaf> fOwn;
    Leaf& fLeaf;
    bool fShared = false;
};

class CNeoCollection : public CNeoPersist {
public:
    explicit CNeoCollection(CNeoPersist* parent = nullptr);
    ~CNeoCollection() override;

    // Property enumeration continues the persistent object's with "NNcn" and "NNet".
    NeoTag GetPropertyTag(int32_t& index) const override;
    bool GetPropertyName(NeoTag tag, unsigned char* name) const override;
    NeoTag GetPropertyType(NeoTag tag) const override;
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const override;
    bool SetProperty(NeoTag tag, NeoTag type, const void* value) override;

    CNeoCollection* AsCollection() override { return this; }
    void ReleaseChild(CNeoPersist* child) override;
    int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth) override;
    void AssignMark() override;
    void SetMark(NeoMark newMark) override;

    // Entry-level operations, in the order every node class implements them.
    virtual int32_t ReadEntry(int16_t index, CNeoStream& stream, int16_t mode);
    virtual void WriteEntry(int16_t index, CNeoStream& stream);
    virtual CNeoCollection* RemoveAt(int16_t index);
    virtual CNeoCollection* Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match);
    virtual int16_t IndexOf(const CNeoPersist* child) const;
    virtual int16_t GetCount() const = 0;
    virtual int16_t GetSize() const { return GetCount(); }
    virtual void* GetEntry(int16_t index) = 0;
    virtual bool GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value);
    // The entry as plain values for a select to compare (see NeoEntryValues); false for a node
    // whose entries are objects or blocks.
    virtual bool GetEntryValues(int16_t /*index*/, NeoEntryValues& /*values*/) const { return false; }
    virtual CNeoCollection* FirstLeaf() { return this; }
    virtual CNeoCollection* LastLeaf() { return this; }
    virtual int16_t GetCapacity() const = 0;
    virtual CNeoCollection* GetNextNode(int16_t index);
    virtual CNeoCollection* GetPreviousNode(int16_t index);
    virtual CNeoPersist* GetEntryObject(int16_t index);
    virtual CNeoCollection* InsertEntry(int16_t index, const void* entry, bool fromObject) = 0;
    virtual CNeoCollection* AddObject(int16_t index, CNeoPersist* object);
    virtual bool HoldsObjects() const { return false; }
    // The node as a node of the free-space tree, or null (without a dynamic_cast, which compared
    // type names on every step of placing or finding a free block).
    virtual CNeoFreeList* AsFreeList() { return nullptr; }
    // A leaf's count and end entries, kept by the stream while it is out of memory so that a
    // search need not read it back only to learn that a key lies outside it; false for a class
    // whose search cannot be answered from them.
    virtual bool GetEnds(NeoNodeEnds& /*ends*/) const { return false; }
    virtual CNeoCollection* RemoveEntry(int16_t index) = 0;
    virtual int32_t DeleteTemporaries(bool all);
    virtual void SetCount(int16_t count) = 0;
    virtual void AdoptEntry(int16_t index);
    virtual void SetEntry(int16_t index, const void* source, bool fromObject);
    // MoveEntries' copying, for a node class whose entries are plain values: count entries of source
    // (overlapping ranges allowed) in one move of their bytes, each adopted as AdoptEntry would. False
    // when source is of another class or the entries must be set one by one. Three calls an entry were
    // a tenth of filing into a value index and of removing from it.
    virtual bool MovePlainEntries(CNeoCollection* /*source*/, int16_t /*sourceIndex*/, int16_t /*targetIndex*/,
                                  int16_t /*count*/)
    {
        return false;
    }

    // Reads the node stored at `mark`: a leaf of class `classID` when the stored leaf flag is set,
    // else an inner node. Throws CException 28787 when no node class is registered for it.
    static CNeoCollection* ReadNode(NeoClassID classID, NeoMark mark, CNeoPersist* parent, NeoID id);
    // The collection holding an entry equal to the select, or none.
    static CNeoCollection* LocateExact(CNeoCollection* collection, CNeoSelect* select, int16_t& index);
    static CNeoCollection* NextLeaf(CNeoCollection* node);
    static CNeoCollection* PreviousLeaf(CNeoCollection* node);
    static CNeoCollection* GetTreeRoot(CNeoCollection* node);
    // Copies `count` entries and carries the iterators standing on them along. `step` -1 copies
    // from the last to the first, for ranges that overlap inside one node.
    static void MoveEntries(CNeoCollection* source, int16_t sourceIndex, CNeoCollection* target,
                            int16_t targetIndex, int16_t count, int16_t step);

    CNeoIterator* GetIterators() const { return fIterators; }

protected:
    // The object an entry holds in memory, without loading it; none for nodes of plain values.
    virtual CNeoPersist* PeekEntryObject(int16_t index);

private:
    CNeoIterator* fIterators = nullptr;
    friend class CNeoIterator;
};
