// The file stream of a database: a page cache over the file and the rollback journal that makes
// each Flush(true) atomic.
#include "Main/ObjectStore/CNeoFileStream.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/NeoFileSystem.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Platform/MacTypes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Journal layout (big-endian): a 32-byte header (16-byte magic, original file size as 8 bytes,
// page size as 4 bytes, 4 reserved bytes), then records of page number (4), byte count (4),
// the original bytes and a checksum (4) over the three. A record that is cut short or fails its
// checksum ends the journal: its page was not yet overwritten when the journal was cut.
// The magic's last byte names the checksum. Journals of kind 1 summed a byte at a time (FNV-1a),
// four cycles a byte and most of what journaling a page took; kind 2 takes eight bytes at a time
// in four lanes. A kind-1 journal, left by a crash of a build before kind 2, is still played
// back by its own sum.
constexpr size_t kJournalKindByte = 15;
constexpr unsigned char kJournalMagic[16] = {'R', 'w', 'N', 'e', 'o', 'J', 'o', 'u', 'r', 'n', 'a', 'l', 0, 0, 0, 2};
constexpr unsigned char kByteSumJournal = 1;
constexpr unsigned char kWordSumJournal = 2;
constexpr size_t kJournalHeaderLength = 32;
// A read from a page out of the cache takes this much from where it starts, not the whole page:
// an object or index node is a few hundred bytes, and copying whole pages out of the system was a
// twentieth of removing half of a large store.
constexpr size_t kPartialRead = 1024;
// At most this many pages go to the journal in one write (256 KiB of buffer).
constexpr size_t kJournalRunPages = 64;
// At most this many pages go to the file itself in one write. The system keeps a file's cached
// bytes in blocks as large as the writes that made them, and every later write into a block costs
// in proportion to its size: after the file's pages went out 64 at a time, each of the small
// writes that spilling a changed index node makes took about three times as long in the system
// (a tenth of removing and adding again half of a million records). Four pages cost little more
// than one.
constexpr size_t kFileRunPages = 4;
// A spill journals the whole aligned block of at least this many pages around each page it
// overwrites. Every spill whose journal grew must sync the journal before it touches the file, and
// a large change scattered over a large file (removing and adding again half of a million records,
// their key index leaves all over the file) grew it at nearly every spill: 480 syncs, some two
// seconds of the change's time, where the change itself synced once. Pages near one another are
// changed sooner or later in such a change, and with their blocks journaled the later spills find
// them journaled already and sync nothing. A commit's own final write journals only its pages.
constexpr uint32_t kSpillJournalBlockPages = 16;
// With blocks of 16 pages that change still synced its journal 163 times, two seconds of a change
// of nine and a half: the first spills journal most of the file, and nearly every later one met a
// block or two of the few left out. A spill takes blocks of up to this many pages instead, as
// large as keeps the round's journal within kSpillJournalBlockPages pages for each page of the
// durable file it has written (what blocks of 16 pages could reach at worst): once the change has
// written a sixteenth of the file's pages, one spill journals every block its pages fall into,
// however large, and the spills after it find the file journaled. A small change to a large file
// still journals no more than blocks of 16 pages would.
constexpr uint32_t kMostSpillJournalBlockPages = 4096;

// The pages kept beside the store's objects are held to a share of its memory budget: clean
// pages (the read cache) up to a thirty-second of it, at most 8 MiB, and changes up to a
// sixteenth, at most 32 MiB and at least four pages, before they spill to the file. A read cache of
// 8 MiB whatever the budget, with changes held up to half of it, would under the store's own 8 MiB
// add half as much again as the objects themselves, a third of the resident memory of a large
// store; the pages a search misses are in the system's cache, a read away. Changes held up to 32
// MiB whatever the budget, four times the store's own default, would keep a large change far more
// resident than the budget promises. Both were a quarter of the budget, 4 MiB together under the
// store's own, and at 10^6 records the smaller shares told apart no phase's time in runs side by
// side while the peak memory fell by 1.7 MB.
size_t CleanPageLimit()
{
    constexpr size_t kLeast = 16, kMost = 2048;
    return std::clamp(NeoGetMemoryBudget() / 32 / CNeoFileStream::kPageSize, kLeast, kMost);
}

size_t DirtyPageLimit()
{
    constexpr size_t kLeast = 4, kMost = 8192;
    return std::clamp(NeoGetMemoryBudget() / 16 / CNeoFileStream::kPageSize, kLeast, kMost);
}

