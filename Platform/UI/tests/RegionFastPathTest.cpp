// The one-rectangle fast path of region arithmetic against the general band sweep it skips:
// every random case must give the very same list of rectangles, and every random line drawn
// through a clipped port the same visible pieces the sweep gives.
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/detail/RegionMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Platform::detail::CombineRects;
using Platform::detail::CombineRectsBySweep;
using Platform::detail::RegionOp;
using Platform::detail::Rects;

std::string describe(const Rects& rects)
{
    std::string out;
    for (const Rect& r : rects)
        out += "(" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + ","
            + std::to_string(r.right) + ")";
    return out.empty() ? "empty" : out;
}

// Any rectangle, empty and upside-down ones included, on a small grid so that edges meet often.
Rect randomRect(std::mt19937& random)
{
    std::uniform_int_distribution<int> coordinate(-3, 24);
    auto c = [&] { return SInt16(coordinate(random)); };
    if (random() % 8 == 0)
        return Rect{c(), c(), c(), c()};  // anything, even inverted
    SInt16 top = c(), left = c();
    return Rect{top, left, SInt16(top + random() % 12), SInt16(left + random() % 12)};
}

// A banded list as regions hold them: the union of a few rectangles by the sweep.
Rects randomBanded(std::mt19937& random)
{
    Rects out;
    for (int n = int(random() % 6); n > 0; --n)
        out = CombineRectsBySweep(out, Rects{randomRect(random)}, RegionOp::Union);
    return out;
}

// Overlapping, unsorted or empty pieces, as a record made elsewhere may hold.
Rects randomRaw(std::mt19937& random)
{
    Rects out;
    for (int n = int(random() % 5); n > 0; --n)
        out.push_back(randomRect(random));
    return out;
}

TEST(RegionFastPath, OneRectangleAgainstAnyListGivesWhatTheSweepGives)
{
    std::mt19937 random(20261218);
    const RegionOp ops[] = {RegionOp::Intersect, RegionOp::Union, RegionOp::Difference, RegionOp::Xor};
    for (int round = 0; round < 6000; ++round) {
        const Rect one = randomRect(random);
        const Rects other = round % 3 == 0 ? randomRaw(random) : round % 3 == 1 ? randomBanded(random) : Rects{};
        const RegionOp op = ops[random() % 4];
        for (bool rectFirst : {true, false}) {
            const Rects a = rectFirst ? Rects{one} : other;
            const Rects b = rectFirst ? other : Rects{one};
            const Rects fast = CombineRects(a, b, op);
            const Rects sweep = CombineRectsBySweep(a, b, op);
            ASSERT_EQ(describe(fast), describe(sweep))
                << "round " << round << " op " << int(op) << ": " << describe(a) << " with " << describe(b);
        }
    }
}

TEST(RegionFastPath, RandomLinesThroughAClippedPortShowWhatTheSweepShows)
{
    Platform::ResetPlatformForTests();
    Platform::RecordingCanvas recording;
    GrafPort port{};
    OpenPort(&port);
    port.canvas = &recording;
    SetPort(&port);
    PortSize(400, 300);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-50, 450);
    // One rectangle (what the fast path serves), then a clip of two pieces with a hole.
    const Rect clipRect{20, 30, 250, 370};
    RgnHandle twoPieces = NewRgn();
    RgnHandle hole = NewRgn();
    RectRgn(twoPieces, &clipRect);
    Rect holeRect{100, 100, 140, 300};
    RectRgn(hole, &holeRect);
    DiffRgn(twoPieces, hole, twoPieces);
    for (int clipKind = 0; clipKind < 2; ++clipKind) {
        SCOPED_TRACE(clipKind == 0 ? "one rectangle" : "a clip with a hole");
        if (clipKind == 0)
            ClipRect(&clipRect);
        else
            SetClip(twoPieces);
        RgnHandle clip = NewRgn();
        GetClip(clip);
        const Rects area = CombineRectsBySweep(
            CombineRectsBySweep(Rects{port.portRect}, Platform::detail::ReadRegion(clip), RegionOp::Intersect),
            Platform::detail::ReadRegion(port.visRgn), RegionOp::Intersect);
        DisposeRgn(clip);
        for (int line = 0; line < 3000; ++line) {
            recording.clear();
            const SInt16 penWidth = SInt16(1 + random() % 3), penHeight = SInt16(1 + random() % 3);
            const Point from{SInt16(coordinate(random)), SInt16(coordinate(random))};
            const Point to{SInt16(coordinate(random)), SInt16(coordinate(random))};
            PenSize(penWidth, penHeight);
            MoveTo(from.h, from.v);
            LineTo(to.h, to.v);
            // The pen hangs below and to the right of the line (the port's origin is global 0,0).
            const Rect box{std::min(from.v, to.v), std::min(from.h, to.h), SInt16(std::max(from.v, to.v) + penHeight),
                           SInt16(std::max(from.h, to.h) + penWidth)};
            const Rects expected =
                CombineRectsBySweep(CombineRectsBySweep({}, Rects{box}, RegionOp::Union), area, RegionOp::Intersect);
            const Rects shown = recording.ops.empty() ? Rects{} : recording.ops.back().visible;
            ASSERT_EQ(describe(shown), describe(expected)) << "line " << line << " box " << describe({box});
        }
    }
    DisposeRgn(hole);
    DisposeRgn(twoPieces);
    ClosePort(&port);
    Platform::ResetPlatformForTests();
}

}  // namespace
