// Part managers: the stored form in every format, keyed and unordered part lists, copying and
// the part list's life in a database file.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoMemoryStream.h"
#include "NeoTestDatabase.h"

#include <algorithm>
#include <random>

using namespace neotest;
using Bytes = std::vector<unsigned char>;

namespace {

CNeoFormat Format(uint32_t version, bool keyTags)
{
    return CNeoFormat(3, version, true, true, keyTags, true, 16, keyTags ? 6 : 4, 4, 4, 4);
}

class ENeoPartMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses();
        fPath = fFolder.File("parts.rwp");
        fDatabase.SetFilePath(fPath);
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
    }

    TestItem* NewItem(int32_t size)
    {
        NeoDatabaseScope scope(&fDatabase);
        auto* item = new TestItem(size);
        fDatabase.AddObject(item, false, nullptr);
        return item;
    }

    // The IDs in the part list, in list order.
    static std::vector<NeoID> ListedIDs(ENeoPartMgr& parts)
    {
        std::vector<NeoID> ids;
        ENeoPartMgr::ListScope scope(parts, true);
        CNeoCollection* root = parts.LoadRoot(false);
        for (CNeoCollection* leaf = root ? root->FirstLeaf() : nullptr; leaf; leaf = CNeoCollection::NextLeaf(leaf))
            for (int16_t i = 0; i < leaf->GetCount(); ++i) {
                NeoID id = 0;
                EXPECT_TRUE(leaf->GetEntryValue(i, NeoFourCC("ID  "), NeoFourCC("long"), &id));
                ids.push_back(id);
            }
        return ids;
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
    std::string fPath;
    CNeoDatabase fDatabase;
};

} // namespace

TEST(ENeoPartMgrFormatTest, AnOldRecordGainsFlagsAndLocationWhenWrittenAnew)
{
    const CNeoFormat old = Format(0x400, false);
    const CNeoFormat current = Format(0x502, true);
    ENeoPartMgr parts(nullptr);
    EXPECT_EQ(parts.GetFileLength(&old), 4 + 4 + 4 + 4);
    EXPECT_EQ(parts.GetFileLength(&current), 4 + 4 + 4 + 4 + 4 + 2 + 4);

    // A 0x400 record: count 3, list mark 0x300, list class 11, part class 21.
    NeoMemoryStream stored(Bytes{0, 0, 0, 3, 0, 0, 3, 0, 0, 0, 0, 11, 0, 0, 0, 21});
    stored.fBytes.resize(0x400, 0);
    stored.SetReadFormat(const_cast<CNeoFormat*>(&old));
    NeoCompleteClassRegistry();
    new CNeoMetaClass(21, 1, "Persistent Alignment", nullptr, nullptr, kNeoNullTag);
    parts.Read(stored);
    EXPECT_EQ(parts.GetCount(), 3);
    EXPECT_EQ(parts.GetListMark(), 0x300u);
    EXPECT_EQ(parts.GetPartClass(), 21);
    EXPECT_EQ(parts.GetKeyTag(), NeoFourCC("ID  "));
    EXPECT_FALSE(parts.IsUnordered());
    EXPECT_FALSE(parts.AllowsDuplicates());
    EXPECT_EQ(parts.GetListLocationID(), 0);

    NeoMemoryStream written;
    written.SetWriteFormat(const_cast<CNeoFormat*>(&current));
    parts.Write(written);
    EXPECT_EQ(written.fBytes, (Bytes{0, 0, 0, 3, 0, 0, 3, 0, 0, 0, 0, 11, 'I', 'D', ' ', ' ', 0, 0, 0, 21,
                                     0x00, 0x00, 0, 0, 0, 0}));
}

