// The sequence window's sounds as a person uses them: a read imported into a new project, four of
// its bases selected with Shift and the arrows, Display > Read Selection Aloud: the reading window
// stands paused while the pointer is elsewhere, reads once the pointer rests in it and closes
// after the last base, which stays selected (a letter typed replaces it). Display > Show
// Experimental Data then opens the read's bases as they were imported, in a window of their own.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverReadingAloud : public ReadweaverToolProcess {
protected:
    // Walks up the Display menu over the window from its bottom `ups` enabled items and chooses.
    bool chooseDisplayItem(const std::string& windowTitle, int ups, const std::string& item)
    {
        return chooseInWindow(windowTitle, "Display", "Up", ups, item);
    }
};

TEST_F(ReadweaverReadingAloud, TheSelectionIsReadWhileThePointerRestsInTheReadingWindow)
{
    const std::string original = "ACGTNACGTT";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("reading-aloud", "read-1 a read to hear", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    // From the caret at the start, bases 2 to 5 (C G T N) selected.
    const std::size_t moved = logMark(log_);
    xdotool({"key", "Right"});
    for (int press = 0; press < 4; ++press)
        xdotool({"key", "shift+Right"});
    ASSERT_TRUE(programTookInput(log_, moved, "key down in \"read-1\"", {}, 20s, 5));

    // From the bottom: Show Chromatogram and the secondary peaks are off for an imported read; the
    // two reports, Genetic Code, Ambiguity Codes, Motif Manager, Find Amino Acids, Go to Bases,
    // then Read Selection Aloud.
    ASSERT_TRUE(chooseDisplayItem("read-1", 8, "Read Selection Aloud")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Reading Aloud\"")) << readFile(log_);
    // The reading window's loop waits for the pointer without sleeping: it is waited for until it
    // has the activation (the shot then waits until it is drawn).
    ASSERT_TRUE(activate(windowNamed("Reading Aloud"), "Reading Aloud"));

    screenshot("reading-aloud-1.png");
    // The pointer into the reading window: the bases are read, and the window goes.
    auto [x, y] = contentPoint(log_, "Reading Aloud", 190, 20);
    pointerTo(x, y);
    ASSERT_TRUE(windowGone("Reading Aloud")) << readFile(log_);
    // The last base read (the N) is selected: a letter typed replaces it.
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"type", "a"});
    const std::string typed = "ACGTAACGTT";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, typed), typed) << readFile(log_);

    // Show Experimental Data: the bases as imported, read-only, in a window of their own.
    // Up from the bottom as before, Read Selection Aloud now off with nothing selected: Read Bases
    // While Typing, then Show Experimental Data.
    ASSERT_TRUE(chooseDisplayItem("read-1", 9, "Show Experimental Data")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"{Experimental Data} read-1\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"{Experimental Data} read-1\""));

    screenshot("reading-aloud-2.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
