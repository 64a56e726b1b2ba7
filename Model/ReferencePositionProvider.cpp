// Reference-style numbering of one sequence on its own.
#include "Model/ReferencePositionProvider.h"

#include "Model/BaseContainer.h"
#include "Model/Sequence.h"

namespace HXModel {

// Anchors the numbering once, then derives the number of an index from it. The constructor works
// back from the fixed index to firstNumber, the number at index 0, and position() counts on from
// there. The sequence must outlive the provider, and a change to its bases or fixed number needs a
// new one.
ReferencePositionProvider::ReferencePositionProvider(Contig const*, Sequence const& sequence)
    : sequence(&sequence), backwards(sequence.numberingGoesBackwards())
{
    NumberSystem const& numbers = sequence.numberSystem();
    int const value = numbers.fixedNumberValue();
    int const start = value == 0 ? 1 : value;
    int const fixedIndex = numbers.fixedNumberIndex();
    int gaps = sequence.bases().numPreceedingGaps(fixedIndex);
    if (fixedIndex == 0 && !sequence.bases().empty() && sequence.bases().at(0).isGap())
        gaps -= 1;
    int number = backwards ? start + fixedIndex - gaps : start - fixedIndex + gaps;
    if (value < 0 && number >= 0)
        number += 1;
    else if (value > 0 && number <= 0)
        number -= 1;
    firstNumber = number;
}

Position ReferencePositionProvider::position(int index) const
{
    BaseContainer const& bases = sequence->bases();
    bool const gap = index >= 0 && static_cast<std::size_t>(index) < bases.size() && bases.at(static_cast<std::size_t>(index)).isGap();
    int number = backwards ? firstNumber - index : firstNumber + index;
    int const gaps = bases.numPreceedingGaps(index);
    number = backwards ? number + gaps : number - gaps;
    // Steps over the missing zero. With fixed number 3 at index 5 and no gaps, the constructor
    // turns 3 - 5 = -2 into -3; here -3 + 5 = 2 becomes 3 again.
    if (firstNumber < 0 && number >= 0)
        number += 1;
    else if (firstNumber > 0 && number <= 0)
        number -= 1;
    // A forward gap at -1 becomes 0, so the test below counts its inserts from the beginning of
    // the block.
    if (number == -1 && !backwards)
        number = gap ? 0 : -1;
    NumberSystem const& numbers = sequence->numberSystem();
    int inserts = 0;
    if (gap) {
        // Without circular numbering, a forward gap at 12 counts from the beginning of its block
        // and one at -12 from the end; backwards it is the reverse.
        bool const fromStart = numbers.circularNumbering() ? !backwards
                                                           : (backwards && number < 0) || (!backwards && number >= 0);
        inserts = fromStart ? bases.gapsToBeginningOfBlock(index) : bases.gapsToEndOfBlock(index);
    }
    if (inserts != 0) {
        if (backwards)
            number -= 1;
        if (number < 0 && !numbers.circularNumbering())
            number += 1;
    } else if (number != 0) {
        // A base moves one further in the numbering direction; 0 stays 0.
        number += backwards ? -1 : 1;
    }
    return Position(number, inserts, numbers.circularNumbering() ? numbers.circularGenomeSize() : 0);
}

} // namespace HXModel
