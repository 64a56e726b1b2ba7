// The motif manager as a person reaches it: a read's window opened with a double click, Display >
// Motif Manager…, a pattern typed into the first entry (lower case raised, letters that are no base
// codes dropped), then back to the read's window, which leaves the manager and keeps its entries.
// The pattern is in the preferences the program writes as it quits. Screenshots of the manager and
// of the read's window are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, TheMotifManagerKeepsATypedPatternInThePreferences)
{
    const std::string original = "ACGTGAATTCAAGAATTCGGTTACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("motif-manager", "read-1 a read with two EcoRI sites", original, editor));

    // From the bottom of the Display menu: the two frequency reports, Genetic Code, Ambiguity
    // Codes, then Motif Manager (the trace items are off for a typed read).
    openMenu("read-1", "Display");
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Motif Manager")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    const std::string motifs = windowNamed("Motifs");
    ASSERT_FALSE(motifs.empty());
    ASSERT_TRUE(activate(motifs, "Motifs"));
    // The first entry's field is the target: "gaXattc" reads GAATTC.
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "60", "gaXattc"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Motifs\"", {}, 20s, 7));
    screenshot("motif-manager-1.png");

    // Back to the read: the manager is left and hands its entries to the preferences.
    ASSERT_TRUE(activate(editor, "read-1"));

    screenshot("motif-manager-2.png");
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    std::string stored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        if (entry.is_regular_file()) {
            const std::string text = readFile(entry.path());
            if (const std::size_t at = text.find("DefaultMotifDefs"); at != std::string::npos)
                stored = text.substr(at, 400);
        }
    ASSERT_FALSE(stored.empty()) << "the motif definitions were never stored";
    EXPECT_NE(stored.find("GAATTC"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("GAXATTC"), std::string::npos) << stored;
}

// An enzyme's site made a motif as a person makes it: the motif manager opened from a read's
// window, then Project > Restriction Enzymes…, Edit enzymes, the list's first enzyme (AarI,
// site cacctgcnnnnnnnn) clicked, and Add to Motifs chosen from the site field's menu (the right
// button). Its letters join the manager's motifs, which the program stores in the preferences as
// it quits.
TEST_F(ReadweaverToolProcess, AnEnzymesSiteIsAddedToTheMotifsFromItsFieldsMenu)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("motif-site", "read-1 a read", "ACGTGAATTCAAGAATTCGGTTACCA", editor));
    openMenu("read-1", "Display");
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(selectAllItemsIn(window_, "Untitled Project"));
    const std::string enzymes = dialogFromMenu(window_, "Project", "Restriction Enzymes", "Restriction Enzymes");
    ASSERT_FALSE(enzymes.empty()) << readFile(log_);
    ASSERT_TRUE(clickAndWait("Restriction Enzymes", 345, 56));
    // In edit mode the dialog's fields blink their caret in a loop of its own, where the program
    // does not sleep: the clicks go once the dialog has said it got the one before.
    ASSERT_TRUE(clickAndReceived("Restriction Enzymes", 100, 40));
    auto [fieldX, fieldY] = contentPoint(log_, "Restriction Enzymes", 508, 191);
    pointerTo(fieldX, fieldY);
    const int opened = occurrences(log_, "menu \"Site\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Site\" open", opened)) << readFile(log_);
    screenshot("motif-site-1.png");
    ASSERT_TRUE(walkMenuTo(log_, "Site", "Add to Motifs")) << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Site\" chose Add to Motifs")) << readFile(log_);
    xdotool({"windowactivate", "--sync", enzymes});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Restriction Enzymes")) << readFile(log_);
    const std::string motifs = windowNamed("Motifs");
    ASSERT_FALSE(motifs.empty());
    ASSERT_TRUE(activate(motifs, "Motifs"));
    screenshot("motif-site-2.png");
    ASSERT_TRUE(activate(editor, "read-1"));

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    std::string stored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        if (entry.is_regular_file()) {
            const std::string text = readFile(entry.path());
            if (const std::size_t at = text.find("DefaultMotifDefs"); at != std::string::npos)
                stored = text.substr(at, 400);
        }
    ASSERT_FALSE(stored.empty()) << "the motif definitions were never stored";
    EXPECT_NE(stored.find("CACCTGCN"), std::string::npos) << stored;
}

} // namespace
