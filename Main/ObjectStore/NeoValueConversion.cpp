// NeoConvertValue: conversion between the value types in which stored objects answer their
// properties.
#include "Main/ObjectStore/CNeoPersist.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ObjectStore/NeoShortString.h"
#include "Main/ObjectStore/NeoTextCompare.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Converts one untyped value into another, with a four-character tag on each side saying how the
// bytes are to be read or written. NeoConvertValue picks the branch by target type and then tests
// the source type. Text sources are reduced to a pointer and length by SourceText, numbers pass
// through AsInteger or AsFloating, and FormatText prints them for text targets. Pairs with no
// conversion leave through Fail as a CException, so a normal return means the source type was
// accepted for that target.
constexpr NeoTag kTEXT = NeoFourCC("TEXT");
constexpr NeoTag kText = NeoFourCC("text");
constexpr NeoTag kStrp = NeoFourCC("strp");
constexpr NeoTag kBlob = NeoFourCC("blob");
constexpr NeoTag kBool = NeoFourCC("bool");
constexpr NeoTag kShor = NeoFourCC("shor");
constexpr NeoTag kUshr = NeoFourCC("ushr");
constexpr NeoTag kLong = NeoFourCC("long");
constexpr NeoTag kUlng = NeoFourCC("ulng");
constexpr NeoTag kSing = NeoFourCC("sing");
constexpr NeoTag kDoub = NeoFourCC("doub");
constexpr NeoTag kExte = NeoFourCC("exte");
constexpr NeoTag kPtr = NeoFourCC("ptr ");

bool IsNumber(NeoTag type)
{
    return type == kShor || type == kUshr || type == kLong || type == kUlng || type == kSing || type == kDoub ||
           type == kExte;
}

template <typename T>
T Read(const void* from)
{
    // Copying through memcpy lets the value sit at any alignment in the caller's buffer.
    T value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

template <typename T>
void Write(void* to, T value)
{
    std::memcpy(to, &value, sizeof value);
}

// A number of any numeric type (or bool) as long double, and as a 64-bit integer that keeps
// the low bits of integers exactly.
long double AsFloating(const void* from, NeoTag type)
{
    switch (type) {
    // A stored bool is one byte, and any nonzero byte counts as 1, so a byte of 7 does not become
    // 7.0.
    case kBool: return Read<uint8_t>(from) != 0 ? 1.0L : 0.0L;
    case kShor: return Read<int16_t>(from);
    case kUshr: return Read<uint16_t>(from);
    case kLong: return Read<int32_t>(from);
    case kUlng: return Read<uint32_t>(from);
    case kSing: return Read<float>(from);
    case kDoub: return Read<double>(from);
    case kExte: return Read<long double>(from);
    default: return 0;
    }
}

int64_t AsInteger(const void* from, NeoTag type)
{
    switch (type) {
    case kBool: return Read<uint8_t>(from) != 0 ? 1 : 0;
    case kShor: return Read<int16_t>(from);
    case kUshr: return Read<uint16_t>(from);
    case kLong: return Read<int32_t>(from);
    case kUlng: return Read<uint32_t>(from);
    default: {
        // Truncation toward zero; values beyond the 64-bit range (and NaN) give 0.
        const long double value = AsFloating(from, type);
        // The test is negated because NaN fails every comparison and so returns 0 here too. The
        // limit lies just under 2^63, about 9.223e18, which keeps the cast below defined; -3.9
        // passes and becomes -3.
        if (!(std::fabs(value) < 9.2e18L))
            return 0;
        return static_cast<int64_t>(value);
    }
    }
}

// The text of a 'TEXT', 'text', 'strp' or 'blob' value, and its length.
const char* SourceText(const void* from, NeoTag type, size_t& length)
{
    switch (type) {
    case kTEXT: {
        // The length comes from the first byte, so zero bytes inside the text are kept as
        // characters.
        const auto* s = static_cast<const unsigned char*>(from);
        length = s[0];
        return reinterpret_cast<const char*>(s + 1);
    }
    case kText: {
        const auto* text = static_cast<const char*>(from);
        length = std::strlen(text);
        return text;
    }
    case kStrp: {
        // Here from is the address of a pointer to the characters, while for 'text' it is the
        // address of the characters themselves. A null pointer reads as an empty text.
        const char* text = Read<const char*>(from);
        if (text == nullptr) {
            length = 0;
            return "";
        }
        length = std::strlen(text);
        return text;
    }
    case kBlob: {
        auto* blob = const_cast<ENeoBlob*>(static_cast<const ENeoBlob*>(from));
        const auto* bytes = static_cast<const char*>(blob->Lock());
        // The size is tested before the cast to size_t below, where a negative size would turn
        // into a huge bound.
        if (bytes == nullptr || blob->GetSize() <= 0) {
            length = 0;
            return "";
        }
        // Read as a NUL-terminated text, never past the blob's bytes.
        length = strnlen(bytes, static_cast<size_t>(blob->GetSize()));
        return bytes;
    }
    default: length = 0; return "";
    }
}

// The text form of a value for a 'TEXT' or 'text' target; false when the source cannot be text.
bool FormatText(const void* from, NeoTag type, char* out, size_t capacity, size_t& length)
{
    switch (type) {
    case kBool: length = std::snprintf(out, capacity, "%s", Read<uint8_t>(from) ? "TRUE" : "FALSE"); break;
    case kLong: length = std::snprintf(out, capacity, "%" PRId32, Read<int32_t>(from)); break;
    case kUlng: length = std::snprintf(out, capacity, "%" PRIu32, Read<uint32_t>(from)); break;
    case kShor: length = std::snprintf(out, capacity, "%d", Read<int16_t>(from)); break;
    case kUshr: length = std::snprintf(out, capacity, "%u", Read<uint16_t>(from)); break;
    case kSing: length = std::snprintf(out, capacity, "%e", static_cast<double>(Read<float>(from))); break;
    case kDoub: length = std::snprintf(out, capacity, "%le", Read<double>(from)); break;
    case kExte: length = std::snprintf(out, capacity, "%Le", Read<long double>(from)); break;
    default: return false;
    }
    // snprintf returns the length the full text would have had, so a cut text would report too
    // much. With the caller's 64-byte buffer the length is held to 63, leaving out the zero byte.
    length = std::min(length, capacity - 1);
    return true;
}

// The length must match exactly before any characters are compared, so "TRUE " with a trailing
// space is false. With counted set, which the caller does for 'TEXT' sources, the platform's text
// ordering decides; otherwise the bytes must be identical, so "True" is false.
bool TextIsTrue(const char* text, size_t length, bool counted)
{
    static const char* const kTrueTexts[] = {"TRUE", "true", "T", "t", "1"};
    for (const char* candidate : kTrueTexts) {
        const size_t candidateLength = std::strlen(candidate);
        if (candidateLength != length)
            continue;
        if (counted ? NeoCompareText(text, length, candidate, candidateLength) == 0
                    : std::memcmp(text, candidate, length) == 0)
            return true;
    }
    return false;
}

bool IsTextType(NeoTag type)
{
    return type == kTEXT || type == kText || type == kStrp || type == kBlob;
}

// Being noreturn, this lets branches that call it end without a value or a break.
[[noreturn]] void Fail(int16_t code)
{
    throw CException(code);
}

} // namespace

