// Model-based test of the indexes: long random sequences of additions, removals, changes,
// commits, reverts and reopenings of a database file, checked against a plain in-memory model:
// object counts, lookups by ID and by value with and without subclasses, index iterator walks,
// and the order of whole index walks with signed and unsigned keys, one of them shared by three
// classes. A fixed seed per case keeps every failure reproducible.
#include <map>
#include <random>

#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIndexIterator.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

// What the model knows of an object. The map below keeps these by ID in ascending order, so ID
// lists taken from it need no sorting.
struct IndexValues {
    int32_t size;
    uint32_t rank;
    NeoClassID classID;
};
using IndexModel = std::map<NeoID, IndexValues>;

// Declared ahead of the tests so that GoogleTest prints a case by its name; without it the
// parameter would be shown as raw bytes.
struct ModelCase;
void PrintTo(const ModelCase& c, std::ostream* out);

struct ModelCase {
    const char* name;
    uint32_t seed;
    int steps;
    int32_t sizeRange;  // sizes from -sizeRange to sizeRange: small ranges give long runs of equal keys
    int addWeight;      // out of 100; the rest are removals and changes
    bool wideRanks;     // ranks anywhere in 0..0xFFFFFFFF, else small
};

class IndexModelTest : public testing::TestWithParam<ModelCase> {
protected:
    void SetUp() override
    {
        NeoCompleteClassRegistry();
        // The argument differs from the other fixtures' plain call, and the registry outlives this
        // test, so TearDown registers the classes again without it once the database is closed.
        RegisterTestClasses(true);
        fPath = fFolder.File("model.rwp");
        fDatabase.SetFilePath(fPath);
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
        // A file that was never committed holds no database to revert to or reopen.
        ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
        // Seeded last, after every step of setting up, so the sequence depends on the case alone.
        fRandom.seed(GetParam().seed);
    }
    void TearDown() override
    {
        fDatabase.Close(0);
        RegisterTestClasses();
    }

    IndexValues RandomValues()
    {
        const ModelCase& c = GetParam();
        // The generator gives the same numbers everywhere, but how a distribution uses them is up
        // to the standard library, so a seed repeats its sequence just with the same library.
        std::uniform_int_distribution<int32_t> size(-c.sizeRange, c.sizeRange);
        std::uniform_int_distribution<uint32_t> wide(0, 0xFFFFFFFFu);
        std::uniform_int_distribution<uint32_t> small(0, 20);
        uint32_t rank = c.wideRanks ? wide(fRandom) : small(fRandom);
        // One wide rank in eight is 0xFFFFFFFD, 0xFFFFFFFE or 0xFFFFFFFF. Compared as signed
        // numbers these would be -3 to -1 and sort before 0, so an index that mixed up the two
        // orders would be caught.
        if (c.wideRanks && fRandom() % 8 == 0)
            rank = 0xFFFFFFFFu - fRandom() % 3; // the top of the unsigned order
        // Most objects are items; the rest are of the two subclasses, which share the size index.
        const uint32_t pick = fRandom() % 10;
        const NeoClassID classID = pick < 6 ? kItemClass : pick < 8 ? kSubItemClass : kOtherSubItemClass;
        // The size is drawn here, after rank and class. Changing the order or number of draws
        // gives each seed another sequence.
        return {size(fRandom), rank, classID};
    }

    // Returns a new object whose reference belongs to the caller; Add adopts it at once.
    static TestItem* Make(const IndexValues& values)
    {
        if (values.classID == kSubItemClass)
            return new TestSubItem(values.size, values.rank);
        if (values.classID == kOtherSubItemClass)
            return new TestOtherSubItem(values.size, values.rank);
        return new TestItem(values.size, values.rank);
    }

    // The model must not be empty: the remainder by a size of 0 is undefined. The test adds an
    // object when the model is empty, and Check tests for that before it calls this.
    NeoID AnyID()
    {
        auto it = fCurrent.begin();
        std::advance(it, static_cast<long>(fRandom() % fCurrent.size()));
        return it->first;
    }

