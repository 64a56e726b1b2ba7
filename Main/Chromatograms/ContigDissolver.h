// ContigDissolver: takes contigs apart. Every fragment of a dissolved contig moves into one target
// container (the callers pass the project's root folder), in the contig's order, and is collected
// so that the caller can select the moved items afterwards; the emptied contig leaves its parent.
// A reference sequence identical to one the target already holds is dropped instead of moved, so
// that dissolving several contigs built on one reference leaves that reference once.
//
// Not dissolved: anything but a contig (folders, fragments and freezers are left as they are), and
// a contig that is the target itself or holds the target, since moving its children into it would
// move them nowhere.
#pragma once

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"

class ContigDissolver {
public:
    explicit ContigDissolver(CPersistentAlignment& target);

    // Dissolves the item when it is a contig: true when it was dissolved.
    bool DissolveContig(CPersistentAlignment& item);

    // Whether the item is a reference sequence and a reference sequence already among the target's
    // children is the same sequence (name, length, orientation, reference flag, numbering, bases).
    bool IsDuplicateReference(CPersistentAlignment& item);

    // The moved items, in the order they held in their contigs, contig after contig.
    const CAlignmentList& GetMovedItems() const { return moved_; }
    CPersistentAlignment& GetTarget() const { return *target_; }

private:
    HXCounted<CPersistentAlignment> target_;
    CAlignmentList moved_;
};

// Whether two items hold the same sequence: same name, stored length and trim window, orientation,
// reference flag, numbering (origin, direction, circular length) and stored bases, flags included.
bool IsSameSequence(CPersistentAlignment& a, CPersistentAlignment& b);
