// Rejects a reference sequence identical (by signature) to one already in the followed list;
// every other sequence is accepted.
#pragma once

#include "Model/SequenceListFilter.h"
#include "Model/SequenceSignature.h"

#include <set>

namespace HXModel {

class DuplicateReferenceSequenceFilter : public SequenceListFilter {
public:
    bool accepts(Sequence const& sequence) override;
    void sequenceAdded(Sequence const& sequence) override;
    // Forgets the signature, although an equal reference may still be in the list: each
    // signature is held once.
    void sequenceRemoved(Sequence const& sequence) override;
    void reset(std::vector<Sequence*> const& sequences) override;

private:
    std::set<SequenceSignature> m_signatures;
};

} // namespace HXModel
