// The amino acid query of the find amino acids dialog and the search it asks of the editors: which
// characters a query admits (the one-letter codes of the amino acid table as it stands, upper
// case, at most 500 of them), what a paste into the query field keeps, and where a query's amino
// acids stand in the three or six reading frames of a run of base codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::int32_t kMaximumAminoAcidQuery = 500;

// The character's upper-case form when it is the letter of an entry of the amino acid table, else
// 0. Characters above 127 are never letters.
char AminoAcidQueryLetter(char c);

struct AminoAcidPaste {
    // The letters to insert (upper case); empty with a message when there is no room.
    std::string text;
    // The message shown first, or empty.
    std::string message;
};

// What a paste of the clipboard's text keeps, for a field holding `fieldLength` characters once
// its selection is removed: every amino acid letter, upper-cased, cut to the room that is left.
AminoAcidPaste FilterAminoAcidPaste(const std::string& clipboard, std::int32_t fieldLength);

struct AminoAcidMatch {
    int frame = 0;                 // 1 to 3 forward, -1 to -3 on the reverse complement
    std::int32_t aminoAcid = 0;    // the first amino acid's index in the frame's translation, from 0
    std::int32_t firstBase = 0;    // the lowest base index the match covers (gap columns never count)
    std::int32_t lastBase = 0;     // the highest
    bool operator==(const AminoAcidMatch&) const = default;
};

// Every occurrence of the query's letters in the translations of the frames (1 to 3, then -1 to -3
// when sixFrames), overlapping ones included, each frame from its start. Letters compare with the
// amino acid table's letters under the genetic code in force; an empty query finds nothing.
std::vector<AminoAcidMatch> FindAminoAcids(const std::uint8_t* codes, std::size_t count, const std::string& query,
                                           bool sixFrames);
