// Tree iterators: ordered and scanning walks with a select, stepping, skipping and advancing, and
// the moves that keep an iterator on its entry while the tree changes.
#include "Main/ObjectStore/CNeoIterator.h"

#include <cstdlib>

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

uint32_t gIteratorSerial = 0;

} // namespace


// A null collection leaves the iterator without a leaf: reads then give null, and Step reports
// kNeoIterNoTree. With reset false the select isn't consulted, so the iterator merely stands on a
// leaf and no match has been looked for.
CNeoIterator::CNeoIterator(CNeoDatabase* database, CNeoCollection* collection, CNeoSelect* select, bool forward,
                           int16_t, bool reset)
    : fForward(forward), fSerial(++gIteratorSerial), fSelect(select), fDatabase(database)
{
    if (collection) {
        Scope scope(*this);
        fNodeClass = CNeoCollection::GetTreeRoot(collection)->fID;
        MoveTo(collection, 0);
    }
    if (reset)
        Reset();
}

CNeoIterator::~CNeoIterator()
{
    // Leaving the leaf takes this iterator out of the leaf's list, which would otherwise keep a
    // pointer to a destroyed object, and gives up the reference held on the leaf.
    Scope scope(*this);
    MoveTo(nullptr);
}

NeoTag CNeoIterator::GetKind() const
{
    return NeoFourCC("iter");
}

// Translates a tree direction into an edge of the walk. A backward iterator that runs off the low
// end (direction -1) has finished its walk, so it gets kNeoIterPastEnd, just as a forward one does
// at the high end.
int16_t CNeoIterator::EndState(int16_t direction) const
{
    const bool walking = (direction > 0) == fForward;
    return walking ? kNeoIterPastEnd : kNeoIterBeforeStart;
}

// Attaches the iterator to a leaf and position, or detaches it when node is null. Only the leaf,
// its iterator list and the position change; fState and fValid are left for the caller to set.
void CNeoIterator::MoveTo(CNeoCollection* node, int16_t position)
{
    // Iterators stand on leaves only. For an inner node the position passed in is dropped and
    // replaced by the end of the subtree where the walk begins.
    if (node && !node->GetFlag(kNeoLeaf)) {
        if (fForward) {
            node = node->FirstLeaf();
            position = 0;
        } else {
            node = node->LastLeaf();
            position = node ? static_cast<int16_t>(node->GetCount() - 1) : 0;
        }
    }
    if (node != fLeaf) {
        CNeoCollection* old = fLeaf;
        // Each leaf heads a doubly linked list of the iterators standing on it. An iterator
        // without fPrevious may be the head, in which case the leaf's own pointer has to move on
        // to fNext.
        if (old) {
            if (fPrevious)
                fPrevious->fNext = fNext;
            else if (old->fIterators == this)
                old->fIterators = fNext;
            if (fNext)
                fNext->fPrevious = fPrevious;
            fNext = nullptr;
            fPrevious = nullptr;
            fLeaf = nullptr;
        }
        if (node) {
            node->Retain();
            fLeaf = node;
            fNext = node->fIterators;
            if (fNext)
                fNext->fPrevious = this;
            node->fIterators = this;
        }
        // Released last: the old leaf may go with its last reference.
        if (old)
            old->Release();
    }
    fPosition = position;
}

void CNeoIterator::Detach()
{
    MoveTo(nullptr);
    fValid = false;
}

// Moves by one entry in tree order, without looking at the select. At either end of the tree only
// fState changes: leaf and position stay on the outermost entry, so a later turn back can start
// from there.
void CNeoIterator::MoveOne(int16_t direction)
{
    if (!fLeaf)
        return;
    if (direction > 0) {
        if (fPosition + 1 < fLeaf->GetCount()) {
            ++fPosition;
            return;
        }
        CNeoCollection* next = CNeoCollection::NextLeaf(fLeaf);
        // Empty leaves are passed over, so that the position set below always names an existing
        // entry.
        while (next && next->GetCount() == 0)
            next = CNeoCollection::NextLeaf(next);
        if (next)
            MoveTo(next, 0);
        else
            fState = EndState(direction);
    } else {
        if (fPosition > 0) {
            --fPosition;
            return;
        }
        CNeoCollection* previous = CNeoCollection::PreviousLeaf(fLeaf);
        while (previous && previous->GetCount() == 0)
            previous = CNeoCollection::PreviousLeaf(previous);
        if (previous)
            MoveTo(previous, static_cast<int16_t>(previous->GetCount() - 1));
        else
            fState = EndState(direction);
    }
}

