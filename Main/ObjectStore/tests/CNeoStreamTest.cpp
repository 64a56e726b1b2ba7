// The stored encoding of every primitive of the typed streams.
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "NeoMemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Bytes = std::vector<unsigned char>;

// Writes and reads share one position in the stream, so each test that writes first must call
// SetMark before it can read its own bytes back.
TEST(CNeoStreamTest, NumbersAreBigEndian)
{
    NeoMemoryStream stream;
    stream.WriteLong(0x01020304);
    stream.WriteShort(0x0506);
    // The top bit is set, so this value would come back negative if it were read as a signed
    // 32-bit number.
    stream.WriteUnsignedLong(0xA447454C);
    stream.WriteTag(NeoFourCC("obj "));
    EXPECT_EQ(stream.fBytes, (Bytes{1, 2, 3, 4, 5, 6, 0xA4, 0x47, 0x45, 0x4C, 'o', 'b', 'j', ' '}));

    stream.SetMark(0);
    EXPECT_EQ(stream.ReadLong(), 0x01020304);
    EXPECT_EQ(stream.ReadShort(), 0x0506);
    EXPECT_EQ(stream.ReadUnsignedLong(), 0xA447454Cu);
    EXPECT_EQ(stream.ReadTag(), NeoFourCC("obj "));
}

TEST(CNeoStreamTest, FloatingValuesRoundTripInIeeeBigEndian)
{
    NeoMemoryStream stream;
    stream.WriteFloat(1.0f);
    stream.WriteDouble(-2.5);
    stream.WriteExtended(3.25L);
    // This must be an ASSERT: the iterator ranges and indexes below would run outside the vector
    // if the stream were shorter than 28 bytes.
    ASSERT_EQ(stream.fBytes.size(), 4u + 8u + 16u);
    EXPECT_EQ(Bytes(stream.fBytes.begin(), stream.fBytes.begin() + 4), (Bytes{0x3F, 0x80, 0, 0}));
    // -2.5 is -1.25 * 2^1. The biased exponent 1024 with the sign bit gives 0xC0 0x0, and the
    // fraction .25 supplies the 4.
    EXPECT_EQ(Bytes(stream.fBytes.begin() + 4, stream.fBytes.begin() + 12), (Bytes{0xC0, 0x04, 0, 0, 0, 0, 0, 0}));
    // 80-bit extended: sign and exponent first (3.25 = 1.625 * 2^1: exponent 0x4000), six zero bytes after.
    EXPECT_EQ(stream.fBytes[12], 0x40);
    EXPECT_EQ(stream.fBytes[13], 0x00);
    // The extended format stores its leading 1 explicitly: 1.625 is 1.101 in binary, so the top
    // mantissa byte is 1101 0000.
    EXPECT_EQ(stream.fBytes[14], 0xD0);
    // The ten value bytes fill 12 to 21, which leaves 22 to 27 as padding.
    for (int i = 22; i < 28; ++i)
        EXPECT_EQ(stream.fBytes[i], 0);
    stream.SetMark(0);
    EXPECT_EQ(stream.ReadFloat(), 1.0f);
    EXPECT_EQ(stream.ReadDouble(), -2.5);
    EXPECT_EQ(stream.ReadExtended(), 3.25L);
}

TEST(CNeoStreamTest, BooleansAreFFAndAnyNonZeroReadsTrue)
{
    NeoMemoryStream stream;
    stream.WriteBoolean(true);
    stream.WriteBoolean(false);
    EXPECT_EQ(stream.fBytes, (Bytes{0xFF, 0x00}));
    // The input holds 0x01 rather than the written form 0xFF, so a reader that compared with 0xFF
    // would fail here.
    NeoMemoryStream stored(Bytes{0x01, 0x00});
    EXPECT_TRUE(stored.ReadBoolean());
    EXPECT_FALSE(stored.ReadBoolean());
}

TEST(CNeoStreamTest, BitsAreStoredWithReversedBitOrder)
{
    NeoMemoryStream stream;
    const unsigned char bits[2] = {0x01, 0x03};
    stream.WriteBits(bits, 2);
    // Only the bits inside a byte turn round, 00000011 becoming 11000000; the bytes keep their
    // order.
    EXPECT_EQ(stream.fBytes, (Bytes{0x80, 0xC0}));
    stream.SetMark(0);
    unsigned char back[2] = {};
    stream.ReadBits(back, 2);
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0x03);
}

