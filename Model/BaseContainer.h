// The bases of one sequence: the bases themselves, the run-length description of their gaps and
// the strand flag, kept in step.
//
// Bases are stored in trace order, so their peak indices never decrease along the storage; every
// index, iterator and edit below speaks in the order the sequence is shown (the logical order).
// Logical index i is stored element i on the sequenced strand and size - 1 - i otherwise, so
// reverse-complementing moves no base: it flips the flag, complements the codes and reverses the
// block set.
//
// Invariant (checkInvariant): peak indices never decrease along the stored vector, and a block set
// built from the stored bases, reversed when the flag is false, equals the held one. Structural
// edits check it last and report "BaseContainer Invariant failed". Out-of-range requests are
// reported through HXASSERT and, when the reporter returns, clamped: nothing outside the vector is
// read or written.
#pragma once

#include "Model/Base.h"
#include "Model/BlockSet.h"
#include "Utilities/CompositeIntervalSet.h"
#include "Utilities/Intervals.h"

#include <boost/function.hpp>
#include <boost/iterator/iterator_facade.hpp>
#include <boost/serialization/vector.hpp>

#include <string>
#include <utility>
#include <vector>

namespace HXModel {

class BaseContainer {
public:
    using Interval = HXUtilities::Intervals::Interval;
    using IntervalSet = HXUtilities::CompositeIntervalSet;
    using Bases = std::vector<Base>;
    // An undo action; empty when there is nothing to undo. It holds a pointer to the container
    // and must not outlive it.
    using UndoFunction = boost::function<void()>;

    // A random-access iterator over the stored bases in one of two directions: forwards walks the
    // storage upwards, backwards walks it downwards. Three words, never allocates.
    class const_iterator
        : public boost::iterator_facade<const_iterator, Base const, boost::random_access_traversal_tag> {
    public:
        const_iterator() = default;
        // Backward iterators point just past the element they denote, as std::reverse_iterator does.
        const_iterator(Base const* position, bool forward) : position(position), forward(forward) {}

        bool isForward() const { return forward; }

    private:
        friend class boost::iterator_core_access;

        Base const& dereference() const { return forward ? *position : *(position - 1); }
        bool equal(const_iterator const& other) const { return forward == other.forward && position == other.position; }
        void increment() { forward ? ++position : --position; }
        void decrement() { forward ? --position : ++position; }
        void advance(std::ptrdiff_t count) { position += forward ? count : -count; }
        std::ptrdiff_t distance_to(const_iterator const& other) const
        {
            return forward ? other.position - position : position - other.position;
        }

        Base const* position = nullptr;
        bool forward = true;
    };
    using Range = std::pair<const_iterator, const_iterator>;

    BaseContainer() = default;
    // The bases of `other` at logical [interval.begin, interval.end), with its strand flag.
    BaseContainer(BaseContainer const& other, Interval const& interval);
    // Takes over the vector's contents (read as logical order) and leaves it empty; the strand
    // comes from isSequencedStrandData.
    explicit BaseContainer(Bases& bases);
    BaseContainer(Bases& bases, bool sequencedStrand);
    // One base per character, logical order: IUPAC letters of either case, "-" and ":" for a gap;
    // any other character is a gap too. Peak index 0, no confidence, no flags.
    BaseContainer(std::string const& text, bool sequencedStrand);

    BaseContainer(BaseContainer const&) = default;
    BaseContainer& operator=(BaseContainer const&) = default;
    BaseContainer(BaseContainer&&) noexcept = default;
    BaseContainer& operator=(BaseContainer&&) noexcept = default;

    // True when the vector is not empty and its first and last peak indices differ.
    static bool canDiscriminateSequencedStrandData(Bases const& bases);
    // The first peak index is less than the last. An undecidable vector is an assertion; after a
    // reporter that returns, empty counts as sequenced and equal end peaks as reversed.
    static bool isSequencedStrandData(Bases const& bases);

    std::size_t size() const noexcept { return bases.size(); }
    bool empty() const noexcept { return bases.empty(); }
    Interval interval() const { return Interval(0, static_cast<int>(bases.size())); }
    bool isSequencedStrand() const noexcept { return sequencedStrand; }
    Bases const& storedBases() const noexcept { return bases; }
    BlockSet const& blockSet() const noexcept { return blocks; }

    Base const& at(std::size_t index) const;
    const_iterator begin() const { return iteratorAt(0); }
    const_iterator end() const { return iteratorAt(bases.size()); }
    // From the logical end to the logical start.
    const_iterator rbegin() const;
    const_iterator rend() const;
    const_iterator iteratorAt(std::size_t index) const;
    Range rangeAt(Interval const& interval) const;
    Bases::const_iterator baseIteratorAt(std::size_t index) const;
    Bases::iterator baseIteratorAt(std::size_t index);
    Bases::iterator baseIteratorToInsertAt(std::size_t index);

    // Strand flags, sizes, stored bases (Base::operator==, flags ignored) and block sets.
    bool operator==(BaseContainer const& other) const;

