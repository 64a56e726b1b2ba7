/*
 * Draws one base letter by resolving its flags to a face, a background and a text colour, then
 * handing these to a device in three calls. The cell carries the geometry between those calls and
 * is stepped along the run by the caller. The default device draws straight into the current port,
 * whose font must already be set. The blank test stands apart and reads pixels back from a
 * bitmap's own graphics world.
 */
#include "Main/UIExtensions/BaseCells.h"

#include "Main/UIExtensions/ColorIndexes.h"
#include "Platform/UI/Quickdraw.h"

#include <cctype>

void InitGlyphCell(GlyphCell& cell, Point pen, SInt16 width)
{
    // The metrics are those of the face set at this moment; a face chosen later for a single
    // letter does not resize the cell.
    FontInfo info{};
    GetFontInfo(&info);
    cell.baseline = pen.v;
    cell.left = pen.h;
    cell.top = SInt16(pen.v - info.ascent);
    cell.bottom = SInt16(pen.v + info.descent);
    cell.right = SInt16(pen.h + width);
}

GlyphCell& NextGlyphCell(GlyphCell& cell)
{
    // The width is taken before the left edge moves: a cell from 10 to 18 becomes one from 18 to
    // 26.
    const SInt16 width = SInt16(cell.right - cell.left);
    cell.left = cell.right;
    cell.right = SInt16(cell.right + width);
    return cell;
}

void GraphicDevice::MoveTo(Point where) { ::MoveTo(where.h, where.v); }

void GraphicDevice::FillCellColor(long quickDrawColor, const GlyphCell& cell)
{
    ForeColor(quickDrawColor);
    const Rect r{SInt16(cell.top + 1), cell.left, cell.bottom, cell.right};
    PaintRect(&r);
}

void GraphicDevice::FillCellRGB(const RGBColor& color, const GlyphCell& cell)
{
    RGBForeColor(&color);
    const Rect r{SInt16(cell.top + 1), cell.left, cell.bottom, cell.right};
    PaintRect(&r);
}

void GraphicDevice::DrawCenteredChar(unsigned char character, long quickDrawColor, const GlyphCell& cell)
{
    // With a cell 10 wide and a letter 7 wide the offset is (10 - 7 + 1) / 2 = 2, so the odd pixel
    // goes to the left.
    const SInt16 width = CharWidth(character);
    ::MoveTo(SInt16(cell.left + (cell.right - cell.left - width + 1) / 2), cell.baseline);
    ForeColor(quickDrawColor);
    DrawChar(character);
}

void GraphicDevice::SetFace(std::uint8_t face) { TextFace(Style(face)); }

void DrawBaseCell(const BaseCellAttributes& a, const GlyphCell& cell, const BaseDrawColors& colors, GraphicDevice& device)
{
    const unsigned char letter =
        (a.attributes & 0x08) ? static_cast<unsigned char>(std::tolower(a.letter)) : a.letter;
    std::uint8_t face = a.style;
    // The low three bits are compared as one number: 1 adds bold, 3 does not.
    if ((a.attributes & 0x07) == 1)
        face |= bold;
    if (a.attributes & 0x80)
        face |= underline;
    const long constant = ColorIndexInfo(a.colorIndex).quickDrawColor;
    const long onHighlight = ColorIndexInfo(ContrastingTextColorIndex(colors.highlight)).quickDrawColor;
    const std::uint8_t h = a.highlight;
    const bool d = a.displayColors;

    // Each row: a background (a colour constant, or an RGB colour when rgb is set), the face and
    // the text colour; the first row that applies wins.
    long background = whiteColor;
    const RGBColor* rgb = nullptr;
    long text = constant;
    // A search hit outranks every other flag and replaces the face outright, so an underline set
    // above is dropped.
    if (h & 0x08) {
        rgb = &colors.yellow;
        face = bold;
    } else if (h & 0x20) {
        rgb = &colors.highlight;
        text = onHighlight;
    } else if (d && a.colorIndex != 0) {
        // A nonzero index hides the confidence shades when display colours are on.
        background = constant;
        text = ColorIndexInfo(a.colorIndex).textColor;
    } else if (d && (h & 0x01)) {
        rgb = &colors.high;
        text = blackColor;
    } else if (d && (h & 0x02)) {
        rgb = &colors.medium;
        text = blackColor;
    } else if (d && (h & 0x04)) {
        rgb = &colors.low;
        text = whiteColor;
    } else if (!d && (h & 0x01)) {
        // With display colours off the index paints no background, so the letter shows the index's
        // own colour on the confidence shade.
        rgb = &colors.high;
    } else if (!d && (h & 0x02)) {
        rgb = &colors.medium;
    } else if (!d && (h & 0x04)) {
        rgb = &colors.low;
        if (a.colorIndex == 0)
            text = whiteColor;
    } else if (h & 0x10) {
        // 0x10 is reached only when no confidence bit is set and no index is painted, whereas 0x20
        // is tested early and beats both: 0x12 gives the medium shade, 0x22 the highlight colour.
        rgb = &colors.highlight;
        text = onHighlight;
    }
    // The face comes first because the device measures the letter in it to centre it, and the fill
    // must precede the letter or it would cover it.
    device.SetFace(face);
    if (rgb)
        device.FillCellRGB(*rgb, cell);
    else
        device.FillCellColor(background, cell);
    device.DrawCenteredChar(letter, text, cell);
}

bool HXBitMap::IsBlank()
{
    GWorldPtr world = GetGraphicsWorld();
    if (!world)
        return true;
    LongRect bounds;
    GetBounds(&bounds);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    // GetPixel reads the current port, so the bitmap's world is made current for the scan, which
    // stops at the first set pixel.
    SetGWorld(world, nullptr);
    bool blank = true;
    for (std::int32_t v = bounds.top; blank && v < bounds.bottom; ++v)
        for (std::int32_t h = bounds.left; blank && h < bounds.right; ++h)
            blank = !GetPixel(SInt16(h), SInt16(v));
    SetGWorld(port, device);
    return blank;
}
