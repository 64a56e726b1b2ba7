// Blobs and strings: file space, lazy loading, purging and the string operations.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoBlob.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFreeList.h"
#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoTestDatabase.h"

#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

namespace {

class ENeoBlobTest : public testing::Test {
protected:
    void SetUp() override
    {
        fDatabase.SetFilePath(fFolder.File("blobs.rwp"));
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        ASSERT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
    }

    CNeoBlob* NewBlob(const char* bytes, int32_t size)
    {
        auto* object = new CNeoBlob;
        object->GetBlob().SetData(bytes, size, false);
        return object;
    }

    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
    CNeoDatabase fDatabase;
};

// Free blocks as offsets from a base mark and lengths, in mark order.
using FreeBlocks = std::vector<std::pair<int32_t, uint32_t>>;

FreeBlocks FreeBlocksOf(CNeoDatabase& database, NeoMark base)
{
    NeoDatabaseScope scope(&database);
    NeoNodeClassScope nodeClass(CNeoFreeList::kClassID);
    FreeBlocks blocks;
    auto* root = dynamic_cast<CNeoCollection*>(database.GetFreeListRoot());
    for (CNeoCollection* node = root ? root->FirstLeaf() : nullptr; node; node = CNeoCollection::NextLeaf(node)) {
        auto* leaf = static_cast<CNeoFreeList*>(node);
        for (int16_t i = 0; i < leaf->GetCount(); ++i)
            blocks.emplace_back(static_cast<int32_t>(leaf->EntryAt(i).mark - base), leaf->EntryAt(i).length);
    }
    return blocks;
}

// An object of the store's blob class (16 bytes stored) with 10 bytes (a block of 16), placed in a
// file of twelve 16-byte blocks from base of which some were freed, removed, and placed again.
// Places are offsets from base; kPastEnd + n is n past the file's end before the object came.
constexpr int32_t kPastEnd = 1000;
constexpr int32_t kNoBlock = -1;
struct SharedBlockCase {
    const char* name;
    FreeBlocks freedBefore;        // released before the object is placed
    bool pinned;                   // the bytes are pinned while the object is placed
    int32_t objectAt;              // where the object lands
    int32_t bytesAt;               // where its bytes land, or kNoBlock
    FreeBlocks freeAfterPlacing;
    bool bytesMovedBeforeRemoval;  // resized to 20 bytes once placed: a block of their own elsewhere
    FreeBlocks freeAfterRemoval;   // a block that reaches the file's end is cut off instead
    int32_t placedAgainAt;         // where the object lands when placed again
};

void PrintTo(const SharedBlockCase& which, std::ostream* out) { *out << which.name; }

class ENeoBlobSharedBlockTest : public ENeoBlobTest, public testing::WithParamInterface<SharedBlockCase> {};
} // namespace

