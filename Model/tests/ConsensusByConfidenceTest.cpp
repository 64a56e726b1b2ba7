// The confidence rule on single columns drawn from reads: per-strand best scores, ranking of the
// codes, gap-run scores, and the confidence of the result.
#include "Model/ConsensusByConfidence.h"

#include "ConsensusTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

using HXModel::ConsensusByConfidence;
using HXModelTest::Fragments;
using HXModelTest::Read;
using HXUtilities::Intervals::Interval;

// Names for the strand flag that Read and Item::accumulate take as a plain bool.
constexpr bool fwd = true;
constexpr bool rev = false;

struct ColumnCase {
    char const* name;
    std::vector<Read> reads;
    // Counts consensus columns, not positions in a read: a read placed at offset 1 has its first
    // letter in column 1.
    int column;
    char letter;
    int confidence;
    // The top three bits of the base's byte moved down by five, so 4 stands for bit 7, 2 for bit 6
    // and 0 for none.
    int flags;
};

// A strand contributes its best score for a code, so 30 and 45 on one strand give 45, while 30 and
// 40 on two strands give 70. An edited position counts 99 whatever its own score, and 255 counts
// 10. A gap run scores the mean of its two neighbours, with 0 where the read ends: (0 + 40) / 2 =
// 20.
class ConfidenceColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(ConfidenceColumn, GivesCodeConfidenceAndFlags)
{
    Fragments const fragments(GetParam().reads);
    HXModel::Base const base = ConsensusByConfidence(fragments.pointers()).bases().at(GetParam().column);
    EXPECT_EQ(HXModel::AmbiguitySet::getDisplayCharFrom(base), GetParam().letter);
    EXPECT_EQ(base.confidence, GetParam().confidence);
    EXPECT_EQ(base.bitsByte() >> 5, GetParam().flags);
    EXPECT_EQ(base.peakIndex, 0);
}

// The confidence is the winner's sum minus the runner-up, and the cap of 90 comes after the
// subtraction: 60 + 50 - 30 = 80, where capping first would give 60. Codes that tie merge into one
// ambiguity, so A and C at 40 give M with 0, and against G at 60 they count as one second of 40,
// leaving 20. A disagreeing code sets flag 4, but R beside A sets 2, because R contains A.
INSTANTIATE_TEST_SUITE_P(Rule, ConfidenceColumn,
    testing::Values(
        ColumnCase{"BothStrandsAdd", {{0, "A", {30}, fwd}, {0, "A", {40}, rev}}, 0, 'A', 70, 0},
        ColumnCase{"SumCappedAt90", {{0, "A", {60}, fwd}, {0, "A", {50}, rev}}, 0, 'A', 90, 0},
        ColumnCase{"OneStrandKeepsItsBest", {{0, "A", {30}, fwd}, {0, "A", {45}, fwd}}, 0, 'A', 45, 0},
        ColumnCase{"NoConfidenceCountsTen", {{0, "A", {255}, fwd}}, 0, 'A', 10, 0},
        ColumnCase{"EditedCountsNinetyNine", {{0, "A", {5}, fwd, false, {0}}, {0, "C", {40}, fwd}}, 0, 'A', 59, 4},
        ColumnCase{"TopMinusSecond", {{0, "A", {50}, fwd}, {0, "C", {30}, rev}}, 0, 'A', 20, 4},
        ColumnCase{"TopSumMinusSecondBest", {{0, "A", {50}, fwd}, {0, "A", {40}, rev}, {0, "C", {45}, fwd}}, 0, 'A',
            45, 4},
        ColumnCase{"MarginCappedAt90", {{0, "A", {60}, fwd}, {0, "A", {50}, rev}, {0, "C", {30}, fwd}}, 0, 'A', 80,
            4},
        ColumnCase{"TieGivesAmbiguityWithoutConfidence", {{0, "A", {40}, fwd}, {0, "C", {40}, fwd}}, 0, 'M', 0, 4},
        ColumnCase{"TiedPairBecomesSecond", {{0, "A", {40}, fwd}, {0, "C", {40}, fwd}, {0, "G", {60}, fwd}}, 0, 'G',
            20, 4},
        ColumnCase{"AmbiguityAgreesUpToAmbiguity", {{0, "A", {40}, fwd}, {0, "R", {30}, fwd}}, 0, 'A', 10, 2},
        ColumnCase{"AllScoresZeroGiveAGap", {{0, "A", {0}, fwd}, {0, "C", {0}, fwd}}, 0, '-', 0, 4},
        ColumnCase{"GapTiedWithBaseGivesTheBase", {{0, "A-A", {30, 255, 30}, fwd}, {1, "A", {30}, fwd}}, 1, 'A', 0,
            4},
        ColumnCase{"GapRunScoresTheMeanOfItsFlanks", {{0, "C--G", {20, 255, 255, 40}, fwd}}, 2, '-', 30, 0},
        ColumnCase{"GapRunAtTheStartHalvesItsNeighbour", {{0, "--A", {255, 255, 40}, fwd}}, 0, '-', 20, 0},
        ColumnCase{"GapRunFlankWithoutConfidenceCountsTen", {{0, "C-G", {255, 255, 31}, fwd}}, 1, '-', 20, 0},
        ColumnCase{"EditedGapScoresNinetyNine", {{0, "C-G", {20, 255, 40}, fwd, false, {1}}}, 1, '-', 90, 0},
        ColumnCase{"EditedGapBeatsBase", {{0, "C-G", {20, 255, 40}, fwd, false, {1}}, {1, "T", {50}, rev}}, 1, '-',
            49, 4}),
    [](testing::TestParamInfo<ColumnCase> const& info) { return std::string(info.param.name); });

