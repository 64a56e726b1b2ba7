// The contig editor's side questions as a person meets them: Tab (gaps) and Backspace (deletion)
// on a base near a read's start ask which bases should move. Each answer is chosen with a click
// or Return and read back over the socket: the earlier bases moving left (the gap opens behind
// the base), the later bases moving right (in front of it), Cancel (no change); Tab in the read's
// right half asks nothing; the question's "Ask every time" box cleared stops it for the run.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverContigSideQuestions : public ReadweaverContigClickRoad {
protected:
    // The questions' items (3800 and 3802 alike): button 1 keeps the usual way, 2 cancels, 3 (the
    // default) moves the earlier bases, 4 the "Ask every time" box.
    static constexpr int kUsualH = 345, kCancelH = 200, kButtonsV = 140, kAskBoxH = 30, kAskBoxV = 109;
    static constexpr const char* kGapQuestion = "Insert Gaps";
    static constexpr const char* kDeleteQuestion = "Delete Bases";

    std::string readBases() { return client({"get", "bases", "fragment", "1", "of", "contig", "1"}); }
    // The first read's bases once they have come to `length` letters (gaps included).
    std::string readBasesOfLength(std::size_t length)
    {
        std::string bases = readBases();
        for (int wait = 0; wait < 50 && bases.size() != length; ++wait) {
            std::this_thread::sleep_for(100ms); // the socket's polling period
            bases = readBases();
        }
        return bases;
    }
    // A key on a clicked base that brings the question titled `question`; its X window.
    std::string keyAsks(int column, const std::string& key, const std::string& question)
    {
        EXPECT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
        clickCell(1, column);
        const int before = occurrences(log_, "shown \"" + question + "\"");
        xdotool({"key", "--clearmodifiers", key});
        if (!waitForMore(log_, "shown \"" + question + "\"", before)) {
            ADD_FAILURE() << key << " on column " << column << " asked nothing\n" << readFile(log_);
            return {};
        }
        const std::string window = shownWindowNamed(question);
        return activate(window, question) ? window : std::string();
    }
    void undo()
    {
        ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
        ASSERT_TRUE(keyAndWait(kEditorTitle, "ctrl+z"));
    }
};

TEST_F(ReadweaverContigSideQuestions, EachAnswerMovesItsBasesCancelNoneAndTheBoxEndsTheQuestion)
{
    const std::string bases = "ACGTACGTTTGACCAGGTAC";
    ASSERT_FALSE(openContigProject("side-questions", {{"read-1", bases, 0}, {"read-2", bases, 0}}).empty());
    const auto isGap = [](char letter) { return std::string("ACGT").find(letter) == std::string::npos; };

    // Tab on the third base, the default (Return): the earlier bases move left, the gap opens
    // behind the base.
    ASSERT_FALSE(keyAsks(2, "Tab", kGapQuestion).empty());
    screenshot("side-questions-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kGapQuestion)) << readFile(log_);
    std::string now = readBasesOfLength(21);
    ASSERT_EQ(now.size(), 21u) << now;
    EXPECT_EQ(now.substr(0, 3), "ACG");
    EXPECT_TRUE(isGap(now[3])) << "the gap is not behind the base: " << now;
    ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_EQ(readBasesOfLength(20), bases);

    // The usual way, clicked: the base and the later ones move right, the gap in front.
    ASSERT_FALSE(keyAsks(2, "Tab", kGapQuestion).empty());
    ASSERT_TRUE(clickAndWait(kGapQuestion, kUsualH, kButtonsV)) << readFile(log_);
    ASSERT_TRUE(windowGone(kGapQuestion)) << readFile(log_);
    now = readBasesOfLength(21);
    ASSERT_EQ(now.size(), 21u) << now;
    EXPECT_TRUE(isGap(now[2])) << "the gap is not in front of the base: " << now;
    EXPECT_EQ(now.substr(3), bases.substr(2));
    ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_EQ(readBasesOfLength(20), bases);

    // Cancel changes nothing.
    ASSERT_FALSE(keyAsks(2, "Tab", kGapQuestion).empty());
    ASSERT_TRUE(clickAndWait(kGapQuestion, kCancelH, kButtonsV)) << readFile(log_);
    ASSERT_TRUE(windowGone(kGapQuestion)) << readFile(log_);
    EXPECT_EQ(readBases(), bases) << "Cancel changed the read";

    // Tab in the read's right half asks nothing: the gap goes in front of the base.
    ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
    clickCell(1, 15);
    const int asked = occurrences(log_, std::string("shown \"") + kGapQuestion + "\"");
    ASSERT_TRUE(keyAndWait(kEditorTitle, "Tab"));
    now = readBasesOfLength(21);
    EXPECT_EQ(occurrences(log_, std::string("shown \"") + kGapQuestion + "\""), asked) << "Tab in the right half asked";
    ASSERT_EQ(now.size(), 21u) << now;
    EXPECT_TRUE(isGap(now[15])) << now;
    ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_EQ(readBasesOfLength(20), bases);

    // Backspace on the third base: the deletion's question; "Ask every time" cleared, then the
    // default: the earlier bases move right to close the hole.
    ASSERT_FALSE(keyAsks(2, "BackSpace", kDeleteQuestion).empty());
    ASSERT_TRUE(clickAndWait(kDeleteQuestion, kAskBoxH, kAskBoxV)) << readFile(log_);
    screenshot("side-questions-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kDeleteQuestion)) << readFile(log_);
    EXPECT_EQ(readBasesOfLength(19), "AC" + bases.substr(3));
    // The box stays cleared for the run: the second base goes without a question.
    ASSERT_TRUE(activate(windowNamed(kEditorTitle), kEditorTitle));
    clickCell(1, 2);
    const int deletions = occurrences(log_, std::string("shown \"") + kDeleteQuestion + "\"");
    ASSERT_TRUE(keyAndWait(kEditorTitle, "BackSpace"));
    EXPECT_EQ(readBasesOfLength(18), "A" + bases.substr(3));
    EXPECT_EQ(occurrences(log_, std::string("shown \"") + kDeleteQuestion + "\""), deletions) << "the cleared box still asks";
    screenshot("side-questions-3.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