TEST(ENeoPartMgrFormatTest, ARecordNamingAnUnknownClassOrANegativeCountIsRefused)
{
    const CNeoFormat current = Format(0x502, true);
    NeoCompleteClassRegistry();
    for (const Bytes& record : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 11, 'I', 'D', ' ', ' ', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
                                Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x7F, 0, 'I', 'D', ' ', ' ', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}}) {
        NeoMemoryStream stored(record);
        stored.SetReadFormat(const_cast<CNeoFormat*>(&current));
        ENeoPartMgr parts(nullptr);
        EXPECT_THROW(parts.Read(stored), CException);
    }
}

TEST_F(ENeoPartMgrTest, AKeyedListTakesAPartOnceUnlessDuplicatesAreAllowed)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef item = NeoRef::Adopt(NewItem(5));
    ENeoPartMgr unique(nullptr);
    unique.AddPart(item.Get());
    unique.AddPart(item.Get());
    EXPECT_EQ(unique.GetCount(), 1);

    ENeoPartMgr duplicates(nullptr, 11, kNeoNullTag, 1, true, false);
    duplicates.AddPart(item.Get());
    duplicates.AddPart(item.Get());
    EXPECT_EQ(duplicates.GetCount(), 2);
}

TEST_F(ENeoPartMgrTest, KeyedListsKeepIDOrderAndUnorderedListsInsertionOrder)
{
    NeoDatabaseScope scope(&fDatabase);
    std::vector<NeoRef> items;
    for (int i = 0; i < 70; ++i)
        items.push_back(NeoRef::Adopt(NewItem(i)));
    ENeoPartMgr keyed(nullptr);
    ENeoPartMgr unordered(nullptr, 11, kNeoNullTag, 1, false, true);
    std::vector<NeoID> insertion;
    for (int i = 69; i >= 0; i -= 3) {
        keyed.AddPart(items[static_cast<size_t>(i)].Get());
        unordered.AddPart(items[static_cast<size_t>(i)].Get());
        insertion.push_back(items[static_cast<size_t>(i)]->fID);
    }
    std::vector<NeoID> sorted = insertion;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ListedIDs(keyed), sorted);
    EXPECT_EQ(ListedIDs(unordered), insertion);

    unordered.RemovePart(items[66].Get());
    insertion.erase(std::find(insertion.begin(), insertion.end(), items[66]->fID));
    EXPECT_EQ(ListedIDs(unordered), insertion);
}

TEST_F(ENeoPartMgrTest, RemovingTheLastPartClearsRootMarkAndLocation)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef item = NeoRef::Adopt(NewItem(1));
    ENeoPartMgr parts(nullptr);
    parts.AddPart(item.Get());
    ASSERT_NE(parts.GetResidentRoot(), nullptr);
    parts.RemovePart(item.Get());
    EXPECT_EQ(parts.GetCount(), 0);
    EXPECT_EQ(parts.GetResidentRoot(), nullptr);
    EXPECT_EQ(parts.GetListMark(), 0u);
    EXPECT_EQ(parts.GetListLocationID(), 0);
}

TEST_F(ENeoPartMgrTest, CopyingAnUnwrittenListMovesItsRoot)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef item = NeoRef::Adopt(NewItem(1));
    ENeoPartMgr source(nullptr);
    source.AddPart(item.Get());
    CNeoCollection* root = source.GetResidentRoot();
    ENeoPartMgr copy(nullptr);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetResidentRoot(), root);
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(source.GetResidentRoot(), nullptr);
    EXPECT_EQ(source.GetCount(), 0);
}

