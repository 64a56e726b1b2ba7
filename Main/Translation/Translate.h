// Translation of a whole run of base codes in one reading frame, for reports, exports and the
// sequence views' six-frame display. Frames 1 to 3 read the bases forwards from their first, second
// or third base; frames -1 to -3 read the reverse complement from its first, second or third base
// (the last base of the run is the first base of frame -1). Gap columns (gap bit set) are stepped
// over, as inside a codon of the codon scan, so frames count bases only; a partial codon at the end
// gives nothing. Codons translate under the current genetic code, ambiguity codes included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The base code pairing with a code: A with T, C with G, ambiguity sets mirrored; the gap bit and
// the flag bits are kept.
std::uint8_t ComplementBaseCode(std::uint8_t code);

// Amino acid numbers (0 to 21) of the frame; any frame outside 1 to 3 and -1 to -3 gives nothing.
std::vector<std::uint8_t> TranslateFrame(const std::uint8_t* codes, std::size_t count, int frame);

// The one-letter codes of amino acid numbers as the amino acid table stands.
std::string AminoAcidLetters(const std::vector<std::uint8_t>& acids);
