// A transaction's laundry: which objects it holds, the references it keeps on them, and the order
// a commit writes them in, against a plain model through growth, shrinking and removals in any
// order.
#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoPersist.h"
#include "Main/ObjectStore/CNeoTransaction.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Notes the order it is written in.
class Recorded : public CNeoPersist {
public:
    explicit Recorded(std::vector<NeoID>& written) : fWritten(written) {}
    NeoClassID GetClassID() const override { return 2; }
    void WriteObject(CNeoStream&, NeoTag) override { fWritten.push_back(fID); }

private:
    std::vector<NeoID>& fWritten;
};

} // namespace

TEST(CNeoTransactionTest, TheLaundryHoldsWhatAModelHoldsAndCommitsInTheOrderOfFirstChange)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    CNeoDatabase database;
    std::vector<NeoID> written;
    std::vector<NeoRef> objects;
    for (NeoID id = 1; id <= 5000; ++id) {
        objects.push_back(NeoRef::Adopt(new Recorded(written)));
        objects.back()->fID = id;
        objects.back()->fMark = static_cast<NeoMark>(256 + 8 * id);
    }
    std::map<NeoID, uint64_t> model;  // ID -> order of its first change since it was last clean
    uint64_t nextOrder = 0;
    std::mt19937 random(37);
    CNeoTransaction transaction(&database, nullptr);

    auto check = [&](int step) {
        ASSERT_EQ(transaction.GetLaundryCount(), model.size()) << step;
        ASSERT_EQ(database.GetDirtyCount(), static_cast<int32_t>(model.size())) << step;
        for (const NeoRef& object : objects) {
            const bool held = model.count(object->fID) != 0;
            ASSERT_EQ(transaction.Contains(object.Get()), held) << step << " " << object->fID;
            ASSERT_EQ(object->fRefCnt, held ? 2 : 1) << step << " " << object->fID;
        }
    };
    // Most of them in, most of them out again (the table grows, then gives room back), then a
    // churn of every level.
    for (int step = 0; step < 60000; ++step) {
        const size_t pick = step < 20000 ? random() % objects.size() : random() % 700;
        int16_t level = static_cast<int16_t>(random() % 4);  // clean, placed, changed, deleted
        if (step >= 20000 && step < 40000)
            level = kNeoClean;
        CNeoPersist* object = objects[pick].Get();
        transaction.AddToTransaction(object, level);
        if (level == kNeoClean)
            model.erase(object->fID);
        else if (model.count(object->fID) == 0)
            model[object->fID] = nextOrder++;
        if (step % 2500 == 0)
            check(step);
    }
    check(60000);

    std::vector<std::pair<uint64_t, NeoID>> expected;
    for (const auto& [id, order] : model)
        expected.emplace_back(order, id);
    std::sort(expected.begin(), expected.end());
    NeoMemoryStream stream;
    EXPECT_TRUE(transaction.CommitTransaction(stream, 0, false, false, false));
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(written[i], expected[i].second) << i;
    model.clear();
    check(-1);
    for (const NeoRef& object : objects)
        EXPECT_FALSE(object->IsDirty());
}

// A laundry knows the objects it holds by the tag they carry, and tags of transactions that went
// are handed out again: an object a transaction held before it went, or that another laundry took
// in after it, is held only where the laundries say.
TEST(CNeoTransactionTest, AnObjectIsHeldByTheLaundriesThatTookItAndKeptIt)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    CNeoDatabase database;
    std::vector<NeoID> written;
    const NeoRef object = NeoRef::Adopt(new Recorded(written));
    object->fID = 1;
    object->fMark = 264;

    struct Case {
        const char* name;
        int16_t firstLevel;  // what the transaction that goes first made of the object
        bool firstLetGo;     // it gave the object up (made it clean) while still there
    };
    const Case cases[] = {
        {"placed, then gone", kNeoPlaced, false},
        {"changed, then gone", kNeoChanged, false},
        {"deleted, then gone", kNeoDeleted, false},
        {"placed, made clean, then gone", kNeoPlaced, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object->SetDirtyBits(kNeoClean);
        auto first = std::make_unique<CNeoTransaction>(&database, nullptr);
        first->AddToTransaction(object.Get(), c.firstLevel);
        ASSERT_TRUE(first->Contains(object.Get()));
        if (c.firstLetGo)
            first->AddToTransaction(object.Get(), kNeoClean);
        first.reset();
        ASSERT_EQ(object->fRefCnt, 1);

        // The next transaction takes the tag the first one gave back.
        CNeoTransaction next(&database, nullptr);
        next.AddToTransaction(object.Get(), kNeoChanged);
        EXPECT_TRUE(next.Contains(object.Get()));
        EXPECT_EQ(next.GetLaundryCount(), 1u);
        EXPECT_EQ(object->fRefCnt, 2);

        // A second laundry takes the object too; the first one lets go of it and keeps holding
        // what it held when the object changes again.
        {
            CNeoTransaction other(&database, nullptr);
            other.AddToTransaction(object.Get(), kNeoChanged);
            EXPECT_TRUE(other.Contains(object.Get()));
            EXPECT_EQ(object->fRefCnt, 3);
            next.AddToTransaction(object.Get(), kNeoChanged);
            EXPECT_EQ(next.GetLaundryCount(), 1u);
            EXPECT_EQ(object->fRefCnt, 3);
            other.AddToTransaction(object.Get(), kNeoClean);
            EXPECT_FALSE(other.Contains(object.Get()));
            other.AddToTransaction(object.Get(), kNeoChanged);
            EXPECT_TRUE(other.Contains(object.Get()));
            EXPECT_EQ(object->fRefCnt, 3);
        }
        EXPECT_TRUE(next.Contains(object.Get()));
        EXPECT_EQ(object->fRefCnt, 2);
        next.AddToTransaction(object.Get(), kNeoClean);
        EXPECT_FALSE(next.Contains(object.Get()));
        EXPECT_EQ(object->fRefCnt, 1);
    }
}

// A placed object that changes stays placed and is held once by its database's laundry, whether
// the laundry held it already or not (an object placed while its database was committing was
// given its level alone).
TEST(CNeoTransactionTest, APlacedObjectThatChangesIsHeldOnceByTheLaundry)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    CNeoDatabase database;
    std::vector<NeoID> written;
    struct Case {
        const char* name;
        bool heldBefore;
    };
    const Case cases[] = {{"held already", true}, {"placed outside the laundry", false}};
    NeoID id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NeoRef object = NeoRef::Adopt(new Recorded(written));
        object->fID = ++id;
        object->fMark = static_cast<NeoMark>(256 + 8 * id);
        if (c.heldBefore)
            database.SetDirty(object.Get(), kNeoPlaced);
        else
            object->SetDirtyBits(kNeoPlaced);
        const size_t before = database.GetTopTransaction() ? database.GetTopTransaction()->GetLaundryCount() : 0;
        for (int change = 0; change < 2; ++change)
            database.SetDirty(object.Get(), kNeoChanged);
        EXPECT_EQ(object->GetDirty(), kNeoPlaced);
        ASSERT_NE(database.GetTopTransaction(), nullptr);
        EXPECT_TRUE(database.GetTopTransaction()->Contains(object.Get()));
        EXPECT_EQ(database.GetTopTransaction()->GetLaundryCount(), before + (c.heldBefore ? 0 : 1));
        EXPECT_EQ(object->fRefCnt, 2);
    }
}
