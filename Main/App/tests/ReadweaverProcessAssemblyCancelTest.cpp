// A long assembly keeps the program answering, de novo and to a reference: while the run compares,
// the scripts' questions are answered at once, and Escape, pressed on the progress window as a
// person does, stops the run within a second and leaves the project as it was: no contig, every
// read still an item of its own, no completion dialog. A script's assemble is answered when the
// run has ended, however long past the client's wait that is.
//
// How long a run lasts depends on the build and the machine: a case whose run ended before its
// Escape came starts again on more reads, until the run outlasts the case's questions.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

// The road of both runs once their reads are in the project: the idle answer timed, every item
// selected, the Assemble menu's `command` chosen, questions timed while the run compares, Escape
// on the progress window, and nothing of the run left behind.
class AssemblyCancelRoad : public ReadweaverToolProcess {
protected:
    // The reads of the de novo runs: `unrelated` random reads and one pair, p and q, that
    // overlaps too poorly to be joined before every other pair is compared.
    void writeUnrelatedReads(const fs::path& path, int unrelated, unsigned seed)
    {
        std::mt19937 random(seed);
        std::ofstream reads(path);
        for (int r = 0; r < unrelated; ++r)
            reads << ">u" << r << "\n" << RandomBases(random, 600) << "\n";
        // p ends in 300 bases that q starts with, 15 of them changed: about 9965 of 10000, a score
        // that is joined only once every pair of the reads left has been compared.
        const std::string shared = RandomBases(random, 300);
        std::string qStart = shared;
        for (std::size_t at = 10; at < qStart.size(); at += 20)
            qStart[at] = qStart[at] == 'A' ? 'C' : 'A';
        reads << ">p\n" << RandomBases(random, 300) + shared << "\n>q\n" << qStart + RandomBases(random, 300) << "\n";
    }

    // The program of a try whose run ended before its Escape: ended, so that the next try starts
    // afresh on more reads.
    void endTheTry()
    {
        ::kill(program_.pid, SIGKILL);
        ASSERT_TRUE(program_.wait(60s));
        // The next try's waits read the log from its start.
        fs::remove(log_);
    }

