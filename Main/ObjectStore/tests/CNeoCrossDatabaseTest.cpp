// Objects of one class kept in a second database file: added, found, walked, changed, removed and
// committed through the first database, and found again through it after both are reopened.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoLocation.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoQuery.h"
#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTestDatabase.h"

#include <filesystem>
#include <map>
#include <set>
#include <memory>

using namespace neotest;

namespace {

// Sets up two database files and checks that the first reaches objects kept in the second. A
// class, a part list or a query in the first file refers to the second through a stored location.
// The tests follow one pattern: build and check in an inner block, commit, close both, then
// reopen, mostly just the first file, and compare again, so that the second has to be opened
// through what was stored. Expected contents are held as IDs and sizes, because object and
// database pointers do not survive the reopening.
class CNeoCrossDatabaseTest : public testing::Test {
protected:
    // Opens no database: each test opens its own, since it has to close and reopen them. Passing
    // true registers the item class with its extra key on rank.
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses(true);
    }

    // Makes a new, empty file with an identity of its own. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    static std::unique_ptr<CNeoDatabase> Create(const std::string& path)
    {
        auto database = std::make_unique<CNeoDatabase>();
        database->SetFilePath(path);
        database->GetStream()->CreateFile();
        database->NewDatabaseID();
        EXPECT_EQ(database->Open(CNeoDatabase::kReadWritePermission, true), 0);
        return database;
    }
    // Opens an existing file. It neither creates the file nor gives it a new ID, so what other
    // files stored about it still applies.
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
        // Ends at an invalid iterator or a null object, whichever comes first, so an empty class
        // yields an empty map.
        for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next())
            found[object->GetID()] = static_cast<TestItem*>(object)->fSize;
        return found;
    }
    // Looks up by ID in the class alone, without subclasses, and answers -1 when nothing is found.
    // It can also throw, when the object is known but the file that holds it is gone.
    static int32_t SizeOf(CNeoDatabase& database, NeoID id)
    {
        NeoRef found = NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false));
        return found.Get() != nullptr ? static_cast<TestItem*>(found.Get())->fSize : -1;
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    // Declared before the two paths, whose initializers call it.
    NeoTemporaryFolder fFolder;
    // The first database, and the second that keeps objects for it.
    const std::string fMainPath = fFolder.File("main.rwp");
    const std::string fPartsPath = fFolder.File("parts.rwp");
};

TEST_F(CNeoCrossDatabaseTest, ObjectsOfAClassLiveInTheFileItsClassNames)
{
    std::map<NeoID, int32_t> expected;
    {
        auto parts = Create(fPartsPath);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        auto main = Create(fMainPath);
        main->SetDatabaseForClass(parts.get(), kItemClass, false);
        EXPECT_EQ(main->GetDatabaseForClass(kItemClass), parts.get());
        {
            // The first database is the current one while the items are added, yet they end up in
            // the second: the class's setting decides.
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
            // Writing the field tells the database nothing; marking the object changed is what
            // makes the next commit write it, here into the second file.
            item->SetDirty(kNeoChanged);
            expected[changed] = 77;
        }
        // The highest ID belongs to the last item added, of size 50. Sizes 77, 20, 30 and 40
        // remain.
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
        auto parts = Reopen(fPartsPath);
        // The IDs agree as well as the sizes, so an item has the same ID in its own file as
        // through the first one.
        EXPECT_EQ(Walk(*parts), expected);
    }
    {
        // The first file finds them again through the location it keeps.
        auto main = Reopen(fMainPath);
        // The test does not open the second file in this block; walking the class does that.
        EXPECT_EQ(Walk(*main), expected);
        // A lookup by ID takes another way than the iterator, so each object is also asked for
        // singly.
        for (const auto& [id, size] : expected)
            EXPECT_EQ(SizeOf(*main, id), size) << id;
        EXPECT_EQ(main->CountObjects(kItemClass, false), 4);
        // Another object and another change, committed and read back once more.
        NeoID added = 0;
        {
            // SetDatabaseForClass is not called again after the reopening. The object added here
            // has to be found again through whatever the files themselves kept.
            NeoDatabaseScope scope(main.get());
            NeoRef item = NeoRef::Adopt(new TestItem(500, 2));
            main->AddObject(item.Get(), false, nullptr);
            added = item->GetID();
            expected[added] = 500;
        }
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        auto again = Reopen(fMainPath);
        EXPECT_EQ(Walk(*again), expected);
        EXPECT_EQ(SizeOf(*again, added), 500);
    }
}

