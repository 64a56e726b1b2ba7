// The journaled file stream: lists, reads past the end, and atomic commits under injected
// failures and crashes at every write of a commit.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoBlob.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoIDIndex.h"
#include "Main/ObjectStore/CNeoLongIndex.h"
#include "Main/ObjectStore/NeoFileSystem.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"
#include "NeoTestDatabase.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

using Bytes = std::vector<unsigned char>;

namespace {

// A file system that passes every call to the platform's until its n-th changing operation
// (write, resize, sync, create, delete, folder sync). There it either fails once with a full
// disk, or "crashes": that operation and every later one fail without touching the disk, as if
// the machine had stopped.
class FaultyFileSystem : public NeoFileSystem {
public:
    enum class Mode { DiskFull, Crash };

    FaultyFileSystem(int64_t failAt, Mode mode) : fFailAt(failAt), fMode(mode) {}

    // Counts a changing operation; the error it must answer, or 0 to go ahead.
    int16_t Step()
    {
        if (fCrashed)
            return -36;
        if (++fCount != fFailAt)
            return 0;
        fInjected = true;
        if (fMode == Mode::Crash) {
            fCrashed = true;
            return -36;
        }
        return -34;
    }
    int16_t ReadStep() const { return fCrashed ? -36 : 0; }

    class File : public NeoFile {
    public:
        File(FaultyFileSystem& owner, std::unique_ptr<NeoFile> real) : fOwner(owner), fReal(std::move(real)) {}
        int16_t Read(uint64_t offset, void* buffer, size_t count) override
        {
            if (const int16_t error = fOwner.ReadStep())
                return error;
            return fReal->Read(offset, buffer, count);
        }
        int16_t Write(uint64_t offset, const void* buffer, size_t count) override
        {
            if (const int16_t error = fOwner.Step())
                return error;
            return fReal->Write(offset, buffer, count);
        }
        int16_t GetSize(uint64_t& size) override
        {
            if (const int16_t error = fOwner.ReadStep())
                return error;
            return fReal->GetSize(size);
        }
        int16_t SetSize(uint64_t size) override
        {
            if (const int16_t error = fOwner.Step())
                return error;
            return fReal->SetSize(size);
        }
        int16_t Sync() override
        {
            if (const int16_t error = fOwner.Step())
                return error;
            return fReal->Sync();
        }

    private:
        FaultyFileSystem& fOwner;
        std::unique_ptr<NeoFile> fReal;
    };

    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        if ((error = ReadStep()) != 0)
            return nullptr;
        auto real = Platform().Open(path, writable, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t type, int16_t& error) override
    {
        if ((error = Step()) != 0)
            return nullptr;
        auto real = Platform().Create(path, creator, type, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    bool Exists(const std::string& path) override { return Platform().Exists(path); }
    bool IsFolder(const std::string& path) override { return Platform().IsFolder(path); }
    int16_t Remove(const std::string& path) override
    {
        if (const int16_t error = Step())
            return error;
        return Platform().Remove(path);
    }
    int16_t SyncFolder(const std::string& path) override
    {
        if (const int16_t error = Step())
            return error;
        return Platform().SyncFolder(path);
    }

    bool Injected() const { return fInjected; }
    // Starts counting again, for the next attempt of the same session.
    void Arm(int64_t failAt, Mode mode)
    {
        fFailAt = failAt;
        fMode = mode;
        fCount = 0;
        fInjected = fCrashed = false;
    }

private:
    int64_t fFailAt;
    Mode fMode;
    int64_t fCount = 0;
    bool fInjected = false;
    bool fCrashed = false;
};

// A file system that logs the changing operations on a database file and on its journal.
class LoggingFileSystem : public NeoFileSystem {
public:
    struct Step {
        bool journal;
        char what;  // 'w' write, 'z' size, 's' sync
        uint64_t offset;
        size_t count = 0;  // of a write, its bytes
    };

    explicit LoggingFileSystem(std::string journalPath) : fJournalPath(std::move(journalPath)) {}

    class File : public NeoFile {
    public:
        File(LoggingFileSystem& owner, std::unique_ptr<NeoFile> real, bool journal)
            : fOwner(owner), fReal(std::move(real)), fJournal(journal)
        {
        }
        int16_t Read(uint64_t offset, void* buffer, size_t count) override
        {
            ++fOwner.reads;
            return fReal->Read(offset, buffer, count);
        }
        int16_t Write(uint64_t offset, const void* buffer, size_t count) override
        {
            fOwner.steps.push_back({fJournal, 'w', offset, count});
            return fReal->Write(offset, buffer, count);
        }
        int16_t GetSize(uint64_t& size) override { return fReal->GetSize(size); }
        int16_t SetSize(uint64_t size) override
        {
            fOwner.steps.push_back({fJournal, 'z', size});
            return fReal->SetSize(size);
        }
        int16_t Sync() override
        {
            fOwner.steps.push_back({fJournal, 's', 0});
            return fReal->Sync();
        }

    private:
        LoggingFileSystem& fOwner;
        std::unique_ptr<NeoFile> fReal;
        bool fJournal;
    };

    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        auto real = Platform().Open(path, writable, error);
        return real ? std::make_unique<File>(*this, std::move(real), path == fJournalPath) : nullptr;
    }
    std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t type, int16_t& error) override
    {
        auto real = Platform().Create(path, creator, type, error);
        return real ? std::make_unique<File>(*this, std::move(real), path == fJournalPath) : nullptr;
    }
    bool Exists(const std::string& path) override { return Platform().Exists(path); }
    bool IsFolder(const std::string& path) override { return Platform().IsFolder(path); }
    int16_t Remove(const std::string& path) override { return Platform().Remove(path); }
    int16_t SyncFolder(const std::string& path) override { return Platform().SyncFolder(path); }

    std::vector<Step> steps;
    size_t reads = 0;

private:
    std::string fJournalPath;
};

// Installs a file system for a scope.
class InstalledFileSystem {
public:
    explicit InstalledFileSystem(NeoFileSystem* fileSystem) : fPrevious(NeoFileSystem::Install(fileSystem)) {}
    ~InstalledFileSystem() { NeoFileSystem::Install(fPrevious); }
    InstalledFileSystem(const InstalledFileSystem&) = delete;
    InstalledFileSystem& operator=(const InstalledFileSystem&) = delete;

private:
    NeoFileSystem* fPrevious;
};

class CNeoFileStreamTest : public testing::Test {
protected:
    CNeoAppAlone fApp{0xA447454C, 0xA4365072};
    NeoTemporaryFolder fFolder;
};

NeoMark AddBlob(CNeoDatabase& database, const std::string& text)
{
    NeoDatabaseScope scope(&database);
    NeoRef blob = NeoRef::Adopt(new CNeoBlob);
    static_cast<CNeoBlob*>(blob.Get())->GetBlob().SetData(text.data(), static_cast<int32_t>(text.size()), false);
    blob->AssignMark();
    return blob->fMark;
}

// The committed state every run starts from: a database of a few blobs.
void MakeStartingFile(const std::string& path)
{
    CNeoDatabase database;
    database.SetFilePath(path);
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    for (int i = 0; i < 6; ++i)
        AddBlob(database, std::string(700 * (i + 1), static_cast<char>('a' + i)));
    ASSERT_TRUE(database.Commit(false, 1, nullptr));
}

// The change whose commit is interrupted: overwrites the header and early pages and grows the
// file by new blobs spread over several pages.
bool CommitAChange(CNeoDatabase& database)
{
    database.NextID(5);
    for (int i = 0; i < 5; ++i)
        AddBlob(database, std::string(3000 + 100 * i, static_cast<char>('A' + i)));
    return database.Commit(false, 1, nullptr);
}

// The file a commit of the change without faults makes of before, written at path.
Bytes CommittedChangeOf(const Bytes& before, const std::string& path)
{
    NeoWriteWholeFile(path, before);
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        EXPECT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        EXPECT_TRUE(CommitAChange(database));
    }
    return NeoReadWholeFile(path);
}

// Commits the change to the database at path under a file system that may fail it (a failure
// shows in the file system and the files, not here).
void CommitAChangeUnder(const std::string& path, NeoFileSystem& fileSystem)
{
    InstalledFileSystem installed(&fileSystem);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    try {
        (void)CommitAChange(database);
    } catch (const CException&) {
    }
}

} // namespace

TEST_F(CNeoFileStreamTest, ListsStoreTheirCountInFrontOfTheirItems)
{
    CNeoDatabase database;
    database.SetFilePath(fFolder.File("lists.rwp"));
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    CNeoFileStream& stream = *database.GetStream();
    stream.SetMark(300);
    stream.WriteLong(0);  // the stream is writing
    stream.SetMark(300);
    stream.BeginList();
    for (int item = 0; item < 2; ++item) {
        stream.BeginList();
        stream.WriteLong(item + 10);
        stream.EndList();
    }
    stream.EndList();
    stream.BeginList();  // an empty list keeps its 2-byte 0
    stream.EndList();

    stream.SetMark(300);
    stream.ReadShort();  // leave writing mode by reading
    stream.SetMark(300);
    stream.BeginList();
    EXPECT_EQ(stream.GetListCount(), 2);
    EXPECT_TRUE(stream.ListHasItems());
    stream.BeginList();
    EXPECT_EQ(stream.ReadLong(), 10);
    stream.EndList();
    EXPECT_TRUE(stream.NextListItem());
    stream.BeginList();
    EXPECT_EQ(stream.ReadLong(), 11);
    stream.EndList();
    EXPECT_FALSE(stream.NextListItem());
    stream.EndList();
    stream.BeginList();
    EXPECT_EQ(stream.GetListCount(), 0);
    stream.EndList();
}

// A large store reads its file back hundreds of thousands of times: the reads leave the file's
// access time as it was, which the system otherwise weighed at every read and set when it was
// older than a day. Either way of opening the file.
TEST_F(CNeoFileStreamTest, ReadingTheStoreFileLeavesItsAccessTimeAsItWas)
{
    const std::string path = fFolder.File("times.rwp");
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(4096, 'x');
    }
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "opened to write" : "opened to read");
        // Accessed two days ago, changed three days ago: a read would set the access time now.
        const time_t now = ::time(nullptr);
        const timespec times[2] = {{now - 2 * 86400, 0}, {now - 3 * 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        int16_t error = 0;
        std::unique_ptr<NeoFile> file = NeoFileSystem::Platform().Open(path, writable, error);
        ASSERT_NE(file, nullptr) << error;
        unsigned char bytes[512];
        for (uint64_t offset = 0; offset < 4096; offset += sizeof bytes)
            ASSERT_EQ(file->Read(offset, bytes, sizeof bytes), 0);
        file.reset();
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_atim.tv_sec, times[0].tv_sec);
    }
}

TEST_F(CNeoFileStreamTest, ReadingPastTheEndThrowsEndOfFile)
{
    const std::string path = fFolder.File("end.rwp");
    MakeStartingFile(path);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    stream.SetMark(stream.GetPhysicalLength() - 2);
    try {
        stream.ReadLong();
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -39);
    }
}

// The stream remembers the page it found last, so that the small reads of one object skip the
// page table. A page that leaves the table while remembered (a cut of the file, a rollback) must
// be forgotten with it: a stale one reads freed memory or bytes the file no longer holds. (The
// read cache's thinning happens only while a new page is loaded, which is remembered instead.)
struct PageLeavesCase {
    const char* name;
    // Changes the stream after the word at `position` was read (and remembered); returns the word
    // the position must read afterwards.
    int32_t (*change)(CNeoFileStream& stream, NeoMark position, int32_t written);
};

class CNeoFileStreamPagesTest : public CNeoFileStreamTest, public testing::WithParamInterface<PageLeavesCase> {};

