// Inner nodes: the node itself (reading and writing it, lazy loading of its children, stepping
// between leaves) and the tree-wide walks (commit, purge, delete, format change). Searches through
// the children live in CNeoInodeSearch.cpp, the repairs after removals in CNeoInodeRepair.cpp.
#include "Main/ObjectStore/CNeoInode.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoInodeEdges.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"

#include <new>
#include <type_traits>

namespace {

constexpr uint32_t kOldestVersion = 0x200;

bool StoresPaddedMarks(const CNeoFormat* format)
{
    return format && format->fVersion <= kOldestVersion;
}

CNeoPersist* MakeInode()
{
    return new CNeoInode(0);
}

} // namespace

void NeoRegisterInode()
{
    new CNeoMetaClass(kNeoInodeClassID, 0, "CNeoInode", &MakeInode, nullptr, kNeoNullTag);
}

namespace {

int Depth(const CNeoPersist* node)
{
    int depth = 0;
    while (node && !node->GetFlag(kNeoRoot) && node->fParent && depth <= CNeoInode::kMaxDepth) {
        node = node->fParent;
        ++depth;
    }
    return depth;
}

} // namespace

CNeoInode::CNeoInode(int16_t count) : CNeoNode(count, false, nullptr) { fNodeKind = kInnerNode; }

void CNeoInode::EdgeTableFree::operator()(EdgeTable* table) const
{
    // The table is a header and plain values in one block (EdgeTable::Make).
    static_assert(std::is_trivially_destructible_v<EdgeTable>);
    ::operator delete(table);
}

CNeoInode::~CNeoInode()
{
    for (int16_t i = 0; i < fCount; ++i) {
        if (CNeoPersist* child = fEntries[i].child) {
            fEntries[i].child = nullptr;
            child->fParent = nullptr;
            child->Release();
        }
    }
}

CNeoInode* CNeoInode::Create(int16_t count, bool assignMark)
{
    auto* node = new CNeoInode(count);
    if (assignMark) {
        try {
            node->AssignMark();
        } catch (...) {
            node->Release();
            throw;
        }
    }
    return node;
}

int32_t CNeoInode::GetFileLength(const CNeoFormat* format) const
{
    int32_t length = CNeoNode::GetFileLength(format) + kCapacity * (format ? format->fMarkWidth : 4);
    if (StoresPaddedMarks(format))
        length += kCapacity * 4;
    return length;
}

void CNeoInode::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoNode::ReadObject(stream, tag);
    const bool padded = StoresPaddedMarks(stream.GetReadFormat());
    for (int16_t i = 0; i < fCount; ++i) {
        fEntries[i].mark = stream.ReadMark();
        if (padded)
            stream.ReadLong();
        fEntries[i].child = nullptr;
    }
}

void CNeoInode::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoNode::WriteObject(stream, tag);
    const bool padded = StoresPaddedMarks(stream.GetWriteFormat());
    for (int16_t i = 0; i < fCount; ++i) {
        stream.WriteMark(fEntries[i].mark);
        if (padded)
            stream.WriteLong(0);
    }
}

bool CNeoInode::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    if (IsBusy() || fID == -1)
        return false;
    bool result = false;
    if (deep) {
        for (int16_t i = 0; i < fCount; ++i) {
            CNeoPersist* child = fEntries[i].child;
            if (!child && force)
                child = GetEntryObject(i);
            if (!child)
                continue;
            NeoRef hold(child);
            const NeoMark before = child->fMark;
            if (child->Commit(stream, force, relocate, deep))
                result = true;
            if (relocate && child->fMark != before) {
                if (child->fMark) {
                    if (auto* parent = dynamic_cast<CNeoInode*>(child->fParent)) {
                        parent->fEntries[child->fID].mark = child->fMark;
                        parent->SetDirty(kNeoChanged);
                    }
                } else {
                    // The child left the file; look at the same position again.
                    SetDirty(kNeoChanged);
                    if (fEntries[i].child != child)
                        --i;
                }
            }
        }
    }
    if (CNeoPersist::Commit(stream, force, relocate, deep))
        result = true;
    return result;
}

