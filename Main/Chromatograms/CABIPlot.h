// CABIPlot: the chromatogram trace plot of one fragment. It holds the fragment (counted) and the
// document that owns the plot (not counted, or none), the called bases' peaks from the fragment's
// original data, and the user's selection of called bases, which it makes from clicks in the
// called-base band and on which it restores the fragment's bases (command 10090).
//
// Coordinates: the plot works in trace coordinates, where the x of sample s is s (forward) or
// sample count - s (a reverse-complemented fragment) and bands are measured down from the top of
// the trace frame: the top band 0-21 (header and the fragment's letters), the called-base band
// 22-33, the traces from 32. A plot that lays the trace out otherwise (the wrapped plot of the
// trace window) converts between its drawing and trace coordinates.
//
// A sample's x is scaled by the horizontal scale (1 or 2 pixels per sample, from the
// preferences). The display settings (vertical scale, channel shifts, hidden channels) live on
// the fragment (TraceDisplaySettings.h), so every plot of one fragment shows the same shifts.
//
// An Option-press among the fragment's bases of a fragment in a contig whose editor is open drags
// the editor's selected base along the fragment peak by peak (the editor's base-drag task), and
// the task becomes the undoable one of the plot's window.
//
// The plot hears its fragment and the fragment's contig: a change of either's selection redraws
// the header, the letters and the highlights and, beside a contig editor, brings the editor's
// cursor into view; a change of the bases redraws the plot; a closing one lets it go. A plot shown
// beside others (the panes of the multi-trace window) knows them as its siblings: a new selection
// of calls ends theirs, and the controller's Command-drags and Command-clicks reach them too.
//
// The traces and letters are drawn by the wrapped plot (CWrappedABIPlot.h), which shows either
// the whole trace (the trace window) or, beside the contig editor, a window of samples about one
// base.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/Positions/CPosition.h"
#include "Main/Framework/CPanorama.h"

#include <algorithm>
#include <array>
#include <string>
#include <cstdint>
#include <vector>

class CABIPlotController;
class CAlignmentDocument;
class CContigSelection;
class CDataToUIInterface;
class CDocument;
class COriginalData;

class CABIPlot : public CPanorama {
public:
    // Command numbers the plot answers while called bases are selected.
    static constexpr long cmdSelectAllCalledBases = 10000;
    static constexpr long cmdEndCalledBaseSelection = 10001;
    static constexpr long cmdExtendToTraceStart = 15136;
    static constexpr long cmdExtendToTraceEnd = 15137;
    static constexpr long cmdRestoreCalledBases = 10090;
    // Enabled with the selection, performed by a handler further up.
    static constexpr long cmdCalledBasesPassedOn = 15135;
    // Swaps the selection's ends, then goes on up the chain as if not handled.
    static constexpr long cmdSwapSelectionEnds = 15000;
    // On one selected called base A, C, G or T: move its channel left or right, reset its shift,
    // reset all four.
    static constexpr long cmdShiftChannelLeft = 9152;
    static constexpr long cmdShiftChannelRight = 9153;
    static constexpr long cmdResetChannelShift = 9155;
    static constexpr long cmdResetAllChannelShifts = 9156;
    // The fragment's change code on which every plot of it redraws its traces.
    static constexpr std::int32_t kTraceDisplayChanged = 10;
    // The key code of the right arrow: a shift key moves the channel right, any other left.
    static constexpr std::uint8_t kRightArrowKey = 124;
    // The cursors over the fragment's letters, and there with Option held when a base drag is
    // possible; the text cursor over the called bases.
    static constexpr SInt16 kLettersCursor = 263;
    static constexpr SInt16 kBaseDragCursor = 266;

    // Bands of InvalidateBand, measured from the top of the trace frame.
    enum BandKind : SInt16 {
        kCalledBaseBand = 0, // 22 to 33
        kTopBand = 1,        // 0 to 21: header and the fragment's letters
        kTopBandToo = 2,
        kHeaderBand = 3,   // 0 to 12
        kAboveTraces = 4,  // 0 to 32
        kTraceArea = 5,    // 32 to the bottom
        kBelowTopBand = 6, // 21 to the bottom
    };
    // Clicks down to here select the whole fragment in the owning contig editor.
    static constexpr std::int32_t kHeaderBandBottom = 9;
    // The context menus of a Control-click among the fragment's bases and among the calls.
    static constexpr short kFragmentBasesMenu = 5009, kCalledBasesMenu = 5010;
    static constexpr std::int32_t kCalledBaseBandTop = 22;
    static constexpr std::int32_t kCalledBaseBandBottom = 31;

    CABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, SInt16 hSizing, SInt16 vSizing);
    ~CABIPlot() override;

    // Shows the fragment for the document (none: the plot stands alone): holds the fragment,
    // reads its called bases and their peaks from its original data when it can revert to them,
    // and ends any called-base selection. A fragment without a trace leaves nothing to show.
    virtual void ShowFragment(CAlignmentDocument* document, CPersistentAlignment* fragment);
    // The fragment was thrown away (its closing notice, or a window made again after it went):
    // the plot lets it go, ends any called-base selection and says so where the trace stood
    // (kThrownAwayText) until ShowFragment gives it a fragment again.
    virtual void ForgetThrownAwayFragment();
    bool IsFragmentThrownAway() const { return thrownAway_; }
    static constexpr const char* kThrownAwayText = "Fragment has been thrown away.";

    // True while a trace is shown.
    bool HasData() const { return hasData_; }
    CPersistentAlignment* GetFragment() const { return fragment_.Get(); }
    CAlignmentDocument* GetDocument() const { return document_; }
    bool IsShownForward() const { return forward_; }

    std::int32_t CountCalledBases() const { return std::int32_t(peaks_.size()); }
    std::int32_t GetSampleCount() const { return sampleCount_; }
    // The called base's code (A 1, C 2, G 4, T 8, unions for ambiguities); 0 outside the calls.
    std::uint8_t GetCalledBaseCode(std::int32_t index) const;
    // Pixels per sample: 1 or 2 (any other value counts as 1). ShowFragment takes it from the
    // Chromatogram preferences page (ScaleFromPreferences).
    void SetHorizontalScale(std::int32_t scale);
    // One pixel per sample when the page says so, or for an SCF trace (source format 1 or 4)
    // while SCF traces are drawn compressed; two otherwise.
    static std::int32_t ScaleFromPreferences(COriginalData* original);
    std::int32_t GetHorizontalScale() const { return horizontalScale_; }
    // The x of a sample and of a called base's peak, in trace coordinates: sample × scale forward,
    // (sample count − sample) × scale reversed, never below 0.
    std::int32_t SampleX(std::int32_t sample) const;
    std::int32_t CalledBaseX(std::int32_t index) const;
    // The fragment's kept bases and the x of one: its trace position's x, limited to the sample
    // count; 0 outside the fragment or without a trace.
    std::int32_t CountFragmentBases() const;
    std::int32_t FragmentBaseX(std::int32_t index) const;
    // The fragment base at or left of x (mode 0), the next one (mode 1) or the nearest (mode 2,
    // ties to the lower index). Left of the first base: -1 in mode 0, else 0; right of the last:
    // the length in mode 1, else the last index. -1 for a fragment without bases.
    std::int32_t FragmentBaseAtPixel(std::int32_t x, int mode) const;
    // Whether the fragment's bases lie left to right along their indices: a read complemented in
    // its contig has its bases reversed along with its trace, so they do, drawn mirrored or not.
    bool FragmentBasesAscend() const;

    // The vertical scale: a divisor, 16 is 100%; kept on the fragment for its other plots.
    std::int16_t GetVerticalScale() const { return verticalScale_; }
    void SetVerticalScale(std::int16_t scale);
    // The zoom percentage shown at the traces' bottom left: 1600 / scale and "%"; none at 100%.
    std::string ZoomText() const;
    bool IsChannelHidden(int channel) const;
    void SetHiddenChannels(const std::array<bool, 4>& hidden);
    // Copies the plot's hidden-channel switches to the fragment.
    void SaveHiddenChannels();
    // The fragment's shift of a channel (0 A, 1 C, 2 G, 3 T), in samples.
    std::int16_t GetChannelShift(int channel) const;
    // Whether a reversed fragment's traces are drawn in their complement's colour (its A data in
    // T's red and so on); on by default.
    void SetComplementColours(bool on) { complementColours_ = on; }
    // The channel whose data and shift the colour of `colourChannel` draws.
    int DrawnChannel(int colourChannel) const;
    // The channel of the one selected called base when it is A, C, G or T; -1 otherwise.
    int SelectedBaseChannel() const;
    // A shift step by the modifiers held (Command, Shift, Option, Control): 1 for none or one,
    // 2, 4 and 8 for two, three and four.
    static std::int32_t ShiftStep(EventModifiers modifiers);
    // The modifier keys down now, as the keyboard reports them (a command chosen from a menu or a
    // slider's drag has no event of its own).
    static EventModifiers HeldModifiers();
    // With one called base A, C, G or T selected and Control held: the right arrow shifts its
    // channel right, any other key left, by the modifiers' step. True when the key was used.
    bool HandleShiftKey(char character, std::uint8_t keyCode, EventModifiers modifiers);

    // A fragment position's text, "n" or "n.m" (m the gap index), and whether the whole-trace plot
    // labels it: the first base, n 1 or a multiple of 10 without a gap index, gap index 1 or a
    // multiple of 10.
    static std::string PositionText(const CPosition& position);
    static bool IsLabelledPosition(const CPosition& position, bool firstBase);
    // The called base whose peak is nearest to x (ties to the lower index); -1 without called bases.
    std::int32_t NearestCalledBase(std::int32_t x) const;

    // The called-base selection: two ends in any order; the restore and the commands read the
    // lower (GetSelectionStart) and the higher (GetSelectionEnd).
    bool IsSelectingCalledBases() const { return selecting_; }
    void SelectCalledBases(std::int32_t anchor, std::int32_t end);
    void EndCalledBaseSelection();
    std::int32_t GetSelectionAnchor() const { return anchor_; }
    std::int32_t GetSelectionMovingEnd() const { return end_; }
    std::int32_t GetSelectionStart() const { return std::min(anchor_, end_); }
    std::int32_t GetSelectionEnd() const { return std::max(anchor_, end_); }

    // The first and last called bases visible between left and right (trace x), each widened by
    // two; kept for that extent until it changes, or recomputed at once with `force`.
    void UpdateVisibleRange(std::int32_t left, std::int32_t right, bool force);
    std::int32_t GetFirstVisibleCalledBase() const { return firstVisible_; }
    std::int32_t GetLastVisibleCalledBase() const { return lastVisible_; }
    // How many times the visible range was computed (a cached extent computes nothing).
    std::int32_t CountVisibleRangeUpdates() const { return visibleRangeUpdates_; }

    // Invalidates one band of the frame (BandKind; any other kind the whole frame), one pixel in
    // from its left and right edges, or draws it at once with `drawNow`.
    void InvalidateBand(SInt16 kind, bool drawNow);
    // The band in trace coordinates.
    void GetBandRect(SInt16 kind, LongRect* band);

    // Conversions between the pane's frame coordinates and trace coordinates: the identity here.
    virtual void DrawToTracePoint(LongPoint* point);
    virtual void TraceToDrawRect(LongRect* rect);
    // The trace frame: the frame here; a wrapped layout answers the unwrapped equivalent.
    virtual void GetTraceFrame(LongRect* frame);

    // A press in the called-base band selects the called base under it and, while the button is
    // down, the bases up to the one under the mouse; elsewhere the called-base selection ends, and
    // the whole-trace plot selects the fragment's bases nearest the press and the mouse (Shift
    // extends the fragment's selection) as the fragment's editor would.
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void EnableCommands() override;
    // Outside the trace window with Command held the enclosing view chooses; with an owning
    // document the text cursor over the called bases, kLettersCursor over the fragment's letters
    // (kBaseDragCursor with Option held when the contig's editor is open); else the arrow.
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    // The open editor of the fragment's contig (the document of the contig's window that keeps a
    // contig selection); none outside a contig or without one.
    CAlignmentDocument* ContigEditor() const;
    // The plot's own commands only, without passing the enabling up the chain: what its owning
    // window calls from its own enabling (which the plot's chain leads back to).
    void EnablePlotCommands();
    void HandleCommand(long command) override;
    // Whether the plot answers the command itself now: those on its called-base selection, while
    // it has one. The windows showing the plot offer it these before their own handling, since
    // the plot's chain would hand anything else back up to them.
    bool TakesCommand(long command) const;

    // Selects the fragment's bases from anchor to base, both included, in either order: in the
    // owning contig editor when there is one, else in the fragment itself.
    void SelectFragmentBases(std::int32_t anchor, std::int32_t base);
    // The owning contig editor's selection; none for a plot without one.
    CContigSelection* OwnerContigSelection() const;
    // The fragment bases the owner selects (first to last, fragment indices): the contig editor's
    // selection in this fragment, else the fragment's own. False when none is.
    bool OwnerSelectedBases(std::int32_t* first, std::int32_t* last) const;
    // Whether the owning contig editor selects this fragment as a whole (its row).
    bool IsSelectedAsWhole() const;

    // The fragment's and its contig's changes (see the head of this file); others go up the chain.
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    // With the owning contig editor's cursor (its selection's start) on this fragment and out of
    // the visible part, or within 30 pixels of its edge, scrolls by the overshoot. True when it
    // moved.
    virtual bool FollowContigCursor();

    // Scrolls so that the base before `base` (base 0 itself) sits 5 pixels from the left edge.
    virtual void ScrollToBase(std::int32_t base);

    // The other plots shown beside this one; none here.
    virtual std::vector<CABIPlot*> SiblingPlots() const { return {}; }
    void SetController(CABIPlotController* controller) { controller_ = controller; }
    CABIPlotController* GetController() const { return controller_; }

    // The Option-press at trace x: selects the nearest fragment base in the contig's editor and,
    // while the button stays down, drags it along the fragment with the mouse. Beeps when the
    // fragment's contig has no open editor. False when nothing was selected or dragged.
    bool DragFragmentBase(std::int32_t x);
    // Set by the drag while it moves bases: every band invalidated is drawn at once, so the
    // plot keeps up with the mouse inside the drag's own loop.
    bool IsMovingBases() const { return movingBases_; }
    void SetMovingBases(bool moving) { movingBases_ = moving; }

    // Whether the restore command applies: called bases selected and the fragment can go back to
    // them (a plot of the whole trace only for a fragment outside any contig).
    bool CanRestoreCalledBases();
    // Whether the plot shows the whole trace (the trace window) rather than a window of it.
    bool ShowsWholeTrace() const { return IsWholeTrace(); }

