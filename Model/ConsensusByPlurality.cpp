// Consensus by plurality over a contig's fragments.
#include "Model/ConsensusByPlurality.h"

#include "Model/detail/ConsensusColumns.h"

namespace HXModel {

void ConsensusByPlurality::Accumulate(Fragment const& fragment)
{
    detail::accumulateCodes(m_items, fragment, detail::wholeFragment(fragment, m_items.size()));
}

void ConsensusByPlurality::AccumulateWithinInterval(Fragment const& fragment,
    HXUtilities::Intervals::Interval const& range)
{
    detail::accumulateCodes(m_items, fragment, detail::withinRange(fragment, range, m_items.size()));
}

std::vector<Base> ConsensusByPlurality::bases() const
{
    return detail::basesOf(m_items);
}

std::vector<Base> ConsensusByPlurality::basesWrt(Sequence const& reference) const
{
    return detail::basesWrtOf(m_items, reference);
}

} // namespace HXModel
