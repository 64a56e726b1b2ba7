// The Feature Editor's checks of the positions a person types, as a person meets them: a read of
// 60 bases selected in the project window, Project > Edit Features…, New, then Done (Return) after
// each of three edits of the From and To fields. A From of "12a" is refused with its message and
// the editor stays; From 50 and To 20 are stored the other way round with the note of the bases
// allowed, and the editor stays; a To of 99 is stored as the last base with the same note. Done
// then closes the editor, and the read's features (the scripting property) say 20 to 60.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// The Feature Editor's content: the New button, and the From and To fields.
constexpr int kPositionsNewLeft = 47, kPositionsNewTop = 302;
constexpr int kPositionsFromLeft = 300, kPositionsToLeft = 430, kPositionsFieldsTop = 67;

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
    const std::size_t chosen = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Edit Features"));
    const std::string dialog = "Features from \"read-1\"";
    // With the display of features off the program asks first; Show Features switches it on.
    const std::string editorShown = "shown \"" + dialog + "\"";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::string said;
    while ((said = readFile(log_).substr(chosen)).find(editorShown) == std::string::npos && said.find("alert says \"") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited 20 s for the Feature Editor or its question\n" << said;
        std::this_thread::sleep_for(100ms);
    }
    if (said.find(editorShown) == std::string::npos) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
    }
    ASSERT_TRUE(waitForText(log_, editorShown)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndReceived(dialog, kPositionsNewLeft, kPositionsNewTop));

    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsFromLeft, "12a"));
    ASSERT_NO_FATAL_FAILURE(doneRefusedSaying(dialog, "Invalid starting base position: 12a", "feature-editor-positions-1.png"));

    const std::string note = "The feature must lie within the 60 bases of the sequence, from base 1 to base 60";
    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsFromLeft, "50"));
    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsToLeft, "20"));
    ASSERT_NO_FATAL_FAILURE(doneRefusedSaying(dialog, note, "feature-editor-positions-2.png"));
    ASSERT_NO_FATAL_FAILURE(typeIntoPositionField(dialog, kPositionsToLeft, "99"));
    ASSERT_NO_FATAL_FAILURE(doneRefusedSaying(dialog, note, "feature-editor-positions-3.png"));

    ASSERT_TRUE(keyAndWait(dialog, "Return"));
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    const std::string features = client({"get", "pFea", "fragment", "1"});
    EXPECT_NE(features.find("From : 20"), std::string::npos) << features;
    EXPECT_NE(features.find("To : 60"), std::string::npos) << features;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
