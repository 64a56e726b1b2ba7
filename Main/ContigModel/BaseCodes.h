// Base codes: one unsigned byte per base. Bits 0-3 are the nucleotides the base may be (A 1, C 2,
// G 4, T 8; 15 is N); 16 alone is an inserted space (a gap); 16 or 32 with one nucleotide bit
// grade a base as Probably or Maybe; 0 is no base. Bits 6 and 7 are per-base marks: 0x80 alone an
// edited base, both a flagged consensus column.
#pragma once

#include <cstdint>

namespace BaseCode {
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kA = 1;
constexpr std::uint8_t kC = 2;
constexpr std::uint8_t kG = 4;
constexpr std::uint8_t kT = 8;
constexpr std::uint8_t kN = 15;
constexpr std::uint8_t kGap = 16;
constexpr std::uint8_t kMarkBits = 0xC0;
constexpr std::uint8_t kEditedMark = 0x80;
constexpr std::uint8_t kFlaggedColumn = 0xC0;
// Set while a consensus pass runs on bases of a run of ten or more gaps.
constexpr std::uint8_t kLargeGapMark = 0x20;
constexpr std::int32_t kCodeCount = 41;

// A gap in the sense of the alignment operations: no nucleotide bits.
constexpr bool IsGapCode(std::uint8_t code)
{
    return (code & 0x0F) == 0;
}
} // namespace BaseCode
