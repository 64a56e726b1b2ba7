// The inner nodes' search, by ID and by key, against a plain model of the records: the first, the
// last and a middle entry, keys and IDs that are absent, keys many records share, after splits,
// after merges and read back from the file. Under a small budget most probes of a search are
// answered by the edges an inner node keeps of its children and by the ends the stream keeps of
// leaves out of memory, and the search places a child from those values without probing it.
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoLongIndex.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTestDatabase.h"
#include "NeoTreeTestSupport.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace neotest;

namespace {

struct SearchCase {
    const char* name;
    int32_t keySpread;   // keys are even, from -keySpread to keySpread: a small spread, many shared keys
    int32_t added;       // records added after the first commit (splits)
    int32_t removeEvery; // then every removeEvery-th record removed through its key and ID (merges); 0: none
    bool reopen;         // committed, closed and searched again as read back from the file
    size_t budget;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

constexpr int32_t kFirstCount = 4000;  // some 200 leaves under two levels of inner nodes
constexpr size_t kTightBudget = 256 * 1024;
// Splits and then merges of 10,000 changes not yet committed met the memory-full error under the
// small budget (a lookup by ID whose purges freed nothing), with or without the search's shortcut.
constexpr size_t kLooserBudget = 1024 * 1024;

class CNeoInodeSearchTest : public testing::TestWithParam<SearchCase> {
protected:
    using Model = std::map<NeoID, int32_t>;  // ID -> key

    void SetUp() override
    {
        NeoCompleteClassRegistry();
        RegisterTestClasses(false, true);
        fSavedBudget = NeoGetMemoryBudget();
        NeoSetMemoryBudget(GetParam().budget);
    }
    void TearDown() override { NeoSetMemoryBudget(fSavedBudget); }

    std::unique_ptr<CNeoDatabase> Open(bool create)
    {
        auto database = std::make_unique<CNeoDatabase>();
        database->SetFilePath(fPath);
        if (create) {
            database->GetStream()->CreateFile();
            database->NewDatabaseID();
        }
        EXPECT_EQ(database->Open(CNeoDatabase::kReadWritePermission, create), 0);
        return database;
    }
    void Add(CNeoDatabase& database, int32_t count)
    {
        std::uniform_int_distribution<int32_t> half(-GetParam().keySpread / 2, GetParam().keySpread / 2);
        for (int32_t i = 0; i < count; ++i) {
            NeoRef item = NeoRef::Adopt(new TestItem(2 * half(fRandom), static_cast<uint32_t>(i)));
            database.AddObject(item.Get(), false, nullptr);
            fModel[item->GetID()] = static_cast<TestItem*>(item.Get())->fSize;
        }
    }
    void RemoveEvery(CNeoDatabase& database, int32_t every)
    {
        int32_t seen = 0;
        for (auto entry = fModel.begin(); entry != fModel.end();) {
            if (++seen % every != 0) {
                ++entry;
                continue;
            }
            NeoRef removed = NeoRef::Adopt(database.FindObjectByID(kItemClass, entry->first, false));
            ASSERT_NE(removed.Get(), nullptr) << "ID " << entry->first;
            database.RemoveObject(removed.Get(), false);
            fRemoved.push_back(entry->first);
            entry = fModel.erase(entry);
        }
    }

