// Accumulating fragments into the assembly consensus, stretch by stretch.
#include "Model/ConsensusForAssembly.h"

#include <algorithm>

namespace HXModel {

// Adds a fragment's bases to the consensus items of their columns. The stretch is cut to existing
// columns before the item pointer is formed, which keeps it in bounds: with offset -3, a stretch
// from 0 to 10 starts at position 3, column 0.
void ConsensusForAssembly::Accumulate(Fragment const& fragment, HXUtilities::Intervals::Interval const& stretch)
{
    long const offset = fragment.contigOffset();
    long const columns = static_cast<long>(m_items.size());
    long const first = std::max<long>(stretch.beginIndex(), -offset);
    long const last = std::min<long>(stretch.endIndex(), columns - offset);
    if (first >= last)
        return;
    Item* item = m_items.data() + (offset + first);
    fragment.bases().visitInterval(HXUtilities::Intervals::Interval(static_cast<int>(first), static_cast<int>(last)),
                                   [&item](Base const& base) { (item++)->accumulate(base.bitsByte()); });
}

} // namespace HXModel
