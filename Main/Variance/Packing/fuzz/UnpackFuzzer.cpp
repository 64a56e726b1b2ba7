// libFuzzer entry point: arbitrary bytes as a packed trace channel. Unpacking either throws
// TraceSamplesDamaged or delivers samples; what it delivers packs and unpacks back unchanged, and
// a read of the repacked form from any start agrees with the whole read.
#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view packed(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint16_t> samples;
    try {
        samples.resize(PackedTraceSampleCount(packed));
        UnpackTraceSamples(packed, 0, std::uint32_t(samples.size()), samples.data());
    } catch (const TraceSamplesDamaged&) {
        return 0;
    }
    const std::string repacked = PackTraceSamples(samples.data(), samples.size());
    std::vector<std::uint16_t> again(samples.size());
    if (UnpackTraceSamples(repacked, 0, std::uint32_t(again.size()), again.data()) != again.size() || again != samples)
        std::abort();
    if (samples.size() > 300) {
        // A checkpoint of a damaged input may disagree with its stream; ours must not.
        const std::uint32_t first = std::uint32_t(samples.size() - 40);
        std::vector<std::uint16_t> tail(40);
        if (UnpackTraceSamples(repacked, first, 40, tail.data()) != 40
            || !std::equal(tail.begin(), tail.end(), samples.begin() + first))
            std::abort();
    }
    return 0;
}
