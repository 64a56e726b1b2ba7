// A long assembly keeps the program answering, de novo and to a reference: while the run compares,
// the scripts' questions are answered at once, and Escape, pressed on the progress window as a
// person does, stops the run within a second and leaves the project as it was: no contig, every
// read still an item of its own, no completion dialog.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <random>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

// The road of both runs once their reads are in the project: the idle answer timed, every item
// selected, the Assemble menu's `command` chosen, questions timed while the run compares, Escape
// on the progress window, and nothing of the run left behind.
class AssemblyCancelRoad : public ReadweaverToolProcess {
protected:
    void escapeDuringTheRun(const std::string& command, const std::string& shots, const std::string& fragments)
    {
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
        ASSERT_NO_FATAL_FAILURE(choose("Assemble", command));
        const std::string progress = shownWindowNamed("Assembling", 60s);
        ASSERT_FALSE(progress.empty()) << "the progress window\n" << readFile(log_);
        screenshot(shots + "-1.png");

        // Asked while the run compares, each question is answered at once (the slowest is printed);
        // before, the run kept the main thread and the answers waited for its end (20 s and more).
        // The bounds here leave room for a test machine busy with other roads: the targets a person
        // waits for (a quarter of a second, a stop within a second) are measured on a quiet machine
        // by bench/Assembly/readweaver_road.py --probe and bench/Assembly/menu_passes_road.py.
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
        const auto stopped =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
        std::cout << "Escape to the progress window gone: " << stopped.count() << " ms\n";
        EXPECT_LT(stopped.count(), 5000);
        screenshot(shots + "-2.png");

        EXPECT_EQ(client({"count", "contigs"}), "0");
        EXPECT_EQ(client({"count", "fragments"}), fragments);
        EXPECT_TRUE(shownWindowNamed("Assembly Completed", 2s).empty()) << "a cancelled run has no completion";
    }

    void quitDiscarding()
    {
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }
};

class AssemblyCancel : public AssemblyCancelRoad {};
class ReferenceAssemblyCancel : public AssemblyCancelRoad {};

// Assemble > Automatically on 1,500 unrelated reads and one pair that overlaps too poorly to be
// joined before every other pair is compared.
TEST_F(AssemblyCancel, EscapeOnTheProgressWindowStopsTheRunAndChangesNothing)
{
    std::mt19937 random(7373);
    constexpr int kUnrelated = 1500;
    std::ofstream reads(folder_ / "unrelated.fasta");
    for (int r = 0; r < kUnrelated; ++r)
        reads << ">u" << r << "\n" << RandomBases(random, 600) << "\n";
    // p ends in 300 bases that q starts with, 15 of them changed: about 9965 of 10000, a score that
    // is joined only once every pair of the reads left has been compared.
    const std::string shared = RandomBases(random, 300);
    std::string qStart = shared;
    for (std::size_t at = 10; at < qStart.size(); at += 20)
        qStart[at] = qStart[at] == 'A' ? 'C' : 'A';
    reads << ">p\n" << RandomBases(random, 300) + shared << "\n>q\n" << qStart + RandomBases(random, 300) << "\n";
    reads.close();
    const std::string fragments = std::to_string(kUnrelated + 2);

    ASSERT_NO_FATAL_FAILURE(launchForTools("assembly-cancel"));
    EXPECT_EQ(client({"open", (folder_ / "unrelated.fasta").string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, fragments, 120s), fragments) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(escapeDuringTheRun("Automatically", "assembly-cancel", fragments));
    quitDiscarding();
}

// A read made the reference with Project > Reference Sequence, 3,000 unrelated reads beside it,
// and Assemble > Assemble to Reference, which compares each read with the reference.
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
    ASSERT_NO_FATAL_FAILURE(escapeDuringTheRun("Assemble to Reference", "reference-cancel", fragments));
    EXPECT_EQ(client({"get", "name", "fragment", "reference"}), "reference");
    quitDiscarding();
}

} // namespace
