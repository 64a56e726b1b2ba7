// Counted buffers and the growable integer list.
#include "Main/UIExtensions/CountedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CountedBufferTest, NoBufferForLengthsOfZeroOrLess)
{
    EXPECT_EQ(AllocCountedBuffer(0, true), nullptr);
    EXPECT_EQ(AllocCountedBuffer(-5, false), nullptr);
}

TEST(CountedBufferTest, AZeroFilledBufferKnowsItsLength)
{
    auto* buffer = static_cast<unsigned char*>(AllocCountedBuffer(10, true));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(GetCountedBufferSize(buffer), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buffer[i], 0);
    FreeCountedBuffer(buffer);
    FreeCountedBuffer(nullptr);
}

TEST(CountedBufferTest, ReallocationKeepsContentsAndZeroFrees)
{
    // A null buffer makes the reallocation act as an allocation, so no AllocCountedBuffer call has
    // to come first.
    auto* buffer = static_cast<unsigned char*>(ReallocCountedBuffer(nullptr, 8));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(GetCountedBufferSize(buffer), 8);
    std::memcpy(buffer, "ABCDEFGH", 8);
    buffer = static_cast<unsigned char*>(ReallocCountedBuffer(buffer, 4000));
    EXPECT_EQ(GetCountedBufferSize(buffer), 4000);
    EXPECT_EQ(std::memcmp(buffer, "ABCDEFGH", 8), 0);
    buffer = static_cast<unsigned char*>(ReallocCountedBuffer(buffer, 3));
    EXPECT_EQ(GetCountedBufferSize(buffer), 3);
    EXPECT_EQ(std::memcmp(buffer, "ABC", 3), 0);
    // A length of zero frees the buffer and returns null, so no FreeCountedBuffer follows; the old
    // pointer must not be used again.
    EXPECT_EQ(ReallocCountedBuffer(buffer, 0), nullptr);
}

TEST(CountedBufferTest, CopyBytesCheckedIgnoresNullsAndEmptyCountsAndAllowsOverlap)
{
    char bytes[8] = "abcdefg";
    CopyBytesChecked(nullptr, bytes, 3);
    CopyBytesChecked(bytes, nullptr, 3);
    CopyBytesChecked(bytes, bytes + 1, 0);
    CopyBytesChecked(bytes, bytes + 1, -2);
    EXPECT_STREQ(bytes, "abcdefg");
    // Source comes first, destination second, and they overlap: "abcde" lands on positions 1 to 5,
    // giving "aabcdeg". A plain forward byte loop would read its own output and give "aaaaaag".
    CopyBytesChecked(bytes, bytes + 1, 5);
    EXPECT_STREQ(bytes, "aabcdeg");
}

TEST(CountedBufferTest, AppendingGrowsTheListByNineEntriesWhenFull)
{
    // A list of 3 entries in a 16-byte buffer: appending makes 4 and resizes to 56 bytes.
    auto* list = static_cast<int32_t*>(AllocCountedBuffer(16, true));
    list[0] = 3;
    list[1] = 10;
    list[2] = 20;
    list[3] = 30;
    // Slot 0 holds the count, so 16 bytes are full at three entries. Growing adds ten 4-byte
    // slots, one for the new value and nine spare: 16 + 40 = 56 bytes.
    AppendToCountedIntList(list, 40);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(list[4], 40);
    EXPECT_EQ(list[3], 30);
    EXPECT_EQ(GetCountedBufferSize(list), 56);
    // Room is left now: the next append does not resize.
    int32_t* before = list;
    AppendToCountedIntList(list, 50);
    // An append that fits must leave the list where it is, while one that grows it may move it;
    // that is why the address is compared only across the second append.
    EXPECT_EQ(list, before);
    EXPECT_EQ(GetCountedBufferSize(list), 56);
    EXPECT_EQ(list[0], 5);
    FreeCountedBuffer(list);
}
