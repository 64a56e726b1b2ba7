// Which experimental base each current base of a fragment came from: the current bases and the
// experimental calls are aligned by the overlap scoring and joined into a temporary contig of the
// current project, whose columns then pair them up.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"

#include <cstdint>

// The contig holding both (one reference for the caller), or none when the join yields nothing.
// Raises CException with the word index's or finder's code.
HXCounted<CPersistentAlignment> JoinForMapping(CPersistentAlignment& first, CPersistentAlignment& second);

// map[i] = the experimental position of current base i (counted from the end when `forward` is
// false, for an item stored reversed), 0xFFFF for a base without one (an inserted base, or one
// outside the experimental data); entries of current gaps that face experimental gaps keep what
// the caller put there. A base that faces an experimental gap does not stop the walk: the bases
// after it are mapped too. False, the map untouched, when the join yields no contig.
bool MapEditedToOriginal(const std::uint8_t* current, std::int32_t currentLength, const std::uint8_t* experimental,
                         std::int32_t experimentalLength, std::uint16_t* map, bool forward);
