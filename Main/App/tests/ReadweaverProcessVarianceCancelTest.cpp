// A variance table of a large contig keeps the program answering: while Assemble >
// Compare Translation to Consensus compares the 2,000 reads of an imported ACE contig, the scripts'
// questions are answered at once, and Escape, pressed on the progress notice as a person does,
// stops the comparison within a second: no table opens and the project is as it was.
//
// How long the comparison lasts depends on the build and the machine: where it ended before its
// Escape came, the case starts again on a contig of longer reads (as many of them, on the same
// consensus), until the comparison outlasts the case's questions. The consensus and the number of
// reads stay: with more of either, a step of the comparison that neither answers nor stops grows
// past the seconds a question may wait.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <random>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

// One contig of `readCount` reads in the ACE form an assembler writes: the padded consensus (a
// pad every 40 columns) with a quality per unpadded base, then each read's padded start, its
// bases (the consensus with about one base in thirty changed, and a base where the consensus has
// its pads) and its clipping.
std::string LargeAceContig(std::mt19937& random, int readCount, std::size_t consensusLength, std::size_t readLength)
{
    std::string consensus = RandomBases(random, consensusLength);
    for (std::size_t at = 39; at < consensus.size(); at += 40)
        consensus[at] = '*';
    std::ostringstream ace;
    ace << "AS 1 " << readCount << "\n\nCO Contig1 " << consensus.size() << " " << readCount << " 0 U\n";
    for (std::size_t at = 0; at < consensus.size(); at += 60)
        ace << consensus.substr(at, 60) << "\n";
    ace << "\n\nBQ\n";
    for (char base : consensus)
        if (base != '*')
            ace << "40 ";
    ace << "\n\n";
    std::vector<std::size_t> starts;
    for (int read = 0; read < readCount; ++read) {
        starts.push_back(std::size_t(read) * (consensus.size() - readLength) / std::size_t(readCount - 1));
        ace << "AF r" << read << " U " << starts.back() + 1 << "\n";
    }
    std::uniform_int_distribution<int> change(0, 29);
    for (int read = 0; read < readCount; ++read) {
        std::string bases = consensus.substr(starts[std::size_t(read)], readLength);
        // A base in a column where the consensus has a pad: the reads' insertions keep the
        // consensus's gap columns, as in an assembler's contig.
        for (char& base : bases)
            if (base == '*')
                base = "ACGT"[change(random) % 4];
            else if (change(random) == 0)
                base = base == 'A' ? 'G' : 'A';
        ace << "\nRD r" << read << " " << bases.size() << " 0 0\n";
        for (std::size_t at = 0; at < bases.size(); at += 60)
            ace << bases.substr(at, 60) << "\n";
        ace << "\nQA 1 " << bases.size() << " 1 " << bases.size() << "\nDS \n";
    }
    return ace.str();
}

class VarianceCancel : public ReadweaverToolProcess {
protected:
    // The program of a try whose comparison ended before its Escape: ended, so that the next try
    // starts afresh on more reads.
    void endTheTry()
    {
        ::kill(program_.pid, SIGKILL);
        ASSERT_TRUE(program_.wait(60s));
        // The next try's waits read the log from its start.
        fs::remove(log_);
    }
};

// 2,000 reads of 600 bases on a consensus of 100,000; reads four and ten times as long where the
// comparison ended before its Escape.
TEST_F(VarianceCancel, EscapeOnTheNoticeStopsTheComparisonAndChangesNothing)
{
    constexpr int readCount = 2000;
    for (std::size_t scale : {1, 4, 10}) {
        const bool lastTry = scale == 10;
        std::mt19937 random(7374);
        const fs::path ace = folder_ / "large.ace";
        std::ofstream(ace) << LargeAceContig(random, readCount, 100000, 600 * scale);

        ASSERT_NO_FATAL_FAILURE(launchForTools("variance-cancel"));
        ASSERT_NO_FATAL_FAILURE(choose("File", "Import ACE File"));
        ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Import ACE File")) << readFile(log_);
        answerFileDialog(log_, "open", ace);
        ASSERT_EQ(eventually({"count", "contigs"}, "1", 120s), "1") << readFile(log_);
        // The contig's reads in its order, the last of them read as its last.
        const std::vector<std::string> lastRead = {"get", "name", "fragment", std::to_string(readCount), "of", "contig", "1"};
        const std::string lastName = "r" + std::to_string(readCount - 1);
        ASSERT_EQ(client(lastRead), lastName) << readFile(log_);
        const std::string bases = client({"get", "bases", "contig", "1"});
        ASSERT_GT(bases.size(), 20000u);
        // What a question costs the client alone (starting it, the socket), asked while the program is idle.
        const auto timedQuestion = [&](int question) {
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_EQ(client({"count", "contigs"}), "1") << "question " << question;
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        };
        std::chrono::milliseconds idle{0};
        for (int question = 0; question < 5; ++question)
            idle = std::max(idle, timedQuestion(question));

        selectAll();
        ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Compare Translation to Consensus"));
        // The progress notice is the program's one untitled window.
        std::string notice;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while ((notice = alertOnScreen()).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_FALSE(notice.empty()) << "the progress notice\n" << readFile(log_);
        screenshot("variance-cancel-1.png");

        // Asked while the comparison runs, each question is answered at once (the slowest is printed);
        // the bounds leave room for a test machine busy with other roads (the quarter of a second a
        // person waits for is measured by bench/Assembly/menu_passes_road.py on a quiet machine).
        std::chrono::milliseconds slowest{0};
        for (int question = 0; question < 8; ++question) {
            slowest = std::max(slowest, timedQuestion(question));
            std::this_thread::sleep_for(100ms); // the questions' spacing over the comparison is the measure
        }
        std::cout << "slowest answer during the comparison: " << slowest.count() << " ms, idle " << idle.count() << " ms\n";
        EXPECT_LT((slowest - idle).count(), 2000);
        if (!stillShown(notice)) {
            std::cout << "the comparison of reads of " << 600 * scale << " bases ended before its Escape\n";
            ASSERT_FALSE(lastTry) << "the comparison ended before it was cancelled, on the most reads tried";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }

        (void)run({"/usr/bin/xdotool", "windowactivate", "--sync", notice});
        const auto pressed = std::chrono::steady_clock::now();
        xdotool({"key", "Escape"});
        const auto gone = pressed + 10s;
        while (stillShown(notice) && std::chrono::steady_clock::now() < gone)
            std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(stillShown(notice)) << "the notice stays after Escape\n" << readFile(log_);
        const auto stopped = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
        std::cout << "Escape to the notice gone: " << stopped.count() << " ms\n";
        EXPECT_LT(stopped.count(), 5000);
        screenshot("variance-cancel-2.png");

        const bool tableShown = !shownWindowNamed("Compare Translation to Consensus", 2s).empty();
        if (tableShown && !lastTry) {
            // The comparison ended as the key came.
            std::cout << "the comparison of reads of " << 600 * scale << " bases ended as its Escape came\n";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }
        EXPECT_FALSE(tableShown) << "a cancelled comparison opens no table";
        EXPECT_EQ(client({"count", "contigs"}), "1");
        EXPECT_EQ(client(lastRead), lastName);
        EXPECT_EQ(client({"get", "bases", "contig", "1"}), bases);
        break;
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
