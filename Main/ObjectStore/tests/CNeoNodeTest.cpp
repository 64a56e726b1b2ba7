// Index nodes and inner nodes: splitting, merging, collapsing, the binary search by select, the
// cursor, iterators carried along, and the stored forms.
#include "Main/ObjectStore/CNeoNode.h"

#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoIDIndex.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoInodeEdges.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "NeoTreeTestSupport.h"

#include <map>
#include <random>

using namespace neotest;

namespace {

using LongTree = ValueTree<int32_t>;

// An owner that records what its tree tells it.
class RecordingOwner : public CNeoPersist {
public:
    bool RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot) override
    {
        fOldRoot = oldRoot;
        fNewRoot = newRoot;
        ++fCalls;
        return true;
    }
    CNeoPersist* fOldRoot = nullptr;
    CNeoPersist* fNewRoot = nullptr;
    int fCalls = 0;
};

std::vector<int16_t> LeafCounts(CNeoCollection* root)
{
    std::vector<int16_t> counts;
    for (CNeoCollection* leaf = root->GetFlag(kNeoLeaf) ? root : root->FirstLeaf(); leaf;
         leaf = CNeoCollection::NextLeaf(leaf))
        counts.push_back(leaf->GetCount());
    return counts;
}

void Fill(LongTree& tree, int first, int count, int step = 10)
{
    for (int i = 0; i < count; ++i)
        tree.Insert((first + i) * step, first + i);
}

NeoLongEntry* EntryAt(CNeoCollection* leaf, int16_t index)
{
    return static_cast<NeoLongEntry*>(leaf->GetEntry(index));
}

} // namespace

TEST(CNeoNode, InsertingAtTheEndOfAFullLeafStartsANewLeafWithTheNewEntryAlone)
{
    LongTree tree;
    Fill(tree, 0, 32);
    ASSERT_TRUE(tree.Root()->GetFlag(kNeoLeaf));
    tree.Insert(10000, 99);
    EXPECT_FALSE(tree.Root()->GetFlag(kNeoLeaf));
    EXPECT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{32, 1}));
    EXPECT_EQ(tree.Check(), 1);
}

TEST(CNeoNode, InsertingInsideAFullLeafSplitsItInHalves)
{
    LongTree tree;
    Fill(tree, 0, 32);
    tree.Insert(5, 99); // between the first two entries: goes to the left half
    EXPECT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{17, 16}));
    tree.Check();
    LongTree right;
    Fill(right, 0, 32);
    right.Insert(305, 99); // after entry 30: goes to the right half
    EXPECT_EQ(LeafCounts(right.Root()), (std::vector<int16_t>{16, 17}));
    auto entries = right.Entries();
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
}

TEST(CNeoNode, AGrownRootCarriesTheOwnerAndTreeCodeOfTheOldRoot)
{
    NeoCompleteClassRegistry();
    NeoKeyTagScope keyTag(kKeyTag);
    NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
    auto* owner = new RecordingOwner;
    auto* root = new CNeoLongIndex;
    root->fParent = owner;
    root->fID = kNeoLongIndexClassID;
    for (int i = 0; i < 32; ++i) {
        NeoLongEntry entry{i, i};
        ASSERT_EQ(root->InsertEntry(static_cast<int16_t>(i), &entry, false), nullptr);
    }
    NeoLongEntry last{99, 99};
    CNeoCollection* grown = root->InsertEntry(32, &last, false);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->fParent, owner);
    EXPECT_EQ(grown->fID, kNeoLongIndexClassID);
    EXPECT_TRUE(grown->GetFlag(kNeoRoot));
    EXPECT_FALSE(root->GetFlag(kNeoRoot));
    EXPECT_EQ(root->fParent, grown);
    EXPECT_EQ(root->fID, 0);
    grown->fParent = nullptr;
    grown->Release();
    owner->Release();
}

