// A feature changed in the Feature Editor while the contig editor shows other bases: the editor's
// rows follow it, judged by the X server's pixels. The long read lies in the first row; the short
// reads under it end after 40 bases, so at the feature's columns only the long read has letters.
#include "Main/App/tests/ReadweaverContigRowsInk.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The Feature Editor's content: the New button and the To and From fields.
constexpr int kNewLeft = 47, kNewTop = 302, kFromLeft = 300, kToLeft = 430, kFieldsTop = 67;
constexpr int kShortReads = 29, kLongReadLength = 600;

class ReadweaverContigFeatureChange : public WithRowsInk<ReadweaverContigClickRoad> {
protected:
    // The long read first, then the short ones, saved and opened in the editor.
    std::string openLongAndShortReads(const std::string& shots)
    {
        std::vector<PlacedRead> reads;
        std::string longRead;
        for (int k = 0; k < kLongReadLength; ++k)
            longRead += "ACGT"[(k * 7 + k / 3) % 4];
        reads.push_back({"long-read", longRead, 0});
        for (int k = 0; k < kShortReads; ++k)
            reads.push_back({"short-" + std::to_string(k + 1), longRead.substr(0, 40), 0});
        return openContigProject(shots, reads);
    }
    // A field of the Feature Editor emptied and typed into, key by key. The editor runs a loop
    // of its own, where the program does not sleep: the keys go once the editor has said it got
    // the click, and the next input once it has said it got every key (they queue in order).
    void typeIntoField(const std::string& dialog, int left, const std::string& text)
    {
        ASSERT_TRUE(clickAndReceived(dialog, left, kFieldsTop));
        const std::size_t typed = logMark(log_);
        xdotool({"key", "End"});
        for (int k = 0; k < 6; ++k)
            xdotool({"key", "BackSpace"});
        xdotool({"type", "--delay", "120", text});
        ASSERT_TRUE(programGotInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 1 + 6 + int(text.size())));
    }
};

// The long read's bases 3 to 7 selected with a click and a Shift-click, the rows wheeled down
// until it is out of sight, Project > Edit Features…: New makes a feature on the selected bases,
// whose row comes back into sight; a second New starts on the same bases (the editor's selection
// follows the feature shown), and its bases typed as 501 to 510 bring those columns to the left of
// the rows. After Done the first row holds the long read's letters, the rows under it are empty
// there, and the read's features say 3 to 7 and 501 to 510.
TEST_F(ReadweaverContigFeatureChange, TheRowsFollowAFeatureChangedInTheFeatureEditor)
{
    ASSERT_FALSE(openLongAndShortReads("contig-feature-change").empty());
    clickCell(1, 2);
    clickCell(1, 6, true);
    ASSERT_NO_FATAL_FAILURE(wheelRowsDown());
    rootShot("contig-feature-change-1");
    ASSERT_GT(rowInk(1, 0, 40), 0) << "a short read's letters in the first row shown";

    const std::size_t chosen = logMark(log_);
    ASSERT_TRUE(chooseNamedInWindow(kEditorTitle, "Project", "Edit Features\u2026")) << readFile(log_);
    const std::string dialog = "Features from \"long-read\"";
    // With the display of features off the program asks first; Show Features switches it on.
    ASSERT_NO_FATAL_FAILURE(featureEditorAfterChoice(chosen, dialog));
    ASSERT_TRUE(clickAndReceived(dialog, kNewLeft, kNewTop));
    rootShot("contig-feature-change-new");
    ASSERT_TRUE(clickAndReceived(dialog, kNewLeft, kNewTop));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(dialog, kToLeft, "510"));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(dialog, kFromLeft, "501"));
    rootShot("contig-feature-change-2");
    // Done, once the program has closed the editor and drawn the rows where the feature took them
    // (it sleeps only after the editor's own loop): the rows are judged only after that.
    ASSERT_TRUE(keyAndWait(dialog, "Return"));
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kEditorTitle), kEditorTitle));
    rootShot("contig-feature-change-3");

    EXPECT_GT(rowInk(1, 0, 40), 40 * 10) << "the long read's row is not the first shown";
    EXPECT_EQ(rowInk(2, 0, 40), 0) << "a short read's letters at the feature's columns: the rows did not follow the feature";
    EXPECT_EQ(rowInk(3, 0, 40), 0);
    const std::string features = client({"get", "pFea", "fragment", "1", "of", "contig", "1"});
    EXPECT_NE(features.find("From : 3\tTo : 7\t"), std::string::npos) << "New did not start on the selected bases\n" << features;
    EXPECT_NE(features.find("From : 501\tTo : 510\t"), std::string::npos) << features;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
