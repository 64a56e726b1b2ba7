// The memory manager over the C heap. A handle's bytes come from the C heap; its master
// pointer lives in a block of our own, and a Handle is the address of that block.
//
// Identity. A Handle value is never given out twice in a process: master-pointer blocks are
// taken in address order from ranges of address space reserved for them and never returned, so
// a stale handle can never equal a fresh one (from the C heap, glibc hands a disposed block
// straight back, and calls on the stale handle would then act on the new one). Calls check
// that a handle is a live block of ours and refuse the others (nilHandleErr / memWZErr) instead
// of corrupting the heap. A range is made usable 64 KiB at a time as blocks are taken, and the
// memory of each page is given back once every block on it has been disposed; the addresses stay
// reserved. Dereferencing a disposed handle reads a null master pointer. The cost: a page that
// keeps one long-lived block keeps its 4 KiB.
#include "Platform/MacMemory.h"

#include "Platform/detail/HandleDisposal.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RW_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define RW_LEAK_CHECKED 1
#endif
#endif
#if RW_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct HandleBlock {
    char* data;  // must stay first: a Handle is the address of this field
    Size size;
    Size capacity;
    SInt8 state;
    bool live;
};
static_assert(offsetof(HandleBlock, data) == 0);

struct PtrHeader {
    Size size;
    Size capacity;
};
static_assert(sizeof(PtrHeader) % alignof(std::max_align_t) == 0);

thread_local OSErr lastMemoryError = noErr;

std::atomic<Platform::detail::ResourceHandleDisposal> resourceHandleDisposal{nullptr};

