#include "Main/Chromatograms/ChromatogramWindows.h"

#include "Main/Chromatograms/CMultiTraceDoc.h"
#include "Main/Chromatograms/CoverageGraph.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/HeterozygoteDialog.h"
#include "Main/ContigModel/CDataToUIInterface.h"

void InstallChromatogramWindows(bool horizontalScroll)
{
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::Trace, [horizontalScroll](CPersistentAlignment& item, CDirector*& slot,
                                                                                      const ItemWindowRequest& request) {
        auto* window = new CTraceDoc(item);
        slot = window;
        window->ITraceDoc(TraceWindowLineMode(horizontalScroll), request.stayHidden);
    });
    InstallMultiTraceWindow();
    InstallContigEditorHeterozygoteDialog();
    InstallCoverageGraphView();
}
