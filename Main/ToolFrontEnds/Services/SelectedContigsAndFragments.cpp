// The contigs and fragments among the selected items.
#include "Main/ToolFrontEnds/Services/SelectedContigsAndFragments.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <iterator>

namespace {

// A fragment is tested first; only what is not one is asked whether it is a contig.
bool IsFragmentOrContig(const SelectionEntry& entry)
{
    if (!entry)
        return false;
    const CPersistentAlignmentData* data = entry->GetData();
    return data->IsFragment() || data->IsContig();
}

} // namespace

std::size_t SelectionRange::Count() const
{
    return std::size_t(std::distance(first, last));
}

SelectionRange SelectedContigsAndFragments(const CAlignmentList& selected)
{
    const SelectionPredicate passes = &IsFragmentOrContig;
    return {SelectionIterator(passes, selected.begin(), selected.end()),
            SelectionIterator(passes, selected.end(), selected.end())};
}
