// Motif marks as a person brings them up: the motif colour set to red in the preferences, a
// contig of three reads opened with a double click and shown as its overview (the strip's second
// button), GAATTC typed into the motif manager's first entry (Display > Motif Manager…), then
// Display > Show Motifs: every occurrence is a red bar over its read's arrow, as the X server shows
// it; Show Motifs again takes the bars away. Back in the editor's rows, and in a read's own
// window, the motif's bases are drawn red while the switch is on.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/Preferences/LegacyPreferenceFileRecord.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverMotifMarksProcess : public ReadweaverContigRoad {
protected:
    // Strong red pixels of a window below its menu bar and strip (the forward reads' arrows are
    // green and the coverage strip is grey and blue).
    int redPixels(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        if (!screen.open() || !screen.place(screen.find(title), &area))
            return -1;
        area.y += 60;
        area.height -= 60;
        int red = 0;
        for (unsigned long pixel : screen.pixels(area)) {
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            red += r > 160 && g < 90 && b < 90;
        }
        return red;
    }
    // The motif colour red for the entries the motif manager starts with.
    void makeMotifsRed()
    {
        ASSERT_NO_FATAL_FAILURE(runOnceForThePreferenceFile());
        ASSERT_NO_FATAL_FAILURE(setPreferenceField(LegacyOffset::motifColorCommand, 1032, 4));
        // No entries of the first run's own: the next run's start from the stored default style.
        const std::string stored = preferenceText("DefaultMotifDefs");
        ASSERT_TRUE(stored.empty() || stored == "(none)") << "the entries would keep their stored colours: " << stored;
    }
    // Display > Motif Manager… over the window, the pattern typed into the first entry, and the
    // window brought back, which the manager leaves with its entries handed over.
    void typeFirstMotif(const std::string& title, const std::string& window, const std::string& letters)
    {
        ASSERT_TRUE(chooseNamedInWindow(title, "Display", "Motif Manager\u2026")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
        const std::string motifs = windowNamed("Motifs");
        ASSERT_FALSE(motifs.empty());
        xdotool({"windowactivate", "--sync", motifs});
        std::this_thread::sleep_for(500ms);
        xdotool({"type", "--delay", "60", letters});
        xdotool({"windowactivate", "--sync", window});
        std::this_thread::sleep_for(300ms);
    }
    // The red pixels once they have stayed the same for half a second (the window redraws after a
    // menu closes), or whatever they were after ten seconds.
    int settledRedPixels(const std::string& title = kEditorTitle)
    {
        return settledMeasure([&] { return redPixels(title); });
    }
};

TEST_F(ReadweaverMotifMarksProcess, ShownMotifsAreBarsOfTheirColourOverTheReadsInTheOverview)
{
    // A 20-base unit with one GAATTC: read 1 holds it 20 times, reads 2 and 3 seven times each.
    std::string sequence;
    while (sequence.size() < 400)
        sequence += "ACCTGAATTCAGGTCCATGA";
    saveContigProject(project_, {{"read-1", sequence, 0}, {"read-2", sequence.substr(200, 150), 200},
                                 {"read-3", sequence.substr(250, 150), 250}});
    ASSERT_NO_FATAL_FAILURE(makeMotifsRed());

    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("motif-marks").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    clickAt(kEditorTitle, 115, kStripMiddle);
    const int plain = settledRedPixels();
    ASSERT_GE(plain, 0) << "the editor's window is not on the screen";

    ASSERT_NO_FATAL_FAILURE(typeFirstMotif(kEditorTitle, editor, "gaattc"));
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Show Motifs")) << readFile(log_);
    const int marked = settledRedPixels();
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("motif-marks-overview").string()});
    // 34 occurrences, each a bar 3 pixels high and at least 2 wide, most of them wider.
    EXPECT_GT(marked, plain + 34 * 3 * 2) << plain << " red pixels before, " << marked << " with the motifs shown";

    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Show Motifs")) << readFile(log_);
    const int hidden = settledRedPixels();
    EXPECT_LT(hidden, plain + 34) << plain << " red pixels before, " << hidden << " with the motifs hidden again";

    // The rows again (the same button), with the switch on once more: the motif's letters red.
    clickAt(kEditorTitle, 115, kStripMiddle);
    const int plainRows = settledRedPixels();
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Display", "Show Motifs")) << readFile(log_);
    const int markedRows = settledRedPixels();
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("motif-marks-rows").string()});
    EXPECT_GT(markedRows, plainRows + 6 * 10) << plainRows << " red pixels before, " << markedRows << " with the motifs shown";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The same in a read's own window: its Display menu opens the manager, and the three sites' letters
// turn red with Show Motifs.
TEST_F(ReadweaverMotifMarksProcess, ShownMotifsAreRedInAReadsWindow)
{
    ASSERT_NO_FATAL_FAILURE(makeMotifsRed());
    const std::string original = "ACGTGAATTCAAGAATTCGGTTACCAGAATTCTT";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("motif-marks-read", "read-1 three EcoRI sites", original, editor));
    std::this_thread::sleep_for(500ms);
    const int plain = settledRedPixels("read-1");
    ASSERT_GE(plain, 0) << "the read's window is not on the screen";
    ASSERT_NO_FATAL_FAILURE(typeFirstMotif("read-1", editor, "gaattc"));
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Display", "Show Motifs")) << readFile(log_);
    const int marked = settledRedPixels("read-1");
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("motif-marks-read-window").string()});
    // 18 letters in red, each some ten pixels of its strokes at least.
    EXPECT_GT(marked, plain + 18 * 10) << plain << " red pixels before, " << marked << " with the motifs shown";
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), original);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
