// Objects of one class kept in a second database file: added, found, walked, changed, removed and
// committed through the first database, and found again through it after both are reopened.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoQuery.h"
#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTestDatabase.h"

#include <map>
#include <memory>

using namespace neotest;

namespace {

class CNeoCrossDatabaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses(true);
    }

    static std::unique_ptr<CNeoDatabase> Create(const std::string& path)
    {
        auto database = std::make_unique<CNeoDatabase>();
        database->SetFilePath(path);
        database->GetStream()->CreateFile();
        database->NewDatabaseID();
        EXPECT_EQ(database->Open(CNeoDatabase::kReadWritePermission, true), 0);
        return database;
    }
    static std::unique_ptr<CNeoDatabase> Reopen(const std::string& path)
    {
        auto database = std::make_unique<CNeoDatabase>();
        database->SetFilePath(path);
        EXPECT_EQ(database->Open(CNeoDatabase::kReadWritePermission, false), 0);
        return database;
    }
    // Every item of the class as the database answers for it: ID -> size.
    static std::map<NeoID, int32_t> Walk(CNeoDatabase& database)
    {
        std::map<NeoID, int32_t> found;
        std::unique_ptr<CNeoIterator> walk(database.NewIterator(kItemClass, nullptr));
        for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next())
            found[object->GetID()] = static_cast<TestItem*>(object)->fSize;
        return found;
    }
    static int32_t SizeOf(CNeoDatabase& database, NeoID id)
    {
        NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
        return found.Get() != nullptr ? static_cast<TestItem*>(found.Get())->fSize : -1;
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
};

TEST_F(CNeoCrossDatabaseTest, ObjectsOfAClassLiveInTheFileItsClassNames)
{
    const std::string mainPath = fFolder.File("main.rwp");
    const std::string partsPath = fFolder.File("parts.rwp");
    std::map<NeoID, int32_t> expected;
    {
        auto parts = Create(partsPath);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        auto main = Create(mainPath);
        main->SetDatabaseForClass(parts.get(), kItemClass, false);
        EXPECT_EQ(main->GetDatabaseForClass(kItemClass), parts.get());
        {
            NeoDatabaseScope scope(main.get());
            for (int32_t size = 10; size < 60; size += 10) {
                NeoRef item = NeoRef::Adopt(new TestItem(size, 1));
                main->AddObject(item.Get(), false, nullptr);
                EXPECT_EQ(item->GetDatabase(), parts.get()) << "kept in the second file";
                expected[item->GetID()] = size;
            }
        }
        EXPECT_EQ(main->CountObjects(kItemClass, false), 5);
        EXPECT_EQ(parts->CountObjects(kItemClass, false), 5);
        EXPECT_EQ(Walk(*main), expected);

        // A change and a removal through the first database.
        const NeoID changed = expected.begin()->first;
        {
            NeoRef item = NeoRef::Adopt(main->FindObjectByID(kItemClass, changed, false));
            ASSERT_NE(item.Get(), nullptr);
            static_cast<TestItem*>(item.Get())->fSize = 77;
            item->SetDirty(kNeoChanged);
            expected[changed] = 77;
        }
        const NeoID removed = std::prev(expected.end())->first;
        {
            NeoRef item = NeoRef::Adopt(main->FindObjectByID(kItemClass, removed, false));
            ASSERT_NE(item.Get(), nullptr);
            NeoDatabaseScope scope(main.get());
            main->RemoveObject(item.Get(), false);
            expected.erase(removed);
        }
        EXPECT_EQ(main->CountObjects(kItemClass, false), 4);
        // One commit of the first database writes both files.
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        EXPECT_FALSE(parts->IsDirty());
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    {
        // The second file holds the objects on its own.
        auto parts = Reopen(partsPath);
        EXPECT_EQ(Walk(*parts), expected);
    }
    {
        // The first file finds them again through the location it keeps.
        auto main = Reopen(mainPath);
        EXPECT_EQ(Walk(*main), expected);
        for (const auto& [id, size] : expected)
            EXPECT_EQ(SizeOf(*main, id), size) << id;
        EXPECT_EQ(main->CountObjects(kItemClass, false), 4);
        // Another object and another change, committed and read back once more.
        NeoID added = 0;
        {
            NeoDatabaseScope scope(main.get());
            NeoRef item = NeoRef::Adopt(new TestItem(500, 2));
            main->AddObject(item.Get(), false, nullptr);
            added = item->GetID();
            expected[added] = 500;
        }
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        auto again = Reopen(mainPath);
        EXPECT_EQ(Walk(*again), expected);
        EXPECT_EQ(SizeOf(*again, added), 500);
    }
}

TEST_F(CNeoCrossDatabaseTest, ClearingTheTargetKeepsNewObjectsAtHome)
{
    auto parts = Create(fFolder.File("parts.rwp"));
    auto main = Create(fFolder.File("main.rwp"));
    main->SetDatabaseForClass(parts.get(), kItemClass, true);
    main->SetDatabaseForClass(nullptr, kItemClass, true);
    EXPECT_EQ(main->GetDatabaseForClass(kItemClass), nullptr);
    NeoDatabaseScope scope(main.get());
    NeoRef item = NeoRef::Adopt(new TestItem(3, 3));
    main->AddObject(item.Get(), false, nullptr);
    EXPECT_EQ(item->GetDatabase(), main.get());
    EXPECT_EQ(parts->CountObjects(kItemClass, false), 0);
}

} // namespace

namespace {

std::map<NeoID, int32_t> ListedParts(ENeoPartMgr& parts)
{
    std::map<NeoID, int32_t> found;
    std::unique_ptr<CNeoIterator> walk(parts.NewIterator(nullptr));
    for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next())
        found[object->GetID()] = static_cast<TestItem*>(object)->fSize;
    return found;
}

