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
    // The dialog runs a loop of its own, where the program does not sleep: OK once it has said it
    // got the letter (they queue in their order).
    ASSERT_TRUE(typeAndReceived("Ambiguity Codes", "q", 20));
    screenshot("ambiguity-codes-2.png");
    clickAt("Ambiguity Codes", 367, 306);
    ASSERT_TRUE(windowGone("Ambiguity Codes")) << readFile(log_);

    // Ctrl+Q once the window has taken Ctrl+S: it is handled after the save.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(keyReceived(log_, "sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    EXPECT_EQ(savedAmbiguityLetter(3), 'Q') << readFile(log_);
}

} // namespace
