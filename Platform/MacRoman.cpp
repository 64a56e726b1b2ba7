// Mac OS Roman and UTF conversions.
#include "Platform/MacRoman.h"

#include <algorithm>
#include <array>

namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Combining accents (U+0300 grave, U+0301 acute, U+0302 circumflex, U+0303 tilde, U+0308
// diaeresis, U+030A ring, U+0327 cedilla) after a base letter, composed to the precomposed
// letters that Mac OS Roman holds. Names that arrive decomposed (some file systems store them
// so) then still convert.
struct Composition {
    char32_t base;
    char32_t accent;
    char32_t composed;
};
// Each composed value here also appears in kHighHalf, so a pair that composes is sure to convert
// to a byte afterwards. An entry added here without that would still end up as a replacement.
constexpr Composition kCompositions[] = {
    {U'A', 0x300, 0xC0}, {U'A', 0x301, 0xC1}, {U'A', 0x302, 0xC2}, {U'A', 0x303, 0xC3},
    {U'A', 0x308, 0xC4}, {U'A', 0x30A, 0xC5}, {U'C', 0x327, 0xC7}, {U'E', 0x300, 0xC8},
    {U'E', 0x301, 0xC9}, {U'E', 0x302, 0xCA}, {U'E', 0x308, 0xCB}, {U'I', 0x300, 0xCC},
    {U'I', 0x301, 0xCD}, {U'I', 0x302, 0xCE}, {U'I', 0x308, 0xCF}, {U'N', 0x303, 0xD1},
    {U'O', 0x300, 0xD2}, {U'O', 0x301, 0xD3}, {U'O', 0x302, 0xD4}, {U'O', 0x303, 0xD5},
    {U'O', 0x308, 0xD6}, {U'U', 0x300, 0xD9}, {U'U', 0x301, 0xDA}, {U'U', 0x302, 0xDB},
    {U'U', 0x308, 0xDC}, {U'a', 0x300, 0xE0}, {U'a', 0x301, 0xE1}, {U'a', 0x302, 0xE2},
    {U'a', 0x303, 0xE3}, {U'a', 0x308, 0xE4}, {U'a', 0x30A, 0xE5}, {U'c', 0x327, 0xE7},
    {U'e', 0x300, 0xE8}, {U'e', 0x301, 0xE9}, {U'e', 0x302, 0xEA}, {U'e', 0x308, 0xEB},
    {U'i', 0x300, 0xEC}, {U'i', 0x301, 0xED}, {U'i', 0x302, 0xEE}, {U'i', 0x308, 0xEF},
    {U'n', 0x303, 0xF1}, {U'o', 0x300, 0xF2}, {U'o', 0x301, 0xF3}, {U'o', 0x302, 0xF4},
    {U'o', 0x303, 0xF5}, {U'o', 0x308, 0xF6}, {U'u', 0x300, 0xF9}, {U'u', 0x301, 0xFA},
    {U'u', 0x302, 0xFB}, {U'u', 0x308, 0xFC}, {U'y', 0x308, 0xFF}, {U'Y', 0x308, 0x178},
};

// Searches the table in order for the exact pair. Zero means that the pair does not compose, which
// works because no entry composes to zero, so the caller can test the result directly.
char32_t compose(char32_t base, char32_t accent)
{
    for (const Composition& c : kCompositions)
        if (c.base == base && c.accent == accent)
            return c.composed;
    return 0;
}

// Decodes one UTF-8 sequence at text[i]; answers the code point and advances i, or answers
// nothing (leaving i on the bad byte) for a malformed sequence.
std::optional<char32_t> decodeOne(std::string_view text, std::size_t& i)
{
    // Bytes are read as unsigned because a plain char may be signed, and 0xE9 would then be
    // negative and pass the test for ASCII below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller must make sure that i is inside the text, as there is no check before this read.
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length;
    char32_t value;
    // The high bits of the lead byte give the length of the sequence, and the remaining bits start
    // the value. A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot lead and is
    // refused.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused here, before the loop reads its
    // continuation bytes.
    if (i + length > text.size())
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value that needs each length, indexed by the length, so the first two entries only
    // fill places. It refuses overlong forms: C0 AF decodes to 0x2F, which is below 0x80.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    i += length;
    return value;
}

}  // namespace

char32_t MacRomanToUnicode(unsigned char byte)
{
    // Byte 0x8E, for example, reads index 14 and gives U+00E9.
    return byte < 0x80 ? char32_t(byte) : char32_t(kHighHalf[byte - 0x80]);
}

