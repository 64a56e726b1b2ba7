// Trace arrays: how a trace channel or a list of peak positions (16-bit samples) is kept in a blob
// of an original data record. The bytes are the trace sample packing of the variance subsystem's
// packing library (Main/Variance/Packing/TraceSamplePacking.h): three big-endian 32-bit words
// (method, raw byte length 2 x count, total byte length), then the samples plain ('NONE') or
// difference-coded ('DnFx', written whenever it is smaller); the older 'dnfx' and fixed-step forms
// are read as well.
//
// A blob whose bytes cannot be decoded raises TraceSamplesDamaged from here; the record turns it
// into a DamagedRecord that names the record and the array, so a damaged trace is never shown as
// an empty one.
#pragma once

#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <cstdint>
#include <string>
#include <string_view>

// The packed form of count samples; at most 2 x count + 12 bytes.
std::string TraceArrayEncode(const std::uint16_t* samples, std::int32_t count);

// Decodes samples first .. first + count - 1 into host order; answers how many it delivered (no
// more than the array holds; none for a negative first or count). An empty blob holds no samples.
// Throws TraceSamplesDamaged for bytes that cannot be decoded.
std::int32_t TraceArrayDecode(std::string_view encoded, std::int32_t first, std::int32_t count,
                              std::uint16_t* out);

// The number of samples the array holds (0 for an empty blob); throws TraceSamplesDamaged.
std::uint32_t TraceArraySampleCount(std::string_view encoded);

// The total byte length an encoding announces in its third word (0 when it is too short).
std::uint32_t TraceArrayTotalLength(std::string_view encoded);

// An encoded trace array in a block of its own (from malloc), made where the array is encoded
// and handed to the record, whose blob keeps the block itself: an import that packs its channels
// on another thread does not copy them again on the main thread (nor touch their memory first).
class EncodedTraceArray {
public:
    EncodedTraceArray() = default;
    // A copy of the encoded bytes; throws std::bad_alloc.
    explicit EncodedTraceArray(std::string_view encoded);
    EncodedTraceArray(EncodedTraceArray&& other) noexcept;
    EncodedTraceArray& operator=(EncodedTraceArray&& other) noexcept;
    EncodedTraceArray(const EncodedTraceArray&) = delete;
    EncodedTraceArray& operator=(const EncodedTraceArray&) = delete;
    ~EncodedTraceArray();

    bool empty() const { return fSize == 0; }
    std::string_view bytes() const { return {fData, fSize}; }
    // The block, the caller's to free with std::free from now on; the array is empty after.
    char* release();

private:
    char* fData = nullptr;
    std::size_t fSize = 0;
};
