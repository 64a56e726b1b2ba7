// A multiplexed run from the project window as a person runs it: the toolbar's binning pop-up set
// to multiplex, Assemble > BWA-MEM opens its "with MID" form, the reads and the barcode file are
// chosen, and the monitor bins the reads by barcode and maps every bin with the real bwa. Each
// sample's contig comes back into the project, named with its MID, and its consensus holds that
// sample's own SNPs and none of the other's: the reads went into the bins their barcodes name.
// The run stores its choices as the user's defaults, all but the viewer, which the "with MID" form
// does not offer.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <map>
#include <set>
#include <utility>

namespace {

using namespace ReadweaverProcessTesting;

// The text of an integer the preference file holds, or "" when the file has none under `key`.
std::string MultiplexStoredInteger(const std::string& bytes, const std::string& key)
{
    const std::string element = "<element key=\"" + key + "\" type=\"integer\">";
    const std::size_t at = bytes.find(element);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + element.size();
    return bytes.substr(start, bytes.find("</element>", start) - start);
}

TEST_F(ReadweaverToolProcess, MultiplexedReadsAreBinnedAndEachSampleMappedWithBwaMem)
{
    // Two samples of one genome with SNPs of their own, in one reads file: the first sample's
    // reads behind barcode ACGTAC, the second's behind TGCATG, one after the other in turn; a
    // third barcode that no read carries.
    const SimulatedSample first;
    const SimulatedSample second({650, 1200, 1800, 2400});
    const fs::path genomeFile = folder_ / "genome.fasta";
    first.write(genomeFile, folder_ / "plain.fq");
    const fs::path reads = folder_ / "multiplexed.fq";
    {
        std::ofstream out(reads);
        for (std::size_t read = 0; read < first.reads.size(); ++read)
            for (const auto& [sample, barcode] : {std::pair{&first, "ACGTAC"}, std::pair{&second, "TGCATG"}})
                out << "@" << barcode << "_read" << read << "\n"
                    << barcode << sample->reads[read] << "\n+\n"
                    << std::string(sample->reads[read].size() + 6, 'I') << "\n";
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

    choose("Assemble", "BWA-MEM Alignment");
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
        // The companion's data browser, brought forward two seconds into the run, may lie over
        // Close: the monitor is raised before each click.
        const std::string shown = run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + monitor + "$"});
        if (!shown.empty())
            xdotool({"windowactivate", "--sync", shown.substr(0, shown.find('\n'))});
        clickAt(monitor, 650 + 50, 340 + 10);
    }
    if (contigs != "2")
        screenshot("multiplex-3.png"); // the monitor's rows say which bin did not come back
    ASSERT_EQ(contigs, "2") << "a contig for each sample with reads\n" << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the genome stays alone at the top";
    // Each contig by its MID: its consensus lies on the genome where it starts, and at every
    // planted position it reads its own sample's base.
    std::map<std::string, const SimulatedSample*> byMid{{"S1", &first}, {"S2", &second}};
    std::set<std::string> mids;
    for (int contig = 1; contig <= 2; ++contig) {
        const std::string name = client({"get", "name", "contig", std::to_string(contig)});
        const std::string mid = name.substr(0, name.find(' '));
        ASSERT_EQ(byMid.count(mid), 1u) << "a contig named for no sample's MID: " << name;
        mids.insert(mid);
        EXPECT_EQ(name, mid + " BWA Aligned To genome");
        std::string consensus;
        for (int index = 1; index <= 2; ++index)
            if (client({"get", "name", "fragment", std::to_string(index), "of", "contig", std::to_string(contig)}) ==
                mid + " BWA Consensus To genome")
                consensus = client({"get", "bases", "fragment", std::to_string(index), "of", "contig", std::to_string(contig)});
        ASSERT_GT(consensus.size(), 2500u) << name << "\n" << readFile(log_);
        const SimulatedSample& own = *byMid[mid];
        const std::size_t start = own.sample.find(consensus.substr(0, 60));
        ASSERT_NE(start, std::string::npos) << name << "'s consensus does not begin on its sample";
        for (const SimulatedSample* sample : {&first, &second})
            for (std::size_t position : sample->snps)
                if (position >= start && position - start < consensus.size())
                    EXPECT_EQ(consensus[position - start], own.sample[position])
                        << name << " at " << position << (sample == &own ? ": its own SNP" : ": the other sample's SNP");
    }
    EXPECT_EQ(mids, (std::set<std::string>{"S1", "S2"}));
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();

    const fs::path preferences = preferenceFile();
    ASSERT_FALSE(preferences.empty()) << "no preference file under " << (folder_ / "config");
    const std::string stored = readFile(preferences);
    EXPECT_EQ(MultiplexStoredInteger(stored, "BwaMemMatchScore"), "1") << "the form's scores are the new defaults";
    EXPECT_EQ(MultiplexStoredInteger(stored, "BwaMemGapOpenPenalty"), "6");
    EXPECT_NE(MultiplexStoredInteger(stored, "ViewGsnapResultsUsing"), "0") << "the form's lack of a viewer is not stored";
}

} // namespace
