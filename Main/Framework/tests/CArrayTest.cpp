// Arrays: notices, growth and shrinking by blocks, locked walks, and iterators that survive
// insertions, removals and the array's destruction.
#include "Main/Framework/CArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every notice an array sends.
class NoticeLog : public CCollaborator {
public:
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        // The reason is a four-character code packed high byte first, so its four bytes read back
        // as text such as "ARR1"; the fifth byte ends the string.
        char code[5] = {char(reason >> 24), char(reason >> 16), char(reason >> 8), char(reason), 0};
        std::string entry = code;
        // A move carries two SInt32 values, from and to, logged as "ARR3 1>4"; the other reasons
        // carry a long index, except resized and destroyed, for which info is left unread.
        if (reason == kArrayMoved) {
            auto* pair = static_cast<SInt32*>(info);
            entry += " " + std::to_string(pair[0]) + ">" + std::to_string(pair[1]);
        } else if (reason != kArrayResized && reason != kArrayDestroyed) {
            entry += " " + std::to_string(*static_cast<long*>(info));
        }
        entries.push_back(entry);
    }
    std::vector<std::string> entries;
};

std::vector<int> contents(CArray& array)
{
    std::vector<int> out;
    for (long i = 1; i <= array.GetCount(); ++i) {
        int value = 0;
        array.ReadAt(&value, i);
        out.push_back(value);
    }
    return out;
}

TEST(CArray, InsertRemoveMoveSwapAndTheirNotices)
{
    CArray array(sizeof(int), 2);
    NoticeLog log;
    log.WatchSource(&array);
    for (int v : {10, 20, 30, 40, 50})
        array.AppendItem(&v);
    int late = 60;
    // With five items the index asked for is 10, yet the item lands at 6, leaving no gap.
    array.InsertAt(&late, array.GetCount() + 5);
    EXPECT_EQ(contents(array), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(log.entries.back(), "ARR0 6") << "an index beyond the end appends at count + 1";
    log.entries.clear();

    array.SwapItems(3, 5);
    EXPECT_EQ(contents(array), (std::vector<int>{10, 20, 50, 40, 30, 60}));
    // The target is the item's index after the move: 10 leaves the front, 20, 50 and 40 slide
    // down, and it lands fourth.
    array.MoveItem(1, 4);
    EXPECT_EQ(contents(array), (std::vector<int>{20, 50, 40, 10, 30, 60}));
    array.RemoveAt(2);
    EXPECT_EQ(contents(array), (std::vector<int>{20, 40, 10, 30, 60}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"ARR5 3", "ARR5 5", "ARR3 1>4", "ARR1 2"}));
    log.UnwatchSource(&array);
}

