// Changes larger than the memory budget: changed objects are written out ahead of the commit and
// dropped, and the file reads back as committed, reverted, or closed without a commit.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/CNeoIDIndex.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoTransaction.h"
#include "Main/ObjectStore/NeoIndexEntry.h"
#include "Main/ObjectStore/NeoFileSystem.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTestDatabase.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace neotest;

namespace {

constexpr size_t kSmallBudget = 256 * 1024;
constexpr int32_t kItemCount = 6000;  // some 600 KB of items and index nodes

class CNeoSpillTest : public testing::Test {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses(false, true);
        fSavedBudget = NeoGetMemoryBudget();
        NeoSetMemoryBudget(kSmallBudget);
    }
    void TearDown() override { NeoSetMemoryBudget(fSavedBudget); }

    std::unique_ptr<CNeoDatabase> Open(bool create, const std::string& path = {})
    {
        auto database = std::make_unique<CNeoDatabase>();
        database->SetFilePath(path.empty() ? fPath : path);
        if (create) {
            database->GetStream()->CreateFile();
            database->NewDatabaseID();
        }
        EXPECT_EQ(database->Open(CNeoDatabase::kReadWritePermission, create), 0);
        return database;
    }
    // Every item as the database answers for it: ID -> rank.
    static std::map<NeoID, uint32_t> Walk(CNeoDatabase& database)
    {
        std::map<NeoID, uint32_t> found;
        std::unique_ptr<CNeoIterator> walk(database.NewIterator(kItemClass, nullptr));
        for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next())
            found[object->GetID()] = static_cast<TestItem*>(object)->fRank;
        return found;
    }
    // Gives every item a new rank, one lookup at a time (nothing else holds them).
    static void Rerank(CNeoDatabase& database, std::map<NeoID, uint32_t>& ranks, uint32_t delta)
    {
        for (auto& [id, rank] : ranks) {
            NeoRef item = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
            ASSERT_NE(item.Get(), nullptr) << id;
            static_cast<TestItem*>(item.Get())->fRank = rank + delta;
            item->SetDirty(kNeoChanged);
            rank += delta;
        }
    }

    // The committed items of AddCommittedItems in ID order, every other one then removed (not
    // committed): scattered holes, a free list of many leaves.
    static std::vector<NeoID> ItemsWithHoles(CNeoDatabase& database);
    static void RemoveItem(CNeoDatabase& database, NeoID id);

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
    const std::string fPath = fFolder.File("large.rwp");
    size_t fSavedBudget = 0;
};

} // namespace

// A new or changed object need not stay resident until the save: a change larger than the budget
// must not stop with -108 (nor need imports raise the budget to half the machine's memory).
TEST_F(CNeoSpillTest, ChangesLargerThanTheBudgetReadBackAsCommittedRevertedOrDropped)
{
    std::map<NeoID, uint32_t> committed;
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        for (int32_t i = 0; i < kItemCount; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(i, static_cast<uint32_t>(i)));
            database->AddObject(item.Get(), false, nullptr);
            committed[item->GetID()] = static_cast<uint32_t>(i);
        }
        EXPECT_LE(NeoBytesInUse(), kSmallBudget);
        EXPECT_TRUE(database->IsDirty());
        EXPECT_EQ(Walk(*database), committed) << "written out, read back before the commit";
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        EXPECT_FALSE(database->IsDirty());

        // A revert drops what was written out ahead of the commit.
        std::map<NeoID, uint32_t> changed = committed;
        Rerank(*database, changed, 1000000);
        EXPECT_TRUE(database->IsDirty());
        EXPECT_EQ(Walk(*database), changed);
        database->Revert(0, nullptr);
        EXPECT_EQ(Walk(*database), committed) << "reverted";

        // So does a close without a commit.
        Rerank(*database, changed, 1000000);
        (void)database->Close(0);
    }
    {
        auto database = Open(false);
        NeoDatabaseScope scope(database.get());
        EXPECT_EQ(Walk(*database), committed) << "closed without a commit";
        Rerank(*database, committed, 7);
        NeoRef removed = NeoRef::Adopt(database->FindObjectByID(kItemClass, committed.begin()->first, false));
        ASSERT_NE(removed.Get(), nullptr);
        database->RemoveObject(removed.Get(), false);
        committed.erase(committed.begin());
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    auto database = Open(false);
    NeoDatabaseScope scope(database.get());
    EXPECT_EQ(Walk(*database), committed) << "committed after changes larger than the budget";
    EXPECT_EQ(database->CountObjects(kItemClass, false), kItemCount - 1);
}

// The index nodes that a large removal takes out of the trees must not stay resident until the
// commit: removing most of a store larger than the budget (and adding half as many back) would
// stop with -108 before the commit could run; and a revert of such a removal must not stop with
// -39, reading back a node placed since the commit from past the end of the file.
TEST_F(CNeoSpillTest, RemovingMostOfAStoreLargerThanTheBudgetAndAddingSomeBackCommits)
{
    constexpr int32_t kLargeCount = 6000;
    // Keys in random order, so that removals and additions change index nodes all over the tree.
    std::mt19937 random(37);
    std::uniform_int_distribution<int32_t> size(-1000000, 1000000);
    std::map<NeoID, uint32_t> committed;
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        for (int32_t i = 0; i < kLargeCount; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(size(random), static_cast<uint32_t>(i)));
            database->AddObject(item.Get(), false, nullptr);
            committed[item->GetID()] = static_cast<uint32_t>(i);
        }
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    NeoSetMemoryBudget(kSmallBudget / 2);
    {
        auto database = Open(false);
        NeoDatabaseScope scope(database.get());
        // Nine items of every ten leave, so whole index nodes leave the trees; a revert brings
        // them back from the file, and so does a second removal.
        auto removeMost = [&](std::map<NeoID, uint32_t>& left) {
            int32_t seen = 0;
            for (auto entry = left.begin(); entry != left.end(); ++seen) {
                if (seen % 10 == 0) {
                    ++entry;
                    continue;
                }
                NeoRef removed = NeoRef::Adopt(database->FindObjectByID(kItemClass, entry->first, false));
                ASSERT_NE(removed.Get(), nullptr) << entry->first;
                database->RemoveObject(removed.Get(), false);
                entry = left.erase(entry);
            }
        };
        std::map<NeoID, uint32_t> reverted = committed;
        removeMost(reverted);
        database->Revert(0, nullptr);
        EXPECT_EQ(Walk(*database), committed) << "reverted";
        removeMost(committed);
        for (int32_t i = 0; i < kLargeCount / 2; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(size(random), static_cast<uint32_t>(kLargeCount + i)));
            database->AddObject(item.Get(), false, nullptr);
            committed[item->GetID()] = static_cast<uint32_t>(kLargeCount + i);
        }
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    auto database = Open(false);
    NeoDatabaseScope scope(database.get());
    EXPECT_EQ(Walk(*database), committed);
}

