// Maq's dialog as a person fills it, before any run: "Align" stays dimmed until reads file 1 is
// chosen (file 2 is optional); file 2's chooser then opens where file 1 was found, and a chooser
// cancelled leaves the dialog as it was; "Restore Defaults" takes the SNP report and the viewer
// back to the stored defaults and keeps the reads. Cancel runs nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverMaqDialog : public ReadweaverMaqRoad {
protected:
    // Content points: the selectors' buttons 160 wide at (29, 30) and (29, 55), the SNP report's
    // check box at (29, 109), "Maqview" at (160, 199), and the foot's buttons: "Restore Defaults"
    // at (20, 240), Cancel at (163, 240), "Align" 140 wide at (293, 240).
    static constexpr std::pair<int, int> kFile1{29 + 80, 30 + 10};
    static constexpr std::pair<int, int> kFile2{29 + 80, 55 + 10};
    static constexpr std::pair<int, int> kSnpReport{29 + 8, 109 + 7};
    static constexpr std::pair<int, int> kMaqview{160 + 8, 199 + 7};
    static constexpr std::pair<int, int> kRestoreDefaults{20 + 60, 240 + 10};
    static constexpr std::pair<int, int> kCancel{163 + 60, 240 + 10};

    std::vector<unsigned long> pixelsOf(int h, int v, int width, int height)
    {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log_, kMaqDialog, h, v);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, width, height}) : std::vector<unsigned long>();
    }
    std::vector<unsigned long> alignPixels() { return pixelsOf(293, 240, 140, 20); }
    // The boxes of the SNP report and of the viewer's buttons.
    std::vector<unsigned long> choicesPixels() { return pixelsOf(20, 90, 413, 130); }
    std::vector<unsigned long> file2TextPixels() { return pixelsOf(29 + 170, 57, 230, 18); }
    bool click(std::pair<int, int> point) { return clickAndWait(kMaqDialog, point.first, point.second); }
};

TEST_F(ReadweaverMaqDialog, AlignWaitsForReadsFile1AndRestoreDefaultsKeepsTheReads)
{
    const SimulatedSample simulation;
    const fs::path genome = folder_ / "genome.fasta";
    const fs::path run = folder_ / "run";
    fs::create_directories(run);
    const fs::path reads = run / "reads_1.fq";
    simulation.write(genome, reads);
    fs::copy_file(reads, run / "reads_2.fq");
    launchForTools("maq-dialog");
    EXPECT_EQ(client({"open", genome.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Maq Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Maq Alignment")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kMaqDialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kMaqDialog), kMaqDialog));
    ASSERT_TRUE(programIdleAfter(log_, std::string("active \"") + kMaqDialog + "\""));

    const std::vector<unsigned long> dimmed = alignPixels();
    const std::vector<unsigned long> defaults = choicesPixels();
    const std::vector<unsigned long> noFile2 = file2TextPixels();
    ASSERT_FALSE(dimmed.empty());
    screenshot("maq-dialog-1.png");
    ASSERT_TRUE(keyAndWait(kMaqDialog, "Return"));
    EXPECT_FALSE(shownWindowNamed(kMaqDialog, 5s).empty()) << "the dialog stays with no reads to align";

    clickAt(kMaqDialog, kFile1.first, kFile1.second);
    answerFileDialog(log_, "open", reads);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + reads.string()));
    const std::vector<unsigned long> live = alignPixels();
    EXPECT_NE(live, dimmed) << "reads file 1 alone makes Align live";

    // File 2's chooser opens beside file 1; cancelled, it changes nothing.
    const int opened = occurrences(log_, "file dialog open open");
    clickAt(kMaqDialog, kFile2.first, kFile2.second);
    ASSERT_TRUE(ProcessDriver::waitForMore(log_, "file dialog open open", opened, 20s)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "file dialog lists reads_1.fq, reads_2.fq"))
        << "file 2's chooser starts beside file 1\n" << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(cancelFileDialog(log_, "open"));
    ASSERT_TRUE(activate(shownWindowNamed(kMaqDialog), kMaqDialog));
    ASSERT_TRUE(programIdleAfter(log_, std::string("active \"") + kMaqDialog + "\""));
    EXPECT_EQ(file2TextPixels(), noFile2) << "a cancelled chooser sets no file 2";
    EXPECT_EQ(alignPixels(), live);

    // The SNP report and Maqview chosen, then Restore Defaults: the stored defaults again, and the
    // reads are kept.
    ASSERT_TRUE(click(kSnpReport));
    ASSERT_TRUE(click(kMaqview));
    EXPECT_NE(choicesPixels(), defaults) << "the SNP report and Maqview are chosen";
    screenshot("maq-dialog-2.png");
    ASSERT_TRUE(click(kRestoreDefaults));
    EXPECT_EQ(choicesPixels(), defaults) << "Restore Defaults takes back the SNP report and the viewer";
    EXPECT_EQ(alignPixels(), live) << "the reads are kept";
    screenshot("maq-dialog-3.png");

    ASSERT_TRUE(click(kCancel));
    ASSERT_TRUE(windowGone(kMaqDialog)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "shown \"Aligning"), 0) << "Cancel runs nothing";
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
