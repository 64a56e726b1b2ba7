// Region arithmetic by bands: the horizontal edges of both operands cut the plane into bands;
// in each band the operands are sets of x intervals, combined interval by interval; equal
// neighbouring bands are merged so that one shape has one representation (EqualRgn relies on it).
#include "Platform/UI/detail/RegionMath.h"

#include "Platform/MacMemory.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform::detail {

namespace {

using Intervals = std::vector<std::pair<int, int>>;

Intervals intervalsInBand(const Rects& rects, int top, int bottom)
{
    Intervals out;
    for (const Rect& r : rects)
        if (r.top <= top && r.bottom >= bottom && r.left < r.right)
            out.emplace_back(r.left, r.right);
    std::sort(out.begin(), out.end());
    Intervals merged;
    for (auto [l, r] : out) {
        if (!merged.empty() && l <= merged.back().second)
            merged.back().second = std::max(merged.back().second, r);
        else
            merged.emplace_back(l, r);
    }
    return merged;
}

bool inside(const Intervals& intervals, int x)
{
    for (auto [l, r] : intervals)
        if (x >= l && x < r)
            return true;
    return false;
}

Intervals combineIntervals(const Intervals& a, const Intervals& b, RegionOp op)
{
    std::vector<int> xs;
    for (auto [l, r] : a) { xs.push_back(l); xs.push_back(r); }
    for (auto [l, r] : b) { xs.push_back(l); xs.push_back(r); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Intervals out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        bool inA = inside(a, xs[i]);
        bool inB = inside(b, xs[i]);
        bool keep = false;
        switch (op) {
        case RegionOp::Union: keep = inA || inB; break;
        case RegionOp::Intersect: keep = inA && inB; break;
        case RegionOp::Difference: keep = inA && !inB; break;
        case RegionOp::Xor: keep = inA != inB; break;
        }
        if (!keep)
            continue;
        if (!out.empty() && out.back().second == xs[i])
            out.back().second = xs[i + 1];
        else
            out.emplace_back(xs[i], xs[i + 1]);
    }
    return out;
}

// True when a list has the banded form that the sweep below writes: rectangles in rows of one
// top and bottom, each row's rectangles left to right with gaps between them, rows top to bottom
// without overlapping. Anything else (a record made elsewhere) takes the general sweep.
bool isBanded(const Rects& rects)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        if (r.top >= r.bottom || r.left >= r.right)
            return false;
        if (i == 0)
            continue;
        const Rect& before = rects[i - 1];
        if (before.top == r.top && before.bottom == r.bottom) {
            if (before.right >= r.left)
                return false;
        } else if (r.top < before.bottom) {
            return false;
        }
    }
    return true;
}

// A banded list cut by one rectangle, in the same form the sweep gives: every row is clipped on
// its own, and rows that come out equal and touching are joined, as the sweep joins them.
Rects intersectWithRect(const Rects& banded, const Rect& clip)
{
    Rects out;
    if (clip.top >= clip.bottom || clip.left >= clip.right)
        return out;
    std::size_t previousStart = 0, previousEnd = 0;
    int previousBottom = 0;
    for (std::size_t row = 0; row < banded.size();) {
        std::size_t rowEnd = row + 1;
        while (rowEnd < banded.size() && banded[rowEnd].top == banded[row].top && banded[rowEnd].bottom == banded[row].bottom)
            ++rowEnd;
        const int top = std::max<int>(banded[row].top, clip.top);
        const int bottom = std::min<int>(banded[row].bottom, clip.bottom);
        const std::size_t start = out.size();
        if (top < bottom)
            for (std::size_t k = row; k < rowEnd; ++k) {
                const int left = std::max<int>(banded[k].left, clip.left);
                const int right = std::min<int>(banded[k].right, clip.right);
                if (left < right)
                    out.push_back(Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)});
            }
        row = rowEnd;
        if (out.size() == start)
            continue;
        const bool sameIntervals = previousEnd - previousStart == out.size() - start
            && std::equal(out.begin() + std::ptrdiff_t(start), out.end(), out.begin() + std::ptrdiff_t(previousStart),
                          [](const Rect& x, const Rect& y) { return x.left == y.left && x.right == y.right; });
        if (previousEnd > previousStart && previousEnd == start && previousBottom == top && sameIntervals) {
            out.resize(start);
            for (std::size_t k = previousStart; k < previousEnd; ++k)
                out[k].bottom = SInt16(bottom);
        } else {
            previousStart = start;
            previousEnd = out.size();
        }
        previousBottom = bottom;
    }
    return out;
}

}  // namespace

