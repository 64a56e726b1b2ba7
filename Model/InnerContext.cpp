// Evidence-based end trimming, strand-blind and strand-sensitive.
#include "Model/InnerContext.h"

#include "Model/Fragment.h"
#include "Utilities/Assert.h"

namespace HXModel {

using HXUtilities::Intervals::Interval;

namespace {

// Adds each visited base's code to the summary of its column, in order.
struct InnerContextMapAccumulator {
    NibbleInterUnion* column;

    void operator()(Base const& base) { (column++)->add(base.bitsByte()); }
};

// Columns where every inner region holds the same single base: a gap there contradicts them.
bool isUnanimousSingleBase(NibbleInterUnion summary)
{
    switch (summary.value) {
    case 0x11:
    case 0x22:
    case 0x44:
    case 0x88:
        return true;
    default:
        return false;
    }
}

} // namespace

InnerContext::InnerContext(TrimContext const& limits, unsigned long columnCount)
    : TrimContext(limits), m_map(columnCount)
{
}

void InnerContext::accumulate(Fragment const& fragment)
{
    if (fragment.isReferenceSequence())
        return;
    Interval const inner = innerRegion(fragment);
    long const begin = long(inner.beginIndex()) + fragment.contigOffset();
    long const end = long(inner.endIndex()) + fragment.contigOffset();
    bool const fits = begin >= 0 && end <= static_cast<long>(m_map.size()) && begin <= end;
    HXASSERT(fits, "Fragment Inner Interval does not fit in Inner Context");
    if (!fits)
        return;
    fragment.bases().visitInterval(inner, InnerContextMapAccumulator{m_map.data() + begin});
}

bool InnerContext::accepts(Base const& base, long column) const
{
    // Columns outside the map are covered by no inner region, like an empty summary.
    if (column < 0 || column >= static_cast<long>(m_map.size()))
        return true;
    NibbleInterUnion const evidence = m_map[column];
    if (evidence.isEmpty())
        return true;
    if (base.isGap())
        return !isUnanimousSingleBase(evidence);
    return (base.code().value() & ~evidence.unionCode() & 0x0F) == 0;
}

Interval InnerContext::trimmedInterval(Fragment const& fragment) const
{
    Interval const inner = innerRegion(fragment);
    long const offset = fragment.contigOffset();
    long const size = static_cast<long>(fragment.size());
    BaseContainer const& bases = fragment.bases();

    long start = inner.beginIndex();
    while (start > 0 && accepts(bases.at(start - 1), offset + start - 1))
        --start;
    long end = inner.endIndex();
    while (end < size && accepts(bases.at(end), offset + end))
        ++end;
    return Interval(static_cast<int>(offset + start), static_cast<int>(offset + end));
}

StrandSensitiveInnerContext::StrandSensitiveInnerContext(TrimContext const& limits, unsigned long columnCount)
    : TrimContext(limits), m_sequencedStrand(limits, columnCount), m_otherStrand(limits, columnCount)
{
}

void StrandSensitiveInnerContext::accumulate(Fragment const& fragment)
{
    if (fragment.isReferenceSequence())
        return;
    (fragment.isSequencedStrand() ? m_sequencedStrand : m_otherStrand).accumulate(fragment);
}

Interval StrandSensitiveInnerContext::trimmedInterval(Fragment const& fragment) const
{
    return (fragment.isSequencedStrand() ? m_sequencedStrand : m_otherStrand).trimmedInterval(fragment);
}

} // namespace HXModel
