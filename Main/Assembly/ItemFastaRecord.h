// One FASTA record of an item's kept bases, as the ClustalW and MUSCLE input files take them:
// ">", the name, the line ending, one letter per base and the line ending again, with no line
// wrapping. The bases are shared with the item's view, not copied, and read only when written.
//
// Letters come from a 32-entry table indexed by a base code's low five bits (flag bits do not
// count), so an edited base writes as the base itself and a gap as the gap letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CAmbiguityMgr;
class CPersistentAlignment;

class ItemFastaRecord {
public:
    using LetterTable = std::array<char, 32>;

    // Bases [start, end) of the shared buffer; an end past the buffer is cut to it.
    ItemFastaRecord(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bases, std::size_t start,
                    std::size_t end, std::string lineEnding, const LetterTable& letters);
    // The item's kept bases under its name.
    static ItemFastaRecord ForItem(CPersistentAlignment& item, const std::string& lineEnding, const LetterTable& letters);

    // The upper-case letters of the base-code set, its gap letter ':' replaced by `gapLetter`.
    static LetterTable MakeLetterTable(const CAmbiguityMgr& codes, char gapLetter = '-');

    void Write(std::ostream& stream) const;

private:
    std::string fName;
    std::shared_ptr<const std::vector<std::uint8_t>> fBases;
    std::size_t fStart;
    std::size_t fEnd;
    std::string fLineEnding;
    LetterTable fLetters;
};

std::ostream& operator<<(std::ostream& stream, const ItemFastaRecord& record);
