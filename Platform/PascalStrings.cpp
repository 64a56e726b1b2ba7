// Pascal string helpers.
#include "Platform/PascalStrings.h"

#include <algorithm>
#include <cstring>

void c2pstrcpy(Str255 destination, const char* source)
{
    // The search for the terminator stops at 255 bytes, the most that a length byte can count.
    std::size_t n = ::strnlen(source, 255);
    std::memmove(destination + 1, source, n);
    destination[0] = static_cast<unsigned char>(n);
}

void p2cstrcpy(char* destination, ConstStr255Param source)
{
    std::size_t n = source[0];
    std::memmove(destination, source + 1, n);
    // With 255 bytes of text the terminator lands at index 255, hence the 256 bytes the
    // destination needs.
    destination[n] = '\0';
}

void CopyCStringToPascal(const char* source, Str255 destination) { c2pstrcpy(destination, source); }
void CopyPascalStringToC(ConstStr255Param source, char* destination) { p2cstrcpy(destination, source); }

StringPtr c2pstr(char* text)
{
    // The length must be taken before the shift, which overwrites the terminator.
    std::size_t n = ::strnlen(text, 255);
    std::memmove(text + 1, text, n);
    text[0] = static_cast<char>(n);
    return reinterpret_cast<StringPtr>(text);
}

char* p2cstr(StringPtr text)
{
    std::size_t n = text[0];
    std::memmove(text, text + 1, n);
    text[n] = 0;
    return reinterpret_cast<char*>(text);
}

short PLstrlen(ConstStr255Param text) { return text[0]; }

StringPtr PLstrcpy(StringPtr destination, ConstStr255Param source)
{
    // The extra byte is the length byte itself, copied along with the text.
    std::memmove(destination, source, std::size_t(source[0]) + 1);
    return destination;
}

StringPtr PLstrcat(StringPtr destination, ConstStr255Param source)
{
    std::size_t have = destination[0];
    // With 250 bytes present and 10 to add, only 5 are copied and the length becomes 255.
    std::size_t add = std::min<std::size_t>(source[0], 255 - have);
    std::memmove(destination + 1 + have, source + 1, add);
    destination[0] = static_cast<unsigned char>(have + add);
    return destination;
}

short PLstrcmp(ConstStr255Param a, ConstStr255Param b)
{
    std::size_t common = std::min(a[0], b[0]);
    int order = std::memcmp(a + 1, b + 1, common);
    // The shared part is equal, so the lengths decide.
    if (order == 0)
        order = int(a[0]) - int(b[0]);
    // memcmp promises only a sign, so the result is reduced to -1, 0 or 1.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::string PascalToString(ConstStr255Param text)
{
    // The explicit length keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

bool StringToPascal(std::string_view text, StringPtr destination, std::size_t capacity)
{
    // One byte of the capacity goes to the length, so 64 leaves room for 63.
    std::size_t limit = std::min<std::size_t>(capacity - 1, 255);
    std::size_t n = std::min(text.size(), limit);
    std::memmove(destination + 1, text.data(), n);
    destination[0] = static_cast<unsigned char>(n);
    return n == text.size();
}
