// Saves that never lose the file they replace, and the project save target that is never
// deleted ahead of the save.
#include "Main/UIExtensions/SafeSaves.h"

#include "Main/UIExtensions/FileHelpers.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Reads a file back byte for byte, so that the tests can compare what is on disk after a save, a
// refused save or the preparation of a project target. The fixture adds the application's
// resources to the scratch folder and counts the folder's entries, which reveals leftover
// temporary files. Where a failure should alert the user, a test first scripts the answer and then
// looks for the message in the responder's log.
std::string Contents(const Path& path)
{
    std::ifstream in(path.utf8());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SafeSavesTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    }
    // Counts files and folders directly in the scratch folder, without going into subfolders.
    std::size_t Entries() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.toFilesystemPath()))
            ++n;
        return n;
    }
};

TEST_F(SafeSavesTest, ReplacingWritesTheWholeNewFile)
{
    const Path notes = folder_ / "notes.txt";
    ASSERT_EQ(WriteFileReplacing(notes, "first", FOUR_CHAR_CODE("TEXT"), kTextCreator), noErr);
    // The first call creates the file and this one replaces it; type and creator must be right on
    // the replacement as well.
    ASSERT_EQ(WriteFileReplacing(notes, "second version", FOUR_CHAR_CODE("TEXT"), kTextCreator), noErr);
    EXPECT_EQ(Contents(notes), "second version");
    EXPECT_EQ(notes.fileType(), FOUR_CHAR_CODE("TEXT"));
    EXPECT_EQ(notes.fileCreator(), kTextCreator);
    EXPECT_EQ(Entries(), 1u); // no temporary file left behind
}

TEST_F(SafeSavesTest, FailuresLeaveTheOldFileAlone)
{
    const Path folderTarget = folder_ / "a folder";
    folderTarget.createDirectories();
    // A folder cannot be replaced by a file, and it must still be there after the refusal.
    EXPECT_EQ(WriteFileReplacing(folderTarget, "x", FOUR_CHAR_CODE("TEXT"), kTextCreator), fBsyErr);
    EXPECT_TRUE(folderTarget.isDirectory());
    EXPECT_EQ(WriteFileReplacing(folder_ / "missing" / "x.txt", "x", FOUR_CHAR_CODE("TEXT"), kTextCreator), dirNFErr);
    // The one entry is "a folder": neither a temporary file nor the folder "missing" was made.
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeSavesTest, NoticeTextSavesAndReportsFailures)
{
    const Path saved = folder_ / "Notices";
    EXPECT_EQ(SaveNoticeTextToFile(saved, "Warning: 3 reads skipped\r", kTextCreator), 0);
    // The carriage return is written as it is, not turned into a line feed.
    EXPECT_EQ(Contents(saved), "Warning: 3 reads skipped\r");
    EXPECT_TRUE(Platform::ResponderLog().empty());
    // The script answers the alert with its item 1. It is set only now because the successful save
    // above must raise none.
    Platform::SetResponderScript("alert 1111 -> item 1");
    EXPECT_EQ(SaveNoticeTextToFile(folder_ / "none" / "Notices", "x", kTextCreator), dirNFErr);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    // The alert shows the same code the call returns: dirNFErr is -120.
    EXPECT_NE(Platform::ResponderLog().front().find("(error -120)"), std::string::npos);
}

TEST_F(SafeSavesTest, ProjectTargets)
{
    // Only ".RWP" and ".rwp" count as the extension. Mixed case does not, so "Contigs.Rwp" gets a
    // second one.
    EXPECT_EQ(DefaultProjectSaveName("Contigs"), "Contigs.RWP");
    EXPECT_EQ(DefaultProjectSaveName("Contigs.rwp"), "Contigs.rwp");
    EXPECT_EQ(DefaultProjectSaveName("Contigs.RWP"), "Contigs.RWP");
    EXPECT_EQ(DefaultProjectSaveName("Contigs.Rwp"), "Contigs.Rwp.RWP");

    // Saving over an existing project keeps it until the save itself replaces it.
    const Path existing = folder_ / "Old.RWP";
    std::ofstream(existing.utf8()) << "project bytes";
    FSSpec spec{};
    EXPECT_EQ(PrepareProjectSaveTarget(folder_, "Old.RWP", &spec), noErr);
    EXPECT_EQ(Contents(existing), "project bytes");
    EXPECT_EQ(Path(spec), existing);

    // A new target is created at once, with its type and creator set before anything is saved into
    // it.
    EXPECT_EQ(PrepareProjectSaveTarget(folder_, "New.RWP", &spec), noErr);
    // The literal is split because "6" is a hex digit and would be read as part of the escape; the
    // type is four bytes, 0xA4 and "6Pr".
    EXPECT_EQ((folder_ / "New.RWP").fileType(), FOUR_CHAR_CODE("\xA4" "6Pr"));
    EXPECT_EQ((folder_ / "New.RWP").fileCreator(), kApplicationCreator);

    Platform::SetResponderScript("alert 129 -> item 1");
    EXPECT_NE(PrepareProjectSaveTarget(folder_ / "gone", "X.RWP", &spec), noErr);
    // One entry also shows that the two successful calls above raised no alert.
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog().front().find("Unable to save the file to the selected destination."),
              std::string::npos);

    // A name the file system cannot take gets its own message, and nothing is made.
    Platform::ResetResponder();
    // The log was emptied just before, so the count of one below belongs to this case alone.
    Platform::SetResponderScript("alert 129 -> item 1");
    // The name comes to 304 characters, more than the 255 bytes common file systems allow.
    EXPECT_EQ(PrepareProjectSaveTarget(folder_, std::string(300, 'n') + ".RWP", &spec), bdNamErr);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog().front().find("because the filename is too long or contains invalid characters."),
              std::string::npos)
        << Platform::ResponderLog().front();

    // A folder in the way cannot take the project.
    Platform::ResetResponder();
    Platform::SetResponderScript("alert 129 -> item 1");
    (folder_ / "Folder.RWP").createDirectories();
    EXPECT_EQ(PrepareProjectSaveTarget(folder_, "Folder.RWP", &spec), fBsyErr);
    EXPECT_TRUE((folder_ / "Folder.RWP").isDirectory());
}

} // namespace