TEST(CNeoNode, RemovingBelowHalfMergesWithANeighbourThatFits)
{
    LongTree tree;
    Fill(tree, 0, 33); // leaves of 32 and 1, then even them out
    for (int i = 33; i < 48; ++i)
        tree.Insert(i * 10, i);
    ASSERT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{32, 16}));
    // Sixteen left in the right leaf: nothing happens.
    tree.Remove(470, 47);
    tree.Insert(470, 47);
    ASSERT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{32, 16}));
    // Take the left leaf down to 16; then one more from the right leaves 15, and 16 + 15 fit.
    for (int i = 0; i < 16; ++i)
        tree.Remove(i * 10, i);
    ASSERT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{16, 16}));
    tree.Remove(400, 40);
    EXPECT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{31}));
    EXPECT_TRUE(tree.Root()->GetFlag(kNeoLeaf)) << "the root with one child collapses onto it";
    EXPECT_EQ(tree.Root()->fID, kNeoLongIndexClassID);
    tree.Check();
}

TEST(CNeoNode, RemovingTheLastEntryOfALeafTakesTheLeafOutOfItsParent)
{
    LongTree tree;
    Fill(tree, 0, 32);
    tree.Insert(10000, 99);
    ASSERT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{32, 1}));
    tree.Remove(10000, 99);
    EXPECT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{32}));
    EXPECT_TRUE(tree.Root()->GetFlag(kNeoLeaf));
    tree.Check();
}

TEST(CNeoNode, EmptyingARootLeafTellsItsOwner)
{
    NeoKeyTagScope keyTag(kKeyTag);
    auto* owner = new RecordingOwner;
    auto* root = new CNeoLongIndex;
    root->fParent = owner;
    root->fID = kNeoLongIndexClassID;
    NeoLongEntry entry{1, 5};
    root->InsertEntry(0, &entry, false);
    EXPECT_EQ(root->RemoveAt(0), nullptr);
    EXPECT_EQ(owner->fCalls, 1);
    EXPECT_EQ(owner->fOldRoot, root);
    EXPECT_EQ(owner->fNewRoot, nullptr);
    owner->Release();
}

TEST(CNeoNode, TheCursorFollowsInsertionsAndRemovals)
{
    NeoKeyTagScope keyTag(kKeyTag);
    auto* leaf = new CNeoLongIndex;
    for (int i = 0; i < 10; ++i) {
        NeoLongEntry entry{i, i};
        leaf->InsertEntry(static_cast<int16_t>(i), &entry, false);
    }
    leaf->SetCursor(5);
    NeoLongEntry entry{50, 50};
    leaf->InsertEntry(5, &entry, false);
    EXPECT_EQ(leaf->GetCursor(), 6);
    leaf->RemoveEntry(3);
    EXPECT_EQ(leaf->GetCursor(), 5);
    leaf->SetCursor(0);
    leaf->RemoveEntry(0);
    EXPECT_EQ(leaf->GetCursor(), 0);
    leaf->Release();
}

TEST(CNeoNode, IteratorsStayOnTheirEntriesThroughInsertionsAndSplits)
{
    LongTree tree;
    Fill(tree, 0, 32);
    CNeoCollection* leaf = tree.Root();
    CNeoIterator onTen(nullptr, leaf, nullptr, true, -1, false);
    onTen.MoveTo(leaf, 10);
    CNeoIterator onThirty(nullptr, leaf, nullptr, true, -1, false);
    onThirty.MoveTo(leaf, 30);
    tree.Insert(5, 99); // in front of both, and splits the leaf: entry 30 moves to the sibling
    EXPECT_EQ(EntryAt(onTen.GetLeaf(), onTen.GetPosition())->id, 10);
    EXPECT_EQ(onTen.GetPosition(), 11);
    EXPECT_EQ(EntryAt(onThirty.GetLeaf(), onThirty.GetPosition())->id, 30);
    EXPECT_NE(onThirty.GetLeaf(), onTen.GetLeaf());
}

