// CNeoFileStream: the container stream of one database file, with its rollback journal.
//
// Writes go to a page cache; Flush(true) makes all of them durable at once:
//   1. the original bytes of every page about to change (and of a tail about to be cut off)
//      are appended to "<file>-journal" with the original file size, and the journal is synced;
//   2. the pages are written to the file, its size is set, and the file is synced;
//   3. the journal is deleted (and the folder synced): the new version is now the durable one.
// A crash before step 3 leaves the journal; Open replays it, restoring the old version byte for
// byte. Large changes (more than a quarter of the store's memory budget, at most 32 MiB) spill pages
// early through steps 1-2 and keep the journal until the final Flush(true); a spill syncs the
// journal when it gained records (pages inside the durable size) but not the file, which the
// final step 2 syncs.
//
// A failed write or sync puts the file back to its last durable version at once and throws, but
// the stream keeps every change since that version in its cache, marked pending: the objects in
// memory already count as written, so they must still read back what they hold, and the next
// Flush(true) writes it all again (a save retried after a full disk must not answer true while
// the failed save's changes never reach the file). When the old pages cannot be
// written back either, the journal stays on disk ("hot") and is played back before anything else
// is written; it is never replaced or deleted before that. When even the pending changes cannot
// be kept (the pages that were spilled cannot be read back), the stream refuses every later read
// and write with -36 until it is closed; reopening gives the last durable version.
#pragma once

#include "Main/ObjectStore/CNeoContainerStream.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CNeoSelect;
class NeoFile;

// What a search needs of an index leaf that has left memory: its entry count, its first and last
// entries (their bytes, at most 8 each) and how its class compares a select against them. An inner
// node keeps no keys, so a search asks the leaves below it where a key falls; a leaf read back
// from the file only to be asked that was most of what a lookup by key read.
struct NeoNodeEnds {
    // As the leaf's own search would answer from these two entries alone; false when the key
    // falls between them and the leaf itself must be searched.
    using Locate = bool (*)(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                            int16_t& match);
    uint64_t first = 0;
    uint64_t last = 0;
    Locate locate = nullptr;
    NeoMark mark = 0;  // the leaf's, set by the stream
    int16_t classID = 0;
    int16_t count = 0;

    // What a leaf class's GetEnds gives: its count, the bytes of its two end entries, its class.
    static NeoNodeEnds Of(uint64_t first, uint64_t last, int16_t count, NeoClassID classID, Locate locate)
    {
        return NeoNodeEnds{first, last, locate, 0, static_cast<int16_t>(classID), count};
    }
};

class CNeoFileStream : public CNeoContainerStream {
public:
    static constexpr size_t kPageSize = 4096;

    explicit CNeoFileStream(CNeoDatabase* database);
    // Closes the file; a failure there is swallowed (the journal keeps the file recoverable).
    ~CNeoFileStream() override;

