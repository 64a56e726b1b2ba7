// The one-byte summary of the base codes seen in one contig column: their AND in the high nibble,
// their OR in the low nibble. Every consensus rule derives its disagreement flags from it.
#pragma once

#include <cstdint>

namespace HXModel {

struct NibbleInterUnion {
    // AND of nothing is all four bases, OR of nothing is none: the value of a column nobody covers.
    static constexpr std::uint8_t kEmpty = 0xF0;

    std::uint8_t value = kEmpty;

    // A gap (code 0) clears the intersection and leaves the union alone. Only the low four bits of
    // `code` are read, so a base's whole bits byte (flags included) may be passed.
    constexpr void add(std::uint8_t code) noexcept
    {
        value = static_cast<std::uint8_t>(((code & 0x0F) | value) & ((code << 4) | 0x0F));
    }

    constexpr std::uint8_t intersectionCode() const noexcept { return value >> 4; }
    constexpr std::uint8_t unionCode() const noexcept { return value & 0x0F; }
    constexpr bool isEmpty() const noexcept { return value == kEmpty; }

    constexpr bool operator==(NibbleInterUnion const&) const noexcept = default;
};

static_assert(sizeof(NibbleInterUnion) == 1);

// True when a 4-bit code names two or more bases (M, R, W, S, Y, K, V, H, D, B, N).
constexpr bool namesSeveralBases(std::uint8_t code) noexcept
{
    code &= 0x0F;
    return (code & (code - 1)) != 0;
}

} // namespace HXModel