protected:
    // Whether the plot shows the whole trace (the trace window) rather than a window of it.
    virtual bool IsWholeTrace() const { return false; }
    // The fragment base at the owning contig editor's cursor and how far (trace x) the view must
    // move to hold it 30 pixels inside its edges (negative: leftwards); false when the view holds
    // it already or it is not on this fragment.
    bool CursorOvershoot(std::int32_t* base, std::int32_t* overshoot);
    // Marks the traces for redrawing after a shift or a hidden channel changed.
    virtual void InvalidateTraces() { InvalidateBand(kTraceArea, false); }
    // Shifts the channel by `samples` (inverted for a reversed fragment by the callers), redraws and
    // tells the fragment's other plots.
    void ShiftChannel(int channel, std::int32_t samples);
    // Marks where the selection shows for redrawing after it changed: the called-base band here;
    // a plot that lays its letters out otherwise marks where it draws them.
    virtual void InvalidateCalledBaseSelection() { InvalidateBand(kCalledBaseBand, false); }
    // Marks the header, the fragment's letters and the highlights for redrawing after the
    // owner's selection changed.
    virtual void InvalidateSelection() { InvalidateBand(kAboveTraces, false); }

private:
    // Hears the fragment and, when it lies in one, its contig (none: neither).
    void Watch(CPersistentAlignment* fragment);
    // After a selection notice or a click: the cursor followed, the highlights redrawn.
    void RefreshSelection();
    // Pops up a context menu at a point of the frame; its command goes up the plot's chain.
    void PopUpMenu(short menu, LongPoint framePoint);
    // A press among the fragment's bases with a contig editor owning the plot.
    void ClickOwnerBases(LongPoint framePoint, std::int32_t x, EventModifiers modifiers);
    class OwnerBaseTracker;
    class CalledBaseTracker;
    class FragmentBaseTracker;
    class BaseDragView;

    HXCounted<CPersistentAlignment> fragment_;
    HXCounted<CPersistentAlignment> contig_;
    CDataToUIInterface* watchedFragment_ = nullptr;
    CDataToUIInterface* watchedContig_ = nullptr;
    CABIPlotController* controller_ = nullptr;
    CAlignmentDocument* document_ = nullptr;
    std::vector<std::uint16_t> peaks_;
    std::vector<std::uint8_t> calledCodes_;
    std::int32_t sampleCount_ = 0;
    std::int32_t horizontalScale_ = 1;
    std::int16_t verticalScale_ = 16;
    std::array<bool, 4> hidden_{};
    bool complementColours_ = true;
    bool hasData_ = false;
    bool thrownAway_ = false;
    bool forward_ = true;
    bool selecting_ = false;
    bool movingBases_ = false;
    std::int32_t anchor_ = 0;
    std::int32_t end_ = 0;
    std::int32_t firstVisible_ = 0;
    std::int32_t lastVisible_ = -1;
    std::int32_t visibleLeft_ = 0;
    std::int32_t visibleRight_ = -1;
    bool visibleKnown_ = false;
    std::int32_t visibleRangeUpdates_ = 0;
};
