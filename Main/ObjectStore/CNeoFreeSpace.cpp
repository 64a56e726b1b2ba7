// Allocation and release of file space in 8-byte blocks, over the free-space tree.
#include "Main/ObjectStore/CNeoFreeSpace.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoTransaction.h"
#include "Main/ObjectStore/NeoRef.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Set while the free list is being searched or changed; releases meanwhile are deferred.
bool gFreeSpaceBusy = false;

class FreeSpaceBusyScope {
public:
    FreeSpaceBusyScope() : fSaved(gFreeSpaceBusy) { gFreeSpaceBusy = true; }
    ~FreeSpaceBusyScope() { gFreeSpaceBusy = fSaved; }
    FreeSpaceBusyScope(const FreeSpaceBusyScope&) = delete;
    FreeSpaceBusyScope& operator=(const FreeSpaceBusyScope&) = delete;

private:
    bool fSaved;
};

CNeoDatabase& CurrentDatabase()
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (database == nullptr)
        throw CException(kNeoErrParam);
    return *database;
}

void RecordRoot(CNeoDatabase& database, CNeoCollection* newRoot)
{
    if (newRoot != nullptr)
        database.SetFreeListRoot(newRoot);
}

// Fills the summary from the whole free list (loading every leaf).
void BuildIndex(NeoFreeBlockIndex& index, CNeoCollection* root)
{
    index.Clear();
    int64_t visited = 0;
    for (CNeoCollection* node = root->FirstLeaf(); node != nullptr; node = CNeoCollection::NextLeaf(node)) {
        if (++visited > 1 << 22)
            throw CException(kNeoErrNotDatabase);
        auto* leaf = node->AsFreeList();
        if (leaf == nullptr)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(node->fMark));
        for (int16_t i = 0; i < leaf->GetCount(); ++i)
            index.Add(leaf->EntryAt(i).mark, leaf->EntryAt(i).length);
    }
    index.fComplete = true;
}

// Takes wanted bytes from the front of entry i of leaf, keeping the summary in step.
NeoMark TakeBlock(CNeoDatabase& database, CNeoFreeList* leaf, int16_t i, uint32_t wanted)
{
    NeoFreeBlockIndex& index = database.GetFreeBlockIndex();
    CNeoFreeList::Entry& entry = leaf->EntryAt(i);
    const NeoMark mark = entry.mark;
    if (index.fComplete)
        index.Remove(entry.mark, entry.length);
    if (entry.length == wanted) {
        RecordRoot(database, leaf->RemoveEntry(i));
    } else {
        entry.mark += wanted;
        entry.length -= wanted;
        if (index.fComplete)
            index.Add(entry.mark, entry.length);
        leaf->SetDirty(kNeoChanged);
    }
    return mark;
}

// The leaf the last release (or allocation) ended in, while it still stands in the free list.
// Objects removed in the order they were made give back blocks each after or against the last
// one, and the blocks taken again come one after another from the lowest: nearly every release
// and allocation lands in the leaf the one before it did, and searching the tree for it again
// (the free list of a store that lost half its objects holds half a million blocks) was a tenth
// of removing and adding again half of a large store.
class HintedLeaf {
public:
    // Finds the hinted leaf when it still stands under root: each node from it up is its
    // parent's entry at its ID (what a merge, split or collapse keeps up to date), the top one
    // root itself.
    bool Find(CNeoDatabase& database, bool release, CNeoCollection* root)
    {
        CNeoCollection* node = NeoAsCollection(database.GetFreeLeafHint(release));
        CNeoFreeList* leaf = node != nullptr ? node->AsFreeList() : nullptr;
        if (leaf == nullptr || !leaf->GetFlag(kNeoLeaf) || leaf->IsBusy() || leaf->GetCount() == 0)
            return false;
        fLast = true;
        fDepth = 0;
        for (CNeoPersist* child = leaf; child != root;) {
            if (fDepth >= CNeoInode::kMaxDepth || child->GetFlag(kNeoRoot) || child->fParent == nullptr)
                return false;
            CNeoInode* parent = CNeoInode::AsInner(child->fParent);
            if (parent == nullptr)
                return false;
            const NeoID at = child->fID;
            if (at < 0 || at >= parent->GetCount() || parent->GetLoadedChild(static_cast<int16_t>(at)) != child)
                return false;
            fLast = fLast && at == parent->GetCount() - 1;
            fPath[fDepth++] = parent;
            child = parent;
        }
        fLeaf = leaf;
        return true;
    }

    // Whether this leaf can take the released block (mark, length) and leave the tree as sound
    // as a search of the tree would: the block lies within the leaf's blocks, or starts where its
    // last block ends (the leaf merges it, and with the next leaf's first block should that
    // touch it), or lies after the last block of the whole free list, or after this leaf's last
    // block and clear of the next leaf's first. The last case is most releases of a large
    // removal in the order the objects were made: the blocks other removals freed all over the
    // file (index leaves merged away) follow this leaf's, and before it was taken, nearly nine
    // releases in ten searched the tree again. Such a block goes in at the end of this leaf,
    // where the tree's search may have put it at the start of the next; either leaves the same
    // blocks in the same order.
    bool PlacesRelease(NeoMark mark, uint32_t length) const
    {
        const CNeoFreeList::Entry& first = fLeaf->EntryAt(0);
        const CNeoFreeList::Entry& last = fLeaf->EntryAt(static_cast<int16_t>(fLeaf->GetCount() - 1));
        const uint64_t lastEnd = uint64_t(last.mark) + last.length;
        if (first.mark <= mark && uint64_t(mark) + length <= lastEnd)
            return true;
        if (mark < lastEnd)
            return false;
        if (fLast || mark == lastEnd)
            return true;
        NeoMark next = 0;
        return PeekNextMark(next) && uint64_t(mark) + length < next;
    }