// Objects added and removed again before the commit (an import that was refused), all or all but
// the oldest, give their space back: the next commit leaves the file about as long as one that
// held only what is left, although the index nodes the store split off while it grew, and those
// the free space made while it was given back, were placed at the end of the file.
TEST_F(CNeoSpillTest, ACommitAfterTheNewestObjectsLeftGivesTheirSpaceBack)
{
    constexpr int32_t kBase = 40;
    constexpr int32_t kAdded = 8000;
    struct Case {
        const char* name;
        bool newestFirst;
        int32_t kept;  // the first this many of the added objects stay
    };
    const Case cases[] = {
        {"added and removed, oldest first", false, 0},
        {"added and removed, newest first", true, 0},
        {"added, then all but the first tenth removed", false, kAdded / 10},
        {"added, then all but the first tenth removed, newest first", true, kAdded / 10},
    };
    NeoSetMemoryBudget(64 << 20);  // nothing written out ahead of the commit, as in a refused import
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> size(-1000000, 1000000);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = fFolder.File("shrink" + std::to_string(number) + ".rwp");
        const std::string reference = fFolder.File("held" + std::to_string(number++) + ".rwp");
        std::vector<int32_t> sizes;
        for (int32_t i = 0; i < kBase + kAdded; ++i)
            sizes.push_back(size(random));

        // What the file holds afterwards, written without the removed objects.
        std::map<NeoID, uint32_t> left;
        {
            auto database = Open(true, reference);
            NeoDatabaseScope scope(database.get());
            for (int32_t i = 0; i < kBase + c.kept; ++i) {
                NeoRef item = NeoRef::Adopt(new TestItem(sizes[static_cast<size_t>(i)], static_cast<uint32_t>(i)));
                database->AddObject(item.Get(), false, nullptr);
            }
            ASSERT_TRUE(database->Commit(false, 1, nullptr));
            (void)database->Close(0);
        }
        {
            auto database = Open(true, path);
            NeoDatabaseScope scope(database.get());
            std::vector<NeoID> added;
            for (int32_t i = 0; i < kBase + kAdded; ++i) {
                NeoRef item = NeoRef::Adopt(new TestItem(sizes[static_cast<size_t>(i)], static_cast<uint32_t>(i)));
                database->AddObject(item.Get(), false, nullptr);
                left[item->GetID()] = static_cast<uint32_t>(i);
                if (i >= kBase + c.kept) {
                    added.push_back(item->GetID());
                }
                if (i == kBase - 1) {
                    ASSERT_TRUE(database->Commit(false, 1, nullptr));
                }
            }
            if (c.newestFirst)
                std::reverse(added.begin(), added.end());
            for (NeoID id : added) {
                NeoRef removed = NeoRef::Adopt(database->FindObjectByID(kItemClass, id, false));
                ASSERT_NE(removed.Get(), nullptr) << id;
                database->RemoveObject(removed.Get(), false);
                left.erase(id);
            }
            ASSERT_TRUE(database->Commit(false, 1, nullptr));
            (void)database->Close(0);
        }
        const std::uintmax_t held = std::filesystem::file_size(reference);
        const std::uintmax_t saved = std::filesystem::file_size(path);
        // Some room for the free space's nodes and the blocks the trees left between what stays.
        EXPECT_LE(saved, held + held / 4 + 16 * 1024) << "a file of " << held << " bytes holds as much";
        auto database = Open(false, path);
        NeoDatabaseScope scope(database.get());
        EXPECT_EQ(Walk(*database), left);
        (void)database->Close(0);
    }
}

// Index leaves out of memory are searched through the first and last entries the file stream keeps
// of them, and read only when a key falls inside one. Under a budget far below the store, lookups
// by key must find every stored key and nothing else: after leaves changed and were written out
// ahead of the commit, after a revert put the file back (the kept entries of the changed leaves no
// longer hold), after a commit, and after reopening.
TEST_F(CNeoSpillTest, LookupsByKeyUnderTheBudgetFindWhatTheIndexHolds)
{
    using Keys = std::map<int32_t, std::set<NeoID>>;  // stored keys are even, so odd ones are absent
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> half(-200000, 200000);
    auto expectLookups = [](CNeoDatabase& database, const Keys& keys, const char* when) {
        auto find = [&](int32_t key) {
            CNeoLongSelect select(kSizeTag, key);
            return NeoRef::Adopt(database.FindObject(kItemClass, &select, false, 0, 0, -1));
        };
        int32_t wrong = 0;
        for (const auto& [key, ids] : keys) {
            NeoRef found = find(key);
            if (!found || static_cast<TestItem*>(found.Get())->fSize != key || ids.count(found->GetID()) == 0)
                ++wrong;
            if (find(key + 1))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << when;
        EXPECT_FALSE(find(keys.begin()->first - 2)) << when;
        EXPECT_FALSE(find(keys.rbegin()->first + 2)) << when;
    };
    auto add = [&](CNeoDatabase& database, Keys& keys, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(2 * half(random), static_cast<uint32_t>(i)));
            database.AddObject(item.Get(), false, nullptr);
            keys[static_cast<TestItem*>(item.Get())->fSize].insert(item->GetID());
        }
    };
    // A third of the items leave and new ones come, all over the key index.
    auto change = [&](CNeoDatabase& database, Keys keys) {
        int32_t seen = 0;
        for (auto entry = keys.begin(); entry != keys.end();) {
            if (++seen % 3 != 0) {
                ++entry;
                continue;
            }
            for (NeoID id : entry->second) {
                NeoRef removed = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
                EXPECT_NE(removed.Get(), nullptr) << id;
                if (removed)
                    database.RemoveObject(removed.Get(), false);
            }
            entry = keys.erase(entry);
        }
        add(database, keys, kItemCount / 3);
        return keys;
    };

    Keys committed;
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        add(*database, committed, kItemCount);
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        expectLookups(*database, committed, "committed");
        const Keys changed = change(*database, committed);
        expectLookups(*database, changed, "changed, written out ahead of the commit");
        database->Revert(0, nullptr);
        expectLookups(*database, committed, "reverted");
        committed = change(*database, committed);
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        expectLookups(*database, committed, "changed and committed");
        (void)database->Close(0);
    }
    auto database = Open(false);
    NeoDatabaseScope scope(database.get());
    expectLookups(*database, committed, "reopened");
}

// A store larger than the budget, opened read-only, must not stop with -108 part way through a
// walk of its key index that looks each object up by ID as it goes. Read-only or not, the walk
// and the lookups must reach every object and keep within the budget.
TEST_F(CNeoSpillTest, AStoreLargerThanTheBudgetReadsWholeThroughItsKeyIndexAndItsIDs)
{
    std::map<NeoID, uint32_t> committed;
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        std::mt19937 random(108);
        std::uniform_int_distribution<int32_t> size(-1000000, 1000000);
        for (int32_t i = 0; i < kItemCount; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(size(random), static_cast<uint32_t>(i)));
            database->AddObject(item.Get(), false, nullptr);
            committed[item->GetID()] = static_cast<uint32_t>(i);
        }
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    const struct {
        const char* name;
        int16_t permission;
    } opens[] = {
        {"read-only", CNeoDatabase::kReadPermission},
        {"read-write", CNeoDatabase::kReadWritePermission},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        auto database = std::make_unique<CNeoDatabase>();
        database->SetFilePath(fPath);
        ASSERT_EQ(database->Open(open.permission, false), 0);
        ASSERT_EQ(database->IsReadOnly(), open.permission == CNeoDatabase::kReadPermission);
        NeoDatabaseScope scope(database.get());
        std::map<NeoID, uint32_t> walked, looked;
        size_t mostInUse = 0;
        try {
            CNeoLongSelect anySize(kSizeTag, 0);
            anySize.SetMatchAny(true);
            std::unique_ptr<CNeoIterator> walk(database->NewIterator(kItemClass, &anySize));
            int32_t previous = INT32_MIN;
            for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr;
                 object = walk->Next()) {
                auto* item = static_cast<TestItem*>(object);
                EXPECT_LE(previous, item->fSize) << "walked in key order";
                previous = item->fSize;
                walked[item->GetID()] = item->fRank;
                NeoRef found = NeoRef::Adopt(database->FindObjectByID(kItemClass, item->GetID(), false));
                if (found)
                    looked[found->GetID()] = static_cast<TestItem*>(found.Get())->fRank;
                mostInUse = std::max(mostInUse, NeoBytesInUse());
            }
        } catch (const CException& error) {
            ADD_FAILURE() << "stopped with " << error.code << " after " << walked.size() << " objects";
        }
        EXPECT_EQ(walked, committed);
        EXPECT_EQ(looked, committed);
        EXPECT_LE(mostInUse, kSmallBudget);
        EXPECT_FALSE(database->IsDirty());
        (void)database->Close(0);
    }
}

