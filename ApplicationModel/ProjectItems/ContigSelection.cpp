/*
 * Keeps the selection of one contig as a kind plus the data that kind uses, and announces changes
 * to it. Switching the kind is silent and drops the old kind's data; the setters then store a
 * value only where the current kind can hold it, so a caller switches first and sets afterwards.
 * The setters emit changed even when the value was ignored. Readers go through accept, which turns
 * the kind into one visitor call, and mirror uses that path to write a reflected range back into
 * the same selection.
 */
#include "ApplicationModel/ProjectItems/ContigSelection.h"

#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"

// The kind decides which fields count: fragments for whole rows, sequence for the two sequence
// kinds, and anchor and end for those two and Columns. An end of -1 is unset.
struct ContigSelection::State {
    Kind kind = None;
    HXModel::Sequence* sequence = nullptr;
    int anchor = -1;
    int end = -1;
    FragmentSet fragments;

    void reset()
    {
        fragments.clear();
        sequence = nullptr;
        anchor = -1;
        end = -1;
    }
};

ContigSelection::ContigSelection(ContigProjectItem* contigItem) : item(contigItem), state(std::make_unique<State>())
{
    // Removed reads belong to whoever removed them and may be deleted at once: the selection must
    // not keep pointing at them.
    connect(contigItem, &ContigProjectItem::sequencesRemoved, this,
            [this](const AlignedProjectItems& removed) { forget(ContigProjectItem::fragmentsOf(removed)); });
}

void ContigSelection::forget(const std::vector<HXModel::Fragment*>& removed)
{
    bool lost = false;
    for (HXModel::Fragment* fragment : removed) {
        // The erase stands before the || so that it runs for every removed read; with lost in
        // front, the first hit would stop later reads from being erased.
        lost = state->fragments.erase(fragment) > 0 || lost;
        if (state->sequence == fragment)
            lost = true;
    }
    if (!lost)
        return;
    // Selected rows that survive stay selected: removing A from {A, B} leaves {B}, and removing
    // both leaves the kind at Fragments with an empty set.
    if (state->kind != Fragments) {
        state->reset();
        state->kind = None;
    }
    emit changed();
}

ContigSelection::~ContigSelection() = default;

boost::shared_ptr<ContigSelection> ContigSelection::create(ContigProjectItem* contigItem)
{
    return boost::shared_ptr<ContigSelection>(new ContigSelection(contigItem));
}

ContigSelection::Kind ContigSelection::kind() const { return state->kind; }
int ContigSelection::anchorIndex() const { return holdsRange() ? state->anchor : -1; }
int ContigSelection::endIndex() const { return holdsRange() ? state->end : -1; }
HXModel::Sequence* ContigSelection::sequence() const { return state->sequence; }

ContigSelection::Kind ContigSelection::toFragments()
{
    // A repeated call keeps the rows already chosen; only a switch from another kind starts with
    // none.
    if (state->kind != Fragments) {
        state->reset();
        state->kind = Fragments;
    }
    return state->kind;
}

ContigSelection::Kind ContigSelection::toColumns()
{
    if (state->kind != Columns) {
        state->reset();
        state->kind = Columns;
    }
    return state->kind;
}

ContigSelection::Kind ContigSelection::toSequenceKind(Kind kind, HXModel::Sequence* sequence)
{
    // The same sequence in the same kind keeps its range: re-selecting a row must not lose it.
    if (state->kind == kind && state->sequence == sequence)
        return kind;
    state->fragments.clear();
    state->sequence = sequence;
    state->anchor = -1;
    state->end = -1;
    state->kind = kind;
    return kind;
}

ContigSelection::Kind ContigSelection::toSequenceBases(HXModel::Sequence* sequence)
{
    return toSequenceKind(SequenceBases, sequence);
}

ContigSelection::Kind ContigSelection::toFragmentBases(HXModel::Fragment* fragment)
{
    return toSequenceKind(FragmentBases, fragment);
}

bool ContigSelection::holdsRange() const
{
    return state->kind == SequenceBases || state->kind == FragmentBases || state->kind == Columns;
}