    // The index of the block at mark in this leaf, or -1.
    int16_t IndexOf(NeoMark mark) const
    {
        int16_t low = 0, high = static_cast<int16_t>(fLeaf->GetCount() - 1);
        while (low <= high) {
            const auto middle = static_cast<int16_t>(low + (high - low) / 2);
            const NeoMark at = fLeaf->EntryAt(middle).mark;
            if (at == mark)
                return middle;
            if (at < mark)
                low = static_cast<int16_t>(middle + 1);
            else
                high = static_cast<int16_t>(middle - 1);
        }
        return -1;
    }

    // Places the released block in this leaf as the tree's search would: with the nodes above it
    // held busy, as the search holds them, so that a merge in the leaf restructures nothing above.
    CNeoCollection* Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match)
    {
        struct PathBusy {
            CNeoInode** nodes;
            uint32_t set = 0;  // a bit for each node made busy here, which is cleared again
            PathBusy(CNeoInode** path, int depth) : nodes(path)
            {
                for (int i = 0; i < depth; ++i)
                    if (!path[i]->IsBusy()) {
                        path[i]->SetBusy();
                        set |= uint32_t(1) << i;
                    }
            }
            ~PathBusy()
            {
                for (int i = 0; set != 0; ++i, set >>= 1)
                    if (set & 1)
                        nodes[i]->ClearBusy();
            }
        } busy(fPath, fDepth);
        return fLeaf->Locate(select, index, relation, match);
    }

    CNeoFreeList* GetLeaf() const { return fLeaf; }

private:
    // The mark of the first block after this leaf's, when the nodes above know it without a read
    // (see CNeoInode::PeekFirstEnd); false for the last leaf or when it is not at hand.
    bool PeekNextMark(NeoMark& next) const
    {
        const CNeoPersist* child = fLeaf;
        for (int depth = 0; depth < fDepth; ++depth) {
            const CNeoInode* parent = fPath[depth];
            const auto at = static_cast<int16_t>(child->fID);
            if (at + 1 < parent->GetCount()) {
                uint64_t first = 0;
                if (!parent->PeekFirstEnd(static_cast<int16_t>(at + 1), CNeoFreeList::kClassID, first))
                    return false;
                next = CNeoFreeList::MarkOfEnd(first);
                return true;
            }
            child = parent;
        }
        return false;
    }

    CNeoFreeList* fLeaf = nullptr;
    bool fLast = false;  // the free list's last leaf
    CNeoInode* fPath[CNeoInode::kMaxDepth];  // the nodes above it, up to the root: the first fDepth
    int fDepth = 0;
};

// Hints the leaf a release or an allocation ended in for the next one.
void HintLeaf(CNeoDatabase& database, bool release, CNeoCollection* leaf)
{
    database.SetFreeLeafHint(release, leaf != nullptr && leaf->GetCount() > 0 ? leaf : nullptr);
}

} // namespace

NeoFreeBlockIndex::MarkSet::Run* NeoFreeBlockIndex::MarkSet::RunFor(NeoMark mark, bool make)
{
    const uint32_t key = RunOf(mark);
    if (fLastRun != nullptr && fLastRunKey == key)
        return fLastRun;
    Run* run = nullptr;
    if (make) {
        run = &fRuns[key];
    } else {
        auto found = fRuns.find(key);
        if (found == fRuns.end())
            return nullptr;
        run = &found->second;
    }
    fLastRun = run;
    fLastRunKey = key;
    return run;
}

void NeoFreeBlockIndex::MarkSet::InsertInRun(Run& run, Run::iterator at, uint16_t offset)
{
    if (run.size() == run.capacity()) {
        // A quarter more, not the vector's own doubling: the runs of a large release stand full
        // of marks until the blocks are taken again, and doubled ones held a third spare.
        const size_t position = static_cast<size_t>(at - run.begin());
        run.reserve(run.size() + run.size() / 4 + 8);
        at = run.begin() + static_cast<std::ptrdiff_t>(position);
    }
    run.insert(at, offset);
}

bool NeoFreeBlockIndex::MarkSet::Insert(NeoMark mark)
{
    if (fRuns.empty()) {
        if (fCount == 0) {
            fOnly = mark;
            fCount = 1;
            return true;
        }
        if (fOnly == mark)
            return false;
        Run& only = *RunFor(fOnly, true);
        InsertInRun(only, only.end(), OffsetOf(fOnly));
    }
    Run& run = *RunFor(mark, true);
    const uint16_t offset = OffsetOf(mark);
    // Most marks come after every other of their run (blocks released in the file's order).
    if (run.empty() || run.back() < offset) {
        InsertInRun(run, run.end(), offset);
    } else {
        auto at = std::lower_bound(run.begin(), run.end(), offset);
        if (at != run.end() && *at == offset)
            return false;
        InsertInRun(run, at, offset);
    }
    ++fCount;
    return true;
}

bool NeoFreeBlockIndex::MarkSet::Erase(NeoMark mark)
{
    if (fRuns.empty()) {
        if (fCount == 0 || fOnly != mark)
            return false;
        fCount = 0;
        return true;
    }
    Run* run = RunFor(mark, false);
    if (run == nullptr)
        return false;
    const uint16_t offset = OffsetOf(mark);
    // Most marks taken are the lowest of their run (allocations take the lowest block first).
    auto at = !run->empty() && run->front() == offset ? run->begin()
                                                       : std::lower_bound(run->begin(), run->end(), offset);
    if (at == run->end() || *at != offset)
        return false;
    run->erase(at);
    --fCount;
    if (run->empty()) {
        fRuns.erase(RunOf(mark));
        fLastRun = nullptr;
    } else if (run->capacity() > 4 * run->size() + 16) {
        run->shrink_to_fit();  // a run emptied by reuse gives its room back
    }
    return true;
}

