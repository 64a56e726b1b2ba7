// The store's resident-memory budget and the purge loop of its allocator.
#include "Main/ObjectStore/NeoMemory.h"

#include "Main/ObjectStore/CException.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RW_NEO_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RW_NEO_POOL_POISONS 1
#endif
#endif
#ifdef RW_NEO_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace {

size_t gBudget = kNeoDefaultMemoryBudget;
size_t gBytesInUse = 0;
NeoPurgeFunction gPurge = nullptr;
NeoPurgeState gPurgeState;

// Freed blocks of the sizes resident objects come in (index nodes and stored objects, each size
// rounded up to 8 bytes), kept for the next object of the size. A purge frees a megabyte of nodes
// at once and the searches after it allocate them again one by one: the allocator's own small
// caches hold seven blocks a size, and the rest went through its general bins, each free joined
// to its neighbours and each allocation cut from a larger block again (a tenth of removing and
// adding again half of 10^6 records under 8 MiB). At most kPoolBytes stay kept; the budget counts
// only the blocks in use.
constexpr size_t kPooledLargest = 1024;
constexpr size_t kPoolBytes = 1 << 20;
size_t gPooledBytes = 0;

size_t PooledSize(size_t size) { return (size + 7) & ~size_t(7); }

// The kept blocks of size's class, listed outside them: a freed block holds nothing of its own,
// and under the address sanitizer it stays poisoned while kept. The lists are never destroyed, so
// that what they hold stays reachable to the end (a block kept is not a leak).
std::vector<void*>& PoolOf(size_t size)
{
    static auto* const pools = new std::vector<void*>[kPooledLargest / 8 + 1];
    return pools[PooledSize(size) / 8];
}

void* TakePooled(size_t size)
{
    std::vector<void*>& kept = PoolOf(size);
    if (kept.empty())
        return nullptr;
    void* block = kept.back();
    kept.pop_back();
#ifdef RW_NEO_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, PooledSize(size));
#endif
    gPooledBytes -= PooledSize(size);
    return block;
}

bool KeepPooled(void* memory, size_t size)
{
    if (size == 0 || size > kPooledLargest || gPooledBytes + PooledSize(size) > kPoolBytes)
        return false;
    std::vector<void*>& kept = PoolOf(size);
    try {
        kept.push_back(memory);
    } catch (const std::bad_alloc&) {
        return false;
    }
    gPooledBytes += PooledSize(size);
#ifdef RW_NEO_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(memory, PooledSize(size));  // a use after free is still caught
#endif
    return true;
}

bool PurgeFor(size_t excess)
{
    if (gPurge == nullptr)
        return false;
    const auto wanted = static_cast<int32_t>(excess > 0x7FFFFFFF ? 0x7FFFFFFF : excess);
    return gPurge(wanted);
}

} // namespace

void NeoSetPurgeFunction(NeoPurgeFunction purge) { gPurge = purge; }
size_t NeoGetMemoryBudget() { return gBudget; }
void NeoSetMemoryBudget(size_t bytes) { gBudget = bytes; }
size_t NeoBytesInUse() { return gBytesInUse; }

size_t NeoStartupMemoryBudget()
{
    constexpr size_t kUnknownMachine = 0x10000000, kLargest = 0x7FFFFFFF;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kUnknownMachine;
    const unsigned long long half = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) / 2;
    return half > kLargest ? kLargest : static_cast<size_t>(half);
}
NeoPurgeState& NeoGetPurgeState() { return gPurgeState; }

void* NeoAllocObject(size_t size)
{
    size_t limit = gBudget > kNeoMemoryReserve ? gBudget - kNeoMemoryReserve : 0;
    int attempts = 0;
    for (;;) {
        if (gBytesInUse + size <= limit) {
            // Not calloc: the allocator's per-thread cache, which serves the nodes a search reads
            // and purges by the thousand, never answers calloc.
            void* memory = size <= kPooledLargest ? TakePooled(size) : nullptr;
            if (memory == nullptr)
                memory = std::malloc(size <= kPooledLargest ? PooledSize(size > 0 ? size : 1) : size);
            if (memory != nullptr) {
                std::memset(memory, 0, size);
                gBytesInUse += size;
                gPurgeState.failedAllocations = 0;
                return memory;
            }
        }
        gPurgeState.levelAtStart = gBytesInUse;
        const size_t before = gBytesInUse;
        const size_t excess = gBytesInUse + size > limit ? gBytesInUse + size - limit : size;
        try {
            PurgeFor(excess);
        } catch (const CException&) {
            // A purge that fails (for instance a commit before purging) frees nothing this round.
        }
        if (gBytesInUse == before) {
            ++attempts;
            ++gPurgeState.failedAllocations;
        }
        if (attempts == 5)
            limit = gBudget;
        if (attempts >= 6)
            throw CException(kNeoErrOutOfMemory);
    }
}

void NeoFreeObject(void* memory, size_t size)
{
    if (memory == nullptr)
        return;
    gBytesInUse = gBytesInUse >= size ? gBytesInUse - size : 0;
    if (!KeepPooled(memory, size))
        std::free(memory);
}

void NeoReserveResident(size_t n)
{
    // Blob bytes keep out of the allocator's reserve as long as a purge makes room: objects
    // allocated in the middle of filing, when nothing may be written out ahead of the commit,
    // then find the reserve free (issue 37).
    const size_t limit = gBudget > kNeoMemoryReserve ? gBudget - kNeoMemoryReserve : 0;
    if (gBytesInUse + n > limit && gBytesInUse + n <= gBudget) {
        gPurgeState.levelAtStart = gBytesInUse;
        try {
            PurgeFor(gBytesInUse + n - limit);
        } catch (const CException&) {
            // Nothing freed this round; the budget itself still has room.
        }
    }
    int fruitless = 0;
    while (gBudget < gBytesInUse + n) {
        const size_t snapshot = gBytesInUse;
        PurgeFor(n + gBytesInUse - gBudget);
        if (gBytesInUse == snapshot && ++fruitless == 5)
            throw CException(kNeoErrOutOfMemory);
    }
    gBytesInUse += n;
}

void NeoReleaseKeptBlocks()
{
    for (size_t size = 8; size <= kPooledLargest; size += 8) {
        std::vector<void*>& kept = PoolOf(size);
        for (void* block : kept) {
#ifdef RW_NEO_POOL_POISONS
            ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
            std::free(block);
        }
        kept.clear();
    }
    gPooledBytes = 0;
}

void NeoReleaseResident(size_t n)
{
    gBytesInUse = gBytesInUse >= n ? gBytesInUse - n : 0;
}

bool NeoMakeRoom(size_t n)
{
    for (int round = 0; round < 5; ++round) {
        const size_t snapshot = gBytesInUse;
        const size_t excess = n + gBytesInUse > gBudget ? n + gBytesInUse - gBudget : n;
        PurgeFor(excess);
        if (gBytesInUse != snapshot)
            return true;
    }
    return false;
}