namespace {

struct Resident {
    int inner = 0;
    int leaves = 0;
    int children = 0;      // entries of the inner nodes in memory
    int changedInner = 0;  // inner nodes with changes not yet written
};

void CountResident(CNeoCollection* node, Resident& resident)
{
    if (node->GetFlag(kNeoLeaf)) {
        ++resident.leaves;
        return;
    }
    ++resident.inner;
    if (node->IsDirty())
        ++resident.changedInner;
    auto* inner = static_cast<CNeoInode*>(node);
    resident.children += inner->GetCount();
    for (int16_t i = 0; i < inner->GetCount(); ++i)
        if (CNeoCollection* child = inner->GetLoadedChild(i))
            CountResident(child, resident);
}

// Adds the test's items with sizes at random (seeded); the sizes in the order added.
std::vector<int32_t> AddItems(CNeoDatabase& database, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> size(-100000, 100000);
    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < kItemCount; ++i) {
        NeoRef item = NeoRef::Adopt(new TestItem(size(random), static_cast<uint32_t>(i)));
        database.AddObject(item.Get(), false, nullptr);
        sizes.push_back(static_cast<TestItem*>(item.Get())->fSize);
    }
    return sizes;
}

// The same, committed.
std::vector<int32_t> AddCommittedItems(CNeoDatabase& database, uint32_t seed)
{
    std::vector<int32_t> sizes = AddItems(database, seed);
    EXPECT_TRUE(database.Commit(false, 1, nullptr));
    return sizes;
}

void CNeoSpillTest::RemoveItem(CNeoDatabase& database, NeoID id)
{
    NeoRef removed = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
    ASSERT_TRUE(removed) << id;
    database.RemoveObject(removed.Get(), false);
}

std::vector<NeoID> CNeoSpillTest::ItemsWithHoles(CNeoDatabase& database)
{
    (void)AddCommittedItems(database, 8);
    std::vector<NeoID> ids;
    for (const auto& [id, rank] : Walk(database))
        ids.push_back(id);
    for (size_t i = 0; i < ids.size(); i += 2)
        RemoveItem(database, ids[i]);
    return ids;
}

// The nodes of the item class's index `key` in memory (0 the ID index, 1 the size index).
Resident ResidentNodes(CNeoDatabase& database, int16_t key)
{
    NeoDatabaseScope scope(&database);
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
    CNeoCollection* root = node ? CNeoClass::GetKeyRoot(node, i, key, false) : nullptr;
    Resident resident;
    if (root)
        CountResident(root, resident);
    return resident;
}

} // namespace

// A purge that dropped inner nodes with the last of their leaves, when every search passes them,
// would make a lookup in a store larger than the budget read about as many inner nodes back as
// leaves. A removed object held by its transaction until a purge let go of it would fill the
// budget with removed records (and their loaded bytes) while half of a store is removed, and the
// purges that made room would write index leaves and new records out early. It goes as its last
// holder outside the transaction lets go; one still held stays whole. Either way a revert finds it
// in the file again, and a commit leaves it out.
TEST_F(CNeoSpillTest, ARemovedObjectGoesWhenOnlyItsTransactionHoldsIt)
{
    NeoSetMemoryBudget(64 << 20);  // no purge lets go of anything meanwhile
    std::map<NeoID, uint32_t> committed;
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        (void)AddCommittedItems(*database, 5);
        committed = Walk(*database);
        ASSERT_GE(committed.size(), 2u);
        const NeoID released = committed.begin()->first, held = std::next(committed.begin())->first;
        auto laundry = [&] {
            const CNeoTransaction* transaction = database->GetTopTransaction();
            return transaction != nullptr ? transaction->GetLaundryCount() : size_t(0);
        };

        NeoRef removed = NeoRef::Adopt(database->FindObjectByID(kItemClass, released, false));
        ASSERT_TRUE(removed);
        database->RemoveObject(removed.Get(), false);
        const size_t withReleased = laundry();
        removed.Reset();
        EXPECT_EQ(laundry(), withReleased - 1) << "the object its last holder let go of is still held";
        EXPECT_TRUE(database->IsDirty());
        EXPECT_FALSE(NeoRef::Adopt(database->FindObjectByID(kItemClass, released, false)));

        NeoRef kept = NeoRef::Adopt(database->FindObjectByID(kItemClass, held, false));
        ASSERT_TRUE(kept);
        database->RemoveObject(kept.Get(), false);
        const size_t withKept = laundry();
        {
            NeoRef another(kept.Get());  // a holder more, come and gone
        }
        EXPECT_EQ(laundry(), withKept) << "an object still held left the laundry";
        EXPECT_EQ(kept->GetDirty(), kNeoDeleted);
        EXPECT_EQ(static_cast<TestItem*>(kept.Get())->fRank, committed.at(held));

        database->Revert(0, nullptr);
        kept.Reset();
        EXPECT_EQ(Walk(*database), committed) << "reverted";

        for (const NeoID id : {released, held}) {
            RemoveItem(*database, id);
            committed.erase(id);
        }
        EXPECT_EQ(Walk(*database), committed) << "removed again";
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        EXPECT_FALSE(database->IsDirty());
    }
    auto database = Open(false);
    NeoDatabaseScope scope(database.get());
    EXPECT_EQ(Walk(*database), committed) << "committed and read back";
}

TEST_F(CNeoSpillTest, APurgeDropsLeavesAndObjectsBeforeTheInnerNodes)
{
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    (void)AddCommittedItems(*database, 5);
    (void)Walk(*database);
    const Resident ids = ResidentNodes(*database, 0), sizes = ResidentNodes(*database, 1);
    ASSERT_GT(ids.leaves + sizes.leaves, 20);
    ASSERT_GT(sizes.inner, 3) << "the size index is too small to have inner nodes below its root";

    int32_t some = 16 * 1024;  // far less than the leaves and items in memory hold
    (void)database->Purge(some);
    EXPECT_EQ(ResidentNodes(*database, 0).inner, ids.inner);
    EXPECT_EQ(ResidentNodes(*database, 1).inner, sizes.inner);
    EXPECT_LT(ResidentNodes(*database, 0).leaves + ResidentNodes(*database, 1).leaves, ids.leaves + sizes.leaves);

    int32_t all = 64 << 20;  // more than everything: the inner nodes go too
    (void)database->Purge(all);
    EXPECT_LT(ResidentNodes(*database, 1).inner, sizes.inner);
}

// A purge wrote out the changed inner nodes it passed even where they stayed in memory: the next
// split or move below changed them again, and filing 10^6 records at random keys wrote inner nodes
// some 15,000 times ahead of the commit, four times in five one written before.
TEST_F(CNeoSpillTest, APurgeThatKeepsTheInnerNodesWritesNoneOfThemOut)
{
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    // Filed at random sizes and not committed: the size index's inner nodes below its root change
    // (the purges that made room while filing may have written the ones changed before them).
    (void)AddItems(*database, 11);
    const Resident before = ResidentNodes(*database, 1);
    ASSERT_GT(before.inner, 3) << "the size index is too small to have inner nodes below its root";
    ASSERT_GT(before.changedInner, 1) << "no changed inner node below the root";

    // Half of what is in memory: more than the ID index and its items hold, less than the leaves
    // and items of both indexes, so the purge reaches the size index and keeps the inner nodes.
    int32_t half = static_cast<int32_t>(NeoBytesInUse() / 2);
    (void)database->Purge(half);
    const Resident after = ResidentNodes(*database, 1);
    EXPECT_EQ(after.inner, before.inner);
    EXPECT_EQ(after.changedInner, before.changedInner);

    // They are written with the commit, and read back as filed.
    ASSERT_TRUE(database->Commit(false, 1, nullptr));
    EXPECT_EQ(ResidentNodes(*database, 1).changedInner, 0);
    EXPECT_EQ(Walk(*database).size(), static_cast<size_t>(kItemCount));
}

