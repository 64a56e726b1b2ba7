// How a number system keeps its origin on its base when the owning sequence gains or loses
// positions. Apart from the value code in NumberSystem.cpp, since only these rules need the
// sequence and its position provider.
#include "Model/NumberSystem.h"

#include "Model/PositionProvider.h"
#include "Model/Sequence.h"

namespace HXModel {

void NumberSystem::insertBases(Sequence& sequence, HXUtilities::Intervals::Interval const& inserted)
{
    if (!sequence.isReferenceSequence() && !m_originHasBeenSet)
        return;
    // An insertion exactly at the origin moves the origin with its base.
    if (fixedNumberIndex() >= inserted.beginIndex()) {
        int const length = inserted.endIndex() - inserted.beginIndex();
        sequence.setFixedNumbering(fixedNumberValue(), fixedNumberIndex() + length);
    }
}

void NumberSystem::deleteBases(Contig* contig, Sequence& sequence, HXUtilities::Intervals::Interval const& deleted)
{
    if (!sequence.isReferenceSequence() && !m_originHasBeenSet)
        return;
    int const index = fixedNumberIndex();
    int const value = fixedNumberValue();
    int const begin = deleted.beginIndex();
    int const end = deleted.endIndex();
    if (index < begin)
        return;
    if (index >= end) {
        sequence.setFixedNumbering(value, index - (end - begin));
        return;
    }
    // The origin's own base goes: the base just before the deletion keeps its number and becomes
    // the origin, or for a deletion from the start the first base after it lends its number.
    if (static_cast<std::size_t>(end - begin) == sequence.size()) {
        sequence.clearFixedNumbering();
        return;
    }
    PositionProvider const positions(contig, sequence);
    if (begin <= 0) {
        int const size = static_cast<int>(sequence.size());
        int next = end;
        while (next < size && sequence.isGap(next))
            ++next;
        // Only gaps follow: no base lends its number, so the first remaining position keeps the
        // origin's number rather than leaving the origin past the end of the sequence.
        int const number = next < size ? positions.position(next).offset() : value;
        sequence.setFixedNumbering(number, begin);
        return;
    }
    sequence.setFixedNumbering(positions.position(begin - 1).offset(), begin - 1);
}

} // namespace HXModel
