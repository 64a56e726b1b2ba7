// The model part of bridge item archives: contigs and fragments as Boost text archives with the
// header "22 serialization::archive 9".
//
// What travels: fragment names, contig offsets, current bases with their block sets and strands,
// the reference flag and a contig's membership and reference fragment. Original data, trace data,
// the other properties, number systems, dirty flags, the consensus and the fragments' contig
// links do not; a loaded object has the default values for them (its consensus is empty).
//
// Export keys: "HXModelSequence" (abstract), "HXModelFragment", "HXModelContig", registered at
// start-up. Reading refuses archives of another version, and a malformed archive (unknown class,
// bad number, short input, a count larger than the archive) fails with an exception and never
// allocates more than the archive could describe.
#pragma once

#include "Model/Contig.h"
#include "Model/Fragment.h"

#include <boost/archive/text_oarchive.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace HXModel {

// Written through a pointer, so that the object is tracked and its class named by its key.
std::string writeModelArchive(Contig const& contig);
std::string writeModelArchive(Fragment const& fragment);

// Throw HXUtilities::TextArchiveHeaderError for a missing or other header,
// boost::archive::archive_exception for malformed content, and std::runtime_error (the
// assertion "BaseContainer Invariant failed") for bases that break the container invariant.
std::unique_ptr<Contig> readContigArchive(std::string const& text);
std::unique_ptr<Fragment> readFragmentArchive(std::string const& text);

// For readers of archives that carry model objects inside their own items (bridge items): the
// serialization library does not delete an object whose read fails halfway, nor objects a
// malformed archive makes that end up owned by nobody. Call beginReadingModelObjects before
// reading, then discardModelObjectsNotIn with what the reader keeps (nothing after a failure):
// every fragment and contig read since then that is neither kept nor a fragment of a kept contig
// is deleted. Per thread.
void beginReadingModelObjects();
void discardModelObjectsNotIn(std::vector<Sequence const*> const& kept);

} // namespace HXModel
