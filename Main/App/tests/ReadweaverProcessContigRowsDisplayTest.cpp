// What the contig editor's base rows show and ask as a person changes the settings around them,
// judged by the X server's pixels: the highlighter switched on from the motif manager paints the
// reads' ambiguous bases in its colour, and the question before a reference sequence is edited
// grows by the sentence about the variance table while the contig is under review.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <cstdlib>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// In the Highlighter Settings dialog's content: "Highlight bases", "The base is ambiguous", OK.
constexpr int kHighlightBoxLeft = 24, kHighlightBoxTop = 21, kAmbiguousBoxLeft = 40, kAmbiguousBoxTop = 77;
constexpr int kHighlighterOkLeft = 297, kHighlighterOkTop = 238;

class ReadweaverContigRowsDisplay : public WithHighlighterSettings<ReadweaverContigTraceRoad> {
protected:
    using Wanted = std::function<bool(int, int, int)>;
    int screenPixels(const ScreenPixels::Area& area, const Wanted& wanted)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return -1;
        int found = 0;
        for (unsigned long pixel : screen.pixels(area))
            found += wanted(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF));
        return found;
    }
    // The pixels of a cell of the fragment rows that have the wanted colour, once their number holds.
    int cellPixels(int row, int column, const Wanted& wanted)
    {
        const auto content = editorContent();
        return settledMeasure([&] {
            return screenPixels(ScreenPixels::Area{content[0] + kRowsLeft + column * kCellWidth, content[1] + kFirstRowTop + (row - 1) * kCellHeight,
                                                   kCellWidth, kCellHeight},
                                wanted);
        });
    }
    static bool highlighterColour(int r, int g, int b)
    {
        return std::abs(r - 0x8A) <= 24 && std::abs(g - 0x2B) <= 24 && std::abs(b - 0xE2) <= 24;
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }

    // Display > Motif Manager… over the editor, its Style pop-up's last item, and the settings
    // dialog with "Highlight bases" and "The base is ambiguous" ticked and OK.
    void highlightAmbiguousBases()
    {
        ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Motif Manager\u2026")) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(openHighlighterSettingsFromTheMotifManager());
        // The dialog runs a loop of its own, where the program does not sleep: each click once it
        // has said it got the one before (they queue in their order).
        ASSERT_TRUE(clickAndReceived("Highlighter Settings", kHighlightBoxLeft, kHighlightBoxTop));
        ASSERT_TRUE(clickAndReceived("Highlighter Settings", kAmbiguousBoxLeft, kAmbiguousBoxTop));
        // OK, once the program has handled it: it sleeps only after the dialog's loop has ended
        // and the windows have redrawn for the new settings (the editor's rows were judged while
        // a loaded machine had not drawn them yet).
        ASSERT_TRUE(clickAndWait("Highlighter Settings", kHighlighterOkLeft, kHighlighterOkTop));
        ASSERT_TRUE(windowGone("Highlighter Settings")) << readFile(log_);
    }

    // The dark pixels of the alert the X server shows (its text and buttons), or -1 without one.
    int alertInk()
    {
        std::string alert;
        for (int tries = 0; tries < 100 && (alert = alertOnScreen()).empty(); ++tries)
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        if (alert.empty())
            return -1;
        // Its place once the window manager has put it where the program says it is.
        (void)contentPoint(log_, "", 0, 0);
        int x = 0, y = 0, width = 0, height = 0;
        std::istringstream fields(run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", alert}));
        for (std::string field; std::getline(fields, field);) {
            const int value = std::atoi(field.c_str() + field.find('=') + 1);
            if (field.rfind("X=", 0) == 0)
                x = value;
            else if (field.rfind("Y=", 0) == 0)
                y = value;
            else if (field.rfind("WIDTH=", 0) == 0)
                width = value;
            else if (field.rfind("HEIGHT=", 0) == 0)
                height = value;
        }
        return settledMeasure([&] {
            return screenPixels(ScreenPixels::Area{x, y, width, height}, [](int r, int g, int b) { return r + g + b < 3 * 100; });
        });
    }
    // A base typed into the reference row asks first; Escape declines, and the row stays.
    int inkOfTheReferenceQuestion(const std::string& shot, const std::string& bases)
    {
        xdotool({"windowactivate", "--sync", windowNamed(kEditorTitle)});
        clickCell(1, 5);
        xdotool({"type", "t"});
        const int ink = alertInk();
        rootShot(shot);
        answerAlertWith("Escape");
        EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, bases), bases) << readFile(log_);
        return ink;
    }
};

// Read 1 holds an N at column 8: plain before the highlighter is on, in its colour after; the
// agreeing G beside it and the second read's base in that column stay plain.
TEST_F(ReadweaverContigRowsDisplay, TheHighlighterPaintsTheReadsAmbiguousBases)
{
    ASSERT_FALSE(openContigProject("contig-rows-highlight", {{"read-1", "ACGTACGTNTGACCAGGTACCA", 0}, {"read-2", "ACGTACGTTTGACCAGGTACCA", 0}})
                     .empty());
    clickCell(2, 18);
    EXPECT_EQ(cellPixels(1, 8, highlighterColour), 0) << "the N is highlighted before the highlighter is on";
    ASSERT_NO_FATAL_FAILURE(highlightAmbiguousBases());
    ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
    const int lit = cellPixels(1, 8, highlighterColour);
    rootShot("contig-rows-highlight-1");
    EXPECT_GT(lit, kCellWidth * kCellHeight / 3) << "the N is not in the highlighter's colour";
    EXPECT_EQ(cellPixels(1, 7, highlighterColour), 0) << "a plain base is highlighted";
    EXPECT_EQ(cellPixels(2, 8, highlighterColour), 0) << "the other read's T is highlighted";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The reference question asked once with the editor alone, then again once the contig's bases
// table against the reference is reviewing it (Assemble menu, the table's Review box): the second alert carries a
// sentence more, so more of its pixels are text.
TEST_F(ReadweaverContigRowsDisplay, UnderReviewTheReferenceQuestionSaysTheContigLeavesTheTable)
{
    const std::string reference = "ACGTACGTTTGACCAGGTACCA";
    ASSERT_FALSE(openContigProject("contig-rows-reference", {{"reference", reference, 0}, {"read-2", "ACGTACGTTCGACCAGGTACCA", 0}}, 1)
                     .empty());
    const int alone = inkOfTheReferenceQuestion("contig-rows-reference-1", reference);
    ASSERT_GT(alone, 0) << "no question before the reference is edited\n" << readFile(log_);

    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    const std::string table = "Compare Bases to Reference Sequence";
    ASSERT_TRUE(chooseNamedInWindow("sample.rwp", "Assemble", table)) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"" + table + "\"")) << readFile(log_);
    // The box once the table has the activation. The review takes the editor already open;
    // nothing new comes on the screen but the table's tick: it has started once the program has
    // handled the box's release.
    ASSERT_TRUE(activate(shownWindowNamed(table), table));
    auto [boxX, boxY] = contentPoint(log_, table, 32, 15);
    pointerTo(boxX, boxY);
    const std::size_t clicked = logMark(log_);
    xdotool({"click", "1"});
    ASSERT_TRUE(programTookInput(log_, clicked, "mouse up in \"" + table + "\"", {}));

    const int reviewed = inkOfTheReferenceQuestion("contig-rows-reference-2", reference);
    EXPECT_GT(reviewed, alone + alone / 5) << alone << " dark pixels in the question alone, " << reviewed << " under review";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
