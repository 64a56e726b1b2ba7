// The multi-trace window (see the header).
#include "Main/Chromatograms/CMultiTraceDoc.h"

#include "Main/Chromatograms/CABIPlotController.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/Documents/ItemPathMenu.h"
#include "Main/Chromatograms/TracePlotScale.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CPrinter.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/Events.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace {

// The one trace window in existence, or null. InitMultiTraceDoc sets it only after the window has
// been built, and the destructor clears it. The hook, the fill and the selection-following code
// all reach the window through Current(), so each must allow for null. Closing the window normally
// only hides and empties it, so this pointer usually outlives what the user sees as a closed
// window.
CMultiTraceDoc* gMultiTraceDoc = nullptr;

constexpr std::uint8_t kMultiTraceScrollKeys[] = {115, 116, 119, 121}; // Home, Page Up, End, Page Down
constexpr std::int16_t kMultiTraceErrorContexts = 4003, kMultiTraceContext = 19;
constexpr SInt16 kMultiTraceWindowWidth = 620, kMultiTraceWindowHeight = 360;
constexpr SInt16 kMultiTraceScrollBar = 16;

bool IsMultiTraceScrollKey(std::uint8_t keyCode)
{
    return std::find(std::begin(kMultiTraceScrollKeys), std::end(kMultiTraceScrollKeys), keyCode) != std::end(kMultiTraceScrollKeys);
}

// Whether the read has a trace of its own to show.
bool HasTraceOfItsOwn(CPersistentAlignment& fragment)
{
    // The tests run from the outside in, each guarding the call after it: a read without data, or
    // whose data has no original, answers false instead of being dereferenced. ReadsInSelection
    // and AddTrace both rely on this, so a read that fails here gets no new pane.
    CPersistentAlignmentData* data = fragment.GetData();
    return data && data->HasChromatogram() && data->GetOriginalData() && data->GetOriginalData()->HasTrace();
}

// A trace pane's plot: the panorama places and sizes its panes itself, column by column. A
// Command-drag drops the trace on another to reorder the contig's reads.
class CMultiTracePlot : public CWrappedABIPlot {
public:
    CMultiTracePlot(CView* enclosure, CMultiTraceDoc* window, SInt16 width, SInt16 height, Trace trace)
        : CWrappedABIPlot(enclosure, window, width, height, std::move(trace), 0), window_(window)
    {
        hSizing_ = kSizeFixed;
        vSizing_ = kSizeFixed;
    }
    // A read that goes away is let go of by the plot; the pane must not keep pointing at it.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override
    {
        // The inherited handler may drop the plot's read, so whether there was one has to be noted
        // before the call. Only the change from a read to none is passed on, and the document then
        // nulls the uncounted pointer in the matching pane.
        const bool hadFragment = GetFragment() != nullptr;
        CWrappedABIPlot::OnSourceChanged(source, reason, info);
        if (hadFragment && !GetFragment() && window_)
            window_->ForgetReadOf(this);
    }
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override
    {
        // A plain click, or any click when no editor owns the window, is handled as in an ordinary
        // plot. Only a Command-click with an owner starts the reordering drag.
        if (!(modifiers & cmdKey) || !window_ || !window_->GetOwner()) {
            CWrappedABIPlot::HandleClick(drawingPoint, modifiers, when);
            return;
        }
        Prepare();
        Point global = drawingPoint;
        LocalToGlobal(&global);
        // The loop body is empty because the call itself updates the point, so when the button
        // comes up the variable holds the place of release in global coordinates.
        while (Platform::StillDownStep(&global)) {
        }
        // A drop that lands on no pane, on the same pane or on a read that is no longer in the
        // contig changes nothing, and this pane is merely redrawn. After a successful drop the
        // panes are redrawn by FollowChildMove instead.
        if (!window_->DropTraceOnto(this, window_->TraceAtGlobalPoint(global)))
            InvalidateFrame();
    }

protected:
    // Beside the contig editor a pane is a window onto the read's trace: the header line names the
    // read and what the editor selects of it, and the editor's selected bases show inverted.
    bool IsWholeTrace() const override { return false; }
    // The editor's selection as it is now, so that the panes follow clicks in the editor and in
    // the panes alike.
    bool SelectedBaseRange(std::int32_t* first, std::int32_t* last) override
    {
        // The range comes back in the read's own bases and is cut to those that exist. With 500
        // bases, a selection of 490 to 520 becomes 490 to 499, while -20 to -5 becomes 0 to -5 and
        // is reported as no selection. The outputs may have been written even when the answer is
        // false, so a caller must set them again before using them.
        if (!window_ || !window_->GetOwner() || !OwnerSelectedBases(first, last))
            return false;
        *first = std::max(*first, 0);
        *last = std::min(*last, CountFragmentBases() - 1);
        return *first <= *last;
    }
    std::vector<CABIPlot*> SiblingPlots() const override
    {
        std::vector<CABIPlot*> plots;
        if (window_ && window_->GetPanorama())
            for (const CMultiTracePanorama::TracePane& pane : window_->GetPanorama()->panes)
                if (pane.plot && pane.plot != this)
                    plots.push_back(pane.plot);
        return plots;
    }
    std::uint8_t HeaderMismatchBase() override
    {
        // Compares the read with the consensus at the start column of the editor's selection and
        // returns the read's base only where the two differ. Zero stands for everything else: no
        // usable selection, a whole read selected, a column outside the read or the contig, or
        // agreement.
        CContigSelection* selection = OwnerContigSelection();
        CPersistentAlignment* fragment = GetFragment();
        CPersistentAlignment* contig = window_ ? window_->GetShownContig() : nullptr;
        if (!selection || !fragment || !contig || IsSelectedAsWhole())
            return 0;
        const std::int16_t kind = selection->GetKind();
        if (kind != CContigSelection::kFragmentBases && kind != CContigSelection::kConsensus)
            return 0;
        const std::int32_t column = selection->GetStart();
        // Contig columns become read bases by taking off the read's offset: column 150 in a read
        // with offset 120 is base 30. A column before the read gives a negative base, which the
        // next test turns away.
        const std::int32_t base = column - fragment->GetData()->GetOffset();
        if (base < 0 || base >= CountFragmentBases() || column < 0 || column >= contig->GetData()->GetStoredLength(false))
            return 0;
        // Both sides are masked to their low six bits, so a difference in the upper two bits alone
        // does not count as a mismatch. The value returned is masked as well.
        const std::uint8_t own = fragment->GetData()->GetBaseAt(base, false) & 0x3F;
        const std::uint8_t consensus = contig->GetData()->GetBaseAt(column, false) & 0x3F;
        return own != consensus ? own : 0;
    }
    bool GetPlacementHint(std::int16_t* hint) const override
    {
        if (!window_)
            return false;
        *hint = window_->GetPlacementHint();
        return true;
    }
    void SetPlacementHint(std::int16_t hint) override
    {
        if (window_)
            window_->SetPlacementHint(hint);
    }
    std::string HeaderText() override
    {
        std::string text = CWrappedABIPlot::HeaderText();
        std::int32_t first = 0, last = -1;
        CPersistentAlignment* fragment = GetFragment();
        // While called bases are being selected on screen the inherited header stands alone. On
        // paper that state is ignored, and the editor's range is still added.
        if (text.empty() || !fragment || (IsSelectingCalledBases() && !OnPaper()))
            return text;
        // On paper a trace that the editor selects nothing of says which base it stands about.
        if (!SelectedBaseRange(&first, &last)) {
            if (!OnPaper() || GetCurrentBase() < 0 || GetCurrentBase() >= CountFragmentBases())
                return text;
            // SelectedBaseRange may have left cut-off values behind, so both ends are set again
            // here. Being equal, they lead to the single-base wording below.
            first = last = GetCurrentBase();
        }
        CPersistentAlignmentData& data = *fragment->GetData();
        if (first < last)
            return text + " Fragment bases #" + PositionText(data.GetPosition(first)) + "-" +
                   PositionText(data.GetPosition(last));
        // Two numberings appear side by side: the position that the data gives for the base, and
        // the plain count. The index starts at zero, so base index 1233 is shown as base 1,234.
        return text + " Fragment base #" + PositionText(data.GetPosition(first)) + ". Base " + WithThousands(first + 1) +
               " of " + WithThousands(CountFragmentBases());
    }

private:
    static std::string WithThousands(std::int32_t value)
    {
        std::string digits = std::to_string(value);
        // Works from the right so that earlier insertions do not shift later ones: 1234567 first
        // becomes 1234,567 and then 1,234,567. Up to three digits the loop does not run. A minus
        // sign would be counted as a digit, but the callers pass only a count of bases or an index
        // of at least zero plus one.
        for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(std::size_t(at), ",");
        return digits;
    }

