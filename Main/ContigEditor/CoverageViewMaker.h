// How the contig editor gets its coverage view, whose graph lives in the chromatogram displays
// above this library: that library installs the maker when it is set up. Without one the editor
// has no coverage view (command 11254 stays off).
#pragma once

#include <functional>

class CConcensusDoc;
class CPane;
class CPrintLayoutSet;
class CToolPane;

// What the maker builds in the editor's window: the view's tool pane (detached, with its own
// buttons), the graph pane in it, and the view's print layout set. The editor keeps and deletes
// the tool pane and the layout set; the pane goes with its tool pane.
struct CoverageViewParts {
    CPane* pane = nullptr;
    CToolPane* toolPane = nullptr;
    CPrintLayoutSet* printLayout = nullptr;
};

using CoverageViewMaker = std::function<CoverageViewParts(CConcensusDoc&)>;

// An empty maker removes it; answers the one installed before.
CoverageViewMaker InstallCoverageViewMaker(CoverageViewMaker maker);
const CoverageViewMaker& TheCoverageViewMaker();
