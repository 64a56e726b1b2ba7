// Stored queries and part-list iterators: the stored form with and without a select, part lists
// in use, replacing the select, copying a query, damaged counts, and skipping through parts.
#include "Main/ObjectStore/CNeoQuery.h"

#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoPartListIterator.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

class QueryTest : public testing::Test {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses();
        fDatabase.SetFilePath(fFolder.File("queries.rwp"));
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
    }
    void TearDown() override { fDatabase.Close(0); }

    // Commits the query with everything else, then reads a fresh query from its mark.
    NeoRef WriteAndRead(CNeoQuery* query)
    {
        NeoDatabaseScope scope(&fDatabase);
        if (!query->fMark)
            query->AssignMark();
        query->SetDirty(kNeoChanged);
        EXPECT_TRUE(fDatabase.Commit(false, 1, nullptr));
        NeoRef read = NeoRef::Adopt(new CNeoQuery);
        read->fMark = query->fMark;
        read->ReadObject(*fDatabase.GetStream(), NeoFourCC("obj "));
        return read;
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    TemporaryFolder fFolder;
    CNeoDatabase fDatabase;
};

} // namespace

TEST_F(QueryTest, AQueryWithoutSelectReadsBackWithout)
{
    NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, false));
    NeoRef read = WriteAndRead(static_cast<CNeoQuery*>(query.Get()));
    auto* back = static_cast<CNeoQuery*>(read.Get());
    EXPECT_EQ(back->GetSelect(), nullptr);
    EXPECT_FALSE(back->IsDeep());
    EXPECT_EQ(back->GetPartListCount(), 0);
}

TEST_F(QueryTest, PartListsAndTheSelectTravelWithTheQuery)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, true, new CNeoLongSelect(kSizeTag, 5), true));
    auto* typed = static_cast<CNeoQuery*>(query.Get());
    typed->AssignMark();
    std::vector<NeoRef> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(NeoRef::Adopt(new TestItem(i)));
        fDatabase.AddObject(items.back().Get(), false, nullptr);
        typed->GetPartList(static_cast<int16_t>(i % 2)).AddPart(items.back().Get());
    }
    ASSERT_EQ(typed->GetPartListCount(), 2);
    NeoRef read = WriteAndRead(typed);
    auto* back = static_cast<CNeoQuery*>(read.Get());
    ASSERT_NE(back->GetSelect(), nullptr);
    EXPECT_EQ(static_cast<CNeoLongSelect*>(back->GetSelect())->GetValue(), 5);
    EXPECT_EQ(back->GetPartListCount(), 2);
    EXPECT_EQ(back->GetPartList(0).GetCount(), 20);
    EXPECT_EQ(back->GetPartList(1).GetCount(), 20);
}

TEST_F(QueryTest, SettingTheSameSelectKeepsItAndANewOneEmptiesTheLists)
{
    NeoDatabaseScope scope(&fDatabase);
    auto* select = new CNeoLongSelect(kSizeTag, 1);
    NeoRef query = NeoRef::Adopt(new CNeoQuery(kItemClass, true, select, true));
    auto* typed = static_cast<CNeoQuery*>(query.Get());
    NeoRef item = NeoRef::Adopt(new TestItem(1));
    fDatabase.AddObject(item.Get(), false, nullptr);
    typed->GetPartList(0).AddPart(item.Get());
    typed->SetSelect(select, true);
    EXPECT_EQ(typed->GetSelect(), select) << "not destroyed";
    EXPECT_EQ(typed->GetPartList(0).GetCount(), 0) << "results no longer hold";
    typed->SetSelect(new CNeoLongSelect(kSizeTag, 2), true);
    EXPECT_EQ(static_cast<CNeoLongSelect*>(typed->GetSelect())->GetValue(), 2);
}

TEST_F(QueryTest, ACopiedQueryHasASelectOfItsOwn)
{
    NeoRef original = NeoRef::Adopt(new CNeoQuery(kItemClass, true, new CNeoLongSelect(kSizeTag, 3), true));
    {
        NeoRef copy = NeoRef::Adopt(new CNeoQuery);
        copy->CopyFrom(original.Get());
        auto* typed = static_cast<CNeoQuery*>(copy.Get());
        ASSERT_NE(typed->GetSelect(), nullptr);
        EXPECT_NE(typed->GetSelect(), static_cast<CNeoQuery*>(original.Get())->GetSelect());
        EXPECT_EQ(static_cast<CNeoLongSelect*>(typed->GetSelect())->GetValue(), 3);
    }
    // Both are destroyed with their own select; the sanitizer sees no double deletion.
    EXPECT_EQ(static_cast<CNeoLongSelect*>(static_cast<CNeoQuery*>(original.Get())->GetSelect())->GetValue(), 3);
}

TEST_F(QueryTest, AStoredPartListCountAboveFourIsRefused)
{
    ListStream stream({0x00, 0x30, 0x00, 0x05, 0xFF});
    NeoRef query = NeoRef::Adopt(new CNeoQuery);
    try {
        query->ReadObject(stream, NeoFourCC("obj "));
        ADD_FAILURE() << "five part lists were accepted";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 28787);
    }
}

TEST_F(QueryTest, PartListIteratorsWalkSkipAndRemove)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef owner = NeoRef::Adopt(new CNeoQuery(kItemClass));
    auto* query = static_cast<CNeoQuery*>(owner.Get());
    query->AssignMark();
    std::vector<NeoRef> items;
    for (int i = 0; i < 50; ++i) {
        items.push_back(NeoRef::Adopt(new TestItem(i)));
        fDatabase.AddObject(items.back().Get(), false, nullptr);
        query->GetPartList(0).AddPart(items.back().Get());
    }
    CNeoPartListIterator iterator(&fDatabase, &query->GetPartList(0), nullptr);
    EXPECT_EQ(iterator.GetKind(), NeoFourCC("Iprt"));
    ASSERT_NE(iterator.CurrentObject(), nullptr);
    const NeoID first = iterator.CurrentObject()->fID;
    EXPECT_TRUE(iterator.Skip(0));
    EXPECT_EQ(iterator.CurrentObject()->fID, first + 1) << "skipping none moves by one";
    int walked = 2;
    while (iterator.Next())
        ++walked;
    EXPECT_EQ(walked, 50);
    CNeoPartListIterator remover(&fDatabase, &query->GetPartList(0), nullptr);
    for (int i = 0; i < 10 && remover.IsValid(); ++i)
        remover.RemoveCurrent();
    EXPECT_EQ(query->GetPartList(0).GetCount(), 40);
}
