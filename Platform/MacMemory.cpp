// The memory manager over the C heap. Handles are blocks whose first field is the master
// pointer, so a Handle is the address of that block; a registry of live handles lets calls
// refuse a handle that was never allocated or was already disposed (nilHandleErr / memWZErr)
// instead of corrupting the heap.
#include "Platform/MacMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

struct HandleBlock {
    char* data;  // must stay first: a Handle is the address of this field
    Size size;
    Size capacity;
    SInt8 state;
};
static_assert(offsetof(HandleBlock, data) == 0);

struct PtrHeader {
    Size size;
    Size capacity;
};
static_assert(sizeof(PtrHeader) % alignof(std::max_align_t) == 0);

thread_local OSErr lastMemoryError = noErr;

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::unordered_set<const void*>& liveHandles()
{
    static std::unordered_set<const void*> handles;
    return handles;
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
    if (!liveHandles().count(h)) {
        setError(memWZErr);
        return nullptr;
    }
    return reinterpret_cast<HandleBlock*>(h);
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
    auto* block = static_cast<HandleBlock*>(std::calloc(1, sizeof(HandleBlock)));
    char* data = block ? allocateBytes(byteCount) : nullptr;
    if (!data) {
        std::free(block);
        setError(memFullErr);
        return nullptr;
    }
    block->data = data;
    block->size = byteCount;
    block->capacity = byteCount;
    {
        std::lock_guard lock(registryMutex());
        liveHandles().insert(block);
    }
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
    {
        std::lock_guard lock(registryMutex());
        if (!liveHandles().erase(h)) {
            setError(memWZErr);
            return;
        }
    }
    auto* block = reinterpret_cast<HandleBlock*>(h);
    std::free(block->data);
    std::free(block);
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

OSErr PtrAndHand(const void* source, Handle destination, long byteCount)
{
    Size old = GetHandleSize(destination);
    if (MemError() != noErr)
        return MemError();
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
    return liveHandles().count(h) != 0;
}
