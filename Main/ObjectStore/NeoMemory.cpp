// The store's resident-memory budget and the purge loop of its allocator.
#include "Main/ObjectStore/NeoMemory.h"

#include "Main/ObjectStore/CException.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

size_t gBudget = kNeoDefaultMemoryBudget;
size_t gBytesInUse = 0;
NeoPurgeFunction gPurge = nullptr;
NeoPurgeState gPurgeState;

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
            if (void* memory = std::malloc(size > 0 ? size : 1)) {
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
    std::free(memory);
}

void NeoReserveResident(size_t n)
{
    // Blob bytes keep out of the allocator's reserve as long as a purge makes room: objects
    // allocated in the middle of filing, when nothing may be written out ahead of the commit,
    // then find the reserve free.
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
