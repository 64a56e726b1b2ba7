// The laundry: the change-state table, objects entering and leaving, a laundry larger than one
// node, and the clean-up when a laundry is destroyed with objects in it.
#include "Main/ObjectStore/CNeoLaundry.h"

#include "Main/ObjectStore/NeoRef.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

// A laundry held the way a transaction holds it.
class Laundry {
public:
    // The class registry is completed before the first node is made. The root then belongs to this
    // holder, which releases it in its destructor.
    Laundry()
    {
        NeoCompleteClassRegistry();
        fRoot = new CNeoLaundry;
    }
    ~Laundry()
    {
        if (fRoot)
            fRoot->Release();
    }
    // UpdateLaundry may answer with a different root, as when the laundry outgrows one node. The
    // holder must follow it, or later calls would start from the old one; a null answer keeps the
    // present root.
    void Update(CNeoPersist* object, int16_t request)
    {
        CNeoCollection* answer = CNeoLaundry::UpdateLaundry(fRoot, object, request);
        if (answer && answer != fRoot)
            fRoot = answer;
    }
    // Sums the entries leaf by leaf. A root that is still a leaf is itself the start of the walk;
    // otherwise the walk begins at its first leaf.
    size_t Count()
    {
        size_t count = 0;
        NeoNodeClassScope nodeClass(kNeoLaundryClassID);
        for (CNeoCollection* leaf = fRoot->GetFlag(kNeoLeaf) ? fRoot : fRoot->FirstLeaf(); leaf;
             leaf = CNeoCollection::NextLeaf(leaf))
            count += static_cast<size_t>(leaf->GetCount());
        return count;
    }
    CNeoCollection* fRoot;
};

// Adopt takes over the reference the new object starts with, so its count is 1 until a laundry
// adds its own. The mark is not zero by default, because an object without one ignores some
// requests.
NeoRef Stored(NeoMark mark = 0x100)
{
    NeoRef object = NeoRef::Adopt(new CNeoPersist);
    object->fMark = mark;
    return object;
}

} // namespace

TEST(CNeoLaundry, ChangeRequestsFollowTheStateTable)
{
    struct Case {
        int16_t state;   // change state before
        int16_t request;
        int16_t dirty;   // dirty level after
        int entered;     // +1 enters, -1 leaves, 0 neither
    };
    const Case cases[] = {
        {0x0, 2, 2, +1}, {0x0, 0, 0, 0},  {0x0, 5, 1, +1}, {0x1, 4, 0, -1}, {0x1, 6, 1, 0},
        {0x4, 0, 0, -1}, {0x4, 3, 0, -1}, {0x6, 5, 2, 0},  {0x8, 0, 0, -1}, {0x8, 3, 3, 0},
        {0x9, 6, 1, 0},  {0xC, 0, 0, -1}, {0xC, 3, 0, 0},  {0xD, 7, 0, 0},  {0xF, 6, 3, 0},
        {0x3, 1, 0, 0},
    };
    // Each row gets a new laundry and object, so no state carries over from one row to the next.
    for (const Case& c : cases) {
        Laundry laundry;
        NeoRef object = Stored();
        // The change state sits in the top four bits of the flags and the lower twelve are kept:
        // state 0x6 is stored as 0x6000.
        object->fFlags = static_cast<uint16_t>((object->fFlags & 0x0FFF) | (c.state << 12));
        // Objects that leave must be in the laundry to begin with.
        if (c.entered < 0) {
            // This reference stands for the one a laundry holds on its objects and gives up when
            // they leave. Without it, leaving would use up the reference that the test's own
            // NeoRef holds.
            object->Retain();
            // InsertEntry takes the address of the pointer, so the pointer needs a variable of its
            // own.
            CNeoPersist* raw = object.Get();
            laundry.fRoot->InsertEntry(0, &raw, false);
        }
        const size_t before = laundry.Count();
        laundry.Update(object.Get(), c.request);
        EXPECT_EQ(object->GetDirty(), c.dirty) << "state " << c.state << " request " << c.request;
        // Both counts are cast to signed first, since an unsigned difference could not give -1 for
        // a row that leaves.
        EXPECT_EQ(static_cast<int>(laundry.Count()) - static_cast<int>(before), c.entered)
            << "state " << c.state << " request " << c.request;
    }
}

TEST(CNeoLaundry, ChangedObjectsEnterAndCleanOnesLeave)
{
    Laundry laundry;
    NeoRef object = Stored();
    laundry.Update(object.Get(), 2);
    EXPECT_EQ(object->GetDirty(), 2);
    EXPECT_EQ(laundry.Count(), 1u);
    EXPECT_EQ(object->fRefCnt, 2) << "the laundry holds a reference";
    laundry.Update(object.Get(), 0);
    EXPECT_EQ(object->GetDirty(), 0);
    EXPECT_EQ(laundry.Count(), 0u);
    EXPECT_EQ(object->fRefCnt, 1);
}

TEST(CNeoLaundry, ObjectsWithoutAMarkOnlyTakeRequestsForPlacing)
{
    Laundry laundry;
    NeoRef loose = Stored(0);
    // Request 2 makes a marked object dirty, but without a mark it changes nothing; request 5
    // still takes effect and enters the object at level 1.
    laundry.Update(loose.Get(), 2);
    EXPECT_EQ(loose->GetDirty(), 0);
    EXPECT_EQ(laundry.Count(), 0u);
    laundry.Update(loose.Get(), 5);
    EXPECT_EQ(loose->GetDirty(), 1);
    EXPECT_EQ(laundry.Count(), 1u);
}

TEST(CNeoLaundry, ALaundryOfManyNodesFindsItsObjects)
{
    Laundry laundry;
    std::vector<NeoRef> objects;
    // Every object gets a mark of its own, from 8 to 1600.
    for (int i = 0; i < 200; ++i) {
        objects.push_back(Stored(static_cast<NeoMark>(8 * (i + 1))));
        laundry.Update(objects.back().Get(), 2);
    }
    EXPECT_EQ(laundry.Count(), 200u);
    // The root is no longer a leaf, so the removals below have to find their objects through an
    // inner node.
    EXPECT_FALSE(laundry.fRoot->GetFlag(kNeoLeaf));
    for (int i = 0; i < 200; i += 2)
        laundry.Update(objects[static_cast<size_t>(i)].Get(), 0);
    EXPECT_EQ(laundry.Count(), 100u);
    // Cleaning the even ones must not touch their neighbours: the odd ones keep level 2.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(objects[static_cast<size_t>(i)]->GetDirty(), i % 2 == 0 ? 0 : 2);
}

TEST(CNeoLaundry, DestroyingALaundryCleansAndReleasesWhatIsLeft)
{
    // Declared outside the inner block, so the object outlives the laundry and its count and state
    // can still be read afterwards.
    NeoRef object = Stored();
    {
        Laundry laundry;
        laundry.Update(object.Get(), 2);
        EXPECT_EQ(object->fRefCnt, 2);
    }
    EXPECT_EQ(object->fRefCnt, 1);
    EXPECT_EQ(CNeoLaundry::ChangeState(object.Get()), 0);
}