// Checks the current entry against the select without moving or touching fValid. Without a select,
// any position inside the leaf matches.
bool CNeoIterator::TestCurrent()
{
    if (!fLeaf || fPosition < 0 || fPosition >= fLeaf->GetCount())
        return false;
    if (!fSelect)
        return true;
    int16_t relation = kNeoBetween;
    return fSelect->Compare(fLeaf, fPosition, relation) == kNeoEqual;
}

// Moves at least one entry, then on to the next match in that direction. It refuses to start from
// an edge; turning back from there goes through StepToMatch, which first puts the state back in
// range.
bool CNeoIterator::Step(int16_t direction)
{
    if (!fLeaf) {
        fState = kNeoIterNoTree;
        return false;
    }
    if (fState != kNeoIterInRange)
        return false;
    fValid = false;
    MoveOne(direction);
    while (fState == kNeoIterInRange) {
        if (fSelect) {
            int16_t relation = kNeoBetween;
            if (fSelect->Compare(fLeaf, fPosition, relation) != kNeoEqual) {
                // A relation of kNeoEqual with a failed comparison means the key still fits but
                // the entry was refused otherwise, so later entries may match. A scanning walk
                // goes on regardless, since it doesn't rely on key order.
                if (fScan || relation == kNeoEqual) {
                    MoveOne(direction);
                    continue;
                }
                // Outside the select's key range: an ordered walk ends here.
                fState = EndState(direction);
                break;
            }
        }
        fValid = true;
        break;
    }
    return fValid && fState == kNeoIterInRange;
}

bool CNeoIterator::StartInTree(CNeoCollection* root)
{
    // Without a usable key order the walk starts at the outermost entry on its starting side;
    // otherwise the tree is searched for the key.
    if (fScan || !fSelect) {
        if (root->GetFlag(kNeoLeaf))
            MoveTo(root, fForward ? 0 : static_cast<int16_t>(root->GetCount() - 1));
        else
            MoveTo(root);
        SettleOnMatch(fForward);
        return true;
    }
    int16_t position = 0;
    int16_t relation = kNeoBetween;
    CNeoCollection* leaf = LocateStart(root, position, relation);
    MoveTo(leaf, position);
    if (relation != kNeoBetween && relation != kNeoEqual)
        return false;
    SettleOnMatch(fForward);
    return true;
}

void* CNeoIterator::CurrentEntry()
{
    if (fValid && fState == kNeoIterInRange && fLeaf && fPosition < fLeaf->GetCount())
        return fLeaf->GetEntry(fPosition);
    return nullptr;
}

void* CNeoIterator::NextMatch()
{
    return StepToMatch(kNeoIterBeforeStart, WalkDirection());
}

void* CNeoIterator::PreviousMatch()
{
    return StepToMatch(kNeoIterPastEnd, static_cast<int16_t>(-WalkDirection()));
}

void* CNeoIterator::StepToMatch(int16_t edge, int16_t direction)
{
    if (fState == edge) {
        // Back from the edge the walk leaves by: the entry it stands on comes first.
        fState = kNeoIterInRange;
        // fValid is false after running off an edge, so the entry is tested anew. Scanning is
        // switched on meanwhile, because an ordered Step would give up at the first entry outside
        // the key range instead of passing on to the matches.
        if (!TestCurrent() || !fValid) {
            const bool scan = fScan;
            fScan = true;
            fValid = TestCurrent();
            if (!fValid)
                Step(direction);
            fScan = scan;
        }
    } else if (fState == kNeoIterInRange) {
        Step(direction);
    }
    return CurrentEntry();
}

// Moves the iterator away from its entry, preferring matches over plain neighbours. Returns false
// once it stands elsewhere, and true if there is no other entry, with the iterator back in place
// but not valid.
bool CNeoIterator::StepOffCurrent()
{
    CNeoCollection* leaf = fLeaf;
    if (!leaf)
        return true;
    // The iterator's own reference goes when it moves to another leaf; this one keeps the leaf
    // alive for restore to return to.
    NeoRef hold(leaf);
    const int16_t position = fPosition;
    const bool wasValid = fValid;
    auto movedOff = [&] { return fState == kNeoIterInRange && !(fLeaf == leaf && fPosition == position); };
    auto restore = [&] {
        MoveTo(leaf, position);
        fState = kNeoIterInRange;
        fValid = wasValid;
    };

    if (fState == kNeoIterInRange) {
        // The next match in walking order, else the previous one.
        NextMatch();
        if (movedOff()) {
            // Moving must not make an iterator valid that wasn't valid before.
            fValid = fValid && wasValid;
            return false;
        }
        restore();
        PreviousMatch();
        if (movedOff()) {
            fValid = fValid && wasValid;
            return false;
        }
    }
    // No match either way: any neighbouring entry will do.
    for (int16_t direction : {WalkDirection(), static_cast<int16_t>(-WalkDirection())}) {
        restore();
        MoveOne(direction);
        if (movedOff()) {
            fValid = false;
            return false;
        }
    }
    restore();
    fValid = false;
    return true;
}