    // The run, Escape on its progress window, and the project checked; false when the run had
    // already ended before Escape could land (the project then holds the run's contigs), so
    // that the case tries again on more reads.
    bool escapeDuringTheRun(const std::string& command, const std::string& shots, const std::string& fragments,
                            bool lastTry)
    {
        // What a question costs the client alone (starting it, the socket), asked while the program is idle.
        // During the run the answer is only looked at: a try whose run ended before the questions
        // did sees the run's contigs.
        std::vector<std::string> answers;
        const auto timedQuestion = [&](int question, bool idleProgram) {
            const auto asked = std::chrono::steady_clock::now();
            const std::string answer = client({"count", "contigs"});
            if (idleProgram)
                EXPECT_EQ(answer, "0") << "question " << question;
            else
                answers.push_back(answer);
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        };
        std::chrono::milliseconds idle{0};
        for (int question = 0; question < 5; ++question)
            idle = std::max(idle, timedQuestion(question, true));
        selectAll();
        EXPECT_NO_FATAL_FAILURE(choose("Assemble", command));
        if (HasFatalFailure())
            return true;
        const std::string progress = shownWindowNamed("Assembling", 60s);
        EXPECT_FALSE(progress.empty()) << "the progress window\n" << readFile(log_);
        if (progress.empty())
            return true;
        screenshot(shots + "-1.png");

        // Asked while the run compares, each question is answered at once (the slowest is printed);
        // before, the run kept the main thread and the answers waited for its end (20 s and more).
        // The bounds here leave room for a test machine busy with other roads: the targets a person
        // waits for (a quarter of a second, a stop within a second) are measured on a quiet machine
        // by bench/Assembly/readweaver_road.py --probe and bench/Assembly/menu_passes_road.py.
        std::chrono::milliseconds slowest{0};
        for (int question = 0; question < 10; ++question) {
            slowest = std::max(slowest, timedQuestion(question, false));
            std::this_thread::sleep_for(100ms); // the questions' spacing over the run is the measure
        }
        std::cout << "slowest answer during the run: " << slowest.count() << " ms, idle " << idle.count() << " ms\n";
        // Looked up again by its title: the window's X window may be another by now.
        const std::string stillAssembling = shownWindowNamed("Assembling", 0s);
        if (stillAssembling.empty()) {
            std::cout << "the run ended before its Escape\n";
            EXPECT_FALSE(lastTry) << "the run ended before it was cancelled, on the most reads tried";
            return false;
        }
        EXPECT_LT((slowest - idle).count(), 2000);
        // Every answer a count: the run joins none of these reads before its last step, but a
        // join of two unrelated reads that happen to look alike is no fault of the questions.
        for (const std::string& answer : answers)
            EXPECT_TRUE(!answer.empty() && std::all_of(answer.begin(), answer.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
                << answer;

        xdotool({"windowactivate", "--sync", stillAssembling});
        const auto pressed = std::chrono::steady_clock::now();
        xdotool({"key", "Escape"});
        EXPECT_TRUE(windowGone("Assembling")) << readFile(log_);
        const auto stopped =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
        std::cout << "Escape to the progress window gone: " << stopped.count() << " ms\n";
        EXPECT_LT(stopped.count(), 5000);
        screenshot(shots + "-2.png");

        // A run that ended between the last look and the key has made its contig and says so, in
        // a completion dialog that the Escape itself may have closed: the screen's trace keeps it.
        const std::string contigs = client({"count", "contigs"});
        const bool completed =
            readFile(log_).find("shown \"Assembly Completed\"") != std::string::npos || !shownWindowNamed("Assembly Completed", 2s).empty();
        if (contigs != "0" && completed && !lastTry) {
            std::cout << "the run ended as its Escape came\n";
            return false;
        }
        EXPECT_EQ(contigs, "0");
        EXPECT_EQ(client({"count", "fragments"}), fragments);
        EXPECT_TRUE(shownWindowNamed("Assembly Completed", 2s).empty()) << "a cancelled run has no completion";
        return true;
    }

    void quitDiscarding()
    {
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }
};

class AssemblyCancel : public AssemblyCancelRoad {};
class ReferenceAssemblyCancel : public AssemblyCancelRoad {};

// Assemble > Automatically on 1,500 unrelated reads (4,000 and 10,000 where the run ended before
// its Escape) and one pair that overlaps too poorly to be joined before every other
// pair is compared.
TEST_F(AssemblyCancel, EscapeOnTheProgressWindowStopsTheRunAndChangesNothing)
{
    for (int unrelated : {1500, 4000, 10000}) {
        const bool lastTry = unrelated == 10000;
        writeUnrelatedReads(folder_ / "unrelated.fasta", unrelated, 7373);
        const std::string fragments = std::to_string(unrelated + 2);

        ASSERT_NO_FATAL_FAILURE(launchForTools("assembly-cancel"));
        EXPECT_EQ(client({"open", (folder_ / "unrelated.fasta").string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, fragments, 240s), fragments) << readFile(log_);
        if (escapeDuringTheRun("Automatically", "assembly-cancel", fragments, lastTry))
            break;
        ASSERT_NO_FATAL_FAILURE(endTheTry());
    }
    quitDiscarding();
}

// A read made the reference with Project > Reference Sequence, 3,000 unrelated reads beside it
// (three and nine times as many where the run ended before its Escape), and Assemble > Assemble to
// Reference, which compares each read with the reference.
TEST_F(ReferenceAssemblyCancel, EscapeOnTheProgressWindowStopsTheRunAndChangesNothing)
{
    std::mt19937 random(7375);
    std::ofstream(folder_ / "reference.fasta") << ">reference\n" << RandomBases(random, 100000) << "\n";
    for (int unrelated : {3000, 9000, 27000}) {
        const bool lastTry = unrelated == 27000;
        {
            std::ofstream reads(folder_ / "unrelated.fasta");
            for (int r = 0; r < unrelated; ++r)
                reads << ">u" << r << "\n" << RandomBases(random, 600) << "\n";
        }
        const std::string fragments = std::to_string(unrelated + 1);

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
        ASSERT_EQ(eventually({"count", "fragments"}, fragments, 240s), fragments) << readFile(log_);
        if (escapeDuringTheRun("Assemble to Reference", "reference-cancel", fragments, lastTry))
            break;
        ASSERT_NO_FATAL_FAILURE(endTheTry());
    }
    EXPECT_EQ(client({"get", "name", "fragment", "reference"}), "reference");
    quitDiscarding();
}

// A script's assemble over the socket is answered when the run has ended, with its result, however
// long past the client's wait (here a second of silence) that is: the program says meanwhile that
// it is still at the request. Before, rwscript said "did not answer (-1712)" after its wait while
// the run went on, and a script that trusted it went on with a half-made assembly.
class ScriptedAssembly : public AssemblyCancelRoad {};

TEST_F(ScriptedAssembly, ARunLongerThanTheClientsWaitAnswersWithItsResult)
{
    for (int unrelated : {1500, 4000}) {
        writeUnrelatedReads(folder_ / "unrelated.fasta", unrelated, 7373);
        const std::string fragments = std::to_string(unrelated + 2);
        ASSERT_NO_FATAL_FAILURE(launchForTools("scripted-assembly"));
        EXPECT_EQ(client({"open", (folder_ / "unrelated.fasta").string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, fragments, 240s), fragments) << readFile(log_);

        const auto asked = std::chrono::steady_clock::now();
        // The test's own wait for rwscript is long: a sanitizer build assembles for more than the
        // usual twenty seconds a short request is given.
        const std::string answer = clientWaiting({"-t", "1", "assemble"}, std::chrono::seconds(600));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        std::cout << "the scripted run on " << unrelated << " reads: " << took.count() << " ms\n";
        EXPECT_EQ(answer, "") << readFile(log_);
        // The answer came at the run's end: its window is gone and its contigs are made (p and q
        // are joined by its last step; a few unrelated reads that look alike may be too), the
        // same as the project shows a moment later.
        EXPECT_TRUE(shownWindowNamed("Assembling", 0s).empty()) << "the run still shows its progress";
        const std::string contigs = client({"count", "contigs"});
        EXPECT_TRUE(!contigs.empty() && contigs != "0" && std::all_of(contigs.begin(), contigs.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            << contigs;
        EXPECT_EQ(client({"count", "contigs"}), contigs);
        // A run within the client's wait shows nothing: the case tries again on more reads.
        if (took > 3s || unrelated == 4000) {
            EXPECT_GT(took.count(), 1000) << "the run never outlasted the client's wait";
            break;
        }
        ASSERT_NO_FATAL_FAILURE(endTheTry());
    }
    quitDiscarding();
}

} // namespace
