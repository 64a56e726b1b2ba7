// GSNAP's dialog as a person fills it, before any run. The reference pop-up offers the selected
// genome and the saved databases that finished (not one without its SUCCESS mark, not a hidden
// one); "Align" stays dimmed until reads file 1 is chosen; a FASTA file chosen as file 2 beside
// FASTQ reads is refused with the different-types alert and file 2 stays empty; "SNP-Tolerant
// alignment" dims "Align" until its known-SNPs file is chosen; "Restore Defaults" goes back to the
// standard alignment, keeps the files and dims the SNP chooser again. The example of a SNP
// definition beside the button and the SNP file's path (or its "Required") are drawn dimmed (grey
// letters, none black) except while SNP-Tolerant is chosen. With nothing selected and no
// saved database the dialog does not come at all: the alert says why. Cancel runs nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <array>
#include <fstream>
#include <set>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverGsnapDialog : public ReadweaverToolProcess {
protected:
    static constexpr const char* kDialog = "Align Using GSNAP";
    // Content points of the dialog's controls: the reference pop-up 400 wide at (19, 30), the
    // selectors' buttons 160 wide, the analysis buttons 20 apart from (20, 165), the SNP chooser
    // at (40, 208), and the foot's buttons: "Restore Defaults" at the left, Cancel and "Align".
    static constexpr std::pair<int, int> kReference{19 + 100, 30 + 10};
    static constexpr std::pair<int, int> kFile1{19 + 80, 55 + 10};
    static constexpr std::pair<int, int> kFile2{19 + 80, 80 + 10};
    static constexpr std::pair<int, int> kSnpTolerant{20 + 60, 185 + 10};
    static constexpr std::pair<int, int> kSnpFile{40 + 80, 208 + 10};
    static constexpr std::pair<int, int> kRestoreDefaults{10 + 75, 575 + 10};
    static constexpr std::pair<int, int> kCancel{360 + 60, 575 + 10};

    // The folder the saved databases lie in, below the data home.
    fs::path databases() const { return folder_ / "documents" / "Brindle Works" / "Readweaver" / "GSNAP_Databases"; }

    std::vector<unsigned long> pixelsOf(int h, int v, int width, int height)
    {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log_, kDialog, h, v);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, width, height}) : std::vector<unsigned long>();
    }
    std::vector<unsigned long> alignPixels() { return pixelsOf(490, 575, 120, 20); }
    std::vector<unsigned long> file2TextPixels() { return pixelsOf(19 + 170, 82, 280, 18); }
    // Areas of text beside the SNP-Tolerant button: the example of a definition (400 by 20 at
    // (200, 187)) and the SNP file's path or its "Required" (right of the chooser's button).
    static constexpr std::array<int, 4> kExample{200, 187, 400, 20};
    static constexpr std::array<int, 4> kSnpPath{205, 208, 400, 20};
    // The pixels of an area whose brightness (the sum of the three channels) lies below
    // `darkerThan`.
    int pixelsDarkerThan(const std::array<int, 4>& area, int darkerThan)
    {
        int n = 0;
        for (unsigned long pixel : pixelsOf(area[0], area[1], area[2], area[3]))
            n += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < darkerThan;
        return n;
    }
    // Black letters, and letters at all (grey ones included).
    int black(const std::array<int, 4>& area) { return pixelsDarkerThan(area, 3 * 70); }
    int ink(const std::array<int, 4>& area) { return pixelsDarkerThan(area, 3 * 200); }
    void expectDimmed(const std::array<int, 4>& area, const char* what)
    {
        EXPECT_EQ(measureUntil([&] { return black(area); }, [](int n) { return n == 0; }), 0) << what << " is not dimmed";
        EXPECT_GT(ink(area), 40) << what << " is not drawn at all";
    }
    void expectLive(const std::array<int, 4>& area, const char* what)
    {
        EXPECT_GT(measureUntil([&] { return black(area); }, [](int n) { return n > 40; }), 40) << what << " is not drawn live";
    }
    bool click(std::pair<int, int> point) { return clickAndWait(kDialog, point.first, point.second); }

    void openDialog()
    {
        choose("Assemble", "GSNAP Alignment");
        ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose GSNAP Alignment")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kDialog + "\"", 60s)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
        // Idle once the dialog is up: the activation's own line may come after the program's last
        // idle line, with no input after it to say idle again.
        ASSERT_TRUE(programIdleAfter(log_, std::string("shown \"") + kDialog + "\""));
    }
    void chooseFile(std::pair<int, int> button, const fs::path& file)
    {
        clickAt(kDialog, button.first, button.second);
        answerFileDialog(log_, "open", file);
        ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + file.string()));
    }
    // The entries the reference pop-up offers, as the Down key walks through them (to the last,
    // or round again); the pop-up is closed again without a choice.
    std::set<std::string> referenceEntries()
    {
        const std::string at = "menu \"\" at ";
        const std::size_t mark = readFile(log_).size();
        const int opened = occurrences(log_, "menu \"\" open");
        clickAt(kDialog, kReference.first, kReference.second);
        if (!waitForMore(log_, "menu \"\" open", opened)) {
            ADD_FAILURE() << "the reference pop-up did not open\n" << readFile(log_);
            return {};
        }
        for (int press = 0; press < 4; ++press) {
            const int before = occurrences(log_, at);
            xdotool({"key", "Down"});
            if (!waitForMore(log_, at, before, 50))
                break; // the last entry, where the menu does not go round
        }
        std::set<std::string> entries;
        const std::string text = readFile(log_);
        for (std::size_t start = text.find(at, mark); start != std::string::npos; start = text.find(at, start)) {
            start += at.size();
            entries.insert(text.substr(start, text.find('\n', start) - start));
        }
        screenshot("gsnap-dialog-1.png");
        const int closed = occurrences(log_, "menu \"\" closed without a choice");
        xdotool({"key", "Escape"});
        EXPECT_TRUE(waitForMore(log_, "menu \"\" closed without a choice", closed)) << readFile(log_);
        EXPECT_TRUE(programIdleAfter(log_, "menu \"\" closed without a choice"));
        return entries;
    }
    std::string lastAlert()
    {
        const std::string text = readFile(log_);
        const std::string said = text.substr(text.rfind("alert says \""));
        return said.substr(0, said.find('\n'));
    }
};

