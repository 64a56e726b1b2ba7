// The consensus with which assembly compares fragments: plurality items over every non-empty
// fragment (reference sequences vote too), where a run of ten or more gaps counts neither as gaps
// nor against the other fragments' agreement.
#pragma once

#include "Model/ConsensusByPlurality.h"
#include "Model/Fragment.h"

namespace HXModel {

class ConsensusForAssembly : public ConsensusByPlurality {
public:
    template <FragmentList List>
    explicit ConsensusForAssembly(List const& fragments) : ConsensusByPlurality(effectiveLength(fragments))
    {
        for (auto const& fragment : fragments)
            if (fragment && !fragment->isEmpty())
                for (auto const& stretch : fragment->bases().nonLargeGapIntervals())
                    Accumulate(*fragment, stretch);
    }

    // Adds the fragment's bases over one stretch of its positions. Columns outside the item
    // vector (a negative offset) are skipped.
    void Accumulate(Fragment const& fragment, HXUtilities::Intervals::Interval const& stretch);
};

} // namespace HXModel