    CMultiTraceDoc* window_;
};

// Lets the contig editor drive the trace window through an interface. Each method looks up the
// current window afresh and holds no pointer of its own, so the window may be created or destroyed
// between calls. Without a window the calls do nothing or give a neutral answer, except
// FillSelectionTraces, which can create one.
class MultiTraceHook : public MultiTraceWindowHook {
public:
    void FillSelectionTraces(CConcensusDoc& editor, bool bringToFront, bool placeOnFirstShow) override
    {
        ShowMultiTraceWindow(editor, bringToFront, placeOnFirstShow);
    }
    void SuspendUpdates() override
    {
        if (CMultiTraceDoc* window = CMultiTraceDoc::Current())
            window->SuspendRefresh();
    }
    void ResumeUpdates() override
    {
        if (CMultiTraceDoc* window = CMultiTraceDoc::Current())
            window->ResumeRefresh();
    }
    bool DeferWhileSuspended() override
    {
        CMultiTraceDoc* window = CMultiTraceDoc::Current();
        return window && window->DeferFill();
    }
    void FollowSelection(CConcensusDoc& editor) override { FollowEditorSelection(editor); }
    void EditorClosing(CConcensusDoc& editor) override
    {
        // Only the editor that fills the window may detach it. When another contig's editor
        // closes, the traces and their owner stay as they are.
        if (CMultiTraceDoc* window = CMultiTraceDoc::Current(); window && window->GetOwner() == &editor)
            window->DetachOwner();
    }
    CDocument* GetTraceDocument() const override { return CMultiTraceDoc::Current(); }
    bool IsTraceWindowShown() const override
    {
        const CMultiTraceDoc* window = CMultiTraceDoc::Current();
        return window && window->IsShown();
    }
    // Deleting null does nothing, so no test is needed when there is no window. The document's
    // destructor clears the global pointer, and the next fill then builds a new window.
    void DestroyTraceWindow() override { delete CMultiTraceDoc::Current(); }
    std::int16_t SetDirectionCode(std::int16_t code) override
    {
        CMultiTraceDoc* window = CMultiTraceDoc::Current();
        // Without a window the answer is 2, the same value that MakeWindow gives a new window as
        // its placement hint. Otherwise the new code is stored and the one it replaces is
        // returned.
        if (!window)
            return 2;
        const std::int16_t before = window->GetPlacementHint();
        window->SetPlacementHint(code);
        return before;
    }
    bool GetShownRange(std::int32_t* first, std::int32_t* last) const override
    {
        const CMultiTraceDoc* window = CMultiTraceDoc::Current();
        if (!window || !window->IsShown() || !window->GetPanorama() || window->CountPanes() == 0)
            return false;
        *first = 100000000;
        *last = -1;
        window->GetShownRange(first, last);
        return *first <= *last;
    }
    bool HasUsableSavedFrame() const override
    {
        Rect saved{};
        Rect desktop = Platform::ScreenBounds();
        // The menu bar is taken off the top of the screen, so a frame reaching under it counts as
        // unusable. ShowMultiTraceWindow computes the desktop in the same way, so both come to the
        // same answer.
        desktop.top = SInt16(desktop.top + Platform::kMenuBarHeight);
        return CMultiTraceDoc::SavedFrameFits(LegacyPreferenceRecord(), desktop, &saved);
    }
};

} // namespace

// ---- the panorama

CMultiTracePanorama::CMultiTracePanorama(CView* enclosure, CMultiTraceDoc* owner, SInt16 width, SInt16 height)
    : CPanorama(enclosure, owner, width, height, 0, 0, kSizeElastic, kSizeElastic), document_(owner)
{
    SetAcceptsClicks(true);
}

CMultiTracePanorama::~CMultiTracePanorama()
{
    // The window may go before the document, which must then drop its pointers to the views. In
    // the opposite order the document's destructor calls ForgetDocument first, and the test here
    // keeps this from calling into a deleted document.
    if (document_)
        document_->ForgetWindow();
}

void CMultiTraceDoc::ForgetWindow()
{
    panorama_ = nullptr;
    scroll_ = nullptr;
    SetWindow(nullptr);
}

void CMultiTracePanorama::Draw(const Rect* area)
{
    (void)area;
    if (fillIndex != 0 && !panes.empty())
        return;
    // An empty window says how it gets its traces, a third of the way down.
    Str255 text;
    const std::string line = "Select bases in a contig, then choose Show Chromatogram.";
    // Quickdraw takes a Pascal string, with the length in the first byte and the characters after
    // it. The message must therefore stay within 255 characters.
    text[0] = std::uint8_t(line.size());
    std::memcpy(text + 1, line.data(), line.size());
    LongRect frame{};
    GetFrame(&frame);
    Rect drawing{};
    FrameToDrawingRect(&frame, &drawing);
    TextFont(3);
    TextSize(10);
    const SInt16 width = StringWidth(text);
    // The line is centred by halving the space left over: 300 pixels of text in a pane 600 wide
    // start 150 from its left edge.
    MoveTo(SInt16(drawing.left + (drawing.right - drawing.left - width) / 2),
           SInt16(drawing.top + (drawing.bottom - drawing.top) / 3));
    DrawString(text);
}

