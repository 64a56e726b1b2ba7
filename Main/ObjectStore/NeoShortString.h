// Short strings: a length byte L (0-255), L bytes of text and a zero byte after the text, in a
// buffer of kNeoShortStringCapacity bytes. Class names, property names and file names use them.
#pragma once

#include <cstddef>

inline constexpr size_t kNeoShortStringCapacity = 257;  // length byte, 255 characters, terminator
inline constexpr size_t kNeoShortStringMaxLength = 255;

using NeoShortString = unsigned char[kNeoShortStringCapacity];

void ShortStringClear(unsigned char* s);
// Texts longer than 255 characters are cut to their first 255; the store never wraps a length.
void ShortStringFromC(unsigned char* s, const char* text);
void ShortStringFromShort(unsigned char* s, const unsigned char* other);
void ShortStringAppendC(unsigned char* s, const char* text);
// Copies count bytes to text + length, writes a zero byte after them and returns the new length,
// bounded to 255: bytes that would pass it are dropped (where the old store wrapped the length).
size_t ShortStringAppendBytes(unsigned char* text, size_t length, const void* source, long count);

inline size_t ShortStringLength(const unsigned char* s) { return s[0]; }
inline const char* ShortStringText(const unsigned char* s) { return reinterpret_cast<const char*>(s + 1); }
inline char* ShortStringText(unsigned char* s) { return reinterpret_cast<char*>(s + 1); }
inline unsigned char* ShortStringAt(unsigned char* s, size_t i) { return s + 1 + i; }
inline unsigned char* ShortStringLengthByte(unsigned char* s) { return s; }

// -1, 0 or 1: empty sorts first; otherwise the platform's text ordering decides.
int ShortStringCompare(const void* a, size_t lengthA, const void* b, size_t lengthB);
bool ShortStringEqual(const unsigned char* a, const unsigned char* b);
