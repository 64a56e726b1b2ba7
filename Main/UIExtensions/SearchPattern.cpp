/*
 * Scans byte buffers for one installed pattern under interchangeable matching rules.
 * SetSearchPattern must run first, since the searches read the pattern and mask it leaves in
 * gPattern and gMask; with an empty pattern they find nothing. The forward searches hand their
 * rule to FindFirst, while the backward and find-all searches walk the starts themselves and test
 * each with MatchesAt.
 */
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
    // With 5 bytes and a pattern of 3, the starts are 0, 1 and 2; a pattern longer than the buffer
    // gets none.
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
    // The bytes are copied, so the caller's buffer need not outlive the call. A length of 0 or
    // less empties the pattern.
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

namespace {

bool Overlaps(std::uint8_t p, std::uint8_t b) { return (p & b & gMask) != 0; }

bool Contained(std::uint8_t p, std::uint8_t b)
{
    const std::uint8_t masked = b & gMask;
    // With mask 0x0F, pattern 0x03 takes data 0x01, but pattern 0x01 refuses 0x03 because bit 0x02
    // lies outside it. Data with no masked bits never matches.
    return masked != 0 && (masked & ~p) == 0;
}

// Does no bounds check: callers pass only starts at which the whole pattern fits.
bool MatchesAt(const std::uint8_t* buffer, std::int32_t start, bool (*rule)(std::uint8_t, std::uint8_t))
{
    for (std::size_t i = 0; i < gPattern.size(); ++i)
        if (!rule(gPattern[i], buffer[std::size_t(start) + i]))
            return false;
    return true;
}

} // namespace

std::int32_t FindCoveringPattern(const std::uint8_t* buffer, std::int32_t length)
{
    return FindFirst(buffer, length, Contained);
}

std::int32_t FindContainedPattern(const std::uint8_t* buffer, std::int32_t length)
{
    return FindCoveringPattern(buffer, length);
}

std::int32_t FindOverlappingPatternBackward(const std::uint8_t* buffer, std::int32_t length)
{
    const std::int32_t size = std::int32_t(gPattern.size());
    if (size == 0 || !buffer)
        return -1;
    // A pattern longer than the data makes the first start negative, so the loop does not run.
    for (std::int32_t start = length - size; start >= 0; --start)
        if (MatchesAt(buffer, start, Overlaps))
            return start;
    return -1;
}

void FindAllContainedPatterns(const std::uint8_t* buffer, std::int32_t length, std::int32_t* starts,
                              std::int32_t* count)
{
    if (!count)
        return;
    // *count is both the limit and the result, so the limit is read before it is zeroed.
    const std::int32_t maximum = *count;
    *count = 0;
    const std::int32_t size = std::int32_t(gPattern.size());
    if (maximum <= 0 || size == 0 || !buffer)
        return;
    // The start advances by one even after a match, so overlapping matches count: pattern 1 1 in
    // data 1 1 1 is found at 0 and 1.
    for (std::int32_t start = 0; start + size <= length && *count < maximum; ++start)
        if (MatchesAt(buffer, start, Contained)) {
            // Without starts the matches are only counted, still up to the limit.
            if (starts)
                starts[*count] = start;
            ++*count;
        }
}
