// Database files: creating, the header, opening damaged or foreign files, commit and reopen.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoBlob.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoDatabaseAlone.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoFreeSpace.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoTestDatabase.h"

#include <cstring>

using Bytes = std::vector<unsigned char>;

namespace {

// Drives CNeoDatabase through real files in a temporary folder, comparing what it answers with the
// bytes left on disk. CreateDatabase makes a committed file and hands back the marks of its blobs;
// a test then changes bytes of that file or opens it with a second CNeoDatabase, and ReadBlobAt
// fetches the blobs by those marks. Creation keeps one order: path, file, database ID, Open with
// true as its second argument, then Commit. A refused header comes back from Open as 28787, while
// a missing file is thrown as a CException. googletest builds the fixture anew for each test, so
// no file or application object carries over.
class CNeoDatabaseTest : public testing::Test {
protected:
    // A new, committed database file at path with the given blobs; returns their marks.
    std::vector<NeoMark> CreateDatabase(const std::string& path, const std::vector<std::string>& texts)
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        // EXPECT and not ASSERT, because a fatal googletest assertion returns without a value and
        // so compiles only in a void function. A failure here is recorded and the helper runs on.
        EXPECT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        std::vector<NeoMark> marks;
        for (const std::string& text : texts)
            marks.push_back(AddBlob(database, text));
        EXPECT_TRUE(database.Commit(false, 1, nullptr));
        database.Close(0);
        return marks;
    }

    static NeoMark AddBlob(CNeoDatabase& database, const std::string& text)
    {
        // Neither the CNeoBlob constructor nor AssignMark is handed a database, so this scope is
        // what ties both to the one passed in.
        NeoDatabaseScope scope(&database);
        NeoRef blob = NeoRef::Adopt(new CNeoBlob);
        static_cast<CNeoBlob*>(blob.Get())->GetBlob().SetData(text.data(), static_cast<int32_t>(text.size()), false);
        blob->AssignMark();
        return blob->fMark;
    }

    // Works without an index: a blank CNeoBlob is given the mark and reads itself from the stream.
    // The mark must therefore be one that AssignMark gave a blob in this file.
    static std::string ReadBlobAt(CNeoDatabase& database, NeoMark mark)
    {
        NeoDatabaseScope scope(&database);
        NeoRef object = NeoRef::Adopt(new CNeoBlob);
        object->fMark = mark;
        object->ReadObject(*database.GetStream(), NeoFourCC("obj "));
        ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
        const auto* bytes = static_cast<const char*>(blob.Lock());
        // A null from Lock is answered as an empty string, so a caller cannot tell an empty blob
        // from one without bytes.
        return bytes != nullptr ? std::string(bytes, static_cast<size_t>(blob.GetSize())) : std::string();
    }

    // Declared before the folder, so it is destroyed after it.
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
};

} // namespace

TEST_F(CNeoDatabaseTest, ANewDatabaseHasTheDocumentedHeader)
{
    const std::string path = fFolder.File("new.rwp");
    CreateDatabase(path, {});
    const Bytes file = NeoReadWholeFile(path);
    // Fatal on purpose: the iterator ranges and the loop below reach up to byte 255 and would run
    // outside a shorter file.
    ASSERT_EQ(file.size(), 256u);
    // Numbers are stored high byte first. Six fields of four bytes and one of two make 6 * 4 + 2 =
    // 26 bytes, which puts the database ID at 26. The damage cases further down use the same
    // offsets.
    const Bytes expectedStart{0, 0, 0, 3,            // kind
                              0, 0, 0, 0,            // free-list root mark
                              0, 0, 0, 0,            // class-index root mark
                              0, 0, 0, 0,            // class count
                              0, 0, 0, 1,            // next ID
                              0, 0, 5, 2,            // version 0x502
                              0, 4};                 // mark width
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 26), expectedStart);
    // Database ID at 26, then the format record at 30.
    const Bytes record{0x01, 0x00, 0xFF, 0x00, 0x06, 0x00, 0x04, 0x00, 0x04, 0x00,
                       0x10, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x01};
    // Bytes 26 to 29, the database ID, are left out of both comparisons, since the test does not
    // know its value. The record's 20 bytes end at 50, where the zero fill starts.
    EXPECT_EQ(Bytes(file.begin() + 30, file.begin() + 50), record);
    for (size_t i = 50; i < 256; ++i)
        ASSERT_EQ(file[i], 0) << i;
}

