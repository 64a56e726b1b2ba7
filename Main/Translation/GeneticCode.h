// The genetic code in force and the translation of three base codes into an amino acid number.
//
// Base codes are the model's: bit 1 A, 2 C, 4 G, 8 T, 16 gap, higher bits flags. A codon of three
// single bases has the index first * 16 + second * 4 + third with T = 0, C = 1, A = 2, G = 3. An
// ambiguous codon translates to an amino acid only when every codon it stands for gives that same
// one; otherwise, and for gaps, it is unknown (21).
//
// The 17 built-in codes carry the amino acids of the published translation tables 1-6, 9-16 and
// 21-23; their ids 1604 and 1610-1625 are the genetic code menu's commands.
#pragma once

#include "Main/Translation/AminoAcids.h"

#include <array>
#include <cstdint>
#include <vector>

using GeneticCodeTable = std::array<std::uint8_t, 64>;

struct BuiltInGeneticCode {
    std::int16_t id;
    int tableNumber;
    const char* name;
};
const std::vector<BuiltInGeneticCode>& BuiltInGeneticCodes();
// The table of a built-in code; any id outside 1610-1625 gives the standard code.
GeneticCodeTable GeneticCodeFor(std::int16_t id);

GeneticCodeTable& TheGeneticCode();
void SelectGeneticCode(std::int16_t id);

std::uint8_t TranslateCodon(std::uint8_t first, std::uint8_t second, std::uint8_t third);
inline std::uint8_t TranslateCodon(const std::uint8_t* codes) { return TranslateCodon(codes[0], codes[1], codes[2]); }
const NamedAminoAcid& TranslateBaseCodes(const AminoAcidTable& table, std::uint8_t first, std::uint8_t second, std::uint8_t third);
inline bool IsCodonFor(const std::uint8_t* codes, std::uint8_t aminoAcid) { return TranslateCodon(codes) == aminoAcid; }
// Four base-code bytes, most significant first: the union of the first, second and third bases of
// every codon of the amino acid, then 15 (N). A number no codon encodes gives 15.
std::uint32_t GetCodonPattern(std::uint8_t aminoAcid);