// Bits go out reversed a piece at a time: runs shorter than a piece, exactly one, and across
// pieces, each after a byte already in the stream and followed by another, read back whole.
struct BitsCase {
    const char* name;
    size_t count;
};

class CNeoStreamBitsTest : public testing::TestWithParam<BitsCase> {};

TEST_P(CNeoStreamBitsTest, EveryByteReversedInPlaceAndReadBack)
{
    const size_t count = GetParam().count;
    Bytes bits(count), reversed(count);
    for (size_t i = 0; i < count; ++i) {
        // 37 is odd, so the values do not repeat within 256 bytes (1, 38, 75, ...), and a byte
        // that is swapped, skipped or written twice shows up in the comparison.
        bits[i] = static_cast<unsigned char>(i * 37 + 1);
        unsigned char r = 0;
        // Bit b moves to bit 7 - b, computed here independently of the stream: 0x26 becomes 0x64.
        for (int b = 0; b < 8; ++b)
            r = static_cast<unsigned char>(r | (((bits[i] >> b) & 1) << (7 - b)));
        reversed[i] = r;
    }
    NeoMemoryStream stream;
    stream.WriteChar('<');
    stream.WriteBits(bits.data(), count);
    stream.WriteChar('>');
    Bytes expected{'<'};
    expected.insert(expected.end(), reversed.begin(), reversed.end());
    expected.push_back('>');
    EXPECT_EQ(stream.fBytes, expected);

    stream.SetMark(1);
    Bytes back(count);
    stream.ReadBits(back.data(), count);
    EXPECT_EQ(back, bits);
    // Finding the closing byte here shows that ReadBits moved the mark by exactly count.
    EXPECT_EQ(stream.ReadChar(), '>');
}

// With a count of 0 the vectors are empty and data() may be null, so both calls must cope with
// that. The 150 bytes make two runs of 64 and a rest of 22.
INSTANTIATE_TEST_SUITE_P(Runs, CNeoStreamBitsTest,
                         testing::Values(BitsCase{"none", 0}, BitsCase{"one", 1}, BitsCase{"flagsWord", 2},
                                         BitsCase{"onePiece", 64}, BitsCase{"pieceAndOne", 65},
                                         BitsCase{"threePieces", 150}),
                         [](const testing::TestParamInfo<BitsCase>& info) { return std::string(info.param.name); });

// Strings carry their length in the first byte, and writeMax includes that byte. The expected
// length is therefore the smaller of storedLength and writeMax - 1, and expectedBytes is one more.
struct StringCase {
    const char* name;
    size_t storedLength;
    size_t writeMax;
    size_t expectedLengthByte;
    size_t expectedBytes;
};

class CNeoStreamStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(CNeoStreamStringTest, WriteStringCutsToTheMaximum)
{
    const StringCase& c = GetParam();
    // One length byte plus the 255 characters it can count at most.
    unsigned char text[256] = {};
    text[0] = static_cast<unsigned char>(c.storedLength);
    for (size_t i = 1; i <= c.storedLength; ++i)
        text[i] = static_cast<unsigned char>('a' + i % 26);
    NeoMemoryStream stream;
    stream.WriteString(text, c.writeMax);
    ASSERT_EQ(stream.fBytes.size(), c.expectedBytes);
    EXPECT_EQ(stream.fBytes[0], c.expectedLengthByte);
    EXPECT_EQ(std::string(stream.fBytes.begin() + 1, stream.fBytes.end()),
              std::string(reinterpret_cast<char*>(text + 1), c.expectedLengthByte));
}

// Ten characters under a maximum of 8 leave room for 7, so the length byte must be lowered to 7 as
// well, not copied as 10.
INSTANTIATE_TEST_SUITE_P(Cases, CNeoStreamStringTest,
                         testing::Values(StringCase{"TenCharactersMaximum8", 10, 8, 7, 8},
                                         StringCase{"Full255Maximum256", 255, 256, 255, 256},
                                         StringCase{"FitsExactly", 7, 8, 7, 8},
                                         StringCase{"Empty", 0, 8, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CNeoStreamTest, ReadStringKeepsMaxMinusOneAndConsumesTheWholeString)
{
    Bytes stored{20};
    for (int i = 0; i < 20; ++i)
        stored.push_back(static_cast<unsigned char>('A' + i));
    stored.push_back(0x99);  // the next value
    NeoMemoryStream stream(stored);
    unsigned char buffer[8] = {};
    stream.ReadString(buffer, 8);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), 7), "ABCDEFG");
    // The mark passes the length byte and all 20 characters, although only 7 were kept; otherwise
    // the next read would start inside the text instead of at 0x99.
    EXPECT_EQ(stream.GetMark(), 21u);

    NeoMemoryStream shortOne(Bytes{3, 'a', 'b', 'c'});
    // The non-zero fill ensures that the zero checked at index 4 was put there by ReadString.
    unsigned char roomy[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    shortOne.ReadString(roomy, 8);
    EXPECT_EQ(roomy[0], 3);
    EXPECT_EQ(roomy[4], 0) << "a terminator follows a text shorter than max - 1";
}

