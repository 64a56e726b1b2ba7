// The IUPAC letters of the 4-bit base codes: the display alphabet, the reading of typed or
// imported characters into codes, and the DNA and RNA letter tables that sequence writers use.
#pragma once

#include <array>
#include <cstdint>

namespace IUPAC {

// The display letter of code k is the character at k. Exactly 16 characters, no terminator.
inline constexpr char displayAlphabet[16] = {
    '-', 'A', 'C', 'M', 'G', 'R', 'S', 'V', 'T', 'W', 'Y', 'H', 'K', 'D', 'B', 'N'};

// A letter for each of the 16 codes.
using CharFromFnc = std::array<char, 16>;

CharFromFnc dnaUpperCharFromFnc();
CharFromFnc dnaLowerCharFromFnc();
// T is written U; the other letters are those of DNA.
CharFromFnc rnaUpperCharFromFnc();
CharFromFnc rnaLowerCharFromFnc();

// Character to code, case-insensitively. The colon reads as the gap, like the hyphen; every
// character outside the alphabet (U, digits, blanks, X ...) reads as N.
struct IndexFromFnc {
    std::uint8_t operator()(char character) const noexcept;
};

// Whether a character, upper-cased, is one of the 16 display letters or the colon. U is not known.
class IsKnown {
public:
    IsKnown();
    bool operator()(char character) const noexcept;

private:
    std::array<char, 17> m_known;
};

} // namespace IUPAC
