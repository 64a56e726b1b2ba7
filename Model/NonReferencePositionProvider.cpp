// A sequence's own numbering, without gaps or reference.
#include "Model/NonReferencePositionProvider.h"

#include "Model/PositionProvider.h"
#include "Model/Sequence.h"

namespace HXModel {

NonReferencePositionProvider::NonReferencePositionProvider(Sequence const& sequence)
    : sequence(&sequence), backwards(sequence.numberingGoesBackwards()), firstNumber(firstBaseNumber(sequence))
{
}

int NonReferencePositionProvider::firstBaseNumber(Sequence const& sequence)
{
    NumberSystem const& numbers = sequence.numberSystem();
    int const value = numbers.fixedNumberValue();
    int const start = value == 0 ? 1 : value;
    int const fixedIndex = numbers.fixedNumberIndex();
    int number = sequence.numberingGoesBackwards() ? start + fixedIndex : start - fixedIndex;
    if (value < 0 && number >= 0)
        number += 1;
    else if (value > 0 && number <= 0)
        number -= 1;
    return number;
}

Position NonReferencePositionProvider::position(int index) const
{
    int number = backwards ? firstNumber - index : firstNumber + index;
    if (firstNumber < 0 && number >= 0)
        number += 1;
    else if (firstNumber > 0 && number <= 0)
        number -= 1;
    if (number != 0)
        number += backwards ? -1 : 1;
    NumberSystem const& numbers = sequence->numberSystem();
    return Position(number, 0, numbers.circularNumbering() ? numbers.circularGenomeSize() : 0);
}

int NonReferencePositionProvider::index(Position const& target, int hint) const
{
    int const size = static_cast<int>(sequence->size());
    if (!target.isValid() || size == 0 || hint < 0 || hint + 1 >= size)
        return -1;
    NumberSystem const& numbers = sequence->numberSystem();
    Position wanted = target;
    if (numbers.circularNumbering() && numbers.circularGenomeSize() > 0
        && target.circularGenomeSize != numbers.circularGenomeSize())
        wanted = PositionProvider(nullptr, *sequence).correctedForCircularGenome(target, hint);
    int low = hint, high = size;
    while (low < high) {
        int const middle = low + (high - low) / 2;
        Position const here = position(middle);
        if (backwards ? wanted < here : here < wanted)
            low = middle + 1;
        else
            high = middle;
    }
    return low < size && position(low) == wanted ? low : -1;
}

} // namespace HXModel
