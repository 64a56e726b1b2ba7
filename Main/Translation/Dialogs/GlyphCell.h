// The box of one character cell at the pen, for drawing a run of base letters one cell at a time
// with per-base colours and styles: from the current font's ascent above the baseline to its
// descent below, one cell width wide. Stepping moves it one cell to the right.
#pragma once

#include "Platform/UI/Quickdraw.h"

#include <cstdint>

struct GlyphCell {
    std::int16_t top = 0;      // baseline minus the font's ascent
    std::int16_t left = 0;     // the pen's horizontal position
    std::int16_t bottom = 0;   // baseline plus the font's descent
    std::int16_t right = 0;    // left plus the cell width
    std::int16_t baseline = 0; // the pen's vertical position
};

// The cell at the pen position (v the baseline, h the left edge) in the current port's font.
void InitGlyphCell(GlyphCell& cell, Point pen, std::int16_t width);
// Moves the cell right by its own width; a cell of width 0 stays where it is.
GlyphCell& NextGlyphCell(GlyphCell& cell);
