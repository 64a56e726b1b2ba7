// Drawing base letters one cell at a time: the small device interface a run of bases is drawn
// through, and the choice of background, face and text colour for one base from its attributes
// (confidence colours, a colour index, a search highlight, the highlighter's colour), and a
// one-bit bitmap that tells whether anything was drawn into it (the font menu keeps the fonts
// that draw a given character as blank).
//
// Whole runs with the colours of the preferences are drawn by DrawBaseCharacters (BaseRuns.h).
#pragma once

#include "Main/Framework/CPicture.h"
#include "Platform/QuickdrawTypes.h"

#include <cstdint>

struct BaseDrawColors {
    RGBColor low;
    RGBColor medium;
    RGBColor high;
    RGBColor yellow{0xFF00, 0xFF00, 0x3300};
    RGBColor highlight;
};

struct BaseCellAttributes {
    unsigned char letter = 0;
    std::uint8_t style = 0;
    std::int32_t colorIndex = 0;
    std::uint8_t attributes = 0; // 0x08 lower case, low three bits 1 bold, 0x80 underline
    std::uint8_t highlight = 0;  // 0x01 high, 0x02 medium, 0x04 low confidence, 0x08 search, 0x10/0x20 highlighter
    bool displayColors = false;  // bases may be painted in their colour index
};

// Port coordinates; the baseline is the pen's vertical position the cell was made at.
// The box of one character cell at the pen, for drawing a run of base letters one cell at a time:
// from the current font's ascent above the baseline to its descent below, one cell width wide.
struct GlyphCell {
    SInt16 top = 0;      // baseline minus the font's ascent
    SInt16 left = 0;     // the pen's horizontal position
    SInt16 bottom = 0;   // baseline plus the font's descent
    SInt16 right = 0;    // left plus the cell width
    SInt16 baseline = 0; // the pen's vertical position
};

// The cell at the pen position (v the baseline, h the left edge) in the current port's font.
void InitGlyphCell(GlyphCell& cell, Point pen, SInt16 width);
// Moves the cell right by its own width; a cell of width 0 stays where it is.
GlyphCell& NextGlyphCell(GlyphCell& cell);

class GraphicDevice {
public:
    virtual ~GraphicDevice() = default;
    virtual void MoveTo(Point where);
    // Paints the cell with its top one pixel lower.
    virtual void FillCellColor(long quickDrawColor, const GlyphCell& cell);
    virtual void FillCellRGB(const RGBColor& color, const GlyphCell& cell);
    virtual void DrawCenteredChar(unsigned char character, long quickDrawColor, const GlyphCell& cell);
    virtual void SetFace(std::uint8_t face);
};

void DrawBaseCell(const BaseCellAttributes& attributes, const GlyphCell& cell, const BaseDrawColors& colors,
                  GraphicDevice& device);

class HXBitMap : public CBitMap {
public:
    HXBitMap(SInt16 width, SInt16 height, bool forgetPreparedView) : CBitMap(width, height, forgetPreparedView, 1) {}
    // True when no pixel is set.
    bool IsBlank();
};