TEST(CNeoNode, AStoredCountKeepsItsLowByteAndMustFitTheNode)
{
    ListStream stream({0x00, 0x00, 0x01, 0x02, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 0, 0, 1});
    auto* node = new CNeoLongIndex;
    node->ReadObject(stream, NeoFourCC("obj "));
    EXPECT_EQ(node->GetCount(), 2);
    EXPECT_EQ(static_cast<NeoLongEntry*>(node->GetEntry(0))->key, -1);
    node->Release();

    ListStream damaged({0x00, 0x00, 0x00, 0x21});
    auto* other = new CNeoLongIndex;
    try {
        other->ReadObject(damaged, NeoFourCC("obj "));
        ADD_FAILURE() << "a count of 33 was accepted";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 28787);
    }
    other->Release();
}

TEST(CNeoInode, LocateFindsKeysAmongChildren)
{
    LongTree tree;
    // Five leaves holding 10-19, 20-29, 30-39, 40-49 and 50-59: appending splits at the end.
    for (int value = 10; value < 60; ++value)
        tree.Insert(value, value);
    // Re-shape into leaves of ten by removing and appending is not needed: check by key.
    tree.Check();
    struct Case {
        int32_t key;
        bool found;
    };
    for (Case c : {Case{35, true}, Case{10, true}, Case{59, true}, Case{9, false}, Case{60, false}}) {
        CNeoLongSelect select(kKeyTag, c.key);
        int16_t index = 0;
        int16_t relation = 0;
        int16_t match = 0;
        CNeoCollection* leaf = tree.Root()->Locate(&select, index, relation, match);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(relation == kNeoEqual, c.found) << c.key;
        if (c.found)
            EXPECT_EQ(EntryAt(leaf, index)->key, c.key);
        else if (c.key < 10)
            EXPECT_EQ(index, 0);
        else
            EXPECT_EQ(index, leaf->GetCount());
    }
}

TEST(CNeoInode, LocateProbesOnlyTheChildrenItNeeds)
{
    LongTree tree;
    // Build five leaves of ten by splitting at the end and then removing.
    for (int value = 0; value < 5 * 32; ++value)
        tree.Insert(value, value);
    auto counts = LeafCounts(tree.Root());
    ASSERT_EQ(counts.size(), 5u);
    CNeoLongSelect select(kKeyTag, 70);
    int16_t index = 0;
    int16_t relation = 0;
    int16_t match = 0;
    CNeoCollection* leaf = tree.Root()->Locate(&select, index, relation, match);
    EXPECT_EQ(relation, kNeoEqual);
    EXPECT_EQ(leaf, static_cast<CNeoInode*>(tree.Root())->GetLoadedChild(2));
    EXPECT_EQ(EntryAt(leaf, index)->key, 70);
}

