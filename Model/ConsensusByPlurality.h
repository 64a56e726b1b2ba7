// Consensus by plurality: the base or bases seen most often in a column; a gap only when gaps
// outnumber every base.
#pragma once

#include "Model/NibbleInterUnion.h"

#include <array>
#include <cstdint>

namespace HXModel {

class ConsensusByPlurality {
public:
    // The counters of one column, without the column's flags summary. Calltally keeps a window of
    // these for its "byplurality" tally and adds to the counts itself.
    struct ItemWithOutFlags {
        enum Counter : unsigned { A = 0, C = 1, G = 2, T = 3, Gap = 4 };

        std::array<std::uint32_t, 5> counts{};

        // An ambiguity code counts once for each of its bases (N for all four); code 0 is a gap.
        constexpr void accumulate(std::uint8_t code) noexcept
        {
            counts[A] += code & 1u;
            counts[C] += (code >> 1) & 1u;
            counts[G] += (code >> 2) & 1u;
            counts[T] += (code >> 3) & 1u;
            counts[Gap] += (code & 0x0F) == 0 ? 1u : 0u;
        }

        // The bases tied for the highest count, OR-ed into one code; 0 (gap) when nothing was
        // counted or when gaps outnumber the best base. A gap count equal to the best base count
        // loses to the bases.
        constexpr std::uint8_t baseCodeData() const noexcept
        {
            std::uint32_t best = counts[A];
            std::uint8_t result = best > 0 ? 1 : 0;
            for (unsigned base = C; base <= T; ++base) {
                std::uint8_t const bit = static_cast<std::uint8_t>(1u << base);
                if (counts[base] > best) {
                    best = counts[base];
                    result = bit;
                } else if (counts[base] == best && best != 0) {
                    result |= bit;
                }
            }
            return best < counts[Gap] ? 0 : result;
        }

        constexpr bool operator==(ItemWithOutFlags const&) const noexcept = default;
    };
    static_assert(sizeof(ItemWithOutFlags) == 20);
};

} // namespace HXModel
