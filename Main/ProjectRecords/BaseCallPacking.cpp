// Two base calls per byte.
#include "Main/ProjectRecords/BaseCallPacking.h"

std::optional<std::string> PackBaseCalls(const std::uint8_t* codes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (codes[i] > 15)
            return std::nullopt;
    std::string packed((count + 1) / 2, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned shift = (i % 2 == 0) ? 4 : 0;
        packed[i / 2] = static_cast<char>(std::uint8_t(packed[i / 2]) | (codes[i] << shift));
    }
    return packed;
}

std::uint8_t PackedBaseCallAt(std::string_view packed, std::size_t index)
{
    if (index / 2 >= packed.size())
        return 0;
    const std::uint8_t byte = static_cast<std::uint8_t>(packed[index / 2]);
    return index % 2 == 0 ? std::uint8_t(byte >> 4) : std::uint8_t(byte & 0x0F);
}
