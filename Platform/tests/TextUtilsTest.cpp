// Numbers and strings, equality flags and the Roman sort order.
#include "Platform/PascalStrings.h"
#include "Platform/TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Gives EXPECT_EQ a std::string, so the contents are compared; two Str255 arrays would be compared
// as pointers.
std::string p(ConstStr255Param s) { return PascalToString(s); }

// Holds the converted bytes itself, and the conversion operator returns a pointer into them. A
// temporary such as Pascal(row.text) lives until the end of the full expression, long enough for
// one call; a pointer kept after that would dangle.
struct Pascal {
    explicit Pascal(std::string_view text) { StringToPascal(text, bytes); }
    Str255 bytes;
    operator ConstStr255Param() const { return bytes; }
};

TEST(Numbers, ToAndFromText)
{
    // Only the low 32 bits count: 4294967296 + 5 is 2^32 + 5 and comes out as "5". That row needs
    // a long wider than 32 bits.
    struct {
        long value;
        const char* text;
    } const table[] = {{0, "0"}, {7, "7"}, {-12, "-12"}, {2147483647L, "2147483647"},
                       {-2147483647L - 1, "-2147483648"}, {4294967296L + 5, "5"}};
    for (const auto& row : table) {
        Str255 text;
        NumToString(row.value, text);
        EXPECT_EQ(p(text), row.text) << row.value;
    }

    // Parsing stops at the first character that is no digit, so "12ab" gives 12, and text without
    // digits gives 0. One past the largest 32-bit value wraps round: 2147483648 becomes
    // -2147483648.
    struct {
        const char* text;
        long value;
    } const parse[] = {{"42", 42}, {"-17", -17}, {"+3", 3}, {"", 0}, {"-", 0}, {"12ab", 12},
                       {"2147483648", -2147483647L - 1}, {"007", 7}};
    for (const auto& row : parse) {
        // No row expects 99, so a call that left the value untouched would fail, even in the rows
        // that expect 0.
        long value = 99;
        StringToNum(Pascal(row.text), &value);
        EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST(Equality, CaseAndDiacriticFlags)
{
    // With diacSens off a ligature counts as two letters, so texts of different byte lengths can
    // be equal: the three bytes of "\xDE" "le" match the four of "file". Case still applies to the
    // unfolded letters, which is why "\xBE" matches "AE" only with caseSens off.
    struct {
        const char* a;
        const char* b;
        bool caseSens;
        bool diacSens;
        bool equal;
    } const table[] = {
        {"Contig", "Contig", true, true, true},
        {"Contig", "contig", true, true, false},
        {"Contig", "contig", false, true, true},
        {"\x8A" "pfel", "apfel", false, true, false},   // äpfel
        {"\x8A" "pfel", "apfel", false, false, true},
        {"\x80" "PFEL", "\x8A" "pfel", false, true, true},  // ÄPFEL / äpfel
        {"\x80" "PFEL", "apfel", true, false, false},
        {"abc", "abcd", false, false, false},
        {"", "", true, true, true},
        // Ligatures fold to their two letters, never to the first alone (which would match "fle"
        // and "A").
        {"\xDE" "le", "fle", true, false, false},          // ﬁle / fle
        {"\xDE" "le", "file", true, false, true},
        {"\xDE" "le", "FILE", false, false, true},
        {"\xDE" "le", "file", true, true, false},          // accents count: a ligature is its own letter
        {"\xDF" "ow", "flow", true, false, true},          // ﬂow
        {"\xAE", "A", false, false, false},                // Æ
        {"\xAE", "AE", true, false, true},
        {"\xBE", "AE", false, false, true},                // æ
        {"\xBE", "AE", true, false, false},
        {"\xCE" "UVRE", "oeuvre", false, false, true},     // ŒUVRE
        {"\xCF" "uvre", "ouvre", false, false, false},     // œuvre
        {"\xAF", "O", true, false, true},                  // Ø is an O with a stroke, not a ligature
    };
    for (const auto& row : table)
        EXPECT_EQ(bool(EqualString(Pascal(row.a), Pascal(row.b), row.caseSens, row.diacSens)), row.equal)
            << row.a << " / " << row.b;
}

// Case and accents only break ties between texts whose letters agree, so "\x8A" comes before "ab",
// and "Abc" before "abc". Digits compare one by one, not as numbers: "Contig 10" precedes "Contig
// 2" because 1 is below 2.
TEST(Ordering, RomanSortOrder)
{
    // Each text sorts strictly before the next.
    std::vector<std::string> sorted = {"",      "1",     "9",     "A",       "a",     "\x80",   "\x8A",
                                       "ab",    "Abc",   "abc",   "b",       "Contig 10", "Contig 2",
                                       "e",     "\x8E",  "\x8F",  "z"};
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        const std::string& a = sorted[i];
        const std::string& b = sorted[i + 1];
        EXPECT_EQ(CompareText(a.data(), b.data(), short(a.size()), short(b.size()), nullptr), -1) << a << " < " << b;
        EXPECT_EQ(CompareText(b.data(), a.data(), short(b.size()), short(a.size()), nullptr), 1) << b << " > " << a;
    }
    // Neighbours never tie, so exactly one sorted result is possible, and starting from the
    // reverse leaves none of the work done beforehand.
    std::vector<std::string> shuffled(sorted.rbegin(), sorted.rend());
    std::sort(shuffled.begin(), shuffled.end(), [](const std::string& a, const std::string& b) {
        return CompareString(Pascal(a), Pascal(b), nullptr) < 0;
    });
    EXPECT_EQ(shuffled, sorted);
}

TEST(Ordering, OnlyIdenticalTextsCompareEqual)
{
    EXPECT_EQ(CompareText("abc", "abc", 3, 3, nullptr), 0);
    EXPECT_NE(CompareText("abc", "abC", 3, 3, nullptr), 0);
    EXPECT_NE(CompareText("\x8E", "\x8F", 1, 1, nullptr), 0) << "é and è differ";
    EXPECT_EQ(CompareText("x", "y", 0, 0, nullptr), 0);
    EXPECT_EQ(CompareText("x", "y", -1, 0, nullptr), 0) << "negative lengths count as empty";
}

TEST(Ordering, RelStringFolds)
{
    // A ligature is ordered by its unfolded letters: "file" is below "fle" at i against l, and
    // above "fie" at l against e. "apple" stays below "Banana" even with both flags on, where
    // plain byte values would put the capital first.
    struct {
        const char* a;
        const char* b;
        bool caseSens;
        bool diacSens;
        short order;
    } const table[] = {
        {"abc", "ABC", false, false, 0},  {"abc", "ABC", true, false, 1},
        {"\x8E", "e", false, false, 0},   {"\x8E", "e", false, true, 1},
        {"apple", "Banana", false, false, -1}, {"apple", "Banana", true, true, -1},
        {"Zeta", "alpha", false, false, 1},
        {"\xDE" "le", "fle", false, false, -1}, {"\xDE" "le", "fie", false, false, 1},
    };
    for (const auto& row : table)
        EXPECT_EQ(RelString(Pascal(row.a), Pascal(row.b), row.caseSens, row.diacSens), row.order)
            << row.a << " vs " << row.b;
}

TEST(CaseConversion, UpperAndLower)
{
    Str255 text;
    StringToPascal("caf\x8E \x8A", text);  // café ä
    UpperString(text, true);
    // With the flag true an accented letter becomes its accented capital; with false, as in the
    // next call, the accent is dropped too.
    EXPECT_EQ(p(text), "CAF\x83 \x80");
    StringToPascal("caf\x8E", text);
    UpperString(text, false);
    EXPECT_EQ(p(text), "CAFE");
    StringToPascal("\xBE" "\xDE", text);  // æﬁ: ligatures keep their place and their length
    UpperString(text, false);
    EXPECT_EQ(p(text), "\xAE" "\xDE");

    // These calls take a byte count and change the buffer in place, hence an array. Seven bytes
    // cover all the text but not its terminator; the later count of 3 must leave "ed" in lower
    // case.
    char run[] = "Mixed \x80";
    LowercaseText(run, 7, smRoman);
    EXPECT_STREQ(run, "mixed \x8A");
    UppercaseText(run, 3, smRoman);
    EXPECT_STREQ(run, "MIXed \x8A");
}

}  // namespace
