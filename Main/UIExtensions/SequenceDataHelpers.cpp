/*
 * Splits a sequence's header line into a name and notes, and returns the bases of a sequence in
 * random order. Both functions work on their arguments and return new values; the one state kept
 * between calls is the shuffle's random generator.
 */
#include "Main/UIExtensions/SequenceDataHelpers.h"

#include "Main/UIExtensions/TextUtilities.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <cctype>
#include <ctime>
#include <mutex>

SequenceNameAndNotes NameAndNotesFromHeader(const std::string& fileName, std::int32_t formatCode,
                                            const std::string& header, std::int32_t sequenceNumber,
                                            bool useFileName)
{
    SequenceNameAndNotes result;
    std::string candidate = header;
    if (formatCode == kFastaFormatCode) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            const auto isSpace = [&](std::size_t k) {
                return k < header.size() && std::isspace(static_cast<unsigned char>(header[k]));
            };
            // The first hit ends the loop: "seq1, clone A" stops at the comma (index 4) and gives
            // "seq1" and "clone A", while "a,b c" passes its comma and is cut at the space.
            if (isSpace(i)) {
                candidate = header.substr(0, i);
                result.notes = header.substr(i + 1);
                result.hasNotes = true;
                break;
            }
            if (header[i] == ',' && isSpace(i + 1)) {
                candidate = header.substr(0, i);
                result.notes = header.substr(i + 2);
                result.hasNotes = true;
                break;
            }
        }
    }
    Str255 name;
    CopyCToPString(candidate.c_str(), name);
    CollapseRepeatedWhitespace(name);
    TrimTrailingWhitespace(name);
    result.name = useFileName && sequenceNumber == 1 ? fileName : PStringToString(name);
    return result;
}

std::vector<std::uint8_t> ShuffledBaseCodes(const std::uint8_t* begin, const std::uint8_t* end)
{
    std::vector<std::uint8_t> codes;
    // A null begin gives an empty result, whatever end is.
    for (const std::uint8_t* p = begin; p && p != end; ++p)
        if (*p & 0x0F)
            codes.push_back(*p & 0x0F);
    static std::once_flag seeded;
    static boost::random::mt19937 generator;
    std::call_once(seeded, [] { generator.seed(static_cast<std::uint32_t>(std::time(nullptr))); });
    // Position k swaps with one of 0..k. The range has to include k itself, or no code could stay
    // in place; fewer than two codes skip the loop.
    for (std::size_t k = 1; k < codes.size(); ++k) {
        boost::random::uniform_int_distribution<std::size_t> pick(0, k);
        std::swap(codes[k], codes[pick(generator)]);
    }
    return codes;
}
