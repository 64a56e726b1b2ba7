// GSNAP's additional analyses and their reports, as a person runs them: the genome selected,
// Assemble > GSNAP Alignment, reads file 1 chosen, the analysis clicked (with its known-SNPs file
// for the SNP-tolerant one), no viewer, Align. The real gmap tools build the analysis's index
// beside the run's database, gsnap writes the analysis's text, and the run's HTML page wraps it
// under the analysis's title. With the run's contig selected, the Project menu's report item hands
// that page to the desktop's opener (a stand-in here that writes down what it was given).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

struct GsnapAnalysisCase {
    const char* name;
    int analysisTop;       // the analysis button's top in the "Additional Analysis" enclosure
    bool needsKnownSnps;   // the SNP-tolerant analysis takes a file of known SNPs
    const char* text;      // gsnap's own output of the analysis
    const char* page;      // the run's HTML report
    const char* title;     // the report's title
    const char* menuItem;  // the Project menu item that opens it
    const char* indexTool; // the index builder whose command line the run's log shows
};
// A failing case is named by its row, not by its bytes.
void PrintTo(const GsnapAnalysisCase& row, std::ostream* out) { *out << row.name; }

class ReadweaverGsnapAnalysisReports : public ReadweaverToolProcess, public testing::WithParamInterface<GsnapAnalysisCase> {
protected:
    // A stand-in opener that writes its first argument into the record, whole once it is there.
    fs::path makeAnalysisOpener()
    {
        const fs::path opener = folder_ / "opener";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << openedRecord().string() << ".tmp'\nmv '"
                              << openedRecord().string() << ".tmp' '" << openedRecord().string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        return opener;
    }
    fs::path openedRecord() const { return folder_ / "opened.txt"; }
    // What the opener was given, once it has run; empty after twenty seconds without.
    std::string openedPage()
    {
        for (int tries = 0; tries < 200 && !fs::exists(openedRecord()); ++tries)
            std::this_thread::sleep_for(100ms); // the look period of a wait for another process
        const std::string text = readFile(openedRecord());
        return text.substr(0, text.find('\n'));
    }
};

TEST_P(ReadweaverGsnapAnalysisReports, TheAnalysisPageOpensFromTheProjectMenu)
{
    const GsnapAnalysisCase analysis = GetParam();
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    // Two of the planted SNPs, in the form the dialog's example gives: name, reference:position,
    // then the reference's base and the other one.
    const fs::path knownSnps = folder_ / "known snps.txt";
    {
        std::ofstream out(knownSnps);
        for (std::size_t index = 0; index < 2; ++index) {
            const std::size_t position = simulation.snps[index];
            out << ">snp" << index + 1 << " genome:" << position + 1 << ".." << position + 1 << " "
                << simulation.genome[position] << simulation.sample[position] << "\n";
        }
    }
    ASSERT_NO_FATAL_FAILURE(
        launchForTools(std::string("gsnap-analysis-") + analysis.name, {"READWEAVER_OPENER=" + makeAnalysisOpener().string()}));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "GSNAP Alignment");
    const std::string dialog = "Align Using GSNAP";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    clickAt(dialog, 19 + 80, 55 + 10); // "Select Reads File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reads));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndReceived(dialog, 20 + 60, analysis.analysisTop + 10));
    if (analysis.needsKnownSnps) {
        clickAt(dialog, 40 + 80, 208 + 10); // "Known SNPs File"
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", knownSnps));
        ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    }
    ASSERT_TRUE(clickAndReceived(dialog, 10 + 270 + 8, 515 + 19 + 7)); // "None" under "View Results Using"
    screenshot(std::string("gsnap-analysis-") + analysis.name + "-1.png");
    xdotool({"key", "Return"});

    ASSERT_EQ(eventually({"count", "contigs"}, "1", 300s), "1") << readFile(log_);
    const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "GSNAP";
    fs::path run;
    std::error_code ignored;
    for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
        run = entry->path();
    ASSERT_FALSE(run.empty()) << readFile(log_);
    const std::string runLog = readFile(run / "GSNAP.log");
    ASSERT_TRUE(fs::exists(run / "SUCCESS")) << runLog;
    EXPECT_NE(runLog.find(std::string("/") + analysis.indexTool + "\""), std::string::npos)
        << "the analysis's index is built for the run\n" << runLog;
    const std::string text = readFile(run / analysis.text);
    EXPECT_GT(text.size(), 1000u) << "gsnap's analysis output\n" << runLog;
    const std::string page = readFile(run / analysis.page);
    EXPECT_NE(page.find(std::string("<title>Readweaver ") + analysis.title + "</title>"), std::string::npos) << page.substr(0, 300);
    EXPECT_NE(page.find("<xmp>" + text + "</xmp>"), std::string::npos) << "the page wraps gsnap's text unchanged";

    // The run's contig, the selection after the run, offers the report in the Project menu.
    choose("Project", analysis.menuItem);
    ASSERT_TRUE(waitForText(log_, std::string("menu \"Project\" chose ") + analysis.menuItem)) << readFile(log_);
    EXPECT_EQ(openedPage(), (run / analysis.page).string()) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Analyses, ReadweaverGsnapAnalysisReports,
    testing::Values(GsnapAnalysisCase{"SnpTolerant", 185, true, "SNPaln.txt", "SNPaln.html", "GSNAP SNP Analysis",
                                      "GSNAP SNP Report", "snpindex"},
                    GsnapAnalysisCase{"MethylationNonStranded", 255, false, "METaln.txt", "METaln.html",
                                      "GSNAP Methylation Analysis - Non-Stranded", "Methylation Report", "cmetindex"},
                    GsnapAnalysisCase{"RnaTolerantStranded", 275, false, "RNAaln.txt", "RNAaln.html",
                                      "GSNAP RNA Editing Tolerant Alignment - Stranded", "RNA-Tolerant Report", "atoiindex"}),
    [](const testing::TestParamInfo<GsnapAnalysisCase>& info) { return std::string(info.param.name); });

} // namespace
