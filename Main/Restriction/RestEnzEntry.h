// The restriction enzyme entry: one fixed 52-byte record per enzyme, the unit of the enzyme
// table, of enzyme files and of the cut-site search, and the packing of a recognition site into
// eight bytes of four-bit base codes.
//
// A packed site is 16 nibbles: the high nibble of byte 0 is the base count n (0 to 15), the low
// nibble of byte 0 is base 1, and bytes 1 to 7 hold bases 2 to 15, two a byte, the earlier base
// in the high nibble; nibbles past the n-th base are zero, and an empty site is eight zero bytes.
// Base codes are the bit sets A 1, C 2, G 4, T 8; "-" and ":" are 0 and every letter that is no
// base or ambiguity code (N, U, digits, blanks) is 15.
//
// Cuts are counted in bases from the site's 5' end on the top strand: G^AATTC is "gaattc" with
// top cut 1 and bottom cut 5. An enzyme that cuts outside its recognition sequence carries the
// gap as a run of "n", so both cuts lie inside the site. Sites longer than 15 bases are not
// supported: they pack to an empty site.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 2)
struct RestEnzEntry {
    char name[12];               // NUL-terminated, at most 11 characters, zero behind the end
    char upperName[12];          // name upper-cased; the manager's search key, set when it sorts
    std::uint8_t site[8];        // packed recognition site
    std::uint8_t levels;         // four two-bit property levels, level 1 in bits 0-1
    std::uint8_t unused1;
    std::int16_t topCut;         // top-strand cut, bases from the site's 5' end
    std::int16_t bottomCut;      // bottom-strand cut in the same coordinate
    std::int16_t nextSelected;   // 0-based index of the next selected entry, -1 for none
    std::int16_t position;       // 1-based position in the table
    std::uint8_t selected;       // non-zero: in the current selection
    std::uint8_t unused2;
    std::uint32_t reserved[2];   // zero; files with anything else here are refused
};
#pragma pack(pop)
static_assert(sizeof(RestEnzEntry) == 52, "the enzyme entry is the 52-byte file record");
static_assert(offsetof(RestEnzEntry, site) == 24 && offsetof(RestEnzEntry, levels) == 32 &&
                  offsetof(RestEnzEntry, topCut) == 34 && offsetof(RestEnzEntry, selected) == 42 &&
                  offsetof(RestEnzEntry, reserved) == 44,
              "field offsets are those of the enzyme file");

inline constexpr int kMaxRecognitionSiteLength = 15;

// The code of one site letter, upper and lower case alike.
std::uint8_t RecognitionCodeForLetter(char letter);

// Packs count letters; a count above 15 (or below 0) gives the empty site, not a cut one.
void PackRecognitionSite(const char* letters, int count, std::uint8_t site[8]);
// Zeroes all 16 bytes of codes, then writes the site's n base codes into the first n.
void UnpackRecognitionSite(const std::uint8_t site[8], std::uint8_t codes[16]);
int RecognitionSiteLength(const std::uint8_t site[8]);
// The site as n lower-case letters of the ambiguity codes (code 0 is "-").
std::string RecognitionSiteText(const std::uint8_t site[8]);

// A zeroed entry with the name (its first 11 characters), the packed site, the levels, the cuts
// and the selected byte. Levels 1 to 3 are masked to two bits; level 4 is shifted in unmasked,
// so its bits above the byte are lost. upperName, nextSelected and position stay zero.
RestEnzEntry MakeEnzymeEntry(const char* name, const char* site, int level1, int level2, int level3, int level4,
                             int topCut, int bottomCut, bool selected);

// One row of the built-in table, in its own order (ascending upper-cased names).
struct BuiltInEnzymeRow {
    const char* name;
    const char* site;
    std::int8_t level1, level2, level3, level4;
    std::int8_t topCut, bottomCut;
    bool selected;
};
inline constexpr std::size_t kBuiltInEnzymeCount = 586;
const std::array<BuiltInEnzymeRow, kBuiltInEnzymeCount>& BuiltInEnzymeRows();
