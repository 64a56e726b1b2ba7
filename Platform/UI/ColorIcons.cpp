/*
 * Turns the bytes of a 'cicn' resource into a flat record of coloured pixels and paints that
 * record into the current port. GetCIcon loads the resource and hands its bytes to ReadColorIcon,
 * which walks them with a running offset, checking each section's length before reading it, and
 * builds a separate handle. Plotting works from that record alone, so the resource can be released
 * as soon as it is parsed. The caller owns the handle until DisposeCIcon.
 */
#include "Platform/UI/ColorIcons.h"

#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kPixMapSize = 50, kBitMapSize = 14, kHandleSlot = 4;
// Limits an icon to 65,536 pixels, which also keeps the size products below small.
constexpr int kMaxSide = 256;

// Assembles big-endian values whatever the host's byte order: 0x01 0x02 gives 258. The caller must
// already know that two bytes are there.
std::uint16_t u16(const unsigned char* p) { return std::uint16_t((p[0] << 8) | p[1]); }
std::int16_t s16(const unsigned char* p) { return std::int16_t(u16(p)); }

struct Layout {
    int width = 0, height = 0;
    std::size_t pixRowBytes = 0, maskRowBytes = 0, imageRowBytes = 0;
    int pixelSize = 0;
};

// The stored order is top, left, bottom, right. The subtraction is done in int, so extreme
// coordinates give a large side that is refused instead of wrapping.
bool boundsOf(const unsigned char* rect, int* width, int* height)
{
    int top = s16(rect), left = s16(rect + 2), bottom = s16(rect + 4), right = s16(rect + 6);
    *width = right - left;
    *height = bottom - top;
    return *width > 0 && *height > 0 && *width <= kMaxSide && *height <= kMaxSide;
}

}  // namespace

namespace Platform {

CIconHandle ReadColorIcon(const unsigned char* bytes, std::size_t size)
{
    // The fixed part is 50 + 2 * 14 + 4 = 82 bytes; past this check the three records can be read
    // freely.
    if (!bytes || size < kPixMapSize + 2 * kBitMapSize + kHandleSlot)
        return nullptr;
    Layout l;
    const unsigned char* pixMap = bytes;
    const unsigned char* mask = bytes + kPixMapSize;
    const unsigned char* image = mask + kBitMapSize;
    // The top two bits are not part of the count: 0x8010 means 16 bytes per row.
    l.pixRowBytes = u16(pixMap + 4) & 0x3FFF;
    if (!boundsOf(pixMap + 6, &l.width, &l.height))
        return nullptr;
    l.pixelSize = s16(pixMap + 32);
    if (l.pixelSize != 1 && l.pixelSize != 2 && l.pixelSize != 4 && l.pixelSize != 8)
        return nullptr;
    l.maskRowBytes = u16(mask + 4);
    l.imageRowBytes = u16(image + 4);
    int maskWidth, maskHeight;
    if (!boundsOf(mask + 6, &maskWidth, &maskHeight) || maskWidth != l.width || maskHeight != l.height)
        return nullptr;
    // Each row must hold its pixels.
    std::size_t bitsPerRow = std::size_t(l.width) * std::size_t(l.pixelSize);
    // Ten pixels of 4 bits need 40 bits, so at least 5 bytes. The one-bit image is only stepped
    // over, so its row bytes matter for the offset alone.
    if (l.pixRowBytes * 8 < bitsPerRow || l.maskRowBytes * 8 < std::size_t(l.width))
        return nullptr;
    std::size_t at = kPixMapSize + 2 * kBitMapSize + kHandleSlot;
    std::size_t maskBytes = l.maskRowBytes * std::size_t(l.height);
    std::size_t imageBytes = l.imageRowBytes * std::size_t(l.height);
    // The extra 8 bytes are the colour table's header, whose count is read next.
    if (size - at < maskBytes + imageBytes + 8)
        return nullptr;
    const unsigned char* maskBits = bytes + at;
    at += maskBytes + imageBytes;
    std::size_t entries = std::size_t(u16(bytes + at + 6)) + 1;
    at += 8;
    if ((size - at) / 8 < entries)
        return nullptr;
    // One slot for each index a pixel can hold, so the lookup below stays in range; slots the
    // table leaves out stay black.
    std::vector<RGBColor> colours(std::size_t(1) << l.pixelSize, RGBColor{0, 0, 0});
    for (std::size_t i = 0; i < entries; ++i) {
        const unsigned char* e = bytes + at + 8 * i;
        std::size_t index = u16(e);
        // Unindexed tables (device tables) list the colours in order.
        if (index >= colours.size())
            index = i;
        if (index < colours.size())
            colours[index] = RGBColor{u16(e + 2), u16(e + 4), u16(e + 6)};
    }
    at += 8 * entries;
    if (size - at < l.pixRowBytes * std::size_t(l.height))
        return nullptr;
    const unsigned char* pixels = bytes + at;

    std::size_t count = std::size_t(l.width) * std::size_t(l.height);
    // CIcon declares a single pixel, so the size is the header plus the real count. Clearing also
    // zeroes the reserved bytes, which are not set below.
    Handle h = NewHandleClear(Size(offsetof(CIcon, pixels) + count * sizeof(ColorIconPixel)));
    if (!h)
        return nullptr;
    auto* icon = reinterpret_cast<CIcon*>(*h);
    icon->width = SInt16(l.width);
    icon->height = SInt16(l.height);
    for (int v = 0; v < l.height; ++v)
        for (int x = 0; x < l.width; ++x) {
            ColorIconPixel& p = icon->pixels[std::size_t(v) * std::size_t(l.width) + std::size_t(x)];
            p.opaque = (maskBits[std::size_t(v) * l.maskRowBytes + std::size_t(x) / 8] & (0x80 >> (x % 8))) != 0;
            std::size_t bit = std::size_t(x) * std::size_t(l.pixelSize);
            unsigned byte = pixels[std::size_t(v) * l.pixRowBytes + bit / 8];
            // The leftmost pixel sits in the high bits. With 4-bit pixels, x = 3 starts at bit 12:
            // byte 1, shift 8 - 4 - 4 = 0, the low half. The accepted sizes divide 8, so no pixel
            // straddles two bytes.
            unsigned index = (byte >> (8 - l.pixelSize - bit % 8)) & ((1u << l.pixelSize) - 1);
            p.color = colours[index];
        }
    return reinterpret_cast<CIconHandle>(h);
}

}  // namespace Platform

