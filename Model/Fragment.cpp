// Fragments: construction, queries and the edits that keep bases, numbering and dirty flags in
// step.
#include "Model/Fragment.h"

#include "Model/ConfidenceClassifier.h"
#include "Model/ContigInsertionInterval.h"
#include "Model/SequenceVisitor.h"
#include "Model/TrimContext.h"
#include "Utilities/Assert.h"
#include "Utilities/CompositeFnc.h"

#include <algorithm>

namespace HXModel {

using HXUtilities::Intervals::Interval;

namespace {

// [0, 0) when either is empty or they do not meet, else their overlap.
Interval overlapOrNothing(Interval const& a, Interval const& b)
{
    // Intervals are half-open: [3, 8) and [5, 12) overlap in [5, 8). Callers test the result with
    // empty().
    if (a.empty() || b.empty() || !a.intersects(b))
        return Interval();
    return Interval(std::max(a.beginIndex(), b.beginIndex()), std::min(a.endIndex(), b.endIndex()));
}

// Converts between the two coordinate systems: add the contig offset to go from base indices to
// contig columns, subtract it to go back. With offset 10, indices [2, 5) are columns [12, 15).
Interval shifted(Interval const& interval, int delta)
{
    return Interval(interval.beginIndex() + delta, interval.endIndex() + delta);
}

int length(Interval const& interval)
{
    return interval.endIndex() - interval.beginIndex();
}

} // namespace

Fragment::Fragment() : m_originalData(BaseContainer()) {}

// The experimental data object is duplicated, so the copy can change its properties alone. The
// dirty flags come along too, unlike in the plain copy constructor, which leaves them at their
// class defaults.
Fragment::Fragment(Fragment const& other, bool copyExperimentalData, bool append)
    : Sequence(other, append, true), m_bases(other.m_bases), m_originalData(other.m_originalData),
      m_experimentalData(copyExperimentalData && other.m_experimentalData
                             ? std::make_unique<ExperimentalData>(*other.m_experimentalData)
                             : nullptr),
      m_isReferenceSequence(other.m_isReferenceSequence), m_scalarsDirty(other.m_scalarsDirty),
      m_dataDirty(other.m_dataDirty)
{
}

// Works for any sequence, a contig's consensus included. The originals are built from m_bases
// rather than from the argument, so m_bases must stay declared before m_originalData.
Fragment::Fragment(Sequence const& other)
    : Sequence(other, false, false), m_bases(other.bases()), m_originalData(m_bases)
{
}

Fragment::Fragment(Fragment const& other)
    : Sequence(other), m_bases(other.m_bases), m_originalData(other.m_originalData),
      m_experimentalData(other.m_experimentalData ? std::make_unique<ExperimentalData>(*other.m_experimentalData)
                                                  : nullptr),
      m_isReferenceSequence(other.m_isReferenceSequence)
{
}

// Takes the bases by swapping: the caller's container is left with what the default constructor
// put in m_bases.
Fragment::Fragment(BaseContainer& bases) : Fragment()
{
    m_bases.swap(bases);
}

// The strand is read from the container while it still holds the caller's bases; the swaps in the
// body come after all initializers. Both arguments passed by reference are given up by the caller.
Fragment::Fragment(BaseContainer& bases, OriginalData& originalData, std::unique_ptr<ExperimentalData> experimentalData,
                   PropertyMap const& properties)
    : Sequence(bases.isSequencedStrand(), properties), m_originalData(BaseContainer()),
      m_experimentalData(std::move(experimentalData)),
      m_isReferenceSequence(properties.value<ReferenceSequencePropertyTag>())
{
    m_bases.swap(bases);
    m_originalData.swap(originalData);
}

Fragment::Fragment(std::string const& letters, bool sequencedStrand, int contigOffset, bool isReference)
    : Sequence(sequencedStrand), m_bases(letters, sequencedStrand), m_originalData(BaseContainer()),
      m_isReferenceSequence(isReference)
{
    setContigOffset(contigOffset);
}

Fragment::~Fragment() = default;

void Fragment::forceLoadLazydata()
{
    // The returned objects are ignored; the calls are made so that the providers load now rather
    // than at first use.
    if (m_experimentalData)
        m_experimentalData->traces.get();
    m_originalData.provider().get();
}

void Fragment::accept(SequenceVisitor& visitor)
{
    visitor.visit(*this);
}

Kind Fragment::kind() const
{
    // A reference without experimental data is labelled "Ref: Text" with number 2; an ordinary
    // fragment whose trace has no machine type is labelled "SCF" with number 4.
    std::string label = m_isReferenceSequence ? "Ref: " : "";
    label += m_experimentalData ? m_experimentalData->kindString() : "Text";
    return Kind(m_isReferenceSequence ? 2 : 4, label);
}

bool Fragment::hasConfidence() const
{
    // Gaps and edited bases do not count, so a fragment in which nothing else carries confidence
    // has none.
    return std::any_of(m_bases.storedBases().begin(), m_bases.storedBases().end(),
                       [](Base const& base) { return !base.isGap() && !base.edited() && base.hasConfidence(); });
}

float Fragment::qualityScore(int threshold) const
{
    if (m_bases.empty() || !hasConfidence())
        return 0;
    // One threshold serves as both limits of the classifier. The score is the percentage of bases
    // that are not low: 10 low among 200 gives 95. The test above keeps the divisor from being 0.
    ConfidenceClassifier const classifier(threshold, threshold);
    auto const low = std::count_if(m_bases.storedBases().begin(), m_bases.storedBases().end(),
                                   [&](Base const& base) { return base.isConfidenceLow(classifier); });
    return (1.0f - float(low) / float(m_bases.size())) * 100.0f;
}

bool Fragment::isGap(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_bases.size()) {
        HXASSERT(false, "index out of range");
        return false;
    }
    return m_bases.at(static_cast<std::size_t>(index)).isGap();
}

