// Internal to Platform/UI: regions as lists of banded rectangles, and the record behind a
// RgnHandle read and written from them (layout in Platform/QuickdrawTypes.h).
#pragma once

#include "Platform/QuickdrawTypes.h"

#include <vector>

namespace Platform::detail {

using Rects = std::vector<Rect>;

enum class RegionOp { Union, Intersect, Difference, Xor };

// The rectangles of a region record (empty for an empty or null region).
Rects ReadRegion(RgnHandle rgn);
// Writes banded rectangles into the record; answers memFullErr when they do not fit a 16-bit
// size (the region is then left as it was) or when the handle cannot grow.
OSErr WriteRegion(RgnHandle rgn, const Rects& banded);
// Combines two banded lists into a banded list.
Rects CombineRects(const Rects& a, const Rects& b, RegionOp op);
// The same by the general band sweep, which takes any lists; CombineRects answers the common
// cases (one rectangle against a banded list) without it, and tests hold the two equal.
Rects CombineRectsBySweep(const Rects& a, const Rects& b, RegionOp op);
// Any list of rectangles, overlapping or not, as a banded list.
Rects Normalize(const Rects& any);
Rects OffsetRects(Rects rects, SInt16 dh, SInt16 dv);
Rect BoundsOf(const Rects& rects);
bool IsEmptyRect(const Rect& r);

}  // namespace Platform::detail
