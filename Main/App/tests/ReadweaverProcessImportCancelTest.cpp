// A long import keeps answering (issue 73): while 3,000 FASTA files of three reads each, named in
// one open-documents request as another program sends it, come in, the scripts' questions are
// answered at once, and Escape, pressed on the progress window as a person does, stops the import.
// The project keeps the files read whole before the stop, and nothing of the file the stop came in:
// a multiple of three reads, fewer than all, the first file's whole. Before, the questions waited
// for the end of the import, Escape counted as the failure of one file and the import went on
// with the next, and the progress notice was a new window for every file it named.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <iomanip>
#include <random>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class ImportCancel : public ReadweaverToolProcess {
protected:
    static constexpr int kFiles = 3000;
    static constexpr int kReadsPerFile = 3;

    // kFiles FASTA files of kReadsPerFile random reads, in one folder; their paths in name order.
    std::vector<fs::path> writeFiles(const fs::path& folder)
    {
        fs::create_directories(folder);
        std::mt19937 random(7374);
        std::vector<fs::path> paths;
        for (int file = 0; file < kFiles; ++file) {
            std::ostringstream name;
            name << "reads-" << std::setw(5) << std::setfill('0') << file << ".fasta";
            paths.push_back(folder / name.str());
            std::ofstream out(paths.back());
            for (int read = 0; read < kReadsPerFile; ++read)
                out << ">f" << file << "r" << read << "\n" << RandomBases(random, 400) << "\n";
        }
        return paths;
    }
    std::chrono::milliseconds timedQuestion(const std::string& wanted)
    {
        const auto asked = std::chrono::steady_clock::now();
        // Contigs: none come in, so the answer is known all along.
        EXPECT_EQ(client({"count", "contigs"}), wanted);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    }
};

TEST_F(ImportCancel, EscapeOnTheProgressWindowKeepsWholeFiles)
{
    const fs::path folder = folder_ / "many";
    const std::vector<fs::path> paths = writeFiles(folder);
    ASSERT_NO_FATAL_FAILURE(launchForTools("import-cancel"));
    // What a question costs the client alone (starting it, the socket), asked while the program is idle.
    std::chrono::milliseconds idle{0};
    for (int question = 0; question < 5; ++question)
        idle = std::max(idle, timedQuestion("0"));
    ASSERT_EQ(client({"count", "fragments"}), "0");

    std::vector<std::string> words{"open"};
    for (const fs::path& path : paths)
        words.push_back(path.string());
    // The request is answered once the import stops, after the case's own waits and questions (up
    // to a minute for the window on a loaded machine): the client waits for all of them.
    std::future<std::string> opened = scriptClientLater(runtime_, words, std::chrono::seconds(180));
    const std::string progress = shownWindowNamed("Importing", 60s);
    ASSERT_FALSE(progress.empty()) << "the progress window\n" << readFile(log_);
    screenshot("import-cancel-1.png");

    // Asked while the files come in, each question is answered at once (the slowest is printed).
    // The bound leaves room for a test machine busy with other roads; the quarter of a second a
    // person waits at most is measured on a quiet machine by bench/Formats/trace_import_road.py
    // --probe.
    std::chrono::milliseconds slowest{0};
    for (int question = 0; question < 5; ++question) {
        slowest = std::max(slowest, timedQuestion("0"));
        std::this_thread::sleep_for(100ms);
    }
    std::cout << "slowest answer during the import: " << slowest.count() << " ms, idle " << idle.count() << " ms\n";
    EXPECT_LT((slowest - idle).count(), 2000);
    ASSERT_FALSE(windowGone("Importing")) << "the import ended before it was cancelled; make it longer";

    xdotool({"windowactivate", "--sync", progress});
    const auto pressed = std::chrono::steady_clock::now();
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Importing")) << readFile(log_);
    const auto stopped = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    std::cout << "Escape to the progress window gone: " << stopped.count() << " ms\n";
    EXPECT_LT(stopped.count(), 8000) << readFile(log_);
    EXPECT_EQ(opened.get(), "");
    screenshot("import-cancel-2.png");

    // Whole files only, and not all of them.
    const std::string kept = client({"count", "fragments"});
    ASSERT_TRUE(!kept.empty() && std::all_of(kept.begin(), kept.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        << kept;
    const int fragments = std::stoi(kept);
    std::cout << "reads kept: " << fragments << " of " << kFiles * kReadsPerFile << "\n";
    EXPECT_GT(fragments, 0);
    EXPECT_LT(fragments, kFiles * kReadsPerFile);
    EXPECT_EQ(fragments % kReadsPerFile, 0) << "a file was kept in part";
    // The reads are sorted by name: the first file's three come first, whole.
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "f0r0");
    EXPECT_EQ(client({"get", "name", "fragment", "3"}), "f0r2");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
