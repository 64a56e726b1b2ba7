// Cufflinks from the project window as a person runs it. The Cufflinks family is no Debian
// package, so the case's tool root holds the project's stand-in for it (which reads its arguments
// as the tool does and writes the tool's files) beside Debian's samtools; the alignment it is
// given is a real one: the simulated reads mapped with bwa and sorted with samtools. Assemble >
// Cufflinks, the alignment chosen through the dialog's file chooser, Analyze: the stand-in is
// handed that alignment, its files land in a run folder of their own, and nothing joins the project.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "cmake/TestPaths.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, CufflinksFromTheAssembleMenuRunsOnTheChosenAlignment)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    // The alignment, made the way a person would have made it before.
    int status = -1;
    run({"/usr/bin/bwa", "index", genomeFile.string()}, &status);
    ASSERT_EQ(status, 0);
    // (The runner mixes a program's messages into its output: bwa writes the SAM file itself.)
    run({"/usr/bin/bwa", "mem", "-o", (folder_ / "reads.sam").string(), genomeFile.string(), reads.string()}, &status);
    ASSERT_EQ(status, 0);
    const fs::path alignment = folder_ / "reads.bam";
    run({"/usr/bin/samtools", "sort", "-o", alignment.string(), (folder_ / "reads.sam").string()}, &status);
    ASSERT_EQ(status, 0);

    const fs::path tools = folder_ / "tools";
    fs::create_directories(tools);
    fs::copy_file(fs::path(RW_SOURCE_DIR) / "BridgeGateWay/Services/tests/programs/tool_stand_in.py", tools / "cufflinks");
    fs::permissions(tools / "cufflinks", fs::perms::owner_all);
    fs::create_symlink("/usr/bin/samtools", tools / "samtools");
    launchForTools("cufflinks", {"READWEAVER_TOOL_ROOT=" + tools.string()});

    choose("Assemble", "Cufflinks");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cufflinks")) << readFile(log_);
    const std::string dialog = "RNA-Seq Using Cufflinks";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 20 + 60, 30 + 10); // "Select SAM or BAM File"
    answerFileDialog(log_, "open", alignment);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose "));

    screenshot("cufflinks-1.png");
    xdotool({"key", "Return"}); // Analyze

    // The stand-in's files in the run folder, once the run has ended.
    fs::path transcripts;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (transcripts.empty() && std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(folder_ / "documents"))
            for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
                if (entry.path().filename() == "transcripts.gtf")
                    transcripts = entry.path();
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_FALSE(transcripts.empty()) << readFile(log_);
    EXPECT_TRUE(fs::exists(transcripts.parent_path() / "genes.fpkm_tracking"));
    EXPECT_NE(transcripts.parent_path().parent_path().filename().string().find("Cufflinks"), std::string::npos)
        << "the run folder lies in the tool's own folder: " << transcripts;
    // The run describes the alignment chosen in its folder, and the stand-in was run once on an
    // alignment (the chosen one, which the run sorts into a copy first), in the run folder.
    std::string described;
    for (const auto& entry : fs::directory_iterator(transcripts.parent_path()))
        if (entry.is_regular_file())
            described += readFile(entry.path());
    EXPECT_NE(described.find("SAM/BAM file: " + alignment.string() + "\n"), std::string::npos) << described;
    EXPECT_EQ(occurrences(tools / "cufflinks.calls", ".bam\"], \"cwd\": \"" + transcripts.parent_path().string() + "\""), 1)
        << readFile(tools / "cufflinks.calls");
    EXPECT_EQ(eventually({"count", "fragments"}, "0", 60s), "0") << "a Cufflinks run adds nothing to the project";
    EXPECT_EQ(client({"count", "contigs"}), "0");
    screenshot("cufflinks-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
