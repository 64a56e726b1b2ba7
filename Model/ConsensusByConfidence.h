// Consensus by confidence: per column, the best score of every code seen, kept apart for the two
// strands; the consensus is the best-supported code with a confidence of 0 to 90.
#pragma once

#include "Model/BaseContainer.h"
#include "Model/Consensus.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace HXModel {

class ConsensusByConfidence : public Consensus {
public:
    // The confidence ceiling of a consensus base.
    static constexpr std::uint8_t MaximumConfidence = 90;

    struct Item {
        // The best value seen for one code on each strand.
        class Score {
        public:
            constexpr void accumulateFwd(unsigned char confidence) noexcept
            {
                m_fwd = confidence > m_fwd ? confidence : m_fwd;
            }
            constexpr void accumulateRev(unsigned char confidence) noexcept
            {
                m_rev = confidence > m_rev ? confidence : m_rev;
            }
            constexpr unsigned char fwd() const noexcept { return m_fwd; }
            constexpr unsigned char rev() const noexcept { return m_rev; }
            constexpr unsigned char max() const noexcept { return m_fwd > m_rev ? m_fwd : m_rev; }
            // Capped at 255.
            constexpr unsigned char sum() const noexcept
            {
                unsigned const total = unsigned(m_fwd) + m_rev;
                return static_cast<unsigned char>(total > 255 ? 255 : total);
            }
            // A base without confidence counts as 10.
            static constexpr unsigned char noConfidenceFiltered(unsigned char confidence) noexcept
            {
                return confidence == 255 ? 10 : confidence;
            }
            // Scores compare by their larger strand only.
            constexpr bool operator==(Score const& other) const noexcept { return max() == other.max(); }
            constexpr bool operator>(Score const& other) const noexcept { return max() > other.max(); }

        private:
            unsigned char m_fwd = 0;
            unsigned char m_rev = 0;
        };

        // Bases of a fragment on its sequenced strand / on the other strand.
        void accumulateFwd(Base const& base) noexcept { accumulate(base.code(), baseValue(base), true); }
        void accumulateRev(Base const& base) noexcept { accumulate(base.code(), baseValue(base), false); }
        // Raises one strand's score of `code` to `value` and marks the code as seen.
        void accumulate(BaseCode code, unsigned char value, bool forward) noexcept;

        // An edited base counts as 99, whatever its confidence byte says.
        static constexpr unsigned char editFilteredConfidence(Base const& base) noexcept
        {
            return base.edited() ? 99 : base.confidence;
        }

        int count() const noexcept;
        // The highest code seen; reports "must have at-least one item" when none was seen.
        unsigned firstIndex() const;
        NibbleInterUnion nibbleInterUnion() const noexcept;
        std::uint8_t flags() const noexcept { return Consensus::flags(nibbleInterUnion()); }
        Base singleBaseWoutFlags() const;
        // Reports "must have more than one score" with fewer than two codes.
        Base mixedBaseWoutFlags() const;
        Base base() const;
        Base baseWrt(Base const& reference) const;

        Score const& score(unsigned code) const noexcept { return scores[code & 0x0F]; }
        std::uint16_t codesSeen() const noexcept { return seen; }

        bool operator==(Item const& other) const noexcept;

    private:
        static constexpr unsigned char baseValue(Base const& base) noexcept
        {
            return Score::noConfidenceFiltered(editFilteredConfidence(base));
        }

        std::array<Score, 16> scores{};
        std::uint16_t seen = 0;
    };

    explicit ConsensusByConfidence(unsigned long columnCount) : m_items(columnCount) {}

    template <FragmentList List>
    explicit ConsensusByConfidence(List const& fragments) : m_items(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                Accumulate(*fragment);
    }

    // Only the columns of `range` take the fragments' scores; a gap run cut by the range edge
    // still scores with the bases that flank the whole run.
    template <FragmentList List>
    ConsensusByConfidence(HXUtilities::Intervals::Interval const& range, List const& fragments)
        : m_items(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (StdSequenceFilter()(*fragment))
                AccumulateWithinInterval(*fragment, range);
    }

    // Items for the window's columns only (see Consensus::Window).
    template <FragmentList List>
    ConsensusByConfidence(Window const& window, List const& fragments)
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

    // The score of the gaps of a run: the mean of the flanking bases' confidences (rounded down),
    // a missing flank counting 0 and an unscored one 10.
    static unsigned char averageConfidence(HXUtilities::Intervals::Interval const& gapRun,
        BaseContainer const& bases);

    // An iterator at the first gap of the run, paired with the score of the run's gaps.
    static std::pair<BaseContainer::const_iterator, unsigned char> gapItr(HXUtilities::Intervals::Interval const& gapRun,
        BaseContainer const& bases);

    std::vector<Item> const& items() const noexcept { return m_items; }

private:
    void accumulatePositions(Fragment const& fragment, long first, long last);

    std::vector<Item> m_items;
    // The column of m_items[0]: 0 except in a windowed calculator.
    long m_firstColumn = 0;
};

} // namespace HXModel
