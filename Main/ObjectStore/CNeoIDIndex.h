// The ID index (class 7): the objects of one class in ascending ID order, each with its file mark
// and, once loaded, the object itself. Every class's key 0 is one of these.
//
// A loaded object whose entry has a mark has the index as its fParent; the entry holds one counted
// reference to it.
#pragma once

#include "Main/ObjectStore/CNeoNode.h"
#include "Main/ObjectStore/NeoIndexEntry.h"

struct NeoPreparedKey;

class CNeoIDIndex : public CNeoNode {
public:
    static constexpr int16_t kCapacity = 32;

    CNeoIDIndex();
    ~CNeoIDIndex() override;

    NeoClassID GetClassID() const override { return kNeoIDIndexClassID; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    void ReleaseEntry(int32_t index) override;
    void AssignMark() override;
    void DeleteFromFile() override;
    bool Revert() override;
    NeoMark ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat) override;
    bool Purge(int32_t& wanted) override;

    // Exchange streams that carry whole objects after their entries. Mode 2 replaces the entry at
    // `index`; any other mode inserts.
    int32_t ReadEntry(int16_t index, CNeoStream& stream, int16_t mode) override;
    void WriteEntry(int16_t index, CNeoStream& stream) override;
    int16_t IndexOf(const CNeoPersist* object) const override;
    void* GetEntry(int16_t index) override { return &fEntries[index]; }
    bool GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value) override;
    bool GetEntryValues(int16_t index, NeoEntryValues& values) const override;
    CNeoPersist* GetEntryObject(int16_t index) override;
    CNeoCollection* AddObject(int16_t index, CNeoPersist* object) override;
    bool HoldsObjects() const override { return true; }
    void AdoptEntry(int16_t index) override;
    void SetEntry(int16_t index, const void* source, bool fromObject) override;
    // The entries in one move of their bytes, then adopted: a removal from a leaf moved every
    // entry after it with three calls each.
    bool MovePlainEntries(CNeoCollection* source, int16_t sourceIndex, int16_t targetIndex, int16_t count) override;
    void SetEntryFromObject(int16_t index, CNeoPersist* object);
    // The IDs at both ends: a lookup by ID learns from them that an ID lies outside a leaf out of
    // memory without reading it back. Searches by anything else than the ID read the leaf.
    bool GetEnds(NeoNodeEnds& ends) const override;
    // An ID select compared inline with the entries' IDs (see NeoPreparedKey).
    CNeoCollection* Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match) override;
    // Locate through a key prepared for this leaf's class, as Locate answers; false when the
    // select must compare the entries.
    bool LocateByKey(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index, int16_t& relation,
                     int16_t& match);

    const NeoEntryRef& GetEntryRef(int16_t index) const { return fEntries[index]; }

protected:
    CNeoPersist* PeekEntryObject(int16_t index) override { return fEntries[index].object; }

private:
    static bool LocateInEnds(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                             int16_t& match);

    NeoEntryRef fEntries[kCapacity] = {};
};

// Registers the class's metaclass (the store does it at start-up for every node class).
void NeoRegisterIDIndex();
