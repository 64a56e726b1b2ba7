// Moving the selection of a read's own window as a person does: the window's Navigate menu finds
// the next ambiguity and the next edited base, Shift held while choosing turns each search round,
// a search that finds nothing more says so and leaves the selection; Display > Go to Bases… takes
// typed positions, one alone or two in either order; without confidence thresholds the
// low-confidence search says it cannot look. The selection is read from the window's header line
// ("Residue: 10 to 10 | Selection Length: 1"), which the screen trace repeats.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSequenceNavigate : public ReadweaverToolProcess {
protected:
    static constexpr const char* kRead = "read-1";
    // Below the view strip (30 pixels) and the header (16), left of the first letter of the first
    // line: the caret goes before base 1.
    static constexpr int kFirstLineH = 10, kFirstLineV = 30 + 16 + 6;

    // The header's selection texts once the program has drawn them after `before` such lines.
    bool headerSays(const std::string& texts, int before)
    {
        const std::string line = "header says \"" + texts + "\"";
        if (!waitForMore(log_, "header says \"", before, 10s))
            return false;
        for (int tries = 0; tries < 100; ++tries) {
            const std::string log = readFile(log_);
            const std::size_t last = log.rfind("header says \"");
            if (log.compare(last, line.size(), line) == 0)
                return true;
            std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
        }
        return false;
    }
    int headerLines() { return occurrences(log_, "header says \""); }
    std::string lastHeader()
    {
        const std::string log = readFile(log_);
        const std::size_t last = log.rfind("header says \"");
        return last == std::string::npos ? std::string() : log.substr(last, log.find('\n', last) - last);
    }

    // Navigate > `item` over the read's window, with Shift held as Return chooses it when asked.
    void navigate(const std::string& item, bool shift = false)
    {
        const std::string chose = "menu \"Navigate\" chose " + item;
        const int before = occurrences(log_, chose);
        openMenu(kRead, "Navigate");
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Navigate", item, &why)) << why << "\n" << readFile(log_);
        if (shift) {
            xdotool({"keydown", "shift"});
            xdotool({"key", "Return"});
            xdotool({"keyup", "shift"});
        } else {
            xdotool({"key", "Return"});
        }
        ASSERT_TRUE(ProcessDriver::waitForMore(log_, chose, before, 10s)) << readFile(log_);
    }
    // Navigate > `item` finds nothing: its alert says so, Return takes it down, and the header's
    // selection is what it was.
    void navigateToNothing(const std::string& item, bool shift, const std::string& words)
    {
        // The alert's words after its one button's.
        const std::string said = "alert says \"OK | " + words + "\"";
        const int before = occurrences(log_, said);
        const std::string header = lastHeader();
        ASSERT_NO_FATAL_FAILURE(navigate(item, shift));
        ASSERT_TRUE(waitForMore(log_, said, before, 10s)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
        EXPECT_EQ(lastHeader(), header) << "the selection moved";
    }
    // Display > Go to Bases…, the start field emptied and given `start`, the end field `end`
    // (each may be empty), OK with Return.
    void goTo(const std::string& start, const std::string& end, const std::string& shot)
    {
        ASSERT_TRUE(chooseNamedInWindow(kRead, "Display", "Go to Bases\xE2\x80\xA6")) << readFile(log_);
        const std::string dialog = shownWindowNamed("Go to Base");
        ASSERT_FALSE(dialog.empty()) << readFile(log_);
        ASSERT_TRUE(activate(dialog, "Go to Base"));
        // The start field has the keyboard; Ctrl+A selects a field's text, which Backspace rubs out.
        const auto fill = [&](const std::string& text) {
            xdotool({"key", "ctrl+a"});
            xdotool({"key", "BackSpace"});
            if (!text.empty())
                xdotool({"type", text});
        };
        fill(start);
        xdotool({"key", "Tab"});
        fill(end);
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone("Go to Base")) << readFile(log_);
    }
};

