// Numbers the bases of one sequence for the user and maps numbers back to indices. A sequence in
// a contig with a reference sequence is numbered by the reference: a column's position is the
// reference's position at that column. A reference sequence does not count its gaps: a gap column
// is numbered n.m after the neighbouring base.
#pragma once

#include "Model/Position.h"

namespace HXModel {

class Contig;
class Sequence;

class PositionProvider {
public:
    PositionProvider(Contig const* contig, Sequence const& sequence);

    int firstBaseNumber() const;
    Position position(int index) const;
    // firstNumber plus k (minus k backwards), without zero skipping or gaps.
    int positionAfterOffset(int k) const;
    // The index whose position equals `position`, searching from `hint`; -1 when there is none.
    int index(Position const& position, int hint) const;
    bool isCircularNumberingSet() const;
    int circularGenomeSize() const;
    Position correctedForCircularGenome(Position const& position, int hint) const;
    bool isGapAtIndex(int index) const;
    int countInserts(int index, int number) const;
    bool adjustPositionForGaps(int index, int& number) const;
    int adjustPositionForInserts(int& number) const;
    void adjustPositionAtZero(int& number) const;

    Sequence const* sequence;
    Sequence const* referenceSequence;
    bool backwards;
    int firstNumber;
};

} // namespace HXModel
