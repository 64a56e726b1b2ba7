// CWrappedABIPlot: the plot pane of a trace window: the four channels of a chromatogram (A, C, G,
// T) drawn as curves, wrapped into rows of the pane's width (or one row that scrolls), like lines
// of text. It is the trace plot of the whole trace, and every row is laid out as the unwrapped
// plot is (pixels from the row's top): position labels in the header band (0-12, baseline 9), the
// fragment's current bases (baseline 19) above a rule at 20, the called bases in the called-base
// band (22-33, baseline 32), where clicks select called bases, and the curves from 32 to the
// row's bottom. A reversed read runs right to left. The selected called bases show inverted on
// screen (not on paper), so that the user sees what a restore would restore. Printing lays the
// rows out on pages.
//
// Beside the contig editor (the panes of the multi-trace window) the plot is one line with a
// header that names the read, and it holds only a window of samples about one base of the read:
// a pane's width of them and 35 to spare either side, so that a window with many panes keeps a
// few short buffers each. The pane scrolls over that window only; a cursor that runs out of it
// has the window loaded again about the cursor.
//
// Coordinates: linear x runs along the whole trace (the plot's trace x); row r holds linear x
// from r × row width, and its y is the unwrapped plot's y plus r × row height. A window of samples
// keeps the whole trace's x, so the read's bases and calls stay where the trace puts them.
#pragma once

#include "Main/Chromatograms/CABIPlot.h"
#include "Main/Chromatograms/TracePlotScale.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPrinter;

class CWrappedABIPlot : public CABIPlot {
public:
    // A row is as tall as a plot of the trace size the preferences give when the plot is made
    // (kRowHeight at the default size); the curves fill it below its top 32 pixels, scaled by the
    // trace's normaliser (TracePlotScale.h), so a taller row draws taller curves.
    static constexpr SInt16 kRowHeight = CABIPlotHeight(kDefaultTraceSize);
    static SInt16 RowHeightFromPreferences();
    SInt16 GetRowHeight() const { return rowHeight_; }
    // Where the bands of a row are, from its top.
    static constexpr SInt16 kLabelBaseline = 9;
    static constexpr SInt16 kFragmentBaseline = 19;
    static constexpr SInt16 kRule = 20;
    static constexpr SInt16 kCalledBandTop = 22, kCalledBandBottom = 33;
    static constexpr SInt16 kCalledBaseline = 32;
    // The fragment's selected bases show inverted from here to the rule.
    static constexpr SInt16 kSelectionBandTop = 12;

    struct Trace {
        std::array<std::vector<std::uint16_t>, 4> channels; // A, C, G, T
        std::vector<std::uint16_t> peaks;                   // sample of each called base
        std::string bases;                                  // the called bases' letters
        std::int32_t normaliser = 1200;                     // TraceNormaliser of the original data
        // The sample that the channels' first values are: 0 for a whole trace; a window of
        // samples may start before the trace does (its head is then zeros).
        std::int32_t firstSample = 0;
        // The whole trace's samples; -1: as many as the channels hold.
        std::int32_t samples = -1;
    };

    // The item's trace, peaks and called letters from its original data; CException with the
    // store's error when a channel cannot be read.
    static Trace ReadTraceOf(CPersistentAlignment& item);
    // The same for samples first to last only (either may lie beyond the trace: those samples
    // are zeros).
    static Trace ReadTraceWindowOf(CPersistentAlignment& item, std::int32_t first, std::int32_t last);

    // The samples a plot beside an editor holds around a base whose trace position is
    // `position`, and the part of them it scrolls over (trace x, left to right). Placement 1
    // holds the base with the samples after it (a reversed read: before it), 3 the other way
    // round, 2 centres it; any other placement keeps `previous`. The window is a pane wide (the
    // samples `frameWidth` pixels take) with 35 samples to spare on either side, which the
    // scrolling leaves out; a reversed read's part is mirrored within the trace's width.
    struct SampleWindow {
        std::int32_t first = 0, last = -1; // samples, first to last
        std::int32_t left = 0, right = 0;  // the scrolled part, trace x
    };
    static SampleWindow PlaceSampleWindow(std::int32_t position, std::int32_t frameWidth, std::int32_t scale,
                                          std::int16_t placement, bool forward, std::int32_t sampleCount,
                                          const SampleWindow& previous);

