// What is selected in one open contig: nothing, whole fragment rows, a run of one sequence's
// bases, a run of one fragment's bases, or a run of contig columns. Every operation is defined in
// every state, so callers never test the state first; readers learn the state through a visitor.
#pragma once

#include "Utilities/Intervals.h"

#include <QObject>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <set>
#include <vector>

namespace HXModel {
class BaseContainer;
class Contig;
class Fragment;
class Sequence;
}
class ContigProjectItem;
class ContigSelectionVisitor;

class ContigSelection : public QObject, private boost::noncopyable {
    Q_OBJECT

public:
    using Interval = HXUtilities::Intervals::Interval;
    using FragmentSet = std::set<HXModel::Fragment*>;

    enum Kind { None = 0, Fragments = 1, SequenceBases = 2, FragmentBases = 3, Columns = 4 };

    // Writes the mirror image of a visited range into a target selection: the same bases counted
    // from the other end, so a range keeps covering its bases when their orientation flips.
    class Mirror;

    static boost::shared_ptr<ContigSelection> create(ContigProjectItem* contigItem);
    ~ContigSelection() override;

    Kind kind() const;
    ContigProjectItem* contigItem() const { return item; }
    // The range's ends as they were set, -1 while unset and in the kinds without a range: the
    // anchor stays where a range began, the end is the side that moves. The sequence of the two
    // sequence-range kinds, null in the others.
    int anchorIndex() const;
    int endIndex() const;
    HXModel::Sequence* sequence() const;

    // Switch the kind without emitting; each returns the new kind.
    Kind toFragments();
    Kind toColumns();
    Kind toSequenceBases(HXModel::Sequence* sequence);
    Kind toFragmentBases(HXModel::Fragment* fragment);

    // Change the data (where the kind holds such data) and emit changed.
    void clear();
    void setRange(const Interval& interval);
    void setFragments(const FragmentSet& fragments);
    void setCaret(int column);
    // Keeps the far side of the range fixed and moves the near side to the column.
    void extendTo(int column);
    void setEnd(int column);
    void setRangeAndCenter(const Interval& interval);

    virtual void accept(ContigSelectionVisitor& visitor);
    void mirror();

    // Rows lose the removed reads; a range on a removed read becomes nothing. Runs on
    // the contig's removal signal; a view that must not look at removed reads first calls it itself.
    void forget(const std::vector<HXModel::Fragment*>& removed);

signals:
    void changed();
    void autoCenter();

private:
    struct State;
    explicit ContigSelection(ContigProjectItem* contigItem);
    Kind toSequenceKind(Kind kind, HXModel::Sequence* sequence);
    bool holdsRange() const;
    void applyRange(const Interval& interval);

    ContigProjectItem* item;
    std::unique_ptr<State> state;
};

using ContigSelectionPtr = boost::shared_ptr<ContigSelection>;

class ContigSelectionVisitor {
public:
    using Interval = HXUtilities::Intervals::Interval;
    virtual ~ContigSelectionVisitor() = default;
    virtual void visitFragment(HXModel::Contig& contig, HXModel::Fragment& fragment) = 0;
    virtual void visitFragments(HXModel::Contig& contig, const ContigSelection::FragmentSet& fragments) = 0;
    virtual void visitSequenceBases(HXModel::Contig& contig, HXModel::Sequence& sequence, const Interval& range) = 0;
    virtual void visitFragmentBases(HXModel::Contig& contig, HXModel::Fragment& fragment, const Interval& range) = 0;
    virtual void visitColumns(HXModel::Contig& contig, const Interval& range) = 0;
    virtual void visitNothing(HXModel::Contig& contig) = 0;
};

class ContigSelection::Mirror : public ContigSelectionVisitor {
public:
    explicit Mirror(ContigSelection* target) : target(target) { }

    void visitFragment(HXModel::Contig&, HXModel::Fragment&) override { ignore(); }
    void visitFragments(HXModel::Contig&, const ContigSelection::FragmentSet&) override { ignore(); }
    void visitSequenceBases(HXModel::Contig& contig, HXModel::Sequence& sequence, const Interval& range) override;
    void visitFragmentBases(HXModel::Contig& contig, HXModel::Fragment& fragment, const Interval& range) override;
    void visitColumns(HXModel::Contig& contig, const Interval& range) override;
    void visitNothing(HXModel::Contig&) override { ignore(); }

    void ignore() { }
    // [n - end, n - begin) for n bases.
    static Interval mirrored(const HXModel::BaseContainer& bases, const Interval& interval);

private:
    ContigSelection* target;
};
