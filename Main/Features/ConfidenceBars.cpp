// Confidence bars behind the bases.
#include "Main/Features/ConfidenceBars.h"

#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cmath>

std::int32_t ConfidenceBarScale(std::int32_t preferenceValue)
{
    return preferenceValue == 1 ? 60 : preferenceValue == 2 ? 100 : 1;
}

std::int32_t ConfidenceBarTop(const ConfidenceBarLayout& layout, std::int32_t level)
{
    // Level -1 puts the top at foot + 1, which is also the bottom edge ConfidenceBarRect uses, so
    // the rectangle is empty and paints nothing.
    if (level == -1)
        return layout.foot + 1;
    // A scale of 0 cannot come from the preference; it draws full bars rather than dividing by it.
    const double scale = layout.scale > 0 ? double(layout.scale) : 1.0;
    // With fullTop 10, foot 50 and scale 60, level 30 gives 50 + (-40 * 30 / 60) = 30, half the
    // full height.
    return layout.foot + std::int32_t(std::lround(double(layout.fullTop - layout.foot) * level / scale));
}

Rect ConfidenceBarRect(const ConfidenceBarLayout& layout, std::uint8_t baseCode, std::uint8_t confidence)
{
    std::int32_t level;
    // Bit 7 is tested before bit 4, so a code with both gets a full bar. For other bases at scale
    // 60, confidence 0 becomes 1 and 75 becomes 60.
    if (baseCode == 0)
        level = -1;
    else if (baseCode & 0x80)
        level = layout.scale;
    else if (baseCode & 0x10)
        level = -1;
    else
        level = std::min<std::int32_t>(std::max<std::int32_t>(confidence, 1), layout.scale);
    return Rect{SInt16(ConfidenceBarTop(layout, level)), SInt16(layout.x), SInt16(layout.foot + 1),
                SInt16(layout.x + layout.cellWidth)};
}

void DrawConfidenceBarRun(ConfidenceBarLayout& layout, const std::uint8_t* codes, const std::uint8_t* confidences,
                          std::int32_t count)
{
    const RGBColor grey{0x8FFF, 0x8FFF, 0x8FFF};
    RGBForeColor(&grey);
    for (std::int32_t i = 0; i < count; ++i) {
        const Rect bar = ConfidenceBarRect(layout, codes[i], confidences[i]);
        PaintRect(&bar);
        // The caller's layout itself moves on, so a second run continues where this one ended; a
        // new row needs x set again.
        layout.x += layout.cellWidth;
    }
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
}