TEST_F(ReadweaverGsnapDialog, AlignWaitsForItsFilesAndRestoreDefaultsKeepsThem)
{
    const SimulatedSample simulation;
    const fs::path genome = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genome, reads);
    const fs::path snps = folder_ / "snps.txt";
    std::ofstream(snps) << ">snp1 genome:400..400 AT\n";
    // One finished database, one still being built and one hidden: only the first is offered.
    for (const char* name : {"chrM", "unfinished", ".hidden"})
        fs::create_directories(databases() / name);
    std::ofstream(databases() / "chrM" / "SUCCESS");
    std::ofstream(databases() / ".hidden" / "SUCCESS");
    launchForTools("gsnap-dialog");
    EXPECT_EQ(client({"open", genome.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    ASSERT_NO_FATAL_FAILURE(openDialog());
    EXPECT_EQ(referenceEntries(), (std::set<std::string>{"genome", "chrM"}));

    const std::vector<unsigned long> dimmed = alignPixels();
    const std::vector<unsigned long> noFile2 = file2TextPixels();
    ASSERT_FALSE(dimmed.empty());
    expectDimmed(kExample, "with the standard alignment, the example");
    expectDimmed(kSnpPath, "with the standard alignment, the SNP file's \"Required\"");
    screenshot("gsnap-dialog-2.png");
    // Return is the dimmed default button's: nothing runs.
    ASSERT_TRUE(keyAndWait(kDialog, "Return"));
    EXPECT_FALSE(shownWindowNamed(kDialog, 5s).empty()) << "the dialog stays with no reads to align";

    ASSERT_NO_FATAL_FAILURE(chooseFile(kFile1, reads));
    const std::vector<unsigned long> live = alignPixels();
    EXPECT_NE(live, dimmed) << "reads file 1 makes Align live";

    // FASTA beside FASTQ: the alert, and file 2 stays as it was.
    const int alerts = occurrences(log_, "alert says \"");
    ASSERT_NO_FATAL_FAILURE(chooseFile(kFile2, genome));
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    EXPECT_EQ(lastAlert(), "alert says \"OK | You have chosen data files of different types. Please check and try again.\"");
    screenshot("gsnap-dialog-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    ASSERT_TRUE(programIdleAfter(log_, std::string("active \"") + kDialog + "\""));
    EXPECT_EQ(file2TextPixels(), noFile2) << "the refused file is not shown as file 2";
    EXPECT_EQ(alignPixels(), live);

    // SNP-tolerant wants its file of known SNPs before Align.
    ASSERT_TRUE(clickAndReceived(kDialog, kSnpTolerant.first, kSnpTolerant.second));
    EXPECT_EQ(alignPixels(), dimmed) << "SNP-tolerant without its SNP file";
    expectLive(kExample, "with SNP-Tolerant, the example");
    expectLive(kSnpPath, "with SNP-Tolerant, the SNP file's \"Required\"");
    ASSERT_NO_FATAL_FAILURE(chooseFile(kSnpFile, snps));
    EXPECT_EQ(alignPixels(), live) << "the SNP file makes Align live again";
    screenshot("gsnap-dialog-4.png");

    // Restore Defaults: the standard alignment again, so the SNP chooser is dimmed and deaf; the
    // reads stay and Align with them.
    ASSERT_TRUE(click(kRestoreDefaults));
    EXPECT_EQ(alignPixels(), live) << "the reads are kept";
    expectDimmed(kExample, "after Restore Defaults, the example");
    expectDimmed(kSnpPath, "after Restore Defaults, the SNP file's path");
    const int choosers = occurrences(log_, "file dialog open\n");
    ASSERT_TRUE(click(kSnpFile));
    EXPECT_EQ(occurrences(log_, "file dialog open\n"), choosers) << "the SNP chooser is dimmed after Restore Defaults";
    screenshot("gsnap-dialog-5.png");

    ASSERT_TRUE(click(kCancel));
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "shown \"Aligning"), 0) << "Cancel runs nothing";
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// Nothing selected in the project and no saved database: the alert names GSNAP and what to do,
// and no dialog comes.
TEST_F(ReadweaverGsnapDialog, WithoutAReferenceTheAlertComesInsteadOfTheDialog)
{
    launchForTools("gsnap-no-reference");
    const int alerts = occurrences(log_, "alert says \"");
    choose("Assemble", "GSNAP Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose GSNAP Alignment")) << readFile(log_);
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 60s)) << readFile(log_);
    EXPECT_EQ(lastAlert(), "alert says \"OK | You are using the GSNAP reference guided aligner. Please create a reference "
                           "database/index or select a single sequence from the Project Window.\"");
    screenshot("gsnap-no-reference-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(occurrences(log_, std::string("shown \"") + kDialog + "\""), 0) << "no dialog after the alert";
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
