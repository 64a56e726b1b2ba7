// Run-length index of base and gap columns. Every query walks blocks, never columns, so its cost
// grows with the number of gap runs and not with the length of the sequence.
#include "Model/BlockSet.h"

#include "Utilities/Assert.h"

#include <algorithm>
#include <iterator>

namespace HXModel {

namespace {

// The block that holds a column and the column's offset inside it, over a constant or a mutable
// block list. A column at or past the end (or negative) is reported, and the finder then holds
// no block: callers check `found()` before touching it, so a reporter that returns never leads
// to an access outside the list.
template <class BlockList>
class BlockFinder {
public:
    using Iterator = decltype(std::declval<BlockList&>().begin());

    // Walks the runs, subtracting each length until the column falls inside one. The test is
    // strict, so a column equal to a run's length belongs to the next run: with 5 bases then 3
    // gaps, column 5 leaves 0 after the first run and lands in the gaps at offset 0.
    BlockFinder(BlockList& blocks, long column) : m_blocks(blocks), m_position(blocks.end())
    {
        if (column >= 0) {
            unsigned long remaining = static_cast<unsigned long>(column);
            for (auto it = blocks.begin(); it != blocks.end(); ++it) {
                if (remaining < it->length) {
                    m_position = it;
                    m_offset = remaining;
                    return;
                }
                remaining -= it->length;
            }
        }
        HXASSERT(false, "BlockFinder: iterator not found!");
    }

