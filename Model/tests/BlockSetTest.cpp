// The run-length index of base and gap columns, on the examples of its rules and against a plain
// column-by-column model over long random edit sequences.
#include "Model/BlockSet.h"

#include "Model/AmbiguitySet.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using HXModel::AmbiguitySet;
using HXModel::Base;
using HXModel::BlockSet;
using Block = BlockSet::Block;
using HXUtilities::Intervals::Interval;

// Turns a drawn row of columns into blocks, where '-' is a gap and a letter is a base, so that a
// test can show its columns as text.
BlockSet blocksOf(std::string const& columns)
{
    return BlockSet(AmbiguitySet::getBaseListFromDisplayString(columns));
}

// "2b 2g 2b": lengths and kinds of the blocks, for readable expectations.
std::string shape(BlockSet const& set)
{
    std::ostringstream text;
    // The stream position is still 0 before the first block, so a space goes between blocks and
    // not in front. A set without blocks gives an empty string.
    for (Block const& block : set.blocks())
        text << (text.tellp() > 0 ? " " : "") << block.length << (block.isBases() ? 'b' : 'g');
    return text.str();
}

// Copies the intervals into half-open begin and end pairs, which can be written as literals and
// which the test framework can print on a failure.
std::vector<std::pair<int, int>> intervalsOf(BlockSet::IntervalSet const& set)
{
    std::vector<std::pair<int, int>> result;
    for (Interval const& interval : set)
        result.emplace_back(interval.beginIndex(), interval.endIndex());
    return result;
}

TEST(BlockSet, BuildsOneBlockPerRun)
{
    EXPECT_EQ(shape(blocksOf("AC--GT----------A")), "2b 2g 2b 10g 1b");
    // No columns means no blocks at all, not one block of length 0.
    EXPECT_EQ(shape(blocksOf("")), "");
    EXPECT_EQ(shape(BlockSet(Block{Block::Gaps, 3})), "3g");
}

TEST(BlockSet, FindsLargeGapsAndTheStretchesBetweenThem)
{
    BlockSet const set = blocksOf("AC--GT----------A");
    // The ten-gap run covers columns 6 to 15, so its first and last column are tested along with
    // their neighbours. Column 2 is in a run of two, and columns -1 and 17 lie outside the set,
    // which gives false and not an error.
    EXPECT_TRUE(set.isLargeGap(6));
    EXPECT_TRUE(set.isLargeGap(15));
    EXPECT_FALSE(set.isLargeGap(2));
    EXPECT_FALSE(set.isLargeGap(16));
    EXPECT_FALSE(set.isLargeGap(-1));
    EXPECT_FALSE(set.isLargeGap(17));
    // The short run at 2 to 4 does not split the stretch 0 to 6; a large gap does. gapIntervals
    // lists both runs, whatever their length.
    EXPECT_EQ(intervalsOf(set.nonLargeGapIntervals()), (std::vector<std::pair<int, int>>{{0, 6}, {16, 17}}));
    EXPECT_EQ(intervalsOf(set.gapIntervals()), (std::vector<std::pair<int, int>>{{2, 4}, {6, 16}}));
    EXPECT_EQ(set.gapCount(), 12u);
    EXPECT_EQ(set.accumulatedSize(), 17u);
}

TEST(BlockSet, TenGapsAreALargeGapButNineAreNot)
{
    EXPECT_FALSE(blocksOf("A---------C").isLargeGap(1));
    EXPECT_TRUE(blocksOf("A----------C").isLargeGap(1));
    EXPECT_EQ(intervalsOf(blocksOf("A---------C").nonLargeGapIntervals()), (std::vector<std::pair<int, int>>{{0, 11}}));
    // A row made of one large gap has no stretch between large gaps, so the result is an empty
    // list and not an empty interval.
    EXPECT_EQ(intervalsOf(blocksOf("----------").nonLargeGapIntervals()), (std::vector<std::pair<int, int>>{}));
}