void CNeoIterator::SettleOnMatch(bool)
{
    if (!fLeaf) {
        fValid = false;
        return;
    }
    fState = kNeoIterInRange;
    if (fPosition < 0 || fPosition >= fLeaf->GetCount()) {
        // An empty tree: nothing to stand on.
        fValid = false;
        fState = EndState(WalkDirection());
        return;
    }
    // A scan starts at the end of the tree, so the first match found by walking on is already the
    // first one.
    if (fScan) {
        fValid = TestCurrent();
        if (!fValid)
            Step(WalkDirection());
        return;
    }
    fValid = TestCurrent();
    if (fValid) {
        // Back to the first match of a run of equal keys.
        for (;;) {
            // The search may land anywhere in a run. With keys 5, 5, 5 and a hit on the third, two
            // steps back succeed and the next fails; as a failed Step may have moved already, the
            // last good leaf and position are put back.
            CNeoCollection* leaf = fLeaf;
            NeoRef hold(leaf);
            const int16_t position = fPosition;
            if (!Step(static_cast<int16_t>(-WalkDirection()))) {
                MoveTo(leaf, position);
                fState = kNeoIterInRange;
                fValid = true;
                break;
            }
        }
        return;
    }
    fState = kNeoIterInRange;
    const bool scan = fScan;
    // The start can lie just short of the matching range. Scanning lets Step cross the entries in
    // between, where an ordered walk would end at once.
    fScan = true;
    Step(WalkDirection());
    fScan = scan;
}

// Searches the tree for the select's key and returns a leaf with a position clamped to its
// entries, or 0 if it has none.
CNeoCollection* CNeoIterator::LocateStart(CNeoCollection* root, int16_t& position, int16_t& relation)
{
    relation = kNeoBetween;
    position = 0;
    CNeoSelect* key = fSelect ? fSelect->GetLeadSelect() : nullptr;
    int32_t oldMask = kNeoEqual;
    if (key) {
        oldMask = key->GetMask();
        // The lead select is narrowed to equality for the search alone. Its mask must be restored
        // on the exception path too, as the select outlives this call and later comparisons depend
        // on it.
        key->SetMask(kNeoEqual);
    }
    int16_t match = kNeoBetween;
    CNeoCollection* leaf = nullptr;
    try {
        leaf = root->Locate(fSelect, position, relation, match);
    } catch (...) {
        if (key)
            key->SetMask(oldMask);
        throw;
    }
    if (key) {
        key->SetMask(oldMask);
        // The search reported how the key relates under equality only. If the original mask also
        // accepts that relation, the place found counts as a hit.
        if (oldMask != kNeoEqual && relation != kNeoEqual && (relation & oldMask))
            relation = kNeoEqual;
    }
    if (!leaf)
        leaf = root->GetFlag(kNeoLeaf) ? root : root->FirstLeaf();
    if (leaf && position >= leaf->GetCount())
        position = static_cast<int16_t>(leaf->GetCount() - 1);
    if (position < 0)
        position = 0;
    return leaf;
}

void CNeoIterator::Reset()
{
    if (!fLeaf) {
        fScan = false;
        return;
    }
    Scope outer(*this);
    CNeoCollection* root = CNeoCollection::GetTreeRoot(fLeaf);
    // Detaching below gives up the iterator's reference to the leaf, so the root is held until the
    // new start is found.
    NeoRef hold(root);
    fNodeClass = root->fID;
    Scope scope(*this);
    MoveTo(nullptr);
    fState = kNeoIterInRange;
    fValid = false;
    if (!StartInTree(root) && fLeaf && fLeaf->GetCount() == 0)
        fState = EndState(WalkDirection());
    while (!fValid && NextClass(fForward)) {
    }
}

CNeoCollection* CNeoIterator::InsertAfterCurrent(CNeoPersist* object)
{
    if (!fLeaf)
        return nullptr;
    Scope scope(*this);
    return fLeaf->AddObject(static_cast<int16_t>(fPosition + 1), object);
}

// There is no further class to move to here, so the loop in Reset ends at once.
bool CNeoIterator::NextClass(bool)
{
    return false;
}

