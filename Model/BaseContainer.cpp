// Base containers: construction, logical access over trace-ordered storage, edits with undo, gap
// and peak-index queries, and the invariant check.
#include "Model/BaseContainer.h"

#include "Model/AmbiguitySet.h"
#include "Model/detail/Interpolation.h"
#include "Utilities/Assert.h"
#include "Utilities/CompositeFnc.h"

#include <algorithm>
#include <iostream>

namespace HXModel {

using HXUtilities::Intervals::Interval;

namespace {

// The intersection that base containers use: [0, 0) when either interval is empty or they do
// not meet.
Interval overlapOrNothing(Interval const& a, Interval const& b)
{
    // For example, [0, 4) and [2, 9) give [2, 4).
    if (a.empty() || b.empty() || !a.intersects(b))
        return Interval();
    return Interval(std::max(a.beginIndex(), b.beginIndex()), std::min(a.endIndex(), b.endIndex()));
}

// Clamps to the 16 bits of a peak index. A plain cast would wrap 70000 to 4464 and break the
// ascending order of the stored peaks.
std::uint16_t toPeakIndex(int value)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0, 65535));
}

// Element first, value second, as std::lower_bound calls it.
bool peakLess(Base const& base, unsigned peak)
{
    return base.peakIndex < peak;
}

// Value first, element second, as std::upper_bound calls it.
bool peakGreater(unsigned peak, Base const& base)
{
    return peak < base.peakIndex;
}

} // namespace

BaseContainer::BaseContainer(BaseContainer const& other, Interval const& interval)
    : sequencedStrand(other.sequencedStrand)
{
    // The piece is fetched in logical order, and adoptLogical() turns it back into trace order for
    // the strand copied above.
    Bases logical = other.logicalBases(interval);
    adoptLogical(logical);
    reportIfInvariantBroken();
}

// The strand is worked out from the peaks before the delegated constructor empties the source.
BaseContainer::BaseContainer(Bases& source) : BaseContainer(source, isSequencedStrandData(source)) {}

BaseContainer::BaseContainer(Bases& source, bool sequencedStrand) : sequencedStrand(sequencedStrand)
{
    // Takes the bases over by swapping, which leaves the caller's vector empty.
    Bases logical;
    logical.swap(source);
    adoptLogical(logical);
    reportIfInvariantBroken();
}

BaseContainer::BaseContainer(std::string const& text, bool sequencedStrand) : sequencedStrand(sequencedStrand)
{
    Bases logical;
    logical.reserve(text.size());
    // Unknown characters become gaps here, although getBaseCode() alone would make them N. Every
    // base gets peak index 0, so the trace order holds on either strand.
    for (char const character : text)
        logical.emplace_back(AmbiguitySet::isKnown(character) ? AmbiguitySet::getBaseCode(character) : code_gap);
    adoptLogical(logical);
    reportIfInvariantBroken();
}

// Only the first and last peaks are compared, so an empty list, a single base or bases without
// trace positions cannot tell the strand.
bool BaseContainer::canDiscriminateSequencedStrandData(Bases const& bases)
{
    return !bases.empty() && bases.front().peakIndex != bases.back().peakIndex;
}

bool BaseContainer::isSequencedStrandData(Bases const& bases)
{
    // An undecidable list is reported. An empty one then counts as the sequenced strand, a
    // non-empty one as the opposite strand.
    if (!canDiscriminateSequencedStrandData(bases)) {
        HXASSERT(false, "BaseContainer can't discriminate strandedness");
        return bases.empty();
    }
    return bases.front().peakIndex < bases.back().peakIndex;
}

// Sets up the two parts that must stay in step: blocks describe the bases in logical order, while
// the bases are stored by ascending peak index. The strand must be set before the call.
void BaseContainer::adoptLogical(Bases& logical)
{
    // The blocks are built before the reversal, since afterwards the list is no longer in logical
    // order on the opposite strand.
    blocks = BlockSet(logical);
    if (!sequencedStrand)
        std::reverse(logical.begin(), logical.end());
    bases.swap(logical);
}

