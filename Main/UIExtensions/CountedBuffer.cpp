// Counted buffers and the growable integer list built on them.
#include "Main/UIExtensions/CountedBuffer.h"

#include "Main/ObjectStore/CException.h"

#include <cstdlib>
#include <cstring>

namespace {

// Also the byte count of both length copies, so it must equal sizeof(int32_t). The caller's
// address lies 4 bytes past the allocator's, which suits 32-bit integers but does not promise the
// alignment wider types may need.
constexpr size_t kPrefix = 4;

unsigned char* BlockOf(void* buffer)
{
    return static_cast<unsigned char*>(buffer) - kPrefix;
}

void StoreLength(unsigned char* block, int32_t length)
{
    std::memcpy(block, &length, kPrefix);
}

} // namespace

void* AllocCountedBuffer(int32_t length, bool zeroFill)
{
    if (length <= 0)
        return nullptr;
    // Widened before the addition, since a length near the int32_t maximum would overflow.
    const size_t bytes = static_cast<size_t>(length) + kPrefix;
    auto* block = static_cast<unsigned char*>(zeroFill ? std::calloc(1, bytes) : std::malloc(bytes));
    if (block == nullptr)
        throw CException(kNeoErrOutOfMemory);
    StoreLength(block, length);
    return block + kPrefix;
}

void FreeCountedBuffer(void* buffer)
{
    if (buffer != nullptr)
        std::free(BlockOf(buffer));
}

void* ReallocCountedBuffer(void* buffer, int32_t length)
{
    if (length <= 0) {
        FreeCountedBuffer(buffer);
        return nullptr;
    }
    if (buffer == nullptr)
        return AllocCountedBuffer(length, false);
    auto* block = static_cast<unsigned char*>(std::realloc(BlockOf(buffer), static_cast<size_t>(length) + kPrefix));
    if (block == nullptr)
        throw CException(kNeoErrOutOfMemory);  // the old block is untouched
    // realloc carries the old length over in the prefix, so it must be rewritten.
    StoreLength(block, length);
    return block + kPrefix;
}

int32_t GetCountedBufferSize(const void* buffer)
{
    int32_t length = 0;
    std::memcpy(&length, static_cast<const unsigned char*>(buffer) - kPrefix, kPrefix);
    return length;
}

void CopyBytesChecked(const void* source, void* destination, int32_t count)
{
    if (source != nullptr && destination != nullptr && count > 0)
        std::memmove(destination, source, static_cast<size_t>(count));
}

void AppendToCountedIntList(int32_t*& list, int32_t value)
{
    // The list must already exist with its count in element 0; a null list is not handled.
    const int32_t count = ++list[0];
    // Entry 10 needs 44 bytes. A 40-byte buffer is then resized to 80, which holds the count and
    // entries 1 to 19.
    if (GetCountedBufferSize(list) < 4 * count + 4)
        list = static_cast<int32_t*>(ReallocCountedBuffer(list, 4 * count + 40));
    list[count] = value;
}