// The reserved ranges that master-pointer blocks come from, in the order they are handed out.
class BlockArena {
public:
    // A new zeroed block, or null when no address space or memory is left.
    HandleBlock* take()
    {
        if (regions_.empty() || regions_.back().next + sizeof(HandleBlock) > kRegionBytes) {
            if (!reserveRegion())
                return nullptr;
        }
        Region& region = regions_.back();
        if (region.next % kCommitBytes == 0
            && ::mprotect(region.base + region.next, kCommitBytes, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        auto* block = reinterpret_cast<HandleBlock*>(region.base + region.next);
        ++region.liveOnPage[region.next / kPageBytes];
        region.next += sizeof(HandleBlock);
        block->live = true;
        return block;
    }

    // The live block at this address, or null for any other address (never given out, disposed,
    // inside a block, or not ours at all). Reads only memory that was made usable.
    HandleBlock* find(const void* address)
    {
        Region* region = regionOf(address);
        if (!region)
            return nullptr;
        std::size_t offset = static_cast<const char*>(address) - region->base;
        if (offset % sizeof(HandleBlock) != 0 || region->liveOnPage[offset / kPageBytes] == 0)
            return nullptr;
        auto* block = reinterpret_cast<HandleBlock*>(region->base + offset);
        return block->live ? block : nullptr;
    }

    // Marks a live block dead; gives back the memory of its page when nothing there is live.
    void give(HandleBlock* block)
    {
        Region* region = regionOf(block);
        if (!region)
            return;
        std::memset(block, 0, sizeof *block);
        std::size_t page = (reinterpret_cast<char*>(block) - region->base) / kPageBytes;
        bool pageHandedOut = region->next >= (page + 1) * kPageBytes;
        if (--region->liveOnPage[page] == 0 && pageHandedOut)
            (void)::madvise(region->base + page * kPageBytes, kPageBytes, MADV_DONTNEED);  // reads zeros after
    }

private:
    static constexpr std::size_t kRegionBytes = std::size_t(1) << 30;  // 32 Mi blocks
    static constexpr std::size_t kCommitBytes = std::size_t(64) << 10;
    static constexpr std::size_t kPageBytes = 4096;
    static_assert(kCommitBytes % kPageBytes == 0 && kPageBytes % sizeof(HandleBlock) == 0);
    static_assert(kPageBytes / sizeof(HandleBlock) <= 255, "live counts per page are bytes");

    struct Region {
        char* base;
        std::size_t next;  // bytes handed out so far
        std::vector<UInt8> liveOnPage;
    };

    Region* regionOf(const void* address)
    {
        auto* byte = static_cast<const char*>(address);
        for (Region& region : regions_)
            if (byte >= region.base && byte < region.base + region.next)
                return &region;
        return nullptr;
    }

    bool reserveRegion()
    {
        // Only address space: pages become memory when mprotect makes them usable in take().
        void* base = ::mmap(nullptr, kRegionBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED)
            return false;
#if RW_LEAK_CHECKED
        // The leak checker must see the master pointers here, or every live handle's bytes
        // would look leaked. It scans only the parts that were made usable.
        __lsan_register_root_region(base, kRegionBytes);
#endif
        regions_.push_back(Region{static_cast<char*>(base), 0, std::vector<UInt8>(kRegionBytes / kPageBytes, 0)});
        return true;
    }

    std::vector<Region> regions_;
};

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}
BlockArena& arena()
{
    static BlockArena* blocks = new BlockArena;  // never destroyed: handles outlive static teardown
    return *blocks;
}

OSErr setError(OSErr error)
{
    lastMemoryError = error;
    return error;
}

// Sizes above this are refused outright: no stored count should ever ask for them, and
// refusing keeps a corrupt length from exhausting memory.
constexpr Size kLargestBlock = Size(1) << 40;

HandleBlock* blockOf(Handle h)
{
    if (!h) {
        setError(nilHandleErr);
        return nullptr;
    }
    std::lock_guard lock(registryMutex());
    HandleBlock* block = arena().find(h);
    if (!block)
        setError(memWZErr);
    return block;
}

char* allocateBytes(Size byteCount)
{
    // calloc of 0 bytes may answer null; ask for one byte so that an empty handle still has
    // a non-null master pointer, as the toolbox gives.
    return static_cast<char*>(std::calloc(byteCount > 0 ? std::size_t(byteCount) : 1, 1));
}

Handle newHandle(Size byteCount)
{
    if (byteCount < 0 || byteCount > kLargestBlock) {
        setError(memFullErr);
        return nullptr;
    }
    char* data = allocateBytes(byteCount);
    HandleBlock* block = nullptr;
    if (data) {
        std::lock_guard lock(registryMutex());
        block = arena().take();
    }
    if (!block) {
        std::free(data);
        setError(memFullErr);
        return nullptr;
    }
    block->data = data;
    block->size = byteCount;
    block->capacity = byteCount;
    setError(noErr);
    return reinterpret_cast<Handle>(block);
}

PtrHeader* headerOf(Ptr p) { return reinterpret_cast<PtrHeader*>(p) - 1; }

}  // namespace

OSErr MemError() { return lastMemoryError; }

Handle NewHandle(Size byteCount) { return newHandle(byteCount); }
Handle NewHandleClear(Size byteCount) { return newHandle(byteCount); }

void DisposeHandle(Handle h)
{
    if (!h) {
        setError(noErr);
        return;
    }
    bool isResource;
    {
        std::lock_guard lock(registryMutex());
        HandleBlock* block = arena().find(h);
        if (!block) {
            setError(memWZErr);
            return;
        }
        isResource = block->state & kHandleIsResourceMask;
    }
    // A resource handle disposed of directly: the resource manager drops it from its tables
    // first (kept, the dead handle would have it read freed bytes on the next update).
    if (auto observer = resourceHandleDisposal.load(); isResource && observer)
        observer(h);
    char* data = nullptr;
    {
        std::lock_guard lock(registryMutex());
        HandleBlock* block = arena().find(h);
        if (!block) {
            setError(memWZErr);
            return;
        }
        data = block->data;
        arena().give(block);
    }
    std::free(data);
    setError(noErr);
}

Size GetHandleSize(Handle h)
{
    HandleBlock* block = blockOf(h);
    if (!block)
        return 0;
    setError(noErr);
    return block->data ? block->size : 0;
}