bool NeoFreeBlockIndex::MarkSet::Contains(NeoMark mark) const
{
    if (fRuns.empty())
        return fCount == 1 && fOnly == mark;
    auto found = fRuns.find(RunOf(mark));
    return found != fRuns.end() && std::binary_search(found->second.begin(), found->second.end(), OffsetOf(mark));
}

NeoFreeBlockIndex::MarkSet* NeoFreeBlockIndex::SetFor(uint32_t length, bool make)
{
    if (fLastSet != nullptr && fLastLength == length)
        return fLastSet;
    auto at = fByLength.lower_bound(length);
    if (at == fByLength.end() || at->first != length) {
        if (!make)
            return nullptr;
        if (fSpare.empty()) {
            at = fByLength.emplace_hint(at, length, MarkSet());
        } else {
            ByLength::node_type node = std::move(fSpare.back());
            fSpare.pop_back();
            node.key() = length;
            at = fByLength.insert(at, std::move(node));
        }
    }
    fLastSet = &at->second;
    fLastLength = length;
    return fLastSet;
}

void NeoFreeBlockIndex::MarkChanged(MarkSet& marks, uint32_t length)
{
    if (marks.fChangedSinceListed)
        return;
    // A length whose blocks all go and come again is listed anew each time: without first fits
    // asked for, the list is brought up to date once it holds more than the lengths do.
    if (fChanged.size() > 2 * fByLength.size() + 64)
        ListLowestMarks();
    marks.fChangedSinceListed = true;
    fChanged.emplace_back(length, marks.Empty() ? 0 : marks.Lowest());
}

void NeoFreeBlockIndex::ListLowestMarks()
{
    // A length may be here twice (its set went and came again): every old pair goes first.
    for (const auto& [length, listed] : fChanged)
        if (listed != 0)
            fLowestByMark.erase({listed, length});
    for (const auto& [length, listed] : fChanged) {
        auto found = fByLength.find(length);
        if (found == fByLength.end())
            continue;
        found->second.fChangedSinceListed = false;
        if (!found->second.Empty())
            fLowestByMark.emplace(found->second.Lowest(), length);
    }
    fChanged.clear();
}

void NeoFreeBlockIndex::Add(NeoMark mark, uint32_t length)
{
    MarkSet* marks = SetFor(length, true);
    MarkChanged(*marks, length);
    marks->Insert(mark);
}

void NeoFreeBlockIndex::Remove(NeoMark mark, uint32_t length)
{
    MarkSet* marks = SetFor(length, false);
    if (marks != nullptr)
        MarkChanged(*marks, length);
    if (marks == nullptr || !marks->Erase(mark)) {
        fComplete = false;  // out of step: rebuilt at the next search
        return;
    }
    if (marks->Empty()) {
        auto found = fByLength.find(length);
        marks->fChangedSinceListed = false;  // the length stays in fChanged, its node may serve another
        if (fSpare.size() < kSpareNodes)
            fSpare.push_back(fByLength.extract(found));  // empty, as a new length's set starts
        else
            fByLength.erase(found);
        fLastSet = nullptr;
    }
}

NeoMark NeoFreeBlockIndex::FindExact(uint32_t length, NeoMark limit) const
{
    auto found = fByLength.find(length);
    if (found == fByLength.end() || found->second.Empty())
        return 0;
    const NeoMark mark = found->second.Lowest();
    return limit != 0 && mark > limit ? 0 : mark;
}

NeoMark NeoFreeBlockIndex::FindFirstFit(uint32_t length, NeoMark limit)
{
    ListLowestMarks();
    for (const auto& [mark, held] : fLowestByMark) {  // one pair a length
        if (limit != 0 && mark > limit)
            return 0;
        if (held >= length)
            return mark;
    }
    return 0;
}

void NeoFreeBlockIndex::Clear()
{
    fByLength.clear();
    fSpare.clear();
    fLowestByMark.clear();
    fChanged.clear();
    fLastSet = nullptr;
    fComplete = false;
}

bool NeoFreeBlockIndex::Contains(NeoMark mark, uint32_t length) const
{
    auto found = fByLength.find(length);
    return found != fByLength.end() && found->second.Contains(mark);
}

size_t NeoFreeBlockIndex::GetBlockCount() const
{
    size_t count = 0;
    for (const auto& [length, marks] : fByLength)
        count += marks.Size();
    return count;
}

namespace {

// Held blocks beyond this many go to the free list as before: a tree deleted whole would
// otherwise hold all its nodes' blocks in memory until the commit.
constexpr size_t kMostHeldNodeBlocks = 1 << 16;

// Set while the held blocks go to the free list: a free-list node those releases empty goes to a
// deferred release, which the commit runs next; held then, it would be dropped with the list and
// its block would belong to nothing in the file the commit writes.
bool gReleasingHeldNodes = false;

NeoMark TakeHeldNodeSpace(CNeoDatabase& database, uint32_t length)
{
    if (database.fHeldNodeBlockCount == 0)
        return 0;
    for (CNeoDatabase::HeldBlocks& held : database.GetHeldNodeBlocks()) {
        if (held.length != length || held.marks.empty())
            continue;
        const NeoMark mark = held.marks.back();
        held.marks.pop_back();
        --database.fHeldNodeBlockCount;
        return mark;
    }
    return 0;
}

} // namespace