// AddObjectFromDatabase must not file another file's object under an ID the host has given one
// of its own objects: a lookup would answer the host's object, nothing would lead back to the
// other file, and the reopened host would fail with -43 on a walk.
TEST_F(CNeoCrossDatabaseTest, AnObjectAddedFromAnotherFileIsFoundThereAfterReopening)
{
    std::map<NeoID, int32_t> expected;
    NeoID ownID = 0;
    NeoID foreignID = 0;
    NeoID keptID = 0;
    {
        auto parts = Create(fPartsPath);
        auto main = Create(fMainPath);
        // Makes the given database current for each addition, since the test switches between the
        // two files.
        auto add = [](CNeoDatabase& database, int32_t size) {
            NeoDatabaseScope scope(&database);
            NeoRef item = NeoRef::Adopt(new TestItem(size, 1));
            database.AddObject(item.Get(), false, nullptr);
            return item;
        };
        NeoRef own = add(*main, 10);
        NeoRef foreign = add(*parts, 20);
        // An ID the host has not handed out yet is kept, and the host never hands it out.
        for (int i = 0; i < 40; ++i)
            (void)add(*parts, 0);
        // With the 40 fillers before it, this item gets an ID well beyond those the first file has
        // used. The fillers have size 0 and are not expected through the first file at all.
        NeoRef kept = add(*parts, 40);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        ownID = own->GetID();
        // The test depends on this collision; without it, no ID would have to be given up below.
        ASSERT_EQ(foreign->GetID(), ownID) << "both files hand out the same first ID";
        keptID = kept->GetID();
        ASSERT_GT(keptID, ownID + 1);

        // The item whose ID can stay goes in first, so the new ID for the colliding one has to
        // differ from two IDs already in use.
        main->AddObjectFromDatabase(kept.Get());
        main->AddObjectFromDatabase(foreign.Get());
        foreignID = foreign->GetID();
        EXPECT_NE(foreignID, ownID) << "a colliding ID is given up";
        EXPECT_EQ(kept->GetID(), keptID);
        EXPECT_EQ(foreign->GetDatabase(), parts.get()) << "the object stays in its own file";
        // The first file shows just the two items handed to it and its own, not the other 40 the
        // second file holds. Equal IDs would collapse two of these entries into one.
        expected = {{ownID, 10}, {foreignID, 20}, {keptID, 40}};
        EXPECT_EQ(SizeOf(*main, ownID), 10);
        EXPECT_EQ(SizeOf(*main, foreignID), 20);
        EXPECT_EQ(SizeOf(*parts, foreignID), 20);
        EXPECT_EQ(SizeOf(*parts, ownID), -1) << "the other file re-filed it under its new ID";
        EXPECT_EQ(Walk(*main), expected);
        NeoRef later = add(*main, 50);
        // The first file's own numbering has to step around the IDs it took over.
        EXPECT_EQ(expected.count(later->GetID()), 0u) << later->GetID();
        expected[later->GetID()] = 50;
        EXPECT_EQ(main->CountObjects(kItemClass, false), 4);
        // One commit of the host writes both files.
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        EXPECT_FALSE(parts->IsDirty());
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    {
        auto main = Reopen(fMainPath);
        EXPECT_EQ(Walk(*main), expected);
        for (const auto& [id, size] : expected)
            EXPECT_EQ(SizeOf(*main, id), size) << id;
    }
    {
        auto parts = Reopen(fPartsPath);
        EXPECT_EQ(SizeOf(*parts, foreignID), 20);
        EXPECT_EQ(SizeOf(*parts, keptID), 40);
        // The re-filing was saved as well: the old ID is still empty in the second file after
        // reopening.
        EXPECT_EQ(SizeOf(*parts, ownID), -1);
    }
    // Without the other file, its objects are not found (-43), and looking for them does not
    // make the file anew.
    ASSERT_EQ(std::remove(fPartsPath.c_str()), 0);
    auto main = Reopen(fMainPath);
    // The first file's own object does not depend on the other file and is still found.
    EXPECT_EQ(SizeOf(*main, ownID), 10);
    try {
        (void)SizeOf(*main, foreignID);
        ADD_FAILURE() << "found without its file";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, kNeoErrNotFound);
    }
    EXPECT_FALSE(std::filesystem::exists(fPartsPath));
}