TEST_F(ReadweaverSequenceNavigate, SearchesGoBothWaysAndGoToTakesTypedPositions)
{
    // Ambiguities R at base 10 and Y at base 40 of sixty.
    std::string original = "ACGTACGTTRGACCAGGTACCATTGACAACGTACGTTTGYCCAGGTACCATTGACAACGTA";
    original.resize(60, 'A');
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-navigate", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, kRead));
    int lines = headerLines();
    ASSERT_TRUE(clickAndWait(kRead, kFirstLineH, kFirstLineV)) << readFile(log_);

    // Forward from the caret before base 1: base 10, then base 40, then nothing after it.
    ASSERT_NO_FATAL_FAILURE(navigate("Next Ambiguity"));
    EXPECT_TRUE(headerSays("Residue: 10 to 10 | Selection Length: 1", lines)) << lastHeader();
    lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(navigate("Next Ambiguity"));
    EXPECT_TRUE(headerSays("Residue: 40 to 40 | Selection Length: 1", lines)) << lastHeader();
    screenshot("sequence-navigate-1.png");
    ASSERT_NO_FATAL_FAILURE(navigateToNothing("Next Ambiguity", false, "Nothing more was found after the selection."));

    // Shift held: the previous one, base 10.
    lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(navigate("Next Ambiguity", true));
    EXPECT_TRUE(headerSays("Residue: 10 to 10 | Selection Length: 1", lines)) << lastHeader();

    // Nothing edited yet; then the R typed over as A is the one edited base, found from the
    // caret before base 1, and there is none before it.
    ASSERT_NO_FATAL_FAILURE(navigateToNothing("Next Edited Base", false, "Nothing more was found after the selection."));
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_TRUE(typeAndWait(kRead, "a"));
    std::string edited = original;
    edited[9] = 'A';
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, edited), edited) << readFile(log_);
    ASSERT_TRUE(clickAndWait(kRead, kFirstLineH, kFirstLineV)) << readFile(log_);
    lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(navigate("Next Edited Base"));
    EXPECT_TRUE(headerSays("Residue: 10 to 10 | Selection Length: 1", lines)) << lastHeader();
    ASSERT_NO_FATAL_FAILURE(navigateToNothing("Next Edited Base", true, "Nothing more was found before the selection."));

    // Go to Bases: the end alone is that one base; two positions in reverse order are the
    // stretch between them.
    lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(goTo("", "25", "sequence-navigate-2.png"));
    EXPECT_TRUE(headerSays("Residue: 25 to 25 | Selection Length: 1", lines)) << lastHeader();
    lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(goTo("50", "30", "sequence-navigate-3.png"));
    EXPECT_TRUE(headerSays("Residue: 30 to 50 | Selection Length: 21", lines)) << lastHeader();
    screenshot("sequence-navigate-4.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// With both confidence thresholds at 0 (as the Confidence page keeps them from an earlier run) a
// low-confidence search cannot tell a low base: Navigate > Next Low Confidence Base says so, either
// way round, and the selection stays.
TEST_F(ReadweaverSequenceNavigate, WithoutThresholdsTheLowConfidenceSearchSaysSo)
{
    // The preference record's high and low confidence thresholds.
    constexpr std::size_t kHighConfidence = 1965, kLowConfidence = 1966;
    ASSERT_NO_FATAL_FAILURE(runOnceForThePreferenceFile());
    ASSERT_NO_FATAL_FAILURE(setPreferenceField(kHighConfidence, 0, 1));
    ASSERT_NO_FATAL_FAILURE(setPreferenceField(kLowConfidence, 0, 1));
    const std::string original = "ACGTACGTTGGACCAGGTACCATTGACAACGTACGTTTGACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-thresholds", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_TRUE(clickAndWait(kRead, kFirstLineH, kFirstLineV)) << readFile(log_);
    EXPECT_EQ(lastHeader(), "header says \"Residue: 1 | Sequence Length: 43\"");
    const std::string words = "Low-confidence bases are found by the confidence thresholds, and both are 0. Set them in the "
                              "preferences first.";
    ASSERT_NO_FATAL_FAILURE(navigateToNothing("Next Low Confidence Base", false, words));
    ASSERT_NO_FATAL_FAILURE(navigateToNothing("Next Low Confidence Base", true, words));
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The context menus' Select to the Start and Select to the End: a right click on the first line's
// third group puts the caret there and opens the caret's menu, whose Select to the End selects
// from the caret to base 60; a right click on that selection opens the selection's menu, whose
// Select to the Start stretches it back to base 1; the Project menu's Select None and Select All
// Items then end the selection and take every base.
TEST_F(ReadweaverSequenceNavigate, TheContextMenusSelectToTheReadsEnds)
{
    std::string original = "ACGTACGTTGGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACAACGT";
    original.resize(60, 'A');
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-ends", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, kRead));

    // Within the first line's third group (bases 21 to 30): 50 pixels of numbers, about 7 a
    // letter, a letter's space between groups.
    const auto [x, y] = contentPoint(log_, kRead, 50 + 24 * 7, kFirstLineV);
    const auto fromMenu = [&, x = x, y = y](const std::string& menu, const std::string& item, const std::string& shot) {
        const std::string opened = "menu \"" + menu + "\" open";
        const int shown = occurrences(log_, opened);
        pointerTo(x, y);
        xdotool({"click", "3"});
        ASSERT_TRUE(waitForMore(log_, opened, shown)) << readFile(log_);
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, menu, item, &why)) << why << "\n" << readFile(log_);
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"" + menu + "\" chose " + item)) << readFile(log_);
    };
    int lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(fromMenu("Sequence", "Select to the End", "sequence-ends-1.png"));
    // The click's caret, as the header said it before the choice.
    const std::string log = readFile(log_);
    const std::string caretLine = "header says \"Residue: ";
    const std::size_t at = log.rfind(caretLine, log.rfind("menu \"Sequence\" chose"));
    ASSERT_NE(at, std::string::npos) << log;
    const int caret = std::stoi(log.substr(at + caretLine.size()));
    ASSERT_GE(caret, 21) << log;
    ASSERT_LE(caret, 31) << log;
    EXPECT_TRUE(headerSays("Residue: " + std::to_string(caret) + " to 60 | Selection Length: " + std::to_string(61 - caret), lines))
        << lastHeader();
    lines = headerLines();
    ASSERT_NO_FATAL_FAILURE(fromMenu("Selection", "Select to the Start", "sequence-ends-2.png"));
    EXPECT_TRUE(headerSays("Residue: 1 to 60 | Selection Length: 60", lines)) << lastHeader();

    // The Project menu's Select None over the window leaves the caret at the selection's start;
    // Select All Items selects every base again.
    lines = headerLines();
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Select None")) << readFile(log_);
    EXPECT_TRUE(headerSays("Residue: 1 | Sequence Length: 60", lines)) << lastHeader();
    lines = headerLines();
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Select All Items")) << readFile(log_);
    EXPECT_TRUE(headerSays("Residue: 1 to 60 | Selection Length: 60", lines)) << lastHeader();

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
