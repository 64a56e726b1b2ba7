// Byte-order conversions and the bit-reversal table of the stored flag bytes.
#include "Main/ObjectStore/NeoByteOrder.h"

#include <array>
#include <cstdint>

namespace {

// Reverses n bytes through a temporary, so that source and target may overlap or coincide.
template <size_t n>
void ReverseBytes(const void* source, void* target)
{
    unsigned char temporary[n];
    const auto* from = static_cast<const unsigned char*>(source);
    for (size_t i = 0; i < n; ++i)
        temporary[i] = from[n - 1 - i];
    auto* to = static_cast<unsigned char*>(target);
    for (size_t i = 0; i < n; ++i)
        to[i] = temporary[i];
}

constexpr std::array<unsigned char, 256> MakeBitReversalTable()
{
    std::array<unsigned char, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned reversed = 0;
        // Bit 0 maps to 0x80 and bit 7 to 0x01: 0x06 has bits 1 and 2 set and gives 0x40 | 0x20 =
        // 0x60.
        for (unsigned bit = 0; bit < 8; ++bit)
            if (value & (1u << bit))
                reversed |= 0x80u >> bit;
        table[value] = static_cast<unsigned char>(reversed);
    }
    return table;
}

constexpr auto kBitReversal = MakeBitReversalTable();

} // namespace

void SwapPairs(const void* source, void* target, size_t length)
{
    const auto* from = static_cast<const unsigned char*>(source);
    auto* to = static_cast<unsigned char*>(target);
    // An odd last byte is not written to the target: length 5 swaps bytes 0 to 3 and leaves byte
    // 4.
    for (size_t i = 0; i + 1 < length; i += 2) {
        // Both bytes are read before either is written, which lets a buffer be swapped in place.
        const unsigned char first = from[i];
        const unsigned char second = from[i + 1];
        to[i] = second;
        to[i + 1] = first;
    }
}

// These reverse whatever the host's byte order, so the caller decides whether to convert; a second
// call restores the value.
void Reverse4(const void* source, void* target) { ReverseBytes<4>(source, target); }
void Reverse8(const void* source, void* target) { ReverseBytes<8>(source, target); }
void Reverse10(const void* source, void* target) { ReverseBytes<10>(source, target); }

// The table has an entry for each of the 256 byte values, so the index needs no check.
unsigned char NeoReverseBits(unsigned char byte) { return kBitReversal[byte]; }
