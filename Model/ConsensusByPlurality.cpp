// Consensus by plurality over a contig's fragments.
#include "Model/ConsensusByPlurality.h"

#include "Model/detail/ConsensusColumns.h"

namespace HXModel {

// Counts the codes of each column and reads the most frequent ones back as consensus bases. Both
// ways of accumulating share one helper and differ only in their position limits. Counts add up,
// so accumulating a fragment twice doubles its weight.
void ConsensusByPlurality::Accumulate(Fragment const& fragment)
{
    detail::accumulateCodes(m_items, m_firstColumn, fragment, detail::wholeFragment(fragment, m_items, m_firstColumn));
}

void ConsensusByPlurality::AccumulateWithinInterval(Fragment const& fragment,
    HXUtilities::Intervals::Interval const& range)
{
    detail::accumulateCodes(m_items, m_firstColumn, fragment,
        detail::withinRange(fragment, range, m_items, m_firstColumn));
}

std::vector<Base> ConsensusByPlurality::bases() const
{
    return detail::basesOf(m_items);
}

std::vector<Base> ConsensusByPlurality::basesWrt(Sequence const& reference) const
{
    return detail::basesWrtOf(m_items, reference, m_firstColumn);
}

} // namespace HXModel