BaseContainer::Bases BaseContainer::logicalBases(Interval const& interval) const
{
    Interval const whole = this->interval();
    Interval clipped = interval;
    // A request that sticks out is reported and cut: [5, 12) of ten bases gives [5, 10).
    if (!whole.contains(interval)) {
        HXASSERT(false, "BaseContainer::const_iterator: subIndex out of range error!");
        clipped = overlapOrNothing(interval, whole);
    }
    Bases logical;
    logical.reserve(static_cast<std::size_t>(clipped.endIndex() - clipped.beginIndex()));
    visitInterval(clipped, [&](Base const& base) { logical.push_back(base); });
    return logical;
}

Base const& BaseContainer::at(std::size_t index) const
{
    if (index >= bases.size()) {
        HXASSERT(false, "BaseContainer::at: index out of range!");
        // The fallback is one shared default base: a gap with peak index 0 and no confidence.
        static Base const outside;
        return outside;
    }
    return bases[storedIndex(index)];
}

BaseContainer::const_iterator BaseContainer::iteratorAt(std::size_t index) const
{
    if (index > bases.size()) {
        HXASSERT(false, "BaseContainer::iteratorAt: index out of range!");
        index = bases.size();
    }
    // On the opposite strand the pointer stands one past the element, as in std::reverse_iterator.
    // With ten bases, logical index 0 is stored at 9 and gets data + 10, and the end gets data +
    // 0.
    if (sequencedStrand)
        return const_iterator(bases.data() + index, true);
    return const_iterator(bases.data() + (bases.size() - index), false);
}

// Reading the logical order backwards means walking storage down on the sequenced strand and up on
// the opposite one.
BaseContainer::const_iterator BaseContainer::rbegin() const
{
    return sequencedStrand ? const_iterator(bases.data() + bases.size(), false) : const_iterator(bases.data(), true);
}

BaseContainer::const_iterator BaseContainer::rend() const
{
    return sequencedStrand ? const_iterator(bases.data(), false) : const_iterator(bases.data() + bases.size(), true);
}

BaseContainer::Range BaseContainer::rangeAt(Interval const& interval) const
{
    if (interval.empty())
        return {end(), end()};
    // Negative bounds are raised to 0 before the cast, which would otherwise make them huge. A
    // bound past the end is left to iteratorAt(), which reports and cuts it.
    std::size_t const first = static_cast<std::size_t>(std::max(0, interval.beginIndex()));
    std::size_t const last = static_cast<std::size_t>(std::max(0, interval.endIndex()));
    return {iteratorAt(first), iteratorAt(last)};
}

BaseContainer::Bases::const_iterator BaseContainer::baseIteratorAt(std::size_t index) const
{
    if (index > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorAt: index out of range!");
        index = bases.size();
    }
    // The end is handled apart because no stored element belongs to it. The result is a plain
    // vector iterator: on the opposite strand, incrementing it moves to the logically previous
    // base.
    return index == bases.size() ? bases.end() : bases.begin() + static_cast<std::ptrdiff_t>(storedIndex(index));
}

BaseContainer::Bases::iterator BaseContainer::baseIteratorAt(std::size_t index)
{
    if (index > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorAt: index out of range!");
        index = bases.size();
    }
    return index == bases.size() ? bases.end() : bases.begin() + static_cast<std::ptrdiff_t>(storedIndex(index));
}

// Gives the storage position before which new bases go so that they appear at the logical index.
// Unlike baseIteratorAt(), it does not name an existing base.
BaseContainer::Bases::iterator BaseContainer::baseIteratorToInsertAt(std::size_t index)
{
    if (index > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorToInsertAt: index out of range!");
        index = bases.size();
    }
    return bases.begin() + static_cast<std::ptrdiff_t>(insertionPoint(index));
}

bool BaseContainer::operator==(BaseContainer const& other) const
{
    // Bases compare without their flag bits, so an edited base equals an unedited one with the
    // same code, confidence and peak index.
    return sequencedStrand == other.sequencedStrand && bases == other.bases && blocks == other.blocks;
}