// So does the free-space tree's, which every release and allocation searches: its inner nodes went
// at every purge, and a large removal read them back about once for every eight items removed.
TEST_F(CNeoSpillTest, APurgeKeepsTheFreeListsInnerNodesWhileItsLeavesCanGo)
{
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    (void)ItemsWithHoles(*database);
    ASSERT_TRUE(database->Commit(false, 1, nullptr));
    // The items left, then every free-list leaf, read again: leaves and objects enough in memory
    // for the purge below (the removals' own searches read few of them).
    (void)Walk(*database);
    auto freeList = [&](bool readLeaves = false) {
        NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
        Resident resident;
        auto* root = dynamic_cast<CNeoCollection*>(database->GetFreeListRoot());
        for (CNeoCollection* leaf = root && readLeaves ? root->FirstLeaf() : nullptr; leaf;
             leaf = CNeoCollection::NextLeaf(leaf)) {
        }
        if (root)
            CountResident(root, resident);
        return resident;
    };
    (void)freeList(true);
    const Resident before = freeList();
    ASSERT_GT(before.inner, 1) << "the free list is too small to have inner nodes below its root";
    ASSERT_GT(before.leaves, 0);

    int32_t some = 16 * 1024;
    (void)database->Purge(some);
    const Resident after = freeList();
    EXPECT_EQ(after.inner, before.inner);
    EXPECT_LT(after.leaves, before.leaves);
}

// Taking space from a block in the middle of the free list finds the block by its mark from the ends
// kept of the leaves out of memory, as other searches do: it reads the one leaf that holds the
// block. The search by mark asked the ends for the select's value type instead of its tag, so no
// kept end ever answered it and every probe read a leaf.
TEST_F(CNeoSpillTest, TakingSpaceReadsOnlyTheFreeListLeafThatHoldsTheBlock)
{
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    const std::vector<NeoID> ids = ItemsWithHoles(*database);
    for (size_t i = ids.size() / 2 + 1; i < ids.size() / 2 + 80; i += 2)
        RemoveItem(*database, ids[i]);  // joins holes in the middle into the largest block
    ASSERT_TRUE(database->Commit(false, 1, nullptr));

    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    auto freeList = [&] {
        Resident resident;
        if (auto* root = dynamic_cast<CNeoCollection*>(database->GetFreeListRoot()))
            CountResident(root, resident);
        return resident;
    };
    CNeoFreeList::Entry largest{0, 0};
    uint32_t secondLength = 0;
    int leaves = 0;
    auto* root = dynamic_cast<CNeoCollection*>(database->GetFreeListRoot());
    ASSERT_TRUE(root);
    for (CNeoCollection* node = root->FirstLeaf(); node; node = CNeoCollection::NextLeaf(node), ++leaves) {
        auto* leaf = static_cast<CNeoFreeList*>(node);
        for (int16_t e = 0; e < leaf->GetCount(); ++e) {
            const CNeoFreeList::Entry& entry = leaf->EntryAt(e);
            if (entry.length > largest.length) {
                secondLength = largest.length;
                largest = entry;
            } else {
                secondLength = std::max(secondLength, entry.length);
            }
        }
    }
    ASSERT_GT(leaves, 8) << "the free list is too small for the search to probe several leaves";
    ASSERT_LT(secondLength + 8, largest.length);
    // The summary of free blocks by length is made by a first allocation, which walks every leaf.
    const NeoMark first = database->Allocate(8);
    database->Free(first, 8);

    NeoPurgeState& state = NeoGetPurgeState();
    state.level = 2;  // the leaves go, the inner nodes stay
    int32_t all = 64 << 20;
    (void)database->Purge(all);
    state.level = 3;
    ASSERT_EQ(freeList().leaves, 0);

    // No block has this length and only the largest is as long: it gives its front and stays in
    // its leaf.
    const auto wanted = static_cast<int32_t>(largest.length - 8);
    EXPECT_EQ(database->Allocate(wanted), largest.mark);
    EXPECT_EQ(freeList().leaves, 1) << "free-list leaves read";
}

// A lookup learns where a key lies from what inner nodes keep of their children's edge leaves and
// the ends the stream keeps of leaves out of memory: it reads the leaf that holds the key and the
// ID index leaf of the object found, and no other. Probes of children the key lies outside used to
// read those children's first or last leaves, and the ID index had no ends at all.
TEST_F(CNeoSpillTest, ALookupByKeyReadsOnlyTheLeavesThatHoldItsKeyAndItsID)
{
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    const std::vector<int32_t> keys = AddCommittedItems(*database, 6);
    auto find = [&](int32_t key) {
        CNeoLongSelect select(kSizeTag, key);
        return NeoRef::Adopt(database->FindObject(kItemClass, &select, false, 0, 0, -1));
    };
    // Every leaf of both indexes read once, so that the stream keeps the ends of each once it goes.
    for (int32_t key : keys)
        ASSERT_TRUE(find(key));
    // Every leaf and item out, the inner nodes kept.
    NeoPurgeState& state = NeoGetPurgeState();
    state.level = 2;
    int32_t all = 64 << 20;
    (void)database->Purge(all);
    state.level = 3;
    ASSERT_EQ(ResidentNodes(*database, 0).leaves, 0);
    ASSERT_EQ(ResidentNodes(*database, 1).leaves, 0);

    for (size_t at : {size_t(0), keys.size() / 3, keys.size() - 1}) {
        SCOPED_TRACE(keys[at]);
        NeoRef found = find(keys[at]);
        ASSERT_TRUE(found);
        EXPECT_EQ(static_cast<TestItem*>(found.Get())->fSize, keys[at]);
        EXPECT_EQ(ResidentNodes(*database, 1).leaves, 1) << "size index leaves read";
        EXPECT_EQ(ResidentNodes(*database, 0).leaves, 1) << "ID index leaves read";
        found = NeoRef();
        int32_t again = 64 << 20;
        state.level = 2;
        (void)database->Purge(again);
        state.level = 3;
    }
}

// A revert reads changed nodes back in place: the edges kept of them must go, or a search after
// the revert would place a key by ends the tree no longer has.
TEST_F(CNeoSpillTest, ARevertedEdgeLeafIsSearchedAsTheFileHoldsIt)
{
    NeoSetMemoryBudget(64 << 20);  // nothing written out ahead: the revert reads the nodes back
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    for (int32_t i = 0; i < kItemCount; ++i) {
        NeoRef item = NeoRef::Adopt(new TestItem(2 * i, static_cast<uint32_t>(i)));
        database->AddObject(item.Get(), false, nullptr);
    }
    ASSERT_TRUE(database->Commit(false, 1, nullptr));
    ASSERT_GT(ResidentNodes(*database, 1).inner, 3);
    auto find = [&](int32_t key) {
        CNeoLongSelect select(kSizeTag, key);
        return NeoRef::Adopt(database->FindObject(kItemClass, &select, false, 0, 0, -1));
    };
    // New ends at both edges of the size index, seen by searches, then reverted.
    for (int32_t key : {-2, 2 * kItemCount}) {
        NeoRef item = NeoRef::Adopt(new TestItem(key, 0));
        database->AddObject(item.Get(), false, nullptr);
    }
    ASSERT_TRUE(find(-2));
    ASSERT_TRUE(find(2 * kItemCount));
    database->Revert(0, nullptr);
    EXPECT_FALSE(find(-2));
    EXPECT_FALSE(find(2 * kItemCount));
    for (int32_t key : {0, 2, 2 * kItemCount - 2, kItemCount})
        EXPECT_TRUE(find(key)) << key;
}

