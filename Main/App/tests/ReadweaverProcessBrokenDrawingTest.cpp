// A window whose panes cannot draw, as a person meets it: a sequence window opened from the project
// window, then Developer > Break Drawing of Front Window (developer mode), which makes every pane
// of that window fail as panes over damaged data fail. The failure is told once, however many
// panes failed and however often the window was asked to draw again, and the window's document
// closes at the next event step, with its own close question; the project window stays. Before issue 74 every update of the
// broken window came back with its alert.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AWindowThatCannotDrawIsToldOnceAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [](CProject& project, CPersistentAlignment& root) {
        (void)addRead(project, root, "broken-read", "ACGTACGTTTGACCAGTTACGGATCC");
    }));
    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "broken-drawing", {"READWEAVER_DEVELOPER=1"});
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"broken-read\"")) << readFile(log_);
    const std::string editor = windowNamed("broken-read");
    ASSERT_FALSE(editor.empty());
    ASSERT_TRUE(activate(editor, "broken-read"));

    const std::string told = "An error occurred while drawing a window.";
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("broken-read", "Developer", "Break Drawing of Front Window"));
    ASSERT_TRUE(waitForText(log_, told, 30s)) << readFile(log_);
    screenshot("broken-drawing-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // The document closes as its close box would close it: a read typed in asks whether its bases
    // are kept as its experimental data; Return keeps them.
    ASSERT_TRUE(waitForText(log_, "Keep the bases of", 30s)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_TRUE(windowGone("broken-read")) << readFile(log_);
    // Nothing more is told: the window that kept failing is gone with its document. Nothing
    // shows that no further message is coming: one is given two seconds.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(occurrences(log_, told), 1) << readFile(log_);
    EXPECT_FALSE(windowNamed("sample.rwp").empty()) << "the project window stays";
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
