// Readweaver's global allocation operators: every block any constructor receives is already
// zero-filled, and constructors rely on it. Blocks come from calloc and go back with free, so
// the operators work as well under AddressSanitizer, which watches calloc and free.
//
// When the heap has no block, the installed new-handler runs and the request is retried, as the
// standard operators do: the object store installs the handler that purges its resident objects
// (and gives up with std::bad_alloc when a purge frees nothing). Without a handler the request
// fails at once. Refusing the handler here would leave the store's purge unreachable from every
// ordinary allocation.
#include "Main/UIExtensions/allocator/ZeroFillingAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void* CallocHeap(std::size_t size)
{
    return std::calloc(1, size);
}

ZeroFilledHeap gHeap = CallocHeap;

void* ZeroFilledBlock(std::size_t size)
{
    // A request of 0 bytes still gets a distinct block.
    return gHeap(size != 0 ? size : 1);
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

// Asks the heap until it gives a block, running the new-handler between attempts; the handler
// either makes room and returns, or throws.
template <class Attempt>
void* AllocateOrThrow(Attempt attempt)
{
    for (;;) {
        if (void* block = attempt())
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

template <class Attempt>
void* AllocateOrNull(Attempt attempt) noexcept
{
    try {
        return AllocateOrThrow(attempt);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

ZeroFilledHeap InstallZeroFilledHeap(ZeroFilledHeap heap)
{
    const ZeroFilledHeap previous = gHeap;
    gHeap = heap != nullptr ? heap : CallocHeap;
    return previous;
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow([size] { return ZeroFilledBlock(size); });
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull([size] { return ZeroFilledBlock(size); });
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull([size] { return ZeroFilledBlock(size); });
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow([=] { return ZeroFilledAlignedBlock(size, alignment); });
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull([=] { return ZeroFilledAlignedBlock(size, alignment); });
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull([=] { return ZeroFilledAlignedBlock(size, alignment); });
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
