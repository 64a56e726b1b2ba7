// The class index: stored class entries in old and current formats, registration with
// superclasses and subclass lists, object counts, filing in key indexes, searches by the best key,
// key maintenance and temporary classes, in real database files.
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoDatabase.h"

#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoSubclass.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "Main/ObjectStore/CNeoApp.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

// Checks the class index at two levels. The CNeoClassNode tests write and read single nodes
// through in-memory streams, comparing bytes and sizes across format versions. The ClassIndexTest
// tests work on a fresh database file each: objects or classes are registered, then counts,
// searches and key roots are read back. CNeoClass's static functions are told no database, so
// those tests open a NeoDatabaseScope before calling them. Metaclasses live in a registry shared
// by the whole process, so a test that changes it puts it back.
CNeoFormat Format(uint32_t version)
{
    // The versions used here differ at two thresholds. 0x301 switches on one flag, so 0x300 and
    // 0x301 differ in that alone; 0x400 switches on another and turns a size of 4 into 6.
    const bool modern = version >= 0x400;
    return CNeoFormat(2, version, true, true, modern, version >= 0x301, 16, modern ? 6 : 4, 4, 4, 4);
}

// The sample entry for the node tests. Its values are distinct and not 0 where that matters, so a
// field dropped or swapped on the way through a stream shows: class 21 appears as 00000015, the
// root mark as 00001F40.
CNeoClass::Entry ClassEntry21()
{
    CNeoClass::Entry entry;
    entry.classID = 21;
    entry.objectCount = 3;
    entry.keyCount = 1;
    entry.keys[0].indexClassID = 7;
    entry.keys[0].rootMark = 0x1F40;
    entry.keys[0].keyOwnerID = 21;
    entry.keys[0].keyTag = kNeoIDTag;
    return entry;
}

class ClassIndexTest : public testing::Test {
protected:
    // Runs in a required order: the metaclasses exist before a database is opened, and the path is
    // set before the stream is asked to create the file.
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses();
        fDatabase.SetFilePath(fFolder.File("classes.rwp"));
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        // True opens a newly made file; reopening a committed one passes false. A failure here
        // keeps the test body from running.
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
    }
    void TearDown() override { fDatabase.Close(0); }

    // The caller still owns the reference it got from new and has to Release it, either at once or
    // after using the returned item.
    TestItem* Add(TestItem* item)
    {
        fDatabase.AddObject(item, false, nullptr);
        return item;
    }

    std::vector<NeoID> Find(NeoClassID classID, CNeoSelect* select, bool withSubclasses)
    {
        return FoundIDs(fDatabase, classID, select, withSubclasses);
    }

    // Members are destroyed in reverse order, so the database goes before the folder that holds
    // its file, and the application goes last.
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    TemporaryFolder fFolder;
    CNeoDatabase fDatabase;
};

} // namespace

TEST(CNeoClassNode, StoresAClassEntryInTheCurrentFormat)
{
    CNeoFormat format = Format(0x501);
    NeoRef node = NeoRef::Adopt(new CNeoClass);
    auto* classes = static_cast<CNeoClass*>(node.Get());
    CNeoClass::Entry entry = ClassEntry21();
    classes->SetEntry(0, &entry, false);
    classes->SetCount(1);
    ListStream stream;
    stream.SetWriteFormat(&format);
    classes->WriteObject(stream, NeoFourCC("obj "));
    // Skips 8 bytes ahead of the first entry: 6 of node header and the 2-byte entry count.
    const std::vector<uint8_t> stored(stream.fBytes.begin() + 8, stream.fBytes.end());
    // The first line of the expected bytes is the 27-byte fixed part of the entry, the second its
    // single 16-byte key record: index class, root mark, owner, tag.
    EXPECT_EQ(Hex(stored), "00" "00000000" "00000000" "00" "01" "00000015" "00000003" "00000000" "00000000"
                           "00000007" "00001F40" "00000015" "49442020");
    // The file length is that of a full node, whatever it holds now: 16 entries with room for 6
    // keys each, 8 + 16 * 123 = 1976 bytes. The stream above received just one entry with one key.
    EXPECT_EQ(classes->GetFileLength(&format), 6 + 2 + 16 * (27 + 6 * 16));
    int32_t id = 0;
    EXPECT_TRUE(classes->GetEntryValue(0, kNeoIDTag, NeoFourCC("long"), &id));
    EXPECT_EQ(id, 21);
    EXPECT_FALSE(classes->RootReplaced(classes, nullptr));
}