TEST_P(CNeoFileStreamPagesTest, AReadAfterThePageLeftTheCacheReadsWhatTheFileHolds)
{
    const std::string path = fFolder.File("pages.rwp");
    MakeStartingFile(path);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    // A word of its own on a page past the database's objects, made durable.
    const NeoMark position = (stream.GetPhysicalLength() / CNeoFileStream::kPageSize + 2) * CNeoFileStream::kPageSize + 16;
    constexpr int32_t kWritten = 0x5EED1234;
    stream.SetMark(position);
    stream.WriteLong(kWritten);
    stream.Flush(true);
    stream.SetMark(position);
    ASSERT_EQ(stream.ReadLong(), kWritten);
    const int32_t expected = GetParam().change(stream, position, kWritten);
    stream.SetMark(position);
    EXPECT_EQ(stream.ReadLong(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CNeoFileStreamPagesTest,
    testing::Values(
        // Cut below the page and grown again: the bytes past the cut read as zero.
        PageLeavesCase{"CutAndGrownAgain",
                       [](CNeoFileStream& stream, NeoMark position, int32_t) {
                           stream.SetLength(position - 16, true);
                           stream.SetLength(position + CNeoFileStream::kPageSize, true);
                           return int32_t(0);
                       }},
        // A change of the page rolled back: the durable word again.
        PageLeavesCase{"ChangedAndRolledBack",
                       [](CNeoFileStream& stream, NeoMark position, int32_t written) {
                           stream.SetMark(position);
                           stream.WriteLong(~written);
                           stream.SetMark(position);
                           EXPECT_EQ(stream.ReadLong(), ~written);
                           stream.Rollback();
                           return written;
                       }}),
    [](const testing::TestParamInfo<PageLeavesCase>& info) { return std::string(info.param.name); });

// The read cache thins while a store larger than it is read, and the bytes of the pages it lets go
// of serve the next pages loaded: those must hold what the file holds there, zeros past its end
// included, never what a page held before.
TEST_F(CNeoFileStreamTest, PagesLoadedAfterTheCacheThinnedHoldWhatTheFileHolds)
{
    const std::string path = fFolder.File("thinned.rwp");
    MakeStartingFile(path);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    constexpr NeoMark kPage = CNeoFileStream::kPageSize;
    const NeoMark first = stream.GetPhysicalLength() / kPage + 1;
    constexpr NeoMark kPages = 5000;  // more than the read cache holds
    for (NeoMark page = 0; page < kPages; ++page) {
        stream.SetMark((first + page) * kPage + 8);
        stream.WriteLong(static_cast<int32_t>(page + 1));
    }
    stream.Flush(true);
    // The second half cut off and grown again: it reads as zeros.
    stream.SetLength((first + kPages / 2) * kPage, true);
    stream.SetLength((first + kPages) * kPage, true);
    for (int pass = 0; pass < 2; ++pass) {
        for (NeoMark page = 0; page < kPages; ++page) {
            stream.SetMark((first + page) * kPage + 8);
            const int32_t expected = page < kPages / 2 ? static_cast<int32_t>(page + 1) : 0;
            ASSERT_EQ(stream.ReadLong(), expected) << "page " << page << ", pass " << pass;
            stream.SetMark((first + page) * kPage + 4);
            ASSERT_EQ(stream.ReadLong(), 0) << "page " << page << ", pass " << pass;
        }
    }
}

// A write to a page out of the cache does not read the page first: the page keeps the written bytes
// alone until something reads or writes apart from them, and is written out as those bytes. The
// page's other bytes must still read as the file holds them, in the stream and after the change
// is made durable, whatever comes next: reads around the write, a write apart from it, a cut across
// the page, a rollback.
struct UnreadPageCase {
    const char* name;
    // Changes the stream after the word at offset 100 of the page starting at `page` was written.
    void (*change)(CNeoFileStream& stream, NeoMark page);
    bool writtenApart;        // a second word was written at offset 3000
    bool cutAt2048;           // the page's bytes from 2048 on read as zero afterwards
    bool rolledBack;          // the page holds what it held before
    bool writtenOutAlone;     // the flush writes the word alone, at its own offset
};

constexpr int32_t kUnreadPageWord = 0x0BADF00D;
constexpr int32_t kUnreadPageApart = 0x0DEFACED;

int32_t UnreadPagePattern(NeoMark offset) { return static_cast<int32_t>(0x71000000 + offset); }

// A starting file at path with `pages` pages of pattern words from `page`, two pages past where the
// file ended, and a word after them so that they lie inside the file.
void WritePatternPages(const std::string& path, int pages, NeoMark& page)
{
    MakeStartingFile(path);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    page = (stream.GetPhysicalLength() / CNeoFileStream::kPageSize + 2) * CNeoFileStream::kPageSize;
    stream.SetMark(page);
    for (NeoMark offset = 0; offset < NeoMark(pages) * CNeoFileStream::kPageSize; offset += 4)
        stream.WriteLong(UnreadPagePattern(offset));
    stream.WriteLong(0);
    stream.Flush(true);
}

class CNeoFileStreamUnreadPageTest : public CNeoFileStreamTest, public testing::WithParamInterface<UnreadPageCase> {
protected:
    int32_t Expected(NeoMark offset) const
    {
        const UnreadPageCase& which = GetParam();
        if (which.cutAt2048 && offset >= 2048)
            return 0;
        if (!which.rolledBack && offset == 100)
            return kUnreadPageWord;
        if (!which.rolledBack && which.writtenApart && offset == 3000)
            return kUnreadPageApart;
        return UnreadPagePattern(offset);
    }
    void ExpectPage(CNeoFileStream& stream, NeoMark page, const char* when) const
    {
        for (NeoMark offset = 0; offset < CNeoFileStream::kPageSize; offset += 4) {
            stream.SetMark(page + offset);
            ASSERT_EQ(stream.ReadLong(), Expected(offset)) << "offset " << offset << " " << when;
        }
    }
};

TEST_P(CNeoFileStreamUnreadPageTest, ItsOtherBytesReadAsTheFileHoldsThem)
{
    const std::string path = fFolder.File("unread.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, 1, page));
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    {
        InstalledFileSystem installed(&logging);
        CNeoDatabase database;  // opened again: the page is out of the cache
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        stream.SetMark(page + 100);
        stream.WriteLong(kUnreadPageWord);
        if (GetParam().change != nullptr)
            GetParam().change(stream, page);
        logging.steps.clear();
        stream.Flush(true);
        ExpectPage(stream, page, "after the flush");
    }
    bool wroteAlone = false;
    for (const LoggingFileSystem::Step& step : logging.steps)
        wroteAlone = wroteAlone || (!step.journal && step.what == 'w' && step.offset == page + 100);
    EXPECT_EQ(wroteAlone, GetParam().writtenOutAlone);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    ExpectPage(*database.GetStream(), page, "reopened");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CNeoFileStreamUnreadPageTest,
    testing::Values(
        UnreadPageCase{"Committed", nullptr, false, false, false, true},
        UnreadPageCase{"ReadAround",
                       [](CNeoFileStream& stream, NeoMark page) {
                           stream.SetMark(page + 96);
                           EXPECT_EQ(stream.ReadLong(), UnreadPagePattern(96));
                           stream.SetMark(page + 104);
                           EXPECT_EQ(stream.ReadLong(), UnreadPagePattern(104));
                       },
                       false, false, false, false},
        UnreadPageCase{"WrittenApart",
                       [](CNeoFileStream& stream, NeoMark page) {
                           stream.SetMark(page + 3000);
                           stream.WriteLong(kUnreadPageApart);
                       },
                       true, false, false, false},
        UnreadPageCase{"CutAcrossAndGrownAgain",
                       [](CNeoFileStream& stream, NeoMark page) {
                           const NeoMark length = stream.GetPhysicalLength();
                           stream.SetLength(page + 2048, true);
                           stream.SetLength(length, true);
                       },
                       false, true, false, false},
        UnreadPageCase{"RolledBack", [](CNeoFileStream& stream, NeoMark) { stream.Rollback(); }, false, false,
                       true, false}),
    [](const testing::TestParamInfo<UnreadPageCase>& info) { return std::string(info.param.name); });

// A read from a page out of the cache takes only the bytes from where it starts to a little past;
// the page's other bytes, read next (before or after those, or across the page's end), and a write
// next to those bytes must still give what the file holds.
// Values of one to eight bytes are copied to and from the page found last (and the bytes read
// ahead) by moves of their own, the rest by memcpy: every length from 1 to 12, at a page's start,
// inside it and at its end, reads back as written and leaves its neighbours as they were, in
// the cache, read ahead and in the file.
TEST_F(CNeoFileStreamTest, ValuesOfEveryLengthReadBackAsWrittenInsideAPage)
{
    constexpr size_t kPage = CNeoFileStream::kPageSize;
    const std::string path = fFolder.File("lengths.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, 1, page));
    Bytes model = NeoReadWholeFile(path);
    std::vector<std::pair<size_t, size_t>> written;  // offset in the page, length
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        unsigned char value[12];
        for (size_t length = 1; length <= 12; ++length) {
            for (const size_t offset : {size_t(0) + 16 * length, 1000 + 24 * length, kPage - length}) {
                for (size_t i = 0; i < length; ++i)
                    value[i] = static_cast<unsigned char>(0x80 + 16 * i + length);
                stream.SetMark(page + static_cast<NeoMark>(offset));
                stream.WriteChunk(value, length);
                std::copy_n(value, length, model.begin() + static_cast<ptrdiff_t>(page + offset));
                written.emplace_back(offset, length);
                unsigned char back[12] = {};
                stream.SetMark(page + static_cast<NeoMark>(offset));
                stream.ReadChunk(back, length);
                ASSERT_TRUE(std::equal(value, value + length, back)) << length << " bytes at " << offset;
            }
        }
        Bytes whole(kPage);
        stream.SetMark(page);
        stream.ReadChunk(whole.data(), kPage);
        ASSERT_TRUE(std::equal(whole.begin(), whole.end(), model.begin() + static_cast<ptrdiff_t>(page)));
        stream.Flush(true);
    }
    ASSERT_EQ(NeoReadWholeFile(path), model);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    for (const auto& [offset, length] : written) {
        // Read ahead from a little before, so that the value comes out of the bytes read ahead.
        stream.FillReadBuffer(page + static_cast<NeoMark>(offset) - 2, 64);
        unsigned char ahead[16] = {};
        stream.ReadChunk(ahead, 2);
        stream.ReadChunk(ahead + 2, length);
        EXPECT_TRUE(std::equal(ahead, ahead + 2 + length, model.begin() + static_cast<ptrdiff_t>(page + offset - 2)))
            << length << " bytes at " << offset << ", read ahead";
    }
}

TEST_F(CNeoFileStreamTest, APageReadInPartReadsWhatTheFileHolds)
{
    const std::string path = fFolder.File("readpart.rwp");
    constexpr NeoMark kPage = CNeoFileStream::kPageSize;
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, 2, page));
    for (const NeoMark first : {NeoMark(0), NeoMark(100), NeoMark(3072), kPage - 4}) {
        SCOPED_TRACE(testing::Message() << "first read at " << first);
        {
            CNeoDatabase database;
            database.SetFilePath(path);
            ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
            CNeoFileStream& stream = *database.GetStream();
            stream.SetMark(page + first);
            EXPECT_EQ(stream.ReadLong(), UnreadPagePattern(first));
            EXPECT_EQ(stream.ReadLong(), UnreadPagePattern(first + 4));  // the next word, past the page for the last
            stream.SetMark(page + first + 8);
            stream.WriteLong(~UnreadPagePattern(first + 8));
            for (NeoMark offset = 0; offset < 2 * kPage; offset += 4) {
                stream.SetMark(page + offset);
                const int32_t expected = offset == first + 8 ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset);
                ASSERT_EQ(stream.ReadLong(), expected) << "offset " << offset;
            }
            stream.SetMark(page + first + 8);
            stream.WriteLong(UnreadPagePattern(first + 8));
            stream.Flush(true);
        }
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
        for (NeoMark offset = 0; offset < 2 * kPage; offset += 4) {
            database.GetStream()->SetMark(page + offset);
            ASSERT_EQ(database.GetStream()->ReadLong(), UnreadPagePattern(offset)) << "reopened, offset " << offset;
        }
    }
}