    // Every search the table names, each against the model; `when` says at which step.
    void ExpectSearchesAgree(CNeoDatabase& database, const std::string& when)
    {
        ASSERT_FALSE(fModel.empty());
        std::map<int32_t, std::set<NeoID>> byKey;
        for (const auto& [id, key] : fModel)
            byKey[key].insert(id);

        // By ID: the first, the last, one in the middle and every other one; the removed ones,
        // one before the first and some past the last are absent.
        const auto findID = [&](NeoID id) { return NeoRef::Adopt(database.FindObjectByID(kItemClass, id, false)); };
        int32_t wrongIDs = 0;
        for (const auto& [id, key] : fModel) {
            NeoRef found = findID(id);
            if (!found || found->GetID() != id || static_cast<TestItem*>(found.Get())->fSize != key)
                ++wrongIDs;
        }
        EXPECT_EQ(wrongIDs, 0) << when << ": records not found by their ID";
        const NeoID firstID = fModel.begin()->first, lastID = fModel.rbegin()->first;
        EXPECT_TRUE(findID(firstID)) << when << ": the first ID";
        EXPECT_TRUE(findID(lastID)) << when << ": the last ID";
        EXPECT_TRUE(findID(std::next(fModel.begin(), static_cast<long>(fModel.size() / 2))->first)) << when;
        int32_t foundRemoved = 0;
        for (NeoID id : fRemoved)
            foundRemoved += findID(id) ? 1 : 0;
        EXPECT_EQ(foundRemoved, 0) << when << ": removed records still found by ID";
        for (NeoID absent : {lastID + 1, lastID + 2, lastID + 1000})
            EXPECT_FALSE(findID(absent)) << when << ": ID " << absent << " past the last";
        if (firstID > 1) {
            EXPECT_FALSE(findID(firstID - 1)) << when << ": the ID before the first";
        }

        // By key: every key finds one of its records, and the odd keys between (absent) none; the
        // first, the last, a middle one and the most shared key find exactly their records.
        const auto findKey = [&](int32_t key) {
            CNeoLongSelect select(kSizeTag, key);
            return NeoRef::Adopt(database.FindObject(kItemClass, &select, false, 0, 0, -1));
        };
        int32_t wrongKeys = 0, foundAbsent = 0;
        for (const auto& [key, ids] : byKey) {
            NeoRef found = findKey(key);
            if (!found || static_cast<TestItem*>(found.Get())->fSize != key || ids.count(found->GetID()) == 0)
                ++wrongKeys;
            foundAbsent += findKey(key + 1) ? 1 : 0;
        }
        EXPECT_EQ(wrongKeys, 0) << when << ": keys not found";
        EXPECT_EQ(foundAbsent, 0) << when << ": absent keys found";
        EXPECT_FALSE(findKey(byKey.begin()->first - 2)) << when << ": a key before the first";
        EXPECT_FALSE(findKey(byKey.rbegin()->first + 2)) << when << ": a key past the last";
        const auto mostShared = std::max_element(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        });
        for (const auto& entry : {*byKey.begin(), *byKey.rbegin(),
                                  *std::next(byKey.begin(), static_cast<long>(byKey.size() / 2)), *mostShared}) {
            CNeoLongSelect select(kSizeTag, entry.first);
            EXPECT_EQ(FoundIDs(database, kItemClass, &select, false),
                      std::vector<NeoID>(entry.second.begin(), entry.second.end()))
                << when << ": the records of key " << entry.first;
        }
        EXPECT_EQ(database.CountObjects(kItemClass, false), static_cast<int32_t>(fModel.size())) << when;
    }

