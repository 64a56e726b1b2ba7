// The application's name and the international resource handles.
#include "Platform/LowMem.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/TextUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(LowMem, ApplicationNameDefaultsToTheExecutable)
{
    EXPECT_EQ(PascalToString(LMGetCurApName()), "PlatformTests");
    // The name goes in as UTF-8 and comes back as Mac Roman: the section sign is C2 A7 in the
    // first and the single byte A4 in the second.
    Platform::SetApplicationName("Readweaver \xC2\xA7");
    EXPECT_EQ(PascalToString(LMGetCurApName()), "Readweaver \xA4");
    Platform::SetApplicationName("");
    EXPECT_EQ(PascalToString(LMGetCurApName()), "PlatformTests");
}

TEST(LowMem, SortingTableHandleIsAcceptedByComparisons)
{
    Handle itl2 = GetIntlResource(2);
    ASSERT_NE(itl2, nullptr);
    EXPECT_TRUE(IsValidHandle(itl2));
    EXPECT_EQ(GetIntlResource(2), itl2) << "one handle per table";
    EXPECT_EQ(GetIntlResource(3), nullptr);
    // By byte value 'B' (0x42) would precede 'a' (0x61); -1 shows that letters are ordered
    // alphabetically, whatever their case.
    EXPECT_EQ(CompareText("a", "B", 1, 1, itl2), -1);
}

}  // namespace
