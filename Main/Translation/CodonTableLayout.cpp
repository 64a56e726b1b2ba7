// The codon table of the genetic code dialog.
#include "Main/Translation/CodonTableLayout.h"

#include "Main/Translation/GeneticCode.h"

CodonTableCell CodonTableCellAt(std::int32_t row, std::int32_t column)
{
    CodonTableCell cell;
    if (row < 0 || row >= kCodonTableRows || column < 0 || column >= kCodonTableColumns)
        return cell;
    // Must come before the arithmetic below: in these rows (row + 1) % 5 is 0, which would make
    // third -1 and index the label string out of range.
    if (row == 4 || row == 9 || row == 14) {
        cell.separator = true;
        return cell;
    }
    const std::int32_t block = (row + 1) / 5;
    const std::int32_t third = (row + 1) % 5 - 1;
    if (column == 4) {
        cell.label = true;
        cell.labelLetter = "UCAG"[third];
        return cell;
    }
    // Row 6, column 2 has block 1 and third 1, giving 16 + 8 + 1 = 25, the codon CAC.
    cell.codonIndex = block * 16 + column * 4 + third;
    return cell;
}

bool IsSelectableCodonCell(std::int32_t row, std::int32_t column)
{
    return CodonTableCellAt(row, column).codonIndex >= 0;
}

std::vector<std::int32_t> AssignAminoAcidToCodons(const std::vector<std::int32_t>& codonIndices,
                                                  std::uint8_t aminoAcid)
{
    std::vector<std::int32_t> changed;
    GeneticCodeTable& code = TheGeneticCode();
    for (std::int32_t index : codonIndices) {
        // An index listed twice is reported once, because the second time its entry already holds
        // the amino acid.
        if (index < 0 || index >= 64 || code[std::size_t(index)] == aminoAcid)
            continue;
        code[std::size_t(index)] = aminoAcid;
        changed.push_back(index);
    }
    return changed;
}
