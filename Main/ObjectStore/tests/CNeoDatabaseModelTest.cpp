// Long random sequences of additions, removals, changes, commits, reverts, purges and reopenings
// run against a plain in-memory model; lookups, counts and the order of the signed and unsigned key
// indexes must agree with the model after every step that checks them.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTestDatabase.h"

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

using namespace neotest;

namespace {

struct Values {
    int32_t size;
    uint32_t rank;
    bool operator==(const Values&) const = default;
};
using Model = std::map<NeoID, Values>;

struct Scan {
    NeoTag tag;
    NeoTag type;
    std::vector<std::pair<int64_t, NeoID>> entries;
};

// The free list's blocks, leaf by leaf, and where its root lies.
struct FreeListBlocks {
    bool hasRoot = false;
    NeoMark rootMark = 0;
    std::vector<CNeoFreeList::Entry> blocks;
};
FreeListBlocks ReadFreeList(CNeoDatabase& database)
{
    FreeListBlocks read;
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    auto* root = dynamic_cast<CNeoCollection*>(database.GetFreeListRoot());
    if (root == nullptr)
        return read;
    read.hasRoot = true;
    read.rootMark = root->fMark;
    for (CNeoCollection* node = root->FirstLeaf(); node; node = CNeoCollection::NextLeaf(node))
        for (int16_t i = 0; i < node->GetCount(); ++i)
            read.blocks.push_back(static_cast<CNeoFreeList*>(node)->EntryAt(i));
    return read;
}

int32_t CollectEntry(CNeoCollection* node, int16_t index, int16_t, void* data)
{
    auto* scan = static_cast<Scan*>(data);
    NeoID id = 0;
    EXPECT_TRUE(node->GetEntryValue(index, NeoFourCC("ID  "), NeoFourCC("long"), &id));
    int64_t key = 0;
    if (scan->type == NeoFourCC("long")) {
        int32_t value = 0;
        EXPECT_TRUE(node->GetEntryValue(index, scan->tag, scan->type, &value));
        key = value;
    } else {
        uint32_t value = 0;
        EXPECT_TRUE(node->GetEntryValue(index, scan->tag, scan->type, &value));
        key = value;
    }
    scan->entries.emplace_back(key, id);
    return 0;
}

class CNeoDatabaseModelTest : public testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses(true);
        fPath = fFolder.File("model.rwp");
        fDatabase = std::make_unique<CNeoDatabase>();
        fDatabase->SetFilePath(fPath);
        fDatabase->GetStream()->CreateFile();
        fDatabase->NewDatabaseID();
        ASSERT_EQ(fDatabase->Open(CNeoDatabase::kReadWritePermission, true), 0);
        ASSERT_TRUE(fDatabase->Commit(false, 1, nullptr));  // the empty database is the first version
    }

    NeoRef Find(NeoID id)
    {
        NeoDatabaseScope scope(fDatabase.get());
        return NeoRef::Adopt(fDatabase->FindObjectByID(kItemClass, id, false));
    }

    void Reopen()
    {
        fDatabase.reset();
        fDatabase = std::make_unique<CNeoDatabase>();
        fDatabase->SetFilePath(fPath);
        ASSERT_EQ(fDatabase->Open(CNeoDatabase::kReadWritePermission, false), 0);
    }

    void Verify(const Model& model, std::mt19937& random, const std::string& where)
    {
        NeoDatabaseScope scope(fDatabase.get());
        ASSERT_EQ(fDatabase->CountObjects(kItemClass, false), static_cast<int32_t>(model.size())) << where;

        // Lookups by ID, present and absent.
        std::uniform_int_distribution<int> pick(1, std::max<int>(fLastID + 2, 2));
        for (int probe = 0; probe < 12; ++probe) {
            const NeoID id = pick(random);
            NeoRef found = Find(id);
            const auto expected = model.find(id);
            if (expected == model.end()) {
                ASSERT_FALSE(found) << where << ": ID " << id << " should be gone";
            } else {
                ASSERT_TRUE(found) << where << ": ID " << id << " missing";
                auto* item = static_cast<TestItem*>(found.Get());
                ASSERT_EQ((Values{item->fSize, item->fRank}), expected->second) << where << ": ID " << id;
            }
        }

        // Both key indexes in key order, equal keys by ID.
        Scan sizes{kSizeTag, NeoFourCC("long"), {}};
        CNeoClass::ScanClass(nullptr, kItemClass, 1, false, &CollectEntry, &sizes);
        Scan ranks{kRankTag, NeoFourCC("ulng"), {}};
        CNeoClass::ScanClass(nullptr, kItemClass, 2, false, &CollectEntry, &ranks);
        std::vector<std::pair<int64_t, NeoID>> expectedSizes, expectedRanks;
        for (const auto& [id, values] : model) {
            expectedSizes.emplace_back(values.size, id);
            expectedRanks.emplace_back(values.rank, id);
        }
        std::sort(expectedSizes.begin(), expectedSizes.end());
        std::sort(expectedRanks.begin(), expectedRanks.end());
        ASSERT_EQ(sizes.entries, expectedSizes) << where << ": signed index order";
        ASSERT_EQ(ranks.entries, expectedRanks) << where << ": unsigned index order";

        // The free blocks are ordered, apart, inside the file, and summarised exactly.
        std::vector<std::pair<NeoMark, uint32_t>> blocks;
        {
            NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
            auto* root = dynamic_cast<CNeoCollection*>(fDatabase->GetFreeListRoot());
            for (CNeoCollection* node = root ? root->FirstLeaf() : nullptr; node; node = CNeoCollection::NextLeaf(node))
                for (int16_t i = 0; i < node->GetCount(); ++i)
                    blocks.emplace_back(static_cast<CNeoFreeList*>(node)->EntryAt(i).mark,
                                        static_cast<CNeoFreeList*>(node)->EntryAt(i).length);
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_LT(uint64_t(blocks[i].first) + blocks[i].second, fDatabase->GetLength()) << where;
            if (i > 0) {
                ASSERT_LT(uint64_t(blocks[i - 1].first) + blocks[i - 1].second, blocks[i].first) << where;
            }
        }
        const NeoFreeBlockIndex& index = fDatabase->GetFreeBlockIndex();
        if (index.fComplete) {
            ASSERT_EQ(index.GetBlockCount(), blocks.size()) << where;
            for (const auto& [mark, length] : blocks)
                ASSERT_TRUE(index.Contains(mark, length)) << where;
        }
    }

    NeoTemporaryFolder fFolder;
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    std::string fPath;
    std::unique_ptr<CNeoDatabase> fDatabase;
    NeoID fLastID = 0;
};

} // namespace

