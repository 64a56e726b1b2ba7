// Numbers one sequence on its own, never counting gaps and never handing over to a reference.
// Nothing in the suite creates it today; it is kept for callers that want a sequence's own
// numbering whatever contig it lies in.
#pragma once

#include "Model/Position.h"

namespace HXModel {

class Sequence;

class NonReferencePositionProvider {
public:
    explicit NonReferencePositionProvider(Sequence const& sequence);

    // The number of index 0, gaps not counted.
    static int firstBaseNumber(Sequence const& sequence);
    Position position(int index) const;
    int positionAfterOffset(int k) const { return backwards ? firstNumber - k : firstNumber + k; }
    // -1 already when hint + 1 reaches the size; circular settings from the sequence.
    int index(Position const& position, int hint) const;

    Sequence const* sequence;
    bool backwards;
    int firstNumber;
};

} // namespace HXModel