TEST(CNeoStreamTest, MarksTakeTheFormatsMarkWidth)
{
    CNeoFormat wide(3, 0x502, true, true, true, true, 16, 6, 8, 4, 4);
    NeoMemoryStream stream;
    stream.SetWriteFormat(&wide);
    stream.WriteMark(0x00000100);
    // The low four bytes come first, big-endian, and the four zero bytes follow. This is not a
    // plain 8-byte big-endian number, which would have its 1 in the seventh byte.
    EXPECT_EQ(stream.fBytes, (Bytes{0, 0, 1, 0, 0, 0, 0, 0}));
    stream.SetReadFormat(&wide);
    // A value after the mark shows that ReadMark consumes all eight bytes, not just the four that
    // carry the number.
    stream.WriteLong(7);
    stream.SetMark(0);
    EXPECT_EQ(stream.ReadMark(), 0x100u);
    EXPECT_EQ(stream.ReadLong(), 7);

    CNeoFormat narrow(3, 0x502, true, true, true, true, 16, 6, 4, 4, 4);
    NeoMemoryStream four;
    four.SetWriteFormat(&narrow);
    four.WriteMark(0x12345678);
    EXPECT_EQ(four.fBytes, (Bytes{0x12, 0x34, 0x56, 0x78}));
}

TEST(CNeoStreamTest, ReadBlobOfSizeZeroReturnsNullAndKeepsTheMark)
{
    NeoMemoryStream stream(Bytes(64, 0xAB));
    stream.SetMark(12);
    int32_t size = 0;
    EXPECT_EQ(stream.ReadBlob(32, size, false), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(stream.GetMark(), 12u);
    // Here the reference is zero while the size is not; the result is again null, and size is
    // reset to 0 for the caller.
    size = 5;
    EXPECT_EQ(stream.ReadBlob(0, size, false), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(CNeoStreamTest, ReadBlobReadsAtTheMarkCountsTheBytesAndReturns)
{
    Bytes stored(64, 0);
    for (int i = 0; i < 8; ++i)
        stored[40 + i] = static_cast<unsigned char>(i + 1);
    NeoMemoryStream stream(stored);
    stream.SetMark(12);
    const size_t before = NeoBytesInUse();
    int32_t size = 8;
    void* bytes = stream.ReadBlob(40, size, false);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(static_cast<unsigned char*>(bytes)[7], 8);
    // The blob is read from offset 40, yet the mark is back at 12, so a caller can go on reading
    // where it was.
    EXPECT_EQ(stream.GetMark(), 12u);
    EXPECT_EQ(NeoBytesInUse(), before + 8);
    // Freeing the block and giving its 8 bytes back to the count are two separate steps for the
    // caller.
    std::free(bytes);
    NeoReleaseResident(8);
}

TEST(CNeoStreamTest, ReadBlobRefusesAReferencePastTheEndBeforeAllocating)
{
    NeoMemoryStream stream(Bytes(64, 0));
    const size_t before = NeoBytesInUse();
    // Only 24 bytes follow offset 40. Adding 40 to this size also exceeds a signed 32-bit integer,
    // so a range check done in that type could overflow.
    int32_t size = 0x7FFFFFFF;
    try {
        stream.ReadBlob(40, size, false);
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 28787);
    }
    // A negative size must be refused even though offset 8 itself lies within the stream.
    size = -4;
    EXPECT_THROW(stream.ReadBlob(8, size, false), CException);
    // Neither refused call may leave anything added to the count.
    EXPECT_EQ(NeoBytesInUse(), before);
}

TEST(CNeoStreamTest, ReadsPastTheEndThrow)
{
    // Two bytes are present where ReadLong needs four, so a partly available value throws too.
    NeoMemoryStream stream(Bytes{1, 2});
    EXPECT_THROW(stream.ReadLong(), CException);
}
