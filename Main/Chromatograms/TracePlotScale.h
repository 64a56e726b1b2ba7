// The trace plot's measures shared by every plot of a chromatogram: the plot height for the trace
// size setting, the normaliser that makes traces of any instrument the same height, the vertical
// factor and the colours of channels and called bases.
//
// Scaling: with h the plot height and n the normaliser (the trace's tenth-highest called peak, or
// 1200 when the reader stored none), a sample v is drawn trunc(v × (h − 31) / 77 × 1200 / (n ×
// scale)) above the baseline, scale being a divisor where 16 is 100%. At the default size (108
// pixels) and 100% the tenth-highest peak is 75 pixels tall, whatever the instrument's units.
#pragma once

#include "Platform/MacTypes.h"

#include <cstdint>

class COriginalData;

// Heights of a plot by the trace size setting: 1 161, 3 78, 4 59, any other 108.
constexpr SInt16 CABIPlotHeight(SInt16 traceSize)
{
    return traceSize == 1 ? 161 : traceSize == 3 ? 78 : traceSize == 4 ? 59 : 108;
}
// The trace size setting's default.
constexpr SInt16 kDefaultTraceSize = 2;

// The top band (header and fragment letters) and where the traces start, from the plot's top.
constexpr SInt16 kTracePlotTopBand = 21;
constexpr SInt16 kTracePlotTracesTop = 32;
// 16 is 100%.
constexpr std::int32_t kTraceFullScale = 16;

// The original data's tenth-highest called peak, or 1200 when that is 0 or the data is not a
// chromatogram's.
std::int32_t TraceNormaliser(COriginalData& original);

double TraceVerticalFactor(SInt16 plotHeight, std::int32_t normaliser, std::int32_t verticalScale);

// Where a sample is drawn: baseline − trunc(value × factor), never above bandTop.
std::int32_t TraceSampleY(std::int32_t baseline, std::int32_t bandTop, std::uint16_t value, double factor);

// The platform colour numbers: channels 0 to 3 (A green, C blue, G black, T red), and a called
// base's letter by its letter (another code than A, C, G or T cyan).
long TraceChannelColour(int channel);
long CalledBaseColour(char letter);