// A split moves the entries of an inner node after the new child along by one, and a merge moves
// entries between inner nodes; the children they stand for store nothing of where they stand, so
// those out of memory stay out. Each of them used to be read back and written again: a large change
// under a small budget cost about one node read and one node write for every item filed or removed.
TEST_F(CNeoSpillTest, ASplitLeavesTheChildrenItMovesOnTheFile)
{
    auto database = Open(true);
    NeoDatabaseScope scope(database.get());
    std::vector<int32_t> keys = AddCommittedItems(*database, 7);
    std::sort(keys.begin(), keys.end());
    NeoPurgeState& state = NeoGetPurgeState();
    state.level = 2;  // every leaf and item out, the inner nodes kept
    int32_t all = 64 << 20;
    (void)database->Purge(all);
    state.level = 3;
    ASSERT_EQ(ResidentNodes(*database, 1).leaves, 0);
    const int childrenBefore = ResidentNodes(*database, 1).children;

    // The smallest key's leaf is the first child of its parent: splitting it moves all the others.
    for (int32_t i = 0; i < 40; ++i) {
        NeoRef item = NeoRef::Adopt(new TestItem(keys.front(), static_cast<uint32_t>(kItemCount + i)));
        database->AddObject(item.Get(), false, nullptr);
    }
    const Resident after = ResidentNodes(*database, 1);
    ASSERT_GT(after.children, childrenBefore) << "the leaf did not split";
    EXPECT_LE(after.leaves, 3) << "size index leaves read";

    ASSERT_TRUE(database->Commit(false, 1, nullptr));
    (void)database->Close(0);
    auto reopened = Open(false);
    NeoDatabaseScope reopenedScope(reopened.get());
    EXPECT_EQ(Walk(*reopened).size(), static_cast<size_t>(kItemCount + 40));
    EXPECT_EQ(reopened->CountObjects(kItemClass, false), kItemCount + 40);
}

// The ID-index leaf in memory below node that holds object.
CNeoCollection* LeafHolding(CNeoCollection* node, CNeoPersist* object)
{
    if (node->GetFlag(kNeoLeaf)) {
        auto* leaf = static_cast<CNeoIDIndex*>(node);
        for (int16_t e = 0; e < leaf->GetCount(); ++e)
            if (leaf->GetEntryRef(e).object == object)
                return leaf;
        return nullptr;
    }
    auto* inner = static_cast<CNeoInode*>(node);
    for (int16_t c = 0; c < inner->GetCount(); ++c)
        if (CNeoCollection* child = inner->GetLoadedChild(c))
            if (CNeoCollection* leaf = LeafHolding(child, object))
                return leaf;
    return nullptr;
}

// A close lets a tree's nodes and objects go in one walk, the clean objects without asking each
// whether it may go. What code outside holds stays valid: an item, an ID-index leaf or an inner node of
// the ID index's root. A held node lets go of what it holds clean, as at any purge, and keeps an item
// that is held too. Everything else goes, each object once: the bytes in use come back to where
// they were once the held ones are let go of too.
TEST_F(CNeoSpillTest, AClosedDatabaseLetsGoOfAllThatNothingElseHolds)
{
    enum Held { kNothing, kItem, kIDLeaf, kInnerNode };
    for (const Held held : {kNothing, kItem, kIDLeaf, kInnerNode}) {
        SCOPED_TRACE(static_cast<int>(held));
        const size_t before = NeoBytesInUse();
        NeoRef item, node;
        NeoID itemID = 0;
        uint32_t itemRank = 0;
        {
            auto database = Open(held == kNothing);
            NeoDatabaseScope scope(database.get());
            if (held == kNothing)
                (void)AddCommittedItems(*database, 13);
            const std::map<NeoID, uint32_t> items = Walk(*database);
            ASSERT_EQ(items.size(), static_cast<size_t>(kItemCount));
            int16_t i = 0;
            CNeoClass* entry = CNeoClass::FindClassEntry(kItemClass, i, false);
            ASSERT_NE(entry, nullptr);
            auto* ids = static_cast<CNeoInode*>(CNeoClass::GetKeyRoot(entry, i, 0, false));
            ASSERT_TRUE(ids && !ids->GetFlag(kNeoLeaf));
            item = NeoRef::Adopt(database->FindObjectByID(kItemClass, items.rbegin()->first, false));
            ASSERT_TRUE(item);
            CNeoCollection* leaf = LeafHolding(ids, item.Get());
            ASSERT_NE(leaf, nullptr) << "the item's ID-index leaf is not in memory";
            itemID = item->GetID();
            itemRank = static_cast<TestItem*>(item.Get())->fRank;
            if (held == kIDLeaf)
                node = NeoRef(leaf);
            if (held == kInnerNode)
                node = NeoRef(ids);
            if (held == kNothing)
                item = NeoRef();
        }
        if (held == kNothing) {
            EXPECT_EQ(NeoBytesInUse(), before);
            continue;
        }
        EXPECT_GT(NeoBytesInUse(), before);
        EXPECT_EQ(item->GetID(), itemID);
        EXPECT_EQ(static_cast<TestItem*>(item.Get())->fRank, itemRank);
        if (held == kIDLeaf) {
            auto* leaf = static_cast<CNeoIDIndex*>(node.Get());
            for (int16_t e = 0; e < leaf->GetCount(); ++e) {
                if (CNeoPersist* object = leaf->GetEntryRef(e).object) {
                    EXPECT_EQ(object, item.Get()) << "an item nothing else holds stayed";
                }
            }
            EXPECT_NE(LeafHolding(leaf, item.Get()), nullptr);
        }
        if (held == kInnerNode) {
            auto* root = static_cast<CNeoInode*>(node.Get());
            int16_t resident = 0;
            for (int16_t c = 0; c < root->GetCount(); ++c)
                resident += root->GetLoadedChild(c) != nullptr;
            EXPECT_EQ(resident, 1) << "only the held item's leaf stays";
            EXPECT_NE(LeafHolding(root, item.Get()), nullptr);
        }
        node = NeoRef();
        item = NeoRef();
        EXPECT_EQ(NeoBytesInUse(), before);
    }
}

namespace {

// The inner nodes in memory below node whose children are leaves, each with at least three.
void BottomInnerNodes(CNeoCollection* node, std::vector<CNeoInode*>& found)
{
    if (node == nullptr || node->GetFlag(kNeoLeaf) || node->GetClassID() != kNeoInodeClassID)
        return;
    auto* inner = static_cast<CNeoInode*>(node);
    CNeoCollection* first = inner->GetLoadedChild(0);
    if (first != nullptr && first->GetFlag(kNeoLeaf)) {
        if (inner->GetCount() >= 3)
            found.push_back(inner);
        return;
    }
    for (int16_t i = 0; i < inner->GetCount(); ++i)
        BottomInnerNodes(inner->GetLoadedChild(i), found);
}

} // namespace

