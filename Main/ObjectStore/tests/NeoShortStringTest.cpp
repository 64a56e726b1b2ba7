// Byte-order helpers and short strings.
#include "Main/ObjectStore/NeoByteOrder.h"
#include "Main/ObjectStore/NeoShortString.h"

#include <gtest/gtest.h>

#include <string>

// Runs the byte-order helpers and the short string functions on small fixed inputs. A short string
// holds its length in byte 0, its text from byte 1 and a zero after the text, so the tests index
// the array directly to check all three parts.
TEST(NeoByteOrderTest, SwapPairsExchangesEachPair)
{
    const unsigned char source[4] = {0x01, 0x02, 0x03, 0x04};
    unsigned char target[4] = {};
    SwapPairs(source, target, 4);
    EXPECT_EQ(target[0], 0x02);
    EXPECT_EQ(target[1], 0x01);
    EXPECT_EQ(target[2], 0x04);
    EXPECT_EQ(target[3], 0x03);
}

TEST(NeoByteOrderTest, ReverseWorksInPlace)
{
    unsigned char bytes[4] = {0x01, 0x02, 0x03, 0x04};
    // Source and target are the same array, so a byte overwritten before it was read would show up
    // here.
    Reverse4(bytes, bytes);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(bytes[2], 0x02);
    EXPECT_EQ(bytes[3], 0x01);

    unsigned char ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Reverse10(ten, ten);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ten[i], 9 - i);
}

TEST(NeoByteOrderTest, BitReversalTable)
{
    // Bit 0 trades places with bit 7, bit 1 with bit 6: 1 becomes 0x80 and 3 becomes 0xC0.
    const unsigned char expected[8] = {0x00, 0x80, 0x40, 0xC0, 0x20, 0xA0, 0x60, 0xE0};
    for (unsigned value = 0; value < 8; ++value)
        EXPECT_EQ(NeoReverseBits(static_cast<unsigned char>(value)), expected[value]);
    // Reversing twice must give back each of the 256 byte values.
    for (unsigned value = 0; value < 256; ++value)
        EXPECT_EQ(NeoReverseBits(NeoReverseBits(static_cast<unsigned char>(value))), value);
}

TEST(NeoShortStringTest, AssignmentStoresLengthTextAndTerminator)
{
    NeoShortString s;
    ShortStringFromC(s, "CNeoInode");
    EXPECT_EQ(s[0], 9);
    EXPECT_EQ(std::string(ShortStringText(s), 9), "CNeoInode");
    // The nine characters fill bytes 1 to 9, which puts the terminator at 10.
    EXPECT_EQ(s[10], 0);

    ShortStringClear(s);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 0);
}

TEST(NeoShortStringTest, TextsAndAppendsStopAt255Characters)
{
    // The store's strings used to keep only the low 8 bits of a longer length (300 became 44).
    NeoShortString s;
    const std::string long300(300, 'x');
    ShortStringFromC(s, long300.c_str());
    EXPECT_EQ(ShortStringLength(s), 255u);
    // A full string uses bytes 1 to 255, so the terminator needs a byte at index 256.
    EXPECT_EQ(s[256], 0);

    ShortStringFromC(s, std::string(250, 'a').c_str());
    ShortStringAppendC(s, "bcdefghij");
    EXPECT_EQ(ShortStringLength(s), 255u);
    // After 250 characters only five more fit, so "bcdef" is kept and "ghij" dropped.
    EXPECT_EQ(std::string(ShortStringText(s) + 250, 5), "bcdef");
}

TEST(NeoShortStringTest, ComparisonOrdersEmptyFirstAndNeedsEqualLengthsForEquality)
{
    NeoShortString empty, a, b, ab;
    ShortStringClear(empty);
    ShortStringFromC(a, "a");
    ShortStringFromC(b, "b");
    ShortStringFromC(ab, "ab");
    // The comparison takes text and length separately, hence the + 1 past the length byte.
    EXPECT_EQ(ShortStringCompare(empty + 1, 0, empty + 1, 0), 0);
    EXPECT_EQ(ShortStringCompare(empty + 1, 0, a + 1, 1), -1);
    EXPECT_EQ(ShortStringCompare(a + 1, 1, empty + 1, 0), 1);
    EXPECT_LT(ShortStringCompare(a + 1, 1, b + 1, 1), 0);
    EXPECT_TRUE(ShortStringEqual(a, a));
    EXPECT_FALSE(ShortStringEqual(a, ab));
    NeoShortString copy;
    ShortStringFromShort(copy, ab);
    EXPECT_TRUE(ShortStringEqual(copy, ab));
}