std::optional<unsigned char> UnicodeToMacRoman(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    // The position in the table gives the byte back: U+20AC stands at index 91, so the answer is
    // 0x80 + 91 = 0xDB.
    auto it = std::find(kHighHalf.begin(), kHighHalf.end(), codePoint);
    if (it == kHighHalf.end())
        return std::nullopt;
    return static_cast<unsigned char>(0x80 + (it - kHighHalf.begin()));
}

std::string MacRomanToUTF8(std::string_view macRoman)
{
    std::string out;
    // One byte per character is only the least that is needed; bytes above 0x7F become two or
    // three, and the string grows for them.
    out.reserve(macRoman.size());
    for (char c : macRoman)
        AppendUTF8(out, MacRomanToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {
// Shared by both UTF8ToMacRoman forms; answers false on the first failure when strict.
bool convertToMacRoman(std::string_view utf8, char replacement, bool strict, std::string& out)
{
    // ASCII is itself in both, and no accent to compose is ASCII: most file names take this way.
    // Decoding them a letter at a time would be the largest share of naming 10,000 files to the
    // program before their import begins.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(utf8);
        return true;
    }
    // In strict mode a failure leaves the text converted so far in out, so the caller must not use
    // it after a false answer.
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::optional<char32_t> cp = decodeOne(utf8, i);
        if (!cp) {
            if (strict)
                return false;
            out.push_back(replacement);
            // decodeOne left i on the bad byte, so the step is made here, or the loop would never
            // end. Stepping one byte gives one replacement per bad byte: a final E2 82 becomes
            // two.
            ++i;
            continue;
        }
        // Look ahead for a combining accent that composes with this letter.
        std::size_t next = i;
        // The look-ahead works on a copy of the index, so a next character that does not compose,
        // or is malformed, stays in place for the next round. The bytes 65 CC 81 decode as e and
        // U+0301, compose to U+00E9 and come out as the single byte 0x8E. Only one accent is
        // joined to a letter; a second one is converted on its own.
        if (next < utf8.size()) {
            std::optional<char32_t> accent = decodeOne(utf8, next);
            if (accent) {
                if (char32_t composed = compose(*cp, *accent)) {
                    cp = composed;
                    i = next;
                }
            }
        }
        std::optional<unsigned char> byte = UnicodeToMacRoman(*cp);
        if (!byte) {
            if (strict)
                return false;
            out.push_back(replacement);
        } else {
            out.push_back(static_cast<char>(*byte));
        }
    }
    return true;
}
}  // namespace

std::string UTF8ToMacRoman(std::string_view utf8, char replacement)
{
    std::string out;
    // The result can be ignored because the form that is not strict replaces what it cannot
    // convert and always answers true.
    convertToMacRoman(utf8, replacement, false, out);
    return out;
}

std::optional<std::string> UTF8ToMacRomanExact(std::string_view utf8)
{
    std::string out;
    // The replacement passed here is never written, since strict mode returns before either place
    // that would add it.
    if (!convertToMacRoman(utf8, '?', true, out))
        return std::nullopt;
    return out;
}

std::optional<std::u32string> DecodeUTF8(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::optional<char32_t> cp = decodeOne(utf8, i);
        // One malformed sequence discards everything decoded before it; there is no partial
        // result.
        if (!cp)
            return std::nullopt;
        out.push_back(*cp);
    }
    return out;
}

void AppendUTF8(std::string& out, char32_t cp)
{
    // The size of the code point picks one to four bytes, each after the first carrying six bits:
    // U+20AC becomes E2 82 AC. The value is not checked here, so callers must keep surrogates and
    // values above U+10FFFF out.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUTF8(std::u32string_view codePoints)
{
    std::string out;
    for (char32_t cp : codePoints)
        AppendUTF8(out, cp);
    return out;
}

std::u16string UTF8ToUTF16(std::string_view utf8)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::optional<char32_t> cp = decodeOne(utf8, i);
        if (!cp) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (*cp >= 0x10000) {
            // Code points above U+FFFF take two units, each holding ten bits of what is left after
            // subtracting 0x10000. U+1F600 leaves 0xF600, which gives D83D and DE00.
            char32_t v = *cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(*cp));
        }
    }
    return out;
}

std::string UTF16ToUTF8(std::u16string_view utf16)
{
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls through to the lone case.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            // Puts the two ten-bit halves together again: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            AppendUTF8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // Skips the low half, which would otherwise be taken for a lone surrogate in the next
            // round.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only the lone unit is replaced; the one after it is converted in its own round.
            AppendUTF8(out, 0xFFFD);
        } else {
            AppendUTF8(out, unit);
        }
    }
    return out;
}
