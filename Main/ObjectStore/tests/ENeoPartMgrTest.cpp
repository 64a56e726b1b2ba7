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