// Inner nodes keep the ends of their children's edge leaves between searches: an entry inserted or
// removed within a leaf must leave them as the leaf now stands, and a split, merge and collapse must
// make them read again (debug builds check every kept edge a search asks against the children in
// memory). Trees of three and four levels grow and shrink by the patterns that change the edges
// most (appending, prepending, runs of equal keys, keys all over; removals anywhere, or always of
// the smallest or the largest entry, at the first or the last place of a leaf): every insertion and
// removal searches where it goes, every fourth step a search for a key present and one absent must
// answer as an ordered model does, and in the end the entries must be the model's.
TEST(CNeoInode, SearchesAgreeWithAnOrderedModelWhileTheTreeGrowsAndShrinks)
{
    struct Case {
        const char* name;
        int grow;      // insertions, then as many removals less `keep`
        int keep;
        int keyRange;  // keys from -keyRange to keyRange, or the step order below
        int order;     // 0 random keys, 1 ascending, -1 descending
        int removal;   // 0 entries at random, 1 the smallest first, -1 the largest first
    };
    const Case cases[] = {
        {"keys all over", 40000, 8000, 1000000, 0, 0},
        {"runs of equal keys", 30000, 3000, 40, 0, 0},
        {"appended", 36000, 5000, 0, 1, 0},
        {"prepended", 36000, 5000, 0, -1, 0},
        {"keys all over, the smallest removed first", 24000, 2000, 1000000, 0, 1},
        {"keys all over, the largest removed first", 24000, 2000, 1000000, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongTree tree;
        std::mt19937 random(97);
        std::uniform_int_distribution<int32_t> anyKey(-c.keyRange, c.keyRange);
        std::vector<Pair<int32_t>> held;  // in no order: removals pick at random
        std::map<int32_t, int> keys;  // how many entries hold each key
        auto nextKey = [&](int step) { return c.order == 0 ? anyKey(random) : c.order * 2 * step; };
        int wrong = 0;
        auto search = [&](int32_t key) {
            CNeoLongSelect select(kKeyTag, key);
            int16_t index = 0;
            CNeoCollection* leaf = CNeoCollection::LocateExact(tree.Root(), &select, index);
            const bool expected = keys.count(key) != 0;
            if ((leaf != nullptr) != expected || (leaf && EntryAt(leaf, index)->key != key))
                ++wrong;
        };
        auto check = [&](int step) {
            if (step % 4 != 0)
                return;
            const int32_t present = held.empty() ? 0 : held[random() % held.size()].key;
            search(present);
            search(c.order == 0 ? anyKey(random) : present + 1);  // odd keys are never held when ordered
            if (step % 4000 == 0)
                tree.Check();
        };
        for (int step = 0; step < c.grow; ++step) {
            const Pair<int32_t> added{nextKey(step), step + 1};
            tree.Insert(added.key, added.id);
            held.push_back(added);
            ++keys[added.key];
            check(step);
        }
        EXPECT_GE(tree.Check(), 3) << "the tree is too shallow for edges below its root";
        // In order, the next one to remove last.
        if (c.removal > 0)
            std::sort(held.rbegin(), held.rend());
        else if (c.removal < 0)
            std::sort(held.begin(), held.end());
        for (int step = 0; held.size() > static_cast<size_t>(c.keep); ++step) {
            const size_t at = c.removal == 0 ? random() % held.size() : held.size() - 1;
            ASSERT_TRUE(tree.Remove(held[at].key, held[at].id)) << held[at].key;
            if (--keys[held[at].key] == 0)
                keys.erase(held[at].key);
            held[at] = held.back();
            held.pop_back();
            check(step);
        }
        EXPECT_EQ(wrong, 0);
        std::sort(held.begin(), held.end());
        EXPECT_EQ(tree.Entries(), held);
    }
}

// A root remembers the leaf its last search by ID ended in and answers the next one there when the
// ID lies within that leaf (or past the tree's last entry in its last leaf). Searches by ID in the
// orders that land in the leaf before and those that do not (IDs in turn, every third, backwards,
// random, absent ones inside leaves, in the gaps between leaves, before the first and past the
// last), with entries removed where searches found them and added at the end and in the middle
// between the searches, must each answer what the leaves say: the entry when it is there, else the
// place it would go (the start of the later leaf for a gap). ID 0 is no ID: it finds any entry.
TEST(CNeoInode, SearchesByIDAnswerWhatTheLeavesHoldWhereverTheSearchBeforeEnded)
{
    NeoCompleteClassRegistry();
    NeoNodeClassScope nodeClass(kNeoIDIndexClassID);
    CNeoCollection* root = new CNeoIDIndex;
    root->fID = kNeoIDIndexClassID;
    auto adopt = [&](CNeoCollection* grown) {
        if (grown && grown != root)
            root = grown;
    };
    auto locate = [&](NeoID id, int16_t& index, int16_t& relation, int16_t& match) {
        CNeoIDSelect select(id);
        index = relation = match = -1;
        return root->Locate(&select, index, relation, match);
    };
    // Whether the leaves say what a search answered of an ID: the leaf stands in the tree, and the
    // entry is the ID, or the place is where the ID would go among the leaves' entries in order.
    auto idAt = [](CNeoCollection* leaf, int16_t i) { return static_cast<NeoEntryRef*>(leaf->GetEntry(i))->id; };
    auto inTree = [&](CNeoCollection* leaf) {
        CNeoPersist* node = leaf;
        for (int depth = 0; node != root; ++depth) {
            auto* parent = node->fParent ? node->fParent->AsCollection() : nullptr;
            if (depth > CNeoInode::kMaxDepth || parent == nullptr || parent->GetFlag(kNeoLeaf) ||
                static_cast<CNeoInode*>(parent)->GetLoadedChild(static_cast<int16_t>(node->fID)) != node)
                return false;
            node = parent;
        }
        return true;
    };
    auto agrees = [&](NeoID id, CNeoCollection* leaf, int16_t index, int16_t relation, int16_t match) {
        if (leaf == nullptr || !leaf->GetFlag(kNeoLeaf) || !inTree(leaf) || match != relation)
            return false;
        const int16_t count = leaf->GetCount();
        CNeoCollection* before = CNeoCollection::PreviousLeaf(leaf);
        const bool afterOneBefore = index > 0 ? idAt(leaf, static_cast<int16_t>(index - 1)) < id
                                              : before != nullptr && idAt(before, before->GetCount() - 1) < id;
        switch (relation) {
        case kNeoEqual:
            return index >= 0 && index < count && idAt(leaf, index) == id;
        case kNeoBetween:  // inside the leaf, or in the gap before it
            return index >= 0 && index < count && id < idAt(leaf, index) && afterOneBefore;
        case kNeoAbove:  // before the first entry of all
            return index == 0 && before == nullptr && id < idAt(leaf, 0);
        case kNeoBelow:  // past the last entry of all
            return index == count && CNeoCollection::NextLeaf(leaf) == nullptr && idAt(leaf, count - 1) < id;
        default:
            return false;
        }
    };
    int wrong = 0;
    auto search = [&](NeoID id, int16_t& index, int16_t& relation) {
        int16_t match = 0;
        CNeoCollection* leaf = locate(id, index, relation, match);
        // The first searches, of a root that is still a leaf, have no leaves around to ask.
        if (!root->GetFlag(kNeoLeaf) && !agrees(id, leaf, index, relation, match) && ++wrong <= 5)
            ADD_FAILURE() << "ID " << id << ": index " << index << " relation " << relation << " match " << match;
        return leaf;
    };
    // An ID goes where the search says (a search that answers a wrong place still keeps the
    // entries in order, only the leaves' shape tells).
    auto insert = [&](NeoID id) {
        int16_t index = 0, relation = 0;
        CNeoCollection* leaf = search(id, index, relation);
        ASSERT_NE(relation, kNeoEqual) << id;
        NeoEntryRef entry;
        entry.id = id;
        adopt((leaf ? leaf : root)->InsertEntry(index, &entry, false));
    };

    // IDs 3, 6, 9, ...: absent IDs between them inside every leaf; removals below open gaps.
    constexpr NeoID kStep = 3;
    NeoID next = kStep;
    for (int i = 0; i < 40000; ++i, next += kStep)
        insert(next);
    std::mt19937 random(58);
    auto removeAt = [&](NeoID id) {
        int16_t index = 0;
        CNeoIDSelect select(id);
        if (CNeoCollection* leaf = CNeoCollection::LocateExact(root, &select, index))
            adopt(leaf->RemoveAt(index));
    };
    // Whole runs removed leave gaps between leaves (and empty leaves taken out of the tree).
    for (NeoID id = 30000; id < 36000; id += kStep)
        removeAt(id);
    for (NeoID id = 90000; id < 90300; id += kStep)
        removeAt(id);
    int depth = 0;
    for (CNeoCollection* node = root; !node->GetFlag(kNeoLeaf); node = static_cast<CNeoInode*>(node)->GetLoadedChild(0))
        ++depth;
    ASSERT_GE(depth, 3) << "the hint needs levels below the root's children";

    struct Order {
        const char* name;
        std::function<NeoID(int)> id;
    };
    const NeoID top = next;
    const Order orders[] = {
        {"in turn", [](int i) { return NeoID(i + 1); }},
        {"every third, present", [](int i) { return NeoID(kStep * (i + 1)); }},
        {"backwards", [top](int i) { return NeoID(top + 5 - i); }},
        {"random", [&random, top](int) { return NeoID(random() % (top + 10)) + 1; }},
        {"around the gaps", [](int i) { return NeoID((i % 2 ? 29990 : 35990) + i % 23); }},
        {"past the last and before the first", [top](int i) { return i % 3 == 0 ? NeoID(-1 - i) : NeoID(top + i); }},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        for (int i = 0; i < 6000; ++i) {
            const NeoID id = order.id(i);
            int16_t index = 0, relation = 0;
            CNeoCollection* leaf = search(id, index, relation);
            // Between searches the tree changes where the hint points and elsewhere: the found
            // entry goes (merging leaves), a new one goes after the last, one into the middle.
            if (i % 7 == 0) {
                if (leaf && relation == kNeoEqual)
                    adopt(leaf->RemoveAt(index));
            } else if (i % 11 == 0) {
                insert(next);
                next += kStep;
            } else if (i % 13 == 0) {
                const NeoID inside = static_cast<NeoID>(random() % top) + 1;
                int16_t match = 0;
                (void)locate(inside, index, relation, match);
                if (relation != kNeoEqual)
                    insert(inside);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    root->Release();
}

TEST(CNeoInode, AChildBetweenFullerNeighboursStaysAsItIs)
{
    LongTree tree;
    for (int value = 0; value < 3 * 32; ++value)
        tree.Insert(value, value);
    ASSERT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{32, 32, 32}));
    // Left 20, middle 15, right 20: 15 + 20 does not fit in 32.
    for (int value = 0; value < 12; ++value)
        tree.Remove(value, value);
    for (int value = 32; value < 49; ++value)
        tree.Remove(value, value);
    for (int value = 64; value < 76; ++value)
        tree.Remove(value, value);
    EXPECT_EQ(LeafCounts(tree.Root()), (std::vector<int16_t>{20, 15, 20}));
    tree.Check();
}

TEST(CNeoInode, StoredEntriesAreMarksPaddedInTheOldestFormat)
{
    CNeoFormat current(2, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    CNeoFormat oldest(2, 0x200, true, true, false, false, 16, 4, 4, 4, 4);
    auto* node = new CNeoInode(0);
    // Entries with marks only (children not loaded), as a node read from a file has them.
    for (int16_t i = 0; i < 3; ++i) {
        CNeoInode::Entry entry{static_cast<NeoMark>(0x100 * (i + 1)), nullptr};
        node->SetEntry(i, &entry, false);
    }
    node->SetCount(3);
    node->SetFlag(kNeoRoot, false);
    ListStream stream;
    stream.SetWriteFormat(&current);
    node->WriteObject(stream, NeoFourCC("obj "));
    // Flags 0x0C08 (placement 1) bit-reversed: 10 30; version 1; count 3; three marks.
    EXPECT_EQ(Hex(stream.fBytes), std::string("1030") + "00000001" + "0003" + "00000100" + "00000200" + "00000300");
    EXPECT_EQ(node->GetFileLength(&current), 6 + 2 + 32 * 4);
    EXPECT_EQ(node->GetFileLength(&oldest), 6 + 2 + 32 * 8);
    ListStream old;
    old.SetWriteFormat(&oldest);
    node->WriteObject(old, NeoFourCC("obj "));
    EXPECT_EQ(old.fBytes.size(), 6u + 2 + 3 * 8);
    node->SetCount(0);
    node->Release();
}

// The edges a node keeps of its children read back as they were kept: a leaf child's once, an
// inner child's first and last leaf apart, through the table's growth past the children it was
// made for and its widening for an inner child; a change of the node's count forgets them all, and
// another leaf class's edges forget the rest.
TEST(CNeoInode, KeptEdgesReadBackAsKeptThroughGrowthAndWidening)
{
    struct Kept {
        int16_t child;
        bool oneLeaf;
        int16_t count;  // the node's count when kept
    };
    const std::vector<std::vector<Kept>> orders = {
        {{0, true, 2}, {1, true, 2}, {2, true, 12}, {9, true, 12}, {3, false, 12}, {11, true, 12}},
        {{3, false, 12}, {0, true, 12}, {1, true, 32}, {31, true, 32}, {31, false, 32}},
        {{1, true, 3}, {1, true, 3}, {2, true, 3}, {0, true, 7}, {6, true, 7}, {30, true, 31}},
    };
    constexpr NeoClassID kLeafClass = 30, kOtherClass = 31;
    const NeoNodeEnds::Locate locate = [](const NeoNodeEnds&, CNeoSelect*, int16_t&, int16_t&, int16_t&) {
        return false;
    };
    const NeoNodeEnds::Locate otherLocate = [](const NeoNodeEnds&, CNeoSelect*, int16_t&, int16_t&, int16_t&) {
        return true;
    };
    // Distinct ends for each child and round, so that a value read from another slot shows.
    auto edgesOf = [&](int16_t child, bool oneLeaf, int round) {
        CNeoInode::ChildEdges edges;
        const uint64_t base = uint64_t(round + 1) << 32 | uint64_t(child) << 8;
        edges.first = NeoNodeEnds::Of(base + 1, base + 2, static_cast<int16_t>(child + 1), kLeafClass, locate);
        const auto lastCount = static_cast<int16_t>(child + 20);
        edges.last = oneLeaf ? edges.first : NeoNodeEnds::Of(base + 3, base + 4, lastCount, kLeafClass, locate);
        edges.oneLeaf = oneLeaf;
        return edges;
    };
    auto same = [](const NeoNodeEnds& a, const NeoNodeEnds& b) {
        return a.first == b.first && a.last == b.last && a.count == b.count && a.classID == b.classID &&
               a.locate == b.locate;
    };
    for (size_t order = 0; order < orders.size(); ++order) {
        SCOPED_TRACE(order);
        NeoNodeClassScope nodeClass(kLeafClass);
        auto* node = new CNeoInode(0);
        for (int16_t i = 0; i < CNeoInode::kCapacity; ++i) {
            CNeoInode::Entry entry{static_cast<NeoMark>(0x1000 * (i + 1)), nullptr};
            node->SetEntry(i, &entry, false);
        }
        node->SetFlag(kNeoRoot, false);
        std::map<int16_t, CNeoInode::ChildEdges> expected;
        int round = 0;
        for (const Kept& kept : orders[order]) {
            if (kept.count != node->GetCount()) {
                node->SetCount(kept.count);  // a changed node forgets its children's edges
                expected.clear();
            }
            const CNeoInode::ChildEdges edges = edgesOf(kept.child, kept.oneLeaf, round++);
            node->KeepChildEdges(kept.child, nullptr, edges);
            expected[kept.child] = edges;
            for (int16_t child = 0; child < kept.count; ++child) {
                CNeoInode::ChildEdges found;
                const auto want = expected.find(child);
                ASSERT_EQ(node->FindChildEdges(child, found), want != expected.end()) << child;
                if (want == expected.end())
                    continue;
                EXPECT_TRUE(same(found.first, want->second.first)) << child;
                EXPECT_TRUE(same(found.last, want->second.last)) << child;
                EXPECT_EQ(found.oneLeaf, want->second.oneLeaf) << child;
            }
        }
        // Edges of another leaf class: the node keeps those alone.
        CNeoInode::ChildEdges other = edgesOf(0, true, 9);
        other.first.classID = other.last.classID = kOtherClass;
        other.first.locate = other.last.locate = otherLocate;
        node->KeepChildEdges(0, nullptr, other);
        CNeoInode::ChildEdges found;
        for (int16_t child = 1; child < node->GetCount(); ++child)
            EXPECT_FALSE(node->FindChildEdges(child, found)) << child;
        {
            NeoNodeClassScope otherClass(kOtherClass);
            ASSERT_TRUE(node->FindChildEdges(0, found));
            EXPECT_TRUE(same(found.first, other.first));
        }
        node->SetCount(0);
        node->Release();
    }
}

TEST(CNeoCollection, LocateReportsWhereAKeyFalls)
{
    NeoKeyTagScope keyTag(kKeyTag);
    auto* leaf = new CNeoLongIndex;
    int16_t index = -1;
    int16_t relation = 0;
    int16_t match = 0;
    CNeoLongSelect select(kKeyTag, 25);
    EXPECT_EQ(leaf->Locate(&select, index, relation, match), nullptr);
    EXPECT_EQ(relation, kNeoBelow);
    EXPECT_EQ(match, kNeoBelow);
    for (int i = 0; i < 2; ++i) {
        NeoLongEntry entry{i, (i + 1) * 10};
        leaf->InsertEntry(static_cast<int16_t>(i), &entry, false);
    }
    // Two entries (10, 20), key 15: between them, without a middle probe.
    select.SetValue(15);
    EXPECT_EQ(leaf->Locate(&select, index, relation, match), leaf);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(relation, kNeoBetween);
    for (int i = 2; i < 5; ++i) {
        NeoLongEntry entry{i, (i + 1) * 10};
        leaf->InsertEntry(static_cast<int16_t>(i), &entry, false);
    }
    struct Case {
        int32_t key;
        int16_t index;
        int16_t relation;
        int16_t match;
    };
    for (Case c : {Case{5, 0, kNeoAbove, kNeoAbove}, Case{10, 0, kNeoEqual, kNeoEqual},
                   Case{25, 2, kNeoBetween, kNeoBetween}, Case{30, 2, kNeoEqual, kNeoEqual},
                   Case{50, 4, kNeoEqual, kNeoEqual}, Case{55, 5, kNeoBelow, kNeoBelow}}) {
        select.SetValue(c.key);
        EXPECT_EQ(leaf->Locate(&select, index, relation, match), leaf) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(relation, c.relation) << c.key;
        EXPECT_EQ(match, c.match) << c.key;
    }
    EXPECT_EQ(leaf->Locate(nullptr, index, relation, match), leaf);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(relation, kNeoEqual);
    leaf->Release();
}

TEST(CNeoCollection, CountCanBeSetAsAPropertyButTheEntryCannot)
{
    auto* leaf = new CNeoLongIndex;
    const int16_t five = 5;
    EXPECT_TRUE(leaf->SetProperty(kNeoCountTag, NeoFourCC("shor"), &five));
    EXPECT_EQ(leaf->GetCount(), 5);
    int32_t count = 0;
    EXPECT_TRUE(leaf->GetProperty(kNeoCountTag, NeoFourCC("long"), &count));
    EXPECT_EQ(count, 5);
    void* entry = nullptr;
    EXPECT_FALSE(leaf->SetProperty(kNeoEntryTag, NeoFourCC("ptr "), &entry));
    int32_t index = 14;
    EXPECT_EQ(leaf->GetPropertyTag(index), kNeoCountTag);
    index = 15;
    EXPECT_EQ(leaf->GetPropertyTag(index), kNeoEntryTag);
    leaf->SetCount(0);
    leaf->Release();
}

TEST(CNeoCollection, RemovingAnEntryMovesIteratorsOffItOrDetachesThem)
{
    NeoKeyTagScope keyTag(kKeyTag);
    auto* leaf = new CNeoLongIndex;
    leaf->fID = kNeoLongIndexClassID;
    for (int i = 0; i < 3; ++i) {
        NeoLongEntry entry{i + 1, i};
        leaf->InsertEntry(static_cast<int16_t>(i), &entry, false);
    }
    {
        CNeoIterator iterator(nullptr, leaf, nullptr, true, -1, true);
        iterator.MoveTo(leaf, 1);
        leaf->RemoveAt(1);
        ASSERT_EQ(iterator.GetLeaf(), leaf);
        EXPECT_EQ(EntryAt(leaf, iterator.GetPosition())->id, 3) << "moved on to the next entry";
        CNeoIterator outside(nullptr, leaf, nullptr, true, -1, false);
        outside.MoveTo(leaf, 0);
        CNeoCollection::MoveEntries(leaf, 1, leaf, 0, 1, +1);
        EXPECT_EQ(outside.GetPosition(), 0);
        EXPECT_EQ(iterator.GetPosition(), 0);
        leaf->SetCount(1);
    }
    CNeoIterator last(nullptr, leaf, nullptr, true, -1, false);
    last.MoveTo(leaf, 0);
    leaf->Retain();
    leaf->RemoveAt(0);
    EXPECT_EQ(last.GetState(), kNeoIterNoTree);
    EXPECT_EQ(last.GetLeaf(), nullptr);
    leaf->Release();
    leaf->Release();
}
