// Index nodes: insertion with splitting and removal with merging and collapsing.
#include "Main/ObjectStore/CNeoNode.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// Holds a busy guard only when asked to, for the steps that guard a node just in the free-space
// tree (whose nodes change under an allocation of file space).
class OptionalBusy {
public:
    OptionalBusy(CNeoPersist* object, bool wanted) : fObject(wanted ? object : nullptr)
    {
        if (fObject) {
            fWasBusy = fObject->IsBusy();
            fObject->SetBusy();
        }
    }
    ~OptionalBusy()
    {
        if (fObject && !fWasBusy)
            fObject->ClearBusy();
    }
    OptionalBusy(const OptionalBusy&) = delete;
    OptionalBusy& operator=(const OptionalBusy&) = delete;

private:
    CNeoPersist* fObject;
    bool fWasBusy = true;
};

} // namespace

CNeoNode::CNeoNode(int16_t count, bool leaf, CNeoPersist* parent)
    : CNeoCollection(parent), fCount(static_cast<uint8_t>(count))
{
    SetFlag(kNeoLeaf, leaf);
}

int32_t CNeoNode::GetFileLength(const CNeoFormat* format) const
{
    return CNeoPersist::GetFileLength(format) + 2;
}

void CNeoNode::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::ReadObject(stream, tag);
    int16_t stored = stream.ReadShort(kNeoCountTag);
    // Only the low byte counts (a stored 0x0102 is two entries).
    int32_t count = static_cast<uint16_t>(stored) & 0xFF;
    CheckStoredCount(count);
    fCount = static_cast<uint8_t>(count);
    fCursor = 0;
}

void CNeoNode::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::WriteObject(stream, tag);
    stream.WriteShort(static_cast<int16_t>(fCount), kNeoCountTag);
}

void CNeoNode::CheckStoredCount(int32_t storedCount) const
{
    // A count above the capacity would run the entry reads past the node: the file is damaged.
    if (storedCount < 0 || storedCount > GetCapacity())
        throw CException(28787, static_cast<int32_t>(fMark));
}

CNeoNode* CNeoNode::MakeSibling() const
{
    CNeoMetaClass* meta = GetMetaClass(GetClassID());
    CNeoPersist* made = meta && meta->GetCreator() ? meta->GetCreator()() : nullptr;
    auto* sibling = dynamic_cast<CNeoNode*>(made);
    if (!sibling) {
        if (made)
            made->Release();
        throw CException(-108);
    }
    return sibling;
}

int32_t CNeoNode::DeleteTemporaries(bool)
{
    return 0;
}

void CNeoNode::SetCount(int16_t count)
{
    if (fCursor >= count)
        fCursor = 0;
    fCount = static_cast<uint8_t>(count);
    SetDirty(2);
}

CNeoCollection* CNeoNode::InsertEntry(int16_t index, const void* entry, bool fromObject)
{
    const int16_t capacity = GetCapacity();
    CNeoCollection* result = nullptr;
    CNeoNode* target = this;
    int16_t position = index;

    if (fCount >= capacity) {
        CNeoCollection* root = GetTreeRoot(this);
        const NeoID treeCode = root->fID;
        const bool freeSpaceTree = treeCode == kNeoFreeListTreeCode;

        // A full root grows the tree by one level: a new inner root above it.
        CNeoInode* grown = nullptr;
        if (root == this) {
            {
                OptionalBusy hold(this, freeSpaceTree);
                grown = CNeoInode::Create(0, fMark != 0);
            }
            NeoBusyGuard busy(this);
            grown->fParent = fParent;
            grown->fID = fID;
            grown->SetDirty(2);
            SetFlag(kNeoRoot, false);
            fID = 0;
            CNeoCollection* added = grown->AddObject(0, this);
            grown->SetFlag(kNeoRoot, true);
            result = added ? added : grown;
        }

        const int16_t count = fCount;
        const int16_t half = index == count ? count : static_cast<int16_t>((count + 1) / 2);

        CNeoNode* sibling = nullptr;
        {
            OptionalBusy hold(this, freeSpaceTree);
            sibling = MakeSibling();
            if (fMark) {
                try {
                    sibling->AssignMark();
                } catch (...) {
                    sibling->Release();
                    throw;
                }
            }
        }

        if (fCount < capacity) {
            // Entries left this node while the sibling was given file space: the split is not
            // needed any more. Undo it, leaving the tree as it was.
            // The sibling's file space goes back too (the old store leaked it).
            sibling->fCount = 0;
            if (sibling->fMark)
                sibling->DeleteFromFile();
            sibling->Release();
            if (grown) {
                grown->fCount = 0;
                fParent = grown->fParent;
                grown->fParent = nullptr;
                if (grown->fMark)
                    grown->DeleteFromFile();
                grown->Release();
                SetFlag(kNeoRoot, true);
                fID = treeCode;
                result = nullptr;
            }
            if (!GetFlag(kNeoLeaf))
                return result;
            position = fCount;
        } else {
            NeoBusyGuard siblingBusy(sibling);
            auto* parent = static_cast<CNeoCollection*>(fParent);
            CNeoCollection* added = nullptr;
            {
                OptionalBusy hold(this, freeSpaceTree);
                added = parent->AddObject(static_cast<int16_t>(fID + 1), sibling);
            }
            if (added)
                result = added;

            if (fCount < capacity) {
                // Linking the sibling into the parent took entries from this node (the free-space
                // tree allocates file space for the parent's split). Splitting a node that is no
                // longer full would leave the sibling linked with a stale count; take it out
                // again instead and insert here.
                result = UndoLinkedSibling(sibling, result);
                if (!GetFlag(kNeoLeaf))
                    return result;
                position = index < fCount ? index : fCount;
            } else {
                sibling->fCount = static_cast<uint8_t>(count - half);
                {
                    NeoBusyGuard busy(this);
                    MoveEntries(this, half, sibling, 0, static_cast<int16_t>(count - half), +1);
                    sibling->SetDirty(2);
                    SetCount(half);
                }
                if (position < half) {
                    target = this;
                    sibling->SetDirty(2);
                } else {
                    SetDirty(2);
                    target = sibling;
                    position = static_cast<int16_t>(position - half);
                }
            }
        }
    }

    NeoBusyGuard busy(target);
    const int16_t newCount = static_cast<int16_t>(target->fCount + 1);
    target->fCount = static_cast<uint8_t>(newCount);
    if (position < newCount - 1)
        MoveEntries(target, position, target, static_cast<int16_t>(position + 1),
                    static_cast<int16_t>(newCount - 1 - position), -1);
    target->SetEntry(position, entry, fromObject);
    target->AdoptEntry(position);
    if (newCount != 1 && position <= target->fCursor && target->fCursor < newCount - 1)
        ++target->fCursor;
    target->SetDirty(2);
    return result;
}