TEST_P(CNeoDatabaseModelTest, RandomOperationsAgreeWithTheModel)
{
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> operation(0, 99);
    std::uniform_int_distribution<int32_t> size(-40, 40);
    // Ranks straddle 2^31 so that unsigned order differs from signed order.
    std::uniform_int_distribution<uint32_t> rank(0x7FFFFF00u, 0x80000100u);
    Model committed;
    Model current;

    for (int step = 0; step < 1500; ++step) {
        const std::string where = "seed " + std::to_string(GetParam()) + " step " + std::to_string(step);
        SCOPED_TRACE(where);
        const int choice = operation(random);
        NeoDatabaseScope scope(fDatabase.get());
        if (choice < 40 || current.empty()) {
            auto* item = new TestItem(size(random), rank(random));
            fDatabase->AddObject(item, false, nullptr);
            current[item->fID] = {item->fSize, item->fRank};
            fLastID = std::max(fLastID, item->fID);
            item->Release();
        } else if (choice < 55) {
            auto victim = current.begin();
            std::advance(victim, std::uniform_int_distribution<size_t>(0, current.size() - 1)(random));
            NeoRef object = Find(victim->first);
            ASSERT_TRUE(object) << where;
            fDatabase->RemoveObject(object.Get(), false);
            current.erase(victim);
        } else if (choice < 70) {
            auto changed = current.begin();
            std::advance(changed, std::uniform_int_distribution<size_t>(0, current.size() - 1)(random));
            NeoRef object = Find(changed->first);
            ASSERT_TRUE(object) << where;
            auto* item = static_cast<TestItem*>(object.Get());
            fDatabase->RemoveObject(item, false);
            item->fSize = size(random);
            item->fRank = rank(random);
            fDatabase->AddObject(item, false, nullptr);
            changed->second = {item->fSize, item->fRank};
        } else if (choice < 80) {
            ASSERT_TRUE(fDatabase->Commit(false, 1, nullptr)) << where;
            committed = current;
        } else if (choice < 84) {
            fDatabase->Revert(0, nullptr);
            current = committed;
            Verify(current, random, where + " after revert");
        } else if (choice < 86) {
            // As the allocator does past the memory budget: changed objects are written out ahead
            // of the commit and dropped, to be read back from the file.
            int32_t everything = 64 << 20;
            (void)fDatabase->Purge(everything);
        } else if (choice < 88) {
            Reopen();
            current = committed;
            Verify(current, random, where + " after reopen");
        } else {
            Verify(current, random, where);
        }
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(fDatabase->Commit(false, 1, nullptr));
    Reopen();
    Verify(current, random, "final reopen");
}

INSTANTIATE_TEST_SUITE_P(Seeds, CNeoDatabaseModelTest, testing::Values(1u, 2u, 3u, 4u, 6u, 12u, 20240u));

TEST(CNeoDatabaseSaveAsTest, SaveAsWritesAWholeCopyAndLeavesTheOriginal)
{
    NeoTemporaryFolder folder;
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    NeoCompleteClassRegistry();
    RegisterTestClasses(true);
    const std::string original = folder.File("original.rwp");
    const std::string copy = folder.File("copy.rwp");
    std::map<NeoID, Values> expected;
    {
        CNeoDatabase database;
        database.SetFilePath(original);
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        NeoDatabaseScope scope(&database);
        for (int i = 0; i < 120; ++i) {
            auto* item = new TestItem(i % 7 - 3, static_cast<uint32_t>(i) * 0x01010101u);
            database.AddObject(item, false, nullptr);
            expected[item->fID] = {item->fSize, item->fRank};
            item->Release();
        }
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
        // Free some space so that the copy carries a free list too.
        for (NeoID id = 1; id <= 120; id += 5) {
            NeoRef object = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
            if (object) {
                database.RemoveObject(object.Get(), false);
                expected.erase(id);
            }
        }
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
    }
    const std::vector<unsigned char> originalBytes = NeoReadWholeFile(original);
    {
        CNeoDatabase database;
        database.SetFilePath(original);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        database.SetFilePath(copy);
        database.GetTargetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        ASSERT_TRUE(database.Commit(true, 1, nullptr));
        EXPECT_EQ(database.GetPath(), copy);
    }
    EXPECT_EQ(NeoReadWholeFile(original), originalBytes) << "the original is untouched";
    CNeoDatabase database;
    database.SetFilePath(copy);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    NeoDatabaseScope scope(&database);
    ASSERT_EQ(database.CountObjects(kItemClass, false), static_cast<int32_t>(expected.size()));
    for (const auto& [id, values] : expected) {
        NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
        ASSERT_TRUE(found) << id;
        auto* item = static_cast<TestItem*>(found.Get());
        EXPECT_EQ((Values{item->fSize, item->fRank}), values);
    }
}

// Taking the free list's last block empties its root, whose own block is queued for release. A
// revert brings the root back to that block; the queued release outlived the revert and ran at the
// next commit, so the free list held its own node's space and handed it out: objects placed there
// were overwritten by the node and read back as other bytes, and a node read back from such a
// file could be refused as damaged (28787).
TEST(CNeoRevertTest, ARevertDropsTheReleasesQueuedSinceTheCommit)
{
    NeoCompleteClassRegistry();
    RegisterTestClasses(true);
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    NeoTemporaryFolder folder;
    const std::string path = folder.File("revert.rwp");
    std::map<NeoID, int32_t> sizes;
    auto add = [&](CNeoDatabase& database, int32_t size) {
        NeoRef item = NeoRef::Adopt(new TestItem(size, 0));
        database.AddObject(item.Get(), false, nullptr);
        sizes[item->GetID()] = size;
        return item;
    };
    {
        CNeoDatabase database;
        NeoDatabaseScope scope(&database);
        database.SetFilePath(path);
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        add(database, 1);
        NeoRef hole = add(database, 2);
        add(database, 3);
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
        database.RemoveObject(hole.Get(), false);  // the free list's root goes to the end of the file
        sizes.erase(hole->GetID());
        hole = NeoRef();
        const NeoMark after = database.Allocate(512);  // too large for the hole: placed after the root
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
        ASSERT_NE(database.GetFreeListRoot(), nullptr);
        ASSERT_LT(database.GetFreeListRoot()->fMark, after);

        (void)add(database, 99);  // takes the only free block: the root empties
        sizes.erase(std::prev(sizes.end()));
        database.Revert(0, nullptr);
        EXPECT_EQ(database.GetPendingFrees(), 0);
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
        {
            const FreeListBlocks freeList = ReadFreeList(database);
            ASSERT_TRUE(freeList.hasRoot);
            for (const CNeoFreeList::Entry& block : freeList.blocks)
                EXPECT_FALSE(block.mark <= freeList.rootMark && freeList.rootMark < block.mark + block.length)
                    << "the free list holds its own root's block at " << freeList.rootMark;
        }
        for (int32_t size = 10; size < 60; ++size)
            (void)add(database, size);
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
    }
    CNeoDatabase database;
    NeoDatabaseScope scope(&database);
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    try {
        for (const auto& [id, size] : sizes) {
            NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
            ASSERT_TRUE(found) << id;
            EXPECT_EQ(static_cast<TestItem*>(found.Get())->fSize, size) << id;
        }
        for (int32_t size = 100; size < 140; ++size)
            (void)add(database, size);
        EXPECT_TRUE(database.Commit(false, 1, nullptr));
    } catch (const CException& error) {
        FAIL() << "stopped with " << error.code;
    }
}

// Removing many objects merges index nodes away, and their blocks wait for the nodes that the
// additions after them split off. A revert brings the merged nodes back to those blocks, which
// must then never go to a new node as well (its bytes would overwrite the restored node's); a
// commit gives the blocks no new node took to the free list, where the next open finds them.
TEST(CNeoHeldNodeSpaceTest, AMergedNodesBlockGoesToOneNewNodeOrToTheFreeList)
{
    NeoCompleteClassRegistry();
    RegisterTestClasses(true);
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    enum class End { kCommit, kRevert, kCommitAndReopen };
    for (const End end : {End::kCommit, End::kRevert, End::kCommitAndReopen}) {
        SCOPED_TRACE(static_cast<int>(end));
        NeoTemporaryFolder folder;
        const std::string path = folder.File("held.rwp");
        std::mt19937 random(11);
        std::map<NeoID, int32_t> sizes;
        auto add = [&](CNeoDatabase& database) {
            const auto size = static_cast<int32_t>(random() % 100000);
            NeoRef item = NeoRef::Adopt(new TestItem(size, 0));
            database.AddObject(item.Get(), false, nullptr);
            sizes[item->GetID()] = size;
        };
        auto open = [&](CNeoDatabase& database, bool create) {
            database.SetFilePath(path);
            if (create) {
                database.GetStream()->CreateFile();
                database.NewDatabaseID();
            }
            ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, create), 0);
        };
        std::vector<NeoMark> held;  // the merged nodes' blocks when the removals end
        {
            CNeoDatabase database;
            NeoDatabaseScope scope(&database);
            open(database, true);
            for (int i = 0; i < 3000; ++i)
                add(database);
            ASSERT_TRUE(database.Commit(false, 1, nullptr));
            std::map<NeoID, int32_t> committed = sizes;
            int n = 0;
            for (auto it = sizes.begin(); it != sizes.end();) {
                if (n++ % 3 == 0) {
                    ++it;
                    continue;
                }
                NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, it->first, false));
                ASSERT_TRUE(found) << it->first;
                database.RemoveObject(found.Get(), false);
                it = sizes.erase(it);
            }
            ASSERT_GT(database.fHeldNodeBlockCount, 0u) << "no index node was merged away";
            for (const CNeoDatabase::HeldBlocks& blocks : database.GetHeldNodeBlocks())
                held.insert(held.end(), blocks.marks.begin(), blocks.marks.end());
            if (end == End::kRevert) {
                database.Revert(0, nullptr);
                sizes = committed;
            } else {
                ASSERT_TRUE(database.Commit(false, 1, nullptr));
            }
            EXPECT_EQ(database.fHeldNodeBlockCount, 0u);
            if (end != End::kCommitAndReopen) {
                for (int i = 0; i < 2000; ++i)
                    add(database);
                ASSERT_TRUE(database.Commit(false, 1, nullptr));
            }
        }
        CNeoDatabase database;
        NeoDatabaseScope scope(&database);
        open(database, false);
        if (end == End::kCommitAndReopen) {
            // The blocks the commit found held are free in the file it wrote (but the few that
            // nodes of the free list itself took as it grew).
            const FreeListBlocks freeList = ReadFreeList(database);
            ASSERT_TRUE(freeList.hasRoot);
            size_t found = 0;
            for (const NeoMark mark : held)
                found += std::any_of(freeList.blocks.begin(), freeList.blocks.end(), [&](const auto& block) {
                    return block.mark <= mark && mark < block.mark + block.length;
                });
            EXPECT_GE(found * 10, held.size() * 9) << found << " of " << held.size();
        }
        try {
            for (const auto& [id, size] : sizes) {
                NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
                ASSERT_TRUE(found) << id;
                EXPECT_EQ(static_cast<TestItem*>(found.Get())->fSize, size) << id;
            }
            int64_t seen = 0;
            CNeoClass::ScanClass(nullptr, kItemClass, 1, false,
                                 [](CNeoCollection*, int16_t, int16_t, void* data) -> int32_t {
                                     ++*static_cast<int64_t*>(data);
                                     return 0;
                                 },
                                 &seen);
            EXPECT_EQ(seen, static_cast<int64_t>(sizes.size()));
        } catch (const CException& error) {
            FAIL() << "stopped with " << error.code;
        }
    }
}

