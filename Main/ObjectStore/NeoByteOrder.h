// Byte-order conversions through which the streams keep every multi-byte number big-endian.
// Source and target may be the same buffer.
#pragma once

#include <cstddef>

void SwapPairs(const void* source, void* target, size_t length);  // each 2-byte pair exchanged
void Reverse4(const void* source, void* target);
void Reverse8(const void* source, void* target);
void Reverse10(const void* source, void* target);  // 80-bit extended floats

// Reverses bit order within each byte: bit 0 of memory is bit 7 on disk.
unsigned char NeoReverseBits(unsigned char byte);

// True on a little-endian processor, where the streams must convert.
constexpr bool NeoHostIsLittleEndian()
{
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

