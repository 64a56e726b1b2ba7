// The commands on a run an outside tool made, from the windows that show one of its items: the
// contig that a real BWA-MEM run brought into the project, opened with a double click, and a read
// keyed to a BWA run, opened in its sequence window. In each the Project menu offers Open Run
// Folder, and choosing it hands the run's folder to the desktop's opener (a stand-in here that
// writes down what it was given). These commands are enabled and carried out in the contig and
// sequence windows too, not only in the project window.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class RunCommandsRoad : public ReadweaverToolProcess {
protected:
    // A stand-in opener that writes its arguments, one a line, then "ran", into the record.
    fs::path makeOpener()
    {
        const fs::path opener = folder_ / "opener";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record().string() << ".tmp'\n"
                              << "echo ran >> '" << record().string() << ".tmp'\nmv '" << record().string() << ".tmp' '"
                              << record().string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        return opener;
    }
    // What the opener was given, once it has run (empty after twenty seconds without).
    std::string openedFolder()
    {
        for (int tries = 0; tries < 200 && !fs::exists(record()); ++tries)
            std::this_thread::sleep_for(100ms);
        const std::string text = readFile(record());
        return text.substr(0, text.find('\n'));
    }
    fs::path supportFolder() const { return folder_ / "documents" / "Brindle Works" / "Readweaver"; }
    fs::path record() const { return folder_ / "opened.txt"; }
};

} // namespace

// The BWA run's own contig editor: its Project menu's Open Run Folder opens the run's folder,
// which lies under the support folder's BWA folder.
TEST_F(RunCommandsRoad, TheBwaRunsContigWindowOpensItsRunFolder)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    ASSERT_NO_FATAL_FAILURE(launchForTools("run-commands-contig", {"READWEAVER_OPENER=" + makeOpener().string()}));
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    startBwaMem(reads);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    const std::string contig = client({"get", "name", "contig", "1"});
    ASSERT_EQ(contig, "BWA Aligned To genome");

    // The contig's row is the first or the second of the project window, beside the genome's.
    xdotool({"windowactivate", "--sync", window_});
    const std::string shown = "shown \"" + contig + "\"";
    for (int row = 1; row <= 2 && !waitForText(log_, shown, 1s); ++row) {
        auto [x, y] = contentPoint(log_, "Untitled Project", 25, 74 + 17 * (row - 1));
        pointerTo(x, y);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    }
    ASSERT_TRUE(waitForText(log_, shown, 20s)) << readFile(log_);
    const std::string editor = windowNamed(contig);
    ASSERT_FALSE(editor.empty());
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, contig), contig) << readFile(log_);
    screenshot("run-commands-contig-1.png");

    ASSERT_TRUE(chooseNamedInWindow(contig, "Project", "Open Run Folder")) << readFile(log_);
    const fs::path opened = openedFolder();
    ASSERT_FALSE(opened.empty()) << "the opener never ran\n" << readFile(log_);
    EXPECT_EQ(opened.parent_path(), supportFolder() / "BWA") << opened;
    EXPECT_TRUE(fs::is_directory(opened)) << opened;
    EXPECT_TRUE(fs::exists(opened / "sorted_alignment.bam")) << "the folder is the run's: " << opened;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A read of a BWA run in its sequence window: Project > Open Run Folder opens that run's folder.
TEST_F(RunCommandsRoad, AReadsSequenceWindowOpensItsRunFolder)
{
    const std::string runId = "Run00000000000000B7";
    saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        HXCounted<CPersistentAlignment> read = addRead(project, root, "mapped read", "ACGTACGTTTGACCAGGT");
        read->SetExternalDataKey(ExternalDataKey("BWA", runId));
    });
    const fs::path runFolder = supportFolder() / "BWA" / runId;
    fs::create_directories(runFolder);
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "CORVANT_LOG=" + companionLog().string(), "READWEAVER_OPENER=" + makeOpener().string(),
            "RW_SCREENSHOT=" + screenshotPath("run-commands-read").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"mapped read\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("mapped read")});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, "mapped read"), "mapped read") << readFile(log_);

    ASSERT_TRUE(chooseNamedInWindow("mapped read", "Project", "Open Run Folder")) << readFile(log_);
    EXPECT_EQ(openedFolder(), runFolder.string()) << readFile(log_);
    screenshot("run-commands-read-1.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}