TEST(BlockSet, CountsGapsAroundAColumn)
{
    BlockSet const set = blocksOf("AC--GT");
    // The column itself is counted, so column 3 gives 2 and column 2 gives 1. A column past the
    // end is treated as the last one, and a negative column gives 0.
    EXPECT_EQ(set.numPreceedingGaps(3), 2);
    EXPECT_EQ(set.numPreceedingGaps(2), 1);
    EXPECT_EQ(set.numPreceedingGaps(100), 2);
    EXPECT_EQ(set.numPreceedingGaps(-1), 0);
    EXPECT_EQ(BlockSet().numPreceedingGaps(0), 0);
    // Both counts include the column asked about, so inside a run they add up to its length plus
    // one: 2 + 1 = 3 for the run of two. On a base or past the end both are 0.
    EXPECT_EQ(set.gapsToEndOfBlock(2), 2);
    EXPECT_EQ(set.gapsToBeginningOfBlock(2), 1);
    EXPECT_EQ(set.gapsToEndOfBlock(3), 1);
    EXPECT_EQ(set.gapsToBeginningOfBlock(3), 2);
    EXPECT_EQ(set.gapsToEndOfBlock(0), 0);
    EXPECT_EQ(set.gapsToBeginningOfBlock(4), 0);
    EXPECT_EQ(set.gapsToEndOfBlock(6), 0);
}

TEST(BlockSet, CoverageIntervalRunsFromFirstToLastBase)
{
    // The argument is the total number of columns, here the length of the text. Gaps between the
    // first and last base would belong to the interval, gaps at the ends do not.
    EXPECT_EQ(blocksOf("--ACG-").coverageInterval(6), Interval(2, 5));
    EXPECT_EQ(blocksOf("ACG").coverageInterval(3), Interval(0, 3));
    EXPECT_TRUE(blocksOf("---").coverageInterval(3).empty());
    EXPECT_EQ(BlockSet().coverageInterval(0), Interval(0, 0));
}

TEST(BlockSet, IndexAtNthBaseWalksEitherWay)
{
    BlockSet const set = blocksOf("--AC-G");
    auto const& blocks = set.blocks();
    // The result is the number of columns to walk until n bases are passed, not the index of a
    // base. From the front "--A" takes 3 columns for one base, and from the back "G-C" takes 3 for
    // two. Zero bases take 0 columns, and a count beyond the three bases stops at the full length
    // of 6.
    EXPECT_EQ(BlockSet::indexAtNthBase(0, blocks.begin(), blocks.end()), 0u);
    EXPECT_EQ(BlockSet::indexAtNthBase(1, blocks.begin(), blocks.end()), 3u);
    EXPECT_EQ(BlockSet::indexAtNthBase(3, blocks.begin(), blocks.end()), 6u);
    EXPECT_EQ(BlockSet::indexAtNthBase(9, blocks.begin(), blocks.end()), 6u);
    EXPECT_EQ(BlockSet::indexAtNthBase(1, blocks.rbegin(), blocks.rend()), 1u);
    EXPECT_EQ(BlockSet::indexAtNthBase(2, blocks.rbegin(), blocks.rend()), 3u);
}

struct EditCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    char const* name;
    char const* columns;
    // A plain function pointer, so the lambdas in the list cannot capture anything; the edit must
    // work on its argument alone.
    void (*edit)(BlockSet&);
    char const* expectedShape;
};

class BlockSetEdit : public testing::TestWithParam<EditCase> {};

TEST_P(BlockSetEdit, LeavesTheExpectedBlocks)
{
    BlockSet set = blocksOf(GetParam().columns);
    GetParam().edit(set);
    EXPECT_EQ(shape(set), GetParam().expectedShape);
}

