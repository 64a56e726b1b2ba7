// What the tools' new items carry once they are in the project, read from a copy of the project the
// program writes: a mapping's consensus keeps the run's bases as its experimental data (so that it
// can be reverted to them after edits), and every new item is dated when it was made.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <ctime>

namespace {

using namespace ReadweaverProcessTesting;

// Seconds between the project records' calendar start (1904) and the system's (1970).
constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

class ReadweaverToolResults : public ReadweaverToolProcess {
protected:
    // A copy of the open project, written by the program and read back without it.
    HXCounted<CProject> projectCopy()
    {
        const fs::path copy = folder_ / "copy.rwp";
        EXPECT_EQ(client({"export-project", copy.string()}), "") << readFile(log_);
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
        project_ = copy;
        return savedProject();
    }
    // The item was dated within the last hour.
    static void expectDatedNow(CPersistentAlignment& item)
    {
        const std::int64_t now = std::int64_t(std::time(nullptr)) + kSecondsFrom1904To1970;
        const std::int64_t dated = item.GetRecord()->GetModificationDate();
        EXPECT_LE(now - dated, 3600) << item.GetName() << " is dated " << dated << ", now is " << now;
    }
};

TEST_F(ReadweaverToolResults, AMappingsConsensusKeepsTheRunsBasesAsItsExperimentalData)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    launchForTools("tool-results-bwa");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    startBwaMem(reads);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);

    HXCounted<CProject> project = projectCopy();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* consensus = nullptr;
    for (std::int32_t index = 1; index <= project->GetRootFolder()->CountChildren(); ++index) {
        CPersistentAlignment* item = project->GetRootFolder()->GetChild(index);
        for (std::int32_t child = 1; child <= item->CountChildren(); ++child)
            if (item->GetChild(child)->GetName() == "BWA Consensus To genome")
                consensus = item->GetChild(child);
    }
    ASSERT_NE(consensus, nullptr);
    ASSERT_TRUE(consensus->GetData()->HasOriginalData()) << "the consensus has experimental data";
    COriginalData* original = consensus->GetData()->GetOriginalData();
    ASSERT_NE(original, nullptr);
    // Bases only ('BASE'), which a saved project keeps packed ('cBAS').
    EXPECT_TRUE(original->GetDataKind() == DataKind::kBases || original->GetDataKind() == DataKind::kPackedBases)
        << original->GetDataKind();
    EXPECT_EQ(original->GetCalledBaseCount(), std::int32_t(consensus->GetData()->GetKeptBases().size()))
        << "as many bases as the consensus holds";
    expectDatedNow(*consensus);
}

TEST_F(ReadweaverToolResults, VelvetsContigsAreDatedWhenTheyAreMade)
{
    const SimulatedSample simulation;
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(folder_ / "genome.fasta", reads);
    launchForTools("tool-results-velvet");
    choose("Assemble", "Up", 7);
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Velvet Assembly")) << readFile(log_);
    const std::string dialog = "Assemble Using Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 30 + 10);
    answerFileDialog(log_, "open", reads);
    clickAt(dialog, 10 + 270 + 8, 250 + 19 + 7);
    clickAt(dialog, 20 + 30, 140 + 8);
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "31"});
    xdotool({"key", "Return"});
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    std::string count;
    while (((count = client({"count", "fragments"})).empty() || count == "0") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms);
    ASSERT_NE(count, "0") << readFile(log_);

    HXCounted<CProject> project = projectCopy();
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_GT(project->GetRootFolder()->CountChildren(), 0);
    for (std::int32_t index = 1; index <= project->GetRootFolder()->CountChildren(); ++index)
        expectDatedNow(*project->GetRootFolder()->GetChild(index));
}

} // namespace
