// Core Foundation style strings: immutable Unicode texts held as UTF-16, made from and turned
// into bytes of a few encodings (ASCII, UTF-8, Mac OS Roman, ISO Latin 1). A conversion that
// meets a character the encoding lacks fails (null or false) rather than substituting.
#pragma once

#include "Platform/CFBase.h"

#include <string>

using CFStringRef = const Platform::detail::CFObject*;
using CFStringEncoding = UInt32;

constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
constexpr CFStringEncoding kCFStringEncodingISOLatin1 = 0x0201;
constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
constexpr CFStringEncoding kCFStringEncodingUnicode = 0x0100;
constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;
constexpr CFStringEncoding kCFStringEncodingInvalidId = 0xFFFFFFFFu;

enum : CFOptionFlags {
    kCFCompareCaseInsensitive = 1,
    kCFCompareBackwards = 4,
    kCFCompareAnchored = 8,
    kCFCompareNonliteral = 16,
    kCFCompareNumerically = 64,
};

CFTypeID CFStringGetTypeID();
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* cStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef allocator, ConstStr255Param pStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const UniChar* chars, CFIndex numChars);
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef theString);

// Length in UTF-16 code units.
CFIndex CFStringGetLength(CFStringRef theString);
UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex index);
void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer);
// Writes the text and a terminating zero; false (buffer holding an empty text) when it does not
// fit in bufferSize bytes or a character has no form in the encoding.
Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// A pointer to the text's UTF-8 form for kCFStringEncodingUTF8, valid while the string lives;
// null for other encodings (callers then use CFStringGetCString, as with the framework).
const char* CFStringGetCStringPtr(CFStringRef theString, CFStringEncoding encoding);
Boolean CFStringGetPascalString(CFStringRef theString, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding);
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);
Boolean CFStringHasPrefix(CFStringRef theString, CFStringRef prefix);
Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix);

// A constant string from a literal, interned for the life of the process.
#define CFSTR(literal) ::Platform::ConstantString("" literal)

namespace Platform {
CFStringRef ConstantString(const char* utf8Literal);
// Our own conveniences for code that holds std::string: UTF-8 in and out. StringFromCF answers
// an empty text for null.
CFStringRef CreateCFString(const std::string& utf8);
std::string StringFromCF(CFStringRef theString);
}  // namespace Platform
