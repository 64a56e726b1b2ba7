// Consensus by inclusivity over a contig's fragments.
#include "Model/ConsensusByInclusivity.h"

#include "Model/detail/ConsensusColumns.h"

namespace HXModel {

// Collects the codes of each column into its union and intersection and reads consensus bases from
// them. Whole-fragment and range-limited accumulation differ only in the positions they pass on;
// both output methods leave the items unchanged.
void ConsensusByInclusivity::Accumulate(Fragment const& fragment)
{
    detail::accumulateCodes(m_items, m_firstColumn, fragment, detail::wholeFragment(fragment, m_items, m_firstColumn));
}

void ConsensusByInclusivity::AccumulateWithinInterval(Fragment const& fragment,
    HXUtilities::Intervals::Interval const& range)
{
    detail::accumulateCodes(m_items, m_firstColumn, fragment,
        detail::withinRange(fragment, range, m_items, m_firstColumn));
}

std::vector<Base> ConsensusByInclusivity::bases() const
{
    return detail::basesOf(m_items);
}

std::vector<Base> ConsensusByInclusivity::basesWrt(Sequence const& reference) const
{
    // m_firstColumn tells which contig column item 0 stands for.
    return detail::basesWrtOf(m_items, reference, m_firstColumn);
}

} // namespace HXModel
