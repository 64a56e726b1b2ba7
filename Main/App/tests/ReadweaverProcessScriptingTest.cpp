// Readweaver's own scripting events sent by rwscript over the socket, as another program would:
// the tutorial text window shown and closed, every fragment selected, the whole project assembled,
// and the assembly kept through a scripted save and a restart.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, AScriptShowsTheTutorialSelectsFragmentsAndAssemblesTheProject)
{
    const fs::path runtime = privateRuntime();
    const std::string socketPath = (runtime / "Readweaver.sock").string();
    // Two reads of one stretch that overlap by 60 bases: the assembly must join them.
    const std::string stretch = "ATGGCTAGCTTACGGATCCAGTTGACCTAGGCATTCGAAGTCCGATTACGCGTAAGCTTGCAGTCGACTGATCCGGTAACGTTAGCCATGGATCGTACTGAC";
    const fs::path reads = folder_ / "pair.fasta";
    {
        std::ofstream out(reads);
        out << ">left\n" << stretch.substr(0, 80) << "\n>right\n" << stretch.substr(20) << "\n";
    }
    const std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()};
    launch(environment);
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words)); };
    for (int tries = 0; tries < 100 && !fs::exists(socketPath); ++tries)
        std::this_thread::sleep_for(100ms);

    // The tutorial window comes with the first text, takes the next in place, goes on request and
    // comes back with the next text. Its window has no title of its own (the title is drawn in
    // it), and in this road it is the only untitled window shown: the screen's log counts it.
    auto timesShown = [&] {
        const std::string text = readFile(log_);
        std::size_t count = 0;
        for (std::size_t at = text.find("shown \"\""); at != std::string::npos;
             at = text.find("shown \"\"", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(client({"tutorial", "Open the sample project.", "Step 1"}), "");
    ASSERT_TRUE(waitForText(log_, "shown \"\"")) << readFile(log_);
    EXPECT_EQ(client({"tutorial", "Now assemble it."}), "");
    EXPECT_EQ(client({"count", "fragments"}), "1") << "a round trip after the second text";
    EXPECT_EQ(timesShown(), 1u) << "the second text reuses the window";
    EXPECT_EQ(client({"hide-tutorial"}), "");
    EXPECT_EQ(client({"hide-tutorial"}), "") << "closing a tutorial that is not there is no error";
    EXPECT_EQ(client({"tutorial", "Once more."}), "");
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(timesShown(), 2u) << "closed, then made again";
    EXPECT_EQ(client({"hide-tutorial"}), "");

    // The imported reads join the top level; selecting the sequences leaves the contig out.
    EXPECT_EQ(client({"open", reads.string()}), "");
    EXPECT_EQ(client({"count", "fragments"}), "3");
    EXPECT_EQ(client({"menu", "Select None"}), "");
    EXPECT_EQ(client({"select-sequences"}), "");
    EXPECT_EQ(client({"get", "selected", "fragment", "lone read"}), "true");
    EXPECT_EQ(client({"get", "selected", "fragment", "left"}), "true");
    EXPECT_EQ(client({"get", "selected", "fragment", "right"}), "true");
    EXPECT_EQ(client({"get", "selected", "contig", "1"}), "false");

    // The whole project assembled: the overlapping pair becomes one contig, the rest stays.
    EXPECT_EQ(client({"assemble"}), "");
    EXPECT_EQ(client({"count", "contigs"}), "2");
    const std::string joined = client({"get", "name", "contig", "2"});
    EXPECT_EQ(client({"get", "name", "fragment", "1", "of", "contig", joined}), "left");
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", joined}), "right");
    EXPECT_EQ(client({"quit", "save"}), "");
    expectCleanExit();

    // The assembly was saved with the project.
    const fs::path secondLog = folder_ / "second.log";
    launchOn(project_, secondLog, environment);
    ASSERT_TRUE(waitForText(secondLog, "shown \"sample.rwp\"")) << readFile(secondLog);
    for (int tries = 0; tries < 100 && !fs::exists(socketPath); ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(client({"count", "contigs"}), "2");
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", joined}), "right");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
