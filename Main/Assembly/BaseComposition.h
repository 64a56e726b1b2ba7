// Shuffled copies of items (the same bases in random order, for comparing a real alignment with
// chance), and counts of single bases, dinucleotides and trinucleotides over a sequence.
//
// The shuffle's generator is one per process, seeded once from the clock unless a caller sets the
// seed first, so that tests and benchmarks can repeat a shuffle.
#pragma once

#include "Main/Assembly/AssemblyEngine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

void SetShuffleSeed(std::uint32_t seed);

// The first 254 - 12 characters of the name and " - Shuffle 1".
std::string ShuffledName(const std::string& name, std::size_t maximum = 254);
// The item's bases without gaps and flags, in random order.
std::vector<std::uint8_t> ShuffledBasesOf(CPersistentAlignment& source);
// A new fragment in the source's database, named, noted and placed after the source.
HXCounted<CPersistentAlignment> MakeShuffledCopy(CPersistentAlignment& source);
ItemList MakeShuffledCopies(const ItemList& sources);

struct NamedFrequency {
    std::string text;
    std::int32_t count = 0;
    double percentage = 0;
};

// A, C, G, T, other; then AA, AC, ... TT; then AAA ... TTT (first base slowest).
struct BaseComposition {
    std::array<std::int32_t, 85> counts{};

    void CountBase(std::uint8_t code);
    void CountPair(std::uint8_t first, std::uint8_t second);
    void CountTriple(std::uint8_t first, std::uint8_t second, std::uint8_t third);
    // Letters C, G and T map to their index, every other character to A.
    static NamedFrequency PairFrequency(const BaseComposition& counts, const std::string& text);
    static NamedFrequency TripleFrequency(const BaseComposition& counts, const std::string& text);
};
