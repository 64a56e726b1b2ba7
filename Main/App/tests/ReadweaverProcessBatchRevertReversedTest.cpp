// Batch revert on a fragment turned round: a real ABI trace opened into a new project, Assemble >
// Trim Ends Now cuts its ends, Project > Reverse Complement turns it round, and Assemble > Batch
// Revert Trim Ends… with 25 bases at the 5' end and 10 at the 3' end brings the read's 5' bases
// back at the end the window shows last and its 3' bases at the end it shows first. Different
// amounts at the two ends, so that bases brought back at the wrong end show.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

// The read's calls hold ambiguity codes (K, Y near its 5' end), so every IUPAC letter is turned.
std::string turnedRound(std::string bases)
{
    static const std::string from = "ACGTRYKMSWBDHVN-";
    static const std::string to = "TGCAYRMKSWVHDBN-";
    std::reverse(bases.begin(), bases.end());
    for (char& c : bases)
        if (const auto at = from.find(c); at != std::string::npos)
            c = to[at];
    return bases;
}

class BatchRevertReversed : public ReadweaverTrimmedTraceRoad {
protected:
    const std::string kBatchRevertTitle = "Batch Revert Trim Ends Criteria";

    // One of the dialog's two amount fields (5' at y 20, 3' at y 50) given a new number.
    // The dialog runs a loop of its own, where the program does not sleep: each input once it has
    // said it got the one before (they queue in their order).
    void typeAmount(int y, const std::string& amount)
    {
        ASSERT_TRUE(clickAndReceived(kBatchRevertTitle, 280, y));
        ASSERT_TRUE(keyReceived(log_, kBatchRevertTitle, "ctrl+a"));
        ASSERT_TRUE(typeAndReceived(kBatchRevertTitle, amount));
    }
};

TEST_F(BatchRevertReversed, TheReadsFivePrimeBasesComeBackAtTheEndShownLast)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(launchForTools("batch-revert-reversed"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const auto [whole, kept] = trimTheRead("Untitled Project");
    const std::size_t from = whole.find(kept);
    ASSERT_NE(kept, whole) << readFile(log_);
    ASSERT_NE(from, std::string::npos) << kept;
    ASSERT_GE(from, 25u) << "too little cut at the 5' end for this case";
    ASSERT_GE(whole.size() - from - kept.size(), 10u) << "too little cut at the 3' end for this case";

    // The trimmed fragment is still selected; turned round, it shows its kept bases complemented.
    const std::string turned = turnedRound(kept);
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Project", "Reverse Complement")) << readFile(log_);
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, turned), turned) << readFile(log_);

    const int shown = occurrences(log_, "shown \"" + kBatchRevertTitle + "\"");
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Assemble", "Batch Revert Trim Ends\xE2\x80\xA6")) << readFile(log_);
    ASSERT_TRUE(waitForMore(log_, "shown \"" + kBatchRevertTitle + "\"", shown)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(kBatchRevertTitle), kBatchRevertTitle));
    ASSERT_NO_FATAL_FAILURE(typeAmount(20, "25"));
    ASSERT_NO_FATAL_FAILURE(typeAmount(50, "10"));
    screenshot("batch-revert-reversed-1.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGone(kBatchRevertTitle)) << readFile(log_);

    const std::string reverted = turnedRound(whole.substr(from - 25, kept.size() + 35));
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, reverted), reverted)
        << "the read's 5' end shown last, its 3' end first\n"
        << readFile(log_);
    screenshot("batch-revert-reversed-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
