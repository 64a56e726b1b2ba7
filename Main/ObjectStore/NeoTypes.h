// Basic value types of the object store: four-character tags, marks, object and class IDs.
#pragma once

#include <cstdint>

using NeoTag = uint32_t;      // a four-character code, first character in the high byte
using NeoMark = uint32_t;     // byte offset in a database file; 0 = not in the file
using NeoID = int32_t;        // object ID, unique within a database
using NeoClassID = int32_t;   // class ID, -45 to 100

// 'ID  ' and friends written as NeoFourCC("ID  "), since multi-character literals are
// implementation-defined in C++.
constexpr NeoTag NeoFourCC(const char (&text)[5])
{
    return (NeoTag(static_cast<unsigned char>(text[0])) << 24) |
           (NeoTag(static_cast<unsigned char>(text[1])) << 16) |
           (NeoTag(static_cast<unsigned char>(text[2])) << 8) |
           NeoTag(static_cast<unsigned char>(text[3]));
}

inline constexpr NeoTag kNeoNullTag = NeoFourCC("null");
