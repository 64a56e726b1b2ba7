// Assemble to Reference keeps answering (issue 73): a read made the reference with Project >
// Reference Sequence, 3,000 unrelated reads beside it, everything selected and Assemble >
// Assemble to Reference chosen; while the run compares each read with the reference, the scripts'
// questions are answered at once, and Escape, pressed on the progress window as a person does,
// stops the run within a second and leaves the project as it was: no contig, every read and the
// reference still an item of its own, no completion dialog.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <random>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class ReferenceAssemblyCancel : public ReadweaverToolProcess {};

TEST_F(ReferenceAssemblyCancel, EscapeOnTheProgressWindowStopsTheRunAndChangesNothing)
{
    std::mt19937 random(7375);
    std::ofstream(folder_ / "reference.fasta") << ">reference\n" << RandomBases(random, 100000) << "\n";
    // Long enough that a quiet machine is still comparing when Escape comes after the questions.
    constexpr int kUnrelated = 3000;
    std::ofstream reads(folder_ / "unrelated.fasta");
    for (int r = 0; r < kUnrelated; ++r)
        reads << ">u" << r << "\n" << RandomBases(random, 600) << "\n";
    reads.close();
    const std::string fragments = std::to_string(kUnrelated + 1);

    ASSERT_NO_FATAL_FAILURE(launchForTools("reference-cancel"));
    EXPECT_EQ(client({"open", (folder_ / "reference.fasta").string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1", 60s), "1") << readFile(log_);
    // The one item selected and made the reference; the question that follows is answered OK.
    selectAll();
    const int asked = occurrences(log_, "alert says");
    ASSERT_NO_FATAL_FAILURE(choose("Project", "Reference Sequence"));
    ASSERT_TRUE(waitForMore(log_, "alert says", asked, 20s)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    EXPECT_EQ(client({"open", (folder_ / "unrelated.fasta").string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, fragments, 120s), fragments) << readFile(log_);
    // What a question costs the client alone (starting it, the socket), asked while the program is idle.
    const auto timedQuestion = [&](int question) {
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_EQ(client({"count", "contigs"}), "0") << "question " << question;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    };
    std::chrono::milliseconds idle{0};
    for (int question = 0; question < 5; ++question)
        idle = std::max(idle, timedQuestion(question));
    selectAll();
    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Assemble to Reference"));
    const std::string progress = shownWindowNamed("Assembling", 60s);
    ASSERT_FALSE(progress.empty()) << "the progress window\n" << readFile(log_);
    screenshot("reference-cancel-1.png");

    // The bounds leave room for a test machine busy with other roads; the quarter of a second a
    // person waits for is measured by bench/Assembly/menu_passes_road.py on a quiet machine.
    std::chrono::milliseconds slowest{0};
    for (int question = 0; question < 10; ++question) {
        slowest = std::max(slowest, timedQuestion(question));
        std::this_thread::sleep_for(100ms); // the questions' spacing over the run is the measure
    }
    std::cout << "slowest answer during the run: " << slowest.count() << " ms, idle " << idle.count() << " ms\n";
    EXPECT_LT((slowest - idle).count(), 2000);
    ASSERT_FALSE(windowGone("Assembling")) << "the run ended before it was cancelled; make it longer";

    xdotool({"windowactivate", "--sync", progress});
    const auto pressed = std::chrono::steady_clock::now();
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Assembling")) << readFile(log_);
    const auto stopped = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    std::cout << "Escape to the progress window gone: " << stopped.count() << " ms\n";
    EXPECT_LT(stopped.count(), 5000);
    screenshot("reference-cancel-2.png");

    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(client({"count", "fragments"}), fragments);
    EXPECT_EQ(client({"get", "name", "fragment", "reference"}), "reference");
    EXPECT_TRUE(shownWindowNamed("Assembly Completed", 2s).empty()) << "a cancelled run has no completion";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
