// Batch revert of trimmed ends as a person reaches it: a real ABI trace opened into a new project,
// Assemble > Trim Ends Now cuts its ends, and Assemble > Batch Revert Trim Ends… brings back as
// many bases at each end as the dialog says. A 5' amount typed and then Restore Defaults (the
// button at the left of the dialog's button strip) gives back the default ten at each end; Revert
// (Return) runs it. Before, no menu item reached the command.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class BatchRevert : public ReadweaverTrimmedTraceRoad {};

TEST_F(BatchRevert, TheDialogsRestoredDefaultsBringBackTenBasesAtEachEnd)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(launchForTools("batch-revert"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const auto [whole, kept] = trimTheRead("Untitled Project");
    ASSERT_GT(whole.size(), 300u);
    // The trim keeps one stretch of the read, with room for ten more bases at either end.
    const std::size_t from = whole.find(kept);
    ASSERT_NE(kept, whole) << readFile(log_);
    ASSERT_NE(from, std::string::npos) << kept;
    ASSERT_GE(from, 10u) << "too little cut at the 5' end for this case";
    ASSERT_GE(whole.size() - from - kept.size(), 10u) << "too little cut at the 3' end for this case";

    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Batch Revert Trim Ends\xE2\x80\xA6"));
    const std::string title = "Batch Revert Trim Ends Criteria";
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(title), title));
    // Another 5' amount in the first field, then Restore Defaults in the strip at (10, 90). The
    // dialog runs a loop of its own, where the program does not sleep: each input once it has
    // said it got the one before (they queue in their order).
    ASSERT_TRUE(clickAndReceived(title, 280, 20));
    ASSERT_TRUE(keyReceived(log_, title, "ctrl+a"));
    ASSERT_TRUE(typeAndReceived(title, "30"));
    screenshot("batch-revert-1.png");
    ASSERT_TRUE(clickAndReceived(title, 10 + 60, 90 + 10));
    screenshot("batch-revert-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(title)) << readFile(log_);

    const std::string reverted = whole.substr(from - 10, kept.size() + 20);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, reverted), reverted) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