// An index leaf that falls below half full asks its neighbours whether one has room for its
// entries. A neighbour out of memory whose count is kept (its ends, kept when it went) is not
// read back to be told it has none: removing records at random keys from an index larger than
// the budget read both neighbours at nearly every removal from a leaf below half full. One with
// room is read and merged as before. The rows: a leaf between two fuller neighbours, the first and
// the last leaf of their parent (one neighbour each), and a leaf whose neighbour has room; each
// then loses every other record of the store under the small budget (changed leaves written out
// ahead of the commit, the journal touched) and is committed, or closed without a commit, which
// must bring back the file as committed.
TEST_F(CNeoSpillTest, ALeafBelowHalfFullReadsNoNeighbourThatHasNoRoomForItsEntries)
{
    enum Which { kMiddle, kFirst, kLast, kNeighbourWithRoom };
    struct Row {
        const char* name;
        Which which;
        bool commit;  // else closed without a commit
    };
    const Row rows[] = {
        {"a leaf between two fuller neighbours, committed", kMiddle, true},
        {"a leaf between two fuller neighbours, closed without a commit", kMiddle, false},
        {"the first leaf of its parent, committed", kFirst, true},
        {"the last leaf of its parent, closed without a commit", kLast, false},
        {"a leaf whose neighbour before it has room, committed", kNeighbourWithRoom, true},
        {"a leaf whose neighbour before it has room, closed without a commit", kNeighbourWithRoom, false},
    };
    constexpr int16_t kHalf = 16;      // below this many entries a leaf looks for a neighbour to join
    constexpr int16_t kCapacity = 32;  // entries a leaf holds
    constexpr int16_t kFloor = 11;     // the entries the leaf is left with (one removal below half with room)
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool commit = row.commit;
        std::remove(fPath.c_str());
        std::remove(CNeoFileStream::JournalPath(fPath).c_str());
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        const std::vector<int32_t> keys = AddCommittedItems(*database, 11);
        for (int32_t key : keys) {  // every leaf read once, so that its ends are kept when it goes
            CNeoLongSelect select(kSizeTag, key);
            ASSERT_TRUE(NeoRef::Adopt(database->FindObject(kItemClass, &select, false, 0, 0, -1)));
        }
        int16_t classAt = 0;
        CNeoClass* classNode = CNeoClass::FindClassEntry(kItemClass, classAt, false);
        ASSERT_NE(classNode, nullptr);
        std::vector<CNeoInode*> bottom;
        BottomInnerNodes(CNeoClass::GetKeyRoot(classNode, classAt, 1, false), bottom);
        std::vector<NeoRef> holdBottom(bottom.begin(), bottom.end());  // reading leaves may purge
        CNeoInode* parent = nullptr;
        int16_t chosen = -1;
        int16_t count = 0;
        for (CNeoInode* node : bottom) {
            std::vector<int16_t> counts;
            {
                NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
                for (int16_t i = 0; i < node->GetCount(); ++i)
                    counts.push_back(static_cast<CNeoCollection*>(node->GetEntryObject(i))->GetCount());
            }
            count = static_cast<int16_t>(counts.size());
            // No room down to kFloor entries; room for the entries of the first removal below half.
            const auto roomless = [&](int16_t at) { return counts[size_t(at)] + kFloor > kCapacity; };
            const auto room = [&](int16_t at) { return counts[size_t(at)] + kHalf - 1 <= kCapacity; };
            for (int16_t at = 0; at < count && chosen < 0; ++at) {
                const bool fits = row.which == kFirst    ? at == 0 && roomless(1)
                                  : row.which == kLast   ? at == count - 1 && roomless(at - 1)
                                  : row.which == kMiddle ? at > 0 && at < count - 1 && roomless(at - 1) && roomless(at + 1)
                                                         : at > 0 && room(at - 1);
                if (fits && counts[size_t(at)] >= kHalf)
                    chosen = at;
            }
            if (chosen >= 0) {
                parent = node;
                break;
            }
        }
        ASSERT_NE(parent, nullptr) << "no leaf of the index fits the row";
        NeoRef holdParent(parent);
        holdBottom.clear();
        std::vector<NeoID> ids;
        {
            NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
            auto* leaf = static_cast<CNeoCollection*>(parent->GetEntryObject(chosen));
            for (int16_t i = 0; i < leaf->GetCount(); ++i)
                ids.push_back(static_cast<NeoLongEntry*>(leaf->GetEntry(i))->id);
        }
        NeoPurgeState& state = NeoGetPurgeState();
        state.level = 2;  // every leaf and item out, the inner nodes kept
        int32_t all = 64 << 20;
        (void)database->Purge(all);
        state.level = 3;
        ASSERT_EQ(parent->GetLoadedChild(chosen), nullptr);

        // Down to a few entries, a removal at a time: each below half asks the neighbours.
        std::set<NeoID> removed;
        const int16_t before = parent->GetCount();
        const size_t floor = row.which == kNeighbourWithRoom ? size_t(kHalf - 1) : size_t(kFloor);
        for (size_t i = 0; ids.size() - removed.size() > floor; ++i) {
            RemoveItem(*database, ids[i]);
            removed.insert(ids[i]);
            if (ids.size() - removed.size() >= size_t(kHalf) || row.which == kNeighbourWithRoom)
                continue;
            ASSERT_EQ(parent->GetCount(), before) << "the leaf joined a neighbour without room";
            if (chosen > 0) {
                EXPECT_EQ(parent->GetLoadedChild(static_cast<int16_t>(chosen - 1)), nullptr) << "neighbour before read";
            }
            if (chosen < count - 1) {
                EXPECT_EQ(parent->GetLoadedChild(static_cast<int16_t>(chosen + 1)), nullptr) << "neighbour after read";
            }
        }
        if (row.which == kNeighbourWithRoom) {
            EXPECT_EQ(parent->GetCount(), before - 1) << "the leaf did not join its neighbour";
        }
        holdParent = NeoRef();
        for (NeoID id : ids) {
            NeoRef found = NeoRef::Adopt(database->FindObjectByID(kItemClass, id, false));
            EXPECT_EQ(found.Get() != nullptr, removed.count(id) == 0) << id;
        }
        for (const auto& [id, rank] : Walk(*database))
            if (removed.count(id) == 0 && id % 2 == 0) {
                RemoveItem(*database, id);
                removed.insert(id);
            }
        const size_t left = kItemCount - removed.size();
        EXPECT_EQ(Walk(*database).size(), left);
        EXPECT_TRUE(std::filesystem::exists(CNeoFileStream::JournalPath(fPath))) << "nothing was written ahead";
        if (commit) {
            ASSERT_TRUE(database->Commit(false, 1, nullptr));
        }
        (void)database->Close(0);
        auto reopened = Open(false);
        NeoDatabaseScope reopenedScope(reopened.get());
        const std::map<NeoID, uint32_t> found = Walk(*reopened);
        EXPECT_EQ(found.size(), commit ? left : size_t(kItemCount));
        EXPECT_EQ(reopened->CountObjects(kItemClass, false), commit ? int32_t(left) : kItemCount);
        for (NeoID id : ids)
            EXPECT_EQ(found.count(id) == 1, !commit || removed.count(id) == 0) << id;
    }
}

