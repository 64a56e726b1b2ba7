/*
 * Draws how many reads cover each position of a contig, forward reads as green bars above a centre
 * line and complemented ones as red bars below it. CoverageIntervals counts the contig's children
 * at construction into one depth map per strand, and the drawing functions walk those maps and
 * scale the segments into a plot rectangle. CoverageGraphPane makes fresh counts on each Draw and
 * sets the plot and its two axes into its frame. CreateCoverageGraphView wraps the pane in a
 * scroll pane, a tool pane and a print layout, and InstallCoverageGraphView registers that as the
 * contig editor's maker.
 */
#include "Main/Chromatograms/CoverageGraph.h"

#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CoverageViewMaker.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CWindow.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/UIExtensions/TextFitting.h"

#include <boost/icl/split_interval_map.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using CoverageMap = boost::icl::split_interval_map<int, int>;

CoverageInterval ToCoverageInterval(const CoverageMap::value_type& element)
{
    // The map holds right-open intervals only, so lower and upper are begin and end.
    return CoverageInterval{HXUtilities::Intervals::Interval(element.first.lower(), element.first.upper()), element.second};
}

std::int32_t MaxOf(const CoverageMap& map)
{
    // An empty map gives 0, which the drawing functions take as nothing to draw when both strands
    // are empty.
    std::int32_t depth = 0;
    for (const auto& element : map)
        depth = std::max(depth, element.second);
    return depth;
}

void ForEach(const CoverageMap& map, const CoverageIntervals::SegmentFunction& function)
{
    for (const auto& element : map)
        function(ToCoverageInterval(element));
}

void ForEachPair(const CoverageMap& map, const CoverageIntervals::PairFunction& function)
{
    // iterative_size counts segments, whereas size would count the covered positions. With fewer
    // than two segments there is no pair, and on an empty map std::next below would step past the
    // end.
    if (map.iterative_size() < 2)
        return;
    auto previous = map.begin();
    // The two iterators move in step, so n segments give n - 1 neighbouring pairs in ascending
    // position.
    for (auto next = std::next(previous); next != map.end(); ++previous, ++next)
        function(ToCoverageInterval(*previous), ToCoverageInterval(*next));
}

// trunc(total × part / whole) in double precision, as a pixel offset.
std::int32_t Scaled(std::int32_t total, std::int64_t part, std::int64_t whole)
{
    // The product is formed in double because width times position can exceed 32 bits on a long
    // contig. The caller must make sure that whole is not zero.
    return std::int32_t(double(total) * double(part) / double(whole));
}

SInt16 Mid(const Rect& plot) { return SInt16((plot.top + plot.bottom) / 2); }

} // namespace

// Kept out of the header so that its users need not include Boost. Uncovered stretches have no
// segment in either map; they show only as a distance between neighbours.
struct CoverageIntervals::Maps {
    CoverageMap forward, reverse;
};

CoverageIntervals::CoverageIntervals(CPersistentAlignment& contig)
    : maps_(std::make_unique<Maps>()), contig_(HXCounted<CPersistentAlignment>::Share(&contig))
{
    const std::int32_t count = contig.CountChildren();
    // Child indexes start at 1. The numbering reference is left out below because it is not
    // counted as coverage.
    for (std::int32_t index = 1; index <= count; ++index) {
        CPersistentAlignment* child = contig.GetChild(index);
        if (!child)
            continue;
        CPersistentAlignmentData& data = *child->GetData();
        CDBAlignment& record = *data.GetDBRecord();
        if (record.IsNumberingReference())
            continue;
        const std::int32_t begin = data.GetOffset();
        const std::int32_t length = data.GetLength(false);
        if (length <= 0)
            continue;
        // Adding overlapping spans splits them at each border and sums the depths: reads at
        // [0,500) and [300,800) become [0,300) with 1, [300,500) with 2 and [500,800) with 1.
        // Spans that merely touch stay separate segments, which is why neighbours can have a gap
        // of 0. Only a complemented value of exactly 1 goes to the reverse map.
        const auto span = boost::icl::interval<int>::right_open(begin, begin + length);
        (record.GetComplemented() == 1 ? maps_->reverse : maps_->forward).add(std::make_pair(span, 1));
    }
}

