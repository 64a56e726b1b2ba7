// The print-documents event sent by rwscript: the sequence and trace files it names are imported
// into one new contig, which joins the project beside what it held, and a file of another kind (a
// project) is skipped. Opened as an open-documents event opens them, the reads would go to the top
// level and the project file would replace the open project.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, PrintDocumentsImportsTheSequencesIntoANewContig)
{
    const fs::path packed = "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz";
    if (!fs::exists(packed))
        GTEST_SKIP() << packed << " is missing (python-biopython-doc)";
    const fs::path trace = folder_ / "3730.ab1";
    std::ofstream(trace, std::ios::binary) << run({"/bin/gzip", "-dc", packed.string()});
    const fs::path reads = folder_ / "pair.fasta";
    std::ofstream(reads) << ">left\nACGTTGCATGGCTAGCTTACGGATCC\n>right\nGGATCCAGTTGACCTAGGCATTCG\n";
    const fs::path other = folder_ / "other.rwp";
    makeProject(other);

    const fs::path runtime = privateRuntime();
    launch({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words)); };

    EXPECT_EQ(client({"print", reads.string(), other.string(), trace.string()}), "");
    EXPECT_EQ(client({"get", "name", "project", "1"}), "sample.rwp") << "the project was not replaced";
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the top level keeps its one read";
    ASSERT_EQ(client({"count", "contigs"}), "2");
    const std::string contig = client({"get", "name", "contig", "2"});
    EXPECT_NE(contig, "Contig[0001]");
    EXPECT_EQ(client({"get", "name", "fragment", "1", "of", "contig", "2"}), "left");
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", "2"}), "right");
    EXPECT_EQ(client({"get", "length", "fragment", "3", "of", "contig", "2"}).empty(), false) << "the trace's read";
    EXPECT_NE(scriptClient(runtime, {"get", "name", "fragment", "4", "of", "contig", "2"}, false).find("-1728"),
              std::string::npos)
        << "three reads, no more";
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
