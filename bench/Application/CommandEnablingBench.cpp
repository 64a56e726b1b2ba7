// Times the project window's menu enabling pass (the selection's facts read from the project,
// the rules applied, the answer handed to the menu bar) with 10,000 top-level items of which all
// are selected, then a mixed selection of 10,000 reads and contigs; the target is under 1 ms per
// pass. The first selection is also timed as the menu bar runs the pass (every menu dimmed first).
// It also times filling the project one append at a time (and, for comparison, with the whole
// child list renumbered after every append, as appends once did) and closing it. The templates
// folder is one of its own with twenty templates. Headless, on the recording canvas:
//     build/bench/Application/CommandEnablingBench [--passes N]
#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectCommandTable.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CCollaborator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The medians of `rounds` passes, in milliseconds: wall time, and the time this thread ran (on a
// busy machine the wall time also counts the waits for a core).
struct Pass {
    double wall = 0, cpu = 0;
};
template <typename Step>
Pass MedianPass(Step step, int rounds)
{
    std::vector<double> times, cpuTimes;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadMilliseconds();
        step();
        cpuTimes.push_back(ThreadMilliseconds() - cpuStart);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    return Pass{times[times.size() / 2], cpuTimes[cpuTimes.size() / 2]};
}

// Fills a new project with items and selects them all; the answer is the milliseconds the
// appends took. wholeRenumber renumbers every child after each append.
double Fill(CGelApp& app, int items, int contigEvery, bool wholeRenumber = false)
{
    CreateUntitledProject(app);
    CProject& project = *app.GetProject();
    CPersistentAlignment& root = *project.GetRootFolder();
    static const std::vector<std::uint8_t> bases(300, 1);
    double appending = 0;
    for (int index = 0; index < items; ++index) {
        const bool contig = contigEvery > 0 && index % contigEvery == 0;
        HXCounted<CPersistentAlignment> item = contig ? project.NewContigHandle() : project.NewFragmentHandle();
        if (!contig) {
            item->GetRecord()->SetBases(std::int32_t(bases.size()), bases.data());
            item->GetRecord()->SetTrimmedLength(std::int32_t(bases.size()));
        }
        item->Rename((contig ? "Contig" : "read") + std::to_string(index), false);
        const Clock::time_point start = Clock::now();
        root.AppendChild(item.Get(), false, !wholeRenumber);
        if (wholeRenumber)
            root.GetData()->RenumberChildren();
        appending += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    CProjectGelsDoc* document = TheProjectGelsDoc();
    document->RefreshItemList();
    document->GetItemPane()->GetCurrentView()->SelectAll();
    return appending;
}

// Closing writes the store's pages: the wall time also counts the waits for the disk.
Pass CloseProjectTimed(CGelApp& app)
{
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadMilliseconds();
    (void)CloseProject(app, true);
    return Pass{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), ThreadMilliseconds() - cpuStart};
}

} // namespace

// A data folder of the bench's own whose templates folder holds what a user's might: twenty
// project templates and a few other files, whose types are read from their Finder information.
std::string MakeTemplatesFolder()
{
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("rw-enabling-bench-" + std::to_string(::getpid()));
    const fs::path templates = home / "Brindle Works" / "Readweaver" / "Templates";
    fs::create_directories(templates);
    for (int index = 0; index < 20; ++index)
        std::ofstream(templates / ("Template " + std::to_string(index) + ".rwp")) << "x";
    for (const char* name : {"notes.txt", "primers.fasta", "README"})
        std::ofstream(templates / name) << "x";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    return home.string();
}

int main(int argc, char** argv)
{
    // More passes make the pass stand out in a profile: CommandEnablingBench --passes 3001.
    int passes = 101;
    for (int arg = 1; arg + 1 < argc; ++arg)
        if (std::string(argv[arg]) == "--passes")
            passes = std::max(1, std::atoi(argv[++arg]));
    const std::string dataHome = MakeTemplatesFolder();
    Platform::ResetPlatformForTests();
    if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0) {
        std::fprintf(stderr, "no resources under %s\n", RW_BINARY_DIR);
        return 1;
    }
    NeoSetMemoryBudget(std::size_t(1) << 30);
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    Platform::SetResponderScript("always alert * -> item 1");
    auto* app = new CGelApp;
    app->Initialize();
    SetTheGelApp(app);

    // The whole pass, and its reading of the selection's facts alone.
    const auto pass = [] { TheProjectGelsDoc()->EnableCommands(); };
    const auto facts = [app] { (void)SelectionFactsOf(app->GetProject()->GetRootFolder(), 0, true); };
    // The pass as the menu bar runs it before a menu shows: every menu dimmed, then the chain from
    // the project window enables what it can.
    const auto menuBarPass = [] {
        CBureaucrat* saved = gTarget;
        gTarget = TheProjectGelsDoc();
        gBartender->PrepareMenusForUpdate();
        gTarget = saved;
    };
    const double formerFill = Fill(*app, 10000, 0, true);
    const Pass formerClose = CloseProjectTimed(*app);
    std::printf("filling 10,000 items, whole list renumbered per append %8.1f ms; closing %8.1f ms (%.1f ms CPU)\n",
                formerFill, formerClose.wall, formerClose.cpu);
    const double fill = Fill(*app, 10000, 0);
    std::printf("filling 10,000 items, appends numbering as they go     %8.1f ms\n", fill);
    Pass whole = MedianPass(pass, passes), part = MedianPass(facts, passes);
    std::printf("enabling, 10,000 reads selected             %8.3f ms (%.3f ms CPU; the facts %.3f ms)\n", whole.wall,
                whole.cpu, part.cpu);
    whole = MedianPass(menuBarPass, passes);
    std::printf("menu bar's pass, 10,000 reads selected      %8.3f ms (%.3f ms CPU)\n", whole.wall, whole.cpu);
    Fill(*app, 10000, 10);
    whole = MedianPass(pass, passes), part = MedianPass(facts, passes);
    std::printf("enabling, 10,000 reads and contigs selected %8.3f ms (%.3f ms CPU; the facts %.3f ms)\n", whole.wall,
                whole.cpu, part.cpu);
    const Pass close = CloseProjectTimed(*app);
    std::printf("closing the project of 10,000 reads and contigs        %8.1f ms (%.1f ms CPU)\n", close.wall, close.cpu);
    std::filesystem::remove_all(dataHome);
    return 0;
}
