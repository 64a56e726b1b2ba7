// Measuring and shortening text in the current port's font, for the panes and dialogs that show a
// handle's name in a fixed room.
#pragma once

#include "Platform/MacTypes.h"

#include <array>
#include <string>

// The text as a length byte and at most 255 characters.
std::array<unsigned char, 256> PascalText(const std::string& text);
SInt16 TextWidthOf(const std::string& text);
void DrawTextAtPen(const std::string& text);
// The text cut at its end, with an ellipsis, until it fits the width.
std::string FitTextToWidth(std::string text, SInt16 width);
