// Consensus by inclusivity: every base seen in a column, combined into one ambiguity code.
#pragma once

#include "Model/Consensus.h"
#include "Model/NibbleInterUnion.h"

#include <algorithm>
#include <vector>

namespace HXModel {

class ConsensusByInclusivity : public Consensus {
public:
    // One column: the union and intersection of the codes seen. Calltally keeps a window of these
    // for its "byinclusivity" tally and adds codes to them itself.
    struct Item {
        NibbleInterUnion nibbleInterUnion;

        constexpr void accumulate(std::uint8_t code) noexcept { nibbleInterUnion.add(code); }

        // The union of the codes, no confidence, the column's flags: a column of gaps and bases
        // gives the bases with the disagreement flag.
        Base base() const noexcept { return consensusBase(nibbleInterUnion.unionCode(), Base::NoConfidence, flags()); }
        std::uint8_t flags() const noexcept { return Consensus::flags(nibbleInterUnion); }
        Base baseWrt(Base const& reference) const noexcept
        {
            return consensusBase(nibbleInterUnion.unionCode(), Base::NoConfidence, flagsWrt(reference));
        }
        std::uint8_t flagsWrt(Base const& reference) const noexcept
        {
            return Consensus::flagsWrt(nibbleInterUnion, Base(BaseCode(nibbleInterUnion.unionCode())), reference);
        }

        constexpr bool operator==(Item const&) const noexcept = default;
    };
    static_assert(sizeof(Item) == 1);

    explicit ConsensusByInclusivity(unsigned long columnCount) : m_items(columnCount) {}

    template <FragmentList List>
    explicit ConsensusByInclusivity(List const& fragments) : m_items(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                Accumulate(*fragment);
    }

    // Only the columns of `range` take the fragments' codes.
    template <FragmentList List>
    ConsensusByInclusivity(HXUtilities::Intervals::Interval const& range, List const& fragments)
        : m_items(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                AccumulateWithinInterval(*fragment, range);
    }

    // Items for the window's columns only (see Consensus::Window).
    template <FragmentList List>
    ConsensusByInclusivity(Window const& window, List const& fragments)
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

private:
    std::vector<Item> m_items;
    // The column of m_items[0]: 0 except in a windowed calculator.
    long m_firstColumn = 0;
};

} // namespace HXModel
