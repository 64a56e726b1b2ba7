// Velvet's kinds of reads as a person gives them: nothing selected, Assemble > Velvet Assembly,
// the reads chosen with Select File 1 (and Select File 2), "File 1 is paired reads" or
// "strand_specific" ticked as the case says, no viewer, the hash length typed over with 31, and
// Assemble. The real velveth is told what the reads are (mates in one file, mates in two files,
// or single reads of one strand) and velvetg, which has no such option, is not; the contigs join
// the project and the run ends as finished.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

struct VelvetReadsCase {
    const char* name;
    bool twoFiles;       // the mates in two files, else in one (interleaved when paired)
    bool pairedTicked;   // "File 1 is paired reads"
    bool strandSpecific; // "strand_specific"
    const char* kind;    // velveth's words for the reads, as its command line has them
};
void PrintTo(const VelvetReadsCase& row, std::ostream* out) { *out << row.name; }

class ReadweaverVelvetReadsKinds : public ReadweaverToolProcess, public testing::WithParamInterface<VelvetReadsCase> {
protected:
    // One FASTQ record of 50 bases.
    static void writeVelvetRecord(std::ostream& out, const std::string& name, const std::string& bases)
    {
        out << "@" << name << "\n" << bases << "\n+\n" << std::string(bases.size(), 'I') << "\n";
    }
    // The line of the log that starts the tool, as the log echoes it.
    static std::string commandLineOf(const std::string& log, const std::string& tool)
    {
        const std::size_t at = log.find("/" + tool + "\" ");
        if (at == std::string::npos)
            return {};
        return log.substr(at, log.find('\n', at) - at);
    }
};

TEST_P(ReadweaverVelvetReadsKinds, VelvethIsToldWhatTheReadsAre)
{
    const VelvetReadsCase row = GetParam();
    const SimulatedSample simulation;
    simulation.write(folder_ / "genome.fasta", folder_ / "unused.fq");
    // Each simulated read gives a pair: its first half, and its second half from the other strand.
    // Single reads are the simulated reads themselves.
    const fs::path first = folder_ / "reads_1.fq", second = folder_ / "reads_2.fq";
    {
        std::ofstream one(first), two;
        if (row.twoFiles)
            two.open(second);
        for (std::size_t read = 0; read < simulation.reads.size(); ++read) {
            const std::string& bases = simulation.reads[read];
            if (!row.twoFiles && !row.pairedTicked) {
                writeVelvetRecord(one, "read" + std::to_string(read), bases);
                continue;
            }
            const std::string name = "pair" + std::to_string(read);
            writeVelvetRecord(one, name + "/1", bases.substr(0, 50));
            writeVelvetRecord(row.twoFiles ? two : one, name + "/2", SimulatedSample::reverseComplement(bases.substr(50, 50)));
        }
    }
    ASSERT_NO_FATAL_FAILURE(launchForTools(std::string("velvet-reads-") + row.name));
    choose("Assemble", "Velvet Assembly");
    const std::string dialog = "Assemble Using Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 30 + 10); // "Select File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", first));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    if (row.twoFiles) {
        clickAt(dialog, 19 + 80, 80 + 10); // "Select File 2"
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", second));
        ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    }
    if (row.pairedTicked) {
        ASSERT_TRUE(clickAndWait(dialog, 180 + 7, 55 + 10)); // "File 1 is paired reads", its box
    }
    if (row.strandSpecific) {
        ASSERT_TRUE(clickAndWait(dialog, 20 + 7, 165 + 10)); // "strand_specific", its box
    }
    ASSERT_TRUE(clickAndWait(dialog, 10 + 270 + 8, 250 + 19 + 7)); // "None" under "View Results Using"
    // Debian's Velvet takes hash lengths up to 31: the field is typed over.
    ASSERT_TRUE(clickAndWait(dialog, 20 + 30, 140 + 8));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "31"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 7));
    screenshot(std::string("velvet-reads-") + row.name + "-1.png");
    xdotool({"key", "Return"});

    // The contigs join the project once the run has ended.
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    std::string count;
    while (std::chrono::steady_clock::now() < deadline) {
        count = client({"count", "fragments"});
        if (!count.empty() && std::all_of(count.begin(), count.end(), ::isdigit) && count != "0")
            break;
        std::this_thread::sleep_for(200ms); // the look period of this wait for the run's end
    }
    ASSERT_NE(count, "0") << readFile(log_);
    const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "Velvet";
    fs::path run;
    std::error_code ignored;
    for (fs::directory_iterator entry(runs, ignored), end; entry != end; entry.increment(ignored))
        run = entry->path();
    ASSERT_FALSE(run.empty()) << readFile(log_);
    const std::string runLog = readFile(run / "Velvet.log");
    EXPECT_TRUE(fs::exists(run / "SUCCESS")) << runLog;
    const std::string velveth = commandLineOf(runLog, "velveth");
    const std::string reads = first.string() + " " + (row.twoFiles ? second.string() + " " : std::string());
    const std::string expected = run.string() + " 31 " + row.kind + " -fmtAuto " + reads + (row.strandSpecific ? "-strand_specific " : "");
    EXPECT_NE(velveth.find("\" " + expected), std::string::npos) << expected << "\n" << velveth;
    EXPECT_EQ(velveth.size(), velveth.find(expected) + expected.size()) << "nothing after the reads' words\n" << velveth;
    const std::string velvetg = commandLineOf(runLog, "velvetg");
    ASSERT_FALSE(velvetg.empty()) << runLog;
    EXPECT_EQ(velvetg.find("-strand_specific"), std::string::npos) << velvetg;
    EXPECT_NE(velvetg.find("-amos_file yes -very_clean yes "), std::string::npos) << velvetg;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadweaverVelvetReadsKinds,
    testing::Values(VelvetReadsCase{"MatesInOneFile", false, true, false, "-shortPaired -interleaved"},
                    VelvetReadsCase{"MatesInTwoFiles", true, false, false, "-shortPaired -separate"},
                    VelvetReadsCase{"SingleReadsOfOneStrand", false, false, true, "-short"}),
    [](const testing::TestParamInfo<VelvetReadsCase>& info) { return std::string(info.param.name); });

} // namespace