void Fragment::setScalarsDirty()
{
    // Both dirty setters also stamp the modification date, which an edit that set the flag
    // directly would miss.
    m_scalarsDirty = true;
    stampModifiedDate();
}

void Fragment::setDataDirty()
{
    m_dataDirty = true;
    stampModifiedDate();
}

void Fragment::insertIntoNumbering(Interval const& inserted)
{
    // The number system moves its origin through this sequence's setters, so it works on a copy.
    NumberSystem numbers = numberSystem();
    numbers.insertBases(*this, inserted);
}

void Fragment::CPAinsertPositionalGaps(int index, int count)
{
    // Positional gaps go between two existing bases, so index 0 and the end are refused silently:
    // a fragment of 10 bases takes them at 1 to 9.
    if (index < 1 || static_cast<std::size_t>(index) >= m_bases.size() || count <= 0)
        return;
    Interval const inserted = Interval::makeSized(index, count);
    m_bases.insertPositionalGaps(inserted, maxPeakIndex());
    insertIntoNumbering(inserted);
}

void Fragment::CPAdeleteBases(int start, int count)
{
    // A negative count is raised to 0 just to form a valid interval; the next test still refuses
    // it.
    Interval const doomed = Interval::makeSized(start, std::max(count, 0));
    if (count < 0 || !Interval(0, static_cast<int>(size())).contains(doomed)) {
        HXASSERT(false, "CPAdeleteBases Interval out of range");
        return;
    }
    deleteBases(doomed);
}

std::string Fragment::versionString() const
{
    return m_originalData.empty() ? "Modifiable" : "Modifiable, original stored";
}

void Fragment::reverseComplement()
{
    m_bases.reverseComplement();
    Sequence::reverseComplement();
}

void Fragment::getProperties(PropertyMap& properties) const
{
    Sequence::getProperties(properties);
    properties.setProperty(ReferenceSequenceProperty, m_isReferenceSequence);
}

bool Fragment::operator==(Fragment const& other) const
{
    // Experimental data match when both are absent or both are present and equal by value. The
    // dirty flags take no part in the comparison.
    bool const sameExperimentalData = (!m_experimentalData && !other.m_experimentalData)
        || (m_experimentalData && other.m_experimentalData && *m_experimentalData == *other.m_experimentalData);
    return Sequence::operator==(other) && m_bases == other.m_bases && m_originalData == other.m_originalData
        && sameExperimentalData && m_isReferenceSequence == other.m_isReferenceSequence;
}

void Fragment::resetDirty()
{
    resetDataDirty();
    resetScalarsDirty();
}

Interval Fragment::coverageInterval() const
{
    return shifted(m_bases.coverageInterval(), contigOffset());
}

void Fragment::saveCurrentDataAsOriginal()
{
    // Replaces any originals stored before, so revertToOriginalData leads back to the bases as
    // they are now.
    m_originalData = OriginalData(m_bases);
    setDataDirty();
}

