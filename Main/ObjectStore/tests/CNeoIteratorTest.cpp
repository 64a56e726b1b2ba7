// Tree iterators: ordered and scanning walks with selects, skipping and advancing across leaves,
// and staying on their entries while the tree changes.
#include "Main/ObjectStore/CNeoIterator.h"

#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

using LongTree = ValueTree<int32_t>;

// The cast holds because each tree here is a ValueTree of int32_t, whose leaf entries the tests
// read as NeoLongEntry. A null entry stays null through it, which Walk uses to recognise a walk
// that found nothing.
NeoLongEntry* Current(CNeoIterator& iterator)
{
    return static_cast<NeoLongEntry*>(iterator.CurrentEntry());
}

// Gathers the keys of a whole walk. Reset already places the iterator on the first match, so that
// entry is read before the loop; starting with NextMatch would lose it.
std::vector<int32_t> Walk(CNeoCollection* root, CNeoSelect* select, bool forward, bool scan)
{
    CNeoIterator iterator(nullptr, root, select, forward, -1, false);
    // The scan mode is set before Reset, so that the first match is looked for in the mode the
    // walk then continues in.
    iterator.SetScan(scan);
    iterator.Reset();
    std::vector<int32_t> keys;
    if (NeoLongEntry* entry = Current(iterator))
        keys.push_back(entry->key);
    while (iterator.NextMatch())
        keys.push_back(Current(iterator)->key);
    return keys;
}

} // namespace

TEST(CNeoIterator, AdvancesAcrossLeavesAndReportsWhatIsLeft)
{
    // Three leaves of ten: fill three full leaves, then thin them out.
    LongTree shaped;
    // IDs run one ahead of the values, which keeps them from starting at 0.
    for (int value = 0; value < 96; ++value)
        shaped.Insert(value, value + 1);
    // Each pass keeps the first ten values of a block of 32, leaving 0 to 9, 32 to 41 and 64 to
    // 73.
    for (int leaf = 0; leaf < 3; ++leaf)
        for (int value = leaf * 32 + 10; value < leaf * 32 + 32; ++value)
            shaped.Remove(value, value + 1);
    ASSERT_EQ(shaped.Entries().size(), 30u);
    CNeoIterator iterator(nullptr, shaped.Root(), nullptr, true, -1, true);
    // 25 steps from the first entry use up two leaves of ten and leave 5, so the key is 64 + 5 =
    // 69.
    ASSERT_EQ(iterator.Advance(25), 0);
    EXPECT_EQ(Current(iterator)->key, 69) << "entry 5 of the third leaf";
    CNeoIterator far(nullptr, shaped.Root(), nullptr, true, -1, true);
    // Advance answers with the steps it could not make. With 30 entries, 29 steps reach the last
    // one and the 30th goes past the end, so 35 leave 5.
    EXPECT_EQ(far.Advance(35), 5);
    EXPECT_EQ(far.GetState(), kNeoIterPastEnd);
    EXPECT_EQ(far.CurrentObject(), nullptr);
    CNeoIterator back(nullptr, shaped.Root(), nullptr, true, -1, true);
    back.Advance(29);
    // The same count backwards: from the last entry, 29 steps reach the first, the 30th leaves the
    // tree at the front and 5 remain.
    EXPECT_EQ(back.Advance(-35), 5);
    EXPECT_EQ(back.GetState(), kNeoIterBeforeStart);
}

TEST(CNeoIterator, OrderedWalksStartOnTheFirstOfEqualKeysAndStopAfterTheLast)
{
    // IDs 1 to 100 over ten keys give each key ten entries; key 3 has the IDs 3, 13 and so on up
    // to 93.
    LongTree tree;
    for (int id = 1; id <= 100; ++id)
        tree.Insert(id % 10, id);
    CNeoLongSelect three(kKeyTag, 3);
    std::vector<int32_t> keys = Walk(tree.Root(), &three, true, false);
    EXPECT_EQ(keys, std::vector<int32_t>(10, 3));
    CNeoIterator iterator(nullptr, tree.Root(), &three, true, -1, false);
    iterator.SetScan(false);
    iterator.Reset();
    ASSERT_NE(Current(iterator), nullptr);
    EXPECT_EQ(Current(iterator)->id, 3) << "the lowest ID of the run";
    // Walk returns keys only, so the backward and scanning walks are checked for how many entries
    // they visit; the ID check above covers where the ordered walk starts.
    EXPECT_EQ(Walk(tree.Root(), &three, false, false), std::vector<int32_t>(10, 3));
    EXPECT_EQ(Walk(tree.Root(), &three, true, true), std::vector<int32_t>(10, 3));
}

