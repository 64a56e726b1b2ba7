/*
 * Presents one contig and its fragments as a parent item with child rows, and turns edits into a
 * model change followed by a signal. Plain queries forward to the contig, while children holds the
 * display order, which sorting changes without reordering the contig itself. The editing methods
 * change the model first and emit afterwards; those that return an undo action collect the model's
 * inverse and then the matching announcements. Making children needs shared_from_this, so
 * rebuildItems and addSequences work only once a shared pointer owns the item.
 */
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"

#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/HighliterSettings.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ContigInsertionInterval.h"
#include "Model/ProjectContents.h"
#include "Model/PropertyMap.h"
#include "Utilities/Assert.h"
#include "Utilities/CompositeFnc.h"
#include "Utilities/Ranges.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <sstream>

// Both pointers are kept raw and are not deleted by the item, so the contig and the contents must
// outlive it. No children exist until rebuildItems or addSequences makes them.
ContigProjectItem::ContigProjectItem(HXModel::Contig* contig, HXModel::ProjectContents* contents)
    : contigPointer(contig)
    , contents(contents)
{
}

ContigProjectItem::ContigProjectItem(const AlignedProjectItems& children, HXModel::Contig* contig,
                                     HXModel::ProjectContents* contents)
    : contigPointer(contig)
    , contents(contents)
    , children(children)
{
}

ContigProjectItem::~ContigProjectItem() = default;

boost::shared_ptr<ContigProjectItem> ContigProjectItem::create(HXModel::Contig* contig,
                                                               HXModel::ProjectContents* contents)
{
    // Two steps are needed: rebuildItems calls shared_from_this, which cannot work inside the
    // constructor because no shared pointer owns the object yet.
    auto item = boost::make_shared<ContigProjectItem>(contig, contents);
    item->rebuildItems();
    return item;
}

boost::shared_ptr<ContigProjectItem> ContigProjectItem::createWithItems(const AlignedProjectItems& children,
                                                                        HXModel::Contig* contig,
                                                                        HXModel::ProjectContents* contents)
{
    // The given children become the rows in their given order; unlike rebuildItems, this path does
    // not call setParent on them.
    return boost::make_shared<ContigProjectItem>(children, contig, contents);
}

void ContigProjectItem::accept(ProjectItemVisitor& visitor)
{
    // The visitor receives an owning pointer, so the item must already be held by a shared pointer
    // when it is visited.
    visitor.visitContig(boost::static_pointer_cast<ContigProjectItem>(shared_from_this()));
}

ProjectItemPtr ContigProjectItem::child(int index) const
{
    // An index out of range answers an empty pointer: with three children, 0 to 2 give a row,
    // while -1 and 3 give nothing.
    if (index < 0 || std::size_t(index) >= children.size())
        return {};
    return children[std::size_t(index)];
}

int ContigProjectItem::childCount() const { return int(children.size()); }

int ContigProjectItem::childIndex(const ProjectItemPtr& item) const
{
    // Matches by pointer identity, so a different item standing for the same fragment is not
    // found.
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&](const AlignedFragmentProjectItemPtr& child) { return child == item; });
    if (found == children.end()) {
        const std::string text = "Project Item: " + (item ? item->name() : QString()).toStdString()
                                 + " not in contig: " + name().toStdString();
        HXASSERT(false, text.c_str());
    }
    // If the assertion returns instead of throwing, a missing item yields childCount(), one past
    // the last row, for which child() answers an empty pointer.
    return int(found - children.begin());
}

bool ContigProjectItem::represents(const HXModel::Sequence* sequence) const { return sequence == contigPointer; }
bool ContigProjectItem::hasExperimentalData() const { return contigPointer->hasExperimentalData(); }
HXModel::Color ContigProjectItem::labelColor() const { return contigPointer->color(); }
// Model text is read as Latin-1 here, in label and in name: each byte becomes one character, so a
// two-byte UTF-8 letter would show as two characters.
QString ContigProjectItem::comment() const { return QString::fromLatin1(contigPointer->comments().c_str()); }
HXModel::ABNHandle ContigProjectItem::handle() const { return contigPointer->abnHandle(); }
QIcon ContigProjectItem::icon() const { return QIcon(QStringLiteral(":/images/contig.png")); }
HXModel::Kind ContigProjectItem::kind() const { return contigPointer->kind(); }
QString ContigProjectItem::label() const { return QString::fromLatin1(contigPointer->label().c_str()); }
boost::posix_time::ptime ContigProjectItem::modifiedDate() const { return contigPointer->modifiedDate(); }
QString ContigProjectItem::name() const { return QString::fromLatin1(contigPointer->name().c_str()); }
QString ContigProjectItem::sample() const { return QLatin1String(""); }
std::uint64_t ContigProjectItem::size() const { return contigPointer->size(); }

