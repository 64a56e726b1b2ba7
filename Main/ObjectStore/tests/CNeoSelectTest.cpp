// Selects: relation masks, AND/OR/reverse combinations, class selects, the reordering of AND terms
// for an index, and the stored select records.
#include "Main/ObjectStore/CNeoSelect.h"

#include "Main/ObjectStore/CNeoClassSelect.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIDList.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoObjectSelect.h"
#include "Main/ObjectStore/CNeoReverseSelect.h"
#include "Main/ObjectStore/NeoPreparedKey.h"
#include "NeoTestDatabase.h"
#include "NeoTreeTestSupport.h"

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace neotest;

namespace {

constexpr NeoTag kTagA = NeoFourCC("aaaa");
constexpr NeoTag kTagB = NeoFourCC("bbbb");

// An object with one long property, "size".
class Sized : public CNeoPersist {
public:
    explicit Sized(int32_t size) : fSize(size) {}
    bool GetProperty(NeoTag tag, NeoTag type, void* value) const override
    {
        if (tag == kKeyTag && type == NeoFourCC("long")) {
            std::memcpy(value, &fSize, sizeof fSize);
            return true;
        }
        return CNeoPersist::GetProperty(tag, type, value);
    }
    int32_t fSize;
};

// Three classes in a line: 91 derives from 90, 92 from 91.
class Grandchild : public CNeoPersist {
public:
    NeoClassID GetClassID() const override { return 92; }
};

void RegisterLine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    new CNeoMetaClass(90, 1, "Parent", nullptr, nullptr, kNeoNullTag);
    new CNeoMetaClass(91, 90, "Child", nullptr, nullptr, kNeoNullTag);
    new CNeoMetaClass(92, 91, "Grandchild", nullptr, nullptr, kNeoNullTag);
}

int16_t CompareObject(CNeoSelect& select, CNeoPersist* object, int16_t& relation)
{
    return select.Compare(object, -1, relation);
}

} // namespace

TEST(CNeoSelect, ResolveTurnsRelationsIntoMatchesUnderAMask)
{
    struct Case {
        int32_t mask;
        int16_t below, equal, above;
    };
    for (Case c : {Case{2, 1, 2, 4}, Case{6, 1, 2, 2}, Case{1, 2, 4, 4}, Case{5, 2, 4, 2}}) {
        EXPECT_EQ(NeoResolve(kNeoBelow, c.mask), c.below) << "mask " << c.mask;
        EXPECT_EQ(NeoResolve(kNeoEqual, c.mask), c.equal) << "mask " << c.mask;
        EXPECT_EQ(NeoResolve(kNeoAbove, c.mask), c.above) << "mask " << c.mask;
    }
}

TEST(CNeoSelect, LongAndUnsignedSelectsCompareInTheirOwnOrder)
{
    NeoKeyTagScope keyTag(kKeyTag);
    auto* leaf = new CNeoULongIndex;
    NeoULongEntry big{3, 0xFFFFFFFFu};
    leaf->InsertEntry(0, &big, false);
    int16_t relation = 0;
    CNeoULongSelect unsignedSelect(kKeyTag, 5);
    EXPECT_EQ(unsignedSelect.Compare(leaf, 0, relation), kNeoAbove) << "0xFFFFFFFF is the largest";
    auto* signedLeaf = new CNeoLongIndex;
    NeoLongEntry minusOne{3, -1};
    signedLeaf->InsertEntry(0, &minusOne, false);
    CNeoLongSelect signedSelect(kKeyTag, 5);
    EXPECT_EQ(signedSelect.Compare(signedLeaf, 0, relation), kNeoBelow);
    CNeoIDSelect any(0);
    EXPECT_TRUE(any.MatchesAny());
    EXPECT_EQ(any.Compare(signedLeaf, 0, relation), kNeoEqual);
    leaf->Release();
    signedLeaf->Release();
}