    // `rowSamples`: the row width in pixels (0: the whole trace in one row).
    CWrappedABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, Trace trace, std::int32_t rowSamples);

    // Prints the plot through the printer's dialog, with the called bases when `withBases`; 1 once
    // the printing ran (a cancelled dialog included: it is not an error), the printer reporting
    // its own failures. Throws what the drawing throws, the plot's settings restored.
    std::uint8_t Print(CPrinter* printer, bool withBases);

    // The rows are laid out again for the pixels per sample the fragment is shown with. A plot
    // beside an editor shows the fragment around the base it shows now.
    void ShowFragment(CAlignmentDocument* document, CPersistentAlignment* fragment) override;
    // A plot beside an editor holds only the samples about fragment base `base` (SampleWindow),
    // placed as PlacementMode says, and scrolls to the left of them; a whole trace shows the
    // fragment as above.
    void ShowFragment(CAlignmentDocument* document, CPersistentAlignment* fragment, std::int32_t base);
    // The trace goes with the fragment: the plot shrinks to one row of its frame's width, scrolled
    // to its start, where the message stands.
    void ForgetThrownAwayFragment() override;
    // The fragment base the plot beside an editor is placed about.
    std::int32_t GetCurrentBase() const { return currentBase_; }
    const SampleWindow& GetSampleWindow() const { return window_; }
    // Beside an editor: the placement hint of the window the plot stands in when the
    // preferences follow it and there is one, else 2 (centred).
    std::int16_t PlacementMode() const;
    // Beside an editor, a cursor that leaves the view (or comes within 30 pixels of its edge) has
    // the samples about it loaded: with the placement hint followed, on the side it came from
    // (hint 1 leftwards, 3 rightwards), and the view slides by the overshoot; else centred.
    bool FollowContigCursor() override;
    void Draw(const Rect* area) override;
    // While the plot prints, its rows are as wide as the page, so that no row is split across
    // pages; the window's own row width comes back when the printing ends.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;

    std::int32_t GetRowSamples() const { return rowSamples_; }
    // One row as long as the trace (the one-line window), or rows of the pane's width.
    bool IsSingleLine() const { return singleLine_; }
    // Wrapped rows follow the pane's width: a resized pane lays its rows out again.
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    // Lays the rows out for the pane's current width (wrapped) and tells the scroll pane.
    void LayOut();
    std::int32_t CountRows() const;
    // The whole trace as one line, in pixels.
    std::int32_t GetLinearWidth() const;

    // The page scale that fits the whole trace, wrapped at the page width, on one page of W × H:
    // 0.95 × √(W × H / (W × 270 + (row height + 4) × linear width)), at most 1.
    static double FitScale(std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t linearWidth,
                           std::int32_t rowHeight = kRowHeight);
    // The resolution to print at for that scale: 72 at 1 or more, else trunc(72 / scale + 0.5) + 1.
    static std::int32_t PrintResolution(double fitScale);
    bool ShowsBases() const { return showBases_; }
    const Trace& GetTrace() const { return trace_; }

    // A point of the rows as the unwrapped trace's point: the sample's x, and a row's letter band
    // as the called-base band (the curves below it as the traces).
    void DrawToTracePoint(LongPoint* point) override;
    // A band of the unwrapped trace as the rows show it; the top band, which the rows do not
    // draw, shows nowhere.
    void TraceToDrawRect(LongRect* rect) override;
    void GetTraceFrame(LongRect* frame) override;

protected:
    bool IsWholeTrace() const override { return true; }
    // The placement hint of the window the plot stands in; false when it stands in none.
    virtual bool GetPlacementHint(std::int16_t* hint) const
    {
        (void)hint;
        return false;
    }
    virtual void SetPlacementHint(std::int16_t hint) { (void)hint; }
    // The called-base band of every row, edge to edge: the selected letters' cells run past the
    // band's inset edges.
    void InvalidateCalledBaseSelection() override;
    void InvalidateTraces() override;
    // The letters' selection band of every row, the calls' band and the header line.
    void InvalidateSelection() override;

public:
    // Marks the band of the fragment's selection in every row for redrawing (the fragment's
    // selection changed).
    void InvalidateFragmentSelection();
    // Brings a fragment base into view when it is not (ScrollToBase). True when it scrolled.
    bool ShowFragmentBase(std::int32_t index);
    // The base before the given one (base 0 itself): in one row, scrolled to the left edge;
    // wrapped, its row scrolled to the top of the window.
    void ScrollToBase(std::int32_t base) override;

protected:
    // The fragment bases shown selected, first to last (fragment base indices): the fragment's own
    // selection here; a plot beside a contig editor shows the editor's.
    virtual bool SelectedBaseRange(std::int32_t* first, std::int32_t* last);
    // The header line of a plot beside an editor (none on a whole trace): the item's name and
    // what the editor selects of it, or that the calls selected can be restored.
    virtual std::string HeaderText();
    // Whether the plot draws for paper: printed itself (the trace window) or within the window
    // it stands in.
    bool OnPaper() const { return printing_ || IsPrinting(); }
    // The fragment's base code at the owning editor's cursor when it differs from the consensus
    // there (the header then stands out, framed by bullets, bold, in that base's colour); else 0.
    virtual std::uint8_t HeaderMismatchBase() { return 0; }

private:
    // The header line, centred over the visible part of the first row.
    void DrawHeader();
    std::int32_t SampleCount() const;
    // Row `row`'s pieces, its top at `top` in drawing coordinates.
    void DrawRowTraces(std::int32_t row, std::int32_t top);
    void DrawRowCalledBases(std::int32_t row, std::int32_t top);
    // The fragment's bases as one drawing shows them: codes, letters and x.
    struct FragmentBases {
        std::vector<std::uint8_t> codes, letters;
        std::vector<std::int32_t> x;
    };
    void ReadFragmentBases(FragmentBases& bases);
    void DrawRowFragmentBases(std::int32_t row, std::int32_t top, const FragmentBases& bases);
    // The small bracket over a fragment base's letter at h, in the row whose top is at `top`.
    static void DrawBaseBracket(SInt16 h, SInt16 top);
    // The fragment's own selection, inverted over its letters, when no called bases are selected.
    void HighlightRowSelection(std::int32_t row, std::int32_t top, const FragmentBases& bases);
    // A selected band on a printed page.
    void PrintHighlight(const Rect& area);

    // Beside an editor: loads the samples about the current base and scrolls to their left.
    void LoadSampleWindow(std::int16_t placement);

    Trace trace_;
    SampleWindow window_;
    std::int32_t currentBase_ = 0;
    SInt16 rowHeight_ = kRowHeight;
    std::int32_t rowSamples_;
    bool singleLine_ = false;
    // The horizontal span of the drawing being made (drawing coordinates).
    std::int32_t visibleLeft_ = 0, visibleRight_ = 0;
    // The window's row width while the rows are laid out to a page (0: not printing).
    std::int32_t screenRowWidth_ = 0;
    bool showBases_ = true;
    bool printing_ = false;
};
