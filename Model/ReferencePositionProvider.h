// Numbers one sequence as a reference sequence is numbered (gap columns as n.m), whether or not
// it is one, and never hands over to the contig's reference. Nothing in the suite creates it
// today.
#pragma once

#include "Model/Position.h"

namespace HXModel {

class Contig;
class Sequence;

class ReferencePositionProvider {
public:
    ReferencePositionProvider(Contig const* contig, Sequence const& sequence);

    Position position(int index) const;

    Sequence const* sequence;
    bool backwards;
    int firstNumber;
};

} // namespace HXModel
