// Pascal string helpers: a length byte followed by at most 255 bytes of text. Every helper that
// writes bounds the result to the destination's capacity (255 unless stated) and never reads
// past the source's length byte.
#pragma once

#include "Platform/MacTypes.h"

#include <string>
#include <string_view>

// Copies a zero-terminated text into a Pascal string, cut to 255 bytes.
void c2pstrcpy(Str255 destination, const char* source);
// Copies a Pascal string into a zero-terminated text; the destination holds 256 bytes.
void p2cstrcpy(char* destination, ConstStr255Param source);
void CopyCStringToPascal(const char* source, Str255 destination);
void CopyPascalStringToC(ConstStr255Param source, char* destination);

// In-place forms: the buffer must hold 256 bytes.
StringPtr c2pstr(char* text);
char* p2cstr(StringPtr text);

short PLstrlen(ConstStr255Param text);
StringPtr PLstrcpy(StringPtr destination, ConstStr255Param source);
// Appends as much of source as fits into 255 bytes.
StringPtr PLstrcat(StringPtr destination, ConstStr255Param source);
// Byte-wise comparison, shorter string first when one is a prefix of the other: -1, 0 or 1.
short PLstrcmp(ConstStr255Param a, ConstStr255Param b);

// Our own conversions between Pascal strings and std::string (bytes, no encoding change).
std::string PascalToString(ConstStr255Param text);
// Stores at most capacity - 1 bytes (capacity counts the length byte: 256 for Str255, 64 for
// Str63); returns false when the text had to be cut.
bool StringToPascal(std::string_view text, StringPtr destination, std::size_t capacity = 256);
