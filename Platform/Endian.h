// Big-endian conversions for values read from and written to stored records, under the toolbox's
// names (Endian<kind>_BtoN / _NtoB), plus load and store helpers for unaligned byte buffers.
#pragma once

#include "Platform/MacTypes.h"

#include <bit>
#include <type_traits>
#include <cstring>

namespace Platform::detail {
// Reverses the bytes of an integer by moving the lowest byte of u into the bottom of result, once
// per byte of T.
template <typename T>
constexpr T byteSwap(T value)
{
    using U = std::make_unsigned_t<T>;
    // Working unsigned makes the right shifts bring in zeros, so a negative value swaps by its bit
    // pattern.
    U u = static_cast<U>(value);
    U result = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // For the 16-bit value 0x1234, result becomes 0x34 and then 0x3412; the cast drops bits
        // that integer promotion kept above T's width.
        result = static_cast<U>((result << 8) | (u & 0xFF));
        u = static_cast<U>(u >> 8);
    }
    return static_cast<T>(result);
}
// Swapping twice restores the value, so this one function serves both the BtoN and the NtoB
// directions.
template <typename T>
constexpr T bigToNative(T value)
{
    if constexpr (std::endian::native == std::endian::big)
        return value;
    else
        return byteSwap(value);
}
}  // namespace Platform::detail

constexpr UInt16 EndianU16_BtoN(UInt16 v) { return Platform::detail::bigToNative(v); }
constexpr UInt16 EndianU16_NtoB(UInt16 v) { return Platform::detail::bigToNative(v); }
constexpr SInt16 EndianS16_BtoN(SInt16 v) { return Platform::detail::bigToNative(v); }
constexpr SInt16 EndianS16_NtoB(SInt16 v) { return Platform::detail::bigToNative(v); }
constexpr UInt32 EndianU32_BtoN(UInt32 v) { return Platform::detail::bigToNative(v); }
constexpr UInt32 EndianU32_NtoB(UInt32 v) { return Platform::detail::bigToNative(v); }
constexpr SInt32 EndianS32_BtoN(SInt32 v) { return Platform::detail::bigToNative(v); }
constexpr SInt32 EndianS32_NtoB(SInt32 v) { return Platform::detail::bigToNative(v); }
constexpr UInt64 EndianU64_BtoN(UInt64 v) { return Platform::detail::bigToNative(v); }
constexpr UInt64 EndianU64_NtoB(UInt64 v) { return Platform::detail::bigToNative(v); }
constexpr SInt64 EndianS64_BtoN(SInt64 v) { return Platform::detail::bigToNative(v); }
constexpr SInt64 EndianS64_NtoB(SInt64 v) { return Platform::detail::bigToNative(v); }

// Unaligned big-endian loads and stores; the caller has checked that the bytes are there.
inline UInt16 LoadBigEndian16(const void* bytes)
{
    // Reading through unsigned char needs no alignment and keeps bytes from 0x80 up from being
    // sign-extended.
    const auto* b = static_cast<const unsigned char*>(bytes);
    return static_cast<UInt16>((b[0] << 8) | b[1]);
}
inline UInt32 LoadBigEndian32(const void* bytes)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    // Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return (UInt32(b[0]) << 24) | (UInt32(b[1]) << 16) | (UInt32(b[2]) << 8) | UInt32(b[3]);
}
inline void StoreBigEndian16(void* bytes, UInt16 value)
{
    auto* b = static_cast<unsigned char*>(bytes);
    b[0] = static_cast<unsigned char>(value >> 8);
    b[1] = static_cast<unsigned char>(value);
}
inline void StoreBigEndian32(void* bytes, UInt32 value)
{
    auto* b = static_cast<unsigned char*>(bytes);
    // The shifts act on the value, not its memory layout, so pass a native value: one already
    // through EndianU32_NtoB would be stored reversed on a little-endian host.
    b[0] = static_cast<unsigned char>(value >> 24);
    b[1] = static_cast<unsigned char>(value >> 16);
    b[2] = static_cast<unsigned char>(value >> 8);
    b[3] = static_cast<unsigned char>(value);
}