    // Searches the item class with its subclasses, so an object of any of the three classes is
    // found by ID. The result tests false when there is none.
    NeoRef Load(NeoID id)
    {
        CNeoIDSelect select(id);
        return NeoRef::Adopt(fDatabase.FindObject(kItemClass, &select, true, 0, 0, -1));
    }

    void Add()
    {
        IndexValues values = RandomValues();
        NeoRef item = NeoRef::Adopt(Make(values));
        fDatabase.AddObject(item.Get(), false, nullptr);
        // The ID is read from the item after AddObject, which assigns it, so this line cannot move
        // up.
        fCurrent[item->fID] = values;
    }

    void Remove()
    {
        const NeoID id = AnyID();
        NeoRef item = Load(id);
        // A failed ASSERT returns from this method alone, leaving the model as it was. The test's
        // loop has to ask for failures after each step.
        ASSERT_TRUE(item) << "object " << id << " is not found";
        fDatabase.RemoveObject(item.Get(), false);
        fCurrent.erase(id);
    }

    void Change()
    {
        // A changed key means the object is filed again: out of its indexes, changed, back in.
        const NeoID id = AnyID();
        NeoRef item = Load(id);
        ASSERT_TRUE(item) << "object " << id << " is not found";
        // The object has to leave its indexes while it still has the old size and rank, as these
        // are the keys it is filed under. The reference in item keeps it alive until it is added
        // again.
        fDatabase.RemoveObject(item.Get(), false);
        IndexValues values = RandomValues();
        // An object cannot change its class, so the class just drawn is replaced by the real one;
        // otherwise the model would count it under the wrong class.
        values.classID = item->GetClassID();
        auto* typed = static_cast<TestItem*>(item.Get());
        typed->fSize = values.size;
        typed->fRank = values.rank;
        fDatabase.AddObject(item.Get(), false, nullptr);
        // Filed under the old ID: the object is expected to keep it when added again, and the next
        // Load of that ID would fail if it did not.
        fCurrent[id] = values;
    }

    // The (key, id) pairs of one value index in walking order.
    template <class Value>
    std::vector<Pair<Value>> WalkIndex(int16_t key)
    {
        // Reads the index without going through a select, so the order checked is the stored one.
        // The key is a position in the class entry's list of keys: Check uses 1 for size and 2 for
        // rank.
        NeoDatabaseScope scope(&fDatabase);
        int16_t i = 0;
        CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
        std::vector<Pair<Value>> pairs;
        if (!node)
            return pairs;
        const CNeoClass::KeyRecord record = node->EntryAt(i).keys[key];
        // Node class, key tag and object class describe which index is meant. They stay in force
        // from fetching the root to the end of the walk.
        NeoNodeClassScope nodeClass(record.indexClassID);
        NeoKeyTagScope keyTag(record.keyTag);
        NeoObjectClassScope objectClass(kItemClass);
        CNeoCollection* root = CNeoClass::GetKeyRoot(node, i, key, false);
        // Without a root there is nothing to walk, and the empty list agrees with a model that has
        // no such objects.
        if (!root)
            return pairs;
        CNeoIterator iterator(&fDatabase, root, nullptr, true, -1, true);
        for (void* entry = iterator.CurrentEntry(); entry; entry = iterator.NextMatch()) {
            // Nothing checks this cast: Value must be the type the index stores, int32_t for size
            // and uint32_t for rank.
            auto* value = static_cast<TNeoValueEntry<Value>*>(entry);
            pairs.push_back({value->key, value->id});
        }
        return pairs;
    }

    std::vector<NeoID> Found(NeoClassID classID, CNeoSelect* select, bool withSubclasses)
    {
        return FoundIDs(fDatabase, classID, select, withSubclasses);
    }

    // Just the item class has subclasses here, and every object in the model is an item or of one
    // of its subclasses, so with subclasses the class test falls away for it. The IDs come out
    // ascending, the order in which Found's result is compared.
    std::vector<NeoID> Expected(NeoClassID classID, bool withSubclasses, int32_t size)
    {
        std::vector<NeoID> ids;
        for (const auto& [id, values] : fCurrent)
            if (values.size == size && (values.classID == classID || (withSubclasses && classID == kItemClass)))
                ids.push_back(id);
        return ids;
    }

