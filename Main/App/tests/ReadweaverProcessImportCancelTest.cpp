// A long import keeps the program answering: while 3,000 FASTA files of three reads each, named in
// one open-documents request as another program sends it, come in, the scripts' questions are
// answered at once, and Escape, pressed on the progress window as a person does, stops the import.
// The project keeps the files read whole before the stop, and nothing of the file the stop came in:
// a multiple of three reads, fewer than all, the first file's whole. The questions must not wait
// for the end of the import, Escape must not count as the failure of one file with the import
// going on to the next, and the progress notice is one window, not one for every file. A request
// naming 10,000 files, over the socket or made from the program's arguments, shows its progress
// window at once.
//
// How long an import lasts depends on the build and the machine: a case whose import ended before
// its Escape came starts again on larger files, until the import outlasts the case's steps.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class ImportCancel : public ReadweaverToolProcess {
protected:
    static constexpr int kFiles = 3000;
    static constexpr int kReadsPerFile = 3;

    // `files` FASTA files of `readsPerFile` random reads of `length` bases, in one folder; their
    // paths in name order.
    std::vector<fs::path> writeFiles(const fs::path& folder, int files = kFiles, int readsPerFile = kReadsPerFile,
                                     std::size_t length = 400)
    {
        fs::create_directories(folder);
        std::mt19937 random(7374);
        std::vector<fs::path> paths;
        for (int file = 0; file < files; ++file) {
            std::ostringstream name;
            name << "reads-" << std::setw(5) << std::setfill('0') << file << ".fasta";
            paths.push_back(folder / name.str());
            std::ofstream out(paths.back());
            for (int read = 0; read < readsPerFile; ++read)
                out << ">f" << file << "r" << read << "\n" << RandomBases(random, length) << "\n";
        }
        return paths;
    }
    // The open-documents request naming every path, as rwscript sends it; answered once the import ends.
    std::future<std::string> openLater(const std::vector<fs::path>& paths)
    {
        std::vector<std::string> words{"open"};
        for (const fs::path& path : paths)
            words.push_back(path.string());
        // The request is answered once the import stops, after the case's own waits and questions (up
        // to a minute for the window on a loaded machine): the client waits for all of them.
        return scriptClientLater(runtime_, words, std::chrono::seconds(180));
    }
    // The program of a try whose import ended before its Escape: ended, so that the next try
    // starts afresh on larger files.
    void endTheTry()
    {
        ::kill(program_.pid, SIGKILL);
        ASSERT_TRUE(program_.wait(60s));
        // The next try's waits read the log from its start.
        fs::remove(log_);
    }
    std::chrono::milliseconds timedQuestion(const std::string& wanted)
    {
        const auto asked = std::chrono::steady_clock::now();
        // Contigs: none come in, so the answer is known all along.
        EXPECT_EQ(client({"count", "contigs"}), wanted);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    }
};

