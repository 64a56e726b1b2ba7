// Allocation and release of file space in 8-byte blocks, over the free-space tree.
#include "Main/ObjectStore/CNeoFreeSpace.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/NeoRef.h"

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

} // namespace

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
    auto* root = dynamic_cast<CNeoCollection*>(rootObject);
    if (root == nullptr)
        return 0;
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    const uint32_t wanted = NeoBlockLength(n);
    // Bounded walk: a damaged tree whose leaves loop cannot hold the allocator forever.
    int64_t visited = 0;
    for (CNeoCollection* node = root->FirstLeaf(); node != nullptr; node = CNeoCollection::NextLeaf(node)) {
        if (++visited > 1 << 22)
            throw CException(kNeoErrNotDatabase);
        auto* leaf = dynamic_cast<CNeoFreeList*>(node);
        if (leaf == nullptr)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(node->fMark));
        if (leaf->IsBusy())
            continue;
        for (int16_t i = 0; i < leaf->GetCount(); ++i) {
            CNeoFreeList::Entry& entry = leaf->EntryAt(i);
            if (limit != 0 && entry.mark > limit)
                return 0;
            if (entry.length < wanted || (exact && entry.length != wanted))
                continue;
            const NeoMark mark = entry.mark;
            if (entry.length == wanted) {
                RecordRoot(database, leaf->RemoveEntry(i));
            } else {
                entry.mark += wanted;
                entry.length -= wanted;
                leaf->SetDirty(kNeoChanged);
            }
            return mark;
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
    auto* root = dynamic_cast<CNeoCollection*>(database.GetFreeListRoot());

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
    auto* leaf = dynamic_cast<CNeoFreeList*>(located);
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
}

void QueueFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t n)
{
    CNeoAppAlone* app = NeoGetAppAlone();
    if (app == nullptr || database == nullptr)
        throw CException(kNeoErrParam);
    app->AddChore(new CNeoFreeSpace(database, mark, n));
}

CNeoFreeSpace::CNeoFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t length)
    : fLength(length), fMark(mark), fDatabase(database)
{
    database->AdjustPendingFrees(1);
}

bool CNeoFreeSpace::Run(int32_t&)
{
    NeoDatabaseScope scope(fDatabase);
    fDatabase->Free(fMark, fLength);
    fDatabase->AdjustPendingFrees(-1);
    return true;
}
