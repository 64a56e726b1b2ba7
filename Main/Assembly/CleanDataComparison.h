// "Clean Data" comparison, for sequences with few errors: S2's first bases are anchored somewhere
// in S1 (and S1's in S2), and from each anchor both sequences are walked forward, each
// disagreement resolved greedily as a run of mismatches or a short gap, giving up when one lasts
// longer than the maximum loop size. Score of a walk: 2 L - 4 (gaps + mismatches).
//
// Codes are compatible when their low four bits share a base; a gap is compatible with nothing,
// and ambiguity codes match every base of their set.
#pragma once

#include "Main/Assembly/OverlapScoring.h"

#include <cstdint>

struct SeedWalk {
    std::int32_t score = 0;
    std::int32_t length = 0;
    std::int32_t mismatches = 0;
    std::int32_t s1Gaps = 0; // S2 advanced while S1 stood still
    std::int32_t s2Gaps = 0; // S1 advanced while S2 stood still
};

// The first start s >= start at which the probe's pieces of four line up with S; -1 when none.
std::int32_t FindSeedCandidate(std::int32_t start, const std::uint8_t* s, std::int32_t length, const std::uint8_t* probe);
// The first position in [from, to] where S's next four bases are compatible with pattern's; -1.
std::int32_t FindFourBasePattern(const std::uint8_t* s, std::int32_t length, std::int32_t from, std::int32_t to,
                                 const std::uint8_t* pattern);
// S2[0] against S1[seed]; false when a disagreement outlasts the loop size.
bool ExtendFromSeed(const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                    std::int32_t maxLoop, std::int32_t seed, SeedWalk& walk);
// One orientation; offset1 is always 0, offset2 negative when S1 starts inside S2. Raises
// CException 10010 on a user cancel.
bool CompareCleanData(const std::uint8_t* s1, std::int32_t length1, const std::uint8_t* s2, std::int32_t length2,
                      std::int32_t& bestScore, PairOverlap& result);
