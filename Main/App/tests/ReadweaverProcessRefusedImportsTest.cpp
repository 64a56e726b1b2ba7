// Imports that cannot give the user what the file promised. An ACE file cut short names reads in
// its contigs whose records never came: the Notices window says that the file ended early and
// which reads had no bases (they came in silently as reads of no bases before). A file of more
// reads than the project has room for is refused, and nothing of it stays: neither in the next
// save (a refused file of 20,000 reads doubled the saved project) nor in the program's memory.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ProjectRecords/ItemLimit.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The resident memory of a process in kB, from the system's status of it; 0 when unknown.
long refusedImportsResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

TEST_F(ReadweaverProcess, ACutAceFileTellsWhichReadsGotNoBases)
{
    int status = -1;
    const std::string whole =
        run({"/bin/gzip", "-dc", "/usr/share/doc/python-biopython-doc/Tests/Ace/contig1.ace.gz"}, &status);
    ASSERT_EQ(status, 0) << "python-biopython-doc must be installed";
    ASSERT_GT(whole.size(), 40000u);
    const fs::path cut = folder_ / "half.ace";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    // The reads the second contig names (its AF lines) whose records (RD) lie in the lost half.
    const std::vector<std::string> lost = {"BL060-c1-LR12.g.ab1", "BL060-c1-LR11.g.ab1", "BL060-LR8.5.g.ab1"};

    const fs::path runtime = privateRuntime();
    ASSERT_FALSE(launchWithSocket(runtime, "cut-ace").empty()) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"open", cut.string()}), "");
    ASSERT_TRUE(waitForText(log_, "shown \"Notices\"", 60s)) << "the import said nothing\n" << readFile(log_);
    const std::string notices = windowNamed("Notices");
    ASSERT_FALSE(notices.empty());
    screenshot("cut-ace-1.png");
    const std::string printed = printFrontWindow(notices, folder_ / "documents" / "Notices.pdf");
    // pdftotext keeps the lines, not always their spacing.
    std::string text;
    for (char c : printed)
        if (!std::isspace(static_cast<unsigned char>(c)) || (!text.empty() && text.back() != ' '))
            text.push_back(std::isspace(static_cast<unsigned char>(c)) ? ' ' : c);
    // (pdftotext may join "fi" into one letter.)
    EXPECT_NE(text.find("\"half.ace\" ended before the bases of 14 reads it names; the "), std::string::npos) << printed;
    EXPECT_NE(text.find("may have been cut short."), std::string::npos) << printed;
    EXPECT_NE(text.find("Reads without bases: BL060-c1-LR12.g.ab1, "), std::string::npos) << printed;
    EXPECT_NE(text.find(" and 5 more."), std::string::npos) << printed;
    for (const std::string& name : lost)
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << printed;
    // The reads whose records the file holds are named nowhere as lost.
    EXPECT_EQ(text.find("BL060c3-LR5.g.ab1"), std::string::npos) << printed;
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

TEST_F(ReadweaverProcess, ARefusedImportLeavesNothingInTheNextSave)
{
    // One read more than the project has room for beside its three items.
    const fs::path reads = folder_ / "too-many.fasta";
    {
        std::mt19937 random(1010);
        std::ofstream fasta(reads);
        for (std::int32_t read = 0; read < kProjectItemLimit - 2; ++read) {
            fasta << ">r" << read << "\n";
            for (int base = 0; base < 120; ++base)
                fasta << "ACGT"[random() % 4];
            fasta << "\n";
        }
    }
    const fs::path runtime = privateRuntime();
    ASSERT_FALSE(launchWithSocket(runtime, "refused-import").empty()) << readFile(log_);
    // The size of the project as the program saves it, before anything was imported.
    EXPECT_EQ(scriptClient(runtime, {"menu", "Save Project"}), "");
    const std::uintmax_t before = fs::file_size(project_);
    [[maybe_unused]] const long residentBefore = refusedImportsResidentKb(program_.pid);

    // A sanitizer build reads the 32,000 reads for longer than a short request's twenty seconds.
    // The request is answered once the limit's alert is.
    std::future<std::string> opened = scriptClientLater(runtime, {"open", reads.string()}, std::chrono::seconds(330));
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | A project holds at most 32700 items.", 300s)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(opened.get(), "");
    ASSERT_TRUE(waitForText(log_, "shown \"Notices\"", 60s)) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"count", "fragments"}), "1") << "only the lone read of the project";
    [[maybe_unused]] const long residentAfter = refusedImportsResidentKb(program_.pid);
    screenshot("refused-import-1.png");

    EXPECT_EQ(scriptClient(runtime, {"menu", "Save Project"}), "");
    const std::uintmax_t after = fs::file_size(project_);
    // The save may place the window's rectangle and the like anew; the refused reads would add
    // megabytes.
    EXPECT_LT(after, before + 64 * 1024) << "saved " << before << " bytes before the import, " << after << " after";
    // What the refused reads held in memory went back: the program may keep a little for its
    // notices and the like, not the reads (tens of megabytes).
    // AddressSanitizer keeps freed blocks in quarantine and its allocator has nothing to trim,
    // so only the build users make can show the memory going back.
#if !defined(__SANITIZE_ADDRESS__)
    if (residentBefore > 0 && residentAfter > 0) {
        EXPECT_LT(residentAfter, residentBefore + 24 * 1024) << residentBefore << " kB before, " << residentAfter << " kB after";
    }
#endif
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
