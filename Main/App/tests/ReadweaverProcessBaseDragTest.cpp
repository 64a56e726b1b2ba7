// A base slid along its read with the option key, as a person does it: Alt held over a base of the
// contig editor's fragment rows, the mouse pressed there and let go two columns earlier, under the
// suite's openbox (which leaves Alt-drags to the program; openbox's own configuration takes them
// to move the window). The read's bases are read back over the scripting socket; Ctrl+Z puts the
// base back, and again moves it once more. Slid back where it began, the base leaves nothing to
// undo. A base of the reference sequence slid so asks first: declined, it goes back; agreed, it
// moves.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverBaseDrag : public ReadweaverContigRoad {
protected:
    std::string readBases(int fragment)
    {
        std::string bases = client({"get", "bases", "fragment", std::to_string(fragment), "of", "contig", "1"});
        std::transform(bases.begin(), bases.end(), bases.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        return bases;
    }
    std::string readBasesEventually(int fragment, const std::string& expected)
    {
        std::string bases;
        for (int tries = 0; tries < 50; ++tries) {
            bases = readBases(fragment);
            if (bases == expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the look period of this five-second wait
        }
        return bases;
    }
};

TEST_F(ReadweaverBaseDrag, AnAltDragSlidesABasePastTheGapsOfItsReadAndUndoTakesItBack)
{
    // Read 2 from column 7: TTT, two gaps (':'), then G at column 12.
    // Read 1 is the contig's reference sequence.
    const std::string editor = openContigProject("base-drag", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTT::GACCAGG", 7}}, 1);
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    const std::string before = "TTT::GACCAGG", after = "TTTG::ACCAGG";
    ASSERT_EQ(readBasesEventually(2, before), before) << readFile(log_);
    const std::array<int, 4> placeBefore = editorContent();
    screenshot("base-drag-1.png");

    dragInRowWith("alt", 2, 12, 10);
    EXPECT_EQ(readBasesEventually(2, after), after) << readFile(log_);
    EXPECT_EQ(client({"get", "length", "contig", "1"}), "19") << "the read keeps its length";
    screenshot("base-drag-2.png");
    const std::array<int, 4> placeAfter = editorContent();
    EXPECT_EQ(placeAfter[0], placeBefore[0]) << "the window manager did not take the drag to move the window";
    EXPECT_EQ(placeAfter[1], placeBefore[1]);

    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(readBasesEventually(2, before), before) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(readBasesEventually(2, after), after) << readFile(log_);

    // The G, still selected, slid on from column 10 back to column 12 where the first drag took
    // it from: the move is over and gone, so Ctrl+Z has nothing to take back.
    dragInRowWith("alt", 2, 10, 12, kCellWidth);
    EXPECT_EQ(readBasesEventually(2, before), before) << readFile(log_);
    ASSERT_TRUE(keyAndWait(kEditorTitle, "ctrl+z"));
    EXPECT_EQ(readBases(2), before) << "a drag that ended where it began was left to undo";

    // The reference's A at column 4 slid to column 2: the program asks whether to move bases that
    // number the contig. Escape puts the A back; the same drag agreed to with Return moves it.
    const char* const question = "Move these bases of the reference sequence?";
    const std::string reference = "ACGTACGTTTGACCA", moved = "ACAGTCGTTTGACCA";
    for (const char* answer : {"Escape", "Return"}) {
        const int asked = alertsSaying(log_, question);
        dragInRowWith("alt", 1, 4, 2, kCellWidth);
        ASSERT_TRUE(waitForAlert(log_, asked, question)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWith(answer));
        const std::string expected = answer[0] == 'E' ? reference : moved;
        EXPECT_EQ(readBasesEventually(1, expected), expected) << "answered with " << answer << "\n" << readFile(log_);
    }
    screenshot("base-drag-3.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", std::chrono::seconds(60)), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