    NeoTag GetStreamKind() const override { return NeoFourCC("file"); }
    bool IsOpen() const override { return fFile != nullptr; }
    // Opens the file (read-only unless permission has the write bit 2). A journal left by an
    // interrupted commit is replayed first. Throws the file-manager code (-43 for a missing
    // file, -50 for a folder); the stream stays closed then.
    void Open(int16_t permission) override;
    // Creates the file empty (an existing file is replaced).
    void CreateFile() override;
    // Makes pending changes durable and closes the file.
    void Close() override;
    // toDisk: commits every pending change atomically (see above); otherwise nothing, since
    // pending pages already serve reads.
    void Flush(bool toDisk) override;
    void SetLength(NeoMark length, bool physical) override;
    // 256 when closed, else the file's length including pending changes.
    NeoMark GetPhysicalLength() const override;
    // With count > 0, also reads the bytes [position, position + count) (at most
    // kLongReadAheadBytes, and only those the disk holds) in one go when no page of them is cached,
    // apart from the page cache: reading an index node that way takes one read of the file and
    // leaves the cache as it was. A scan in key order reads every leaf once, in no order the file
    // knows, and putting each leaf's page into the cache and thinning it again took a third of
    // the scan. The bytes serve reads until DropReadAhead, another read ahead, a page entering
    // the cache or anything written; a failure to read them is left to the read that follows.
    void FillReadBuffer(NeoMark position, size_t count) override;
    void DropReadAhead() { fAheadFrom = fAheadTo = 0; }
    static constexpr size_t kReadAheadBytes = 512;
    // An ID index leaf and the objects a purge wrote just after it.
    static constexpr size_t kLongReadAheadBytes = 4096;
    // The most a read ahead takes: the nodes that follow one read a little way after the node read
    // before (see NodeReadAheadBytes). A node inside what was read comes without a read of its own.
    static constexpr size_t kScanReadAheadBytes = 16384;
    // How far to read ahead for a node of the tree whose leaves are of leafClass, at mark:
    // kScanReadAheadBytes when a walk in key order steps to the next leaf (see SteppingScope) and
    // the node lies a little way after the leaf read before, a leaf of the same class, which is
    // how a scan meets leaves placed in key order (see OrderPlacedLeaves); kReadAheadBytes for the
    // one read of anywhere else. Changes at random keys read leaves placed near each other by the
    // same spill, one after another, and took 16 KiB for each 512-byte node that lay a little way
    // on: the next search let the rest go unused.
    size_t NodeReadAheadBytes(NeoClassID leafClass, NeoMark mark) const
    {
        const bool forward = fSteppingToNextLeaf && fLastLeafMark != 0 && leafClass == fLastLeafClass &&
                             mark > fLastLeafMark && mark - fLastLeafMark <= kScanReadAheadBytes;
        return forward ? kScanReadAheadBytes : kReadAheadBytes;
    }
    // Records the leaf read last and its class (the inner nodes a scan passes lie elsewhere).
    void NoteLeafRead(NeoClassID leafClass, NeoMark mark)
    {
        fLastLeafClass = leafClass;
        fLastLeafMark = mark;
    }
    // While one lives, the nodes read are those of a step to the next leaf in key order.
    class SteppingScope {
    public:
        explicit SteppingScope(CNeoFileStream* stream)
            : fStream(stream), fWas(stream != nullptr && stream->fSteppingToNextLeaf)
        {
            if (fStream != nullptr)
                fStream->fSteppingToNextLeaf = true;
        }
        ~SteppingScope()
        {
            if (fStream != nullptr)
                fStream->fSteppingToNextLeaf = fWas;
        }
        SteppingScope(const SteppingScope&) = delete;
        SteppingScope& operator=(const SteppingScope&) = delete;

    private:
        CNeoFileStream* fStream;
        bool fWas;
    };
    // Values are read and written a few bytes at a time, nearly always inside the page of the
    // bytes before: those go straight to that page.
    void ReadChunk(void* buffer, size_t count, NeoTag tag = kNeoNullTag) override;
    void WriteChunk(const void* buffer, size_t count, NeoTag tag = kNeoNullTag) override;
    // Reads past the physical end throw -39 (end of file).
    void RawRead(void* buffer, size_t count) override;
    void RawWrite(const void* buffer, size_t count) override;

    // The file's size in its last durable version: a block at or past it is named by nothing a
    // crash or a failed commit would bring back.
    uint64_t GetDurableSize() const { return fDurableSize; }
    void SetFilePath(const std::string& path) { fPath = path; }
    const std::string& GetFilePath() const { return fPath; }
    bool FileExists() const;
    [[nodiscard]] int16_t DeleteFile();
    // Drops pending changes and restores the last durable version of the file. Throws when a hot
    // journal cannot be played back (it stays for the next open).
    void Rollback();
    // After a failure part-way through writing pending changes out: see above. Never throws.
    void RestoreDurableVersion();
    // Closes without writing pending changes: the file keeps its last durable version, or its hot
    // journal for the next open to play back.
    void CloseWithoutSaving();
    bool HasPendingChanges() const;
    // Whether the file held open is still the one the path names (true while none is open).
    bool IsFileAtItsPath() const;
    // Puts a whole copy of the file held open, which has no pending changes, under its path in
    // place of whatever is there now (nothing, when another program deleted it), and goes on with
    // that copy. The copy is written beside it and takes the name in one step, so the path names
    // either what it named before or the whole copy. Throws when it cannot; the file held open
    // stays the stream's then.
    void PutBackAtItsPath();

