// CWrappedABIPlot: the plot pane of a trace window: the four channels of a chromatogram (A, C, G,
// T) drawn as curves, wrapped into rows of the pane's width (or one row that scrolls), each row
// with the called bases above their peaks. Printing lays the rows out on pages. It is the trace
// plot of the whole trace: a row's band of letters is the plot's called-base band, where clicks
// select called bases; the selected ones show inverted on screen (not on paper), so that the user
// sees what a restore would restore.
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
    // A row is as tall as a plot of the default trace size; the curves fill it below its top 32
    // pixels, scaled by the trace's normaliser (TracePlotScale.h).
    static constexpr SInt16 kRowHeight = CABIPlotHeight(kDefaultTraceSize);
    static constexpr SInt16 kBaseBand = 16; // the letters' band at the top of a row

    struct Trace {
        std::array<std::vector<std::uint16_t>, 4> channels; // A, C, G, T
        std::vector<std::uint16_t> peaks;                   // sample of each called base
        std::string bases;                                  // the called bases' letters
        std::int32_t normaliser = 1200;                     // TraceNormaliser of the original data
    };

    // `rowSamples`: samples per row (0: all in one row).
    CWrappedABIPlot(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, Trace trace, std::int32_t rowSamples);

    // Prints the plot through the printer's dialog, with the called bases when `withBases`; 1 once
    // the printing ran (a cancelled dialog included: it is not an error), the printer reporting
    // its own failures. Throws what the drawing throws, the plot's settings restored.
    std::uint8_t Print(CPrinter* printer, bool withBases);

    void Draw(const Rect* area) override;

    std::int32_t GetRowSamples() const { return rowSamples_; }
    std::int32_t CountRows() const;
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
    // The letters' band of every row, edge to edge: the selected letters' cells run past the
    // called-base band's inset edges and past their peaks.
    void InvalidateCalledBaseSelection() override;

private:
    std::int32_t SampleCount() const;

    Trace trace_;
    std::int32_t rowSamples_;
    bool showBases_ = true;
    bool printing_ = false;
};
