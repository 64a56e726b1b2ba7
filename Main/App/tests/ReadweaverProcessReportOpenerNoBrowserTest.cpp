// A run's report and its folder asked for on a desktop where the opener finds no program to show
// them (xdg-open without a browser or file manager ends with status 3, "no method available"): a
// read keyed to a Maq run, opened in its sequence window, and from its Project menu Maq SNP Report
// and then Open Run Folder. The opener starts, shows nothing and ends with 3; a message names the
// page, and then the folder, that could not be opened. Before, the bridge's opener ended unheard
// and the choice passed as done.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverReportOpenerNoBrowser : public ReadweaverToolProcess {
protected:
    // A stand-in opener that ends as xdg-open does when no program takes the item, having written
    // down what it was given (one argument a line).
    fs::path makeFailingOpener()
    {
        const fs::path opener = folder_ / "opener";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record().string() << "'\n"
                              << "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
        fs::permissions(opener, fs::perms::owner_all);
        return opener;
    }
    fs::path record() const { return folder_ / "opened.txt"; }
    fs::path supportFolder() const { return folder_ / "documents" / "Brindle Works" / "Readweaver"; }
};

TEST_F(ReadweaverReportOpenerNoBrowser, AReportOrRunFolderThatNoProgramShowsIsSaid)
{
    const std::string runId = "Run00000000000000C3";
    saveFilledProject(project_, [&](CProject& project, CPersistentAlignment& root) {
        HXCounted<CPersistentAlignment> read = addRead(project, root, "maq read", "ACGTACGTTTGACCAGGT");
        read->SetExternalDataKey(ExternalDataKey("Maq", runId));
    });
    const fs::path runFolder = supportFolder() / "Maq" / runId;
    fs::create_directories(runFolder);
    std::ofstream(runFolder / "filteredSNPs.html") << "<html><title>Readweaver Maq SNP Report</title></html>\n";
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "CORVANT_LOG=" + companionLog().string(), "READWEAVER_OPENER=" + makeFailingOpener().string(),
            "RW_SCREENSHOT=" + screenshotPath("report-opener-no-browser").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"maq read\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("maq read")});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, "maq read"), "maq read") << readFile(log_);

    const struct {
        const char* item;
        fs::path handedOver;
        const char* shot;
    } choices[] = {
        {"Maq SNP Report", runFolder / "filteredSNPs.html", "report-opener-no-browser-1.png"},
        {"Open Run Folder", runFolder, "report-opener-no-browser-2.png"},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.item);
        const std::string message = "The file could not be opened: no program showed \"" + choice.handedOver.string() + "\".";
        const int before = occurrences(log_, message);
        ASSERT_TRUE(chooseNamedInWindow("maq read", "Project", choice.item)) << readFile(log_);
        ASSERT_TRUE(waitForMore(log_, message, before, 300)) << readFile(log_);
        EXPECT_NE(readFile(record()).find(choice.handedOver.string() + "\n"), std::string::npos)
            << "the opener was given the item\n" << readFile(record());
        screenshot(choice.shot);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        xdotool({"windowactivate", "--sync", windowNamed("maq read")});
    }

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