// A purge at rest frees the room the next filing needs and no more: what it frees beyond that
// the store reads back and writes out again (at 10^6 records, whose key index is twice the
// budget, an eighth of the budget kept free was a fifth of the reads and writes of removing and
// adding half of them again). Items are added one at a time at rest; once the budget has been
// reached, what the objects hold stays within a few rooms of it, and never above it.
TEST_F(CNeoSpillTest, PurgesAtRestKeepTheBudgetInUseUpToTheRoomForFiling)
{
    struct Case {
        size_t budget;
        size_t room;   // what the next filing is left: a sixteenth, a small budget its eighth
        size_t freed;  // what a purge then frees: the room, at least the smallest purge
        int32_t items;
    };
    const Case cases[] = {
        {kSmallBudget, kSmallBudget / 8, kNeoMinimumPurge, 6000},
        {size_t(1) << 20, 64 * 1024, 64 * 1024, 20000},
        {size_t(2) << 20, 128 * 1024, 128 * 1024, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        NeoSetMemoryBudget(c.budget);
        std::filesystem::remove(fPath);
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        size_t least = SIZE_MAX, most = 0;
        bool reached = false;
        for (int32_t i = 0; i < c.items; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(i, static_cast<uint32_t>(i)));
            database->AddObject(item.Get(), false, nullptr);
            const size_t inUse = NeoBytesInUse();
            reached = reached || inUse + c.room > c.budget;
            if (reached) {
                least = std::min(least, inUse);
                most = std::max(most, inUse);
            }
        }
        ASSERT_TRUE(reached) << "the items never filled the budget";
        EXPECT_LE(most, c.budget);
        EXPECT_GE(least, c.budget - 2 * c.room - c.freed) << "a purge let go of more than the filing needed";
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        EXPECT_EQ(database->CountObjects(kItemClass, false), c.items);
    }
}

namespace {

// The marks of the leaves below node in key order, as their parents name them (nothing is read
// but the inner nodes); levels is the count of inner levels down to the leaves.
void LeafMarksBelow(CNeoInode* node, int levels, std::vector<NeoMark>& marks)
{
    for (int16_t i = 0; i < node->GetCount(); ++i) {
        if (levels <= 1) {
            marks.push_back(node->GetChildMark(i));
            continue;
        }
        auto* child = dynamic_cast<CNeoInode*>(node->GetEntryObject(i));
        ASSERT_NE(child, nullptr) << "a tree's leaves lie at one depth";
        NeoRef hold(child);
        LeafMarksBelow(child, levels - 1, marks);
    }
}

// The marks of the leaves of the item class's index `key` (of leaf class leafClass) in key order.
std::vector<NeoMark> LeafMarksInKeyOrder(CNeoDatabase& database, int16_t key, NeoClassID leafClass)
{
    NeoDatabaseScope scope(&database);
    NeoNodeClassScope nodeClass(leafClass);
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
    auto* root = node ? dynamic_cast<CNeoInode*>(CNeoClass::GetKeyRoot(node, i, key, false)) : nullptr;
    std::vector<NeoMark> marks;
    if (root == nullptr)
        return marks;
    NeoRef hold(root);
    int levels = 0;
    for (CNeoPersist* at = root; auto* inner = dynamic_cast<CNeoInode*>(at); at = inner->GetEntryObject(0))
        ++levels;
    LeafMarksBelow(root, levels, marks);
    return marks;
}

// The leaf at mark below node, `levels` levels of inner nodes above the leaves, read on the way
// down as a search reads it; null for none.
CNeoCollection* LeafAtMark(CNeoInode* node, int levels, NeoMark mark)
{
    for (int16_t i = 0; i < node->GetCount(); ++i) {
        if (levels <= 1) {
            if (node->GetChildMark(i) == mark)
                return node->GetEntryObject(i)->AsCollection();
            continue;
        }
        auto* child = dynamic_cast<CNeoInode*>(node->GetEntryObject(i));
        if (child == nullptr)
            return nullptr;
        if (CNeoCollection* leaf = LeafAtMark(child, levels - 1, mark))
            return leaf;
    }
    return nullptr;
}

// Counts the reads of every file the store opens.
class LeafOrderReadCounter : public NeoFileSystem {
public:
    class File : public NeoFile {
    public:
        File(LeafOrderReadCounter& owner, std::unique_ptr<NeoFile> real) : fOwner(owner), fReal(std::move(real)) {}
        int16_t Read(uint64_t offset, void* buffer, size_t count) override
        {
            ++fOwner.reads;
            fOwner.lengths[offset] = count;
            return fReal->Read(offset, buffer, count);
        }
        int16_t Write(uint64_t offset, const void* buffer, size_t count) override
        {
            return fReal->Write(offset, buffer, count);
        }
        int16_t GetSize(uint64_t& size) override { return fReal->GetSize(size); }
        int16_t SetSize(uint64_t size) override { return fReal->SetSize(size); }
        int16_t Sync() override { return fReal->Sync(); }