    bool found() const noexcept { return m_position != m_blocks.end(); }
    Iterator position() const noexcept { return m_position; }
    unsigned long offset() const noexcept { return m_offset; }

private:
    // A reference, not a copy: inserting into or erasing from the list invalidates the iterator
    // below, so editing methods must take what they need from the finder first.
    BlockList& m_blocks;
    Iterator m_position;
    unsigned long m_offset = 0;
};

// Keeps constness in the deduced type: const queries get a const iterator, while splice and
// replace get one they can write through.
template <class BlockList>
BlockFinder(BlockList&, long) -> BlockFinder<BlockList>;

// Asked before a finder is built, so that an outside column gives a quiet 0 or false from the
// queries instead of an assertion.
bool columnInside(BlockSet const& set, long column)
{
    return column >= 0 && static_cast<unsigned long>(column) < set.accumulatedSize();
}

} // namespace

// Appending column by column extends the last run while the type repeats, so the list comes out
// already merged. Blocks follow the vector's order.
BlockSet::BlockSet(std::vector<Base> const& bases)
{
    for (Base const& base : bases)
        append(base.isGap() ? Block::Gaps : Block::Bases, 1);
}

BlockSet::BlockSet(Block block) : m_blocks{block} {}

unsigned long BlockSet::accumulatedSize() const noexcept
{
    unsigned long total = 0;
    for (Block const& block : m_blocks)
        total += block.length;
    return total;
}

unsigned long BlockSet::gapCount() const noexcept
{
    unsigned long total = 0;
    for (Block const& block : m_blocks)
        total += block.isBases() ? 0 : block.length;
    return total;
}

// Example: for 2 gaps, 3 bases, 4 gaps and column 6, seven columns are counted. The first run
// gives 2 gaps, the bases use up 3, and the last 2 columns are gaps, so the result is 4.
int BlockSet::numPreceedingGaps(int column) const
{
    unsigned long const total = accumulatedSize();
    if (total == 0 || column < 0)
        return 0;
    // The clamp comes before the + 1, which turns an index into an inclusive count. total - 1
    // cannot wrap because an empty set has already returned.
    unsigned long remaining = std::min<unsigned long>(static_cast<unsigned long>(column), total - 1) + 1;
    unsigned long gaps = 0;
    for (Block const& block : m_blocks) {
        unsigned long const taken = std::min(remaining, block.length);
        if (!block.isBases())
            gaps += taken;
        remaining -= taken;
        if (remaining == 0)
            break;
    }
    return static_cast<int>(gaps);
}

// In a run of 4 gaps, the column at offset 1 gives 4 - 1 = 3 here and 1 + 1 = 2 from
// gapsToBeginningOfBlock. The column itself is counted by both.
int BlockSet::gapsToEndOfBlock(int column) const
{
    if (!columnInside(*this, column))
        return 0;
    BlockFinder finder(m_blocks, column);
    if (!finder.found() || finder.position()->isBases())
        return 0;
    return static_cast<int>(finder.position()->length - finder.offset());
}

int BlockSet::gapsToBeginningOfBlock(int column) const
{
    if (!columnInside(*this, column))
        return 0;
    BlockFinder finder(m_blocks, column);
    if (!finder.found() || finder.position()->isBases())
        return 0;
    return static_cast<int>(finder.offset() + 1);
}

// Judges the whole run's length, so the answer is the same for every column of one run.
bool BlockSet::isLargeGap(int column) const
{
    if (!columnInside(*this, column))
        return false;
    BlockFinder finder(m_blocks, column);
    return finder.found() && !finder.position()->isBases() && finder.position()->length >= LargeGapLength;
}

// Looking only at the first and last block is enough because neighbouring blocks differ in type.
// The end is measured back from columnCount, which must therefore match the blocks: 3 gaps, 5
// bases, 2 gaps with a count of 10 gives [3, 8).
BlockSet::Interval BlockSet::coverageInterval(unsigned long columnCount) const
{
    int const count = static_cast<int>(columnCount);
    if (m_blocks.empty() || (m_blocks.size() == 1 && !m_blocks.front().isBases()))
        return Interval::makeExclusive(0, 0);
    if (m_blocks.size() == 1)
        return Interval::makeExclusive(0, count);
    int const begin = m_blocks.front().isBases() ? 0 : static_cast<int>(m_blocks.front().length);
    int const end = count - (m_blocks.back().isBases() ? 0 : static_cast<int>(m_blocks.back().length));
    return Interval::makeExclusive(begin, end);
}

BlockSet::IntervalSet BlockSet::gapIntervals() const
{
    IntervalSet gaps;
    int column = 0;
    for (Block const& block : m_blocks) {
        int const length = static_cast<int>(block.length);
        if (!block.isBases())
            gaps.push_back(Interval::makeSized(column, length));
        column += length;
    }
    return gaps;
}

// Example: 4 bases, 12 gaps, 6 bases gives [0, 4) and [16, 22). The column > begin tests keep a
// large gap at either end from adding an empty range.
BlockSet::IntervalSet BlockSet::nonLargeGapIntervals() const
{
    IntervalSet stretches;
    int begin = 0;
    int column = 0;
    for (Block const& block : m_blocks) {
        int const length = static_cast<int>(block.length);
        if (!block.isBases() && block.length >= LargeGapLength) {
            if (column > begin)
                stretches.push_back(Interval::makeExclusive(begin, column));
            begin = column + length;
        }
        column += length;
    }
    if (column > begin)
        stretches.push_back(Interval::makeExclusive(begin, column));
    return stretches;
}

// Example: with 3 bases then 2 gaps, column 3 gives (3, 0, 0), column 5 gives (3, 2, 0), and
// column 7, two past the end, gives (3, 4, 0).
Position BlockSet::position(int columnNumber) const
{
    if (columnNumber < 0) {
        HXASSERT(false, "index out of range");
        return Position(0, 0, 0);
    }
    unsigned long remaining = static_cast<unsigned long>(columnNumber);
    unsigned long basesBefore = 0;
    for (Block const& block : m_blocks) {
        // Inclusive, unlike the finder's test, because the column number is 1-based: the last
        // column of a run still belongs to that run.
        if (remaining <= block.length) {
            if (remaining == 0)
                break;
            if (block.isBases())
                return Position(static_cast<int>(basesBefore + remaining), 0, 0);
            return Position(static_cast<int>(basesBefore), static_cast<int>(remaining), 0);
        }
        remaining -= block.length;
        if (block.isBases())
            basesBefore += block.length;
    }
    // Reached with 0 only for column number 0, since the loop returns before a subtraction could
    // use up the remainder.
    if (remaining == 0)
        return Position(static_cast<int>(basesBefore), 0, 0);
    // Past the last column: the insert count goes on from a trailing gap run.
    unsigned long const trailingGaps = !m_blocks.empty() && !m_blocks.back().isBases() ? m_blocks.back().length : 0;
    return Position(static_cast<int>(basesBefore), static_cast<int>(trailingGaps + remaining), 0);
}

void BlockSet::append(int type, unsigned long length)
{
    if (length == 0)
        return;
    if (!m_blocks.empty() && m_blocks.back().type == type)
        m_blocks.back().length += length;
    else
        m_blocks.push_back(Block{type, length});
}

void BlockSet::appendGap()
{
    append(Block::Gaps, 1);
}

void BlockSet::appendBase()
{
    append(Block::Bases, 1);
}

// Needs no merge: reversing a list whose neighbours differ leaves them differing.
void BlockSet::reverse()
{
    std::reverse(m_blocks.begin(), m_blocks.end());
}

// Shrinks the affected runs in place and leaves emptied ones for mergeBlocks. Erasing 2 columns at
// 3 from 3 bases, 2 gaps, 4 bases empties the gap run, and the two base runs join into one of 7.
void BlockSet::erase(unsigned long start, unsigned long count)
{
    unsigned long const total = accumulatedSize();
    if (m_blocks.empty() || total == 0 || start >= total)
        return;
    count = std::min(count, total - start);
    unsigned long offset = start;
    for (Block& block : m_blocks) {
        if (count == 0)
            break;
        if (offset >= block.length) {
            offset -= block.length;
            continue;
        }
        unsigned long const taken = std::min(count, block.length - offset);
        block.length -= taken;
        count -= taken;
        // Once the first affected run is cut, the erasure goes on from the start of each following
        // run.
        offset = 0;
    }
    mergeBlocks();
}

// Restores the class invariants in one pass. Dropping empty blocks before comparing types lets the
// runs on both sides of an emptied block join.
void BlockSet::mergeBlocks()
{
    Blocks merged;
    merged.reserve(m_blocks.size());
    for (Block const& block : m_blocks) {
        if (block.empty())
            continue;
        if (!merged.empty() && merged.back().type == block.type)
            merged.back().length += block.length;
        else
            merged.push_back(block);
    }
    m_blocks.swap(merged);
}

void BlockSet::splice(unsigned long column, BlockSet const& other)
{
    if (column >= accumulatedSize()) {
        m_blocks.insert(m_blocks.end(), other.m_blocks.begin(), other.m_blocks.end());
        mergeBlocks();
        return;
    }
    // Always finds a block, because columns at or past the end were handled above.
    BlockFinder finder(m_blocks, static_cast<long>(column));
    auto position = finder.position();
    if (finder.offset() != 0) {
        // The front part is copied before the run is shortened. Insertion may reallocate, so the
        // position is taken again from its result, one further on, at the rest of the run.
        Block const before{position->type, finder.offset()};
        position->length -= finder.offset();
        position = m_blocks.insert(position, before) + 1;
    }
    m_blocks.insert(position, other.m_blocks.begin(), other.m_blocks.end());
    mergeBlocks();
}

// Splits the run around the column: turning column 2 of 5 bases into a gap gives 2 bases, 1 gap, 2
// bases. At a run's edge one part has length 0, and mergeBlocks drops it and joins the new column
// to a neighbour of its type.
void BlockSet::replace(int column, BaseCode code)
{
    BlockFinder finder(m_blocks, column);
    if (!finder.found())
        return;
    int const newType = code.isGap() ? Block::Gaps : Block::Bases;
    auto const position = finder.position();
    if (position->type == newType)
        return;
    Block const before{position->type, finder.offset()};
    Block const after{position->type, position->length - finder.offset() - 1};
    // An index survives the reallocation that the two insertions may cause. The after part goes in
    // first, so the index still points at the changed column when the before part is placed.
    auto const index = position - m_blocks.begin();
    m_blocks[index] = Block{newType, 1};
    m_blocks.insert(m_blocks.begin() + index + 1, after);
    m_blocks.insert(m_blocks.begin() + index, before);
    mergeBlocks();
}

BlockSet::Interval BlockSet::trimGaps(unsigned long columnCount)
{
    // Must be read before the end runs are removed, as it depends on their lengths.
    Interval const covered = coverageInterval(columnCount);
    if (!m_blocks.empty() && !m_blocks.back().isBases())
        m_blocks.pop_back();
    // The second emptiness test matters for a set that is one gap run, which the step above has
    // already removed.
    if (!m_blocks.empty() && !m_blocks.front().isBases())
        m_blocks.erase(m_blocks.begin());
    return covered;
}

void BlockSet::stripGaps(unsigned long start, unsigned long count)
{
    // A range running past the end is cut at the end rather than refused: every gap column the
    // caller named is still removed, and nothing outside the set is looked up.
    unsigned long const end = start + std::min(count, accumulatedSize() - std::min(start, accumulatedSize()));
    // Run bounds stay in the columns as they were before the strip, because blockEnd is computed
    // before the run is shortened. For 2 bases, 4 gaps, 3 bases with start 3 and count 10, the end
    // is cut to 9, the gap run [2, 6) overlaps in [3, 6), and 1 gap remains.
    unsigned long blockBegin = 0;
    for (Block& block : m_blocks) {
        unsigned long const blockEnd = blockBegin + block.length;
        if (!block.isBases()) {
            unsigned long const overlapBegin = std::max(blockBegin, start);
            unsigned long const overlapEnd = std::min(blockEnd, end);
            if (overlapBegin < overlapEnd)
                block.length -= overlapEnd - overlapBegin;
        }
        blockBegin = blockEnd;
    }
    mergeBlocks();
}

// Copies the kept stretches into a new vector instead of erasing run by run, so no base is shifted
// repeatedly.
void BlockSet::stripGaps(std::vector<Base>& bases, bool reversed, bool keepLargeGaps, RemovedRuns* removed)
{
    // The block set describes the container it belongs to; a mismatch is our own fault, and the
    // walk below never reads past the vector even then.
    HXASSERT(bases.size() == accumulatedSize(), "BlockSet::stripGaps: blocks do not describe the bases");

    std::vector<Base> keptBases;
    keptBases.reserve(bases.size());
    Blocks keptBlocks;
    unsigned long column = 0;
    std::size_t const blockCount = m_blocks.size();
    for (std::size_t step = 0; step < blockCount; ++step) {
        // Read from the far end when reversed, so that column keeps rising along the stored
        // vector.
        Block const& block = m_blocks[reversed ? blockCount - 1 - step : step];
        // A gap run at either end is never inner, so it is removed even when it is large and
        // keepLargeGaps is set.
        bool const innerLargeGap =
            !block.isBases() && block.length >= LargeGapLength && step != 0 && step + 1 != blockCount;
        unsigned long const available = column < bases.size() ? bases.size() - column : 0;
        unsigned long const columns = std::min(block.length, available);
        if (block.isBases() || (keepLargeGaps && innerLargeGap)) {
            keptBlocks.push_back(block);
            keptBases.insert(keptBases.end(), bases.begin() + static_cast<long>(column),
                bases.begin() + static_cast<long>(column + columns));
        } else if (removed) {
            // Recorded in the vector's own order, with columns as they were before any run was
            // removed.
            removed->emplace_back(static_cast<int>(column), static_cast<int>(block.length));
        }
        column += block.length;
    }
    bases.swap(keptBases);
    m_blocks.swap(keptBlocks);
    mergeBlocks();
}

} // namespace HXModel
