// Cutting a fragment in two at a base index; both halves keep their numbering and say which end
// they are.
#pragma once

#include <string>

namespace HXModel {

class Fragment;

namespace FragmentSplitter {

// Leaves `fragment` with its bases before `index` and returns a new fragment (owned by the
// caller, at the same contig offset) with the bases from `index` on. Null, and nothing changed,
// unless 0 < index < size.
Fragment* makeNewFrag(Fragment* fragment, int index);

// The steps of makeNewFrag.
void adjustNewSequenceNumbering(Fragment& newFragment, int index);
void rename(std::string const& name, Fragment& fragment, Fragment& newFragment);
void deleteBases(int index, Fragment& fragment, Fragment& newFragment);

} // namespace FragmentSplitter
} // namespace HXModel