// The source and target must point to storage laid out as their tags say; for 'ptr ' and 'strp'
// that is a pointer variable. A recognised source type that the target does not accept fails with
// kNeoErrNotDatabase, an unrecognised tag on either side with kNeoErrUnknownType. Fail is called
// before anything is written, so the target keeps its old value then.
void NeoConvertValue(const void* from, NeoTag fromType, void* to, NeoTag toType)
{
    switch (toType) {
    case kTEXT:
    case kText: {
        // Pointers are refused here because FormatText would reject them as an unknown type,
        // giving the other error code.
        if (fromType == kPtr)
            Fail(kNeoErrNotDatabase);
        size_t length = 0;
        const char* text = nullptr;
        // Must outlive the copy below, since text may point into it.
        char formatted[64];
        if (IsTextType(fromType)) {
            text = SourceText(from, fromType, length);
        } else if (FormatText(from, fromType, formatted, sizeof formatted, length)) {
            text = formatted;
        } else {
            Fail(kNeoErrUnknownType);
        }
        if (toType == kTEXT) {
            // A short string holds 255 characters; longer texts are cut, never wrapped.
            auto* out = static_cast<unsigned char*>(to);
            out[0] = static_cast<unsigned char>(ShortStringAppendBytes(out + 1, 0, text, static_cast<long>(length)));
        } else {
            auto* out = static_cast<char*>(to);
            // memmove permits source and target to be the same or overlapping buffers, and the
            // zero byte is written only after the text has been moved.
            std::memmove(out, text, length);
            out[length] = '\0';
        }
        return;
    }
    case kBlob: {
        auto* blob = static_cast<ENeoBlob*>(to);
        if (fromType == kBlob) {
            blob->CopyFrom(*static_cast<const ENeoBlob*>(from));
            return;
        }
        if (fromType == kText || fromType == kStrp) {
            const char* text = fromType == kText ? static_cast<const char*>(from) : Read<const char*>(from);
            // A null 'strp' leaves the blob as it was. Otherwise the zero byte is stored with the
            // text, so "abc" gives 4 bytes, and SourceText later reads it back with length 3.
            if (text != nullptr)
                blob->SetData(text, static_cast<int32_t>(std::strlen(text) + 1), false);
            return;
        }
        if (fromType == kTEXT || fromType == kBool || fromType == kPtr || IsNumber(fromType))
            Fail(kNeoErrNotDatabase);
        Fail(kNeoErrUnknownType);
    }
    case kBool: {
        if (fromType == kBool) {
            Write<uint8_t>(to, Read<uint8_t>(from) != 0);
        } else if (fromType == kTEXT) {
            size_t length = 0;
            const char* text = SourceText(from, fromType, length);
            Write<uint8_t>(to, TextIsTrue(text, length, true));
        } else if (fromType == kText || fromType == kStrp) {
            size_t length = 0;
            const char* text = SourceText(from, fromType, length);
            Write<uint8_t>(to, TextIsTrue(text, length, false));
        } else if (fromType == kPtr) {
            Write<uint8_t>(to, Read<const void*>(from) != nullptr);
        } else if (fromType == kSing || fromType == kDoub || fromType == kExte) {
            // Floating types are tested without going through AsInteger, which would truncate 0.5
            // to 0 and make it false.
            Write<uint8_t>(to, AsFloating(from, fromType) != 0);  // NaN counts as true
        } else if (IsNumber(fromType)) {
            Write<uint8_t>(to, AsInteger(from, fromType) != 0);
        } else if (fromType == kBlob) {
            Fail(kNeoErrNotDatabase);
        } else {
            Fail(kNeoErrUnknownType);
        }
        return;
    }
    case kShor:
    case kUshr:
    case kLong:
    case kUlng: {
        int64_t value = 0;
        if (fromType == kBool || IsNumber(fromType)) {
            value = AsInteger(from, fromType);
        } else if (fromType == kText) {
            // Parsed as far as the text is a number: "12x" gives 12.
            const char* text = static_cast<const char*>(from);
            // Unsigned targets parse as unsigned, though only the low bits survive the write
            // below: "-1" becomes 4294967295 for 'ulng'. Text that does not start with a number
            // gives 0.
            value = (toType == kUshr || toType == kUlng) ? static_cast<int64_t>(std::strtoull(text, nullptr, 10))
                                                         : static_cast<int64_t>(std::strtoll(text, nullptr, 10));
        } else if (fromType == kTEXT || fromType == kBlob || fromType == kPtr || fromType == kStrp) {
            Fail(kNeoErrNotDatabase);
        } else {
            Fail(kNeoErrUnknownType);
        }
        // Signed and unsigned targets of one width share a write because the bits are the same.
        // Values out of range keep their low bits instead of being clamped: 70000 stored as 'shor'
        // gives 4464, and -1 stored as 'ushr' gives 65535.
        if (toType == kShor || toType == kUshr)
            Write<uint16_t>(to, static_cast<uint16_t>(value));
        else
            Write<uint32_t>(to, static_cast<uint32_t>(value));
        return;
    }
    case kSing:
    case kDoub:
    case kExte: {
        long double value = 0;
        if (fromType == kBool || IsNumber(fromType)) {
            value = AsFloating(from, fromType);
        } else if (fromType == kText) {
            // Parsing stops at the first character that cannot continue the number, so "1.5x"
            // gives 1.5 and a text without a number gives 0.
            value = std::strtold(static_cast<const char*>(from), nullptr);
        } else if (fromType == kTEXT || fromType == kBlob || fromType == kPtr || fromType == kStrp) {
            Fail(kNeoErrNotDatabase);
        } else {
            Fail(kNeoErrUnknownType);
        }
        if (toType == kSing)
            Write<float>(to, static_cast<float>(value));
        else if (toType == kDoub)
            Write<double>(to, static_cast<double>(value));
        else
            Write<long double>(to, value);
        return;
    }
    case kPtr:
    case kStrp: {
        const void* pointer = nullptr;
        if (fromType == kBlob) {
            auto* blob = const_cast<ENeoBlob*>(static_cast<const ENeoBlob*>(from));
            // The check comes before Lock, so no pointer is handed out for a blob held in a
            // handle.
            if (blob->IsInHandle())
                Fail(kNeoErrNotDatabase);
            pointer = blob->Lock();
        } else if (fromType == kPtr || fromType == kStrp) {
            pointer = Read<const void*>(from);
        } else if (fromType == kText) {
            // The result points into the source itself and no characters are copied, so it is
            // usable only while the source stays in place.
            pointer = from;
        } else if (fromType == kTEXT) {
            // A 'strp' target skips the length byte to reach the zero-terminated characters, while
            // a 'ptr ' target gets the address of the length byte.
            pointer = toType == kStrp ? static_cast<const unsigned char*>(from) + 1 : from;
        } else if (fromType == kBool || IsNumber(fromType)) {
            Fail(kNeoErrNotDatabase);
        } else {
            Fail(kNeoErrUnknownType);
        }
        Write<const void*>(to, pointer);
        return;
    }
    default: Fail(kNeoErrUnknownType);
    }
}
