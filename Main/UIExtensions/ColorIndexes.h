// The program's eight named colours in the three forms it needs (QuickDraw colour constant, RGB
// value, the colour menu's command) with the text colour that reads well on each, and icons of
// the application's resources drawn into a rectangle.
//
// Indexes: 0 black, 1 white, 2 red, 3 green, 4 blue, 5 cyan, 6 magenta, 7 yellow, 8 black (for
// text), 9 none. Icons: only 'ICN#', 'ICON' and 'SICN'; the platform has no icon transforms, so
// an inactive icon is dimmed and a selected one inverted by hand.
#pragma once

#include "Platform/QuickdrawTypes.h"

#include <cstdint>

struct ColorIndexEntry {
    long quickDrawColor;
    long textColor; // the QuickDraw colour constant of text that reads well on it
    bool lightText;
    RGBColor rgb;
    std::int32_t command; // 0: none
};

constexpr std::int32_t kColorIndexCount = 10;
const ColorIndexEntry& ColorIndexInfo(std::int32_t index);
// The colour menu's commands the colour clicker offers (white is not among them), 0-terminated.
const std::int32_t* ColorCommandList();

void ColorIndexToRGB(std::int32_t index, RGBColor* color);
RGBColor ColorIndexToRGB(std::int32_t index);
// 1030..1037 give 0..7; any other command 0.
std::int32_t ColorIndexFromCommand(long command);
bool RGBColorEqual(const RGBColor& a, const RGBColor& b);
// 8 (black text) on light colours, 1 (white text) on dark ones.
std::int32_t ContrastingTextColorIndex(const RGBColor& color);

void DrawResourceIcon(ResType type, SInt16 id, const Rect& rect, bool active, bool open, bool selected);
void DrawResourceIconPlain(ResType type, SInt16 id, const Rect& rect);
