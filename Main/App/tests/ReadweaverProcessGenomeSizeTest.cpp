// The recent circular genome sizes outlast the run, as a person finds them: in one run the lone
// read, made a reference sequence, is made circular with 5386 bases through Project > Circular
// Genome Size…, and the project is thrown away on quitting; in the next run the same dialog on the
// same read offers 5386 (not the 16569 offered when nothing is remembered), and OK with the box
// checked keeps it on the read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, RecentGenomeSizesAreOfferedInTheNextRun)
{
    const fs::path runtime = privateRuntime();
    // The lone read (the second row) selected, the Project menu from the bottom: Edit Features,
    // Feature Listings, Find Sequence, Find, Restriction Enzymes, Vectors, then Reference Sequence
    // (Screen for Vectors is off without a vector); once the read is a reference, Circular Genome Size comes fifth. The box
    // is clicked on, which selects the size field.
    auto openDialog = [&](const std::string& shot) {
        launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath(shot).string()});
        const std::string window = projectWindow();
        ASSERT_FALSE(window.empty()) << readFile(log_);
        ASSERT_TRUE(activate(window, "sample.rwp"));
        ASSERT_TRUE(clickAndWait("sample.rwp", 25, 74 + 16));
        ASSERT_NO_FATAL_FAILURE(openMenu("sample.rwp", "Project"));
        ASSERT_TRUE(pressInMenu(log_, "Project", "Up", 7));
        const int said = occurrences(log_, "alert says");
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Reference Sequence")) << readFile(log_);
        // The marking brings up a modal message (the menus stay closed until it goes): Return
        // once it has the activation, until it has gone.
        ASSERT_TRUE(waitForMore(log_, "alert says", said, 20s)) << readFile(log_);
        screenshot(shot + "-1.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        const std::string dialog = dialogFromMenu(window, "Project", "Circular Genome Size", "Circular Genome Size");
        ASSERT_FALSE(dialog.empty()) << readFile(log_);
        // The dialog runs a loop of its own, where the program does not sleep: what follows goes
        // once it has said it got the click, and queues behind it.
        ASSERT_TRUE(clickAndReceived("Circular Genome Size", 25, 23));
    };

    openDialog("genome-size-first");
    xdotool({"type", "--delay", "40", "5386"});
    screenshot("genome-size-first-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Circular Genome Size")) << readFile(log_);
    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();

    log_ = folder_ / "second.log";
    openDialog("genome-size-second");
    screenshot("genome-size-second-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone("Circular Genome Size")) << readFile(log_);
    const std::string window = projectWindow();
    // The quit once the window has taken Ctrl+S: it is handled after the save.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    scriptClient(runtime, {"quit", "discard"});
    expectCleanExit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CountChildren(), 2);
    ASSERT_EQ(root->GetChild(2)->GetName(), "lone read");
    EXPECT_EQ(root->GetChild(2)->GetData()->GetCircularLength(), 5386) << readFile(log_);
}

} // namespace
