// The restriction map as a person reaches it: a read imported into a new project, its window opened
// with a double click, the strip's Restriction Map tab clicked, EcoRI taken off the map in the enzyme
// dialog that the map's Enzymes button opens, the map's keys (Control is the Super key here, Option
// the Alt key) changing its style, Copy of the text list reaching the desktop's clipboard, its
// options dialog (which refuses a map of no cutter class and draws the map in the style chosen
// there), and the Bases tab bringing back the bases, which still take typing.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, TheSequenceWindowsMapTabShowsTheRestrictionMap)
{
    // EcoRI (GAATTC) cuts three times, HindIII (AAGCTT) once.
    const std::string original = "ACGTACGTTTGACCAGAATTCGGTACCATTGACAACGTACGTTTGACCAAAGCTTGGCATGCAGTCGACGAATTCTAGAGGATCC"
                                 "CCGGGTACCGAGCTCGAATTCACTGGCCGTCGTTTTACAACGTCGTGACTGGGAAAACCCTGGCG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("restriction-map", "read-1 first read", original, editor));

    // The strip's first button (10 to 130, 6 to 26): the map in place of the bases. Its Enzymes
    // button (86 to 176) opens the enzyme dialog, where typing finds EcoRI (its row then stands at
    // the top of the list) and a click in the mark column takes its mark off; Return is OK, and the
    // map is drawn again without EcoRI's three cuts.
    ASSERT_TRUE(activate(editor, "read-1"));
    ASSERT_TRUE(clickAndWait("read-1", 60, 16));
    clickAt("read-1", 130, 16);
    ASSERT_TRUE(waitForText(log_, "shown \"Restriction Enzymes\"")) << readFile(log_);
    const std::string enzymes = windowNamed("Restriction Enzymes");
    ASSERT_FALSE(enzymes.empty());
    ASSERT_TRUE(activate(enzymes, "Restriction Enzymes"));
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", "ecori"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Restriction Enzymes\"", {}, 20s, 5));
    // After a click in its list the dialog's loop no longer sleeps: the click is waited for as it
    // comes to the dialog.
    const std::size_t unmarked = logMark(log_);
    clickAt("Restriction Enzymes", 15 + 6, 32 + 6);
    ASSERT_TRUE(inputArrived(log_, unmarked, "mouse up in \"Restriction Enzymes\""));
    screenshot("restriction-map-1.png");
    ASSERT_TRUE(keyAndWait("Restriction Enzymes", "Return"));
    ASSERT_TRUE(activate(editor, "read-1"));
    screenshot("restriction-map-2.png");
    // Control-Option-T: the text list of cut positions. Copy (Ctrl+C) puts the list on the desktop's
    // clipboard as text, one enzyme to a line, where another program reads it.
    ASSERT_TRUE(keyAndWait("read-1", "super+alt+t"));
    screenshot("restriction-map-3.png");
    ASSERT_TRUE(keyAndWait("read-1", "ctrl+c"));
    std::string copied;
    const auto pasted = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        copied = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"});
        if (copied.find("XbaI (1) 74") != std::string::npos)
            break;
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
    } while (std::chrono::steady_clock::now() < pasted);
    EXPECT_NE(copied.find("KpnI (2) 26, 93"), std::string::npos) << copied;
    EXPECT_NE(copied.find("XbaI (1) 74"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("EcoRI"), std::string::npos) << "EcoRI was taken off the map\n" << copied;
    // The Map Options button (182 to 292): the options dialog over the window. With its four
    // cutter boxes clicked off, OK is refused with the message and the dialog stays; All Cutters
    // checks them again, One row per enzyme and OK draw the map anew in that style.
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const auto [mapX, mapY] = contentPoint(log_, "read-1", 10, 40);
    const ScreenPixels::Area map{mapX, mapY, 500, 160};
    const std::vector<unsigned long> textList = screen.pixels(map);
    clickAt("read-1", 237, 16);
    ASSERT_TRUE(waitForText(log_, "shown \"Restriction Map Options\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Restriction Map Options\""));
    const std::string title = "Restriction Map Options";
    ASSERT_TRUE(activate(windowNamed(title), title));
    // The dialog's own loop: each click is waited for as it comes to the dialog.
    const auto clickInOptions = [&](int h, int v) {
        const std::size_t mark = logMark(log_);
        clickAt(title, h, v);
        return inputArrived(log_, mark, "mouse up in \"" + title + "\"");
    };
    for (const int boxTop : {28, 48, 68, 88})
        ASSERT_TRUE(clickInOptions(30, boxTop + 9)) << boxTop;
    screenshot("restriction-map-4.png");
    const std::size_t refused = logMark(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(inputArrived(log_, refused, "alert says \"OK | Choose at least one class of cutters to map.\"")) << readFile(log_);
    screenshot("restriction-map-5.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_FALSE(windowNamed(title).empty()) << "the options dialog stays after the refusal";
    ASSERT_TRUE(activate(windowNamed(title), title));
    ASSERT_TRUE(clickInOptions(75, 120));
    ASSERT_TRUE(clickInOptions(230, 57));
    screenshot("restriction-map-6.png");
    ASSERT_TRUE(clickInOptions(330, 230));
    ASSERT_TRUE(windowGone(title)) << readFile(log_);
    ASSERT_TRUE(activate(editor, "read-1"));
    std::vector<unsigned long> rows = screen.pixels(map);
    const auto drawn = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rows == textList && std::chrono::steady_clock::now() < drawn) {
        std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        rows = screen.pixels(map);
    }
    EXPECT_NE(rows, textList) << "the map is drawn anew in the chosen style";
    screenshot("restriction-map-7.png");

    // The Bases tab (10 to 80): the bases again, under the strip, and they take typing as before.
    ASSERT_TRUE(clickAndWait("read-1", 45, 16));
    // No ruler in a new user's window: the first line right under the header (16).
    ASSERT_TRUE(clickAndWait("read-1", 10, 30 + 16 + 6));

    xdotool({"type", "--delay", "40", "gg"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GG" + original), "GG" + original) << readFile(log_);
    screenshot("restriction-map-8.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
