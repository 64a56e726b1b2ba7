#include "Main/UIExtensions/SearchPattern.h"

#include <vector>

namespace {

std::vector<std::uint8_t> gPattern;
std::uint8_t gMask = 0xFF;

template <class Rule>
std::int32_t FindFirst(const std::uint8_t* buffer, std::int32_t length, Rule matches)
{
    const std::int32_t size = std::int32_t(gPattern.size());
    if (size == 0 || !buffer)
        return -1;
    for (std::int32_t start = 0; start + size <= length; ++start) {
        std::int32_t i = 0;
        while (i < size && matches(gPattern[std::size_t(i)], buffer[start + i]))
            ++i;
        if (i == size)
            return start;
    }
    return -1;
}

} // namespace

void SetSearchPattern(const std::uint8_t* pattern, std::int32_t length, std::uint8_t mask)
{
    gPattern.assign(pattern, pattern + (length > 0 ? length : 0));
    gMask = mask;
}

std::int32_t FindSearchPattern(const std::uint8_t* buffer, std::int32_t length)
{
    return FindFirst(buffer, length, [](std::uint8_t p, std::uint8_t b) { return ((p ^ b) & gMask) == 0; });
}

std::int32_t FindOverlappingPattern(const std::uint8_t* buffer, std::int32_t length)
{
    return FindFirst(buffer, length, [](std::uint8_t p, std::uint8_t b) { return (p & b & gMask) != 0; });
}

std::int32_t FindCoveringPattern(const std::uint8_t* buffer, std::int32_t length)
{
    return FindFirst(buffer, length, [](std::uint8_t p, std::uint8_t b) {
        const std::uint8_t masked = b & gMask;
        return masked != 0 && (masked & ~p) == 0;
    });
}