// Appends at the logical end. On the opposite strand that is the front of storage, so every stored
// base moves up. An out-of-order peak is reported but the base is still added.
void BaseContainer::push_back(Base const& base)
{
    if (sequencedStrand) {
        HXASSERT(bases.empty() || base.peakIndex >= bases.back().peakIndex, "peakIndex out of order");
        bases.push_back(base);
    } else {
        HXASSERT(bases.empty() || base.peakIndex <= bases.front().peakIndex, "peakIndex out of order");
        bases.insert(bases.begin(), base);
    }
    if (base.isGap())
        blocks.appendGap();
    else
        blocks.appendBase();
}

// The new bases have peak index 0. That fits the trace order in an empty container, on the
// opposite strand, or behind a last peak of 0.
void BaseContainer::appendBases(std::vector<BaseCode> const& codes)
{
    bases.reserve(bases.size() + codes.size());
    for (BaseCode const code : codes)
        push_back(Base(code));
}

void BaseContainer::setBaseCode(std::size_t index, BaseCode code)
{
    if (index >= bases.size()) {
        HXASSERT(false, "BaseContainer::setBaseCode: index out of range!");
        return;
    }
    Base& base = bases[storedIndex(index)];
    // The peak index stays so that the trace order holds, while the confidence and the consensus
    // marks are dropped. Setting T (8) gives the bits byte 0x28, the code plus the edited flag.
    base = Base(base.peakIndex, Base::NoConfidence, static_cast<std::uint8_t>(code.value() | Base::EditedBit));
    blocks.replace(static_cast<int>(index), code);
}

// Like setBaseCode(), but a base that already has the code is left alone, flags and confidence
// included, and the returned function is empty.
BaseContainer::UndoFunction BaseContainer::matchBase(std::size_t index, BaseCode code)
{
    if (index >= bases.size()) {
        HXASSERT(false, "BaseContainer::at: index out of range!");
        return {};
    }
    Base& base = bases[storedIndex(index)];
    if (base.code() == code)
        return {};
    Base const old = base;
    blocks.replace(static_cast<int>(index), code);
    base = Base(base.peakIndex, Base::NoConfidence, static_cast<std::uint8_t>(code.value() | Base::EditedBit));
    // The undo holds this container's address and a logical index. The container must outlive it,
    // and later changes that shift or reverse the indices must be undone first.
    return [this, index, old] { restoreBase(index, old); };
}

void BaseContainer::restoreBase(std::size_t index, Base const& base)
{
    if (index >= bases.size()) {
        HXASSERT(false, "BaseContainer::at: index out of range!");
        return;
    }
    // The whole old record comes back, with its confidence, flags and peak index, and the block
    // set follows in case the base changes between gap and letter.
    blocks.replace(static_cast<int>(index), base.code());
    bases[storedIndex(index)] = base;
}

void BaseContainer::replaceBases(std::size_t first, Bases const& logical)
{
    // The first test guards the subtraction, which would wrap around for a start past the end.
    // Bases that overhang the end are reported and dropped, and the rest are still replaced.
    if (first > bases.size() || logical.size() > bases.size() - first) {
        HXASSERT(false, "BaseContainer::replaceBases: interval out of range!");
        if (first > bases.size())
            return;
    }
    std::size_t const count = std::min(logical.size(), bases.size() - first);
    for (std::size_t index = 0; index < count; ++index) {
        Base& stored = bases[storedIndex(first + index)];
        // Blocks only tell gaps from bases here, so they are touched only when that changes.
        if (stored.isGap() != logical[index].isGap())
            blocks.replace(static_cast<int>(first + index), logical[index].code());
        // The record is taken over whole, so the new peak indices must fit the trace order of
        // their neighbours.
        stored = logical[index];
    }
}

