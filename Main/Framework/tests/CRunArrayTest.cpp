// Run arrays: runs split and merge as items change, sums over ranges, the item holding a sum,
// notices, and indexes outside the items refused.
#include "Main/Framework/CRunArray.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Lists the runs as pairs of count and value, in that order, while InsertItems takes the value
// before the count. Runs are numbered from 1.
std::vector<std::pair<int, int>> runs(const CRunArray& array)
{
    std::vector<std::pair<int, int>> out;
    for (long r = 1; r <= array.GetRunCount(); ++r)
        out.emplace_back(array.GetRun(r).count, array.GetRun(r).value);
    return out;
}

using Runs = std::vector<std::pair<int, int>>;

TEST(CRunArray, SplitAndMergeAsValuesChange)
{
    CRunArray array(3);
    array.InsertItems(1, 12, 5);
    EXPECT_EQ(runs(array), (Runs{{5, 12}}));
    array.SetItem(3, 20);
    EXPECT_EQ(runs(array), (Runs{{2, 12}, {1, 20}, {2, 12}}));
    // The changed item equals both neighbours again, so three runs become one. Equal runs are
    // never left side by side here.
    array.SetItem(3, 12);
    EXPECT_EQ(runs(array), (Runs{{5, 12}})) << "moved back and merged";
    array.SetItem(3, 20);
    array.DeleteItem(3);
    EXPECT_EQ(runs(array), (Runs{{4, 12}})) << "deleting a middle run merges its neighbours";
    EXPECT_EQ(array.GetNumItems(), 4);
    array.InsertItems(99, 7, 3);  // beyond the end: appended
    EXPECT_EQ(runs(array), (Runs{{4, 12}, {3, 7}}));
    // Item 4 is the last of the 12s and touches the 7s, so it moves over the border: one run
    // shrinks to 3 and the other grows to 4, with no new run.
    array.SetItem(4, 7);
    EXPECT_EQ(runs(array), (Runs{{3, 12}, {4, 7}})) << "the last item of a run joins the next run";
}

TEST(CRunArray, SumsAndTheItemOfASum)
{
    CRunArray array(3);
    array.InsertItems(1, 10, 4);
    // Both ends are included and cut to the existing items, so 0 to 1000 sums all four. A range
    // that runs backwards sums to 0.
    EXPECT_EQ(array.SumRange(0, 1000), 40);
    EXPECT_EQ(array.SumRange(2, 3), 20);
    EXPECT_EQ(array.SumRange(3, 2), 0);
    CRunArray three(3);
    three.InsertItems(1, 10, 3);
    // The answer is the first item whose running total reaches the sum. With totals 10, 20 and 30,
    // a sum of 10 is still item 1 and 11 is item 2. A sum of 0 gives 0, and one above the total
    // gives -1.
    EXPECT_EQ(three.FindIndexOfSum(5), 1);
    EXPECT_EQ(three.FindIndexOfSum(10), 1);
    EXPECT_EQ(three.FindIndexOfSum(11), 2);
    EXPECT_EQ(three.FindIndexOfSum(0), 0);
    EXPECT_EQ(three.FindIndexOfSum(31), -1);
    CRunArray empty(3);
    EXPECT_EQ(empty.FindIndexOfSum(1), -1);
}

TEST(CRunArray, OutOfRangeIndexesAreRefused)
{
    CRunArray array(3);
    array.InsertItems(1, 5, 2);
    EXPECT_EQ(array.GetItem(0), 0);
    EXPECT_EQ(array.GetItem(3), 0);
    // Changes outside the items are ignored: the array does not grow to reach item 7.
    array.SetItem(7, 9);
    array.DeleteItem(-1);
    EXPECT_EQ(runs(array), (Runs{{2, 5}}));
    EXPECT_EQ(array.GetNumItems(), 2);
    long run, first;
    array.FindRun(3, &run, &first);
    EXPECT_EQ(run, -1);
    EXPECT_EQ(first, -1);
}

// Keeps the two kinds of notice apart: new item totals in one list, indexes of set items in the
// other. Both arrive as a pointer to an SInt32, read only once the reason is known.
class Totals : public CCollaborator {
public:
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        if (reason == kRunCountChanged)
            totals.push_back(*static_cast<SInt32*>(info));
        if (reason == kRunValueChanged)
            setIndexes.push_back(*static_cast<SInt32*>(info));
    }
    std::vector<int> totals, setIndexes;
};

TEST(CRunArray, NoticesCarryTotalsAndIndexes)
{
    CRunArray array(3);
    Totals listener;
    listener.WatchSource(&array);
    array.InsertItems(1, 1, 3);
    array.SetItem(2, 1);  // unchanged: still announced
    array.DeleteAll();
    // The insertion reports a total of 3 and DeleteAll reports 0. Setting an item leaves the total
    // alone and appears only in the other list.
    EXPECT_EQ(listener.totals, (std::vector<int>{3, 0}));
    EXPECT_EQ(listener.setIndexes, (std::vector<int>{2}));
    // The listener stops watching while both objects still exist.
    listener.UnwatchSource(&array);
}

}  // namespace
