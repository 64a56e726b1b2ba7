// A variance table of a large contig keeps the program answering: while Assemble >
// Compare Translation to Consensus compares the 2,000 reads of an imported ACE contig, the scripts'
// questions are answered at once, and Escape, pressed on the progress notice as a person does,
// stops the comparison within seconds: no table opens and the project is as it was.
//
// A fast build compares the whole contig in about a second, less than the case's questions and
// key take to come. So the case holds the program (SIGSTOP) once the notice shows, and lets it go
// (SIGCONT) for each question and for the key: each is sent while the program is held, so it
// waits in the program's socket or its X queue and is taken at the comparison's next look, however
// fast the build. Where the comparison had ended all the same (the notice gone or the table shown),
// the case starts again on reads four times as long.
//
// The consensus is short enough that a comparison that ends gives fewer rows than the 32,000 a
// table shows: a larger table first warns about its size in an alert, which waits for its OK.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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
    void TearDown() override
    {
        // A case that failed while the program was held leaves it stopped: the fixture's ending
        // kills it either way, but a stopped program would keep its windows on the display.
        if (held_)
            letGo();
        ReadweaverToolProcess::TearDown();
    }
    // Holds the program where it is, and waits until the system says it is stopped.
    void hold()
    {
        ASSERT_EQ(::kill(program_.pid, SIGSTOP), 0);
        held_ = true;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream stat("/proc/" + std::to_string(program_.pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            // The state follows the command name, which is in parentheses.
            const std::size_t close = text.rfind(')');
            if (close != std::string::npos && close + 2 < text.size() && (text[close + 2] == 'T' || text[close + 2] == 't'))
                return;
            std::this_thread::sleep_for(1ms);
        }
        FAIL() << "the program did not stop";
    }
    void letGo()
    {
        held_ = false;
        (void)::kill(program_.pid, SIGCONT);
    }
    // The program of a try whose comparison ended before its Escape: ended, so that the next try
    // starts afresh on longer reads.
    void endTheTry()
    {
        ::kill(program_.pid, SIGKILL);
        held_ = false;
        ASSERT_TRUE(program_.wait(60s));
        // The next try's waits read the log from its start.
        fs::remove(log_);
    }

    bool held_ = false;
};

