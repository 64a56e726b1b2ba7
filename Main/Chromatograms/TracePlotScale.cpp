// The trace plot's measures (see the header).
#include "Main/Chromatograms/TracePlotScale.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <cmath>

std::int32_t TraceNormaliser(COriginalData& original)
{
    CDBOriginalData& record = *original.GetDBRecord();
    const std::int32_t tenth = record.GetPeakTenth();
    return record.GetDataKind() == DataKind::kChromatogram && tenth != 0 ? tenth : 1200;
}

double TraceVerticalFactor(SInt16 plotHeight, std::int32_t normaliser, std::int32_t verticalScale)
{
    // A normaliser or scale below 1 counts as 1, so a scale still at its unset 0 cannot lead to a
    // division by zero.
    const double divisor = double(std::max(normaliser, 1)) * double(std::max(verticalScale, 1));
    // At height 108, normaliser 1200 and scale 16 this is 77 / 77 × 1200 / 19200 = 0.0625, so a
    // sample of 800 stands 50 pixels high. The factor turns negative for a plot lower than 31
    // pixels.
    return (double(plotHeight) - 31.0) / 77.0 * 1200.0 / divisor;
}

std::int32_t TraceSampleY(std::int32_t baseline, std::int32_t bandTop, std::uint16_t value, double factor)
{
    // Kept as a double until it has been compared with the band, so a height too large for a
    // 32-bit integer is cut off before the conversion below.
    const double height = std::trunc(double(value) * factor);
    // A tall peak is cut at the band's top rather than drawn over the letters.
    if (height >= double(baseline - bandTop))
        return bandTop;
    return baseline - std::int32_t(height);
}

long TraceChannelColour(int channel)
{
    static constexpr long kColours[4] = {greenColor, blueColor, blackColor, redColor};
    return channel >= 0 && channel < 4 ? kColours[channel] : cyanColor;
}

long CalledBaseColour(char letter)
{
    switch (letter) {
    case 'A': case 'a': return greenColor;
    case 'C': case 'c': return blueColor;
    case 'G': case 'g': return blackColor;
    case 'T': case 't': return redColor;
    default: return cyanColor;
    }
}