void CMultiTracePanorama::ResizeByDelta(const Rect* delta, bool redraw)
{
    const std::int32_t change = delta ? delta->right - delta->left : 0;
    if (change != 0 && !panes.empty()) {
        // The column count is the one the panes were laid out with, not the present preference,
        // which may have changed since. Otherwise the panes would be shifted as if they stood in
        // other columns.
        const std::int32_t columns = CMultiTraceDoc::ColumnCount(columnsPreference);
        std::int32_t column = 0;
        for (TracePane& pane : panes) {
            // Each cell takes its share of the change, and its right edge moves exactly as far as
            // the left edge of the next column. For 10 more pixels in three columns the left edges
            // move by 0, 3 and 6 and the right edges by 3, 6 and 10, so rounding opens no gaps and
            // the whole change is used.
            const std::int32_t leftMove = change * column / columns;
            const std::int32_t rightMove = change * (column + 1) / columns;
            pane.cell.left += leftMove;
            pane.cell.right += rightMove;
            if (pane.plot) {
                Rect plotDelta{0, SInt16(leftMove), 0, SInt16(rightMove)};
                pane.plot->ResizeByDelta(&plotDelta, false);
                // A wider or narrower pane holds a wider or narrower window of samples.
                if (pane.fragment)
                    pane.plot->ShowFragment(pane.plot->GetDocument(), pane.fragment, pane.plot->GetCurrentBase());
                pane.plot->InvalidateFrame();
            }
            if (pane.controller) {
                // Left and right move by the same amount, so the controller strip keeps its width
                // and stays against its plot. Only the plot takes up the change in width.
                Rect controllerDelta{0, SInt16(leftMove), 0, SInt16(leftMove)};
                pane.controller->ResizeByDelta(&controllerDelta, false);
                pane.controller->InvalidateFrame();
            }
            column = (column + 1) % columns;
        }
    }
    CPanorama::ResizeByDelta(delta, redraw);
    // A new size is remembered at once, without waiting for the window to be deactivated.
    // SaveWindowFrame ignores the call while the window is hidden.
    if (auto* document = dynamic_cast<CMultiTraceDoc*>(GetNextHandler()))
        document->SaveWindowFrame();
}

// ---- printing

void CMultiTracePanorama::GetPrintExtent(std::int32_t* width, std::int32_t* height)
{
    // Measures only the panes that have both a plot and a read, the same test that GetPrintPlaces
    // uses. Width is the widest trace and height the sum of the frames. With nothing to print both
    // are zero, and DoPrint still lays out one strip each way.
    std::int32_t widest = 0, total = 0;
    for (const TracePane& pane : panes) {
        if (!pane.plot || !pane.fragment)
            continue;
        LongRect frame{};
        pane.plot->GetFrame(&frame);
        widest = std::max(widest, frame.right - frame.left);
        total += frame.bottom - frame.top;
    }
    if (width)
        *width = widest;
    if (height)
        *height = total;
}

std::int32_t CMultiTracePanorama::GetPrintStep()
{
    // The first pane that shows a read sets the step for all of them: its height plus 4 pixels of
    // space. With no such pane the answer is 1 rather than 0, because DoPrint divides by it.
    for (const TracePane& pane : panes)
        if (pane.plot && pane.fragment) {
            LongRect frame{};
            pane.plot->GetFrame(&frame);
            return frame.bottom - frame.top + 4;
        }
    return 1;
}

std::vector<CMultiTracePanorama::PrintPlace> CMultiTracePanorama::GetPrintPlaces()
{
    std::vector<PrintPlace> places;
    const std::int32_t step = GetPrintStep();
    std::int32_t top = 0;
    // Keeps the pane's index beside its place on paper, since panes without a read are passed over
    // and take up no room. With traces 100 high the tops are 0, 104, 208 and so on.
    for (std::size_t k = 0; k < panes.size(); ++k)
        if (panes[k].plot && panes[k].fragment) {
            places.push_back({k, top});
            top += step;
        }
    return places;
}

void CMultiTracePanorama::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    if (!printer || pageWidth <= 0 || pageHeight <= 0)
        return;
    std::int32_t width = 0, height = 0;
    GetPrintExtent(&width, &height);
    // Pages end between traces: a page is as many whole steps as fit (one when none does).
    const std::int32_t step = GetPrintStep();
    // Cutting the page to whole steps keeps a trace from being split across two pages. With a step
    // of 104 and a page of 700 the strip is 624, or six traces. If the step is 800, the remainder
    // takes away the whole page, and the strip becomes 800 instead of zero.
    const auto stripHeight = SInt16(std::max<std::int32_t>(step, pageHeight - pageHeight % step));
    // Division rounded up: with strips of 624, a height of 624 needs one page and 625 needs two.
    // The lower bound keeps at least one strip when there is nothing to print.
    const auto down = SInt16(std::max<std::int32_t>(1, (height - 1) / stripHeight + 1));
    const auto across = SInt16(std::max<std::int32_t>(1, (width - 1) / pageWidth + 1));
    printer->SetUniformStrips(down, across);
    printer->SetAllHStrips(pageWidth);
    printer->SetAllVStrips(stripHeight);
}

void CMultiTracePanorama::PreparePrinting(SInt16* firstPage, SInt16* lastPage)
{
    // For the printout the traces that show a read stand one under another from the top left,
    // each a step below the last; the controller strips and the empty panes step aside.
    printMoves_.clear();
    printHidden_.clear();
    const std::vector<PrintPlace> places = GetPrintPlaces();
    for (std::size_t k = 0; k < panes.size(); ++k) {
        TracePane& pane = panes[k];
        for (CPane* view : {static_cast<CPane*>(pane.controller), static_cast<CPane*>(pane.plot)}) {
            const bool placed = view == pane.plot &&
                                std::any_of(places.begin(), places.end(), [k](const PrintPlace& p) { return p.pane == k; });
            // Only views that are visible now are hidden and noted. A controller that MakePane hid
            // because its plot had no data is thus left out of the list, and FinishPrinting does
            // not bring it back.
            if (view && !placed && view->IsVisible()) {
                view->Hide();
                printHidden_.push_back(view);
            }
        }
    }
    for (const PrintPlace& place : places) {
        CPane* plot = panes[place.pane].plot;
        LongRect frame{};
        plot->GetFrame(&frame);
        LongPoint at{frame.top, frame.left};
        plot->FrameToEnclosurePoint(&at);
        // The corner is first turned into the panorama's coordinates, and the difference to the
        // target place is the move. A plot at 216 across and 300 down, meant for top 104, moves by
        // -216 and -196. The move is recorded so that FinishPrinting can undo it exactly.
        const std::int32_t dh = -at.h, dv = place.top - at.v;
        plot->MoveBy(dh, dv, false);
        printMoves_.push_back({plot, dh, dv});
    }
    // The inherited preparation comes last, when the traces already stand where they will be
    // printed. FinishPrinting goes the other way round: the inherited part first, then the moves
    // and the hidden views.
    CPanorama::PreparePrinting(firstPage, lastPage);
}

void CMultiTracePanorama::FinishPrinting()
{
    CPanorama::FinishPrinting();
    for (const PrintMove& move : printMoves_)
        move.plot->MoveBy(-move.dh, -move.dv, false);
    for (CPane* pane : printHidden_)
        pane->Show();
    printMoves_.clear();
    printHidden_.clear();
}

// ---- the window

CMultiTraceDoc* CMultiTraceDoc::Current() { return gMultiTraceDoc; }

