// The contig editor's selection moved and stretched with the arrow keys as a person presses them
// (xdotool's names: ctrl the command key, alt the option key, super the control key), in a row of
// bases and in the names column. What the selection became is read from the status line's
// sentence (the screen trace's 'status says "..."' line), which names the selected base and its
// read, or counts the selected bases or names.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigArrowKeys : public ReadweaverContigClickRoad {};

// Three reads: read-1 (30 bases from column 0), read-2 (20 bases from column 5), read-3 (24
// bases from column 3). Each row of the table is a key pressed in the editor, one after the
// other from a click on read-1's eleventh base, and the sentence that the selection it leaves
// gives.
struct ArrowKeyStep {
    const char* key;
    const char* says;
};

TEST_F(ReadweaverContigArrowKeys, ArrowKeysMoveAndStretchTheSelectedBasesByOneThreeOrNine)
{
    const std::string bases = "ACGTTGCAAGCTTGACCATGGTACCGGATC";
    ASSERT_FALSE(openContigProject("contig-arrow-keys", {{"read-1", bases, 0},
                                                         {"read-2", bases.substr(5, 20), 5},
                                                         {"read-3", bases.substr(3, 24), 3}})
                     .empty());
    std::size_t mark = logMark(log_);
    clickCell(1, 10);
    ASSERT_TRUE(statusSaysAfter(mark, "Fragment base #11 is selected. Base 11 of 30")) << lastStatus();
    screenshot("contig-arrow-keys-1.png");

    const ArrowKeyStep steps[] = {
        // Shift stretches the end by one; with option and control both held by nine.
        {"shift+Right", "2 of 30 fragment bases selected."},
        {"shift+alt+super+Right", "11 of 30 fragment bases selected."},
        // Without Shift the selection closes on the base left of its start, or three left with
        // the option key, or with the control key.
        {"Left", "Fragment base #10 is selected. Base 10 of 30"},
        {"alt+Left", "Fragment base #7 is selected. Base 7 of 30"},
        {"super+Right", "Fragment base #10 is selected. Base 10 of 30"},
        {"alt+super+Right", "Fragment base #19 is selected. Base 19 of 30"},
        // Down takes the same column into read-2, whose first base stands in column 5.
        {"Down", "Fragment base #14 is selected. Base 14 of 20"},
        // Command jumps to the read's last base, then its first.
        {"ctrl+Right", "Fragment base #20 is selected. Base 20 of 20"},
        {"ctrl+Left", "Fragment base #1 is selected. Base 1 of 20"},
        // Up goes back into read-1 at that column; Command-Shift stretches to the contig's ends.
        {"Up", "Fragment base #6 is selected. Base 6 of 30"},
        {"ctrl+shift+Left", "6 of 30 fragment bases selected."},
        {"ctrl+shift+Right", "30 of 30 fragment bases selected."},
        // Left from the contig's first column stays there.
        {"Left", "Fragment base #1 is selected. Base 1 of 30"},
        {"Left", ""},
        {"shift+Right", "2 of 30 fragment bases selected."},
    };
    for (std::size_t at = 0; at < std::size(steps); ++at) {
        const ArrowKeyStep& step = steps[at];
        mark = logMark(log_);
        ASSERT_TRUE(keyAndWait(kEditorTitle, step.key)) << step.key;
        if (*step.says)
            EXPECT_TRUE(statusSaysAfter(mark, step.says)) << "after " << step.key << " (step " << at + 1 << "): " << lastStatus();
        else
            EXPECT_EQ(readFile(log_).find("status says \"", mark), std::string::npos)
                << "the selection moved left of the contig's first column: " << lastStatus();
    }
    screenshot("contig-arrow-keys-2.png");

    // Down takes columns 0..1 into read-2's row, left of its bases (column 5 on): a place in the
    // row that is no base, so the status line is cleared. Right then steps along the row, one
    // column a press, into the read's first base.
    mark = logMark(log_);
    ASSERT_TRUE(keyAndWait(kEditorTitle, "Down"));
    EXPECT_TRUE(statusSaysAfter(mark, "")) << "the line still names a base: " << lastStatus();
    for (int press = 0; press < 4; ++press)
        ASSERT_TRUE(keyAndWait(kEditorTitle, "Right"));
    mark = logMark(log_);
    ASSERT_TRUE(keyAndWait(kEditorTitle, "Right"));
    EXPECT_TRUE(statusSaysAfter(mark, "Fragment base #1 is selected. Base 1 of 20")) << lastStatus();
    screenshot("contig-arrow-keys-3.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The names column: a read's name clicked, then Down moves the row selection, Shift+Down adds
// the next row, Command-up goes to the first row alone and Command-down to the last; Down on the
// last row keeps it; Command-right selects the row's last base.
TEST_F(ReadweaverContigArrowKeys, ArrowKeysMoveTheSelectedNamesAndCommandRightTakesTheLastBase)
{
    const std::string bases = "ACGTTGCAAGCTTGACCATGGTACCGGATC";
    ASSERT_FALSE(openContigProject("contig-arrow-names", {{"read-1", bases, 0},
                                                          {"read-2", bases.substr(5, 20), 5},
                                                          {"read-3", bases.substr(3, 24), 3}})
                     .empty());
    std::size_t mark = logMark(log_);
    clickName(1);
    const auto fragmentOf = [](int length) {
        return "The selected fragment is " + std::to_string(length) + " bases long, with 0 ambiguities, 0 gaps, and 0 edits.";
    };
    ASSERT_TRUE(statusSaysAfter(mark, fragmentOf(30))) << lastStatus();

    const struct {
        const char* key;
        std::string says;
    } steps[] = {
        {"Down", fragmentOf(20)},
        {"shift+Down", "2 fragment names selected."},
        {"ctrl+Up", fragmentOf(30)},
        {"ctrl+Down", fragmentOf(24)},
        {"Down", ""},
        {"ctrl+Right", "Fragment base #24 is selected. Base 24 of 24"},
    };
    for (const auto& step : steps) {
        mark = logMark(log_);
        ASSERT_TRUE(keyAndWait(kEditorTitle, step.key)) << step.key;
        if (!step.says.empty())
            EXPECT_TRUE(statusSaysAfter(mark, step.says)) << "after " << step.key << ": " << lastStatus();
        else
            EXPECT_EQ(readFile(log_).find("status says \"", mark), std::string::npos)
                << "Down on the last row changed the selection: " << lastStatus();
    }
    screenshot("contig-arrow-names-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