void Fragment::setCurrentFromOriginal(OriginalData const& original)
{
    // Only the bases are replaced here; contig offset, numbering and reference status are left to
    // the caller.
    m_bases = original.bases();
}

void Fragment::revertToOriginalData()
{
    // Without this test a fragment that never stored originals would lose its bases.
    if (m_originalData.empty())
        return;
    clearFixedNumbering();
    m_isReferenceSequence = false;
    setCurrentFromOriginal(m_originalData);
}

unsigned Fragment::maxPeakIndex() const
{
    if (!m_experimentalData)
        return 0;
    // Asking for the trace loads it if necessary, so inserting bases or gaps may load the
    // chromatogram.
    return static_cast<unsigned short>(m_experimentalData->traces.get()->size());
}

void Fragment::deleteBases(Interval const& interval)
{
    if (!Interval(0, static_cast<int>(size())).contains(interval)) {
        HXASSERT(false, "deleteBases Interval out of range");
        return;
    }
    NumberSystem numbers = numberSystem();
    // The numbering is adjusted while the doomed bases are still in place, so the interval still
    // refers to existing bases.
    numbers.deleteBases(contig(), *this, interval);
    m_bases.erase(static_cast<std::size_t>(interval.beginIndex()), static_cast<std::size_t>(length(interval)));
    setDataDirty();
}

void Fragment::setBaseCode(int index, BaseCode code)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size()) {
        HXASSERT(false, "index out of range");
        return;
    }
    // Setting the same code again is no edit: neither the dirty flag nor the modification date
    // changes.
    if (m_bases.at(static_cast<std::size_t>(index)).code() == code)
        return;
    m_bases.setBaseCode(static_cast<std::size_t>(index), code);
    setDataDirty();
}

void Fragment::insertBases(int index, std::vector<Base> newBases)
{
    // An index equal to the size is allowed and appends.
    if (index < 0 || static_cast<std::size_t>(index) > size()) {
        HXASSERT(false, "Fragment::insertBases: out of range");
        return;
    }
    insertIntoNumbering(Interval::makeSized(index, static_cast<int>(newBases.size())));
    // Only a fragment with stored originals has something to differ from, so only there are the
    // new bases marked as edited.
    if (hasOriginalData())
        for (Base& base : newBases)
            base.setBitsByte(static_cast<std::uint8_t>(base.bitsByte() | Base::EditedBit));
    // The caller lists the bases in the current reading direction, while insertAt takes them in
    // sequenced-strand order. Only the order is turned here; the codes are not complemented.
    if (!isSequencedStrand())
        std::reverse(newBases.begin(), newBases.end());
    m_bases.insertAt(static_cast<std::size_t>(index), std::move(newBases), maxPeakIndex());
    setDataDirty();
}

void Fragment::insertBasesFromContig(int contigPosition, std::vector<Base> const& newBases)
{
    // An insertion at or before the first column adds nothing to this fragment. With offset 10,
    // column 12 becomes index 2.
    if (contigPosition <= contigOffset())
        return;
    if (contigInterval().intersects(contigPosition))
        insertBases(contigPosition - contigOffset(), newBases);
}

void Fragment::editBases(int index, int count, std::vector<Base> newBases)
{
    // One base for one base is a change of code in place, so the numbering is not touched.
    if (count == 1 && newBases.size() == 1) {
        setBaseCode(index, newBases.front().code());
        return;
    }
    // The old bases go first, which leaves index as the insertion point: replacing 2 bases at 5 by
    // 3 deletes [5, 7) and inserts at 5.
    if (count > 0)
        deleteBases(Interval::makeSized(index, count));
    if (!newBases.empty()) {
        // Confidence and peak position brought from elsewhere say nothing about this fragment's
        // trace, so they are cleared before insertion.
        for (Base& base : newBases) {
            base.confidence = Base::NoConfidence;
            base.peakIndex = 0;
        }
        insertBases(index, std::move(newBases));
    }
}

void Fragment::restoreBases(int index, BaseContainer const& saved)
{
    if (index < 0 || static_cast<std::size_t>(index) > size()) {
        HXASSERT(false, "Fragment::insertBases: out of range");
        return;
    }
    insertIntoNumbering(Interval::makeSized(index, static_cast<int>(saved.size())));
    // Puts back a saved piece as it was: unlike insertBases, this marks nothing as edited and
    // reverses nothing.
    m_bases.restoreAt(static_cast<std::size_t>(index), saved);
    setDataDirty();
}

