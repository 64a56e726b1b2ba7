// The built-in ambiguity sets, by set id 1000-1009: what a new set is filled from. Each holds a
// label, the iupacOnly byte and 41 entries of eight bytes (colour index, enabled when iupacOnly,
// enabled when extended, letter, first and second typing character, first and second function-key
// code). Filled from constants on first use and never changed afterwards.
#pragma once

#include <array>
#include <cstdint>

struct BuiltInAmbiguitySet {
    char label[256];
    std::uint8_t iupacOnly;
    std::array<std::array<std::uint8_t, 8>, 41> entries;
};

namespace AmbiguityEntry {
constexpr int kColour = 0;
constexpr int kEnabledIupacOnly = 1;
constexpr int kEnabledExtended = 2;
constexpr int kLetter = 3;
constexpr int kFirstChar = 4;
constexpr int kSecondChar = 5;
constexpr int kFirstKey = 6;
constexpr int kSecondKey = 7;
} // namespace AmbiguityEntry

constexpr std::int32_t kFirstBuiltInAmbiguitySet = 1001;
constexpr std::int32_t kLastBuiltInAmbiguitySet = 1009;
// Names the same unnamed set as 1009 (hyphen gaps, extended codes allowed).
constexpr std::int32_t kUnnamedAmbiguitySet = 1000;

// The set with that id; an id outside 1000-1009 gives the default set 1001.
const BuiltInAmbiguitySet& BuiltInAmbiguitySets(std::int32_t setId);