CMultiTraceDoc::CMultiTraceDoc() { SetPlainPrinting(true); }

CMultiTraceDoc* CMultiTraceDoc::InitMultiTraceDoc()
{
    if (gMultiTraceDoc)
        return gMultiTraceDoc;
    // A document is a director of the application from its making.
    auto* document = new CMultiTraceDoc;
    // The global pointer is still null while the window is being made. If that fails, the
    // half-built document is deleted and the error passed on, so Current() never returns a
    // document without a finished window and the next call can try again.
    try {
        document->MakeWindow();
    } catch (...) {
        delete document;
        throw;
    }
    gMultiTraceDoc = document;
    return document;
}

CMultiTraceDoc::~CMultiTraceDoc()
{
    // The subscription ends before anything else is taken down, so that no notice from the contig
    // reaches a document that is being destroyed.
    Listen(nullptr);
    if (gMultiTraceDoc == this)
        gMultiTraceDoc = nullptr;
    // The panorama goes with the window, after the document.
    if (panorama_) {
        panorama_->panes.clear();
        panorama_->ForgetDocument();
    }
}

std::int32_t CMultiTraceDoc::ColumnCount(std::int16_t columnsPreference)
{
    // Preferences 1 to 4 mean 2 to 5 columns, and any other value means one. The result is never
    // zero, so the layout code can divide by it.
    return columnsPreference >= 1 && columnsPreference <= 4 ? columnsPreference + 1 : 1;
}

SInt16 CMultiTraceDoc::TraceHeight(std::int16_t traceSize) { return CABIPlotHeight(traceSize); }

LongRect CMultiTraceDoc::CellFor(std::int32_t k, std::int32_t columns, std::int32_t width, std::int32_t bottom, SInt16 height)
{
    // Cells are numbered from 1 and fill row by row. With three columns, a width of 600 and a
    // height of 100, cell 1 starts at the current bottom, 0. Cell 2 goes back up from the new
    // bottom, 100, to top 0 and stands at left 201, one pixel clear of its neighbour. Cell 4 opens
    // the next row at top 100. The bottom passed in must therefore already include the cell
    // before.
    const std::int32_t cellWidth = columns > 1 ? width / columns : width;
    const std::int32_t column = (k - 1) % columns;
    LongRect cell{};
    if (column == 0) {
        cell.top = bottom;
        cell.left = 0;
    } else {
        cell.top = bottom - height;
        cell.left = column * (cellWidth + 1);
    }
    cell.bottom = cell.top + height;
    cell.right = cell.left + cellWidth;
    return cell;
}

void CMultiTraceDoc::MakeWindow()
{
    Rect bounds{60, 40, SInt16(60 + kMultiTraceWindowHeight), SInt16(40 + kMultiTraceWindowWidth)};
    window_ = new CWindow(&bounds, false, documentProc, false, true, this);
    Rect content = GetWindowPort(window_->GetMacWindow())->portRect;
    const SInt16 width = SInt16(content.right - content.left), height = SInt16(content.bottom - content.top);
    // The traces scroll by whole panes.
    scroll_ = new CDiscreteScrollPane(window_, this, width, height, 0, 0, kSizeElastic, kSizeElastic, false, true, true);
    // The panorama is narrower than the scroll pane by the width of the vertical scroll bar, which
    // would otherwise cover the right edge of the traces.
    panorama_ = new CMultiTracePanorama(scroll_, this, SInt16(width - kMultiTraceScrollBar), height);
    scroll_->SetPanorama(panorama_);
    scroll_->SetSteps(5, TraceHeight(LegacyPreferenceRecord().traceSize));
    SetMainPane(panorama_);
    // Print (9) and Page Setup (8) act on the traces.
    PrepareForPrinting(true);
    // Starting values for a window that has no panes yet: the first fill has to lay them out, and
    // fills are not held back.
    rebuild_ = true;
    placementHint_ = 2;
    refreshAllowed_ = true;
}

void CMultiTraceDoc::SetContig(CConcensusDoc* editor, const std::string& contigName)
{
    owner_ = editor;
    // The contig is held by a counted reference, because the panes and the change subscription
    // depend on it even after the editor has gone. HideAndEmpty releases it. The editor itself is
    // kept as a plain pointer, which DetachOwner must clear when the editor closes.
    contig_ = editor ? HXCounted<CPersistentAlignment>::Share(&editor->GetItem()) : HXCounted<CPersistentAlignment>();
    // Prefix and name together are cut to 255 characters, the most a Pascal string can hold.
    const std::string title = (kTitlePrefix + contigName).substr(0, 255);
    window_->SetTitleFromCString(title.c_str());
}

void CMultiTraceDoc::ClearTraces()
{
    rebuild_ = true;
    ++layouts_;
    // If the keyboard target is one of the panes about to be deleted, the document takes its place
    // first. Otherwise the global target would point at a destroyed view.
    if (gTarget)
        for (const CMultiTracePanorama::TracePane& pane : panorama_->panes)
            if (gTarget == pane.plot || gTarget == pane.controller)
                gTarget = this;
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes) {
        // The controller goes before the plot it was set up with, so it never outlives it. The
        // list is emptied right afterwards, since its entries now point at deleted views.
        delete pane.controller;
        delete pane.plot;
    }
    panorama_->panes.clear();
    panorama_->fillIndex = 0;
    panorama_->columnsPreference = 0;
    panorama_->traceHeightPreference = 0;
    LongRect empty{0, 0, 0, 0};
    // With empty bounds the next MakePane starts again from the top, and the view is scrolled back
    // so that the new panes are not laid out beyond what shows. The scroll step is read afresh
    // because the preferred trace size may have changed.
    panorama_->SetBounds(&empty);
    LongPoint origin{0, 0};
    panorama_->ScrollTo(&origin, false);
    scroll_->SetSteps(5, TraceHeight(LegacyPreferenceRecord().traceSize));
    panorama_->InvalidateFrame();
}

void CMultiTraceDoc::BeginFill(std::int32_t count)
{
    const LegacyPreferenceValues& preferences = LegacyPreferenceRecord();
    // Existing panes are used again only if nothing affecting the layout has changed: the same
    // number of reads as in the last fill, the same columns and the same trace height. The count
    // then restarts at zero and AddTrace goes through the panes in order. In every other case all
    // panes are deleted and made anew.
    if (!rebuild_ && count == panorama_->fillIndex && !panorama_->panes.empty() &&
        panorama_->columnsPreference == preferences.multiTraceColumns &&
        panorama_->traceHeightPreference == preferences.traceSize) {
        panorama_->fillIndex = 0;
        return;
    }
    ClearTraces();
}

void CMultiTraceDoc::ShowInPane(CMultiTracePanorama::TracePane& pane, CPersistentAlignment* fragment, std::int32_t centre)
{
    // The pane's pointer to the read is not counted; the plot is what holds the read. This method
    // sets neither first nor last, so each caller has to store those itself to keep ShownBasesOf
    // correct.
    pane.fragment = fragment;
    pane.centre = centre;
    // The pane holds the samples about the centre base, which it shows in its middle.
    pane.plot->ShowFragment(owner_, fragment, centre);
    pane.plot->InvalidateFrame();
    if (pane.controller)
        pane.controller->InvalidateFrame();
}

