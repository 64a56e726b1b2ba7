// Inner nodes' searches: an inner node holds no keys, so a search asks its children where a key
// falls, through the edges it keeps of them and the ends the stream keeps of leaves out of memory,
// level by level or, for a key no two entries share, down the levels in one loop; a root also
// remembers the leaf its last search by one ID ended in.
#include "Main/ObjectStore/CNeoInode.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIDIndex.h"
#include "Main/ObjectStore/CNeoInodeEdges.h"
#include "Main/ObjectStore/CNeoLongIndex.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoULongIndex.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoPreparedKey.h"
#include "Main/ObjectStore/NeoRef.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>

namespace {

// The first or the last leaf under an inner node in memory, as far as a search needs it: the leaf
// when it is in memory or is read on the way down, else the ends the stream keeps of it.
struct EdgeLeaf {
    CNeoCollection* leaf = nullptr;
    NeoNodeEnds ends;  // when leaf is null (a copy: the stream's table changes as nodes come and go)
    NeoMark mark = 0;

    bool SameAs(const EdgeLeaf& other) const
    {
        return mark != 0 && other.mark != 0 ? mark == other.mark : leaf == other.leaf;
    }
    int16_t GetCount() const { return leaf ? leaf->GetCount() : ends.count; }
};

EdgeLeaf FindEdgeLeaf(CNeoCollection* node, bool last, CNeoSelect* select)
{
    EdgeLeaf edge;
    for (int depth = 0; node && !node->GetFlag(kNeoLeaf) && node->GetCount() > 0; ++depth) {
        auto* inner = static_cast<CNeoInode*>(node);
        const auto index = static_cast<int16_t>(last ? inner->GetCount() - 1 : 0);
        if (depth > CNeoInode::kMaxDepth)
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(inner->fMark));
        if (const NeoNodeEnds* ends = inner->FindChildEnds(index, select)) {
            edge.ends = *ends;
            edge.mark = inner->GetChildMark(index);
            return edge;
        }
        node = static_cast<CNeoCollection*>(inner->GetEntryObject(index));
    }
    edge.leaf = node;
    edge.mark = node ? node->fMark : 0;
    return edge;
}

// Searches an edge leaf: in its ends when those answer, else in the leaf itself, read from the
// child's own first or last leaf when it was out of memory. `read` tells whether the answer's leaf
// is in hand.
CNeoCollection* LocateInEdge(CNeoCollection* child, const EdgeLeaf& edge, bool last, CNeoSelect* select,
                             int16_t& index, int16_t& relation, int16_t& match, bool& read)
{
    read = true;
    if (edge.leaf)
        return edge.leaf->Locate(select, index, relation, match);
    if (edge.ends.locate(edge.ends, select, index, relation, match)) {
        read = false;
        return nullptr;
    }
    CNeoCollection* leaf = last ? child->LastLeaf() : child->FirstLeaf();
    return leaf ? leaf->Locate(select, index, relation, match) : nullptr;
}

// The ends of an edge leaf as FindEdgeLeaf found it: its own when it is in memory, else the ones
// the stream keeps. False for a leaf whose class keeps none, or an empty one.
bool EndsOf(const EdgeLeaf& edge, NeoNodeEnds& ends)
{
    if (edge.leaf)
        return edge.leaf->GetEnds(ends);
    if (edge.mark == 0)
        return false;
    ends = edge.ends;
    return true;
}

#ifndef NDEBUG
// The ends of an edge leaf as the tree holds them now, read only from what is in memory (nodes
// and the stream's ends); false when that does not reach the leaf. For checking kept edges.
bool PeekEdgeEnds(CNeoCollection* node, bool last, NeoNodeEnds& ends)
{
    for (int depth = 0; !node->GetFlag(kNeoLeaf); ++depth) {
        auto* inner = static_cast<CNeoInode*>(node);
        if (inner->GetCount() == 0 || depth > CNeoInode::kMaxDepth)
            return false;
        const auto index = static_cast<int16_t>(last ? inner->GetCount() - 1 : 0);
        node = inner->GetLoadedChild(index);
        if (!node) {
            CNeoDatabase* database = CNeoDatabase::GetCurrent();
            const NeoNodeEnds* kept = database && database->GetStream()
                                          ? database->GetStream()->FindNodeEnds(inner->GetChildMark(index))
                                          : nullptr;
            if (!kept)
                return false;
            ends = *kept;
            return true;
        }
    }
    return node->GetEnds(ends);
}

bool SameEnds(const NeoNodeEnds& a, const NeoNodeEnds& b)
{
    return a.first == b.first && a.last == b.last && a.count == b.count && a.classID == b.classID;
}
#endif

#ifndef NDEBUG
// Whether an answer from the prepared key is the one the class's own LocateInEnds gives.
bool SameAnswer(const NeoEndsAnswer& answer, const NeoNodeEnds& ends, CNeoSelect* select)
{
    int16_t index = 0, relation = kNeoBetween, match = kNeoBetween;
    const bool answered = ends.locate(ends, select, index, relation, match);
    return answered == answer.answered && index == answer.index &&
           (!answered || (relation == answer.relation && match == answer.match));
}
#endif

// As ends.locate answers, through the prepared key when it has a layout for these ends.
bool LocateEnds(const NeoNodeEnds& ends, const NeoPreparedKey& prepared, CNeoSelect* select, int16_t& index,
                int16_t& relation, int16_t& match)
{
    if (prepared.layout == NeoPreparedKey::kGeneral || ends.classID != prepared.leafClass)
        return ends.locate(ends, select, index, relation, match);
#ifndef NDEBUG
    int16_t checkIndex = index, checkRelation = relation, checkMatch = match;
    const bool checked = ends.locate(ends, select, checkIndex, checkRelation, checkMatch);
#endif
    const NeoEndsAnswer answer = NeoAnswerFromEnds(ends.first, ends.last, ends.count, prepared);
    index = answer.index;
    if (answer.compared) {
        relation = answer.relation;
        match = answer.match;
    }
    const bool answered = answer.answered;
#ifndef NDEBUG
    assert(checked == answered && checkIndex == index && (!answered || (checkRelation == relation && checkMatch == match)));
#endif
    return answered;
}

// Which leaf of a child a search answered from kept ends alone, without reading it: a binary search
// among children probes several and needs only the last probe's leaf.
enum class UnreadLeaf : uint8_t { kNone, kChild, kFirst, kLast };

CNeoCollection* ReadUnread(CNeoCollection* child, UnreadLeaf unread)
{
    switch (unread) {
    case UnreadLeaf::kFirst:
        return child->FirstLeaf();
    case UnreadLeaf::kLast:
        return child->LastLeaf();
    default:
        return child;
    }
}