// Second arguments of erase and stripGaps are counts, not end columns. erase(1, 3) on "AC--GT"
// drops C and both gaps, and the bases left on either side must join into one block of 3.
// stripGaps(2, 5) on "A---C--G" looks at columns 2 to 6, so the gap in column 1 stays and C and G
// become neighbours. Splicing "-G-" into the middle of "A--C" must merge its outer gaps with the
// halves of the run it cuts: 1 + 1 on both sides.
INSTANTIATE_TEST_SUITE_P(Edits, BlockSetEdit,
    testing::Values(
        EditCase{"EraseAcrossAGapRun", "AC--GT", [](BlockSet& s) { s.erase(1, 3); }, "3b"},
        EditCase{"EraseCountClippedAtTheEnd", "AC--GT", [](BlockSet& s) { s.erase(3, 100); }, "2b 1g"},
        EditCase{"EraseFromPastTheEndDoesNothing", "AC--GT", [](BlockSet& s) { s.erase(6, 1); }, "2b 2g 2b"},
        EditCase{"ReplaceGapByBase", "AC--GT", [](BlockSet& s) { s.replace(2, HXModel::code_a); }, "3b 1g 2b"},
        EditCase{"ReplaceFirstBaseByGap", "ACGT", [](BlockSet& s) { s.replace(0, HXModel::code_gap); }, "1g 3b"},
        EditCase{"ReplaceWithSameKindDoesNothing", "AC--GT", [](BlockSet& s) { s.replace(1, HXModel::code_n); },
            "2b 2g 2b"},
        EditCase{"ReplaceLastGapOfARun", "AC--GT", [](BlockSet& s) { s.replace(3, HXModel::code_t); }, "2b 1g 3b"},
        EditCase{"SpliceGapsInsideBases", "ACGT", [](BlockSet& s) { s.splice(2, BlockSet(Block{Block::Gaps, 2})); },
            "2b 2g 2b"},
        EditCase{"SpliceAtTheEndAppends", "ACGT", [](BlockSet& s) { s.splice(4, BlockSet(Block{Block::Gaps, 2})); },
            "4b 2g"},
        EditCase{"SpliceMergesWithNeighbours", "A--C", [](BlockSet& s) { s.splice(2, blocksOf("-G-")); },
            "1b 2g 1b 2g 1b"},
        EditCase{"SpliceAtBlockStart", "A--C", [](BlockSet& s) { s.splice(1, blocksOf("T")); }, "2b 2g 1b"},
        EditCase{"AppendGapAndBase", "A",
            [](BlockSet& s) {
                // The second gap must lengthen the run begun by the first, giving 2g and not two
                // blocks of 1g.
                s.appendGap();
                s.appendGap();
                s.appendBase();
            },
            "1b 2g 1b"},
        EditCase{"Reverse", "A--CG", [](BlockSet& s) { s.reverse(); }, "2b 2g 1b"},
        EditCase{"StripGapsInRange", "A---C--G", [](BlockSet& s) { s.stripGaps(2, 5); }, "1b 1g 2b"},
        EditCase{"StripGapsInsideOneRun", "A-----C", [](BlockSet& s) { s.stripGaps(2, 2); }, "1b 3g 1b"},
        EditCase{"StripGapsToTheEnd", "A--C--", [](BlockSet& s) { s.stripGaps(2, 100); }, "1b 1g 1b"},
        EditCase{"TrimGaps", "--ACG-", [](BlockSet& s) { EXPECT_EQ(s.trimGaps(6), Interval(2, 5)); }, "3b"}),
    [](testing::TestParamInfo<EditCase> const& info) { return std::string(info.param.name); });

TEST(BlockSetStripGaps, KeepsInnerLargeGapsAndRecordsTheRunsItRemoves)
{
    std::vector<Base> bases = AmbiguitySet::getBaseListFromDisplayString("-A----------C-");
    BlockSet set(bases);
    BlockSet::RemovedRuns removed;
    // The flags after the vector say whether it is stored reversed and whether large gaps are
    // kept. Blocks and vector are stripped in one call, because both must describe the same
    // columns afterwards.
    set.stripGaps(bases, false, true, &removed);
    EXPECT_EQ(shape(set), "1b 10g 1b");
    EXPECT_EQ(bases.size(), 12u);
    EXPECT_EQ(AmbiguitySet::getDisplayCharFrom(bases.front()), 'A');
    EXPECT_EQ(AmbiguitySet::getDisplayCharFrom(bases.back()), 'C');
    // The pairs hold start and length in the columns as they were before stripping. The last run
    // is therefore at 13, although one column in front of it has already gone.
    EXPECT_EQ(removed, (BlockSet::RemovedRuns{{0, 1}, {13, 1}}));
}

