// A record's part list over the object store's part manager.
#include "Main/ProjectRecords/RecordPartList.h"

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoStream.h"

#include <memory>

namespace {

// Keeps a record's list of other stored records through one ENeoPartMgr, which holds all of the
// list's state. Adding, removing one part, copying and the storage calls such as Read, Write and
// Commit pass straight on to that manager. RemoveAll and At work closer to the tree: they load its
// root and go from leaf to leaf, starting at the first. Parts uses an iterator instead, so reading
// the whole list takes a single walk.
constexpr NeoClassID kIDListClass = 11;

} // namespace

// Children keep the order in which they were added (an unordered list); feature lists are kept by
// ID. Neither allows a part twice.
RecordPartList::RecordPartList(CNeoPersist* owner, NeoClassID partClass, bool inOrder)
    : fManager(owner, kIDListClass, kNeoNullTag, partClass, false, inOrder)
{
}

std::int32_t RecordPartList::Count() const
{
    return fManager.GetCount();
}

void RecordPartList::Append(CNeoPersist* part)
{
    fManager.AddPart(part);
}

void RecordPartList::Remove(CNeoPersist* part)
{
    fManager.RemovePart(part);
}

void RecordPartList::RemoveAll()
{
    ENeoPartMgr::ListScope scope(fManager, true);
    // Each pass takes out one part and starts again from the root, so no leaf pointer is carried
    // over a removal that may have changed the tree.
    while (fManager.GetCount() > 0) {
        CNeoCollection* root = fManager.LoadRoot(false);
        CNeoCollection* leaf = root ? root->FirstLeaf() : nullptr;
        while (leaf && leaf->GetCount() == 0)
            leaf = CNeoCollection::NextLeaf(leaf);
        // With a count above zero but no filled leaf, nothing could be removed and the loop would
        // never end.
        if (!leaf)
            return;
        if (leaf->HoldsObjects()) {
            // The removal by object, as Remove does for a list that holds its parts.
            const NeoRef part(leaf->GetEntryObject(0));
            fManager.RemovePartAt(leaf, 0, part.Get());
        } else {
            fManager.RemovePartAt(leaf, 0, nullptr);
        }
    }
}

CNeoPersist* RecordPartList::At(std::int32_t index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The list's leaves hold the parts' IDs in list order; the part is found by its ID.
    ENeoPartMgr::ListScope scope(fManager, true);
    CNeoCollection* root = fManager.LoadRoot(false);
    if (!root)
        return nullptr;
    // Counts down the entries still to skip. With leaves of 3 and 4 entries, index 5 becomes 2
    // after the first leaf and picks entry 2 of the second.
    std::int32_t remaining = index;
    for (CNeoCollection* leaf = root->FirstLeaf(); leaf; leaf = CNeoCollection::NextLeaf(leaf)) {
        const std::int32_t count = leaf->GetCount();
        if (remaining >= count) {
            remaining -= count;
            continue;
        }
        NeoID id = 0;
        if (!leaf->GetEntryValue(static_cast<std::int16_t>(remaining), NeoFourCC("ID  "), NeoFourCC("long"), &id))
            return nullptr;
        CNeoPersist* owner = fManager.GetOwner();
        // The owner's database comes first; a list without an owner, or whose owner has no
        // database, falls back to the current one.
        CNeoDatabase* database = owner && owner->GetDatabase() ? owner->GetDatabase() : CNeoDatabase::GetCurrent();
        return database ? database->FindObjectByID(fManager.GetPartClass(), id, false) : nullptr;
    }
    // Reached only when the leaves hold fewer entries than Count reported.
    return nullptr;
}

std::vector<NeoRef> RecordPartList::Parts()
{
    std::vector<NeoRef> parts;
    parts.reserve(std::size_t(Count()));
    std::unique_ptr<CNeoIterator> walk(fManager.NewIterator(nullptr));
    for (; walk->IsValid(); walk->Next())
        parts.emplace_back(walk->CurrentObject());
    return parts;
}

void RecordPartList::Clear()
{
    fManager.DeleteParts();
}

void RecordPartList::CopyFrom(const RecordPartList& other)
{
    fManager.CopyFrom(const_cast<ENeoPartMgr&>(other.fManager));
}

std::uint32_t RecordPartList::StreamLength(const CNeoFormat* format)
{
    // The length is asked of a manager without an owner, built once on the first call, so callers
    // need no list of their own to get it.
    static const ENeoPartMgr shape(nullptr);
    return static_cast<std::uint32_t>(shape.GetFileLength(format));
}

void RecordPartList::Read(CNeoStream& stream)
{
    fManager.Read(stream);
}

void RecordPartList::Write(CNeoStream& stream)
{
    fManager.Write(stream);
}

bool RecordPartList::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    return fManager.Commit(stream, force, relocate, deep);
}

void RecordPartList::AssignMark()
{
    (void)fManager.AssignMark();
}

void RecordPartList::DeleteFromFile()
{
    fManager.DeleteFromFile();
}

void RecordPartList::Revert()
{
    (void)fManager.Revert();
}

bool RecordPartList::Purge(std::int32_t& wanted)
{
    return fManager.Purge(wanted);
}