// Locate in the inner child at `position` through the edges its parent keeps of it: as
// LocateInChild below, with the kept ends standing for the edge leaves. The child itself is not
// touched (nor read) unless the key falls inside it: a probe of a child the key lies outside
// answers from the parent alone, and `unread` tells which edge leaf is the answer.
CNeoCollection* LocateByEdges(CNeoInode* parent, int16_t position, const CNeoInode::ChildEdges& edges,
                              CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index, int16_t& relation,
                              int16_t& match, UnreadLeaf& unread)
{
    auto inChild = [&](UnreadLeaf leaf, int16_t& at, int16_t& where, int16_t& matched) -> CNeoCollection* {
        auto* child = static_cast<CNeoCollection*>(parent->GetEntryObject(position));
        // A leaf is searched as it stands: one held busy would not take a freed block in.
        if (child->GetFlag(kNeoLeaf))
            return CNeoInode::LocateBelowRoot(child, select, prepared, at, where, matched);
        NeoBusyGuard busy(child);
        if (leaf == UnreadLeaf::kChild)
            return CNeoInode::LocateBelowRoot(child, select, prepared, at, where, matched);
        CNeoCollection* edge = ReadUnread(child, leaf);
        return edge ? CNeoInode::LocateBelowRoot(edge, select, prepared, at, where, matched) : nullptr;
    };
    // A child of one leaf is answered by that leaf's ends whatever the key's place.
    CNeoCollection* found = nullptr;
    if (!LocateEnds(edges.first, prepared, select, index, relation, match))
        found = inChild(UnreadLeaf::kFirst, index, relation, match);
    else if (relation != kNeoBelow || edges.oneLeaf)
        unread = UnreadLeaf::kFirst;
    if (relation != kNeoBelow || edges.oneLeaf)
        return found;
    if (edges.last.count == 0)
        return inChild(UnreadLeaf::kChild, index, relation, match);
    int16_t lastIndex = 0, lastRelation = kNeoBetween, lastMatch = kNeoBetween;
    found = nullptr;
    if (!LocateEnds(edges.last, prepared, select, lastIndex, lastRelation, lastMatch))
        found = inChild(UnreadLeaf::kLast, lastIndex, lastRelation, lastMatch);
    else if (lastRelation == kNeoBelow)
        unread = UnreadLeaf::kLast;
    if (lastRelation == kNeoBelow) {
        index = found ? found->GetCount() : lastIndex;
        relation = lastRelation;
        match = lastMatch;
        return found;
    }
    if (found && lastRelation == kNeoEqual && select->ChangesLeaves()) {
        index = lastIndex;  // the last leaf took the change in: searching the child again would repeat it
        relation = lastRelation;
        match = lastMatch;
        return found;
    }
    return inChild(UnreadLeaf::kChild, index, relation, match);
}

// What Locate answers for one child, found from the child's end entries alone whenever the key lies
// outside the child's range: at or before its first entry, the first leaf at index 0 with that
// entry's relation; past its last entry, the last leaf at its count, below. Only a key inside the
// range needs the search within the child. A search used to descend into every child it probed,
// so a lookup read a number of nodes that grew as a power of the tree's depth. A search placing
// freed space changes only the leaves whose ends it does not answer from (see CNeoFreeList). An
// end leaf out of memory is asked through the ends the stream keeps of it, and read only when it
// is the answer.
CNeoCollection* LocateInChild(CNeoInode* parent, int16_t position, CNeoCollection* child, CNeoSelect* select,
                              const NeoPreparedKey& prepared, int16_t& index, int16_t& relation, int16_t& match,
                              UnreadLeaf& unread)
{
    if (!select || child->GetCount() == 0)
        return child->Locate(select, index, relation, match);
    if (child->GetFlag(kNeoLeaf)) {
        // A leaf's ends, kept by the parent, spare the next probes of it a search of the leaf
        // (and the cache misses of reaching it) whenever the key lies outside it.
        CNeoInode::ChildEdges edges;
        if (!child->GetEnds(edges.first) || edges.first.classID != CNeoDatabase::GetCurrentNodeClass())
            return child->Locate(select, index, relation, match);
        edges.last = edges.first;
        edges.oneLeaf = true;
        parent->KeepChildEdges(position, child, edges);
        if (!prepared.ordered.valid || edges.first.classID != prepared.leafClass)
            return LocateByEdges(parent, position, edges, select, prepared, index, relation, match, unread);
        // LocateByEdges' steps for one leaf, without its calls: the ends answer, or the leaf does.
        const NeoEndsAnswer answer = NeoAnswerFromEnds(edges.first.first, edges.first.last, edges.first.count, prepared);
        assert(SameAnswer(answer, edges.first, select));
        if (!answer.answered) {
            auto* leaf = static_cast<CNeoCollection*>(parent->GetEntryObject(position));
            return CNeoInode::LocateBelowRoot(leaf, select, prepared, index, relation, match);
        }
        index = answer.index;
        relation = answer.relation;
        match = answer.match;
        unread = UnreadLeaf::kFirst;
        return nullptr;
    }
    NeoBusyGuard busy(child);
    const EdgeLeaf first = FindEdgeLeaf(child, false, select);
    CNeoInode::ChildEdges edges;
    if (EndsOf(first, edges.first) && edges.first.classID == CNeoDatabase::GetCurrentNodeClass()) {
        const EdgeLeaf last = FindEdgeLeaf(child, true, select);
        if (EndsOf(last, edges.last) && edges.last.classID == edges.first.classID) {
            edges.oneLeaf = first.SameAs(last);
            parent->KeepChildEdges(position, child, edges);
            return LocateByEdges(parent, position, edges, select, prepared, index, relation, match, unread);
        }
    }
    // Searching the edge leaves and then the child would place freed space twice.
    if (select->ChangesLeaves())
        return child->Locate(select, index, relation, match);
    if (!first.leaf && first.mark == 0)
        return child->Locate(select, index, relation, match);
    if (first.GetCount() == 0)
        return child->Locate(select, index, relation, match);
    bool read = true;
    CNeoCollection* found = LocateInEdge(child, first, false, select, index, relation, match, read);
    if (relation != kNeoBelow)
        return read ? found : child->FirstLeaf();
    const EdgeLeaf last = FindEdgeLeaf(child, true, select);
    if ((!last.leaf && last.mark == 0) || last.SameAs(first) || last.GetCount() == 0)
        return child->Locate(select, index, relation, match);
    int16_t lastIndex = 0, lastRelation = kNeoBetween, lastMatch = kNeoBetween;
    found = LocateInEdge(child, last, true, select, lastIndex, lastRelation, lastMatch, read);
    if (lastRelation == kNeoBelow) {
        if (!read)
            found = child->LastLeaf();
        index = found ? found->GetCount() : lastIndex;
        relation = lastRelation;
        match = lastMatch;
        return found;
    }
    return child->Locate(select, index, relation, match);
}

} // namespace

