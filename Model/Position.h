// A base number as the user sees it: n for a base, n.m for the m-th gap column next to base n of a
// reference sequence, optionally folded into a circular genome.
//
// Numbers skip zero (the base before 1 is -1). An insert n.m belongs to the base n nearer to zero:
// after n for a positive n, before n for a negative one, and 0.m lies between -1 and 1; m counts
// away from that base.
#pragma once

#include <string>

namespace HXModel {

class Position {
public:
    // A negative insert reports "Invalid Position logical-insert" and is taken as 0.
    Position(int index = 0, int insert = 0, int circularGenomeSize = 0);

    int index = 0;
    int insert = 0;
    int circularGenomeSize = 0;

    bool isNotCircular() const { return circularGenomeSize <= 0; }
    bool hasCircularGenomeSizeOf(int size) const { return circularGenomeSize == size; }
    // The number as shown: folded into 1 .. size when circular.
    int offset() const;
    // "12", "-3", "12.2".
    std::string toString() const;
    bool isValid() const { return index != 0 || insert != 0; }
    bool isOne() const { return insert == 0 && offset() == 1; }
    bool isFactorOfTen() const;

    // The two numbers that comparisons of a with b look at.
    static void GetAppropriateOffsets(Position const& a, int& x, Position const& b, int& y);
    // n folded into 1 .. size; a size of 0 or less reports "Can't calc circularOffset" and gives
    // n unchanged.
    static int circularOffset(int number, int size);

    friend bool operator<(Position const& a, Position const& b);
    friend bool operator<=(Position const& a, Position const& b);
    friend bool operator>(Position const& a, Position const& b);
    friend bool operator>=(Position const& a, Position const& b);
    friend bool operator==(Position const& a, Position const& b);
    friend bool operator!=(Position const& a, Position const& b) { return !(a == b); }
};

} // namespace HXModel
