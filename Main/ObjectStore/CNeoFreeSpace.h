// File space of a database: every object and blob occupies a block whose length is a multiple
// of 8 bytes. Released blocks are kept in the free list (ordered by mark, neighbours merged);
// blocks come from an exact fit, then a first fit, then the end of the file, and a released
// block that reaches the end of the file shortens the file instead.
#pragma once

#include "Main/ObjectStore/CNeoChore.h"
#include "Main/ObjectStore/NeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CNeoDatabase;

// A request of n bytes takes (n + 7) rounded down to a multiple of 8: 1-8 take 8, 9 take 16.
constexpr uint32_t NeoBlockLength(int32_t n)
{
    return (static_cast<uint32_t>(n) + 7u) & 0x7FFFFFF8u;
}

// A block of n bytes in the current database; 0 for n <= 0.
NeoMark AllocateFileSpace(int32_t n);
// The first free block of at least n bytes (exactly n for the exact fit) below limit (0: anywhere),
// taken out of the free list; 0 when there is none or the free list is busy. The exact fit, else
// the first fit, is what an allocation takes.
enum FitKind { kExactFit, kFirstFit, kExactThenFirstFit };
NeoMark FindFreeSpace(int32_t n, NeoMark limit, FitKind fit);
// Gives a block back to the current database; deferred as a chore while the free list is busy.
void FreeFileSpace(NeoMark mark, int32_t n);
void QueueFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t n);
// Moves the index nodes placed since the last commit down into lower free blocks, so that the
// space a large release gave back can leave the end of the file; true when one moved (the blocks
// they left may wait as held or queued releases).
bool SettlePlacedNodes(CNeoDatabase& database);
// Gives the leaves of every class's index trees that were placed since the last commit their
// blocks in key order, exchanging the blocks among them, in each tree most of whose leaves in
// memory are new; true when one moved.
bool OrderPlacedLeaves(CNeoDatabase& database);
// The block of an index node taken out of its tree, held back from the free list for the next
// allocation of its length: a merge frees a node where a split soon wants one, and each release
// and placement through the free list searched its tree (some 4,000 and 1,800 instructions). True
// when held; false when the block must go to FreeFileSpace (a commit or a chore under way, or
// too many held). A commit gives every held block to the free list first; a revert
// or a close without a commit forgets them, as the nodes come back to their blocks.
bool HoldNodeSpace(NeoMark mark, int32_t n);
// Gives the current database's held blocks to the free list (each removed once given).
void ReleaseHeldNodeSpace();
// Forgets the database's held blocks.
void DropHeldNodeSpace(CNeoDatabase& database);

// An in-memory summary of a database's free blocks by length, so that exact and first fits are
// found without walking every leaf of the free list (which made releasing half of a large file
// and filling it again quadratic). It is a hint: every block it proposes is checked against the
// free list before it is used, and any disagreement drops it and falls back to the walk.
class NeoFreeBlockIndex {
public:
    NeoFreeBlockIndex() = default;
    NeoFreeBlockIndex(const NeoFreeBlockIndex&) = delete;  // it points into its own sets
    NeoFreeBlockIndex& operator=(const NeoFreeBlockIndex&) = delete;
    // The marks of the free blocks of one length, in order, kept in short sorted runs, one per
    // 64 KiB of the file: releasing half of a 10^6-object store leaves half a million free
    // blocks, and a tree node for each (48 bytes with the allocator's) would be a third of the
    // store's resident memory while it removed them. A run holds each mark as its offset within
    // the run's 64 KiB, 2 bytes, and grows by a quarter at a time: whole marks in runs that
    // doubled came to 6.6 bytes a free block, the largest of the store's own holdings beside its
    // budget while it removed half of 10^6 records.
    class MarkSet {
    public:
        MarkSet() = default;
        // A copy remembers no run of its own (see fLastRun).
        MarkSet(const MarkSet& other) : fRuns(other.fRuns), fCount(other.fCount), fOnly(other.fOnly) {}
        MarkSet& operator=(const MarkSet& other)
        {
            fRuns = other.fRuns;
            fCount = other.fCount;
            fOnly = other.fOnly;
            fLastRun = nullptr;
            return *this;
        }
        bool Insert(NeoMark mark);
        bool Erase(NeoMark mark);
        bool Contains(NeoMark mark) const;
        bool Empty() const { return fCount == 0; }
        size_t Size() const { return fCount; }
        NeoMark Lowest() const
        {
            return fRuns.empty() ? fOnly : MarkOf(fRuns.begin()->first, fRuns.begin()->second.front());
        }

