// The memory budget of the object store: resident objects (NeoAllocObject) and resident blob
// bytes (NeoReserveResident) are counted against one budget, 8 388 608 bytes by default. When a
// request would pass it, the open databases are asked to purge clean objects first.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kNeoDefaultMemoryBudget = 8388608;
inline constexpr size_t kNeoMemoryReserve = 25600;
inline constexpr int32_t kNeoMinimumPurge = 65536;

// Asks the open databases to free wanted bytes; true when enough was freed. The database layer
// installs it; without one nothing can be purged.
using NeoPurgeFunction = bool (*)(int32_t wanted);
void NeoSetPurgeFunction(NeoPurgeFunction purge);

size_t NeoGetMemoryBudget();
void NeoSetMemoryBudget(size_t bytes);
// The budget the application runs with: half the machine's memory, or 268 435 456 bytes when the
// system cannot tell; at most 0x7FFFFFFF, since budgets and purge amounts travel as 32-bit counts.
size_t NeoStartupMemoryBudget();
size_t NeoBytesInUse();

// Zero-filled memory for a resident object, under the budget less its reserve. Purges for up to
// five fruitless rounds, then gives up the reserve, then throws CException -108.
void* NeoAllocObject(size_t size);
void NeoFreeObject(void* memory, size_t size);

// Counts n resident blob bytes, purging first while the budget is short; the fifth fruitless
// round throws CException -108 and leaves the count unchanged.
void NeoReserveResident(size_t n);
void NeoReleaseResident(size_t n);

// Asks the purge for the excess over the budget with n bytes more; true when the resident count
// changed within five rounds.
bool NeoMakeRoom(size_t n);

// Progress bookkeeping of a purge (Purge of objects and databases consult it).
struct NeoPurgeState {
    int32_t purgedCount = 0;        // objects purged since the last progress check
    size_t levelAtStart = 0;        // bytes in use when the current purge began
    int32_t failedAllocations = 0;  // allocator rounds in a row that freed nothing
    bool purging = false;           // a purge is running
    // How far a purge goes: an ID index drops itself from level 2, an inner index node from 3.
    int16_t level = 3;
};
NeoPurgeState& NeoGetPurgeState();
