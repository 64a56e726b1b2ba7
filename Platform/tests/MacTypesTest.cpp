// Sizes and layouts of the classic types, four-character codes, byte order and Pascal strings.
#include "Platform/Endian.h"
#include "Platform/MacTypes.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MacTypes, FixedSizes)
{
    // These sizes are checked while compiling, so a wrong one stops the build before any test
    // runs.
    static_assert(sizeof(SInt8) == 1 && sizeof(UInt16) == 2 && sizeof(SInt32) == 4 && sizeof(UInt64) == 8);
    static_assert(sizeof(OSErr) == 2 && sizeof(OSStatus) == 4 && sizeof(OSType) == 4);
    // A Pascal string type has one byte more than its name says, for the length in front: 64 for
    // Str63.
    static_assert(sizeof(Str63) == 64 && sizeof(Str27) == 28);
    EXPECT_EQ(sizeof(Rect), 8u);
}

struct CodeCase {
    const char* name;
    FourCharCode code;
    UInt32 expected;
};

class FourCharCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(FourCharCodes, ReadBigEndian)
{
    EXPECT_EQ(GetParam().code, GetParam().expected);
}

// The first character lands in the highest byte: "TEXT" is 54 45 58 54. The codes with bytes above
// 0x7F would go wrong if char were sign-extended, as the set bits would spill into the bytes
// above. "\xA4" "6Pr" is split because 6 would otherwise join the escape, while G in "\xA4GEL"
// cannot.
INSTANTIATE_TEST_SUITE_P(Codes, FourCharCodes,
    testing::Values(CodeCase{"TEXT", FOUR_CHAR_CODE("TEXT"), 0x54455854u},
                    CodeCase{"list", FOUR_CHAR_CODE("list"), 0x6C697374u},
                    CodeCase{"TrailingBlank", FOUR_CHAR_CODE("fss "), 0x66737320u},
                    CodeCase{"SectionSignCreator", FOUR_CHAR_CODE("\xA4GEL"), 0xA447454Cu},
                    CodeCase{"SectionSignType", FOUR_CHAR_CODE("\xA4" "6Pr"), 0xA4365072u},
                    CodeCase{"HighByteLast", FOUR_CHAR_CODE("ab\x80\xFF"), 0x616280FFu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultCodes, ClassicNumbers)
{
    // The numbers are written out as literals so that a changed constant fails here instead of
    // being compared with itself.
    struct {
        OSErr code;
        int number;
    } const table[] = {{noErr, 0}, {eofErr, -39}, {fnfErr, -43}, {dupFNErr, -48}, {dskFulErr, -34},
                       {ioErr, -36}, {bdNamErr, -37}, {permErr, -54}, {wPrErr, -44}, {vLckdErr, -46},
                       {fBsyErr, -47}, {memFullErr, -108}, {paramErr, -50}, {posErr, -40},
                       {nsvErr, -35}, {fnOpnErr, -38}, {tmfoErr, -42}, {opWrErr, -49},
                       {afpAccessDenied, -5000}, {dirNFErr, -120}, {resNotFound, -192},
                       {wrPermErr, -61}, {fLckdErr, -45}};
    for (const auto& row : table)
        EXPECT_EQ(row.code, row.number);
}

TEST(ByteOrder, ConvertsBothWays)
{
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78};
    UInt32 raw;
    // Copying the bytes gives the value as this machine would read it from a file, so the checks
    // hold on little-endian and big-endian processors alike.
    std::memcpy(&raw, bytes, 4);
    EXPECT_EQ(EndianU32_BtoN(raw), 0x12345678u);
    EXPECT_EQ(EndianU32_NtoB(EndianU32_BtoN(raw)), raw);
    UInt16 raw16;
    std::memcpy(&raw16, bytes, 2);
    EXPECT_EQ(EndianU16_BtoN(raw16), 0x1234u);
    EXPECT_EQ(EndianS16_BtoN(EndianS16_NtoB(-2)), -2);
    EXPECT_EQ(EndianS64_BtoN(EndianS64_NtoB(-1234567890123LL)), -1234567890123LL);
    EXPECT_EQ(LoadBigEndian32(bytes), 0x12345678u);
    // Starting at the second byte reads 34 56 from an odd offset, so the load must not depend on
    // alignment.
    EXPECT_EQ(LoadBigEndian16(bytes + 1), 0x3456u);
    unsigned char out[4];
    StoreBigEndian32(out, 0xA4365072u);
    EXPECT_EQ(out[0], 0xA4);
    EXPECT_EQ(out[3], 0x72);
    // Only the first two bytes of the buffer are rewritten, high byte first.
    StoreBigEndian16(out, 0xFFFE);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xFE);
}

TEST(PascalStrings, CopiesBoundedByCapacity)
{
    Str255 text;
    c2pstrcpy(text, "CNeoInode");
    EXPECT_EQ(text[0], 9);
    EXPECT_EQ(PascalToString(text), "CNeoInode");

    std::string longText(300, 'x');
    c2pstrcpy(text, longText.c_str());
    // The length is a single byte, so 300 characters are cut to 255.
    EXPECT_EQ(text[0], 255);

    // The largest Pascal string needs 256 bytes as a C string: 255 characters and the NUL.
    char back[256];
    p2cstrcpy(back, text);
    EXPECT_EQ(std::strlen(back), 255u);

    Str63 name;
    // The capacity counts the length byte, so 64 leaves room for 63 characters. A false result
    // reports the cut, but the part that fits is stored.
    EXPECT_FALSE(StringToPascal(std::string(70, 'n'), name, sizeof(name)));
    EXPECT_EQ(name[0], 63);
    EXPECT_TRUE(StringToPascal("Report", name, sizeof(name)));
    EXPECT_EQ(PascalToString(name), "Report");
}

TEST(PascalStrings, ConcatenationStopsAt255)
{
    Str255 a, b;
    StringToPascal(std::string(200, 'a'), a);
    StringToPascal(std::string(100, 'b'), b);
    // Of the 100 characters in b only 55 fit behind the 200 already in a.
    PLstrcat(a, b);
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(a[255], 'b');
    EXPECT_EQ(a[200], 'a');
}

TEST(PascalStrings, InPlaceConversionsRoundTrip)
{
    char buffer[256] = "Contig 12";
    // The length byte takes the room the terminating NUL gives up, so both forms of these nine
    // characters fill ten bytes and the conversion can stay in the buffer.
    StringPtr p = c2pstr(buffer);
    EXPECT_EQ(p[0], 9);
    EXPECT_STREQ(p2cstr(p), "Contig 12");
}

TEST(PascalStrings, ByteOrderComparison)
{
    // A prefix sorts before the longer string, and bytes compare as unsigned: A4 comes after 'z'
    // (0x7A), although as a signed char it would be negative.
    struct {
        const char* a;
        const char* b;
        short order;
    } const table[] = {{"abc", "abc", 0}, {"ab", "abc", -1}, {"abd", "abc", 1}, {"", "", 0},
                       {"B", "a", -1}, {"\xA4", "z", 1}};
    for (const auto& row : table) {
        Str255 a, b;
        StringToPascal(row.a, a);
        StringToPascal(row.b, b);
        EXPECT_EQ(PLstrcmp(a, b), row.order) << row.a << " vs " << row.b;
    }
}

}  // namespace