    // Calls visitor(base) for every base of the logical interval, in logical order.
    template <class Visitor>
    void visitInterval(Interval const& interval, Visitor&& visitor) const
    {
        int const count = static_cast<int>(bases.size());
        int const first = std::max(0, interval.beginIndex());
        int const last = std::min(count, interval.endIndex());
        if (first >= last)
            return;
        if (sequencedStrand) {
            for (Base const *base = bases.data() + first, *stop = bases.data() + last; base != stop; ++base)
                visitor(*base);
        } else {
            for (Base const *base = bases.data() + (count - 1 - first), *stop = bases.data() + (count - 1 - last);
                 base != stop; --base)
                visitor(*base);
        }
    }

    // Editing, logical indices throughout.
    void push_back(Base const& base);
    void appendBases(std::vector<BaseCode> const& codes);
    // The base becomes (same peak index, no confidence, code with the edited flag).
    void setBaseCode(std::size_t index, BaseCode code);
    UndoFunction matchBase(std::size_t index, BaseCode code);
    void restoreBase(std::size_t index, Base const& base);
    // Overwrites logical [first, first + logical.size()) with `logical`, cut at the end; only the
    // columns that turn from base to gap or back touch the block set. Peak indices are taken as
    // given, so the caller keeps their order (a consensus, whose peaks are all 0, always does).
    void replaceBases(std::size_t first, Bases const& logical);
    UndoFunction matchBases(Interval const& destination, BaseContainer const& source, Interval const& sourceInterval);
    // `newBases` are in stored order; only their peak indices are set, by interpolation between
    // the neighbours (never beyond maxPeakIndex at the stored end).
    void insertAt(std::size_t index, Bases newBases, unsigned maxPeakIndex);
    // Puts a piece cut from this container back unchanged (same strand flag required).
    void restoreAt(std::size_t index, BaseContainer piece);
    // Edited gaps with no confidence; the undo action removes them again.
    UndoFunction insertGaps(Interval const& interval, unsigned maxPeakIndex);
    void insertUndo(Interval const& storedInterval);
    // As insertGaps, with unflagged gaps and no undo.
    void insertPositionalGaps(Interval const& interval, unsigned maxPeakIndex);
    // Removes logical [index, index + count), count cut at the end; nothing past the end.
    void erase(std::size_t index, std::size_t count);
    void stripGaps(bool keepLargeGaps, BlockSet::RemovedRuns* removed = nullptr);
    void stripGaps(std::size_t first, std::size_t count);
    // Removes leading and trailing gaps; returns the kept logical interval in former indices.
    Interval trimGaps();
    void reverseComplement();
    void clear();
    void swap(BaseContainer& other) noexcept;

    // Gap and block queries.
    int numPreceedingGaps(int index) const { return blocks.numPreceedingGaps(index); }
    int gapsToBeginningOfBlock(int index) const { return blocks.gapsToBeginningOfBlock(index); }
    int gapsToEndOfBlock(int index) const { return blocks.gapsToEndOfBlock(index); }
    bool isLargeGap(int index) const { return blocks.isLargeGap(index); }
    Interval coverageInterval() const { return blocks.coverageInterval(bases.size()); }
    IntervalSet gapIntervals() const { return blocks.gapIntervals(); }
    IntervalSet nonLargeGapIntervals() const { return blocks.nonLargeGapIntervals(); }
    // What is left after skipping k5 bases at the sequenced strand's 5' end and k3 at its 3' end.
    Interval innerInterval(unsigned long k5, unsigned long k3) const;

    // Peak-index queries (halving searches over the stored vector).
    Interval peakIndexIntervalFromBaseIndexInterval(Interval const& interval) const;
    Range rangeBoundingPeakIndices(Interval const& peakInterval) const;
    std::size_t firstBaseIndexAtOrAfterPeakIndex(unsigned peak) const;
    std::size_t closestBaseIndexToPeakIndex(unsigned peak) const;

    bool checkInvariant() const;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/);

private:
    std::size_t storedIndex(std::size_t logicalIndex) const
    {
        return sequencedStrand ? logicalIndex : bases.size() - 1 - logicalIndex;
    }
    std::size_t insertionPoint(std::size_t logicalIndex) const
    {
        return sequencedStrand ? logicalIndex : bases.size() - logicalIndex;
    }
    // Builds the blocks from logical-order bases, then stores them reversed when needed.
    void adoptLogical(Bases& logical);
    void reportIfInvariantBroken() const;
    Bases logicalBases(Interval const& interval) const;

    Bases bases;
    BlockSet blocks;
    bool sequencedStrand = true;
};

// The archive form: the stored bases, the block set, the strand flag; the invariant is checked
// after writing and after reading.
template <class Archive>
void BaseContainer::serialize(Archive& archive, unsigned /*version*/)
{
    archive & bases;
    archive & blocks;
    archive & sequencedStrand;
    reportIfInvariantBroken();
}

} // namespace HXModel
