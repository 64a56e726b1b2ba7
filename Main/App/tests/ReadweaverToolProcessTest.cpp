// The outside tools from the project window's menus as a person runs them: a new project, items
// imported over the scripting socket, a command of the Assemble menu chosen with a click and keys,
// its dialog answered with clicks and the file chooser, and the result read back over the socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ProjectRecords/Base64.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <ctime>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

// The item was dated within the last hour (the records count seconds from 1904).
void ExpectDatedNow(CPersistentAlignment& item)
{
    constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;
    const std::int64_t now = std::int64_t(std::time(nullptr)) + kSecondsFrom1904To1970;
    const std::int64_t dated = item.GetRecord()->GetModificationDate();
    EXPECT_LE(now - dated, 3600) << item.GetName() << " is dated " << dated << ", now is " << now;
}

// The named consensus of a saved project keeps the run's bases as its experimental data, to be
// reverted to after edits: bases only ('BASE', which a saved project keeps packed as 'cBAS').
void ExpectConsensusKeepsItsBases(CProject& project, const std::string& name)
{
    CPersistentAlignment* consensus = nullptr;
    for (std::int32_t index = 1; index <= project.GetRootFolder()->CountChildren(); ++index) {
        CPersistentAlignment* item = project.GetRootFolder()->GetChild(index);
        for (std::int32_t child = 1; child <= item->CountChildren(); ++child)
            if (item->GetChild(child)->GetName() == name)
                consensus = item->GetChild(child);
    }
    ASSERT_NE(consensus, nullptr) << name;
    COriginalData* original = consensus->GetData()->HasOriginalData() ? consensus->GetData()->GetOriginalData() : nullptr;
    ASSERT_NE(original, nullptr) << "the consensus has experimental data";
    EXPECT_TRUE(original->GetDataKind() == DataKind::kBases || original->GetDataKind() == DataKind::kPackedBases)
        << original->GetDataKind();
    EXPECT_EQ(original->GetCalledBaseCount(), std::int32_t(consensus->GetData()->GetKeptBases().size()));
    ExpectDatedNow(*consensus);
}

// BWA-MEM: the genome selected, Assemble > BWA-MEM Alignment, reads file 1 named through the
// dialog's file chooser, no viewer, Align; the real bwa maps reads simulated from the genome with
// five planted SNPs, and the contig it makes joins the project: the genome's copy and a consensus
// that holds the sample's bases, kept as its experimental data; the run's alignment places every
// read where it was cut from.
TEST_F(ReadweaverToolProcess, BwaMemFromTheAssembleMenuBringsItsContigIntoTheProject)
{
    const SimulatedSample simulation;
    const std::string& sample = simulation.sample;
    const std::vector<std::size_t>& snps = simulation.snps;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    launchForTools("bwa-mem");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    startBwaMem(reads, "bwa-mem-1.png");

    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "BWA Aligned To genome");
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the genome itself stays beside the contig";
    std::string consensus;
    for (int index = 1; index <= 2; ++index)
        if (client({"get", "name", "fragment", std::to_string(index), "of", "contig", "1"}) == "BWA Consensus To genome")
            consensus = client({"get", "bases", "fragment", std::to_string(index), "of", "contig", "1"});
    ASSERT_GT(consensus.size(), 2500u) << "the reads cover most of the genome\n" << readFile(log_);
    const std::size_t first = sample.find(consensus.substr(0, 60));
    ASSERT_NE(first, std::string::npos) << "the consensus is not a piece of the sample";
    EXPECT_EQ(sample.substr(first, consensus.size()), consensus) << "error-free reads give the sample's bases";
    std::size_t found = 0;
    for (std::size_t position : snps)
        found += position >= first && position < first + consensus.size();
    EXPECT_GE(found, 4u) << "the planted SNPs lie in the consensus";
    expectReadsPlacedAsSimulated(simulation);
    screenshot("bwa-mem-2.png");
    HXCounted<CProject> saved = quitKeepingACopy();
    ASSERT_NE(saved.Get(), nullptr);
    ExpectConsensusKeepsItsBases(*saved, "BWA Consensus To genome");
}