// An index node is read ahead in one read of the file, apart from the page cache. The bytes read
// ahead must give way to what the stream holds newer: a page changed before (the read ahead stops
// short of it) or after (the bytes are let go of), a cut of the file; and a read running past them
// goes on in the pages.
struct ReadAheadCase {
    const char* name;
    NeoMark at;  // where the read ahead starts, from the first of three pages of known words
    // Changes the stream before the read ahead (changeFirst) or after it.
    void (*change)(CNeoFileStream& stream, NeoMark page);
    bool changeFirst;
    NeoMark flipped;   // the word written there (its bits flipped), or 0 for none
    NeoMark cutFrom;   // the words from there on read as zero, or 0 for none
};

class CNeoFileStreamReadAheadTest : public CNeoFileStreamTest, public testing::WithParamInterface<ReadAheadCase> {};

TEST_P(CNeoFileStreamReadAheadTest, ReadsWhatTheStreamHoldsNewest)
{
    const std::string path = fFolder.File("ahead.rwp");
    constexpr NeoMark kPage = CNeoFileStream::kPageSize;
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, 3, page));
    const ReadAheadCase& which = GetParam();
    auto expected = [&](NeoMark offset) {
        if (which.cutFrom != 0 && offset >= which.cutFrom)
            return int32_t(0);
        return which.flipped != 0 && offset == which.flipped ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset);
    };
    CNeoDatabase database;  // opened again: no page is in the cache
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    if (which.changeFirst)
        which.change(stream, page);
    stream.FillReadBuffer(page + which.at, CNeoFileStream::kReadAheadBytes);
    if (!which.changeFirst && which.change != nullptr)
        which.change(stream, page);
    // The bytes read ahead first, while they are still held; one read across their end; then
    // every word.
    for (NeoMark offset = which.at; offset < which.at + CNeoFileStream::kReadAheadBytes; offset += 4) {
        stream.SetMark(page + offset);
        ASSERT_EQ(stream.ReadLong(), expected(offset)) << "offset " << offset;
    }
    stream.FillReadBuffer(page + which.at, CNeoFileStream::kReadAheadBytes);
    unsigned char across[2 * CNeoFileStream::kReadAheadBytes];
    stream.ReadChunk(across, sizeof across);
    for (NeoMark offset = 0; offset < sizeof across; offset += 4) {
        const auto word = static_cast<int32_t>((uint32_t(across[offset]) << 24) | (uint32_t(across[offset + 1]) << 16) |
                                               (uint32_t(across[offset + 2]) << 8) | across[offset + 3]);
        ASSERT_EQ(word, expected(which.at + offset)) << "read across, offset " << which.at + offset;
    }
    EXPECT_EQ(stream.GetMark(), page + which.at + sizeof across);
    for (NeoMark offset = 0; offset < 3 * kPage; offset += 4) {
        stream.SetMark(page + offset);
        ASSERT_EQ(stream.ReadLong(), expected(offset)) << "offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CNeoFileStreamReadAheadTest,
    testing::Values(
        ReadAheadCase{"Unchanged", 100, nullptr, false, 0, 0},
        ReadAheadCase{"WrittenAfter", 100,
                      [](CNeoFileStream& stream, NeoMark page) {
                          stream.SetMark(page + 108);
                          stream.WriteLong(~UnreadPagePattern(108));
                      },
                      false, 108, 0},
        ReadAheadCase{"ItsPageWrittenBefore", 100,
                      [](CNeoFileStream& stream, NeoMark page) {
                          stream.SetMark(page + 108);
                          stream.WriteLong(~UnreadPagePattern(108));
                      },
                      true, 108, 0},
        // Read ahead from near a page's end: the next page, changed, is not read from the disk.
        ReadAheadCase{"TheNextPageWrittenBefore", CNeoFileStream::kPageSize - 100,
                      [](CNeoFileStream& stream, NeoMark page) {
                          stream.SetMark(page + CNeoFileStream::kPageSize + 40);
                          stream.WriteLong(~UnreadPagePattern(CNeoFileStream::kPageSize + 40));
                      },
                      true, CNeoFileStream::kPageSize + 40, 0},
        // Cut and grown again: the disk still holds the bytes past the cut, which read as zero.
        ReadAheadCase{"CutBefore", 100,
                      [](CNeoFileStream& stream, NeoMark page) {
                          stream.SetLength(page + 200, true);
                          stream.SetLength(page + 3 * CNeoFileStream::kPageSize + 4, true);
                      },
                      true, 0, 200},
        ReadAheadCase{"CutAfter", 100,
                      [](CNeoFileStream& stream, NeoMark page) {
                          stream.SetLength(page + 200, true);
                          stream.SetLength(page + 3 * CNeoFileStream::kPageSize + 4, true);
                      },
                      false, 0, 200}),
    [](const testing::TestParamInfo<ReadAheadCase>& info) { return std::string(info.param.name); });

// Pages read one after the other (objects found in the order they were made) come from the file
// several at a time. Those pages must still read what the stream holds newest: a later page
// changed before the run reached it, a cut of the file, a commit that grew the file, a change of
// a page the run brought in, made durable or rolled back.
struct ReadRunCase {
    const char* name;
    int readFirst;  // pages read before the change
    void (*change)(CNeoFileStream& stream, NeoMark page);
    // What the word at an offset from the first page reads after the change (before it, the
    // pattern).
    int32_t (*expected)(NeoMark offset);
    int pages;         // pages read in their order, after the change too
    size_t mostReads;  // reads of the file for all of them, or 0 when not counted
};

constexpr NeoMark kRunPage = CNeoFileStream::kPageSize;

class CNeoFileStreamReadRunTest : public CNeoFileStreamTest, public testing::WithParamInterface<ReadRunCase> {};

TEST_P(CNeoFileStreamReadRunTest, PagesReadInTheirOrderReadWhatTheStreamHoldsNewest)
{
    const std::string path = fFolder.File("run.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, 12, page));
    const ReadRunCase& which = GetParam();
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    InstalledFileSystem installed(&logging);
    CNeoDatabase database;  // opened again: no page is in the cache
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    auto readPages = [&](int from, int to, bool changed) {
        for (NeoMark offset = NeoMark(from) * kRunPage; offset < NeoMark(to) * kRunPage; offset += 4) {
            stream.SetMark(page + offset);
            const int32_t expected = changed ? which.expected(offset) : UnreadPagePattern(offset);
            ASSERT_EQ(stream.ReadLong(), expected) << "offset " << offset << (changed ? " after the change" : "");
        }
    };
    const size_t readsBefore = logging.reads;
    ASSERT_NO_FATAL_FAILURE(readPages(0, which.readFirst, false));
    if (which.change != nullptr)
        which.change(stream, page);
    ASSERT_NO_FATAL_FAILURE(readPages(which.readFirst, which.pages, true));
    if (which.mostReads != 0) {
        EXPECT_LE(logging.reads - readsBefore, which.mostReads);
    }
    // And every word again, from the last page back.
    for (NeoMark offset = NeoMark(which.pages) * kRunPage; offset > 0;) {
        offset -= 4;
        stream.SetMark(page + offset);
        ASSERT_EQ(stream.ReadLong(), which.expected(offset)) << "backwards, offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CNeoFileStreamReadRunTest,
    testing::Values(
        // The first page in two reads (a part of it, then the rest), then eight pages and three.
        ReadRunCase{"Unchanged", 0, nullptr, UnreadPagePattern, 12, 4},
        ReadRunCase{"ALaterPageWrittenFirst", 0,
                    [](CNeoFileStream& stream, NeoMark page) {
                        stream.SetMark(page + 4 * kRunPage + 40);
                        stream.WriteLong(~UnreadPagePattern(4 * kRunPage + 40));
                    },
                    [](NeoMark offset) {
                        return offset == 4 * kRunPage + 40 ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset);
                    },
                    12, 0},
        // Cut inside the seventh page and grown again: the disk still holds the bytes past the
        // cut, which read as zero.
        ReadRunCase{"CutAndGrownAgainFirst", 0,
                    [](CNeoFileStream& stream, NeoMark page) {
                        stream.SetLength(page + 6 * kRunPage + 100, true);
                        stream.SetLength(page + 12 * kRunPage + 4, true);
                    },
                    [](NeoMark offset) { return offset >= 6 * kRunPage + 100 ? 0 : UnreadPagePattern(offset); }, 12,
                    0},
        ReadRunCase{"APageOfTheRunChangedAndCommitted", 2,
                    [](CNeoFileStream& stream, NeoMark page) {
                        stream.SetMark(page + 5 * kRunPage + 40);
                        stream.WriteLong(~UnreadPagePattern(5 * kRunPage + 40));
                        stream.Flush(true);
                    },
                    [](NeoMark offset) {
                        return offset == 5 * kRunPage + 40 ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset);
                    },
                    12, 0},
        ReadRunCase{"APageOfTheRunChangedAndRolledBack", 2,
                    [](CNeoFileStream& stream, NeoMark page) {
                        stream.SetMark(page + 5 * kRunPage + 40);
                        stream.WriteLong(~UnreadPagePattern(5 * kRunPage + 40));
                        stream.SetMark(page + 5 * kRunPage + 40);
                        EXPECT_EQ(stream.ReadLong(), ~UnreadPagePattern(5 * kRunPage + 40));
                        stream.Rollback();
                    },
                    UnreadPagePattern, 12, 0},
        // Pages past the end, written and committed while a run was under way, then read on to.
        ReadRunCase{"GrownByACommit", 2,
                    [](CNeoFileStream& stream, NeoMark page) {
                        stream.SetMark(page + 12 * kRunPage);
                        for (NeoMark offset = 12 * kRunPage; offset < 15 * kRunPage; offset += 4)
                            stream.WriteLong(~UnreadPagePattern(offset));
                        stream.WriteLong(0);
                        stream.Flush(true);
                    },
                    [](NeoMark offset) {
                        return offset >= 12 * kRunPage ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset);
                    },
                    15, 0}),
    [](const testing::TestParamInfo<ReadRunCase>& info) { return std::string(info.param.name); });

// Records added again into the blocks of removed ones, between records that stay, are written
// into pages out of the cache apart from the bytes written there before, each page then read in
// whole; a page after the one read in last comes in one read with the pages after it. Every page
// must still hold what the stream holds newest, in the cache, committed and reopened: with a later
// page changed before, a cut of the file, a commit between.
struct WrittenApartCase {
    const char* name;
    void (*before)(CNeoFileStream& stream, NeoMark page);  // before the words are written
    int commitAfter;    // pages written before a commit, or 0
    NeoMark cutAt;      // offset from the first page where the file was cut and grown again, or 0
    NeoMark changedAt;  // offset of a word changed before, or 0
    size_t mostReads;   // reads of the file while writing the words, or 0 when not counted
};

constexpr int kApartPages = 12;
constexpr NeoMark kApartFirst = 100, kApartSecond = 3000;

class CNeoFileStreamWrittenApartTest : public CNeoFileStreamTest, public testing::WithParamInterface<WrittenApartCase> {
protected:
    int32_t Expected(NeoMark offset) const
    {
        const WrittenApartCase& which = GetParam();
        const NeoMark inPage = offset % kRunPage;
        if (offset < kApartPages * kRunPage && (inPage == kApartFirst || inPage == kApartSecond))
            return ~UnreadPagePattern(offset);
        if (which.changedAt != 0 && offset == which.changedAt)
            return ~UnreadPagePattern(offset);
        if (which.cutAt != 0 && offset >= which.cutAt)
            return 0;
        return UnreadPagePattern(offset);
    }
    void ExpectPages(CNeoFileStream& stream, NeoMark page, const char* when) const
    {
        for (NeoMark offset = 0; offset < kApartPages * kRunPage; offset += 4) {
            stream.SetMark(page + offset);
            ASSERT_EQ(stream.ReadLong(), Expected(offset)) << "offset " << offset << " " << when;
        }
    }
};

