// The application's own resources read while another resource file is current, and long file
// names read back from the catalogue.
#include "Main/UIExtensions/ApplicationResources.h"

#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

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
        mine = std::make_unique<ScratchResourceFile>();
        ASSERT_GT(mine->File(), 0);
    }
    void TearDown() override
    {
        mine.reset();
        Platform::ResetPlatformForTests();
    }

    std::unique_ptr<ScratchResourceFile> mine;
};

TEST_F(ApplicationResources, TheApplicationsOwnEvenWhenAnotherFileIsCurrent)
{
    mine->AddStringList(3000, {"mine"});
    mine->AddStringList(3999, {"only mine"});
    ASSERT_EQ(CurResFile(), mine->File());
    Str255 text;
    GetIndString(text, 3000, 1);
    EXPECT_EQ(PascalToString(text), "mine");
    GetApplicationIndString(text, 3000, 1);
    EXPECT_EQ(PascalToString(text), "An unexpected error occurred.");
    EXPECT_EQ(CurResFile(), mine->File()); // the current file is given back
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
        std::ofstream(mine->Folder() + "/" + c.file) << "x";
        FSSpec spec;
        ASSERT_EQ(FSSpecFromPOSIXPath(mine->Folder() + "/" + c.file, &spec), noErr) << c.name;
        Str255 name;
        ASSERT_EQ(GetLongFileName(&spec, name), noErr) << c.name;
        EXPECT_EQ(PascalToString(name), c.file) << c.name;
    }
}

} // namespace