// A record and its bytes placed apart would take two searches of the free list to place and two
// releases to remove, and a pair removed would leave one merged block that the next pair then
// split. Placed together
// they take one block of the two lengths (the exact fit first, as any allocation), and removed
// together they give it back in one release, leaving the free list as two releases would.
TEST_P(ENeoBlobSharedBlockTest, PlacesAndRemovesAnObjectWithItsBytes)
{
    const SharedBlockCase& which = GetParam();
    NeoDatabaseScope scope(&fDatabase);
    const NeoMark base = fDatabase.Allocate(16);
    for (int i = 1; i < 12; ++i)
        fDatabase.Allocate(16);
    ASSERT_EQ(fDatabase.GetLength(), base + 192);
    for (const auto& [offset, length] : which.freedBefore)
        fDatabase.Free(base + NeoMark(offset), static_cast<int32_t>(length));
    const NeoMark end = fDatabase.GetLength();  // past the free list's first node, when one was made
    const auto at = [&](int32_t offset) { return offset >= kPastEnd ? end + NeoMark(offset - kPastEnd) : base + NeoMark(offset); };

    NeoRef object = NeoRef::Adopt(NewBlob("0123456789", 10));
    ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
    if (which.pinned) {
        ENeoBlob::PinGuard pin(blob);
        object->AssignMark();
    } else {
        object->AssignMark();
    }
    EXPECT_EQ(object->fMark, at(which.objectAt));
    EXPECT_EQ(blob.GetMark(), which.bytesAt == kNoBlock ? 0u : at(which.bytesAt));
    EXPECT_EQ(FreeBlocksOf(fDatabase, base), which.freeAfterPlacing);

    if (which.bytesMovedBeforeRemoval)
        blob.SetData("twenty bytes of text", 20, false);
    const char* bytes = which.bytesMovedBeforeRemoval ? "twenty bytes of text" : "0123456789";
    object->DeleteFromFile();
    EXPECT_EQ(object->fMark, 0u);
    EXPECT_EQ(blob.GetMark(), 0u);
    EXPECT_EQ(FreeBlocksOf(fDatabase, base), which.freeAfterRemoval);
    // The bytes stay in memory, for the object to be filed again.
    ASSERT_NE(blob.Lock(), nullptr);
    EXPECT_EQ(std::memcmp(blob.Lock(), bytes, static_cast<size_t>(blob.GetSize())), 0);

    object->AssignMark();
    EXPECT_EQ(object->fMark, at(which.placedAgainAt));
    EXPECT_EQ(blob.GetMark(), object->fMark + 16);
    char readBack[20] = {};
    ASSERT_TRUE(blob.ReadBytes(0, blob.GetSize(), readBack));
    EXPECT_EQ(std::memcmp(readBack, bytes, static_cast<size_t>(blob.GetSize())), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ENeoBlobSharedBlockTest,
    testing::Values(
        // Without free space both come from the end, as two allocations place them; removed, they
        // shorten the file again.
        SharedBlockCase{"FromTheEnd", {}, false, kPastEnd, kPastEnd + 16, {}, false, {}, kPastEnd},
        // A block of the object's own length comes first in the file: two allocations took it for
        // the object and the front of the larger one for the bytes.
        SharedBlockCase{"TakesTheBlockThatFitsBoth", {{16, 16}, {64, 32}}, false, 64, 80, {{16, 16}}, false,
                        {{16, 16}, {64, 32}}, 64},
        SharedBlockCase{"TakesTheFrontOfALargerBlock", {{32, 48}}, false, 32, 48, {{64, 16}}, false, {{32, 48}}, 32},
        // Pinned bytes take no space: the object is placed alone, and placed again with its bytes.
        SharedBlockCase{"PinnedBytesStayOut", {{64, 32}}, true, 64, kNoBlock, {{80, 16}}, false, {{64, 32}}, 64},
        // Bytes that moved on (to the end) are released apart; the object's block merges with the
        // rest of the one it came from, too small for the pair with its longer bytes.
        SharedBlockCase{"BytesElsewhereAreReleasedApart", {{64, 32}}, false, 64, 80, {}, true, {{64, 32}}, kPastEnd}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ENeoBlobTest, BytesGetTheirBlockWhenTheOwnerIsPlaced)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef object = NeoRef::Adopt(NewBlob("0123456789", 10));
    ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
    EXPECT_EQ(blob.GetSize(), 10);
    EXPECT_EQ(blob.GetMark(), 0u);
    EXPECT_TRUE(blob.IsDirty());
    const NeoMark before = fDatabase.GetLength();
    object->AssignMark();
    // The object takes 6 + 8 = 14 bytes (16), the bytes 10 (16).
    EXPECT_EQ(object->fMark, before);
    EXPECT_EQ(blob.GetMark(), before + 16);
    EXPECT_EQ(fDatabase.GetLength(), before + 32);
}

TEST_F(ENeoBlobTest, AResizeKeepsTheBlockOnlyForTheSameSize)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef object = NeoRef::Adopt(NewBlob("abcdefgh", 8));
    object->AssignMark();
    ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
    const NeoMark mark = blob.GetMark();
    fDatabase.Allocate(8);  // something after the bytes, so their block is not at the end
    blob.SetData("ABCDEFGH", 8, false);
    EXPECT_EQ(blob.GetMark(), mark);
    blob.SetData("a longer text of 28 bytes...", 28, false);
    EXPECT_NE(blob.GetMark(), mark);
    EXPECT_NE(blob.GetMark(), 0u);
    EXPECT_EQ(blob.GetSize(), 28);
}

TEST_F(ENeoBlobTest, ReadBytesServesRangesWithoutLoading)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoMark objectMark = 0;
    {
        NeoRef object = NeoRef::Adopt(NewBlob("0123456789", 10));
        fDatabase.AddObject(object.Get(), false, nullptr);
        objectMark = object->fMark;
        ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    }
    NeoRef object = NeoRef::Adopt(new CNeoBlob);
    object->fMark = objectMark;
    object->ReadObject(*fDatabase.GetStream(), NeoFourCC("obj "));
    ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
    EXPECT_FALSE(blob.IsResident());
    char out[100] = {};
    EXPECT_TRUE(blob.ReadBytes(8, 100, out));
    EXPECT_EQ(std::string(out), "89");
    EXPECT_FALSE(blob.IsResident()) << "a range read leaves the bytes on disk";
    EXPECT_FALSE(blob.ReadBytes(10, 1, out));
}

TEST_F(ENeoBlobTest, OnlyCleanUnlockedBytesArePurgedAndTheyReloadTheSame)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef object = NeoRef::Adopt(NewBlob("purge me", 8));
    fDatabase.AddObject(object.Get(), false, nullptr);
    ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
    int32_t wanted = 1;
    EXPECT_FALSE(blob.Purge(wanted)) << "dirty";
    EXPECT_TRUE(blob.IsResident());
    ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    {
        ENeoBlob::LockGuard inUse(blob);
        EXPECT_FALSE(blob.Purge(wanted)) << "locked";
    }
    const size_t before = NeoBytesInUse();
    EXPECT_TRUE(blob.Purge(wanted));
    EXPECT_FALSE(blob.IsResident());
    EXPECT_EQ(NeoBytesInUse(), before - 8);
    EXPECT_EQ(std::memcmp(blob.Lock(), "purge me", 8), 0);
}

