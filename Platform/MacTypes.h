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

constexpr Boolean kTrue = 1;
constexpr Boolean kFalse = 0;

// Result codes. Negative values are errors, 0 is success; the numbers are the toolbox's.
enum : OSErr {
    noErr = 0,
    // General.
    paramErr = -50,
    unimpErr = -4,
    userCanceledErr = -128,
    // Event manager.
    evtNotEnb = 1,
    // File manager.
    dirFulErr = -33,
    dskFulErr = -34,
    nsvErr = -35,
    ioErr = -36,
    bdNamErr = -37,
    fnOpnErr = -38,
    eofErr = -39,
    posErr = -40,
    mFulErr = -41,
    tmfoErr = -42,
    fnfErr = -43,
    wPrErr = -44,
    fLckdErr = -45,
    vLckdErr = -46,
    fBsyErr = -47,
    dupFNErr = -48,
    opWrErr = -49,
    rfNumErr = -51,
    gfpErr = -52,
    volOffLinErr = -53,
    permErr = -54,
    volOnLinErr = -55,
    nsDrvErr = -56,
    noMacDskErr = -57,
    extFSErr = -58,
    fsRnErr = -59,
    badMDBErr = -60,
    wrPermErr = -61,
    dirNFErr = -120,
    tmwdoErr = -121,
    badMovErr = -122,
    wrgVolTypErr = -123,
    volGoneErr = -124,
    fidNotFound = -1300,
    fidExists = -1301,
    notAFileErr = -1302,
    diffVolErr = -1303,
    afpAccessDenied = -5000,
    afpObjectTypeErr = -5025,
    errFSBadFSRef = -1401,
    errFSNotAFolder = -1407,
    // Memory manager.
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    memPurErr = -112,
    memAdrErr = -110,
    memLockedErr = -117,
    // Resource manager.
    resNotFound = -192,
    resFNotFound = -193,
    addResFailed = -194,
    rmvResFailed = -196,
    resAttrErr = -198,
    mapReadErr = -199,
    // Alias manager.
    nullAliasErr = -32767,
    // Preferences and text.
    kTextUnsupportedEncodingErr = -8738,
    kTECUnmappableElementErr = -8742,
};
