// The grey bars the contig and sequence editors draw behind their bases when the preference
// "ConfidenceHistogram" is on: a bar's height shows the base's confidence against a scale the
// preference picks (60 for 1, 100 for 2, 1 otherwise, so any confidence fills the bar).
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

// One row's geometry, filled by the drawing pane.
struct ConfidenceBarLayout {
    std::int32_t scale = 1;    // the confidence of a full bar
    std::int32_t fullTop = 0;  // y of a full bar's top
    std::int32_t foot = 0;     // y of every bar's foot (a bar of height zero lies just below it)
    std::int32_t x = 0;        // left edge of the next base's cell, moved on by the drawing loop
    std::int32_t cellWidth = 0;
};

std::int32_t ConfidenceBarScale(std::int32_t preferenceValue);
// foot + 1 for level -1; otherwise foot + (fullTop - foot) * level / scale, rounded half away from 0.
std::int32_t ConfidenceBarTop(const ConfidenceBarLayout& layout, std::int32_t level);
// The bar of one base at layout.x: none (level -1) for code 0 or a gap, full for a code with bit 7
// set, else the confidence (0 and 1 alike) up to the scale.
Rect ConfidenceBarRect(const ConfidenceBarLayout& layout, std::uint8_t baseCode, std::uint8_t confidence);
// Fills the bars of a run of bases in grey, cell after cell from layout.x, and moves layout.x on;
// the pen colour is black afterwards.
void DrawConfidenceBarRun(ConfidenceBarLayout& layout, const std::uint8_t* codes, const std::uint8_t* confidences,
                          std::int32_t count);
