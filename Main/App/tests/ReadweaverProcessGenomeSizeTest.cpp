// The recent circular genome sizes outlast the run, as a person finds them: in one run the lone
// read, made a reference sequence, is made circular with 5386 bases through Project > Circular
// Genome Size…, and the project is thrown away on quitting; in the next run the same dialog on the
// same read offers 5386 (not the 16569 offered when nothing is remembered), and OK with the box
// checked keeps it on the read.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"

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
        xdotool({"windowactivate", "--sync", window});
        clickAt("sample.rwp", 25, 74 + 16);
        openMenu("sample.rwp", "Project");
        for (int press = 0; press < 7; ++press)
            xdotool({"key", "Up"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Reference Sequence")) << readFile(log_);
        // The marking brings up a modal message (the menus stay closed until it goes): Return.
        std::this_thread::sleep_for(1s);
        screenshot(shot + "-1.png");
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(500ms);
        const std::string dialog = dialogFromMenu(window, "Project", "Circular Genome Size", "Circular Genome Size");
        ASSERT_FALSE(dialog.empty()) << readFile(log_);
        clickAt("Circular Genome Size", 25, 23);
        std::this_thread::sleep_for(500ms);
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
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    std::this_thread::sleep_for(1s);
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
