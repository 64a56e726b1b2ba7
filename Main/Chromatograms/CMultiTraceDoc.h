// CMultiTraceDoc: the one multi-trace window, which shows the chromatograms of a contig's reads
// that overlap the contig editor's selection, one trace pane per read, each centred on the
// selected stretch, in one to five columns (the multi-trace columns preference) of rows as high as
// the trace size preference says. The contig editor that filled it owns it: keys and commands the
// traces do not take go to that editor, so typing in a trace edits the contig.
//
// A fill is BeginFill (count), AddTrace per read in child order, EndFill, after which the window
// hears the shown contig's changes: a contig that closes (deleted, or its project closing) empties
// the window, so that no pane holds a read past its project. A fill with as many reads
// as the last one and unchanged preferences reuses the panes in order (they keep their places);
// any other fill lays them out anew. Closing hides and empties the window; the next request shows
// it again. While refresh is suspended a fill request is only remembered, and runs once on resume.
//
// Pane k (from 1) of C columns in a panorama W wide sits in cell column m = (k - 1) mod C, w = W / C
// wide (W for one column) and H high: a new row at the bottom when m is 0, else in the last row at
// left m × (w + 1). Its controller strip takes the cell's left 28 pixels, the plot the rest. A
// pane holds the samples about its centre base (CWrappedABIPlot.h) and shows the base in its
// middle; a resized pane loads the samples of its new width. The placement hint (2, centred, unless
// a pane is following the editor's cursor: 1 the cursor came leftwards, 3 rightwards) tells the
// panes where to place their samples when the Contig Chromatogram page lets them follow it.
//
// Command-dragging one trace onto another moves its read to the other's place in the contig; the
// panes follow any move of the contig's reads (their contents shift one pane along) without being
// laid out anew.
//
// The title's pop-up lists "Chromatograms", then the shown contig and everything above it; choosing
// one of those opens its editor.
//
// The window opens where it was last (the preference record keeps its frame whenever it is
// resized, deactivated, shown or closed) while that frame lies wholly on the desktop, else below
// the editor.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Documents/CDocumentExt.h"
#include "Main/Framework/CPanorama.h"

#include <cstdint>
#include <string>
#include <vector>

struct LegacyPreferenceValues;
class CABIPlotController;
class CConcensusDoc;
class CDataToUIInterface;
class CPersistentAlignment;
class CScrollPane;
class CWrappedABIPlot;
class CMultiTraceDoc;

class CMultiTracePanorama : public CPanorama {
public:
    static constexpr SInt16 kControllerWidth = 28;
    struct TracePane {
        CWrappedABIPlot* plot = nullptr;
        CABIPlotController* controller = nullptr;
        LongRect cell{};
        CPersistentAlignment* fragment = nullptr; // not counted: the plot holds it
        std::int32_t centre = 0, first = 0, last = 0;
    };

    CMultiTracePanorama(CView* enclosure, CMultiTraceDoc* owner, SInt16 width, SInt16 height);
    // A window deleted before its document (at quit) takes the panorama with it: the document
    // forgets it then.
    ~CMultiTracePanorama() override;
    void ForgetDocument() { document_ = nullptr; }
    // With no trace filled in: a line saying how the window is filled.
    void Draw(const Rect* area) override;
    // Each pane keeps its column: its edges move by the share of the change its column takes.
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    // Printed, the traces that show a read stand one under another, each a step (the first one's
    // height and 4) below the last, without their controller strips; a page holds whole steps.
    // The panes go back to their places when printing ends.
    void GetPrintExtent(std::int32_t* width, std::int32_t* height);
    std::int32_t GetPrintStep();
    // The printed places from the top of the printout: one per pane that shows a read, in order.
    struct PrintPlace {
        std::size_t pane;
        std::int32_t top;
    };
    std::vector<PrintPlace> GetPrintPlaces();
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    void PreparePrinting(SInt16* firstPage, SInt16* lastPage) override;
    void FinishPrinting() override;

    std::vector<TracePane> panes;
    std::int32_t fillIndex = 0;

private:
    CMultiTraceDoc* document_;
    struct PrintMove {
        CPane* plot;
        std::int32_t dh, dv;
    };
    std::vector<PrintMove> printMoves_;
    std::vector<CPane*> printHidden_;

public:
    std::int16_t columnsPreference = 0, traceHeightPreference = 0;
};

class CMultiTraceDoc : public CDocumentExt {
public:
    static constexpr long cmdClose = 4, cmdRedraw = 11601, cmdRedrawToo = 11602;
    static constexpr long cmdHelp = 10099, cmdHelpToo = 200101;
    static constexpr short kOpenEditorAlert = 2090, kLockedAlert = 2185;
    static constexpr const char* kTitlePrefix = "Chromatograms from ";
    static constexpr const char* kHelpTopic = "x_contig_chrom_editor";

    // The window, none before the first request or after its window was deleted.
    static CMultiTraceDoc* Current();
    // Makes the window (hidden) under the application when there is none; answers it.
    static CMultiTraceDoc* InitMultiTraceDoc();
    ~CMultiTraceDoc() override;

    // The columns preference's count (1 to 5) and the trace height for the trace size preference.
    static std::int32_t ColumnCount(std::int16_t columnsPreference);
    static SInt16 TraceHeight(std::int16_t traceSize);
    // Where pane k (from 1) goes in a panorama `width` wide whose bounds end at `bottom`.
    static LongRect CellFor(std::int32_t k, std::int32_t columns, std::int32_t width, std::int32_t bottom, SInt16 height);