    private:
        using Run = std::vector<uint16_t>;  // the marks' offsets within the run's 64 KiB, ascending
        static uint32_t RunOf(NeoMark mark) { return mark >> 16; }
        static uint16_t OffsetOf(NeoMark mark) { return static_cast<uint16_t>(mark & 0xFFFFu); }
        static NeoMark MarkOf(uint32_t run, uint16_t offset) { return NeoMark(run) << 16 | offset; }
        // Adds an offset at the end or inside, the run growing by a quarter when full.
        static void InsertInRun(Run& run, Run::iterator at, uint16_t offset);
        // The run of mark's 64 KiB, made when asked to; null when there is none.
        Run* RunFor(NeoMark mark, bool make);
        std::map<uint32_t, Run> fRuns;  // by mark >> 16, never empty
        size_t fCount = 0;
        // A set of one mark keeps it here, with no runs: most lengths come and go with a single
        // block (merged neighbours), and a run for it was two allocations made and freed again.
        NeoMark fOnly = 0;
        // The run used last and its key: blocks are released and taken again mostly one after
        // another in the file, so nearly every change falls in the run of the one before, and
        // finding it in fRuns was a third of each change. Null when that run went.
        Run* fLastRun = nullptr;
        uint32_t fLastRunKey = 0;

    public:
        // Changed since the lowest marks by mark were last brought up to date (see fChanged);
        // not copied, as a copy is listed nowhere.
        bool fChangedSinceListed = false;
    };

    void Add(NeoMark mark, uint32_t length);
    void Remove(NeoMark mark, uint32_t length);
    // The lowest mark of a block of exactly (or at least) length, not beyond limit (0: any).
    NeoMark FindExact(uint32_t length, NeoMark limit) const;
    NeoMark FindFirstFit(uint32_t length, NeoMark limit);
    void Clear();
    size_t GetBlockCount() const;
    bool Contains(NeoMark mark, uint32_t length) const;

    bool fComplete = false;  // holds every block of the free list

private:
    using ByLength = std::map<uint32_t, MarkSet>;
    static constexpr size_t kSpareNodes = 16;
    // The set of length, made when asked to (else null).
    MarkSet* SetFor(uint32_t length, bool make);
    ByLength fByLength;
    // The set of the length used last, or null once it went: the records of a class are mostly
    // of one length, and most releases and allocations ask for the one before's.
    MarkSet* fLastSet = nullptr;
    uint32_t fLastLength = 0;
    // Nodes of lengths whose last block went, kept to hold the next new length: merged blocks
    // give most blocks a length of their own, so nearly every release and allocation ended one
    // length's node and made another's, an allocation and a release of memory each time.
    std::vector<ByLength::node_type> fSpare;
    // Each length's lowest mark, by mark: the first fit is the first of them whose length is
    // enough. Asking every length at or above the wanted one instead grew with the lengths held,
    // and a large project's file holds tens of thousands (a fiftieth of a 28,000-read assembly).
    // It is brought up to date only when a first fit is asked for: most allocations fit exactly,
    // and keeping it at every change was a hundredth of removing and adding records again.
    using LowestByMark = std::set<std::pair<NeoMark, uint32_t>>;  // (mark, length)
    void MarkChanged(MarkSet& marks, uint32_t length);
    void ListLowestMarks();
    LowestByMark fLowestByMark;
    // The lengths changed since then, each with the lowest mark it is listed under (0: none).
    std::vector<std::pair<uint32_t, NeoMark>> fChanged;
};

// A deferred release (reason -5).
class CNeoFreeSpace : public CNeoChore {
public:
    CNeoFreeSpace(CNeoDatabase* database, NeoMark mark, int32_t length);
    int16_t GetReason() const override { return kFreeSpace; }
    bool Run(int32_t& allowance) override;
    // A release queued since the database's last commit belongs to the changes a revert drops:
    // run after it, it would free a block the reverted database uses again.
    bool AbandonOnRevert(const CNeoDatabase* database) override;

private:
    int32_t fLength;
    NeoMark fMark;
    CNeoDatabase* fDatabase;
    uint32_t fCommitSerial;  // the database's commit count when the release was queued
};
