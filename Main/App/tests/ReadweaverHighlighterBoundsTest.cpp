// The highlighter settings as a person types them: a read's window, Display > Motif Manager…, the
// manager's Style pop-up's last item (Highlighter Settings…). The confidence bounds are typed with
// the keyboard: letters, blanks and dots never reach a field, and a third digit that would make
// 150 is refused, so "1a 5.0" leaves 15; a lower bound above the upper one is kept in order; Any
// is chosen from the Any/All pop-up (All is the default) and the subordinate radio button
// clicked; OK. The dialog opened again shows them; its edits then (typed, and stepped by the
// little arrows) left with Cancel are stored nowhere. What the program stores is read from the
// preference file it writes as it quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// Middles of the Highlighter Settings dialog's items, in its content: "Highlight bases", the
// Any/All pop-up, the lower and upper bound fields, "This highlighting is subordinate", Cancel, OK.
constexpr int kBoundsHighlightH = 24, kBoundsHighlightV = 21;
constexpr int kBoundsPopUpH = 127, kBoundsPopUpV = 50;
constexpr int kBoundsLowerH = 201, kBoundsUpperH = 277, kBoundsFieldV = 121;
constexpr int kBoundsSubordinateH = 60, kBoundsSubordinateV = 199;
// The upper bound's arrows: their lower half steps down.
constexpr int kBoundsUpperArrowsH = 302, kBoundsDownArrowV = 127;
constexpr int kBoundsCancelH = 213, kBoundsOkH = 297, kBoundsButtonV = 238;

class ReadweaverHighlighterBounds : public WithHighlighterSettings<ReadweaverToolProcess> {
protected:
    // The dialog opened from the Motifs window's Style pop-up once more (it has been `opened`
    // times before), active when this returns.
    void openSettingsAgain(std::size_t opened)
    {
        ASSERT_TRUE(activate(windowNamed("Motifs"), "Motifs"));
        const std::size_t popUps = countOf(readFile(log_), "menu \"Style\" open");
        clickAt("Motifs", 395, 20);
        ASSERT_TRUE(waitForMore(log_, "menu \"Style\" open", popUps)) << readFile(log_);
        const std::size_t moved = countOf(readFile(log_), "menu \"Style\" at ");
        xdotool({"key", "Up"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Style\" at ", moved)) << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "shown \"Highlighter Settings\"", opened)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Highlighter Settings"), "Highlighter Settings"));
    }
    // A double click on a bound field (its number selected), then the keys typed into it.
    void typeIntoBound(int h, const std::string& keys)
    {
        auto [x, y] = contentPoint(log_, "Highlighter Settings", h, kBoundsFieldV);
        pointerTo(x, y);
        const std::size_t clicked = logMark(log_);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(programGotInput(log_, clicked, "mouse up in \"Highlighter Settings\"", {}, 20s, 2));
        ASSERT_TRUE(typeAndReceived("Highlighter Settings", keys, 60));
    }
    // The highlighter's stored text, read from the preference file once the program has quit.
    std::string storedSettings(const std::string& window)
    {
        xdotool({"windowactivate", "--sync", window});
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
        const fs::path file = preferenceFile();
        EXPECT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
        if (file.empty())
            return {};
        const std::string bytes = readFile(file);
        const std::size_t at = bytes.find("ApplyHighlighter=");
        return at == std::string::npos ? std::string("(none)") : bytes.substr(at, bytes.find('<', at) - at);
    }
};

TEST_F(ReadweaverHighlighterBounds, TypedBoundsAreFilteredKeptInOrderAndCancelStoresNothing)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("highlighter-bounds", "read-1 a read", "ACGTRACGTNACGT", editor));
    // From the bottom of the Display menu: the two frequency reports, Genetic Code, Ambiguity
    // Codes, then Motif Manager.
    openMenu("read-1", "Display");
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Motif Manager")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openHighlighterSettingsFromTheMotifManager());

    ASSERT_TRUE(clickAndReceived("Highlighter Settings", kBoundsHighlightH, kBoundsHighlightV));
    // 1, then 5; the letter, the blank and the dot dropped; the 0 of 150 refused.
    ASSERT_NO_FATAL_FAILURE(typeIntoBound(kBoundsLowerH, "1a 5.0"));
    // The upper bound below it: 10.
    ASSERT_NO_FATAL_FAILURE(typeIntoBound(kBoundsUpperH, "1 0"));
    // Any: the pop-up's first item (All is shown at first).
    {
        const std::size_t popUps = countOf(readFile(log_), "menu \"Match\" open");
        clickAt("Highlighter Settings", kBoundsPopUpH, kBoundsPopUpV);
        ASSERT_TRUE(waitForMore(log_, "menu \"Match\" open", popUps)) << readFile(log_);
        xdotool({"key", "Down"});
        ASSERT_TRUE(waitForText(log_, "menu \"Match\" at Any")) << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Match\" chose Any")) << readFile(log_);
    }
    ASSERT_TRUE(clickAndReceived("Highlighter Settings", kBoundsSubordinateH, kBoundsSubordinateV));
    screenshot("highlighter-bounds-1.png");
    clickAt("Highlighter Settings", kBoundsOkH, kBoundsButtonV);
    ASSERT_TRUE(windowGone("Highlighter Settings")) << readFile(log_);

    // Opened again it shows what was stored; switched off and left with Cancel, nothing changes.
    ASSERT_NO_FATAL_FAILURE(openSettingsAgain(1));
    screenshot("highlighter-bounds-2.png");
    ASSERT_TRUE(clickAndReceived("Highlighter Settings", kBoundsHighlightH, kBoundsHighlightV));
    ASSERT_NO_FATAL_FAILURE(typeIntoBound(kBoundsLowerH, "77"));
    // The upper bound's little arrows step it down.
    ASSERT_TRUE(clickAndReceived("Highlighter Settings", kBoundsUpperArrowsH, kBoundsDownArrowV));
    screenshot("highlighter-bounds-3.png");
    clickAt("Highlighter Settings", kBoundsCancelH, kBoundsButtonV);
    ASSERT_TRUE(windowGone("Highlighter Settings")) << readFile(log_);

    const std::string stored = storedSettings(editor);
    for (const char* part : {"ApplyHighlighter=True", "MatchModifier=Any", "ConfidenceLowerBound=10 ", "ConfidenceUpperBound=15 ",
                             "OverridesOtherDisplays=False"})
        EXPECT_NE(stored.find(part), std::string::npos) << part << " is not in " << stored;
}

} // namespace