void CMultiTraceDoc::MakePane(std::int32_t k, CPersistentAlignment* fragment, std::int32_t centre)
{
    const LegacyPreferenceValues& preferences = LegacyPreferenceRecord();
    const SInt16 height = TraceHeight(preferences.traceSize);
    LongRect frame{};
    panorama_->GetFrame(&frame);
    LongRect bounds{};
    panorama_->GetBounds(&bounds);
    const std::int32_t columns = ColumnCount(preferences.multiTraceColumns);
    // The bounds' bottom counts only once there are panes; the first one starts at 0. The width is
    // that of the visible frame, not of the bounds.
    const LongRect cell = CellFor(k, columns, frame.right - frame.left, panorama_->panes.empty() ? 0 : bounds.bottom, height);

    CMultiTracePanorama::TracePane pane;
    pane.cell = cell;
    pane.plot = new CMultiTracePlot(panorama_, this, SInt16(cell.right - cell.left - CMultiTracePanorama::kControllerWidth),
                                    height, CWrappedABIPlot::Trace{});
    pane.plot->MoveBy(cell.left + CMultiTracePanorama::kControllerWidth, cell.top, false);
    pane.controller = new CABIPlotController;
    pane.controller->InitController(panorama_, this, pane.plot, cell.left, cell.top, height,
                                    CMultiTracePanorama::kControllerWidth);
    // The entry is stored before it is filled, because ShowInPane writes the read and the centre
    // into the entry it is given. The local copy lacks those two values but points to the same
    // plot and controller, so it can still be used below.
    panorama_->panes.push_back(pane);
    ShowInPane(panorama_->panes.back(), fragment, centre);
    if (!pane.plot->HasData())
        pane.controller->Hide();
    // Records which preferences this layout was made with. BeginFill compares them with the
    // current ones, and ResizeByDelta takes its number of columns from here.
    panorama_->columnsPreference = preferences.multiTraceColumns;
    panorama_->traceHeightPreference = preferences.traceSize;
    // The bounds only grow, to the furthest bottom and right edge so far. In several columns,
    // later cells of a row leave the bottom as it is, and the first cell of the next row extends
    // it.
    LongRect grown{0, 0, std::max(bounds.bottom, cell.bottom), std::max(bounds.right, cell.right)};
    panorama_->SetBounds(&grown);
}

void CMultiTraceDoc::AddTrace(CPersistentAlignment* fragment, std::int32_t centre, std::int32_t first, std::int32_t last)
{
    // Counts each call, even one without a read, because BeginFill compares this number with the
    // size of the next fill. The number starts at 1, hence the subtraction when it is used as an
    // index.
    const std::int32_t k = ++panorama_->fillIndex;
    if (!fragment)
        return;
    auto reuse = [&](CMultiTracePanorama::TracePane& pane) {
        ShowInPane(pane, fragment, centre);
        pane.first = first;
        pane.last = last;
    };
    // In a fill that reuses panes, the k-th read goes into the k-th pane and no new pane is made.
    // In a rebuilding fill the list is still shorter than k, so the code goes on to make one.
    if (!rebuild_ || std::int32_t(panorama_->panes.size()) >= k) {
        if (std::int32_t(panorama_->panes.size()) >= k)
            reuse(panorama_->panes[std::size_t(k - 1)]);
        return;
    }
    if (!HasTraceOfItsOwn(*fragment))
        return;
    MakePane(k, fragment, centre);
    panorama_->panes.back().first = first;
    panorama_->panes.back().last = last;
}

void CMultiTraceDoc::Listen(CDataToUIInterface* link)
{
    // Fills end here again and again with the same contig, and the early return keeps the document
    // from subscribing twice. For another contig the old link is let go before the new one is
    // taken, so the document listens to one contig at a time.
    if (link == listening_)
        return;
    if (listening_)
        listening_->Unsubscribe(this);
    listening_ = link;
    if (listening_)
        listening_->Subscribe(this);
}

void CMultiTraceDoc::EndFill()
{
    Listen(contig_ ? &contig_->Windows() : nullptr);
    // The layout now stands, so the next BeginFill may reuse it. ClearTraces sets the flag again.
    rebuild_ = false;
    panorama_->InvalidateFrame();
}

void CMultiTraceDoc::SetOwner(CConcensusDoc* editor)
{
    owner_ = editor;
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (pane.plot && pane.fragment)
            pane.plot->ShowFragment(editor, pane.fragment);
    panorama_->InvalidateFrame();
}

void CMultiTraceDoc::DetachOwner()
{
    // The panes keep their traces but no longer refer to the closing editor: each plot is given
    // null as its document. With no owner, keys and commands are not passed on and Command-drag is
    // off.
    owner_ = nullptr;
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (pane.plot && pane.fragment)
            pane.plot->ShowFragment(nullptr, pane.fragment);
}