// Defined here because destroying the unique_ptr needs the complete Maps type.
CoverageIntervals::~CoverageIntervals() = default;

std::int32_t CoverageIntervals::MaxForwardDepth() const { return MaxOf(maps_->forward); }
std::int32_t CoverageIntervals::MaxReverseDepth() const { return MaxOf(maps_->reverse); }
// The larger of the two strands serves as the common scale, so bars above and below the line can
// be compared: with forward depth 4 and reverse depth 2, the deepest reverse bar takes half its
// side. It walks both maps on each call.
std::int32_t CoverageIntervals::MaxDepth() const { return std::max(MaxForwardDepth(), MaxReverseDepth()); }
// Read from the contig at each call, whereas the maps keep the state at construction. An object
// kept across an edit would therefore mix old segments with a new length.
std::int32_t CoverageIntervals::ContigLength() const { return contig_->GetData()->GetLength(false); }

void CoverageIntervals::ForEachForward(const SegmentFunction& function) const { ForEach(maps_->forward, function); }
void CoverageIntervals::ForEachReverse(const SegmentFunction& function) const { ForEach(maps_->reverse, function); }
void CoverageIntervals::ForEachForwardPair(const PairFunction& function) const { ForEachPair(maps_->forward, function); }
void CoverageIntervals::ForEachReversePair(const PairFunction& function) const { ForEachPair(maps_->reverse, function); }

namespace {

// The left and right of a segment's bar: at least one pixel wide, however short the segment.
std::pair<SInt16, SInt16> BarEdges(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& segment)
{
    const std::int32_t width = plot.right - plot.left, length = intervals.ContigLength();
    // On a plot 500 pixels wide and a contig of 1000, segment [300,500) runs from 150 to 250
    // pixels past the left edge. Segment [300,301) would start and end at 150, so its right edge
    // is pushed to 151. Both edges are scaled from the contig's start, not from the segment's
    // width, so touching segments share an edge and rounding does not add up.
    const std::int32_t left = plot.left + Scaled(width, segment.interval.beginIndex(), length);
    const std::int32_t right = std::max(plot.left + Scaled(width, segment.interval.endIndex(), length), left + 1);
    return {SInt16(left), SInt16(right)};
}

void FillColoured(const Rect& bar, long colour)
{
    RGBColor saved;
    // The port's foreground colour is shared with whatever is drawn next, so it is put back after
    // the fill.
    GetForeColor(&saved);
    Pattern black;
    ForeColor(colour);
    FillRect(&bar, GetQDGlobalsBlack(&black));
    RGBForeColor(&saved);
}

// The gap column when the hole between a and b is narrower than a pixel; false when none is needed.
bool GapColumn(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& a, const CoverageInterval& b,
               SInt16& x)
{
    const std::int32_t gap = b.interval.beginIndex() - a.interval.endIndex();
    if (gap == 0)
        return false;
    const std::int32_t width = plot.right - plot.left, length = intervals.ContigLength();
    // A hole of at least one scaled pixel is left to show as bare background. At 500 pixels for
    // 5000 positions, a gap of 20 scales to 2 and needs no mark, while a gap of 5 scales to 0.5,
    // truncates to 0 and gets a column.
    if (SInt16(Scaled(width, gap, length)) != 0)
        return false;
    x = SInt16(plot.left + Scaled(width, a.interval.endIndex(), length));
    return true;
}

} // namespace

// Needs a contig length and a maximum depth above zero, since both are divisors;
// DrawForwardCoverage checks them first.
void DrawForwardSegment(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& segment)
{
    const auto [left, right] = BarEdges(intervals, plot, segment);
    const SInt16 mid = Mid(plot);
    // The bar grows upwards from the middle and full depth reaches plot.top. With top 25, middle
    // 125 and depth 1 of 2, it spans rows 75 to 125, the bottom row excluded as in any QuickDraw
    // rectangle.
    const Rect bar{SInt16(mid - Scaled(mid - plot.top, segment.depth, intervals.MaxDepth())), left, mid, right};
    FillColoured(bar, greenColor);
}