void ContigSelection::clear()
{
    if (state->kind != None) {
        state->reset();
        state->kind = None;
    }
    emit changed();
}

void ContigSelection::applyRange(const Interval& interval)
{
    if (holdsRange()) {
        state->anchor = interval.beginIndex();
        // The stored end is the last index inside the range, not the bound after it: [4, 8) is
        // kept as anchor 4 and end 7.
        state->end = interval.indexLast();
    }
}

void ContigSelection::setRange(const Interval& interval)
{
    applyRange(interval);
    emit changed();
}

void ContigSelection::setRangeAndCenter(const Interval& interval)
{
    applyRange(interval);
    emit changed();
    // Comes after changed, so views know the new range before they are asked to centre on it.
    emit autoCenter();
}

void ContigSelection::setFragments(const FragmentSet& fragments)
{
    if (state->kind == Fragments)
        state->fragments = fragments;
    emit changed();
}

void ContigSelection::setCaret(int column)
{
    if (holdsRange())
        state->anchor = state->end = column;
    emit changed();
}

void ContigSelection::extendTo(int column)
{
    if (holdsRange()) {
        if (state->anchor == -1 && state->end == -1) {
            state->anchor = column;
        } else {
            const Interval range = Interval::spanning(state->anchor, state->end);
            // From anchor 4 and end 7, column 2 gives anchor 7 and end 2, column 10 gives 4 and
            // 10, and column 5 shrinks the range to 4 and 5.
            state->anchor = column < range.beginIndex() ? range.indexLast() : range.indexFirst();
        }
        state->end = column;
    }
    emit changed();
}

void ContigSelection::setEnd(int column)
{
    if (holdsRange())
        state->end = column;
    emit changed();
}

void ContigSelection::accept(ContigSelectionVisitor& visitor)
{
    HXModel::Contig& contig = *item->contig();
    const auto range = [this] { return Interval::spanning(state->anchor, state->end); };
    switch (state->kind) {
    case None:
        visitor.visitNothing(contig);
        break;
    case Fragments:
        // Only a single row goes to visitFragment, so visitFragments must cope with an empty set
        // as well as with several rows.
        if (state->fragments.size() == 1)
            visitor.visitFragment(contig, **state->fragments.begin());
        else
            visitor.visitFragments(contig, state->fragments);
        break;
    case SequenceBases:
        visitor.visitSequenceBases(contig, *state->sequence, range());
        break;
    case FragmentBases:
        // The downcast holds because toFragmentBases is the only way into this kind and it takes a
        // Fragment.
        visitor.visitFragmentBases(contig, static_cast<HXModel::Fragment&>(*state->sequence), range());
        break;
    case Columns:
        visitor.visitColumns(contig, range());
        break;
    }
}

void ContigSelection::mirror()
{
    Mirror mirror(this);
    // The visitor changes this selection during the visit; that works because the range was built
    // before the call. Afterwards the anchor is at the lower index, whichever side it was on.
    accept(mirror);
}

ContigSelection::Interval ContigSelection::Mirror::mirrored(const HXModel::BaseContainer& bases,
                                                           const Interval& interval)
{
    // With 10 bases, [2, 5) becomes [5, 8), and reflecting again gives [2, 5) back.
    return interval.reflected(Interval(0, int(bases.size())));
}

void ContigSelection::Mirror::visitSequenceBases(HXModel::Contig&, HXModel::Sequence& sequence, const Interval& range)
{
    target->setRangeAndCenter(mirrored(sequence.bases(), range));
}

void ContigSelection::Mirror::visitFragmentBases(HXModel::Contig&, HXModel::Fragment& fragment, const Interval& range)
{
    // The range counts the fragment's own bases, so it is reflected within the fragment's length,
    // not the contig's.
    target->setRangeAndCenter(mirrored(fragment.bases(), range));
}

void ContigSelection::Mirror::visitColumns(HXModel::Contig& contig, const Interval& range)
{
    target->setRangeAndCenter(mirrored(contig.bases(), range));
}
