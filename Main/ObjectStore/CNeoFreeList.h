// CNeoFreeList: a node of the free-space tree (class 5, tree code 5). Its entries are the free
// blocks of the file as (mark, length) pairs in increasing mark order from leaf to leaf; no two
// free blocks touch and none reaches the end of the file. A node always takes the space of all
// 32 entries on disk (marks and lengths in the format's mark width), so it never moves when it
// gains entries.
#pragma once

#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoNode.h"

class CNeoFreeList : public CNeoNode {
public:
    static constexpr NeoClassID kClassID = 5;

    struct Entry {
        NeoMark mark;
        uint32_t length;  // a multiple of 8
    };

    explicit CNeoFreeList(int16_t count = 0);
    static CNeoPersist* Create() { return new CNeoFreeList(0); }

    NeoClassID GetClassID() const override { return kClassID; }
    CNeoFreeList* AsFreeList() override { return this; }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    // For a released block (a CNeoFreeSpaceSelect), finds its place and merges it with the free
    // neighbours it touches (in this leaf or the next or previous one). Relation 2: done; 1, 4 or
    // 0: the block still goes in at index (after the last entry, before the first, or between).
    CNeoCollection* Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match) override;
    // The node's own insertion and removal, in one move of the entries where the leaf neither
    // splits nor may merge and no iterator stands on it (each release and allocation of file
    // space inserts or removes a block; the node's general steps were a dozen virtual calls).
    CNeoCollection* InsertEntry(int16_t index, const void* entry, bool fromObject) override;
    CNeoCollection* RemoveEntry(int16_t index) override;
    void* GetEntry(int16_t index) override { return &fEntries[index]; }
    bool GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value) override;
    void SetEntry(int16_t index, const void* source, bool fromObject) override;
    bool MovePlainEntries(CNeoCollection* source, int16_t sourceIndex, int16_t targetIndex, int16_t count) override;
    // The first and last blocks, each as its mark (high half) and length: a released block that
    // neither touches nor lies between them goes before or after the leaf, which then stays as it
    // is, so searches placing freed space are answered from the ends as others are.
    bool GetEnds(NeoNodeEnds& ends) const override;

    Entry& EntryAt(int16_t index) { return fEntries[index]; }
    // The mark of an end entry as GetEnds packs it.
    static NeoMark MarkOfEnd(uint64_t end) { return static_cast<NeoMark>(end >> 32); }

private:
    static bool LocateInEnds(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                             int16_t& match);

    Entry fEntries[32] = {};
};

// The select that places a released block: key 'mard' = the block's mark, and its length.
class CNeoFreeSpaceSelect : public CNeoULongSelect {
public:
    CNeoFreeSpaceSelect(NeoMark mark, uint32_t length) : CNeoULongSelect(NeoFourCC("mard"), mark), fLength(length) {}
    uint32_t GetLength() const { return fLength; }
    bool ChangesLeaves() const override { return true; }
    CNeoFreeSpaceSelect* AsFreeSpaceSelect() override { return this; }
    bool GetPlainKey(NeoPlainKey& key) const override
    {
        key.form = NeoPlainKey::kReleasedBlock;
        key.value = GetValue();
        key.length = fLength;
        return true;
    }

private:
    uint32_t fLength;
};