BaseContainer::UndoFunction BaseContainer::matchBases(Interval const& destination, BaseContainer const& source,
                                                      Interval const& sourceInterval)
{
    // The lengths and both ranges are checked before the first edit, so a rejected call changes
    // nothing.
    if (destination.endIndex() - destination.beginIndex() != sourceInterval.endIndex() - sourceInterval.beginIndex()) {
        HXASSERT(false, "matching interval mismatch");
        return {};
    }
    if (overlapOrNothing(destination, interval()) != destination) {
        HXASSERT(false, "destinationInterval invalid");
        return {};
    }
    if (overlapOrNothing(sourceInterval, source.interval()) != sourceInterval) {
        HXASSERT(false, "sourceInterval invalid");
        return {};
    }
    CompositeFnc undo;
    std::size_t target = static_cast<std::size_t>(destination.beginIndex());
    // Only codes are copied; the target keeps its own peak indices. Each changed base has its own
    // undo, and these are gathered into one function.
    for (int index = sourceInterval.beginIndex(); index < sourceInterval.endIndex(); ++index, ++target)
        undo.push_back(matchBase(target, source.at(static_cast<std::size_t>(index)).code()));
    if (!undo)
        return {};
    return undo;
}

// Inserts bases before a logical index and gives them new peak indices between their stored
// neighbours; the peaks passed in are overwritten. The list is taken in storage order, so on the
// opposite strand it runs against the logical order.
void BaseContainer::insertAt(std::size_t index, Bases newBases, unsigned maxPeakIndex)
{
    if (index > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorToInsertAt: index out of range!");
        return;
    }
    int const count = static_cast<int>(newBases.size());
    if (bases.empty()) {
        for (Base& base : newBases)
            base.peakIndex = 0;
    } else if (count > 0) {
        std::size_t const point = insertionPoint(index);
        int x0, x1, y0, y1;
        if (point == 0) {
            int const first = bases.front().peakIndex;
            // Before the first peak the new ones start up to 10 lower: two bases ahead of peak 50
            // get 40 and 45.
            x0 = 0, x1 = count, y0 = std::max(first - 10, 0), y1 = first;
        } else if (point == bases.size()) {
            int const last = bases.back().peakIndex;
            // Without a trace the bound is 0; never step below the last peak, or the appended
            // bases would break the trace order.
            x0 = -1, x1 = count - 1, y0 = last, y1 = std::max(last, std::min(last + 10, int(maxPeakIndex)));
        } else {
            // Both neighbours lie just outside the new bases: two bases between peaks 100 and 130
            // get 110 and 120.
            x0 = -1, x1 = count, y0 = bases[point - 1].peakIndex, y1 = bases[point].peakIndex;
        }
        for (int k = 0; k < count; ++k)
            newBases[static_cast<std::size_t>(k)].peakIndex = toPeakIndex(detail::linearlyInterpolate(k, x0, x1, y0, y1));
    }
    // The new bases are in storage order but blocks are kept in logical order, hence the reversal
    // on the opposite strand.
    BlockSet inserted(newBases);
    if (!sequencedStrand)
        inserted.reverse();
    bases.insert(bases.begin() + static_cast<std::ptrdiff_t>(insertionPoint(index)), newBases.begin(), newBases.end());
    blocks.splice(index, inserted);
    reportIfInvariantBroken();
}

// Puts a piece back with its peak indices untouched, unlike insertAt(). Its bases are copied in
// storage order and its blocks in logical order, so the piece must be on the same strand as this
// container.
void BaseContainer::restoreAt(std::size_t index, BaseContainer piece)
{
    if (index > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorToInsertAt: index out of range!");
        return;
    }
    bases.insert(bases.begin() + static_cast<std::ptrdiff_t>(insertionPoint(index)), piece.bases.begin(),
                 piece.bases.end());
    blocks.splice(index, piece.blocks);
    reportIfInvariantBroken();
}

