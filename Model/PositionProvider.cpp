// Base numbers of a sequence, by its own number system or by its contig's reference sequence.
#include "Model/PositionProvider.h"

#include "Model/BaseContainer.h"
#include "Model/Contig.h"
#include "Model/Sequence.h"


namespace HXModel {

// Converts indices of a sequence to displayed base numbers and back. The constructor decides whose
// numbering applies and works out the number at index 0; position() either hands the column to the
// reference sequence or counts from that first number, corrects for gaps and the absent zero, and
// attaches an insert count. index() inverts this with a binary search over positions. The first
// number is computed once and the sequences are held by pointer, so a provider must not outlive
// them and has to be rebuilt after the bases or the numbering change.
PositionProvider::PositionProvider(Contig const* contig, Sequence const& sequence)
    : sequence(&sequence), referenceSequence(nullptr), backwards(sequence.numberingGoesBackwards()), firstNumber(0)
{
    if (!sequence.isReferenceSequence()) {
        if (contig)
            referenceSequence = contig->contigReferenceSequence();
        else if (Contig const* self = sequence.asConstContig())
            referenceSequence = self->contigReferenceSequence();
    }
    // A contig may still point at a fragment whose reference flag was cleared since (a revert
    // clears it); numbering such a fragment by itself would recurse without end.
    if (referenceSequence == &sequence)
        referenceSequence = nullptr;
    firstNumber = firstBaseNumber();
}

// Walks back from the origin to index 0. With number 10 at index 4 and no gaps the result is 10 -
// 4 = 6. If the walk crosses zero, one more step is needed because zero is not a number: 2 at
// index 5 gives -3, corrected to -4.
int PositionProvider::firstBaseNumber() const
{
    NumberSystem const& numbers = sequence->numberSystem();
    int const value = numbers.fixedNumberValue();
    int const start = value == 0 ? 1 : value;
    int const fixedIndex = numbers.fixedNumberIndex();
    int gaps = 0;
    if (sequence->isReferenceSequence()) {
        // Gaps in a reference carry no number of their own, so they are taken out of the distance
        // to the origin.
        gaps = sequence->bases().numPreceedingGaps(fixedIndex);
        if (fixedIndex == 0 && isGapAtIndex(0))
            gaps -= 1;
    }
    int number = backwards ? start + fixedIndex - gaps : start - fixedIndex + gaps;
    if (value < 0 && number >= 0)
        number += 1;
    else if (value > 0 && number <= 0)
        number -= 1;
    return number;
}

Position PositionProvider::position(int index) const
{
    // Both offsets are contig columns: index 3 of a sequence at offset 10 is column 13, which is
    // index 9 of a reference at offset 4.
    if (referenceSequence)
        return referenceSequence->position(index + sequence->contigOffset() - referenceSequence->contigOffset());
    int number = backwards ? firstNumber - index : firstNumber + index;
    bool const reference = sequence->isReferenceSequence();
    if (reference)
        adjustPositionForGaps(index, number);
    // Steps over zero when counting has crossed it: from -3, index 3 gives 0 and becomes 1.
    if (firstNumber < 0 && number >= 0)
        number += 1;
    else if (firstNumber > 0 && number <= 0)
        number -= 1;
    int inserts = 0;
    if (reference) {
        if (number == -1 && !backwards)
            number = isGapAtIndex(index) ? 0 : -1; // the gap run between -1 and 1
        // The count has to come before the adjustments below, because its direction depends on the
        // sign that number has now. Zero survives only together with an insert, as 0.m.
        inserts = countInserts(index, number);
        if (inserts != 0)
            adjustPositionForInserts(number);
        else
            adjustPositionAtZero(number);
    } else {
        adjustPositionAtZero(number);
    }
    NumberSystem const& numbers = sequence->numberSystem();
    return Position(number, inserts, numbers.circularNumbering() ? numbers.circularGenomeSize() : 0);
}

int PositionProvider::positionAfterOffset(int k) const
{
    return backwards ? firstNumber - k : firstNumber + k;
}

bool PositionProvider::isCircularNumberingSet() const
{
    return (referenceSequence ? referenceSequence : sequence)->numberSystem().circularNumbering();
}

int PositionProvider::circularGenomeSize() const
{
    return (referenceSequence ? referenceSequence : sequence)->numberSystem().circularGenomeSize();
}

int PositionProvider::index(Position const& target, int hint) const
{
    int const size = static_cast<int>(sequence->size());
    if (!target.isValid() || size == 0 || hint < 0 || hint > size - 1)
        return -1;
    // The corrected target carries this genome size, so the nested call does not come back here.
    if (isCircularNumberingSet() && target.circularGenomeSize != circularGenomeSize() && circularGenomeSize() > 0)
        return index(correctedForCircularGenome(target, hint), hint);
    // LessWithReversals: with backward numbering the positions fall along the indices.
    auto const lessThanTarget = [&](int candidate) {
        Position const here = sequence->position(candidate);
        return backwards ? target < here : here < target;
    };
    // The hint is the lower bound of the search, so a match before it is not found. Halving works
    // because positions run steadily in one direction along the indices.
    int low = hint, high = size;
    while (low < high) {
        int const middle = low + (high - low) / 2;
        if (lessThanTarget(middle))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == size)
        return -1;
    // The search stops at the first position not before the target, which may be a different
    // number.
    return sequence->position(low) == target ? low : -1;
}

// Picks the turn of the genome in which the target is next met at or after the hint. With size 100
// and the hint at raw 250 (folded 50), a target of 60 becomes 260, while 20 lies behind the hint
// and becomes 320. Backward numbering looks downwards instead, so there 60 becomes 160.
Position PositionProvider::correctedForCircularGenome(Position const& target, int hint) const
{
    int const size = circularGenomeSize();
    if (size <= 0)
        return target;
    Position const here = sequence->position(hint);
    int const raw = here.index;
    int const folded = here.offset();
    int const wanted = target.offset();
    int turns = raw >= 0 ? (raw - 1) / size : (raw + 1) / size;
    if (raw < 1)
        turns -= 1;
    if (!backwards) {
        if (wanted < folded || (wanted == folded && target.insert < here.insert))
            turns += 1;
    } else if (folded < wanted || (folded == wanted && here.insert < target.insert)) {
        turns -= 1;
    }
    // Negative numbers shift by one for the absent zero: 80 in turn -1 gives -20, stored as -21,
    // which folds back to 80. An exact 0 is kept for an insert and otherwise becomes -1.
    int number = wanted + size * turns;
    if (number < 0)
        number -= 1;
    else if (number == 0)
        number = target.insert != 0 ? 0 : -1;
    return Position(number, target.insert, size);
}

bool PositionProvider::isGapAtIndex(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < sequence->size() && sequence->bases().at(static_cast<std::size_t>(index)).isGap();
}

// Counts m away from the base that owns the gap run. In forward linear numbering, three gaps after
// 5 read 5.1, 5.2, 5.3, while three gaps before -2 read -2.3, -2.2, -2.1. With circular numbering
// the sign plays no part.
int PositionProvider::countInserts(int index, int number) const
{
    if (!isGapAtIndex(index))
        return 0;
    BaseContainer const& bases = sequence->bases();
    bool fromStart;
    if (sequence->numberSystem().circularNumbering())
        fromStart = !backwards;
    else
        fromStart = (backwards && number < 0) || (!backwards && number >= 0);
    return fromStart ? bases.gapsToBeginningOfBlock(index) : bases.gapsToEndOfBlock(index);
}

bool PositionProvider::adjustPositionForGaps(int index, int& number) const
{
    int const gaps = sequence->bases().numPreceedingGaps(index);
    number = backwards ? number + gaps : number - gaps;
    return true;
}

// Moves from the base on the left of a gap run to the one that owns it. Forward, -3 becomes -2;
// backwards, 6 becomes 5, and for negative linear numbers the two steps cancel.
int PositionProvider::adjustPositionForInserts(int& number) const
{
    if (backwards)
        number -= 1;
    if (number < 0 && !sequence->numberSystem().circularNumbering())
        number += 1;
    return number;
}

// Moves a zero on to the next number in the direction of counting.
void PositionProvider::adjustPositionAtZero(int& number) const
{
    if (number == 0)
        number = backwards ? -1 : 1;
}

} // namespace HXModel