CIconHandle GetCIcon(SInt16 iconID)
{
    Handle resource = GetResource(FOUR_CHAR_CODE("cicn"), iconID);
    if (!resource)
        return nullptr;
    CIconHandle icon = Platform::ReadColorIcon(reinterpret_cast<const unsigned char*>(*resource), std::size_t(GetHandleSize(resource)));
    ReleaseResource(resource);
    return icon;
}

void DisposeCIcon(CIconHandle theIcon)
{
    if (theIcon)
        DisposeHandle(reinterpret_cast<Handle>(theIcon));
}

// The icon is stretched over the whole of theRect whatever alignment is passed.
OSErr PlotCIconHandle(const Rect* theRect, IconAlignmentType, IconTransformType transform, CIconHandle theIcon)
{
    if (!theRect || !theIcon || !*theIcon)
        return paramErr;
    RGBColor saved;
    GetForeColor(&saved);
    const CIcon& icon = **theIcon;
    int w = theRect->right - theRect->left, h = theRect->bottom - theRect->top;
    bool selected = (transform & kTransformSelected) != 0;
    for (int v = 0; v < icon.height; ++v) {
        // Multiplying before dividing makes neighbouring rows share an edge, so scaling leaves no
        // gaps. Shrinking 32 rows to 20 gives row 0 the empty span 0 to 0 and row 1 the span 0 to
        // 1.
        auto top = SInt16(theRect->top + v * h / icon.height), bottom = SInt16(theRect->top + (v + 1) * h / icon.height);
        // Runs of one colour become one rectangle each.
        for (int x = 0; x < icon.width;) {
            const ColorIconPixel& p = icon.pixels[std::size_t(v) * std::size_t(icon.width) + std::size_t(x)];
            int end = x + 1;
            while (end < icon.width) {
                const ColorIconPixel& q = icon.pixels[std::size_t(v) * std::size_t(icon.width) + std::size_t(end)];
                if (q.opaque != p.opaque || std::memcmp(&q.color, &p.color, sizeof q.color) != 0)
                    break;
                ++end;
            }
            if (p.opaque) {
                RGBColor c = p.color;
                if (selected)
                    c = RGBColor{UInt16(c.red / 2), UInt16(c.green / 2), UInt16(c.blue / 2)};
                RGBForeColor(&c);
                // The same edge rule across: in a 4-pixel icon drawn 10 wide, a run from 1 up to 3
                // covers 2 to 7.
                Rect r{top, SInt16(theRect->left + x * w / icon.width), bottom, SInt16(theRect->left + end * w / icon.width)};
                PaintRect(&r);
            }
            x = end;
        }
    }
    // The port's foreground colour was changed for each run, so the caller's is put back.
    RGBForeColor(&saved);
    return noErr;
}

void PlotCIcon(const Rect* theRect, CIconHandle theIcon) { PlotCIconHandle(theRect, kAlignNone, kTransformNone, theIcon); }
