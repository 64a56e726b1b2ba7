// Splitting fragments.
#include "Model/FragmentSplitter.h"

#include "Model/Fragment.h"

namespace HXModel::FragmentSplitter {

// The split works by copying first: the new fragment starts with all the bases, and each side then
// drops the part it must not keep. With size 10 and index 4, the original keeps bases 0 to 3 and
// the copy keeps 4 to 9.
Fragment* makeNewFrag(Fragment* fragment, int index)
{
    if (!fragment || index <= 0 || static_cast<std::size_t>(index) >= fragment->size())
        return nullptr;
    auto* newFragment = new Fragment(*fragment, true, true);
    adjustNewSequenceNumbering(*newFragment, index);
    rename(fragment->name(), *fragment, *newFragment);
    deleteBases(index, *fragment, *newFragment);
    return newFragment;
}

void adjustNewSequenceNumbering(Fragment& newFragment, int index)
{
    // Must run before deleteBases: position(index) has to find the base still at `index`, which
    // moves to 0 once the bases before it are gone.
    newFragment.setFixedNumbering(newFragment.position(index).offset(), index);
}

void rename(std::string const& name, Fragment& fragment, Fragment& newFragment)
{
    fragment.setName(name + " 5' end", true);
    newFragment.setName(name + " 3' end", true);
}

void deleteBases(int index, Fragment& fragment, Fragment& newFragment)
{
    // Read before the first deletion shortens the fragment.
    int const size = static_cast<int>(fragment.size());
    fragment.deleteBases(HXUtilities::Intervals::Interval::makeSized(index, size - index));
    newFragment.deleteBases(HXUtilities::Intervals::Interval::makeSized(0, index));
}

} // namespace HXModel::FragmentSplitter