int32_t CNeoInode::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    for (int16_t i = 0; i < fCount; ++i) {
        CNeoPersist* child = fEntries[i].child;
        if (!child && loadAll)
            child = GetEntryObject(i);
        if (!child)
            continue;
        if (int32_t result = child->ForEach(function, data, loadAll, depth))
            return result;
    }
    return function ? CNeoPersist::ForEach(function, data, loadAll, depth) : 0;
}

void CNeoInode::ReleaseEntry(int32_t index)
{
    if (index < 0 || index >= fCount)
        return;
    if (CNeoPersist* child = fEntries[index].child) {
        child->fParent = nullptr;
        fEntries[index].child = nullptr;
    }
}

void CNeoInode::AssignMark()
{
    CNeoCollection::AssignMark();
    for (int16_t i = 0; i < fCount; ++i) {
        // Children of a node that is only now given a mark were never stored: they are resident.
        if (CNeoPersist* child = fEntries[i].child) {
            if (!child->fMark)
                child->AssignMark();
            fEntries[i].mark = child->fMark;
        }
    }
}

void CNeoInode::DeleteFromFile()
{
    for (int16_t i = 0; i < fCount; ++i) {
        CNeoPersist* child = GetEntryObject(i);
        child->DeleteFromFile();
        fEntries[i].mark = 0;
    }
    CNeoPersist::DeleteFromFile();
}

bool CNeoInode::Revert()
{
    for (int16_t i = 0; i < fCount; ++i) {
        if (CNeoPersist* child = fEntries[i].child) {
            fEntries[i].child = nullptr;
            child->fParent = nullptr;
            child->Release();
        }
    }
    return CNeoPersist::Revert();
}

NeoMark CNeoInode::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    bool changed = false;
    for (int16_t i = 0; i < fCount; ++i) {
        CNeoPersist* child = GetEntryObject(i);
        if (NeoMark moved = child->ResizeForFormat(oldFormat, newFormat)) {
            fEntries[i].mark = moved;
            changed = true;
        }
    }
    if (changed)
        SetDirty(kNeoChanged);
    return CNeoPersist::ResizeForFormat(oldFormat, newFormat);
}

bool CNeoInode::Purge(int32_t& wanted)
{
    if (IsBusy() || fID == -1)
        return false;
    bool allPurged = true;
    // A close lets the nodes below go as they are (see kNeoPurgeClosing), unless code outside
    // holds this one.
    if (fRefCnt > 1 && NeoGetPurgeState().level >= kNeoPurgeClosing) {
        NeoPurgeLevelScope held(3);
        return Purge(wanted);
    }
    const int16_t count = fCount;
    int16_t i = fCursor < count ? fCursor : 0;
    for (int16_t visited = 0; visited < count; ++visited, i = static_cast<int16_t>(i + 1 == count ? 0 : i + 1)) {
        CNeoPersist* child = fEntries[i].child;
        if (!child)
            continue;
        // A dropped child is read again from the mark its entry keeps, which must be the child's
        // own: one without a mark stays, and an entry behind its child's mark takes it (and this
        // node is written again).
        if (child->fMark == 0) {
            allPurged = false;
            continue;
        }
        if (fEntries[i].mark != child->fMark) {
            fEntries[i].mark = child->fMark;
            SetDirty(kNeoChanged);
        }
        // An inner node stays in memory below purge level 3: written out then, it would be written
        // again once its children's splits and moves change it, and would free nothing.
        const bool isLeaf = child->GetFlag(kNeoLeaf);
        if (isLeaf || NeoGetPurgeState().level >= 3)
            (void)child->SpillForPurge();
        // A clean leaf holds what the file holds at its mark: its ends stay for the searches, with
        // this node, and in the stream it is read from again (the current database's, which must be
        // the tree's), for when this node forgets its children's edges on a change of its own.
        NeoNodeEnds ends;
        const bool withEnds = isLeaf && static_cast<CNeoCollection*>(child)->GetEnds(ends);
        if (withEnds)
            KeepChildEdges(i, static_cast<CNeoCollection*>(child), ChildEdges{ends, ends, true});
        if (child->Purge(wanted)) {
            fEntries[i].child = nullptr;
            CNeoDatabase* database = CNeoDatabase::GetCurrent();
            if (withEnds && database && database->GetStream() && GetDatabase() == database)
                database->GetStream()->RememberNodeEnds(fEntries[i].mark, ends);
        } else {
            allPurged = false;
        }
        if (wanted == 0) {
            fCursor = static_cast<uint8_t>(i);
            return false;
        }
    }
    fCursor = static_cast<uint8_t>(i);
    // An inner node drops itself only at purge level 3 (see CNeoDatabase::Purge).
    if (allPurged && NeoGetPurgeState().level >= 3)
        return CNeoPersist::Purge(wanted);
    return false;
}

