// CException and the object store's throwing helpers.
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <cstring>

// Pins how platform error codes become CException objects. A helper call either returns normally
// or throws, and the catch blocks then read the code, the detail and the text back. Codes are kept
// as signed 16-bit values, so wider inputs are reduced before they are judged.
TEST(CExceptionTest, ThrowIfOSErrReturnsOnZeroAndThrowsTheCodeOtherwise)
{
    EXPECT_NO_THROW(ThrowIfOSErr(0));
    try {
        ThrowIfOSErr(-43);
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -43);
        EXPECT_EQ(error.detail, 0);
    }
}

TEST(CExceptionTest, CodesKeepTheirLow16Bits)
{
    // -108 and 65428 are the same 16 bits, since 65536 - 108 = 65428.
    const CException outOfMemory(-108);
    EXPECT_EQ(static_cast<uint16_t>(outOfMemory.code), 65428);
    EXPECT_EQ(CException(0x10000 - 43).code, -43);
    // A 32-bit value whose low 16 bits are 0 is no error.
    EXPECT_NO_THROW(ThrowIfOSErr(0x10000));
}

TEST(CExceptionTest, ThrowIfNilPassesPointersAndThrowsOutOfMemoryOnNull)
{
    int value = 0;
    EXPECT_EQ(ThrowIfNil(&value), &value);
    try {
        // The cast gives the helper a pointer type to deduce; a bare nullptr has none.
        ThrowIfNil(static_cast<int*>(nullptr));
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -108);
    }
}

TEST(CExceptionTest, CopiesCarryAllThreeFields)
{
    CException original(28787, 17);
    std::strcpy(original.message, "damaged header");
    const CException copy(original);
    EXPECT_EQ(copy.code, 28787);
    EXPECT_EQ(copy.detail, 17);
    // Compares the whole buffer, including the bytes after the terminator.
    EXPECT_EQ(std::memcmp(copy.message, original.message, sizeof copy.message), 0);
    EXPECT_STREQ(copy.what(), "damaged header");
}

TEST(CExceptionTest, IsCaughtAsStdException)
{
    try {
        throw CException(-50);
    } catch (const std::exception& error) {
        EXPECT_NE(std::strstr(error.what(), "-50"), nullptr);
        // Returning here keeps the FAIL below for the case where nothing was caught.
        return;
    }
    FAIL();
}
