// Text measured in the current port's font: the font metrics the views share, saving and restoring
// the port's text style, and fitting texts to a pixel width (truncating, wrapping).
// Widths are in pixels of the current port (the platform's fixed test font in headless runs).
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TextStyleState {
    std::int16_t font = 0;
    std::int16_t face = 0;
    std::int16_t mode = 0;
    std::int16_t size = 0;
    std::int32_t spaceExtra = 0;
    std::int32_t characterExtra = 0; // always saved as 0
};

void SaveTextStyle(TextStyleState* state);
void SaveAndSetTextStyle(TextStyleState* state, std::int16_t font, std::int16_t size, std::int16_t face,
                         std::int16_t mode);
void RestoreTextStyle(const TextStyleState* state);

// ascent + descent + leading of the font; each output may be null. The port's style is kept.
std::int16_t GetFontMetrics(std::int16_t font, std::int16_t size, std::int16_t face, std::int16_t* ascent,
                            std::int16_t* descent, std::int16_t* leading);
std::int16_t MeasurePStringWidth(std::int16_t font, std::int16_t size, std::int16_t face, ConstStr255Param text);
std::int16_t CurrentLineHeight();
std::int16_t CurrentMaxCharWidth();

std::int32_t StringTextWidth(const std::string& text);
// Draws at the pen as DrawString does, at most 255 bytes of the text.
void DrawStringText(const std::string& text);
// Ends the text with the ellipsis character (0xC9) when it does not fit; true when it was cut.
bool TruncatePStringToWidth(Str255 text, std::int32_t width);
bool TruncateTextToWidth(std::string& text, std::int32_t width);
// Drops characters from the end until the text fits; the argument is shortened too.
std::string TruncateStringToWidth(std::string& text, std::int32_t width);
// A text too wide keeps its start and end around the ellipsis character (0xC9) in the middle;
// true when it was cut.
bool TruncateTextMiddle(std::string& text, std::int32_t width);
// A text too wide ends in "..." and loses characters before them until it fits (or is "...").
void TruncateWithPeriods(std::string& text, std::int32_t width);
std::string TruncatedWithPeriods(const std::string& text, std::int32_t width);

// Lines as (start, length) pairs: each line takes what fits, broken after its last space when it
// does not reach the end. A negative first line width means width.
std::vector<std::pair<std::int16_t, std::int16_t>> WrapTextLines(const std::string& text, std::int32_t width,
                                                                 std::int32_t firstLineWidth = -1);