    // Every (key, ID) pair the model holds, and the absent pairs around each, placed in the key
    // index as filing and removal place them: at the pair itself (equal), else before the first
    // pair after it (between, or above before every pair: at that pair, or past the end of the
    // leaf before the one that holds it), or past the last pair of the last leaf (below).
    void ExpectPairsPlaced(const std::string& when)
    {
        std::vector<std::pair<int32_t, NeoID>> pairs;
        for (const auto& [id, key] : fModel)
            pairs.emplace_back(key, id);
        std::sort(pairs.begin(), pairs.end());
        ASSERT_FALSE(pairs.empty());
        int16_t i = 0;
        CNeoClass* node = CNeoClass::FindClassEntry(kItemClass, i, false);
        ASSERT_NE(node, nullptr) << when;
        NeoRef holdNode(node);
        const int16_t k = CNeoClass::FindKeyRecord(node, i, kNeoLongIndexClassID, kSizeTag);
        ASSERT_GE(k, 0) << when;
        NeoObjectClassScope objectClass(kItemClass);
        NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
        NeoKeyTagScope keyTag(kSizeTag);
        CNeoCollection* root = CNeoClass::GetKeyRoot(node, i, k, false);
        ASSERT_NE(root, nullptr) << when;

        std::vector<std::pair<int32_t, NeoID>> probes;
        for (size_t p = 0; p < pairs.size(); ++p) {
            const auto [key, id] = pairs[p];
            probes.emplace_back(key, id);
            if (p % 4 != 0 && p + 1 != pairs.size())
                continue;
            // ID 0 is no ID: a select for it matches any.
            probes.emplace_back(key, id + 1);
            if (id > 1)
                probes.emplace_back(key, id - 1);
            probes.emplace_back(key - 1, INT32_MAX);  // keys are even: between two keys
            probes.emplace_back(key + 1, 1);
        }
        probes.emplace_back(pairs.front().first - 2, 1);  // before every pair
        probes.emplace_back(pairs.back().first + 2, 1);   // past every pair
        // Searches in a random order, so that consecutive ones seldom share a path.
        std::shuffle(probes.begin(), probes.end(), fRandom);
        int32_t wrong = 0;
        std::string firstWrong;
        for (const auto& probe : probes) {
            TNeoConcatSelect<CNeoLongSelect, int32_t> select(kSizeTag, probe.first, probe.second);
            int16_t index = 0, relation = kNeoBetween, match = kNeoBetween;
            CNeoCollection* leaf = root->Locate(&select, index, relation, match);
            const auto next = std::lower_bound(pairs.begin(), pairs.end(), probe);
            const int16_t expected = next == pairs.end()     ? int16_t(kNeoBelow)
                                     : *next == probe        ? int16_t(kNeoEqual)
                                     : next == pairs.begin() ? int16_t(kNeoAbove)
                                                             : int16_t(kNeoBetween);
            bool right = leaf != nullptr && relation == expected && match == expected && index >= 0 &&
                         index <= leaf->GetCount();
            if (right && next == pairs.end()) {
                const auto* last = static_cast<const NeoLongEntry*>(leaf->GetEntry(static_cast<int16_t>(index - 1)));
                right = index == leaf->GetCount() && CNeoCollection::NextLeaf(leaf) == nullptr &&
                        std::make_pair(last->key, last->id) == pairs.back();
            } else if (right) {
                CNeoCollection* holder = index < leaf->GetCount() ? leaf : CNeoCollection::NextLeaf(leaf);
                const auto* entry =
                    holder ? static_cast<const NeoLongEntry*>(holder->GetEntry(holder == leaf ? index : 0)) : nullptr;
                right = entry != nullptr && std::make_pair(entry->key, entry->id) == *next &&
                        (holder == leaf || relation == kNeoBetween);
            }
            if (!right && wrong++ == 0) {
                firstWrong = "key " + std::to_string(probe.first) + " ID " + std::to_string(probe.second) +
                             ": relation " + std::to_string(relation) + ", expected " + std::to_string(expected) +
                             ", index " + std::to_string(index) + " of " +
                             std::to_string(leaf ? leaf->GetCount() : -1);
                if (leaf)
                    for (int16_t e = 0; e < leaf->GetCount(); ++e) {
                        const auto* entry = static_cast<const NeoLongEntry*>(leaf->GetEntry(e));
                        firstWrong += " (" + std::to_string(entry->key) + "," + std::to_string(entry->id) + ")";
                    }
                if (next != pairs.end())
                    firstWrong += " next (" + std::to_string(next->first) + "," + std::to_string(next->second) + ")";
            }
        }
        EXPECT_EQ(wrong, 0) << when << ": pairs misplaced, the first " << firstWrong;
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
    const std::string fPath = fFolder.File("search.rwp");
    size_t fSavedBudget = 0;
    std::mt19937 fRandom{73};
    Model fModel;
    std::vector<NeoID> fRemoved;
};

} // namespace

TEST_P(CNeoInodeSearchTest, SearchesByIDAndByKeyFindWhatTheModelHolds)
{
    const SearchCase& c = GetParam();
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        Add(*database, kFirstCount);
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        ExpectSearchesAgree(*database, "committed");
        if (c.added > 0) {
            Add(*database, c.added);
            ExpectSearchesAgree(*database, "after splits");
        }
        if (c.removeEvery > 0) {
            RemoveEvery(*database, c.removeEvery);
            ExpectSearchesAgree(*database, "after merges");
            // The places the removals left are taken again.
            Add(*database, kFirstCount / 8);
            ExpectSearchesAgree(*database, "added again after merges");
        }
        if (!c.reopen)
            return;
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    auto database = Open(false);
    NeoDatabaseScope scope(database.get());
    ExpectSearchesAgree(*database, "read back from the file");
}

// The search by key and ID that files and removes every record goes down the levels by the kept
// edges of the children alone where it can, and must place every pair where the search level by
// level places it.
TEST_P(CNeoInodeSearchTest, SearchesByKeyAndIDPlaceEveryPairAsTheModelOrdersIt)
{
    const SearchCase& c = GetParam();
    {
        auto database = Open(true);
        NeoDatabaseScope scope(database.get());
        Add(*database, kFirstCount);
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        ExpectPairsPlaced("committed");
        if (c.added > 0) {
            Add(*database, c.added);
            ExpectPairsPlaced("after splits");
        }
        if (c.removeEvery > 0) {
            RemoveEvery(*database, c.removeEvery);
            ExpectPairsPlaced("after merges");
            Add(*database, kFirstCount / 8);
            ExpectPairsPlaced("added again after merges");
        }
        if (!c.reopen)
            return;
        ASSERT_TRUE(database->Commit(false, 1, nullptr));
        (void)database->Close(0);
    }
    auto database = Open(false);
    NeoDatabaseScope scope(database.get());
    ExpectPairsPlaced("read back from the file");
}

INSTANTIATE_TEST_SUITE_P(
    Trees, CNeoInodeSearchTest,
    testing::Values(SearchCase{"FewSharedKeys", 400000, 0, 0, false, kTightBudget},
                    SearchCase{"ManySharedKeys", 60, 0, 0, false, kTightBudget},
                    SearchCase{"AfterSplits", 400000, 6000, 0, false, kTightBudget},
                    SearchCase{"SharedKeysAfterSplits", 60, 6000, 0, false, kTightBudget},
                    SearchCase{"AfterMerges", 400000, 0, 4, false, kTightBudget},
                    SearchCase{"SharedKeysAfterSplitsAndMerges", 60, 6000, 3, false, kLooserBudget},
                    SearchCase{"ReadBackFromTheFile", 400000, 6000, 3, true, kLooserBudget},
                    SearchCase{"ReadBackWholeInMemory", 400000, 6000, 3, true, 64u << 20}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });
