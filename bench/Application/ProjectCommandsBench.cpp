// Times two project-window commands against their targets: importing 1,000 ABI traces into a new
// project, and assembling 1,000 Sanger-like reads with the Assemble command (11152), compared with
// the engine run alone on the same reads (the command may add under 10 %). The import's goals: at
// least twice as fast as Biopython merely parsing the same files (its ABI reader, timed inside
// the interpreter), and a peak of memory no greater than the files' size plus the saved project's.
// Headless, on the recording canvas; run it on a release build:
//     build/bench/Application/ProjectCommandsBench [--rounds N]
#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Assembly/CAssembler.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CChore.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// A real 3730 run's trace (about 300 KB, 1,165 calls) from Biopython's test data.
constexpr const char* kTrace = "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz";
constexpr int kTraces = 1000;
constexpr int kReads = 1000;
constexpr int kReadLength = 800;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The CPU time of the process so far: on a busy machine the wall time also counts the waits for a
// core, so both are printed.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool Gunzip(const char* from, const fs::path& to)
{
    gzFile in = gzopen(from, "rb");
    if (!in)
        return false;
    std::ofstream out(to, std::ios::binary);
    char buffer[65536];
    int read = 0;
    while ((read = gzread(in, buffer, sizeof buffer)) > 0)
        out.write(buffer, read);
    gzclose(in);
    return read == 0 && bool(out);
}

// Each trace under its own name; the copies are hard links, so the folder costs one trace's space
// while the importer still opens and reads a thousand files.
std::vector<std::string> TraceFiles(const fs::path& folder)
{
    const fs::path first = folder / "trace0001.ab1";
    if (!Gunzip(kTrace, first))
        return {};
    std::vector<std::string> paths{first.string()};
    for (int index = 2; index <= kTraces; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "trace%04d.ab1", index);
        fs::create_hard_link(first, folder / name);
        paths.push_back((folder / name).string());
    }
    return paths;
}

// The resident set now and at its peak so far, in bytes.
std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

std::size_t PeakResidentBytes()
{
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage);
    return std::size_t(usage.ru_maxrss) * 1024;
}

// Biopython's ABI reader over the same files, timed inside the interpreter (its start-up and
// imports left out): the seconds it took, or a negative value when it could not run.
double BiopythonParseSeconds(const std::vector<std::string>& paths, const fs::path& folder)
{
    const fs::path list = folder / "paths.txt", answer = folder / "biopython.txt";
    {
        std::ofstream out(list);
        for (const std::string& path : paths)
            out << path << '\n';
    }
    const char* script =
        "import sys, time\n"
        "from Bio import SeqIO\n"
        "paths = open(sys.argv[1]).read().split()\n"
        "start = time.perf_counter()\n"
        "for path in paths:\n"
        "    SeqIO.read(path, 'abi')\n"
        "print(time.perf_counter() - start)\n";
    std::vector<std::string> words{"/usr/bin/python3", "-c", script, list.string()};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, answer.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    double seconds = -1;
    std::ifstream(answer) >> seconds;
    return seconds;
}

int TimeImport(CGelApp& app, const fs::path& folder)
{
    const std::vector<std::string> paths = TraceFiles(folder);
    if (paths.empty()) {
        std::fprintf(stderr, "no trace at %s\n", kTrace);
        return 1;
    }
    CreateUntitledProject(app);
    const std::size_t residentBefore = ResidentBytes();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    ImportSequenceFilePaths(*TheProjectGelsDoc(), paths, 0);
    const double importSeconds = SecondsSince(start);
    const double importCpu = ProcessCpuSeconds() - cpuStart;
    const std::size_t peak = PeakResidentBytes();
    const std::size_t growth = peak > residentBefore ? peak - residentBefore : 0;
    const std::int32_t items = app.GetProject()->GetRootFolder()->CountChildren();
    // Every copy is read whole, so the files count at their full size each.
    const std::size_t filesBytes = std::size_t(kTraces) * std::size_t(fs::file_size(paths.front()));

    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "traces.rwp").string(), &spec);
    const Clock::time_point saveStart = Clock::now();
    const bool saved = SaveProject(app, &spec, false);
    const double saveSeconds = SecondsSince(saveStart);
    const std::size_t projectBytes = saved ? std::size_t(fs::file_size(folder / "traces.rwp")) : 0;
    const double biopython = BiopythonParseSeconds(paths, folder);
    std::printf("import %d ABI traces               %8.2f s, %.2f s CPU (%d items)\n", kTraces, importSeconds,
                importCpu, items);
    if (biopython > 0)
        std::printf("  Biopython parsing them             %8.2f s: %.2fx as fast as the import (goal at least 2x)%s\n",
                    biopython, biopython / importSeconds, biopython >= 2 * importSeconds ? "" : "  MISSED");
    else
        std::printf("  Biopython parsing them: could not run /usr/bin/python3 with Bio\n");
    std::printf("  peak memory growth                 %8.1f MB for %.1f MB of files and a %.1f MB project%s\n",
                double(growth) / 1e6, double(filesBytes) / 1e6, double(projectBytes) / 1e6,
                growth <= filesBytes + projectBytes ? "" : "  MISSED");
    std::printf("  then the first save                %8.2f s%s\n", saveSeconds, saved ? "" : " (failed)");
    (void)CloseProject(app, true);
    return items == kTraces ? 0 : 1;
}

// Sanger-like reads of one genome: 800 bases at about 8x coverage from both strands, with about
// 1.5 % substitutions, insertions and deletions, the same every run.
std::vector<std::vector<std::uint8_t>> SangerReads()
{
    static const std::uint8_t codes[4] = {1, 2, 4, 8}; // A, C, G, T
    std::mt19937 random(29);
    std::vector<std::uint8_t> genome(std::size_t(kReads) * kReadLength / 8);
    for (std::uint8_t& base : genome)
        base = codes[random() % 4];
    std::vector<std::vector<std::uint8_t>> reads;
    std::uniform_int_distribution<std::size_t> startAt(0, genome.size() - kReadLength - 20);
    for (int r = 0; r < kReads; ++r) {
        std::vector<std::uint8_t> read;
        std::size_t at = startAt(random);
        while (read.size() < std::size_t(kReadLength) && at < genome.size()) {
            const unsigned roll = random() % 1000;
            if (roll < 5)
                read.push_back(codes[random() % 4]); // insertion
            else if (roll < 10)
                ++at; // deletion
            else if (roll < 15)
                read.push_back(codes[random() % 4]), ++at;
            else
                read.push_back(genome[at++]);
        }
        if (r % 2 == 1) {
            std::reverse(read.begin(), read.end());
            for (std::uint8_t& code : read)
                code = code == 1 ? 8 : code == 8 ? 1 : code == 2 ? 4 : code == 4 ? 2 : code;
        }
        reads.push_back(std::move(read));
    }
    return reads;
}

class PressReturnWhenIdle : public CChore {
public:
    void Perform(long* maxSleep) override
    {
        if (pressed_)
            return;
        pressed_ = true;
        EventRecord key{};
        key.what = keyDown;
        key.message = 13;
        (void)Platform::PostEventRecord(key);
        *maxSleep = 0;
    }

private:
    bool pressed_ = false;
};

// A new project holding the reads at its top level, all selected in the project window.
ItemList FillProject(CGelApp& app, const std::vector<std::vector<std::uint8_t>>& reads)
{
    CreateUntitledProject(app);
    CProject& project = *app.GetProject();
    CPersistentAlignment& root = *project.GetRootFolder();
    ItemList items;
    for (std::size_t r = 0; r < reads.size(); ++r) {
        HXCounted<CPersistentAlignment> item = project.NewFragmentHandle();
        item->GetRecord()->SetBases(std::int32_t(reads[r].size()), reads[r].data());
        item->GetRecord()->SetTrimStart(0);
        item->GetRecord()->SetTrimmedLength(std::int32_t(reads[r].size()));
        item->Rename("read" + std::to_string(r + 1), false);
        root.AppendChild(item.Get(), false, true);
        items.push_back(item);
    }
    CProjectGelsDoc* document = TheProjectGelsDoc();
    document->RefreshItemList();
    document->GetItemPane()->GetCurrentView()->SelectAll();
    return items;
}

int TimeAssembly(CGelApp& app, int rounds)
{
    const std::vector<std::vector<std::uint8_t>> reads = SangerReads();
    double engineBest = 1e9, engineCpuBest = 1e9;
    double commandBest = 1e9, commandCpuBest = 1e9;
    std::int32_t engineItems = 0;
    std::int32_t commandItems = 0;
    // Alternating the two evens out the load of a shared machine; the best of each is compared.
    for (int round = 0; round < rounds; ++round) {
        ItemList selection = FillProject(app, reads);
        Clock::time_point start = Clock::now();
        double cpuStart = ProcessCpuSeconds();
        NewAssembler(false, &selection)->Assemble(nullptr);
        engineBest = std::min(engineBest, SecondsSince(start));
        engineCpuBest = std::min(engineCpuBest, ProcessCpuSeconds() - cpuStart);
        engineItems = app.GetProject()->GetRootFolder()->CountChildren();
        selection.clear();
        (void)CloseProject(app, true);

        (void)FillProject(app, reads);
        // The completion dialog is modal and waits for the user: its default button (Done) is
        // pressed with a Return as soon as the application is idle in it, as a person would at
        // once. (A Return queued beforehand would be flushed when the progress dialog closes.)
        PressReturnWhenIdle done;
        app.AddIdleChore(&done);
        start = Clock::now();
        cpuStart = ProcessCpuSeconds();
        TheProjectGelsDoc()->HandleCommand(11152);
        commandBest = std::min(commandBest, SecondsSince(start));
        commandCpuBest = std::min(commandCpuBest, ProcessCpuSeconds() - cpuStart);
        commandItems = app.GetProject()->GetRootFolder()->CountChildren();
        app.RemoveIdleChore(&done);
        (void)CloseProject(app, true);
    }
    const double added = 100.0 * (commandBest - engineBest) / engineBest;
    const double addedCpu = 100.0 * (commandCpuBest - engineCpuBest) / engineCpuBest;
    std::printf("assemble %d reads, engine alone       %8.2f s, %.2f s CPU (%d top-level items after)\n", kReads,
                engineBest, engineCpuBest, engineItems);
    std::printf("assemble %d reads, Assemble command   %8.2f s, %.2f s CPU (%d top-level items after)\n", kReads,
                commandBest, commandCpuBest, commandItems);
    std::printf("  the command adds                     %+7.1f %%, %+.1f %% CPU (target under 10 %%)\n", added, addedCpu);
    return engineItems == commandItems ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Each figure as soon as it is measured: the assembly rounds take a while.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int rounds = 3;
    for (int arg = 1; arg + 1 < argc; ++arg)
        if (std::strcmp(argv[arg], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[++arg]));
    Platform::ResetPlatformForTests();
    if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0) {
        std::fprintf(stderr, "no resources under %s\n", RW_BINARY_DIR);
        return 1;
    }
    // A new project keeps its records resident until its first save: room for all of them.
    NeoSetMemoryBudget(std::size_t(2) << 30);
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    // The completion dialog's Skip Details, the notice and any alert's first button.
    Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 4\n");
    auto* app = new CGelApp;
    app->Initialize();
    SetTheGelApp(app);

    const fs::path folder = fs::temp_directory_path() / ("rw-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    int status = TimeImport(*app, folder);
    status |= TimeAssembly(*app, rounds);
    fs::remove_all(folder);
    for (const std::string& line : Platform::ResponderLog())
        if (line.find("unanswered") != std::string::npos)
            std::printf("  waited on: %s\n", line.c_str());
    return status;
}
