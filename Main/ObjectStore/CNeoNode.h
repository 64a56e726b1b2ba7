// The fixed-capacity node of every index tree, and the two structural operations every index rests
// on: inserting an entry (splitting full nodes, growing the tree at the root) and removing one
// (merging underfull nodes, collapsing the tree at the root).
//
// A node is a leaf (fLeaf) holding entries of its class's type, or an inner node (CNeoInode)
// holding its children. fID is the position under the parent, or, in a root, the tree code (the
// class ID of the tree's leaves). Stored form after the persistent object: the count as a 16-bit
// integer ("NNcn"), then the entries; a node always takes the file space of a full node, so it
// never moves because it gained entries.
//
// References: a root is held by its holder (a class entry or part manager, which is the root's
// fParent; the database; a transaction), every child by its parent's entry. When InsertEntry or
// RemoveEntry returns a new root, the holder's reference has moved to it: the holder stores the
// new pointer without retaining it and does not release the old root (which now lives inside the
// tree or is gone). When a tree becomes empty, an owner is told RootReplaced(root, none) and the
// root releases the owner's reference itself; the database is told through SetClassRoot or
// SetFreeListRoot; any other holder keeps its reference to the empty root.
#pragma once

#include "Main/ObjectStore/CNeoCollection.h"

class CNeoNode : public CNeoCollection {
public:
    CNeoNode(int16_t count, bool leaf, CNeoPersist* parent);

    int32_t GetFileLength(const CNeoFormat* format) const override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;

    int16_t GetCount() const override { return fCount; }
    int16_t GetCapacity() const override { return 32; }
    CNeoCollection* InsertEntry(int16_t index, const void* entry, bool fromObject) override;
    CNeoCollection* RemoveEntry(int16_t index) override;
    int32_t DeleteTemporaries(bool all) override;
    void SetCount(int16_t count) override;

    int16_t GetCursor() const { return fCursor; }
    void SetCursor(int16_t cursor) { fCursor = static_cast<uint8_t>(cursor); }
    // A node below half its capacity is merged into a neighbour when entries leave it.
    bool IsUnderfull() const { return fCount < (GetCapacity() + 1) / 2; }
    // Tells the holder of a root that has become empty (see the reference rules above).
    static void DropEmptyRoot(CNeoNode* root);

protected:
    // Makes an empty node of this node's class for a split.
    virtual CNeoNode* MakeSibling() const;
    // Throws CException 28787 unless a stored entry count fits the node.
    void CheckStoredCount(int32_t storedCount) const;

    uint8_t fCursor = 0;
    uint8_t fCount;

private:
    friend class CNeoInode;
    CNeoCollection* UndoLinkedSibling(CNeoNode* sibling, CNeoCollection* result);
};
