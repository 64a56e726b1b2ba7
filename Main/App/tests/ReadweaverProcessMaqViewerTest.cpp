// Maq with "View Results Using: Maqview" where no Maqview is installed, as a person meets it: the
// genome selected, Assemble > Maq Alignment, reads file 1 chosen, Maqview clicked, Align. The real
// maq maps the reads and its consensus joins the project; the viewer's absence is told, and the run
// stays marked finished (its viewer's indexing used to mark the whole run FAILED). Then the same
// run's viewers from the Project menu, each told by its own name.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

// The folder of the project's Maq run below the case's folder, empty while there is none.
fs::path MaqRunFolder(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied))
        if (entry.is_regular_file() && entry.path().filename() == "Maq.log")
            return entry.path().parent_path();
    return {};
}

class ReadweaverMaqViewer : public ReadweaverMaqRoad {
protected:
    // The next message, looked at and answered; the run's markers as they are then.
    void answerTheMessage(int alertsBefore, const std::string& shot)
    {
        ASSERT_TRUE(waitForAlert(log_, alertsBefore, {}, 180s)) << readFile(log_);
        // The shot waits until the program has drawn the message.
        screenshot(shot);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    void expectTheRunFinished(const fs::path& run, const std::string& when)
    {
        EXPECT_TRUE(fs::exists(run / "SUCCESS")) << when;
        EXPECT_FALSE(fs::exists(run / "FAILED")) << when;
    }
};

TEST_F(ReadweaverMaqViewer, AMissingViewerIsToldAndTheRunStaysFinished)
{
    const SimulatedSample simulation;
    ASSERT_NO_FATAL_FAILURE(openMaqDialogWithReads(simulation, "maq-viewer"));
    const std::string dialog = kMaqDialog;
    ASSERT_TRUE(clickAndWait(dialog, 20 + 140 + 8, 180 + 19 + 7)); // "Maqview" under "View Results Using"

    screenshot("maq-viewer-1.png");
    const int alertsBefore = alertsSaying(log_);
    xdotool({"key", "Return"});

    // "…Please check your installation of Maqview." once the run is over.
    ASSERT_NO_FATAL_FAILURE(answerTheMessage(alertsBefore, "maq-viewer-2.png"));
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "contig", "1"}), "Maq Aligned To genome");
    const fs::path run = MaqRunFolder(folder_);
    ASSERT_FALSE(run.empty()) << "the run folder";
    EXPECT_NE(readFile(run / "Maq.log").find("COMPLETED SUCCESSFULLY"), std::string::npos) << readFile(run / "Maq.log");
    EXPECT_TRUE(fs::exists(run / "Maqview.log")) << "the viewer was tried";
    expectTheRunFinished(run, "after the run's own viewer");

    // The run's contig is still the selection: its viewers from the Project menu, each with its
    // message naming it ("…installation of Maqview.", "…installation of Tablet.").
    const struct {
        const char* item;
        const char* shot;
    } viewers[] = {{"View Run in Maqview", "maq-viewer-3.png"}, {"View Run in Tablet", "maq-viewer-4.png"}};
    for (const auto& viewer : viewers) {
        const int before = alertsSaying(log_);
        choose("Project", viewer.item);
        ASSERT_TRUE(waitForText(log_, std::string("menu \"Project\" chose ") + viewer.item)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerTheMessage(before, viewer.shot));
        expectTheRunFinished(run, viewer.item);
    }
    EXPECT_EQ(client({"count", "contigs"}), "1") << "the viewers add nothing";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
