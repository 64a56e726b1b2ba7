// The assembly report's folder across a restart: reads of two clones assembled by name, the
// report saved from the details dialog (Details, then Save Report...) into a folder of the case's
// own; after a quit and a new start, the next report's save dialog offers that folder. Before, the
// folder lived only in the running program and the second dialog started elsewhere.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class AssemblyReportFolder : public ReadweaverToolProcess {
protected:
    // Two clones of two overlapping reads each, named so that assembling by name groups them.
    fs::path writeCloneReads()
    {
        std::mt19937 random(58);
        const fs::path file = folder_ / "clones.fasta";
        std::ofstream out(file);
        for (const char* clone : {"A01", "B02"}) {
            std::string insert;
            for (int i = 0; i < 300; ++i)
                insert.push_back("ACGT"[random() % 4]);
            out << ">" << clone << "_1\n" << insert.substr(0, 200) << "\n";
            out << ">" << clone << "_2\n" << insert.substr(100) << "\n";
        }
        return file;
    }
    // The reads opened into a new project, assembled by name from the Assemble menu, and the
    // details dialog's Save Report... clicked: the save dialog is open when this returns.
    void assembleAndAskForTheReport(const fs::path& reads, const std::string& shots)
    {
        ASSERT_NO_FATAL_FAILURE(launchForTools(shots));
        EXPECT_EQ(client({"open", reads.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "4"), "4") << readFile(log_);
        EXPECT_EQ(client({"set-enum", "pBMD", "pBmN", "project", "1"}), "");
        selectAll();
        ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Auto Assemble by Name"));
        ASSERT_TRUE(waitForText(log_, "shown \"Assemble by Name\"", 30s)) << readFile(log_);
        // Each dialog's key or click once it has the activation.
        ASSERT_TRUE(activate(shownWindowNamed("Assemble by Name"), "Assemble by Name"));
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "shown \"Assembly Completed\"", 60s)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed("Assembly Completed"), "Assembly Completed"));
        clickAt("Assembly Completed", 225, 220);  // Details
        ASSERT_TRUE(waitForText(log_, "shown \"Assembly Details\"")) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed("Assembly Details"), "Assembly Details"));
        screenshot(shots + "-1.png");
        clickAt("Assembly Details", 395, 425);  // Save Report...
        ASSERT_TRUE(waitForText(log_, "file dialog save open")) << readFile(log_);
    }
    // Done in the details dialog, then a quit that leaves the new project unsaved.
    void closeAndQuit()
    {
        ASSERT_TRUE(waitForText(log_, "shown \"Assembly Details\""));
        ASSERT_TRUE(activate(shownWindowNamed("Assembly Details"), "Assembly Details"));
        clickAt("Assembly Details", 500, 425);  // Done
        ASSERT_TRUE(windowGone("Assembly Details")) << readFile(log_);
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }
};

TEST_F(AssemblyReportFolder, TheNextReportStartsInTheFolderChosenBeforeTheRestart)
{
    const fs::path reads = writeCloneReads();
    const fs::path reports = folder_ / "reports";
    fs::create_directories(reports);

    ASSERT_NO_FATAL_FAILURE(assembleAndAskForTheReport(reads, "report-first"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", reports / "plate 7"));
    ASSERT_NO_FATAL_FAILURE(closeAndQuit());
    EXPECT_TRUE(fs::exists(reports / "plate 7.txt")) << readFile(log_);
    fs::rename(log_, folder_ / "first.log");

    // Return takes the name offered, in the folder the dialog starts in.
    ASSERT_NO_FATAL_FAILURE(assembleAndAskForTheReport(reads, "report-second"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(log_, "file dialog save chose " + reports.string() + "/Assembly_Report_"))
        << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(closeAndQuit());
    std::size_t written = 0;
    for (const auto& entry : fs::directory_iterator(reports))
        written += entry.path().filename().string().rfind("Assembly_Report_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(written, 1u) << "the second report beside the first";
}

} // namespace
