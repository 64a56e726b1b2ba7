// The file dialogs answered through the responder (choose, cancel, replace an existing file,
// several files), and the filter test that decides which items an open dialog lists.
#include "Main/UIExtensions/FileDialogs.h"

#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEvents.h"
#include "Platform/UI/Responder.h"

#include "Main/UIExtensions/tests/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class FileDialogsTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        filters_.emplace_back("All Documents", MakeFileExtensionSet({"*"}), std::set<OSType>{FOUR_CHAR_CODE("****")});
    }
    Path Touch(const std::string& name)
    {
        const Path file = folder_ / name;
        std::ofstream(file.utf8()) << "x";
        return file;
    }
    static std::string Quoted(const Path& path)
    {
        std::string quoted = "\"";
        quoted += path.utf8();
        quoted += '"';
        return quoted;
    }

    FileTypeFilterList filters_;
};

TEST_F(FileDialogsTest, SaveChoosesANewOrAnExistingFile)
{
    const Path wanted = folder_ / "Report 1.txt";
    Platform::SetResponderScript("save dialog -> " + Quoted(wanted));
    EXPECT_EQ(ChooseSaveFile(filters_, folder_, "Report 1.txt"), wanted);

    // Replacing: the existing file comes back; replacing it is the caller's business.
    const Path existing = Touch("old.rwp");
    Platform::SetResponderScript("save dialog -> " + Quoted(existing));
    EXPECT_EQ(ChooseSaveFile(filters_, Path(), "old.rwp"), existing);
    EXPECT_TRUE(existing.exists());

    Platform::SetResponderScript("save dialog -> cancel");
    EXPECT_TRUE(ChooseSaveFile(filters_, folder_, "x").empty());
    // Nobody answers: the dialog gives up as cancelled.
    Platform::ResetResponder();
    EXPECT_TRUE(ChooseSaveFile(filters_, folder_, "x").empty());
    // A folder that does not exist cannot hold the file.
    Platform::SetResponderScript("save dialog -> " + Quoted(folder_ / "missing" / "a.txt"));
    EXPECT_TRUE(ChooseSaveFile(filters_, folder_, "a.txt").empty());
}

TEST_F(FileDialogsTest, OpenOneOrSeveralFilesAndFolders)
{
    const Path a = Touch("a.fasta"), b = Touch("b.ab1");
    Platform::SetResponderScript("open dialog -> " + Quoted(a) + " " + Quoted(b));
    EXPECT_EQ(ChooseFilesToOpen(filters_, folder_), (std::vector<Path>{a, b}));
    Platform::SetResponderScript("open dialog -> " + Quoted(b));
    EXPECT_EQ(ChooseFileToOpen(filters_, folder_), b);
    Platform::SetResponderScript("open dialog -> cancel");
    EXPECT_TRUE(ChooseFilesToOpen(filters_, folder_).empty());
    Platform::SetResponderScript("open dialog -> " + Quoted(folder_ / "gone.fa"));
    EXPECT_TRUE(ChooseFileToOpen(filters_, folder_).empty());

    Platform::SetResponderScript("choose folder -> " + Quoted(folder_));
    EXPECT_EQ(ChooseFolder(Path("/no/such/place")), folder_);
    Platform::SetResponderScript("choose folder -> cancel");
    EXPECT_TRUE(ChooseFolder(folder_).empty());
}

TEST_F(FileDialogsTest, RepliesNameExactlyOneItem)
{
    const Path file = Touch("reads.fasta");
    FSSpec fileSpec{}, inside{};
    ASSERT_EQ(FSSpecFromPOSIXPath(file.utf8(), &fileSpec), noErr);
    // The folder's inside: its own id and an empty name.
    inside.vRefNum = fileSpec.vRefNum;
    inside.parID = fileSpec.parID;
    const struct {
        const char* name;
        std::vector<FSSpec> items;
        OSErr result;
        Path chosen;
    } cases[] = {
        {"one file", {fileSpec}, noErr, file},
        {"a folder's inside names the folder", {inside}, noErr, folder_},
        {"two items", {fileSpec, fileSpec}, paramErr, Path()},
        {"none", {}, paramErr, Path()},
    };
    for (const auto& c : cases) {
        NavReplyRecord reply{};
        ASSERT_EQ(AECreateList(nullptr, 0, false, &reply.selection), noErr);
        for (const FSSpec& item : c.items)
            ASSERT_EQ(AEPutPtr(&reply.selection, 0, typeFSS, &item, sizeof item), noErr);
        FSSpec spec{};
        EXPECT_EQ(FSSpecFromNavReply(reply, &spec), c.result) << c.name;
        if (c.result == noErr) {
            EXPECT_TRUE(Path(spec).sameLocation(c.chosen)) << c.name << ": " << Path(spec).utf8();
        }
        AEDisposeDesc(&reply.selection);
    }
}

TEST_F(FileDialogsTest, StartLocations)
{
    EXPECT_EQ(StartLocationFor(folder_), folder_);
    EXPECT_EQ(StartLocationFor(Path()), DesktopFolderPath());
    EXPECT_EQ(StartLocationFor(folder_ / "gone"), DesktopFolderPath());
}

TEST_F(FileDialogsTest, FiltersListByExtensionOrType)
{
    const FileTypeFilter projects("Readweaver Projects", MakeFileExtensionSet({"RWP"}),
                                  std::set<OSType>{FOUR_CHAR_CODE("\xA4" "6Pr")});
    const Path upper = Touch("X.RWP");
    const Path other = Touch("reads.fastq");
    const Path bare = Touch("noextension");
    const Path typed = Touch("typedproject");
    typed.setFileType(FOUR_CHAR_CODE("\xA4" "6Pr"));
    (folder_ / "sub").createDirectories();
    std::filesystem::create_symlink((folder_ / "sub").toFilesystemPath(), (folder_ / "link").toFilesystemPath());
    std::filesystem::create_symlink((folder_ / "nothing").toFilesystemPath(), (folder_ / "broken").toFilesystemPath());

    EXPECT_TRUE(FileTypeFilterAccepts(projects, upper));
    EXPECT_FALSE(FileTypeFilterAccepts(projects, other));
    EXPECT_FALSE(FileTypeFilterAccepts(projects, bare));
    EXPECT_TRUE(FileTypeFilterAccepts(projects, typed));
    EXPECT_TRUE(FileTypeFilterAccepts(projects, folder_ / "sub"));
    EXPECT_TRUE(FileTypeFilterAccepts(projects, folder_ / "link"));
    EXPECT_FALSE(FileTypeFilterAccepts(projects, folder_ / "broken"));
    for (const Path& item : {upper, other, bare})
        EXPECT_TRUE(FileTypeFilterAccepts(filters_.front(), item)) << item;
    const FileTypeFilter anyType("Any type", {}, std::set<OSType>{FOUR_CHAR_CODE("****")});
    EXPECT_TRUE(FileTypeFilterAccepts(anyType, bare));
}

} // namespace
