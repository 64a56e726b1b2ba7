// Contigs: fragment ownership, the reference fragment, consensus recalculation by the chosen
// method, and the column edits, splitting, collapsing and evidence-based end trimming.
#include "Model/Contig.h"

#include "Model/ConsensusByConfidence.h"
#include "Model/ConsensusByInclusivity.h"
#include "Model/ConsensusByPlurality.h"
#include "Model/ConsensusForAssembly.h"
#include "Model/ContigInsertionInterval.h"
#include "Model/FragmentSplitter.h"
#include "Model/InnerContext.h"
#include "Model/SequenceVisitor.h"
#include "Model/TrimContext.h"
#include "Utilities/Assert.h"
#include "Utilities/CompositeFnc.h"

#include <algorithm>
#include <climits>

namespace HXModel {

using HXUtilities::Intervals::Interval;

// Keeps a group of aligned fragments, which the contig owns and deletes, together with the
// consensus bases computed from them. A fragment is placed by its column offset, and edits change
// the fragments or offsets before the consensus is recomputed or patched to match. m_fragments
// holds the order, m_members mirrors it for lookup, and m_reference points to one of the fragments
// without owning it separately. While m_suppressConsensus is set, calculateConsensus and
// calculateConsensusOverRange return early, so an edit of many steps recalculates once at its end.
// Several edits return an undo function. The method stored here is static, so contigs share one
// choice.
ConsensusMethod Contig::s_consensusMethod = ConsensusByPluralityMethod;

namespace {

// Contig checks carry the source name and line that the companion's reports have always shown.
void reportContig(char const* message, int line)
{
    HXUtilities::assertFailure(message, "Model/Contig", line);
}

// Intervals are half-open, so 4 to 7 has length 3 and equal ends give 0.
int length(Interval const& interval)
{
    return interval.endIndex() - interval.beginIndex();
}

// Puts the suppress-consensus flag back when the scope ends, also by an exception.
class SuppressionGuard {
public:
    // The former value is saved rather than assumed false, so a guard inside another guard does
    // not switch recalculation back on too early.
    explicit SuppressionGuard(bool& flag) : flag(flag), saved(flag) { flag = true; }
    ~SuppressionGuard() { flag = saved; }
    // A copy would write the saved value back a second time, at the wrong moment.
    SuppressionGuard(SuppressionGuard const&) = delete;
    SuppressionGuard& operator=(SuppressionGuard const&) = delete;

private:
    // Refers to the contig's own flag, so the guard must not outlive the contig.
    bool& flag;
    bool saved;
};

// Shared by all contigs and never reset here, so successive collapses get the names contig[1],
// contig[2] and so on. It is a plain int without synchronization.
int collapseCounter = 0;

} // namespace

Contig::Contig() = default;

// Takes ownership of the fragments and leaves their offsets as they are. Null and repeated
// pointers are skipped, because a pointer stored twice would be deleted twice. The consensus
// starts empty; a caller that needs it must calculate it afterwards, as collapse does.
Contig::Contig(Fragments const& fragments, bool sequencedStrand, PropertyMap const& properties)
    : Sequence(sequencedStrand, properties), m_handle(properties)
{
    std::vector<Base> none;
    m_consensus = BaseContainer(none, sequencedStrand);
    for (Fragment* fragment : fragments)
        if (fragment && !contains(fragment))
            appendFragment(fragment);
    updateContigReferenceSequence();
}

Contig::~Contig()
{
    for (Fragment* fragment : m_fragments)
        delete fragment;
}

// Looks in m_members instead of scanning the vector, which matters with many fragments. Null is
// never a member.
bool Contig::contains(Fragment const* fragment) const
{
    return fragment && m_members.count(fragment) != 0;
}

// Together with eraseFragment this keeps m_members equal to the content of m_fragments. Code that
// changes one without the other breaks contains and the checks built on it.
void Contig::appendFragment(Fragment* fragment)
{
    m_fragments.push_back(fragment);
    m_members.insert(fragment);
}

void Contig::eraseFragment(Fragments::iterator position)
{
    // The set entry goes first, because erasing from the vector invalidates the iterator that is
    // read here.
    m_members.erase(*position);
    m_fragments.erase(position);
}

void Contig::forceLoadLazydata()
{
    for (Fragment* fragment : m_fragments)
        fragment->forceLoadLazydata();
}

void Contig::clearIds()
{
    for (Fragment* fragment : m_fragments)
        fragment->clearIds();
    id = 0;
}

void Contig::accept(SequenceVisitor& visitor)
{
    visitor.visit(*this);
}

Kind Contig::kind() const
{
    // The count includes the reference fragment, since that is in m_fragments too.
    std::string const count = std::to_string(m_fragments.size());
    if (hasReferenceSequence())
        return Kind(1, "Ref: Contig of " + count);
    return Kind(3, "Contig of " + count);
}

bool Contig::hasExperimentalData() const
{
    return std::any_of(m_fragments.begin(), m_fragments.end(),
                       [](Fragment const* fragment) { return fragment->hasExperimentalData(); });
}

bool Contig::isGap(int column) const
{
    // The negative test comes before the cast, which would turn -1 into a huge unsigned index. A
    // bad column is reported and answered as not a gap.
    if (column < 0 || static_cast<std::size_t>(column) >= m_consensus.size()) {
        reportContig("index out of range", 495);
        return false;
    }
    return m_consensus.at(static_cast<std::size_t>(column)).isGap();
}

void Contig::setScalarsDirty()
{
    m_scalarsDirty = true;
    stampModifiedDate();
}

void Contig::setDataDirty()
{
    m_dataDirty = true;
    stampModifiedDate();
}

void Contig::setScalarsDirty(Fragment& fragment)
{
    fragment.setScalarsDirty();
    setScalarsDirty();
}

void Contig::setDataDirty(Fragment& fragment)
{
    fragment.setDataDirty();
    setDataDirty();
}

bool Contig::numberingGoesBackwards() const
{
    if (hasReferenceSequence())
        return m_reference->numberingGoesBackwards();
    return Sequence::numberingGoesBackwards();
}

Position Contig::position(int column) const
{
    // With a reference, numbering follows it: the contig column is turned into the reference's own
    // index. If the reference starts at column 10, column 12 asks for its index 2, and column 8
    // asks for -2.
    if (m_reference)
        return m_reference->position(column - m_reference->contigOffset());
    return Sequence::position(column);
}

void Contig::getProperties(PropertyMap& properties) const
{
    Sequence::getProperties(properties);
    // Both handle properties are written or neither, which matches restoreScalars, where both must
    // be present.
    if (!m_handle.isNull) {
        properties.setProperty(AbnHandleTextProperty, m_handle.text);
        properties.setProperty(AbnHandleIndexProperty, m_handle.index);
    }
}

void Contig::restoreScalars(PropertyMap const& properties)
{
    Sequence::restoreScalars(properties);
    // When either property is absent the present handle stays unchanged instead of being cleared.
    if (properties.hasProperty(AbnHandleTextProperty) && properties.hasProperty(AbnHandleIndexProperty))
        m_handle = ABNHandle(properties);
}

// Takes ownership of the fragment but does not recalculate the consensus. A fragment that is
// already owned is reported and left as it is, its offset included.
void Contig::push_back(Fragment& fragment, int offset)
{
    if (contains(&fragment)) {
        reportContig("Illegal to adopt already owned sequence", 191);
        return;
    }
    appendFragment(&fragment);
    fragment.setContig(this);
    fragment.setContigOffset(offset);
    // The rescan picks the first flagged fragment in list order, so an added reference does not
    // displace one that stands before it.
    if (fragment.isReferenceSequence())
        updateContigReferenceSequence();
}

// Pass false for recalculate when adding many fragments, and recalculate once after the last one.
void Contig::adoptFragment(Fragment& fragment, int offset, bool recalculate)
{
    push_back(fragment, offset);
    if (recalculate)
        calculateConsensus();
}

// Hands the fragment back to the caller, who then owns it; it is not deleted. The reference
// pointer, the other offsets and the consensus are not updated here, so that removeFragments can
// do this once for a whole batch.
void Contig::removeFragment(Fragment& fragment)
{
    if (!contains(&fragment)) {
        reportContig("Contig does not contain the fragment being removed", 359);
        return;
    }
    eraseFragment(std::find(m_fragments.begin(), m_fragments.end(), &fragment));
    fragment.stripGaps(false);
    fragment.setContigOffset(0);
}

Contig::Fragments Contig::removeFragments(Fragments const& fragments)
{
    // The copy allows the argument to be the contig's own fragment list, which shrinks during the
    // loop. Entries must not be null.
    Fragments const removed = fragments;
    for (Fragment* fragment : removed)
        removeFragment(*fragment);
    // The reference is looked up again first, because calculateConsensus reads m_reference and it
    // may point to a fragment that has just left.
    updateContigReferenceSequence();
    normalizeContigOffsets();
    calculateConsensus();
    setDataDirty();
    return removed;
}

void Contig::abandon(Fragment& fragment)
{
    fragment.stripGaps(false);
    fragment.setContigOffset(0);
}

// Empties the contig and passes ownership of the fragments to the caller. After the swap the
// destructor has nothing left to delete. The consensus is not recalculated.
Contig::Fragments Contig::abandonChildren()
{
    Fragments abandoned;
    abandoned.swap(m_fragments);
    m_members.clear();
    for (Fragment* fragment : abandoned) {
        fragment->stripGaps(false);
        fragment->setContigOffset(0);
    }
    updateContigReferenceSequence();
    return abandoned;
}

// Scans in list order, so with duplicate names the result depends on the current sorting. Returns
// null when no name matches.
Fragment* Contig::findFirstFragmentPtr(std::string const& name) const
{
    for (Fragment* fragment : m_fragments)
        if (fragment->name() == name)
            return fragment;
    return nullptr;
}

// Equal offsets are decided by size, the shorter first, and then by name. Fragments equal in all
// three may end up in either order, since std::sort is not stable.
bool ContigOffsetLess::operator()(Fragment const* a, Fragment const* b) const
{
    if (a->contigOffset() != b->contigOffset())
        return a->contigOffset() < b->contigOffset();
    if (a->size() != b->size())
        return a->size() < b->size();
    return a->name() < b->name();
}

void Contig::sortChildrenByContigOffset()
{
    std::sort(m_fragments.begin(), m_fragments.end(), ContigOffsetLess());
}

// Moves all fragments together so that the leftmost starts at column 0: offsets -3, 0 and 5 become
// 0, 3 and 8. Relative alignment is unchanged.
Contig::UndoFunction Contig::normalizeContigOffsets()
{
    int smallest = INT_MAX;
    for (Fragment const* fragment : m_fragments)
        smallest = std::min(smallest, fragment->contigOffset());
    // For an empty contig smallest is still INT_MAX and must not be used as a shift. The returned
    // undo function is empty when nothing moved.
    if (m_fragments.empty() || smallest == 0)
        return {};
    return adjustChildOffsetsBy(-smallest);
}

Contig::UndoFunction Contig::adjustChildOffsetsBy(int delta)
{
    for (Fragment* fragment : m_fragments)
        fragment->adjustOffset(delta);
    // The undo function shifts whichever fragments the contig holds when it runs, so it needs the
    // same membership as now and a contig that is still alive.
    return [this, delta] { adjustChildOffsetsBy(-delta); };
}

void Contig::reverseComplementAlignedSequence(Fragment& fragment)
{
    fragment.reverseComplement();
    // Mirrors the placement within the contig: in 100 columns, a fragment covering 10 to 30 moves
    // to offset 70.
    fragment.setContigOffset(static_cast<int>(size()) - fragment.contigInterval().endIndex());
}

// The reference is left out, so the result shows where other fragments give coverage. Empty
// intervals are not inserted.
HXUtilities::CompositeIntervalSet Contig::coverageIntervals() const
{
    HXUtilities::CompositeIntervalSet coverage;
    for (Fragment const* fragment : m_fragments)
        if (!fragment->isReferenceSequence()) {
            Interval const covered = fragment->coverageInterval();
            if (!covered.empty())
                coverage.insert(covered);
        }
    return coverage;
}

// Expects a fragment of this contig, since the pointer is kept without a membership check. The old
// reference loses its flag first, so a later updateContigReferenceSequence does not find it again.
// Choosing the present reference again does no recalculation.
void Contig::setReferenceSequence(Fragment& fragment)
{
    if (m_reference == &fragment)
        return;
    if (m_reference)
        m_reference->setIsReferenceSequence(false);
    if (!fragment.isReferenceSequence())
        fragment.setIsReferenceSequence(true);
    m_reference = &fragment;
    calculateConsensus();
}

// Must run after fragments leave or are regrouped, or m_reference could point to a fragment the
// contig no longer owns. The first flagged fragment wins; with none the pointer is null.
void Contig::updateContigReferenceSequence()
{
    m_reference = nullptr;
    for (Fragment* fragment : m_fragments)
        if (fragment->isReferenceSequence()) {
            m_reference = fragment;
            return;
        }
}

// Does not change the contig. A null range means the whole contig. With a reference the bases are
// produced with respect to it. Any value other than confidence or plurality is handled as
// inclusivity, so callers check the method first.
std::vector<Base> Contig::computeConsensus(int method, Interval const* range) const
{
    auto const compute = [&](auto const& consensus) {
        return m_reference ? consensus.basesWrt(*m_reference) : consensus.bases();
    };
    switch (method) {
    case ConsensusByConfidenceMethod:
        return range ? compute(ConsensusByConfidence(*range, m_fragments)) : compute(ConsensusByConfidence(m_fragments));
    case ConsensusByPluralityMethod:
        return range ? compute(ConsensusByPlurality(*range, m_fragments)) : compute(ConsensusByPlurality(m_fragments));
    default:
        return range ? compute(ConsensusByInclusivity(*range, m_fragments))
                     : compute(ConsensusByInclusivity(m_fragments));
    }
}

// Counterpart of computeConsensus for a few columns. The caller passes only the fragments that
// reach the window, which avoids visiting the others.
std::vector<Base> Contig::computeConsensusWindow(int method, Interval const& window,
                                                 std::vector<Fragment const*> const& fragments) const
{
    auto const compute = [&](auto const& consensus) {
        return m_reference ? consensus.basesWrt(*m_reference) : consensus.bases();
    };
    Consensus::Window const columns{window};
    switch (method) {
    case ConsensusByConfidenceMethod:
        return compute(ConsensusByConfidence(columns, fragments));
    case ConsensusByPluralityMethod:
        return compute(ConsensusByPlurality(columns, fragments));
    default:
        return compute(ConsensusByInclusivity(columns, fragments));
    }
}

// Builds the new container before swapping, so an exception while building leaves the present
// consensus in place. The old bases are released with the local object.
void Contig::replaceConsensus(std::vector<Base>& bases, bool sequencedStrand)
{
    BaseContainer replacement(bases, sequencedStrand);
    m_consensus.swap(replacement);
}

// An unknown method is reported and changes neither the stored method nor the consensus.
void Contig::calculateConsensus(int method)
{
    if (!isConsensusMethod(method)) {
        reportContig("Unexpected Consensus Method", 267);
        return;
    }
    // Stored even while recalculation is held back, so that the recalculation at the end of the
    // batch uses the method chosen during it.
    s_consensusMethod = static_cast<ConsensusMethod>(method);
    if (m_suppressConsensus)
        return;
    // The new consensus is complete before it replaces the old, so a failure leaves the old one.
    std::vector<Base> bases = computeConsensus(method, nullptr);
    replaceConsensus(bases, m_consensus.isSequencedStrand());
}

void Contig::setConsensusMethod(int method)
{
    if (!isConsensusMethod(method)) {
        reportContig("Unexpected Consensus Method", 267);
        return;
    }
    s_consensusMethod = static_cast<ConsensusMethod>(method);
}

// Recomputes only the given columns when the consensus length still fits. Unlike
// calculateConsensus it does not store the method, and it returns before checking the method while
// recalculation is held back.
void Contig::calculateConsensusOverRange(Interval const& columns, int method)
{
    if (m_suppressConsensus)
        return;
    if (!isConsensusMethod(method)) {
        reportContig("Unexpected Consensus Method", 320);
        return;
    }
    // One walk over the fragments gives both the effective length and the fragments that reach
    // the range. With 10^5 reads the walk is what a keystroke costs (each fragment is a cache miss
    // of its own), so it is made once, reading ahead of itself: the offset and the bases' size
    // lie on two cache lines of the fragment, and the virtual size() would fetch a third.
    long low = 0;
    // Both bounds start at 0, so column 0 is always inside the span. A single fragment from 5 to
    // 20 gives 20 columns, not 15, and one from -2 to 50 gives 52.
    long high = 0;
    std::vector<Fragment const*> reaching;
    std::size_t const fragmentCount = m_fragments.size();
    for (std::size_t index = 0; index < fragmentCount; ++index) {
        if (index + 16 < fragmentCount)
            m_fragments[index + 16]->prefetchPlacement();
        Fragment const* fragment = m_fragments[index];
        Interval const placed = fragment->placedInterval();
        if (placed.empty())
            continue;
        low = std::min<long>(low, placed.beginIndex());
        high = std::max<long>(high, placed.endIndex());
        if (placed.beginIndex() < columns.endIndex() && columns.beginIndex() < placed.endIndex())
            reaching.push_back(fragment);
    }
    unsigned long const columnCount = static_cast<unsigned long>(high - low);
    // The kept columns come from the current consensus, which must have the new length; when an
    // edit changed the length after all, the whole consensus is recomputed instead.
    if (columnCount != m_consensus.size()) {
        std::vector<Base> bases = computeConsensus(method, nullptr);
        replaceConsensus(bases, m_consensus.isSequencedStrand());
        return;
    }
    // Only the range's columns are computed and written in place: building the calculator, the
    // bases and the container for the whole contig would make every keystroke cost the contig's
    // length (about 50 ms at 1 Mb with 10^5 reads). The result is the same as copying the kept
    // columns over a complete recalculation.
    int const count = static_cast<int>(columnCount);
    // The end is clamped from begin upwards so that it cannot fall below it. With 52 columns, a
    // range of 48 to 60 becomes 48 to 52, and 60 to 70 becomes empty and returns.
    int const begin = std::clamp(columns.beginIndex(), 0, count);
    int const end = std::clamp(columns.endIndex(), begin, count);
    if (begin == end)
        return;
    std::vector<Base> const bases = computeConsensusWindow(method, Interval(begin, end), reaching);
    m_consensus.replaceBases(static_cast<std::size_t>(begin), bases);
}

// Does not look at the suppress flag, the stored method or the reference, so it replaces the
// consensus even during a batch. The strand orientation is carried over.
void Contig::calculateConsensusForAssembly()
{
    bool const sequencedStrand = m_consensus.isSequencedStrand();
    std::vector<Base> bases = ConsensusForAssembly(m_fragments).bases();
    replaceConsensus(bases, sequencedStrand);
}

// Derived from where the fragments lie now, so it can differ from the stored consensus length
// while recalculation is held back.
unsigned long Contig::unCalculatedConsensusLength() const
{
    return Consensus::effectiveLength(m_fragments);
}

// Runs the action with recalculation held back and then does it once, over the given columns or
// the whole contig. If the action throws, the flag is cleared and the exception passed on without
// recalculating.
void Contig::doSuppressingConsensusTilEnd(boost::function<void()> const& action, std::optional<Interval> columns)
{
    m_suppressConsensus = true;
    try {
        action();
    } catch (...) {
        m_suppressConsensus = false;
        throw;
    }
    // Must be cleared before the calls below, which would otherwise return without doing anything.
    m_suppressConsensus = false;
    if (columns)
        calculateConsensusOverRange(*columns, s_consensusMethod);
    else
        calculateConsensus();
}

// Replays undo steps without recalculating in between. Callers that need a fresh consensus add
// that as a separate step outside this call, because inside it the flag would block it.
void Contig::undo(boost::function<void()> const& action)
{
    SuppressionGuard const guard(m_suppressConsensus);
    action();
}

void Contig::resetDirty()
{
    for (Fragment* fragment : m_fragments)
        fragment->resetDirty();
    resetDataDirty();
    resetScalarsDirty();
}

// The contig's present name must match as well as the stored handle, so a renamed contig no longer
// answers to its old handle.
bool Contig::hasAbnHandle(ABNHandle const& handle) const
{
    return name() == handle.text && handle == m_handle;
}

// Compares fragments by content, not by address, but in list order: the same fragments sorted
// differently make the contigs unequal.
bool Contig::operator==(Contig const& other) const
{
    if (!(Sequence::operator==(other) && m_handle == other.m_handle && m_consensus == other.m_consensus
          && m_suppressConsensus == other.m_suppressConsensus))
        return false;
    if ((m_reference == nullptr) != (other.m_reference == nullptr))
        return false;
    if (m_reference && !(*m_reference == *other.m_reference))
        return false;
    // Equal counts are required before the loop, which uses one index for both lists.
    if (m_fragments.size() != other.m_fragments.size())
        return false;
    for (std::size_t index = 0; index < m_fragments.size(); ++index)
        if (!(*m_fragments[index] == *other.m_fragments[index]))
            return false;
    return true;
}

void Contig::reverseComplement()
{
    // The width is read once, before anything is turned, and each fragment is mirrored within it:
    // in 100 columns, one covering 10 to 30 goes to offset 70.
    int const columns = static_cast<int>(size());
    Fragments const fragments = m_fragments;
    for (Fragment* fragment : fragments) {
        fragment->reverseComplement();
        fragment->setContigOffset(columns - fragment->contigInterval().endIndex());
    }
    m_consensus.reverseComplement();
    Sequence::reverseComplement();
}

// Column edits.

void Contig::deleteBases(Interval const& columns)
{
    if (!Interval(0, static_cast<int>(size())).contains(columns)) {
        reportContig("deleteBases Interval out of range", 571);
        return;
    }
    Fragments const fragments = m_fragments;
    for (Fragment* fragment : fragments)
        fragment->deleteBasesFromContig(columns);
    NumberSystem numbers = numberSystem();
    // Runs before the consensus is shortened, so the numbering still sees the contig at its old
    // length.
    numbers.deleteBases(nullptr, *this, columns);
    m_consensus.erase(static_cast<std::size_t>(columns.beginIndex()), static_cast<std::size_t>(length(columns)));
    setDataDirty();
}

void Contig::CPAdeleteBases(int firstColumn, int count)
{
    // A negative count becomes 0, giving an empty interval rather than a reversed one.
    deleteBases(Interval::makeSized(firstColumn, std::max(count, 0)));
}

void Contig::CPAinsertPositionalGaps(int column, int count)
{
    // Gaps go only between existing columns. A position at or before column 0, or at or past the
    // end, is silently ignored, as is a count of 0 or less.
    if (column <= 0 || static_cast<std::size_t>(column) >= size() || count <= 0)
        return;
    Interval const inserted = Interval::makeSized(column, count);
    Fragments const fragments = m_fragments;
    for (Fragment* fragment : fragments)
        fragment->insertPositionalGapsFromContig(inserted);
    // The consensus receives the same gap columns as the fragments, so lengths agree without a
    // recalculation.
    m_consensus.insertPositionalGaps(inserted, 0);
}

// Inserts gaps into one fragment and shifts it or the others as the insertion asks. The inner
// block holds recalculation back; it must end before calculateConsensus below, or that call would
// do nothing.
Contig::UndoFunction Contig::insertGaps(Fragment& fragment, ContigInsertionInterval const& insertion)
{
    CompositeFnc result;
    {
        SuppressionGuard const guard(m_suppressConsensus);
        CompositeFnc steps;
        // Taken from the fragment's placement before the gaps go in, whereas ownShift further down
        // uses the placement after them.
        int const othersShift = insertion.otherFragmentShift(fragment.contigInterval());
        if (othersShift != 0)
            for (Fragment* other : m_fragments)
                if (other != &fragment)
                    steps.push_back(other->shiftRight(othersShift));
        // Contig columns become fragment positions by subtracting the offset: columns 25 to 27
        // with offset 20 are positions 5 to 7.
        Interval const inserted = insertion.insertedInterval();
        steps.push_back(fragment.insertGaps(Interval(inserted.beginIndex() - fragment.contigOffset(),
                                                     inserted.endIndex() - fragment.contigOffset())));
        int const ownShift = insertion.editedFragmentShift(fragment.contigInterval());
        steps.push_back(fragment.shiftRight(ownShift));
        result.push_back([this, steps] { undo(steps); });
    }
    // The method is captured now, so undo recalculates with the method in force at the edit, even
    // if another was chosen since.
    int const method = s_consensusMethod;
    result.push_back([this, method] { calculateConsensus(method); });
    calculateConsensus();
    return result;
}

Contig::UndoFunction Contig::insertGaps(ContigInsertionInterval const& insertion)
{
    SuppressionGuard const guard(m_suppressConsensus);
    CompositeFnc steps;
    for (Fragment* fragment : m_fragments)
        steps.push_back(fragment->insertGaps(insertion));
    // All rows and the consensus take the same insertion, so no recalculation is needed here or in
    // the undo function.
    steps.push_back(m_consensus.insertGaps(insertion.insertedInterval(), 0));
    return [this, steps] { undo(steps); };
}

// Copies are made under the guard, and the consensus is then recomputed only for the matched
// columns. The reference is never altered. An empty undo function means that no fragment changed
// or that the fragment was not in this contig.
Contig::UndoFunction Contig::matchBases(Fragment& fragment, Interval const& fragmentIndices)
{
    Interval const columns(fragmentIndices.beginIndex() + fragment.contigOffset(),
                           fragmentIndices.endIndex() + fragment.contigOffset());
    if (!contains(&fragment)) {
        reportContig("Can only matchBases between a contig's fragments", 587);
        return {};
    }
    CompositeFnc steps;
    {
        SuppressionGuard const guard(m_suppressConsensus);
        for (Fragment* other : m_fragments)
            if (other != m_reference)
                steps.push_back(other->matchBases(columns, fragment));
    }
    if (!steps)
        return {};
    int const method = s_consensusMethod;
    steps.push_back([this, columns, method] { calculateConsensusOverRange(columns, method); });
    calculateConsensusOverRange(columns, s_consensusMethod);
    return steps;
}

// Replaces a stretch of the fragment's current bases with the original ones, keeping the bases
// after it in their columns where possible. Extra bases at the start are absorbed by moving the
// fragment left, missing ones are filled with gaps.
Contig::UndoFunction Contig::revertChildsBasesToExperimental(Fragment& fragment, Interval const& originalIndices)
{
    OriginalData const original = fragment.originalData();
    if (static_cast<std::size_t>(length(originalIndices)) > original.size()
        || !original.bases().interval().contains(originalIndices)) {
        reportContig("Original Base Indices to Revert is larger than original data size", 654);
        return {};
    }
    CompositeFnc undoSteps;
    {
        SuppressionGuard const guard(m_suppressConsensus);
        Interval const current = fragment.currentBasesIntervalFromOriginalBasesInterval(originalIndices);
        // Positive when the original stretch is longer than what now stands for it: 10 original
        // bases against 7 current ones give 3.
        int const growth = length(originalIndices) - length(current);

        int shift = 0;
        // Both tests are needed: at(0) requires a fragment with bases, and endIndex() - 1 requires
        // a non-empty stretch.
        if (!fragment.isEmpty() && !originalIndices.empty()) {
            bool const forward = fragment.isSequencedStrand();
            // The original base that comes first in the displayed direction. On the reverse strand
            // that is the last one in trace order, and peak positions then fall along the
            // fragment, so the comparison below is turned round.
            Base const& originalEnd =
                original.bases().at(static_cast<std::size_t>(forward ? originalIndices.beginIndex() : originalIndices.endIndex() - 1));
            Base const& currentFirst = fragment.bases().at(0);
            if ((forward && originalEnd.peakIndex <= currentFirst.peakIndex)
                || (!forward && originalEnd.peakIndex >= currentFirst.peakIndex))
                shift = std::max(growth, 0);
        }
        int const oldOffset = fragment.contigOffset();
        // With offset 5 and 3 extra bases at the start, the fragment moves to 2 and its later
        // bases keep their columns. With offset 1 it would be at -2, and normalizing then moves
        // all fragments right by 2.
        fragment.setContigOffset(oldOffset - shift);
        UndoFunction const normalizeUndo = normalizeContigOffsets();

        // The restored bases in trace order, complemented for a fragment shown reverse-complemented,
        // then put into the fragment's own logical order so their blocks line up with it.
        std::vector<Base> restored;
        original.bases().visitInterval(originalIndices, [&](Base const& base) {
            restored.push_back(fragment.isSequencedStrand() ? base : base.complemented());
        });
        int const restoredCount = static_cast<int>(restored.size());
        if (!fragment.isSequencedStrand())
            std::reverse(restored.begin(), restored.end());
        BaseContainer const piece(restored, fragment.isSequencedStrand());

        // Replacing 6 current bases with 4 leaves growth at -2, so 2 gaps follow to hold the later
        // bases in place. Nothing follows a stretch at the fragment's end, so no gaps are added
        // there.
        int const trailingGaps =
            current.endIndex() < static_cast<int>(fragment.size()) ? std::max(-growth, 0) : 0;
        // Must be copied before the deletion, as it is what undo puts back.
        BaseContainer const saved(fragment.bases(), current);
        fragment.deleteBases(current);
        fragment.restoreBases(current.beginIndex(), piece);
        fragment.CPAinsertPositionalGaps(current.beginIndex() + restoredCount, trailingGaps);

        Fragment* const edited = &fragment;
        int const start = current.beginIndex();
        int const insertedCount = restoredCount + trailingGaps;
        // These steps depend on their order: remove the restored bases and gaps, put the saved
        // bases back, reverse the normalizing, set the old offset, then recalculate. The closures
        // hold raw pointers, so fragment and contig must outlive them.
        undoSteps.push_back([edited, start, insertedCount] {
            edited->deleteBases(Interval::makeSized(start, std::min<int>(insertedCount, int(edited->size()) - start)));
        });
        undoSteps.push_back([edited, start, saved] { edited->restoreBases(start, saved); });
        undoSteps.push_back(normalizeUndo);
        undoSteps.push_back([edited, oldOffset] { edited->setContigOffset(oldOffset); });
        int const method = s_consensusMethod;
        undoSteps.push_back([this, method] { calculateConsensus(method); });
    }
    calculateConsensus();
    return undoSteps;
}

// Splits each fragment at one contig column and returns pairs of old and new fragments. Null
// entries, sequences that are not fragments and the reference are skipped, as are those for which
// no new fragment is made. The consensus is not recalculated.
Contig::SplitResult Contig::splitSequences(std::vector<Sequence*> const& sequences, int column)
{
    SuppressionGuard const guard(m_suppressConsensus);
    SplitResult result;
    for (Sequence* sequence : sequences) {
        Fragment* const fragment = sequence ? sequence->asFragment() : nullptr;
        if (!fragment || fragment->isReferenceSequence())
            continue;
        // The split point is given as a fragment position: column 50 with offset 20 is position
        // 30. The new part then starts at column 50.
        Fragment* const newFragment = FragmentSplitter::makeNewFrag(fragment, column - fragment->contigOffset());
        if (!newFragment)
            continue;
        newFragment->setContigOffset(column);
        appendFragment(newFragment);
        result.emplace_back(fragment, newFragment);
    }
    return result;
}

Contig::SplitResult Contig::splitSequences(Fragment& fragment, int column)
{
    if (!contains(&fragment)) {
        reportContig("Fragment to split is not a child of this contig", 463);
        return {};
    }
    return splitSequences(std::vector<Sequence*> {&fragment}, column);
}

Contig::SplitResult Contig::splitSequences(int column)
{
    // A copy of the list is passed because appendFragment grows m_fragments during the loop, which
    // would invalidate iterators and offer new fragments for splitting again.
    return splitSequences(std::vector<Sequence*>(m_fragments.begin(), m_fragments.end()), column);
}

// Moves the given fragments into a new contig and puts one fragment made from its consensus in
// their place. The new contig owns the moved fragments, and this contig owns the new fragment.
// Entries must not be null; repeated or foreign ones are not moved.
Contig::CollapsedItems Contig::collapse(Fragments const& fragments)
{
    if (fragments.empty()) {
        reportContig("Cant collapse empty container of fragment pointers", 920);
        return {};
    }
    // Read before the new contig normalizes the offsets. Fragments at 12 and 20 go to 0 and 8
    // there, and the replacement is placed at 12 here.
    int start = INT_MAX;
    for (Fragment const* fragment : fragments)
        start = std::min(start, fragment->contigInterval().beginIndex());
    Fragments collapsed;
    for (Fragment* fragment : fragments) {
        if (contains(fragment)) {
            eraseFragment(std::find(m_fragments.begin(), m_fragments.end(), fragment));
            collapsed.push_back(fragment);
        }
    }
    ++collapseCounter;
    PropertyMap properties;
    properties.setProperty(NameProperty, "contig[" + std::to_string(collapseCounter) + "]");

    CollapsedItems items;
    items.contig = std::make_unique<Contig>(collapsed, m_consensus.isSequencedStrand(), properties);
    items.contig->normalizeContigOffsets();
    items.contig->calculateConsensus();

    BaseContainer bases(items.contig->bases());
    OriginalData original {BaseContainer()};
    items.fragment = new Fragment(bases, original, nullptr, properties);
    push_back(*items.fragment, start);
    // The reference may be among the fragments that moved out, so it is looked up again before
    // calculateConsensus uses it.
    updateContigReferenceSequence();
    calculateConsensus();
    setDataDirty();
    return items;
}

// Trims fragment ends by the evidence of all fragments, reports each kept interval through the
// optional callback, and returns the number of columns removed afterwards.
int Contig::evidenceBasedEndsTrim(boost::function<void(Interval const&)> const& trimmed, TrimContext const& context,
                                  bool strandSensitive)
{
    Fragments const fragments = m_fragments;
    unsigned long const columns = Consensus::effectiveLength(fragments);
    std::unique_ptr<TrimContext> evidence;
    if (strandSensitive)
        evidence = std::make_unique<StrandSensitiveInnerContext>(context, columns);
    else
        evidence = std::make_unique<InnerContext>(context, columns);
    // All evidence is gathered before the first trim, so the result does not depend on fragments
    // already shortened in the loop below.
    for (Fragment const* fragment : fragments)
        evidence->accumulate(*fragment);
    for (Fragment* fragment : fragments) {
        Interval const kept = fragment->contextTrim(*evidence);
        if (trimmed)
            trimmed(kept);
    }
    // Brings the consensus up to date with the trimmed fragments first, since compact takes the
    // number of columns from the contig's size.
    calculateConsensus();
    return compact();
}

// Deletes the columns in which no fragment has a base other than a gap, and returns how many there
// were. Without fragments that is every column.
int Contig::compact()
{
    int const columns = static_cast<int>(size());
    std::vector<bool> empty(static_cast<std::size_t>(std::max(columns, 0)), true);
    for (Fragment* fragment : m_fragments) {
        fragment->contigTrimGaps();
        // Read after contigTrimGaps, because trimming gaps at the front can change where the
        // fragment starts.
        int column = fragment->contigOffset();
        for (auto base = fragment->bases().begin(); base != fragment->bases().end(); ++base, ++column)
            if (!base->isGap() && column >= 0 && column < columns)
                empty[static_cast<std::size_t>(column)] = false;
    }
    HXUtilities::CompositeIntervalSet doomed;
    int count = 0;
    for (int column = 0; column < columns; ++column)
        if (empty[static_cast<std::size_t>(column)]) {
            doomed.push_back(column);
            ++count;
        }
    // Goes from right to left so that pending intervals stay valid: with columns 3, 4 and 9 empty,
    // deleting 9 first leaves 3 and 4 where they were.
    for (auto interval = doomed.rbegin(); interval != doomed.rend(); ++interval)
        deleteBases(*interval);
    return count;
}

} // namespace HXModel