TEST_P(CNeoFileStreamWrittenApartTest, EveryPageHoldsWhatWasWrittenAndWhatTheFileHeld)
{
    const std::string path = fFolder.File("apart.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, kApartPages, page));
    const WrittenApartCase& which = GetParam();
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    {
        InstalledFileSystem installed(&logging);
        CNeoDatabase database;  // opened again: no page is in the cache
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        if (which.before != nullptr)
            which.before(stream, page);
        const size_t readsBefore = logging.reads;
        for (int p = 0; p < kApartPages; ++p) {
            if (which.commitAfter != 0 && p == which.commitAfter)
                stream.Flush(true);
            for (const NeoMark inPage : {kApartFirst, kApartSecond}) {
                const NeoMark offset = NeoMark(p) * kRunPage + inPage;
                stream.SetMark(page + offset);
                stream.WriteLong(~UnreadPagePattern(offset));
            }
        }
        if (which.mostReads != 0) {
            EXPECT_LE(logging.reads - readsBefore, which.mostReads);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectPages(stream, page, "before the commit"));
        stream.Flush(true);
        ASSERT_NO_FATAL_FAILURE(ExpectPages(stream, page, "after the commit"));
    }
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    ExpectPages(*database.GetStream(), page, "reopened");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CNeoFileStreamWrittenApartTest,
    testing::Values(
        // The first page read alone, then eight in one read and the last three: three reads, not twelve.
        WrittenApartCase{"Unchanged", nullptr, 0, 0, 0, 3},
        // A page changed before the run reached it holds its change: the run stops short of it.
        WrittenApartCase{"ALaterPageWrittenFirst",
                         [](CNeoFileStream& stream, NeoMark page) {
                             stream.SetMark(page + 4 * kRunPage + 40);
                             stream.WriteLong(~UnreadPagePattern(4 * kRunPage + 40));
                         },
                         0, 0, 4 * kRunPage + 40, 0},
        // Cut inside the seventh page and grown again: the disk still holds the bytes past the cut,
        // which read as zero, and no run reads them.
        WrittenApartCase{"CutAndGrownAgainFirst",
                         [](CNeoFileStream& stream, NeoMark page) {
                             const NeoMark length = stream.GetPhysicalLength();
                             stream.SetLength(page + 6 * kRunPage + 200, true);
                             stream.SetLength(length, true);
                         },
                         0, 6 * kRunPage + 200, 0, 0},
        WrittenApartCase{"CommittedHalfWay", nullptr, 5, 0, 0, 0}),
    [](const testing::TestParamInfo<WrittenApartCase>& info) { return std::string(info.param.name); });

// The ends of leaves that left memory: remembered a batch at a time, they must still be found as
// soon as remembered, the later ends of a mark replacing the earlier, none after being forgotten,
// and none after the stream put back what it held.
TEST_F(CNeoFileStreamTest, LeafEndsAreFoundUntilForgotten)
{
    const std::string path = fFolder.File("ends.rwp");
    MakeStartingFile(path);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    auto ends = [](uint64_t first) {
        NeoNodeEnds made;
        made.first = first;
        made.last = first + 1;
        made.count = 2;
        return made;
    };
    auto markOf = [](int i) { return NeoMark(4096 + 264 * i); };
    auto found = [&](int i) -> int64_t {
        const NeoNodeEnds* held = stream.FindNodeEnds(markOf(i));
        return held != nullptr ? int64_t(held->first) : -1;
    };
    constexpr int kLeaves = 41;  // more than one batch, and the last batch part-full
    for (int i = 0; i < kLeaves; ++i) {
        stream.RememberNodeEnds(markOf(i), ends(uint64_t(i) * 10));
        ASSERT_EQ(found(i), i * 10) << "leaf " << i << " just remembered";
    }
    for (int i = 0; i < kLeaves; ++i)
        ASSERT_EQ(found(i), i * 10) << "leaf " << i;
    // Forgotten while still waiting in a batch, or already in the table; remembered again.
    stream.RememberNodeEnds(markOf(50), ends(500));
    stream.ForgetNodeEnds(markOf(50));
    stream.ForgetNodeEnds(markOf(3));
    stream.RememberNodeEnds(markOf(5), ends(5000));
    stream.RememberNodeEnds(markOf(5), ends(5001));
    stream.ForgetNodeEnds(markOf(7));
    stream.RememberNodeEnds(markOf(7), ends(7001));
    EXPECT_EQ(found(50), -1);
    EXPECT_EQ(found(3), -1);
    EXPECT_EQ(found(5), 5001);
    EXPECT_EQ(found(7), 7001);
    EXPECT_EQ(found(4), 40);
    // Many forgotten in a row, as a scan forgets the ends of every leaf it reads: each from the
    // run of slots it shares with the others.
    for (int i = 10; i < kLeaves; ++i)
        stream.ForgetNodeEnds(markOf(i));
    for (int i = 8; i < kLeaves; ++i)
        ASSERT_EQ(found(i), i < 10 ? i * 10 : -1) << "leaf " << i << " after forgetting";
    // Put back: neither the table nor a batch keeps anything.
    stream.RememberNodeEnds(markOf(60), ends(600));
    stream.Rollback();
    EXPECT_EQ(found(60), -1);
    EXPECT_EQ(found(4), -1);
}

// A leaf read back from the file comes in one read, and answers for itself from then on: the
// ends kept for it while it was out of memory are forgotten.
TEST_F(CNeoFileStreamTest, ALeafReadBackIsOneReadOfTheFileAndForgetsItsEnds)
{
    const std::string path = fFolder.File("leaf.rwp");
    MakeStartingFile(path);
    constexpr int kEntries = 20;
    NeoMark mark = 0;
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        NeoDatabaseScope scope(&database);
        NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
        NeoRef leaf = NeoRef::Adopt(new CNeoLongIndex);
        auto* node = static_cast<CNeoLongIndex*>(leaf.Get());
        for (int i = 0; i < kEntries; ++i) {
            NeoLongEntry entry{i + 1, i * 10 - 70};
            ASSERT_EQ(node->InsertEntry(static_cast<int16_t>(i), &entry, false), nullptr);
        }
        node->AssignMark();
        mark = node->fMark;
        database.GetStream()->SetMark(mark);
        node->WriteObject(*database.GetStream(), kNeoObjectTag);
        database.GetStream()->Flush(true);
    }
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    InstalledFileSystem installed(&logging);
    CNeoDatabase database;  // opened again: the leaf's page is out of the cache
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    NeoDatabaseScope scope(&database);
    NeoNodeClassScope nodeClass(kNeoLongIndexClassID);
    CNeoFileStream& stream = *database.GetStream();
    NeoNodeEnds ends;
    ends.count = kEntries;
    stream.RememberNodeEnds(mark, ends);
    const size_t readsBefore = logging.reads;
    NeoRef read = NeoRef::Adopt(CNeoCollection::ReadNode(kNeoLongIndexClassID, mark, nullptr, kNeoLongIndexClassID));
    EXPECT_EQ(logging.reads - readsBefore, 1u);
    auto* leaf = static_cast<CNeoLongIndex*>(read.Get());
    ASSERT_EQ(leaf->GetCount(), kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const auto* entry = static_cast<NeoLongEntry*>(leaf->GetEntry(static_cast<int16_t>(i)));
        EXPECT_EQ(entry->id, i + 1);
        EXPECT_EQ(entry->key, i * 10 - 70);
    }
    EXPECT_EQ(stream.FindNodeEnds(mark), nullptr);
    // Nor did the read put the leaf's page into the cache, where a scan in key order would only
    // push out pages still in use.
    const size_t readsAfter = logging.reads;
    NeoRef again = NeoRef::Adopt(CNeoCollection::ReadNode(kNeoLongIndexClassID, mark, nullptr, kNeoLongIndexClassID));
    EXPECT_EQ(logging.reads - readsAfter, 1u);
}

// An ID index leaf read back brings the bytes after it in the same read of the file, and they
// serve the object read next (a purge writes the leaf just before the objects it lists). Those
// bytes must give way to what the stream holds newer: a write after the leaf's read, a commit, a
// rollback of changes that had gone to the file ahead of their commit, a cut, a file grown after
// a read that stopped at its end.
struct ObjectsAheadCase {
    const char* name;
    // Change the stream before the leaf is read and after it (either may be null).
    void (*before)(CNeoFileStream& stream, NeoMark page);
    void (*after)(CNeoFileStream& stream, NeoMark page);
    NeoMark flipped;    // the word written there (its bits flipped), or 0 for none
    NeoMark zeroFrom;   // the words from there on read as zero, or 0 for none
    NeoMark grownFrom;  // the words from there on were written again with their bits flipped, or 0
    bool counted;       // the words after the leaf must come without a read of the file
};

class CNeoFileStreamObjectsAheadTest : public CNeoFileStreamTest,
                                       public testing::WithParamInterface<ObjectsAheadCase> {};

constexpr NeoMark kAheadLeafAt = 100;  // from the first of the pattern pages

TEST_P(CNeoFileStreamObjectsAheadTest, ReadsWhatTheStreamHoldsNewest)
{
    const std::string path = fFolder.File("objects-ahead.rwp");
    constexpr NeoMark kPage = CNeoFileStream::kPageSize;
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, 3, page));
    const NeoMark leafMark = page + kAheadLeafAt;
    NeoMark leafEnd = 0;
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        NeoDatabaseScope scope(&database);
        NeoRef leaf = NeoRef::Adopt(new CNeoIDIndex);
        auto* node = static_cast<CNeoIDIndex*>(leaf.Get());
        for (int i = 0; i < 5; ++i) {
            NeoEntryRef entry{NeoID(i + 1), nullptr, NeoMark(0x400 * (i + 1))};
            ASSERT_EQ(node->InsertEntry(static_cast<int16_t>(i), &entry, false), nullptr);
        }
        node->fMark = leafMark;
        database.GetStream()->SetMark(leafMark);
        node->WriteObject(*database.GetStream(), kNeoObjectTag);
        leafEnd = database.GetStream()->GetMark() - page;
        database.GetStream()->Flush(true);
    }
    ASSERT_EQ(leafEnd % 4, 0u);
    ASSERT_LT(leafEnd + 512, kAheadLeafAt + CNeoFileStream::kLongReadAheadBytes);
    const ObjectsAheadCase& which = GetParam();
    auto expected = [&](NeoMark offset) {
        if (which.zeroFrom != 0 && offset >= which.zeroFrom)
            return int32_t(0);
        if ((which.grownFrom != 0 && offset >= which.grownFrom) || (which.flipped != 0 && offset == which.flipped))
            return ~UnreadPagePattern(offset);
        return UnreadPagePattern(offset);
    };
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    InstalledFileSystem installed(&logging);
    CNeoDatabase database;  // opened again: no page is in the cache
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
    NeoDatabaseScope scope(&database);
    NeoNodeClassScope nodeClass(kNeoIDIndexClassID);
    CNeoFileStream& stream = *database.GetStream();
    const size_t savedBudget = NeoGetMemoryBudget();
    struct BudgetBack {
        size_t budget;
        ~BudgetBack() { NeoSetMemoryBudget(budget); }
    } budgetBack{savedBudget};
    if (which.before != nullptr)
        which.before(stream, page);
    {
        NeoRef read =
            NeoRef::Adopt(CNeoCollection::ReadNode(kNeoIDIndexClassID, leafMark, nullptr, kNeoIDIndexClassID));
        ASSERT_EQ(read->AsCollection()->GetCount(), 5);
    }
    if (which.after != nullptr)
        which.after(stream, page);
    // The words after the leaf as an object is read (from its mark, then a few bytes at a time),
    // then every word after the leaf.
    const size_t readsBefore = logging.reads;
    for (NeoMark offset = leafEnd; offset < kAheadLeafAt + CNeoFileStream::kLongReadAheadBytes; offset += 4) {
        stream.FillReadBuffer(page + offset, 0);
        ASSERT_EQ(stream.ReadLong(), expected(offset)) << "offset " << offset;
    }
    if (which.counted) {
        EXPECT_EQ(logging.reads - readsBefore, 0u);
    }
    for (NeoMark offset = leafEnd; offset < 3 * kPage; offset += 4) {
        stream.SetMark(page + offset);
        ASSERT_EQ(stream.ReadLong(), expected(offset)) << "offset " << offset;
    }
}