// Objects added again into the blocks of removed ones take the free list's blocks one by one, and
// each free-list leaf they empty leaves the tree while the free list is at work. Its block waits
// for the next node placed or the commit as a merged node's does; it went to a deferred release of
// its own, one object each, that lived until the commit (thousands in a large store). Either way
// the file that results holds every object, and a revert brings the leaves back to their blocks.
TEST(CNeoHeldNodeSpaceTest, AFreeListLeafEmptiedByAllocationsWaitsWithTheMergedNodes)
{
    NeoCompleteClassRegistry();
    RegisterTestClasses(true);
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    for (const bool revert : {false, true}) {
        SCOPED_TRACE(revert ? "revert" : "commit");
        NeoTemporaryFolder folder;
        const std::string path = folder.File("refill.rwp");
        std::map<NeoID, int32_t> sizes;
        auto add = [&](CNeoDatabase& database, int32_t size) {
            NeoRef item = NeoRef::Adopt(new TestItem(size, 0));
            database.AddObject(item.Get(), false, nullptr);
            sizes[item->GetID()] = size;
        };
        {
            CNeoDatabase database;
            NeoDatabaseScope scope(&database);
            database.SetFilePath(path);
            database.GetStream()->CreateFile();
            database.NewDatabaseID();
            ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
            for (int i = 0; i < 4000; ++i)
                add(database, i);
            ASSERT_TRUE(database.Commit(false, 1, nullptr));
            // Every other object goes: free blocks apart from one another, many free-list leaves.
            int n = 0;
            for (auto it = sizes.begin(); it != sizes.end();) {
                if (n++ % 2 == 1) {
                    ++it;
                    continue;
                }
                NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, it->first, false));
                ASSERT_TRUE(found) << it->first;
                database.RemoveObject(found.Get(), false);
                it = sizes.erase(it);
            }
            ASSERT_TRUE(database.Commit(false, 1, nullptr));
            const size_t freeBlocks = ReadFreeList(database).blocks.size();
            ASSERT_GT(freeBlocks, size_t(32 * 4)) << "too few free-list leaves";
            const std::map<NeoID, int32_t> committed = sizes;
            // Most of the blocks, not all: the free list's root stays (an emptied root is let go of
            // otherwise).
            for (int i = 0; i < 1500; ++i)
                add(database, 5000 + i);
            EXPECT_LT(ReadFreeList(database).blocks.size(), freeBlocks / 2) << "the additions took few free blocks";
            EXPECT_EQ(database.GetPendingFrees(), 0) << "emptied free-list leaves wait as deferred releases";
            if (revert) {
                database.Revert(0, nullptr);
                sizes = committed;
                EXPECT_EQ(database.fHeldNodeBlockCount, 0u);
                EXPECT_EQ(ReadFreeList(database).blocks.size(), freeBlocks);
            }
            ASSERT_TRUE(database.Commit(false, 1, nullptr));
            EXPECT_EQ(database.fHeldNodeBlockCount, 0u);
        }
        CNeoDatabase database;
        NeoDatabaseScope scope(&database);
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        try {
            const FreeListBlocks freeList = ReadFreeList(database);
            for (const CNeoFreeList::Entry& block : freeList.blocks)
                EXPECT_FALSE(block.mark <= freeList.rootMark && freeList.rootMark < block.mark + block.length)
                    << "the free list holds its own root's block at " << freeList.rootMark;
            for (const auto& [id, size] : sizes) {
                NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
                ASSERT_TRUE(found) << id;
                EXPECT_EQ(static_cast<TestItem*>(found.Get())->fSize, size) << id;
            }
            int64_t seen = 0;
            CNeoClass::ScanClass(nullptr, kItemClass, 1, false,
                                 [](CNeoCollection*, int16_t, int16_t, void* data) -> int32_t {
                                     ++*static_cast<int64_t*>(data);
                                     return 0;
                                 },
                                 &seen);
            EXPECT_EQ(seen, static_cast<int64_t>(sizes.size()));
        } catch (const CException& error) {
            FAIL() << "stopped with " << error.code;
        }
    }
}

