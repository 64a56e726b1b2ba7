// Maq's SNP report as a person asks for it: the genome selected, Assemble > Maq Alignment, reads
// file 1 chosen, "SNP Analysis Report" ticked, no viewer, Align. The real maq and maq.pl call the
// planted SNPs, and with the run's contig selected Project > Maq SNP Report hands the run's
// "filteredSNPs.html" to the desktop's opener (a stand-in here that writes down what it was given);
// the page holds the filter's lines as they are. Once the report is gone from the run folder, the
// same choice says that there is no SNP report and opens nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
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
    // The run folder Maq's alignment made under the documents folder (each case makes one), or
    // empty.
    fs::path maqRunFolder() const
    {
        const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "Maq";
        fs::path run;
        std::error_code ignored;
        for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
            run = entry->path();
        return run;
    }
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
    const fs::path run = maqRunFolder();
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


// Paired reads as a person gives them to Maq: the genome selected, Assemble > Maq Alignment, the
// mates' two files chosen with Select File 1 and Select File 2, "SNP Analysis Report" ticked, no
// viewer, Align. The real maq maps both files as mates (the second file's reads follow the first
// in the command line), the SNP filter is told they are paired (no "-a"), and the consensus joins
// the project with the planted SNPs called.
TEST_F(ReadweaverMaqSnpReport, PairedReadsAreMappedAsMatesAndFilteredAsSuch)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path firstMates = folder_ / "mates_1.fq";
    const fs::path secondMates = folder_ / "mates_2.fq";
    simulation.write(genomeFile, folder_ / "unused.fq");
    {
        // Each simulated read gives a pair: its first half, and its second half from the other
        // strand, as a pair of a 100-base fragment is read.
        std::ofstream first(firstMates), second(secondMates);
        for (std::size_t read = 0; read < simulation.reads.size(); ++read) {
            first << "@pair" << read << "/1\n" << simulation.reads[read].substr(0, 50) << "\n+\n" << std::string(50, 'I') << "\n";
            second << "@pair" << read << "/2\n" << SimulatedSample::reverseComplement(simulation.reads[read].substr(50, 50))
                   << "\n+\n" << std::string(50, 'I') << "\n";
        }
    }
    ASSERT_NO_FATAL_FAILURE(launchForTools("maq-paired"));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Maq Alignment");
    const std::string dialog = kMaqDialog;
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 29 + 80, 27 + 10); // "Select File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", firstMates));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    clickAt(dialog, 29 + 80, 55 + 10); // "Select File 2"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", secondMates));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndWait(dialog, 30 + 7, 100 + 16)); // "SNP Analysis Report", its box at the left
    ASSERT_TRUE(clickAndWait(dialog, 20 + 270 + 8, 180 + 19 + 7)); // "None" under "View Results Using"
    screenshot("maq-paired-1.png");
    xdotool({"key", "Return"});

    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "Maq Aligned To genome");
    const fs::path run = maqRunFolder();
    ASSERT_FALSE(run.empty()) << readFile(log_);
    const std::string runLog = readFile(run / "Maq.log");
    EXPECT_TRUE(fs::exists(run / "SUCCESS")) << runLog;
    // The aligner's command line names the two reads files in Maq's binary form, first then second.
    const std::size_t mapLine = runLog.find(" map ");
    ASSERT_NE(mapLine, std::string::npos) << runLog;
    const std::string map = runLog.substr(mapLine, runLog.find('\n', mapLine) - mapLine);
    const std::size_t firstFile = map.find("reads-1.bfq"), secondFile = map.find("reads-2.bfq");
    ASSERT_NE(firstFile, std::string::npos) << map;
    ASSERT_NE(secondFile, std::string::npos) << map;
    EXPECT_LT(firstFile, secondFile) << map;
    EXPECT_NE(runLog.find(" SNPfilter "), std::string::npos) << runLog;
    EXPECT_EQ(runLog.find(" SNPfilter -a "), std::string::npos) << "paired reads are filtered as single-end ones\n" << runLog;
    const std::string filtered = readFile(run / "filteredSNPs.txt");
    std::size_t called = 0;
    for (std::size_t position : simulation.snps) {
        std::ostringstream line;
        line << "genome\t" << position + 1 << "\t" << simulation.genome[position] << "\t" << simulation.sample[position] << "\t";
        called += filtered.find(line.str()) != std::string::npos;
    }
    EXPECT_GE(called, 4u) << filtered;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
