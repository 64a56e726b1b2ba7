// The fixed trim of fragment ends.
#include "Model/TrimContext.h"

#include "Model/Fragment.h"

namespace HXModel {

namespace {

// Turns two end limits into the contig columns of a read that are kept, replacing unusable limits
// once, at construction.
int limitOrDefault(int limit)
{
    // Both bounds are inclusive: 0 and 100 stay, -1 and 101 give 5.
    return limit >= 0 && limit <= 100 ? limit : 5;
}

} // namespace

TrimContext::TrimContext(int max5p, int max3p) : m_max5p(limitOrDefault(max5p)), m_max3p(limitOrDefault(max3p)) {}

void TrimContext::accumulate(Fragment const& /*fragment*/) {}

HXUtilities::Intervals::Interval TrimContext::innerRegion(Fragment const& fragment) const
{
    return fragment.bases().innerInterval(static_cast<unsigned long>(m_max5p), static_cast<unsigned long>(m_max3p));
}

HXUtilities::Intervals::Interval TrimContext::trimmedInterval(Fragment const& fragment) const
{
    HXUtilities::Intervals::Interval const inner = innerRegion(fragment);
    // Fragment positions become contig columns by adding the offset: positions 5 to 95 at offset
    // 30 give 35 to 125.
    return HXUtilities::Intervals::Interval(inner.beginIndex() + fragment.contigOffset(),
        inner.endIndex() + fragment.contigOffset());
}

} // namespace HXModel
