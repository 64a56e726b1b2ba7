// The coverage graph: the segments and depths counted per strand (references left out), and the
// bars, gap marks, centre line and axes drawn for them, read back from the recording canvas.
#include "Main/Chromatograms/CoverageGraph.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// Turns short lists of reads into contigs and checks the coverage computed and drawn from them.
// Each case lists its reads as Read values, ContigOf builds the contig, and CoverageIntervals is
// constructed from it. The counting test compares the segments as text. The drawing tests run
// inside a fixture that opens a recording screen before the test and closes it afterwards; they
// draw either through a pane or by calling the graph function directly. The recorded operations
// are then filtered by kind and colour and compared as rectangles, in the order they were drawn.
struct Read {
    std::int32_t offset, length;
    // Both flags default to off, so a case such as {5, 10} is a plain forward read and {10, 20,
    // true} a reverse one.
    bool complemented = false;
    bool reference = false;
};

// The length can only stretch the contig: 0, or a value no greater than the length the contig
// already reports, changes nothing.
Item ContigOf(const std::vector<Read>& reads, std::int32_t length = 0)
{
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    for (const Read& read : reads) {
        // The letters are all the same because these cases differ only in where reads lie and how
        // they are flagged.
        Item fragment = ItemOf(std::string(std::size_t(read.length), 'A'), read.offset);
        if (read.complemented)
            fragment->GetData()->SetComplementedFlag(1);
        if (read.reference)
            fragment->GetData()->SetReferenceSequence(true);
        contig->AppendChild(fragment.Get(), false, false);
    }
    (void)contig->GetChildExtent();
    if (length > contig->GetData()->GetLength(false))
        contig->GetData()->SetLength(length, false);
    return contig;
}

// Each segment ends in a space, the last one too; the pair check in the test below counts those
// spaces to learn how many segments there are.
std::string Segments(const CoverageIntervals& intervals, bool forward)
{
    std::string text;
    const auto add = [&](const CoverageInterval& segment) {
        text += "[" + std::to_string(segment.interval.beginIndex()) + "," + std::to_string(segment.interval.endIndex()) + ")x" +
                std::to_string(segment.depth) + " ";
    };
    if (forward)
        intervals.ForEachForward(add);
    else
        intervals.ForEachReverse(add);
    return text;
}

TEST(CoverageIntervals, SegmentsAndDepthsPerStrand)
{
    const struct {
        const char* name;
        std::vector<Read> reads;
        std::string forward, reverse;
        std::int32_t maxForward, maxReverse;
    } cases[] = {
        {"one read", {{0, 100}}, "[0,100)x1 ", "", 1, 0},
        {"two neighbours stay apart", {{0, 50}, {50, 50}}, "[0,50)x1 [50,100)x1 ", "", 1, 0},
        {"overlap splits", {{0, 60}, {40, 60}}, "[0,40)x1 [40,60)x2 [60,100)x1 ", "", 2, 0},
        {"a hole", {{0, 40}, {41, 59}}, "[0,40)x1 [41,100)x1 ", "", 1, 0},
        {"strands apart", {{0, 50}, {10, 20, true}, {20, 20, true}}, "[0,50)x1 ", "[10,20)x1 [20,30)x2 [30,40)x1 ", 1, 2},
        {"a reference counts nowhere", {{0, 100, false, true}, {5, 10}}, "[5,15)x1 ", "", 1, 0},
        {"no reads", {}, "", "", 0, 0},
    };
    for (const auto& c : cases) {
        Item contig = ContigOf(c.reads);
        const CoverageIntervals intervals(*contig);
        EXPECT_EQ(Segments(intervals, true), c.forward) << c.name;
        EXPECT_EQ(Segments(intervals, false), c.reverse) << c.name;
        EXPECT_EQ(intervals.MaxForwardDepth(), c.maxForward) << c.name;
        EXPECT_EQ(intervals.MaxReverseDepth(), c.maxReverse) << c.name;
        // The overall maximum is the deeper strand, not the sum: with forward 1 and reverse 2 it
        // is 2.
        EXPECT_EQ(intervals.MaxDepth(), std::max(c.maxForward, c.maxReverse)) << c.name;
        int pairs = 0;
        intervals.ForEachForwardPair([&](const CoverageInterval&, const CoverageInterval&) { ++pairs; });
        // Neighbouring segments form the pairs, so n segments give n - 1: three after "overlap
        // splits" give 2. The two segments beside a hole still make a pair although they don't
        // touch. With no segments the count would be -1, hence the floor of 0.
        EXPECT_EQ(pairs, std::max<int>(0, int(std::count(c.forward.begin(), c.forward.end(), ' ')) - 1)) << c.name;
    }
}

