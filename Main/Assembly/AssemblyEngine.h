// The heart of assembly: the items of one group are compared pair by pair with the project's
// algorithm, each item keeps the overlaps that passed, and the pair with the best stored overlap is
// joined into a contig, again and again, in passes, until a pass joins nothing. Afterwards the
// ReAligner (or the model's gap clean-up) tidies every contig built.
//
// Comparison order is fixed by sorting the lists by name, so the same input always gives the same
// contigs. Everything runs on the caller's thread except Dirty Data comparisons, which worker
// threads share out; their findings are stored in the same order. A user cancel (between two
// pairs, between two items' rows of pairs on workers, or inside a comparison on the caller's
// thread) ends the passes: what was joined stays, every item of the group (joined contigs and
// unjoined items) is back in the group list, and then CException 10010 leaves the call.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

class CAssemblyStatistic;
class OverlapList;

using ItemList = std::vector<HXCounted<CPersistentAlignment>>;

// What a comparison found for an ordered pair (first item, partner).
struct OverlapRecord {
    std::int32_t offset = 0;   // where the first item starts relative to the partner, in columns
    std::int32_t score = 0;
    HXCounted<CPersistentAlignment> partner;
    std::uint8_t flags = 0;    // bit 0: reverse-complement the first item; bit 1: the partner
    // Large Gap: the regions of the overlap, which place the pair when there are two or more.
    std::shared_ptr<OverlapList> regions;
};

class AssemblyCompare {
public:
    AssemblyCompare();
    virtual ~AssemblyCompare();

    // True when an orientation produced an overlap; it is then in Record().
    bool CompareOrientations(CPersistentAlignment& first, CPersistentAlignment& second, CAssemblyStatistic* statistic);
    const OverlapRecord& Record() const { return fRecord; }
    std::int16_t Algorithm() const { return fAlgorithm; }
    bool ReferenceMode() const { return fReferenceMode; }

private:
    const std::vector<std::uint8_t>& GetComplementOfSecond(CPersistentAlignment& second, const std::vector<std::uint8_t>& bases);

    OverlapRecord fRecord;
    CPersistentAlignment* fComplemented = nullptr;
    HXCounted<CPersistentAlignment> fComplementedHold;
    std::vector<std::uint8_t> fComplement;
    std::int16_t fAlgorithm = 0;
    bool fReferenceMode = false;
};

// The overlaps every item holds during a pass, kept on the item itself as its overlap candidates
// (ascending by score, later equal scores after earlier ones; the best is the last). Each partner
// knows which items hold an overlap with it, so that a joined item's overlaps leave every list
// without a walk over all items. The items holding candidates are held until their candidates
// go, and every candidate list goes with this object at the latest.
class StoredOverlaps {
public:
    StoredOverlaps() = default;
    StoredOverlaps(const StoredOverlaps&) = delete;
    StoredOverlaps& operator=(const StoredOverlaps&) = delete;
    ~StoredOverlaps() { ClearAll(); }

    void Add(CPersistentAlignment* item, OverlapRecord record);
    // The score of the item's best overlap; false when it holds none.
    static bool BestScore(const CPersistentAlignment& item, std::int32_t& score);
    // The item's best overlap as it was stored; false when it holds none.
    static bool Best(CPersistentAlignment& item, OverlapRecord& record);
    void Clear(CPersistentAlignment* item);
    void ClearAll();
    void RemovePartner(CPersistentAlignment* item, CPersistentAlignment* partner);
    // Removes the overlaps whose partner is `partner` from every item that holds one.
    void RemovePartnerEverywhere(CPersistentAlignment* partner);

private:
    std::unordered_map<CPersistentAlignment*, HXCounted<CPersistentAlignment>> fHolding;
    // Partner -> the items an overlap with it was stored on (some may have cleared theirs since).
    std::unordered_map<CPersistentAlignment*, std::vector<CPersistentAlignment*>> fHolders;
};

// Threads that compare the pairs of a Dirty Data pass (at least 1; the processor count unless
// set). The contigs do not depend on it.
void SetAssemblyThreads(unsigned threads);
unsigned GetAssemblyThreads();

// On (the default), Dirty Data compares only the pairs that share a word as long as every overlap
// the minimum overlap and match accept is sure to hold, when that is long enough to tell pairs
// apart (SharedWordPairs.h); off, or under a lower minimum match such as the built-in 85 %, every
// pair. The overlaps found are the same either way.
void SetSharedWordFilter(bool on);
bool GetSharedWordFilter();

// What joins two items into a contig under the project's top folder at their start offsets: the
// model's join unless another is put in its place (nullptr puts the model's back), which lets a
// test see what the engine does when a join fails.
using ContigJoiner = CPersistentAlignment* (*)(CPersistentAlignment& a, std::int32_t aOffset, CPersistentAlignment& b,
                                               std::int32_t bOffset);
void SetContigJoiner(ContigJoiner joiner);

void AssembleItems(ItemList& group, ItemList* others, CAssemblyStatistic& statistic);
bool CompareAllPairs(AssemblyCompare& comparison, StoredOverlaps& overlaps, ItemList& group, ItemList& others,
                     std::uint32_t& comparisonCount, CAssemblyStatistic& statistic, bool* cancelled = nullptr);
// False when a join failed: the two items it was given are back in the group, unjoined (turned
// back to the orientation they had before it), and a notice names them.
bool JoinBestOverlaps(StoredOverlaps& overlaps, ItemList& group, ItemList& others, ItemList& joined, std::int32_t& joins);

// The ReAligner over each contig, as RealignContig over one after the other, on `threads` threads
// beside the calling thread (which alone reads and writes the contigs, and spins the assembly's
// cursor meanwhile); for each contig, RealignContig's answer.
std::vector<bool> RealignContigs(const ItemList& contigs, bool preferThreePrimeGaps, unsigned threads);

// True when the item is, or is a contig holding, a reference sequence.
bool IsOrHoldsReference(CPersistentAlignment& item);