// Writes the words of the second pattern page again with their bits flipped, and so many pages
// after the pattern that the change goes to the file ahead of its commit under a small budget.
void WriteSecondPageFlippedAndSpill(CNeoFileStream& stream, NeoMark page)
{
    stream.SetMark(page + CNeoFileStream::kPageSize);
    for (NeoMark offset = CNeoFileStream::kPageSize; offset < 2 * CNeoFileStream::kPageSize; offset += 4)
        stream.WriteLong(~UnreadPagePattern(offset));
    stream.SetMark(page + 4 * CNeoFileStream::kPageSize);
    for (int i = 0; i < 64 * 1024; ++i)
        stream.WriteLong(i);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CNeoFileStreamObjectsAheadTest,
    testing::Values(
        ObjectsAheadCase{"Unchanged", nullptr, nullptr, 0, 0, 0, true},
        ObjectsAheadCase{"WrittenAfter", nullptr,
                         [](CNeoFileStream& stream, NeoMark page) {
                             stream.SetMark(page + 1000);
                             stream.WriteLong(~UnreadPagePattern(1000));
                         },
                         1000, 0, 0, false},
        ObjectsAheadCase{"WrittenAfterAndCommitted", nullptr,
                         [](CNeoFileStream& stream, NeoMark page) {
                             stream.SetMark(page + 5000);
                             stream.WriteLong(~UnreadPagePattern(5000));
                             stream.SetMark(page + 1000);
                             stream.WriteLong(~UnreadPagePattern(1000));
                             stream.Flush(true);
                             stream.SetMark(page + 5000);
                             stream.WriteLong(UnreadPagePattern(5000));
                         },
                         1000, 0, 0, false},
        // Spilled to the file ahead of the commit, the changed page was read ahead from the file
        // with the leaf; the rollback puts the file back.
        ObjectsAheadCase{"SpilledThenRolledBack",
                         [](CNeoFileStream& stream, NeoMark page) {
                             NeoSetMemoryBudget(40000);
                             WriteSecondPageFlippedAndSpill(stream, page);
                         },
                         [](CNeoFileStream& stream, NeoMark) { stream.Rollback(); }, 0, 0, 0, false},
        ObjectsAheadCase{"CutAndGrownAgain", nullptr,
                         [](CNeoFileStream& stream, NeoMark page) {
                             const NeoMark length = stream.GetPhysicalLength();
                             stream.SetLength(page + 2000, true);
                             stream.SetLength(length, true);
                         },
                         0, 2000, 0, false},
        // The leaf's read stopped at the file's end; the file grows by a commit.
        ObjectsAheadCase{"GrownAfterAReadAtItsEnd",
                         [](CNeoFileStream& stream, NeoMark page) {
                             stream.SetLength(page + 2000, true);
                             stream.Flush(true);
                         },
                         [](CNeoFileStream& stream, NeoMark page) {
                             stream.SetMark(page + 2000);
                             for (NeoMark offset = 2000; offset < 3 * CNeoFileStream::kPageSize; offset += 4)
                                 stream.WriteLong(~UnreadPagePattern(offset));
                             stream.Flush(true);
                         },
                         0, 0, 2000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CNeoFileStreamTest, AClosedStreamReportsA256BytePhysicalLength)
{
    CNeoFileStream stream(nullptr);
    EXPECT_EQ(stream.GetPhysicalLength(), 256u);
    EXPECT_FALSE(stream.IsOpen());
}

// Sweeps every changing operation of one commit: a full disk there must leave the file as it
// was before the commit (at once, and after reopening); a crash there must leave a file that
// reopens as it was before or as it is after the commit, never anything between.
// Under a small memory budget the same change spills pages to the file ahead of the commit
// (changes are held only up to part of the budget), so the sweep also fails and crashes
// those early writes.
struct CommitFailureCase {
    FaultyFileSystem::Mode mode;
    size_t budget;  // 0: the store's default
    const char* name;
};

class CNeoCommitFailureTest : public CNeoFileStreamTest, public testing::WithParamInterface<CommitFailureCase> {
protected:
    void SetUp() override
    {
        CNeoFileStreamTest::SetUp();
        fSavedBudget = NeoGetMemoryBudget();
        if (GetParam().budget != 0)
            NeoSetMemoryBudget(GetParam().budget);
    }
    void TearDown() override
    {
        NeoSetMemoryBudget(fSavedBudget);
        CNeoFileStreamTest::TearDown();
    }
    size_t fSavedBudget = 0;
};

TEST_P(CNeoCommitFailureTest, EveryOperationOfACommit)
{
    const std::string start = fFolder.File("start.rwp");
    MakeStartingFile(start);
    const Bytes before = NeoReadWholeFile(start);

    // The file a commit without faults produces.
    const Bytes after = CommittedChangeOf(before, fFolder.File("reference.rwp"));
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(before, after);

    const FaultyFileSystem::Mode mode = GetParam().mode;
    int injectedRuns = 0;
    for (int64_t failAt = 1;; ++failAt) {
        const std::string path = fFolder.File("run.rwp");
        NeoWriteWholeFile(path, before);
        FaultyFileSystem faulty(failAt, mode);
        bool threw = false;
        {
            InstalledFileSystem installed(&faulty);
            auto database = std::make_unique<CNeoDatabase>();
            database->SetFilePath(path);
            ASSERT_EQ(database->Open(CNeoDatabase::kReadWritePermission, false), 0);
            try {
                (void)CommitAChange(*database);
            } catch (const CException& error) {
                threw = true;
                EXPECT_TRUE(error.code == -34 || error.code == -36) << error.code;
            }
            if (mode == FaultyFileSystem::Mode::DiskFull && threw) {
                EXPECT_EQ(NeoReadWholeFile(path), before) << "failing operation " << failAt;
                EXPECT_FALSE(std::filesystem::exists(CNeoFileStream::JournalPath(path)));
            }
            database.reset();  // a crashed process writes nothing more: its file system is dead
        }
        if (!faulty.Injected())
            break;  // the commit ran to its end with nothing injected
        ++injectedRuns;

        // Reopening replays a journal left behind.
        {
            CNeoDatabase database;
            database.SetFilePath(path);
            ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0) << failAt;
        }
        const Bytes reopened = NeoReadWholeFile(path);
        EXPECT_TRUE(reopened == before || reopened == after) << "operation " << failAt << ": a file between versions";
        // A commit that reports success has written the new version (a failure after its
        // commit point is not one); a reported full disk leaves the previous version.
        if (!threw) {
            EXPECT_EQ(reopened, after) << "operation " << failAt << ": success reported for an unwritten commit";
        } else if (mode == FaultyFileSystem::Mode::DiskFull) {
            EXPECT_EQ(reopened, before) << "operation " << failAt;
        }
        EXPECT_FALSE(std::filesystem::exists(CNeoFileStream::JournalPath(path)));
    }
    EXPECT_GE(injectedRuns, 8) << "the commit has at least journal, page, size, sync and delete steps";
}

INSTANTIATE_TEST_SUITE_P(Modes, CNeoCommitFailureTest,
                         testing::Values(CommitFailureCase{FaultyFileSystem::Mode::DiskFull, 0, "DiskFull"},
                                         CommitFailureCase{FaultyFileSystem::Mode::Crash, 0, "Crash"},
                                         CommitFailureCase{FaultyFileSystem::Mode::DiskFull, 40000,
                                                           "DiskFullSpillingAhead"},
                                         CommitFailureCase{FaultyFileSystem::Mode::Crash, 40000, "CrashSpillingAhead"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The originals of neighbouring pages are read in one read and go to the journal up to 64 records
// a write, each read landing in the records it becomes. A crash at any operation of a commit
// that changes long runs of pages, runs across the end of one journal write and the file's short
// last page at the end of a run, must reopen as before or as after.
// Under a small budget the same change spills ahead of its commit, and each spill journals the
// whole blocks of 16 pages around the pages it writes: pages changed later in a block journaled
// already are written without a journal record of their own.
struct LongRunCase {
    const char* name;
    std::vector<std::pair<int, int>> runs;  // [first, last] pattern pages changed; 70: the short page after them
    size_t budget = 0;                      // 0: the store's default, nothing spills
};

// Single pages, one from each block of 16 in turn (0, 16, 32, then 1, 17, 33, ...): every spill
// writes pages of several blocks, and later spills come back to blocks journaled before.
std::vector<std::pair<int, int>> PagesAcrossBlocks(int pages)
{
    std::vector<std::pair<int, int>> runs;
    for (int inBlock = 0; inBlock < 16; ++inBlock)
        for (int block = inBlock; block < pages; block += 16)
            runs.push_back({block, block});
    return runs;
}

class CNeoJournalRunTest : public CNeoFileStreamTest, public testing::WithParamInterface<LongRunCase> {
protected:
    void SetUp() override
    {
        CNeoFileStreamTest::SetUp();
        fSavedBudget = NeoGetMemoryBudget();
    }
    void TearDown() override
    {
        NeoSetMemoryBudget(fSavedBudget);
        CNeoFileStreamTest::TearDown();
    }
    // The budget of the case, set once the starting file is made.
    void UseCaseBudget() const
    {
        if (GetParam().budget != 0)
            NeoSetMemoryBudget(GetParam().budget);
    }
    size_t fSavedBudget = 0;
};

TEST_P(CNeoJournalRunTest, ACrashAnywhereReopensAsBeforeOrAfter)
{
    constexpr int kPatternPages = 70;
    const std::string path = fFolder.File("runs.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, kPatternPages, page));
    const Bytes before = NeoReadWholeFile(path);
    ASSERT_EQ(before.size(), page + kPatternPages * CNeoFileStream::kPageSize + 4);
    UseCaseBudget();
    const auto change = [&](CNeoFileStream& stream) {
        for (const auto& [first, last] : GetParam().runs)
            for (NeoMark offset = first * CNeoFileStream::kPageSize; offset < NeoMark(last + 1) * CNeoFileStream::kPageSize &&
                                                                      page + offset < before.size();
                 offset += 1024) {
                stream.SetMark(page + offset);
                stream.WriteLong(~UnreadPagePattern(offset));
            }
        stream.Flush(true);
    };
    const std::string reference = fFolder.File("runs-reference.rwp");
    NeoWriteWholeFile(reference, before);
    {
        CNeoDatabase database;
        database.SetFilePath(reference);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        change(*database.GetStream());
    }
    const Bytes after = NeoReadWholeFile(reference);
    ASSERT_NE(after, before);

    int crashes = 0;
    for (int64_t failAt = 1;; ++failAt) {
        NeoWriteWholeFile(path, before);
        FaultyFileSystem faulty(failAt, FaultyFileSystem::Mode::Crash);
        {
            InstalledFileSystem installed(&faulty);
            CNeoDatabase database;
            database.SetFilePath(path);
            ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
            try {
                change(*database.GetStream());
            } catch (const CException&) {
            }
        }
        if (!faulty.Injected())
            break;
        ++crashes;
        EXPECT_TRUE(CNeoFileStream::RecoverJournal(path) || !std::filesystem::exists(CNeoFileStream::JournalPath(path)));
        const Bytes reopened = NeoReadWholeFile(path);
        ASSERT_TRUE(reopened == before || reopened == after) << "crash at operation " << failAt << ": a file between versions";
    }
    EXPECT_GE(crashes, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CNeoJournalRunTest,
    testing::Values(LongRunCase{"LongerThanAJournalWrite", {{0, 69}}},
                    LongRunCase{"AcrossTheEndOfAJournalWrite", {{0, 60}, {62, 66}, {68, 69}}},
                    LongRunCase{"EndingInTheShortLastPage", {{2, 3}, {6, 70}}},
                    LongRunCase{"SpilledAcrossBlocks", PagesAcrossBlocks(36), 40000}),
    [](const auto& info) { return std::string(info.param.name); });

// A large change scattered over a large file must not sync its journal at nearly every spill
// (480 syncs removing and adding again half of a million records, some two seconds), as a spill
// that journaled only the pages it wrote would, the next spill's pages being new to the journal
// again. A spill journals the blocks around its pages, and the later spills into those blocks need
// no journal sync; the order that keeps the file recoverable stays (a page is overwritten only
// after its original is in a synced journal), and the file still reads back the whole change.
TEST_F(CNeoFileStreamTest, SpillsBackIntoJournaledBlocksSyncNoJournal)
{
    constexpr int kPatternPages = 64;
    const std::string path = fFolder.File("blocks.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, kPatternPages, page));
    const uint64_t durableSize = NeoReadWholeFile(path).size();
    const size_t savedBudget = NeoGetMemoryBudget();
    NeoSetMemoryBudget(40000);  // four changed pages are held, the fifth spills them
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    const auto runs = PagesAcrossBlocks(kPatternPages);
    {
        InstalledFileSystem installed(&logging);
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        for (const auto& [first, last] : runs) {
            stream.SetMark(page + NeoMark(first) * CNeoFileStream::kPageSize + 8);
            stream.WriteLong(~UnreadPagePattern(NeoMark(first) * CNeoFileStream::kPageSize + 8));
        }
        stream.Flush(true);
    }
    NeoSetMemoryBudget(savedBudget);

    int journalSyncs = 0, spills = 0;
    bool journalSynced = true;
    char previous = 0;
    for (const LoggingFileSystem::Step& step : logging.steps) {
        if (step.journal) {
            journalSynced = step.what == 's' || (step.what != 'w' && journalSynced);
            journalSyncs += step.what == 's' ? 1 : 0;
        } else if (step.what == 'w') {
            spills += previous != 'W' ? 1 : 0;
            if (step.offset < durableSize) {
                EXPECT_TRUE(journalSynced) << "a page at " << step.offset << " overwritten before its journal was synced";
            }
        }
        previous = step.journal ? 'j' : (step.what == 'w' ? 'W' : 'f');
    }
    // 64 pages four at a time: some 16 write rounds. The pattern's pages lie in at most five
    // blocks, each journaled by the first spill that writes into it.
    EXPECT_GE(spills, 12);
    EXPECT_LE(journalSyncs, 5) << spills << " write rounds";

    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    for (int pageIndex = 0; pageIndex < kPatternPages; ++pageIndex)
        for (const NeoMark inPage : {NeoMark(4), NeoMark(8), NeoMark(12)}) {
            const NeoMark offset = NeoMark(pageIndex) * CNeoFileStream::kPageSize + inPage;
            stream.SetMark(page + offset);
            EXPECT_EQ(stream.ReadLong(), inPage == 8 ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset))
                << "page " << pageIndex << " offset " << inPage;
        }
}

// A change scattered at random over a file synced its journal at nearly every spill once most of
// the file was journaled, each spill meeting a block or two of the few left out (163 syncs, two
// seconds, removing and adding again half of a million records). The blocks a spill journals grow
// once the change has written enough to pay for them, and the syncs fall to a few; a change of a
// few pages of a large file still journals no more than blocks of 16 pages around them. Either way
// a page is overwritten only after its original is in a synced journal, and the file reads back
// the whole change.
struct ScatteredChangeCase {
    const char* name;
    int filePages;
    int writes;     // of a word each, in pages chosen at random
    size_t budget;  // sets how many changed pages a spill writes (a sixteenth of it, at least four)
    int mostJournalSyncs;
};

class CNeoScatteredChangeTest : public CNeoFileStreamTest,
                                public testing::WithParamInterface<ScatteredChangeCase> {};

TEST_P(CNeoScatteredChangeTest, SyncsItsJournalAFewTimesAndJournalsNoMoreThanItsBlocksPayFor)
{
    const ScatteredChangeCase& which = GetParam();
    const std::string path = fFolder.File("scattered.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, which.filePages, page));
    const uint64_t durableSize = NeoReadWholeFile(path).size();
    std::mt19937 random(11);
    std::set<int> written;
    std::vector<int> order;
    for (int i = 0; i < which.writes; ++i) {
        order.push_back(static_cast<int>(random() % uint32_t(which.filePages)));
        written.insert(order.back());
    }
    const size_t savedBudget = NeoGetMemoryBudget();
    NeoSetMemoryBudget(which.budget);
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    {
        InstalledFileSystem installed(&logging);
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        for (const int pageIndex : order) {
            const NeoMark offset = NeoMark(pageIndex) * CNeoFileStream::kPageSize + 8;
            stream.SetMark(page + offset);
            stream.WriteLong(~UnreadPagePattern(offset));
        }
        stream.Flush(true);
    }
    NeoSetMemoryBudget(savedBudget);

    int journalSyncs = 0, spills = 0;
    uint64_t journalBytes = 0;
    bool journalSynced = true;
    char previous = 0;
    for (const LoggingFileSystem::Step& step : logging.steps) {
        if (step.journal) {
            journalSynced = step.what == 's' || (step.what != 'w' && journalSynced);
            journalSyncs += step.what == 's' ? 1 : 0;
            journalBytes += step.what == 'w' ? step.count : 0;
        } else if (step.what == 'w') {
            spills += previous != 'W' ? 1 : 0;
            if (step.offset < durableSize) {
                EXPECT_TRUE(journalSynced) << "a page at " << step.offset << " overwritten before its journal was synced";
            }
        }
        previous = step.journal ? 'j' : (step.what == 'w' ? 'W' : 'f');
    }
    // A journal record is a page's bytes, its number, its length and a checksum.
    const uint64_t journalPages = journalBytes / (CNeoFileStream::kPageSize + 12);
    EXPECT_GE(spills, 2);
    EXPECT_LE(journalSyncs, which.mostJournalSyncs) << spills << " write rounds";
    EXPECT_LE(journalPages, 16 * written.size());
    EXPECT_LE(journalPages, durableSize / CNeoFileStream::kPageSize + 1);

    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    CNeoFileStream& stream = *database.GetStream();
    for (int pageIndex = 0; pageIndex < which.filePages; ++pageIndex)
        for (const NeoMark inPage : {NeoMark(4), NeoMark(8)}) {
            const NeoMark offset = NeoMark(pageIndex) * CNeoFileStream::kPageSize + inPage;
            const bool changed = inPage == 8 && written.count(pageIndex) != 0;
            stream.SetMark(page + offset);
            EXPECT_EQ(stream.ReadLong(), changed ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset))
                << "page " << pageIndex << " offset " << inPage;
        }
}

// 1 MiB holds sixteen changed pages, 40,000 bytes four. With blocks of 16 pages alone the first
// case synced its journal 13 times in 30 write rounds; with the blocks growing, 4.
INSTANTIATE_TEST_SUITE_P(Changes, CNeoScatteredChangeTest,
                         testing::Values(ScatteredChangeCase{"OverTheWholeFile", 1024, 512, 1 << 20, 7},
                                         ScatteredChangeCase{"AFewPagesOfALargeFile", 1024, 8, 40000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A spill walks the blocks around the pages it writes for the pages the journal lacks, and those
// it finds are all the journal gets: a page it passes over is overwritten with no original to put
// back. Once blocks grow past those journaled before, the pages lacking lie between journaled ones
// inside a word of the journal's page set, and across the ends of its words. Every write of the
// file inside its durable size must find, in the journal as synced, the original bytes of each
// page it covers; the file reads back the whole change after the commit, and a crash at the commit
// once every spill is on disk reopens the file as it was.
namespace {

struct SpilledGapCase {
    const char* name;
    std::vector<uint32_t> pages;  // page numbers of the file, written a word each in this order
};

void PrintTo(const SpilledGapCase& which, std::ostream* out) { *out << which.name; }

// Watches the journal's records and checks each write of the database file against them.
class JournalCheckingFileSystem : public NeoFileSystem {
public:
    JournalCheckingFileSystem(std::string journalPath, Bytes original)
        : fJournalPath(std::move(journalPath)), fOriginal(std::move(original))
    {
    }

    class File : public NeoFile {
    public:
        File(JournalCheckingFileSystem& owner, std::unique_ptr<NeoFile> real, bool journal)
            : fOwner(owner), fReal(std::move(real)), fJournal(journal)
        {
        }
        int16_t Read(uint64_t offset, void* buffer, size_t count) override { return fReal->Read(offset, buffer, count); }
        int16_t Write(uint64_t offset, const void* buffer, size_t count) override
        {
            if (fJournal)
                fOwner.NoteJournalWrite(offset, static_cast<const unsigned char*>(buffer), count);
            else
                fOwner.CheckFileWrite(offset, count);
            return fReal->Write(offset, buffer, count);
        }
        int16_t GetSize(uint64_t& size) override { return fReal->GetSize(size); }
        int16_t SetSize(uint64_t size) override
        {
            fOwner.sizings += fJournal ? 0 : 1;
            return fReal->SetSize(size);
        }
        int16_t Sync() override
        {
            if (fJournal)
                fOwner.fSynced = fOwner.fRecorded;
            return fReal->Sync();
        }

    private:
        JournalCheckingFileSystem& fOwner;
        std::unique_ptr<NeoFile> fReal;
        bool fJournal;
    };

    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        auto real = Platform().Open(path, writable, error);
        return real ? std::make_unique<File>(*this, std::move(real), path == fJournalPath) : nullptr;
    }
    std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t type, int16_t& error) override
    {
        if (path == fJournalPath) {
            fRecorded.clear();
            fSynced.clear();
        }
        auto real = Platform().Create(path, creator, type, error);
        return real ? std::make_unique<File>(*this, std::move(real), path == fJournalPath) : nullptr;
    }
    bool Exists(const std::string& path) override { return Platform().Exists(path); }
    bool IsFolder(const std::string& path) override { return Platform().IsFolder(path); }
    int16_t Remove(const std::string& path) override { return Platform().Remove(path); }
    int16_t SyncFolder(const std::string& path) override { return Platform().SyncFolder(path); }

    // Pages of the durable file overwritten, how often one was overwritten without its original
    // in the synced journal, and how often the file was sized (once at the end of every spill and
    // of the commit's own writing).
    std::set<uint32_t> overwritten;
    int unjournaled = 0;
    int sizings = 0;

private:
    static uint32_t Big32Of(const unsigned char* bytes)
    {
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    }
    // Past the header, a journal write is whole records: page number, length, bytes, checksum.
    void NoteJournalWrite(uint64_t offset, const unsigned char* bytes, size_t count)
    {
        if (offset == 0)
            return;  // the header
        for (size_t at = 0; at < count;) {
            ASSERT_LE(at + 8, count) << "a journal write ends inside a record";
            const uint32_t pageNumber = Big32Of(bytes + at);
            const uint32_t length = Big32Of(bytes + at + 4);
            ASSERT_LE(at + 8 + length + 4, count) << "a journal write ends inside the record of page " << pageNumber;
            EXPECT_EQ(fRecorded.count(pageNumber), 0u) << "page " << pageNumber << " journaled twice";
            Bytes record(bytes + at + 8, bytes + at + 8 + length);
            EXPECT_EQ(record, OriginalOf(pageNumber)) << "the record of page " << pageNumber << " holds other bytes than its original";
            fRecorded[pageNumber] = std::move(record);
            at += 8 + length + 4;
        }
    }
    Bytes OriginalOf(uint32_t pageNumber) const
    {
        const uint64_t pageStart = uint64_t(pageNumber) * CNeoFileStream::kPageSize;
        if (pageStart >= fOriginal.size())
            return {};
        const uint64_t pageEnd = std::min<uint64_t>(pageStart + CNeoFileStream::kPageSize, fOriginal.size());
        return Bytes(fOriginal.begin() + static_cast<ptrdiff_t>(pageStart), fOriginal.begin() + static_cast<ptrdiff_t>(pageEnd));
    }
    void CheckFileWrite(uint64_t offset, size_t count)
    {
        const size_t pageSize = CNeoFileStream::kPageSize;
        for (uint64_t pageStart = offset - offset % pageSize; pageStart < offset + count && pageStart < fOriginal.size();
             pageStart += pageSize) {
            const auto pageNumber = static_cast<uint32_t>(pageStart / pageSize);
            overwritten.insert(pageNumber);
            const auto record = fSynced.find(pageNumber);
            if (record == fSynced.end() || record->second != OriginalOf(pageNumber)) {
                ++unjournaled;
                ADD_FAILURE() << "page " << pageNumber << " overwritten "
                              << (record == fSynced.end() ? "with no record in the synced journal"
                                                          : "while its record holds other bytes than its original");
            }
        }
    }

    std::string fJournalPath;
    Bytes fOriginal;
    std::map<uint32_t, Bytes> fRecorded;  // the journal's records written
    std::map<uint32_t, Bytes> fSynced;    // and those synced
};

} // namespace

class CNeoSpilledGapTest : public CNeoFileStreamTest, public testing::WithParamInterface<SpilledGapCase> {
protected:
    void SetUp() override
    {
        CNeoFileStreamTest::SetUp();
        fSavedBudget = NeoGetMemoryBudget();
    }
    void TearDown() override
    {
        NeoSetMemoryBudget(fSavedBudget);
        CNeoFileStreamTest::TearDown();
    }
    size_t fSavedBudget = 0;
};

TEST_P(CNeoSpilledGapTest, EveryPageASpillOverwritesHasItsOriginalInTheJournal)
{
    constexpr int kPatternPages = 300;
    const std::string path = fFolder.File("gaps.rwp");
    NeoMark page = 0;
    ASSERT_NO_FATAL_FAILURE(WritePatternPages(path, kPatternPages, page));
    const Bytes before = NeoReadWholeFile(path);
    const auto firstPattern = static_cast<uint32_t>(page / CNeoFileStream::kPageSize);
    for (const uint32_t pageNumber : GetParam().pages)
        ASSERT_TRUE(pageNumber >= firstPattern && pageNumber < firstPattern + kPatternPages)
            << "page " << pageNumber << " outside the pattern's pages from " << firstPattern;
    const auto offsetOf = [&](uint32_t pageNumber) {
        return NeoMark(pageNumber) * CNeoFileStream::kPageSize + 8 - page;
    };
    // Opens the file and writes a word into each page of the case, which spills as it goes.
    const auto writePages = [&](CNeoDatabase& database) {
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        for (const uint32_t pageNumber : GetParam().pages) {
            stream.SetMark(page + offsetOf(pageNumber));
            stream.WriteLong(~UnreadPagePattern(offsetOf(pageNumber)));
        }
    };
    NeoSetMemoryBudget(40000);  // four changed pages are held, the fifth spills them

    JournalCheckingFileSystem checking(CNeoFileStream::JournalPath(path), before);
    {
        InstalledFileSystem installed(&checking);
        CNeoDatabase database;
        ASSERT_NO_FATAL_FAILURE(writePages(database));
        database.GetStream()->Flush(true);
    }
    EXPECT_EQ(checking.unjournaled, 0);
    // Four or five pages a spill: the later spills come back into words the earlier ones journaled.
    EXPECT_GE(checking.sizings, 3) << "the change spilled ahead of its commit";
    for (const uint32_t pageNumber : GetParam().pages)
        EXPECT_EQ(checking.overwritten.count(pageNumber), 1u) << "page " << pageNumber << " never reached the file";
    {
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
        CNeoFileStream& stream = *database.GetStream();
        const std::set<uint32_t> written(GetParam().pages.begin(), GetParam().pages.end());
        for (uint32_t pageNumber = firstPattern; pageNumber < firstPattern + kPatternPages; ++pageNumber) {
            const NeoMark offset = offsetOf(pageNumber);
            stream.SetMark(page + offset);
            EXPECT_EQ(stream.ReadLong(), written.count(pageNumber) != 0 ? ~UnreadPagePattern(offset) : UnreadPagePattern(offset))
                << "page " << pageNumber;
        }
    }

    // The same change, the machine stopping at the commit's first step once every spill is on
    // disk: reopening plays the journal back to the file as it was, byte for byte.
    NeoWriteWholeFile(path, before);
    FaultyFileSystem faulty(INT64_MAX, FaultyFileSystem::Mode::Crash);
    {
        InstalledFileSystem installed(&faulty);
        CNeoDatabase database;
        ASSERT_NO_FATAL_FAILURE(writePages(database));
        faulty.Arm(1, FaultyFileSystem::Mode::Crash);
        EXPECT_THROW(database.GetStream()->Flush(true), CException);
    }
    ASSERT_TRUE(faulty.Injected());
    ASSERT_NE(NeoReadWholeFile(path), before) << "the spills reached the file before the crash";
    EXPECT_TRUE(CNeoFileStream::RecoverJournal(path));
    EXPECT_TRUE(NeoReadWholeFile(path) == before) << "the file reopens other than as its last commit left it";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, CNeoSpilledGapTest,
    testing::Values(
        // Blocks of 16 first, then blocks of 32 and 64 holding those with their other halves lacking.
        SpilledGapCase{"TheOtherHalvesOfJournaledBlocks", {64, 96, 128, 160, 80, 112, 144, 176, 88, 120, 152, 184}},
        // Pages on either side of the ends of words, then between them.
        SpilledGapCase{"AcrossTheEndsOfWords", {63, 64, 127, 128, 191, 192, 255, 256, 66, 95, 130, 200, 47, 111, 175, 239}},
        // Single pages here and there inside one word, the word after it, and far on.
        SpilledGapCase{"ScatteredInsideOneWord", {65, 67, 79, 126, 200, 81, 99, 113, 127, 66, 70, 97, 125, 201, 220, 250}}),
    [](const auto& info) { return std::string(info.param.name); });

// A change that spills ahead of its commit need not sync the file at every spill. What
// keeps the file recoverable is the order, not those syncs: a page inside the durable file is
// overwritten only once its original bytes are in a synced journal, and the file is synced once,
// before the journal goes.
TEST_F(CNeoFileStreamTest, SpilledPagesOverwriteTheFileOnlyAfterTheirJournalIsSynced)
{
    const size_t savedBudget = NeoGetMemoryBudget();
    NeoSetMemoryBudget(40000);  // the change spills
    const std::string path = fFolder.File("spilled.rwp");
    MakeStartingFile(path);
    const uint64_t durableSize = NeoReadWholeFile(path).size();
    LoggingFileSystem logging(CNeoFileStream::JournalPath(path));
    {
        InstalledFileSystem installed(&logging);
        CNeoDatabase database;
        database.SetFilePath(path);
        ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, false), 0);
        ASSERT_TRUE(CommitAChange(database));
    }
    NeoSetMemoryBudget(savedBudget);

    bool journalSynced = true, overwroteDurablePage = false;
    int fileSyncs = 0, writeRounds = 0;
    char previous = 0;
    for (const LoggingFileSystem::Step& step : logging.steps) {
        if (step.journal) {
            journalSynced = step.what == 's' || (step.what != 'w' && journalSynced);
        } else if (step.what == 's') {
            ++fileSyncs;
        } else if (step.what == 'w') {
            if (previous != 'W')
                ++writeRounds;
            if (step.offset < durableSize) {
                overwroteDurablePage = true;
                EXPECT_TRUE(journalSynced) << "a page at " << step.offset << " overwritten before its journal was synced";
            }
        }
        previous = step.journal ? 'j' : (step.what == 'w' ? 'W' : 'f');
    }
    EXPECT_TRUE(overwroteDurablePage);
    EXPECT_GE(writeRounds, 2) << "pages were spilled ahead of the final write";
    EXPECT_EQ(fileSyncs, 1);
}

// A commit that failed on a full disk after spilling puts the file back and keeps its changes; the
// retry must journal the pages it overwrites again, the first journal being gone: a crash at any
// operation of the retry reopens as before or as after, never between.
TEST_F(CNeoFileStreamTest, ACommitRetriedAfterAFullDiskJournalsItsPagesAgain)
{
    const size_t savedBudget = NeoGetMemoryBudget();
    NeoSetMemoryBudget(40000);  // the change spills
    const std::string start = fFolder.File("start.rwp");
    MakeStartingFile(start);
    const Bytes before = NeoReadWholeFile(start);
    const Bytes after = CommittedChangeOf(before, fFolder.File("reference.rwp"));
    ASSERT_FALSE(HasFailure());

    const std::string path = fFolder.File("retried.rwp");
    int retriedRuns = 0;
    for (int64_t fullAt = 1;; ++fullAt) {
        bool firstFailed = false;
        for (int64_t crashAt = 1;; ++crashAt) {
            NeoWriteWholeFile(path, before);
            FaultyFileSystem faulty(fullAt, FaultyFileSystem::Mode::DiskFull);
            {
                InstalledFileSystem installed(&faulty);
                auto database = std::make_unique<CNeoDatabase>();
                database->SetFilePath(path);
                ASSERT_EQ(database->Open(CNeoDatabase::kReadWritePermission, false), 0);
                try {
                    (void)CommitAChange(*database);
                } catch (const CException&) {
                    firstFailed = true;
                }
                if (!firstFailed)
                    break;
                faulty.Arm(crashAt, FaultyFileSystem::Mode::Crash);
                try {
                    (void)database->Commit(false, 1, nullptr);
                } catch (const CException&) {
                }
                database.reset();
            }
            if (!faulty.Injected())
                break;  // the retry ran to its end
            ++retriedRuns;
            {
                CNeoDatabase database;
                database.SetFilePath(path);
                ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0) << fullAt << " " << crashAt;
            }
            const Bytes reopened = NeoReadWholeFile(path);
            ASSERT_TRUE(reopened == before || reopened == after)
                << "full disk at " << fullAt << ", crash at " << crashAt << " of the retry: a file between versions";
        }
        if (!firstFailed)
            break;
    }
    NeoSetMemoryBudget(savedBudget);
    EXPECT_GE(retriedRuns, 20);
}

TEST_F(CNeoFileStreamTest, AJournalLeftByACrashIsReplayedOnOpen)
{
    const std::string path = fFolder.File("replay.rwp");
    MakeStartingFile(path);
    const Bytes before = NeoReadWholeFile(path);
    // Crash right after the first page of the file was overwritten: the journal and the sync
    // of the journal come first, so a half-written file is only ever seen with its journal.
    for (int64_t failAt = 1; failAt < 40; ++failAt) {
        NeoWriteWholeFile(path, before);
        FaultyFileSystem faulty(failAt, FaultyFileSystem::Mode::Crash);
        ASSERT_NO_FATAL_FAILURE(CommitAChangeUnder(path, faulty));
        if (NeoReadWholeFile(path) != before && std::filesystem::exists(CNeoFileStream::JournalPath(path))) {
            // The file is half written here; only the journal makes it whole again.
            EXPECT_TRUE(CNeoFileStream::RecoverJournal(path));
            EXPECT_EQ(NeoReadWholeFile(path), before);
            return;
        }
    }
    FAIL() << "no crash left a changed file with its journal";
}

namespace {

// A journal as the records on disk: page number, byte count, original bytes, stored checksum.
struct JournalRecord {
    size_t offset;  // of the record in the journal
    uint32_t pageNumber;
    uint32_t count;
};

uint32_t Big32At(const Bytes& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

std::vector<JournalRecord> JournalRecords(const Bytes& journal)
{
    std::vector<JournalRecord> records;
    for (size_t at = 32; at + 8 <= journal.size();) {
        const JournalRecord record{at, Big32At(journal, at), Big32At(journal, at + 4)};
        records.push_back(record);
        at += 8 + record.count + 4;
    }
    return records;
}

// A journal as the builds before word-wide checksums wrote it: kind 1 in the magic's last byte,
// each record summed by FNV-1a a byte at a time.
Bytes AsByteSumJournal(Bytes journal)
{
    journal[15] = 1;
    for (const JournalRecord& record : JournalRecords(journal)) {
        uint32_t hash = 2166136261u;
        for (size_t i = record.offset; i < record.offset + 8 + record.count; ++i)
            hash = (hash ^ journal[i]) * 16777619u;
        for (size_t i = 0; i < 4; ++i)
            journal[record.offset + 8 + record.count + i] = static_cast<unsigned char>(hash >> (24 - 8 * i));
    }
    return journal;
}

struct JournalPlaybackCase {
    bool byteSums;         // the journal of an older build (kind 1)
    bool relabelled;       // kind 1 in the header, kind 2 sums in the records
    int damagedRecord;     // -1: none; past the last: the last
    int damagedByte;       // in that record, from its start; -1: its last byte of page bytes
    // Bytes after what the store wrote, so that the last record's bytes (a multiple of 32
    // without them) end in a part of a word.
    size_t trailing;
    const char* name;
};

class CNeoJournalPlaybackTest : public CNeoFileStreamTest, public testing::WithParamInterface<JournalPlaybackCase> {};

} // namespace

// A crash after every page of a commit reached the file, before its journal went, leaves the new
// file with the journal of the old one. Playing it back must give the old file whichever kind of
// checksum the journal's records carry (a journal left by a build before the word-wide sums is
// played back by the sums it was written with), and a damaged record ends the journal there: it
// and the records after it are not played back.
TEST_P(CNeoJournalPlaybackTest, PutsBackThePagesOfTheRecordsBeforeTheFirstDamagedOne)
{
    const JournalPlaybackCase& param = GetParam();
    const std::string path = fFolder.File("played.rwp");
    const std::string journalPath = CNeoFileStream::JournalPath(path);
    MakeStartingFile(path);
    Bytes before = NeoReadWholeFile(path);
    before.resize(before.size() + param.trailing, 0x5A);
    NeoWriteWholeFile(path, before);
    const Bytes after = CommittedChangeOf(before, fFolder.File("reference.rwp"));
    ASSERT_FALSE(HasFailure());
    Bytes journal;
    for (int64_t failAt = 1; journal.empty(); ++failAt) {
        NeoWriteWholeFile(path, before);
        FaultyFileSystem faulty(failAt, FaultyFileSystem::Mode::Crash);
        ASSERT_NO_FATAL_FAILURE(CommitAChangeUnder(path, faulty));
        if (!faulty.Injected())
            break;
        if (std::filesystem::exists(journalPath) && NeoReadWholeFile(path) == after)
            journal = NeoReadWholeFile(journalPath);
    }
    ASSERT_FALSE(journal.empty()) << "no crash left the new file with its journal";
    const std::vector<JournalRecord> records = JournalRecords(journal);
    ASSERT_GE(records.size(), 2u);
    ASSERT_EQ(journal[15], 2) << "a new journal sums its records word-wide";
    if (param.trailing != 0) {
        ASSERT_NE((8 + records.back().count) % 8, 0u) << "the last record ends in a part of a word";
    }

    if (param.byteSums)
        journal = AsByteSumJournal(journal);
    if (param.relabelled)
        journal[15] = 1;
    size_t played = records.size();
    if (param.damagedRecord >= 0) {
        const size_t damaged = std::min(static_cast<size_t>(param.damagedRecord), records.size() - 1);
        const JournalRecord& record = records[damaged];
        const size_t at = record.offset + (param.damagedByte >= 0 ? static_cast<size_t>(param.damagedByte) : 8 + record.count - 1);
        journal[at] ^= 0x10;
        played = damaged;
    }
    if (param.relabelled)
        played = 0;
    // What playing back the records before the damaged one gives: their pages as they were,
    // the rest as the commit wrote them, the file cut to its old length.
    Bytes expected = after;
    for (size_t i = 0; i < played; ++i)
        std::copy_n(before.begin() + records[i].pageNumber * CNeoFileStream::kPageSize, records[i].count,
                    expected.begin() + records[i].pageNumber * CNeoFileStream::kPageSize);
    expected.resize(before.size());
    if (played == records.size()) {
        ASSERT_EQ(expected, before);
    }

    NeoWriteWholeFile(path, after);
    NeoWriteWholeFile(journalPath, journal);
    EXPECT_TRUE(CNeoFileStream::RecoverJournal(path));
    EXPECT_EQ(NeoReadWholeFile(path), expected);
    EXPECT_FALSE(std::filesystem::exists(journalPath));
}

INSTANTIATE_TEST_SUITE_P(
    Journals, CNeoJournalPlaybackTest,
    testing::Values(JournalPlaybackCase{false, false, -1, 0, 0, "WordSums"},
                    JournalPlaybackCase{false, false, -1, 0, 27, "WordSumsEndingInAPartWord"},
                    JournalPlaybackCase{true, false, -1, 0, 0, "ByteSumsOfAnOlderBuild"},
                    JournalPlaybackCase{true, false, -1, 0, 27, "ByteSumsEndingInAPartWord"},
                    JournalPlaybackCase{false, false, 1, 9, 0, "WordSumsPageByteDamaged"},
                    JournalPlaybackCase{false, false, 1, 2000, 0, "WordSumsMiddleByteDamaged"},
                    JournalPlaybackCase{false, false, 1, -1, 0, "WordSumsLastByteOfAPageDamaged"},
                    JournalPlaybackCase{false, false, 0, 2, 0, "WordSumsFirstPageNumberDamaged"},
                    JournalPlaybackCase{false, false, 99, 2790, 27, "WordSumsLastWholeWordDamaged"},
                    JournalPlaybackCase{false, false, 99, -1, 27, "WordSumsPartWordDamaged"},
                    JournalPlaybackCase{true, false, 1, 9, 0, "ByteSumsPageByteDamaged"},
                    JournalPlaybackCase{true, false, 99, -1, 27, "ByteSumsPartWordDamaged"},
                    JournalPlaybackCase{false, true, -1, 0, 0, "WordSumsUnderTheOlderKind"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace journal_sums {

void PutBig32(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// A record of a kind-2 journal with the checksum given, not computed here.
void AppendRecord(Bytes& journal, uint32_t pageNumber, const Bytes& page, uint32_t sum)
{
    const size_t at = journal.size();
    journal.resize(at + 8 + page.size() + 4);
    PutBig32(journal, at, pageNumber);
    PutBig32(journal, at + 4, static_cast<uint32_t>(page.size()));
    std::copy(page.begin(), page.end(), journal.begin() + static_cast<ptrdiff_t>(at + 8));
    PutBig32(journal, at + 8 + page.size(), sum);
}

Bytes Pattern(size_t count, unsigned step, unsigned start)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i * step + start);
    return bytes;
}

} // namespace journal_sums

// The word-wide checksums are part of the journal's format: a journal a crash left behind is
// played back by whichever build opens the file next. The sums below are the ones the builds
// that introduced kind-2 journals wrote for these records (a whole page, and one ending in a
// part of a word); a build whose sums differ would take both records for damaged and leave the
// file as the crash left it.
TEST_F(CNeoFileStreamTest, PlaysBackAJournalWhoseWordSumsEarlierBuildsWrote)
{
    using namespace journal_sums;
    const std::string path = fFolder.File("pinned.rwp");
    const Bytes page0 = Pattern(CNeoFileStream::kPageSize, 7, 3);
    const Bytes page1 = Pattern(27, 13, 5);
    Bytes journal(32, 0);
    const char magic[] = "RwNeoJournal";
    std::copy(magic, magic + 12, journal.begin());
    journal[15] = 2;
    const uint32_t originalSize = CNeoFileStream::kPageSize + 27;
    PutBig32(journal, 20, originalSize);
    PutBig32(journal, 24, CNeoFileStream::kPageSize);
    AppendRecord(journal, 0, page0, 0xD392A6A4u);
    AppendRecord(journal, 1, page1, 0xC5B0E7E4u);

    NeoWriteWholeFile(path, Bytes(3 * CNeoFileStream::kPageSize, 0xA5));
    NeoWriteWholeFile(CNeoFileStream::JournalPath(path), journal);
    EXPECT_TRUE(CNeoFileStream::RecoverJournal(path));
    Bytes expected = page0;
    expected.insert(expected.end(), page1.begin(), page1.end());
    EXPECT_EQ(NeoReadWholeFile(path), expected);
    EXPECT_FALSE(std::filesystem::exists(CNeoFileStream::JournalPath(path)));
}

namespace {

// An application that writes every file in the newest version, whatever version it is asked
// for, as the project application does: opening an older file writable converts it.
class ConvertingApp : public CNeoAppAlone {
public:
    ConvertingApp() : CNeoAppAlone(0xA447454C, 0xA4365072) {}
    CNeoFormat* GetFormat(CNeoStream* stream, bool flag, uint32_t, uint32_t kind) override
    {
        return CNeoAppAlone::GetFormat(stream, flag, 0x502, kind);
    }
};

// A version-0x301 file with a class index (whose nodes change length in 0x502) and blobs.
void MakeOldFile(const std::string& path, std::vector<NeoID>& ids)
{
    CNeoAppAlone app(0xA447454C, 0xA4365072);
    CNeoDatabase database;
    database.SetFormatVersion(0x301);
    database.SetFilePath(path);
    database.GetStream()->CreateFile();
    database.NewDatabaseID();
    ASSERT_EQ(database.Open(CNeoDatabase::kReadWritePermission, true), 0);
    NeoDatabaseScope scope(&database);
    for (int i = 0; i < 20; ++i) {
        NeoRef blob = NeoRef::Adopt(new CNeoBlob);
        const std::string text = "old blob " + std::to_string(i);
        static_cast<CNeoBlob*>(blob.Get())->GetBlob().SetData(text.data(), static_cast<int32_t>(text.size()), false);
        database.AddObject(blob.Get(), false, nullptr);
        ids.push_back(blob->fID);
    }
    ASSERT_TRUE(database.Commit(false, 1, nullptr));
}

} // namespace

TEST(CNeoConversionTest, AnOlderFileIsConvertedOnlyWhole)
{
    NeoTemporaryFolder folder;
    const std::string original = folder.File("old.rwp");
    std::vector<NeoID> ids;
    MakeOldFile(original, ids);
    const Bytes before = NeoReadWholeFile(original);
    ASSERT_EQ(before[22], 0x03);
    ASSERT_EQ(before[23], 0x01) << "written as version 0x301";

    ConvertingApp app;
    const std::string path = folder.File("run.rwp");
    for (int64_t failAt = 1;; ++failAt) {
        NeoWriteWholeFile(path, before);
        FaultyFileSystem faulty(failAt, FaultyFileSystem::Mode::DiskFull);
        bool failed = false;
        {
            InstalledFileSystem installed(&faulty);
            CNeoDatabase database;
            database.SetFilePath(path);
            try {
                failed = database.Open(CNeoDatabase::kReadWritePermission, false) != 0;
            } catch (const CException& error) {
                failed = true;
                EXPECT_EQ(error.code, -34);
            }
        }
        if (!faulty.Injected()) {
            ASSERT_FALSE(failed);
            break;
        }
        if (failed) {
            ASSERT_EQ(NeoReadWholeFile(path), before) << "a failed conversion at operation " << failAt
                                                      << " must leave the original";
        }
    }

    // The converted file is a version-0x502 file with every object.
    const Bytes after = NeoReadWholeFile(path);
    EXPECT_EQ(after[22], 0x05);
    EXPECT_EQ(after[23], 0x02);
    CNeoDatabase database;
    database.SetFilePath(path);
    ASSERT_EQ(database.Open(CNeoDatabase::kReadPermission, false), 0);
    NeoDatabaseScope scope(&database);
    EXPECT_EQ(database.CountObjects(CNeoBlob::kClassID, false), 20);
    for (NeoID id : ids) {
        NeoRef found = NeoRef::Adopt(database.FindObjectByID(CNeoBlob::kClassID, id, false));
        ASSERT_TRUE(found) << id;
    }
}