void DrawReverseSegment(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& segment)
{
    const auto [left, right] = BarEdges(intervals, plot, segment);
    const SInt16 mid = Mid(plot);
    // Starts one row below the middle, which leaves that row to the centre line. The height is
    // taken from the upper half: with top 25, middle 125 and depth 1 of 2, 101 rows scale to 50
    // and the bar spans 126 to 176. The same preconditions hold as for the forward bar.
    const Rect bar{SInt16(mid + 1), left, SInt16(mid + Scaled(mid + 1 - plot.top, segment.depth, intervals.MaxDepth()) + 1), right};
    FillColoured(bar, redColor);
}

void MarkForwardGap(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& a, const CoverageInterval& b)
{
    SInt16 x = 0;
    if (!GapColumn(intervals, plot, a, b, x))
        return;
    // Covers the full height of the upper half, whatever the depth of the neighbours, and stops
    // short of the centre row.
    const Rect column{plot.top, x, Mid(plot), SInt16(x + 1)};
    EraseRect(&column);
}

void MarkReverseGap(const CoverageIntervals& intervals, const Rect& plot, const CoverageInterval& a, const CoverageInterval& b)
{
    SInt16 x = 0;
    if (!GapColumn(intervals, plot, a, b, x))
        return;
    const Rect column{SInt16(Mid(plot) + 1), x, plot.bottom, SInt16(x + 1)};
    EraseRect(&column);
}

void DrawForwardCoverage(const CoverageIntervals& intervals, const Rect& plot)
{
    // Guards the divisions in the segment and gap functions. MaxDepth covers both strands, so a
    // contig with reverse reads only passes and simply has no forward segments to visit.
    if (intervals.MaxDepth() == 0 || intervals.ContigLength() <= 0)
        return;
    intervals.ForEachForward([&](const CoverageInterval& segment) { DrawForwardSegment(intervals, plot, segment); });
    // Gaps are erased in a second pass, once the bars are down. A bar drawn later, widened to its
    // one-pixel minimum or starting in the same column, would paint over the mark.
    intervals.ForEachForwardPair([&](const CoverageInterval& a, const CoverageInterval& b) { MarkForwardGap(intervals, plot, a, b); });
}

void DrawReverseCoverage(const CoverageIntervals& intervals, const Rect& plot)
{
    if (intervals.MaxDepth() == 0 || intervals.ContigLength() <= 0)
        return;
    intervals.ForEachReverse([&](const CoverageInterval& segment) { DrawReverseSegment(intervals, plot, segment); });
    intervals.ForEachReversePair([&](const CoverageInterval& a, const CoverageInterval& b) { MarkReverseGap(intervals, plot, a, b); });
}

void DrawCoverageCentreLine(const CoverageIntervals& intervals, const Rect& plot)
{
    (void)intervals;
    PenNormal();
    Pattern gray;
    // The gray pattern makes the line appear dotted. PenNormal afterwards restores the solid pen
    // for the drawing that follows.
    PenPat(GetQDGlobalsGray(&gray));
    ForeColor(blackColor);
    MoveTo(plot.left, Mid(plot));
    LineTo(plot.right, Mid(plot));
    PenNormal();
}

void DrawCoverageGraph(const CoverageIntervals& intervals, const Rect& plot)
{
    // The order of the three steps is not critical: forward bars and marks end above the middle
    // row, reverse ones begin below it, and the line has that row to itself.
    DrawForwardCoverage(intervals, plot);
    DrawCoverageCentreLine(intervals, plot);
    DrawReverseCoverage(intervals, plot);
}

void DrawDepthAxis(const CoverageIntervals& intervals, const Rect& axis)
{
    PenNormal();
    PenSize(2, 2);
    ForeColor(blackColor);
    // Ticks at the top and the bottom, the axis between them; the depth 0 in the middle unlabelled.
    MoveTo(SInt16(axis.left - 10), axis.top);
    LineTo(SInt16(axis.left + 10), axis.top);
    MoveTo(SInt16(axis.left - 10), axis.bottom);
    LineTo(SInt16(axis.left + 10), axis.bottom);
    MoveTo(axis.left, axis.top);
    LineTo(axis.left, axis.bottom);
    // Both ends carry the same number because the two strands share one scale.
    const std::string depth = std::to_string(intervals.MaxDepth());
    // Text is placed by its baseline, so the upper label sits 13 pixels down to hang below its
    // tick, while the lower one stands just above the bottom tick.
    MoveTo(SInt16(axis.left + 4), SInt16(axis.top + 13));
    DrawStringText(depth);
    MoveTo(SInt16(axis.left + 4), SInt16(axis.bottom - 1));
    DrawStringText(depth);
    PenNormal();
}

