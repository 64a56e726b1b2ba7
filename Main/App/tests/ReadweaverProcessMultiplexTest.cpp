// A multiplexed run from the project window as a person runs it: the toolbar's binning pop-up set
// to multiplex, Assemble > BWA-MEM opens its "with MID" form, the reads and the barcode file are
// chosen, and the monitor bins the reads by barcode and maps every bin with the real bwa. Each
// sample's contig comes back into the project, named and marked with its MID.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, MultiplexedReadsAreBinnedAndEachSampleMappedWithBwaMem)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path plain = folder_ / "plain.fq";
    simulation.write(genomeFile, plain);
    // Two samples in one reads file: the first 200 reads behind barcode ACGTAC, the others behind
    // TGCATG; a third barcode that no read carries.
    const fs::path reads = folder_ / "multiplexed.fq";
    {
        std::ofstream out(reads);
        for (std::size_t read = 0; read < simulation.reads.size(); ++read) {
            const char* barcode = read < 200 ? "ACGTAC" : "TGCATG";
            out << "@read" << read << "\n"
                << barcode << simulation.reads[read] << "\n+\n"
                << std::string(simulation.reads[read].size() + 6, 'I') << "\n";
        }
    }
    const fs::path barcodes = folder_ / "barcodes.txt";
    std::ofstream(barcodes) << "S1\tACGTAC\nS2\tTGCATG\nS3\tGGGGGG\n";

    launchForTools("multiplex");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();

    // The toolbar's binning pop-up, right of the 90-pixel parameters button; its third item.
    clickAt("Untitled Project", 4 + 90 + 5 + 80, 4 + 11);
    ASSERT_TRUE(waitForText(log_, "menu \"Binning\" open")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Binning\" chose Multiplex Binning (MID)")) << readFile(log_);

    choose("Assemble", "Up", 9);
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose BWA-MEM Alignment")) << readFile(log_);
    const std::string dialog = "Align Using BWA-MEM with MID";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 55 + 10);
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 19 + 80, 105 + 10);
    answerFileDialog(log_, "open", barcodes);
    std::this_thread::sleep_for(500ms);
    screenshot("multiplex-1.png");
    xdotool({"key", "Return"});

    const std::string monitor = "Aligning MID Data with BWA-MEM";
    ASSERT_TRUE(waitForText(log_, "shown \"" + monitor + "\"", 60s)) << readFile(log_);
    // Close is dim until every bin has run; a click before then is ignored.
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    std::string contigs;
    bool shot = false;
    while ((contigs = client({"count", "contigs"})) != "2" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1s);
        if (!shot && readFile(log_).find("shown \"" + monitor + "\"") != std::string::npos) {
            std::this_thread::sleep_for(3s);
            screenshot("multiplex-2.png");
            shot = true;
        }
        clickAt(monitor, 650 + 50, 340 + 10);
    }
    if (contigs != "2")
        screenshot("multiplex-3.png"); // the monitor's rows say which bin did not come back
    ASSERT_EQ(contigs, "2") << "a contig for each sample with reads\n" << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the genome stays alone at the top";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