std::string ContigProjectItem::htmlDescription() const
{
    std::ostringstream html;
    html << "<h1>" << (contigPointer->isReferenceSequence() ? "Reference " : "") << "Contig of "
         << contigPointer->fragments().size() << " fragments</h1>"
         << "<u>Consensus Length</u>: " << contigPointer->size() << "<br/><br/>";
    HXModel::PropertyMap propertyMap;
    contigPointer->getProperties(propertyMap);
    html << propertyMap.toHtml() << "<br/><br/>"
         << "<h2>Consensus</h2>"
         << htmlBaseTable(*contigPointer, "",
                          [](const HXModel::Base& base) { return std::string(1, base.consensusBullet()); })
         << "<br/><br/><hr/><br/>";
    // The rows are described in display order, so a sort also reorders this text.
    for (const AlignedFragmentProjectItemPtr& child : children)
        html << child->htmlDescription();
    return html.str();
}

void ContigProjectItem::recalculateConsensus()
{
    for (const AlignedFragmentProjectItemPtr& child : children)
        child->recalculateConsensus();
    contigPointer->calculateConsensus();
}

std::vector<ProjectItemPtr> ContigProjectItem::projectItems() const
{
    return std::vector<ProjectItemPtr>(children.begin(), children.end());
}

std::vector<HXModel::Fragment*> ContigProjectItem::fragmentsOf(const AlignedProjectItems& items)
{
    std::vector<HXModel::Fragment*> fragments;
    fragments.reserve(items.size());
    for (const AlignedFragmentProjectItemPtr& item : items)
        fragments.push_back(item->fragment());
    return fragments;
}

void ContigProjectItem::addFragmentsTo(HXModel::Arrangement& arrangement) const
{
    for (const AlignedFragmentProjectItemPtr& child : children)
        child->addTo(arrangement);
}

AlignedFragmentProjectItemPtr ContigProjectItem::itemFor(const HXModel::Fragment* fragment) const
{
    for (const AlignedFragmentProjectItemPtr& child : children)
        if (child->represents(fragment))
            return child;
    HXASSERT(false, "Fragment not managed");
    return {};
}

HXModel::ProjectSettings& ContigProjectItem::projectSettings() const { return contents->settings(); }

// Built afresh from the current settings on each call. rebuildItems and addSequences call it once
// and hand the same value to every child they make in that pass.
RealBaseDisplayProperties ContigProjectItem::displayProperties() const
{
    return RealBaseDisplayProperties(ApplicationSettings::instance(), contents->settings(),
                                     HighliterSettings::instance(), ConfidenceSettings::instance(), QFont(), 0);
}

boost::shared_ptr<dna::CompositeBaseFormat> ContigProjectItem::baseFormat() const
{
    return makeCompositeBaseFormat(displayProperties());
}

HXModel::BaseContainer::Range ContigProjectItem::consensusRange(const HXUtilities::Intervals::Interval& interval) const
{
    return contigPointer->bases().rangeAt(interval);
}

// Replaces every child with a new item in the contig's own fragment order, so an earlier sort is
// lost and item pointers held elsewhere no longer match a row. No signal is emitted.
void ContigProjectItem::rebuildItems()
{
    const HXModel::Contig::Fragments fragments = contigPointer->fragments();
    const ProjectItemPtr self = shared_from_this();
    const RealBaseDisplayProperties properties = displayProperties();
    AlignedProjectItems rebuilt;
    rebuilt.reserve(fragments.size());
    for (HXModel::Fragment* fragment : fragments)
        rebuilt.push_back(boost::make_shared<AlignedFragmentProjectItem>(fragment, self, properties));
    // The new list is complete before the swap, so an exception while it is being built leaves the
    // old children in place.
    children.swap(rebuilt);
    for (const AlignedFragmentProjectItemPtr& child : children)
        child->setParent(self);
}

