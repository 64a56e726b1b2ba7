// Paired reads in two FASTA files, given to GSNAP as a person gives them: the genome selected,
// Assemble > GSNAP Alignment, reads file 1 and reads file 2 chosen, no viewer, Align. The run
// interleaves the two files into the one paired file gsnap takes and the real gsnap maps the
// pairs: the consensus contig joins the project. Files of unequal length are refused with the
// external-process message, the run's log says why, and nothing joins the project.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

struct PairedReadsCase {
    const char* name;
    bool sameLength; // otherwise the second file lacks the last mate
};
// A failing case is named by its row, not by its bytes.
void PrintTo(const PairedReadsCase& row, std::ostream* out) { *out << row.name; }

std::string ReverseComplementOfMate(const std::string& bases)
{
    std::string out(bases.rbegin(), bases.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A';
    return out;
}

class ReadweaverGsnapPairedReads : public ReadweaverToolProcess, public testing::WithParamInterface<PairedReadsCase> {
protected:
    // The run logs below the support folder, joined.
    std::string pairedRunLogs()
    {
        std::string text;
        const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "GSNAP";
        std::error_code ignored;
        for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
            text += readFile(entry->path() / "GSNAP.log");
        return text;
    }
};

TEST_P(ReadweaverGsnapPairedReads, AreInterleavedForGsnap)
{
    const PairedReadsCase row = GetParam();
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    simulation.write(genomeFile, folder_ / "unused.fq");
    // Pairs of 50-base mates 250 bases apart, the second mate from the other strand.
    const fs::path firstMates = folder_ / "mates_1.fasta";
    const fs::path secondMates = folder_ / "mates_2.fasta";
    {
        std::ofstream first(firstMates), second(secondMates);
        const std::size_t pairs = 300;
        for (std::size_t pair = 0; pair < pairs; ++pair) {
            const std::size_t start = (pair * 37) % (simulation.sample.size() - 300);
            first << ">pair" << pair << "/1\n" << simulation.sample.substr(start, 50) << "\n";
            if (row.sameLength || pair + 1 < pairs)
                second << ">pair" << pair << "/2\n" << ReverseComplementOfMate(simulation.sample.substr(start + 200, 50)) << "\n";
        }
    }
    ASSERT_NO_FATAL_FAILURE(launchForTools(std::string("gsnap-paired-") + row.name));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "GSNAP Alignment");
    const std::string dialog = "Align Using GSNAP";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    clickAt(dialog, 19 + 80, 55 + 10); // "Select Reads File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", firstMates));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndReceived(dialog, 19 + 80, 80 + 10)); // "Select Reads File 2"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", secondMates));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndReceived(dialog, 10 + 270 + 8, 515 + 19 + 7)); // "None" under "View Results Using"
    screenshot(std::string("gsnap-paired-") + row.name + "-1.png");
    const std::string failed = "An error was encountered with the external process.";
    const int failedBefore = occurrences(log_, failed);
    xdotool({"key", "Return"});

    if (row.sameLength) {
        ASSERT_EQ(eventually({"count", "contigs"}, "1", 240s), "1") << readFile(log_) << pairedRunLogs();
        EXPECT_EQ(client({"get", "name", "contig", "1"}), "GSNAP Aligned To genome");
        const std::string runLog = pairedRunLogs();
        EXPECT_NE(runLog.find("***** INTERLEAVE FASTA FILE *****"), std::string::npos) << runLog;
        EXPECT_NE(runLog.find("MergedPaired.fasta"), std::string::npos) << "gsnap reads the one paired file\n" << runLog;
        EXPECT_EQ(runLog.find("Error interleaving files"), std::string::npos) << runLog;
        EXPECT_EQ(occurrences(log_, failed), failedBefore);
    } else {
        ASSERT_TRUE(waitForMore(log_, failed, failedBefore, 1200)) << readFile(log_);
        screenshot(std::string("gsnap-paired-") + row.name + "-2.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        const std::string runLog = pairedRunLogs();
        EXPECT_NE(runLog.find("Error interleaving files: paired fasta files don't have same number of sequences.\n"),
                  std::string::npos)
            << runLog;
        EXPECT_EQ(client({"count", "contigs"}), "0") << "nothing of the failed run joins the project";
        EXPECT_EQ(client({"count", "fragments"}), "1");
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Files, ReadweaverGsnapPairedReads,
                         testing::Values(PairedReadsCase{"SameLength", true}, PairedReadsCase{"SecondShort", false}),
                         [](const testing::TestParamInfo<PairedReadsCase>& info) { return std::string(info.param.name); });

} // namespace