    // The ends of the leaf stored at mark, kept from when it left memory until it is read again
    // (CNeoCollection::ReadNode forgets them) or what the stream holds is put back (a rollback, a
    // cut of the file, a close). Null when none are kept.
    void RememberNodeEnds(NeoMark mark, const NeoNodeEnds& ends);
    const NeoNodeEnds* FindNodeEnds(NeoMark mark)
    {
        if (fPendingEnds != 0)
            FileNodeEnds();
        if (fEndsCount == 0 || mark == 0)
            return nullptr;
        for (uint32_t slot = EndsSlotOf(mark);; slot = (slot + 1) & fEndsMask) {
            const NeoNodeEnds& ends = fEnds[slot];
            if (ends.mark == mark)
                return &ends;
            if (ends.mark == 0)
                return nullptr;
        }
    }
    void ForgetNodeEnds(NeoMark mark);
    // Starts bringing the slot of mark's ends into the processor's cache: a leaf read back
    // forgets its ends after the read, which then waits less for the slot. The slots after it
    // come too (two to a cache line): forgetting moves back the ends that follow in the run of
    // taken slots, and with the table up to three quarters full, waiting for those was most of
    // what forgetting took.
    void PrefetchNodeEnds(NeoMark mark) const
    {
        if (const NeoNodeEnds* table = fEnds.get()) {
            const uint32_t slot = EndsSlotOf(mark);
            for (uint32_t ahead = 0; ahead < kPrefetchedEndsSlots; ahead += 2)
                __builtin_prefetch(&table[(slot + ahead) & fEndsMask].mark);
        }
    }
    static constexpr uint32_t kPrefetchedEndsSlots = 8;

    static std::string JournalPath(const std::string& path);
    // Restores the file at path from its journal when one was left behind; true when it did.
    // openFile is the file when the caller holds it open already.
    static bool RecoverJournal(const std::string& path, NeoFile* openFile = nullptr);

private:
    // A page's bytes are not cleared when it is made: loading fills them (zeros past the end of
    // what the disk holds), and the read-ahead cache makes and drops thousands of pages. The
    // bytes of dropped pages are kept for the next pages loaded (see fSpareBytes).
    struct Page {
        std::unique_ptr<unsigned char[]> bytes;
        bool dirty = false;
        // Read again since the read cache was last thinned: kept the next time.
        bool used = false;
        // Only the bytes [validFrom, validTo) are the page's own; the rest are what the disk
        // holds and are not in memory. A write to a page out of the cache (spilling an object or
        // an index node, most of the writing of a large change) does not read the page first, and
        // a read takes only the bytes from where it starts to a little past (kPartialRead). The
        // rest is read in when something reads outside those bytes or writes apart from them; a
        // partial page is written out as those bytes alone. Only a page inside what the disk
        // holds is kept so.
        bool partial = false;
        uint16_t validFrom = 0;
        uint16_t validTo = 0;
    };

