// The sequence editor as a person uses it: a read imported into a new project, its window opened
// with a double click in the project window, a click that puts the caret before the first base,
// bases typed and undone with the Edit menu's key, each change read back over the scripting socket;
// then the ruler's buttons regroup the bases and show the complementary strand.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, TypingIntoASequenceWindowEditsTheReadAndUndoTakesItBack)
{
    const std::string original = "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCA";
    const fs::path reads = folder_ / "reads.fasta";
    std::ofstream(reads) << ">read-1 first read\n" << original << "\n";
    launchForTools("sequence-editor");
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string bases = client({"get", "bases", "fragment", "1"});
    ASSERT_EQ(bases, original);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"read-1\"")) << readFile(log_);
    const std::string editor = windowNamed("read-1");
    ASSERT_FALSE(editor.empty());
    xdotool({"windowactivate", "--sync", editor});

    // A new user's window opens without the ruler; the strip's Ruler box (after the Codon Map
    // box, 324 to 394) shows it over the bases, as the picture shows.
    ASSERT_TRUE(clickAndWait("read-1", 345, 15));
    screenshot("sequence-editor-1.png");
    // Below the view strip (30 pixels), the header (16) and the ruler (26), left of the first
    // letter of the first line: the caret goes before base 1.
    ASSERT_TRUE(clickAndWait("read-1", 10, 30 + 42 + 6));
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "40", "gattaca"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GATTACA" + original), "GATTACA" + original) << readFile(log_);
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"read-1\"", {}, 20s, 7));
    screenshot("sequence-editor-2.png");

    // Backspace takes the last letter typed; then one Undo takes the whole burst back.
    xdotool({"key", "BackSpace"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GATTAC" + original), "GATTAC" + original) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << readFile(log_);
    // The Edit menu's first item is Redo now, on the same key: the burst comes back as one step.
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GATTAC" + original), "GATTAC" + original) << readFile(log_);
    // The ruler under the strip and the header: groups of 3 (its button at 71 to 87), then both
    // strands (22 to 38), seen in the picture; the bases stay as they are.
    ASSERT_TRUE(clickAndWait("read-1", 79, 30 + 16 + 8));
    ASSERT_TRUE(clickAndWait("read-1", 30, 30 + 16 + 8));

    screenshot("sequence-editor-3.png");
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), "GATTAC" + original);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