bool IsEmptyRect(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

Rect BoundsOf(const Rects& rects)
{
    if (rects.empty())
        return Rect{0, 0, 0, 0};
    Rect b = rects.front();
    for (const Rect& r : rects) {
        b.top = std::min(b.top, r.top);
        b.left = std::min(b.left, r.left);
        b.bottom = std::max(b.bottom, r.bottom);
        b.right = std::max(b.right, r.right);
    }
    return b;
}

Rects CombineRects(const Rects& a, const Rects& b, RegionOp op)
{
    // Every drawing call clips its shape (one rectangle) to a port whose clip and visible
    // regions are mostly one rectangle too: those cases skip the sweep, with the same result.
    if (op == RegionOp::Intersect) {
        if (a.size() == 1 && isBanded(b))
            return IsEmptyRect(a[0]) ? Rects{} : intersectWithRect(b, a[0]);
        if (b.size() == 1 && isBanded(a))
            return IsEmptyRect(b[0]) ? Rects{} : intersectWithRect(a, b[0]);
    }
    if (op == RegionOp::Union && ((a.empty() && b.size() == 1) || (b.empty() && a.size() == 1))) {
        const Rect& only = a.empty() ? b[0] : a[0];
        return IsEmptyRect(only) ? Rects{} : Rects{only};
    }
    return CombineRectsBySweep(a, b, op);
}

Rects CombineRectsBySweep(const Rects& a, const Rects& b, RegionOp op)
{
    std::vector<int> ys;
    for (const Rect& r : a) { ys.push_back(r.top); ys.push_back(r.bottom); }
    for (const Rect& r : b) { ys.push_back(r.top); ys.push_back(r.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Rects out;
    Intervals previous;
    int previousBottom = 0;
    std::size_t previousStart = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        int top = ys[i], bottom = ys[i + 1];
        Intervals band = combineIntervals(intervalsInBand(a, top, bottom), intervalsInBand(b, top, bottom), op);
        if (band.empty()) {
            previous.clear();
            continue;
        }
        if (!previous.empty() && previous == band && previousBottom == top) {
            // The same intervals continue: stretch the previous band down.
            for (std::size_t k = previousStart; k < out.size(); ++k)
                out[k].bottom = static_cast<SInt16>(bottom);
        } else {
            previousStart = out.size();
            for (auto [l, r] : band)
                out.push_back(Rect{SInt16(top), SInt16(l), SInt16(bottom), SInt16(r)});
            previous = band;
        }
        previousBottom = bottom;
    }
    return out;
}

Rects Normalize(const Rects& any)
{
    Rects out;
    for (const Rect& r : any)
        if (!IsEmptyRect(r))
            out = CombineRects(out, Rects{r}, RegionOp::Union);
    return out;
}

Rects OffsetRects(Rects rects, SInt16 dh, SInt16 dv)
{
    for (Rect& r : rects) {
        r.top = SInt16(r.top + dv);
        r.bottom = SInt16(r.bottom + dv);
        r.left = SInt16(r.left + dh);
        r.right = SInt16(r.right + dh);
    }
    return rects;
}

Rects ReadRegion(RgnHandle rgn)
{
    if (!rgn || !*rgn || !IsValidHandle(reinterpret_cast<Handle>(rgn)))
        return {};
    Size available = GetHandleSize(reinterpret_cast<Handle>(rgn));
    if (available < Size(kRegionHeaderSize))
        return {};
    MacRegion header;
    std::memcpy(&header, *rgn, sizeof header);
    if (header.rgnSize <= kRegionHeaderSize)
        return IsEmptyRect(header.rgnBBox) ? Rects{} : Rects{header.rgnBBox};
    Size bytes = std::min<Size>(header.rgnSize, available);
    Rects out;
    for (Size offset = kRegionHeaderSize; offset + Size(sizeof(Rect)) <= bytes; offset += sizeof(Rect)) {
        Rect r;
        std::memcpy(&r, reinterpret_cast<const char*>(*rgn) + offset, sizeof r);
        out.push_back(r);
    }
    return out;
}

OSErr WriteRegion(RgnHandle rgn, const Rects& banded)
{
    if (!rgn)
        return nilHandleErr;
    auto h = reinterpret_cast<Handle>(rgn);
    std::size_t count = banded.size() > 1 ? banded.size() : 0;
    std::size_t size = kRegionHeaderSize + count * sizeof(Rect);
    OSErr result = noErr;
    const Rects& kept = banded;
    if (size > 0xFFFF) {
        // The record cannot say its size: the operation fails as an allocation would, and the
        // region keeps what it held (emptying it silently let callers draw or hit-test nothing).
        return memFullErr;
    }
    SetHandleSize(h, Size(size));
    if (MemError() != noErr)
        return MemError();
    MacRegion header{UInt16(size), kept.empty() ? Rect{0, 0, 0, 0} : BoundsOf(kept)};
    std::memcpy(*h, &header, sizeof header);
    if (count)
        std::memcpy(*h + kRegionHeaderSize, kept.data(), count * sizeof(Rect));
    return result;
}

}  // namespace Platform::detail
