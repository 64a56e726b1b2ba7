// The consensus method of the current project: 1 inclusion, 2 plurality, 3 strict, 4 confidence.
// The project sets it from its assembly parameters when it becomes current; a stored 0 reads as 2.
#pragma once

#include <cstdint>

namespace ConsensusMethod {
constexpr std::int16_t kInclusion = 1;  // 'CMin'
constexpr std::int16_t kPlurality = 2;  // 'CMpl'
constexpr std::int16_t kStrict = 3;     // 'CMst'
constexpr std::int16_t kConfidence = 4; // 'CMcf'
} // namespace ConsensusMethod

std::int16_t GetProjectConsensusMethod();
void SetProjectConsensusMethod(std::int16_t storedMethod);
