// Maq's SNP report as a person asks for it: the genome selected, Assemble > Maq Alignment, reads
// file 1 chosen, "SNP Analysis Report" ticked, no viewer, Align. The real maq and maq.pl call the
// planted SNPs, and with the run's contig selected Project > Maq SNP Report hands the run's
// "filteredSNPs.html" to the desktop's opener (a stand-in here that writes down what it was given);
// the page holds the filter's lines as they are. Once the report is gone from the run folder, the
// same choice says that there is no SNP report and opens nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverMaqSnpReport : public ReadweaverMaqRoad {
protected:
    // A stand-in opener that writes its first argument into the record, whole once it is there.
    fs::path makeRecordingOpener()
    {
        const fs::path opener = folder_ / "opener";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << record().string() << ".tmp'\nmv '"
                              << record().string() << ".tmp' '" << record().string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        return opener;
    }
    fs::path record() const { return folder_ / "opened.txt"; }
    // What the opener was given, once it has run; empty after twenty seconds without.
    std::string opened()
    {
        for (int tries = 0; tries < 200 && !fs::exists(record()); ++tries)
            std::this_thread::sleep_for(100ms); // the look period of a wait for another process
        const std::string text = readFile(record());
        return text.substr(0, text.find('\n'));
    }
};

TEST_F(ReadweaverMaqSnpReport, TheReportOfTheRunsSnpsOpensFromTheProjectMenu)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "short.fq";
    simulation.write(genomeFile, folder_ / "unused.fq");
    writeHalfReads(simulation, reads);
    ASSERT_NO_FATAL_FAILURE(launchForTools("maq-snp", {"READWEAVER_OPENER=" + makeRecordingOpener().string()}));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Maq Alignment");
    const std::string dialog = kMaqDialog;
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 29 + 80, 27 + 10); // "Select Reads File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reads));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndWait(dialog, 30 + 7, 100 + 16)); // "SNP Analysis Report", its box at the left
    ASSERT_TRUE(clickAndWait(dialog, 20 + 270 + 8, 180 + 19 + 7)); // "None" under "View Results Using"
    screenshot("maq-snp-1.png");
    xdotool({"key", "Return"});

    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "Maq Aligned To genome");
    const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "Maq";
    fs::path run;
    std::error_code ignored;
    for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
        run = entry->path();
    ASSERT_FALSE(run.empty()) << readFile(log_);
    const std::string runLog = readFile(run / "Maq.log");
    EXPECT_NE(runLog.find("***** RUNNING SNP ANALYSIS *****"), std::string::npos) << runLog;
    EXPECT_NE(runLog.find("***** RUNNING SNP PILE-UP ANALYSIS *****"), std::string::npos) << runLog;
    EXPECT_NE(runLog.find(" SNPfilter -a "), std::string::npos) << "single-end reads are filtered as such\n" << runLog;

    // The filter's list names the planted SNPs (1-based positions), the genome's base and the
    // sample's; the report shows those lines unchanged under its heading.
    const std::string filtered = readFile(run / "filteredSNPs.txt");
    std::size_t called = 0;
    for (std::size_t position : simulation.snps) {
        std::ostringstream line;
        line << "genome\t" << position + 1 << "\t" << simulation.genome[position] << "\t" << simulation.sample[position] << "\t";
        called += filtered.find(line.str()) != std::string::npos;
    }
    EXPECT_GE(called, 4u) << filtered;
    const std::string report = readFile(run / "filteredSNPs.html");
    EXPECT_NE(report.find("<title>Readweaver Maq SNP Report</title>"), std::string::npos) << report.substr(0, 300);
    EXPECT_NE(report.find("<xmp>" + filtered + "</xmp>"), std::string::npos) << report.substr(report.find("<xmp>"));

    // The run's contig is the selection: its Project menu opens the report.
    choose("Project", "Maq SNP Report");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Maq SNP Report")) << readFile(log_);
    EXPECT_EQ(opened(), (run / "filteredSNPs.html").string()) << readFile(log_);

    // Without the report the choice says so, and starts no opener.
    fs::remove(record());
    fs::remove(run / "filteredSNPs.html");
    const std::string missing = "No SNP report was found for the selected item.";
    const int before = occurrences(log_, missing);
    choose("Project", "Maq SNP Report");
    ASSERT_TRUE(waitForMore(log_, missing, before, 600)) << readFile(log_);
    screenshot("maq-snp-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_FALSE(fs::exists(record())) << "an opener was started for a missing report";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
