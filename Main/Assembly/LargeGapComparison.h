// Large Gap comparison: overlaps interrupted by long insertions, such as a cDNA against its gene.
// The diagonal finder may report several regions, each on its own diagonal; each is aligned on its
// own, the pair passes only when every region does, and before the join the gaps the regions imply
// go into the two items so that each region lies on one diagonal of the contig.
#pragma once

#include "Main/Assembly/OverlapScoring.h"

#include <cstdint>
#include <vector>

class CPersistentAlignment;

// One region of an overlap. `offset` is the region's diagonal when found and the offset the band
// reported once aligned; the diagonals are S1 start - S2 start - offset and the same at the ends.
struct OverlapRegion {
    std::int32_t s1Start = 0;
    std::int32_t s2Start = 0;
    std::int32_t s1Length = 0;
    std::int32_t s2Length = 0;
    std::int32_t offset = 0;
    std::int32_t score = 0;
    std::int32_t mismatchesBefore = 0;
    std::int32_t gapsBefore = 0;
    std::int32_t startDiagonal = 0;
    std::int32_t endDiagonal = 0;
    std::int32_t allowedGap = 0; // room to the next region minus 1; 0 for the last
};

// A growable list of regions: it grows by its step (16 unless a positive one is given) when full.
// Reading or writing outside it gives 10001 and changes nothing.
class OverlapList {
public:
    static constexpr std::int32_t kBadIndex = 10001;

    explicit OverlapList(std::int32_t step = 16) { Init(step); }
    void Init(std::int32_t step);
    void Push(const OverlapRegion& region);
    std::int32_t Get(std::int32_t index, OverlapRegion& out) const;
    std::int32_t SetAlignment(std::int32_t index, std::int32_t offset);
    std::int32_t SetScore(std::int32_t index, std::int32_t score, std::int32_t mismatchesBefore, std::int32_t gapsBefore);
    std::int32_t SetDiagonals(std::int32_t index, std::int32_t startDiagonal, std::int32_t endDiagonal);
    // Ascending S1 start.
    void Sort();
    void Free();
    std::int32_t Count() const { return std::int32_t(fRegions.size()); }
    std::int32_t Capacity() const { return fCapacity; }
    const std::vector<OverlapRegion>& Regions() const { return fRegions; }

private:
    std::vector<OverlapRegion> fRegions;
    std::int32_t fStep = 16;
    std::int32_t fCapacity = 0;
};

// The regions of S2 against the indexed S1, from the finder's histogram and best diagonal: solid
// runs of 12 word hits on significant diagonals open regions; without two of them, one region on
// the best diagonal. 0, kComparisonCancelled on a cancel, -108 without an index.
std::int32_t FindOverlapRegions(const WordIndex& index, const std::uint8_t* s2, std::int32_t length2,
                                const std::vector<std::int32_t>& histogram, std::int32_t bestDiagonal,
                                std::int32_t minimumOverlap, OverlapList& regions);

// Large Gap on one orientation; `regions` receives the regions of an accepted overlap. As
// CompareDirtyData otherwise (same index, same exceptions).
bool CompareLargeGap(const std::uint8_t* s1, std::int32_t length1, const void* owner, bool complemented,
                     const std::uint8_t* s2, std::int32_t length2, std::int32_t& bestScore, PairOverlap& result,
                     OverlapList& regions);

// Inserts into A (the first item) and B (its partner) the gaps the regions imply and answers the
// join offset (where A starts relative to B). Without regions, or with one, the record's offset.
std::int32_t AdjustJoinForRegions(CPersistentAlignment& a, CPersistentAlignment& b, const OverlapList* regions,
                                  std::int32_t recordOffset);

// A small shift of a gap insertion point of the item onto the start (up to 4 bases before it) or
// end (up to 4 bases after it) of a child that holds the point inside.
std::int32_t NudgeGapPosition(CPersistentAlignment& contig, std::int32_t position);

// The record attribute that marks an item into which a Large Gap join put its tail gaps.
extern const char* const kGapInsertedAttribute;