CNeoPersist* CNeoIterator::CurrentObject()
{
    if (!fValid || fState != kNeoIterInRange || !fLeaf || fPosition >= fLeaf->GetCount())
        return nullptr;
    Scope scope(*this);
    return fLeaf->GetEntryObject(fPosition);
}

// Visits matches from the current position on, not from the start of the tree. A nonzero result
// from the visitor stops the walk on that entry and is returned; 0 also covers an iterator without
// a leaf.
int32_t CNeoIterator::ForEach(NeoEntryVisitor function, void* data)
{
    if (!fLeaf)
        return 0;
    Scope scope(*this);
    if (fState == kNeoIterBeforeStart)
        NextMatch();
    while (fState == kNeoIterInRange && fValid) {
        if (int32_t result = function(fLeaf, fPosition, 0, data))
            return result;
        Step(WalkDirection());
    }
    return 0;
}

bool CNeoIterator::Skip(int32_t count)
{
    Scope scope(*this);
    // When every entry matches, whole leaves can be jumped. Advance counts in tree order, so the
    // count changes sign for a backward walk.
    if (!fSelect || fSelect->MatchesAny())
        return Advance(fForward ? count : -count) == 0;
    if (fState == kNeoIterBeforeStart && fForward == (count > 0))
        NextMatch();
    if (fState == kNeoIterPastEnd && fForward != (count > 0))
        PreviousMatch();
    const int32_t wanted = std::abs(count);
    const int16_t direction = count > 0 ? WalkDirection() : static_cast<int16_t>(-WalkDirection());
    int32_t passed = 0;
    while (passed < wanted && fState == kNeoIterInRange) {
        if (Step(direction))
            ++passed;
    }
    return passed == wanted;
}

bool CNeoIterator::IsValid() const
{
    return fValid && fState == kNeoIterInRange && fLeaf && fPosition < fLeaf->GetCount() &&
           fLeaf->GetEntry(fPosition) != nullptr;
}

CNeoPersist* CNeoIterator::Next()
{
    Scope scope(*this);
    return NextMatch() ? CurrentObject() : nullptr;
}

CNeoPersist* CNeoIterator::Previous()
{
    Scope scope(*this);
    return PreviousMatch() ? CurrentObject() : nullptr;
}

CNeoCollection* CNeoIterator::RemoveCurrent()
{
    if (!fValid || fState != kNeoIterInRange || !fLeaf)
        return nullptr;
    Scope scope(*this);
    return fLeaf->RemoveAt(fPosition);
}

// Moves by count entries in tree order, ignoring the select, and returns how many steps were left
// over at the edge.
int32_t CNeoIterator::Advance(int32_t count)
{
    if (!fLeaf)
        return count;
    if (count == 0)
        return 0;
    Scope scope(*this);
    int32_t target = fPosition + count;
    CNeoCollection* leaf = fLeaf;
    if (target >= 0 && target < leaf->GetCount()) {
        fPosition = static_cast<int16_t>(target);
        return 0;
    }
    if (count > 0) {
        while (target >= leaf->GetCount()) {
            CNeoCollection* next = CNeoCollection::NextLeaf(leaf);
            if (!next) {
                MoveTo(leaf, static_cast<int16_t>(leaf->GetCount() - 1));
                fState = EndState(1);
                fValid = false;
                // The step over the edge counts as taken. From position 2 in a last leaf of 4
                // entries, a count of 5 gives target 7 and returns 3.
                return target - leaf->GetCount();
            }
            // The target becomes relative to the next leaf: position 2 of 4 plus 3 is 5, which is
            // position 1 there.
            target -= leaf->GetCount();
            leaf = next;
        }
    } else {
        while (target < 0) {
            CNeoCollection* previous = CNeoCollection::PreviousLeaf(leaf);
            if (!previous) {
                MoveTo(leaf, 0);
                fState = EndState(-1);
                fValid = false;
                return -target - 1;
            }
            leaf = previous;
            // Going back, the target counts from the end of the previous leaf: position 1 minus 3
            // is -2, which is position 2 in a leaf of 4.
            target += leaf->GetCount();
        }
    }
    MoveTo(leaf, static_cast<int16_t>(target));
    fState = kNeoIterInRange;
    fValid = true;
    return 0;
}

CNeoTempIterator::CNeoTempIterator(CNeoCollection* collection, int16_t index)
    : CNeoIterator(CNeoDatabase::GetCurrent(), collection, nullptr, true, -1, false)
{
    // The index holds only if the collection is a leaf; for an inner node MoveTo would replace it
    // with the first entry of the first leaf.
    MoveTo(collection, index);
    fValid = true;
}
