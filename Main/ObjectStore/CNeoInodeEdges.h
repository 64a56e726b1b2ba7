// The layout of what an inner node keeps of its children's edges (see CNeoInode::FindChildEdges):
// the node itself reads and frees it, its searches fill and ask it.
#pragma once

#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoInode.h"

#include <cstdint>

struct CNeoInode::ChildEdges {
    NeoNodeEnds first;
    NeoNodeEnds last;
    bool oneLeaf = false;  // the child holds a single leaf, which is both
};

struct CNeoInode::KeptEdges {
    uint64_t first[2];  // the first leaf's end entries, then the last leaf's
    uint64_t last[2];
    int16_t firstCount;
    int16_t lastCount;
    int16_t classID;
    bool oneLeaf;
};