TEST_F(CNeoCrossDatabaseTest, ClearingTheTargetKeepsNewObjectsAtHome)
{
    auto parts = Create(fFolder.File("parts.rwp"));
    auto main = Create(fFolder.File("main.rwp"));
    main->SetDatabaseForClass(parts.get(), kItemClass, true);
    // Passing null takes back the setting made the line before.
    main->SetDatabaseForClass(nullptr, kItemClass, true);
    // Null stands for no other file, which is why the new item below goes into the first database
    // itself.
    EXPECT_EQ(main->GetDatabaseForClass(kItemClass), nullptr);
    NeoDatabaseScope scope(main.get());
    NeoRef item = NeoRef::Adopt(new TestItem(3, 3));
    main->AddObject(item.Get(), false, nullptr);
    EXPECT_EQ(item->GetDatabase(), main.get());
    EXPECT_EQ(parts->CountObjects(kItemClass, false), 0);
}

} // namespace

namespace {

// Sizes, not IDs: each file numbers its own objects, so IDs may repeat across the two.
std::multiset<int32_t> Sizes(CNeoDatabase& database, NeoClassID classID, CNeoSelect* select)
{
    // A multiset, so that an object visited twice shows up as an extra entry.
    std::multiset<int32_t> found;
    std::unique_ptr<CNeoIterator> walk(database.NewIterator(classID, select));
    for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next())
        found.insert(static_cast<TestItem*>(object)->fSize);
    return found;
}

// Callback for the class scan; data is the multiset to fill. An entry that yields no object is
// passed over, and 0 keeps the scan going.
int32_t CollectSize(CNeoCollection* node, int16_t index, int16_t, void* data)
{
    if (CNeoPersist* object = node->GetEntryObject(index))
        static_cast<std::multiset<int32_t>*>(data)->insert(static_cast<TestItem*>(object)->fSize);
    return 0;
}

// Every item an object walk meets, once each (an object may sit in several indexes).
int32_t CollectItem(CNeoPersist* object, void* data, int16_t, int16_t)
{
    // The walk meets objects of every kind, so others than items are filtered out here. The key
    // pairs database and ID because the two files number alike, and assigning instead of counting
    // makes a second visit harmless.
    if (auto* item = dynamic_cast<TestItem*>(object))
        (*static_cast<std::map<std::pair<CNeoDatabase*, NeoID>, int32_t>*>(data))[{item->GetDatabase(), item->GetID()}] =
            item->fSize;
    return 0;
}

// The database holding the object a search of `main` finds, or null when it finds none.
CNeoDatabase* FoundIn(CNeoDatabase& main, NeoClassID classID, int32_t size, bool subclasses)
{
    CNeoLongSelect select(kSizeTag, size);
    // The reference is held just for the checks; the caller gets a plain pointer to the database,
    // which it does not own.
    NeoRef found = NeoRef::Adopt(main.FindObject(classID, &select, subclasses, 0, 0, 0));
    if (!found)
        return nullptr;
    EXPECT_EQ(static_cast<TestItem*>(found.Get())->fSize, size);
    return found->GetDatabase();
}

