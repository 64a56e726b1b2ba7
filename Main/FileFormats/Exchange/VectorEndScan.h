// Where a cloning-vector sequence ends at the 5' end of a read: a semi-global alignment of the
// whole vector against every end position of the read's first bases, tolerating ambiguity codes,
// mismatches and single-base insertions and deletions. Pure computation over base codes (A 1, C 2,
// G 4, T 8; only the low four bits count); nothing is kept between calls.
#pragma once

#include <cstdint>
#include <vector>

// Fills one score per read position: the cheapest cost of the whole vector ending exactly there.
// Match cost 0 for equal sets, 2 for sets that share a base, 7 otherwise; 13 more for a base left
// out on either side. The three rows hold vector-length costs (current, previous, before that).
void ScoreVectorAlignment(const std::uint8_t* read, std::int32_t readLength, std::int16_t* scores,
                          const std::uint8_t* vector, std::int32_t vectorLength, std::int16_t* rows[3]);

// The 0-based read position opposite the vector's last base, or -1 when no end position passes
// the threshold floor(vectorLength * (100 - percent) * 7 / 100) (percent clamped to 0..100). End
// positions below firstEnd - 1 are not considered; one at or below exactOnlyLimit passes only with
// cost 0. The position nearest the 3' end wins a tie. Vectors of at most 255 codes.
std::int32_t LocateVectorEndInCodes(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& vector,
                                    std::int32_t firstEnd, std::int32_t exactOnlyLimit, std::int32_t percent);
