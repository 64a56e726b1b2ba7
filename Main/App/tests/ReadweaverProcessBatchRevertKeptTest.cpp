// The batch revert's criteria belong to the project: chosen in the dialog (25 bases at the 5'
// end, the 3' end off), they are saved with the project and, after a restart, the dialog opened
// on the reopened project starts from them, so Revert at once brings back the same bases.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class BatchRevertKept : public ReadweaverTrimmedTraceRoad {
protected:
    // Assemble > Batch Revert Trim Ends… over the window titled `title`; the dialog is shown.
    void openTheDialog(const std::string& title)
    {
        const int shown = occurrences(log_, "shown \"" + kBatchRevertTitle + "\"");
        ASSERT_TRUE(chooseNamedInWindow(title, "Assemble", "Batch Revert Trim Ends\xE2\x80\xA6")) << readFile(log_);
        ASSERT_TRUE(waitForMore(log_, "shown \"" + kBatchRevertTitle + "\"", shown)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(kBatchRevertTitle), kBatchRevertTitle));
    }
    const std::string kBatchRevertTitle = "Batch Revert Trim Ends Criteria";
};

TEST_F(BatchRevertKept, TheCriteriaAreSavedWithTheProjectAndOfferedAfterARestart)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(launchForTools("batch-revert-kept"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const auto [whole, kept] = trimTheRead("Untitled Project");
    const std::size_t from = whole.find(kept);
    ASSERT_NE(kept, whole) << readFile(log_);
    ASSERT_NE(from, std::string::npos) << kept;
    ASSERT_GE(from, 25u) << "too little cut at the 5' end for this case";

    // 25 in the 5' field, the 3' box cleared, then Revert (Return).
    ASSERT_NO_FATAL_FAILURE(openTheDialog("Untitled Project"));
    // The dialog runs a loop of its own, where the program does not sleep: each input once it has
    // said it got the one before (they queue in their order).
    ASSERT_TRUE(clickAndReceived(kBatchRevertTitle, 280, 20));
    ASSERT_TRUE(keyReceived(log_, kBatchRevertTitle, "ctrl+a"));
    ASSERT_TRUE(typeAndReceived(kBatchRevertTitle, "25"));
    ASSERT_TRUE(clickAndReceived(kBatchRevertTitle, 20, 50));
    screenshot("batch-revert-kept-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kBatchRevertTitle)) << readFile(log_);
    const std::string reverted = whole.substr(from - 25, kept.size() + 25);
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, reverted), reverted) << readFile(log_);

    const fs::path saved = folder_ / "kept.rwp";
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "save", saved));
    // Saved, the window takes the file's name.
    ASSERT_TRUE(waitForText(log_, "bar \"kept.rwp\"")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();

    fs::rename(log_, folder_ / "first.log");
    launchOn(saved, log_, {"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("batch-revert-kept-reopened").string()});
    ASSERT_TRUE(waitForText(log_, "shown \"kept.rwp\"")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, reverted), reverted) << readFile(log_);
    const auto [before, trimmedAgain] = trimTheRead("kept.rwp");
    ASSERT_EQ(trimmedAgain, kept) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openTheDialog("kept.rwp"));
    screenshot("batch-revert-kept-reopened-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kBatchRevertTitle)) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, reverted), reverted) << "the criteria chosen before the restart\n"
                                                                               << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
