// Consensus by plurality: the base or bases seen most often in a column; a gap only when gaps
// outnumber every base.
#pragma once

#include "Model/Consensus.h"
#include "Model/NibbleInterUnion.h"

#include <array>
#include <cstdint>
#include <algorithm>
#include <vector>

namespace HXModel {

class ConsensusByPlurality : public Consensus {
public:
    // The counters of one column, without the column's flags summary. Calltally keeps a window of
    // these for its "byplurality" tally and adds to the counts itself.
    struct ItemWithOutFlags {
        enum Counter : unsigned { A = 0, C = 1, G = 2, T = 3, Gap = 4 };

        // For each code, what it adds to A, C, G, T and the gap counter.
        static constexpr std::array<std::array<std::uint32_t, 5>, 16> incrementsOf = [] {
            std::array<std::array<std::uint32_t, 5>, 16> table{};
            for (unsigned code = 0; code < 16; ++code) {
                for (unsigned base = 0; base < 4; ++base)
                    table[code][base] = (code >> base) & 1u;
                table[code][Gap] = code == 0 ? 1u : 0u;
            }
            return table;
        }();

        std::array<std::uint32_t, 5> counts{};

        // An ambiguity code counts once for each of its bases (N for all four); code 0 is a gap.
        // The five counters are raised together from a row of a table, which the compiler turns
        // into one vector addition.
        constexpr void accumulate(std::uint8_t code) noexcept
        {
            std::array<std::uint32_t, 5> const& increments = incrementsOf[code & 0x0F];
            for (unsigned lane = 0; lane < 5; ++lane)
                counts[lane] += increments[lane];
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

    // The counters and the summary of the codes seen, from which the flags come.
    struct Item : ItemWithOutFlags {
        NibbleInterUnion nibbleInterUnion;

        constexpr void accumulate(std::uint8_t code) noexcept
        {
            ItemWithOutFlags::accumulate(code);
            nibbleInterUnion.add(code);
        }

        Base base() const noexcept { return consensusBase(baseCodeData(), Base::NoConfidence, flags()); }
        std::uint8_t flags() const noexcept { return Consensus::flags(nibbleInterUnion); }
        Base baseWrt(Base const& reference) const noexcept { return baseWrt(BaseCode(baseCodeData()), reference); }
        // With the code already decided, as a caller that needs it anyway passes it.
        Base baseWrt(BaseCode const& code, Base const& reference) const noexcept
        {
            return consensusBase(code.value(), Base::NoConfidence, flagsWrt(code, reference));
        }
        std::uint8_t flagsWrt(BaseCode const& code, Base const& reference) const noexcept
        {
            return Consensus::flagsWrt(nibbleInterUnion, Base(code), reference);
        }

        constexpr bool operator==(Item const&) const noexcept = default;
    };

    explicit ConsensusByPlurality(unsigned long columnCount) : m_items(columnCount) {}

    template <FragmentList List>
    explicit ConsensusByPlurality(List const& fragments) : m_items(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                Accumulate(*fragment);
    }

    // Only the columns of `range` take the fragments' codes.
    template <FragmentList List>
    ConsensusByPlurality(HXUtilities::Intervals::Interval const& range, List const& fragments)
        : m_items(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                AccumulateWithinInterval(*fragment, range);
    }

    // Items for the window's columns only (see Consensus::Window).
    template <FragmentList List>
    ConsensusByPlurality(Window const& window, List const& fragments)
        : m_items(static_cast<std::size_t>(std::max(0, window.columns.endIndex() - window.columns.beginIndex())))
        , m_firstColumn(window.columns.beginIndex())
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                AccumulateWithinInterval(*fragment, window.columns);
    }

    std::vector<Base> bases() const override;
    std::vector<Base> basesWrt(Sequence const& reference) const override;

    void Accumulate(Fragment const& fragment);
    void AccumulateWithinInterval(Fragment const& fragment, HXUtilities::Intervals::Interval const& range);

    std::vector<Item> const& items() const noexcept { return m_items; }

protected:
    std::vector<Item> m_items;
    // The column of m_items[0]: 0 except in a windowed calculator.
    long m_firstColumn = 0;
};

} // namespace HXModel