// Space given to new objects lies past the file's written bytes until the objects are written. A
// block released there, in a free-list leaf written out ahead of the commit, must read back: the
// leaf was checked against the bytes written so far, not the database's length, and refused as
// damaged (28787). A database that is never committed meets it once memory runs short.
TEST(CNeoUncommittedSpaceTest, AFreeBlockPastTheWrittenBytesReadsBackBeforeTheCommit)
{
    NeoCompleteClassRegistry();
    RegisterTestClasses(true);
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    NeoTemporaryFolder folder;
    CNeoDatabase database;
    NeoDatabaseScope scope(&database);
    database.SetFilePath(folder.File("unwritten.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    // Committed: items with small holes between them, too small for an item, so that the free
    // list has several leaves below an inner root.
    std::vector<NeoMark> holes;
    for (int32_t i = 0; i < 80; ++i) {
        NeoRef item = NeoRef::Adopt(new TestItem(i, 0));
        database.AddObject(item.Get(), false, nullptr);
        holes.push_back(database.Allocate(8));
    }
    for (NeoMark hole : holes)
        database.Free(hole, 8);
    ASSERT_TRUE(database.Commit(false, 1, nullptr));

    // New items, held so that nothing writes them; two of them removed again.
    std::vector<NeoRef> held;
    for (int32_t i = 0; i < 8; ++i) {
        held.push_back(NeoRef::Adopt(new TestItem(1000 + i, 0)));
        database.AddObject(held.back().Get(), false, nullptr);
    }
    database.RemoveObject(held[2].Get(), false);
    database.RemoveObject(held[4].Get(), false);
    int32_t everything = 64 << 20;
    (void)database.Purge(everything);
    ASSERT_LT(database.GetPhysicalLength(), held[4]->fMark == 0 ? database.GetLength() : held[4]->fMark)
        << "the new items are not written yet";
    try {
        database.RemoveObject(held[6].Get(), false);
        held.clear();
        EXPECT_TRUE(database.Commit(false, 1, nullptr));
    } catch (const CException& error) {
        FAIL() << "stopped with " << error.code;
    }
    EXPECT_EQ(database.CountObjects(kItemClass, false), 80 + 8 - 3);
}
