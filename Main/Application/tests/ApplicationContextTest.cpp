// The version text of the About dialogs and the user's Documents folder.
#include "Main/Application/ApplicationContext.h"

#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Checks the version text with the resource file open and again after a reset, then the folder
// lookup, which answers only for a known kind in the user's domain.
TEST(ApplicationContext, TheVersionTextIsTheShortVersionAndTheBuild)
{
    Platform::ResetPlatformForTests();
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    unsigned char text[256]{};
    VersionString(text);
    // Byte 0 holds the length and the characters follow from byte 1: "1.0" (3), " - " (3) and
    // "Build 46289" (11) make 17.
    EXPECT_EQ(text[0], 17);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "1.0 - Build 46289");
    // The reset drops the opened resources, so only the short version falls back to "?"; the build
    // number stays.
    Platform::ResetPlatformForTests();
    VersionString(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "? - Build 46289") << "without the resource";
}

TEST(ApplicationContext, OnlyTheUsersDocumentsFolderIsKnown)
{
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::string documents = UserDocumentsFolderPath();
    EXPECT_FALSE(documents.empty());
    EXPECT_NE(documents[0], '~');
    // One argument is wrong in each call, so either alone must give an empty path.
    EXPECT_EQ(StandardFolderPath(kDocumentsFolderKind, 4), "") << "another domain";
    EXPECT_EQ(StandardFolderPath(42, kUserDomainMask), "") << "another kind";
}

} // namespace
