// Counted buffers: heap blocks that carry their own length in a 4-byte prefix the caller never
// sees. A null address stands for no buffer. Owners return them with FreeCountedBuffer (never
// free or delete) or hand them to ReallocCountedBuffer.
#pragma once

#include <cstdint>

// A buffer of length bytes (zero-filled when asked), or null for a length of 0 or less.
// Throws CException -108 when memory runs out.
void* AllocCountedBuffer(int32_t length, bool zeroFill);
void FreeCountedBuffer(void* buffer);
// Resizes to length bytes (null allocates afresh without zero fill; 0 frees and returns null);
// contents are kept up to the smaller length, gained bytes are not cleared. On failure throws
// CException -108 and the old buffer is still valid.
void* ReallocCountedBuffer(void* buffer, int32_t length);
// The length stored in the prefix of a buffer from these helpers (not null).
int32_t GetCountedBufferSize(const void* buffer);
// Copies count bytes (overlap allowed) when both addresses are non-null and count > 0.
void CopyBytesChecked(const void* source, void* destination, int32_t count);

// A growable list of 32-bit integers on a counted buffer: element 0 is the count n, entries are
// elements 1..n. Appending grows the buffer by room for nine more entries when it is full.
void AppendToCountedIntList(int32_t*& list, int32_t value);