TEST(BlockSetStripGaps, WithoutKeepingLargeGapsLeavesOnlyBases)
{
    std::vector<Base> bases = AmbiguitySet::getBaseListFromDisplayString("-A----------C-");
    BlockSet set(bases);
    // The list of removed runs is optional. Here the ten-gap run goes too, so 14 columns shrink to
    // 2.
    set.stripGaps(bases, false, false);
    EXPECT_EQ(shape(set), "2b");
    EXPECT_EQ(bases.size(), 2u);
}

// A reversed container stores its columns from the far end: the blocks are walked backwards while
// the vector is consumed from its front.
TEST(BlockSetStripGaps, ReversedWalksBlocksFromTheEnd)
{
    std::vector<Base> logical = AmbiguitySet::getBaseListFromDisplayString("AC-G--T");
    BlockSet set(logical);
    // The set keeps the logical order "AC-G--T" while the vector holds "T--G-CA". That is the
    // pairing stripGaps expects when its reversed flag is true.
    std::vector<Base> stored(logical.rbegin(), logical.rend());
    BlockSet::RemovedRuns removed;
    set.stripGaps(stored, true, false, &removed);
    EXPECT_EQ(shape(set), "4b");
    std::string letters;
    for (Base const& base : stored)
        letters += AmbiguitySet::getDisplayCharFrom(base);
    EXPECT_EQ(letters, "TGCA");
    // The runs are given in stored positions: the two gaps after T start at 1, and the single gap
    // after G is at 4. In logical order they would be 4 and 2.
    EXPECT_EQ(removed, (BlockSet::RemovedRuns{{1, 2}, {4, 1}}));
}

// Lookups past the end report the failure and, when the reporter lets the caller go on, touch
// nothing.
TEST(BlockSet, ReplacePastTheEndIsReported)
{
    BlockSet set = blocksOf("AC");
    // Column 2 is the first one past "AC", so the bound is checked exactly there. Both throws must
    // leave the blocks unchanged.
    EXPECT_THROW(set.replace(2, HXModel::code_gap), std::runtime_error);
    EXPECT_THROW(set.replace(-1, HXModel::code_gap), std::runtime_error);
    EXPECT_EQ(shape(set), "2b");
}

// The plain model: one character per column, 'b' or 'g'.
class ColumnModel {
public:
    std::string columns;

    // Builds the set by appending one column after another, so the comparison relies on appendBase
    // and appendGap growing the last run instead of adding blocks.
    BlockSet blockSet() const
    {
        BlockSet set;
        for (char column : columns)
            column == 'b' ? set.appendBase() : set.appendGap();
        return set;
    }
    int numPreceedingGaps(int column) const
    {
        if (columns.empty() || column < 0)
            return 0;
        // Follows the rule that a column past the end counts as the last one. The range counted
        // below includes the column itself, hence the + 1.
        column = std::min<int>(column, int(columns.size()) - 1);
        return int(std::count(columns.begin(), columns.begin() + column + 1, 'g'));
    }
    // The direction must be +1 or -1, as 0 would loop forever on a gap. The count includes the
    // starting column: in "bggb", column 1 gives 2 going right and 1 going left. A base or a
    // column outside gives 0.
    int runLengthAround(int column, int direction) const
    {
        int count = 0;
        for (int i = column; i >= 0 && i < int(columns.size()) && columns[i] == 'g'; i += direction)
            ++count;
        return count;
    }
};

