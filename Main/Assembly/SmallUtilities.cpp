#include "Main/Assembly/SmallUtilities.h"

#include <cstring>
#include <initializer_list>

bool TypeSelectKey(std::uint8_t maximum, std::uint8_t* buffer, std::uint32_t& lastKeyTicks, char character,
                   std::uint32_t nowTicks, std::uint32_t doubleClickTicks)
{
    if (character == 3 || character == 13) {
        buffer[0] = 0;
        return false;
    }
    if (nowTicks - lastKeyTicks > 2 * doubleClickTicks)
        buffer[0] = 0;
    lastKeyTicks = nowTicks;
    if (character == 8 || character == 127) {
        if (buffer[0] == 0)
            return false;
        --buffer[0];
        return true;
    }
    if (buffer[0] >= maximum)
        return false;
    buffer[++buffer[0]] = std::uint8_t(character);
    return true;
}

void ZeroBytes(void* buffer, std::int32_t length)
{
    if (length > 0)
        std::memset(buffer, 0, std::size_t(length));
}

void CopyBytes(const void* source, void* destination, std::int32_t length)
{
    if (length > 0)
        std::memmove(destination, source, std::size_t(length));
}

void FitRectKeepingAspect(UtilityRect& rectangle, const UtilityRect& target)
{
    const std::int64_t oldWidth = rectangle.right - rectangle.left + 1;
    const std::int64_t oldHeight = rectangle.bottom - rectangle.top + 1;
    const std::int64_t width = target.right - target.left + 1;
    const std::int64_t height = target.bottom - target.top + 1;
    rectangle = target;
    if (oldWidth <= 0 || oldHeight <= 0 || width <= 0 || height <= 0)
        return;
    // oldWidth / width > oldHeight / height, compared without division.
    if (oldWidth * height > oldHeight * width) {
        const std::int32_t inset = std::int32_t((height - oldHeight * width / oldWidth) / 2);
        rectangle.top += inset;
        rectangle.bottom -= inset;
    } else {
        const std::int32_t inset = std::int32_t((width - oldWidth * height / oldHeight) / 2);
        rectangle.left += inset;
        rectangle.right -= inset;
    }
}

std::int32_t InsertSeparators(char* buffer, std::int32_t length, std::int32_t group, char separator)
{
    if (group <= 0 || length <= 0)
        return length;
    const std::int32_t separators = (length - 1) / group;
    if (!buffer)
        return length + separators;
    // From the end, so that every character moves once.
    std::int32_t to = length + separators - 1;
    for (std::int32_t from = length - 1; from >= 0; --from) {
        buffer[to--] = buffer[from];
        if (from > 0 && from % group == 0)
            buffer[to--] = separator;
    }
    return length + separators;
}

std::uint32_t PackFlags(const bool (&flags)[12])
{
    std::uint32_t word = 0;
    for (int i = 0; i < 12; ++i)
        if (flags[i])
            word |= 1u << (31 - i);
    return word;
}

std::int32_t CountOptionBits(std::uint16_t options)
{
    std::int32_t count = 0;
    for (int bit : {8, 9, 11, 12})
        count += (options >> bit) & 1;
    return count;
}

OSErr LaunchApplicationFile(const FSSpec& application, ProcessSerialNumber& process)
{
    process = ProcessSerialNumber{0, 0};
    FSSpec spec = application;
    LaunchParamBlockRec block{};
    block.launchBlockID = extendedBlock;
    block.launchEPBLength = extendedBlockLen;
    block.launchFileFlags = 0;
    block.launchControlFlags = launchContinue | launchNoFileFlags | launchUseMinimum | launchDontSwitch | launchInhibitDaemon;
    block.launchAppSpec = &spec;
    block.launchAppParameters = nullptr;
    const OSErr result = LaunchApplication(&block);
    if (result == noErr)
        process = block.launchProcessSN;
    return result;
}