BaseContainer::UndoFunction BaseContainer::insertGaps(Interval const& interval, unsigned maxPeakIndex)
{
    int const count = interval.endIndex() - interval.beginIndex();
    if (interval.beginIndex() < 0 || static_cast<std::size_t>(interval.beginIndex()) > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorToInsertAt: index out of range!");
        return {};
    }
    std::size_t const index = static_cast<std::size_t>(interval.beginIndex());
    // The storage position is taken before the insertion, because on the opposite strand it
    // depends on the size.
    int const point = static_cast<int>(insertionPoint(index));
    insertAt(index, Bases(static_cast<std::size_t>(count), Base(0, Base::NoConfidence, Base::EditedBit)), maxPeakIndex);
    // The undo keeps stored positions, not logical ones, and reverseComplement() does not move
    // those. With ten bases on the opposite strand, two gaps at logical index 3 are stored at [7,
    // 9).
    return [this, point, count] { insertUndo(Interval(point, point + count)); };
}

void BaseContainer::insertUndo(Interval const& storedInterval)
{
    Interval const removed = overlapOrNothing(storedInterval, interval());
    if (removed != storedInterval) {
        HXASSERT(false, "BaseContainer::baseIteratorAt: index out of range!");
        if (removed.empty())
            return;
    }
    bases.erase(bases.begin() + removed.beginIndex(), bases.begin() + removed.endIndex());
    std::size_t const count = static_cast<std::size_t>(removed.endIndex() - removed.beginIndex());
    // The interval counts in storage order and the blocks in logical order, so on the opposite
    // strand the blocks are turned round for the erasure and then back.
    if (!sequencedStrand)
        blocks.reverse();
    blocks.erase(static_cast<std::size_t>(removed.beginIndex()), count);
    if (!sequencedStrand)
        blocks.reverse();
    reportIfInvariantBroken();
}

void BaseContainer::insertPositionalGaps(Interval const& interval, unsigned maxPeakIndex)
{
    if (interval.beginIndex() < 0 || static_cast<std::size_t>(interval.beginIndex()) > bases.size()) {
        HXASSERT(false, "BaseContainer::baseIteratorToInsertAt: index out of range!");
        return;
    }
    std::size_t const count = static_cast<std::size_t>(interval.endIndex() - interval.beginIndex());
    // These gaps differ from those of insertGaps() in lacking the edited flag, and no undo is
    // returned.
    insertAt(static_cast<std::size_t>(interval.beginIndex()), Bases(count, Base(0, Base::NoConfidence, 0)), maxPeakIndex);
}

// A start past the end is ignored without a report, and the count is cut to what is there.
void BaseContainer::erase(std::size_t index, std::size_t count)
{
    if (bases.empty() || index >= bases.size())
        return;
    count = std::min(count, bases.size() - index);
    // A logical stretch is mirrored in storage: of ten bases on the opposite strand, logical 2 to
    // 4 are stored at 5 to 7.
    std::size_t const storedFirst = sequencedStrand ? index : bases.size() - index - count;
    bases.erase(bases.begin() + static_cast<std::ptrdiff_t>(storedFirst),
                bases.begin() + static_cast<std::ptrdiff_t>(storedFirst + count));
    blocks.erase(index, count);
    reportIfInvariantBroken();
}

void BaseContainer::stripGaps(bool keepLargeGaps, BlockSet::RemovedRuns* removed)
{
    // The block set works in logical order, so it is told when storage runs the other way.
    blocks.stripGaps(bases, !sequencedStrand, keepLargeGaps, removed);
    reportIfInvariantBroken();
}

void BaseContainer::stripGaps(std::size_t first, std::size_t count)
{
    if (first >= bases.size())
        return;
    count = std::min(count, bases.size() - first);
    std::size_t const storedFirst = sequencedStrand ? first : bases.size() - first - count;
    auto const stretchBegin = bases.begin() + static_cast<std::ptrdiff_t>(storedFirst);
    auto const stretchEnd = stretchBegin + static_cast<std::ptrdiff_t>(count);
    // The partition must be stable: the remaining bases keep their order and so their ascending
    // peaks. A-C-G becomes ACG followed by two gaps, which are then erased.
    auto const kept = std::stable_partition(stretchBegin, stretchEnd, [](Base const& base) { return !base.isGap(); });
    bases.erase(kept, stretchEnd);
    blocks.stripGaps(first, count);
    reportIfInvariantBroken();
}