bool HoldNodeSpace(NeoMark mark, int32_t n)
{
    // Also while the free list is busy: holding a block only notes it, and a free-list leaf
    // emptied by the allocations that take its blocks (a large store filled again after removals
    // empties thousands) went to a deferred release each, an object apiece kept until the commit.
    if (n < 1 || mark == 0 || gReleasingHeldNodes)
        return false;
    CNeoDatabase& database = CurrentDatabase();
    if (database.IsCommitting() || database.GetChoreDepth() != 0 ||
        database.fHeldNodeBlockCount >= kMostHeldNodeBlocks)
        return false;
    const uint32_t length = NeoBlockLength(n);
    std::vector<CNeoDatabase::HeldBlocks>& blocks = database.GetHeldNodeBlocks();
    auto held = std::find_if(blocks.begin(), blocks.end(),
                             [&](const CNeoDatabase::HeldBlocks& b) { return b.length == length; });
    if (held == blocks.end()) {
        blocks.push_back(CNeoDatabase::HeldBlocks{length, {}});
        held = blocks.end() - 1;
    }
    held->marks.push_back(mark);
    ++database.fHeldNodeBlockCount;
    return true;
}

void ReleaseHeldNodeSpace()
{
    CNeoDatabase& database = CurrentDatabase();
    // Each block leaves the list before its release: a release that needs a free-list node of
    // its own may take a held block of that length.
    std::vector<CNeoDatabase::HeldBlocks>& blocks = database.GetHeldNodeBlocks();
    struct ReleasingHeldScope {
        bool saved = gReleasingHeldNodes;
        ReleasingHeldScope() { gReleasingHeldNodes = true; }
        ~ReleasingHeldScope() { gReleasingHeldNodes = saved; }
    } releasing;
    for (size_t b = 0; b < blocks.size(); ++b) {
        while (!blocks[b].marks.empty()) {
            const NeoMark mark = blocks[b].marks.back();
            blocks[b].marks.pop_back();
            --database.fHeldNodeBlockCount;
            FreeFileSpace(mark, static_cast<int32_t>(blocks[b].length));
        }
    }
    blocks.clear();
}

void DropHeldNodeSpace(CNeoDatabase& database)
{
    database.GetHeldNodeBlocks().clear();
    database.fHeldNodeBlockCount = 0;
}

NeoMark AllocateFileSpace(int32_t n)
{
    if (n <= 0)
        return 0;
    CNeoDatabase& database = CurrentDatabase();
    if (database.GetChoreDepth() == 0) {
        if (const NeoMark mark = TakeHeldNodeSpace(database, NeoBlockLength(n)))
            return mark;
        if (const NeoMark mark = FindFreeSpace(n, 0, kExactThenFirstFit))
            return mark;
    }
    const NeoMark mark = database.GetLength();
    const uint64_t end = uint64_t(mark) + NeoBlockLength(n);
    if (end > 0x7FFFFFF0u)
        throw CException(-34);  // the file cannot grow past the file manager's 31-bit positions
    database.SetLength(static_cast<NeoMark>(end));
    return mark;
}

namespace {

// FindFreeSpace's search for one kind of fit, with the free list already held busy.
NeoMark FindFit(CNeoDatabase& database, CNeoCollection* root, uint32_t wanted, NeoMark limit, bool exact)
{
    // The summary proposes the block; the free list confirms it.
    NeoFreeBlockIndex& index = database.GetFreeBlockIndex();
    if (!index.fComplete)
        BuildIndex(index, root);
    const NeoMark proposed = exact ? index.FindExact(wanted, limit) : index.FindFirstFit(wanted, limit);
    if (proposed == 0)
        return 0;
    int16_t found = -1;
    CNeoFreeList* leaf = nullptr;
    if (HintedLeaf hinted; hinted.Find(database, false, root) && (found = hinted.IndexOf(proposed)) >= 0) {
        leaf = hinted.GetLeaf();
    } else {
        CNeoULongSelect select(NeoFourCC("mard"), proposed);
        found = 0;
        CNeoCollection* located = CNeoCollection::LocateExact(root, &select, found);
        leaf = located != nullptr ? located->AsFreeList() : nullptr;
    }
    if (leaf != nullptr && !leaf->IsBusy()) {
        const CNeoFreeList::Entry& entry = leaf->EntryAt(found);
        if (entry.mark == proposed && entry.length >= wanted && (!exact || entry.length == wanted)) {
            NeoRef holdLeaf(leaf);  // taking the leaf's last block takes the leaf out of the tree
            const NeoMark taken = TakeBlock(database, leaf, found, wanted);
            HintLeaf(database, false, leaf);
            return taken;
        }
    }
    index.fComplete = false;

    // The walk in mark order, as the free list defines the answer.
    int64_t visited = 0;
    for (CNeoCollection* node = root->FirstLeaf(); node != nullptr; node = CNeoCollection::NextLeaf(node)) {
        if (++visited > 1 << 22)
            throw CException(kNeoErrNotDatabase);
        auto* candidate = node->AsFreeList();
        if (candidate == nullptr)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(node->fMark));
        if (candidate->IsBusy())
            continue;
        for (int16_t i = 0; i < candidate->GetCount(); ++i) {
            const CNeoFreeList::Entry& entry = candidate->EntryAt(i);
            if (limit != 0 && entry.mark > limit)
                return 0;
            if (entry.length < wanted || (exact && entry.length != wanted))
                continue;
            return TakeBlock(database, candidate, i, wanted);
        }
    }
    return 0;
}

} // namespace

NeoMark FindFreeSpace(int32_t n, NeoMark limit, FitKind fit)
{
    if (n <= 0 || gFreeSpaceBusy)
        return 0;
    FreeSpaceBusyScope busy;
    CNeoDatabase& database = CurrentDatabase();
    CNeoPersist* rootObject = database.GetFreeListRoot();
    auto* root = NeoAsCollection(rootObject);
    if (root == nullptr)
        return 0;
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    const uint32_t wanted = NeoBlockLength(n);
    if (fit == kExactThenFirstFit) {
        // Both searches under one hold of the free list: an allocation without a block of its own
        // length asked for the database, its free list and its summary twice.
        if (const NeoMark mark = FindFit(database, root, wanted, limit, true))
            return mark;
        return FindFit(database, root, wanted, limit, false);
    }
    return FindFit(database, root, wanted, limit, fit == kExactFit);
}