TEST(ConsensusByConfidenceRange, GapRunCutByTheRangeStillUsesItsFlanks)
{
    Fragments const fragments({Read{0, "C---G", {20, 255, 255, 255, 40}}});
    // The result still starts at column 0, and the two columns before the range stay gaps with
    // 255. Inside it the gaps score (20 + 40) / 2 = 30, although C in column 0 lies outside the
    // range: flanks are taken from the whole read.
    std::vector<HXModel::Base> const bases = ConsensusByConfidence(Interval(2, 5), fragments.pointers()).bases();
    EXPECT_EQ(HXModelTest::lettersOf(bases), "----G");
    EXPECT_EQ(HXModelTest::confidencesOf(bases), (std::vector<int>{255, 255, 30, 30, 40}));
}

TEST(ConsensusByConfidenceRange, RangeMissingAFragmentAddsNothingOfIt)
{
    Fragments const fragments({Read{0, "AC", {40, 40}}, Read{4, "GG", {40, 40}}});
    // Columns 0 to 3 come back as gaps, so A and C left no trace and G keeps its true column.
    std::vector<HXModel::Base> const bases = ConsensusByConfidence(Interval(4, 6), fragments.pointers()).bases();
    EXPECT_EQ(HXModelTest::lettersOf(bases), "----GG");
}

TEST(ConsensusByConfidenceGapRuns, PairTheRunStartWithItsScore)
{
    Fragments const fragments({Read{0, "C--G", {20, 255, 255, 40}, rev}});
    HXModel::BaseContainer const& bases = fragments[0].bases();
    auto const [start, score] = ConsensusByConfidence::gapItr(Interval(1, 3), bases);
    EXPECT_EQ(start, bases.iteratorAt(1));
    EXPECT_TRUE(start->isGap());
    EXPECT_EQ(score, 30);
    // The interval names the run, and the scores come from the positions on either side of it.
    // Around the whole read there are none, so the mean is (0 + 0) / 2 = 0 whatever the read holds
    // inside.
    EXPECT_EQ(ConsensusByConfidence::averageConfidence(Interval(0, 4), bases), 0);
}

TEST(ConsensusByConfidenceReversedReads, ScoreInLogicalOrder)
{
    // A read stored reversed still lays its positions down in its logical order.
    Fragments const fragments({Read{0, "AC-T", {10, 20, 255, 40}, rev}});
    std::vector<HXModel::Base> const bases = ConsensusByConfidence(fragments.pointers()).bases();
    EXPECT_EQ(HXModelTest::lettersOf(bases), "AC-T");
    // The gap takes (20 + 40) / 2 = 30 from its logical neighbours C and T.
    EXPECT_EQ(HXModelTest::confidencesOf(bases), (std::vector<int>{10, 20, 30, 40}));
}

TEST(ConsensusByConfidenceItem, PreconditionsAreReported)
{
    ConsensusByConfidence::Item item;
    // An empty item has no code to name, and mixing needs more than the single code added below,
    // so these calls throw until that holds.
    EXPECT_THROW(item.firstIndex(), std::runtime_error);
    EXPECT_THROW(item.mixedBaseWoutFlags(), std::runtime_error);
    item.accumulateFwd(HXModel::Base(0, 30, HXModel::code_t.value()));
    // The index is the code value itself, and T is 8.
    EXPECT_EQ(item.firstIndex(), 8u);
    EXPECT_THROW(item.mixedBaseWoutFlags(), std::runtime_error);
    // The branch taken by base() never trips them.
    EXPECT_EQ(item.base().confidence, 30);
}

TEST(ConsensusByConfidenceItem, EqualityComparesCodesAndBestStrands)
{
    ConsensusByConfidence::Item forward, reverse, other;
    forward.accumulate(HXModel::code_a, 30, true);
    reverse.accumulate(HXModel::code_a, 30, false);
    other.accumulate(HXModel::code_c, 30, true);
    // Equality compares the best strand's score and not which strand gave it, so 30 forward equals
    // 30 reverse.
    EXPECT_TRUE(forward == reverse);
    EXPECT_FALSE(forward == other);
}

