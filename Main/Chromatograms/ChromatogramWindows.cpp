/*
 * Start-up wiring that hands the contig model and the contig editor the callbacks for their
 * chromatogram windows, dialog, coverage graph and overview drawing. Nothing opens here: the trace
 * window lambda runs later, when the model asks for a window.
 */
#include "Main/Chromatograms/ChromatogramWindows.h"

#include "Main/Chromatograms/CMultiTraceDoc.h"
#include "Main/Chromatograms/CoverageGraph.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/HeterozygoteDialog.h"
#include "Main/Chromatograms/ReadingFrameMap.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigModel/CDataToUIInterface.h"

namespace {

// The contig overview's reading-frame band is the same map in the overview's geometry.
void DrawOverviewReadingFrames(CPersistentAlignment& item, const Rect& area, const LongRect& extent, const Rect* update,
                               std::array<Rect, 3>* rows)
{
    DrawReadingFrameMap(item, area, extent, kOverviewFrames, OrfSettingsFromPreferences(), update, rows);
}

} // namespace

void InstallChromatogramWindows(bool horizontalScroll)
{
    // The flag is captured by value because the lambda outlives this call.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Trace, [horizontalScroll](CPersistentAlignment& item, CDirector*& slot,
                                                                                      const ItemWindowRequest& request) {
        auto* window = new CTraceDoc(item);
        // The slot is filled before ITraceDoc runs, so the caller's pointer is already set while
        // the window initialises itself.
        slot = window;
        window->ITraceDoc(TraceWindowLineMode(horizontalScroll), request.stayHidden);
    });
    InstallMultiTraceWindow();
    InstallContigEditorHeterozygoteDialog();
    InstallCoverageGraphView();
    (void)InstallOverviewReadingFrameDrawer(&DrawOverviewReadingFrames);
}