CNeoCollection* CNeoNode::UndoLinkedSibling(CNeoNode* sibling, CNeoCollection* result)
{
    // The growth above may itself be undone by the removal (a collapse releases the new root), so
    // hold it while the sibling leaves.
    if (result)
        result->Retain();
    auto* siblingParent = static_cast<CNeoCollection*>(sibling->fParent);
    sibling->fCount = 0;
    CNeoCollection* removed = siblingParent->RemoveAt(static_cast<int16_t>(sibling->fID));
    if (sibling->fMark)
        sibling->DeleteFromFile();
    sibling->Release();
    CNeoCollection* answer = removed;
    if (!answer && result && result->fID != -1 && result->GetFlag(kNeoRoot))
        answer = result;
    if (result)
        result->Release();
    return answer;
}

CNeoCollection* CNeoNode::RemoveEntry(int16_t index)
{
    {
        NeoBusyGuard busy(this);
        ReleaseEntry(index);
        if (index < fCount - 1)
            MoveEntries(this, static_cast<int16_t>(index + 1), this, index,
                        static_cast<int16_t>(fCount - 1 - index), +1);
        --fCount;
        if (index <= fCursor && fCursor != 0)
            --fCursor;
    }

    CNeoCollection* result = nullptr;
    CNeoCollection* holder = fParent ? fParent->AsCollection() : nullptr;
    auto* parent = holder && holder->GetClassID() == kNeoInodeClassID ? static_cast<CNeoInode*>(holder) : nullptr;
    if (!GetFlag(kNeoRoot) && fCount != 0 && IsUnderfull() && parent && !parent->IsBusy())
        result = parent->MergeChild(static_cast<int16_t>(fID));

    if (fCount > 1) {
        SetDirty(2);
        return result;
    }
    if (!GetFlag(kNeoLeaf)) {
        CNeoCollection* collapsed = CNeoInode::Collapse(static_cast<CNeoInode*>(this));
        return collapsed ? collapsed : result;
    }
    if (fCount == 1) {
        SetDirty(2);
        return result;
    }

    if (!GetFlag(kNeoRoot) && parent) {
        // An empty leaf leaves its parent.
        CNeoCollection* removed = parent->RemoveAt(static_cast<int16_t>(fID));
        if (removed) {
            result = removed;
            if (!result->fParent && result->fID == kNeoFreeListTreeCode)
                GetDatabase()->SetFreeListRoot(result);
        }
        if (fMark)
            DeleteFromFile();
        Release();
        return result;
    }

    DropEmptyRoot(this);
    return result;
}

void CNeoNode::DropEmptyRoot(CNeoNode* root)
{
    // An owner drops its pointer and the root gives up the owner's reference; the database drops
    // its two roots itself; any other holder (a transaction's laundry, a caller's own root) keeps
    // its reference and drops the root when it sees it empty.
    if (CNeoPersist* owner = root->fParent) {
        owner->RootReplaced(root, nullptr);
        root->fParent = nullptr;
        if (root->fMark)
            root->DeleteFromFile();
        root->Release();
    } else if (root->fID == kNeoClassTreeCode) {
        root->GetDatabase()->SetClassRoot(root, false);
    } else if (root->fID == kNeoFreeListTreeCode) {
        root->GetDatabase()->SetFreeListRoot(root);
    } else if (root->fMark) {
        root->DeleteFromFile();
    }
}