// One subclass kept in a second file (one of its objects was added before it was routed there),
// the class and its other subclass in the first: searches, walks and scans of the class with its
// subclasses through the first file reach every object, before and after both are reopened.
TEST_F(CNeoCrossDatabaseTest, ASearchWithSubclassesReachesEveryFile)
{
    // Each size occurs once, so a size identifies its object: 1 to 3 are of the class itself, 9 to
    // 13 of the routed subclass, 20 and 21 of the other subclass.
    const std::multiset<int32_t> everything{1, 2, 3, 9, 10, 11, 12, 13, 20, 21};
    // Run twice, on the database as built and on the reopened one, so it takes nothing from the
    // building block but the expected sizes.
    auto check = [&](CNeoDatabase& main, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Sizes(main, kItemClass, nullptr), everything);
        EXPECT_EQ(Sizes(main, kSubItemClass, nullptr), (std::multiset<int32_t>{9, 10, 11, 12, 13}));
        CNeoLongSelect twelve(kSizeTag, 12);
        EXPECT_EQ(Sizes(main, kItemClass, &twelve), std::multiset<int32_t>{12});
        // The database's walk of everything it holds reaches the routed objects too.
        std::map<std::pair<CNeoDatabase*, NeoID>, int32_t> walked;
        main.ForEach(&CollectItem, &walked, true, -1);
        std::multiset<int32_t> walkedSizes;
        for (const auto& [where, size] : walked)
            walkedSizes.insert(size);
        EXPECT_EQ(walkedSizes, everything);
        std::multiset<int32_t> scanned;
        // The class scan is given true and has to reach the subclasses and both files, like the
        // iterator above.
        CNeoDatabase::ScanClassInDatabase(&main, nullptr, kItemClass, 0, true, &CollectSize, &scanned);
        EXPECT_EQ(scanned, everything);

        CNeoDatabase* parts = main.GetDatabaseForClass(kSubItemClass);
        ASSERT_NE(parts, nullptr);
        ASSERT_NE(parts, &main);
        // After reopening, the second database is a new object opened through the location, so it
        // is recognized by its path.
        EXPECT_EQ(parts->GetPath(), fPartsPath);
        // Each row searches for one size and names the file it should be found in. Size 12 with
        // the class alone gives null, because that object belongs to the subclass.
        const struct {
            const char* name;
            NeoClassID classID;
            int32_t size;
            bool subclasses;
            CNeoDatabase* expected;
        } cases[] = {
            {"subclass object in the second file", kItemClass, 12, true, parts},
            {"subclass object added before the routing", kItemClass, 9, true, &main},
            {"object of the class itself", kItemClass, 2, true, &main},
            {"other subclass", kItemClass, 21, true, &main},
            {"the class alone", kItemClass, 12, false, nullptr},
            {"the routed subclass alone", kSubItemClass, 13, false, parts},
            {"a size no object has", kItemClass, 99, true, nullptr},
        };
        for (const auto& c : cases)
            EXPECT_EQ(FoundIn(main, c.classID, c.size, c.subclasses), c.expected) << c.name;
    };
    {
        auto parts = Create(fPartsPath);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        auto main = Create(fMainPath);
        NeoDatabaseScope scope(main.get());
        auto add = [&](CNeoPersist* made) {
            NeoRef object = NeoRef::Adopt(made);
            main->AddObject(object.Get(), false, nullptr);
        };
        // Added before the class is routed, so it stays in the first file while later objects of
        // the same class go to the second.
        add(new TestSubItem(9, 0));
        main->SetDatabaseForClass(parts.get(), kSubItemClass, false);
        for (int32_t size : {1, 2, 3})
            add(new TestItem(size, 0));
        for (int32_t size : {10, 11, 12, 13})
            add(new TestSubItem(size, 0));
        for (int32_t size : {20, 21})
            add(new TestOtherSubItem(size, 0));
        EXPECT_EQ(parts->CountObjects(kSubItemClass, false), 4);
        // The subclass counts add up across the files: the 4 in the second and the early one in
        // the first.
        EXPECT_EQ(main->CountObjects(kSubItemClass, false), 5);
        check(*main, "as built");
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    auto main = Reopen(fMainPath);
    NeoDatabaseScope scope(main.get());
    check(*main, "reopened");
}

