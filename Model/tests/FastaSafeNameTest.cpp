// Names made safe for FASTA headers.
#include "Model/FastaSafeName.h"

#include <gtest/gtest.h>

TEST(FastaSafeName, ReplacesExactlyTheTwentyCharacters)
{
    EXPECT_EQ(HXModel::fastaSafeName(" \t\n\r()[],?/\\<>*|:;\"'"), std::string(20, '_'));
    EXPECT_EQ(HXModel::fastaSafeName("a b|c"), "a_b_c");
    // The two UTF-8 bytes of the accented letter stay as they are, and so do hyphen, dot,
    // underscore and braces.
    EXPECT_EQ(HXModel::fastaSafeName("Fr\xc3\xa9g-1.2_x{}"), "Fr\xc3\xa9g-1.2_x{}");
    EXPECT_EQ(HXModel::fastaSafeName(""), "");
}
