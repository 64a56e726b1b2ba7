// The inner node of every index tree: up to 32 children, each a file mark plus, once loaded, the
// child itself. It holds no keys; searches ask the children where a key falls. It also carries the
// tree-wide walks (marks, commit, purge, delete, format change) and the two repairs after
// removals: MergeChild joins an underfull child with its neighbours, Collapse removes an inner
// node left with one child or none.
//
// Stored entry: the child's mark, then a 32-bit zero in formats of version 0x200 or below. The
// class of a child is not stored: the stored leaf flag at its mark says inner node or leaf, and a
// leaf is made as the current node class (the tree's leaf class).
#pragma once

#include "Main/ObjectStore/CNeoNode.h"

#include <cassert>
#include <memory>

class CNeoIDIndex;
struct NeoPreparedKey;

class CNeoInode final : public CNeoNode {
public:
    static constexpr int16_t kCapacity = 32;
    // Loading a child deeper than this means the stored tree loops or is damaged.
    static constexpr int kMaxDepth = 16;

    // Packed: resident inner nodes count against the budget, and the four bytes of padding an
    // entry took beside its mark were 128 bytes a node, a fifth of it, room for leaves instead.
    struct __attribute__((packed)) Entry {
        NeoMark mark;
        CNeoPersist* child;
    };
    static_assert(sizeof(Entry) == sizeof(NeoMark) + sizeof(CNeoPersist*));

    explicit CNeoInode(int16_t count = 0);
    ~CNeoInode() override;

    // A new inner node; with `assignMark` it is given file space at once.
    static CNeoInode* Create(int16_t count, bool assignMark);

    NeoClassID GetClassID() const override { return kNeoInodeClassID; }
    // The object as an inner node (not a leaf), else null: what AsCollection and GetClassID
    // together tell, without their calls.
    static CNeoInode* AsInner(CNeoPersist* object)
    {
        if (object == nullptr || object->fNodeKind != kInnerNode || object->GetFlag(kNeoLeaf))
            return nullptr;
        assert(object->AsCollection() && object->GetClassID() == kNeoInodeClassID);
        return static_cast<CNeoInode*>(object);
    }
    int32_t GetFileLength(const CNeoFormat* format) const override;
    bool Commit(CNeoStream& stream, bool force, bool relocate, bool deep) override;
    void ReadObject(CNeoStream& stream, NeoTag tag) override;
    void WriteObject(CNeoStream& stream, NeoTag tag) override;
    int32_t ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth) override;
    void ReleaseEntry(int32_t index) override;
    void AssignMark() override;
    void DeleteFromFile() override;
    bool Revert() override;
    NeoMark ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat) override;
    bool Purge(int32_t& wanted) override;

    CNeoCollection* Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match) override;
    // Locate in a node below a tree's root, as its own Locate answers, through the key a search
    // prepared once at the root for the current node class (a step down prepared it again at
    // every level, through the select's calls).
    static CNeoCollection* LocateBelowRoot(CNeoCollection* node, CNeoSelect* select, const NeoPreparedKey& prepared,
                                           int16_t& index, int16_t& relation, int16_t& match);
    int16_t IndexOf(const CNeoPersist* child) const override;
    void* GetEntry(int16_t index) override { return &fEntries[index]; }
    CNeoCollection* FirstLeaf() override;
    CNeoCollection* LastLeaf() override;
    CNeoCollection* GetNextNode(int16_t index) override;
    CNeoCollection* GetPreviousNode(int16_t index) override;
    CNeoPersist* GetEntryObject(int16_t index) override;
    CNeoCollection* AddObject(int16_t index, CNeoPersist* child) override;
    int32_t DeleteTemporaries(bool all) override;
    void AdoptEntry(int16_t index) override;
    void SetEntry(int16_t index, const void* source, bool fromObject) override;

    // Joins the underfull child at `position` with neighbours of the same class whose entries fit
    // beside its own. Returns a new tree root when the removals produced one.
    CNeoCollection* MergeChild(int16_t position);
    // Removes an inner node left with no child or one child; returns a new root to report.
    static CNeoCollection* Collapse(CNeoInode* node);

    // Drops the clean leaf child at index from memory as a purge would, keeping its ends for the
    // searches; false when it is not a clean, stored leaf that only this node holds.
    bool LetGoOfLeaf(int16_t index);

    CNeoCollection* GetLoadedChild(int16_t index) const;
    // The first entry of the first leaf under the child at index, packed as its leaf class's
    // GetEnds packs it, when it is known without reading anything: from the child itself while it
    // is a leaf in memory, else from the edges kept of it or the ends the stream keeps of it. Only
    // for leaves of classID; false when none is at hand.
    bool PeekFirstEnd(int16_t index, NeoClassID classID, uint64_t& first) const;
    NeoMark GetChildMark(int16_t index) const { return fEntries[index].mark; }
    // Records that the child at index now lives at mark (its block moved); this node is changed.
    void SetChildMark(int16_t index, NeoMark mark)
    {
        fEntries[index].mark = mark;
        SetDirty(kNeoChanged);
    }
    // The ends the stream keeps of the child at index while it is out of memory (see
    // NeoNodeEnds), for a search with select; null when it is in memory or none are kept.
    const NeoNodeEnds* FindChildEnds(int16_t index, CNeoSelect* select) const;

    // The ends of the first and the last leaf under the inner child at index (see NeoNodeEnds),
    // or a leaf child's own ends, which a search asks of every child it probes. Walking down to
    // them at every probe made a lookup visit a number of nodes that grew as the square of the
    // tree's depth, so the node keeps them in memory from the first search that reads them (or the
    // purge that drops a leaf child) until something on the child's edges changes (only for leaves
    // whose class keeps ends), and a search need not even touch a child the key lies outside.
    // FindChildEdges answers null while none are kept for the child, or they are of another node
    // class than the current one.
    struct ChildEdges;
    bool FindChildEdges(int16_t index, ChildEdges& edges) const;
    void KeepChildEdges(int16_t index, CNeoCollection* child, const ChildEdges& edges);
    // Every node that changes comes here (CNeoPersist::SetDirty): an inner node forgets the edges
    // of all its children, and each inner node above forgets those of the child the change lies
    // under, for as long as the change lies on that child's first or last leaf.
    static void ForgetEdgesAround(CNeoCollection* node);

