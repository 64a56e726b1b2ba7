// Times the project window's menu enabling pass (the selection's facts read from the project,
// the rules applied, the answer handed to the menu bar) with 10,000 top-level items of which all
// are selected, then a mixed selection of 10,000 reads and contigs; the target is under 1 ms per
// pass. Headless, on the recording canvas:
//     build/bench/Application/CommandEnablingBench
#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The median of `rounds` passes, in milliseconds.
double MedianPass(CProjectGelsDoc& document, int rounds)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        document.EnableCommands();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Fill(CGelApp& app, int items, int contigEvery)
{
    CreateUntitledProject(app);
    CProject& project = *app.GetProject();
    CPersistentAlignment& root = *project.GetRootFolder();
    static const std::vector<std::uint8_t> bases(300, 1);
    for (int index = 0; index < items; ++index) {
        const bool contig = contigEvery > 0 && index % contigEvery == 0;
        HXCounted<CPersistentAlignment> item = contig ? project.NewContigHandle() : project.NewFragmentHandle();
        if (!contig) {
            item->GetRecord()->SetBases(std::int32_t(bases.size()), bases.data());
            item->GetRecord()->SetTrimmedLength(std::int32_t(bases.size()));
        }
        item->Rename((contig ? "Contig" : "read") + std::to_string(index), false);
        root.AppendChild(item.Get(), false, true);
    }
    CProjectGelsDoc* document = TheProjectGelsDoc();
    document->RefreshItemList();
    document->GetItemPane()->GetCurrentView()->SelectAll();
}

} // namespace

int main()
{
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

    Fill(*app, 10000, 0);
    std::printf("enabling, 10,000 reads selected             %8.3f ms\n", MedianPass(*TheProjectGelsDoc(), 101));
    Fill(*app, 10000, 10);
    std::printf("enabling, 10,000 reads and contigs selected %8.3f ms\n", MedianPass(*TheProjectGelsDoc(), 101));
    (void)CloseProject(*app, true);
    return 0;
}
