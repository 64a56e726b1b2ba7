// A multiplexed run from the project window as a person runs it: the toolbar's binning pop-up set
// to multiplex, Assemble > BWA-MEM (or GSNAP) opens its "with MID" form, the reads and the barcode
// file are chosen, and the monitor bins the reads by barcode and maps every bin with the real tool. Each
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

struct MultiplexMapper {
    const char* shots;       // the screenshot names' stem
    const char* item;        // in the Assemble menu
    const char* dialog;      // its "with MID" form
    int barcodesTop;         // the form's "Select Barcodes File" button, 160 wide at h 19
    const char* monitor;
    const char* tool;        // in the names of the contigs and consensus sequences
    std::vector<std::pair<const char*, const char*>> stored; // integer preferences the run stores
};

class MultiplexedMapping : public ReadweaverMultiplexRoad, public testing::WithParamInterface<MultiplexMapper> {};

INSTANTIATE_TEST_SUITE_P(
    Mappers, MultiplexedMapping,
    testing::Values(MultiplexMapper{"multiplex", "BWA-MEM Alignment", "Align Using BWA-MEM with MID", 105,
                                    "Aligning MID Data with BWA-MEM", "BWA", {{"BwaMemMatchScore", "1"}, {"BwaMemGapOpenPenalty", "6"}}},
                    MultiplexMapper{"multiplex-gsnap", "GSNAP Alignment", "Align Using GSNAP with MID", 130,
                                    "Aligning MID Data with GSNAP", "GSNAP", {{"GsnapQualityEncoding", "2"}, {"GsnapAnalysisType", "0"}}}),
    [](const testing::TestParamInfo<MultiplexMapper>& info) { return std::string(info.param.tool); });

TEST_P(MultiplexedMapping, ReadsAreBinnedAndEachSampleMapped)
{
    const MultiplexMapper& mapper = GetParam();
    const std::string shots = mapper.shots;
    // Two samples of one genome with SNPs of their own, in one reads file: the first sample's
    // reads behind barcode ACGTAC, the second's behind TGCATG, one after the other in turn; a
    // third barcode that no read carries.
    const SimulatedSample first;
    const SimulatedSample second({650, 1200, 1800, 2400});
    const fs::path genomeFile = folder_ / "genome.fasta";
    first.write(genomeFile, folder_ / "plain.fq");
    const fs::path reads = folder_ / "multiplexed.fq";
    const fs::path barcodes = folder_ / "barcodes.txt";
    writeMultiplexedReads(first, second, reads, barcodes);

    launchForTools(shots);
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();

    ASSERT_NO_FATAL_FAILURE(chooseMultiplexBinning());

    choose("Assemble", mapper.item);
    ASSERT_TRUE(waitForText(log_, std::string("menu \"Assemble\" chose ") + mapper.item)) << readFile(log_);
    const std::string dialog = mapper.dialog;
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 55 + 10);
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 19 + 80, mapper.barcodesTop + 10);
    answerFileDialog(log_, "open", barcodes);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose "));
    screenshot(shots + "-1.png");
    xdotool({"key", "Return"});

    const std::string monitor = mapper.monitor;
    ASSERT_TRUE(waitForText(log_, "shown \"" + monitor + "\"", 60s)) << readFile(log_);
    // Close is dim until every bin has run; a click before then is ignored.
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    std::string contigs;
    bool shot = false;
    while ((contigs = client({"count", "contigs"})) != "2" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1s);
        if (!shot && readFile(log_).find("shown \"" + monitor + "\"") != std::string::npos) {
            // The picture of a run some seconds on (its monitor has something to show then).
            std::this_thread::sleep_for(3s);

            screenshot(shots + "-2.png");
            shot = true;
        }
        clickClose(monitor);
    }
    if (contigs != "2")
        screenshot(shots + "-3.png"); // the monitor's rows say which bin did not come back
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
        EXPECT_EQ(name, mid + " " + mapper.tool + " Aligned To genome");
        std::string consensus;
        for (int index = 1; index <= 2; ++index)
            if (client({"get", "name", "fragment", std::to_string(index), "of", "contig", std::to_string(contig)}) ==
                mid + " " + mapper.tool + " Consensus To genome")
                consensus = client({"get", "bases", "fragment", std::to_string(index), "of", "contig", std::to_string(contig)});
        ASSERT_GT(consensus.size(), 2500u) << name << "\n" << readFile(log_);
        const SimulatedSample& own = *byMid[mid];
        const std::size_t start = own.sample.find(consensus.substr(0, 60));
        ASSERT_NE(start, std::string::npos) << name << "'s consensus does not begin on its sample";
        for (const SimulatedSample* sample : {&first, &second})
            for (std::size_t position : sample->snps)
                if (position >= start && position - start < consensus.size()) {
                    EXPECT_EQ(consensus[position - start], own.sample[position])
                        << name << " at " << position << (sample == &own ? ": its own SNP" : ": the other sample's SNP");
                }

    }
    EXPECT_EQ(mids, (std::set<std::string>{"S1", "S2"}));
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();

    const fs::path preferences = preferenceFile();
    ASSERT_FALSE(preferences.empty()) << "no preference file under " << (folder_ / "config");
    const std::string stored = readFile(preferences);
    for (const auto& [key, value] : mapper.stored)
        EXPECT_EQ(MultiplexStoredInteger(stored, key), value) << key << ": the form's choices are the new defaults";
    EXPECT_NE(MultiplexStoredInteger(stored, "ViewGsnapResultsUsing"), "0") << "the form's lack of a viewer is not stored";
}

} // namespace
