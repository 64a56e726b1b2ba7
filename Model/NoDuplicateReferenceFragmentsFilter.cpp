// Dropping reference fragments that duplicate ones already present.
#include "Model/NoDuplicateReferenceFragmentsFilter.h"

#include "Model/Fragment.h"

namespace HXModel {

NoDuplicateReferenceFragmentsFilter::NoDuplicateReferenceFragmentsFilter(std::set<Fragment*> const& looseFragments)
{
    for (Fragment const* fragment : looseFragments)
        if (fragment->isReferenceSequence())
            m_signatures.insert(SequenceSignature(*fragment));
}

bool NoDuplicateReferenceFragmentsFilter::Predicate::operator()(Fragment* fragment) const
{
    if (!fragment->isReferenceSequence())
        return true;
    return m_filter->m_signatures.insert(SequenceSignature(*fragment)).second;
}

} // namespace HXModel