void SetHandleSize(Handle h, Size newSize)
{
    HandleBlock* block = blockOf(h);
    if (!block)
        return;
    if (newSize < 0 || newSize > kLargestBlock || !block->data) {
        setError(newSize < 0 || newSize > kLargestBlock ? memFullErr : nilHandleErr);
        return;
    }
    if (newSize <= block->capacity) {
        if (newSize > block->size)
            std::memset(block->data + block->size, 0, std::size_t(newSize - block->size));
        block->size = newSize;
        setError(noErr);
        return;
    }
    if (block->state & kHandleLockedMask) {
        setError(memFullErr);  // a locked block cannot move to grow
        return;
    }
    char* grown = static_cast<char*>(std::realloc(block->data, std::size_t(newSize)));
    if (!grown) {
        setError(memFullErr);
        return;
    }
    std::memset(grown + block->size, 0, std::size_t(newSize - block->size));
    block->data = grown;
    block->size = newSize;
    block->capacity = newSize;
    setError(noErr);
}

void EmptyHandle(Handle h)
{
    HandleBlock* block = blockOf(h);
    if (!block)
        return;
    if (block->state & kHandleLockedMask) {
        setError(memLockedErr);
        return;
    }
    std::free(block->data);
    block->data = nullptr;
    block->size = 0;
    block->capacity = 0;
    setError(noErr);
}

void ReallocateHandle(Handle h, Size byteCount)
{
    HandleBlock* block = blockOf(h);
    if (!block)
        return;
    if (block->state & kHandleLockedMask) {
        setError(memLockedErr);
        return;
    }
    if (byteCount < 0 || byteCount > kLargestBlock) {
        setError(memFullErr);
        return;
    }
    char* data = allocateBytes(byteCount);
    if (!data) {
        setError(memFullErr);
        return;
    }
    std::free(block->data);
    block->data = data;
    block->size = byteCount;
    block->capacity = byteCount;
    setError(noErr);
}

namespace {
void changeState(Handle h, SInt8 set, SInt8 clear)
{
    HandleBlock* block = blockOf(h);
    if (!block)
        return;
    block->state = SInt8((block->state | set) & ~clear);
    setError(noErr);
}
}  // namespace

void HLock(Handle h) { changeState(h, kHandleLockedMask, 0); }
void HUnlock(Handle h) { changeState(h, 0, kHandleLockedMask); }
void HPurge(Handle h) { changeState(h, kHandlePurgeableMask, 0); }
void HNoPurge(Handle h) { changeState(h, 0, kHandlePurgeableMask); }
void HSetRBit(Handle h) { changeState(h, kHandleIsResourceMask, 0); }
void HClrRBit(Handle h) { changeState(h, 0, kHandleIsResourceMask); }

SInt8 HGetState(Handle h)
{
    HandleBlock* block = blockOf(h);
    if (!block)
        return 0;
    setError(noErr);
    return block->state;
}

void HSetState(Handle h, SInt8 state)
{
    constexpr SInt8 known = SInt8(kHandleLockedMask | kHandlePurgeableMask | kHandleIsResourceMask);
    changeState(h, SInt8(state & known), SInt8(~state & known));
}

Ptr NewPtr(Size byteCount)
{
    if (byteCount < 0 || byteCount > kLargestBlock) {
        setError(memFullErr);
        return nullptr;
    }
    auto* header = static_cast<PtrHeader*>(std::calloc(1, sizeof(PtrHeader) + std::size_t(byteCount)));
    if (!header) {
        setError(memFullErr);
        return nullptr;
    }
    header->size = byteCount;
    header->capacity = byteCount;
    setError(noErr);
    return reinterpret_cast<Ptr>(header + 1);
}

Ptr NewPtrClear(Size byteCount) { return NewPtr(byteCount); }

void DisposePtr(Ptr p)
{
    if (p)
        std::free(headerOf(p));
    setError(noErr);
}

Size GetPtrSize(Ptr p)
{
    if (!p) {
        setError(nilHandleErr);
        return 0;
    }
    setError(noErr);
    return headerOf(p)->size;
}