    // The editor becomes the owner, its contig the shown one; the title names the contig.
    void SetContig(CConcensusDoc* editor, const std::string& contigName);
    void BeginFill(std::int32_t count);
    void AddTrace(CPersistentAlignment* fragment, std::int32_t centre, std::int32_t first, std::int32_t last);
    void EndFill();
    // Every pane keeps its read and is centred on the contig columns start to end.
    void UpdateTraces(std::int32_t start, std::int32_t end);
    // Removes every pane: the window shows nothing.
    void ClearTraces();
    void SetOwner(CConcensusDoc* editor);
    void DetachOwner();
    CConcensusDoc* GetOwner() const { return owner_; }
    // The plot's read went away (its plot let go of it): the pane forgets it too.
    void ForgetReadOf(const CWrappedABIPlot* plot);
    // The window was deleted before the document (the desktop deletes its windows at quit,
    // before the application deletes its documents): the document lets go of it and its panes.
    void ForgetWindow();
    // The bases of the editor's selection that the plot's pane shows, in the read's own
    // positions (first to last, either beyond the read when the selection is); false for a plot
    // of no pane.
    bool ShownBasesOf(const CWrappedABIPlot* plot, std::int32_t* first, std::int32_t* last) const;
    CPersistentAlignment* GetShownContig() const { return contig_.Get(); }
    CWrappedABIPlot* FindTraceForItem(CPersistentAlignment* item) const;
    // The dragged trace's read goes to the dropped-on trace's place among the contig's reads;
    // nothing for a drop on the dragged trace itself or outside every trace. True when it moved.
    bool DropTraceOnto(CWrappedABIPlot* dragged, CWrappedABIPlot* target);
    // The trace under a global point, none outside them.
    CWrappedABIPlot* TraceAtGlobalPoint(Point global) const;
    // The contig columns the panes show, from their shown positions; both unchanged without panes.
    void GetShownRange(std::int32_t* first, std::int32_t* last) const;
    std::int32_t GetFillCount() const;
    std::int32_t CountPanes() const;
    // How many times the panes were laid out anew (emptied for a fill or a close).
    std::int32_t CountLayouts() const { return layouts_; }
    CMultiTracePanorama* GetPanorama() const { return panorama_; }
    void SetPlacementHint(std::int16_t hint) { placementHint_ = hint; }
    std::int16_t GetPlacementHint() const { return placementHint_; }
    bool IsShown() const { return shown_; }
    void MarkShown() { shown_ = true; }
    void RefreshTraces();
    // Keeps the visible window's content frame in the preference record and marks it used.
    void SaveWindowFrame();
    // The saved frame when it is marked used and lies wholly inside `desktop`.
    static bool SavedFrameFits(const LegacyPreferenceValues& preferences, const Rect& desktop, Rect* frame);
    void Deactivate() override;
    void SuspendRefresh();
    void ResumeRefresh();
    // True while refresh is suspended: a fill request is only remembered.
    bool DeferFill();
    void RedrawControllers();

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    // The close box and command 4 hide and empty the window; the document stays for the next fill.
    bool RequestClose(bool quitting) override;
    void CloseWindow(CView* window) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    bool TitleClick(EventRecord* event, Point where) override;

private:
    CMultiTraceDoc();
    void MakeWindow();
    void HideAndEmpty();
    // Reads left the shown contig (taken out, or gone): their panes go at once and the others are
    // laid out anew with what they showed. True when any pane went.
    bool DropPanesOfReadsThatLeft();
    // A read moved among the contig's reads: the panes from the moved read's to the target's pass
    // their contents one along, and the target's pane shows the moved read.
    void FollowChildMove(CPersistentAlignment* moved, CPersistentAlignment* target);
    // Hears the given contig interface's changes from now on (none: nothing).
    void Listen(CDataToUIInterface* link);
    // Alert 2090; button 1 opens the editor of the first pane's read.
    void OfferToOpenEditor();
    void MakePane(std::int32_t k, CPersistentAlignment* fragment, std::int32_t centre);
    void ShowInPane(CMultiTracePanorama::TracePane& pane, CPersistentAlignment* fragment, std::int32_t centre);
    // The pane's plot that answers first: the one selecting called bases (a click in one pane's
    // called bases ends the others' selection), else the one that is the target; none otherwise.
    CWrappedABIPlot* ActivePlot() const;

    CScrollPane* scroll_ = nullptr;
    CMultiTracePanorama* panorama_ = nullptr;
    HXCounted<CPersistentAlignment> contig_;
    CConcensusDoc* owner_ = nullptr;
    bool rebuild_ = true;
    bool shown_ = false;
    bool refreshAllowed_ = true;
    bool refreshRequested_ = false;
    std::int16_t placementHint_ = 2;
    std::int32_t layouts_ = 0;
    CDataToUIInterface* listening_ = nullptr;
};

// Fills the multi-trace window from the editor's selection (the reads that overlap the selected
// contig columns and have a trace), making it and showing it beside the editor the first time. A
// failure deletes the window and is reported ('STR#' 4003 item 19). A window shown already comes
// to the front only when asked. Unless asked to place it, a window shown for the first time
// stays where it is (whoever asked arranges it).
void ShowMultiTraceWindow(CConcensusDoc& editor, bool bringToFront = true, bool placeOnFirstShow = true);
// The editor's selection changed: only a shown window filled by this editor follows it, without
// coming to the front. With the contig chromatogram option of the preference record on and as
// many reads in the new selection as the window has panes, the panes keep their reads and only
// move to the new columns; otherwise the window is filled again.
void FollowEditorSelection(CConcensusDoc& editor);
// The contig editor's way to the window (MultiTraceWindowHook); the program installs it once.
void InstallMultiTraceWindow();