// Like Walk, but through the list's own iterator. Because sizes are kept with the IDs, a part
// looked up in the wrong file shows as a wrong size even when the ID exists there.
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
    std::map<NeoID, int32_t> expected;
    NeoID managerID = 0;
    {
        auto parts = Create(fPartsPath);
        auto main = Create(fMainPath);
        main->SetDatabaseForClass(parts.get(), kItemClass, false);
        NeoDatabaseScope scope(main.get());
        NeoRef manager = NeoRef::Adopt(new CNeoPartMgr);
        main->AddObject(manager.Get(), false, nullptr);
        // The ID is what leads back to the manager after the reopening.
        managerID = manager->GetID();
        // The list is reached through the manager, so the manager's reference has to be held as
        // long as the list is used.
        ENeoPartMgr& list = static_cast<CNeoPartMgr*>(manager.Get())->GetParts();
        for (int32_t size = 1; size <= 30; ++size) {
            NeoRef item = NeoRef::Adopt(new TestItem(size * 3, 0));
            // The item has to be filed before it joins the list: filing gives it the ID and the
            // database the list goes by. The manager's class is not routed, so the list and its
            // parts live in different files.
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
    auto main = Reopen(fMainPath);
    NeoDatabaseScope scope(main.get());
    // Only the first file was reopened by the test; the walk of the list has to bring in the
    // second.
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
    NeoID queryID = 0;
    {
        auto parts = Create(fPartsPath);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        auto main = Create(fMainPath);
        NeoDatabaseScope scope(main.get());
        NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, false));
        main->AddObject(query.Get(), false, nullptr);
        queryID = query->GetID();
        auto* stored = static_cast<CNeoQuery*>(query.Get());
        EXPECT_EQ(stored->GetHomeDatabase(), main.get()) << "its own database until told otherwise";
        stored->SetHomeDatabase(parts.get());
        // Naming another file as home gives the query the ID of a stored location; before that it
        // has none.
        EXPECT_NE(stored->GetHomeDatabaseID(), 0);
        EXPECT_EQ(stored->GetHomeDatabase(), parts.get());
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    auto main = Reopen(fMainPath);
    NeoDatabaseScope scope(main.get());
    NeoRef query = NeoRef::Adopt(main->FindObjectByID(CNeoQuery::kClassID, queryID, false));
    ASSERT_TRUE(query);
    auto* stored = static_cast<CNeoQuery*>(query.Get());
    CNeoDatabase* home = stored->GetHomeDatabase();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home, main.get());
    // The home is a database object newly opened from the location, so the path is the thing to
    // compare.
    EXPECT_EQ(home->GetPath(), fPartsPath);
    stored->SetHomeDatabase(main.get());
    // Pointing the query back at its own database drops the location again: 0 means that its own
    // file is the home.
    EXPECT_EQ(stored->GetHomeDatabaseID(), 0);
    EXPECT_EQ(stored->GetHomeDatabase(), main.get());
}

} // namespace

