// Drops a reference fragment identical (by signature) to one a project already holds or to one
// added earlier in the same operation.
#pragma once

#include "Model/SequenceSignature.h"

#include <set>

namespace HXModel {

class NoDuplicateReferenceFragmentsFilter {
public:
    // Records the signatures of the reference fragments among the loose fragments.
    explicit NoDuplicateReferenceFragmentsFilter(std::set<Fragment*> const& looseFragments);

    // A fragment predicate: true for every fragment that is not a reference, and for the first
    // reference fragment of each signature. Copies share the filter, which must outlive them.
    class Predicate {
    public:
        explicit Predicate(NoDuplicateReferenceFragmentsFilter* filter) : m_filter(filter) {}
        bool operator()(Fragment* fragment) const;

    private:
        NoDuplicateReferenceFragmentsFilter* m_filter;
    };

private:
    std::set<SequenceSignature> m_signatures;
};

} // namespace HXModel
