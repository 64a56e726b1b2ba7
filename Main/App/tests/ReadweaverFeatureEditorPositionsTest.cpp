// The Feature Editor's checks of the positions a person types, as a person meets them: a read of
// 60 bases selected in the project window, Project > Edit Features…, New, then Done (Return) after
// each of three edits of the From and To fields. A From of "12a" is refused with its message and
// the editor stays; From 50 and To 20 are stored the other way round with the note of the bases
// allowed, and the editor stays; a To of 99 is stored as the last base with the same note. Done
// then closes the editor, and the read's features (the scripting property) say 20 to 60.
// The rest of the editor as a person meets it: another key chosen from the Key pop-up renames the
// feature after that key; colour, underline and markings chosen from the Style pop-up, whose marks
// show the feature's style when it opens again (the marking chosen twice is cleared); the strand
// and Shown boxes clicked; New makes a second feature and Delete takes it away again, the first
// one selected once more with its boxes as they were left.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// The Feature Editor's content: the New button, and the From and To fields.
constexpr int kPositionsNewLeft = 47, kPositionsNewTop = 302;
constexpr int kPositionsFromLeft = 300, kPositionsToLeft = 430, kPositionsFieldsTop = 67;
// The Delete button, the Key and Style pop-ups, and the boxes of the strand and of Shown (their
// squares at the left of the items).
constexpr int kEditorDeleteLeft = 132;
constexpr int kKeyPopUpTop = 98, kStylePopUpTop = 130, kPopUpsLeft = 344;
constexpr int kBoxesLeft = 246, kStrandBoxTop = 198, kShownBoxTop = 220;

class ReadweaverFeatureEditorPositions : public ReadweaverToolProcess {
protected:
    // A field of the Feature Editor emptied and typed into, key by key, once the editor has said
    // it got the click; the next input goes once it has said it got every key.
    void typeIntoPositionField(const std::string& dialog, int left, const std::string& text)
    {
        ASSERT_TRUE(clickAndReceived(dialog, left, kPositionsFieldsTop));
        const std::size_t typed = logMark(log_);
        xdotool({"key", "End"});
        for (int k = 0; k < 6; ++k)
            xdotool({"key", "BackSpace"});
        xdotool({"type", "--delay", "120", text});
        ASSERT_TRUE(programGotInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 1 + 6 + int(text.size())));
    }
    // A pop-up of the editor clicked open, walked down with the arrow key to the item `item`
    // (the Key pop-up indents its keys by their level, with no-break spaces the walk passes over)
    // and chosen with Return; the marks the pop-up showed as it opened ("menu \"Style\" checks
    // Red" lines), each followed by ";".
    std::string chooseInPopUp(const std::string& dialog, int top, const std::string& menu, const std::string& item)
    {
        // The pop-up takes the button's release itself: the menu saying it is open is the sign.
        const std::size_t popped = logMark(log_);
        clickAt(dialog, kPopUpsLeft, top);
        EXPECT_TRUE(popUpOpenAfter(log_, popped)) << "the pop-up did not open\n" << readFile(log_).substr(popped);
        const std::string at = "menu \"" + menu + "\" at ";
        std::string reached, first;
        for (int press = 0; press < 80; ++press) {
            const int before = occurrences(log_, at);
            xdotool({"key", "Down"});
            if (!ProcessDriver::waitForMore(log_, at, before, 5s))
                break;
            const std::string text = readFile(log_);
            const std::size_t start = text.rfind(at) + at.size();
            reached = text.substr(start, text.find('\n', start) - start);
            std::string shown = reached;
            while (shown.rfind("\xc2\xa0", 0) == 0)
                shown.erase(0, 2);
            if (shown == item || reached == first)
                break;
            if (first.empty())
                first = reached;
        }
        const int chosen = occurrences(log_, "menu \"" + menu + "\" chose " + reached);
        xdotool({"key", "Return"});
        EXPECT_TRUE(ProcessDriver::waitForMore(log_, "menu \"" + menu + "\" chose " + reached, chosen, 20s)) << readFile(log_).substr(popped);
        EXPECT_NE(reached.find(item), std::string::npos) << "no item " << item << " in the pop-up\n" << readFile(log_).substr(popped);
        std::string marks;
        std::istringstream lines(readFile(log_).substr(popped));
        for (std::string line; std::getline(lines, line);)
            if (line.find("menu \"" + menu + "\" checks ") != std::string::npos)
                marks += line.substr(line.find(" checks ") + 8) + ";";
        return marks;
    }
    // The dark pixels of a box of the editor (its mark drawn or not), once the count has held.
    int boxInk(const std::string& dialog, int top)
    {
        const auto [x, y] = contentPoint(log_, dialog, kBoxesLeft, top);
        return settledMeasure([x = x, y = y] {
            ScreenPixels::XScreen screen;
            int dark = 0;
            for (unsigned long pixel : screen.pixels({x - 4, y - 4, 9, 9}))
                dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 110 ? 1 : 0;
            return dark;
        });
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
    // Done (Return) refused with an alert holding `words`: the alert answered, the editor still
    // on the screen.
    void doneRefusedSaying(const std::string& dialog, const std::string& words, const std::string& shot)
    {
        const int before = alertsSaying(log_, words);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForAlert(log_, before, words, 20s)) << readFile(log_);
        screenshot(shot);
        ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
        ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog)) << "the editor closed after a refused Done\n" << readFile(log_);
    }
};

