// The FastQC dialog's file list as a person fills it: "Analyze" stays dimmed until a file is
// listed, a second file of the same name from another folder is refused with the rename alert and
// the list keeps its one file, the listed file clicked and "Remove File" dims "Analyze" again; the
// results folder's chooser cancelled changes nothing and a folder chosen shows; Cancel runs nothing
// and keeps nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverFastQcDialog : public ReadweaverToolProcess {
protected:
    static constexpr const char* kDialog = "Quality Control Using FastQC";
    // Content points of the dialog's controls: the list widget 540 wide at (10, 10) with its
    // buttons at its right, the list's first row, "Analyze" and "Cancel" at the foot.
    static constexpr std::pair<int, int> kAddFiles{440 + 50, 30 + 10};
    static constexpr std::pair<int, int> kRemoveFile{440 + 50, 60 + 10};
    static constexpr std::pair<int, int> kFirstRow{20 + 100, 30 + 8};
    static constexpr std::pair<int, int> kCancel{340 + 50, 350 + 10};
    // "Change Location..." of the results folder group (540 wide at (10, 190)), and the folder it shows.
    static constexpr std::pair<int, int> kChangeLocation{10 + 540 - 170 + 75, 190 + 70 + 10};

    std::vector<unsigned long> pixelsOf(int h, int v, int width, int height)
    {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log_, kDialog, h, v);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, width, height}) : std::vector<unsigned long>();
    }
    std::vector<unsigned long> analyzePixels() { return pixelsOf(450, 350, 100, 20); }
    std::vector<unsigned long> listPixels() { return pixelsOf(20, 30, 400, 70); }
    std::vector<unsigned long> folderPixels() { return pixelsOf(30, 210, 500, 40); }
    bool click(std::pair<int, int> point) { return clickAndWait(kDialog, point.first, point.second); }
    // "Add Files" clicked and the file chooser answered with `file`, once the program has taken
    // the answer and gone to sleep.
    void addFile(const fs::path& file)
    {
        clickAt(kDialog, kAddFiles.first, kAddFiles.second);
        answerFileDialog(log_, "open", file);
        ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + file.string()));
    }
};

TEST_F(ReadweaverFastQcDialog, TheFileListRefusesASecondFileOfTheSameNameAndAnalyzeFollowsIt)
{
    const SimulatedSample simulation;
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(folder_ / "genome.fasta", reads);
    fs::create_directories(folder_ / "other");
    const fs::path sameName = folder_ / "other" / "reads.fq";
    fs::copy_file(reads, sameName);
    launchForTools("fastqc-dialog");
    choose("Assemble", "FastQC Quality Control");
    ASSERT_TRUE(waitForText(log_, "shown \"" + std::string(kDialog) + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    ASSERT_TRUE(programIdleAfter(log_, "active \"" + std::string(kDialog) + "\""));
    const std::vector<unsigned long> dimmed = analyzePixels();
    const std::vector<unsigned long> empty = listPixels();
    ASSERT_FALSE(dimmed.empty());
    screenshot("fastqc-dialog-1.png");

    ASSERT_NO_FATAL_FAILURE(addFile(reads));
    const std::vector<unsigned long> live = analyzePixels();
    const std::vector<unsigned long> one = listPixels();
    EXPECT_NE(live, dimmed) << "a listed file makes Analyze live";
    EXPECT_NE(one, empty) << "the list shows the file";
    screenshot("fastqc-dialog-2.png");

    const int alerts = occurrences(log_, "alert says \"");
    ASSERT_NO_FATAL_FAILURE(addFile(sameName));
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::string said = text.substr(text.rfind("alert says \""));
    EXPECT_NE(said.substr(0, said.find('\n')).find("You have already chosen a file with the name reads.fq.  Please rename the file "
                                                   "you just chose and select it again."),
              std::string::npos)
        << said.substr(0, said.find('\n'));
    screenshot("fastqc-dialog-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    ASSERT_TRUE(programIdleAfter(log_, "active \"" + std::string(kDialog) + "\""));
    EXPECT_EQ(listPixels(), one) << "the refused file is not listed";
    EXPECT_EQ(analyzePixels(), live);

    ASSERT_TRUE(click(kFirstRow));
    ASSERT_TRUE(click(kRemoveFile));
    ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"" + std::string(kDialog) + "\""));
    EXPECT_EQ(analyzePixels(), dimmed) << "with the last file removed Analyze is dimmed again";
    EXPECT_NE(listPixels(), one) << "the removed file is gone from the list";
    screenshot("fastqc-dialog-4.png");
    // A press of Return is the dimmed default button's: nothing runs.
    ASSERT_TRUE(keyAndWait(kDialog, "Return"));
    EXPECT_FALSE(shownWindowNamed(kDialog, 5s).empty()) << "the dialog stays with no file to check";

    // The results folder: a cancelled chooser leaves the one shown, a chosen folder shows.
    const std::vector<unsigned long> documents = folderPixels();
    clickAt(kDialog, kChangeLocation.first, kChangeLocation.second);
    ASSERT_TRUE(waitForText(log_, "file dialog folder open")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(cancelFileDialog(log_, "folder"));
    ASSERT_TRUE(programIdleAfter(log_, "file dialog folder cancelled"));
    EXPECT_EQ(folderPixels(), documents) << "a cancelled chooser changes nothing";
    clickAt(kDialog, kChangeLocation.first, kChangeLocation.second);
    answerFileDialog(log_, "folder", folder_ / "other");
    ASSERT_TRUE(programIdleAfter(log_, "file dialog folder chose " + (folder_ / "other").string()));
    EXPECT_NE(folderPixels(), documents) << "the chosen folder shows";
    screenshot("fastqc-dialog-5.png");

    ASSERT_TRUE(click(kCancel));
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "shown \"Analyzing\""), 0) << "Cancel runs nothing";
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_FALSE(fs::exists(folder_ / "documents" / "FastQC Reports" / "reads_fastqc.html"));
    EXPECT_EQ(preferenceText("MRUforFastQReportSaveLocation"), "") << "a cancelled dialog keeps no folder";
}

} // namespace
