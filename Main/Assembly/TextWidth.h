// Measuring, shortening and placing text in the current port's font: for the panes and dialogs
// that show a handle's name in a fixed room, and for static texts drawn line by line.
#pragma once

#include "Platform/MacTypes.h"

#include <array>
#include <cstdint>
#include <string>

// The text as a length byte and at most 255 characters.
std::array<unsigned char, 256> PascalText(const std::string& text);
SInt16 TextWidthOf(const std::string& text);
void DrawTextAtPen(const std::string& text);
// The text cut at its end, with an ellipsis, until it fits the width.
std::string FitTextToWidth(std::string text, SInt16 width);

// Lines of text drawn one under the other in an area `width` pixels wide: justification 1 centres
// each line, -1 puts it against the right edge, anything else against the left.
struct AlignedTextLayout {
    SInt16 lineHeight = 0;
    SInt16 v = 0; // the pen's vertical position for the next line
    SInt16 width = 0;
    SInt16 justification = 0;
};
// Moves the pen to where the first `length` characters of the text start (never left of 0).
void MoveToJustified(const AlignedTextLayout& layout, const char* text, std::int32_t length);
// Draws the line there and moves the layout down by a line.
void DrawAlignedTextLine(AlignedTextLayout& layout, const std::string& line);
