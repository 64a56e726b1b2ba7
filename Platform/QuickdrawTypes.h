// QuickDraw's record types that the core level needs without drawing: colours, patterns and the
// region record. The drawing calls and region arithmetic live in the user-interface level
// (Platform/UI/Quickdraw.h); the event queue only needs to ask whether the mouse is in a region.
//
// A region is a relocatable block (a handle) holding a MacRegion header followed by its shape:
// rgnSize is the whole record's size in bytes and rgnBBox the smallest rectangle enclosing it.
// An empty region is {10, (0,0,0,0)}; a rectangular region is {10, its rectangle}. Any other
// shape is {10 + 8n, bbox} followed by n rectangles in bands: sorted by top then left, every
// rectangle of one band has the same top and bottom, rectangles do not overlap, and neighbouring
// rectangles of one band do not touch. Because the record is plain data it survives the memory
// manager moving it. This layout is ours: only rgnSize and rgnBBox are read by callers.
#pragma once

#include "Platform/MacTypes.h"

#pragma pack(push, 2)
struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};
struct Pattern {
    UInt8 pat[8];
};
struct MacRegion {
    UInt16 rgnSize;
    Rect rgnBBox;
};
#pragma pack(pop)
static_assert(sizeof(RGBColor) == 6 && sizeof(Pattern) == 8 && sizeof(MacRegion) == 10);

using Region = MacRegion;
using RgnPtr = MacRegion*;
using RgnHandle = MacRegion**;

constexpr UInt16 kRegionHeaderSize = sizeof(MacRegion);

namespace Platform {

// True when the point lies in the region (right and bottom edges excluded). A null or
// unreadable region holds nothing.
bool RegionContainsPoint(RgnHandle region, Point pt);

}  // namespace Platform
