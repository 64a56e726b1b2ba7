// Reading the region record without the user-interface level's arithmetic.
#include "Platform/QuickdrawTypes.h"

#include "Platform/MacMemory.h"

#include <cstring>

namespace Platform {

namespace {

// Tests a point against a region by reading the handle's bytes directly: the bounding box first,
// then, when the record goes on past its header, the rectangles one by one until one holds the
// point. Because right and bottom edges are excluded, two rectangles that share an edge never both
// claim a point on it.
bool rectContains(const Rect& r, Point pt)
{
    return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

}  // namespace

bool RegionContainsPoint(RgnHandle region, Point pt)
{
    if (!region || !*region || !IsValidHandle(reinterpret_cast<Handle>(region)))
        return false;
    Size available = GetHandleSize(reinterpret_cast<Handle>(region));
    if (available < Size(kRegionHeaderSize))
        return false;
    MacRegion header;
    std::memcpy(&header, *region, sizeof header);
    if (!rectContains(header.rgnBBox, pt))
        return false;
    if (header.rgnSize <= kRegionHeaderSize)
        return true;
    // Never trust rgnSize beyond the bytes the handle really has.
    Size bytes = header.rgnSize < available ? header.rgnSize : available;
    const char* cursor = reinterpret_cast<const char*>(*region) + kRegionHeaderSize;
    // With bytes at 26, the rectangles at offsets 10 and 18 are read; a tail shorter than 8 bytes
    // is ignored.
    for (Size offset = kRegionHeaderSize; offset + Size(sizeof(Rect)) <= bytes; offset += sizeof(Rect)) {
        Rect r;
        std::memcpy(&r, cursor, sizeof r);
        cursor += sizeof r;
        if (rectContains(r, pt))
            return true;
    }
    return false;
}

}  // namespace Platform