TEST_F(CNeoDatabaseTest, ObjectsAndBlobsReadBackAfterReopening)
{
    const std::string path = fFolder.File("blobs.rwp");
    const std::vector<NeoMark> marks = CreateDatabase(path, {"first blob", "", std::string(5000, 'z')});
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], 256u) << "the first object follows the 256-byte header";

    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    EXPECT_EQ(ReadBlobAt(database, marks[0]), "first blob");
    EXPECT_EQ(ReadBlobAt(database, marks[1]), "");
    EXPECT_EQ(ReadBlobAt(database, marks[2]), std::string(5000, 'z'));
    EXPECT_EQ(database.GetFormatVersion(), 0x502u);
}

TEST_F(CNeoDatabaseTest, ALockedBlobIsWrittenByTheCommitThatReportsSuccess)
{
    // The old store skipped the bytes of a blob that was locked at commit time and reported the
    // save as successful: the file then named bytes that were never written.
    const std::string path = fFolder.File("locked.rwp");
    // Kept outside the block because the mark must outlive the first database, which is gone
    // before the file is opened again.
    NeoMark mark = 0;
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        NeoDatabaseScope scope(&database);
        NeoRef object = NeoRef::Adopt(new CNeoBlob);
        ENeoBlob& blob = static_cast<CNeoBlob*>(object.Get())->GetBlob();
        // 19 is the length of the text without its terminating zero, so the comparison after
        // reopening matches exactly.
        blob.SetData("in use while saving", 19, false);
        object->AssignMark();
        mark = object->fMark;
        // Must live across the Commit, or the test would save an unlocked blob. Being declared
        // last, it is released before the blob's reference and the database.
        ENeoBlob::LockGuard inUse(blob);
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
        EXPECT_FALSE(blob.IsDirty());
    }
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    EXPECT_EQ(ReadBlobAt(database, mark), "in use while saving");
}

TEST_F(CNeoDatabaseTest, NextIDCountsUpAndDirtiesTheHeader)
{
    CNeoDatabase database;
    database.SetFilePath(fFolder.File("ids.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    (void)database.Commit(false, 1, nullptr);
    // The commit clears the flag first; without this starting point the last check could not show
    // that NextID sets it.
    EXPECT_FALSE(database.IsHeaderDirty());
    // A new header holds next ID 1, and NextID answers the value from before the step: 1, then 2.
    EXPECT_EQ(database.NextID(1), 1);
    EXPECT_EQ(database.NextID(1), 2);
    EXPECT_TRUE(database.IsHeaderDirty());
}

TEST_F(CNeoDatabaseTest, AShortFileIsNoDatabaseUnlessItIsBeingCreated)
{
    const std::string path = fFolder.File("short.rwp");
    NeoWriteWholeFile(path, Bytes(100, 0x41));
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        EXPECT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 28787);
        EXPECT_FALSE(database.IsOpen());
    }
    {
        // The same 100 bytes, this time opened as a file being created. CreateFile is not called;
        // the commit brings the existing file to the 256 bytes of a header.
        CNeoDatabase database;
        database.SetFilePath(path);
        database.NewDatabaseID();
        EXPECT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        EXPECT_TRUE(database.Commit(false, 1, nullptr));
        database.Close(0);
    }
    EXPECT_EQ(NeoReadWholeFile(path).size(), 256u);
}