Interval BaseContainer::trimGaps()
{
    int const size = static_cast<int>(bases.size());
    Interval const kept = blocks.trimGaps(bases.size());
    // The kept interval is logical and has to be mirrored for storage: [2, 9) of ten bases becomes
    // [1, 8).
    Interval const stored = sequencedStrand ? kept : Interval(size - kept.endIndex(), size - kept.beginIndex());
    // The tail goes first; erasing the front first would shift the position at which the tail
    // begins.
    bases.erase(bases.begin() + stored.endIndex(), bases.end());
    bases.erase(bases.begin(), bases.begin() + stored.beginIndex());
    // The result refers to the indices before trimming, so a caller can shift its own positions by
    // its start.
    return kept;
}

// No base moves, so the peaks stay ascending; flipping the strand makes storage read backwards.
// Stored ACG becomes TGC, which reads CGT. The blocks are logical and must be reversed with the
// strand.
void BaseContainer::reverseComplement()
{
    sequencedStrand = !sequencedStrand;
    blocks.reverse();
    for (Base& base : bases)
        base.complement();
    reportIfInvariantBroken();
}

void BaseContainer::clear()
{
    bases.clear();
    blocks = BlockSet();
    sequencedStrand = true;
}

// Undo functions handed out earlier stay bound to the container object, not to its contents, so
// after a swap they would act on the other bases.
void BaseContainer::swap(BaseContainer& other) noexcept
{
    bases.swap(other.bases);
    std::swap(blocks, other.blocks);
    std::swap(sequencedStrand, other.sequencedStrand);
}

// Both counts belong to the ends of the sequenced strand. On the opposite strand k5 is therefore
// taken from the logical end and k3 from the logical start.
Interval BaseContainer::innerInterval(unsigned long k5, unsigned long k3) const
{
    auto const& list = blocks.blocks();
    int const size = static_cast<int>(bases.size());
    if (sequencedStrand) {
        int const begin = static_cast<int>(BlockSet::indexAtNthBase(k5, list.begin(), list.end()));
        int const end = size - static_cast<int>(BlockSet::indexAtNthBase(k3, list.rbegin(), list.rend()));
        // When the two cuts cross, the result is empty at the k5 cut: begin 8 and end 5 give [8,
        // 8). The opposite strand keeps its end for the same reason.
        return Interval(begin, std::max(begin, end));
    }
    int const end = size - static_cast<int>(BlockSet::indexAtNthBase(k5, list.rbegin(), list.rend()));
    int const begin = static_cast<int>(BlockSet::indexAtNthBase(k3, list.begin(), list.end()));
    return Interval(std::min(begin, end), end);
}

Interval BaseContainer::peakIndexIntervalFromBaseIndexInterval(Interval const& interval) const
{
    if (interval.empty())
        return Interval(at(static_cast<std::size_t>(std::max(0, interval.beginIndex()))).peakIndex);
    int const first = at(static_cast<std::size_t>(std::max(0, interval.beginIndex()))).peakIndex;
    int const last = at(static_cast<std::size_t>(std::max(0, interval.endIndex() - 1))).peakIndex;
    // Peaks fall along the logical order on the opposite strand, so the ends are sorted first. The
    // 1 makes the interval half-open: peaks 300 down to 120 give [120, 301).
    return Interval(std::min(first, last), std::max(first, last) + 1);
}