namespace {

// A query given its home before it is in any file stores the home when it is filed; a copy of a
// stored query filed in a third file names the home through a location of its own file.
TEST_F(CNeoCrossDatabaseTest, AQueryStoresItsHomeInTheFileItIsPlacedIn)
{
    const std::string otherPath = fFolder.File("other.rwp");
    NeoID queryID = 0;
    {
        auto parts = Create(fPartsPath);
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        auto main = Create(fMainPath);
        NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, false));
        auto* made = static_cast<CNeoQuery*>(query.Get());
        {
            // With no current database and an unfiled query, there is nowhere to put a location.
            // The home is then remembered in memory alone, so its ID is 0 although the database is
            // already answered.
            NeoDatabaseScope none(nullptr);
            made->SetHomeDatabase(parts.get());
            EXPECT_EQ(made->GetHomeDatabaseID(), 0) << "no file to store a location in yet";
            EXPECT_EQ(made->GetHomeDatabase(), parts.get());
        }
        NeoDatabaseScope scope(main.get());
        // Filing is the step that turns the remembered home into a stored location.
        main->AddObject(query.Get(), false, nullptr);
        queryID = query->GetID();
        EXPECT_NE(made->GetHomeDatabaseID(), 0);
        // The home's ID is an ordinary object ID, to be looked up in the file that holds the
        // query.
        NeoRef location = NeoRef::Adopt(main->FindObjectByID(CNeoLocation::kClassID, made->GetHomeDatabaseID(), true));
        EXPECT_TRUE(location) << "the location is an object of the query's file";
        EXPECT_EQ(made->GetHomeDatabase(), parts.get());
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    NeoID copyID = 0;
    {
        auto main = Reopen(fMainPath);
        auto other = Create(otherPath);
        NeoDatabaseScope scope(main.get());
        NeoRef stored = NeoRef::Adopt(main->FindObjectByID(CNeoQuery::kClassID, queryID, false));
        ASSERT_TRUE(stored);
        // Resolves the home of the stored query, so the copy is made from one whose home is known
        // to be the second file.
        ASSERT_EQ(static_cast<CNeoQuery*>(stored.Get())->GetHomeDatabase()->GetPath(), fPartsPath);
        // A nested scope: the third file is current from here on, and the first becomes current
        // again at the end of the block.
        NeoDatabaseScope otherScope(other.get());
        NeoRef copy = NeoRef::Adopt(new CNeoQuery(kItemClass, false));
        auto* copied = static_cast<CNeoQuery*>(copy.Get());
        copied->CopyFrom(stored.Get());
        other->AddObject(copy.Get(), false, nullptr);
        copyID = copy->GetID();
        ASSERT_NE(copied->GetHomeDatabaseID(), 0);
        // The copy cannot use the original's location ID, which counts in the first file's
        // numbering. The ID has to lead to a location in the third file.
        NeoRef location = NeoRef::Adopt(other->FindObjectByID(CNeoLocation::kClassID, copied->GetHomeDatabaseID(), true));
        EXPECT_TRUE(location) << "rebuilt in the copy's file";
        ASSERT_NE(copied->GetHomeDatabase(), nullptr);
        EXPECT_EQ(copied->GetHomeDatabase()->GetPath(), fPartsPath);
        ASSERT_TRUE(other->Commit(false, 1, nullptr));
        (void)other->Close(0);
        (void)main->Close(0);
    }
    // The first file stays closed here, so the copy has to reach its home by what the third file
    // holds.
    auto other = Reopen(otherPath);
    NeoDatabaseScope scope(other.get());
    NeoRef copy = NeoRef::Adopt(other->FindObjectByID(CNeoQuery::kClassID, copyID, false));
    ASSERT_TRUE(copy);
    CNeoDatabase* home = static_cast<CNeoQuery*>(copy.Get())->GetHomeDatabase();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetPath(), fPartsPath);
}