TEST(CNeoIterator, RangesAndSelectsThatMatchNothing)
{
    LongTree tree;
    for (int id = 1; id <= 60; ++id)
        tree.Insert(id, id);
    // The mask widens the select from equal keys to a range: equal or above takes 55 itself, while
    // below alone leaves out its own key 4.
    CNeoLongSelect atLeast(kKeyTag, 55);
    atLeast.SetMask(kNeoEqual | kNeoAbove);
    EXPECT_EQ(Walk(tree.Root(), &atLeast, true, false), (std::vector<int32_t>{55, 56, 57, 58, 59, 60}));
    CNeoLongSelect below(kKeyTag, 4);
    below.SetMask(kNeoBelow);
    EXPECT_EQ(Walk(tree.Root(), &below, true, true), (std::vector<int32_t>{1, 2, 3}));
    // No key reaches 1000, so Reset finds no entry to stand on, and a further NextMatch must also
    // answer null.
    CNeoLongSelect none(kKeyTag, 1000);
    CNeoIterator iterator(nullptr, tree.Root(), &none, true, -1, false);
    iterator.SetScan(false);
    iterator.Reset();
    EXPECT_EQ(iterator.CurrentEntry(), nullptr);
    EXPECT_EQ(iterator.NextMatch(), nullptr);
    EXPECT_TRUE(Walk(tree.Root(), &none, true, true).empty());
}

TEST(CNeoIterator, SkipCountsMatches)
{
    // Key 2 gets ten of the forty IDs: 2, 6, 10 and so on up to 38.
    LongTree tree;
    for (int id = 1; id <= 40; ++id)
        tree.Insert(id % 4, id);
    CNeoLongSelect two(kKeyTag, 2);
    CNeoIterator iterator(nullptr, tree.Root(), &two, true, -1, false);
    iterator.Reset();
    // Skipping 0 succeeds and stays on the first match. From the fourth match only six are left,
    // so the last Skip, of 10, must fail.
    EXPECT_TRUE(iterator.Skip(0));
    EXPECT_TRUE(iterator.Skip(3));
    EXPECT_EQ(Current(iterator)->id, 14) << "the fourth ID with key 2: 2, 6, 10, 14";
    EXPECT_FALSE(iterator.Skip(10));
}

TEST(CNeoIterator, StaysOnItsEntryWhileTheTreeChanges)
{
    // Even keys from 2 to 400 leave an odd gap after each entry for the later inserts.
    LongTree tree;
    std::vector<NeoID> ids;
    for (int id = 1; id <= 200; ++id)
        tree.Insert(id * 2, id);
    // Iterators on every tenth entry.
    std::vector<std::unique_ptr<CNeoIterator>> iterators;
    std::vector<NeoID> expected;
    CNeoIterator walker(nullptr, tree.Root(), nullptr, true, -1, true);
    for (int n = 0; n < 200; ++n, walker.Advance(1)) {
        if (n % 10 != 0)
            continue;
        // Held by pointer, so each iterator keeps its address while the vector grows. They stand
        // on the IDs 1, 11, 21 and so on up to 191.
        auto iterator = std::make_unique<CNeoIterator>(nullptr, tree.Root(), nullptr, true, -1, true);
        iterator->Advance(n);
        expected.push_back(Current(*iterator)->id);
        iterators.push_back(std::move(iterator));
    }
    // Insert between all of them, remove entries they do not stand on.
    for (int id = 201; id <= 400; ++id)
        tree.Insert((id - 200) * 2 + 1, id);
    // IDs ending in 1 are the ones the iterators stand on, so these stay while their neighbours
    // go.
    for (int id = 1; id <= 200; ++id)
        if (id % 10 != 1)
            tree.Remove(id * 2, id);
    tree.Check();
    for (size_t n = 0; n < iterators.size(); ++n) {
        ASSERT_NE(iterators[n]->GetLeaf(), nullptr);
        // Leaf and position are read straight from the iterator, so the check is that the tree's
        // changes kept both up to date.
        EXPECT_EQ(static_cast<NeoLongEntry*>(iterators[n]->GetLeaf()->GetEntry(iterators[n]->GetPosition()))->id,
                  expected[n]);
    }
    // Removing the entry an iterator stands on moves it to a neighbour.
    tree.Remove(expected[3] * 2, expected[3]);
    // expected[3] is ID 31 with key 62. The entry after it is the inserted key 63, ID 231, as the
    // even keys around it are gone.
    NeoLongEntry* moved = static_cast<NeoLongEntry*>(iterators[3]->GetLeaf()->GetEntry(iterators[3]->GetPosition()));
    EXPECT_NE(moved->id, expected[3]);
    EXPECT_EQ(moved->key, expected[3] * 2 + 1) << "the next entry in walking order";
}