TEST(ConsensusByConfidenceScore, SumAndFilters)
{
    ConsensusByConfidence::Item::Score score;
    score.accumulateFwd(200);
    score.accumulateRev(100);
    // A lower score on the same strand changes nothing: the reverse strand stays at 100.
    score.accumulateRev(90);
    EXPECT_EQ(score.fwd(), 200);
    EXPECT_EQ(score.rev(), 100);
    EXPECT_EQ(score.max(), 200);
    // 200 + 100 is 300 and stops at 255. Kept in one byte without the cap, it would wrap to 44.
    EXPECT_EQ(score.sum(), 255);
    EXPECT_EQ(ConsensusByConfidence::Item::Score::noConfidenceFiltered(255), 10);
    EXPECT_EQ(ConsensusByConfidence::Item::Score::noConfidenceFiltered(254), 254);
}

} // namespace

namespace {

// The run-by-run walk against a column-by-column one over random reads: reversed containers,
// gap runs at either end, edited positions and ranges that cut runs.
TEST(ConsensusByConfidenceWalk, MatchesAColumnByColumnWalk)
{
    std::mt19937 random(1216);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int trial = 0; trial < 40; ++trial) {
        Fragments fragments;
        for (int readIndex = pick(1, 8); readIndex > 0; --readIndex) {
            Read read{pick(0, 30), "", {}, pick(0, 1) == 0};
            for (int i = pick(1, 25); i > 0; --i) {
                // The gap is one of seven letters, so runs of gaps turn up inside reads and at
                // both ends.
                read.letters += "-ACGTRN"[pick(0, 6)];
                // About one position in four has no confidence, gaps included, so the replacement
                // by 10 is also tested on flanks.
                read.confidences.push_back(pick(0, 3) == 0 ? 255 : pick(0, 60));
                if (pick(0, 9) == 0)
                    read.editedPositions.push_back(int(read.letters.size()) - 1);
            }
            fragments.add(read);
        }
        // Counts columns over all the reads whatever the range is, which gives the expected items
        // the same length as the consensus and keeps the column index below in bounds.
        unsigned long const columns = HXModel::Consensus::effectiveLength(fragments.pointers());
        // The range may be empty at 20 to 20, may cut through a gap run and may end past the last
        // column. Columns outside it keep their default item on both sides.
        Interval const range(pick(0, 20), pick(20, 60));

        std::vector<ConsensusByConfidence::Item> expected(columns);
        for (HXModel::Fragment* fragment : fragments.pointers()) {
            HXModel::BaseContainer const& bases = fragment->bases();
            int const size = int(bases.size());
            for (int i = 0; i < size; ++i) {
                int const column = fragment->contigOffset() + i;
                if (column < range.beginIndex() || column >= range.endIndex())
                    continue;
                HXModel::Base const& base = bases.at(i);
                unsigned char value;
                // The edited test comes first, so an edited gap counts 99 and not the mean of its
                // flanks.
                if (base.edited()) {
                    value = 99;
                } else if (!base.isGap()) {
                    value = base.confidence == 255 ? 10 : base.confidence;
                } else {
                    // Widens to the whole run by looking at gap codes alone. An edited gap in the
                    // middle does not split the run, and positions outside the range still belong
                    // to it.
                    int first = i, last = i;
                    while (first > 0 && bases.at(first - 1).isGap())
                        --first;
                    while (last + 1 < size && bases.at(last + 1).isGap())
                        ++last;
                    // A flank past either end of the read counts 0, and one without confidence
                    // counts 10. An edited flank gives its own confidence here, not 99.
                    auto flank = [&](int at) {
                        if (at < 0 || at >= size)
                            return 0;
                        return bases.at(at).confidence == 255 ? 10 : int(bases.at(at).confidence);
                    };
                    // Integer division rounds down, so flanks of 10 and 31 give 20. A flank is at
                    // most 254, so the mean fits in one byte.
                    value = static_cast<unsigned char>((flank(first - 1) + flank(last + 1)) / 2);
                }
                expected[column].accumulate(base.code(), value, fragment->isSequencedStrand());
            }
        }
        ConsensusByConfidence const consensus(range, fragments.pointers());
        ASSERT_EQ(consensus.items().size(), expected.size());
        for (std::size_t column = 0; column < expected.size(); ++column) {
            // The codes seen are compared on their own because a code can be seen with a score of
            // 0, as in a read made of gaps alone, and the scores would not show that it is
            // missing.
            ASSERT_EQ(consensus.items()[column].codesSeen(), expected[column].codesSeen()) << trial << ":" << column;
            for (unsigned code = 0; code < 16; ++code) {
                ASSERT_EQ(consensus.items()[column].score(code).fwd(), expected[column].score(code).fwd());
                ASSERT_EQ(consensus.items()[column].score(code).rev(), expected[column].score(code).rev());
            }
        }
    }
}

} // namespace
