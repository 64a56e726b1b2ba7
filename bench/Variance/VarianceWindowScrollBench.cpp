// The variance table window as the user has it, headless: the bases table over 1,000 samples of a
// 16,569-base mitochondrial genome (each sample the genome with 20 to 60 substitutions and a few
// deletions from 400 polymorphic sites) opened against the reference, then paged down and right by
// its scroll bars, each page with the window's redraw of what it uncovered. Prints the time the
// window took to open and the median, 99th percentile and largest page. The targets: the table
// built under 2 s, a page under 16 ms at the 99th percentile.
//
//   build-release/bench/Variance/VarianceWindowScrollBench [pages]
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/Variance/Windows/VarianceTable.h"
#include "Platform/UI/Controls.h"

#include "MitochondrialPopulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace VarianceBench;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Figures {
    double median, p99, largest;
};

Figures Summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

// Pages with a bar's page part until the count is reached, starting over at the top when the bar
// reaches its end; each page includes the window's redraw.
std::vector<double> Page(CScrollPane& scroller, bool vertical, CWindow& window, int pages)
{
    std::vector<double> times;
    for (int page = 0; page < pages; ++page) {
        CScrollBar* bar = vertical ? scroller.GetVerticalBar() : scroller.GetHorizontalBar();
        if (GetControlValue(bar->GetMacControl()) >= GetControlMaximum(bar->GetMacControl())) {
            vertical ? scroller.DoVerticalPart(kControlUpButtonPart) : scroller.DoHorizontalPart(kControlUpButtonPart);
            CPanorama* panorama = scroller.GetPanorama();
            const LongPoint top{0, 0};
            panorama->ScrollTo(&top, true);
            window.Update();
        }
        const Clock::time_point start = Clock::now();
        vertical ? scroller.DoVerticalPart(kControlPageDownPart) : scroller.DoHorizontalPart(kControlPageDownPart);
        window.Update();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    const int pages = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    RunningApplication running;
    if (!running.startApplication()) {
        std::printf("the application's resources could not be opened\n");
        return 1;
    }
    {
        Population population("Contig[0001]");
        CVarianceReviewMgr& manager = CVarianceReviewMgr::Instance();
        manager.SetOwners(running.app, nullptr);
        const Clock::time_point opening = Clock::now();
        if (!manager.OpenTable(1, population.samples, false, false) || !manager.GetBasesTable()) {
            std::printf("the table did not open\n");
            return 1;
        }
        VarianceDoc* document = manager.GetBasesTable();
        CWindow& window = *document->GetWindow();
        window.Update();
        std::printf("%d samples of %d bases: %d positions; opening the table window %.0f ms\n", kSamples, kGenomeLength,
                    document->GetAdapter()->GetPositionCount(), Milliseconds(Clock::now() - opening));
        VarianceTableBase& table = *document->GetTable();
        for (const bool vertical : {true, false}) {
            const Figures figures =
                Summary(Page(vertical ? *table.GetRowScroller() : *table.GetColumnScroller(), vertical, window, pages));
            std::printf("  page %s: median %.2f ms, p99 %.2f ms, largest %.2f ms (%d pages)\n", vertical ? "down" : "right",
                        figures.median, figures.p99, figures.largest, pages);
        }
        document->RequestClose(false);
        manager.SetOwners(nullptr, nullptr);
    }
    running.stopApplication();
    return 0;
}
