// Positions: folding, text form and ordering.
#include "Model/Position.h"

#include "Utilities/Assert.h"

namespace HXModel {

// Represents one displayed base number, folds it into a circular genome, prints it and orders it
// against others. The comparison operators all take their two numbers from GetAppropriateOffsets
// and look at the inserts only when those numbers are equal, so a change to that choice affects
// ordering and equality together.
Position::Position(int index, int insert, int circularGenomeSize)
    : index(index), insert(insert), circularGenomeSize(circularGenomeSize)
{
    if (insert < 0) {
        HXASSERT(false, "Invalid Position logical-insert");
        this->insert = 0;
    }
}

// The result runs from 1 to size, so a remainder of 0 stands for the last base: with size 100, 250
// gives 50 and 200 gives 100. Negative numbers count back from the end, where -1 is the last base:
// -1 becomes 100 + (-1) + 1 = 100, and -100 becomes 101, which folds to 1.
int Position::circularOffset(int number, int size)
{
    if (size <= 0) {
        HXASSERT(false, "Can't calc circularOffset");
        return number;
    }
    if (number < 0)
        number = size + (number % size) + 1;
    int const remainder = number % size;
    return remainder == 0 ? size : remainder;
}

int Position::offset() const
{
    return isNotCircular() ? index : circularOffset(index, circularGenomeSize);
}

std::string Position::toString() const
{
    std::string text = std::to_string(offset());
    if (insert != 0)
        text += "." + std::to_string(insert);
    return text;
}

// In a gap column the insert decides, not the base: 12.10 qualifies and 10.3 does not.
bool Position::isFactorOfTen() const
{
    return insert == 0 ? offset() % 10 == 0 : insert % 10 == 0;
}

// Two circular positions compare by raw index, so different turns stay apart: with size 100, 105
// sorts after 5. Against a linear position the circular one is folded first, and 105 then equals a
// linear 5.
void Position::GetAppropriateOffsets(Position const& a, int& x, Position const& b, int& y)
{
    if (!a.isNotCircular() && !b.isNotCircular()) {
        x = a.index;
        y = b.index;
    } else if (!a.isNotCircular()) {
        x = a.offset();
        y = b.index;
    } else {
        x = a.index;
        y = b.isNotCircular() ? b.index : b.offset();
    }
}

namespace {

// Equal numbers: inserts before a negative linear base come first the further they are from it.
bool insertsRunBackwards(Position const& a, int x)
{
    // Testing a alone is enough: the numbers are equal here, and a circular b facing a linear a
    // was folded to at least 1.
    return x < 0 && a.isNotCircular();
}

} // namespace

bool operator<(Position const& a, Position const& b)
{
    int x, y;
    Position::GetAppropriateOffsets(a, x, b, y);
    if (x != y)
        return x < y;
    // For linear negative numbers this gives -3.2 < -3.1 < -3, and for positive ones 3 < 3.1 <
    // 3.2.
    return insertsRunBackwards(a, x) ? b.insert < a.insert : a.insert < b.insert;
}

bool operator<=(Position const& a, Position const& b)
{
    int x, y;
    Position::GetAppropriateOffsets(a, x, b, y);
    if (x != y)
        return x < y;
    return insertsRunBackwards(a, x) ? b.insert <= a.insert : a.insert <= b.insert;
}

bool operator>(Position const& a, Position const& b)
{
    int x, y;
    Position::GetAppropriateOffsets(a, x, b, y);
    if (x != y)
        return x > y;
    return insertsRunBackwards(a, x) ? b.insert > a.insert : a.insert > b.insert;
}

bool operator>=(Position const& a, Position const& b)
{
    int x, y;
    Position::GetAppropriateOffsets(a, x, b, y);
    if (x != y)
        return x > y;
    return insertsRunBackwards(a, x) ? b.insert >= a.insert : a.insert >= b.insert;
}

bool operator==(Position const& a, Position const& b)
{
    int x, y;
    Position::GetAppropriateOffsets(a, x, b, y);
    return x == y && a.insert == b.insert;
}

} // namespace HXModel