void FreeFileSpace(NeoMark mark, int32_t n)
{
    if (n < 1 || mark == 0)
        return;
    CNeoDatabase& database = CurrentDatabase();
    if (gFreeSpaceBusy) {
        QueueFreeSpace(&database, mark, n);
        return;
    }
    const uint32_t length = NeoBlockLength(n);
    FreeSpaceBusyScope busy;
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    auto* root = NeoAsCollection(database.GetFreeListRoot());

    if (root == nullptr) {
        if (uint64_t(mark) + length >= database.GetLength()) {
            database.SetLength(mark);
            return;
        }
        auto* list = new CNeoFreeList(0);
        try {
            list->SetFlag(kNeoRoot, true);
            list->SetDirty(kNeoPlaced);
            list->fMark = AllocateFileSpace(list->GetFileLength(database.GetFormat()));
            const CNeoFreeList::Entry entry{mark, length};
            CNeoCollection* grown = list->InsertEntry(0, &entry, false);
            NeoFreeBlockIndex& index = database.GetFreeBlockIndex();
            index.Clear();
            index.Add(mark, length);
            index.fComplete = true;
            database.SetFreeListRoot(grown != nullptr ? grown : list);
        } catch (...) {
            // The new root is recorded before the failure goes on, so its space is not lost.
            if (list->GetCount() > 0)
                database.SetFreeListRoot(list);
            else
                list->Release();
            throw;
        }
        return;
    }

    CNeoFreeSpaceSelect select(mark, length);
    int16_t index = 0;
    int16_t relation = kNeoBelow;
    int16_t match = kNeoBelow;
    NeoRef holdRoot(root);
    CNeoCollection* located = nullptr;
    NeoRef holdHinted;  // a merge may take the leaf out of the tree
    // A release of another length than the one that left the hint, which the hinted leaf does not
    // place, leaves the hint where it was. Removing records in the order they were made releases
    // their blocks one after another, and each index node let go of between two of them (its
    // block elsewhere in the file) took the hint away: the next record's release searched the
    // tree, some 2,600 instructions more than the hinted leaf (at 10^5 records, 4,400 of 7,400
    // such searches in removing half of them).
    // (Not when the hints were dropped meanwhile: a purge may have let go of the nodes above it.)
    struct KeepHint {
        CNeoDatabase& database;
        uint32_t length;
        uint32_t drops;
        NeoRef leaf;
        ~KeepHint()
        {
            if (!leaf)
                database.SetReleaseHintLength(length);
            else if (database.GetFreeLeafHintDrops() == drops)
                database.SetFreeLeafHint(true, leaf.Get());
        }
    } keepHint{database, length, database.GetFreeLeafHintDrops(), NeoRef()};
    if (HintedLeaf hint; hint.Find(database, true, root)) {
        if (hint.PlacesRelease(mark, length)) {
            holdHinted.Assign(hint.GetLeaf());
            located = hint.Locate(&select, index, relation, match);
        } else {
            if (length != database.GetReleaseHintLength())
                keepHint.leaf.Assign(hint.GetLeaf());
            located = root->Locate(&select, index, relation, match);
        }
    } else {
        located = root->Locate(&select, index, relation, match);
    }
    if (relation == kNeoEqual)
        return;  // merged (the leaf hinted itself) or deferred
    if ((relation == kNeoBelow || relation == kNeoBetween) && uint64_t(mark) + length >= database.GetLength()) {
        database.SetLength(mark);
        return;
    }
    auto* leaf = located != nullptr ? located->AsFreeList() : nullptr;
    if (leaf == nullptr)
        throw CException(kNeoErrNotDatabase);
    if (relation == kNeoBelow)
        index = leaf->GetCount();
    else if (relation == kNeoAbove)
        index = 0;
    if (leaf->IsBusy()) {
        QueueFreeSpace(&database, mark, static_cast<int32_t>(length));
        return;
    }
    const CNeoFreeList::Entry entry{mark, length};
    RecordRoot(database, leaf->InsertEntry(index, &entry, false));
    if (NeoFreeBlockIndex& blocks = database.GetFreeBlockIndex(); blocks.fComplete)
        blocks.Add(mark, length);
    HintLeaf(database, true, leaf);
}

namespace {

// Whether the free list's last block ends at mark.
bool FreeSpaceEndsAt(CNeoDatabase& database, NeoMark mark)
{
    auto* root = NeoAsCollection(database.GetFreeListRoot());
    CNeoCollection* last = root != nullptr ? root->LastLeaf() : nullptr;
    CNeoFreeList* leaf = last != nullptr ? last->AsFreeList() : nullptr;
    if (leaf == nullptr || leaf->GetCount() == 0)
        return false;
    const CNeoFreeList::Entry& entry = leaf->EntryAt(static_cast<int16_t>(leaf->GetCount() - 1));
    return uint64_t(entry.mark) + entry.length == mark;
}

} // namespace

