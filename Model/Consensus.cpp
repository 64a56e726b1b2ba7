// Column count, fragment filter and disagreement flags shared by the consensus rules.
#include "Model/Consensus.h"

#include "Model/Fragment.h"

#include <algorithm>

namespace HXModel {

namespace {

// Derives a column's disagreement flags from the intersection and union of its base codes, and
// supplies the fragment filter and column bounds. The public flag functions both end in this
// helper. Codes 1 and 2 give intersection 0 and union 3, hence 4; codes 1 and 3 give 1 and 3,
// hence 2.
std::uint8_t flagsOfCodes(std::uint8_t intersection, std::uint8_t unionCode) noexcept
{
    if (intersection == 0)
        return unionCode != 0 ? Consensus::Disagreement : 0;
    return namesSeveralBases(unionCode) ? Consensus::AmbiguousAgreement : 0;
}

} // namespace

void Consensus::widenToCover(Fragment const& fragment, long& low, long& high)
{
    auto const interval = fragment.contigInterval();
    if (interval.empty())
        return;
    low = std::min<long>(low, interval.beginIndex());
    high = std::max<long>(high, interval.endIndex());
}

bool Consensus::StdSequenceFilter::operator()(Fragment const& fragment) const
{
    return !fragment.isReferenceSequence() && !fragment.isEmpty();
}

std::uint8_t Consensus::flags(NibbleInterUnion summary) noexcept
{
    return flagsOfCodes(summary.intersectionCode(), summary.unionCode());
}

std::uint8_t Consensus::flagsWrt(NibbleInterUnion summary, Base const& consensus, Base const& reference) noexcept
{
    // Without this exit, an uncovered column would be flagged against any reference base.
    if (summary.isEmpty())
        return 0;
    std::uint8_t const a = consensus.code().value();
    std::uint8_t const b = reference.code().value();
    // Both flags can be set: codes 1 and 3 with consensus 1 against reference 2 give 4 | 2 = 6.
    return flagsOfCodes(a & b, a | b) | flags(summary);
}

} // namespace HXModel