TEST_F(ENeoBlobTest, RefilingAStoredBlobUnderANewIDLeavesItsBytesInPlace)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef object = NeoRef::Adopt(NewBlob("stays", 5));
    fDatabase.AddObject(object.Get(), false, nullptr);
    ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
    const NeoMark mark = blob.GetMark();
    ASSERT_NE(mark, 0u);
    object->SetID(500);
    EXPECT_EQ(object->fID, 500);
    EXPECT_EQ(blob.GetMark(), mark);
    NeoRef found = NeoRef::Adopt(fDatabase.FindObjectByID(CNeoBlob::kClassID, 500, false));
    EXPECT_EQ(found.Get(), object.Get());
}

TEST_F(ENeoBlobTest, ReferencesPastTheEndOfTheFileAreRefused)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoMark objectMark = 0;
    {
        NeoRef object = NeoRef::Adopt(NewBlob("abc", 3));
        object->AssignMark();
        objectMark = object->fMark;
        ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    }
    // The reference follows the 6-byte persistent part: make its size reach past the file.
    CNeoFileStream& stream = *fDatabase.GetStream();
    stream.SetMark(objectMark + 6 + 4);
    stream.WriteLong(0x7FFFFF00);
    NeoRef object = NeoRef::Adopt(new CNeoBlob);
    object->fMark = objectMark;
    try {
        object->ReadObject(stream, NeoFourCC("obj "));
        FAIL() << "accepted";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 28787);
    }
}

TEST(ENeoStringTest, SizesCountTheTerminator)
{
    ENeoString empty("");
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_STREQ(empty.CString(), "");
    ENeoString three("abc");
    EXPECT_EQ(three.GetSize(), 4);
    three.Append('d');
    EXPECT_EQ(three.GetSize(), 5);
    EXPECT_EQ(three.CString()[4], '\0');
    EXPECT_STREQ(three.CString(), "abcd");
    three.Append(" and more");
    EXPECT_STREQ(three.CString(), "abcd and more");
    ENeoString other("!");
    three.Append(other);
    EXPECT_STREQ(three.CString(), "abcd and more!");
    three.Assign(static_cast<const char*>(nullptr));
    EXPECT_EQ(three.GetSize(), 0);
}

TEST(ENeoStringTest, EqualityNeedsEqualTexts)
{
    ENeoString a("gene");
    ENeoString b("gene");
    ENeoString c("genes");
    ENeoString d("Gene");
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(c));
    EXPECT_FALSE(a.IsEqual(d));
    b.Assign(c);
    EXPECT_TRUE(b.IsEqual(c));
    EXPECT_FALSE(a.IsLocked()) << "the comparison gives its locks back";
}

TEST(ENeoStringTest, ConcatBytesAndCompareTexts)
{
    int32_t n = -1;
    EXPECT_EQ(ConcatBytes(nullptr, 0, nullptr, -3, n), nullptr);
    EXPECT_EQ(n, 0);
    char* joined = ConcatBytes("ab", 2, "cd", 2, n);
    EXPECT_EQ(n, 4);
    EXPECT_STREQ(joined, "abcd");
    std::free(joined);
    EXPECT_EQ(CompareTexts("", 0, "", -1), 0);
    EXPECT_EQ(CompareTexts("", 0, "a", 1), -1);
    EXPECT_EQ(CompareTexts("a", 1, "", 0), 1);
}

TEST_F(ENeoBlobTest, RevertForgetsANewPlaceAndRereadsAChangedSharedObject)
{
    NeoDatabaseScope scope(&fDatabase);
    NeoRef placed = NeoRef::Adopt(NewBlob("new", 3));
    placed->AssignMark();
    ASSERT_EQ(placed->GetDirty(), kNeoPlaced);
    EXPECT_FALSE(placed->Revert());
    EXPECT_EQ(placed->fMark, 0u) << "a placed object that is reverted loses its mark";

    NeoRef stored = NeoRef::Adopt(NewBlob("saved text", 10));
    fDatabase.AddObject(stored.Get(), false, nullptr);
    ASSERT_TRUE(fDatabase.Commit(false, 1, nullptr));
    NeoRef shared = stored;  // a second reference
    ENeoBlob& blob = static_cast<CNeoBlob*>(stored.Get())->GetBlob();
    blob.SetData("unsaved", 7, false);
    ASSERT_EQ(stored->GetDirty(), kNeoChanged);
    EXPECT_TRUE(stored->Revert());
    EXPECT_FALSE(stored->IsDirty());
    ASSERT_EQ(blob.GetSize(), 10);
    EXPECT_EQ(std::memcmp(blob.Lock(), "saved text", 10), 0);
}
