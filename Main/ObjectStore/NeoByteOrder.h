// Byte-order conversions through which the streams keep every multi-byte number big-endian.
// Source and target may be the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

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

// A 32-bit number in the streams' order, for the nodes that read or write all their entries at once.
inline uint32_t NeoGetBigEndian32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

inline void NeoPutBigEndian32(unsigned char* bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}
