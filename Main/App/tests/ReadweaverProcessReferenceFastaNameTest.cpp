// Build BWA Index with a selected sequence whose name no file may carry ("gen:ome"): after Build,
// "Reference FASTA Filename" offers the name with an underscore in place of the colon; its Build
// (the accept button of its foot, at the right) takes it, and the real bwa indexes the copy of
// the sequence written under that name.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, AnUnsafeSequenceNameIsReplacedBeforeTheIndexIsBuilt)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    simulation.write(genomeFile, folder_ / "reads.fq");
    std::ofstream(genomeFile) << ">gen:ome\n" << simulation.genome << "\n";
    launchForTools("bwa-index-name");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Build BWA Index");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Build BWA Index")) << readFile(log_);
    const std::string dialog = "Build BWA Index";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 20 + 150, 105 + 10); // the name field
    xdotool({"type", "--delay", "20", "named"});
    clickAt(dialog, 470 + 60, 210 + 10); // "Build"

    const std::string naming = "Reference FASTA Filename";
    ASSERT_TRUE(waitForText(log_, "shown \"" + naming + "\"", 60s)) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("bwa-index-name-1.png");
    clickAt(naming, 10 + 380 - 60, 200 + 10); // its "Build", 120 wide at the right of its foot
    const fs::path index = folder_ / "data" / "Brindle Works" / "Readweaver" / "BWA_Indexes" / "named";
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!fs::exists(index / "SUCCESS") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(fs::exists(index / "SUCCESS")) << readFile(log_);
    bool copied = false;
    std::error_code ignored;
    for (fs::directory_iterator entry(index, ignored), end; entry != end; entry.increment(ignored))
        copied = copied || entry->path().filename().string().rfind("gen_ome", 0) == 0;
    EXPECT_TRUE(copied) << "the sequence's copy takes the offered name";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