// A node made while the free list is held busy (its first release, a split of it) takes its block
// from the end of the file, and the nodes an index splits off while a store grows come one after
// the other from its end as well. A large release (objects added and removed again, the newest
// part of a store removed) thus leaves such nodes past every block it freed, and the file could
// never shrink back over those blocks. Before the commit writes them, the nodes placed since the
// last commit that end the file, with free space just before them, move down into the lowest free
// blocks that fit below them and give their old blocks back, which shortens the file (down to the
// next block in use, maybe other such nodes, which the next round moves). A node moves only where
// its parent, its class record or (for the free list's root) the header names it, and the name
// follows it. Nothing in the file names a block placed since the last commit, so a failed commit
// or a revert finds the file as it was; the commit writes the moved nodes through the journal as
// it writes every other change. The blocks they take are any free ones, as any allocation takes.
bool SettlePlacedNodes(CNeoDatabase& database)
{
    NeoDatabaseScope scope(&database);
    CNeoPersist* root = database.GetFreeListRoot();
    if (root == nullptr || gFreeSpaceBusy)
        return false;
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    auto movable = [](const CNeoPersist* node) {
        return node->GetDirty() == kNeoPlaced && node->fMark != 0 && !node->IsBusy();
    };
    std::vector<NeoRef> placed;
    if (movable(root))
        placed.emplace_back(root);
    // Every other node placed since the commit is in the laundry: those of the free list and of
    // the indexes alike (the indexes grew at the end of the file as well). A tree's other roots
    // are named where this cannot follow them, and stay.
    if (CNeoTransaction* transaction = database.GetTopTransaction())
        transaction->ForEachHeld([&](CNeoPersist* object) {
            if (object != root && object->AsCollection() != nullptr && movable(object) && object->fParent != nullptr)
                placed.emplace_back(object);
        });
    // The highest first: it holds the end of the file.
    std::sort(placed.begin(), placed.end(), [](const NeoRef& a, const NeoRef& b) { return a->fMark > b->fMark; });
    // Only the nodes that end the file one after the other, and only when free space lies just
    // before them (the space they keep from the end): a node anywhere else keeps its place, as the
    // blocks around it are reused where they are.
    uint64_t runStart = database.GetLength();
    size_t inRun = 0;
    while (inRun < placed.size() &&
           uint64_t(placed[inRun]->fMark) + NeoBlockLength(placed[inRun]->GetFileLength(database.GetFormat())) == runStart)
        runStart = placed[inRun++]->fMark;
    if (inRun == 0 || !FreeSpaceEndsAt(database, static_cast<NeoMark>(runStart)))
        return false;
    placed.resize(inRun);
    bool moved = false;
    for (NeoRef& node : placed) {
        if (!movable(node.Get()))
            continue;  // an earlier move took it out of the tree
        const int32_t length = node->GetFileLength(database.GetFormat());
        const NeoMark lower = FindFreeSpace(length, node->fMark, kFirstFit);
        if (lower == 0)
            continue;
        // Where the file names the node: its parent's entry, the class record that holds the
        // root of an index or a subclass list, or the header for the free list's root.
        CNeoInode* parent = nullptr;
        NeoMark* namedIn = nullptr;
        CNeoPersist* namer = nullptr;
        const bool isRoot = node.Get() == database.GetFreeListRoot();
        if (!isRoot && node->fParent != nullptr) {
            if ((parent = CNeoInode::AsInner(node->fParent)) != nullptr) {
                if (node->fID < 0 || node->fID >= parent->GetCount() ||
                    parent->GetLoadedChild(static_cast<int16_t>(node->fID)) != node.Get())
                    parent = nullptr;
            } else if (auto* record = dynamic_cast<CNeoClass*>(node->fParent)) {
                for (int16_t i = 0; i < record->GetCount() && namedIn == nullptr; ++i) {
                    CNeoClass::Entry& entry = record->EntryAt(i);
                    if (entry.subclassList == node.Get())
                        namedIn = &entry.subclassListMark;
                    for (int16_t k = 0; k < entry.keyCount && namedIn == nullptr; ++k)
                        if (entry.keys[k].root == node.Get())
                            namedIn = &entry.keys[k].rootMark;
                }
                namer = record;
            }
        }
        auto* asNode = NeoAsCollection(node.Get());
        if (!movable(node.Get()) || lower >= node->fMark || (!isRoot && parent == nullptr && namedIn == nullptr) ||
            (namedIn != nullptr && *namedIn != node->fMark) ||
            (isRoot && (asNode == nullptr || asNode->GetCount() == 0))) {
            FreeFileSpace(lower, length);  // taking the block changed the tree around the node
            continue;
        }
        const NeoMark old = node->fMark;
        node->fMark = lower;
        if (isRoot) {
            database.SetFreeListRoot(node.Get());
        } else if (parent != nullptr) {
            parent->SetChildMark(static_cast<int16_t>(node->fID), lower);
        } else {
            *namedIn = lower;
            namer->SetDirty(kNeoChanged);
        }
        FreeFileSpace(old, length);
        moved = true;
    }
    return moved;
}

