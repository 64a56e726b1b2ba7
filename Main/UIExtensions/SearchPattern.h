// The installed search pattern of the base searches: a byte string of base codes and a mask byte
// applied to every compared byte. Three rules, byte by byte:
//   exact       pattern and base agree in every masked bit;
//   overlapping pattern, base and mask share at least one bit (an ambiguity code on either side
//               matches every base it shares a nucleotide with);
//   covering    the masked base has at least one bit and all of them are in the pattern byte (an
//               ambiguity code in the pattern matches the bases it includes).
// The pattern is process-wide, as the searches of the editors install it once and scan with it.
#pragma once

#include <cstdint>

void SetSearchPattern(const std::uint8_t* pattern, std::int32_t length, std::uint8_t mask);
// The first offset of a match in the buffer under each rule, or -1.
std::int32_t FindSearchPattern(const std::uint8_t* buffer, std::int32_t length);
std::int32_t FindOverlappingPattern(const std::uint8_t* buffer, std::int32_t length);
std::int32_t FindCoveringPattern(const std::uint8_t* buffer, std::int32_t length);
// The covering rule under the name the base searches use for it: the data's ambiguity set lies
// within the pattern's.
std::int32_t FindContainedPattern(const std::uint8_t* buffer, std::int32_t length);
// The overlapping rule tried from the last start at which the whole pattern fits down to 0: the
// rightmost match, or -1 (also for a pattern longer than the data).
std::int32_t FindOverlappingPatternBackward(const std::uint8_t* buffer, std::int32_t length);
// Every contained match from left to right: at most *count starts are taken (recorded in starts
// when it is given) and *count becomes the number found. A maximum of 0 or less finds nothing.
void FindAllContainedPatterns(const std::uint8_t* buffer, std::int32_t length, std::int32_t* starts,
                              std::int32_t* count);