// 3,000 files of three reads of 400 bases, then of 8,000 and 24,000 bases where the import ended
// before its Escape.
TEST_F(ImportCancel, EscapeOnTheProgressWindowKeepsWholeFiles)
{
    for (std::size_t length : {400, 8000, 24000}) {
        const bool lastTry = length == 24000;
        const fs::path folder = folder_ / ("many-" + std::to_string(length));
        const std::vector<fs::path> paths = writeFiles(folder, kFiles, kReadsPerFile, length);
        ASSERT_NO_FATAL_FAILURE(launchForTools("import-cancel"));
        // What a question costs the client alone (starting it, the socket), asked while the program is idle.
        std::chrono::milliseconds idle{0};
        for (int question = 0; question < 5; ++question)
            idle = std::max(idle, timedQuestion("0"));
        ASSERT_EQ(client({"count", "fragments"}), "0");

        const auto requested = std::chrono::steady_clock::now();
        std::future<std::string> opened = openLater(paths);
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
        // Looked up again by its title: the window's X window may be another by now.
        const std::string stillImporting = shownWindowNamed("Importing", 0s);
        if (stillImporting != progress)
            std::cout << "the progress window is now " << (stillImporting.empty() ? "gone" : stillImporting) << "\n";
        if (stillImporting.empty()) {
            std::cout << "the import of reads of " << length << " bases ended before its Escape\n";
            ASSERT_FALSE(lastTry) << "the import ended before it was cancelled, on the largest files tried";
            EXPECT_EQ(opened.get(), "");
            std::cout << "the import took "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - requested).count()
                      << " ms\n";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }

        xdotool({"windowactivate", "--sync", stillImporting});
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
        if (fragments == kFiles * kReadsPerFile && !lastTry) {
            // The last file came in as the key did.
            std::cout << "the import of reads of " << length << " bases ended as its Escape came\n";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }
        EXPECT_GT(fragments, 0);
        EXPECT_LT(fragments, kFiles * kReadsPerFile);
        EXPECT_EQ(fragments % kReadsPerFile, 0) << "a file was kept in part";
        // The reads are sorted by name: the first file's three come first, whole.
        EXPECT_EQ(client({"get", "name", "fragment", "1"}), "f0r0");
        EXPECT_EQ(client({"get", "name", "fragment", "3"}), "f0r2");
        break;
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A folder's worth of files given to the program comes in as one open request naming them all:
// sent over the socket by another program (rwscript), or made by the program itself from the files
// it is started with. A file list built by appends that each read and wrote the whole list again
// took more than a minute of this build's time for 6,000 files before anything was sent, and no
// progress window showed. 10,000 files, so that such minutes stand well clear of the minute a
// loaded machine may need; the import is stopped once the window shows, and keeps what it read.
enum class ManyFilesRoad { OverTheSocket, OnTheCommandLine };

class ImportManyFiles : public ImportCancel, public testing::WithParamInterface<ManyFilesRoad> {
protected:
    static constexpr int kManyFiles = 10000;

    // The program started as a person starts it on the files: with them as its arguments, no
    // project named, its socket at hand for the questions.
    void launchOnFiles(const std::vector<fs::path>& paths)
    {
        runtime_ = privateRuntime();
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "documents");
        fs::create_directories(folder_ / "tmp");
        std::ofstream(folder_ / "config" / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << (folder_ / "documents").string() << "\"\n";
        std::vector<std::string> arguments{programFile_.string()};
        for (const fs::path& path : paths)
            arguments.push_back(path.string());
        start(program_, arguments,
              environmentWith({"RW_SCREEN_TRACE=1", "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                               "TMPDIR=" + (folder_ / "tmp").string(), "XDG_RUNTIME_DIR=" + runtime_.string(),
                               "XDG_DATA_HOME=" + (folder_ / "data").string(),
                               "RW_SCREENSHOT=" + screenshotPath("import-many").string(),
                               "CORVANT_LOG=" + companionLog().string()}),
              log_);
    }
};

// Reads of 100 bases, then of 8,000 and 24,000 where the import ended before its Escape.
TEST_P(ImportManyFiles, TenThousandFilesShowTheImportAtOnce)
{
    for (std::size_t length : {100, 8000, 24000}) {
        const bool lastTry = length == 24000;
        const std::vector<fs::path> paths = writeFiles(folder_ / ("folder-" + std::to_string(length)), kManyFiles, 1, length);
        std::future<std::string> opened;
        auto sent = std::chrono::steady_clock::now();
        if (GetParam() == ManyFilesRoad::OverTheSocket) {
            ASSERT_NO_FATAL_FAILURE(launchForTools("import-many"));
            ASSERT_EQ(client({"count", "fragments"}), "0");
            sent = std::chrono::steady_clock::now();
            opened = openLater(paths);
        } else {
            launchOnFiles(paths);
        }
        const std::string progress = shownWindowNamed("Importing", 60s);
        ASSERT_FALSE(progress.empty()) << "no progress window within a minute of the request naming " << kManyFiles
                                       << " files\n" << readFile(log_);
        std::cout << "request to the progress window: "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count()
                  << " ms\n";
        screenshot("import-many-1.png");

        // Looked up again by its title: the window's X window may be another by now.
        const std::string stillImporting = shownWindowNamed("Importing", 0s);
        if (stillImporting != progress)
            std::cout << "the progress window is now " << (stillImporting.empty() ? "gone" : stillImporting) << "\n";
        if (!stillImporting.empty()) {
            xdotool({"windowactivate", "--sync", stillImporting});
            xdotool({"key", "Escape"});
        }
        ASSERT_TRUE(windowGone("Importing")) << readFile(log_);
        if (opened.valid()) {
            EXPECT_EQ(opened.get(), "");
        }
        // Files came in, in name order from the first, and not all of them.
        const std::string kept = client({"count", "fragments"});
        ASSERT_TRUE(!kept.empty() && std::all_of(kept.begin(), kept.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            << kept << "\n" << readFile(log_);
        std::cout << "reads kept: " << kept << " of " << kManyFiles << "\n";
        if (std::stoi(kept) == kManyFiles && !lastTry) {
            std::cout << "the import of reads of " << length << " bases ended before its Escape\n";
            ASSERT_NO_FATAL_FAILURE(endTheTry());
            continue;
        }
        EXPECT_GT(std::stoi(kept), 0);
        EXPECT_LT(std::stoi(kept), kManyFiles);
        EXPECT_EQ(client({"get", "name", "fragment", "1"}), "f0r0");
        break;
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Roads, ImportManyFiles,
                         testing::Values(ManyFilesRoad::OverTheSocket, ManyFilesRoad::OnTheCommandLine),
                         [](const testing::TestParamInfo<ManyFilesRoad>& info) {
                             return info.param == ManyFilesRoad::OverTheSocket ? "OverTheSocket" : "OnTheCommandLine";
                         });

} // namespace