namespace {

// The pages of the tables one ordering of leaves needs (a few hundred kilobytes at a large
// store's first commit, beside the budget), taken from the system and given back when it ends:
// as heap blocks of that size they would also raise the size from which the allocator takes
// blocks from the system, and later large blocks would stay in the heap.
template <class T>
struct LeafOrderPages {
    using value_type = T;
    LeafOrderPages() = default;
    template <class U>
    LeafOrderPages(const LeafOrderPages<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        void* pages = ::mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw CException(kNeoErrOutOfMemory);
        return static_cast<T*>(pages);
    }
    void deallocate(T* pages, size_t count) noexcept { ::munmap(pages, count * sizeof(T)); }
    template <class U>
    bool operator==(const LeafOrderPages<U>&) const noexcept
    {
        return true;
    }
};

// The parents of a tree's leaves in key order, held, each with the number of the first of its
// entries when all the parents' entries are counted in that order: entry slot k of the walk is
// entry k - first of the last parent whose first is at most k.
struct LeafParent {
    NeoRef node;
    uint32_t first;
};

// Appends the parents of the leaves below node in key order; levels is the number of inner levels
// from node down to them (1: node's children are leaves). Only inner nodes in memory are walked:
// every commit walks them, and reading back the others of a large store for the few leaves a small
// change placed would cost more than the order gains. The parents are held, so that a purge while
// leaves are read back keeps them. False for a tree whose leaves do not all lie at one depth, which
// no tree the store builds has: it is left as it is.
bool CollectLeafParents(CNeoInode* node, int levels, std::vector<LeafParent>& parents, uint32_t& slots)
{
    if (levels <= 1) {
        parents.push_back({NeoRef(node), slots});
        slots += static_cast<uint32_t>(node->GetCount());
        return true;
    }
    for (int16_t i = 0; i < node->GetCount(); ++i) {
        CNeoCollection* loaded = node->GetLoadedChild(i);
        if (loaded == nullptr)
            continue;
        CNeoInode* child = CNeoInode::AsInner(loaded);
        if (child == nullptr || !CollectLeafParents(child, levels - 1, parents, slots))
            return false;
    }
    return true;
}

// Gives the leaves of one tree that were placed since the last commit their own blocks again, in
// key order: the lowest block to the first leaf. The blocks only change hands among those leaves
// (nothing is allocated or freed, the free list is not touched), and no block of them lies in the
// file's last durable version, so a crash or a failed commit finds the file as it was, and a
// revert drops them all. A leaf is read before another is given its block, and held until it has
// a block of its own again, so a purge that writes a moved leaf out never overwrites a leaf still
// to be read. True when a leaf moved.
bool OrderTreeLeaves(CNeoDatabase& database, CNeoInode* root, uint64_t durableSize)
{
    int levels = 0;
    for (CNeoPersist* at = root; CNeoInode* inner = CNeoInode::AsInner(at);) {
        if (++levels > CNeoInode::kMaxDepth || inner->GetCount() == 0)
            return false;
        at = inner->GetEntryObject(0);
    }
    std::vector<LeafParent> parents;
    uint32_t slotCount = 0;
    if (!CollectLeafParents(root, levels, parents, slotCount) || slotCount < 2)
        return false;
    struct Slot {
        CNeoInode* parent;
        int16_t index;
    };
    auto slotAt = [&](uint32_t k) {
        auto after = std::upper_bound(parents.begin(), parents.end(), k,
                                      [](uint32_t key, const LeafParent& parent) { return key < parent.first; });
        const LeafParent& parent = *std::prev(after);
        return Slot{static_cast<CNeoInode*>(parent.node.Get()), static_cast<int16_t>(k - parent.first)};
    };
    // Leaves named by the durable file keep their blocks, and so do busy ones (an iterator or a
    // change under way holds them).
    auto movable = [&](const Slot& slot) {
        const NeoMark mark = slot.parent->GetChildMark(slot.index);
        const CNeoCollection* loaded = slot.parent->GetLoadedChild(slot.index);
        return mark != 0 && uint64_t(mark) >= durableSize && (loaded == nullptr || !loaded->IsBusy());
    };

    // takes[k]: the slot whose block slot k takes; the movable slots take the movable blocks in
    // the order of their marks, the others their own. The marks are counted first into the same
    // table; the two tables stand beside the budget, 8 bytes a leaf for a moment (some 47,000
    // leaves of a key index at a large store's first commit), so they are sized once.
    uint32_t movableCount = 0;
    for (const LeafParent& parent : parents) {
        auto* node = static_cast<CNeoInode*>(parent.node.Get());
        for (int16_t i = 0; i < node->GetCount(); ++i)
            movableCount += movable(Slot{node, i}) ? 1 : 0;
    }
    // Among many older leaves the new ones would gain a scan nothing in key order, as the old ones
    // lie between them, and the exchange would read back leaves a change left alone: a tree is
    // ordered when most of its leaves are new (a store's first commit, a bulk filing). Nothing
    // else is made for a tree that is not (a commit comes when the memory in use is at its most).
    if (movableCount < 2 || uint64_t(movableCount) * 4 < uint64_t(slotCount) * 3)
        return false;
    std::vector<uint32_t, LeafOrderPages<uint32_t>> takes(slotCount);
    std::vector<uint32_t, LeafOrderPages<uint32_t>> movableSlots;
    {
        for (const LeafParent& parent : parents) {
            auto* node = static_cast<CNeoInode*>(parent.node.Get());
            for (int16_t i = 0; i < node->GetCount(); ++i)
                takes[parent.first + static_cast<uint32_t>(i)] = node->GetChildMark(i);
        }
        movableSlots.reserve(movableCount);
        for (uint32_t k = 0; k < slotCount; ++k)
            if (movable(slotAt(k)))
                movableSlots.push_back(k);
    }
    std::sort(movableSlots.begin(), movableSlots.end(), [&](uint32_t a, uint32_t b) { return takes[a] < takes[b]; });
    for (size_t i = 1; i < movableSlots.size(); ++i)
        if (takes[movableSlots[i]] == takes[movableSlots[i - 1]])
            return false;  // two entries name one block: a damaged tree is not ours to reorder
    bool ordered = true;
    {
        size_t next = 0;
        for (uint32_t k = 0; k < slotCount; ++k) {
            takes[k] = movable(slotAt(k)) ? movableSlots[next++] : k;
            ordered = ordered && takes[k] == k;
        }
    }
    movableSlots = {};
    if (ordered)
        return false;

    CNeoFormat* format = database.GetFormat();
    int32_t length = -1;
    // The leaf of a slot, read back when out of memory; null when it is not a leaf or not of the
    // others' length (which only a damaged tree has).
    auto load = [&](const Slot& slot) -> CNeoPersist* {
        CNeoPersist* leaf = slot.parent->GetEntryObject(slot.index);
        if (leaf == nullptr || CNeoInode::AsInner(leaf) != nullptr || leaf->fMark != slot.parent->GetChildMark(slot.index))
            return nullptr;
        const auto leafLength = static_cast<int32_t>(NeoBlockLength(leaf->GetFileLength(format)));
        if (length < 0)
            length = leafLength;
        return leafLength == length ? leaf : nullptr;
    };
    bool moved = false;
    auto move = [&](const Slot& slot, CNeoPersist* leaf, NeoMark to) {
        if (leaf->fMark == to)
            return;
        leaf->fMark = to;
        slot.parent->SetChildMark(slot.index, to);
        // What it holds is the same, so the edges kept of it stay; it is written at its new block.
        if (leaf->GetDirty() == kNeoClean)
            database.SetDirty(leaf, kNeoChanged);
        moved = true;
    };

    // A leaf read back only to be moved is written out and let go of once it stands on its block,
    // as a purge would let go of it, but without the purges' walks over the inner nodes that room
    // for the next ones took (a large store's first commit reads back some 34,000 leaves). The
    // leaves that were in memory stay.
    auto letGo = [&](const Slot& slot, NeoRef& leaf, bool readBack) {
        CNeoPersist* object = leaf.Get();
        leaf.Reset();
        if (readBack && object->SpillForPurge())
            (void)slot.parent->LetGoOfLeaf(slot.index);
    };
    // A slot whose cycle is done takes itself from then on.
    for (uint32_t start = 0; start < slotCount; ++start) {
        if (takes[start] == start)
            continue;
        // One cycle of the exchange: each leaf takes the block of the next one, which is read
        // first; the last takes the first one's block, free from the first step on.
        const Slot first = slotAt(start);
        const NeoMark firstBlock = first.parent->GetChildMark(first.index);
        bool readBack = first.parent->GetLoadedChild(first.index) == nullptr;
        NeoRef current(load(first));
        if (!current)
            return moved;
        uint32_t at = start;
        Slot atSlot = first;
        for (;;) {
            const uint32_t next = takes[at];
            takes[at] = at;
            if (next == start) {
                move(atSlot, current.Get(), firstBlock);
                letGo(atSlot, current, readBack);
                break;
            }
            const Slot nextSlot = slotAt(next);
            const NeoMark to = nextSlot.parent->GetChildMark(nextSlot.index);
            const bool nextReadBack = nextSlot.parent->GetLoadedChild(nextSlot.index) == nullptr;
            NeoRef following;
            try {
                following.Assign(load(nextSlot));
            } catch (...) {
                move(atSlot, current.Get(), firstBlock);  // closes the cycle: every block named once
                throw;
            }
            if (!following) {
                move(atSlot, current.Get(), firstBlock);
                return moved;
            }
            move(atSlot, current.Get(), to);
            letGo(atSlot, current, readBack);
            at = next;
            atSlot = nextSlot;
            readBack = nextReadBack;
            current = std::move(following);
        }
    }
    return moved;
}

} // namespace