    // The page in the cache, or null.
    Page* FindPage(uint32_t pageNumber);
    // Whether the page is in the cache, without looking it up in the page table (see fCached).
    bool IsCached(uint32_t pageNumber) const
    {
        return pageNumber / 64 < fCached.size() && (fCached[pageNumber / 64] >> (pageNumber % 64) & 1) != 0;
    }
    // A page's buffer, from those let go of when there are any (the cache thins first if full).
    Page MakePage();
    Page& AddPage(uint32_t pageNumber, Page&& page);
    // The whole page: one kept partial is read in first.
    Page& LoadPage(uint32_t pageNumber);
    // The page for a read or a write of take bytes at offset (see Page::partial).
    Page& LoadPageForRead(uint32_t pageNumber, size_t offset, size_t take);
    Page& LoadPageForWrite(uint32_t pageNumber, size_t offset, size_t take);
    // The page and the pages after it that the cache lacks, whole, in one read of the file (at
    // most kReadRunPages, all inside what the disk holds): see fNextReadPage.
    Page& LoadPageRun(uint32_t first);
    // Reads in the disk's bytes of a partial page around its own.
    void CompletePage(uint32_t pageNumber, Page& page);
    // CompletePage for a changed page, in one read with the pages after it that the cache lacks
    // (at most kReadRunPages, all inside what the disk holds), which come in whole and clean.
    // Returns the page after the last one read. See fNextCompletedPage.
    uint32_t CompletePageRun(uint32_t first, Page& page);
    // The ways of ReadChunk and WriteChunk through the page table, apart so that the short ways
    // save and restore no registers for them.
    void ReadChunkInPages(void* buffer, size_t count, NeoTag tag);
    void WriteChunkInPages(const void* buffer, size_t count, NeoTag tag);
    // Copies a value to or from a page. Most are one to eight bytes, and a call of memcpy for
    // each took longer than the rest of the short way; those are a pair of moves.
    static void CopyChunk(void* to, const void* from, size_t count)
    {
        auto* out = static_cast<unsigned char*>(to);
        const auto* in = static_cast<const unsigned char*>(from);
        if (count - 4 <= 4) {
            uint32_t head, tail;
            std::memcpy(&head, in, 4);
            std::memcpy(&tail, in + count - 4, 4);
            std::memcpy(out, &head, 4);
            std::memcpy(out + count - 4, &tail, 4);
        } else if (count - 1 < 3) {
            out[0] = in[0];
            out[count / 2] = in[count / 2];
            out[count - 1] = in[count - 1];
        } else {
            std::memcpy(out, in, count);
        }
    }
    // The page found last: an object is read and written a few bytes at a time, nearly always
    // within the page of the bytes before, and looking each piece up in the page table took a
    // fifth of a lookup by key. Forgotten whenever a page leaves the table.
    void RememberPage(uint32_t pageNumber, Page& page)
    {
        fLastPageNumber = pageNumber;
        fLastPage = &page;
    }
    // The bytes [fMark, fMark + count) inside the page found last, or null. Of a partial page,
    // only its own bytes (for a write, also those next to them, which become its own).
    unsigned char* InLastPage(size_t count, bool write) const
    {
        const size_t offset = fMark % kPageSize;
        if (fLastPage == nullptr || fMark / kPageSize != fLastPageNumber || offset + count > kPageSize ||
            uint64_t(fMark) + count > fPhysicalLength)
            return nullptr;
        if (fLastPage->partial) {
            if (write ? offset > fLastPage->validTo || offset + count < fLastPage->validFrom
                      : offset < fLastPage->validFrom || offset + count > fLastPage->validTo)
                return nullptr;
            if (write) {
                fLastPage->validFrom = static_cast<uint16_t>(std::min<size_t>(fLastPage->validFrom, offset));
                fLastPage->validTo = static_cast<uint16_t>(std::max<size_t>(fLastPage->validTo, offset + count));
            }
        }
        return fLastPage->bytes.get() + offset;
    }
    void ClearPages();
    uint32_t EndsSlotOf(NeoMark mark) const
    {
        return static_cast<uint32_t>((uint64_t(mark >> 3) * 0x9E3779B97F4A7C15ull) >> 40) & fEndsMask;
    }
    void ClearNodeEnds();
    // Puts the ends remembered lately into the table (see fPending).
    void FileNodeEnds();
    void FileNodeEnds(const NeoNodeEnds& ends);
    std::map<uint32_t, Page>::iterator ErasePage(std::map<uint32_t, Page>::iterator entry);
    void WriteOut(bool final);
    // Saves the disk's bytes of the pages (ascending, each once) that are not in the journal yet.
    void JournalPages(const std::vector<uint32_t>& pageNumbers);
    void OpenJournal();
    void DropCleanPages();
    void PlayBackHotJournal();