TEST_F(ReadweaverFeatureEditorPositions, DoneRefusesABadTextAndCorrectsSwappedAndTooLongRanges)
{
    std::string bases;
    for (int k = 0; k < 60; ++k)
        bases += "ACGTTGCA"[k % 8];
    const fs::path reads = folder_ / "reads.fasta";
    std::ofstream(reads) << ">read-1 a read\n" << bases << "\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools("feature-editor-positions"));
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, bases), bases) << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 1);
    const std::string dialog = "Features from \"read-1\"";
    ASSERT_NO_FATAL_FAILURE(openFeatureEditor("Untitled Project", dialog));
    ASSERT_TRUE(clickAndReceived(dialog, kPositionsNewLeft, kPositionsNewTop));

    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsFromLeft, "12a"));
    ASSERT_NO_FATAL_FAILURE(doneRefusedSaying(dialog, "Invalid starting base position: 12a", "feature-editor-positions-1.png"));

    const std::string note = "The feature must lie within the 60 bases of the sequence, from base 1 to base 60";
    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsFromLeft, "50"));
    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsToLeft, "20"));
    ASSERT_NO_FATAL_FAILURE(doneRefusedSaying(dialog, note, "feature-editor-positions-2.png"));
    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsToLeft, "99"));
    ASSERT_NO_FATAL_FAILURE(doneRefusedSaying(dialog, note, "feature-editor-positions-3.png"));

    // The feature carries its key's name; another key renames it after that key and gives it
    // that key's style.
    chooseInPopUp(dialog, kKeyPopUpTop, "", "gene");
    // Red, underlined and marked as the complement; the Style pop-up then marks all three, and
    // the complement chosen again is no marking; a protein translation instead.
    chooseInPopUp(dialog, kStylePopUpTop, "Style", "Red");
    chooseInPopUp(dialog, kStylePopUpTop, "Style", "Underline");
    chooseInPopUp(dialog, kStylePopUpTop, "Style", "Complement");
    const std::string marked = chooseInPopUp(dialog, kStylePopUpTop, "Style", "Complement");
    EXPECT_NE(marked.find("Red;"), std::string::npos) << marked;
    EXPECT_NE(marked.find("Underline;"), std::string::npos) << marked;
    EXPECT_NE(marked.find("Complement;"), std::string::npos) << marked;
    EXPECT_EQ(marked.find("Black;"), std::string::npos) << marked;
    const std::string cleared = chooseInPopUp(dialog, kStylePopUpTop, "Style", "Protein Translation");
    EXPECT_NE(cleared.find("No Marking;"), std::string::npos) << "the complement chosen twice stayed: " << cleared;
    EXPECT_EQ(cleared.find("Complement;"), std::string::npos) << cleared;

    // The strand's box and Shown's box clicked: their marks change.
    const int strandBefore = boxInk(dialog, kStrandBoxTop), shownBefore = boxInk(dialog, kShownBoxTop);
    ASSERT_TRUE(clickAndReceived(dialog, kBoxesLeft, kStrandBoxTop));
    ASSERT_TRUE(clickAndReceived(dialog, kBoxesLeft, kShownBoxTop));
    const int strandAfter = boxInk(dialog, kStrandBoxTop), shownAfter = boxInk(dialog, kShownBoxTop);
    EXPECT_NE(strandAfter, strandBefore) << "the strand's box did not change";
    EXPECT_NE(shownAfter, shownBefore) << "Shown's box did not change";
    rootShot("feature-editor-positions-4");

    // New: a second feature, selected; Delete takes it, and the first is selected again, its
    // boxes showing what was set on it.
    ASSERT_TRUE(clickAndReceived(dialog, kPositionsNewLeft, kPositionsNewTop));
    rootShot("feature-editor-positions-5");
    ASSERT_TRUE(clickAndReceived(dialog, kEditorDeleteLeft, kPositionsNewTop));
    EXPECT_EQ(boxInk(dialog, kStrandBoxTop), strandAfter) << "Delete left another feature selected";
    EXPECT_EQ(boxInk(dialog, kShownBoxTop), shownAfter);
    rootShot("feature-editor-positions-6");

    ASSERT_TRUE(keyAndWait(dialog, "Return"));
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    const std::string features = client({"get", "pFea", "fragment", "1"});
    EXPECT_NE(features.find("From : 20"), std::string::npos) << features;
    EXPECT_NE(features.find("To : 60"), std::string::npos) << features;
    EXPECT_EQ(countOf(features, "Name : "), 1u) << "Delete left the second feature\n" << features;
    EXPECT_NE(features.find("Name : gene"), std::string::npos) << features;
    EXPECT_NE(features.find("Color : Red"), std::string::npos) << features;
    EXPECT_NE(features.find("Style : underline, protein translation"), std::string::npos) << features;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