// A store grown by random keys splits its leaves wherever the keys fall, and each new leaf takes
// the next free block: in key order the leaves lie all over the file, and a scan in key order read
// each with a call of its own, far from the one before. Before the commit writes them, the leaves
// of each class's index trees placed since the last commit exchange blocks so that their marks
// rise with their keys, and a scan reads them going forward, several with one read (see
// CNeoCollection::ReadNode). Only a tree most of whose leaves are new is ordered (see
// OrderTreeLeaves). The file's format is the same; where leaves lie is all that changes.
bool OrderPlacedLeaves(CNeoDatabase& database)
{
    CNeoFileStream* stream = database.GetStream();
    if (stream == nullptr || gFreeSpaceBusy)
        return false;
    const uint64_t durableSize = stream->GetDurableSize();
    NeoDatabaseScope scope(&database);
    CNeoPersist* classRoot = database.GetClassRoot(false);
    if (classRoot == nullptr)
        return false;
    bool moved = false;
    std::vector<const CNeoCollection*> seen;
    NeoRef classNode;
    {
        NeoNodeClassScope classes(kNeoClassTreeCode);
        CNeoCollection* asCollection = NeoAsCollection(classRoot);
        classNode.Assign(asCollection != nullptr ? asCollection->FirstLeaf() : nullptr);
    }
    while (classNode) {
        if (auto* record = dynamic_cast<CNeoClass*>(classNode.Get())) {
            for (int16_t i = 0; i < record->GetCount(); ++i) {
                for (int16_t k = 0; k < record->EntryAt(i).keyCount && k < CNeoClass::kMaxKeys; ++k) {
                    const CNeoClass::KeyRecord& key = record->EntryAt(i).keys[k];
                    if (key.root == nullptr && key.rootMark == 0)
                        continue;
                    NeoNodeClassScope nodes(key.indexClassID);
                    CNeoInode* root = CNeoInode::AsInner(CNeoClass::GetKeyRoot(record, i, k, false));
                    if (root == nullptr || std::find(seen.begin(), seen.end(), root) != seen.end())
                        continue;
                    seen.push_back(root);
                    NeoRef holdRoot(root);
                    moved = OrderTreeLeaves(database, root, durableSize) || moved;
                }
            }
        }
        NeoNodeClassScope classes(kNeoClassTreeCode);
        classNode.Assign(CNeoCollection::NextLeaf(static_cast<CNeoCollection*>(classNode.Get())));
    }
    return moved;
}

void QueueFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t n)
{
    CNeoAppAlone* app = NeoGetAppAlone();
    if (app == nullptr || database == nullptr)
        throw CException(kNeoErrParam);
    app->AddChore(new CNeoFreeSpace(database, mark, n));
}

CNeoFreeSpace::CNeoFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t length)
    : fLength(length), fMark(mark), fDatabase(database), fCommitSerial(database->GetCommitSerial())
{
    database->AdjustPendingFrees(1);
}

bool CNeoFreeSpace::AbandonOnRevert(const CNeoDatabase* database)
{
    if (database != fDatabase || fCommitSerial != database->GetCommitSerial())
        return false;
    fDatabase->AdjustPendingFrees(-1);
    return true;
}

bool CNeoFreeSpace::Run(int32_t&)
{
    NeoDatabaseScope scope(fDatabase);
    fDatabase->Free(fMark, fLength);
    fDatabase->AdjustPendingFrees(-1);
    return true;
}