    std::string fPath;
    std::unique_ptr<NeoFile> fFile;
    std::map<uint32_t, Page> fPages;
    // A bit for every page in fPages: a scan or a lookup asks for pages the cache mostly lacks,
    // and finding that out in the page table took a tenth of a scan, in waiting for memory.
    std::vector<uint64_t> fCached;
    // The bytes [fAheadFrom, fAheadTo) of the file, read ahead (see FillReadBuffer); none when
    // the two are equal. No page of them is in the cache meanwhile.
    uint64_t fAheadFrom = 0;
    uint64_t fAheadTo = 0;
    NeoMark fLastLeafMark = 0;  // the index leaf read last (NodeReadAheadBytes), 0 for none
    NeoClassID fLastLeafClass = 0;  // and its class
    bool fSteppingToNextLeaf = false;  // see SteppingScope
    unsigned char fAhead[kScanReadAheadBytes];
    // Page buffers let go of by the read cache, kept while they and the clean pages are no more
    // than the cache may hold: a lookup in a large store loads pages the cache lacks, and
    // allocating and freeing each took a tenth of it.
    std::vector<std::unique_ptr<unsigned char[]>> fSpareBytes;
    // Open addressing with linear probing, keyed by mark (0: a free slot): a search asks it for
    // ten leaves or so per lookup, and a table of linked entries took a fifth of the lookup in
    // waiting for memory.
    std::unique_ptr<NeoNodeEnds[]> fEnds;
    uint32_t fEndsMask = 0;
    size_t fEndsCount = 0;
    // Ends remembered lately, their slots on the way into the processor's cache: a purge
    // remembers the ends of a thousand leaves or so in a row, and putting each into the table at
    // once waited for its slot in memory, a sixteenth of a scan in key order. They go into the
    // table when the batch is full and before anything else asks the table.
    static constexpr size_t kPendingEnds = 16;
    NeoNodeEnds fPending[kPendingEnds];
    size_t fPendingEnds = 0;
    // The page after the last one a read loaded from the file. Objects found in the order they
    // were made lie one after the other, and reading them a part of a page at a time, then the
    // rest of the page, took two reads of the file for every page; a read that loads this page
    // takes it and those after it in one (see LoadPageRun).
    static constexpr size_t kReadRunPages = 8;
    uint32_t fNextReadPage = UINT32_MAX;
    std::unique_ptr<unsigned char[]> fRunBytes;  // a run's bytes on their way into its pages
    // The page after the last one a write read in to complete it. Records added again into the
    // blocks of removed ones, between records that stay, are written into a page apart from the
    // bytes it holds already, and the page is read in whole: a read of the file for nearly every
    // page a commit writes, one page after another (at 10^5 records some 4,000 reads in removing
    // and adding half of them). A write that completes this page reads it and the pages after it
    // in one (see CompletePageRun).
    uint32_t fNextCompletedPage = UINT32_MAX;
    // Pages found lately, a slot for each page number modulo kFoundSlots, asked before the page
    // table: finding a page in the table's tree waited for memory at each level, 1.6 to 1.9 per
    // cent of a lookup by key in a large store (under perf), and about 0.3 per cent with the
    // slots. Entries of fPages, cleared as their pages leave it.
    struct FoundPage {
        uint32_t pageNumber = 0;
        Page* page = nullptr;
    };
    static constexpr size_t kFoundSlots = 64;
    FoundPage fFound[kFoundSlots];
    uint32_t fLastPageNumber = 0;
    Page* fLastPage = nullptr;  // an entry of fPages, or none
    uint64_t fDurableSize = 0;   // file size of the last durable version (the journal's)
    uint64_t fDiskSize = 0;      // file size on disk now
    uint64_t fReadableSize = 0;  // disk bytes below this still hold the stream's content
    std::unique_ptr<NeoFile> fJournal;
    uint64_t fJournalEnd = 0;
    // A bit for each page number, in words of 64 that a spill counts and skips a word at a time:
    // every spill counts the pages touched and journaled this round and walks the blocks around
    // its pages for those not yet journaled, and a bit at a time (as a vector of bools counts)
    // that was some 27,000 steps a spill over a file of 110 MB, about one in fifteen of the
    // processor's cycles in removing and adding again half of a million records, whose changes
    // spill some 4,000 times.
    class PageBits {
    public:
        bool Test(uint64_t pageNumber) const
        {
            return pageNumber / 64 < fWords.size() && (fWords[pageNumber / 64] >> (pageNumber % 64) & 1) != 0;
        }
        void Set(uint32_t pageNumber);
        void Clear() { fWords.clear(); }
        // Past the highest page number set, at most.
        uint64_t End() const { return uint64_t(fWords.size()) * 64; }
        // How many pages below end are set.
        size_t CountBelow(uint64_t end) const;
        // The first page in [from, to) not set, or to.
        uint64_t NextClear(uint64_t from, uint64_t to) const;

    private:
        std::vector<uint64_t> fWords;
    };
    // The pages journaled this round, by page number: every spill asks it for each of its changed
    // pages, and a tree of page numbers took a twentieth of removing half of a large store.
    PageBits fJournaled;
    // The pages this round may have changed on disk (written, or cut off by a shorter size): what
    // a failed write puts back from the journal and takes into the cache as pending. Spills
    // journal whole blocks of pages (see WriteOut), most of them never written, so the journal
    // alone no longer tells.
    PageBits fTouched;
    size_t fDirtyPages = 0;
    bool fJournalOnDisk = false;  // this round's journal may exist: the file may differ from its durable version
    bool fHotJournal = false;     // the journal on disk could not be played back yet
    bool fBroken = false;      // pending changes were lost: nothing more until the stream is closed
};
