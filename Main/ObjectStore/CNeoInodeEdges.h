// The layout of what an inner node keeps of its children's edges (see CNeoInode::FindChildEdges):
// the node itself reads and frees it, its searches fill and ask it.
#pragma once

#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoInode.h"

#include <cstddef>
#include <cstdint>
#include <new>

struct CNeoInode::ChildEdges {
    NeoNodeEnds first;
    NeoNodeEnds last;
    bool oneLeaf = false;  // the child holds a single leaf, which is both
};

// One child's kept edges as the searches ask them (a copy made from the node's table).
struct CNeoInode::KeptEdges {
    uint64_t first[2];  // the first leaf's end entries, then the last leaf's
    uint64_t last[2];
    int16_t firstCount;
    int16_t lastCount;
    int16_t classID;
    bool oneLeaf;
};

// The table of kept edges, one block: this header, then each child's end entries, then their
// counts. A child that is a single leaf (every child of the inner nodes just above the leaves,
// nearly all inner nodes of a tree) has one pair of ends and one count, its first leaf and its last
// being the same: a record of both leaves for every child made the tables of a large store's inner
// nodes, outside the budget, twice the size of those nodes themselves. A node whose children
// hold several leaves keeps both (the table widens the first time one is kept).
struct alignas(8) CNeoInode::EdgeTable {
    int16_t classID = 0;   // of every kept edge's leaves (another class's edges forget the others)
    uint8_t slots = 0;     // children the table has room for
    bool wide = false;     // the first and the last leaf kept apart for each child
    uint32_t oneLeaf = 0;  // wide: bit i, child i is a single leaf

    static size_t Bytes(int slots, bool wide)
    {
        const size_t perChild = EndsPer(wide) * sizeof(uint64_t) + CountsPer(wide) * sizeof(int16_t);
        return sizeof(EdgeTable) + static_cast<size_t>(slots) * perChild;
    }
    static constexpr int EndsPer(bool wide) { return wide ? 4 : 2; }
    static constexpr int CountsPer(bool wide) { return wide ? 2 : 1; }

    static EdgeTable* Make(int slots, bool wide)
    {
        auto* table = new (::operator new(Bytes(slots, wide))) EdgeTable;
        table->slots = static_cast<uint8_t>(slots);
        table->wide = wide;
        return table;
    }

    uint64_t* Ends() { return reinterpret_cast<uint64_t*>(this + 1); }
    const uint64_t* Ends() const { return reinterpret_cast<const uint64_t*>(this + 1); }
    const uint64_t* EndsOf(int child) const { return Ends() + child * EndsPer(wide); }
    int16_t* Counts() { return reinterpret_cast<int16_t*>(Ends() + slots * EndsPer(wide)); }
    const int16_t* Counts() const { return reinterpret_cast<const int16_t*>(Ends() + slots * EndsPer(wide)); }
    const int16_t* CountsOf(int child) const { return Counts() + child * CountsPer(wide); }

    int16_t FirstCount(int child) const { return *CountsOf(child); }
    uint64_t FirstOfFirst(int child) const { return *EndsOf(child); }
    bool OneLeaf(int child) const { return !wide || (oneLeaf >> child & 1) != 0; }

    KeptEdges At(int child) const
    {
        const uint64_t* ends = EndsOf(child);
        const int16_t* counts = CountsOf(child);
        KeptEdges kept;
        kept.first[0] = ends[0];
        kept.first[1] = ends[1];
        kept.last[0] = wide ? ends[2] : ends[0];
        kept.last[1] = wide ? ends[3] : ends[1];
        kept.firstCount = counts[0];
        kept.lastCount = wide ? counts[1] : counts[0];
        kept.classID = classID;
        kept.oneLeaf = OneLeaf(child);
        return kept;
    }
    // A narrow table takes only single leaves (see above).
    void Set(int child, const KeptEdges& kept)
    {
        uint64_t* ends = Ends() + child * EndsPer(wide);
        int16_t* counts = Counts() + child * CountsPer(wide);
        ends[0] = kept.first[0];
        ends[1] = kept.first[1];
        counts[0] = kept.firstCount;
        if (wide) {
            ends[2] = kept.last[0];
            ends[3] = kept.last[1];
            counts[1] = kept.lastCount;
            if (kept.oneLeaf)
                oneLeaf |= uint32_t(1) << child;
            else
                oneLeaf &= ~(uint32_t(1) << child);
        }
    }
};
