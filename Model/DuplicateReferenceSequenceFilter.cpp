// Following a list of sequences and rejecting duplicate references.
#include "Model/DuplicateReferenceSequenceFilter.h"

#include "Model/Sequence.h"

namespace HXModel {

// Keeps the signatures of the followed list's reference sequences in a set and turns away a
// reference whose signature is already there; accepts registers nothing, so sequenceAdded must
// follow once the sequence joins the list.
bool DuplicateReferenceSequenceFilter::accepts(Sequence const& sequence)
{
    return !sequence.isReferenceSequence() || m_signatures.count(SequenceSignature(sequence)) == 0;
}

void DuplicateReferenceSequenceFilter::sequenceAdded(Sequence const& sequence)
{
    if (sequence.isReferenceSequence())
        m_signatures.insert(SequenceSignature(sequence));
}

void DuplicateReferenceSequenceFilter::sequenceRemoved(Sequence const& sequence)
{
    if (sequence.isReferenceSequence())
        m_signatures.erase(SequenceSignature(sequence));
}

void DuplicateReferenceSequenceFilter::reset(std::vector<Sequence*> const& sequences)
{
    // Signatures of the previously followed list must not reject sequences of the new one.
    m_signatures.clear();
    for (Sequence const* sequence : sequences)
        if (sequence != nullptr)
            sequenceAdded(*sequence);
}

} // namespace HXModel
