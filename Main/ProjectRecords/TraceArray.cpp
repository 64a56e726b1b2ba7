// The plain ('NONE') trace-array encoding.
#include "Main/ProjectRecords/TraceArray.h"

#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderSize = 12;

std::uint32_t Word(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value = (value << 8) | std::uint8_t(bytes[offset + k]);
    return value;
}

void PutWord(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

} // namespace

std::string TraceArrayEncode(const std::uint16_t* samples, std::int32_t count)
{
    const std::uint32_t n = count > 0 ? std::uint32_t(count) : 0;
    std::string out;
    out.reserve(kHeaderSize + 2 * n);
    PutWord(out, FOUR_CHAR_CODE("NONE"));
    PutWord(out, 2 * n);
    PutWord(out, 2 * n + kHeaderSize);
    for (std::uint32_t i = 0; i < n; ++i) {
        out.push_back(static_cast<char>(samples[i] >> 8));
        out.push_back(static_cast<char>(samples[i] & 0xFF));
    }
    return out;
}

std::int32_t TraceArrayDecode(std::string_view encoded, std::int32_t first, std::int32_t count,
                              std::uint16_t* out)
{
    if (encoded.size() < kHeaderSize || first < 0 || count <= 0)
        return 0;
    if (Word(encoded, 0) != FOUR_CHAR_CODE("NONE"))
        return 0;
    // The sample count is bounded by the bytes actually present, whatever the header claims.
    const std::uint64_t announced = Word(encoded, 4) / 2;
    const std::uint64_t present = (encoded.size() - kHeaderSize) / 2;
    const std::uint64_t available = std::min(announced, present);
    if (std::uint64_t(first) >= available)
        return 0;
    const std::int32_t delivered = static_cast<std::int32_t>(std::min<std::uint64_t>(count, available - first));
    for (std::int32_t i = 0; i < delivered; ++i) {
        const std::size_t at = kHeaderSize + 2 * (std::size_t(first) + std::size_t(i));
        out[i] = static_cast<std::uint16_t>((std::uint8_t(encoded[at]) << 8) | std::uint8_t(encoded[at + 1]));
    }
    return delivered;
}

std::uint32_t TraceArrayTotalLength(std::string_view encoded)
{
    return encoded.size() < kHeaderSize ? 0 : Word(encoded, 8);
}