class CoverageDrawing : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override { openScreen(); }
    void TearDown() override { closeScreen(); }

    // The filled rectangles of one colour, in the window's coordinates (content at global 100, 100).
    std::vector<Rect> Fills(long colour) const
    {
        // ForeColor takes a colour constant while the operations record RGB values, so the
        // constant is translated by setting it and reading it back. The colour in force before is
        // then restored.
        RGBColor wanted;
        RGBColor saved;
        GetForeColor(&saved);
        ForeColor(colour);
        GetForeColor(&wanted);
        RGBForeColor(&saved);
        std::vector<Rect> fills;
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::FillRect && op.fore.red == wanted.red && op.fore.green == wanted.green &&
                op.fore.blue == wanted.blue)
                fills.push_back(op.local);
        return fills;
    }
    std::vector<Rect> Erased() const
    {
        std::vector<Rect> erased;
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::EraseRect)
                erased.push_back(op.local);
        return erased;
    }
};

// Rectangles as text, to compare and to show.
std::string Show(const std::vector<Rect>& rects)
{
    // The numbers follow Rect's own order: top, left, bottom, right.
    std::string text;
    for (const Rect& r : rects)
        text += "{" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
                std::to_string(r.right) + "} ";
    return text;
}

// The pane in a 400 × 300 window: the plot is (25, 50)-(265, 375), its middle line at 145.
TEST_F(CoverageDrawing, ThePaneDrawsBarsAxesAndLabels)
{
    Item contig = ContigOf({{0, 100}});
    auto* pane = new CoverageGraphPane(root, nullptr, *contig);
    // Far larger than the window, so that no part of the pane falls outside the area to draw.
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    EXPECT_EQ(Show(Fills(greenColor)), Show({{25, 50, 145, 375}})) << "one bar across, reaching the top";
    EXPECT_TRUE(Fills(redColor).empty());
    const std::vector<std::string> texts = screen.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 3) << "the depth twice, the first position once";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "100"), texts.end()) << "the last position";
    bool centreLine = false, depthAxis = false;
    // Line ends are compared in global coordinates, 100 more than the plot's own each way: the
    // middle line at 145 is looked for at 245, running from 50 + 100 to 375 + 100. Other lines may
    // be drawn too, so one match is enough.
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Line) {
            centreLine |= op.from.v == 245 && op.to.v == 245 && op.from.h == 150 && op.to.h == 475;
            depthAxis |= op.from.h == 125 && op.to.h == 125 && op.from.v == 125 && op.to.v == 365 && op.penSize.h == 2;
        }
    EXPECT_TRUE(centreLine);
    EXPECT_TRUE(depthAxis);
    EXPECT_EQ(Show({pane->GetPictureBounds()}), Show({{0, 0, 300, 400}}));
    // The checks above are all EXPECTs, which carry on after a failure, so the pane is deleted in
    // either case.
    delete pane;
}