bool CMultiTraceDoc::ShownBasesOf(const CWrappedABIPlot* plot, std::int32_t* first, std::int32_t* last) const
{
    for (const CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (plot && pane.plot == plot && pane.fragment) {
            *first = std::min(pane.first, pane.last);
            *last = std::max(pane.first, pane.last);
            return true;
        }
    return false;
}

CWrappedABIPlot* CMultiTraceDoc::FindTraceForItem(CPersistentAlignment* item) const
{
    for (const CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (item && pane.fragment == item)
            return pane.plot;
    return nullptr;
}

void CMultiTraceDoc::GetShownRange(std::int32_t* first, std::int32_t* last) const
{
    // With no panes or a null output nothing is written, which is why a caller has to set starting
    // values first.
    if (panorama_->panes.empty() || !first || !last)
        return;
    *first = 100000000;
    *last = -1;
    for (const CMultiTracePanorama::TracePane& pane : panorama_->panes) {
        if (!pane.fragment || !pane.plot)
            continue;
        CPersistentAlignmentData& data = *pane.fragment->GetData();
        const std::int32_t offset = data.GetOffset(), length = data.GetLength(false);
        // The bases at the pane's two edges.
        LongRect frame{};
        pane.plot->GetFrame(&frame);
        LongPoint at{0, 0};
        pane.plot->GetAbsolutePosition(&at);
        std::int32_t b = pane.plot->FragmentBaseAtPixel(at.h, 2);
        std::int32_t c = pane.plot->FragmentBaseAtPixel(at.h + (frame.right - frame.left), 2);
        // Which edge has the lower base depends on the direction in which the trace is shown, so
        // the two are sorted rather than taken as left and right.
        const std::int32_t low = std::min(b, c), high = std::max(b, c);
        if (low >= 0)
            *first = std::min(*first, offset + low + (low > 0 ? 3 : 0));
        if (high <= length - 1)
            *last = std::max(*last, offset + high - (high < length - 1 ? 3 : 0));
    }
}

CWrappedABIPlot* CMultiTraceDoc::TraceAtGlobalPoint(Point global) const
{
    for (const CMultiTracePanorama::TracePane& pane : panorama_->panes) {
        if (!pane.plot)
            continue;
        // GlobalToLocal works in the current drawing coordinates, so each pane is prepared before
        // the point is converted, and conversion starts from the global point each time.
        pane.plot->Prepare();
        Point local = global;
        GlobalToLocal(&local);
        LongRect frame{};
        pane.plot->GetFrame(&frame);
        Rect drawing{};
        pane.plot->FrameToDrawingRect(&frame, &drawing);
        if (PtInRect(local, &drawing))
            return pane.plot;
    }
    return nullptr;
}

bool CMultiTraceDoc::DropTraceOnto(CWrappedABIPlot* dragged, CWrappedABIPlot* target)
{
    if (!dragged || !target || dragged == target || !contig_)
        return false;
    CPersistentAlignment* moved = dragged->GetFragment();
    CPersistentAlignment* onto = target->GetFragment();
    std::int32_t from = 0, to = 0;
    // Children are numbered from 1, so zero can mean not found. If either read has left the
    // contig, nothing is moved.
    for (std::int32_t index = 1; index <= contig_->CountChildren(); ++index) {
        CPersistentAlignment* child = contig_->GetChild(index);
        if (child == moved)
            from = index;
        if (child == onto)
            to = index;
    }
    if (from == 0 || to == 0)
        return false;
    // The move is heard back from the contig (FollowChildMove); its editor redraws its rows on 9.
    contig_->MoveChild(from, to);
    contig_->BroadcastChange(9, nullptr);
    return true;
}

void CMultiTraceDoc::FollowChildMove(CPersistentAlignment* moved, CPersistentAlignment* target)
{
    std::vector<CMultiTracePanorama::TracePane>& panes = panorama_->panes;
    std::int32_t from = -1, to = -1;
    for (std::size_t k = 0; k < panes.size(); ++k) {
        if (panes[k].fragment == moved)
            from = std::int32_t(k);
        if (panes[k].fragment == target)
            to = std::int32_t(k);
    }
    // A moved read can belong to the contig without being shown here. Unless both reads have panes
    // there is nothing to reorder in the window.
    if (from < 0 || to < 0 || from == to)
        return;
    struct Contents {
        CPersistentAlignment* fragment;
        std::int32_t centre, first, last;
    };
    std::vector<Contents> shown;
    for (const CMultiTracePanorama::TracePane& pane : panes)
        shown.push_back(Contents{pane.fragment, pane.centre, pane.first, pane.last});
    // The reads keep each other alive while their panes change hands.
    std::vector<HXCounted<CPersistentAlignment>> hold;
    for (const Contents& one : shown)
        hold.push_back(HXCounted<CPersistentAlignment>::Share(one.fragment));
    const std::int32_t step = from < to ? 1 : -1;
    // The panes stay in place and only their contents move. If A, B, C, D are shown and A is
    // dropped on C, B and C each move one pane forward and A takes the third, giving B, C, A, D.
    // Values are read from the panes and written to the copy, so none is overwritten before it has
    // been used.
    for (std::int32_t k = from; k != to; k += step)
        shown[std::size_t(k)] = Contents{panes[std::size_t(k + step)].fragment, panes[std::size_t(k + step)].centre,
                                         panes[std::size_t(k + step)].first, panes[std::size_t(k + step)].last};
    shown[std::size_t(to)] = Contents{panes[std::size_t(from)].fragment, panes[std::size_t(from)].centre,
                                      panes[std::size_t(from)].first, panes[std::size_t(from)].last};
    // Only the panes between the two places have new contents; those outside keep theirs and are
    // not redrawn.
    for (std::int32_t k = std::min(from, to); k <= std::max(from, to); ++k) {
        CMultiTracePanorama::TracePane& pane = panes[std::size_t(k)];
        const Contents& now = shown[std::size_t(k)];
        ShowInPane(pane, now.fragment, now.centre);
        pane.first = now.first;
        pane.last = now.last;
    }
}

std::int32_t CMultiTraceDoc::GetFillCount() const { return panorama_->fillIndex; }
std::int32_t CMultiTraceDoc::CountPanes() const { return std::int32_t(panorama_->panes.size()); }

void CMultiTraceDoc::RefreshTraces()
{
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (pane.plot)
            pane.plot->InvalidateBand(1, false);
}

void CMultiTraceDoc::SuspendRefresh()
{
    refreshAllowed_ = false;
    // Requests from before the pause are forgotten, so ResumeRefresh catches up only on what was
    // put off during it.
    refreshRequested_ = false;
}

void CMultiTraceDoc::ResumeRefresh()
{
    // Fills must be allowed again before the editor is asked for an update, or DeferFill would put
    // that one off too. However many fills were held back, a single update follows.
    refreshAllowed_ = true;
    if (!refreshRequested_)
        return;
    refreshRequested_ = false;
    // Catching up is no reason to take the front from the window the user works in.
    if (owner_)
        owner_->UpdateTraceWindow(false, false, true);
}

bool CMultiTraceDoc::DeferFill()
{
    if (refreshAllowed_)
        return false;
    // This is more than a question: asking during a pause also records that a fill is owed. A
    // caller that gets true must give up its fill and leave it to ResumeRefresh.
    refreshRequested_ = true;
    return true;
}

void CMultiTraceDoc::RedrawControllers()
{
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (pane.controller)
            pane.controller->InvalidateFrame();
}

CWrappedABIPlot* CMultiTraceDoc::ActivePlot() const
{
    // A click in a pane leaves the window the target: the plot is found by its selection.
    CWrappedABIPlot* target = nullptr;
    for (const CMultiTracePanorama::TracePane& pane : panorama_->panes) {
        if (!pane.plot)
            continue;
        // A plot with selected called bases wins at once, even over an earlier pane that is the
        // keyboard target. The target is returned only after no pane has been found with such a
        // selection, and null if there is neither.
        if (pane.plot->IsSelectingCalledBases())
            return pane.plot;
        if (gTarget == pane.plot)
            target = pane.plot;
    }
    return target;
}

void CMultiTraceDoc::SaveWindowFrame()
{
    // A hidden window's frame is not stored, so code that shows or hides the window must save
    // while it is visible: after Show, and before Hide.
    if (!window_ || !window_->IsVisible())
        return;
    Rect content{};
    if (GetWindowBounds(window_->GetMacWindow(), kWindowContentRgn, &content) != noErr)
        return;
    LegacyPreferenceValues& preferences = LegacyPreferenceRecord();
    // The order is top, left, bottom, right, and SavedFrameFits reads the four values back in the
    // same order.
    preferences.multiTraceFrame = {content.top, content.left, content.bottom, content.right};
    preferences.useMultiTraceFrame = true;
}

bool CMultiTraceDoc::SavedFrameFits(const LegacyPreferenceValues& preferences, const Rect& desktop, Rect* frame)
{
    const auto& saved = preferences.multiTraceFrame;
    const Rect rect{saved[0], saved[1], saved[2], saved[3]};
    if (!preferences.useMultiTraceFrame || rect.bottom <= rect.top || rect.right <= rect.left)
        return false;
    // The whole frame must lie within the desktop; touching its edges is allowed. A window
    // remembered on a larger screen is thus not restored partly out of sight. The output is
    // written only when the answer is true.
    if (rect.top < desktop.top || rect.left < desktop.left || rect.bottom > desktop.bottom || rect.right > desktop.right)
        return false;
    *frame = rect;
    return true;
}

void CMultiTraceDoc::Deactivate()
{
    SaveWindowFrame();
    CDocumentExt::Deactivate();
}

void CMultiTraceDoc::HideAndEmpty()
{
    // The order matters. The frame is saved while the window still shows, and the subscription
    // ends before the contig is released, since the link belongs to the contig. The document
    // itself stays, so the next fill can use the same window again.
    SaveWindowFrame();
    Listen(nullptr);
    if (window_)
        window_->Hide();
    ClearTraces();
    shown_ = false;
    contig_ = HXCounted<CPersistentAlignment>();
}

bool CMultiTraceDoc::TitleClick(EventRecord* event, Point where)
{
    (void)event;
    std::vector<ItemPathEntry> entries{{"Chromatograms", 4, nullptr}};
    for (ItemPathEntry& entry : ItemPathChain(contig_.Get()))
        entries.push_back(std::move(entry));
    (void)PopUpItemPath(entries, where);
    return true;
}

void CMultiTraceDoc::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // Only notices from the contig being listened to are handled here. Any other source goes to
    // the inherited handler.
    if (!listening_ || source != listening_) {
        CDocumentExt::OnSourceChanged(source, reason, info);
        return;
    }
    const auto* notice = static_cast<const ChangeNotice*>(info);
    if (reason == ChangeCode::kClosing)
        HideAndEmpty();
    else if (reason == ChangeCode::kContents && notice && notice->tag == NoticeTag::kMovedChild)
        FollowChildMove(notice->item, notice->secondItem);
    else if ((reason == ChangeCode::kChildren || reason == ChangeCode::kSplit) && DropPanesOfReadsThatLeft())
        return;
    else if (reason != ChangeCode::kSelection)
        RefreshTraces();
}

void CMultiTraceDoc::ForgetReadOf(const CWrappedABIPlot* plot)
{
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes)
        if (pane.plot == plot)
            pane.fragment = nullptr;
}

