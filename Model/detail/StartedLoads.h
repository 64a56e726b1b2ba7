// The model objects whose reading from an archive began (internal to the model).
//
// When an archive fails in the middle of an object read through a pointer, the serialization
// library neither deletes that object nor lists it among the pointers it created. Each model
// class read through pointers (fragments and contigs) records itself here when its read begins,
// so that discardModelObjectsNotIn (ModelArchive.h) can delete, after a failure, every object
// that began, and after a success, every object the result does not own (only a malformed
// archive makes such objects, such as a reference fragment that is not one of the contig's). A
// contig takes ownership of its fragments only at the very end of its read, so nothing is
// deleted twice.
#pragma once

#include <vector>

namespace HXModel {
class Sequence;
}

namespace HXModel::detail {

// Per thread, in the order the reads began; cleared by the reader before it starts.
std::vector<Sequence*>& startedLoads();

inline void recordStartedLoad(Sequence* object)
{
    startedLoads().push_back(object);
}

} // namespace HXModel::detail