// A query's part list without a location of its own holds IDs of the database the query searched:
// its iterator looks them up there, not in the query's file (which numbers its own objects alike).
TEST_F(CNeoCrossDatabaseTest, AQueryListFindsItsPartsInTheQuerysHome)
{
    std::map<NeoID, int32_t> expected;
    NeoID queryID = 0;
    {
        auto parts = Create(fPartsPath);
        auto main = Create(fMainPath);
        // Holds the three items until they are put in the list. Declared after the databases, it
        // releases them before those are destroyed.
        std::vector<NeoRef> found;
        {
            NeoDatabaseScope scope(parts.get());
            for (int32_t size : {100, 200, 300}) {
                NeoRef item = NeoRef::Adopt(new TestItem(size, 0));
                parts->AddObject(item.Get(), false, nullptr);
                expected[item->GetID()] = size;
                found.push_back(item);
            }
        }
        NeoDatabaseScope scope(main.get());
        // These items have the same class but other sizes. Where the files number alike, looking
        // up the list's IDs in the query's file would answer 1, 2 and 3 instead of 100, 200 and
        // 300.
        for (int32_t size : {1, 2, 3, 4}) {
            NeoRef item = NeoRef::Adopt(new TestItem(size, 0));
            main->AddObject(item.Get(), false, nullptr);
        }
        NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, false));
        main->AddObject(query.Get(), false, nullptr);
        queryID = query->GetID();
        auto* stored = static_cast<CNeoQuery*>(query.Get());
        stored->SetHomeDatabase(parts.get());
        ENeoQueryList& list = stored->GetPartList(0);
        for (const NeoRef& item : found)
            list.InsertPartAt(item.Get(), list.LoadRoot(false), static_cast<int16_t>(list.GetCount()));
        // With no location of its own, the list falls back on the home of the query it belongs to.
        EXPECT_EQ(list.GetListLocationID(), 0);
        EXPECT_EQ(list.GetListDatabase(), parts.get());
        EXPECT_EQ(ListedParts(list), expected);
        ASSERT_TRUE(main->Commit(false, 1, nullptr));
        // No class is routed to the second file in this test, so it is committed explicitly.
        ASSERT_TRUE(parts->Commit(false, 1, nullptr));
        (void)main->Close(0);
        (void)parts->Close(0);
    }
    auto main = Reopen(fMainPath);
    NeoDatabaseScope scope(main.get());
    NeoRef query = NeoRef::Adopt(main->FindObjectByID(CNeoQuery::kClassID, queryID, false));
    ASSERT_TRUE(query);
    ENeoQueryList& list = static_cast<CNeoQuery*>(query.Get())->GetPartList(0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(ListedParts(list), expected);
}

} // namespace

namespace {

// Looks through the ring of all databases in the process, including those opened through a
// location, which the test has no pointer to. A database can be in the ring while closed, so the
// path alone is not enough.
bool IsOpenSomewhere(const std::string& path)
{
    CNeoDatabase* head = CNeoDatabase::GetRingHead();
    for (CNeoDatabase* database = head; database != nullptr;) {
        if (database->GetPath() == path && database->IsOpen())
            return true;
        database = database->fNextDatabase;
        // The ring has no end, so coming back to the head ends the search. An empty ring has a
        // null head and skips the loop altogether.
        if (database == head)
            break;
    }
    return false;
}

TEST_F(CNeoCrossDatabaseTest, AnExternalDatabaseIsLetGoOfWhenMemoryRunsOutAndOnClose)
{
    std::map<NeoID, int32_t> expected;
    {
        auto parts = Create(fPartsPath);
        auto main = Create(fMainPath);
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
    auto main = Reopen(fMainPath);
    // The walk is what opens the second file; without it there would be nothing to let go of
    // below.
    EXPECT_EQ(Walk(*main), expected);
    EXPECT_TRUE(IsOpenSomewhere(fPartsPath)) << "opened through the location";

    // Nothing is left unsaved in either file, so nothing pins the external one.
    ASSERT_TRUE(main->Commit(false, 1, nullptr));
    NeoPurgeState& state = NeoGetPurgeState();
    // The purge state is shared by the whole process, so the count of failures is saved here and
    // put back right after the purge.
    const int32_t failures = state.failedAllocations;
    // Pretends that allocations have failed repeatedly, so the purge acts as it does when memory
    // has run out.
    state.failedAllocations = 5;
    // Asks for 1 GiB, far more than these small files occupy, so freeing a few objects cannot meet
    // the demand.
    int32_t wanted = 1 << 30;
    (void)main->Purge(wanted);
    state.failedAllocations = failures;
    EXPECT_FALSE(IsOpenSomewhere(fPartsPath)) << "let go of under memory pressure";
    // Letting go loses nothing: the location is still there, and the walk opens the file again
    // through it. That also sets up the last check, which needs the file open before the close.
    EXPECT_EQ(Walk(*main), expected) << "and opened again when needed";

    (void)main->Close(0);
    EXPECT_FALSE(IsOpenSomewhere(fPartsPath)) << "closing lets go of it too";
}

} // namespace
