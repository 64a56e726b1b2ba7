// Activating the fonts of a file or folder for this process: which files a folder gives, subfolders
// only when asked, a file that is no font leaving nothing active, missing places and the global
// context refused, and deactivation. The fonts are Debian's DejaVu files copied into a scratch
// folder.
#include "Platform/UI/Fonts.h"
#include "Platform/UI/Quickdraw.h"

#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

class FontActivation : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        char pattern[] = "/tmp/rw-fonts-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_TRUE(fs::exists(kDejaVu / "DejaVuSans.ttf")) << "the fonts-dejavu-core package is missing";
    }
    void TearDown() override
    {
        Platform::ResetPlatformForTests();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void CopyFont(const char* name, const fs::path& to)
    {
        fs::create_directories(to.parent_path());
        fs::copy_file(kDejaVu / name, to, fs::copy_options::overwrite_existing);
    }
    static void Write(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static FSRef RefTo(const fs::path& path)
    {
        FSRef ref{};
        EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
        return ref;
    }
    static OSStatus Activate(const FSRef& ref, ATSOptionFlags options, ATSFontContainerRef* container,
                             ATSFontContext context = kATSFontContextLocal)
    {
        return ATSFontActivateFromFileReference(&ref, context, kATSFontFormatUnspecified, nullptr, options, container);
    }

    fs::path folder;
};

TEST_F(FontActivation, AFolderGivesItsFontFilesAndSubfoldersOnlyWhenAsked)
{
    CopyFont("DejaVuSans.ttf", folder / "DejaVuSans.ttf");
    CopyFont("DejaVuSans-Bold.ttf", folder / "UPPER.TTF");
    CopyFont("DejaVuSansMono.ttf", folder / "more" / "DejaVuSansMono.ttf");
    Write(folder / "ReadMe.txt", "not a font\n");
    // A font's bytes under another name are passed over in a folder, taken when named directly.
    CopyFont("DejaVuSerif.ttf", folder / "DejaVuSerif.data");

    const struct {
        const char* name;
        ATSOptionFlags options;
        std::vector<std::string> files;
        std::vector<std::string> families;
    } cases[] = {
        {"the folder alone", kATSOptionFlagsDefault, {"DejaVuSans.ttf", "UPPER.TTF"}, {"DejaVu Sans"}},
        {"with subfolders", kATSOptionFlagsProcessSubdirectories,
         {"DejaVuSans.ttf", "UPPER.TTF", "more/DejaVuSansMono.ttf"}, {"DejaVu Sans", "DejaVu Sans Mono"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ATSFontContainerRef container = 0;
        ASSERT_EQ(Activate(RefTo(folder), c.options, &container), noErr);
        EXPECT_NE(container, kATSFontContainerRefUnspecified);
        std::vector<std::string> expectedFiles;
        for (const std::string& file : c.files)
            expectedFiles.push_back((folder / file).string());
        std::sort(expectedFiles.begin(), expectedFiles.end());
        std::vector<std::string> active = Platform::ActivatedFontFiles();
        std::sort(active.begin(), active.end());
        EXPECT_EQ(active, expectedFiles);
        EXPECT_EQ(Platform::FontContainerFamilies(container), c.families);
        EXPECT_EQ(ATSFontDeactivate(container, nullptr, kATSOptionFlagsDefault), noErr);
        EXPECT_TRUE(Platform::ActivatedFontFiles().empty());
        EXPECT_TRUE(Platform::FontContainerFamilies(container).empty());
        EXPECT_EQ(ATSFontDeactivate(container, nullptr, kATSOptionFlagsDefault), paramErr);
    }

    ATSFontContainerRef single = 0;
    ASSERT_EQ(Activate(RefTo(folder / "DejaVuSerif.data"), kATSOptionFlagsDefault, &single), noErr);
    EXPECT_EQ(Platform::FontContainerFamilies(single), std::vector<std::string>{"DejaVu Serif"});
}

TEST_F(FontActivation, FailuresLeaveNothingActive)
{
    CopyFont("DejaVuSans.ttf", folder / "a.ttf");
    Write(folder / "b.ttf", "these bytes are no font at all");
    ATSFontContainerRef container = 99;
    EXPECT_EQ(Activate(RefTo(folder), kATSOptionFlagsDefault, &container), kATSInvalidFontAccess);
    EXPECT_EQ(container, kATSFontContainerRefUnspecified);
    EXPECT_TRUE(Platform::ActivatedFontFiles().empty());

    // A place that went away after its reference was made.
    fs::create_directories(folder / "gone");
    const FSRef gone = RefTo(folder / "gone");
    fs::remove(folder / "gone");
    EXPECT_EQ(Activate(gone, kATSOptionFlagsDefault, &container), fnfErr);

    // Only this process's fonts can be activated here.
    fs::remove(folder / "b.ttf");
    EXPECT_EQ(Activate(RefTo(folder), kATSOptionFlagsDefault, &container, kATSFontContextGlobal), paramErr);
    EXPECT_EQ(ATSFontActivateFromFileReference(nullptr, kATSFontContextLocal, 0, nullptr, 0, &container), paramErr);
    EXPECT_TRUE(Platform::ActivatedFontFiles().empty());

    // The container may be left out; a reset gives the fonts up.
    EXPECT_EQ(Activate(RefTo(folder), kATSOptionFlagsDefault, nullptr), noErr);
    EXPECT_EQ(Platform::ActivatedFontFiles().size(), 1u);
    Platform::ResetPlatformForTests();
    EXPECT_TRUE(Platform::ActivatedFontFiles().empty());
}

// Every family the font menus list is drawn with a face that shows all of Mac Roman, so each
// answers Mac Roman; a number of no family is refused and leaves the answer alone.
TEST(FontFamilyEncoding, TheInstalledFamiliesAreMacRomanAndAnUnknownOneIsRefused)
{
    const std::vector<SInt16> families = Platform::InstalledFontFamilies();
    ASSERT_FALSE(families.empty());
    for (const SInt16 family : families) {
        TextEncoding encoding = kTextEncodingUnicodeDefault;
        EXPECT_EQ(FMGetFontFamilyTextEncoding(family, &encoding), noErr) << family;
        EXPECT_EQ(GetTextEncodingBase(encoding), kTextEncodingMacRoman) << family;
    }
    TextEncoding untouched = 77;
    EXPECT_EQ(FMGetFontFamilyTextEncoding(SInt16(12345), &untouched), fmInvalidFontFamilyErr);
    EXPECT_EQ(untouched, 77u);
}

} // namespace