bool CNeoInode::FindChildEdges(int16_t index, ChildEdges& edges) const
{
    if ((fKnownEdges & (uint32_t(1) << index)) == 0)
        return false;
    const KeptEdges kept = fChildEdges->At(index);
    if (kept.classID != CNeoDatabase::GetCurrentNodeClass())
        return false;
    edges.first = NeoNodeEnds::Of(kept.first[0], kept.first[1], kept.firstCount, kept.classID, fEdgesLocate);
    edges.last = NeoNodeEnds::Of(kept.last[0], kept.last[1], kept.lastCount, kept.classID, fEdgesLocate);
    edges.oneLeaf = kept.oneLeaf;
#ifndef NDEBUG
    if (auto* child = static_cast<CNeoCollection*>(fEntries[index].child)) {
        NeoNodeEnds first, last;
        assert(!PeekEdgeEnds(child, false, first) || SameEnds(first, edges.first));
        assert(!PeekEdgeEnds(child, true, last) || SameEnds(last, edges.last));
    }
#endif
    return true;
}

void CNeoInode::KeepChildEdges(int16_t index, CNeoCollection* child, const ChildEdges& edges)
{
    // Reading the edge leaves may have changed this node (a purge writing a child out moves its
    // mark): the child must still stand where it stood.
    if (index >= fCount || fEntries[index].child != child)
        return;
    if (edges.first.locate == nullptr || edges.last.locate != edges.first.locate ||
        edges.last.classID != edges.first.classID)
        return;
    if (edges.first.locate != fEdgesLocate || (fChildEdges && fChildEdges->classID != edges.first.classID)) {
        fKnownEdges = 0;
        fEdgesLocate = edges.first.locate;
    }
    const KeptEdges kept{{edges.first.first, edges.first.last}, {edges.last.first, edges.last.last},
                         edges.first.count, edges.last.count, edges.first.classID, edges.oneLeaf};
    // A single leaf's two edges are the same ends: the narrow table keeps them once.
    const bool wide = !kept.oneLeaf || kept.first[0] != kept.last[0] || kept.first[1] != kept.last[1] ||
                      kept.firstCount != kept.lastCount;
    if (!fChildEdges || index >= fChildEdges->slots || (wide && !fChildEdges->wide)) {
        const int had = fChildEdges ? fChildEdges->slots : 0;
        const int slots = std::max(had, std::min<int>(kCapacity, (std::max<int>(fCount, index + 1) + 3) / 4 * 4));
        std::unique_ptr<EdgeTable, EdgeTableFree> grown(
            EdgeTable::Make(slots, wide || (fChildEdges && fChildEdges->wide)));
        grown->classID = edges.first.classID;
        for (int child = 0; child < had; ++child) {
            if ((fKnownEdges >> child & 1) != 0)
                grown->Set(child, fChildEdges->At(child));
        }
        fChildEdges = std::move(grown);
    }
    fChildEdges->classID = edges.first.classID;
    fChildEdges->Set(index, kept);
    fKnownEdges |= uint32_t(1) << index;
}

void CNeoInode::ForgetEdgesAround(CNeoCollection* node)
{
    if (CNeoInode* inner = AsInner(node))
        inner->fKnownEdges = 0;
    CNeoPersist* child = node;
    for (int depth = 0; depth <= kMaxDepth && !child->GetFlag(kNeoRoot) && child->fParent; ++depth) {
        CNeoInode* parent = AsInner(child->fParent);
        if (parent == nullptr)
            return;
        const NeoID at = child->fID;
        if (at < 0 || at >= parent->fCount || parent->fEntries[at].child != child) {
            // Where the child stands is not known (it is being moved): forget every child's edges.
            parent->fKnownEdges = 0;
        } else {
            parent->fKnownEdges &= ~(uint32_t(1) << at);
            // Neither this node's first child nor its last: the change lies on none of the edges
            // that nodes further up keep.
            if (at != 0 && at != parent->fCount - 1)
                return;
        }
        child = parent;
    }
}

const NeoNodeEnds* CNeoInode::FindChildEnds(int16_t index, CNeoSelect* select) const
{
    if (!select || fEntries[index].child)
        return nullptr;
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    const NeoNodeEnds* ends =
        database && database->GetStream() ? database->GetStream()->FindNodeEnds(fEntries[index].mark) : nullptr;
    return ends && ends->classID == CNeoDatabase::GetCurrentNodeClass() ? ends : nullptr;
}

#ifndef NDEBUG
namespace {

bool SamePrepared(const NeoPreparedKey& a, const NeoPreparedKey& b)
{
    const NeoPlainKey &x = a.key, &y = b.key;
    return a.layout == b.layout && a.leafClass == b.leafClass && x.form == y.form && x.isSigned == y.isSigned &&
           x.valueAny == y.valueAny && x.idAny == y.idAny && x.orderByID == y.orderByID && x.mask == y.mask &&
           x.tag == y.tag && x.value == y.value && x.id == y.id && x.length == y.length;
}

} // namespace
#endif

CNeoCollection* CNeoInode::LocateBelowRoot(CNeoCollection* node, CNeoSelect* select, const NeoPreparedKey& prepared,
                                           int16_t& index, int16_t& relation, int16_t& match)
{
    assert(SamePrepared(prepared, NeoPrepareKey(select, CNeoDatabase::GetCurrentNodeClass())));
    if (select && !node->GetFlag(kNeoRoot)) {
        if (!node->GetFlag(kNeoLeaf)) {
            if (node->GetClassID() == kNeoInodeClassID)
                return static_cast<CNeoInode*>(node)->SearchChildren(select, prepared, index, relation, match);
        } else if (prepared.layout != NeoPreparedKey::kGeneral && prepared.layout != NeoPreparedKey::kReleasedBlock &&
                   node->GetClassID() == prepared.leafClass) {
            // The leaf classes whose Locate compares their entries through the prepared key.
            bool answered = false;
            switch (prepared.leafClass) {
            case kNeoLongIndexClassID:
                answered = static_cast<CNeoLongIndex*>(node)->LocateByKey(select, prepared, index, relation, match);
                break;
            case kNeoULongIndexClassID:
                answered = static_cast<CNeoULongIndex*>(node)->LocateByKey(select, prepared, index, relation, match);
                break;
            case kNeoIDIndexClassID:
                answered = static_cast<CNeoIDIndex*>(node)->LocateByKey(select, prepared, index, relation, match);
                break;
            default:
                break;
            }
            if (answered)
                return node;
        }
    }
    return node->Locate(select, index, relation, match);
}

