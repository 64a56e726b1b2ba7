// Readweaver's global allocation operators: every block any constructor receives is already
// zero-filled, and constructors rely on it. Blocks come from calloc and go back with free, so
// the operators work as well under AddressSanitizer, which watches calloc and free.
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void* ZeroFilledBlock(std::size_t size)
{
    // A request of 0 bytes still gets a distinct block.
    return std::calloc(1, size != 0 ? size : 1);
}

void* ZeroFilledAlignedBlock(std::size_t size, std::align_val_t alignment)
{
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = ((size != 0 ? size : 1) + align - 1) / align * align;
    void* block = std::aligned_alloc(align, rounded);
    if (block != nullptr)
        std::memset(block, 0, rounded);
    return block;
}

} // namespace

// No new-handler is consulted and nothing is retried: an exhausted heap throws at once.
void* operator new(std::size_t size)
{
    if (void* block = ZeroFilledBlock(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return ZeroFilledBlock(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ZeroFilledBlock(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* block = ZeroFilledAlignedBlock(size, alignment))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return ZeroFilledAlignedBlock(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return ZeroFilledAlignedBlock(size, alignment);
}

// Every form of delete returns the block to the C heap; a null block is ignored by free.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