    void Check(const std::string& where)
    {
        SCOPED_TRACE(where);
        int32_t items = 0;
        for (const auto& [id, values] : fCurrent)
            items += values.classID == kItemClass ? 1 : 0;
        EXPECT_EQ(fDatabase.CountObjects(kItemClass, false), items);
        EXPECT_EQ(fDatabase.CountObjects(kItemClass, true), static_cast<int32_t>(fCurrent.size()));
        std::vector<Pair<int32_t>> sizes;
        std::vector<Pair<uint32_t>> ranks;
        // Sizes are gathered from all three classes, as they share that index, but ranks from
        // plain items alone, because the walked rank index is the item's own.
        for (const auto& [id, values] : fCurrent) {
            sizes.push_back({values.size, id});
            if (values.classID == kItemClass)
                ranks.push_back({values.rank, id});
        }
        // The walks are compared place by place, so this order has to match the index's even among
        // equal keys. With sizes from -3 to 3 long runs of equal keys are common.
        std::sort(sizes.begin(), sizes.end());
        std::sort(ranks.begin(), ranks.end());
        EXPECT_EQ(WalkIndex<int32_t>(1), sizes) << "size index order (shared by the three classes)";
        EXPECT_EQ(WalkIndex<uint32_t>(2), ranks) << "rank index order (the item's own)";
        // The index iterator sees every object once, class after class.
        {
            CNeoIndexIterator iterator(&fDatabase, kItemClass, nullptr, true, true);
            std::vector<NeoID> walked;
            for (CNeoPersist* object = iterator.CurrentObject(); object; object = iterator.Next())
                walked.push_back(object->fID);
            // The iterator goes class by class and the model by ID, so the walk is sorted before
            // comparing. An object seen twice still shows, as sorting keeps duplicates.
            std::sort(walked.begin(), walked.end());
            std::vector<NeoID> all;
            for (const auto& entry : fCurrent)
                all.push_back(entry.first);
            EXPECT_EQ(walked, all) << "index iterator over the class and its subclasses";
        }
        // A few lookups by ID and by value, with and without subclasses.
        for (int n = 0; n < 3 && !fCurrent.empty(); ++n) {
            // The picks come from the same generator as the steps, so adding or dropping a check
            // changes the rest of a case's sequence.
            const NeoID id = AnyID();
            NeoRef item = Load(id);
            ASSERT_TRUE(item) << "object " << id;
            EXPECT_EQ(item->GetClassID(), fCurrent[id].classID);
            EXPECT_EQ(static_cast<TestItem*>(item.Get())->fSize, fCurrent[id].size);
            const int32_t size = fCurrent[id].size;
            CNeoLongSelect select(kSizeTag, size);
            EXPECT_EQ(Found(kItemClass, &select, false), Expected(kItemClass, false, size)) << "size " << size;
            EXPECT_EQ(Found(kItemClass, &select, true), Expected(kItemClass, true, size)) << "size " << size;
            // A subclass asked for by a size found in the shared index must give its own objects
            // and no others; an empty list is a proper answer when the picked size occurs just in
            // the other classes.
            EXPECT_EQ(Found(kSubItemClass, &select, false), Expected(kSubItemClass, false, size)) << "size " << size;
        }
        // Ranges by value: a search steps through the inner nodes by their children's ends whatever
        // the mask, and must land on the same entries as the plain order of the values.
        if (!fCurrent.empty()) {
            // The limit is taken from an existing object, so at least one entry lies exactly on it
            // and the masks with and without kNeoEqual must differ. For sizes 1, 2, 3 and limit 2,
            // below gives 1, below or equal gives 1 and 2, above gives 3.
            const NeoID id = AnyID();
            const int32_t size = fCurrent[id].size;
            const uint32_t rank = fCurrent[id].rank;
            for (const int32_t mask : {int32_t(kNeoBelow), int32_t(kNeoBelow | kNeoEqual), int32_t(kNeoAbove),
                                       int32_t(kNeoAbove | kNeoEqual)}) {
                // Works on the types it is given, so sizes are compared as signed and ranks as
                // unsigned numbers, like the two indexes.
                const auto wanted = [mask](auto value, auto key) {
                    return ((mask & kNeoBelow) != 0 && value < key) || ((mask & kNeoEqual) != 0 && value == key) ||
                           ((mask & kNeoAbove) != 0 && value > key);
                };
                std::vector<NeoID> bySize, byRank;
                for (const auto& [each, values] : fCurrent) {
                    if (wanted(values.size, size))
                        bySize.push_back(each);
                    if (values.classID == kItemClass && wanted(values.rank, rank))
                        byRank.push_back(each);
                }
                CNeoLongSelect sizeSelect(kSizeTag, size);
                sizeSelect.SetMask(mask);
                EXPECT_EQ(Found(kItemClass, &sizeSelect, true), bySize) << "sizes against " << size << ", mask " << mask;
                CNeoULongSelect rankSelect(kRankTag, rank);
                rankSelect.SetMask(mask);
                EXPECT_EQ(Found(kItemClass, &rankSelect, false), byRank) << "ranks against " << rank << ", mask " << mask;
            }
        }
        NeoRef missing = Load(fDatabase.NextID(0) + 1000);
        EXPECT_FALSE(missing) << "an ID never handed out";
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    TemporaryFolder fFolder;
    std::string fPath;
    CNeoDatabase fDatabase;
    std::mt19937 fRandom;
    // The model now and at the last commit. Both begin empty, which matches the empty database
    // committed in SetUp; revert and reopen put the committed state back.
    IndexModel fCurrent;
    IndexModel fCommitted;
};

TEST_P(IndexModelTest, IndexesAgreeWithTheModel)
{
    const ModelCase& c = GetParam();
    for (int step = 0; step < c.steps; ++step) {
        // One roll picks the step: 0 and 1 commit, 2 reverts, 3 reopens, the next addWeight values
        // add, and the rest remove when even and change when odd. With a weight of 60, rolls 4 to
        // 63 add, and 64 to 99 are split evenly, 18 to remove and 18 to change.
        const int roll = static_cast<int>(fRandom() % 100);
        std::string what;
        if (roll < 2) {
            what = "commit";
            ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
            fCommitted = fCurrent;
        } else if (roll < 3) {
            what = "revert";
            fDatabase.Revert(0, nullptr);
            fCurrent = fCommitted;
        } else if (roll < 4) {
            what = "reopen";
            fDatabase.Close(0);
            ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, false), 0);
            // Closing without a commit gives up the changes since the last one, so the model goes
            // back as well.
            fCurrent = fCommitted;
        } else if (fCurrent.empty() || roll < 4 + c.addWeight) {
            what = "add";
            Add();
        } else if (roll % 2 == 0) {
            what = "remove";
            Remove();
        } else {
            what = "change";
            Change();
        }
        // Stops at the first step that went wrong: a failed helper leaves model and database
        // apart, and further steps would report errors that merely follow from it.
        if (HasFatalFailure() || HasFailure())
            FAIL() << "step " << step << " (" << what << ")";
        // Check goes through every object several times, so additions, removals and changes are
        // checked just on every 25th step, while a commit, revert or reopening is checked each
        // time.
        if (what != "add" && what != "remove" && what != "change")
            Check("after step " + std::to_string(step) + " (" + what + ")");
        else if (step % 25 == 0)
            Check("after step " + std::to_string(step) + " (" + what + ")");
        if (HasFailure())
            FAIL() << "stopped at step " << step;
    }
    // Committed first, so that the reopened file has to hold the full current state. This check
    // reads back what was stored and not what was still in memory.
    ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    fCommitted = fCurrent;
    fDatabase.Close(0);
    ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, false), 0);
    Check("after the last reopening");
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// A size range of 3 allows 7 different sizes, one of 100000 allows 200001, which sets many equal
// keys against few.
INSTANTIATE_TEST_SUITE_P(
    Sequences, IndexModelTest,
    testing::Values(ModelCase{"GrowingWithFewDistinctKeys", 1, 1500, 3, 60, false},
                    ModelCase{"GrowingWithWideKeys", 2, 1500, 100000, 60, true},
                    ModelCase{"ChurnAroundASteadySize", 3, 2000, 40, 45, true},
                    ModelCase{"ShrinkingToEmptyAndBack", 4, 1500, 10, 40, false}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

void PrintTo(const ModelCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace
