// Trace arrays over the trace sample packing.
#include "Main/ProjectRecords/TraceArray.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// Passes trace samples to and from the packing library, treating an empty blob as an array of no
// samples before the library sees it. EncodedTraceArray carries packed bytes in a malloc block
// with one owner at a time, until release hands the block to the caller.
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

EncodedTraceArray::EncodedTraceArray(std::string_view encoded)
{
    if (encoded.empty())
        return;
    fData = static_cast<char*>(std::malloc(encoded.size()));
    if (!fData)
        throw std::bad_alloc();
    std::memcpy(fData, encoded.data(), encoded.size());
    fSize = encoded.size();
}

// The source is left null and empty, so its destructor has nothing to free.
EncodedTraceArray::EncodedTraceArray(EncodedTraceArray&& other) noexcept
    : fData(std::exchange(other.fData, nullptr)), fSize(std::exchange(other.fSize, 0))
{
}

EncodedTraceArray& EncodedTraceArray::operator=(EncodedTraceArray&& other) noexcept
{
    // Without this test a self-move would free the block and then keep the pointer to it.
    if (this != &other) {
        std::free(fData);
        fData = std::exchange(other.fData, nullptr);
        fSize = std::exchange(other.fSize, 0);
    }
    return *this;
}

EncodedTraceArray::~EncodedTraceArray()
{
    std::free(fData);
}

char* EncodedTraceArray::release()
{
    fSize = 0;
    // Nulling the pointer keeps the destructor from freeing a block that now belongs to the
    // caller.
    return std::exchange(fData, nullptr);
}
