// Allocation and release of file space in 8-byte blocks, over the free-space tree.
#include "Main/ObjectStore/CNeoFreeSpace.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/NeoRef.h"

#include <algorithm>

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

} // namespace

bool NeoFreeBlockIndex::MarkSet::Insert(NeoMark mark)
{
    std::vector<NeoMark>& run = fRuns[RunOf(mark)];
    auto at = std::lower_bound(run.begin(), run.end(), mark);
    if (at != run.end() && *at == mark)
        return false;
    run.insert(at, mark);
    ++fCount;
    return true;
}

bool NeoFreeBlockIndex::MarkSet::Erase(NeoMark mark)
{
    auto found = fRuns.find(RunOf(mark));
    if (found == fRuns.end())
        return false;
    std::vector<NeoMark>& run = found->second;
    auto at = std::lower_bound(run.begin(), run.end(), mark);
    if (at == run.end() || *at != mark)
        return false;
    run.erase(at);
    --fCount;
    if (run.empty())
        fRuns.erase(found);
    else if (run.capacity() > 4 * run.size() + 16)
        run.shrink_to_fit();  // a run emptied by reuse gives its room back
    return true;
}

bool NeoFreeBlockIndex::MarkSet::Contains(NeoMark mark) const
{
    auto found = fRuns.find(RunOf(mark));
    return found != fRuns.end() && std::binary_search(found->second.begin(), found->second.end(), mark);
}

void NeoFreeBlockIndex::Add(NeoMark mark, uint32_t length)
{
    fByLength[length].Insert(mark);
}

void NeoFreeBlockIndex::Remove(NeoMark mark, uint32_t length)
{
    auto found = fByLength.find(length);
    if (found == fByLength.end() || !found->second.Erase(mark)) {
        fComplete = false;  // out of step: rebuilt at the next search
        return;
    }
    if (found->second.Empty())
        fByLength.erase(found);
}

NeoMark NeoFreeBlockIndex::FindExact(uint32_t length, NeoMark limit) const
{
    auto found = fByLength.find(length);
    if (found == fByLength.end() || found->second.Empty())
        return 0;
    const NeoMark mark = found->second.Lowest();
    return limit != 0 && mark > limit ? 0 : mark;
}

NeoMark NeoFreeBlockIndex::FindFirstFit(uint32_t length, NeoMark limit) const
{
    NeoMark best = 0;
    for (auto entry = fByLength.lower_bound(length); entry != fByLength.end(); ++entry)
        if (!entry->second.Empty() && (best == 0 || entry->second.Lowest() < best))
            best = entry->second.Lowest();
    return limit != 0 && best > limit ? 0 : best;
}

void NeoFreeBlockIndex::Clear()
{
    fByLength.clear();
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

NeoMark AllocateFileSpace(int32_t n)
{
    if (n <= 0)
        return 0;
    CNeoDatabase& database = CurrentDatabase();
    if (database.GetChoreDepth() == 0) {
        if (const NeoMark mark = FindFreeSpace(n, 0, true))
            return mark;
        if (const NeoMark mark = FindFreeSpace(n, 0, false))
            return mark;
    }
    const NeoMark mark = database.GetLength();
    const uint64_t end = uint64_t(mark) + NeoBlockLength(n);
    if (end > 0x7FFFFFF0u)
        throw CException(-34);  // the file cannot grow past the file manager's 31-bit positions
    database.SetLength(static_cast<NeoMark>(end));
    return mark;
}

NeoMark FindFreeSpace(int32_t n, NeoMark limit, bool exact)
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

    // The summary proposes the block; the free list confirms it.
    NeoFreeBlockIndex& index = database.GetFreeBlockIndex();
    if (!index.fComplete)
        BuildIndex(index, root);
    const NeoMark proposed = exact ? index.FindExact(wanted, limit) : index.FindFirstFit(wanted, limit);
    if (proposed == 0)
        return 0;
    CNeoULongSelect select(NeoFourCC("mard"), proposed);
    int16_t found = 0;
    CNeoCollection* located = CNeoCollection::LocateExact(root, &select, found);
    auto* leaf = located != nullptr ? located->AsFreeList() : nullptr;
    if (leaf != nullptr && !leaf->IsBusy()) {
        const CNeoFreeList::Entry& entry = leaf->EntryAt(found);
        if (entry.mark == proposed && entry.length >= wanted && (!exact || entry.length == wanted))
            return TakeBlock(database, leaf, found, wanted);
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
    CNeoCollection* located = root->Locate(&select, index, relation, match);
    if (relation == kNeoEqual)
        return;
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