bool CNeoInode::LetGoOfLeaf(int16_t index)
{
    if (IsBusy() || fID == -1 || index < 0 || index >= fCount)
        return false;
    CNeoPersist* child = fEntries[index].child;
    if (child == nullptr || !child->GetFlag(kNeoLeaf) || child->fMark == 0 || child->fMark != fEntries[index].mark ||
        child->IsDirty() || child->IsBusy() || child->fRefCnt != 1)
        return false;
    auto* leaf = static_cast<CNeoCollection*>(child);
    if (leaf->GetIterators() != nullptr)
        return false;
    NeoNodeEnds ends;
    const bool withEnds = leaf->GetEnds(ends);
    if (withEnds)
        KeepChildEdges(index, leaf, ChildEdges{ends, ends, true});
    int32_t wanted = 0;
    if (!child->Purge(wanted))
        return false;
    fEntries[index].child = nullptr;
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (withEnds && database && database->GetStream() && GetDatabase() == database)
        database->GetStream()->RememberNodeEnds(fEntries[index].mark, ends);
    return true;
}

int16_t CNeoInode::IndexOf(const CNeoPersist* child) const
{
    return static_cast<int16_t>(child->fID);
}

CNeoCollection* CNeoInode::FirstLeaf()
{
    if (fCount == 0)
        return nullptr;
    auto* child = static_cast<CNeoCollection*>(GetEntryObject(0));
    return child->GetFlag(kNeoLeaf) ? child : child->FirstLeaf();
}

CNeoCollection* CNeoInode::LastLeaf()
{
    if (fCount == 0)
        return nullptr;
    auto* child = static_cast<CNeoCollection*>(GetEntryObject(static_cast<int16_t>(fCount - 1)));
    return child->GetFlag(kNeoLeaf) ? child : child->LastLeaf();
}

CNeoCollection* CNeoInode::GetNextNode(int16_t index)
{
    if (index + 1 < fCount)
        return static_cast<CNeoCollection*>(GetEntryObject(static_cast<int16_t>(index + 1)));
    if (GetFlag(kNeoRoot))
        return nullptr;
    CNeoCollection* parent = fParent ? fParent->AsCollection() : nullptr;
    if (!parent)
        return nullptr;
    CNeoCollection* uncle = parent->GetNextNode(static_cast<int16_t>(fID));
    if (uncle && !uncle->GetFlag(kNeoLeaf) && uncle->GetCount() > 0)
        return uncle->GetNextNode(-1);
    return uncle;
}

CNeoCollection* CNeoInode::GetPreviousNode(int16_t index)
{
    if (index - 1 >= 0 && fCount > 0)
        return static_cast<CNeoCollection*>(GetEntryObject(static_cast<int16_t>(index - 1)));
    if (GetFlag(kNeoRoot))
        return nullptr;
    CNeoCollection* parent = fParent ? fParent->AsCollection() : nullptr;
    if (!parent)
        return nullptr;
    CNeoCollection* uncle = parent->GetPreviousNode(static_cast<int16_t>(fID));
    if (uncle && !uncle->GetFlag(kNeoLeaf) && uncle->GetCount() > 0)
        return uncle->GetPreviousNode(uncle->GetCount());
    return uncle;
}

