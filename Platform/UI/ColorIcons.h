// Colour icons ('cicn' resources): read into a record of plain pixels and plotted into the
// current port, scaled to the rectangle asked for.
//
// A 'cicn' is, big-endian: a pixel map record (50 bytes: row bytes with the top bit set, bounds,
// pixel size 1, 2, 4 or 8), a mask bitmap record and a one-bit image record (14 bytes each), a
// 4-byte handle slot, then the mask bits, the image bits, a colour table (seed, flags, count - 1,
// then index and red, green, blue per entry) and the pixel data. The reader checks every size
// and count against the bytes there; a resource that does not add up gives no icon.
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/QuickdrawTypes.h"

struct ColorIconPixel {
    Boolean opaque;  // inside the mask
    UInt8 reserved;
    RGBColor color;
};

// The pixels row by row, width * height of them behind the header.
struct CIcon {
    SInt16 width;
    SInt16 height;
    ColorIconPixel pixels[1];
};
using CIconPtr = CIcon*;
using CIconHandle = CIconPtr*;

using IconAlignmentType = SInt16;
using IconTransformType = SInt16;
constexpr IconAlignmentType kAlignNone = 0;
constexpr IconTransformType kTransformNone = 0;
constexpr IconTransformType kTransformSelected = 0x4000;

// The 'cicn' iconID of the open resource files; null when it is missing or malformed.
CIconHandle GetCIcon(SInt16 iconID);
void DisposeCIcon(CIconHandle theIcon);
// The opaque pixels drawn into theRect (each pixel a block of its share of the rectangle);
// selected darkens every colour to half. paramErr for a null icon or rectangle.
OSErr PlotCIconHandle(const Rect* theRect, IconAlignmentType align, IconTransformType transform, CIconHandle theIcon);
void PlotCIcon(const Rect* theRect, CIconHandle theIcon);

namespace Platform {

// Reads the bytes of a 'cicn'; null when they do not add up. For tests and the fuzz target.
CIconHandle ReadColorIcon(const unsigned char* bytes, std::size_t size);

}  // namespace Platform
