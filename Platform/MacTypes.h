// The classic toolbox's fixed-size types, four-character codes, Pascal string types and result
// codes, declared here so that code written against the toolbox reads unchanged on Linux.
#pragma once

#include <cstddef>
#include <cstdint>

using SInt8 = std::int8_t;
using UInt8 = std::uint8_t;
using SInt16 = std::int16_t;
using UInt16 = std::uint16_t;
using SInt32 = std::int32_t;
using UInt32 = std::uint32_t;
using SInt64 = std::int64_t;
using UInt64 = std::uint64_t;

// The toolbox's Boolean is one byte holding 0 or 1; records that persist one rely on its size.
using Boolean = unsigned char;
using Byte = UInt8;
using SignedByte = SInt8;
using UniChar = UInt16;
using UniCharCount = unsigned long;
using ItemCount = unsigned long;
using ByteCount = unsigned long;
using Fixed = SInt32;
using Fract = SInt32;

using OSErr = SInt16;
using OSStatus = SInt32;
using OSType = UInt32;
using FourCharCode = UInt32;
using ResType = FourCharCode;
using ScriptCode = SInt16;
using LangCode = SInt16;
using RegionCode = SInt16;
using TextEncoding = UInt32;

// A Ptr is a plain block; a Handle is a master pointer that the memory manager may move
// (MacMemory.h).
using Ptr = char*;
using Handle = Ptr*;
using Size = long;
using ProcPtr = long (*)();

// Pascal strings: a length byte followed by that many bytes of text, no terminator.
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str32 = unsigned char[33];
using Str31 = unsigned char[32];
using Str27 = unsigned char[28];
using Str15 = unsigned char[16];
using StringPtr = unsigned char*;
using StringHandle = unsigned char**;
using ConstStringPtr = const unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStr63Param = const unsigned char*;
using ConstStr32Param = const unsigned char*;
using ConstStr31Param = const unsigned char*;
using ConstStr27Param = const unsigned char*;
using ConstStr15Param = const unsigned char*;

static_assert(sizeof(Boolean) == 1);
static_assert(sizeof(Str255) == 256 && sizeof(Str63) == 64 && sizeof(Str31) == 32);
static_assert(sizeof(Handle) == sizeof(void*));

// A four-character code is the big-endian reading of its four bytes: 'TEXT' is 0x54455854.
// Written with escapes, bytes above 0x7F are kept as bytes: FOUR_CHAR_CODE("\xA4" "DAZ") is
// 0xA444415A whatever the signedness of char. The literal must hold exactly four characters.
template <std::size_t N>
constexpr FourCharCode FOUR_CHAR_CODE(const char (&code)[N])
{
    static_assert(N == 5, "a four-character code has exactly four characters");
    return (FourCharCode(static_cast<unsigned char>(code[0])) << 24)
         | (FourCharCode(static_cast<unsigned char>(code[1])) << 16)
         | (FourCharCode(static_cast<unsigned char>(code[2])) << 8)
         | FourCharCode(static_cast<unsigned char>(code[3]));
}

static_assert(FOUR_CHAR_CODE("TEXT") == 0x54455854u);
static_assert(FOUR_CHAR_CODE("\xA4" "DAZ") == 0xA444415Au);

constexpr FourCharCode kUnknownType = 0x3F3F3F3Fu;  // '????'

// 2-byte packing: the layout of the 68k toolbox records that are persisted and exchanged.
#pragma pack(push, 2)
struct Point {
    SInt16 v;
    SInt16 h;
};
struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};
#pragma pack(pop)
static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8);

constexpr ScriptCode smSystemScript = -1;
constexpr ScriptCode smRoman = 0;

constexpr Boolean kTrue = 1;
constexpr Boolean kFalse = 0;

// Result codes. Negative values are errors, 0 is success; the numbers are the toolbox's.
constexpr OSErr noErr = 0;
// General.
constexpr OSErr paramErr = -50;
constexpr OSErr unimpErr = -4;
constexpr OSErr userCanceledErr = -128;
// Event manager.
constexpr OSErr evtNotEnb = 1;
// File manager.
constexpr OSErr dirFulErr = -33;
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr mFulErr = -41;
constexpr OSErr tmfoErr = -42;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr vLckdErr = -46;
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr rfNumErr = -51;
constexpr OSErr gfpErr = -52;
constexpr OSErr volOffLinErr = -53;
constexpr OSErr permErr = -54;
constexpr OSErr volOnLinErr = -55;
constexpr OSErr nsDrvErr = -56;
constexpr OSErr noMacDskErr = -57;
constexpr OSErr extFSErr = -58;
constexpr OSErr fsRnErr = -59;
constexpr OSErr badMDBErr = -60;
constexpr OSErr wrPermErr = -61;
constexpr OSErr dirNFErr = -120;
constexpr OSErr tmwdoErr = -121;
constexpr OSErr badMovErr = -122;
constexpr OSErr wrgVolTypErr = -123;
constexpr OSErr volGoneErr = -124;
constexpr OSErr fidNotFound = -1300;
constexpr OSErr fidExists = -1301;
constexpr OSErr notAFileErr = -1302;
constexpr OSErr diffVolErr = -1303;
constexpr OSErr afpAccessDenied = -5000;
constexpr OSErr afpObjectTypeErr = -5025;
constexpr OSErr errFSBadFSRef = -1401;
constexpr OSErr errFSNotAFolder = -1407;
constexpr OSErr errFSRefsDifferent = -1420;
// Memory manager.
constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;
constexpr OSErr memWZErr = -111;
constexpr OSErr memPurErr = -112;
constexpr OSErr memAdrErr = -110;
constexpr OSErr memLockedErr = -117;
// Resource manager.
constexpr OSErr resNotFound = -192;
constexpr OSErr resFNotFound = -193;
constexpr OSErr addResFailed = -194;
constexpr OSErr rmvResFailed = -196;
constexpr OSErr resAttrErr = -198;
constexpr OSErr mapReadErr = -199;
// Alias manager.
constexpr OSErr nullAliasErr = -32767;
// Preferences and text.
constexpr OSErr kTextUnsupportedEncodingErr = -8738;
constexpr OSErr kTECUnmappableElementErr = -8742;