void Fragment::insertPositionalGapsFromContig(Interval const& contigPositions)
{
    int const offset = contigOffset();
    // With offset 10, gaps at [12, 15) are inserted at index 2, whereas gaps at [10, 13) come
    // before the first base and move the fragment to 13. Gaps beyond the end change nothing.
    if (offset < contigPositions.beginIndex() && contigInterval().intersects(contigPositions.beginIndex()))
        CPAinsertPositionalGaps(contigPositions.beginIndex() - offset, length(contigPositions));
    else if (offset >= contigPositions.beginIndex())
        setContigOffset(offset + length(contigPositions));
}

Fragment::UndoFunction Fragment::insertGaps(Interval const& interval)
{
    CompositeFnc undo;
    undo.push_back(m_bases.insertGaps(interval, maxPeakIndex()));
    insertIntoNumbering(interval);
    // The undo function holds a plain pointer to this fragment, so it must not be run after the
    // fragment is gone.
    undo.push_back([this, interval] {
        NumberSystem numbers = numberSystem();
        numbers.deleteBases(contig(), *this, interval);
    });
    setDataDirty();
    return undo;
}

Fragment::UndoFunction Fragment::insertGaps(ContigInsertionInterval const& insertion)
{
    Interval const here = contigInterval();
    // An empty function tells the caller that nothing was changed.
    if (insertion.leavesUnaffected(here))
        return {};
    Interval const inserted = insertion.insertedInterval();
    // An insertion at the fragment's first column counts as before it, so the fragment moves whole
    // instead of gaining leading gaps.
    if (insertion.liesBefore(here))
        return shiftRight(length(inserted));
    return insertGaps(shifted(inserted, -contigOffset()));
}

Fragment::UndoFunction Fragment::shiftRight(int delta)
{
    int const old = contigOffset();
    setContigOffset(old + delta);
    // Restores the remembered offset instead of subtracting delta, so several undo functions must
    // run newest first.
    return [this, old] { setContigOffset(old); };
}

Fragment::UndoFunction Fragment::matchBases(Interval const& contigRegion, Fragment const& other)
{
    if (&other == this)
        return {};
    Interval const overlap = overlapOrNothing(contigInterval(), other.contigInterval());
    // Only columns where both fragments have bases can be matched. With this at [10, 20), the
    // other at [15, 30) and region [12, 18), the work is [15, 18): indices [5, 8) here and [0, 3)
    // there.
    Interval const work = overlapOrNothing(contigRegion, overlap);
    if (work.empty())
        return {};
    UndoFunction const undoBases =
        m_bases.matchBases(shifted(work, -contigOffset()), other.m_bases, shifted(work, -other.contigOffset()));
    if (!undoBases)
        return {};
    CompositeFnc undo;
    undo.push_back(undoBases);
    // Taking the edit back changes the data as well, so the undo marks it dirty again.
    undo.push_back([this] { setDataDirty(); });
    setDataDirty();
    return undo;
}

void Fragment::stripGaps(bool keepLargeGaps)
{
    m_bases.stripGaps(keepLargeGaps);
    setDataDirty();
}

void Fragment::contigTrimGaps()
{
    Interval const whole(0, static_cast<int>(size()));
    Interval const kept = m_bases.trimGaps();
    if (kept == whole)
        return;
    // Leading gaps removed must be made up in the offset, or the remaining bases would slide left:
    // with offset 10 and kept [2, 9) it becomes 12.
    setContigOffsetWithoutMarking(contigOffset() + kept.beginIndex());
    setDataDirty();
}

void Fragment::deleteBasesFromContig(Interval const& contigPositions)
{
    Interval const here = contigInterval();
    if (contigPositions.beginIndex() >= here.endIndex())
        return;
    // The interval taken before any edit serves both steps. With the fragment starting at 10,
    // deleting columns [8, 13) removes indices [0, 3) and then lowers the offset by 2 to 8.
    Interval const inside = overlapOrNothing(contigPositions, here);
    if (!inside.empty())
        deleteBases(shifted(inside, -contigOffset()));
    // Columns deleted before the first base move the fragment left by their count, so that what
    // remains stays in step with the columns that remain.
    if (contigPositions.beginIndex() < here.beginIndex())
        setContigOffset(here.beginIndex() - (std::min(contigPositions.endIndex(), here.beginIndex()) - contigPositions.beginIndex()));
}