TEST(CNeoClassNode, OldFormatsAreReadAndRewritten)
{
    struct Case {
        uint32_t version;
        size_t entryBytes; // one entry of one key as the old format stores it
    };
    // The entry sizes come to 68, 27 and 31 bytes. Version 0x200 takes room for four 12-byte key
    // records although the entry has one key; the later two write one record, of 8 and then 12
    // bytes.
    for (Case c : {Case{0x200, 1 + 1 + 1 + 1 + 4 + 4 + 4 + 4 + 4 * 12}, Case{0x300, 1 + 1 + 1 + 4 + 4 + 4 + 4 + 8},
                   Case{0x301, 1 + 1 + 1 + 4 + 4 + 4 + 4 + 12}}) {
        CNeoFormat old = Format(c.version);
        CNeoFormat current = Format(0x501);
        NeoRef written = NeoRef::Adopt(new CNeoClass);
        auto* node = static_cast<CNeoClass*>(written.Get());
        CNeoClass::Entry entry = ClassEntry21();
        node->SetEntry(0, &entry, false);
        node->SetCount(1);
        ListStream stream;
        stream.SetWriteFormat(&old);
        node->WriteObject(stream, NeoFourCC("obj "));
        EXPECT_EQ(stream.fBytes.size(), 8 + c.entryBytes) << std::hex << c.version;

        ListStream reading(stream.fBytes);
        reading.SetReadFormat(&old);
        NeoRef read = NeoRef::Adopt(new CNeoClass);
        auto* again = static_cast<CNeoClass*>(read.Get());
        again->ReadObject(reading, NeoFourCC("obj "));
        // The reader has to consume exactly what was written, the unused key slots of version
        // 0x200 included, or whatever follows in a stream would be read from the wrong place.
        EXPECT_EQ(reading.GetMark(), stream.fBytes.size());
        const CNeoClass::Entry& back = again->EntryAt(0);
        EXPECT_EQ(back.classID, 21);
        EXPECT_EQ(back.keys[0].rootMark, 0x1F40u);
        // Version 0x300 has just 8 bytes for a key, yet the owner comes back as 21, the entry's
        // own class.
        EXPECT_EQ(back.keys[0].keyOwnerID, 21);
        // All three versions lie below 0x400, so the expected tag is the null one: these formats
        // do not bring the key's tag back.
        EXPECT_EQ(back.keys[0].keyTag, c.version >= 0x400 ? kNeoIDTag : kNeoNullTag);

        ListStream rewritten;
        rewritten.SetWriteFormat(&current);
        again->WriteObject(rewritten, NeoFourCC("obj "));
        // Whatever version was read, the rewritten node has the current size, 8 + 27 + 16 = 51
        // bytes.
        EXPECT_EQ(rewritten.fBytes.size(), 8u + 27 + 16) << "one key record, as many as the key count";
    }
}

TEST(CNeoClassNode, DamagedEntriesAreRefused)
{
    CNeoFormat format = Format(0x501);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // One entry follows the 8 leading bytes. Its eleventh byte, at the place of the key count, is
    // 7, one more than the six keys an entry has room for, and the data ends there.
    std::vector<uint8_t> sevenKeys = {0x10, 0x30, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    const std::vector<Case> cases = {
        {"seventeen entries", {0x10, 0x30, 0, 0, 0, 1, 0, 17}},
        {"seven keys", sevenKeys},
    };
    for (const Case& c : cases) {
        ListStream stream(c.bytes);
        stream.SetReadFormat(&format);
        NeoRef node = NeoRef::Adopt(new CNeoClass);
        try {
            node->ReadObject(stream, NeoFourCC("obj "));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CException& error) {
            EXPECT_EQ(error.code, 28787) << c.name;
        }
    }
}

// A key record from a damaged file can name a stored class that is not an index tree: making its
// root refuses the file, and the object made for it is freed (the leak check sees to that).
TEST_F(ClassIndexTest, AKeyNamingAClassThatIsNoTreeIsRefused)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef held = NeoRef::Adopt(new CNeoClass);
    auto* node = static_cast<CNeoClass*>(held.Get());
    CNeoClass::Entry entry = ClassEntry21();
    entry.keys[0].indexClassID = kItemClass;
    // A root mark of 0 says no root is stored, so GetKeyRoot, asked to create one, has to make an
    // object of the class the key names.
    entry.keys[0].rootMark = 0;
    node->SetEntry(0, &entry, false);
    node->SetCount(1);
    try {
        CNeoClass::GetKeyRoot(node, 0, 0, true);
        ADD_FAILURE() << "an item class was taken for an index";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, kNeoErrNotDatabase);
        // The detail carries the class ID that was refused.
        EXPECT_EQ(error.detail, kItemClass);
    }
    // The refusal leaves no half-made root behind in the entry.
    EXPECT_EQ(node->EntryAt(0).keys[0].root, nullptr);
}