void SetPtrSize(Ptr p, Size newSize)
{
    if (!p) {
        setError(nilHandleErr);
        return;
    }
    PtrHeader* header = headerOf(p);
    if (newSize < 0 || newSize > header->capacity) {
        setError(memFullErr);
        return;
    }
    if (newSize > header->size)
        std::memset(p + header->size, 0, std::size_t(newSize - header->size));
    header->size = newSize;
    setError(noErr);
}

void BlockMove(const void* source, void* destination, Size byteCount)
{
    if (byteCount > 0)
        std::memmove(destination, source, std::size_t(byteCount));
}
void BlockMoveData(const void* source, void* destination, Size byteCount)
{
    BlockMove(source, destination, byteCount);
}
void BlockZero(void* destination, Size byteCount)
{
    if (byteCount > 0)
        std::memset(destination, 0, std::size_t(byteCount));
}

OSErr HandToHand(Handle* handle)
{
    if (!handle)
        return setError(paramErr);
    HandleBlock* block = blockOf(*handle);
    if (!block)
        return lastMemoryError;
    Handle copy = NewHandle(block->size);
    if (!copy)
        return lastMemoryError;
    if (block->size > 0)
        std::memcpy(*copy, block->data, std::size_t(block->size));
    *handle = copy;
    return setError(noErr);
}

OSErr PtrToHand(const void* source, Handle* destination, long byteCount)
{
    if (!destination || byteCount < 0)
        return setError(paramErr);
    Handle h = NewHandle(byteCount);
    if (!h)
        return lastMemoryError;
    BlockMove(source, *h, byteCount);
    *destination = h;
    return setError(noErr);
}

OSErr PtrToXHand(const void* source, Handle destination, long byteCount)
{
    SetHandleSize(destination, byteCount);
    if (MemError() != noErr)
        return MemError();
    BlockMove(source, *destination, byteCount);
    return noErr;
}

namespace {

// Appending grows a block by half again at least, so that a handle built by many small appends
// (a recorded picture: one per drawn line) is copied a few times rather than once per append, which
// made printing a trace take seconds. The handle's size stays exactly what was appended.
void reserveForAppend(Handle h, Size wanted)
{
    HandleBlock* block = blockOf(h);
    if (!block || !block->data || wanted <= block->capacity || wanted > kLargestBlock || (block->state & kHandleLockedMask))
        return;
    const Size grown = std::min<Size>(kLargestBlock, std::max<Size>(wanted, block->capacity + block->capacity / 2));
    if (char* moved = static_cast<char*>(std::realloc(block->data, std::size_t(grown)))) {
        block->data = moved;
        block->capacity = grown;
    }
}

}  // namespace

OSErr PtrAndHand(const void* source, Handle destination, long byteCount)
{
    Size old = GetHandleSize(destination);
    if (MemError() != noErr)
        return MemError();
    if (byteCount > 0)
        reserveForAppend(destination, old + byteCount);
    SetHandleSize(destination, old + byteCount);
    if (MemError() != noErr)
        return MemError();
    BlockMove(source, *destination + old, byteCount);
    return noErr;
}

OSErr HandAndHand(Handle source, Handle destination)
{
    HandleBlock* block = blockOf(source);
    if (!block)
        return lastMemoryError;
    // Appending a handle to itself must copy before the resize can move the bytes.
    if (source == destination) {
        Size old = block->size;
        SetHandleSize(destination, old * 2);
        if (MemError() != noErr)
            return MemError();
        BlockMove(*destination, *destination + old, old);
        return noErr;
    }
    return PtrAndHand(block->data, destination, block->size);
}

bool IsValidHandle(Handle h)
{
    if (!h)
        return false;
    std::lock_guard lock(registryMutex());
    return arena().find(h) != nullptr;
}

namespace Platform::detail {
void setResourceHandleDisposal(ResourceHandleDisposal observer) { resourceHandleDisposal = observer; }
}  // namespace Platform::detail
