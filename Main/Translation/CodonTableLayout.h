// The layout of the genetic code dialog's codon table and its one edit: 19 rows by 5 columns,
// rows 4, 9 and 14 separators; a row's block (its first base) is (row + 1) / 5 and its third base
// ((row + 1) mod 5) - 1; columns 0-3 are the second base and column 4 the third base's label.
// Bases are numbered U (T) 0, C 1, A 2, G 3, as codon indices are.
#pragma once

#include <cstdint>
#include <vector>

struct CodonTableCell {
    bool separator = false;
    bool label = false;        // column 4: the third base's letter
    char labelLetter = 0;      // "UCAG"
    std::int32_t codonIndex = -1; // 0-63 for a codon cell, -1 otherwise
};

constexpr std::int32_t kCodonTableRows = 19;
constexpr std::int32_t kCodonTableColumns = 5;

// Nothing (codon index -1) outside the table.
CodonTableCell CodonTableCellAt(std::int32_t row, std::int32_t column);
// Only codon cells can be selected.
bool IsSelectableCodonCell(std::int32_t row, std::int32_t column);
// Gives the selected codons the amino acid (0-20) in the genetic code in force; the codon indices
// whose entry changed (none when the amino acid was already there everywhere, so nothing is
// announced).
std::vector<std::int32_t> AssignAminoAcidToCodons(const std::vector<std::int32_t>& codonIndices,
                                                  std::uint8_t aminoAcid);