protected:
    CNeoPersist* PeekEntryObject(int16_t index) override { return fEntries[index].child; }

private:
    // The kept edges of the children, without what all children share: the search function of
    // their class, kept once (a child of another class forgets the others' edges). Full ChildEdges
    // took 72 bytes a child, and under a small budget the arrays of a large store's inner nodes
    // came to a fifth of its resident memory, outside the budget.
    struct KeptEdges;
    struct EdgeTable;
    struct EdgeTableFree {
        void operator()(EdgeTable* table) const;
    };
    // The count of the leaf child at index while it is out of memory, from the edges kept of it
    // or the ends the stream keeps of it; -1 when neither is at hand.
    int16_t PeekLeafCount(int16_t index) const;
    // The search below this node (Locate less the leaf hint of a root).
    CNeoCollection* SearchChildren(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index,
                                   int16_t& relation, int16_t& match);
    // SearchChildren one level at a time, each level asking its children through their kept
    // edges or searching them in turn (every key, every tree).
    CNeoCollection* SearchChildrenByProbes(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index,
                                           int16_t& relation, int16_t& match);
    // SearchChildren for a key no two entries share that compares as one integer: the levels in
    // one loop, each placed from its children's kept edges with plain compares, the same probes
    // and the same answer as SearchChildrenByProbes, which takes over at a level whose probes
    // need more than the kept values (a child's edges not known, the key inside an edge leaf).
    CNeoCollection* DescendByOrderedKey(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index,
                                        int16_t& relation, int16_t& match);
    // A probe of the child at index from its kept edges alone for DescendByOrderedKey (see there).
    enum class OrderedProbe : uint8_t;
    OrderedProbe ProbeByOrderedKey(int16_t child, CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& at,
                                   int16_t& relation, uint8_t& unread);
    // Keeps the edges of the inner child at index as LocateInChild finds them, from what is in
    // memory alone (nodes and the ends the stream keeps); false where that would read a node.
    bool KeepInnerChildEdges(int16_t index, CNeoCollection* child, CNeoSelect* select);
    // A root remembers where the last search by one ID ended, as the children's positions from
    // it down to the leaf: lookups and removals by ID mostly go through IDs in turn, and new
    // objects take the next ID, so most land in the leaf the one before did. The path is followed
    // down through loaded children only and the leaf answers only for an ID within its own ends
    // (or past them in the tree's last leaf), where the search would have ended too; anything else
    // searches the tree. HintedLeaf answers that leaf or null, HintLeaf remembers a search's leaf.
    CNeoIDIndex* HintedLeaf(const NeoPreparedKey& prepared);
    void HintLeaf(CNeoCollection* leaf);
    using EdgesLocate = bool (*)(const NeoNodeEnds& ends, CNeoSelect* select, int16_t& index, int16_t& relation,
                                 int16_t& match);
    Entry fEntries[kCapacity] = {};
    // Made by the first search that keeps edges here, with slots for the children the node has
    // then (in fours) and grown when a later child's edges are kept: an array for every possible
    // child took 1,280 bytes a node beside the budget, twice the node, and nearly every inner node
    // in memory has one.
    std::unique_ptr<EdgeTable, EdgeTableFree> fChildEdges;
    EdgesLocate fEdgesLocate = nullptr;        // the children's class's, of every kept edge
    uint32_t fKnownEdges = 0;                  // bit i: fChildEdges holds child i's edges
    uint8_t fEndedAtLastChild : 1 = false;  // the last search here for an ID or a released block did
    // The leaf hint: its levels (none while 0) in the low 3 bits, then the position at each level
    // in 5 bits, in the bytes the fields above leave free (resident nodes count against the budget).
    static constexpr int kLeafHintLevels = 4;
    uint8_t fLeafHint[3] = {};
    static_assert(3 + 5 * kLeafHintLevels <= 24 && kCapacity <= 32 && kLeafHintLevels <= kMaxDepth);
    static_assert(kCapacity <= 32, "one bit of fKnownEdges a child");
};

// Registers the class's metaclass (the store does it at start-up for every node class).
void NeoRegisterInode();
