// Trace arrays over the trace sample packing.
#include "Main/ProjectRecords/TraceArray.h"

std::string TraceArrayEncode(const std::uint16_t* samples, std::int32_t count)
{
    return PackTraceSamples(samples, count > 0 ? std::size_t(count) : 0);
}

std::int32_t TraceArrayDecode(std::string_view encoded, std::int32_t first, std::int32_t count,
                              std::uint16_t* out)
{
    // A record that never had the array written keeps an empty blob: no samples, not damage.
    if (encoded.empty() || first < 0 || count <= 0)
        return 0;
    return std::int32_t(UnpackTraceSamples(encoded, std::uint32_t(first), std::uint32_t(count), out));
}

std::uint32_t TraceArraySampleCount(std::string_view encoded)
{
    return encoded.empty() ? 0 : PackedTraceSampleCount(encoded);
}

std::uint32_t TraceArrayTotalLength(std::string_view encoded)
{
    return PackedTraceTotalBytes(encoded);
}
