// The ambiguity code editor as a person reaches it: Display > Ambiguity Codes, the row of "A or C"
// clicked, Q typed into its letter field, OK; the project saved with Ctrl+S and quit keeps the new
// letter in its file. Screenshots of the dialog are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CAmbiguityMgr.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, TheAmbiguityCodesEditorChangesTheProjectsLetters)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("ambiguity-codes").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    // Display > Ambiguity Codes.
    const std::string dialog = dialogFromMenu(window, "Display", "Ambiguity Codes", "Ambiguity Codes");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);
    screenshot("ambiguity-codes-1.png");

    // Row 5 of the list (13 pixels a row from y 44) is "A or C"; its letter field, then Q.
    clickAt("Ambiguity Codes", 60, 44 + 4 * 13 + 6);
    clickAt("Ambiguity Codes", 303, 116);
    xdotool({"type", "--delay", "20", "q"});
    std::this_thread::sleep_for(500ms);
    screenshot("ambiguity-codes-2.png");
    clickAt("Ambiguity Codes", 367, 306);
    ASSERT_TRUE(windowGone("Ambiguity Codes")) << readFile(log_);

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    std::this_thread::sleep_for(1s);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    EXPECT_EQ(savedAmbiguityLetter(3), 'Q') << readFile(log_);
}

} // namespace
