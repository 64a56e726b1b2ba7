// The application's bundled fonts: the fonts of the folder that holds the resource container are
// activated, a font that cannot be read raises its code with nothing left active, and without a
// resources folder nothing happens. The container's place comes from RW_RESOURCE_FILE.
#include "Main/UIExtensions/BundleFonts.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds a temporary bundle folder for each test and points RW_RESOURCE_FILE at a container path
// inside it; the test then fills or removes the resources folder, calls ActivateBundleFonts and
// checks the platform's list of activated font files. The variable and the platform state outlive
// a single test, so TearDown restores the one and resets the other.
class BundleFonts : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        if (const char* set = std::getenv("RW_RESOURCE_FILE"))
            saved = set;
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/rw-bundle-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        bundle = pattern;
        resources = bundle / "Contents" / "Resources";
        fs::create_directories(resources);
        setenv("RW_RESOURCE_FILE", (resources / "Readweaver.rwres").c_str(), 1);
    }
    void TearDown() override
    {
        if (saved)
            setenv("RW_RESOURCE_FILE", saved->c_str(), 1);
        else
            unsetenv("RW_RESOURCE_FILE");
        Platform::ResetPlatformForTests();
        // Given an error code, remove_all reports a file system failure there instead of throwing
        // out of TearDown.
        std::error_code ignored;
        fs::remove_all(bundle, ignored);
    }

    std::optional<std::string> saved;
    fs::path bundle, resources;
};

TEST_F(BundleFonts, TheResourcesFolderFontsAreActivated)
{
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", resources / "DejaVuSans.ttf");
    std::ofstream(resources / "Readweaver.rwres") << "container bytes are not read here";
    ActivateBundleFonts();
    EXPECT_EQ(Platform::ActivatedFontFiles(), std::vector<std::string>{(resources / "DejaVuSans.ttf").string()});
}

TEST_F(BundleFonts, AnUnreadableFontRaisesItsCodeAndLeavesNoneActive)
{
    // A good font sits beside the broken one: if A.ttf is activated first, the failure on B.otf
    // must take it back.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", resources / "A.ttf");
    std::ofstream(resources / "B.otf") << "no font";
    try {
        ActivateBundleFonts();
        FAIL() << "a broken font was activated";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, kATSInvalidFontAccess);
    }
    EXPECT_TRUE(Platform::ActivatedFontFiles().empty());
}

TEST_F(BundleFonts, WithoutAResourcesFolderNothingHappens)
{
    // RW_RESOURCE_FILE still names a path inside the folder removed here.
    fs::remove_all(resources);
    EXPECT_NO_THROW(ActivateBundleFonts());
    EXPECT_TRUE(Platform::ActivatedFontFiles().empty());
}

} // namespace