BaseContainer::Range BaseContainer::rangeBoundingPeakIndices(Interval const& peakInterval) const
{
    Interval const clipped = overlapOrNothing(peakInterval, Interval(0, 65535));
    if (clipped.empty())
        return {end(), end()};
    unsigned const low = static_cast<unsigned>(clipped.beginIndex());
    unsigned const high = static_cast<unsigned>(clipped.endIndex() - 1);
    // The binary searches need ascending stored peaks. With peaks 10, 20, 20, 30 and the interval
    // [15, 21), lower is 1 and upper is 3, which takes in both bases at 20.
    auto const lowerPosition = std::lower_bound(bases.begin(), bases.end(), low, peakLess);
    auto const upperPosition = std::upper_bound(bases.begin(), bases.end(), high, peakGreater);
    Base const* data = bases.data();
    std::ptrdiff_t const lower = lowerPosition - bases.begin();
    std::ptrdiff_t const upper = std::max(lower, upperPosition - bases.begin());
    if (sequencedStrand)
        return {const_iterator(data + lower, true), const_iterator(data + upper, true)};
    // On the opposite strand the upper bound comes first, as the pointer stands one past its
    // element.
    return {const_iterator(data + upper, false), const_iterator(data + lower, false)};
}

// "After" follows the logical direction, so on the opposite strand it means a peak at or below the
// given one. With stored peaks 10, 20, 30 and peak 25, the sequenced strand gives index 2 (30) and
// the opposite strand index 1 (20). The size means there is none.
std::size_t BaseContainer::firstBaseIndexAtOrAfterPeakIndex(unsigned peak) const
{
    if (sequencedStrand)
        return static_cast<std::size_t>(std::lower_bound(bases.begin(), bases.end(), peak, peakLess) - bases.begin());
    std::size_t const upper =
        static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), peak, peakGreater) - bases.begin());
    return upper == 0 ? bases.size() : bases.size() - upper;
}

std::size_t BaseContainer::closestBaseIndexToPeakIndex(unsigned peak) const
{
    std::size_t const size = bases.size();
    // An empty container also gives 0, so callers must check the size before using the index.
    if (size == 0)
        return 0;
    // Signed, so that the distances are not computed in unsigned arithmetic.
    long const value = peak;
    if (sequencedStrand) {
        std::size_t const q =
            static_cast<std::size_t>(std::lower_bound(bases.begin(), bases.end(), peak, peakLess) - bases.begin());
        if (q == 0)
            return 0;
        if (q == size)
            return size - 1;
        // A tie goes to the logically later base: for peaks 10 and 20 and the value 15, this picks
        // 20.
        return value - bases[q - 1].peakIndex < bases[q].peakIndex - value ? q - 1 : q;
    }
    std::size_t const upper =
        static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), peak, peakGreater) - bases.begin());
    // All peaks are higher, so the nearest is the lowest one, which is logically last on this
    // strand.
    if (upper == 0)
        return size - 1;
    std::size_t const q = size - upper; // first in logical order with a peak at most `peak`
    if (q == 0)
        return 0;
    long const nearer = value - bases[upper - 1].peakIndex;
    long const before = bases[upper].peakIndex - value;
    // The comparison includes equality so that ties again go to the logically later base, here the
    // lower peak.
    return nearer <= before ? q : q - 1;
}

// Checks two rules: stored peaks never descend, though equal ones are allowed, and the blocks
// match the bases. Broken order is written out pair by pair and ends the check before the blocks
// are compared.
bool BaseContainer::checkInvariant() const
{
    bool ordered = true;
    for (std::size_t index = 1; index < bases.size(); ++index)
        if (bases[index].peakIndex < bases[index - 1].peakIndex)
            ordered = false;
    if (!ordered) {
        for (std::size_t index = 1; index < bases.size(); ++index)
            if (bases[index].peakIndex < bases[index - 1].peakIndex)
                std::cerr << "\n Out of order Peak Indices [" << index - 1 << "] = " << bases[index - 1].peakIndex
                          << "  [" << index << "] = " << bases[index].peakIndex;
        return false;
    }
    // Rebuilding from storage gives the blocks in storage order, so they are reversed on the
    // opposite strand before the comparison.
    BlockSet rebuilt(bases);
    if (!sequencedStrand)
        rebuilt.reverse();
    return rebuilt == blocks;
}

// Belongs at the end of a change, since bases and blocks disagree between the steps that update
// them.
void BaseContainer::reportIfInvariantBroken() const
{
    HXASSERT(checkInvariant(), "BaseContainer Invariant failed");
}

} // namespace HXModel