CNeoCollection* CNeoInode::Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match)
{
    const NeoPreparedKey prepared = NeoPrepareKey(select, CNeoDatabase::GetCurrentNodeClass());
    const bool byOneID = prepared.layout == NeoPreparedKey::kID && prepared.key.mask == kNeoEqual &&
                         !prepared.key.valueAny && GetFlag(kNeoRoot);
    if (!byOneID)
        return SearchChildren(select, prepared, index, relation, match);
    if (CNeoIDIndex* leaf = HintedLeaf(prepared)) {
        // As the leaf's own Locate answers (CNeoIDIndex::Locate), from the key prepared here.
        const auto ids = [leaf](int16_t at) { return uint64_t(static_cast<uint32_t>(leaf->GetEntryRef(at).id)); };
        NeoLocateInLeaf(static_cast<CNeoNode*>(leaf)->fCount, ids, prepared, index, relation, match);
#ifndef NDEBUG
        int16_t checkIndex = 0, checkRelation = kNeoBetween, checkMatch = kNeoBetween;
        leaf->CNeoCollection::Locate(select, checkIndex, checkRelation, checkMatch);
        assert(checkIndex == index && checkRelation == relation && checkMatch == match);
#endif
        return leaf;
    }
    CNeoCollection* found = SearchChildren(select, prepared, index, relation, match);
    HintLeaf(found);
    return found;
}

CNeoIDIndex* CNeoInode::HintedLeaf(const NeoPreparedKey& prepared)
{
    const uint32_t hint = uint32_t(fLeafHint[0]) | uint32_t(fLeafHint[1]) << 8 | uint32_t(fLeafHint[2]) << 16;
    const int levels = static_cast<int>(hint & 7);
    CNeoCollection* node = this;
    bool lastLeaf = true;
    for (int depth = 0; depth < levels; ++depth) {
        if (node->GetFlag(kNeoLeaf) || node->GetClassID() != kNeoInodeClassID)
            return nullptr;
        auto* inner = static_cast<CNeoInode*>(node);
        const auto at = static_cast<int16_t>(hint >> (3 + 5 * depth) & 31);
        if (at >= inner->fCount || inner->fEntries[at].child == nullptr)
            return nullptr;
        lastLeaf = lastLeaf && at == inner->fCount - 1;
        node = static_cast<CNeoCollection*>(inner->fEntries[at].child);
    }
    if (levels == 0 || !node->GetFlag(kNeoLeaf) || node->GetClassID() != kNeoIDIndexClassID)
        return nullptr;
    auto* leaf = static_cast<CNeoIDIndex*>(node);
    const int16_t count = static_cast<CNeoNode*>(leaf)->fCount;
    if (count == 0)
        return nullptr;
    const auto idAt = [leaf](int16_t at) { return uint64_t(static_cast<uint32_t>(leaf->GetEntryRef(at).id)); };
    int16_t relation = kNeoBetween, match = kNeoBetween;
    NeoCompareByKey(prepared, idAt(0), relation, match);
    if (relation == kNeoEqual)
        return leaf;
    if (relation != kNeoBelow)
        return nullptr;  // before the leaf: the search may end in the leaf before it
    NeoCompareByKey(prepared, idAt(static_cast<int16_t>(count - 1)), relation, match);
    return relation != kNeoBelow || lastLeaf ? leaf : nullptr;
}

void CNeoInode::HintLeaf(CNeoCollection* leaf)
{
    fLeafHint[0] = fLeafHint[1] = fLeafHint[2] = 0;
    if (leaf == nullptr || !leaf->GetFlag(kNeoLeaf))
        return;
    uint32_t hint = 0;  // the positions from the leaf up, first in the low bits
    int depth = 0;
    for (CNeoPersist* child = leaf; child != this; ++depth) {
        if (depth >= kLeafHintLevels || child->GetFlag(kNeoRoot) || child->fParent == nullptr)
            return;
        CNeoInode* parent = AsInner(child->fParent);
        if (parent == nullptr)
            return;
        const NeoID at = child->fID;
        if (at < 0 || at >= parent->fCount || parent->fEntries[at].child != child)
            return;
        hint = hint << 5 | static_cast<uint32_t>(at);
        child = parent;
    }
    if (depth == 0)
        return;
    hint = hint << 3 | static_cast<uint32_t>(depth);  // the root's child is now the first position
    fLeafHint[0] = static_cast<uint8_t>(hint);
    fLeafHint[1] = static_cast<uint8_t>(hint >> 8);
    fLeafHint[2] = static_cast<uint8_t>(hint >> 16);
}

namespace {

// An edge leaf of an inner node as FindEdgeLeaf and EndsOf give it, without reading: false where
// FindEdgeLeaf would read a node (or finds an empty one). `mark` and `leaf` are what
// EdgeLeaf::SameAs compares.
bool PeekEdgeLeaf(CNeoCollection* node, bool last, CNeoSelect* select, NeoNodeEnds& ends, NeoMark& mark,
                  CNeoCollection*& leaf)
{
    for (int depth = 0; !node->GetFlag(kNeoLeaf); ++depth) {
        auto* inner = static_cast<CNeoInode*>(node);
        if (inner->GetCount() == 0 || depth > CNeoInode::kMaxDepth)
            return false;
        const auto index = static_cast<int16_t>(last ? inner->GetCount() - 1 : 0);
        if (const NeoNodeEnds* kept = inner->FindChildEnds(index, select)) {
            ends = *kept;
            mark = inner->GetChildMark(index);
            leaf = nullptr;
            return mark != 0;
        }
        node = inner->GetLoadedChild(index);
        if (node == nullptr)
            return false;
    }
    leaf = node;
    mark = node->fMark;
    return node->GetEnds(ends);
}

} // namespace