TEST_F(ClassIndexTest, RegisteringAClassRegistersItsSuperclassesFirst)
{
    NeoDatabaseScope scope(&fDatabase);
    EXPECT_TRUE(CNeoClass::RegisterClass(GetMetaClass(kSubItemClass)));
    // Registering a class a second time changes nothing and answers false.
    EXPECT_FALSE(CNeoClass::RegisterClass(GetMetaClass(kSubItemClass)));
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
    ASSERT_NE(node, nullptr);
    // The count covers registered subclasses. The other test subclass has a metaclass too, but was
    // not registered in this database.
    EXPECT_EQ(node->EntryAt(i).subclassCount, 1);
    EXPECT_EQ(CNeoSubclass::ListedClasses(CNeoClass::GetSubclassRoot(node, i, false)),
              std::vector<NeoClassID>{kSubItemClass});
    EXPECT_NE(CNeoClass::FindClassEntry(1, i, false), nullptr) << "the root class too";
    EXPECT_EQ(CNeoClass::CountObjects(kItemClass, true), 0);
    // -1 marks a class that has no entry, as opposed to 0 for one that is registered and empty.
    EXPECT_EQ(CNeoClass::CountObjects(99, true), -1);
}

TEST_F(ClassIndexTest, ObjectCountsAddUpOverSubclasses)
{
    // The objects are released at once, so the counts below come from the index and not from
    // objects the test holds. With subclasses the item class has 2 + 3 + 4 = 9.
    for (int i = 0; i < 2; ++i)
        Add(new TestItem(i))->Release();
    for (int i = 0; i < 3; ++i)
        Add(new TestSubItem(i))->Release();
    for (int i = 0; i < 4; ++i)
        Add(new TestOtherSubItem(i))->Release();
    NeoDatabaseScope scope(&fDatabase);
    EXPECT_EQ(CNeoClass::CountObjects(kItemClass, false), 2);
    EXPECT_EQ(CNeoClass::CountObjects(kItemClass, true), 9);
    CNeoClass::SetTemporary(kItemClass, true);
    CNeoClass::SetTemporary(kItemClass, false);
    int16_t i = 0;
    EXPECT_TRUE(CNeoClass::FindClassEntry(kItemClass, i, false)->EntryAt(i).temporary) << "a set flag stays set";
}

TEST_F(ClassIndexTest, ANinthSubclassSplitsTheSubclassList)
{
    NeoDatabaseScope scope(&fDatabase);
    // The constructor enters the metaclass in the registry, from which GetMetaClass fetches it
    // below; the pointer need not be kept.
    for (NeoClassID classID = 70; classID < 79; ++classID)
        new CNeoMetaClass(classID, kItemClass, "Leaf", nullptr, nullptr, kNeoNullTag);
    for (NeoClassID classID = 70; classID < 79; ++classID)
        CNeoClass::RegisterClass(GetMetaClass(classID));
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
    CNeoCollection* list = CNeoClass::GetSubclassRoot(node, i, false);
    ASSERT_FALSE(list->GetFlag(kNeoLeaf));
    // Adding in ascending order leaves the first leaf full at 8 and puts the ninth entry alone in
    // a new leaf, instead of halving the list.
    EXPECT_EQ(list->FirstLeaf()->GetCount(), 8);
    EXPECT_EQ(list->LastLeaf()->GetCount(), 1);
    EXPECT_EQ(node->EntryAt(i).subclassCount, 9);
    // Walking from after the third listed class reaches the fourth and later ones only.
    std::vector<NeoClassID> visited;
    CNeoClass::ForEachSubclassOf(node, i, true, 72,
                                 [](CNeoClass* classes, int16_t e, NeoClassID, void* data) -> int32_t {
                                     static_cast<std::vector<NeoClassID>*>(data)->push_back(classes->EntryAt(e).classID);
                                     // Returning 0 lets the walk go on to the next subclass.
                                     return 0;
                                 },
                                 &visited);
    EXPECT_EQ(visited, (std::vector<NeoClassID>{73, 74, 75, 76, 77, 78}));
    // Takes the nine made-up classes out of the shared registry, so later tests do not meet them.
    for (NeoClassID classID = 70; classID < 79; ++classID)
        delete GetMetaClass(classID);
}