TEST(BlockSetAgainstColumns, RandomEditsKeepTheBlocksInStepWithTheColumns)
{
    // A fixed seed makes a failing sequence repeat on the next run, so the step number in the
    // message stays useful.
    std::mt19937 random(20261216);
    ColumnModel model;
    BlockSet set;
    // Both ends are inclusive, so pick(0, size) can give the column just past the end.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int step = 0; step < 4000; ++step) {
        int const size = int(model.columns.size());
        switch (pick(0, 7)) {
        case 0:
            set.appendBase();
            model.columns += 'b';
            break;
        case 1:
            set.appendGap();
            model.columns += 'g';
            break;
        case 2: {
            // Starts beyond the end are drawn on purpose, since erase must then do nothing.
            int const start = pick(0, size + 2);
            int const count = pick(0, 6);
            set.erase(start, count);
            // std::string::erase clips the count itself but throws if the start lies past the end,
            // so the model needs this guard where BlockSet does not.
            if (start < size)
                model.columns.erase(start, count);
            break;
        }
        case 3: {
            std::string inserted;
            // Two columns in three are gaps, which makes it likelier that runs reach the ten
            // columns of a large gap.
            for (int i = pick(1, 14); i > 0; --i)
                inserted += pick(0, 2) == 0 ? 'b' : 'g';
            int const column = pick(0, size + 2);
            set.splice(column, ColumnModel{inserted}.blockSet());
            // Splicing past the end appends. The model gets the same result by clipping the
            // column, since std::string::insert would throw there.
            model.columns.insert(std::min(column, size), inserted);
            break;
        }
        case 4:
            // An empty set has no column to replace, and replace reports such a call by throwing.
            if (size > 0) {
                int const column = pick(0, size - 1);
                bool const gap = pick(0, 1) == 0;
                set.replace(column, gap ? HXModel::code_gap : HXModel::code_g);
                model.columns[column] = gap ? 'g' : 'b';
            }
            break;
        case 5: {
            int const start = pick(0, size);
            int const count = pick(0, 8);
            set.stripGaps(start, count);
            std::string kept;
            // A column survives if it is a base or lies outside start to start + count. The range
            // may reach past the end.
            for (int i = 0; i < size; ++i)
                if (model.columns[i] == 'b' || i < start || i >= start + count)
                    kept += model.columns[i];
            model.columns = kept;
            break;
        }
        case 6:
            set.reverse();
            // The string can be its own source because its iterator form of assign builds a
            // temporary string first.
            model.columns.assign(model.columns.rbegin(), model.columns.rend());
            break;
        case 7:
            // Clears both sides in about 1 of 168 steps, some 24 times in the run, so that edits
            // also start again from an empty set.
            if (pick(0, 20) == 0) {
                set = BlockSet();
                model.columns.clear();
            }
            break;
        }
        // ASSERT stops at the first difference, as later steps would go on from two states that no
        // longer match.
        ASSERT_EQ(set, model.blockSet()) << "after step " << step << " on " << model.columns;
        // The range includes -1 and the column just past the end, so the queries are also checked
        // outside the set.
        int const column = pick(-1, int(model.columns.size()));
        ASSERT_EQ(set.numPreceedingGaps(column), model.numPreceedingGaps(column));
        ASSERT_EQ(set.gapsToEndOfBlock(column), model.runLengthAround(column, +1));
        ASSERT_EQ(set.gapsToBeginningOfBlock(column), model.runLengthAround(column, -1));
        // The two counts both include the column, so their sum is the run length plus one. More
        // than 10 therefore means a run of at least ten: a run of nine gives 10 and is not large.
        ASSERT_EQ(set.isLargeGap(column), model.runLengthAround(column, +1) + model.runLengthAround(column, -1) > 10);
    }
}

} // namespace

namespace {

// Unpacks the position into a pair, which compares and prints without help from Position.
std::pair<int, int> positionOf(BlockSet const& set, int columnNumber)
{
    HXModel::Position const position = set.position(columnNumber);
    return {position.index, position.insert};
}

TEST(BlockSetPosition, CountsBasesAndPlacesGapsAfterThem)
{
    BlockSet const set = blocksOf("AC--GT");
    std::vector<std::pair<int, int>> positions;
    for (int columnNumber = 0; columnNumber <= 8; ++columnNumber)
        positions.push_back(positionOf(set, columnNumber));
    // The index is the number of bases before the column, and the insert is the number of gap
    // columns since the last of them. G in column 4 is therefore {2, 2} and T after it {3, 0}.
    // Columns 6 to 8 lie past the end and count on as if gaps followed.
    EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{
                             {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {4, 0}, {4, 1}, {4, 2}}));
    // Past a trailing gap run the insert count goes on from the run.
    EXPECT_EQ(positionOf(blocksOf("A--"), 5), std::make_pair(1, 4));
    EXPECT_EQ(positionOf(blocksOf("--A"), 1), std::make_pair(0, 1));
    // With no blocks there is no base to count, so the whole column number goes into the insert.
    EXPECT_EQ(positionOf(BlockSet(), 2), std::make_pair(0, 2));
    EXPECT_THROW(set.position(-1), std::runtime_error);
}

} // namespace
