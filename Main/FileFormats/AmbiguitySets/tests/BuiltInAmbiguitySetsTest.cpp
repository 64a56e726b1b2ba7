// The built-in ambiguity sets against the published table of sets: names, flag, letters written
// and read, keypad letters and colour classes, one row per set.
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using namespace AmbiguityEntry;

namespace {

// Codes 1-16 by their usual names, so a row reads like the table.
const char* const kCodeNames[] = {"", "A", "C", "M", "G", "R", "S", "V", "T", "W", "Y", "H", "K", "D", "B", "N", "gap"};

// One expected set, keyed by code name. A code left out of `written` or `keypad` is expected to
// hold a zero byte, because Lookup turns a missing name into an empty string and Letter does the
// same for a zero byte.
struct SetCase {
    int id;
    std::string name;
    int flag;
    // Letter written for each of codes 1-16 ("" = none); the letter read is the same unless listed in `readDiffers`.
    std::map<std::string, std::string> written;
    // Overrides only. The gap of 1001 is written ':' but read ';', and V in 1004 has no written
    // letter yet reads as a blank.
    std::map<std::string, std::string> readDiffers;
    std::map<std::string, std::string> keypad;
    // When false, the colour byte of all 41 entries must be 0, including those of A, C, G and T.
    bool standardClasses;
};

// The gap is a parameter because the sets sharing these fifteen letters disagree on it.
std::map<std::string, std::string> Iupac(const std::string& gap)
{
    return {{"A", "A"}, {"C", "C"}, {"M", "M"}, {"G", "G"}, {"R", "R"}, {"S", "S"}, {"V", "V"}, {"T", "T"},
            {"W", "W"}, {"Y", "Y"}, {"H", "H"}, {"K", "K"}, {"D", "D"}, {"B", "B"}, {"N", "N"}, {"gap", gap}};
}

// "A C G T N only": the sets of trace formats write every other ambiguity as N.
std::map<std::string, std::string> Plain(const std::string& gap)
{
    // Starting from the full map keeps all sixteen names present. M, for example, turns from "M"
    // into "N", while the gap keeps the argument; an empty argument, as for 1005, expects a zero
    // byte.
    std::map<std::string, std::string> letters = Iupac(gap);
    for (auto& [code, letter] : letters)
        if (code != "A" && code != "C" && code != "G" && code != "T" && code != "gap")
            letter = "N";
    return letters;
}

const std::map<std::string, std::string> kKeypadIupac = {{"A", "4"}, {"C", "5"}, {"G", "6"}, {"T", "+"}, {"N", "?"}, {"gap", ":"}};
// Differs from kKeypadIupac only in the key for T.
const std::map<std::string, std::string> kKeypadScf = {{"A", "4"}, {"C", "5"}, {"G", "6"}, {"T", "-"}, {"N", "?"}, {"gap", ":"}};

// The keypad maps are copied into these rows during dynamic initialisation, which follows
// definition order within a source file, so they must stay defined above this table.
const SetCase kSets[] = {
    {1001, "IUPAC-IUB Ambiguity Set", 1, Iupac(":"), {{"gap", ";"}}, kKeypadIupac, true},
    {1002, "CAF Ambiguity Set", 1, Iupac("-"), {{"gap", ";"}}, kKeypadIupac, true},
    {1003, "SCF Default Ambiguity Set", 1, Plain("-"), {{"gap", ";"}}, kKeypadScf, false},
    {1004, "Staden Ambiguity Set", 0,
     {{"A", "A"}, {"C", "C"}, {"M", "5"}, {"G", "G"}, {"R", "R"}, {"S", "8"}, {"T", "T"}, {"W", "7"}, {"Y", "Y"},
      {"K", "6"}, {"N", "X"}, {"gap", "-"}},
     {{"V", " "}, {"H", " "}, {"D", " "}, {"B", " "}}, {{"N", "?"}, {"gap", ":"}}, false},
    {1005, "ABI Ambiguity Set", 1, Plain(""), {}, {{"A", "4"}, {"C", "5"}, {"G", "6"}, {"T", "+"}, {"N", "?"}}, false},
    {1006, "GCG Ambituity Set", 1, Iupac("."), {{"gap", ":"}},
     {{"A", "4"}, {"C", "5"}, {"G", "6"}, {"T", "-"}, {"N", "?"}, {"gap", "."}}, true},
    {1007, "Phrap Ambiguity Set", 1, Plain("*"), {{"gap", ";"}}, kKeypadScf, false},
    {1008, "Tessellan Ambiguity Set", 1, Iupac("-"), {}, kKeypadIupac, true},
    {1009, "", 0, Iupac("-"), {{"gap", ";"}}, kKeypadIupac, true},
};

// A zero byte must become an empty string: a one-character string holding a NUL would not equal
// the "" that stands for no letter.
std::string Letter(std::uint8_t byte) { return byte == 0 ? std::string() : std::string(1, char(byte)); }

std::string Lookup(const std::map<std::string, std::string>& column, const std::string& code)
{
    const auto found = column.find(code);
    return found == column.end() ? std::string() : found->second;
}

// Letters and keypad are compared by name for codes 1 to 16; colours and function keys are
// compared over all 41 entries, so stray values in codes without a name are caught too.
TEST(BuiltInAmbiguitySets, EverySetFollowsTheTable)
{
    for (const SetCase& row : kSets) {
        SCOPED_TRACE(row.id);
        const BuiltInAmbiguitySet& set = BuiltInAmbiguitySets(row.id);
        EXPECT_EQ(std::string(set.label), row.name);
        EXPECT_EQ(int(set.iupacOnly), row.flag);
        for (int code = 1; code <= 16; ++code) {
            SCOPED_TRACE(kCodeNames[code]);
            const auto& entry = set.entries[std::size_t(code)];
            const std::string written = Lookup(row.written, kCodeNames[code]);
            const auto differs = row.readDiffers.find(kCodeNames[code]);
            EXPECT_EQ(Letter(entry[kLetter]), written);
            // The written letter is the expectation unless the row overrides it, so a row need not
            // repeat letters that read back unchanged.
            EXPECT_EQ(Letter(entry[kFirstChar]), differs == row.readDiffers.end() ? written : differs->second);
            EXPECT_EQ(Letter(entry[kSecondChar]), Lookup(row.keypad, kCodeNames[code]));
        }
        // Code 4 has class 0, the same number as having no class, so membership has to be tested
        // with count(): 4 expects 0, while 3 is missing here and expects 5.
        const std::map<int, int> standard = {{1, 3}, {2, 4}, {4, 0}, {8, 2}};
        for (int code = 0; code <= 40; ++code) {
            const auto& entry = set.entries[std::size_t(code)];
            int expected = 0;
            if (row.standardClasses && code >= 1 && code <= 16)
                expected = standard.count(code) ? standard.at(code) : 5;
            EXPECT_EQ(int(entry[kColour]), expected) << "class of code " << code;
            EXPECT_EQ(entry[kFirstKey], 0) << code;
            EXPECT_EQ(entry[kSecondKey], 0) << code;
        }
    }
}

TEST(BuiltInAmbiguitySets, RulesSharedByEverySet)
{
    const int marked[] = {17, 18, 20, 24, 33, 34, 36, 40};
    // Starts at 1000, which has no row in kSets, so that id is held to the shared rules as well.
    for (int id = 1000; id <= 1009; ++id) {
        SCOPED_TRACE(id);
        const BuiltInAmbiguitySet& set = BuiltInAmbiguitySets(id);
        // No call is written as a non-breaking space and reads as nothing.
        EXPECT_EQ(set.entries[0][kLetter], 0xCA);
        EXPECT_EQ(set.entries[0][kFirstChar], 0);
        for (int code = 0; code <= 40; ++code) {
            const bool basic = code >= 1 && code <= 16;
            // Codes such as 19 and 37 fall in neither group and must be disabled in both modes; 17
            // is enabled only in the extended one.
            const bool extended = (code >= 1 && code <= 18) || code == 20 || code == 24 || code == 33 || code == 34
                                  || code == 36 || code == 40;
            EXPECT_EQ(set.entries[std::size_t(code)][kEnabledIupacOnly], basic ? 1 : 0) << code;
            EXPECT_EQ(set.entries[std::size_t(code)][kEnabledExtended], extended ? 1 : 0) << code;
        }
        const char* digits = id == 1004 ? "1234" : "53649708";
        for (std::size_t i = 0; i < 8; ++i) {
            const auto& entry = set.entries[std::size_t(marked[i])];
            // For 1004 the text ends after four digits, so code 33 at index 4 expects no letter.
            // In the other sets code 36 expects the character '0', which is not a zero byte.
            const std::string expected = i < std::strlen(digits) ? std::string(1, digits[i]) : std::string();
            EXPECT_EQ(Letter(entry[kLetter]), expected) << "written, code " << marked[i];
            EXPECT_EQ(Letter(entry[kFirstChar]), expected) << "read, code " << marked[i];
            EXPECT_EQ(entry[kSecondChar], 0) << marked[i];
        }
    }
}

TEST(BuiltInAmbiguitySets, IdsOutsideTheTable)
{
    // 1000 is the unnamed set itself, with the same contents as 1009.
    EXPECT_EQ(std::memcmp(&BuiltInAmbiguitySets(1000), &BuiltInAmbiguitySets(1009), sizeof(BuiltInAmbiguitySet)), 0);
    // Compares addresses, not contents: the fallback has to return the very object of 1001. 999
    // and 1010 sit just outside the range on either side.
    for (const int id : {0, 999, 1010, -1})
        EXPECT_EQ(&BuiltInAmbiguitySets(id), &BuiltInAmbiguitySets(1001)) << id;
}

} // namespace
