// The motif library kept as a person keeps it, in the Motifs window (a read's window, Display >
// Motif Manager…): GAATTC typed into the first entry and Red chosen from the Style pop-up, which
// the entry's example shows at once, the window still in front (it used to wait until the window
// was left); Save Motifs… to a name without the extension (the file gets ".mtf", 1004 bytes); Empty
// All… answered Reset, which empties the entries; Open Motifs… of the saved file, which brings the
// red GAATTC back; Open Motifs… of a file of an old format, which is refused with its message and
// leaves the entries. The entries are in the preferences the program writes as it quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>
#include <string>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// Points of the Motifs window's content: a column through the Open Motifs… and Save Motifs…
// buttons (their faces lie in the top 40 rows, the column headings below them), the Style
// pop-up, Empty All…, and the first entry's example (from 300 to 480 in its row, the table's rows
// start at 60).
constexpr int kLibraryOpenH = 70, kLibrarySaveH = 186, kLibraryButtonsBottom = 40;
constexpr int kLibraryStyleH = 395, kLibraryStyleV = 20;
constexpr int kLibraryEmptyAllH = 440, kLibraryEmptyAllV = 315;
constexpr int kLibraryExampleLeft = 300, kLibraryExampleTop = 61, kLibraryExampleWidth = 180, kLibraryExampleHeight = 16;

class ReadweaverMotifLibrary : public ReadweaverToolProcess {
protected:
    // Strong red pixels of the first entry's example, as the X server shows them.
    int exampleRedPixels()
    {
        auto [x, y] = contentPoint(log_, "Motifs", kLibraryExampleLeft, kLibraryExampleTop);
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return -1;
        int red = 0;
        for (unsigned long pixel : screen.pixels(ScreenPixels::Area{x, y, kLibraryExampleWidth, kLibraryExampleHeight})) {
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            red += r > 160 && g < 90 && b < 90;
        }
        return red;
    }
    // Whether the example comes to show red (or, `red` false, no red) within five seconds.
    bool exampleTurns(bool red)
    {
        for (int tries = 0; tries < 50; ++tries) {
            if ((exampleRedPixels() > 0) == red)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // The middle of the face of the button drawn across column `h`, between its top and bottom
    // edges as the X server shows them (the first and the last dark row; the title's letters lie
    // between them); -1 when no face of a button's height is there.
    int drawnButtonMiddle(int h)
    {
        auto [x, y] = contentPoint(log_, "Motifs", h, 0);
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return -1;
        int top = -1, bottom = -1, v = 0;
        for (unsigned long pixel : screen.pixels(ScreenPixels::Area{x, y, 1, kLibraryButtonsBottom})) {
            if (((pixel >> 16) & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100) {
                top = top < 0 ? v : top;
                bottom = v;
            }
            ++v;
        }
        return bottom - top >= 14 ? (top + bottom) / 2 : -1;
    }
    // A click in the middle of what is drawn of a button of the Motifs window, then the file
    // dialog of that kind answered with the path.
    void fileFromButton(int h, const std::string& kind, const fs::path& path)
    {
        ASSERT_TRUE(activate(windowNamed("Motifs"), "Motifs"));
        const int middle = drawnButtonMiddle(h);
        ASSERT_GT(middle, 0) << "no button is drawn across column " << h;
        ASSERT_TRUE(clickAndReceived("Motifs", h, middle));
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, kind, path));
    }
};

TEST_F(ReadweaverMotifLibrary, TheButtonsSaveEmptyAndOpenTheLibrary)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("motif-library", "read-1 a read", "ACGTGAATTCAAGAATTCGGTTACCA", editor));
    // From the bottom of the Display menu: the two frequency reports, Genetic Code, Ambiguity
    // Codes, then Motif Manager.
    openMenu("read-1", "Display");
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Motifs"), "Motifs"));
    // The first entry's field has the keyboard.
    ASSERT_TRUE(typeAndReceived("Motifs", "gaattc", 60));
    EXPECT_EQ(exampleRedPixels(), 0) << "red before a colour was chosen";

    // Red: the Style pop-up's second item.
    {
        const std::size_t opened = countOf(readFile(log_), "menu \"Style\" open");
        clickAt("Motifs", kLibraryStyleH, kLibraryStyleV);
        ASSERT_TRUE(waitForMore(log_, "menu \"Style\" open", opened)) << readFile(log_);
        xdotool({"key", "Down"});
        xdotool({"key", "Down"});
        ASSERT_TRUE(waitForText(log_, "menu \"Style\" at Red")) << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Style\" chose Red")) << readFile(log_);
    }
    EXPECT_TRUE(exampleTurns(true)) << "the example did not show the red pattern";
    screenshot("motif-library-1.png");

    const fs::path saved = folder_ / "library.mtf";
    ASSERT_NO_FATAL_FAILURE(fileFromButton(kLibrarySaveH, "save", folder_ / "library"));
    for (int tries = 0; tries < 50 && !fs::exists(saved); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::exists(saved)) << readFile(log_);
    EXPECT_EQ(fs::file_size(saved), 1004u);

    // Empty All…, answered Reset.
    const std::string question = "Empty all twelve motif entries and give them the default style?";
    const std::size_t asked = countOf(readFile(log_), question);
    ASSERT_TRUE(clickAndReceived("Motifs", kLibraryEmptyAllH, kLibraryEmptyAllV));
    ASSERT_TRUE(waitForMore(log_, question, asked)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
    EXPECT_TRUE(exampleTurns(false)) << "the entries were not emptied";
    screenshot("motif-library-2.png");

    ASSERT_NO_FATAL_FAILURE(fileFromButton(kLibraryOpenH, "open", saved));
    EXPECT_TRUE(exampleTurns(true)) << "the saved entries did not come back";

    // A file of the old, shorter format.
    const fs::path old = folder_ / "old.mtf";
    std::ofstream(old, std::ios::binary) << std::string(480, '\0');
    const std::string message = "The selected Motif file was created with a format that is no longer supported. Please "
                                "select a different Motif file.";
    const std::size_t refused = countOf(readFile(log_), message);
    ASSERT_NO_FATAL_FAILURE(fileFromButton(kLibraryOpenH, "open", old));
    ASSERT_TRUE(waitForMore(log_, message, refused)) << readFile(log_);
    screenshot("motif-library-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
    EXPECT_TRUE(exampleTurns(true)) << "the refused file changed the entries";

    // Back to the read: the manager hands its entries to the preferences.
    ASSERT_TRUE(activate(editor, "read-1"));
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    const std::string stored = preferenceText("DefaultMotifDefs");
    EXPECT_NE(stored.find("GAATTC"), std::string::npos) << stored;
}

} // namespace
