// The chosen-files list (no location twice, the next choice where the last file was, no two file
// names under the FastQC rule) and the FastQC dialog's session from its controls.
#include "Main/ToolFrontEnds/Services/FastQcDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Tests the chosen-files list first as a bare model and then inside the FastQC dialog, whose table
// and session both follow it. Texts turns paths into strings, so a whole list is compared at once
// with its order. The dialog test is one sequence: the files left by one step are the start of the
// next.
std::vector<std::string> Texts(const std::vector<Path>& paths)
{
    std::vector<std::string> texts;
    for (const Path& path : paths)
        texts.push_back(path.utf8());
    return texts;
}

TEST(FileListModel, AddsEachLocationOnceAndStartsWhereTheLastFileWas)
{
    FileList list("Files", {}, "/start");
    list.Add(Path("/data/a.fq"));
    list.Add(Path("/private/data/a.fq"));
    EXPECT_EQ(Texts(list.files), (std::vector<std::string>{"/data/a.fq"})) << "the same place under /private";
    list.Add(Path("/other/b.fq"));
    // The start folder is the parent of the file added last, so /other/b.fq replaces the given
    // /start with /other.
    EXPECT_EQ(list.startFolder, "/other");
    EXPECT_EQ(list.FileAt(1), "/other/b.fq");
    EXPECT_EQ(list.FileAt(2), "") << "past the end";
    list.RemoveAt(7);
    EXPECT_EQ(list.files.size(), 2u) << "an index past the end is ignored";
    list.RemoveAt(0);
    EXPECT_EQ(Texts(list.files), (std::vector<std::string>{"/other/b.fq"}));
}

class FastQcDialogTest : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("rw-fastqcdialog-" + Path::uniqueName().utf8());
        fs::create_directories(home);
        ASSERT_TRUE(startApplication());
    }
    void TearDown() override
    {
        // The application stops before its folder is removed, and the responder is reset so that a
        // script set by one test does not answer alerts in the next.
        stopApplication();
        Platform::ResetResponder();
        fs::remove_all(home);
    }
    FastQcOptions Initial() const
    {
        return FastQcOptions(Path("/in"), {}, Path((home / "reports").string()), false,
                             ServiceSettings("FastQC", Path(home.string())));
    }
    fs::path home;
};

TEST_F(FastQcDialogTest, FilesWithOneNameAreRefusedAndTheSessionTakesTheList)
{
    FastQcDialog dialog(app, Initial());
    dialog.HandleCommand(kCommandOK);
    EXPECT_EQ(dialog.GetDismissCommand(), 0) << "no file: Analyze does nothing";

    Platform::SetResponderScript("always alert * -> item 1\n");
    // The third file has the name of the first, so it is refused, and three.fq after it is left
    // out too although its own name is free.
    dialog.dlg.files.AddChosenFiles({Path("/a/one.fq"), Path("/a/two.fq"), Path("/b/one.fq"), Path("/a/three.fq")});
    EXPECT_EQ(Texts(dialog.dlg.files.Files()), (std::vector<std::string>{"/a/one.fq", "/a/two.fq"}))
        << "the choice stops at the second one.fq";
    ASSERT_FALSE(Platform::ResponderLog().empty());
    EXPECT_NE(Platform::ResponderLog().back().find("You have already chosen a file with the name one.fq.  Please rename"),
              std::string::npos)
        << Platform::ResponderLog().back();
    EXPECT_EQ(dialog.dlg.files.table->GetRowCount(), 2);

    // The new folder replaces home/reports from Initial, so the report for one.fq is expected at
    // /elsewhere/one_fastqc.html.
    dialog.OnFolderChosen(Path("/elsewhere"));
    std::shared_ptr<FastQcSession> session = dialog.CreateSession();
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->ViewResultsNow());
    EXPECT_EQ(Texts(session->ReportFiles()), (std::vector<std::string>{"/elsewhere/one_fastqc.html", "/elsewhere/two_fastqc.html"}));

    // RemoveSelectedFile works on the table's selection, so the first row, /a/one.fq, is selected
    // beforehand.
    dialog.dlg.files.table->SelectCell(Cell{0, 0}, false, false);
    dialog.dlg.files.RemoveSelectedFile();
    EXPECT_EQ(Texts(dialog.dlg.files.Files()), (std::vector<std::string>{"/a/two.fq"}));
    EXPECT_EQ(dialog.dlg.files.table->GetRowCount(), 1);
}

} // namespace