    private:
        LeafOrderReadCounter& fOwner;
        std::unique_ptr<NeoFile> fReal;
    };

    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        auto real = Platform().Open(path, writable, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t type, int16_t& error) override
    {
        auto real = Platform().Create(path, creator, type, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    bool Exists(const std::string& path) override { return Platform().Exists(path); }
    bool IsFolder(const std::string& path) override { return Platform().IsFolder(path); }
    int16_t Remove(const std::string& path) override { return Platform().Remove(path); }
    int16_t SyncFolder(const std::string& path) override { return Platform().SyncFolder(path); }

    size_t reads = 0;
    std::map<uint64_t, size_t> lengths;  // where the file was read, and how much the last read there took
};

int32_t CountScannedEntry(CNeoCollection*, int16_t, int16_t, void* data)
{
    ++*static_cast<int32_t*>(data);
    return 0;
}

} // namespace

// Items filed at random keys split index leaves wherever the keys fall, and each new leaf took the
// next free block, so a scan in key order read every leaf with a read of its own, far from the one
// before. A commit gives the leaves placed since the last one their blocks in key order (the
// leaves the file held before keep theirs), and a scan reads several of them with one read. The
// rows: a new store's first commit under the small budget (most leaves written out ahead of it and
// read back to move), and items added to a committed store, whose new leaves come after the old.
TEST_F(CNeoSpillTest, ACommitPlacesNewLeavesInKeyOrderAndAScanReadsSeveralWithOneRead)
{
    struct Row {
        const char* name;
        int32_t committedBefore;  // items in the store's first commit, before those of the row's
        // Most leaves new: they rise with their keys, and a scan reads several at a time. Among
        // as many old leaves, which lie between them in key order, they stay where they were
        // placed (ordered, they would gain a scan nothing).
        bool ordered;
    };
    const Row rows[] = {
        {"a new store's first commit", 0, true},
        {"items added to a committed store", kItemCount / 2, false},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = fFolder.File("ordered" + std::to_string(number++) + ".rwp");
        std::mt19937 random(90);
        std::uniform_int_distribution<int32_t> size(-1000000, 1000000);
        std::map<NeoID, uint32_t> committed;
        uint64_t durableBefore = 0;
        std::vector<NeoMark> sizeLeavesBefore;
        {
            auto database = Open(true, path);
            NeoDatabaseScope scope(database.get());
            auto add = [&](int32_t from, int32_t to) {
                for (int32_t i = from; i < to; ++i) {
                    NeoRef item = NeoRef::Adopt(new TestItem(size(random), static_cast<uint32_t>(i)));
                    database->AddObject(item.Get(), false, nullptr);
                    committed[item->GetID()] = static_cast<uint32_t>(i);
                }
            };
            add(0, row.committedBefore);
            if (row.committedBefore > 0) {
                ASSERT_TRUE(database->Commit(false, 1, nullptr));
                sizeLeavesBefore = LeafMarksInKeyOrder(*database, 1, kNeoLongIndexClassID);
            }
            // A commit leaves the file as long as its durable version.
            durableBefore = row.committedBefore > 0 ? std::filesystem::file_size(path) : 0;
            add(row.committedBefore, kItemCount);
            ASSERT_TRUE(database->Commit(false, 1, nullptr));

            const struct {
                const char* name;
                int16_t key;
                NeoClassID leafClass;
            } indexes[] = {{"ID index", 0, kNeoIDIndexClassID}, {"size index", 1, kNeoLongIndexClassID}};
            for (const auto& index : indexes) {
                SCOPED_TRACE(index.name);
                const std::vector<NeoMark> marks = LeafMarksInKeyOrder(*database, index.key, index.leafClass);
                ASSERT_GT(marks.size(), 100u) << "too few leaves for their order to tell";
                std::vector<NeoMark> placed;
                for (NeoMark mark : marks)
                    if (uint64_t(mark) >= durableBefore)
                        placed.push_back(mark);
                ASSERT_GT(placed.size(), marks.size() / 3);
                if (row.ordered) {
                    EXPECT_TRUE(std::is_sorted(placed.begin(), placed.end())) << "new leaves in key order";
                }
                if (index.key == 1 && !sizeLeavesBefore.empty()) {
                    // The leaves the file held keep their blocks: none of theirs went to a new one.
                    const std::set<NeoMark> before(sizeLeavesBefore.begin(), sizeLeavesBefore.end());
                    for (NeoMark mark : marks) {
                        if (uint64_t(mark) < durableBefore) {
                            EXPECT_TRUE(before.count(mark)) << mark;
                        }
                    }
                }
            }
            (void)database->Close(0);
        }

        LeafOrderReadCounter counter;
        NeoFileSystem* previous = NeoFileSystem::Install(&counter);
        {
            auto database = Open(false, path);
            NeoDatabaseScope scope(database.get());
            const size_t leaves = LeafMarksInKeyOrder(*database, 1, kNeoLongIndexClassID).size();
            const size_t readsBefore = counter.reads;
            int32_t scanned = 0;
            CNeoClass::ScanClass(nullptr, kItemClass, 1, false, &CountScannedEntry, &scanned);
            EXPECT_EQ(scanned, kItemCount);
            if (row.ordered) {
                EXPECT_LT(counter.reads - readsBefore, leaves / 2) << "reads of a scan over " << leaves << " leaves";
            }
            EXPECT_EQ(Walk(*database), committed) << "every item in its place after the leaves moved";
            (void)database->Close(0);
        }
        NeoFileSystem::Install(previous);
    }
}

// A walk in key order that steps to the next leaf, lying a little way after the leaf read before,
// reads it with the leaves after it. Changes at random keys read leaves of several trees, and of
// one tree leaves that a spill placed near each other, one after another: a leaf a search went to
// took those bytes too, to be let go of unused at the next search. The rows: the step of a walk
// (read ahead); a search of the same tree, and leaves of two trees (not).
TEST_F(CNeoSpillTest, ALeafIsReadWithTheLeavesAfterItOnlyByAWalkInKeyOrder)
{
    const std::string path = fFolder.File("trees.rwp");
    std::mt19937 random(91);
    std::uniform_int_distribution<int32_t> size(-1000000, 1000000);
    {
        auto database = Open(true, path);
        NeoDatabaseScope scope(database.get());
        for (int32_t i = 0; i < kItemCount; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(size(random), static_cast<uint32_t>(i)));
            database->AddObject(item.Get(), false, nullptr);
        }
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    const auto sizeRoot = [](NeoRef& hold) -> CNeoCollection* {
        int16_t i = 0;
        CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
        hold = NeoRef(node != nullptr ? CNeoClass::GetKeyRoot(node, i, 1, false) : nullptr);
        return hold ? hold->AsCollection() : nullptr;
    };
    std::map<NeoClassID, std::vector<NeoMark>> leaves;  // of both trees, in key order
    {
        auto database = Open(false, path);
        leaves[kNeoIDIndexClassID] = LeafMarksInKeyOrder(*database, 0, kNeoIDIndexClassID);
        leaves[kNeoLongIndexClassID] = LeafMarksInKeyOrder(*database, 1, kNeoLongIndexClassID);
        (void)database->Close(0);
    }
    const uint64_t fileSize = std::filesystem::file_size(path);

    enum class Second { Stepped, Searched, Read };
    const struct {
        const char* name;
        NeoClassID before;  // the tree of the leaf read first
        NeoClassID after;   // and of the one read next, a little way after it
        Second how;         // how the second is come to
    } rows[] = {
        {"the next size index leaf, stepped to in key order", kNeoLongIndexClassID, kNeoLongIndexClassID, Second::Stepped},
        {"the next size index leaf, searched for", kNeoLongIndexClassID, kNeoLongIndexClassID, Second::Searched},
        {"an ID index leaf after a size index leaf", kNeoLongIndexClassID, kNeoIDIndexClassID, Second::Read},
        {"a size index leaf after an ID index leaf", kNeoIDIndexClassID, kNeoLongIndexClassID, Second::Read},
    };
    // Each row on its own: one that cannot be set up leaves the others to run.
    const auto check = [&](const auto& row) {
        SCOPED_TRACE(row.name);
        // Clear of the pages opening the file reads, and of what an ID index leaf reads of the
        // objects after it.
        const uint64_t least =
            row.before == kNeoIDIndexClassID ? CNeoFileStream::kLongReadAheadBytes : CNeoFileStream::kReadAheadBytes;
        const std::vector<NeoMark>& befores = leaves[row.before];
        const std::vector<NeoMark>& afters = leaves[row.after];
        size_t firstAt = 0, secondAt = 0;
        bool found = false;
        for (size_t i = 0; i < befores.size() && !found; ++i) {
            for (size_t j = 0; j < afters.size() && !found; ++j) {
                const NeoMark a = befores[i], b = afters[j];
                found = (row.how == Second::Read || j == i + 1) && a >= 2 * CNeoFileStream::kPageSize &&
                        b >= a + least && b - a <= CNeoFileStream::kScanReadAheadBytes &&
                        b + CNeoFileStream::kScanReadAheadBytes <= fileSize;
                firstAt = i;
                secondAt = j;
            }
        }
        ASSERT_TRUE(found) << "no leaf of the second tree lies a little way after one of the first";
        const NeoMark first = befores[firstAt], second = afters[secondAt];

        LeafOrderReadCounter counter;
        NeoFileSystem* previous = NeoFileSystem::Install(&counter);
        {
            auto database = Open(false, path);
            NeoDatabaseScope scope(database.get());
            if (row.how == Second::Read) {
                for (const auto& [leafClass, mark] : {std::pair{row.before, first}, std::pair{row.after, second}}) {
                    NeoNodeClassScope nodeClass(leafClass);
                    NeoRef node = NeoRef::Adopt(CNeoCollection::ReadNode(leafClass, mark, nullptr, leafClass));
                }
            } else {
                NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
                NeoRef hold;
                CNeoCollection* root = sizeRoot(hold);
                ASSERT_NE(root, nullptr);
                auto* inner = dynamic_cast<CNeoInode*>(root);
                ASSERT_NE(inner, nullptr);
                int levels = 0;
                for (CNeoPersist* at = inner; auto* down = dynamic_cast<CNeoInode*>(at); at = down->GetEntryObject(0))
                    ++levels;
                CNeoCollection* leaf = LeafAtMark(inner, levels, first);
                ASSERT_NE(leaf, nullptr);
                leaf = row.how == Second::Stepped ? CNeoCollection::NextLeaf(leaf) : LeafAtMark(inner, levels, second);
                ASSERT_NE(leaf, nullptr);
                EXPECT_EQ(leaf->fMark, second);
            }
            ASSERT_EQ(counter.lengths.count(uint64_t(second)), 1u) << "the second leaf was read from the file";
            if (row.how == Second::Stepped) {
                EXPECT_GT(counter.lengths[uint64_t(second)], CNeoFileStream::kLongReadAheadBytes);
            } else {
                EXPECT_LE(counter.lengths[uint64_t(second)], CNeoFileStream::kLongReadAheadBytes);
            }
            (void)database->Close(0);
        }
        NeoFileSystem::Install(previous);
    };
    for (const auto& row : rows)
        check(row);
}
