// Mac OS Roman <-> Unicode and UTF-8. Readweaver keeps Mac OS Roman inside its Pascal strings
// and converts at the edges: file names, files written as UTF-8, and text shown by the host.
#pragma once

#include "Platform/MacTypes.h"

#include <optional>
#include <string>
#include <string_view>

// Two bytes have no single obvious Unicode character, and this is what they map to, both ways:
// - 0xC6 (the delta sign, "increment") is U+2206 INCREMENT, the current mapping for Mac OS
//   Roman. Older tables gave U+0394 GREEK CAPITAL LETTER DELTA; that character is not mapped back
//   (it converts to the replacement byte) so that each byte has exactly one code point and a round
//   trip is lossless.
// - 0xF0 (a logo glyph) has no Unicode character at all. It maps to U+F8FF, the last code point
//   of the private use area, as the standard mapping table for Mac OS Roman gives it; other
//   systems draw it as a box or nothing, but the byte survives a round trip through UTF-8 (a
//   file name, or a text file written as UTF-8 and read back).
// Likewise 0xBD is U+03A9 GREEK CAPITAL LETTER OMEGA (not U+2126 OHM SIGN) and 0xDB is U+20AC
// EURO SIGN (older tables: U+00A4 CURRENCY SIGN).
//
// The Unicode code point of one Mac OS Roman byte (bytes below 0x80 are ASCII).
char32_t MacRomanToUnicode(unsigned char byte);
// The Mac OS Roman byte of a code point, or nothing when Mac OS Roman has no such character.
std::optional<unsigned char> UnicodeToMacRoman(char32_t codePoint);

std::string MacRomanToUTF8(std::string_view macRoman);
// Converts UTF-8 to Mac OS Roman. Characters Mac OS Roman lacks, and bytes that are not valid
// UTF-8, become the replacement byte. A decomposed letter (base letter followed by a combining
// accent) is composed first when Mac OS Roman has the composed letter.
std::string UTF8ToMacRoman(std::string_view utf8, char replacement = '?');
// The strict form: nothing when any character cannot be represented or the input is not UTF-8.
std::optional<std::string> UTF8ToMacRomanExact(std::string_view utf8);

// UTF-8 <-> code points. DecodeUTF8 answers nothing for malformed input (overlong forms,
// surrogates, truncated sequences, values above U+10FFFF).
std::optional<std::u32string> DecodeUTF8(std::string_view utf8);
std::string EncodeUTF8(std::u32string_view codePoints);
void AppendUTF8(std::string& out, char32_t codePoint);
std::u16string UTF8ToUTF16(std::string_view utf8);  // malformed bytes become U+FFFD
std::string UTF16ToUTF8(std::u16string_view utf16);  // lone surrogates become U+FFFD