Interval Fragment::contextTrim(TrimContext const& context)
{
    Interval const here = contigInterval();
    // A reference is not trimmed; the whole of it is reported as kept.
    if (m_isReferenceSequence)
        return Interval(0, static_cast<int>(size()));
    Interval kept = context.trimmedInterval(*this);
    // The context answers in the fragment's own columns; keep to them whatever it says.
    if (!here.contains(kept))
        kept = overlapOrNothing(kept, here).empty() ? Interval(here.beginIndex()) : overlapOrNothing(kept, here);
    // The result is in the indices the bases had before trimming, so it is fixed before the
    // deletions.
    Interval const result = shifted(kept, -here.beginIndex());
    // The right end goes first: deleting on the left would shift the bases and make the right-hand
    // columns wrong. From [10, 30) with kept [13, 25), columns [25, 30) go, then [10, 13), the
    // offset becomes 13 and [3, 15) is returned.
    deleteBasesFromContig(Interval(kept.endIndex(), here.endIndex()));
    deleteBasesFromContig(Interval(here.beginIndex(), kept.beginIndex()));
    setContigOffset(kept.beginIndex());
    return result;
}

void Fragment::collectGaps(Interval const& interval, bool toTheRight)
{
    if (length(interval) < 2)
        return;
    if (!Interval(0, static_cast<int>(size())).contains(interval)) {
        HXASSERT(false, "Fragment::insertBases: out of range");
        return;
    }
    std::vector<Base> gaps;
    // Walking backwards keeps the indices still to be visited valid after each deletion; it also
    // gathers the gaps last one first.
    for (int index = interval.endIndex() - 1; index >= interval.beginIndex(); --index) {
        Base const base = m_bases.at(static_cast<std::size_t>(index));
        if (base.isGap()) {
            gaps.push_back(base);
            deleteBases(Interval::makeSized(index, 1));
        }
    }
    int const count = static_cast<int>(gaps.size());
    // The deletions have shortened the interval by count. For [4, 10) with 2 gaps, the other bases
    // now fill [4, 8), so the gaps return at 8 for the right or at 4 for the left.
    int const insertAt = toTheRight ? interval.endIndex() - count : interval.beginIndex();
    if (insertAt < 0 || static_cast<std::size_t>(insertAt) > size()) {
        HXASSERT(false, "Fragment::insertBases: out of range");
        return;
    }
    setDataDirty();
    insertIntoNumbering(Interval::makeSized(insertAt, count));
    // Moved gaps count as edits when originals are stored, and they lose the unused mark they may
    // have carried.
    if (hasOriginalData())
        for (Base& gap : gaps)
            gap.setBitsByte(static_cast<std::uint8_t>((gap.bitsByte() | Base::EditedBit) & ~Base::UnusedBit));
    // The opposite condition to insertBases, because the gaps were gathered backwards: that is
    // already the order insertAt takes on the reversed strand.
    if (isSequencedStrand())
        std::reverse(gaps.begin(), gaps.end());
    m_bases.insertAt(static_cast<std::size_t>(insertAt), std::move(gaps), maxPeakIndex());
}

void Fragment::collectGapsRight(Interval const& interval)
{
    collectGaps(interval, true);
}

void Fragment::collectGapsLeft(Interval const& interval)
{
    collectGaps(interval, false);
}

Interval Fragment::currentBasesIntervalFromOriginalBasesInterval(Interval const& originalInterval) const
{
    // Peak positions are the link between original and current bases, since insertions and
    // deletions make their indices drift apart.
    Interval const peaks = m_originalData.bases().peakIndexIntervalFromBaseIndexInterval(originalInterval);
    auto const range = m_bases.rangeBoundingPeakIndices(peaks);
    int const first = static_cast<int>(range.first - m_bases.begin());
    int const last = static_cast<int>(range.second - m_bases.begin());
    return Interval::makeExclusiveNormalized(first, last);
}

int Fragment::contigOffsetChangeForRevertOver(Interval const& originalInterval) const
{
    Interval const current = currentBasesIntervalFromOriginalBasesInterval(originalInterval);
    if (current.beginIndex() > 0)
        return 0;
    // Gives the resulting offset, not a difference, if the right end of the region stays in its
    // column: offset 3 with 5 current bases reverting to 10 gives -2. A region that starts after
    // the first base gives 0.
    return contigOffset() + length(current) - length(originalInterval);
}

bool Fragment::wouldContigOffsetsNeedUpdateOnRevertOf(Interval const& originalInterval) const
{
    // A negative value means the fragment would start left of column 0, the contig's first.
    return contigOffsetChangeForRevertOver(originalInterval) < 0;
}

} // namespace HXModel
