/*
 * Builds one record for each id from 1001 to 1009 and hands out const references to them. MakeSet
 * starts from a zeroed record, copies in a default table shared by the ids, then sets what depends
 * on the id, such as the label and the gap letter. The first call to BuiltInAmbiguitySets builds
 * the whole array in a function-local static; later calls only index into it, so callers share the
 * same records.
 */
#include "Main/FileFormats/BuiltInAmbiguitySets.h"

#include <cstring>

namespace {

// Letter, default colour (a stored 0 reads as 8) and typing keys of the default set, by code.
struct DefaultEntry {
    std::uint8_t code, letter, colour, firstChar, secondChar;
};
// Codes not listed, such as 19 or 37, keep all eight bytes zero and so stay disabled in both
// modes.
constexpr DefaultEntry kDefaults[] = {
    {1, 'A', 3, 'A', '4'},  {2, 'C', 4, 'C', '5'},  {3, 'M', 5, 'M', 0},   {4, 'G', 0, 'G', '6'},
    {5, 'R', 5, 'R', 0},    {6, 'S', 5, 'S', 0},    {7, 'V', 5, 'V', 0},   {8, 'T', 2, 'T', '+'},
    {9, 'W', 5, 'W', 0},    {10, 'Y', 5, 'Y', 0},   {11, 'H', 5, 'H', 0},  {12, 'K', 5, 'K', 0},
    {13, 'D', 5, 'D', 0},   {14, 'B', 5, 'B', 0},   {15, 'N', 5, 'N', '?'}, {16, ':', 5, ';', ':'},
    {17, '5', 0, '5', 0},   {18, '3', 0, '3', 0},   {20, '6', 0, '6', 0},  {24, '4', 0, '4', 0},
    {33, '9', 0, '9', 0},   {34, '7', 0, '7', 0},   {36, '0', 0, '0', 0},  {40, '8', 0, '8', 0},
};

constexpr const char* kLabels[] = {
    "IUPAC-IUB Ambiguity Set", "CAF Ambiguity Set", "SCF Default Ambiguity Set", "Staden Ambiguity Set",
    "ABI Ambiguity Set", "GCG Ambituity Set", "Phrap Ambiguity Set", "Extended Ambiguity Set", "",
};

// The id must lie in 1001 to 1009, since it indexes kLabels unchecked.
BuiltInAmbiguitySet MakeSet(std::int32_t setId)
{
    BuiltInAmbiguitySet set{};
    // Copies at most 255 characters; the zeroed record supplies the terminator.
    std::strncpy(set.label, kLabels[setId - kFirstBuiltInAmbiguitySet], sizeof set.label - 1);
    // Sets of formats that carry Probably and Maybe calls allow the extended codes.
    set.iupacOnly = (setId == 1004 || setId == 1008 || setId == 1009) ? 0 : 1;
    for (const DefaultEntry& entry : kDefaults) {
        auto& bytes = set.entries[entry.code];
        bytes[AmbiguityEntry::kColour] = entry.colour;
        bytes[AmbiguityEntry::kLetter] = entry.letter;
        bytes[AmbiguityEntry::kFirstChar] = entry.firstChar;
        bytes[AmbiguityEntry::kSecondChar] = entry.secondChar;
        bytes[AmbiguityEntry::kEnabledExtended] = 1;
        bytes[AmbiguityEntry::kEnabledIupacOnly] = entry.code <= 16 ? 1 : 0;
    }
    // Formats that write gaps as hyphens.
    if (setId == 1009 || setId == 1002 || setId == 1007)
        set.entries[16][AmbiguityEntry::kLetter] = '-';
    if (setId == 1004)
        set.entries[16][AmbiguityEntry::kLetter] = '*';
    // Code 0 has no row in kDefaults, so its other bytes stay zero.
    set.entries[0][AmbiguityEntry::kLetter] = 0xCA;
    return set;
}

} // namespace

const BuiltInAmbiguitySet& BuiltInAmbiguitySets(std::int32_t setId)
{
    // Initialisation of a local static runs once, even when threads make the first call together.
    static const auto sets = [] {
        std::array<BuiltInAmbiguitySet, kLastBuiltInAmbiguitySet - kFirstBuiltInAmbiguitySet + 1> all{};
        for (std::int32_t id = kFirstBuiltInAmbiguitySet; id <= kLastBuiltInAmbiguitySet; ++id)
            all[std::size_t(id - kFirstBuiltInAmbiguitySet)] = MakeSet(id);
        return all;
    }();
    if (setId < kFirstBuiltInAmbiguitySet || setId > kLastBuiltInAmbiguitySet)
        setId = kFirstBuiltInAmbiguitySet;
    return sets[std::size_t(setId - kFirstBuiltInAmbiguitySet)];
}
