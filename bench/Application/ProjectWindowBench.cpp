// Makes a project of 100,000 fragments (1,000 contigs of 100 reads) and one of 10,000 top-level
// fragments, saves them, and prints the wall time of opening each and showing its window, and of
// a full redraw of the project list (only the rows in view are drawn, so the redraw should not
// grow with the item count). Headless, on the recording canvas:
//     build/bench/Application/ProjectWindowBench
#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

HXCounted<CPersistentAlignment> Fragment(CProject& project, const std::string& name)
{
    static const std::vector<std::uint8_t> bases(300, 1);
    HXCounted<CPersistentAlignment> fragment = project.NewFragmentHandle();
    fragment->GetRecord()->SetBases(std::int32_t(bases.size()), bases.data());
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(bases.size()));
    fragment->Rename(name, false);
    return fragment;
}

// A saved project of `contigs` contigs of `reads` fragments each plus `loose` top-level fragments.
void MakeProject(CGelApp& app, const std::string& path, int contigs, int reads, int loose)
{
    CreateUntitledProject(app);
    CProject& project = *app.GetProject();
    CPersistentAlignment& root = *project.GetRootFolder();
    for (int c = 0; c < contigs; ++c) {
        HXCounted<CPersistentAlignment> contig = project.NewContigHandle();
        contig->Rename("Contig[" + std::to_string(c + 1) + "]", false);
        root.AppendChild(contig.Get(), false, true);
        for (int r = 0; r < reads; ++r)
            contig->AppendChild(Fragment(project, "read" + std::to_string(r)).Get(), false, true);
    }
    for (int f = 0; f < loose; ++f)
        root.AppendChild(Fragment(project, "item" + std::to_string(f)).Get(), false, true);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);
    if (!SaveProject(app, &spec, false))
        std::fprintf(stderr, "could not save %s\n", path.c_str());
    (void)CloseProject(app, true);
}

void TimeOpen(CGelApp& app, const std::string& path, const char* what)
{
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);
    const Clock::time_point start = Clock::now();
    const std::int16_t code = OpenProjectFile(app, spec, false);
    std::printf("open %-34s %9.1f ms (code %d)\n", what, MillisecondsSince(start), code);
}

void TimeRedraw(Platform::RecordingCanvas& screen, const char* what)
{
    CWindow* window = TheProjectGelsDoc()->GetWindow();
    const int rounds = 20;
    const Clock::time_point start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        screen.clear();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
    }
    std::printf("full redraw %-27s %9.2f ms\n", what, MillisecondsSince(start) / rounds);
}

} // namespace

int main()
{
    Platform::ResetPlatformForTests();
    if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0) {
        std::fprintf(stderr, "no resources under %s\n", RW_BINARY_DIR);
        return 1;
    }
    // A new project keeps its records resident until its first save: room for all of them.
    NeoSetMemoryBudget(std::size_t(1) << 30);
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    Platform::SetResponderScript("always alert * -> item 1");
    auto* app = new CGelApp;
    app->Initialize();
    SetTheGelApp(app);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string large = (folder / "large.rwp").string();
    const std::string wide = (folder / "wide.rwp").string();
    MakeProject(*app, large, 1000, 100, 0);
    MakeProject(*app, wide, 0, 0, 10000);

    TimeOpen(*app, large, "100,000 fragments in 1,000 contigs");
    TimeRedraw(screen, "of 1,000 contigs");
    (void)CloseProject(*app, true);
    TimeOpen(*app, wide, "10,000 top-level fragments");
    TimeRedraw(screen, "of 10,000 items");
    (void)CloseProject(*app, true);

    std::filesystem::remove_all(folder);
    return 0;
}
