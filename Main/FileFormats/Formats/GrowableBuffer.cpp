// The growable buffer of the text readers.
#include "Main/FileFormats/Formats/GrowableBuffer.h"

#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void GrowableBuffer::Init(std::int32_t step)
{
    // Frees nothing, so a buffer that already owns a block needs Free first.
    byteCount = 0;
    capacity = 0;
    growthStep = step;
    elementSize = 1;
    data = nullptr;
}

void GrowableBuffer::Free()
{
    std::free(data);
    data = nullptr;
    // The growth step and element size survive, so the buffer can be filled again without Init.
    byteCount = capacity = 0;
}

void GrowableBuffer::Reserve(std::int32_t n)
{
    if (std::int64_t(byteCount) + n <= capacity)
        return;
    // With capacity 100, 90 bytes used, step 64 and n 20, the block grows to 164. The 64-bit sum
    // cannot wrap before the limit test.
    const std::int64_t grown = std::int64_t(capacity) + std::max(growthStep, n);
    if (grown > INT32_MAX)
        throw CException(FormatCodes::kOutOfMemory);
    auto* block = static_cast<std::uint8_t*>(std::realloc(data, std::size_t(grown)));
    if (!block)
        throw CException(FormatCodes::kOutOfMemory);
    // Stored only after the null test, because a failed realloc leaves the old block valid and
    // still owned.
    data = block;
    capacity = std::int32_t(grown);
}

void GrowableBuffer::InsertAt(const void* source, std::int32_t position, std::int32_t n)
{
    if (n <= 0 || !source || position < 0 || position > byteCount)
        return;
    // May move the block, so source must not point into this buffer.
    Reserve(n);
    std::memmove(data + position + n, data + position, std::size_t(byteCount - position));
    std::memcpy(data + position, source, std::size_t(n));
    byteCount += n;
}

void GrowableBuffer::AssignBytes(const void* source, std::int32_t n)
{
    byteCount = 0;
    InsertAt(source, 0, n);
}

void GrowableBuffer::AssignElements(const void* source, std::int32_t count)
{
    byteCount = 0;
    InsertAt(source, 0, count * elementSize);
}
