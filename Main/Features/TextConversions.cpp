// Byte-string conversions shared by the feature keys, styles, exporters and reports.
#include "Main/Features/TextConversions.h"

#include "Platform/MacRoman.h"

#include <cctype>

// Trims, maps and converts byte strings without keeping state. The copying functions leave their
// argument alone and the in-place ones change it, some returning the same reference for chaining.
// Trim is built from the two one-sided trims, and ToLowerCopy from ToLowerInPlace, so a change to
// the inner function reaches both.
std::string TrimLeft(const std::string& text, const std::string& characters)
{
    const std::size_t first = text.find_first_not_of(characters);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text, const std::string& characters)
{
    // The index found is that of the last character to keep, hence the + 1: "ab " finds 1 and
    // keeps 2 characters.
    const std::size_t last = text.find_last_not_of(characters);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text, const std::string& characters)
{
    return TrimLeft(TrimRight(text, characters), characters);
}

void TrimLeftInPlace(std::string& text)
{
    const std::size_t first = text.find_first_not_of(kBlankCharacters);
    if (first != std::string::npos)
        text.erase(0, first);
}

std::string& TrimInPlace(std::string& text)
{
    // Trim builds a separate string before the assignment, so reading from and writing to the same
    // text is fine.
    text = Trim(text);
    return text;
}

std::string ToUpperCopy(const std::string& text)
{
    std::string copy = text;
    // Explicit ranges keep the result independent of the locale.
    for (char& c : copy)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return copy;
}

std::string ToLowerCopy(const std::string& text)
{
    std::string copy = text;
    ToLowerInPlace(copy);
    return copy;
}

std::string& ToLowerInPlace(std::string& text)
{
    // Only ASCII letters: the C library's mapping in a Mac Roman setting would be locale-bound.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string ReplaceChars(const std::string& text, const std::string& characters, char replacement)
{
    std::string copy = text;
    if (characters.empty())
        return copy;
    for (char& c : copy)
        if (characters.find(c) != std::string::npos)
            c = replacement;
    return copy;
}

std::string IntToString(std::int32_t value)
{
    return std::to_string(value);
}

std::string MacRomanToUtf8(const std::string& text)
{
    // A std::string may hold NULs inside, so "AB", NUL, "CD" converts as "AB" alone. The view cuts
    // the text without copying it.
    const std::size_t nul = text.find('\0');
    return MacRomanToUTF8(std::string_view(text).substr(0, nul == std::string::npos ? text.size() : nul));
}
