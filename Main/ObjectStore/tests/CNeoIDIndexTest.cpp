// The object index leaves: stored forms of ID index and long index entries, file lengths that do
// not depend on the count, key selects of objects, and entries read from exchange streams.
#include "Main/ObjectStore/CNeoIDIndex.h"

#include "Main/ObjectStore/CNeoApp.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoIDList.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoIndexTestClasses.h"
#include "NeoTreeTestSupport.h"

using namespace neotest;

namespace {

// Each test builds its own copy, so a test may change a field, as the mark width cases do below.
// The expected bytes and lengths in these tests rest on the settings given here.
CNeoFormat Current()
{
    return CNeoFormat(2, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
}

// A stream that carries whole objects after their entries and no marks, as exchange streams do.
class ExchangeStream : public ListStream {
public:
    using ListStream::ListStream;
    bool IsContainer() const override { return false; }
    bool OmitsMarks() const override { return true; }
};

} // namespace

TEST(CNeoIDIndex, StoresMarksAndIDsInAFullNodesSpace)
{
    NeoCompleteClassRegistry();
    CNeoFormat format = Current();
    NeoRef leaf = NeoRef::Adopt(new CNeoIDIndex);
    auto* index = static_cast<CNeoIDIndex*>(leaf.Get());
    NeoEntryRef five{5, nullptr, 0x400};
    NeoEntryRef nine{9, nullptr, 0xA00};
    index->InsertEntry(0, &five, false);
    index->InsertEntry(1, &nine, false);
    ListStream stream;
    stream.SetWriteFormat(&format);
    index->WriteObject(stream, NeoFourCC("obj "));
    // The comparison starts after the first 6 bytes, the same 6 that the length sum below counts
    // apart. What follows is a two-byte count, then for each entry a four-byte mark and a
    // four-byte ID, high byte first: mark 0x400 and ID 5 give 00000400 00000005.
    const std::vector<uint8_t> entries(stream.fBytes.begin() + 6, stream.fBytes.end());
    EXPECT_EQ(Hex(entries), "0002" "0000040000000005" "00000A0000000009");
    // 6 leading bytes, 2 for the count and room for 32 entries of 8 bytes make 264, although two
    // entries are in use. A length that followed the count would give 24 here.
    EXPECT_EQ(index->GetFileLength(&format), 6 + 2 + 32 * 8);
    index->SetCount(1);
    EXPECT_EQ(index->GetFileLength(&format), 6 + 2 + 32 * 8) << "whatever its count";
    index->SetCount(0);
}

TEST(CNeoIDIndex, ValueEntriesStoreIDThenKey)
{
    NeoKeyTagScope keyTag(kKeyTag);
    NeoRef leaf = NeoRef::Adopt(new CNeoLongIndex);
    auto* index = static_cast<CNeoLongIndex*>(leaf.Get());
    // The key is negative so that the stored form shows its full width: ID 3 gives 00000003 and
    // key -1 gives FFFFFFFF.
    NeoLongEntry entry{3, -1};
    index->InsertEntry(0, &entry, false);
    ListStream stream;
    index->WriteObject(stream, NeoFourCC("obj "));
    // No write format is set on this stream, and the entry is found from byte 4 on, not after the
    // 6 bytes and the count that the tests with a format see.
    const std::vector<uint8_t> stored(stream.fBytes.begin() + 4, stream.fBytes.end());
    EXPECT_EQ(Hex(stored), "00000003FFFFFFFF");
}

// The file stream is handed a leaf's entries in one piece, other streams field by field: both must
// store (and read back) the same bytes, in either mark width.
class FileKindStream : public ListStream {
public:
    using ListStream::ListStream;
    // This answer is the one difference from ListStream, so when a OnePiece case differs from its
    // FieldByField twin, the cause lies in how leaves treat the kind of stream.
    NeoTag GetStreamKind() const override { return NeoFourCC("file"); }
};

TEST(CNeoIDIndex, LeavesStoreTheSameBytesInOnePieceAsFieldByField)
{
    NeoCompleteClassRegistry();
    NeoKeyTagScope keyTag(kKeyTag);
    struct Case {
        const char* name;
        bool file;
        int32_t markWidth;
        // The expected entries in hex, without the count. A wide mark takes 8 bytes with its value
        // in the first four and zeros after it, so 0x400 becomes 00000400 00000000 and the ID
        // moves from byte 4 of the entry to byte 8.
        const char* idEntries;
    } const cases[] = {
        {"FieldByField", false, 4, "0000040000000005" "00000A0000000009"},
        {"OnePiece", true, 4, "0000040000000005" "00000A0000000009"},
        {"FieldByFieldWideMarks", false, 8, "000004000000000000000005" "00000A000000000000000009"},
        {"OnePieceWideMarks", true, 8, "000004000000000000000005" "00000A000000000000000009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNeoFormat format = Current();
        format.fMarkWidth = c.markWidth;
        // Writing and reading go through streams of the same kind and format. The streams are
        // given the address of this round's format, so the format has to outlive them; it is
        // declared before them in the loop body for that reason.
        const auto stream = [&c, &format](std::vector<uint8_t> bytes) {
            std::unique_ptr<ListStream> made = c.file ? std::make_unique<FileKindStream>(std::move(bytes))
                                                      : std::make_unique<ListStream>(std::move(bytes));
            made->SetWriteFormat(&format);
            made->SetReadFormat(&format);
            return made;
        };

        NeoRef leaf = NeoRef::Adopt(new CNeoIDIndex);
        NeoEntryRef five{5, nullptr, 0x400};
        NeoEntryRef nine{9, nullptr, 0xA00};
        static_cast<CNeoIDIndex*>(leaf.Get())->InsertEntry(0, &five, false);
        static_cast<CNeoIDIndex*>(leaf.Get())->InsertEntry(1, &nine, false);
        std::unique_ptr<ListStream> written = stream({});
        leaf->WriteObject(*written, NeoFourCC("obj "));
        EXPECT_EQ(Hex(std::vector<uint8_t>(written->fBytes.begin() + 6, written->fBytes.end())),
                  std::string("0002") + c.idEntries);
        NeoRef back = NeoRef::Adopt(new CNeoIDIndex);
        static_cast<CNeoIDIndex*>(leaf.Get())->SetCount(0);
        // The reading stream gets the whole output, including the 6 bytes that the comparison
        // above skips, because ReadObject has to find everything WriteObject put there.
        back->ReadObject(*stream(written->fBytes), NeoFourCC("obj "));
        auto* read = static_cast<CNeoIDIndex*>(back.Get());
        // Fatal on purpose: with fewer than two entries read, the lines below would ask for
        // entries that do not exist.
        ASSERT_EQ(read->GetCount(), 2);
        EXPECT_EQ(read->GetEntryRef(0).mark, 0x400u);
        EXPECT_EQ(read->GetEntryRef(0).id, 5);
        EXPECT_EQ(read->GetEntryRef(1).mark, 0xA00u);
        EXPECT_EQ(read->GetEntryRef(1).id, 9);
        read->SetCount(0);

        NeoRef values = NeoRef::Adopt(new CNeoLongIndex);
        // The second key has four different bytes, so a swapped byte order would show: it has to
        // come out as 01020304. The key -1 looks the same in either order.
        NeoLongEntry three{3, -1}, four{4, 0x01020304};
        static_cast<CNeoLongIndex*>(values.Get())->InsertEntry(0, &three, false);
        static_cast<CNeoLongIndex*>(values.Get())->InsertEntry(1, &four, false);
        std::unique_ptr<ListStream> valuesWritten = stream({});
        values->WriteObject(*valuesWritten, NeoFourCC("obj "));
        // Value entries carry no mark, so one expected string serves all four cases, the wide ones
        // too: a count of 2, then ID and key for each entry.
        EXPECT_EQ(Hex(std::vector<uint8_t>(valuesWritten->fBytes.begin() + 6, valuesWritten->fBytes.end())),
                  "0002" "00000003FFFFFFFF" "0000000401020304");
        static_cast<CNeoLongIndex*>(values.Get())->SetCount(0);
    }
}

TEST(CNeoIDIndex, KeySelectsOfObjects)
{
    NeoCompleteClassRegistry();
    NeoRef item = NeoRef::Adopt(new TestItem(-4, 7));
    item->fID = 12;
    NeoKeyTagScope keyTag(kSizeTag);
    // Asked with this tag, a key factory returns a new select for the object's key in that index.
    // It comes back as an untyped pointer, hence the cast, and the unique_ptr takes it over.
    std::unique_ptr<CNeoSelect> byID(static_cast<CNeoSelect*>(NeoIDKeyFactory(NeoFourCC("ngky"), item.Get(), nullptr, nullptr)));
    ASSERT_NE(byID, nullptr);
    EXPECT_EQ(static_cast<CNeoIDSelect*>(byID.get())->GetID(), 12);
    std::unique_ptr<CNeoSelect> bySize(static_cast<CNeoSelect*>(NeoLongKeyFactory(NeoFourCC("ngky"), item.Get(), nullptr, nullptr)));
    // The key in a value index is the value together with the ID, which tells objects of equal
    // value apart. For this item that is size -4, then ID 12.
    auto* concat = dynamic_cast<CNeoLongConcatSelect*>(bySize.get());
    ASSERT_NE(concat, nullptr);
    EXPECT_EQ(concat->GetValueTerm().GetValue(), -4);
    EXPECT_EQ(concat->GetIDTerm().GetID(), 12);
    // An object without the property has no key in that index.
    NeoKeyTagScope other(NeoFourCC("none"));
    EXPECT_EQ(NeoLongKeyFactory(NeoFourCC("ngky"), item.Get(), nullptr, nullptr), nullptr);
    // How many leading terms each index serves.
    NeoKeyTagScope size(kSizeTag);
    CNeoLongSelect sizeSelect(kSizeTag, 1);
    // With this tag the factory's result is a number carried in a pointer, not an object: it must
    // be cast to an integer and not followed or deleted.
    EXPECT_EQ(reinterpret_cast<intptr_t>(NeoLongKeyFactory(NeoFourCC("ncsp"), &sizeSelect, nullptr, nullptr)), 1);
    {
        // The inner block ends this tag's scope before the next check, which needs the size tag in
        // force again. A select on size is of no use to the ID index, hence 0 terms.
        NeoKeyTagScope id(kNeoIDTag);
        EXPECT_EQ(reinterpret_cast<intptr_t>(NeoIDKeyFactory(NeoFourCC("ncsp"), &sizeSelect, nullptr, nullptr)), 0);
    }
    // The ID term goes in first and the size term second, the reverse of the size index's order.
    // The factory reports both as served and, as a side effect, reorders the select it was asked
    // about, so term 0 is then the size.
    CNeoAndSelect both(new CNeoIDSelect(4));
    both.AddTerm(new CNeoLongSelect(kSizeTag, 1));
    EXPECT_EQ(reinterpret_cast<intptr_t>(NeoLongKeyFactory(NeoFourCC("ncsp"), &both, nullptr, nullptr)), 2);
    EXPECT_EQ(both.GetTerm(0)->GetType(), kSizeTag) << "terms put in the index's order";
}

TEST(CNeoIDIndex, ExchangeStreamEntriesReplaceEqualIDs)
{
    CNeoAppAlone app{0xA447454C, 0xA4365072};
    NeoCompleteClassRegistry();
    RegisterTestClasses();
    TemporaryFolder folder;
    CNeoDatabase database;
    database.SetFilePath(folder.File("exchange.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    NeoDatabaseScope scope(&database);
    NeoObjectClassScope objectClass(kItemClass);
    NeoNodeClassScope nodeClass(kNeoIDIndexClassID);

    NeoRef leaf = NeoRef::Adopt(new CNeoIDIndex);
    auto* index = static_cast<CNeoIDIndex*>(leaf.Get());
    // The items get IDs 10, 20 up to 100 and sizes 0 to 9, so entry 3 holds ID 40 with size 3.
    // Release gives up the test's own reference once the leaf has the item.
    for (int i = 0; i < 10; ++i) {
        auto* item = new TestItem(i);
        item->fID = 10 * (i + 1);
        index->AddObject(static_cast<int16_t>(i), item);
        item->Release();
    }
    // An entry for ID 40 (entry 3) with its object after it, without a mark.
    ExchangeStream out;
    {
        NeoRef replacement = NeoRef::Adopt(new TestItem(400));
        replacement->fID = 40;
        // A second leaf serves just to write one entry in the stream's own form; its item has ID
        // 40 too, but size 400, so the two can be told apart.
        NeoRef carrier = NeoRef::Adopt(new CNeoIDIndex);
        static_cast<CNeoIDIndex*>(carrier.Get())->AddObject(0, replacement.Get());
        static_cast<CNeoIDIndex*>(carrier.Get())->WriteEntry(0, out);
    }
    ExchangeStream in(out.fBytes);
    index->ReadEntry(3, in, 1);
    ASSERT_EQ(index->GetCount(), 10) << "the entry with the same ID was replaced, not doubled";
    EXPECT_EQ(index->GetEntryRef(3).id, 40);
    // Size 400 instead of 3 shows that the object was exchanged along with the entry.
    EXPECT_EQ(static_cast<TestItem*>(index->GetEntryObject(3))->fSize, 400);
    // A fresh stream over the same bytes, since the first one has been read. At position 0 there
    // is no entry in front to compare with, so the count goes up to 11 although ID 40 is already
    // in the leaf.
    ExchangeStream atStart(out.fBytes);
    index->ReadEntry(0, atStart, 1);
    EXPECT_EQ(index->GetCount(), 11) << "nothing is removed before position 0";
}
