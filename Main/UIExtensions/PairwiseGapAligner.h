// The pairwise gap aligner of contig joins: given the bases of two items whose columns overlap,
// where they should take gap columns so that their overlap agrees column by column.
//
// X starts d columns after Y (d = Y's start - X's start, never positive): X's first base lies over
// Y's base -d. Each list is a counted buffer of 32-bit entries (the caller allocates it; the
// aligner enlarges it by reallocation when it needs more): entry 0 receives the count n, entries
// 1..n the positions, in the item's own columns, before which one gap column is to be inserted,
// the largest first. The bases are read, never changed.
//
// The overlap is aligned end to end at its start (X's first base stays over Y's base -d) and with
// free end gaps at its end, inside a band around the diagonal; codes that share a nucleotide match,
// gaps (no nucleotide bits) match gaps.
#pragma once

#include <cstdint>

// 0, or -50 for a positive d or a missing list.
std::int16_t PairwiseGapAligner(const std::uint8_t* xBases, std::int32_t xLength, std::int32_t*& xList,
                                const std::uint8_t* yBases, std::int32_t yLength, std::int32_t d,
                                std::int32_t*& yList);
