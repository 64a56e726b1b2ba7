// The contig editor's coverage graph: how many fragments cover each position of a contig, the
// forward strand drawn up from a middle line in green, the reverse strand down from it in red, with
// a depth axis at the left and a position axis below.
//
// CoverageIntervals counts, per strand, the segments of positions and how many fragments cover
// each (a reference sequence counts on neither strand). Segments are ordered and never overlap;
// neighbours may carry the same depth, and holes (positions no fragment of the strand covers) are
// not segments. The coverage is computed afresh for every draw, so it can never be stale.
//
// CreateCoverageGraphView builds the contig editor's coverage view: a tool pane with its strip of
// buttons over a scroll pane holding the graph, and the view's print layout; the editor keeps
// both (InstallCoverageGraphView lets the editor, which lies below this library, reach it).
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CPanorama.h"
#include "Utilities/Intervals.h"

#include <cstdint>
#include <functional>

class CConcensusDoc;
class CPrintLayoutSet;
class CToolPane;
#include <memory>
#include <string>

struct CoverageInterval {
    HXUtilities::Intervals::Interval interval; // contig positions [begin, end), 0-based
    std::int32_t depth = 0;                    // fragments of the strand covering each; at least 1
};

class CoverageIntervals {
public:
    explicit CoverageIntervals(CPersistentAlignment& contig);
    ~CoverageIntervals();
    CoverageIntervals(const CoverageIntervals&) = delete;
    CoverageIntervals& operator=(const CoverageIntervals&) = delete;

    std::int32_t MaxForwardDepth() const;
    std::int32_t MaxReverseDepth() const;
    std::int32_t MaxDepth() const;
    std::int32_t ContigLength() const;

    using SegmentFunction = std::function<void(const CoverageInterval&)>;
    using PairFunction = std::function<void(const CoverageInterval&, const CoverageInterval&)>;
    // Each segment in position order.
    void ForEachForward(const SegmentFunction& function) const;
    void ForEachReverse(const SegmentFunction& function) const;
    // Each pair of consecutive segments; nothing with fewer than two.
    void ForEachForwardPair(const PairFunction& function) const;
    void ForEachReversePair(const PairFunction& function) const;

    CPersistentAlignment& GetContig() const { return *contig_; }

private:
    struct Maps;
    std::unique_ptr<Maps> maps_;
    HXCounted<CPersistentAlignment> contig_;
};

// The drawing, each in the plot rectangle P of the graph (the axes in their own strips).
void DrawCoverageGraph(const CoverageIntervals& intervals, const Rect& plot);
void DrawForwardCoverage(const CoverageIntervals& intervals, const Rect& plot);
void DrawCoverageCentreLine(const CoverageIntervals& intervals, const Rect& plot);
void DrawReverseCoverage(const CoverageIntervals& intervals, const Rect& plot);
void DrawForwardSegment(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& segment);
void DrawReverseSegment(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& segment);
// A hole between two segments narrower than a pixel is erased as one column, so it stays visible.
void MarkForwardGap(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& a, const CoverageInterval& b);
void MarkReverseGap(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& a, const CoverageInterval& b);
// The axes of a pane W × H: depth in (25, 25)-(H − 35, 50), positions in (H − 35, 50)-(H − 25, W − 25).
void DrawDepthAxis(const CoverageIntervals& intervals, const Rect& axis);
void DrawPositionAxis(const CoverageIntervals& intervals, const Rect& axis);
// The contig's position texts of its first and last base, with thousands separators.
std::string FirstPositionText(const CoverageIntervals& intervals);
std::string LastPositionText(const CoverageIntervals& intervals);

class CoverageGraphPane : public CPanorama {
public:
    CoverageGraphPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment& contig);
    ~CoverageGraphPane() override;

    // Counts the coverage and draws the graph and its axes over the pane's frame.
    void Draw(const Rect* area) override;
    // The rectangle a picture of the graph covers: the frame's size from (0, 0).
    Rect GetPictureBounds();
    // The window's zoom asks for its ideal size: as wide as the screen allows (a change of 30000
    // pixels), and the graph 250 pixels high.
    bool GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv) override;
    static constexpr SInt16 kIdealHeight = 250, kIdealWidthChange = 30000;
    CPersistentAlignment& GetContig() const { return *contig_; }
    // The view's tool pane and print layout set, which the editor keeps (null for a pane made alone).
    CToolPane* GetToolPane() const { return toolPane_; }
    CPrintLayoutSet* GetPrintLayout() const { return printLayout_; }

private:
    friend CoverageGraphPane* CreateCoverageGraphView(CConcensusDoc& document);
    HXCounted<CPersistentAlignment> contig_;
    CToolPane* toolPane_ = nullptr;
    CPrintLayoutSet* printLayout_ = nullptr;
};

// Builds the coverage view in the editor's window, detached; on a failure nothing built is left.
CoverageGraphPane* CreateCoverageGraphView(CConcensusDoc& document);
// Editors opened from now on build their coverage view here.
void InstallCoverageGraphView();
