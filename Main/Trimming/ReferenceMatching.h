// The matching of a candidate against the references of its segment: the project's pairwise
// overlap search in several orientations per reference, the best orientation kept, the matches
// listed best identity first, and the exact overlap figures of a pair placed at their offsets.
//
// Orientations are made on copies of the bases, never on the project's items, so a failing search
// cannot leave an item reverse-complemented. Under Dirty Data and Large Gap: as they are, then the
// reference reversed (the candidate is never reversed); under Clean Data: as they are, reference
// reversed, both reversed, candidate reversed. The earliest orientation wins a tie.
//
// The preview and the join are the alignment dialog's (ReferenceLibraryAlignDlg). Under Large Gap a
// match keeps the regions of its overlap, which place the pair when there are two or more.
#pragma once

#include "Main/Assembly/LargeGapComparison.h"
#include "Main/ContigModel/CAlignmentList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One listed match with its eleven value slots (index 1 to 11; index 0 unused):
// 1 size of a negative offset (Clean Data: 0), 2 the offset when 0 or more (Clean Data: signed),
// 3 reference reversed, 4 overlap, 5 joined length, 6 gaps, 7 mismatches, 8 candidate reversed,
// 9 1 while 4 to 7 are the search's estimate, 10 place in the gap records, 11 identity in
// hundredths of a percent (the sort key).
struct ReferenceMatch {
    HXCounted<CPersistentAlignment> reference;
    std::array<std::int32_t, 12> slots{};
    // Large Gap only: the regions of the chosen orientation's overlap (null otherwise).
    std::shared_ptr<OverlapList> gapRecord;
};

// Every reference that overlaps the candidate under the algorithm (0 Dirty Data, 1 Clean Data,
// 2 Large Gap), best identity first. `cancel` (may be empty) is asked before each reference; the
// matches found so far stay.
std::vector<ReferenceMatch> FindReferenceMatches(CPersistentAlignment& candidate, const CAlignmentList& references,
                                                 std::int16_t algorithm, const std::function<bool()>& cancel = {});

// The exact figures of two rows placed at their offsets (columns): overlap, gaps (a gap in either
// row) and mismatches (clear ones, plus two sevenths of the ambiguous agreements).
struct OverlapStatistics {
    std::int32_t overlap = 0;
    std::int32_t gaps = 0;
    std::int32_t mismatches = 0;
};
OverlapStatistics ComputeOverlapStatistics(const std::vector<std::uint8_t>& first, std::int32_t firstOffset,
                                           const std::vector<std::uint8_t>& second, std::int32_t secondOffset);