CNeoCollection* CNeoInode::GetLoadedChild(int16_t index) const
{
    return static_cast<CNeoCollection*>(fEntries[index].child);
}

int16_t CNeoInode::PeekLeafCount(int16_t index) const
{
    if (index < 0 || index >= fCount || fEntries[index].child != nullptr)
        return -1;
    // A leaf child's kept edges are its own ends, count and all.
    if ((fKnownEdges >> index & 1) != 0 && fChildEdges && fChildEdges->OneLeaf(index))
        return fChildEdges->FirstCount(index);
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    const NeoNodeEnds* ends =
        database && database->GetStream() ? database->GetStream()->FindNodeEnds(fEntries[index].mark) : nullptr;
    return ends != nullptr ? ends->count : -1;
}

bool CNeoInode::PeekFirstEnd(int16_t index, NeoClassID classID, uint64_t& first) const
{
    if (index < 0 || index >= fCount)
        return false;
    const auto* child = static_cast<const CNeoCollection*>(fEntries[index].child);
    if (child != nullptr && child->GetFlag(kNeoLeaf)) {
        NeoNodeEnds ends;
        if (child->GetClassID() != classID || !child->GetEnds(ends))
            return false;
        first = ends.first;
        return true;
    }
    if ((fKnownEdges >> index & 1) != 0 && fChildEdges && fChildEdges->classID == classID &&
        fChildEdges->FirstCount(index) > 0) {
        first = fChildEdges->FirstOfFirst(index);
        return true;
    }
    if (child != nullptr)
        return false;
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    const NeoNodeEnds* ends =
        database && database->GetStream() ? database->GetStream()->FindNodeEnds(fEntries[index].mark) : nullptr;
    if (ends == nullptr || ends->classID != classID || ends->count <= 0)
        return false;
    first = ends->first;
    return true;
}

CNeoPersist* CNeoInode::GetEntryObject(int16_t index)
{
    if (index < 0 || index >= fCount)
        return nullptr;
    Entry& entry = fEntries[index];
    if (entry.child)
        return entry.child;
    // A child that was never stored has no mark to load from, and a tree deeper than any real
    // one loops back on itself: either way the file is damaged.
    if (entry.mark == 0 || Depth(this) >= kMaxDepth)
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    {
        // Reading the child may purge; this node must outlive it.
        NeoBusyGuard busy(this);
        entry.child = ReadNode(CNeoDatabase::GetCurrentNodeClass(), entry.mark, this, index);
    }
    // A child is never a root, whatever its stored flags say (a damaged tree would otherwise hide
    // its depth).
    entry.child->SetFlag(kNeoRoot, false);
    return entry.child;
}

CNeoCollection* CNeoInode::AddObject(int16_t index, CNeoPersist* child)
{
    child->SetFlag(kNeoRoot, false);
    Entry entry{child->fMark, child};
    CNeoCollection* result = InsertEntry(index, &entry, false);
    child->SetDirty(kNeoChanged);  // its stored flags lost the root
    return result;
}

int32_t CNeoInode::DeleteTemporaries(bool all)
{
    int32_t result = 0;
    for (int16_t i = 0; i < fCount; ++i)
        result = static_cast<CNeoCollection*>(GetEntryObject(i))->DeleteTemporaries(all);
    return result;
}

// Nothing a child stores depends on where it stands, so moving entries neither reads a child nor
// writes it again: a child out of memory learns its parent and place when it is read back. Loading
// and rewriting every child a split, a merge or an insertion shifted cost a large change under a
// small memory budget about one node read and one node write for every entry it filed or removed.
void CNeoInode::AdoptEntry(int16_t index)
{
    CNeoPersist* child = fEntries[index].child;
    if (child == nullptr)
        return;
    child->fParent = this;
    child->fID = index;
}

void CNeoInode::SetEntry(int16_t index, const void* source, bool)
{
    fEntries[index] = *static_cast<const Entry*>(source);
}

