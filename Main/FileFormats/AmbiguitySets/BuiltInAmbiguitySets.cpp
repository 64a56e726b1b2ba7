#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"

#include <cstring>

namespace {

// One built-in set in the shape users see it: the letters written for codes 1 to 15 (a blank is
// a code the set has no letter for), the gap's letters, and the keypad letters of A C G T N and
// the gap (a blank is no keypad letter). The sets of trace formats know only A C G T and N, so
// they write every other ambiguity as N; exports that write ambiguities as N decode through one
// of them.
struct SetRow {
    const char* label;
    std::uint8_t flag;
    const char* letters;
    char gapWritten, gapRead;
    const char* keypad;
    bool standardClasses;
};

constexpr const char* kIupacLetters = "ACMGRSVTWYHKDBN";
constexpr const char* kPlainLetters = "ACNGNNNTNNNNNNN";

// Ids 1001 to 1009 in order; 1000 is the same record as 1009.
constexpr SetRow kRows[] = {
    {"IUPAC-IUB Ambiguity Set", 1, kIupacLetters, ':', ';', "456+?:", true},
    {"CAF Ambiguity Set", 1, kIupacLetters, '-', ';', "456+?:", true},
    {"SCF Default Ambiguity Set", 1, kPlainLetters, '-', ';', "456-?:", false},
    {"Staden Ambiguity Set", 0, "AC5GR8 T7Y 6  X", '-', '-', "    ?:", false},
    {"ABI Ambiguity Set", 1, kPlainLetters, 0, 0, "456+? ", false},
    {"GCG Ambituity Set", 1, kIupacLetters, '.', ':', "456-?.", true},
    {"Phrap Ambiguity Set", 1, kPlainLetters, '*', ';', "456-?:", false},
    {"Tessellan Ambiguity Set", 1, kIupacLetters, '-', '-', "456+?:", true},
    {"", 0, kIupacLetters, '-', ';', "456+?:", true},
};

// Codes whose keypad letter the row gives, in the order of its keypad text.
constexpr std::uint8_t kKeypadCodes[] = {1, 2, 4, 8, 15, 16};

// The marked codes (Probably and Maybe calls) and the digits every set but the Staden one
// writes and reads for them; the Staden set knows only the first four, as 1 to 4.
constexpr std::uint8_t kMarkedCodes[] = {17, 18, 20, 24, 33, 34, 36, 40};
constexpr char kMarkedDigits[] = "53649708";
constexpr char kStadenMarkedDigits[] = "1234";
constexpr std::int32_t kStadenSet = 1004;

// The colour class of a code in the sets with standard classes: A, C, G and T each have their
// own, every ambiguity and the gap share one, the marked codes have none.
std::uint8_t StandardClass(int code)
{
    switch (code) {
    case 1: return 3;
    case 2: return 4;
    case 4: return 0;
    case 8: return 2;
    default: return (code >= 3 && code <= 16) ? 5 : 0;
    }
}

BuiltInAmbiguitySet MakeSet(std::int32_t setId)
{
    using namespace AmbiguityEntry;
    const SetRow& row = kRows[setId - kFirstBuiltInAmbiguitySet];
    BuiltInAmbiguitySet set{};
    std::strncpy(set.label, row.label, sizeof set.label - 1);
    set.iupacOnly = row.flag;
    for (int code = 1; code <= 15; ++code) {
        auto& entry = set.entries[std::size_t(code)];
        const char letter = row.letters[code - 1];
        entry[kLetter] = letter == ' ' ? 0 : std::uint8_t(letter);
        // Staden files hold blanks where a call has no letter of its own; reading one must not fail.
        entry[kFirstChar] = letter == ' ' ? (setId == kStadenSet ? ' ' : 0) : std::uint8_t(letter);
    }
    set.entries[16][kLetter] = std::uint8_t(row.gapWritten);
    set.entries[16][kFirstChar] = std::uint8_t(row.gapRead);
    for (std::size_t i = 0; i < sizeof kKeypadCodes; ++i)
        if (row.keypad[i] != ' ')
            set.entries[kKeypadCodes[i]][kSecondChar] = std::uint8_t(row.keypad[i]);
    for (std::size_t i = 0; i < sizeof kMarkedCodes; ++i) {
        const char digit = setId != kStadenSet ? kMarkedDigits[i] : i < 4 ? kStadenMarkedDigits[i] : 0;
        set.entries[kMarkedCodes[i]][kLetter] = std::uint8_t(digit);
        set.entries[kMarkedCodes[i]][kFirstChar] = std::uint8_t(digit);
    }
    for (int code = 0; code < int(set.entries.size()); ++code) {
        auto& entry = set.entries[std::size_t(code)];
        if (row.standardClasses)
            entry[kColour] = StandardClass(code);
        entry[kEnabledIupacOnly] = (code >= 1 && code <= 16) ? 1 : 0;
        entry[kEnabledExtended] = (code >= 1 && code <= 18) || code == 20 || code == 24 || code == 33 || code == 34
                                          || code == 36 || code == 40
                                      ? 1
                                      : 0;
    }
    // Code 0 (no call) is written as a non-breaking space and never read back.
    set.entries[0][kLetter] = 0xCA;
    return set;
}

} // namespace

const BuiltInAmbiguitySet& BuiltInAmbiguitySets(std::int32_t setId)
{
    static const auto sets = [] {
        std::array<BuiltInAmbiguitySet, kLastBuiltInAmbiguitySet - kFirstBuiltInAmbiguitySet + 1> all{};
        for (std::int32_t id = kFirstBuiltInAmbiguitySet; id <= kLastBuiltInAmbiguitySet; ++id)
            all[std::size_t(id - kFirstBuiltInAmbiguitySet)] = MakeSet(id);
        return all;
    }();
    if (setId == kUnnamedAmbiguitySet)
        setId = kLastBuiltInAmbiguitySet;
    if (setId < kFirstBuiltInAmbiguitySet || setId > kLastBuiltInAmbiguitySet)
        setId = kFirstBuiltInAmbiguitySet;
    return sets[std::size_t(setId - kFirstBuiltInAmbiguitySet)];
}
