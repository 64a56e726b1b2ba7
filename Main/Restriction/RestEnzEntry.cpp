// The enzyme entry, site packing and the built-in enzyme table.
#include "Main/Restriction/RestEnzEntry.h"

#include <cctype>
#include <cstring>

// The codes combine with OR, so an ambiguity letter is the sum of its bases: R (A or G) is 1 + 4 =
// 5, and B (C, G or T) is 2 + 4 + 8 = 14.
std::uint8_t RecognitionCodeForLetter(char letter)
{
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A': return 1;
    case 'C': return 2;
    case 'M': return 3;
    case 'G': return 4;
    case 'R': return 5;
    case 'S': return 6;
    case 'V': return 7;
    case 'T': return 8;
    case 'W': return 9;
    case 'Y': return 10;
    case 'H': return 11;
    case 'K': return 12;
    case 'D': return 13;
    case 'B': return 14;
    case '-':
    case ':': return 0;
    default: return 15;
    }
}

void PackRecognitionSite(const char* letters, int count, std::uint8_t site[8])
{
    // The nibbles are ORed in below, so the bytes must start at zero. This also makes the early
    // return leave an empty site.
    std::memset(site, 0, 8);
    if (count < 0 || count > kMaxRecognitionSiteLength)
        return;
    // "GAATTC" has count 6 and G is 4, so byte 0 is 0x64; AA, TT and C then give 0x11, 0x88 and
    // 0x20.
    site[0] = static_cast<std::uint8_t>(count << 4);
    for (int i = 1; i <= count; ++i) {
        const std::uint8_t code = RecognitionCodeForLetter(letters[i - 1]);
        if (i == 1)
            site[0] |= code;
        else if (i % 2 == 0)
            site[i / 2] |= static_cast<std::uint8_t>(code << 4);
        else
            site[i / 2] |= code;
    }
}

int RecognitionSiteLength(const std::uint8_t site[8])
{
    return site[0] >> 4;
}

void UnpackRecognitionSite(const std::uint8_t site[8], std::uint8_t codes[16])
{
    std::memset(codes, 0, 16);
    const int count = RecognitionSiteLength(site);
    for (int i = 1; i <= count; ++i) {
        if (i == 1)
            codes[0] = site[0] & 0x0F;
        else if (i % 2 == 0)
            codes[i - 1] = site[i / 2] >> 4;
        else
            codes[i - 1] = site[i / 2] & 0x0F;
    }
}

std::string RecognitionSiteText(const std::uint8_t site[8])
{
    // The index is the base code itself, so the order of these letters must match
    // RecognitionCodeForLetter: 5 gives 'r', 15 gives 'n'.
    static constexpr char kLetters[] = "-acmgrsvtwyhkdbn";
    std::uint8_t codes[16];
    UnpackRecognitionSite(site, codes);
    std::string text;
    for (int i = 0; i < RecognitionSiteLength(site); ++i)
        text += kLetters[codes[i] & 0x0F];
    return text;
}

RestEnzEntry MakeEnzymeEntry(const char* name, const char* site, int level1, int level2, int level3, int level4,
                             int topCut, int bottomCut, bool selected)
{
    RestEnzEntry entry;
    // Clearing the whole record first also supplies the NUL that strncpy leaves out when the name
    // has 11 characters or more.
    std::memset(&entry, 0, sizeof entry);
    std::strncpy(entry.name, name, sizeof entry.name - 1);
    PackRecognitionSite(site, static_cast<int>(std::strlen(site)), entry.site);
    // Levels 1, 2, 3, 1 give 1 + 8 + 48 + 64 = 121.
    entry.levels = static_cast<std::uint8_t>((level1 & 3) + ((level2 & 3) << 2) + ((level3 & 3) << 4) +
                                             (static_cast<unsigned>(level4) << 6));
    entry.topCut = static_cast<std::int16_t>(topCut);
    entry.bottomCut = static_cast<std::int16_t>(bottomCut);
    entry.selected = selected ? 1 : 0;
    return entry;
}

const std::array<BuiltInEnzymeRow, kBuiltInEnzymeCount>& BuiltInEnzymeRows()
{
    // The count is fixed by the array type: too many included rows fail to compile, while too few
    // leave zeroed rows with null names at the end.
    static const std::array<BuiltInEnzymeRow, kBuiltInEnzymeCount> rows = {{
#include "Main/Restriction/BuiltInEnzymes.inc"
    }};
    return rows;
}