// 2,000 reads of 3,000 bases on a consensus of 60,000; reads four times as long where the
// comparison ended before its Escape.
TEST_F(VarianceCancel, EscapeOnTheNoticeStopsTheComparisonAndChangesNothing)
{
    constexpr int readCount = 2000;
    for (std::size_t readLength : {3000, 12000}) {
        const bool lastTry = readLength == 12000;
        std::mt19937 random(7374);
        const fs::path ace = folder_ / "large.ace";
        std::ofstream(ace) << LargeAceContig(random, readCount, 60000, readLength);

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
        std::chrono::milliseconds idle{0};
        for (int question = 0; question < 5; ++question) {
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_EQ(client({"count", "contigs"}), "1") << "question " << question;
            idle = std::max(idle, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked));
        }

        selectAll();
        ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Compare Translation to Consensus"));
        // The progress notice is the program's one untitled window; a comparison over before it
        // was seen has shown its table instead.
        std::string notice;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while ((notice = alertOnScreen()).empty() && std::chrono::steady_clock::now() < deadline) {
            if (!lastTry && !firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name",
                                                    wholeTitlePattern("Compare Translation to Consensus")}))
                                 .empty())
                break;
            std::this_thread::sleep_for(10ms);
        }
        if (notice.empty() && !lastTry && !shownWindowNamed("Compare Translation to Consensus", 2s).empty()) {
            std::cout << "the comparison of reads of " << readLength << " bases ended before its notice was seen\n";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }
        ASSERT_FALSE(notice.empty()) << "the progress notice\n" << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(hold());

        // Each question is asked while the program is held and answered once it goes on, at the
        // comparison's next look (the slowest is printed); the bound leaves room for a test
        // machine busy with other roads. Afterwards the notice still shows: the answer came from
        // within the comparison, not after it.
        bool ended = !stillShown(notice);
        std::chrono::milliseconds slowest{0};
        for (int question = 0; question < 5 && !ended; ++question) {
            std::future<std::string> answer = scriptClientLater(runtime_, {"count", "contigs"}, 30s);
            const auto resumed = std::chrono::steady_clock::now();
            letGo();
            EXPECT_EQ(answer.get(), "1") << "question " << question;
            slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - resumed));
            ASSERT_NO_FATAL_FAILURE(hold());
            ended = !stillShown(notice);
        }
        if (ended) {
            std::cout << "the comparison of reads of " << readLength << " bases ended before its Escape\n";
            ASSERT_FALSE(lastTry) << "the comparison ended before it was cancelled, on the longest reads tried";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }
        std::cout << "slowest answer during the comparison: " << slowest.count() << " ms, idle " << idle.count() << " ms\n";
        EXPECT_LT((slowest - idle).count(), 2000);

        // The key goes to the notice, the active window since it was shown (the window manager
        // activates it for a held program too), and waits in the program's queue until it goes on.
        std::string active = run({"/usr/bin/xdotool", "getactivewindow"});
        while (!active.empty() && std::isspace(static_cast<unsigned char>(active.back())))
            active.pop_back();
        if (active != notice)
            xdotool({"windowactivate", "--sync", notice});
        xdotool({"key", "Escape"});
        const auto pressed = std::chrono::steady_clock::now();
        letGo();
        const auto gone = pressed + 10s;
        while (stillShown(notice) && std::chrono::steady_clock::now() < gone)
            std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(stillShown(notice)) << "the notice stays after Escape\n" << readFile(log_);
        const auto stopped = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
        std::cout << "Escape to the notice gone: " << stopped.count() << " ms\n";
        EXPECT_LT(stopped.count(), 5000);
        screenshot("variance-cancel-1.png");

        const bool tableShown = !shownWindowNamed("Compare Translation to Consensus", 2s).empty();
        if (tableShown && !lastTry) {
            // The comparison ended as the key came.
            std::cout << "the comparison of reads of " << readLength << " bases ended as its Escape came\n";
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

// A table of more rows than its window shows (400 reads of 6,000 bases on a consensus of
// 130,000, where most codons differ in some read) says so in an alert once the comparison is
// over: the progress notice has gone by then, the alert is the one untitled window on the
// screen, and its OK opens the table. Few reads keep the comparison short in a sanitizer build.
TEST_F(VarianceCancel, ATableLargerThanItsWindowIsToldOnceItsNoticeIsGone)
{
    std::mt19937 random(7374);
    const fs::path ace = folder_ / "large.ace";
    std::ofstream(ace) << LargeAceContig(random, 400, 130000, 6000);
    ASSERT_NO_FATAL_FAILURE(launchForTools("variance-size"));
    ASSERT_NO_FATAL_FAILURE(choose("File", "Import ACE File"));
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Import ACE File")) << readFile(log_);
    answerFileDialog(log_, "open", ace);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 120s), "1") << readFile(log_);

    selectAll();
    ASSERT_NO_FATAL_FAILURE(choose("Assemble", "Compare Translation to Consensus"));
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | The data for this Variance Table contains ", 120s)) << readFile(log_);
    // The program's untitled windows as the X server shows them (see alertOnScreen).
    std::vector<std::string> untitled;
    std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "^Readweaver$"}));
    for (std::string window; std::getline(windows, window);) {
        if (window.empty() || !std::all_of(window.begin(), window.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        std::string name = run({"/usr/bin/xprop", "-id", window, "WM_NAME"});
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.pop_back();
        if (name.size() >= 2 && (name.back() == '=' || name.compare(name.size() - 2, 2, "\"\"") == 0))
            untitled.push_back(window);
    }
    EXPECT_EQ(untitled.size(), 1u) << "the progress notice stays beside the alert\n" << readFile(log_);
    screenshot("variance-size-1.png");

    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_FALSE(shownWindowNamed("Compare Translation to Consensus", 60s).empty()) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