bool CMultiTraceDoc::DropPanesOfReadsThatLeft()
{
    // Found by the plots, which hold their reads: a pane's own pointer is not counted.
    struct Kept {
        HXCounted<CPersistentAlignment> read;
        std::int32_t centre, first, last;
    };
    std::vector<Kept> kept;
    bool left = false;
    for (const CMultiTracePanorama::TracePane& pane : panorama_->panes) {
        CPersistentAlignment* read = pane.plot ? pane.plot->GetFragment() : nullptr;
        // A pane counts as left if its plot has let go of the read, if plot and pane disagree, or
        // if the read now has another parent than the shown contig.
        if (!read || read != pane.fragment || !contig_ || read->GetParent() != contig_.Get()) {
            left = true;
            continue;
        }
        // A counted reference is taken because ClearTraces deletes the plots that have been
        // holding the reads. Without it a read could be destroyed before AddTrace shows it again.
        kept.push_back(Kept{HXCounted<CPersistentAlignment>::Share(read), pane.centre, pane.first, pane.last});
    }
    if (!left)
        return false;
    // The reads that stay keep what they showed; laid out anew, every header is drawn whole.
    ClearTraces();
    BeginFill(std::int32_t(kept.size()));
    for (const Kept& pane : kept)
        AddTrace(pane.read.Get(), pane.centre, pane.first, pane.last);
    EndFill();
    return true;
}

void CMultiTraceDoc::HandleCommand(long command)
{
    // The active pane's plot answers the commands on its called-base selection: passed on to the
    // editor they would act on the editor's selection, or on nothing.
    if (CWrappedABIPlot* plot = ActivePlot(); plot && plot->TakesCommand(command)) {
        plot->HandleCommand(command);
        return;
    }
    switch (command) {
    // Close hides and empties the window instead of destroying it. The numbered commands go to
    // CDocument directly, so that they act on this window and are not sent on to the editor.
    case cmdClose: HideAndEmpty(); return;
    case cmdHelp:
    case cmdHelpToo: OpenHelpTopic(kHelpTopic); return;
    case cmdRedraw:
    case cmdRedrawToo: panorama_->InvalidateFrame(); return;
    case 8:
    case 9:
    case 1025: CDocument::HandleCommand(command); return;
    default: break;
    }
    // What the window does not do itself is the editor's: the traces stand for its rows.
    if (owner_ && !panorama_->panes.empty()) {
        owner_->HandleCommand(command);
        return;
    }
    CDocumentExt::HandleCommand(command);
}

void CMultiTraceDoc::EnableCommands()
{
    CDocumentExt::EnableCommands();
    if (!gBartender)
        return;
    gBartender->EnableCommand(cmdHelpToo);
    if (CWrappedABIPlot* plot = ActivePlot())
        plot->EnablePlotCommands();
    if (owner_ && !panorama_->panes.empty()) {
        owner_->EnableCommands();
        // This comes after the editor has enabled its own commands; done earlier, the editor could
        // turn this one on again.
        gBartender->DisableCommand(20220);
    }
}

void CMultiTraceDoc::OfferToOpenEditor()
{
    // The alert is shown first, and only its item 1 leads any further. The editor opened is that
    // of the first pane's read, so nothing is opened when there are no panes or the first has lost
    // its read.
    if (CautionAlert(kOpenEditorAlert, nullptr) != 1 || panorama_->panes.empty() || !panorama_->panes.front().fragment)
        return;
    CDirector* editor = nullptr;
    (void)panorama_->panes.front().fragment->OpenEditor(nullptr, true, &editor);
}

void CMultiTraceDoc::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // The active plot's own keys (Control with an arrow shifts the selected call's channel) come
    // before the window's: the editor would move its cursor instead.
    if (CWrappedABIPlot* plot = ActivePlot(); plot && plot->HandleShiftKey(character, keyCode, event ? event->modifiers : 0))
        return;
    const bool command = event && (event->modifiers & cmdKey);
    // Without panes or an editor, a Command key goes to the inherited handler even if it is a
    // scroll key. With both present, the test for scroll keys comes first and the panorama gets
    // it.
    if (panorama_->panes.empty() || !owner_) {
        if (command) {
            CDocumentExt::HandleKeyDown(character, keyCode, event);
            return;
        }
    }
    if (IsMultiTraceScrollKey(keyCode)) {
        panorama_->HandleKeyDown(character, keyCode, event);
        return;
    }
    if (command) {
        CDocumentExt::HandleKeyDown(character, keyCode, event);
        return;
    }
    if (panorama_->panes.empty() || !owner_) {
        OfferToOpenEditor();
        return;
    }
    // While called bases are selected in a pane, other keys are refused with an alert. This has to
    // come before the key is passed on, or typing would change the editor's bases at its own
    // selection.
    if (CWrappedABIPlot* plot = ActivePlot(); plot && plot->IsSelectingCalledBases()) {
        (void)StopAlert(kLockedAlert, nullptr);
        return;
    }
    owner_->HandleKeyDown(character, keyCode, event);
}

void CMultiTraceDoc::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    HandleKeyDown(character, keyCode, event);
}

