// Inner nodes' repairs after removals: MergeChild joins an underfull child with its neighbours,
// Collapse removes an inner node left with one child or none.
#include "Main/ObjectStore/CNeoInode.h"

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/NeoRef.h"

// Joins the child at `position` with as many neighbours as its capacity allows, first those before
// it, then those after it; the entries move into the child, so the child survives. Each emptied
// neighbour is taken out through RemoveAt, which may hand back a new root. That root is returned
// for the caller to install; null means there is none to install.
CNeoCollection* CNeoInode::MergeChild(int16_t position)
{
    NeoRef holdParent(this);
    auto* child = static_cast<CNeoNode*>(GetEntryObject(position));
    NeoRef holdChild(child);
    const int16_t capacity = child->GetCapacity();
    CNeoCollection* result = nullptr;
    int16_t direction = -1;
    int16_t pos = static_cast<int16_t>(child->fID);

    for (int pass = 0; pass < 2; ++pass, direction = static_cast<int16_t>(-direction)) {
        // RemoveAt changes fCount, so the bound is read afresh. With 4 children, position 2 still
        // has a neighbour after it, position 3 has none.
        while (direction < 0 ? pos > 0 : pos <= fCount - 2) {
            // A leaf neighbour out of memory whose count is kept (see PeekLeafCount) and leaves no
            // room is not read to be told so: in a large index losing entries at random places,
            // every removal from a leaf below half full asked both its neighbours, mostly in vain.
            if (const int16_t known = PeekLeafCount(static_cast<int16_t>(pos + direction));
                child->GetFlag(kNeoLeaf) && known >= 0 && child->GetCount() + known > capacity)
                break;
            auto* neighbour = static_cast<CNeoNode*>(GetEntryObject(static_cast<int16_t>(pos + direction)));
            // Siblings can differ in class, since Collapse may put a leaf where an inner node
            // stood; their entries cannot be mixed.
            if (neighbour->GetClassID() != child->GetClassID() || neighbour->IsBusy() ||
                child->GetCount() + neighbour->GetCount() > capacity)
                break;
            {
                NeoBusyGuard neighbourBusy(neighbour);
                NeoBusyGuard childBusy(child);
                const int16_t own = child->GetCount();
                const int16_t taken = neighbour->GetCount();
                child->fCount = static_cast<uint8_t>(own + taken);
                if (direction < 0) {
                    // The child's own entries make room first: with 3 of its own and 5 taken, its
                    // entries 0 to 2 go to 5 to 7, then the neighbour's fill 0 to 4.
                    MoveEntries(child, 0, child, taken, own, -1);
                    MoveEntries(neighbour, 0, child, 0, taken, +1);
                } else {
                    MoveEntries(neighbour, 0, child, own, taken, +1);
                }
                neighbour->fCount = 0;
                neighbour->SetDirty(kNeoChanged);
                child->SetDirty(kNeoChanged);
            }
            const int16_t before = fCount;
            auto* childParent = static_cast<CNeoCollection*>(child->fParent);
            CNeoCollection* removed = childParent->RemoveAt(static_cast<int16_t>(child->fID + direction));
            if (removed) {
                // A root without an owner that carries the free list's code is installed here, so
                // the caller gets null for it.
                if (!removed->fParent && removed->fID == kNeoFreeListTreeCode) {
                    CNeoDatabase::GetCurrent()->SetFreeListRoot(removed);
                    result = nullptr;
                } else {
                    result = removed;
                }
            }
            // Removing an earlier neighbour shifts the child's position. A child that became the
            // root holds its tree code in fID, which is no position.
            if (!child->GetFlag(kNeoRoot))
                pos = static_cast<int16_t>(child->fID);
            if (neighbour->fMark)
                neighbour->DeleteFromFile();
            neighbour->Release();
            // With two children before the removal, one is left: no neighbour remains to join.
            if (before < 3)
                return result;
        }
    }
    return result;
}

// Expects a node with at most one entry, since only entry 0 is carried over. Returns a new root
// the caller must install, else null.
CNeoCollection* CNeoInode::Collapse(CNeoInode* node)
{
    NeoRef hold(node);
    CNeoCollection* result = nullptr;
    CNeoInode* grandparent = nullptr;

    if (!node->GetFlag(kNeoRoot)) {
        grandparent = dynamic_cast<CNeoInode*>(node->fParent);
        if (!grandparent)
            return nullptr;
        if (node->fCount == 0) {
            const auto position = static_cast<int16_t>(node->fID);
            node->fID = -1;
            // Removing the entry repairs the grandparent itself (merge or collapse).
            result = grandparent->RemoveAt(position);
            // Cleared so that the check below does not repair the grandparent a second time.
            grandparent = nullptr;
        } else {
            auto* child = static_cast<CNeoCollection*>(node->GetEntryObject(0));
            child->fParent = grandparent;
            child->fID = node->fID;
            child->SetDirty(kNeoChanged);
            // The child takes over the node's slot, so the grandparent's count stays the same.
            grandparent->fEntries[node->fID] = Entry{child->fMark, child};
            grandparent->SetDirty(kNeoChanged);
            // The node must let go of the child before it is deleted and released below.
            node->fEntries[0].child = nullptr;
            node->fCount = 0;
            node->fID = -1;
            node->fParent = nullptr;
        }
    } else if (node->fCount == 0) {
        DropEmptyRoot(node);
        return nullptr;
    } else {
        auto* child = static_cast<CNeoCollection*>(node->GetEntryObject(0));
        CNeoPersist* owner = node->fParent;
        // For a root, fID is the tree code and fParent the owner; both pass to the child.
        const NeoClassID treeCode = node->fID;
        child->fParent = owner;
        child->fID = treeCode;
        child->SetFlag(kNeoRoot, true);
        child->SetDirty(kNeoChanged);
        node->fEntries[0].child = nullptr;
        node->fCount = 0;
        node->fID = -1;
        node->fParent = nullptr;
        if (!owner && treeCode == kNeoFreeListTreeCode)
            CNeoDatabase::GetCurrent()->SetFreeListRoot(child);
        else if (owner)
            owner->RootReplaced(node, child);
        else
            result = child;
        if (result && !result->GetFlag(kNeoLeaf))
            grandparent = static_cast<CNeoInode*>(result);
    }

    // The level above, or the new root itself, may now have a single child too. An fID of -1 marks
    // a node already taken out.
    if (grandparent && grandparent->fID != -1 && grandparent->GetCount() == 1) {
        if (CNeoCollection* collapsed = Collapse(grandparent))
            result = collapsed;
    }
    if (node->fMark)
        node->DeleteFromFile();
    node->Release();
    return result;
}