// The class index's root remembers where it held the class found last: classes registered before
// and after it move the entries, and every lookup (in an order that goes back to the one before and
// away from it) must still answer the class's own entry, and none for a class not registered.
TEST_F(ClassIndexTest, ClassEntriesAreFoundWhileClassesComeBeforeAndAfterThem)
{
    NeoDatabaseScope scope(&fDatabase);
    const NeoClassID added[] = {88, 72, 80, 68, 98, 76, 70, 94, 66, 84};  // never one after another
    std::vector<NeoClassID> registered;
    for (NeoClassID classID : added)
        new CNeoMetaClass(classID, 1, "Kind", nullptr, nullptr, kNeoNullTag);
    // Mistakes are counted and judged once. The loops make 165 lookups of registered classes and
    // 55 of absent ones, too many for a message each.
    int wrong = 0;
    for (NeoClassID classID : added) {
        ASSERT_TRUE(CNeoClass::RegisterClass(GetMetaClass(classID)));
        registered.push_back(classID);
        for (size_t k = 0; k < registered.size(); ++k) {
            // Asks for a class, its mirror image in the list, and the first again. With 88, 72, 80
            // registered and k = 0 that is 88, 80, 88, so the remembered position is left and
            // returned to.
            for (NeoClassID asked : {registered[k], registered[registered.size() - 1 - k], registered[k]}) {
                int16_t i = -1;
                CNeoClass* node = CNeoClass::FindClassEntry(asked, i, false);
                if (node == nullptr || node->EntryAt(i).classID != asked)
                    ++wrong;
            }
            int16_t i = -1;
            // The added IDs are all even, so the next number is none of them and has to find
            // nothing.
            if (CNeoClass::FindClassEntry(registered[k] + 1, i, false) != nullptr)
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    for (NeoClassID classID : added)
        delete GetMetaClass(classID);
}

TEST_F(ClassIndexTest, SearchesUseTheBestKeyAndSeeSubclassesOnlyWhenAsked)
{
    std::vector<TestItem*> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(Add(new TestItem(i % 5)));
    for (int i = 0; i < 10; ++i)
        items.push_back(Add(new TestSubItem(i % 5)));
    CNeoLongSelect sizeThree(kSizeTag, 3);
    // Sizes run 0 to 4, so 40 items give 8 of size 3 and the 10 subclass items give 2 more.
    EXPECT_EQ(Find(kItemClass, &sizeThree, false).size(), 8u);
    EXPECT_EQ(Find(kItemClass, &sizeThree, true).size(), 10u);
    EXPECT_EQ(Find(kSubItemClass, &sizeThree, false).size(), 2u);
    // Items 40 to 49 are of the subclass, so number 41 is found under that class and not under its
    // superclass alone.
    CNeoIDSelect byID(items[41]->fID);
    EXPECT_EQ(Find(kSubItemClass, &byID, false), std::vector<NeoID>{items[41]->fID});
    EXPECT_TRUE(Find(kItemClass, &byID, false).empty());
    // No key serves a select on an unindexed property: every entry is tested.
    CNeoULongSelect rank(kRankTag, 0);
    EXPECT_EQ(Find(kItemClass, &rank, true).size(), 50u);
    {
        NeoDatabaseScope scope(&fDatabase);
        // Without a callback, FindObjects returns the first match itself as an integer, hence the
        // cast. It comes with a reference that has to be released.
        auto* first = reinterpret_cast<CNeoPersist*>(CNeoClass::FindObjects(kItemClass, &sizeThree, false, nullptr,
                                                                          nullptr, nullptr, -1));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(static_cast<TestItem*>(first)->fSize, 3);
        first->Release();
    }
    for (TestItem* item : items)
        item->Release();
}

TEST_F(ClassIndexTest, UnfilingTakesObjectsOutOfEveryIndex)
{
    std::vector<TestItem*> items;
    for (int i = 0; i < 100; ++i)
        items.push_back(Add(new TestItem(i % 7)));
    NeoDatabaseScope scope(&fDatabase);
    // Unfiling takes the objects out of the indexes but does not end the test's references; all
    // 100 are still released at the end.
    for (int i = 0; i < 100; i += 2)
        CNeoClass::UnfileObject(items[i]);
    EXPECT_EQ(CNeoClass::CountObjects(kItemClass, false), 50);
    CNeoLongSelect sizeZero(kSizeTag, 0);
    std::vector<NeoID> expected;
    for (int i = 1; i < 100; i += 2)
        if (i % 7 == 0)
            expected.push_back(items[i]->fID);
    // The comparison includes order: objects of equal size come back in the order they were added.
    // Here they are numbers 7, 21, 35 and so on up to 91.
    EXPECT_EQ(Find(kItemClass, &sizeZero, false), expected);
    for (TestItem* item : items)
        item->Release();
}

TEST_F(ClassIndexTest, CommittedIndexesAreFoundAfterReopening)
{
    std::vector<NeoID> sizeFour;
    for (int i = 0; i < 300; ++i) {
        TestItem* item = Add(new TestItem(i % 9, static_cast<uint32_t>(i)));
        // Collects 33 of the 300 objects (4, 13, ... 292). IDs are kept, not pointers, because
        // they are compared after the database was closed and reopened.
        if (i % 9 == 4)
            sizeFour.push_back(item->fID);
        item->Release();
    }
    ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    fDatabase.Close(0);
    ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, false), 0);
    NeoDatabaseScope scope(&fDatabase);
    EXPECT_EQ(CNeoClass::CountObjects(kItemClass, false), 300);
    CNeoLongSelect select(kSizeTag, 4);
    EXPECT_EQ(Find(kItemClass, &select, false), sizeFour);
}

