// GSNAP from the project window as a person runs it: the genome selected, Assemble > GSNAP
// Alignment, reads file 1 named through the dialog's file chooser, no viewer, Align; the real
// gsnap maps reads simulated from the genome with five planted SNPs, and the contig it makes
// joins the project: the genome's copy and a consensus that holds the sample's bases; the
// run's alignment places every read where it was cut from. A second click on the chosen analysis
// keeps it chosen: after two clicks on "SNP-Tolerant alignment" its "Known SNPs File" chooser is
// still live.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, GsnapFromTheAssembleMenuBringsItsContigIntoTheProject)
{
    const SimulatedSample simulation;
    const std::string& sample = simulation.sample;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    launchForTools("gsnap");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "GSNAP Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose GSNAP Alignment")) << readFile(log_);
    const std::string dialog = "Align Using GSNAP";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 55 + 10);
    answerFileDialog(log_, "open", reads);
    const int opened = occurrences(log_, "file dialog open open");
    // The analysis buttons lie in the enclosure from (20, 165), 20 apart; the SNP chooser at (40, 208).
    clickAt(dialog, 20 + 60, 185 + 10);
    // The dialog runs a loop of its own, where the program does not sleep: the picture once it
    // has said it got the click.
    ASSERT_TRUE(clickAndReceived(dialog, 20 + 60, 185 + 10));
    screenshot("gsnap-1.png");
    clickAt(dialog, 40 + 80, 208 + 10);
    ASSERT_TRUE(ProcessDriver::waitForMore(log_, "file dialog open open", opened, 20s))
        << "the SNP chooser was dimmed: the second click left no analysis\n" << readFile(log_);
    // Escape while the chooser's completion list shows, or before it has the keyboard, closed
    // the list or went to the GSNAP dialog, and the chooser stayed in the way of the run.
    ASSERT_NO_FATAL_FAILURE(cancelFileDialog(log_, "open"));
    clickAt(dialog, 20 + 60, 165 + 10); // back to "Standard alignment" for the run
    // "None" under "View Results Using" (no outside viewer here).
    ASSERT_TRUE(clickAndReceived(dialog, 10 + 270 + 8, 515 + 19 + 7));
    screenshot("gsnap-2.png");
    xdotool({"key", "Return"});

    ASSERT_EQ(eventually({"count", "contigs"}, "1", 240s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "GSNAP Aligned To genome");
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the genome itself stays beside the contig";
    std::string consensus;
    for (int index = 1; index <= 2; ++index)
        if (client({"get", "name", "fragment", std::to_string(index), "of", "contig", "1"}) == "GSNAP Consensus To genome")
            consensus = client({"get", "bases", "fragment", std::to_string(index), "of", "contig", "1"});
    ASSERT_GT(consensus.size(), 2500u) << "the reads cover most of the genome\n" << readFile(log_);
    const std::size_t first = sample.find(consensus.substr(0, 60));
    ASSERT_NE(first, std::string::npos) << "the consensus is not a stretch of the sample";
    EXPECT_EQ(sample.substr(first, consensus.size()), consensus) << "error-free reads give the sample's bases";
    std::size_t found = 0;
    for (std::size_t position : simulation.snps)
        found += position >= first && position < first + consensus.size();
    EXPECT_GE(found, 4u) << "the planted SNPs lie in the consensus";
    expectReadsPlacedAsSimulated(simulation);
    screenshot("gsnap-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
