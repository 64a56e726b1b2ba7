// Mac OS Roman <-> UTF-8, including the high half, composition of decomposed accents and
// malformed UTF-8.
#include "Platform/MacRoman.h"

#include <gtest/gtest.h>

namespace {

// One text in both encodings. Each row is checked in both directions, so it may hold only texts
// whose UTF-8 form is the one the converter itself produces; a decomposed accent would not come
// back unchanged.
struct RomanCase {
    const char* name;
    std::string macRoman;
    std::string utf8;
};

class MacRomanRoundTrip : public testing::TestWithParam<RomanCase> {};

TEST_P(MacRomanRoundTrip, BothWays)
{
    EXPECT_EQ(MacRomanToUTF8(GetParam().macRoman), GetParam().utf8);
    EXPECT_EQ(UTF8ToMacRoman(GetParam().utf8), GetParam().macRoman);
}

// Literals such as "\xA4" "DAZ" are split because a hex escape takes in every hex digit that
// follows, and D and A are hex digits. The row names become test names, so they may contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, MacRomanRoundTrip,
    testing::Values(RomanCase{"Ascii", "Contig 1", "Contig 1"},
                    RomanCase{"SectionSign", "\xA4" "DAZ", "\xC2\xA7" "DAZ"},
                    RomanCase{"Umlauts", "\x80\x9A", "\xC3\x84\xC3\xB6"},
                    RomanCase{"Bullet", "\xA5", "\xE2\x80\xA2"},
                    RomanCase{"Euro", "\xDB", "\xE2\x82\xAC"},
                    RomanCase{"LastByte", "\xFF", "\xCB\x87"},
                    RomanCase{"NoBreakSpace", "\xCA", "\xC2\xA0"},
                    RomanCase{"Increment", "\xC6", "\xE2\x88\x86"},
                    RomanCase{"LogoInPrivateUse", "\xF0", "\xEF\xA3\xBF"},
                    RomanCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacRoman, EveryByteRoundTrips)
{
    // Getting each byte back also proves that no two bytes share a UTF-8 form.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(UTF8ToMacRoman(MacRomanToUTF8(one)), one) << "byte " << b;
    }
}

// Plain ASCII (every byte below 0x80, NUL included) is itself in both forms, as are the texts
// where one letter beyond it, or a decomposed accent, comes last or first.
TEST(MacRoman, AsciiIsItselfBesideOtherLetters)
{
    std::string ascii;
    for (int b = 0; b < 0x80; ++b)
        ascii.push_back(static_cast<char>(b));
    // The string starts with a NUL, so a conversion that stopped there, as C string functions do,
    // would return nothing.
    EXPECT_EQ(UTF8ToMacRoman(ascii), ascii);
    EXPECT_EQ(UTF8ToMacRomanExact(ascii), ascii);
    EXPECT_EQ(UTF8ToMacRoman(ascii + "\xC3\xA9"), ascii + "\x8E");
    EXPECT_EQ(UTF8ToMacRoman("\xC3\xA9" + ascii), "\x8E" + ascii);
    // The letter e followed by the combining acute accent CC 81 becomes the single byte 8E, even
    // in the exact conversion.
    EXPECT_EQ(UTF8ToMacRomanExact("reads-00001e\xCC\x81.fasta"), std::string("reads-00001\x8E.fasta"));
}

TEST(MacRoman, UnmappableAndMalformed)
{
    // A well-formed character without a Mac Roman equivalent costs one question mark, however long
    // it is: the four bytes of the emoji give one. Malformed input costs one per byte, so the
    // truncated E2 82 gives two and the encoded surrogate three. The exact conversion refuses all
    // of these, yet accepts accents it can compose.
    struct {
        const char* name;
        std::string utf8;
        std::string lenient;
        bool exactFails;
    } const table[] = {
        {"Cyrillic", "\xD0\x96", "?", true},
        {"GreekDeltaIsNotIncrement", "\xCE\x94", "?", true},
        {"Emoji", "a\xF0\x9F\x98\x80" "b", "a?b", true},
        {"LoneContinuation", "a\x80" "b", "a?b", true},
        {"TruncatedSequence", "ab\xE2\x82", "ab??", true},
        {"Overlong", "\xC0\xAF", "??", true},
        {"Surrogate", "\xED\xA0\x80", "???", true},
        {"DecomposedE", "e\xCC\x81", "\x8E", false},
        {"DecomposedA", "A\xCC\x88" "x", "\x80x", false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(UTF8ToMacRoman(row.utf8), row.lenient) << row.name;
        EXPECT_EQ(!UTF8ToMacRomanExact(row.utf8).has_value(), row.exactFails) << row.name;
    }
}

TEST(Utf, SixteenBitRoundTripAndSurrogates)
{
    std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A é € 😀
    std::u16string wide = UTF8ToUTF16(text);
    // One unit each for A, é and €, and a surrogate pair for the emoji, make five.
    EXPECT_EQ(wide.size(), 5u);
    EXPECT_EQ(UTF16ToUTF8(wide), text);
    std::u16string lone = u"a";
    lone.push_back(char16_t(0xD800));
    // Half a surrogate pair has no UTF-8 form, so the replacement character U+FFFD, EF BF BD,
    // takes its place.
    EXPECT_EQ(UTF16ToUTF8(lone), "a\xEF\xBF\xBD");
    // These four bytes would decode to 0x110000, one past the last code point.
    EXPECT_FALSE(DecodeUTF8("\xF4\x90\x80\x80").has_value()) << "above U+10FFFF";
    EXPECT_EQ(EncodeUTF8(*DecodeUTF8(text)), text);
}

}  // namespace