bool CNeoInode::KeepInnerChildEdges(int16_t index, CNeoCollection* child, CNeoSelect* select)
{
    if (child->GetClassID() != kNeoInodeClassID || child->GetCount() == 0)
        return false;
    ChildEdges edges;
    NeoMark firstMark = 0, lastMark = 0;
    CNeoCollection *firstLeaf = nullptr, *lastLeaf = nullptr;
    if (!PeekEdgeLeaf(child, false, select, edges.first, firstMark, firstLeaf) ||
        edges.first.classID != CNeoDatabase::GetCurrentNodeClass() ||
        !PeekEdgeLeaf(child, true, select, edges.last, lastMark, lastLeaf) ||
        edges.last.classID != edges.first.classID)
        return false;
    edges.oneLeaf = firstMark != 0 && lastMark != 0 ? firstMark == lastMark : firstLeaf == lastLeaf;
    KeepChildEdges(index, child, edges);
    return (fKnownEdges >> index & 1) != 0;
}

enum class CNeoInode::OrderedProbe : uint8_t {
    kAnswered,     // the kept values place the key in or against this child, at the answer's leaf
    kInChild,      // the key lies inside the inner child, past its first leaf and not past its last
    kInFirstLeaf,  // the key lies between the ends of the child's first leaf (its only one, or an inner child's)
    kByProbes      // the kept values do not tell: the level is searched as SearchChildrenByProbes does
};

// Inline in the search's loop: a call each probe was a tenth of the search's instructions.
__attribute__((always_inline)) inline CNeoInode::OrderedProbe
CNeoInode::ProbeByOrderedKey(int16_t child, CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& at,
                             int16_t& relation, uint8_t& unread)
{
    const NeoOrderedKey& ordered = prepared.ordered;
    if ((fKnownEdges >> child & 1) == 0) {
        CNeoPersist* loaded = fEntries[child].child;
        if (loaded == nullptr) {
            // A leaf out of memory, by the ends the stream keeps of it, as probeFurther asks them.
            const NeoNodeEnds* ends = FindChildEnds(child, select);
            if (ends == nullptr || ends->classID != prepared.leafClass)
                return OrderedProbe::kByProbes;
            const NeoEndsAnswer answer = NeoAnswerFromEnds(ends->first, ends->last, ends->count, prepared);
            assert(SameAnswer(answer, *ends, select));
            if (!answer.answered)
                return OrderedProbe::kByProbes;  // the leaf is read there, and its ends kept
            at = answer.index;
            relation = answer.relation;
            unread = static_cast<uint8_t>(UnreadLeaf::kChild);
            return OrderedProbe::kAnswered;
        }
        if (!loaded->GetFlag(kNeoLeaf)) {
            // An inner child in memory whose edge leaf changed (most changes that reach a level
            // above the leaves' parents): its edges as LocateInChild would keep them, where the
            // search of the level by probes found them again at some 2,000 instructions.
            if (!KeepInnerChildEdges(child, static_cast<CNeoCollection*>(loaded), select))
                return OrderedProbe::kByProbes;
        } else {
            // A leaf in memory: its ends are kept as LocateInChild keeps them, then asked below.
            auto* leaf = static_cast<CNeoCollection*>(loaded);
            ChildEdges edges;
            if (leaf->GetCount() == 0 || !leaf->GetEnds(edges.first) || edges.first.classID != prepared.leafClass)
                return OrderedProbe::kByProbes;
            edges.last = edges.first;
            edges.oneLeaf = true;
            KeepChildEdges(child, leaf, edges);
            if ((fKnownEdges >> child & 1) == 0)
                return OrderedProbe::kByProbes;
        }
    }
    const KeptEdges kept = fChildEdges->At(child);
    if (kept.classID != prepared.leafClass || kept.firstCount <= 0)
        return OrderedProbe::kByProbes;
    // probeOrdered's steps, each end one compare.
    const auto take = [&](int16_t index, int16_t answer, UnreadLeaf leaf) __attribute__((always_inline)) {
        at = index;
        relation = answer;
        unread = static_cast<uint8_t>(leaf);
        return OrderedProbe::kAnswered;
    };
    const uint64_t key = ordered.key;
    const uint64_t firstOfFirst = ordered.Of(kept.first[0]);
    if (firstOfFirst >= key)
        return take(0, firstOfFirst == key ? int16_t(kNeoEqual) : int16_t(kNeoAbove), UnreadLeaf::kFirst);
    int16_t firstIndex = 1;
    if (kept.firstCount > 1) {
        const uint64_t lastOfFirst = ordered.Of(kept.first[1]);
        if (lastOfFirst > key)
            return OrderedProbe::kInFirstLeaf;
        if (lastOfFirst == key)
            return take(static_cast<int16_t>(kept.firstCount - 1), kNeoEqual, UnreadLeaf::kFirst);
        firstIndex = kept.firstCount;
    }
    if (kept.oneLeaf)
        return take(firstIndex, kNeoBelow, UnreadLeaf::kFirst);
    if (kept.lastCount == 0)
        return OrderedProbe::kByProbes;
    if (ordered.Of(kept.last[0]) >= key)
        return OrderedProbe::kInChild;
    if (kept.lastCount == 1)
        return take(1, kNeoBelow, UnreadLeaf::kLast);
    const uint64_t lastOfLast = ordered.Of(kept.last[1]);
    if (lastOfLast > key)
        return OrderedProbe::kByProbes;  // inside the last leaf: LocateByEdges searches the child twice
    if (lastOfLast == key)
        return OrderedProbe::kInChild;
    return take(kept.lastCount, kNeoBelow, UnreadLeaf::kLast);
}

