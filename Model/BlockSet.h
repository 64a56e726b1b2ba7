// The run-length index of a base container's columns: an ordered list of blocks, each a run of
// base columns or of gap columns, kept in step with every edit of the container.
//
// Invariants after every operation: no block is empty, neighbouring blocks differ in type, and
// the lengths add up to the container's column count. A run of ten or more gaps is a large gap.
#pragma once

#include "Model/Base.h"
#include "Model/Position.h"
#include "Utilities/CompositeIntervalSet.h"
#include "Utilities/Intervals.h"

#include <boost/serialization/vector.hpp>

#include <utility>
#include <vector>

namespace HXModel {

class BlockSet {
public:
    struct Block {
        enum Type : int { Bases = 0, Gaps = 1 };

        int type = Bases;
        unsigned long length = 0;

        bool isBases() const noexcept { return type == Bases; }
        bool empty() const noexcept { return length == 0; }
        bool operator==(Block const&) const noexcept = default;

        template <class Archive>
        void serialize(Archive& archive, unsigned /*version*/)
        {
            archive & type;
            archive & length;
        }
    };

    using Blocks = std::vector<Block>;
    using Interval = HXUtilities::Intervals::Interval;
    using IntervalSet = HXUtilities::Intervals::Set;
    // (first column, length) of each gap run that a gap strip removed.
    using RemovedRuns = std::vector<std::pair<int, int>>;

    // Gap runs at least this long are large gaps.
    static constexpr unsigned long LargeGapLength = 10;

    BlockSet() = default;
    explicit BlockSet(std::vector<Base> const& bases);
    explicit BlockSet(Block block);

    bool operator==(BlockSet const&) const = default;

    Blocks const& blocks() const noexcept { return m_blocks; }

    unsigned long accumulatedSize() const noexcept;
    unsigned long gapCount() const noexcept;

    // Gap columns among columns 0 to `column` inclusive, the column clamped to the last one;
    // 0 for a negative column or an empty set.
    int numPreceedingGaps(int column) const;
    // Gap columns from `column` to the end / from the start of its gap run, the column included;
    // 0 at a base column and outside the set.
    int gapsToEndOfBlock(int column) const;
    int gapsToBeginningOfBlock(int column) const;
    // True inside a gap run of ten or more columns; false outside the set.
    bool isLargeGap(int column) const;

    // From the first base column to one past the last; empty at 0 when there is no base.
    Interval coverageInterval(unsigned long columnCount) const;
    IntervalSet gapIntervals() const;
    // The maximal column ranges outside large gaps; small gap runs lie inside them.
    IntervalSet nonLargeGapIntervals() const;

    // The position of a 1-based column number: bases counted so far, and for a gap column its
    // place in its run. A negative number is reported as "index out of range".
    Position position(int columnNumber) const;

    // Columns walked up to and including the `baseCount`-th base, blocks taken in the order of
    // [first, last) (pass reverse iterators to count from the far end); the total when there are
    // fewer bases.
    template <class BlockIterator>
    static unsigned long indexAtNthBase(unsigned long baseCount, BlockIterator first, BlockIterator last)
    {
        unsigned long walked = 0;
        for (; baseCount != 0 && first != last; ++first) {
            if (!first->isBases()) {
                walked += first->length;
            } else if (first->length >= baseCount) {
                return walked + baseCount;
            } else {
                walked += first->length;
                baseCount -= first->length;
            }
        }
        return walked;
    }

    void appendGap();
    void appendBase();
    void reverse();
    // Removes up to `count` columns from `start`; nothing when `start` is at or past the end.
    void erase(unsigned long start, unsigned long count);
    void mergeBlocks();
    // Inserts the other set's blocks before `column`; at or past the end they are appended.
    void splice(unsigned long column, BlockSet const& other);
    // Makes `column` a gap (code 0) or a base (any other code).
    void replace(int column, BaseCode code);
    // Removes leading and trailing gap runs and returns the coverage interval they framed.
    Interval trimGaps(unsigned long columnCount);
    // Removes the gap columns of [start, start + count); a range running past the end is cut
    // there.
    void stripGaps(unsigned long start, unsigned long count);
    // Removes gap runs from the blocks and their columns from `bases` (the container's stored
    // vector). With `reversed`, the blocks describe `bases` from its far end. With
    // `keepLargeGaps`, inner large gaps survive.
    void stripGaps(std::vector<Base>& bases, bool reversed, bool keepLargeGaps, RemovedRuns* removed = nullptr);

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & m_blocks;
    }

private:
    void append(int type, unsigned long length);

    Blocks m_blocks;
};

} // namespace HXModel
