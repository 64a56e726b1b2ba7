// Index iterators: walking a class and its subclasses depth first, through the best key for a
// select, once through a shared index, backward, and removing objects while walking.
#include "Main/ObjectStore/CNeoIndexIterator.h"

#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

class IndexIteratorTest : public testing::Test {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses();
        fDatabase.SetFilePath(fFolder.File("iterate.rwp"));
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test walks a
        // database that did not open.
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
        // Items of sizes 0-9, then sub-items and other sub-items.
        for (int i = 0; i < 40; ++i)
            Add(new TestItem(i % 10));
        // With 12 sub-items sizes 0 and 1 occur twice and the others once; the 7 other sub-items
        // have sizes 0 to 6. Together with the 40 items, four of each size, that makes 59 objects.
        // The tests below count on these numbers.
        for (int i = 0; i < 12; ++i)
            Add(new TestSubItem(i % 10));
        for (int i = 0; i < 7; ++i)
            Add(new TestOtherSubItem(i % 10));
    }
    void TearDown() override { fDatabase.Close(0); }

    // Takes over the caller's reference: the item is released here once it is in the database, so
    // callers pass a new object and keep no pointer to it.
    void Add(TestItem* item)
    {
        fDatabase.AddObject(item, false, nullptr);
        item->Release();
    }

    // The classes of the objects walked, in order.
    std::vector<NeoClassID> Walk(NeoClassID classID, CNeoSelect* select, bool withSubclasses, bool forward)
    {
        CNeoIndexIterator iterator(&fDatabase, classID, select, withSubclasses, forward);
        std::vector<NeoClassID> classes;
        // A new iterator already stands on its first object, so the loop reads CurrentObject
        // before the first Next; starting with Next would lose one.
        for (CNeoPersist* object = iterator.CurrentObject(); object; object = iterator.Next())
            classes.push_back(object->GetClassID());
        return classes;
    }

    // Spells out runs of equal class IDs: {{kItemClass, 2}, {kSubItemClass, 1}} becomes item,
    // item, sub-item.
    static std::vector<NeoClassID> Run(std::initializer_list<std::pair<NeoClassID, int>> runs)
    {
        std::vector<NeoClassID> classes;
        for (auto [classID, count] : runs)
            classes.insert(classes.end(), static_cast<size_t>(count), classID);
        return classes;
    }

    // Members are destroyed in reverse order, so the database goes before the folder that holds
    // its file, and the application object goes last.
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    TemporaryFolder fFolder;
    CNeoDatabase fDatabase;
};

} // namespace

TEST_F(IndexIteratorTest, WalksAClassAndThenItsSubclassesDepthFirst)
{
    EXPECT_EQ(Walk(kItemClass, nullptr, true, true),
              Run({{kItemClass, 40}, {kSubItemClass, 12}, {kOtherSubItemClass, 7}}));
    EXPECT_EQ(Walk(kItemClass, nullptr, false, true), Run({{kItemClass, 40}}));
    EXPECT_EQ(Walk(kItemClass, nullptr, true, false),
              Run({{kOtherSubItemClass, 7}, {kSubItemClass, 12}, {kItemClass, 40}}));
    EXPECT_EQ(Walk(kSubItemClass, nullptr, true, true), Run({{kSubItemClass, 12}}));
}

TEST_F(IndexIteratorTest, ASharedIndexIsWalkedOnceForTheClassesItCovers)
{
    CNeoLongSelect sizeThree(kSizeTag, 3);
    // The size index of the item holds all three classes: every object of size 3 once.
    std::vector<NeoClassID> walked = Walk(kItemClass, &sizeThree, true, true);
    // The order within the shared index is not at issue here, just how often each class turns up.
    // The comparison needs the three class IDs to ascend in the order listed in Run.
    std::vector<NeoClassID> sorted = walked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Run({{kItemClass, 4}, {kSubItemClass, 1}, {kOtherSubItemClass, 1}}));
    // The index still holds the two subclass objects of size 3; without subclasses the walk has to
    // pass over them and give the four items.
    EXPECT_EQ(Walk(kItemClass, &sizeThree, false, true), Run({{kItemClass, 4}}));
    EXPECT_EQ(Walk(kSubItemClass, &sizeThree, true, true), Run({{kSubItemClass, 1}}));
    // Sub-items 0 and 10 both have size 0, hence two.
    CNeoLongSelect sizeZero(kSizeTag, 0);
    EXPECT_EQ(Walk(kSubItemClass, &sizeZero, true, true), Run({{kSubItemClass, 2}}));
    CNeoLongSelect none(kSizeTag, 77);
    CNeoIndexIterator nothing(&fDatabase, kItemClass, &none, true, true);
    EXPECT_EQ(nothing.CurrentObject(), nullptr);
    EXPECT_EQ(nothing.Next(), nullptr);
}

TEST_F(IndexIteratorTest, RemovingWhileWalkingGoesOnWithTheNextObject)
{
    CNeoIndexIterator iterator(&fDatabase, kItemClass, nullptr, true, true);
    int removed = 0;
    int kept = 0;
    // No step in the loop header: after RemoveCurrent the iterator already stands on the following
    // object, so calling Next there would skip one. Next is called just for objects that are kept.
    for (CNeoPersist* object = iterator.CurrentObject(); object;) {
        if (static_cast<TestItem*>(object)->fSize % 2 == 0) {
            iterator.RemoveCurrent();
            ++removed;
            object = iterator.CurrentObject();
        } else {
            ++kept;
            object = iterator.Next();
        }
    }
    // Even sizes are 20 of the items, 6 of the sub-items and 4 of the other sub-items, so 30
    // objects go and 29 stay. A skipped or repeated object would spoil the sum.
    EXPECT_EQ(removed + kept, 59);
    EXPECT_EQ(fDatabase.CountObjects(kItemClass, true), kept);
    // Six objects had size 4. This walk goes through the size index, so it shows that removal
    // reached that index as well as the one being walked.
    CNeoLongSelect sizeFour(kSizeTag, 4);
    EXPECT_TRUE(Walk(kItemClass, &sizeFour, true, true).empty());
}

TEST_F(IndexIteratorTest, AdvancingCrossesIntoTheNextClass)
{
    CNeoIndexIterator iterator(&fDatabase, kItemClass, nullptr, true, true);
    // Advance returns the steps it could not take. 45 steps from the first object pass the 40
    // items and end on the sixth sub-item, with 0 left over.
    EXPECT_EQ(iterator.Advance(45), 0);
    ASSERT_NE(iterator.CurrentObject(), nullptr);
    EXPECT_EQ(iterator.CurrentObject()->GetClassID(), kSubItemClass);
    // 13 objects are left after this one, so 100 steps run off the end and leave a remainder.
    EXPECT_GT(iterator.Advance(100), 0);
    EXPECT_EQ(iterator.CurrentObject(), nullptr);
}