void PutBig32(unsigned char* bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

uint32_t GetBig32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// The checksum of a kind-1 record.
uint32_t ByteSum(const unsigned char* bytes, size_t count)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

uint64_t LoadLittle64(const unsigned char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The checksum of a kind-2 record: a multiply and a rotation per eight bytes in four lanes that
// do not wait for one another, so that every bit of a word reaches every bit of the sum. Bytes
// past the last whole word are taken as one word, the count saying how many.
uint32_t WordSum(const unsigned char* bytes, size_t count)
{
    constexpr uint64_t kOdd1 = 0x9E3779B185EBCA87ull;
    constexpr uint64_t kOdd2 = 0xC2B2AE3D27D4EB4Full;
    const auto mix = [](uint64_t lane, uint64_t word) { return std::rotl(lane + word * kOdd2, 31) * kOdd1; };
    // The lanes as four named values: as an array the compiler kept them in memory and looped over
    // them, 48 instructions every 32 bytes (a journaled page of a spill took some 6,200).
    uint64_t lane0 = kOdd1 + kOdd2, lane1 = kOdd2, lane2 = 0, lane3 = 0 - kOdd1;
    size_t at = 0;
    for (; at + 32 <= count; at += 32) {
        lane0 = mix(lane0, LoadLittle64(bytes + at));
        lane1 = mix(lane1, LoadLittle64(bytes + at + 8));
        lane2 = mix(lane2, LoadLittle64(bytes + at + 16));
        lane3 = mix(lane3, LoadLittle64(bytes + at + 24));
    }
    uint64_t hash = mix(count, lane0);
    hash = mix(hash, lane1);
    hash = mix(hash, lane2);
    hash = mix(hash, lane3);
    for (; at + 8 <= count; at += 8)
        hash = mix(hash, LoadLittle64(bytes + at));
    if (at < count) {
        uint64_t tail = 0;
        for (; at < count; ++at)
            tail = tail << 8 | bytes[at];
        hash = mix(hash, tail);
    }
    hash ^= hash >> 29;
    hash *= kOdd2;
    hash ^= hash >> 32;
    return static_cast<uint32_t>(hash);
}

// Splits the bytes [position, position + count) at page boundaries: piece(page number, offset
// in the page, bytes done before it, bytes in it).
template <class Piece>
void ForEachPagePiece(uint64_t position, size_t count, Piece piece)
{
    constexpr size_t kPageSize = CNeoFileStream::kPageSize;
    for (size_t done = 0; done < count;) {
        const uint64_t at = position + done;
        const auto pageNumber = static_cast<uint32_t>(at / kPageSize);
        const size_t offset = static_cast<size_t>(at % kPageSize);
        const size_t take = std::min(count - done, kPageSize - offset);
        piece(pageNumber, offset, done, take);
        done += take;
    }
}

} // namespace

CNeoFileStream::CNeoFileStream(CNeoDatabase* database) : CNeoContainerStream(database) {}

CNeoFileStream::~CNeoFileStream()
{
    try {
        Close();
    } catch (const CException&) {
        // The file keeps its last durable version (or its journal replays it on the next open).
    }
}

std::string CNeoFileStream::JournalPath(const std::string& path)
{
    return path + "-journal";
}

bool CNeoFileStream::RecoverJournal(const std::string& path, NeoFile* openFile)
{
    NeoFileSystem& fileSystem = NeoFileSystem::Get();
    const std::string journalPath = JournalPath(path);
    if (!fileSystem.Exists(journalPath))
        return false;

    int16_t error = noErr;
    std::unique_ptr<NeoFile> journal = fileSystem.Open(journalPath, false, error);
    ThrowIfOSErr(error);
    uint64_t journalSize = 0;
    ThrowIfOSErr(journal->GetSize(journalSize));
    unsigned char header[kJournalHeaderLength] = {};
    if (journalSize < kJournalHeaderLength || journal->Read(0, header, kJournalHeaderLength) != noErr ||
        std::memcmp(header, kJournalMagic, kJournalKindByte) != 0 ||
        (header[kJournalKindByte] != kByteSumJournal && header[kJournalKindByte] != kWordSumJournal)) {
        // The journal never became valid, so the file was never touched.
        journal.reset();
        ThrowIfOSErr(fileSystem.Remove(journalPath));
        return false;
    }
    const uint64_t originalSize = (uint64_t(GetBig32(header + 16)) << 32) | GetBig32(header + 20);
    const auto checksum = header[kJournalKindByte] == kByteSumJournal ? ByteSum : WordSum;

    std::unique_ptr<NeoFile> ownFile;
    NeoFile* file = openFile;
    if (file == nullptr) {
        ownFile = fileSystem.Open(path, true, error);
        if (error == fnfErr) {
            journal.reset();
            ThrowIfOSErr(fileSystem.Remove(journalPath));
            return false;
        }
        ThrowIfOSErr(error);
        file = ownFile.get();
    }

    std::vector<unsigned char> record(8 + kPageSize + 4);
    uint64_t offset = kJournalHeaderLength;
    while (offset + 8 <= journalSize) {
        if (journal->Read(offset, record.data(), 8) != noErr)
            break;
        const uint32_t pageNumber = GetBig32(record.data());
        const uint32_t count = GetBig32(record.data() + 4);
        if (count > kPageSize || offset + 8 + count + 4 > journalSize)
            break;
        if (journal->Read(offset + 8, record.data() + 8, count + 4) != noErr)
            break;
        if (checksum(record.data(), 8 + count) != GetBig32(record.data() + 8 + count))
            break;
        ThrowIfOSErr(file->Write(uint64_t(pageNumber) * kPageSize, record.data() + 8, count));
        offset += 8 + count + 4;
    }
    ThrowIfOSErr(file->SetSize(originalSize));
    ThrowIfOSErr(file->Sync());
    ownFile.reset();
    journal.reset();
    ThrowIfOSErr(fileSystem.Remove(journalPath));
    ThrowIfOSErr(fileSystem.SyncFolder(path));
    return true;
}

void CNeoFileStream::Open(int16_t permission)
{
    if (fFile)
        return;
    NeoFileSystem& fileSystem = NeoFileSystem::Get();
    if (fileSystem.IsFolder(fPath))
        throw CException(paramErr, 0);
    RecoverJournal(fPath);
    int16_t error = noErr;
    const bool writable = (permission & 2) != 0;
    std::unique_ptr<NeoFile> file = fileSystem.Open(fPath, writable, error);
    if (error != noErr)
        throw CException(error, 0);
    uint64_t size = 0;
    ThrowIfOSErr(file->GetSize(size));
    if (size > 0xFFFFFFF0u)
        throw CException(kNeoErrNotDatabase);  // marks are 32-bit: no database is this long
    fFile = std::move(file);
    fReadOnly = !writable;
    fJournal.reset();
    fJournalOnDisk = fHotJournal = fBroken = false;
    ClearPages();
    fDirtyPages = 0;
    fJournaled.Clear();
    fTouched.Clear();
    fDurableSize = fDiskSize = fReadableSize = size;
    fLength = fPhysicalLength = static_cast<NeoMark>(size);
    fMark = 0;
}

void CNeoFileStream::CreateFile()
{
    int16_t error = noErr;
    std::unique_ptr<NeoFile> file = NeoFileSystem::Get().Create(fPath, fCreator, fFileType, error);
    ThrowIfOSErr(error);
    ThrowIfOSErr(NeoFileSystem::Get().SyncFolder(fPath));
}

void CNeoFileStream::Close()
{
    if (!fFile)
        return;
    if (!fReadOnly && !fBroken && HasPendingChanges())
        Flush(true);
    fFile.reset();
    ClearPages();
    fDirtyPages = 0;
}

void CNeoFileStream::CloseWithoutSaving()
{
    if (!fFile)
        return;
    try {
        Rollback();
    } catch (const CException&) {
        // The hot journal stays on disk; the next open plays it back.
    }
    fJournal.reset();
    fFile.reset();
    ClearPages();
    fDirtyPages = 0;
    fHotJournal = false;
    fBroken = false;
}

bool CNeoFileStream::HasPendingChanges() const
{
    return fDirtyPages > 0 || fJournal != nullptr || fJournalOnDisk || fHotJournal || fReadableSize < fDiskSize
           || fPhysicalLength != fDiskSize;
}

void CNeoFileStream::Flush(bool toDisk)
{
    if (!toDisk || !fFile || fReadOnly)
        return;
    if (fBroken)
        throw CException(ioErr);
    if (!HasPendingChanges())
        return;
    PlayBackHotJournal();
    try {
        WriteOut(true);
    } catch (const CException&) {
        RestoreDurableVersion();
        throw;
    }
}

void CNeoFileStream::PlayBackHotJournal()
{
    if (!fHotJournal)
        return;
    // Throws, keeping the journal, while the file still cannot be written.
    DropReadAhead();
    RecoverJournal(fPath, fFile.get());
    fHotJournal = false;
    uint64_t size = 0;
    ThrowIfOSErr(fFile->GetSize(size));
    fDurableSize = fDiskSize = size;
    fReadableSize = std::min<uint64_t>(fReadableSize, size);
}

void CNeoFileStream::RestoreDurableVersion()
{
    if (!fFile || fReadOnly || !fJournalOnDisk)
        return;  // the file was not touched: the cache still holds every pending change
    // 1. Every page the file may hold in its new form (journaled before being overwritten, or past
    // the durable end) comes into the cache as a pending page. A page that is cached already holds
    // its newest bytes; one that was spilled and dropped is read back from the file.
    // Pages past the durable end count whether or not the size of the file says they were written.
    std::set<uint32_t> touched;
    for (uint64_t pageNumber = 0; pageNumber < fTouched.End(); ++pageNumber)
        if (fTouched.Test(pageNumber) && fJournaled.Test(pageNumber))
            touched.insert(static_cast<uint32_t>(pageNumber));
    for (uint64_t pageStart = fDurableSize - fDurableSize % kPageSize; pageStart < fPhysicalLength; pageStart += kPageSize)
        touched.insert(static_cast<uint32_t>(pageStart / kPageSize));
    try {
        for (uint32_t pageNumber : touched) {
            if (uint64_t(pageNumber) * kPageSize >= fPhysicalLength)
                continue;
            Page& page = LoadPage(pageNumber);
            if (!page.dirty) {
                page.dirty = true;
                ++fDirtyPages;
            }
        }
    } catch (const CException&) {
        fBroken = true;
        ClearPages();
        fDirtyPages = 0;
    }
    // 2. Put the file back as it was.
    fJournal.reset();
    fJournaled.Clear();
    fTouched.Clear();
    fJournalOnDisk = false;
    fHotJournal = true;
    try {
        PlayBackHotJournal();
    } catch (const CException&) {
        // Kept hot: played back by the next flush, close or open.
    }
    fReadableSize = std::min(fReadableSize, fDurableSize);
}

void CNeoFileStream::Rollback()
{
    ClearPages();
    fDirtyPages = 0;
    fJournal.reset();
    fJournaled.Clear();
    fTouched.Clear();
    if (!fFile)
        return;
    fHotJournal = fHotJournal || fJournalOnDisk;
    fJournalOnDisk = false;
    RecoverJournal(fPath, fFile.get());
    fHotJournal = false;
    fBroken = false;
    uint64_t size = 0;
    ThrowIfOSErr(fFile->GetSize(size));
    fDurableSize = fDiskSize = fReadableSize = size;
    fLength = fPhysicalLength = static_cast<NeoMark>(size);
}

void CNeoFileStream::SetLength(NeoMark length, bool physical)
{
    fLength = length;
    if (!physical)
        return;
    if (fFile && fReadOnly)
        throw CException(wrPermErr);
    DropReadAhead();
    if (length < fPhysicalLength)
        ClearNodeEnds();  // what lay past the cut reads as zeros now
    // A partial page across or past the cut takes the disk's bytes while the disk still holds them.
    for (auto entry = fPages.lower_bound(static_cast<uint32_t>(length / kPageSize)); entry != fPages.end(); ++entry)
        if (entry->second.partial)
            CompletePage(entry->first, entry->second);
    fPhysicalLength = length;
    if (length < fReadableSize)
        fReadableSize = length;
    // Cached bytes past the new end must read as zero if the file grows again.
    const uint32_t firstCut = static_cast<uint32_t>(length / kPageSize);
    for (auto entry = fPages.lower_bound(firstCut); entry != fPages.end();) {
        const uint64_t pageStart = uint64_t(entry->first) * kPageSize;
        if (pageStart >= length) {
            if (entry->second.dirty)
                --fDirtyPages;
            entry = ErasePage(entry);
        } else {
            std::fill(entry->second.bytes.get() + (length - pageStart), entry->second.bytes.get() + kPageSize, 0);
            ++entry;
        }
    }
}

NeoMark CNeoFileStream::GetPhysicalLength() const
{
    return fFile ? fPhysicalLength : 256;
}

void CNeoFileStream::FillReadBuffer(NeoMark position, size_t count)
{
    fWriting = false;
    SetMark(position);
    if (count == 0 || !fFile || fBroken)
        return;
    const uint64_t from = position;
    // A long read ahead serves the nodes after the first from what it read: a node inside it is
    // not read again.
    const size_t needed = count > kLongReadAheadBytes ? kReadAheadBytes : count;
    uint64_t to = std::min<uint64_t>({from + std::min(count, kScanReadAheadBytes), fReadableSize, fPhysicalLength});
    if (to <= from || (from >= fAheadFrom && std::min<uint64_t>(from + needed, to) <= fAheadTo))
        return;
    // Cached pages hold the newest bytes: the read ahead stops at the first of them.
    for (uint64_t pageStart = from - from % kPageSize; pageStart < to; pageStart += kPageSize) {
        if (IsCached(static_cast<uint32_t>(pageStart / kPageSize))) {
            to = std::max(pageStart, from);
            break;
        }
    }
    DropReadAhead();
    if (to > from && fFile->Read(from, fAhead, static_cast<size_t>(to - from)) == noErr) {
        fAheadFrom = from;
        fAheadTo = to;
    }
}

CNeoFileStream::Page* CNeoFileStream::FindPage(uint32_t pageNumber)
{
    Page* page = nullptr;
    if (fLastPage && fLastPageNumber == pageNumber) {
        page = fLastPage;
    } else if (!IsCached(pageNumber)) {
        return nullptr;
    } else if (FoundPage& slot = fFound[pageNumber % kFoundSlots]; slot.page != nullptr && slot.pageNumber == pageNumber) {
        page = slot.page;
        RememberPage(pageNumber, *page);
    } else if (auto found = fPages.find(pageNumber); found != fPages.end()) {
        page = &found->second;
        slot = FoundPage{pageNumber, page};
        RememberPage(pageNumber, *page);
    } else {
        return nullptr;
    }
    page->used = true;
    return page;
}

CNeoFileStream::Page CNeoFileStream::MakePage()
{
    if (fPages.size() - fDirtyPages >= CleanPageLimit())
        DropCleanPages();
    Page page;
    if (fSpareBytes.empty()) {
        page.bytes = std::make_unique_for_overwrite<unsigned char[]>(kPageSize);
    } else {
        page.bytes = std::move(fSpareBytes.back());
        fSpareBytes.pop_back();
    }
    return page;
}

CNeoFileStream::Page& CNeoFileStream::AddPage(uint32_t pageNumber, Page&& page)
{
    DropReadAhead();
    Page& added = fPages.emplace(pageNumber, std::move(page)).first->second;
    if (pageNumber / 64 >= fCached.size())
        fCached.resize(std::max<size_t>(pageNumber / 64 + 1, fCached.size() * 2));
    fCached[pageNumber / 64] |= uint64_t(1) << (pageNumber % 64);
    fFound[pageNumber % kFoundSlots] = FoundPage{pageNumber, &added};
    RememberPage(pageNumber, added);
    return added;
}

CNeoFileStream::Page& CNeoFileStream::LoadPage(uint32_t pageNumber)
{
    if (Page* page = FindPage(pageNumber)) {
        if (page->partial)
            CompletePage(pageNumber, *page);
        return *page;
    }
    Page page = MakePage();
    const uint64_t pageStart = uint64_t(pageNumber) * kPageSize;
    size_t count = 0;
    if (pageStart < fReadableSize) {
        count = static_cast<size_t>(std::min<uint64_t>(kPageSize, fReadableSize - pageStart));
        ThrowIfOSErr(fFile->Read(pageStart, page.bytes.get(), count));
    }
    std::memset(page.bytes.get() + count, 0, kPageSize - count);
    return AddPage(pageNumber, std::move(page));
}

CNeoFileStream::Page& CNeoFileStream::LoadPageForRead(uint32_t pageNumber, size_t offset, size_t take)
{
    if (Page* page = FindPage(pageNumber)) {
        if (page->partial && (offset < page->validFrom || offset + take > page->validTo))
            CompletePage(pageNumber, *page);
        return *page;
    }
    if ((uint64_t(pageNumber) + 1) * kPageSize > fReadableSize)
        return LoadPage(pageNumber);
    if (pageNumber == fNextReadPage)
        return LoadPageRun(pageNumber);
    fNextReadPage = pageNumber + 1;
    const size_t to = std::min(kPageSize, offset + std::max(take, kPartialRead));
    Page page = MakePage();
    ThrowIfOSErr(fFile->Read(uint64_t(pageNumber) * kPageSize + offset, page.bytes.get() + offset, to - offset));
    page.partial = to - offset < kPageSize;
    page.validFrom = static_cast<uint16_t>(offset);
    page.validTo = static_cast<uint16_t>(to);
    return AddPage(pageNumber, std::move(page));
}

CNeoFileStream::Page& CNeoFileStream::LoadPageRun(uint32_t first)
{
    size_t count = 1;
    while (count < kReadRunPages && (uint64_t(first) + count + 1) * kPageSize <= fReadableSize &&
           !IsCached(first + static_cast<uint32_t>(count)))
        ++count;
    // Every buffer is made before any page is added: making one may thin the cache, which would
    // let go of pages of this run that nothing has read yet.
    Page pages[kReadRunPages];
    for (size_t i = 0; i < count; ++i)
        pages[i] = MakePage();
    if (!fRunBytes)
        fRunBytes = std::make_unique_for_overwrite<unsigned char[]>(kReadRunPages * kPageSize);
    ThrowIfOSErr(fFile->Read(uint64_t(first) * kPageSize, fRunBytes.get(), count * kPageSize));
    // The page asked for goes in last, so that it is the one remembered.
    for (size_t i = count; i-- > 0;) {
        std::memcpy(pages[i].bytes.get(), fRunBytes.get() + i * kPageSize, kPageSize);
        AddPage(first + static_cast<uint32_t>(i), std::move(pages[i]));
    }
    fNextReadPage = first + static_cast<uint32_t>(count);
    return *fLastPage;
}

CNeoFileStream::Page& CNeoFileStream::LoadPageForWrite(uint32_t pageNumber, size_t offset, size_t take)
{
    if (Page* page = FindPage(pageNumber)) {
        // Bytes written next to a partial page's own become its own; bytes apart from them would
        // leave a hole between, so the page is read in first.
        if (page->partial && (offset > page->validTo || offset + take < page->validFrom)) {
            if (page->dirty && pageNumber == fNextCompletedPage) {
                fNextCompletedPage = CompletePageRun(pageNumber, *page);
            } else {
                CompletePage(pageNumber, *page);
                fNextCompletedPage = pageNumber + 1;
            }
        } else if (page->partial) {
            page->validFrom = static_cast<uint16_t>(std::min<size_t>(page->validFrom, offset));
            page->validTo = static_cast<uint16_t>(std::max<size_t>(page->validTo, offset + take));
        }
        return *page;
    }
    if ((uint64_t(pageNumber) + 1) * kPageSize > fReadableSize)
        return LoadPage(pageNumber);
    Page page = MakePage();
    page.partial = take < kPageSize;
    page.validFrom = static_cast<uint16_t>(offset);
    page.validTo = static_cast<uint16_t>(offset + take);
    return AddPage(pageNumber, std::move(page));
}

void CNeoFileStream::CompletePage(uint32_t pageNumber, Page& page)
{
    unsigned char disk[kPageSize];
    const uint64_t pageStart = uint64_t(pageNumber) * kPageSize;
    size_t count = 0;
    if (pageStart < fReadableSize) {
        count = static_cast<size_t>(std::min<uint64_t>(kPageSize, fReadableSize - pageStart));
        ThrowIfOSErr(fFile->Read(pageStart, disk, count));
    }
    std::memset(disk + count, 0, kPageSize - count);
    std::memcpy(disk + page.validFrom, page.bytes.get() + page.validFrom, size_t(page.validTo - page.validFrom));
    std::memcpy(page.bytes.get(), disk, kPageSize);
    page.partial = false;
}

uint32_t CNeoFileStream::CompletePageRun(uint32_t first, Page& page)
{
    size_t count = 1;
    if ((uint64_t(first) + 1) * kPageSize <= fReadableSize)
        while (count < kReadRunPages && (uint64_t(first) + count + 1) * kPageSize <= fReadableSize &&
               !IsCached(first + static_cast<uint32_t>(count)))
            ++count;
    if (count == 1) {
        CompletePage(first, page);
        return first + 1;
    }
    // The buffers are made before the read, as in LoadPageRun; thinning the cache meanwhile keeps
    // the page itself, which is changed.
    Page pages[kReadRunPages];
    for (size_t i = 1; i < count; ++i)
        pages[i] = MakePage();
    if (!fRunBytes)
        fRunBytes = std::make_unique_for_overwrite<unsigned char[]>(kReadRunPages * kPageSize);
    ThrowIfOSErr(fFile->Read(uint64_t(first) * kPageSize, fRunBytes.get(), count * kPageSize));
    unsigned char* disk = fRunBytes.get();
    std::memcpy(disk + page.validFrom, page.bytes.get() + page.validFrom, size_t(page.validTo - page.validFrom));
    std::memcpy(page.bytes.get(), disk, kPageSize);
    page.partial = false;
    for (size_t i = count; i-- > 1;) {
        std::memcpy(pages[i].bytes.get(), disk + i * kPageSize, kPageSize);
        AddPage(first + static_cast<uint32_t>(i), std::move(pages[i]));
    }
    RememberPage(first, page);
    return first + static_cast<uint32_t>(count);
}

void CNeoFileStream::ClearPages()
{
    fLastPage = nullptr;
    std::fill(std::begin(fFound), std::end(fFound), FoundPage{});
    fPages.clear();
    fCached.clear();
    DropReadAhead();
    fSpareBytes.clear();
    ClearNodeEnds();
}

void CNeoFileStream::ClearNodeEnds()
{
    fPendingEnds = 0;
    fEnds.reset();
    fEndsMask = 0;
    fEndsCount = 0;
}

void CNeoFileStream::RememberNodeEnds(NeoMark mark, const NeoNodeEnds& ends)
{
    if (mark == 0)
        return;
    NeoNodeEnds& pending = fPending[fPendingEnds++];
    pending = ends;
    pending.mark = mark;
    PrefetchNodeEnds(mark);
    if (fPendingEnds == kPendingEnds)
        FileNodeEnds();
}

void CNeoFileStream::FileNodeEnds()
{
    // In the order remembered: the later ends of one mark replace the earlier.
    const size_t count = fPendingEnds;
    fPendingEnds = 0;
    for (size_t i = 0; i < count; ++i)
        FileNodeEnds(fPending[i]);
}

void CNeoFileStream::FileNodeEnds(const NeoNodeEnds& ends)
{
    const NeoMark mark = ends.mark;
    // 32 bytes a slot, a slot for every 512 bytes of the memory budget and at least 16,384 (512
    // KiB under the store's own 8 MiB; a 10^6-object store's key index has some 45,000 leaves).
    // A slot for every 128 bytes, 2 MiB, was the largest of the store's holdings beside its budget
    // but the objects' and was measured no faster at 10^6 records. A table three quarters
    // full starts again rather than tracking which ends were used last. Twice the slots held the
    // ID index's leaves too, but scans and filing paid more in missed cache lines than it saved.
    if (!fEnds || fEndsCount >= (size_t(fEndsMask) + 1) / 4 * 3) {
        const size_t slots = std::bit_ceil(std::clamp<size_t>(NeoGetMemoryBudget() / 512, 16384, size_t(1) << 22));
        // The table starts again where it stands: making the new one while the old was still
        // held put both in memory at once, twice the table's share of the budget at its peak.
        if (fEnds && size_t(fEndsMask) + 1 == slots) {
            std::fill_n(fEnds.get(), slots, NeoNodeEnds{});
        } else {
            fEnds.reset();
            fEnds = std::make_unique<NeoNodeEnds[]>(slots);
        }
        fEndsMask = static_cast<uint32_t>(slots - 1);
        fEndsCount = 0;
    }
    for (uint32_t slot = EndsSlotOf(mark);; slot = (slot + 1) & fEndsMask) {
        NeoNodeEnds& held = fEnds[slot];
        if (held.mark == 0)
            ++fEndsCount;
        else if (held.mark != mark)
            continue;
        held = ends;
        return;
    }
}

void CNeoFileStream::ForgetNodeEnds(NeoMark mark)
{
    if (fPendingEnds != 0)
        FileNodeEnds();
    if (fEndsCount == 0 || mark == 0)
        return;
    uint32_t hole = EndsSlotOf(mark);
    while (fEnds[hole].mark != mark) {
        if (fEnds[hole].mark == 0)
            return;
        hole = (hole + 1) & fEndsMask;
    }
    // Later ends of the same run move back into the hole unless their own slot lies after it.
    for (uint32_t next = (hole + 1) & fEndsMask; fEnds[next].mark != 0; next = (next + 1) & fEndsMask) {
        const uint32_t home = EndsSlotOf(fEnds[next].mark);
        const bool stays = hole <= next ? hole < home && home <= next : hole < home || home <= next;
        if (!stays) {
            fEnds[hole] = fEnds[next];
            hole = next;
        }
    }
    fEnds[hole] = NeoNodeEnds{};
    --fEndsCount;
}

std::map<uint32_t, CNeoFileStream::Page>::iterator CNeoFileStream::ErasePage(std::map<uint32_t, Page>::iterator entry)
{
    if (&entry->second == fLastPage)
        fLastPage = nullptr;
    if (FoundPage& slot = fFound[entry->first % kFoundSlots]; slot.page == &entry->second)
        slot = FoundPage{};
    if (fSpareBytes.size() + fPages.size() - fDirtyPages <= CleanPageLimit())
        fSpareBytes.push_back(std::move(entry->second.bytes));
    fCached[entry->first / 64] &= ~(uint64_t(1) << (entry->first % 64));
    return fPages.erase(entry);
}

// The clean pages read again since the last thinning stay (once): dropping every clean page at
// once emptied the cache a search was still working in, and under a small memory budget, where
// index nodes are purged and read back all the time, each thinning sent their pages to the disk
// again. When every clean page was in use, all of them go, as before.
void CNeoFileStream::DropCleanPages()
{
    size_t dropped = 0;
    for (auto entry = fPages.begin(); entry != fPages.end();) {
        Page& page = entry->second;
        if (page.dirty || page.used) {
            page.used = false;
            ++entry;
        } else {
            entry = ErasePage(entry);
            ++dropped;
        }
    }
    if (dropped == 0)
        for (auto entry = fPages.begin(); entry != fPages.end();)
            entry = entry->second.dirty ? std::next(entry) : ErasePage(entry);
}

void CNeoFileStream::ReadChunk(void* buffer, size_t count, NeoTag tag)
{
    if (fMark >= fAheadFrom && uint64_t(fMark) + count <= fAheadTo && !fBroken) {
        fWriting = false;
        const NeoMark at = fMark;
        fMark += static_cast<NeoMark>(count);
        return CopyChunk(buffer, fAhead + (at - fAheadFrom), count);
    }
    if (unsigned char* bytes = fBroken ? nullptr : InLastPage(count, false)) {
        fWriting = false;
        fLastPage->used = true;
        fMark += static_cast<NeoMark>(count);
        return CopyChunk(buffer, bytes, count);
    }
    ReadChunkInPages(buffer, count, tag);
}

void CNeoFileStream::ReadChunkInPages(void* buffer, size_t count, NeoTag tag)
{
    CNeoContainerStream::ReadChunk(buffer, count, tag);
}

// Only a page already changed takes the short way: a first change counts the page against the
// limit of held changes, which may spill them. A write into a page counted already holds no
// more than before, so it does not ask the limit again (the next first change does).
void CNeoFileStream::WriteChunk(const void* buffer, size_t count, NeoTag tag)
{
    DropReadAhead();
    if (unsigned char* bytes =
            fReadOnly || fBroken || fLastPage == nullptr || !fLastPage->dirty ? nullptr : InLastPage(count, true)) {
        fWriting = true;
        fMark += static_cast<NeoMark>(count);
        return CopyChunk(bytes, buffer, count);
    }
    WriteChunkInPages(buffer, count, tag);
}

void CNeoFileStream::WriteChunkInPages(const void* buffer, size_t count, NeoTag tag)
{
    CNeoContainerStream::WriteChunk(buffer, count, tag);
}

void CNeoFileStream::RawRead(void* buffer, size_t count)
{
    if (!fFile)
        throw CException(fnOpnErr);
    if (fBroken)
        throw CException(ioErr);
    if (uint64_t(fMark) + count > fPhysicalLength)
        throw CException(eofErr, static_cast<int32_t>(fMark));
    auto* out = static_cast<unsigned char*>(buffer);
    size_t ahead = 0;
    if (fMark >= fAheadFrom && fMark < fAheadTo) {
        ahead = static_cast<size_t>(std::min<uint64_t>(count, fAheadTo - fMark));
        std::memcpy(out, fAhead + (fMark - fAheadFrom), ahead);
    }
    ForEachPagePiece(uint64_t(fMark) + ahead, count - ahead, [&](uint32_t pageNumber, size_t offset, size_t done, size_t take) {
        const Page& page = LoadPageForRead(pageNumber, offset, take);
        std::memcpy(out + ahead + done, page.bytes.get() + offset, take);
    });
}

void CNeoFileStream::RawWrite(const void* buffer, size_t count)
{
    if (!fFile)
        throw CException(fnOpnErr);
    if (fReadOnly)
        throw CException(wrPermErr);
    if (fBroken)
        throw CException(ioErr);
    if (uint64_t(fMark) + count > 0xFFFFFFF0u)
        throw CException(dskFulErr);  // marks are 32-bit
    DropReadAhead();
    const auto* in = static_cast<const unsigned char*>(buffer);
    ForEachPagePiece(fMark, count, [&](uint32_t pageNumber, size_t offset, size_t done, size_t take) {
        Page& page = LoadPageForWrite(pageNumber, offset, take);
        std::memcpy(page.bytes.get() + offset, in + done, take);
        if (!page.dirty) {
            page.dirty = true;
            ++fDirtyPages;
        }
    });
    const uint64_t end = uint64_t(fMark) + count;
    if (end > fPhysicalLength)
        fPhysicalLength = static_cast<NeoMark>(end);
    if (fDirtyPages > DirtyPageLimit()) {
        try {
            WriteOut(false);
        } catch (const CException&) {
            RestoreDurableVersion();
            throw;
        }
    }
}

void CNeoFileStream::PageBits::Set(uint32_t pageNumber)
{
    if (pageNumber / 64 >= fWords.size())
        fWords.resize(std::max<size_t>(pageNumber / 64 + 1, fWords.size() * 2));
    fWords[pageNumber / 64] |= uint64_t(1) << (pageNumber % 64);
}

size_t CNeoFileStream::PageBits::CountBelow(uint64_t end) const
{
    const uint64_t whole = std::min<uint64_t>(end / 64, fWords.size());
    size_t count = 0;
    for (uint64_t word = 0; word < whole; ++word)
        count += static_cast<size_t>(std::popcount(fWords[word]));
    if (whole < fWords.size() && end % 64 != 0)
        count += static_cast<size_t>(std::popcount(fWords[whole] & ((uint64_t(1) << (end % 64)) - 1)));
    return count;
}

uint64_t CNeoFileStream::PageBits::NextClear(uint64_t from, uint64_t to) const
{
    while (from < to) {
        const uint64_t word = from / 64;
        if (word >= fWords.size())
            return from;  // nothing is set past the words
        const uint64_t clear = ~fWords[word] >> (from % 64);
        if (clear != 0)
            return std::min(to, from + static_cast<uint64_t>(std::countr_zero(clear)));
        from = (word + 1) * 64;
    }
    return to;
}

void CNeoFileStream::OpenJournal()
{
    NeoFileSystem& fileSystem = NeoFileSystem::Get();
    int16_t error = noErr;
    fJournalOnDisk = true;
    fJournal = fileSystem.Create(JournalPath(fPath), 0, 0, error);
    ThrowIfOSErr(error);
    unsigned char header[kJournalHeaderLength] = {};
    std::memcpy(header, kJournalMagic, sizeof kJournalMagic);
    PutBig32(header + 16, static_cast<uint32_t>(fDurableSize >> 32));
    PutBig32(header + 20, static_cast<uint32_t>(fDurableSize));
    PutBig32(header + 24, static_cast<uint32_t>(kPageSize));
    ThrowIfOSErr(fJournal->Write(0, header, kJournalHeaderLength));
    fJournalEnd = kJournalHeaderLength;
}

void CNeoFileStream::JournalPages(const std::vector<uint32_t>& pageNumbers)
{
    // The original bytes are those on disk: a page is journaled before it is first written.
    // Neighbouring pages are read in one go, and their records written to the journal in one go:
    // a spill of a large change reads and journals hundreds of pages, and one read and one write
    // for each was most of its system calls. A page counts as journaled only once its record is
    // written, so a failed write leaves it to be journaled again.
    std::vector<uint32_t> wanted;
    for (const uint32_t pageNumber : pageNumbers)
        if (uint64_t(pageNumber) * kPageSize < fDurableSize && !fJournaled.Test(pageNumber))
            wanted.push_back(pageNumber);
    if (wanted.empty())
        return;
    // A run is read straight into the records it becomes, each page then moved up past the
    // headers and checksums of the records before it (the last page first, so that none is
    // overwritten before it moved).
    // Records go out once they are kJournalRunPages or more, so that a run of up to as many
    // pages may follow one record short of that.
    constexpr size_t kRecordBytes = 8 + kPageSize + 4;
    const auto records = std::make_unique_for_overwrite<unsigned char[]>((2 * kJournalRunPages - 1) * kRecordBytes);
    size_t recordsEnd = 0;
    std::vector<uint32_t> recorded;
    auto writeRecords = [&] {
        if (recordsEnd == 0)
            return;
        ThrowIfOSErr(fJournal->Write(fJournalEnd, records.get(), recordsEnd));
        fJournalEnd += recordsEnd;
        for (const uint32_t pageNumber : recorded)
            fJournaled.Set(pageNumber);
        recordsEnd = 0;
        recorded.clear();
    };
    for (size_t first = 0; first < wanted.size();) {
        size_t last = first;
        while (last + 1 < wanted.size() && wanted[last + 1] == wanted[last] + 1 && last + 1 - first < kJournalRunPages)
            ++last;
        const uint64_t runStart = uint64_t(wanted[first]) * kPageSize;
        const uint64_t runEnd = std::min<uint64_t>(uint64_t(wanted[last] + 1) * kPageSize, fDurableSize);
        const auto runBytes = static_cast<size_t>(runEnd - runStart);
        unsigned char* run = records.get() + recordsEnd;
        ThrowIfOSErr(fFile->Read(runStart, run + 8, runBytes));
        for (size_t i = last + 1; i-- > first;) {
            const size_t at = (i - first) * kPageSize;
            const size_t count = std::min(kPageSize, runBytes - at);
            unsigned char* record = run + (i - first) * kRecordBytes;
            std::memmove(record + 8, run + 8 + at, count);
            PutBig32(record, wanted[i]);
            PutBig32(record + 4, static_cast<uint32_t>(count));
            PutBig32(record + 8 + count, WordSum(record, 8 + count));
        }
        // Only the durable file's last page is short, and it ends the run.
        recordsEnd += (last - first) * kRecordBytes + 8 + (runBytes - (last - first) * kPageSize) + 4;
        recorded.insert(recorded.end(), wanted.begin() + static_cast<ptrdiff_t>(first),
                        wanted.begin() + static_cast<ptrdiff_t>(last) + 1);
        if (recorded.size() >= kJournalRunPages)
            writeRecords();
        first = last + 1;
    }
    writeRecords();
}

void CNeoFileStream::WriteOut(bool final)
{
    NeoFileSystem& fileSystem = NeoFileSystem::Get();
    const uint64_t target = fPhysicalLength;
    DropReadAhead();

    // 1. Save what is about to change, and make the journal durable before touching the file.
    // A journal that gained nothing since its last sync (changes past the durable end only) is
    // durable already.
    const bool newJournal = !fJournal;
    if (newJournal)
        OpenJournal();
    const uint64_t journalEnd = fJournalEnd;
    std::vector<uint32_t> toJournal;
    for (const auto& [pageNumber, page] : fPages)
        if (page.dirty)
            toJournal.push_back(pageNumber);
    if (fReadableSize < fDiskSize) {
        const auto firstCut = static_cast<uint32_t>(fReadableSize / kPageSize);
        const auto lastCut = static_cast<uint32_t>((std::min(fDiskSize, fDurableSize) + kPageSize - 1) / kPageSize);
        for (uint32_t pageNumber = firstCut; pageNumber < lastCut; ++pageNumber)
            toJournal.push_back(pageNumber);
        std::sort(toJournal.begin(), toJournal.end());
        toJournal.erase(std::unique(toJournal.begin(), toJournal.end()), toJournal.end());
    }
    for (const uint32_t pageNumber : toJournal)
        fTouched.Set(pageNumber);
    if (!final) {
        const uint64_t durablePages = (fDurableSize + kPageSize - 1) / kPageSize;
        // Calls back with each page of the blocks of blockPages around the pages to journal that
        // the journal lacks, until it answers false.
        auto forEachNewPage = [&](uint32_t blockPages, auto&& take) {
            uint64_t blockEnd = 0;
            for (const uint32_t pageNumber : toJournal) {
                const uint64_t first = pageNumber - pageNumber % blockPages;
                if (first < blockEnd)
                    continue;  // the block of the page before
                blockEnd = std::min<uint64_t>(first + blockPages, durablePages);
                for (uint64_t inBlock = fJournaled.NextClear(first, blockEnd); inBlock < blockEnd;
                     inBlock = fJournaled.NextClear(inBlock + 1, blockEnd))
                    if (!take(static_cast<uint32_t>(inBlock)))
                        return;
            }
        };
        // Every page of fTouched was written this round or is written now (this spill's are marked
        // above), and each record of the journal is one page. Only pages the durable file holds
        // count: a change that mostly grows the file, touching a few of its old pages, journals
        // blocks of 16 pages around those.
        const size_t allowed = fTouched.CountBelow(durablePages) * kSpillJournalBlockPages;
        const size_t journaled = fJournaled.CountBelow(fJournaled.End());
        // Blocks of 16 pages stay within the allowance (each written page brings one block at
        // most), and a larger block holds the smaller ones inside it. Once most of the file is
        // journaled the largest blocks fit, and asking them first spares a walk for every size.
        auto fits = [&](uint32_t blockPages) {
            size_t wanted = journaled;
            forEachNewPage(blockPages, [&](uint32_t) { return ++wanted <= allowed; });
            return wanted <= allowed;
        };
        uint32_t blockPages = kMostSpillJournalBlockPages;
        if (!fits(blockPages)) {
            blockPages = kSpillJournalBlockPages;
            while (blockPages * 2 < kMostSpillJournalBlockPages && fits(blockPages * 2))
                blockPages *= 2;
        }
        std::vector<uint32_t> blocks;
        forEachNewPage(blockPages, [&](uint32_t pageNumber) {
            blocks.push_back(pageNumber);
            return true;
        });
        JournalPages(blocks);
    } else {
        JournalPages(toJournal);
    }
    if (newJournal || fJournalEnd != journalEnd)
        ThrowIfOSErr(fJournal->Sync());
    if (newJournal)
        ThrowIfOSErr(fileSystem.SyncFolder(fPath));

    // 2. Write the pages and size the file.
    if (fReadableSize < fDiskSize) {
        ThrowIfOSErr(fFile->SetSize(fReadableSize));
        fDiskSize = fReadableSize;
    }
    // Bytes that follow one another on the disk go out in one write (see JournalPages); a page
    // is clean once its bytes are written. A run of one page's bytes, most of a spill (the pages
    // a large change writes are seldom neighbours), goes out from the page itself: copying every
    // run into a buffer first was a seventh of writing the pages out.
    struct Piece {
        const unsigned char* bytes;
        size_t count;
    };
    std::vector<Piece> pieces;
    uint64_t runStart = 0;
    uint64_t runEnd = 0;
    std::vector<unsigned char> gathered;
    std::vector<Page*> inRun;
    auto writeRun = [&] {
        if (pieces.size() == 1) {
            ThrowIfOSErr(fFile->Write(runStart, pieces.front().bytes, pieces.front().count));
        } else if (!pieces.empty()) {
            gathered.clear();
            for (const Piece& piece : pieces)
                gathered.insert(gathered.end(), piece.bytes, piece.bytes + piece.count);
            ThrowIfOSErr(fFile->Write(runStart, gathered.data(), gathered.size()));
        }
        for (Page* page : inRun) {
            page->dirty = false;
            --fDirtyPages;
        }
        pieces.clear();
        inRun.clear();
    };
    for (auto& [pageNumber, page] : fPages) {
        if (!page.dirty)
            continue;
        const uint64_t pageStart = uint64_t(pageNumber) * kPageSize;
        if (pageStart < target) {
            const size_t count = static_cast<size_t>(std::min<uint64_t>(kPageSize, target - pageStart));
            const size_t from = page.partial ? std::min<size_t>(page.validFrom, count) : 0;
            const size_t to = page.partial ? std::min<size_t>(page.validTo, count) : count;
            if (to > from) {
                if (pieces.empty() || runEnd != pageStart + from || inRun.size() >= kFileRunPages) {
                    writeRun();
                    runStart = runEnd = pageStart + from;
                }
                pieces.push_back(Piece{page.bytes.get() + from, to - from});
                runEnd += to - from;
            }
        }
        inRun.push_back(&page);
    }
    writeRun();
    ThrowIfOSErr(fFile->SetSize(target));
    fDiskSize = fReadableSize = target;
    // Pages spilled ahead of the commit need not be durable: until the journal goes, a crash
    // puts the file back from it whatever reached the disk, and the final sync covers them
    // (syncing the file at every spill would slow a large change for nothing).
    if (!final)
        return;
    ThrowIfOSErr(fFile->Sync());

    // 3. The new version is durable: drop the journal. Its removal is the commit point; should
    // the folder sync after it fail, a crash could at worst bring the journal back, and the
    // file would reopen as the previous version, which is still a whole version.
    fJournal.reset();
    ThrowIfOSErr(fileSystem.Remove(JournalPath(fPath)));
    fJournalOnDisk = false;
    fJournaled.Clear();
    fTouched.Clear();
    fDurableSize = fDiskSize;
    (void)fileSystem.SyncFolder(fPath);
}

bool CNeoFileStream::IsFileAtItsPath() const
{
    return !fFile || fFile->IsFileAt(fPath);
}

void CNeoFileStream::PutBackAtItsPath()
{
    if (!fFile || fReadOnly || HasPendingChanges())
        throw CException(kNeoErrParam);
    NeoFileSystem& fileSystem = NeoFileSystem::Get();
    const size_t slash = fPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : fPath.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? fPath : fPath.substr(slash + 1);
    const std::string copyPath = folder + "." + leaf + "." + std::to_string(::getpid()) + ".whole";
    int16_t error = noErr;
    std::unique_ptr<NeoFile> copy = fileSystem.Create(copyPath, 0, 0, error);
    ThrowIfOSErr(error);
    try {
        uint64_t size = 0;
        ThrowIfOSErr(fFile->GetSize(size));
        std::vector<unsigned char> buffer(1 << 20);
        for (uint64_t at = 0; at < size;) {
            const size_t take = static_cast<size_t>(std::min<uint64_t>(buffer.size(), size - at));
            ThrowIfOSErr(fFile->Read(at, buffer.data(), take));
            ThrowIfOSErr(copy->Write(at, buffer.data(), take));
            at += take;
        }
        ThrowIfOSErr(copy->Sync());
        copy.reset();
        ThrowIfOSErr(fileSystem.Replace(fPath, copyPath));
    } catch (...) {
        copy.reset();
        (void)fileSystem.Remove(copyPath);
        throw;
    }
    (void)fileSystem.SyncFolder(fPath);
    // The copy holds the same bytes, so what is cached of the file stays true of it.
    std::unique_ptr<NeoFile> reopened = fileSystem.Open(fPath, true, error);
    ThrowIfOSErr(error);
    fFile = std::move(reopened);
}

bool CNeoFileStream::FileExists() const
{
    return !fPath.empty() && NeoFileSystem::Get().Exists(fPath);
}

int16_t CNeoFileStream::DeleteFile()
{
    return NeoFileSystem::Get().Remove(fPath);
}