TEST(CArray, CapacityGrowsAndShrinksOneBlockAtATime)
{
    CArray array(sizeof(int), 3);
    for (int v = 0; v < 9; ++v)
        array.AppendItem(&v);
    EXPECT_EQ(array.GetSlots(), 9);
    array.RemoveAt(1);  // 8 used + 3 = 11 > 9: keep
    EXPECT_EQ(array.GetSlots(), 9);
    array.RemoveAt(1);
    array.RemoveAt(1);  // 6 used + 3 = 9, not below: keep
    EXPECT_EQ(array.GetSlots(), 9);
    array.RemoveAt(1);  // 5 + 3 < 9: give one block back
    EXPECT_EQ(array.GetSlots(), 6);
    EXPECT_EQ(contents(array), (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST(CArray, ZeroSizedElementsHaveNoBlock)
{
    CArray array(0, 4);
    array.AppendItem(nullptr);
    EXPECT_EQ(array.GetCount(), 1);
    // ReadAt must leave this 7 alone, since an element of size zero has no bytes to copy out.
    int out = 7;
    array.ReadAt(&out, 1);
    EXPECT_EQ(out, 7) << "raw copies do nothing";
}

TEST(CVoidPtrArray, SearchesAndLockedWalks)
{
    int a = 1, b = 2, c = 3;
    CVoidPtrArray array(2);
    array.Append(&a);
    array.Append(&b);
    array.Append(&c);
    // IndexOf counts from 1 and IndexOfZeroBased from 0, so b in second place and c in third both
    // give 2.
    EXPECT_EQ(array.IndexOf(&b), 2);
    EXPECT_EQ(array.IndexOfZeroBased(&c), 2);
    EXPECT_EQ(array.GetItem(0), nullptr);
    EXPECT_EQ(array.GetItem(4), nullptr);
    array.BringToFront(&c);
    EXPECT_EQ(array.First(), &c);
    EXPECT_EQ(array.Last(), &b);

    // Removing from inside a walk leaves the array unchanged.
    static CVoidPtrArray* walked;
    walked = &array;
    // The lambda captures nothing, so it reaches the array through the static pointer; Remove is
    // refused while the walk holds the lock.
    array.ForEach([](void* element) { walked->Remove(element); });
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_FALSE(array.IsLocked()) << "the walk restores the flag";
    // A throwing walk restores it too.
    EXPECT_THROW(array.ForEach([](void*) { throw 5; }), int);
    EXPECT_FALSE(array.IsLocked());
    int wanted = 2;
    EXPECT_EQ(array.FindFirstWithData([](void* e, void* d) { return *static_cast<int*>(e) == *static_cast<int*>(d); }, &wanted), &b);
    // The order is now c, a, b with values 3, 1, 2: a and b both pass the test, and the search
    // from the end meets b first.
    EXPECT_EQ(array.FindLastWithData([](void* e, void*) { return *static_cast<int*>(e) < 3; }, nullptr), &b);
}

TEST(CArrayIterator, FollowsRemovalsAndInsertionsDuringTheWalk)
{
    CArray array(sizeof(int), 4);
    for (int v : {1, 2, 3, 4, 5})
        array.AppendItem(&v);
    std::vector<int> seen;
    {
        CArrayIterator it(&array);
        int value;
        while (it.Next(&value)) {
            seen.push_back(value);
            // Removing item 2 slides 3 into its place; an iterator that kept its old position
            // would go on to index 3 and skip it.
            if (value == 2)
                array.RemoveAt(2);  // remove what was just returned
            // The array is 1, 3, 4, 5 here, and the insertion shifts 3 from index 2 to 3; without
            // a matching step forward the walk would return 3 again and insert again without end.
            if (value == 3) {
                int early = 99;
                array.InsertAt(&early, 1);  // insert before the position
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5})) << "nothing skipped, nothing repeated";

    auto* doomed = new CArray(sizeof(int), 2);
    int v = 1;
    doomed->AppendItem(&v);
    doomed->AppendItem(&v);
    CArrayIterator survivor(doomed);
    ASSERT_TRUE(survivor.Next(&v));
    delete doomed;
    EXPECT_FALSE(survivor.Next(&v)) << "the array is gone";
    EXPECT_EQ(survivor.GetArray(), nullptr);
}

// A director-like object that leaves its owner's list when deleted.
struct Member : CCollaborator {
    explicit Member(CPtrArray<Member>* owner, int* deletions) : owner(owner), deletions(deletions) {}
    ~Member() override
    {
        ++*deletions;
        // The object is taken out of the list by its own destructor, so the list must outlive its
        // members and DeleteAllObjects must cope with a count that falls as it deletes.
        owner->Remove(this);
    }
    CPtrArray<Member>* owner;
    int* deletions;
};

TEST(CPtrArray, DeleteAllObjectsWhoseDestructorsRemoveThemselves)
{
    CPtrArray<Member> owner(2);
    int deletions = 0;
    for (int i = 0; i < 5; ++i)
        owner.Append(new Member(&owner, &deletions));
    NoticeLog log;
    log.WatchSource(&owner);
    owner.DeleteAllObjects();
    EXPECT_EQ(deletions, 5);
    EXPECT_EQ(owner.GetCount(), 0);
    EXPECT_LE(owner.GetSlots(), 2);
    int removals = 0;
    // Calling rfind with position 0 tests for a prefix; five removal notices for five members mean
    // that none was removed twice.
    for (const std::string& e : log.entries)
        removals += e.rfind("ARR1", 0) == 0;
    EXPECT_EQ(removals, 5);
    log.UnwatchSource(&owner);
}

}  // namespace
