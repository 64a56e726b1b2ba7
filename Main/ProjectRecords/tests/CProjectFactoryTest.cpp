// The project factory's database handles and the connection sessions kept in a root record.
#include "Main/ProjectRecords/CProjectFactory.h"

#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

namespace {

class AttributeRecord : public CDBInterface {
public:
    bool CopyFrom(CDBInterface&, bool) override { return true; }
    bool HasField(std::int32_t) override { return false; }
    void GetFieldSize(std::int32_t, std::int32_t&) override {}
    void MarkDirty(std::int16_t state) override { marked = state; }
    void CountRelated(std::int32_t, std::int32_t&) override {}
    void GetRelated(std::int32_t, std::int32_t, CDBInterface*& record) override { record = nullptr; }
    void AddRelated(std::int32_t, CDBInterface*) override {}
    void NewRelated(std::int32_t, CDBInterface**) override {}
    void Store(CHXNeoDatabase&) override {}
    bool IsStored() override { return false; }
    bool IsDirty() override { return false; }
    std::int16_t marked = 0;
};

TEST(ProjectSessions, AddedIdentifiersComeOutSortedAndOnce)
{
    AttributeRecord root;
    AddDeroraraduvSession(root, "b");
    AddDeroraraduvSession(root, "a");
    EXPECT_EQ(root.GetAttributeString("DeroraraduvSessionsAttribute"), "a;b");
    EXPECT_EQ(root.marked, 2);
    root.marked = 0;
    // Adding a known identifier changes neither the text nor the dirty state, so marked stays at
    // the 0 set just before.
    AddDeroraraduvSession(root, "a");
    EXPECT_EQ(root.GetAttributeString("DeroraraduvSessionsAttribute"), "a;b");
    EXPECT_EQ(root.marked, 0);
    // An identifier that is not in the set is passed over without an error.
    RemoveDeroraraduvSessions(root, {"a", "missing"});
    EXPECT_EQ(JoinSessionIds(GetDeroraraduvSessions(root)), "b");
    // Empty pieces between semicolons are dropped and repeats collapse: ";x;;y;x;" leaves x and y.
    EXPECT_EQ(ParseSessionIdSet(";x;;y;x;"), (SessionIdSet{"x", "y"}));
    EXPECT_EQ(JoinSessionIds({}), "");
}

TEST(CProjectFactory, HandlesByKindAndTheScratchDatabase)
{
    CProjectFactory factory;
    HXCounted<CHXDatabase> slot;
    // Kind -1 asks for the project factory's current default, which is 3 until SetDefaultKind
    // changes it to 1.
    factory.MakeDatabase(slot, -1);
    EXPECT_EQ(slot->GetKind(), 3);
    factory.SetDefaultKind(1);
    factory.MakeDatabase(slot, -1);
    EXPECT_EQ(slot->GetKind(), 1);
    EXPECT_NE(factory.FindFactory(6), nullptr);
    EXPECT_EQ(factory.FindFactory(4), nullptr);
    try {
        factory.MakeDatabase(slot, 5);
        ADD_FAILURE();
    } catch (const CException& failure) {
        EXPECT_EQ(failure.code, 10001);
    }
    EXPECT_EQ(slot->GetKind(), 1); // a failed make leaves the slot as it was
    CHXDatabase& scratch = factory.GetScratchDatabase();
    EXPECT_EQ(scratch.GetKind(), 6);
    // The scratch database is made once and then shared, so both calls give the same address.
    EXPECT_EQ(&factory.GetScratchDatabase(), &scratch);
    EXPECT_EQ(factory.DefaultKindOfFirstFactory(), 0);
    EXPECT_TRUE(factory.FirstFactorySupports(2));
    EXPECT_FALSE(factory.FirstFactorySupports(7));
    EXPECT_EQ(&TheProjectFactory(), &TheProjectFactory());
}

} // namespace