TEST_F(ENeoPartMgrTest, AStoredManagerKeepsItsPartsAcrossReopening)
{
    NeoID managerID = 0;
    std::vector<NeoID> partIDs;
    {
        NeoDatabaseScope scope(&fDatabase);
        NeoRef manager = NeoRef::Adopt(new CNeoPartMgr);
        fDatabase.AddObject(manager.Get(), false, nullptr);
        managerID = manager->fID;
        ENeoPartMgr* parts = nullptr;
        ASSERT_TRUE(manager->GetProperty(NeoFourCC("part"), NeoFourCC("ptr "), &parts));
        ASSERT_EQ(parts, &static_cast<CNeoPartMgr*>(manager.Get())->GetParts());
        for (int i = 0; i < 40; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(i));
            parts->AddPart(item.Get());
            partIDs.push_back(item->fID);
        }
        EXPECT_EQ(parts->GetCount(), 40);
        std::sort(partIDs.begin(), partIDs.end());
        ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    }
    fDatabase.Close(0);
    ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, false), 0);
    NeoDatabaseScope scope(&fDatabase);
    NeoRef manager = NeoRef::Adopt(fDatabase.FindObjectByID(CNeoPartMgr::kClassID, managerID, false));
    ASSERT_TRUE(manager);
    ENeoPartMgr& parts = static_cast<CNeoPartMgr*>(manager.Get())->GetParts();
    EXPECT_EQ(parts.GetCount(), 40);
    EXPECT_EQ(ListedIDs(parts), partIDs);
    NeoRef first = NeoRef::Adopt(fDatabase.FindObjectByID(kItemClass, partIDs.front(), false));
    EXPECT_TRUE(first) << "parts added to a stored list were filed in the database";
}

TEST_F(ENeoPartMgrTest, IteratorsWalkTheDatabaseAndThePartList)
{
    NeoDatabaseScope scope(&fDatabase);
    std::vector<NeoRef> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(NeoRef::Adopt(NewItem(i)));
    ENeoPartMgr parts(nullptr);
    for (int i = 0; i < 12; i += 3)
        parts.AddPart(items[static_cast<size_t>(i)].Get());

    std::unique_ptr<CNeoIterator> all(fDatabase.NewIterator(kItemClass, nullptr));
    int seen = 0;
    for (CNeoPersist* object = all->CurrentObject(); all->IsValid() && object != nullptr; object = all->Next())
        ++seen;
    EXPECT_EQ(seen, 12);

    std::unique_ptr<CNeoIterator> listed(parts.NewIterator(nullptr));
    std::vector<NeoID> ids;
    for (CNeoPersist* object = listed->CurrentObject(); listed->IsValid() && object != nullptr; object = listed->Next())
        ids.push_back(object->fID);
    EXPECT_EQ(ids, ListedIDs(parts));
    EXPECT_EQ(ids.size(), 4u);

    EXPECT_EQ(CNeoDatabase::FindKeyIndex(&fDatabase, kItemClass, NeoFourCC("ID  ")), 0);
    EXPECT_EQ(CNeoDatabase::FindKeyIndex(&fDatabase, kItemClass, kSizeTag), 1);
    EXPECT_EQ(CNeoDatabase::FindKeyIndex(&fDatabase, kItemClass, kNeoNullTag), -1);
    EXPECT_EQ(CNeoDatabase::FindKeyIndex(&fDatabase, 0, kSizeTag), -1);
}