// Searches ask a select about an ID or value index's entry from the entry's values alone; wherever
// a select answers so, it must answer as its compare of the entry in its leaf: every select kind,
// mask and term order a search makes, over signed, unsigned and ID-only entries.
TEST(CNeoSelect, AnEntrysValuesCompareAsTheEntryInItsLeaf)
{
    NeoKeyTagScope keyTag(kKeyTag);
    auto* longs = new CNeoLongIndex;
    const NeoLongEntry longEntries[] = {{3, -1}, {5, 10}, {7, 10}, {9, 40}};
    for (int16_t i = 0; i < 4; ++i)
        longs->InsertEntry(i, &longEntries[i], false);
    auto* ulongs = new CNeoULongIndex;
    const NeoULongEntry ulongEntries[] = {{3, 10}, {5, 0xFFFFFFFFu}};
    for (int16_t i = 0; i < 2; ++i)
        ulongs->InsertEntry(i, &ulongEntries[i], false);
    auto* ids = new CNeoIDList;
    const NeoIDEntry idEntries[] = {{-4}, {5}, {8}};
    for (int16_t i = 0; i < 3; ++i)
        ids->InsertEntry(i, &idEntries[i], false);

    struct Case {
        const char* name;
        std::function<CNeoSelect*()> make;
        bool answersLongs;  // whether the values suffice for the signed index
    };
    const auto masked = [](CNeoSelect* select, int32_t mask) {
        select->SetMask(mask);
        return select;
    };
    const auto concat = [](int16_t prefix) {
        auto* select = new CNeoLongConcatSelect(kKeyTag, 10, 5);
        select->SetPrefixCount(prefix);
        return static_cast<CNeoSelect*>(select);
    };
    const Case cases[] = {
        {"key", [] { return new CNeoLongSelect(kKeyTag, 10); }, true},
        {"key, equal or above", [&] { return masked(new CNeoLongSelect(kKeyTag, 10), kNeoEqual | kNeoAbove); }, true},
        {"key, below only", [&] { return masked(new CNeoLongSelect(kKeyTag, 10), kNeoBelow); }, true},
        {"key, any", [] { auto* s = new CNeoLongSelect(kKeyTag, 10); s->SetMatchAny(true); return s; }, true},
        {"unsigned key", [] { return new CNeoULongSelect(kKeyTag, 10); }, false},
        {"another tag", [] { return new CNeoLongSelect(kTagA, 10); }, true},
        {"ID", [] { return new CNeoIDSelect(5); }, true},
        {"any ID", [] { return new CNeoIDSelect(0); }, true},
        {"key and ID", [&] { return concat(2); }, true},
        {"key and ID, ordered by the key", [&] { return concat(1); }, true},
        {"key and ID, below only", [&] { return masked(concat(2), kNeoBelow); }, true},
        {"unsigned key and ID", [] { return new CNeoULongConcatSelect(kKeyTag, 10, 5); }, false},
        {"key and a filter", [] {
             auto* select = new CNeoAndSelect(new CNeoLongSelect(kKeyTag, 10));
             select->AddTerm(new CNeoIDSelect(7));
             return select;
         }, true},
        {"either", [] {
             auto* select = new CNeoOrSelect(new CNeoLongSelect(kKeyTag, 10));
             select->AddTerm(new CNeoIDSelect(7));
             return select;
         }, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CNeoSelect> select(c.make());
        for (CNeoCollection* leaf : {static_cast<CNeoCollection*>(longs), static_cast<CNeoCollection*>(ulongs),
                                     static_cast<CNeoCollection*>(ids)}) {
            for (int16_t i = 0; i < leaf->GetCount(); ++i) {
                SCOPED_TRACE(std::string(c.name) + ", leaf of class " + std::to_string(leaf->GetClassID()) +
                             ", entry " + std::to_string(i));
                NeoEntryValues values;
                ASSERT_TRUE(leaf->GetEntryValues(i, values));
                int16_t fastRelation = 7, fastMatch = -1;
                const bool answered = select->CompareValues(values, fastRelation, fastMatch);
                if (leaf == longs) {
                    EXPECT_EQ(answered, c.answersLongs);
                }
                if (!answered)
                    continue;
                int16_t relation = 7;
                const int16_t match = select->Compare(leaf, i, relation);
                EXPECT_EQ(fastRelation, relation);
                EXPECT_EQ(fastMatch, match);
            }
        }
    }
    longs->Release();
    ulongs->Release();
    ids->Release();
}

// A search's key prepared as one integer compare (NeoOrderedKey) must order every entry as the
// select's own compare does, at the ends of each type's range and across the sign, and is made
// only for the keys whose relation and match are one compare.
TEST(CNeoSelect, AKeyComparedAsAnIntegerOrdersEntriesAsTheSelect)
{
    NeoKeyTagScope keyTag(kKeyTag);
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    const int32_t values[] = {kMin, kMin + 1, -2, -1, 0, 1, 2, kMax - 1, kMax};
    const NeoID ids[] = {kMin, -7, -1, 1, 2, 7, kMax};
    // Leaves in their entries' order, as an index keeps them.
    auto* longs = new CNeoLongIndex;
    auto* ulongs = new CNeoULongIndex;
    auto* idLeaf = new CNeoIDList;
    std::vector<NeoLongEntry> longEntries;
    std::vector<NeoULongEntry> ulongEntries;
    for (const int32_t value : values) {
        for (const NeoID id : {NeoID(-1), NeoID(1), NeoID(7)})
            longEntries.push_back({id, value});
    }
    for (const uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        for (const NeoID id : {kMin, NeoID(1), kMax})
            ulongEntries.push_back({id, value});
    }
    for (size_t i = 0; i < longEntries.size(); ++i)
        longs->InsertEntry(static_cast<int16_t>(i), &longEntries[i], false);
    for (size_t i = 0; i < ulongEntries.size(); ++i)
        ulongs->InsertEntry(static_cast<int16_t>(i), &ulongEntries[i], false);
    for (size_t i = 0; i < std::size(ids); ++i) {
        const NeoIDEntry entry{ids[i]};
        idLeaf->InsertEntry(static_cast<int16_t>(i), &entry, false);
    }
    const auto bitsOf = [](CNeoCollection* leaf, int16_t index) {
        uint64_t bits = 0;
        if (leaf->GetClassID() == kNeoIDListClassID)
            return uint64_t(static_cast<uint32_t>(static_cast<const NeoIDEntry*>(leaf->GetEntry(index))->id));
        std::memcpy(&bits, leaf->GetEntry(index), sizeof bits);
        return bits;
    };

    struct Case {
        std::string name;
        std::function<CNeoSelect*()> make;
        CNeoCollection* leaf;
        NeoClassID preparedFor;  // the leaf class the key is prepared for
        bool ordered;            // whether it compares as an integer
    };
    const auto withMask = [](CNeoSelect* select, int32_t mask) {
        select->SetMask(mask);
        return select;
    };
    std::vector<Case> cases;
    for (const int32_t value : values) {
        const std::string at = " " + std::to_string(value);
        cases.push_back({"key" + at, [=] { return new CNeoLongSelect(kKeyTag, value); }, longs,
                         kNeoLongIndexClassID, true});
        cases.push_back({"unsigned key" + at, [=] { return new CNeoULongSelect(kKeyTag, uint32_t(value)); },
                         ulongs, kNeoULongIndexClassID, true});
        cases.push_back({"ID" + at, [=] { return new CNeoIDSelect(value); }, idLeaf, kNeoIDIndexClassID, value != 0});
        for (const NeoID id : {kMin, NeoID(-1), NeoID(1), NeoID(7), kMax}) {
            const std::string and_ = at + " and ID " + std::to_string(id);
            cases.push_back({"key" + and_, [=] { return new CNeoLongConcatSelect(kKeyTag, value, id); }, longs,
                             kNeoLongIndexClassID, true});
            cases.push_back({"unsigned key" + and_,
                             [=] { return new CNeoULongConcatSelect(kKeyTag, uint32_t(value), id); }, ulongs,
                             kNeoULongIndexClassID, true});
        }
        cases.push_back({"key" + at + " and any ID", [=] { return new CNeoLongConcatSelect(kKeyTag, value, 0); },
                         longs, kNeoLongIndexClassID, true});
        cases.push_back({"key" + at + " and ID, ordered by the key",
                         [=] {
                             auto* select = new CNeoLongConcatSelect(kKeyTag, value, 7);
                             select->SetPrefixCount(1);
                             return static_cast<CNeoSelect*>(select);
                         },
                         longs, kNeoLongIndexClassID, false});
        cases.push_back({"key" + at + ", equal or above",
                         [=] { return withMask(new CNeoLongSelect(kKeyTag, value), kNeoEqual | kNeoAbove); }, longs,
                         kNeoLongIndexClassID, false});
    }
    cases.push_back({"any key",
                     [] {
                         auto* select = new CNeoLongSelect(kKeyTag, 3);
                         select->SetMatchAny(true);
                         return select;
                     },
                     longs, kNeoLongIndexClassID, false});
    cases.push_back({"key of another tag", [] { return new CNeoLongSelect(kTagA, 3); }, longs, kNeoLongIndexClassID,
                     false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CNeoSelect> select(c.make());
        const NeoPreparedKey prepared = NeoPrepareKey(select.get(), c.preparedFor);
        const NeoOrderedKey ordered = NeoOrderKey(prepared);
        ASSERT_EQ(ordered.valid, c.ordered);
        if (!ordered.valid)
            continue;
        for (int16_t i = 0; i < c.leaf->GetCount(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            int16_t relation = 7;
            const int16_t match = select->Compare(c.leaf, i, relation);
            EXPECT_EQ(ordered.RelationOf(bitsOf(c.leaf, i)), relation);
            EXPECT_EQ(relation, match);
        }
    }
    longs->Release();
    ulongs->Release();
    idLeaf->Release();
}

TEST(CNeoSelect, CombinationsReportTheirTermsRelations)
{
    auto* object = new Sized(10);
    int16_t relation = -1;
    CNeoOrSelect emptyOr;
    EXPECT_EQ(CompareObject(emptyOr, object, relation), 0);
    CNeoAndSelect emptyAnd;
    relation = 7;
    EXPECT_EQ(CompareObject(emptyAnd, object, relation), kNeoEqual);
    EXPECT_EQ(relation, 7) << "an empty AND leaves the relation alone";

    // Equal on the index's term, failing the filter term.
    CNeoAndSelect both(new CNeoLongSelect(kKeyTag, 10));
    both.AddTerm(new CNeoLongSelect(kKeyTag, 11));
    EXPECT_NE(CompareObject(both, object, relation), kNeoEqual);
    EXPECT_EQ(relation, kNeoEqual);

    CNeoOrSelect either(new CNeoLongSelect(kKeyTag, 3));
    either.AddTerm(new CNeoLongSelect(kKeyTag, 10));
    EXPECT_EQ(CompareObject(either, object, relation), kNeoEqual);
    EXPECT_EQ(relation, kNeoAbove) << "the first term's match";

    CNeoReverseSelect reversed(new CNeoLongSelect(kKeyTag, 20));
    EXPECT_EQ(CompareObject(reversed, object, relation), kNeoAbove);
    EXPECT_EQ(relation, kNeoAbove) << "below the key becomes above";
    reversed.SetInner(new CNeoLongSelect(kKeyTag, 10));
    EXPECT_EQ(CompareObject(reversed, object, relation), kNeoEqual);
    object->Release();
}

TEST(CNeoSelect, ObjectAndClassSelects)
{
    RegisterLine();
    auto* grandchild = new Grandchild;
    auto* other = new Sized(1);
    int16_t relation = 0;
    CNeoObjectSelect same(grandchild);
    EXPECT_EQ(CompareObject(same, grandchild, relation), kNeoEqual);
    EXPECT_NE(CompareObject(same, other, relation), kNeoEqual);
    CNeoClassSelect withSubclasses(90, true);
    EXPECT_EQ(CompareObject(withSubclasses, grandchild, relation), kNeoEqual);
    CNeoClassSelect alone(90, false);
    EXPECT_EQ(CompareObject(alone, grandchild, relation), 0);
    EXPECT_EQ(CompareObject(withSubclasses, other, relation), 0);
    grandchild->Release();
    other->Release();
}

TEST(CNeoSelect, LeadingTermsAreReorderedForAnIndexWhenAllowed)
{
    const NeoTag tags[] = {kTagB, kTagA, kNeoNullTag};
    CNeoAndSelect reorderable(new CNeoLongSelect(kTagA, 1));
    reorderable.AddTerm(new CNeoLongSelect(kTagB, 2));
    EXPECT_EQ(MatchLeadingTerms(&reorderable, tags), 2);
    EXPECT_EQ(reorderable.GetTerm(0)->GetType(), kTagB);
    EXPECT_EQ(reorderable.GetPrefixCount(), 2);

    CNeoAndSelect fixed(new CNeoLongSelect(kTagA, 1));
    fixed.AddTerm(new CNeoLongSelect(kTagB, 2));
    fixed.SetReorder(false);
    EXPECT_EQ(MatchLeadingTerms(&fixed, tags), 0);
    EXPECT_EQ(fixed.GetTerm(0)->GetType(), kTagA);

    CNeoLongSelect notAnAnd(kTagA, 1);
    EXPECT_EQ(MatchLeadingTerms(&notAnAnd, tags), 0);
}

TEST(CNeoSelect, AFifthTermIsRefused)
{
    CNeoAndSelect select;
    for (int i = 0; i < 4; ++i)
        select.AddTerm(new CNeoLongSelect(kTagA, i));
    auto* fifth = new CNeoLongSelect(kTagA, 4);
    EXPECT_THROW(select.AddTerm(fifth), CException);
    delete fifth;
    EXPECT_EQ(select.GetTermCount(), 4);
}

TEST(CNeoSelect, StoredRecords)
{
    struct Case {
        const char* name;
        std::function<CNeoSelect*()> make;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {"empty OR", [] { return new CNeoOrSelect; }, "4F52202000000002" "4F522020" "0000" "FF"},
        {"long", [] { return new CNeoLongSelect(kKeyTag, -2); },
         "6C6F6E6700000002" "73697A65" "0000" "00" "FFFFFFFE"},
        {"long matching anything has no value",
         [] {
             auto* select = new CNeoLongSelect(kKeyTag, 9);
             select->SetMask(kNeoAnyRelation);
             return select;
         },
         "6C6F6E6700000007" "73697A65" "0000" "FF"},
        {"unsigned", [] { return new CNeoULongSelect(kKeyTag, 0xFFFFFFFEu); },
         "756C6E6700000002" "73697A65" "0000" "00" "FFFFFFFE"},
        {"AND of ID and long", [] {
             auto* select = new CNeoAndSelect(new CNeoIDSelect(7));
             select->AddTerm(new CNeoLongSelect(kKeyTag, 1));
             return select;
         },
         "414E442000000002" "414E4420" "0002"
         "4944202000000002" "49442020" "0000" "00" "00000007"
         "6C6F6E6700000002" "73697A65" "0000" "00" "00000001" "FF"},
        {"reverse", [] { return new CNeoReverseSelect(new CNeoIDSelect(3)); },
         "7276727300000002" "72767273" "0001" "4944202000000002" "49442020" "0000" "00" "00000003"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CNeoSelect> select(c.make());
        ListStream stream;
        select->WriteSelect(stream, kNeoNullTag);
        EXPECT_EQ(Hex(stream.fBytes), c.hex) << c.name;
        // The stored size is what a record may take: a select matching anything leaves its value out,
        // and a reverse select reserves one byte more than it writes.
        if (select->GetMask() != kNeoAnyRelation && !select->IsReversed()) {
            EXPECT_EQ(select->GetStoredSize(nullptr), stream.fBytes.size()) << c.name;
        }
        stream.StartReading();
        std::unique_ptr<CNeoSelect> read(CNeoSelect::ReadRecord(stream, kNeoNullTag));
        ListStream again;
        read->WriteSelect(again, kNeoNullTag);
        EXPECT_EQ(Hex(again.fBytes), c.hex) << c.name << " read back";
        EXPECT_EQ(stream.GetMark(), stream.fBytes.size()) << c.name;
    }
}

TEST(CNeoSelect, DamagedRecordsAreRefused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"unknown kind", {'z', 'z', 'z', 'z', 0, 0, 0, 2, 'z', 'z', 'z', 'z', 0, 0}},
        {"five terms", {'A', 'N', 'D', ' ', 0, 0, 0, 2, 'A', 'N', 'D', ' ', 0, 5}},
        {"truncated", {'l', 'o', 'n', 'g', 0, 0}},
    };
    for (const Case& c : cases) {
        ListStream stream(c.bytes);
        EXPECT_THROW(delete CNeoSelect::ReadRecord(stream, kNeoNullTag), CException) << c.name;
    }
    // Reverse selects nested without end.
    std::vector<uint8_t> nested;
    const std::vector<uint8_t> reverseHeader = {'r', 'v', 'r', 's', 0, 0, 0, 2, 'r', 'v', 'r', 's', 0, 1};
    for (int i = 0; i < 40; ++i)
        nested.insert(nested.end(), reverseHeader.begin(), reverseHeader.end());
    ListStream deep(nested);
    EXPECT_THROW(delete CNeoSelect::ReadRecord(deep, kNeoNullTag), CException);
}

TEST(CNeoSelect, CopiesAreIndependent)
{
    CNeoAndSelect original(new CNeoLongSelect(kTagA, 1));
    std::unique_ptr<CNeoSelect> copy(original.Copy());
    auto* copied = dynamic_cast<CNeoAndSelect*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetTermCount(), 1);
    EXPECT_NE(copied->GetTerm(0), original.GetTerm(0));
    EXPECT_EQ(static_cast<CNeoLongSelect*>(copied->GetTerm(0))->GetValue(), 1);
}

// The key a value index makes for each filing takes one slot of memory of its own while that is
// free, and the heap otherwise: keys made while others live, let go of in any order, each keep
// their own values, and their copies too.
TEST(CNeoSelect, KeysMadeTogetherKeepTheirOwnValues)
{
    struct Order {
        const char* name;
        std::vector<int> letGo;  // the keys' indexes, in the order they are destroyed
    };
    for (const Order& order : {Order{"last made first", {2, 1, 0}}, Order{"first made first", {0, 1, 2}},
                               Order{"middle first", {1, 0, 2}}}) {
        SCOPED_TRACE(order.name);
        std::vector<std::unique_ptr<CNeoSelect>> keys;
        for (int i = 0; i < 3; ++i)
            keys.emplace_back(new CNeoLongConcatSelect(kTagA, 100 + i, 10 + i));
        keys.emplace_back(keys[0]->Copy());
        for (int round = 0; round < 2; ++round) {
            for (size_t i = 0; i < keys.size(); ++i) {
                if (!keys[i])
                    continue;
                auto* key = static_cast<CNeoLongConcatSelect*>(keys[i].get());
                const int made = i == 3 ? 0 : static_cast<int>(i);
                EXPECT_EQ(key->GetValueTerm().GetValue(), 100 + made) << i;
                EXPECT_EQ(key->GetIDTerm().GetID(), 10 + made) << i;
            }
            // One let go of, one made in its place: the slot it may have held serves again.
            const int gone = order.letGo[static_cast<size_t>(round)];
            keys[static_cast<size_t>(gone)].reset();
            keys[static_cast<size_t>(gone)].reset(new CNeoLongConcatSelect(kTagA, 100 + gone, 10 + gone));
        }
        for (const int gone : order.letGo)
            keys[static_cast<size_t>(gone)].reset();
    }
}

// A damaged select must not leave the list it had begun open on the database's stream, which lives
// as long as the database: after a few such reads every later list read on it would fail.
// Read through the file stream itself, whose lists are capped at nine.
TEST(CNeoSelectInFile, DamagedNestedRecordsLeaveTheStreamsListsBalanced)
{
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    NeoTemporaryFolder folder;
    CNeoDatabase database;
    database.SetFilePath(folder.File("selects.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    CNeoFileStream& stream = *database.GetStream();

    // AND(reverse(long), OR(ID, unsigned)): four lists deep.
    auto* orSelect = new CNeoOrSelect(new CNeoIDSelect(7));
    orSelect->AddTerm(new CNeoULongSelect(kKeyTag, 9));
    CNeoAndSelect good(new CNeoReverseSelect(new CNeoLongSelect(kKeyTag, -2)));
    good.AddTerm(orSelect);
    ListStream encoded;
    good.WriteSelect(encoded, kNeoNullTag);
    const std::string goodHex = Hex(encoded.fBytes);

    const auto patched = [&](const std::string& from, const std::string& to) {
        std::vector<uint8_t> bytes = encoded.fBytes;
        const size_t at = goodHex.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        for (size_t i = 0; i < to.size() / 2; ++i)
            bytes[at / 2 + i] = static_cast<uint8_t>(std::stoi(to.substr(2 * i, 2), nullptr, 16));
        return bytes;
    };
    std::vector<uint8_t> tooDeep;
    for (int i = 0; i < 12; ++i)
        for (uint8_t b : std::vector<uint8_t>{'r', 'v', 'r', 's', 0, 0, 0, 2, 'r', 'v', 'r', 's', 0, 1})
            tooDeep.push_back(b);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> damaged = {
        {"unknown kind three lists down", patched("6C6F6E6700000002", "7A7A7A7A")},
        {"five terms in the inner OR", patched("4F5220200002", "4F5220200005")},
        {"reverse selects nested past the limit", tooDeep},
        {"cut short inside the inner OR", std::vector<uint8_t>(encoded.fBytes.begin(), encoded.fBytes.end() - 6)},
    };

    // The good record first, the damaged ones after it; the short one last, so the file ends in it.
    const NeoMark goodAt = 300;
    std::vector<NeoMark> damagedAt;
    stream.SetMark(goodAt);
    stream.WriteChunk(encoded.fBytes.data(), encoded.fBytes.size());
    for (const Case& c : damaged) {
        damagedAt.push_back(stream.GetMark());
        stream.WriteChunk(c.bytes.data(), c.bytes.size());
    }

    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < damaged.size(); ++i) {
            stream.SetMark(damagedAt[i]);
            EXPECT_THROW(delete CNeoSelect::ReadRecord(stream, kNeoNullTag), CException) << damaged[i].name;
            EXPECT_EQ(stream.GetListCount(), 0) << damaged[i].name << ": no list is left open";
        }
        stream.SetMark(goodAt);
        std::unique_ptr<CNeoSelect> read;
        ASSERT_NO_THROW(read.reset(CNeoSelect::ReadRecord(stream, kNeoNullTag))) << "round " << round;
        ListStream again;
        read->WriteSelect(again, kNeoNullTag);
        EXPECT_EQ(Hex(again.fBytes), goodHex) << "round " << round;
    }
}
