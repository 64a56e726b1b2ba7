// The memory manager's blocks: nonrelocatable pointers (Ptr) and relocatable handles (Handle)
// with lock, purge and resource flags, and the per-thread result of the last call (MemError).
//
// A handle is a master pointer: *h is the current address of its bytes, which may change when
// the handle is resized while unlocked. A locked handle never moves: growing it beyond what was
// allocated fails with memFullErr, as on the toolbox. Nothing is ever purged behind the caller's
// back; EmptyHandle is the only way a handle loses its bytes. New bytes are always zero.
//
// A Handle value is never given out twice in a process, so a disposed (stale) handle never
// equals a later one: every call on it answers memWZErr and touches nothing. Disposing of a
// resource handle directly makes the resource manager forget it first (its marked changes are
// kept, as ReleaseResource keeps them). Not supported: dereferencing a disposed handle (it reads
// a null master pointer, or faults).
#pragma once

#include "Platform/MacTypes.h"

// MemError answers the result of the last memory manager call made on this thread.
OSErr MemError();

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
// Frees the handle and its bytes; a null handle is ignored.
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);
// Frees the bytes but keeps the master pointer (now null); ReallocateHandle gives new bytes.
void EmptyHandle(Handle h);
void ReallocateHandle(Handle h, Size byteCount);

void HLock(Handle h);
void HUnlock(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
void HSetRBit(Handle h);
void HClrRBit(Handle h);
// State byte: bit 7 locked, bit 6 purgeable, bit 5 resource.
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 state);
constexpr SInt8 kHandleLockedMask = SInt8(0x80);
constexpr SInt8 kHandlePurgeableMask = 0x40;
constexpr SInt8 kHandleIsResourceMask = 0x20;

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);
// A pointer never moves: it can shrink, and grow only into room it already has.
void SetPtrSize(Ptr p, Size newSize);

// Copies may overlap.
void BlockMove(const void* source, void* destination, Size byteCount);
void BlockMoveData(const void* source, void* destination, Size byteCount);
void BlockZero(void* destination, Size byteCount);

// Duplicates *handle into a new handle stored back into *handle.
OSErr HandToHand(Handle* handle);
OSErr PtrToHand(const void* source, Handle* destination, long byteCount);
OSErr PtrToXHand(const void* source, Handle destination, long byteCount);
OSErr PtrAndHand(const void* source, Handle destination, long byteCount);
OSErr HandAndHand(Handle source, Handle destination);

// Our own check used by tests and assertions: true when h came from NewHandle and is alive.
bool IsValidHandle(Handle h);