TEST_F(ClassIndexTest, KeysFollowTheMetaclass)
{
    // Ranks run from 100 down to 51, so exactly one object, number 40, has the rank 60 searched
    // for below.
    for (int i = 0; i < 50; ++i)
        Add(new TestItem(i, static_cast<uint32_t>(100 - i)))->Release();
    NeoDatabaseScope scope(&fDatabase);
    // The item gains a key on rank: its index is built from the stored objects.
    RegisterTestClasses(true);
    EXPECT_TRUE(CNeoClass::UpdateKeys(kItemClass, true));
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
    ASSERT_EQ(node->EntryAt(i).keyCount, 3);
    CNeoULongSelect rank(kRankTag, 60);
    EXPECT_EQ(Find(kItemClass, &rank, false).size(), 1u);
    int16_t key = 0;
    NeoClassID owner = 0;
    EXPECT_TRUE(CNeoClass::ChooseKey(node, i, nullptr, 0, &rank, key, owner));
    // Keys are numbered from 0, and the new rank key comes last, after those on ID and size.
    EXPECT_EQ(key, 2);
    // It loses both value keys again: the indexes leave the file.
    RegisterTestClasses(false, false);
    EXPECT_TRUE(CNeoClass::UpdateKeys(kItemClass, false));
    // The entry is looked up again after the update instead of trusting the earlier node and
    // position.
    node = CNeoClass::FindClassEntry(kItemClass, i, false);
    EXPECT_EQ(node->EntryAt(i).keyCount, 1);
    EXPECT_EQ(Find(kItemClass, &rank, false).size(), 1u) << "found by scanning the ID index";
    // Restores the usual keys, since the registry outlives this test.
    RegisterTestClasses();
}

TEST_F(ClassIndexTest, TemporaryClassesAndObjectsAreDiscarded)
{
    for (int i = 0; i < 40; ++i)
        Add(new TestItem(i))->Release();
    for (int i = 0; i < 5; ++i) {
        TestSubItem* sub = static_cast<TestSubItem*>(Add(new TestSubItem(i)));
        sub->Release();
    }
    NeoDatabaseScope scope(&fDatabase);
    CNeoClass::SetTemporary(kSubItemClass, true);
    int16_t i = 0;
    auto* root = dynamic_cast<CNeoCollection*>(fDatabase.GetClassRoot(false));
    root->DeleteTemporaries(false);
    // 0 and not -1: the objects are gone, but the class keeps its entry.
    EXPECT_EQ(CNeoClass::CountObjects(kSubItemClass, false), 0);
    EXPECT_EQ(CNeoClass::CountObjects(kItemClass, false), 40);
    CNeoClass* node = CNeoClass::FindClassEntry(kSubItemClass, i, false);
    // A mark of 0 shows that the class's ID index has no stored root left either.
    EXPECT_EQ(node->EntryAt(i).keys[0].rootMark, 0u);
}
