/*
 * Looks up colours in a fixed table by clamped index and paints one-bit icons pixel by pixel. Both
 * icon routines get their bits and row length from LoadIcon, lock the handle, let PlotBits paint
 * the set bits with the current pen, and then restore the handle's state. When LoadIcon gives null
 * they draw a frame in place of the icon.
 */
#include "Main/UIExtensions/ColorIndexes.h"

#include "Main/UIExtensions/ApplicationResources.h"

#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

// A row's position is its colour index, so the order is fixed: ContrastingTextColorIndex answers 1
// and 8 as literal positions, and ColorIndexFromCommand searches the first eight rows.
const ColorIndexEntry kTable[kColorIndexCount] = {
    {33, 30, true, {0x0000, 0x0000, 0x0000}, 1030},
    {30, 33, false, {0xFFFF, 0xFFFF, 0xFFFF}, 1031},
    {205, 30, true, {0xDD6B, 0x08C2, 0x06A2}, 1032},
    {341, 30, true, {0x0000, 0x8000, 0x11B0}, 1033},
    {409, 30, true, {0x0000, 0x0000, 0xD400}, 1034},
    {273, 30, true, {0x0241, 0xAB54, 0xEAFF}, 1035},
    {137, 30, true, {0xF2D7, 0x0856, 0x84EC}, 1036},
    {69, 33, false, {0xFC00, 0xF37D, 0x052F}, 1037},
    {33, 30, true, {0x0000, 0x0000, 0x0000}, 0},
    {0, 0, false, {0x0000, 0x0000, 0x0000}, 0},
};

const std::int32_t kCommands[] = {1030, 1032, 1033, 1034, 1035, 1036, 1037, 1030, 0};

// One bit a pixel, row after row, set bits painted; rowBytes 2 ('SICN') or 4 ('ICN#', 'ICON').
void PlotBits(const unsigned char* bits, int rowBytes, const Rect& rect)
{
    // The image is square: 2 bytes a row give 16 x 16 pixels, 4 give 32 x 32. A smaller rect cuts
    // the image off at the bottom and right; nothing is scaled.
    const int size = rowBytes * 8;
    for (int row = 0; row < size && rect.top + row < rect.bottom; ++row)
        for (int column = 0; column < size && rect.left + column < rect.right; ++column)
            if (bits[row * rowBytes + column / 8] & (0x80 >> (column % 8))) {
                // Painted with the current pen, so a pattern set by the caller shows through; this
                // is how an open icon comes out grey.
                const Rect pixel{SInt16(rect.top + row), SInt16(rect.left + column), SInt16(rect.top + row + 1),
                                 SInt16(rect.left + column + 1)};
                PaintRect(&pixel);
            }
}

// The image of an icon resource and its row length; null for other types or a missing one.
Handle LoadIcon(ResType type, SInt16 id, int* rowBytes)
{
    if (type == FOUR_CHAR_CODE("SICN"))
        *rowBytes = 2;
    else if (type == FOUR_CHAR_CODE("ICN#") || type == FOUR_CHAR_CODE("ICON"))
        *rowBytes = 4;
    else
        return nullptr;
    // From the application's own file: a document's resource file that is current must not
    // replace the program's icons.
    Handle icon = GetApplicationResource(type, id);
    // A square one-bit image needs 2 * 2 * 8 = 32 bytes or 4 * 4 * 8 = 128. A longer resource
    // passes, and just its first image is drawn.
    if (!icon || GetHandleSize(icon) < Size(*rowBytes * *rowBytes * 8))
        return nullptr;
    return icon;
}

} // namespace

// Out-of-range indexes are clamped: -5 reads row 0 and 42 reads row 9.
const ColorIndexEntry& ColorIndexInfo(std::int32_t index) { return kTable[std::clamp(index, 0, kColorIndexCount - 1)]; }

const std::int32_t* ColorCommandList() { return kCommands; }

void ColorIndexToRGB(std::int32_t index, RGBColor* color) { *color = ColorIndexInfo(index).rgb; }

RGBColor ColorIndexToRGB(std::int32_t index) { return ColorIndexInfo(index).rgb; }

std::int32_t ColorIndexFromCommand(long command)
{
    // Rows 8 and 9 hold command 0 and are left out. Black's index is also the answer for an
    // unknown command, so callers cannot tell the two apart.
    for (std::int32_t index = 0; index < 8; ++index)
        if (kTable[index].command == command)
            return index;
    return 0;
}

bool RGBColorEqual(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::int32_t ContrastingTextColorIndex(const RGBColor& color)
{
    // The weights add up to 1, so the result runs from 0 to 65535. The table's yellow gives about
    // 56276 and so black text (8); its blue gives about 5970 and so white text (1).
    const float luminance = 0.3f * float(color.red) + 0.59f * float(color.green) + 0.11f * float(color.blue);
    return luminance > 23511.04f ? 8 : 1;
}

void DrawResourceIcon(ResType type, SInt16 id, const Rect& rect, bool active, bool open, bool selected)
{
    int rowBytes = 0;
    Handle icon = LoadIcon(type, id, &rowBytes);
    if (!icon) {
        EraseRect(&rect);
        FrameRect(&rect);
        return;
    }
    // The saved state covers the purge and lock flags, so the one HSetState at the end undoes both
    // calls below. The lock keeps bits valid while drawing goes on.
    const SInt8 state = HGetState(icon);
    HNoPurge(icon);
    HLock(icon);
    const unsigned char* bits = reinterpret_cast<const unsigned char*>(*icon);
    // Takes the icon's own size from rect's top left corner, so a 32-pixel icon covers 32 x 32
    // even when rect is smaller.
    const Rect image{rect.top, rect.left, SInt16(rect.top + rowBytes * 8), SInt16(rect.left + rowBytes * 8)};
    EraseRect(&image);
    if (open) {
        // An open item shows its outline filled with grey.
        Pattern gray;
        GetQDGlobalsGray(&gray);
        PenPat(&gray);
    }
    PlotBits(bits, rowBytes, image);
    PenNormal();
    if (!active) {
        Pattern gray;
        GetQDGlobalsGray(&gray);
        PenPat(&gray);
        // patBic clears the pixels where the pattern is set, so grey knocks out part of the icon
        // and leaves it dimmed.
        PenMode(patBic);
        PaintRect(&image);
        PenNormal();
    }
    // Inverted last, so that the dimming is inverted with the icon.
    if (selected)
        InvertRect(&image);
    HSetState(icon, state);
}

void DrawResourceIconPlain(ResType type, SInt16 id, const Rect& rect)
{
    int rowBytes = 0;
    Handle icon = LoadIcon(type, id, &rowBytes);
    if (!icon) {
        FrameRect(&rect);
        return;
    }
    const SInt8 state = HGetState(icon);
    HLock(icon);
    // Here rect itself is erased and limits the plot, unlike in DrawResourceIcon.
    EraseRect(&rect);
    PlotBits(reinterpret_cast<const unsigned char*>(*icon), rowBytes, rect);
    HSetState(icon, state);
}