// Maq: the genome selected, Assemble > Maq Alignment, reads file 1 through the file chooser, no
// viewer, Align; the real maq maps the simulated reads cut into 50-base halves
// (its reads are short) and the consensus that joins the project holds the planted SNPs.
TEST_F(ReadweaverMaqRoad, MaqFromTheAssembleMenuBringsItsConsensusIntoTheProject)
{
    const SimulatedSample simulation;
    const std::string& sample = simulation.sample;
    ASSERT_NO_FATAL_FAILURE(openMaqDialogWithReads(simulation, "maq"));
    // "None" under "View Results Using" (no outside viewer here).
    const std::string dialog = kMaqDialog;
    ASSERT_TRUE(clickAndWait(dialog, 20 + 270 + 8, 180 + 19 + 7));
    screenshot("maq-1.png");
    xdotool({"key", "Return"});

    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "Maq Aligned To genome");
    std::string consensus;
    for (int index = 1; index <= 2; ++index)
        if (client({"get", "name", "fragment", std::to_string(index), "of", "contig", "1"}) == "Maq Consensus To genome")
            consensus = client({"get", "bases", "fragment", std::to_string(index), "of", "contig", "1"});
    ASSERT_GT(consensus.size(), 2500u) << readFile(log_);
    // Where the consensus lies on the sample: its first 40 bases that are all called.
    std::size_t first = std::string::npos;
    for (std::size_t start = 0; start + 40 <= consensus.size() && first == std::string::npos; start += 40) {
        const std::size_t found = sample.find(consensus.substr(start, 40));
        if (found != std::string::npos && found >= start)
            first = found - start;
    }
    ASSERT_NE(first, std::string::npos) << "the consensus is not a piece of the sample";
    std::size_t called = 0;
    for (std::size_t position : simulation.snps)
        called += position >= first && position - first < consensus.size() && consensus[position - first] == sample[position];
    EXPECT_GE(called, 4u) << "the planted SNPs are called";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Velvet: nothing selected, Assemble > Velvet Assembly, reads file 1 through the file chooser, no
// viewer, Assemble; the real velveth and velvetg assemble the simulated reads and every contig
// that joins the project is a piece of the sample (on one strand or the other), dated when made.
TEST_F(ReadweaverToolProcess, VelvetFromTheAssembleMenuBringsPiecesOfTheSampleIntoTheProject)
{
    const SimulatedSample simulation;
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(folder_ / "genome.fasta", reads);
    launchForTools("velvet");
    choose("Assemble", "Velvet Assembly");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Velvet Assembly")) << readFile(log_);
    const std::string dialog = "Assemble Using Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 30 + 10);
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 10 + 270 + 8, 250 + 19 + 7);
    // Debian's Velvet takes hash lengths up to 31: the field is typed over.
    ASSERT_TRUE(clickAndWait(dialog, 20 + 30, 140 + 8));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "31"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 7));
    screenshot("velvet-1.png");
    xdotool({"key", "Return"});

    // The contigs join the project together once the run has ended (meanwhile the monitor's wait
    // may keep the socket from answering).
    auto contigCount = [&] {
        const std::string count = client({"count", "fragments"});
        return !count.empty() && std::all_of(count.begin(), count.end(), ::isdigit) ? std::stoi(count) : 0;
    };
    int count = 0;
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while ((count = contigCount()) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms);
    ASSERT_GT(count, 0) << readFile(log_);
    const std::string reverse = SimulatedSample::reverseComplement(simulation.sample);
    std::size_t assembled = 0;
    for (int index = 1; index <= count; ++index) {
        const std::string letters = client({"get", "bases", "fragment", std::to_string(index)});
        EXPECT_TRUE(simulation.sample.find(letters) != std::string::npos || reverse.find(letters) != std::string::npos)
            << "a contig that is not in the sample: " << letters.substr(0, 40);
        assembled += letters.size();
    }
    EXPECT_GT(assembled, 2500u) << "the contigs cover most of the sample";
    screenshot("velvet-2.png");
    // Each contig is dated when it was made (they showed the calendar's start, 1904).
    HXCounted<CProject> saved = quitKeepingACopy();
    ASSERT_NE(saved.Get(), nullptr);
    for (std::int32_t index = 1; index <= saved->GetRootFolder()->CountChildren(); ++index)
        ExpectDatedNow(*saved->GetRootFolder()->GetChild(index));
}