TEST_F(CNeoCrossDatabaseTest, APartListFindsItsPartsInTheFileThatKeepsThem)
{
    const std::string mainPath = fFolder.File("main.rwp");
    const std::string partsPath = fFolder.File("parts.rwp");
    std::map<NeoID, int32_t> expected;
    NeoID managerID = 0;
    {
        auto parts = Create(partsPath);
        auto main = Create(mainPath);
        main->SetDatabaseForClass(parts.get(), kItemClass, false);
        NeoDatabaseScope scope(main.get());
        NeoRef manager = NeoRef::Adopt(new CNeoPartMgr);
        main->AddObject(manager.Get(), false, nullptr);
        managerID = manager->GetID();
        ENeoPartMgr& list = static_cast<CNeoPartMgr*>(manager.Get())->GetParts();
        for (int32_t size = 1; size <= 30; ++size) {
            NeoRef item = NeoRef::Adopt(new TestItem(size * 3, 0));
            main->AddObject(item.Get(), false, nullptr);
            list.AddPart(item.Get());
            expected[item->GetID()] = size * 3;
        }
        EXPECT_NE(list.GetListLocationID(), 0) << "the list names the file of its parts";
        EXPECT_EQ(list.GetListDatabase(), parts.get());
        EXPECT_EQ(ListedParts(list), expected);
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    auto main = Reopen(mainPath);
    NeoDatabaseScope scope(main.get());
    NeoRef manager = NeoRef::Adopt(main->FindObjectByID(CNeoPartMgr::kClassID, managerID, false));
    ASSERT_TRUE(manager);
    ENeoPartMgr& list = static_cast<CNeoPartMgr*>(manager.Get())->GetParts();
    EXPECT_EQ(list.GetCount(), 30);
    EXPECT_NE(list.GetListLocationID(), 0);
    EXPECT_EQ(ListedParts(list), expected);
}

} // namespace

namespace {

TEST_F(CNeoCrossDatabaseTest, AQueryKeepsItsHomeDatabaseAcrossReopening)
{
    const std::string mainPath = fFolder.File("main.rwp");
    const std::string partsPath = fFolder.File("parts.rwp");
    NeoID queryID = 0;
    {
        auto parts = Create(partsPath);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        auto main = Create(mainPath);
        NeoDatabaseScope scope(main.get());
        NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, false));
        main->AddObject(query.Get(), false, nullptr);
        queryID = query->GetID();
        auto* stored = static_cast<CNeoQuery*>(query.Get());
        EXPECT_EQ(stored->GetHomeDatabase(), main.get()) << "its own database until told otherwise";
        stored->SetHomeDatabase(parts.get());
        EXPECT_NE(stored->GetHomeDatabaseID(), 0);
        EXPECT_EQ(stored->GetHomeDatabase(), parts.get());
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    auto main = Reopen(mainPath);
    NeoDatabaseScope scope(main.get());
    NeoRef query = NeoRef::Adopt(main->FindObjectByID(CNeoQuery::kClassID, queryID, false));
    ASSERT_TRUE(query);
    auto* stored = static_cast<CNeoQuery*>(query.Get());
    CNeoDatabase* home = stored->GetHomeDatabase();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home, main.get());
    EXPECT_EQ(home->GetPath(), partsPath);
    stored->SetHomeDatabase(main.get());
    EXPECT_EQ(stored->GetHomeDatabaseID(), 0);
    EXPECT_EQ(stored->GetHomeDatabase(), main.get());
}

} // namespace

namespace {

bool IsOpenSomewhere(const std::string& path)
{
    CNeoDatabase* head = CNeoDatabase::GetRingHead();
    for (CNeoDatabase* database = head; database != nullptr;) {
        if (database->GetPath() == path && database->IsOpen())
            return true;
        database = database->fNextDatabase;
        if (database == head)
            break;
    }
    return false;
}

TEST_F(CNeoCrossDatabaseTest, AnExternalDatabaseIsLetGoOfWhenMemoryRunsOutAndOnClose)
{
    const std::string mainPath = fFolder.File("main.rwp");
    const std::string partsPath = fFolder.File("parts.rwp");
    std::map<NeoID, int32_t> expected;
    {
        auto parts = Create(partsPath);
        auto main = Create(mainPath);
        // Class 0: every class without a file of its own goes to the external database.
        main->SetDatabaseForClass(parts.get(), 0, false);
        NeoDatabaseScope scope(main.get());
        NeoRef item = NeoRef::Adopt(new TestItem(8, 8));
        main->AddObject(item.Get(), false, nullptr);
        EXPECT_EQ(item->GetDatabase(), parts.get());
        expected[item->GetID()] = 8;
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    auto main = Reopen(mainPath);
    EXPECT_EQ(Walk(*main), expected);
    EXPECT_TRUE(IsOpenSomewhere(partsPath)) << "opened through the location";

    // Nothing is left unsaved in either file, so nothing pins the external one.
    ASSERT_TRUE(main->Commit(false, 1, nullptr));
    NeoPurgeState& state = NeoGetPurgeState();
    const int32_t failures = state.failedAllocations;
    state.failedAllocations = 5;
    int32_t wanted = 1 << 30;
    (void)main->Purge(wanted);
    state.failedAllocations = failures;
    EXPECT_FALSE(IsOpenSomewhere(partsPath)) << "let go of under memory pressure";
    EXPECT_EQ(Walk(*main), expected) << "and opened again when needed";

    (void)main->Close(0);
    EXPECT_FALSE(IsOpenSomewhere(partsPath)) << "closing lets go of it too";
}

} // namespace
