// The vector end scan over a fragment's kept bases, for the vector screen: see
// Main/FileFormats/Exchange/VectorEndScan.h for the scoring.
#pragma once

#include <cstdint>

class CPersistentAlignmentData;

// Screens the first windowLength kept bases (cut to the kept length, then widened by 5 when more
// than 5 bases remain beyond). outPosition receives the kept position opposite the vector's last
// base, or -1 when the vector was not found. False (and -1) when memory ran out.
bool LocateVectorEnd(CPersistentAlignmentData& fragment, std::int32_t windowLength, const std::uint8_t* vector,
                     std::int32_t vectorLength, std::int32_t firstEnd, std::int32_t exactOnlyLimit,
                     std::int32_t similarityPercent, std::int32_t& outPosition);