// FastQC: Assemble > FastQC Quality Control, a reads file added through "Add Files", the reports
// sent to a folder chosen with "Change Location...", not opened; the real fastqc writes its report
// for the file there, and nothing joins the project. The dialog opened again keeps both choices:
// a second file's report goes to the same folder with no location chosen, and the quit writes
// them into the preference file.
TEST_F(ReadweaverToolProcess, FastQcFromTheAssembleMenuWritesTheReportWhereChosen)
{
    const SimulatedSample simulation;
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(folder_ / "genome.fasta", reads);
    const fs::path moreReads = folder_ / "more.fq";
    fs::copy_file(reads, moreReads);
    const fs::path reports = folder_ / "reports";
    fs::create_directories(reports);
    launchForTools("fastqc");
    choose("Assemble", "FastQC Quality Control");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose FastQC Quality Control")) << readFile(log_);
    const std::string dialog = "Quality Control Using FastQC";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 10 + 540 - 110 + 50, 10 + 20 + 10);
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 10 + 540 - 170 + 75, 190 + 70 + 10);
    answerFileDialog(log_, "folder", reports);
    ASSERT_TRUE(clickAndWait(dialog, 10 + 120 + 8, 300 + 20 + 7));
    screenshot("fastqc-1.png");
    xdotool({"key", "Return"});

    const fs::path report = reports / "reads_fastqc.html";
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while (!fs::exists(report) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(fs::exists(report)) << readFile(log_);
    EXPECT_EQ(eventually({"count", "fragments"}, "0"), "0") << "a report adds nothing to the project";
    EXPECT_NE(readFile(report).find("reads.fq"), std::string::npos) << "the report is about the file chosen";

    // The report is written before the tool ends: the dialog again once its monitor is gone.
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);
    const int shown = occurrences(log_, "shown \"" + dialog + "\"");
    choose("Assemble", "FastQC Quality Control");
    ASSERT_TRUE(waitForMore(log_, "shown \"" + dialog + "\"", shown, 60s)) << readFile(log_);
    clickAt(dialog, 10 + 540 - 110 + 50, 10 + 20 + 10);
    answerFileDialog(log_, "open", moreReads);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose "));
    screenshot("fastqc-2.png"); // the reports folder, "view" unticked

    xdotool({"key", "Return"});
    const fs::path secondReport = reports / "more_fastqc.html";
    const fs::path elsewhere = folder_ / "documents" / "FastQC Reports" / "more_fastqc.html";
    const auto again = std::chrono::steady_clock::now() + 180s;
    while (!fs::exists(secondReport) && !fs::exists(elsewhere) && std::chrono::steady_clock::now() < again)
        std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(fs::exists(secondReport)) << "the second report goes where the first went\n" << readFile(log_);
    EXPECT_FALSE(fs::exists(elsewhere)) << "not to the folder used when none is remembered";
    // While the monitor is up a quit is refused.
    EXPECT_EQ(eventually({"quit", "discard"}, "", 120s), "") << readFile(log_);
    expectCleanExit();
    // Kept as a path, the way every remembered folder is kept.
    EXPECT_EQ(MimeBase64DecodeText(preferenceText("MRUforFastQReportSaveLocation")), reports.string());
    EXPECT_EQ(preferenceText("FastQReportViewResultsNow"), "0");
}

// MUSCLE: three related sequences selected, Assemble > MUSCLE Alignment; the real muscle3 aligns
// them and one new contig holds all three, each with its own bases, beside the tool's own file.
TEST_F(ReadweaverToolProcess, MuscleFromTheAssembleMenuAlignsTheSelectionIntoAContig)
{
    std::mt19937 random(11);
    std::string ancestor;
    for (int i = 0; i < 300; ++i)
        ancestor.push_back("ACGT"[random() % 4]);
    std::vector<std::string> sequences;
    for (int copy = 0; copy < 3; ++copy) {
        std::string sequence = ancestor;
        sequence.erase(std::size_t(40 + 50 * copy), std::size_t(copy + 1)); // a deletion of its own
        sequence[std::size_t(200 + copy)] = sequence[std::size_t(200 + copy)] == 'A' ? 'C' : 'A';
        sequences.push_back(sequence);
    }
    const fs::path input = folder_ / "related.fasta";
    {
        std::ofstream out(input);
        for (std::size_t index = 0; index < sequences.size(); ++index)
            out << ">related-" << index + 1 << "\n" << sequences[index] << "\n";
    }
    launchForTools("muscle");
    EXPECT_EQ(client({"open", input.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "3"), "3") << readFile(log_);
    selectAll();
    choose("Assemble", "MUSCLE Alignment");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose MUSCLE Alignment")) << readFile(log_);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "0") << "the three sequences moved into the contig";
    std::vector<std::string> names, bases;
    for (int index = 1; index <= 3; ++index) {
        names.push_back(client({"get", "name", "fragment", std::to_string(index), "of", "contig", "1"}));
        std::string letters = client({"get", "bases", "fragment", std::to_string(index), "of", "contig", "1"});
        letters.erase(std::remove_if(letters.begin(), letters.end(), [](char c) { return c == '-' || c == '*' || c == ':'; }),
                      letters.end());
        bases.push_back(letters);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"related-1", "related-2", "related-3"}));
    for (const std::string& letters : bases)
        EXPECT_NE(std::find(sequences.begin(), sequences.end(), letters), sequences.end()) << "each keeps its own bases";
    bool toolFile = false;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
        toolFile |= entry.path().filename() == "alignment.afa";
    EXPECT_TRUE(toolFile) << "muscle3 wrote its alignment into the run folder";
    screenshot("muscle-1.png");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