bool CMultiTraceDoc::RequestClose(bool quitting)
{
    // Only quitting takes the inherited route. An ordinary close empties the window and answers
    // true, while the document lives on.
    if (quitting)
        return CDocumentExt::RequestClose(quitting);
    HideAndEmpty();
    return true;
}

void CMultiTraceDoc::CloseWindow(CView* window)
{
    (void)window;
    HideAndEmpty();
    // A hidden window should not go on receiving keys, so the target passes to the next handler if
    // this document held it.
    if (gTarget == this && GetNextHandler())
        GetNextHandler()->BecomeTarget(true);
}

// ---- filling from the contig editor

namespace {

// A read of the contig that holds part of the selected columns and has a trace, with the selected
// part in its own positions.
struct SelectedTraceRead {
    CPersistentAlignment* fragment;
    std::int32_t first, last;
};

// The contig's reads, in child order, that overlap the editor's base selection and have a trace
// of their own; false without a base selection.
bool ReadsInSelection(CConcensusDoc& editor, std::int32_t* start, std::int32_t* end, std::vector<SelectedTraceRead>* reads)
{
    CPersistentAlignment& contig = editor.GetItem();
    CContigSelection* selection = editor.GetContigSelection();
    CPersistentAlignment* selected = nullptr;
    // False means that no bases are selected. A selection that no read with a trace overlaps still
    // gives true, with an empty list, and the caller then shows an empty window instead of
    // beeping.
    if (!selection || !selection->GetBaseSelection(&selected, start, end))
        return false;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignment* child = contig.GetChild(index);
        if (!child || !HasTraceOfItsOwn(*child))
            continue;
        CPersistentAlignmentData& data = *child->GetData();
        const std::int32_t offset = data.GetOffset(), length = data.GetLength(false);
        // Skips reads that lie wholly to one side of the selection. For columns 150 to 160, a read
        // at offset 120 is kept with its own range 30 to 40, and one at offset 155 with -5 to 5.
        // The ranges are not cut to the read.
        if (offset > *end || offset + length - 1 < *start)
            continue;
        reads->push_back(SelectedTraceRead{child, *start - offset, *end - offset});
    }
    return true;
}

} // namespace

void CMultiTraceDoc::UpdateTraces(std::int32_t start, std::int32_t end)
{
    for (CMultiTracePanorama::TracePane& pane : panorama_->panes) {
        if (!pane.plot || !pane.fragment)
            continue;
        const std::int32_t offset = pane.fragment->GetData()->GetOffset();
        // The middle of the selection in the read's own positions: columns 150 to 160 with offset
        // 120 give (30 + 40) / 2 = 35. ShowMultiTraceWindow centres in the same way, so moving
        // panes and filling them anew show the same place.
        ShowInPane(pane, pane.fragment, (start - offset + end - offset) / 2);
        pane.first = start - offset;
        pane.last = end - offset;
    }
}

void ShowMultiTraceWindow(CConcensusDoc& editor, bool bringToFront, bool placeOnFirstShow)
{
    // Asked before anything else, so that during a pause the selection is not even read and there
    // is no beep. The request is remembered and carried out by ResumeRefresh.
    if (CMultiTraceDoc* existing = CMultiTraceDoc::Current(); existing && existing->DeferFill())
        return;
    CPersistentAlignment& contig = editor.GetItem();
    std::int32_t start = 0, end = 0;
    std::vector<SelectedTraceRead> reads;
    if (!ReadsInSelection(editor, &start, &end, &reads)) {
        SysBeep(1);
        return;
    }
    CMultiTraceDoc* window = nullptr;
    try {
        window = CMultiTraceDoc::InitMultiTraceDoc();
        window->SetContig(&editor, contig.GetName());
        // The three steps belong together: BeginFill decides between reuse and a new layout from
        // the number of reads, AddTrace must then be called once for each, and EndFill subscribes
        // to the contig and allows reuse.
        window->BeginFill(std::int32_t(reads.size()));
        for (const SelectedTraceRead& read : reads)
            window->AddTrace(read.fragment, (read.first + read.last) / 2, read.first, read.last);
        window->EndFill();
        // A first showing without placement leaves the window where it was created. The frame is
        // saved only after Show, because a hidden window's frame is not stored.
        if (!window->IsShown() && !placeOnFirstShow) {
            window->GetWindow()->Show();
            window->MarkShown();
            window->SaveWindowFrame();
            window->GetWindow()->Select();
        } else if (!window->IsShown()) {
            // Where it was last, or beside the editor: below its window, as far as the screen
            // allows.
            Rect saved{};
            Rect desktop = Platform::ScreenBounds();
            desktop.top = SInt16(desktop.top + Platform::kMenuBarHeight);
            if (CMultiTraceDoc::SavedFrameFits(LegacyPreferenceRecord(), desktop, &saved)) {
                window->GetWindow()->MoveTo(saved.left, saved.top);
                window->GetWindow()->ChangeSize(SInt16(saved.right - saved.left), SInt16(saved.bottom - saved.top));
            } else if (CWindow* beside = editor.GetWindow()) {
                Rect frame{};
                (void)GetWindowBounds(beside->GetMacWindow(), kWindowStructureRgn, &frame);
                window->GetWindow()->MoveTo(frame.left, SInt16(frame.bottom + 4));
                (void)window->GetWindow()->MoveOntoScreen();
            }
            window->GetWindow()->Show();
            window->MarkShown();
            window->SaveWindowFrame();
            window->GetWindow()->Select();
        } else if (bringToFront) {
            window->GetWindow()->Select();
        }
    } catch (const std::exception& failure) {
        // A failed fill may leave some panes done and others not, so the whole window is thrown
        // away and the next call starts afresh. If creating it was what failed, there is no
        // current document and the delete does nothing.
        delete CMultiTraceDoc::Current();
        (void)ReportException(&failure, kMultiTraceErrorContexts, kMultiTraceContext);
    }
}

void FollowEditorSelection(CConcensusDoc& editor)
{
    CMultiTraceDoc* window = CMultiTraceDoc::Current();
    // Only a window that is showing and was filled by this editor follows it. A selection change
    // never opens the window or takes it over from another contig.
    if (!window || !window->IsShown() || window->GetOwner() != &editor)
        return;
    // If updates are paused, DeferFill records the request and control passes to
    // ShowMultiTraceWindow, which defers as well and returns at once. With the preference off, the
    // window always goes through the full fill.
    if (LegacyPreferenceRecord().multiTraceFollowHint && !window->DeferFill()) {
        // The same number of reads as the window shows: the panes only move to the new columns.
        std::int32_t start = 0, end = 0;
        std::vector<SelectedTraceRead> reads;
        if (ReadsInSelection(editor, &start, &end, &reads) && std::int32_t(reads.size()) == window->CountPanes()) {
            window->UpdateTraces(start, end);
            return;
        }
    }
    ShowMultiTraceWindow(editor, false);
}

void InstallMultiTraceWindow()
{
    // The hook is static because its address is handed over and used after this function has
    // returned.
    static MultiTraceHook hook;
    (void)InstallMultiTraceWindowHook(&hook);
}