TEST_F(CNeoDatabaseTest, AVersionWith0301InItsUpperHalfIsVersion301)
{
    const std::string path = fFolder.File("old.rwp");
    Bytes file(512, 0);
    // The version field at offset 20 reads 0x03010007. Its upper half, 0x0301, becomes the version
    // and the 7 below is dropped, whereas a 0x502 file keeps its version in the lower half.
    // Everything after these 24 bytes stays zero, the mark width included, and the file must still
    // open.
    const Bytes header{0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x03, 0x01, 0x00, 0x07};
    std::memcpy(file.data(), header.data(), header.size());
    NeoWriteWholeFile(path, file);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    EXPECT_EQ(database.GetFormatVersion(), 0x301u);
}

struct DamagedHeader {
    const char* name;
    // Counted from the start of the file. The memcpy in the test is unchecked, so offset plus the
    // number of bytes must stay inside the file; the furthest case ends at 35.
    size_t offset;
    Bytes bytes;
};

class CNeoDatabaseDamageTest : public CNeoDatabaseTest, public testing::WithParamInterface<DamagedHeader> {};

TEST_P(CNeoDatabaseDamageTest, ADamagedHeaderIsRefusedWith28787)
{
    const std::string path = fFolder.File("damaged.rwp");
    CreateDatabase(path, {"x"});
    Bytes file = NeoReadWholeFile(path);
    const DamagedHeader& damage = GetParam();
    std::memcpy(file.data() + damage.offset, damage.bytes.data(), damage.bytes.size());
    NeoWriteWholeFile(path, file);
    CNeoDatabase database;
    database.SetFilePath(path);
    EXPECT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 28787);
    EXPECT_FALSE(database.IsOpen());
}

// Each case spoils one field of an otherwise valid header: version 0x600, a class root at
// 0x7F000000, a free-list root at 8 (below the 256 where objects start), a class count of -1, mark
// width 3 instead of 4, header length 0x1000 instead of 0x100, and 9 key slots instead of 6. The
// name becomes part of the test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CNeoDatabaseDamageTest,
    testing::Values(DamagedHeader{"UnknownVersion", 20, {0, 0, 6, 0}},
                    DamagedHeader{"ClassRootPastTheEnd", 8, {0x7F, 0, 0, 0}},
                    DamagedHeader{"FreeListInsideTheHeader", 4, {0, 0, 0, 8}},
                    DamagedHeader{"NegativeClassCount", 12, {0xFF, 0xFF, 0xFF, 0xFF}},
                    DamagedHeader{"OddMarkWidth", 24, {0, 3}},
                    DamagedHeader{"HeaderLengthTooLong", 30, {0x10, 0x00}},
                    DamagedHeader{"TooManyKeySlots", 33, {0, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CNeoDatabaseTest, AFileOfANewerFormatIsRefusedForWriting)
{
    // Our application writes 0x502 for kind 3; a kind-4 file of the same version is newer.
    const std::string path = fFolder.File("newer.rwp");
    CreateDatabase(path, {"x"});
    Bytes file = NeoReadWholeFile(path);
    // The low byte of the four-byte kind, turning 3 into 4.
    file[3] = 4;
    NeoWriteWholeFile(path, file);
    CNeoDatabase database;
    database.SetFilePath(path);
    EXPECT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 28787);
    EXPECT_EQ(NeoReadWholeFile(path), file) << "the file is left as it was";
}

TEST_F(CNeoDatabaseTest, ReadingAFileDoesNotChangeTheApplicationsSharedFormat)
{
    // Fault of the old store: the record read from a file replaced the shared per-kind format.
    const std::string path = fFolder.File("record.rwp");
    CreateDatabase(path, {"x"});
    Bytes file = NeoReadWholeFile(path);
    // The record starts at 30 and its key slots are the two bytes at 33, so 0x0006 becomes 0x0004.
    // Unlike the 9 of the damage cases, 4 is accepted.
    file[30 + 3] = 0;  // key slots 6 -> 4 in this file's record
    file[30 + 4] = 4;
    NeoWriteWholeFile(path, file);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    EXPECT_EQ(database.GetStream()->GetReadFormat()->fKeySlots, 4);
    EXPECT_EQ(fApp.GetFormat(nullptr, false, 0x502, 3)->fKeySlots, 6);
}

TEST_F(CNeoDatabaseTest, IsFileKindOpensAndClosesAgain)
{
    const std::string path = fFolder.File("kind.rwp");
    CreateDatabase(path, {});
    CNeoDatabase database;
    database.SetFilePath(path);
    // Kind 0 matches this kind-3 file as 3 itself does, while 2 does not.
    EXPECT_TRUE(database.IsFileKind(0));
    EXPECT_TRUE(database.IsFileKind(3));
    EXPECT_FALSE(database.IsFileKind(2));
    EXPECT_FALSE(database.IsOpen());

    CNeoDatabase missing;
    missing.SetFilePath(fFolder.File("missing.rwp"));
    // A missing file is a plain false here, even for kind 0, although Open throws for one.
    EXPECT_FALSE(missing.IsFileKind(0));
}

TEST_F(CNeoDatabaseTest, OpeningAMissingFileThrowsFileNotFound)
{
    CNeoDatabase database;
    database.SetFilePath(fFolder.File("none.rwp"));
    try {
        (void)database.Open(CNeoDatabase::kReadPermission, false);
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -43);
    }
    EXPECT_FALSE(database.IsOpen());
}

