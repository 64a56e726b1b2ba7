// How the contig window reaches its summary view, which lives above this library (its cells are
// the sequence editor's formatted cells): the summary library installs its maker when the
// application starts (InstallContigSummaryView). Without a maker the window has no summary view.
//
// The view is a pane of the window's view tree, which owns and deletes it; the window keeps this
// interface to it beside the pane.
#pragma once

#include <cstdint>

class CBureaucrat;
class CContigSelection;
class CPane;
class CPersistentAlignment;
class CPrintLayoutSet;
class CView;

class SummaryView {
public:
    virtual ~SummaryView() = default;
    virtual CPane* GetSummaryPane() = 0;
    // 0 one strand, 1 both strands, 2-4 the translation in frame 1-3, 5 all three frames.
    virtual void SetSummaryMode(std::int16_t mode) = 0;
    virtual std::int16_t GetSummaryMode() = 0;
    // Commands 10004, 15020 and 15049 while the summary is shown; true when applied.
    virtual bool ShowSummaryOptions() = 0;
    // Command 19005: asks for a file and writes the summary text; 0, or the error reported.
    virtual std::int32_t ExportSummary() = 0;
    virtual void ToggleRuler() = 0;
    virtual bool IsRulerShown() = 0;
    // The rows scroll to the selection's first base (or first selected row).
    virtual void GoToSelection() = 0;
    // The rows built again from the contig.
    virtual void RefreshSummary() = 0;
    // Commands 11601, 11602 and 12004.
    virtual void RebuildTranslations() = 0;
    // When the summary view is shown: the comparison follows the preference again.
    virtual void UpdateComparisonTarget() = 0;
    // Control-Option keys; true when one toggled an option.
    virtual bool ToggleOption(std::uint8_t keyCode) = 0;
    // The window's print layout while the summary is shown.
    virtual void BuildSummaryPrintLayout(CPrintLayoutSet& set) = 0;
    // The rows laid out for a printed page of width x height pixels (blocks as long as the page
    // holds, pages of the page's rows); 0 x 0 lays them out for the pane's own frame again.
    virtual void LayOutForPage(std::int32_t width, std::int32_t height) = 0;
};

// Makes the summary pane in the enclosure (filling it), for the window's contig and selection.
using SummaryViewMaker = SummaryView* (*)(CView* enclosure, CBureaucrat* supervisor, CContigSelection* selection,
                                          CPersistentAlignment& contig);
// Null removes it; answers the one installed before.
SummaryViewMaker InstallSummaryViewMaker(SummaryViewMaker maker);
SummaryViewMaker TheSummaryViewMaker();
