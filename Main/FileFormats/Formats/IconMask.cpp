// The icon mask hit test. The mask follows the image in both resources: the second 16 x 16 image of
// an 'SICN', the 128 bytes after the 32 x 32 image of an 'ICN#'; bits count from the most
// significant bit of the first byte.
#include "Main/FileFormats/Formats/IconMask.h"

#include "Main/FileFormats/Formats/StdFile.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

bool IconMaskContainsPoint(std::uint32_t resourceType, std::int16_t resourceId, const Rect& rectangle, Point point)
{
    const std::int16_t column = std::int16_t(point.h - rectangle.left);
    const std::int16_t row = std::int16_t(point.v - rectangle.top);
    std::int32_t bit = 0;
    if (resourceType == FourCC("SICN")) {
        if (column < 0 || column > 15 || row < 0 || row > 15)
            return false;
        bit = 256 + row * 16 + column;
    } else if (resourceType == FourCC("ICN#")) {
        if (column < 0 || column > 31 || row < 0 || row > 31)
            return false;
        bit = 1024 + row * 32 + column;
    } else {
        return false;
    }
    Handle icon = GetResource(resourceType, resourceId);
    if (!icon || !*icon || GetHandleSize(icon) <= bit / 8)
        return false;
    HLock(icon);
    const bool set = (reinterpret_cast<const std::uint8_t*>(*icon)[bit / 8] >> (7 - bit % 8)) & 1;
    HUnlock(icon);
    return set;
}