// A person's look at the pane over a contig of reads on both strands: RW_SCREENSHOT_DIR names a
// folder to keep the picture in. Every pixel column of a covered position is coloured.
TEST_F(CoverageDrawing, APictureOfThePane)
{
    std::vector<Read> reads;
    // Offsets wrap at 700, and every third read, starting with the first, is reversed. Read 19 is
    // forward and starts at 19 * 37 % 700 = 3, which puts forward coverage near the left edge.
    for (int i = 0; i < 24; ++i)
        reads.push_back({i * 37 % 700, 150 + i * 13 % 90, i % 3 == 0});
    Item contig = ContigOf(reads);
    auto* pane = new CoverageGraphPane(root, nullptr, *contig);
    // The image covers the window's content in global coordinates: 300 high and 400 wide from
    // (100, 100).
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{100, 100, 400, 500});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    const Rect everything{-32000, -32000, 32000, 32000};
    pane->DrawNow(&everything);
    // The screen goes back before the local tee and image are destroyed; otherwise the screen
    // canvas would be left pointing at a dead object.
    Platform::SetScreenCanvas(&screen);
    // Row 144 is just above the middle line, so even the lowest forward bar reaches it. Column 60
    // is 10 pixels into the plot, about position 26 of 870.
    const RGBColor top = Platform::CanvasPixel(*image, Point{SInt16(100 + 144), SInt16(100 + 60)});
    EXPECT_TRUE(top.green > 0x8000 && top.red < 0x4000) << "green above the middle at position 0";
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/coverage-graph.png"));
    }
    delete pane;
}

// Bars by the shared maximum depth, one pixel at least, and holes narrower than a pixel marked.
TEST_F(CoverageDrawing, BarsAndGapMarks)
{
    const Rect plot{25, 50, 265, 375}; // 325 wide, middle 145
    // Expected edges come from 325 pixels across and 120 up from the middle. Position 60 of 100
    // starts at 50 + 195 = 245; depth 3 of 7 rises 51 pixels, to 94. In 100000 positions, 40 cover
    // about 0.13 pixel, so that bar is widened to one pixel, and the hole after it falls in the
    // same column.
    const struct {
        const char* name;
        std::vector<Read> reads;
        std::int32_t length;
        std::vector<Rect> green, red, erased;
    } cases[] = {
        {"two neighbours: same height, no mark", {{0, 50}, {50, 50}}, 0, {{25, 50, 145, 212}, {25, 212, 145, 375}}, {}, {}},
        {"a one-position hole far below a pixel", {{0, 40}, {41, 99959}}, 100000, {{25, 50, 145, 51}, {25, 50, 145, 375}}, {},
         {{25, 50, 145, 51}}},
        {"a hole of pixels is seen without a mark", {{0, 40}, {60, 40}}, 0, {{25, 50, 145, 180}, {25, 245, 145, 375}}, {}, {}},
        {"forward 3 of reverse 7",
         {{0, 10}, {0, 10}, {0, 10}, {0, 10, true}, {0, 10, true}, {0, 10, true}, {0, 10, true}, {0, 10, true}, {0, 10, true},
          {0, 10, true}},
         0, {{94, 50, 145, 375}}, {{146, 50, 267, 375}}, {}},
        {"a reverse hole", {{0, 40, true}, {41, 99959, true}}, 100000, {}, {{146, 50, 267, 51}, {146, 50, 267, 375}},
         {{146, 50, 265, 51}}},
    };
    for (const auto& c : cases) {
        Item contig = ContigOf(c.reads, c.length);
        const CoverageIntervals intervals(*contig);
        root->Prepare();
        // Drops what was recorded so far, or the previous case's bars would be compared again.
        screen.clear();
        DrawCoverageGraph(intervals, plot);
        EXPECT_EQ(Show(Fills(greenColor)), Show(c.green)) << c.name;
        EXPECT_EQ(Show(Fills(redColor)), Show(c.red)) << c.name;
        // Fills and erasures are compared as separate lists, so their order relative to each other
        // is not checked.
        EXPECT_EQ(Show(Erased()), Show(c.erased)) << c.name;
    }
}

} // namespace