AlignedProjectItems
ContigProjectItem::addSequences(const std::vector<std::pair<HXModel::Fragment*, int>>& placedFragments)
{
    // Every fragment is checked before any joins: a reporter that throws leaves the contig as it was.
    std::vector<std::pair<HXModel::Fragment*, int>> joining;
    for (const auto& placed : placedFragments) {
        HXModel::Fragment* fragment = placed.first;
        if (!fragment) {
            HXASSERT(false, "Null fragment not added");
            continue;
        }
        const HXModel::Contig::Fragments& present = contigPointer->fragments();
        // The fragments accepted so far are searched too, so one given twice in a call joins once,
        // at its first offset: {A, 3} followed by {A, 7} places A at 3 when the reporter returns.
        const bool held = std::find(present.begin(), present.end(), fragment) != present.end() ||
                          std::any_of(joining.begin(), joining.end(), [fragment](const auto& other) {
                              return other.first == fragment;
                          });
        if (held) {
            HXASSERT(false, "Fragment already in the contig");
            continue;
        }
        joining.push_back(placed);
    }
    AlignedProjectItems added;
    // With nothing left to add, the consensus is not recalculated, the contig is not marked dirty
    // and no signal goes out.
    if (joining.empty())
        return added;
    const ProjectItemPtr self = shared_from_this();
    const RealBaseDisplayProperties properties = displayProperties();
    for (const auto& [fragment, offset] : joining) {
        contigPointer->push_back(*fragment, offset);
        added.push_back(boost::make_shared<AlignedFragmentProjectItem>(fragment, self, properties));
        children.push_back(added.back());
    }
    // Offsets settle before the consensus is calculated, so its columns match the final places of
    // the reads: reads at 0 and 5 joined by one at -3 end up at 3, 8 and 0.
    contigPointer->normalizeContigOffsets();
    contigPointer->calculateConsensus();
    contigPointer->setDataDirty();
    emit sequencesAdded(added);
    return added;
}

// Takes the reads out of the model, then the rows out of children, then tells the listeners. The
// list passed in must not be children itself, because the loop erases from that member.
AlignedProjectItems ContigProjectItem::removeSequences(const AlignedProjectItems& items)
{
    contigPointer->removeFragments(fragmentsOf(items));
    for (const AlignedFragmentProjectItemPtr& item : items) {
        item->setParent({});
        // For an item that is not a row, remove returns the end iterator, the erased span is empty
        // and children stays as it was.
        children.erase(std::remove(children.begin(), children.end(), item), children.end());
    }
    // Emitted once neither the contig nor the rows hold the reads. ContigSelection drops its
    // pointers to them on this signal, which must happen before the caller, as the new owner,
    // deletes any.
    emit sequencesRemoved(items);
    return items;
}

AlignedProjectItems ContigProjectItem::removeAllSequences()
{
    // The copy is essential: removeSequences erases from children while looping over its argument,
    // and passing the member directly would invalidate that loop.
    return removeSequences(AlignedProjectItems(children));
}

void ContigProjectItem::sortFragments(int sortType, const HXModel::ABNParams& parameters)
{
    // With a predicate that accepts every child, sort type 8 gives equal keys throughout and the
    // order comes from the tie-breaks.
    sortFragments(sortType, parameters, HXUtilities::AlwaysTrue());
}

void ContigProjectItem::sortFragments(int sortType, const HXModel::ABNParams& parameters,
                                      const AlignedItemPredicate& selected)
{
    AlignedProjectItems sorted = sortedFragments(children, sortType, parameters, selected);
    children.swap(sorted);
    // Emitted even when the order comes out unchanged, so listeners cannot take it as proof that a
    // row moved.
    emit orderHasChanged();
}

void ContigProjectItem::sortFragments(const AlignedItemLess& less)
{
    // Sort a copy: a key that throws half way (a size beyond int) leaves the rows as they were.
    AlignedProjectItems sorted(children);
    // std::sort requires a strict weak ordering: less must answer false for a child compared with
    // itself, or the behaviour is undefined.
    std::sort(sorted.begin(), sorted.end(), less);
    children.swap(sorted);
    emit orderHasChanged();
}

ContigProjectItem::UndoAction ContigProjectItem::insertGaps(const HXModel::ContigInsertionInterval& insertion)
{
    CompositeFnc undo;
    undo.push_back(contigPointer->insertGaps(insertion));
    // The lambda below captures this count by value, so the undo action does not depend on the
    // insertion object, which may be gone by then. For three columns the edit emits
    // scrollOnInsert(3) and its undo scrollOnInsert(-3).
    const int columns = insertion.columnCount();
    undo.push_back([this, columns] { emit scrollOnInsert(-columns); });
    undo.push_back([this] { emit contigContentsChanged(); });
    emit scrollOnInsert(columns);
    emit contigContentsChanged();
    return undo;
}

