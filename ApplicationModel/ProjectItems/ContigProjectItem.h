// The item of one contig of an open project. Its children are one aligned fragment item per
// fragment, in display order. It is also the object through which a contig's views hear of
// changes made through the item: each such change emits one of its signals.
#pragma once

#include "ApplicationModel/ProjectItems/FragmentProjectItem.h"

#include <QObject>

#include <boost/function.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace HXModel {
class ABNParams;
class Contig;
class ContigInsertionInterval;
class ProjectContents;
class ProjectSettings;
}

using AlignedProjectItems = std::vector<AlignedFragmentProjectItemPtr>;
// True when the first child orders before the second.
using AlignedItemLess = boost::function<bool(const AlignedFragmentProjectItemPtr&, const AlignedFragmentProjectItemPtr&)>;
using AlignedItemPredicate = boost::function<bool(const AlignedFragmentProjectItemPtr&)>;

// The order of one sort type, numbered as the contig preference ContigSortType: 1 date (newest
// first), 2 assemble-by-name handle, 3 label, 4 name, 5 position, 6 size (largest first), 7 strand,
// 8 the predicate's answer (false first); any other value sorts by name. Ties fall back to
// position and then name. Undated children sort after every dated one, so the date order stays a
// strict weak ordering when dated and undated children are mixed.
AlignedItemLess makeFragmentComparator(int sortType, const HXModel::ABNParams& parameters,
                                       const AlignedItemPredicate& selected);
// The items in the order of makeFragmentComparator (children of equal keys keep their order), each
// child's key made once.
AlignedProjectItems sortedFragments(const AlignedProjectItems& items, int sortType,
                                    const HXModel::ABNParams& parameters, const AlignedItemPredicate& selected);

class ContigProjectItem : public QObject, public ProjectItem {
    Q_OBJECT

public:
    // Use create: the children need the item's shared self-reference.
    ContigProjectItem(HXModel::Contig* contig, HXModel::ProjectContents* contents);
    ContigProjectItem(const AlignedProjectItems& children, HXModel::Contig* contig, HXModel::ProjectContents* contents);
    ~ContigProjectItem() override;

    static boost::shared_ptr<ContigProjectItem> create(HXModel::Contig* contig, HXModel::ProjectContents* contents);
    static boost::shared_ptr<ContigProjectItem> createWithItems(const AlignedProjectItems& children,
                                                                HXModel::Contig* contig,
                                                                HXModel::ProjectContents* contents);

    void accept(ProjectItemVisitor& visitor) override;
    ProjectItemPtr child(int index) const override;
    int childCount() const override;
    int childIndex(const ProjectItemPtr& child) const override;
    bool represents(const HXModel::Sequence* sequence) const override;
    bool hasExperimentalData() const override;
    HXModel::Color labelColor() const override;
    QString comment() const override;
    HXModel::ABNHandle handle() const override;
    QIcon icon() const override;
    HXModel::Kind kind() const override;
    QString label() const override;
    boost::posix_time::ptime modifiedDate() const override;
    QString name() const override;
    QString sample() const override;
    std::uint64_t size() const override;
    std::string htmlDescription() const override;
    void recalculateConsensus() override;

    HXModel::Contig* contig() const { return contigPointer; }
    AlignedProjectItems items() const { return children; }
    std::vector<ProjectItemPtr> projectItems() const;
    std::vector<HXModel::Fragment*> fragments() const { return fragmentsOf(children); }
    static std::vector<HXModel::Fragment*> fragmentsOf(const AlignedProjectItems& items);
    void addFragmentsTo(HXModel::Arrangement& arrangement) const;
    // Empty, after reporting "Fragment not managed", for a fragment no child stands for.
    AlignedFragmentProjectItemPtr itemFor(const HXModel::Fragment* fragment) const;
    HXModel::ProjectSettings& projectSettings() const;
    RealBaseDisplayProperties displayProperties() const;
    boost::shared_ptr<dna::CompositeBaseFormat> baseFormat() const;
    HXModel::BaseContainer::Range consensusRange(const HXUtilities::Intervals::Interval& interval) const;

    void rebuildItems();
    // Each fragment joins the contig at its contig offset, as a row after the present ones, and
    // the contig owns it afterwards (the caller has taken it out of wherever it was). Offsets are
    // then normalised, so the leftmost read starts at column 0, and the consensus is recalculated.
    // A fragment the contig holds already, or a null one, is reported and left out. Emits
    // sequencesAdded with the new rows' items, in the order given; answers them.
    AlignedProjectItems addSequences(const std::vector<std::pair<HXModel::Fragment*, int>>& placedFragments);
    // The fragments leave the contig; the caller owns them afterwards.
    AlignedProjectItems removeSequences(const AlignedProjectItems& items);
    AlignedProjectItems removeAllSequences();

    // Reorders the children (the rows of the contig's views) and emits orderHasChanged. Equal
    // keys may change their relative order.
    void sortFragments(int sortType, const HXModel::ABNParams& parameters);
    void sortFragments(int sortType, const HXModel::ABNParams& parameters, const AlignedItemPredicate& selected);
    void sortFragments(const AlignedItemLess& less);

    // Base edits go through the item so the contig's views hear of them. Each returns the action
    // that undoes the model change and then re-announces it in reverse; the action refers to this
    // item and the fragment, so it must not outlive them. A failing model edit leaves before any
    // signal is emitted.
    using UndoAction = boost::function<void()>;
    using Interval = HXUtilities::Intervals::Interval;
    UndoAction insertGaps(const HXModel::ContigInsertionInterval& insertion);
    UndoAction insertGaps(HXModel::Fragment& fragment, const HXModel::ContigInsertionInterval& insertion);
    UndoAction matchBases(HXModel::Fragment& fragment, const Interval& fragmentIndices);
    UndoAction reverseComplement();
    UndoAction revertChildsBasesToExperimental(HXModel::Fragment& fragment, const Interval& originalIndices);
    // Run an edit with the consensus held back, recalculated once at the end (over the columns
    // when given).
    void doSuppressingConsensusTilEnd(const boost::function<void()>& edit, const std::optional<Interval>& columns);
    // An edit that changes bases only within the columns and keeps every read's length (a base
    // typed over another): announced as columnsEdited, so views redraw those columns alone.
    void editColumns(const boost::function<void()>& edit, const Interval& columns);
    void edit(const boost::function<void()>& edit);
    void deleteFragmentBases(const boost::function<void()>& edit, HXModel::Fragment& fragment);

signals:
    void contigContentsChanged();
    void columnsEdited(HXUtilities::Intervals::Interval columns);
    void orderHasChanged();
    void scrollOnInsert(int baseCount);
    // Named apart from the operation that emits it, so the two do not overload.
    void sequencesRemoved(AlignedProjectItems items);
    void sequencesAdded(AlignedProjectItems items);
    void fragmentBasesDeleted(HXModel::Fragment& fragment);
    void fragmentChangedSignal(HXModel::Fragment& fragment);
    void contigOffsetsReadjusted(int delta);
    void referenceSequenceToggledSignal();

private:
    HXModel::Contig* contigPointer;
    HXModel::ProjectContents* contents;
    AlignedProjectItems children;
};

using ContigProjectItemPtr = boost::shared_ptr<ContigProjectItem>;
