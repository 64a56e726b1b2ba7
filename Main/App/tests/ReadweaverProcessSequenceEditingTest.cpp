// Cutting, clearing, pasting and inserting gaps in a read's own window, as a person does: a read
// opened from the project window, bases selected with Shift and the arrow keys, Ctrl+X, Edit >
// Clear, Ctrl+V of a text another program copied (spaces, a line break, digits, an accented letter
// and a u among its letters), the selection's context menu for the gaps, and Ctrl+Z after each.
// The read's bases are read back over the scripting socket, the cut letters from the desktop's
// clipboard. Then Project > Revert to Experimental Data over an edited read: its question
// cancelled keeps the edit, its Revert button brings the imported bases back, and Ctrl+Z the edit.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSequenceEditing : public ReadweaverToolProcess {
protected:
    static constexpr const char* kRead = "read-1";
    // Below the view strip (30 pixels) and the header (16), left of the first letter of the first
    // line (the window opens without its ruler): the caret goes before base 1.
    static constexpr int kFirstLineH = 10, kFirstLineV = 30 + 16 + 6;
    // The first line's letters start 50 pixels in, after the base numbers, about 7 a letter.
    static constexpr int kSecondBaseH = 50 + 7 + 3;

    // The caret before base 1, then `count` bases selected with Shift+Right.
    void selectFromStart(int count)
    {
        ASSERT_TRUE(clickAndWait(kRead, kFirstLineH, kFirstLineV)) << readFile(log_);
        for (int press = 0; press < count; ++press)
            ASSERT_TRUE(keyAndWait(kRead, "shift+Right")) << readFile(log_);
    }
    std::string bases() { return client({"get", "bases", "fragment", "1"}); }
    std::string systemClipboard(const std::string& wanted)
    {
        std::string last;
        for (int tries = 0; tries < 50 && (last = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"})) != wanted; ++tries)
            std::this_thread::sleep_for(200ms); // the look period of this ten-second wait
        return last;
    }
    // Ctrl+Z, and the read is back as it was.
    void undoTo(const std::string& wanted)
    {
        ASSERT_TRUE(keyAndWait(kRead, "ctrl+z")) << readFile(log_);
        EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, wanted), wanted) << readFile(log_);
    }
};

TEST_F(ReadweaverSequenceEditing, CutClearPasteAndGapsAreEachUndone)
{
    const std::string original = "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-editing", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, kRead));

    // Ctrl+X on the first five: they leave the read for the desktop's clipboard, in capitals.
    ASSERT_NO_FATAL_FAILURE(selectFromStart(5));
    screenshot("sequence-editing-1.png");
    ASSERT_TRUE(keyAndWait(kRead, "ctrl+x"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original.substr(5)), original.substr(5)) << readFile(log_);
    EXPECT_EQ(systemClipboard("ACGTA"), "ACGTA");
    ASSERT_NO_FATAL_FAILURE(undoTo(original));

    // Edit > Clear over the five the undo selected again: gone, and not on the clipboard.
    ASSERT_NO_FATAL_FAILURE(selectFromStart(5));
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Edit", "Clear")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original.substr(5)), original.substr(5)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(undoTo(original));

    // Another program's text pasted at the caret: only its base letters come, u as T.
    const fs::path text = folder_ / "copied.txt";
    std::ofstream(text) << "gg tt\n12 \xC3\xA9u";
    const int taken = occurrences(log_, "clipboard taken ");
    (void)run({"/usr/bin/xclip", "-i", "-selection", "clipboard", text.string()});
    ASSERT_TRUE(waitForMore(log_, "clipboard taken ", taken)) << readFile(log_);
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_TRUE(clickAndWait(kRead, kFirstLineH, kFirstLineV)) << readFile(log_);
    ASSERT_TRUE(keyAndWait(kRead, "ctrl+v"));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GGTTT" + original), "GGTTT" + original) << readFile(log_);
    screenshot("sequence-editing-2.png");
    ASSERT_NO_FATAL_FAILURE(undoTo(original));

    // Three bases selected, Insert Gaps Before from the selection's context menu: three gaps
    // stand before them.
    ASSERT_NO_FATAL_FAILURE(selectFromStart(3));
    const auto [x, y] = contentPoint(log_, kRead, kSecondBaseH, kFirstLineV);
    const std::string opened = "menu \"Selection\" open";
    const int shown = occurrences(log_, opened);
    pointerTo(x, y);
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, opened, shown)) << readFile(log_);
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Selection", "Insert Gaps Before", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Selection\" chose Insert Gaps Before")) << readFile(log_);
    std::string gapped;
    for (int tries = 0; tries < 100 && (gapped = bases()) == original; ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait
    ASSERT_EQ(gapped.size(), original.size() + 3) << gapped;
    EXPECT_EQ(gapped.substr(3), original) << gapped;
    EXPECT_EQ(gapped.find_first_of("ACGT"), 3u) << "three gaps first: " << gapped;
    screenshot("sequence-editing-3.png");
    ASSERT_NO_FATAL_FAILURE(undoTo(original));

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(ReadweaverSequenceEditing, RevertToExperimentalDataAsksFirstAndIsUndone)
{
    const std::string original = "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-revert", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_TRUE(clickAndWait(kRead, kFirstLineH, kFirstLineV)) << readFile(log_);
    ASSERT_TRUE(typeAndWait(kRead, "gat"));
    const std::string edited = "GAT" + original;
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, edited), edited) << readFile(log_);

    // Asked first: Escape (Cancel) keeps the edit.
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Revert to Experimental Data")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), edited) << "Cancel reverted\n" << readFile(log_);

    // Again, and the question's Revert button (the right one of its two) clicked.
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Revert to Experimental Data")) << readFile(log_);
    const std::string alert = alertActivated();
    ASSERT_FALSE(alert.empty()) << readFile(log_);
    screenshot("sequence-revert-1.png");
    xdotool({"mousemove", "--window", alert, "320", "95"});
    xdotool({"click", "1"});
    ASSERT_TRUE(alertGone(alert)) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << "Revert kept the edit\n" << readFile(log_);

    // Undo brings the edit back.
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_NO_FATAL_FAILURE(undoTo(edited));

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
