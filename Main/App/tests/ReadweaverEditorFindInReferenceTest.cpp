// Find Bases in a contig editor over a contig that has a reference sequence, as a person uses it:
// Project > Find Bases… with nothing selected offers the switch that also searches the reference;
// a pattern that only the reference holds is not found in the consensus, and is found once the
// switch is on, its columns selected in the consensus (Ctrl+C copies them for another program).
// The switch is kept in the preference file. Before, the editor offered only the sequence
// window's form of the dialog and never searched the reference.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <cstdlib>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class EditorFindInReference : public ReadweaverContigRoad {
protected:
    // What another program reads from the X clipboard, once it holds the text (or the last read).
    static std::string clipboardOnceItHolds(const std::string& wanted)
    {
        std::string last;
        for (int tries = 0; tries < 50 && (last = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"})) != wanted; ++tries)
            std::this_thread::sleep_for(200ms); // the look period of this ten-second wait
        return last;
    }
    // The X server's own pixels, for a person to look at (kept with RW_KEEP_SCREENSHOTS).
    void rootShot(const std::string& name)
    {
        const char* binaries = std::getenv("RW_BINARY_DIR");
        const fs::path tool = binaries ? fs::path(binaries) / "tools" / "rwrootshot" : fs::path();
        if (!tool.empty() && fs::exists(tool))
            (void)run({tool.string(), screenshotPath(name).string()});
    }
};

TEST_F(EditorFindInReference, SwitchAlsoSearchesTheReference)
{
    // The reference holds ACGTTT at columns 4 to 9, where both reads (and so the consensus) read
    // ACCTTT.
    const std::string editor = openContigProject("find-in-reference", {{"reference", "ACGTACGTTTGACCA", 0},
                                                                       {"read-2", "ACGTACCTTTGACCA", 0},
                                                                       {"read-3", "ACGTACCTTTGACCA", 0}},
                                                 1);
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Project", "Find Bases")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    (void)contentPoint(log_, "Find Bases", 0, 0);
    // The letters once the dialog has the activation: typed before, they reached the editor.
    ASSERT_TRUE(activate(shownWindowNamed("Find Bases"), "Find Bases"));
    xdotool({"type", "--delay", "40", "acgttt"});

    // The switch is off at first: Find Next (Return) searches the consensus alone and says that
    // nothing was found.
    const int alerts = alertsSaying(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // The switch below the search modes, then Find Next again: found, no alert.
    ASSERT_TRUE(activate(shownWindowNamed("Find Bases"), "Find Bases"));
    ASSERT_TRUE(clickAndWait("Find Bases", 110, 124));
    {
        // The switch once the X server shows the program's drawing of it.
        ScreenPixels::XScreen screen;
        const auto [left, top] = contentPoint(log_, "Find Bases", 0, 0);
        const int colours = measureUntil([&, left = left, top = top] { return screen.colours({left + 100, top + 116, 200, 16}, 1); },
                                         [](int found) { return found > 1; });
        rootShot("find-in-reference-dialog");
        EXPECT_GT(colours, 1) << "no switch drawn below the search modes";
    }
    // The alert of a failed search comes from the key's handler: none has come once the program
    // has handled the key.
    const int alertsBefore = alertsSaying(log_);
    ASSERT_TRUE(keyAndWait("Find Bases", "Return"));
    EXPECT_EQ(alertsSaying(log_), alertsBefore) << "the reference's match was not found\n" << readFile(log_);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);

    // The consensus columns 4 to 9 are selected.
    ASSERT_TRUE(activate(editor, kEditorTitle));
    rootShot("find-in-reference-editor");
    xdotool({"key", "--clearmodifiers", "ctrl+c"});
    EXPECT_EQ(clipboardOnceItHolds("ACCTTT"), "ACCTTT") << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    // The switch stays on for the next session: byte 1969 of the preference record.
    const std::string preferences = readFile(preferenceFile());
    ASSERT_GT(preferences.size(), 1969u);
    EXPECT_EQ(int(static_cast<unsigned char>(preferences[1969])), 1);
}

} // namespace
