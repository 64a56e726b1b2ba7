// Read characters as 4-bit base codes: A 1, C 2, G 4, T 8, each ambiguity letter the union of its
// bases, 0 for a gap, and 15 (any base) for every character the table does not name.
#pragma once

#include <array>
#include <cstdint>

namespace Calltally {

inline constexpr std::uint8_t kGapCode = 0;
inline constexpr std::uint8_t kAnyBaseCode = 15;
// What the output files hold where no base won: a gap won, or no read said anything.
inline constexpr std::uint8_t kNoBaseOutputCode = 16;

inline constexpr std::array<std::uint8_t, 256> kBaseCodeOfCharacter = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kAnyBaseCode); // 'N', 'U', '=', '.', '*' and anything unexpected
    constexpr struct {
        char letter;
        std::uint8_t code;
    } letters[] = {{'A', 1},  {'C', 2},  {'M', 3},  {'G', 4},  {'R', 5},  {'S', 6},  {'V', 7},
                   {'T', 8},  {'W', 9},  {'Y', 10}, {'H', 11}, {'K', 12}, {'D', 13}, {'B', 14}};
    for (auto [letter, code] : letters) {
        table[static_cast<unsigned char>(letter)] = code;
        table[static_cast<unsigned char>(letter - 'A' + 'a')] = code;
    }
    table[static_cast<unsigned char>('-')] = kGapCode;
    table[static_cast<unsigned char>(':')] = kGapCode;
    return table;
}();

constexpr std::uint8_t baseCode(char character) noexcept
{
    return kBaseCodeOfCharacter[static_cast<unsigned char>(character)];
}

} // namespace Calltally