CNeoCollection* CNeoInode::DescendByOrderedKey(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index,
                                               int16_t& relation, int16_t& match)
{
    // The nodes on the way down stay while the search stands below them, as each level of
    // SearchChildrenByProbes holds its own.
    struct PathHold {
        CNeoPersist* nodes[kMaxDepth + 4];
        bool wasBusy[kMaxDepth + 4];
        int count = 0;
        void Hold(CNeoPersist* node)
        {
            nodes[count] = node;
            wasBusy[count] = node->IsBusy();
            node->SetBusy();
            ++count;
        }
        ~PathHold()
        {
            while (count > 0) {
                --count;
                if (!wasBusy[count])
                    nodes[count]->ClearBusy();
            }
        }
    } path;
    // New objects take the next ID: while searches for IDs end in the last child, it is asked first.
    const bool towardsEnd = prepared.layout == NeoPreparedKey::kID;
    CNeoInode* node = this;
    path.Hold(node);
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth || node->fCount < 3 || !node->fChildEdges)
            return node->SearchChildrenByProbes(select, prepared, index, relation, match);
        // What a probe answered from the kept values, for the one the search ends on.
        struct Probe {
            int16_t child = -1;
            int16_t at = 0;
            int16_t relation = kNeoBetween;
            uint8_t unread = 0;
        };
        Probe beyond, before;  // the last child the key lies beyond, the last it lies before
        int16_t low = 0, high = node->fCount;  // the first child the key does not lie beyond is in [low, high]
        bool lastFirst = towardsEnd && node->fEndedAtLastChild;
        CNeoCollection* inside = nullptr;  // the node the search goes on in
        bool firstLeaf = false;            // only its first leaf
        while (low < high) {
            const auto probe = static_cast<int16_t>(lastFirst ? high - 1 : (unsigned(low) + unsigned(high)) / 2);
            lastFirst = false;
            int16_t at = 0, where = kNeoBetween;
            uint8_t unread = 0;
            const OrderedProbe kind = node->ProbeByOrderedKey(probe, select, prepared, at, where, unread);
            if (kind == OrderedProbe::kByProbes)
                return node->SearchChildrenByProbes(select, prepared, index, relation, match);
            if (kind != OrderedProbe::kAnswered) {
                // The key lies inside the child, where the search ends in a leaf between or at
                // equal entries.
                if (towardsEnd)
                    node->fEndedAtLastChild = probe == node->fCount - 1;
                inside = static_cast<CNeoCollection*>(node->GetEntryObject(probe));
                firstLeaf = kind == OrderedProbe::kInFirstLeaf;
                break;
            }
            if (where == kNeoBetween || where == kNeoEqual) {
                if (towardsEnd)
                    node->fEndedAtLastChild = probe == node->fCount - 1;
                index = at;
                relation = match = where;
                return ReadUnread(static_cast<CNeoCollection*>(node->GetEntryObject(probe)),
                                  static_cast<UnreadLeaf>(unread));
            }
            (where == kNeoBelow ? beyond : before) = Probe{probe, at, where, unread};
            if (where == kNeoBelow)
                low = static_cast<int16_t>(probe + 1);
            else
                high = probe;
        }
        if (inside == nullptr) {
            // Between two children, before the first or beyond the last: SearchChildrenByProbes' answer.
            if (towardsEnd)
                node->fEndedAtLastChild = low == node->fCount;
            const Probe& last = low == node->fCount ? beyond : before;
            index = last.at;
            match = last.relation;
            CNeoCollection* found = ReadUnread(static_cast<CNeoCollection*>(node->GetEntryObject(last.child)),
                                               static_cast<UnreadLeaf>(last.unread));
            if (low == node->fCount) {
                relation = kNeoBelow;
                if (found)
                    index = found->GetCount();
                return found;
            }
            if (low == 0) {
                relation = last.relation;
                return found;
            }
            relation = match = kNeoBetween;
            return found;
        }
        // A leaf is searched as it stands: one held busy would not take a freed block in.
        if (inside->GetFlag(kNeoLeaf))
            return LocateBelowRoot(inside, select, prepared, index, relation, match);
        if (firstLeaf) {
            path.Hold(inside);
            CNeoCollection* leaf = inside->FirstLeaf();
            if (leaf == nullptr) {
                index = 0;
                relation = match = kNeoBetween;
                return nullptr;
            }
            return LocateBelowRoot(leaf, select, prepared, index, relation, match);
        }
        if (inside->GetClassID() != kNeoInodeClassID) {
            path.Hold(inside);
            return LocateBelowRoot(inside, select, prepared, index, relation, match);
        }
        path.Hold(inside);
        node = static_cast<CNeoInode*>(inside);
    }
}

CNeoCollection* CNeoInode::SearchChildren(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index,
                                          int16_t& relation, int16_t& match)
{
    const NeoPlainKey& plain = prepared.key;
    // The keys SearchChildrenByProbes searches as in an ordered array (see there), less the released
    // block, whose compare is not one of integers.
    const bool byOrderedKey =
        select && prepared.ordered.valid && prepared.leafClass == CNeoDatabase::GetCurrentNodeClass() &&
        plain.mask == kNeoEqual && !plain.valueAny &&
        (prepared.layout == NeoPreparedKey::kID ||
         (prepared.layout == NeoPreparedKey::kValueAndID && plain.orderByID && !plain.idAny) ||
         (prepared.layout == NeoPreparedKey::kValue && prepared.leafClass == kNeoFreeListTreeCode));
    if (byOrderedKey)
        return DescendByOrderedKey(select, prepared, index, relation, match);
    return SearchChildrenByProbes(select, prepared, index, relation, match);
}

