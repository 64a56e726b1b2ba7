// A filter that follows a changing list of sequences and says whether another may join it.
#pragma once

#include <vector>

namespace HXModel {

class Sequence;

class SequenceListFilter {
public:
    virtual ~SequenceListFilter() = default;
    virtual bool accepts(Sequence const& sequence) = 0;
    virtual void sequenceAdded(Sequence const& sequence) = 0;
    virtual void sequenceRemoved(Sequence const& sequence) = 0;
    // Follows `sequences` from now on, forgetting everything seen before.
    virtual void reset(std::vector<Sequence*> const& sequences) = 0;
};

} // namespace HXModel
