// The find dialog over a contig editor as a person uses it: Ctrl+F in the editor, a name typed,
// Find (from the first row) or Find Next (Return, from the row after the selected one) clicked. A
// name equal to the typed text wins over one equal but for case, and that over one that only
// begins with it; the search does not wrap round, and says that nothing more was found. Which row was
// selected is read from the status line's sentence (the length of the selected read).
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigFindByName : public ReadweaverContigClickRoad {
protected:
    // The dialog's Find button's middle; Find Next is its default button.
    static constexpr int kFindButtonH = 255, kFindButtonV = 90;

    static std::string fragmentOf(int length)
    {
        return "The selected fragment is " + std::to_string(length) + " bases long, with 0 ambiguities, 0 gaps, and 0 edits.";
    }
    // The name field's text replaced with `name`, as a person types over it.
    void typeName(const std::string& name)
    {
        ASSERT_TRUE(activate(windowNamed("Find"), "Find"));
        ASSERT_TRUE(keyAndWait("Find", "ctrl+a"));
        ASSERT_TRUE(typeAndWait("Find", name));
    }
};

struct ContigFindStep {
    const char* typed;     // typed over the name field first, when not empty
    bool findNext;         // Return (Find Next) rather than a click on Find
    int selectedLength;    // the length of the read selected, 0 when nothing is found
};

TEST_F(ReadweaverContigFindByName, ExactNamesWinAndTheSearchDoesNotWrap)
{
    const std::string bases = "ACGTTGCAAGCTTGACCATGGTACCGGATC";
    const std::string editor = openContigProject("contig-find-name", {{"ABC", bases, 0},
                                                                     {"abc1", bases.substr(5, 20), 5},
                                                                     {"abc", bases.substr(3, 24), 3}});
    ASSERT_FALSE(editor.empty());
    ASSERT_TRUE(activate(editor, kEditorTitle));
    xdotool({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(waitForText(log_, "shown \"Find\"")) << readFile(log_);

    const ContigFindStep steps[] = {
        {"abc", false, 24},  // Find: "abc" itself, the third row, before ABC and abc1
        {"", true, 0},       // Find Next after the last row: nothing, no wrap to the first
        {"ab", false, 30},   // Find: the first name beginning with "ab" in any case, ABC
        {"", true, 20},      // Find Next: the next such name, abc1
    };
    for (const ContigFindStep& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + (step.findNext ? " Find Next" : " Find"));
        if (*step.typed) {
            ASSERT_NO_FATAL_FAILURE(typeName(step.typed));
        }
        ASSERT_TRUE(activate(windowNamed("Find"), "Find"));
        const std::size_t mark = logMark(log_);
        // Nothing after a selected row is told apart from nothing at all.
        const char* const nothingMore = "Nothing more was found after the selection.";
        const int alerts = alertsSaying(log_, nothingMore);
        if (step.findNext)
            xdotool({"key", "Return"});
        else
            clickAt("Find", kFindButtonH, kFindButtonV);
        if (step.selectedLength == 0) {
            ASSERT_TRUE(waitForAlert(log_, alerts, nothingMore)) << readFile(log_);
            screenshot("contig-find-name-1.png");
            ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        } else {
            EXPECT_TRUE(statusSaysAfter(mark, fragmentOf(step.selectedLength))) << lastStatus();
        }
    }
    screenshot("contig-find-name-2.png");
    ASSERT_TRUE(activate(windowNamed("Find"), "Find"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