ContigProjectItem::UndoAction ContigProjectItem::insertGaps(HXModel::Fragment& fragment,
                                                            const HXModel::ContigInsertionInterval& insertion)
{
    CompositeFnc undo;
    undo.push_back(contigPointer->insertGaps(fragment, insertion));
    // Asked after the edit, with the fragment where the insertion left it.
    const int columns = insertion.columnCountWithin(fragment.contigInterval());
    HXModel::Fragment* const edited = &fragment;
    undo.push_back([this, columns] { emit scrollOnInsert(-columns); });
    undo.push_back([this, edited] { emit fragmentChangedSignal(*edited); });
    emit scrollOnInsert(columns);
    emit fragmentChangedSignal(fragment);
    return undo;
}

ContigProjectItem::UndoAction ContigProjectItem::matchBases(HXModel::Fragment& fragment, const Interval& fragmentIndices)
{
    CompositeFnc undo;
    // The call edits the model at once and returns the inverse, which becomes the first undo step,
    // so views are told only after the bases are back.
    undo.push_back(contigPointer->matchBases(fragment, fragmentIndices));
    undo.push_back([this] { emit contigContentsChanged(); });
    emit contigContentsChanged();
    return undo;
}

ContigProjectItem::UndoAction ContigProjectItem::reverseComplement()
{
    // The model has no undo of its own here: reverse-complementing twice restores the contig.
    contigPointer->reverseComplement();
    CompositeFnc undo;
    HXModel::Contig* const contig = contigPointer;
    undo.push_back([contig] { contig->reverseComplement(); });
    undo.push_back([this] { emit contigContentsChanged(); });
    emit contigContentsChanged();
    return undo;
}

ContigProjectItem::UndoAction ContigProjectItem::revertChildsBasesToExperimental(HXModel::Fragment& fragment,
                                                                                 const Interval& originalIndices)
{
    // Both figures must be taken before the revert: the offset change is asked of the fragment in
    // its present state, and sizeBefore is needed to notice that the contig grew.
    const int offsetChange = fragment.contigOffsetChangeForRevertOver(originalIndices);
    const std::uint64_t sizeBefore = size();
    CompositeFnc undo;
    undo.push_back(contigPointer->revertChildsBasesToExperimental(fragment, originalIndices));
    HXModel::Fragment* const edited = &fragment;
    undo.push_back([this, edited] { emit fragmentChangedSignal(*edited); });
    emit fragmentChangedSignal(fragment);
    // Either a shift or growth is announced. A change of -2 emits -2 now and 2 on undo; growth
    // from 100 to 102 without a shift emits 0 both times; a contig that only shrinks, without a
    // shift, emits just the fragment signal.
    if (offsetChange != 0 || size() > sizeBefore) {
        undo.push_back([this, offsetChange] { emit contigOffsetsReadjusted(-offsetChange); });
        emit contigOffsetsReadjusted(offsetChange);
    }
    return undo;
}

void ContigProjectItem::doSuppressingConsensusTilEnd(const boost::function<void()>& edit,
                                                     const std::optional<Interval>& columns)
{
    contigPointer->doSuppressingConsensusTilEnd(edit, columns);
}

void ContigProjectItem::editColumns(const boost::function<void()>& edit, const Interval& columns)
{
    // The same columns limit both the consensus recalculation and the redraw, so an edit reaching
    // outside them would leave an outdated consensus and outdated views there.
    doSuppressingConsensusTilEnd(edit, columns);
    emit columnsEdited(columns);
}

void ContigProjectItem::edit(const boost::function<void()>& edit)
{
    // Without columns the recalculation has no limit, which suits edits that change a read's
    // length, since bases after the edit can move to other columns.
    doSuppressingConsensusTilEnd(edit, std::nullopt);
    emit contigContentsChanged();
}

void ContigProjectItem::deleteFragmentBases(const boost::function<void()>& edit, HXModel::Fragment& fragment)
{
    doSuppressingConsensusTilEnd(edit, std::nullopt);
    // The fragment is passed on after edit has run, so edit may delete its bases but must not
    // destroy the fragment itself.
    emit fragmentBasesDeleted(fragment);
}
