// The common ground of the three consensus rules of a contig: the column count, the choice of
// fragments that count, the disagreement flags of a column and the two kinds of output.
//
// A consensus object is complete when its constructor returns: it holds one item per contig
// column, filled from the fragments (which it does not keep), and `bases` / `basesWrt` are pure
// functions of those items. Columns are indexed from 0; positions of a fragment that would fall
// outside [0, column count) are never addressed.
#pragma once

#include "Model/Base.h"
#include "Model/ConsensusMethod.h"
#include "Model/NibbleInterUnion.h"
#include "Utilities/Intervals.h"

#include <cstdint>
#include <ranges>
#include <vector>

namespace HXModel {

class Fragment;
class Sequence;

// A list of fragment pointers such as std::vector<Fragment*>.
template <class List>
concept FragmentList = std::ranges::range<List> && requires(std::ranges::range_value_t<List> item) {
    { *item } -> std::convertible_to<Fragment const&>;
};

class Consensus {
public:
    // The columns a windowed calculator holds items for. Its item i stands for column
    // columns.beginIndex() + i, and `bases` / `basesWrt` give one base per window column. The window
    // must lie inside [0, effective length of the fragments): a contig that recomputes a few columns
    // in place then pays for those columns and the fragments that reach them, not for the whole
    // contig.
    struct Window {
        HXUtilities::Intervals::Interval columns;
    };

    // Flag values, shifted into bits 5 to 7 of a consensus base.
    static constexpr std::uint8_t AmbiguousAgreement = 2;
    static constexpr std::uint8_t Disagreement = 4;

    virtual ~Consensus() = default;
    // One base per column, column order.
    virtual std::vector<Base> bases() const { return {}; }
    // As `bases`, with the columns the reference covers flagged against the reference's bases.
    virtual std::vector<Base> basesWrt(Sequence const& reference) const
    {
        static_cast<void>(reference);
        return {};
    }

    // The length of the smallest interval from column 0 or before that covers every non-empty
    // fragment, reference sequences included.
    template <FragmentList List>
    static unsigned long effectiveLength(List const& fragments)
    {
        long low = 0;
        long high = 0;
        for (auto const& fragment : fragments)
            widenToCover(*fragment, low, high);
        return static_cast<unsigned long>(high - low);
    }

    // Reference sequences and empty fragments add nothing to a consensus.
    struct StdSequenceFilter {
        bool operator()(Fragment const& fragment) const;
        bool operator()(Fragment const* fragment) const { return fragment != nullptr && (*this)(*fragment); }
    };

    // 4 when the column's codes share no base (a gap against a base included); 2 when they share
    // one but together name several; 0 otherwise, and for a column with nothing or only gaps.
    static std::uint8_t flags(NibbleInterUnion summary) noexcept;
    // 0 for a column nothing covers; otherwise the column's flags OR-ed with the same rule
    // applied to the consensus code against the reference code.
    static std::uint8_t flagsWrt(NibbleInterUnion summary, Base const& consensus, Base const& reference) noexcept;

    // The consensus base of a code with a confidence and a flag value.
    static constexpr Base consensusBase(std::uint8_t code, std::uint8_t confidence, std::uint8_t flagValue) noexcept
    {
        return Base(0, confidence, static_cast<std::uint8_t>((code & 0x0F) | (flagValue << 5)));
    }

protected:
    static void widenToCover(Fragment const& fragment, long& low, long& high);
};

} // namespace HXModel