namespace partorder {

// How an unordered list of stored items comes to hold its parts before the removals.
enum class Making {
    kAppended,        // appended in turn
    kReadBack,        // appended, stored, and read back from its stored form
    kCopiedInMemory,  // appended to another list, which is then copied (its root moves over)
    kCopiedStored,    // appended to a stored list, which is then copied part by part
    kLastInserted,    // appended, then the last part put at the list's end by InsertPartAt
};

// Item numbers (the items are filed in number order, so their IDs rise with the numbers).
std::vector<int> Rising(int count)
{
    std::vector<int> numbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        numbers[static_cast<size_t>(i)] = i;
    return numbers;
}

std::vector<int> Shuffled(std::vector<int> numbers, unsigned seed)
{
    std::mt19937 random(seed);
    std::shuffle(numbers.begin(), numbers.end(), random);
    return numbers;
}

std::vector<int> Joined(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

constexpr int kUnfiled = -1;      // a part never filed in the database: its ID is 0
constexpr int kFirstPutLast = -2; // item 0, put at the list's end by InsertPartAt

// The stored form of a list, for Read: its mark lies inside the file the nodes are read from.
Bytes StoredForm(const ENeoPartMgr& list)
{
    NeoMemoryStream written;
    list.Write(written);
    Bytes form = written.fBytes;
    form.resize(std::max<size_t>(form.size(), size_t(list.GetListMark()) + 1));
    return form;
}

struct RemovalCase {
    const char* name;
    std::vector<int> appended;
    Making making;
    // The removals in turn: parts in the list, parts no longer or never in it, and the unfiled part.
    std::vector<int> removed;
    // Whether the list is searched by ID once a removal of a filed part has looked at it.
    bool searchesByID;
};

} // namespace partorder

// Every removal leaves the parts the walk from the first part would leave (the first with the
// removed part's ID gone, nothing gone for a part not listed), whether the list's IDs rise (it is
// then searched by ID) or not; each case is checked after every removal against such a walk of a
// copy of the IDs.
TEST_F(ENeoPartMgrTest, RemovingFromAnUnorderedListTakesTheFirstPartWithTheIDOrNone)
{
    using namespace partorder;
    const int kItems = 300; // several leaves under an inner node
    const std::vector<int> all = Rising(kItems);
    std::vector<int> oneLate = all; // the 250th part appended after the 260th
    std::rotate(oneLate.begin() + 250, oneLate.begin() + 251, oneLate.begin() + 261);
    const std::vector<int> removals =
        Joined(Joined({kUnfiled, 299, 0, 150, 150, kUnfiled}, Shuffled(all, 7)), {5, kUnfiled, 299});
    const std::vector<RemovalCase> cases = {
        {"rising", all, Making::kAppended, removals, true},
        {"half the items shuffled", Shuffled(Rising(150), 3), Making::kAppended, Shuffled(all, 11), false},
        {"one part late", oneLate, Making::kAppended, removals, false},
        {"a part appended twice", Joined(all, {120}), Making::kAppended, Joined({120}, removals), false},
        {"falling", std::vector<int>(all.rbegin(), all.rend()), Making::kAppended, removals, false},
        {"rising, read back", all, Making::kReadBack, removals, true},
        {"one part late, read back", oneLate, Making::kReadBack, removals, false},
        {"rising, copied in memory", all, Making::kCopiedInMemory, removals, true},
        {"one part late, copied in memory", oneLate, Making::kCopiedInMemory, removals, false},
        {"rising, copied from a stored list", all, Making::kCopiedStored, removals, true},
        {"one part late, copied from a stored list", oneLate, Making::kCopiedStored, removals, false},
        {"rising but the first put last", Joined(std::vector<int>(all.begin() + 1, all.end()), {kFirstPutLast}),
         Making::kLastInserted, removals, false},
    };

    NeoDatabaseScope scope(&fDatabase);
    std::vector<NeoRef> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(NeoRef::Adopt(NewItem(i)));
    NeoRef unfiled = NeoRef::Adopt(new TestItem(0));
    ASSERT_EQ(unfiled->fID, 0);
    const auto itemOf = [&](int number) {
        return number == kUnfiled ? unfiled.Get() : items[size_t(number == kFirstPutLast ? 0 : number)].Get();
    };

    for (const RemovalCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A stored list is a stored owner's own, so that its nodes are given file space and the
        // tree tells the list of a new root; the copy of an empty unordered list makes it one.
        ENeoPartMgr inMemory(nullptr, 11, kNeoNullTag, kItemClass, false, true);
        NeoRef owner = NeoRef::Adopt(new CNeoPartMgr);
        fDatabase.AddObject(owner.Get(), false, nullptr);
        ASSERT_NE(owner->fMark, 0u);
        ENeoPartMgr& ownersParts = static_cast<CNeoPartMgr*>(owner.Get())->GetParts();
        ownersParts.CopyFrom(inMemory);
        ASSERT_TRUE(ownersParts.IsUnordered());
        const bool stored = test.making == Making::kReadBack || test.making == Making::kCopiedStored;
        ENeoPartMgr& source = stored ? ownersParts : inMemory;
        ENeoPartMgr copy(nullptr, 11, kNeoNullTag, kItemClass, false, true);
        ENeoPartMgr* parts = test.making == Making::kCopiedInMemory || test.making == Making::kCopiedStored ? &copy : &source;
        NeoRef readOwner;
        std::vector<NeoID> expected;
        for (const int number : test.appended) {
            if (number == kFirstPutLast) {
                ENeoPartMgr::ListScope list(source, true);
                CNeoCollection* last = source.LoadRoot(false)->LastLeaf();
                source.InsertPartAt(itemOf(number), last, last->GetCount());
            } else {
                source.AddPart(itemOf(number));
            }
            expected.push_back(itemOf(number)->fID);
        }
        ASSERT_EQ(ListedIDs(source), expected);
        if (test.making == Making::kReadBack) {
            // The first owner lets go of the committed nodes (it reads an empty list's form), and
            // the stored form goes to a list made afresh, as a record's does when its project is
            // opened: its nodes come from the file.
            ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
            NeoMemoryStream form(StoredForm(source));
            NeoMemoryStream empty(StoredForm(inMemory));
            source.Read(empty);
            ASSERT_EQ(source.GetResidentRoot(), nullptr);
            readOwner = NeoRef::Adopt(new CNeoPartMgr);
            fDatabase.AddObject(readOwner.Get(), false, nullptr);
            parts = &static_cast<CNeoPartMgr*>(readOwner.Get())->GetParts();
            parts->Read(form);
            ASSERT_EQ(parts->GetResidentRoot(), nullptr);
        } else if (test.making == Making::kCopiedStored) {
            ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
            ASSERT_NE(source.GetListMark(), 0u);
            copy.CopyFrom(source);
        } else if (test.making == Making::kCopiedInMemory) {
            copy.CopyFrom(source);
            ASSERT_EQ(source.GetCount(), 0);
        }
        ASSERT_EQ(ListedIDs(*parts), expected);

        for (size_t step = 0; step < test.removed.size(); ++step) {
            CNeoPersist* part = itemOf(test.removed[step]);
            SCOPED_TRACE(testing::Message() << "removal " << step << " of ID " << part->fID);
            if (const auto first = std::find(expected.begin(), expected.end(), part->fID); first != expected.end())
                expected.erase(first);
            parts->RemovePart(part);
            if (step == 1) { // a filed part has been looked for by now
                EXPECT_EQ(parts->SearchesByID(), test.searchesByID);
            }
            ASSERT_EQ(ListedIDs(*parts), expected);
            ASSERT_EQ(parts->GetCount(), static_cast<int32_t>(expected.size()));
        }
        EXPECT_TRUE(expected.empty());
        EXPECT_EQ(parts->GetResidentRoot(), nullptr);
        fDatabase.RemoveObject(owner.Get(), false);
        if (readOwner)
            fDatabase.RemoveObject(readOwner.Get(), false);
    }
}

// A list emptied by its removals is rising again, whatever it was: the parts appended next decide.
TEST_F(ENeoPartMgrTest, AnEmptiedUnorderedListLearnsItsOrderFromTheNextParts)
{
    NeoDatabaseScope scope(&fDatabase);
    std::vector<NeoRef> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(NeoRef::Adopt(NewItem(i)));
    ENeoPartMgr parts(nullptr, 11, kNeoNullTag, kItemClass, false, true);
    parts.AddPart(items[1].Get());
    parts.AddPart(items[0].Get());
    EXPECT_FALSE(parts.SearchesByID());
    parts.RemovePart(items[0].Get());
    parts.RemovePart(items[1].Get());
    EXPECT_TRUE(parts.SearchesByID());
    for (const int i : {0, 2})
        parts.AddPart(items[size_t(i)].Get());
    EXPECT_TRUE(parts.SearchesByID());
    parts.AddPart(items[1].Get());
    EXPECT_FALSE(parts.SearchesByID());
    parts.RemovePart(items[2].Get());
    EXPECT_EQ(ListedIDs(parts), (std::vector<NeoID>{items[0]->fID, items[1]->fID}));
}
