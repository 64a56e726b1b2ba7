// Amino acid queries: admitted letters, pasted text and the search in reading frames.
#include "Main/Translation/AminoAcidQuery.h"

#include "Main/Translation/AminoAcids.h"
#include "Main/Translation/Translate.h"

#include <cstdlib>

// Turns typed or pasted characters into query letters and finds them in translated reading frames.
// Both halves read the shared amino acid table at the time of the call, so a changed letter takes
// effect at once. FindAminoAcids compares case as it stands, so its query should already hold the
// upper-case letters that AminoAcidQueryLetter returns.
char AminoAcidQueryLetter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte > 127 || byte == 0)
        return 0;
    const char upper = byte >= 'a' && byte <= 'z' ? char(byte - 'a' + 'A') : c;
    for (const NamedAminoAcid& acid : TheAminoAcidTable())
        if (acid.GetLetter() == upper)
            return upper;
    return 0;
}

AminoAcidPaste FilterAminoAcidPaste(const std::string& clipboard, std::int32_t fieldLength)
{
    AminoAcidPaste paste;
    for (char c : clipboard)
        if (const char letter = AminoAcidQueryLetter(c))
            paste.text += letter;
    // Room is counted after filtering, so blanks and digits that are no table letters use none.
    // With 498 characters in the field and 5 letters pasted, room is 2 and two letters are kept.
    const std::int32_t room = kMaximumAminoAcidQuery - fieldLength;
    if (std::int64_t(paste.text.size()) <= room)
        return paste;
    const std::string head = "The number of amino acids you are attempting to paste exceeds the maximum number of " +
                             std::to_string(kMaximumAminoAcidQuery) + " allowed by a search. ";
    if (room <= 0) {
        paste.text.clear();
        paste.message = head + "There is no room to complete your paste operation.";
    } else {
        paste.text.resize(std::size_t(room));
        paste.message = head + "Your paste contents are being truncated to " + std::to_string(room) + ".";
    }
    return paste;
}

std::vector<AminoAcidMatch> FindAminoAcids(const std::uint8_t* codes, std::size_t count, const std::string& query,
                                           bool sixFrames)
{
    std::vector<AminoAcidMatch> matches;
    if (!codes || query.empty())
        return matches;
    // The base indices that frames count (gap columns are stepped over).
    std::vector<std::int32_t> bases;
    // Maps a base's position without gaps to its index in codes: A, gap, C, G gives 0, 2, 3, so a
    // match may span a gap.
    for (std::size_t i = 0; i < count; ++i)
        if (!(codes[i] & 16))
            bases.push_back(std::int32_t(i));
    const std::int64_t n = std::int64_t(bases.size());
    const AminoAcidTable& table = TheAminoAcidTable();
    for (const int frame : {1, 2, 3, -1, -2, -3}) {
        // Stopping here is enough because the reverse frames come last in the list.
        if (frame < 0 && !sixFrames)
            break;
        const std::vector<std::uint8_t> acids = TranslateFrame(codes, count, frame);
        std::string letters;
        letters.reserve(acids.size());
        for (std::uint8_t acid : acids)
            letters += AminoAcidAt(table, acid).GetLetter();
        const std::int64_t offset = std::abs(frame) - 1;
        // Searching on from at + 1 rather than past the match finds overlaps: "AA" in "AAA"
        // matches at 0 and 1.
        for (std::size_t at = letters.find(query); at != std::string::npos; at = letters.find(query, at + 1)) {
            // The strand positions of the match's first and last base, then the base indices.
            const std::int64_t first = offset + 3 * std::int64_t(at);
            // In frame 2, a two-letter match at 1 starts at 1 + 3 = 4 and ends at 4 + 6 - 1 = 9.
            const std::int64_t last = first + 3 * std::int64_t(query.size()) - 1;
            AminoAcidMatch match{frame, std::int32_t(at), 0, 0};
            if (frame > 0) {
                match.firstBase = bases[std::size_t(first)];
                match.lastBase = bases[std::size_t(last)];
            } else {
                // Reverse positions count from the far end, so the match's last base has the
                // lowest index. With 12 bases, positions 0 to 2 of frame -1 are bases 9 to 11.
                match.firstBase = bases[std::size_t(n - 1 - last)];
                match.lastBase = bases[std::size_t(n - 1 - first)];
            }
            matches.push_back(match);
        }
    }
    return matches;
}
