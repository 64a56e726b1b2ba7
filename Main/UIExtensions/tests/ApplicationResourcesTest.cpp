// The application's own resources read while another resource file is current, and long file
// names read back from the catalogue.
#include "Main/UIExtensions/ApplicationResources.h"

#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ApplicationResources : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        char name[] = "/tmp/rw-appres-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        FSSpec spec;
        FSSpecFromPOSIXPath(folder + "/Mine", &spec);
        FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
        file = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(file, 0);
    }
    void TearDown() override
    {
        CloseResFile(file);
        std::filesystem::remove_all(folder);
        Platform::ResetPlatformForTests();
    }
    void AddStringList(short id, const std::string& entry)
    {
        std::vector<unsigned char> bytes{0, 1, UInt8(entry.size())};
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        Handle h = nullptr;
        ASSERT_EQ(PtrToHand(bytes.data(), &h, long(bytes.size())), noErr);
        AddResource(h, FOUR_CHAR_CODE("STR#"), id, nullptr);
    }

    std::string folder;
    ResFileRefNum file = 0;
};

TEST_F(ApplicationResources, TheApplicationsOwnEvenWhenAnotherFileIsCurrent)
{
    AddStringList(3000, "mine");
    AddStringList(3999, "only mine");
    ASSERT_EQ(CurResFile(), file);
    Str255 text;
    GetIndString(text, 3000, 1);
    EXPECT_EQ(PascalToString(text), "mine");
    GetApplicationIndString(text, 3000, 1);
    EXPECT_EQ(PascalToString(text), "An unexpected error occurred.");
    EXPECT_EQ(CurResFile(), file); // the current file is given back
    EXPECT_EQ(Get1ApplicationResource(FOUR_CHAR_CODE("STR#"), 3999), nullptr);
    EXPECT_NE(GetApplicationResource(FOUR_CHAR_CODE("SICN"), 198), nullptr);
}

TEST_F(ApplicationResources, LongFileNamesComeFromTheCatalogue)
{
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"short", "reads.fasta"},
        {"long", "a_sequencing_run_with_a_rather_long_file_name.fasta"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder + "/" + c.file) << "x";
        FSSpec spec;
        ASSERT_EQ(FSSpecFromPOSIXPath(folder + "/" + c.file, &spec), noErr) << c.name;
        Str255 name;
        ASSERT_EQ(GetLongFileName(&spec, name), noErr) << c.name;
        EXPECT_EQ(PascalToString(name), c.file) << c.name;
    }
}

} // namespace