TEST_F(CNeoDatabaseTest, SpaceIsHandedOutInEightByteBlocksFromTheEnd)
{
    CNeoDatabase database;
    database.SetFilePath(fFolder.File("space.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    ASSERT_EQ(database.GetLength(), 256u);
    // Sizes round up to a multiple of 8: 1 takes 256 to 264, 8 takes 264 to 272, and 9 takes 16
    // bytes, from 272 to 288.
    EXPECT_EQ(database.Allocate(1), 256u);
    EXPECT_EQ(database.Allocate(8), 264u);
    EXPECT_EQ(database.Allocate(9), 272u);
    EXPECT_EQ(database.GetLength(), 288u);
    // Free gets the size that was asked for, 9, and rounds it the same way: 288 - 16 = 272.
    database.Free(272, 9);
    EXPECT_EQ(database.GetLength(), 272u) << "freeing the last block shortens the file";
    // Zero bytes yield mark 0, which lies in the header and so cannot be mistaken for a block.
    EXPECT_EQ(database.Allocate(0), 0u);
}

TEST_F(CNeoDatabaseTest, AStandAloneDatabaseIsNamedBySpecificationAndCreatesItsFileTyped)
{
    const std::string path = fFolder.File("alone.rwp");
    FSSpec fsSpec{};
    // fnfErr still leaves a usable specification of the folder and name, which OpenBySpec takes
    // below.
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &fsSpec), fnfErr) << "a file about to be created";
    {
        // File type first, then creator, as the FInfo checks show; fApp takes the same two values
        // in the other order.
        CNeoDatabaseAlone database(0xA4365072, 0xA447454C);
        database.OpenBySpec(fsSpec);
        database.GetStream()->CreateFile();
        database.NewDatabaseID();
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
        ASSERT_TRUE(database.Commit(false, 1, nullptr));
    }  // closed by its destructor
    FSSpec created{};
    ASSERT_EQ(FSSpecFromPOSIXPath(path, &created), noErr);
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&created, &info), noErr);
    EXPECT_EQ(info.fdType, 0xA4365072u);
    EXPECT_EQ(info.fdCreator, 0xA447454Cu);

    FSSpec folderSpec{};
    // The folder exists, so its specification resolves with noErr, and the refusal below can only
    // come from OpenBySpec.
    ASSERT_EQ(FSSpecFromPOSIXPath(fFolder.File(""), &folderSpec), noErr);
    CNeoDatabaseAlone database;
    try {
        database.OpenBySpec(folderSpec);
        FAIL() << "a folder was accepted";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -50);
    }
}