void DrawPositionAxis(const CoverageIntervals& intervals, const Rect& axis)
{
    PenNormal();
    PenSize(2, 2);
    ForeColor(blackColor);
    MoveTo(axis.left, axis.top);
    LineTo(axis.left, SInt16(axis.top + 20));
    MoveTo(axis.right, axis.top);
    LineTo(axis.right, SInt16(axis.top + 20));
    // The line joins the end ticks at half their 20 pixel height.
    MoveTo(axis.left, SInt16(axis.top + 10));
    LineTo(axis.right, SInt16(axis.top + 10));
    MoveTo(SInt16(axis.left + 4), SInt16(axis.top + 23));
    DrawStringText(FirstPositionText(intervals));
    const std::string last = LastPositionText(intervals);
    // Right-aligned by its measured width, so a longer number grows to the left and still ends 4
    // pixels before the tick.
    MoveTo(SInt16(axis.right - 4 - StringTextWidth(last)), SInt16(axis.top + 23));
    DrawStringText(last);
    PenNormal();
}

std::string FirstPositionText(const CoverageIntervals& intervals)
{
    return intervals.GetContig().GetPositionString(0, true);
}

std::string LastPositionText(const CoverageIntervals& intervals)
{
    // Positions are passed counting from 0, so a contig of 1000 asks for 999. The lower bound of 0
    // keeps an empty contig from asking for -1.
    return intervals.GetContig().GetPositionString(std::max(intervals.ContigLength() - 1, 0), true);
}

CoverageGraphPane::CoverageGraphPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment& contig)
    : CPanorama(enclosure, supervisor, 1, 1, 0, 0, kSizeElastic, kSizeElastic),
      contig_(HXCounted<CPersistentAlignment>::Share(&contig))
{
    // The 1 by 1 size given to the base class is only a placeholder; the pane takes its real size
    // from the enclosure here.
    FitToEnclosureFrame(true, true);
    SetAcceptsClicks(true);
}

CoverageGraphPane::~CoverageGraphPane() = default;

// Each output pointer may be null and is then skipped. The width change is a fixed amount, while
// the height change is the difference that brings the present frame to the ideal height.
bool CoverageGraphPane::GetZoomDelta(bool* hasH, SInt16* dh, bool* hasV, SInt16* dv)
{
    LongRect frame{};
    GetFrame(&frame);
    if (hasH)
        *hasH = true;
    if (dh)
        *dh = kIdealWidthChange;
    if (hasV)
        *hasV = true;
    // Clamped before the cast because the frame uses 32-bit coordinates and a larger difference
    // would wrap in an SInt16.
    if (dv)
        *dv = SInt16(std::clamp<std::int32_t>(kIdealHeight - (frame.bottom - frame.top), -32000, 32000));
    return true;
}

Rect CoverageGraphPane::GetPictureBounds()
{
    LongRect frame;
    GetFrame(&frame);
    // The frame is moved to the origin, so right and bottom can be used directly as width and
    // height, as Draw does.
    return Rect{0, 0, SInt16(frame.bottom - frame.top), SInt16(frame.right - frame.left)};
}

void CoverageGraphPane::Draw(const Rect* area)
{
    (void)area;
    const Rect bounds = GetPictureBounds();
    const SInt16 width = bounds.right, height = bounds.bottom;
    TextFont(kFontIDGeneva);
    TextSize(10);
    // Counted anew for each draw, so the picture follows changes in the contig without any
    // notification.
    const CoverageIntervals intervals(*contig_);
    // Rect fields run top, left, bottom, right. In a frame 400 wide and 300 high the plot is 25,
    // 50, 265, 375. The depth axis repeats its top and bottom and the position axis its left and
    // right, so a change to these margins has to be made in all three rectangles.
    const Rect plot{25, 50, SInt16(height - 35), SInt16(width - 25)};
    DrawCoverageGraph(intervals, plot);
    DrawDepthAxis(intervals, Rect{25, 25, SInt16(height - 35), 50});
    DrawPositionAxis(intervals, Rect{SInt16(height - 35), 50, SInt16(height - 25), SInt16(width - 25)});
    TextFont(systemFont);
    TextSize(12);
}

