// Catalogue status of locations and aliases resolved with the search notice on screen.
#include "Main/UIExtensions/FolderHelpers.h"

#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/tests/ScratchFolderTest.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// Runs the folder helpers against real files in a scratch folder and compares their result codes.
// The setup loads the application's resources and puts a recording canvas in place of the screen,
// so the alias test can look back at a notice that has already closed. Both tests use a file that
// exists and one that does not, so noErr and fnfErr are each seen.
class FolderHelpersTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(&screen);
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    }
    void TearDown() override
    {
        // The canvas is a member of this fixture, so the platform must drop its pointer before the
        // fixture is destroyed.
        Platform::SetScreenCanvas(nullptr);
        ScratchFolderTest::TearDown();
    }
    Platform::RecordingCanvas screen;
};

TEST_F(FolderHelpersTest, CatalogueStatus)
{
    std::ofstream((folder_ / "reads.fasta").utf8()) << "x";
    FSSpec file{}, missing{}, folder{};
    ASSERT_EQ(FSSpecFromPOSIXPath((folder_ / "reads.fasta").utf8(), &file), noErr);
    EXPECT_EQ(GetCatalogStatus(file), noErr);
    ASSERT_EQ(FSSpecFromPOSIXPath((folder_ / "gone.fasta").utf8(), &missing), fnfErr);
    EXPECT_EQ(GetCatalogStatus(missing), fnfErr);
    // A folder's inside: its own id and an empty name.
    ASSERT_EQ(FSSpecFromPOSIXPath(folder_.utf8(), &folder), noErr);
    FSSpec inside{};
    ASSERT_EQ(FolderInside(folder, &inside), noErr);
    EXPECT_EQ(inside.name[0], 0);
    // The test macros bind their arguments to references, which a packed field may not allow;
    // plain copies avoid that.
    const SInt32 insideID = inside.parID, folderParent = folder.parID; // packed fields, copied out
    EXPECT_NE(insideID, folderParent);
    EXPECT_EQ(GetCatalogStatus(inside), noErr);
    EXPECT_EQ(FolderInside(missing, &inside), fnfErr);

    FSSpec preferences{};
    FindPreferencesFolder(&preferences);
    EXPECT_EQ(preferences.name[0], 0);
    EXPECT_EQ(GetCatalogStatus(preferences), noErr);
}

TEST_F(FolderHelpersTest, AliasesResolveWithTheSearchNotice)
{
    std::ofstream((folder_ / "contig.rwp").utf8()) << "x";
    FSSpec target{};
    ASSERT_EQ(FSSpecFromPOSIXPath((folder_ / "contig.rwp").utf8(), &target), noErr);
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAliasIfAvailable(nullptr, &target, &alias), noErr);

    FSSpec found{};
    // Starts as true so that the EXPECT_FALSE below shows the call wrote it.
    bool updated = true;
    screen.clear();
    EXPECT_EQ(ResolveAliasRecord(false, true, alias, &found, &updated), noErr);
    EXPECT_FALSE(updated);
    EXPECT_EQ(Path(found).utf8(), (folder_ / "contig.rwp").utf8());
    // The notice is gone by now, so the recorded texts are what is left to show that it named the
    // file.
    EXPECT_FALSE(IsTimedNoticeOpen()); // closed again at once
    const std::vector<std::string> texts = screen.texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("contig.rwp") != std::string::npos; }),
              texts.end());

    // The alias outlives its target: with the file removed, the same handle resolves to fnfErr,
    // while a null handle gives paramErr.
    std::filesystem::remove((folder_ / "contig.rwp").toFilesystemPath());
    EXPECT_EQ(ResolveAliasRecord(true, false, alias, &found, &updated), fnfErr);
    EXPECT_EQ(ResolveAliasRecord(true, false, nullptr, &found, &updated), paramErr);
    DisposeHandle(alias);
}

} // namespace