CNeoCollection* CNeoInode::SearchChildrenByProbes(CNeoSelect* select, const NeoPreparedKey& prepared, int16_t& index,
                                                  int16_t& relation, int16_t& match)
{
    // Loading a child may purge: the nodes on the way down stay while the search stands in them.
    NeoBusyGuard busy(this);
    index = 0;
    if (fCount == 0) {
        relation = kNeoBelow;
        match = kNeoBelow;
        return nullptr;
    }
    // A leaf out of memory is asked through the ends the stream keeps of it (see NeoNodeEnds), and
    // read only when the key falls inside it or when it is the answer; so is an edge leaf of an
    // inner child answered from the edges kept of it.
    int16_t unreadChild = -1;
    UnreadLeaf unread = UnreadLeaf::kNone;
    // A probe the kept edges answer alone, as LocateByEdges answers it: most probes of a search
    // (all but the one that goes down), each several calls and copies of the edges through it.
    const bool fastProbes = prepared.layout != NeoPreparedKey::kGeneral && select && fChildEdges &&
                            prepared.leafClass == CNeoDatabase::GetCurrentNodeClass();
    // kAnswered: the kept edges answer alone; kInChild: the key lies inside the child, past its
    // first leaf and not past its last, where LocateByEdges searches the child itself; kInLeaf: the
    // child is one leaf and the key lies between its ends; kFurther: ask LocateByEdges.
    enum KeptAnswer : uint8_t { kFurther, kAnswered, kInChild, kInLeaf };
    auto probeKept = [&](int16_t child, int16_t& at, int16_t& where, int16_t& matched) __attribute__((always_inline)) {
        if (!fastProbes || (fKnownEdges >> child & 1) == 0)
            return kFurther;
        const KeptEdges kept = fChildEdges->At(child);
        if (kept.classID != prepared.leafClass)
            return kFurther;
#ifndef NDEBUG
        ChildEdges checked;
        (void)FindChildEdges(child, checked);  // its checks of the kept edges
#endif
        // The answer of one edge leaf's ends (checked in debug builds against the class's own).
        const auto ask = [&](const uint64_t (&ends)[2], int16_t count) __attribute__((always_inline)) {
            const NeoEndsAnswer answer = NeoAnswerFromEnds(ends[0], ends[1], count, prepared);
#ifndef NDEBUG
            assert(SameAnswer(answer, NeoNodeEnds::Of(ends[0], ends[1], count, kept.classID, fEdgesLocate), select));
#endif
            return answer;
        };
        const auto take = [&](const NeoEndsAnswer& answer, UnreadLeaf leaf) __attribute__((always_inline)) {
            at = answer.index;
            where = answer.relation;
            matched = answer.match;
            unread = leaf;
            unreadChild = child;
            return kAnswered;
        };
        const NeoEndsAnswer first = ask(kept.first, kept.firstCount);
        if (!first.answered)
            return kept.oneLeaf ? kInLeaf : kFurther;
        if (first.relation != kNeoBelow || kept.oneLeaf)
            return take(first, UnreadLeaf::kFirst);
        if (kept.lastCount == 0)
            return kFurther;
        const NeoEndsAnswer last = ask(kept.last, kept.lastCount);
        if (!last.answered)
            return kFurther;
        return last.relation == kNeoBelow ? take(last, UnreadLeaf::kLast) : kInChild;
    };
    // probeKept for a key that compares as an integer (see NeoOrderedKey): the same steps, each
    // end one compare. Checked in debug builds against probeKept.
    const NeoOrderedKey ordered = fastProbes ? prepared.ordered : NeoOrderedKey{};
    auto probeOrdered = [&](int16_t child, int16_t& at, int16_t& where,
                            int16_t& matched) __attribute__((always_inline)) {
        if ((fKnownEdges >> child & 1) == 0)
            return kFurther;
        const KeptEdges kept = fChildEdges->At(child);
        if (kept.classID != prepared.leafClass)
            return kFurther;
        if (kept.firstCount <= 0)
            return probeKept(child, at, where, matched);
        const auto take = [&](int16_t index, int16_t relation, UnreadLeaf leaf) __attribute__((always_inline)) {
            at = index;
            where = matched = relation;
            unread = leaf;
            unreadChild = child;
            return kAnswered;
        };
        const uint64_t key = ordered.key;
        const uint64_t firstOfFirst = ordered.Of(kept.first[0]);
        if (firstOfFirst >= key)
            return take(0, firstOfFirst == key ? int16_t(kNeoEqual) : int16_t(kNeoAbove), UnreadLeaf::kFirst);
        int16_t firstIndex = 1;
        if (kept.firstCount > 1) {
            const uint64_t lastOfFirst = ordered.Of(kept.first[1]);
            if (lastOfFirst > key)
                return kept.oneLeaf ? kInLeaf : kFurther;
            if (lastOfFirst == key)
                return take(static_cast<int16_t>(kept.firstCount - 1), kNeoEqual, UnreadLeaf::kFirst);
            firstIndex = kept.firstCount;
        }
        if (kept.oneLeaf)
            return take(firstIndex, kNeoBelow, UnreadLeaf::kFirst);
        if (kept.lastCount == 0)
            return kFurther;
        if (ordered.Of(kept.last[0]) >= key)
            return kInChild;
        if (kept.lastCount == 1)
            return take(1, kNeoBelow, UnreadLeaf::kLast);
        const uint64_t lastOfLast = ordered.Of(kept.last[1]);
        if (lastOfLast > key)
            return kFurther;
        if (lastOfLast == key)
            return kInChild;
        return take(kept.lastCount, kNeoBelow, UnreadLeaf::kLast);
    };
    auto probeEdges = [&](int16_t child, int16_t& at, int16_t& where,
                          int16_t& matched) __attribute__((always_inline)) {
        if (!ordered.valid)
            return probeKept(child, at, where, matched);
        const KeptAnswer kind = probeOrdered(child, at, where, matched);
#ifndef NDEBUG
        const UnreadLeaf orderedUnread = unread;
        const int16_t orderedChild = unreadChild;
        int16_t checkAt = at, checkWhere = where, checkMatched = matched;
        const KeptAnswer checked = probeKept(child, checkAt, checkWhere, checkMatched);
        assert(checked == kind);
        assert(kind != kAnswered || (checkAt == at && checkWhere == where && checkMatched == matched &&
                                     unread == orderedUnread && unreadChild == orderedChild));
#endif
        return kind;
    };
    // The probes the kept edges do not answer alone, out of line: the searches' loops stay small.
    auto probeFurther = [&](int16_t child, int16_t& at, int16_t& where,
                            int16_t& matched) __attribute__((noinline)) -> CNeoCollection* {
        CNeoCollection* found = nullptr;
        ChildEdges edges;
        if (select && FindChildEdges(child, edges)) {
            found = LocateByEdges(this, child, edges, select, prepared, at, where, matched, unread);
        } else if (const NeoNodeEnds* ends = FindChildEnds(child, select);
                   ends && LocateEnds(*ends, prepared, select, at, where, matched)) {
            unread = UnreadLeaf::kChild;
        } else {
            auto* node = static_cast<CNeoCollection*>(GetEntryObject(child));
            found = LocateInChild(this, child, node, select, prepared, at, where, matched, unread);
        }
        if (unread != UnreadLeaf::kNone)
            unreadChild = child;
        return found;
    };
    // Into the child the kept edges place the key in, as LocateByEdges goes there after asking
    // the same edges again.
    auto probeInside = [&](int16_t child, bool oneLeaf, int16_t& at, int16_t& where,
                           int16_t& matched) __attribute__((noinline)) -> CNeoCollection* {
        auto* node = static_cast<CNeoCollection*>(GetEntryObject(child));
        if (node->GetFlag(kNeoLeaf))
            return LocateBelowRoot(node, select, prepared, at, where, matched);
        NeoBusyGuard busyChild(node);
        if (!oneLeaf)
            return LocateBelowRoot(node, select, prepared, at, where, matched);
        CNeoCollection* leaf = node->FirstLeaf();
        return leaf ? LocateBelowRoot(leaf, select, prepared, at, where, matched) : nullptr;
    };
    auto probeChild = [&](int16_t child, int16_t& at, int16_t& where,
                          int16_t& matched) __attribute__((always_inline)) -> CNeoCollection* {
        unread = UnreadLeaf::kNone;
        unreadChild = -1;
        switch (probeEdges(child, at, where, matched)) {
        case kAnswered:
            return nullptr;
        case kInChild:
            return probeInside(child, false, at, where, matched);
        case kInLeaf:
            return probeInside(child, true, at, where, matched);
        default:
            return probeFurther(child, at, where, matched);
        }
    };
    auto answer = [&](CNeoCollection* found) {
        if (unreadChild < 0)
            return found;
        return ReadUnread(static_cast<CNeoCollection*>(GetEntryObject(unreadChild)), unread);
    };

    // A key no two entries share (an ID, a value index's value and ID, a free block's mark, and a
    // released block, which touches at most the blocks either side of its place) has one place in
    // the tree whatever children a search asks on the way, so it is searched as in any ordered
    // array: a binary search over all the children for the first one the key does not lie beyond,
    // some log2(count) probes. A released block changes the free list only in the one probe that
    // goes into the leaf it touches or lies in, which ends the search. The search below asks the first and the last child before
    // the others, two probes more at every level, for the keys many entries can share: among equal
    // entries it lands on the one the store has always found first. A key that falls
    // between two children goes to the start of the later one (the search below may choose either
    // neighbour, as its probes happen to fall), which only places an entry that is not there yet.
    const NeoPlainKey& plain = prepared.key;
    const bool uniqueKey = prepared.layout != NeoPreparedKey::kGeneral && select && fCount >= 3 &&
                           prepared.leafClass == CNeoDatabase::GetCurrentNodeClass() && plain.mask == kNeoEqual &&
                           !plain.valueAny &&
                           (prepared.layout == NeoPreparedKey::kID || prepared.layout == NeoPreparedKey::kReleasedBlock ||
                            (prepared.layout == NeoPreparedKey::kValueAndID && plain.orderByID && !plain.idAny) ||
                            (prepared.layout == NeoPreparedKey::kValue && prepared.leafClass == kNeoFreeListTreeCode));

    // The kept edges of the children a search probes first lie apart in memory, and waiting for
    // each in turn was most of the time a lookup spent in this node: the children the search asks
    // first are asked for at once (the middle one and the two it goes on to, the last child for
    // an ID or a released block, and for a key that entries can share the first child and the
    // last before them).
    // Each of those lies in the array whether or not its edges are known (a prefetch of unknown
    // ones costs less than the checks did at every search step).
    if (select && fChildEdges && fKnownEdges != 0) {
        const int high = uniqueKey ? fCount - 1 : fCount - 2;
        const int low = uniqueKey ? 0 : 1;
        const int middle = low + (high - low + 1) / 2;
        const EdgeTable* table = fChildEdges.get();
        const auto prefetch = [table](int child) __attribute__((always_inline)) {
            assert(child >= 0 && child < kCapacity);
            const auto* ends = reinterpret_cast<const char*>(table->EndsOf(child));
            __builtin_prefetch(ends);
            __builtin_prefetch(ends + EdgeTable::EndsPer(table->wide) * sizeof(uint64_t) - 1);
            __builtin_prefetch(table->CountsOf(child));
        };
        prefetch(middle);
        prefetch(low + (middle - low) / 2);
        prefetch(middle + 1 + (high - middle) / 2);
        if (!uniqueKey)
            prefetch(0);
        if (!uniqueKey || fEndedAtLastChild)
            prefetch(fCount - 1);
    }
    if (uniqueKey) {
        // What a probe answered, for the one the search ends on (not always the last it made).
        struct Probe {
            CNeoCollection* found = nullptr;
            int16_t at = 0;
            int16_t relation = kNeoBetween;
            int16_t match = kNeoBetween;
            int16_t unreadChild = -1;
            UnreadLeaf unread = UnreadLeaf::kNone;
        };
        Probe beyond, before;  // the last child the key lies beyond, the last it lies before
        int16_t low = 0, high = fCount;  // the first child the key does not lie beyond is in [low, high]
        // A new object takes the next ID, beyond every entry of the ID index, and the space of
        // objects removed in the order they were made goes after the free list's last block or
        // joins it: while searches for IDs or released blocks end in the last child or past it,
        // the last child first.
        const bool towardsEnd =
            prepared.layout == NeoPreparedKey::kID || prepared.layout == NeoPreparedKey::kReleasedBlock;
        bool lastFirst = towardsEnd && fEndedAtLastChild;
        while (low < high) {
            const auto probe = static_cast<int16_t>(lastFirst ? high - 1 : (unsigned(low) + unsigned(high)) / 2);
            lastFirst = false;
            int16_t at = 0, where = kNeoBetween, matched = kNeoBetween;
            CNeoCollection* found = probeChild(probe, at, where, matched);
            if (where == kNeoBetween || where == kNeoEqual) {
                if (towardsEnd)
                    fEndedAtLastChild = probe == fCount - 1;
                index = at;
                relation = where;
                match = matched;
                return answer(found);
            }
            (where == kNeoBelow ? beyond : before) = Probe{found, at, where, matched, unreadChild, unread};
            if (where == kNeoBelow)
                low = static_cast<int16_t>(probe + 1);
            else
                high = probe;
        }
        if (towardsEnd)
            fEndedAtLastChild = low == fCount;
        const Probe& last = low == fCount ? beyond : before;
        unreadChild = last.unreadChild;
        unread = last.unread;
        index = last.at;
        match = last.match;
        if (low == fCount) {
            // Beyond the last child: after its last leaf's last entry.
            relation = kNeoBelow;
            CNeoCollection* found = answer(last.found);
            if (found)
                index = found->GetCount();
            return found;
        }
        if (low == 0) {
            relation = last.relation;  // before the first child
            return answer(last.found);
        }
        relation = kNeoBetween;
        match = kNeoBetween;
        return answer(last.found);
    }
    CNeoCollection* found = probeChild(0, index, relation, match);
    if (relation != kNeoBelow || fCount == 1)
        return answer(found);

    found = probeChild(static_cast<int16_t>(fCount - 1), index, relation, match);
    if (relation == kNeoBetween || relation == kNeoEqual)
        return answer(found);
    if (relation == kNeoBelow) {
        found = answer(found);
        if (found)
            index = found->GetCount();
        return found;
    }

    // The key lies below the last child: search the children between.
    relation = kNeoBetween;
    match = kNeoBetween;
    if (fCount < 3)
        return answer(found);
    int16_t low = 1;
    int16_t high = static_cast<int16_t>(fCount - 2);
    while (high >= low) {
        const int16_t probe = static_cast<int16_t>(low + (high - low + 1) / 2);
        int16_t probeIndex = 0;
        int16_t probeRelation = kNeoBetween;
        int16_t probeMatch = kNeoBetween;
        found = probeChild(probe, probeIndex, probeRelation, probeMatch);
        index = probeIndex;
        if (probeRelation == kNeoBetween)
            return answer(found);
        if (probeRelation == kNeoEqual) {
            relation = kNeoEqual;
            match = kNeoEqual;
            return answer(found);
        }
        if (probeRelation == kNeoBelow)
            low = static_cast<int16_t>(probe + 1);
        else
            high = static_cast<int16_t>(probe - 1);
    }
    return answer(found);
}