CoverageGraphPane* CreateCoverageGraphView(CConcensusDoc& document)
{
    CWindow* window = document.GetWindow();
    CPersistentAlignment* contig = document.GetContig();
    if (!window || !contig)
        return nullptr;
    std::vector<ButtonDescriptor> buttons{
        {0, CConcensusDoc::kHideStripButton, std::int16_t(CConcensusDoc::kCommandHideToolStrip), 0, "Hides the tool bar."},
        {0, CConcensusDoc::kBasesButton, std::int16_t(CConcensusDoc::kCommandShowBases), 0, "Shows the bases."},
        {0, CConcensusDoc::kOverviewButton, std::int16_t(CConcensusDoc::kCommandShowOverview), 0, "Shows the whole contig at a glance."},
        {0, CConcensusDoc::kSummaryButton, std::int16_t(CConcensusDoc::kCommandShowSummary), 0, "Shows the contig's summary."},
        {0, CConcensusDoc::kMapButton, std::int16_t(CConcensusDoc::kCommandShowMapButton), 0, "Shows the restriction map."}};
    // The chromatograms button appears only for a contig that can be reverted; the other five are
    // unconditional.
    if (contig->GetData()->CanRevert())
        buttons.push_back({0, CConcensusDoc::kChromatogramsButton, std::int16_t(MultiTraceWindowHook::cmdShowSelectionTraces), 0,
                           "Shows the chromatograms of the selection."});
    // Declared outside the try block, as the handler needs the pointer to delete the pane.
    auto* toolPane = new CToolPane;
    std::unique_ptr<CPrintLayoutSet> layout;
    try {
        toolPane->InitToolPane(window, &document, nullptr, CConcensusDoc::kCommandShowToolStrip, CConcensusDoc::kToolStripHeight,
                               true, true, true);
        auto* group = new CButtonGroupPane;
        group->InitButtonGroup(toolPane->GetContentArea(), &document, 8, false, true, -1, buttons);
        CPane* content = toolPane->GetCornerPane();
        LongRect frame{};
        content->GetFrame(&frame);
        // Two pixels larger than the content and offset by -1, so the scroll pane extends one
        // pixel past it on each side.
        auto* scroll = new CScrollPane(content, &document, SInt16(frame.right - frame.left + 2), SInt16(frame.bottom - frame.top + 2),
                                       -1, -1, kSizeElastic, kSizeElastic, false, true, true);
        scroll->SetSteps(15, 1);
        auto* pane = new CoverageGraphPane(scroll, &document, *contig);
        scroll->SetPanorama(pane);
        scroll->SetSteps(5, 10);
        toolPane->DetachFromWindow();
        // Held by a unique_ptr so that an exception while the page is being set up frees the
        // layout set.
        layout = std::make_unique<CPrintLayoutSet>();
        layout->Init(1);
        auto* page = new CPageLayout;
        page->Init(200, 200);
        page->AddPaneElement(pane, Rect{0, 0, 200, 200}, 5, false, 5, true);
        layout->SetLayout(0, page);
        layout->SetLayout(1, page);
        // The pane keeps both pointers so that the view maker can collect them. The layout set is
        // released last, after every step that can throw.
        pane->toolPane_ = toolPane;
        pane->printLayout_ = layout.release();
        return pane;
    } catch (...) {
        // The tool pane takes its strip, buttons, scroll pane and graph with it.
        if (!toolPane->IsDetached())
            toolPane->DetachFromWindow();
        delete toolPane;
        throw;
    }
}

void InstallCoverageGraphView()
{
    (void)InstallCoverageViewMaker([](CConcensusDoc& document) {
        CoverageViewParts parts;
        // Without a window or contig no pane comes back, and the parts are returned just as they
        // were constructed.
        if (CoverageGraphPane* pane = CreateCoverageGraphView(document)) {
            parts.pane = pane;
            parts.toolPane = pane->GetToolPane();
            parts.printLayout = pane->GetPrintLayout();
        }
        return parts;
    });
}
