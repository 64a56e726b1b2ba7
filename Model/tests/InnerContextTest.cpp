// Evidence-based end trimming: which doubtful ends survive the evidence of the inner regions.
#include "Model/InnerContext.h"

#include "Model/Consensus.h"

#include "ConsensusTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using HXModel::InnerContext;
using HXModel::StrandSensitiveInnerContext;
using HXModel::TrimContext;
using HXModelTest::Fragments;
using HXModelTest::Read;
using HXUtilities::Intervals::Interval;

// Builds the evidence from every fragment and trims the last one.
Interval trimmedLast(Fragments const& fragments, TrimContext const& limits, bool strandSensitive = false)
{
    // The context gets one summary per contig column, so the column count has to reach past every
    // inner region that is accumulated below.
    unsigned long const columns = HXModel::Consensus::effectiveLength(fragments.pointers());
    std::unique_ptr<TrimContext> context;
    if (strandSensitive)
        context = std::make_unique<StrandSensitiveInnerContext>(limits, columns);
    else
        context = std::make_unique<InnerContext>(limits, columns);
    // The last read is accumulated as well, so its own inner region is part of the evidence. Only
    // its doubtful ends are then judged against the finished map, which is why trimming waits
    // until all reads are in.
    for (HXModel::Fragment* fragment : fragments.pointers())
        context->accumulate(*fragment);
    // The list must hold at least one read, because the index is the size minus one.
    return context->trimmedInterval(fragments[fragments.pointers().size() - 1]);
}

// Each limit is checked separately and replaced by 5 when it is outside the range; 0 and 100
// themselves are valid and are kept.
TEST(TrimContext, LimitsOutside0To100BecomeFive)
{
    TrimContext const context(150, -3);
    EXPECT_EQ(context.max5p(), 5);
    EXPECT_EQ(context.max3p(), 5);
    EXPECT_EQ(TrimContext(0, 100).max3p(), 100);
    EXPECT_EQ(TrimContext(150, -3), TrimContext(5, 5));
}

TEST(TrimContext, FixedTrimKeepsTheInnerRegionInContigColumns)
{
    // Eight bases from column 4 fill the half-open interval 4 to 12. Trimming 2 at the 5' end and
    // 1 at the 3' end leaves 6 to 11.
    Fragments const fragments({Read{4, "ACGTACGT"}});
    EXPECT_EQ(TrimContext(2, 1).trimmedInterval(fragments[0]), Interval(6, 11));
    // The 5' end of a reversed read is at the end of its positions.
    Fragments const reversed({Read{4, "ACGTACGT", {}, false}});
    // The limits swap sides here: 4 + 1 = 5 on the left and 12 - 2 = 10 on the right.
    EXPECT_EQ(TrimContext(2, 1).trimmedInterval(reversed[0]), Interval(5, 10));
}

struct TrimCase {
    char const* name;
    std::vector<Read> reads; // the last one is trimmed
    // The two limits say how many positions at each end are doubtful; what lies between them is
    // the inner region that counts as evidence.
    int max5p;
    int max3p;
    Interval expected;
};

class EvidenceTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(EvidenceTrim, KeepsWhatAgreesWithTheEvidence)
{
    EXPECT_EQ(trimmedLast(Fragments(GetParam().reads), TrimContext(GetParam().max5p, GetParam().max3p)),
        GetParam().expected);
}

// Half-open contig columns throughout. With a 5' limit of 2, a last read at offset 2 has doubtful
// columns 2 and 3, so a refusal in column 3 gives a start of 4. A column without evidence refuses
// nothing, which is why a lone read stays whole. A gap needs a gap or an ambiguity among the
// evidence, and an ambiguity code needs all of its bases seen. Where the limits 3 + 3 exceed the
// four bases, the read is kept whole.
INSTANTIATE_TEST_SUITE_P(Columns, EvidenceTrim,
    testing::Values(
        TrimCase{"NoLimitsNoTrim", {{0, "AAAA"}, {0, "CCCC"}}, 0, 0, Interval(0, 4)},
        TrimCase{"AloneKeepsEverything", {{2, "ACGTAC"}}, 2, 2, Interval(2, 8)},
        // The first read's inner region holds A in columns 2 to 5: the doubtful C in column 3
        // is refused, and with it everything further out.
        TrimCase{"ContradictedBaseCutsItAndBeyond", {{0, "AAAAAA"}, {2, "ACAAAA"}}, 2, 0, Interval(4, 8)},
        TrimCase{"AgreeingEndsStay", {{0, "AAAAAAAA"}, {2, "AAAAAA"}}, 2, 2, Interval(2, 8)},
        TrimCase{"EndBeyondOtherInnerRegionsStays", {{0, "CCCC"}, {1, "CCCCTTTT"}}, 1, 1, Interval(1, 9)},
        TrimCase{"GapAgainstUnanimousBaseIsRefused", {{0, "AAAAAA"}, {2, "A-AAAA"}}, 2, 0, Interval(4, 8)},
        TrimCase{"GapAgainstBaseAndGapIsAccepted", {{0, "AAAAAA"}, {0, "AAA-AA"}, {2, "A-AAAA"}}, 2, 0,
            Interval(2, 8)},
        TrimCase{"GapAgainstBaseAndAmbiguityIsAccepted", {{0, "AAAAAA"}, {0, "AAARAA"}, {2, "A-AAAA"}}, 2, 0,
            Interval(2, 8)},
        TrimCase{"NRefusedUnlessAllFourSeen", {{0, "AAAAAA"}, {0, "CCCCCC"}, {2, "NNAAAA"}}, 2, 0, Interval(4, 8)},
        TrimCase{"NAcceptedWhenAllFourSeen",
            {{0, "AAAAA"}, {0, "CCCCC"}, {0, "GGGGG"}, {0, "TTTTT"}, {2, "NNN"}}, 2, 0, Interval(2, 5)},
        TrimCase{"RAcceptedOverAAndG", {{0, "AAAAAA"}, {0, "GGGGGG"}, {2, "RRAAAA"}}, 2, 0, Interval(2, 8)},
        TrimCase{"BaseRefusedWhereOnlyGapsWere", {{0, "CCC-CC"}, {2, "ATAAAA"}}, 2, 0, Interval(4, 8)},
        TrimCase{"GapAcceptedWhereOnlyGapsWere", {{0, "CCC-CC"}, {2, "C-CCCC"}}, 2, 0, Interval(2, 8)},
        TrimCase{"LimitsSwallowTheRead", {{0, "AAAA"}, {0, "ACCA"}}, 3, 3, Interval(0, 4)}),
    [](testing::TestParamInfo<TrimCase> const& info) { return std::string(info.param.name); });

TEST(StrandSensitiveInnerContext, JudgesEachReadByItsOwnStrand)
{
    // The reversed read's inner region (its 5' end is at its last position) puts C in column 0;
    // the last read's doubtful G there disagrees only with the other strand.
    Fragments const fragments({Read{0, "CAAAAA", {}, false}, Read{0, "AAAAAA"}, Read{0, "GAAAAA"}});
    EXPECT_EQ(trimmedLast(fragments, TrimContext(2, 0), true), Interval(0, 6));
    // With both strands in one map the C refuses the G in column 0, while the A in column 1 agrees
    // with the reversed read, so the cut stops at 1.
    EXPECT_EQ(trimmedLast(fragments, TrimContext(2, 0), false), Interval(1, 6));
}

TEST(StrandSensitiveInnerContext, KeepsTwoMapsAndIgnoresReferences)
{
    // Limits of zero make every column an inner one. The third read is a reference on the forward
    // strand; if it were counted, its T would change the forward summaries that the single A and C
    // leave behind.
    Fragments const fragments({Read{0, "AC", {}, true}, Read{0, "GG", {}, false}, Read{0, "TT", {}, true, true}});
    StrandSensitiveInnerContext context(TrimContext(0, 0), 2);
    for (HXModel::Fragment* fragment : fragments.pointers())
        context.accumulate(*fragment);
    EXPECT_EQ(context.mapSstrand().at(0).value, 0x11);
    EXPECT_EQ(context.mapSstrand().at(1).value, 0x22);
    EXPECT_EQ(context.mapUstrand().at(0).value, 0x44);
}

TEST(InnerContext, InnerRegionOutsideTheMapIsReportedAndAddsNothing)
{
    // The read covers columns -2 to 1 and the map has only columns 0 and 1. Half of the read would
    // fit, yet those columns must stay empty too: the range has to be checked before anything is
    // added.
    Fragments const fragments({Read{-2, "AAAA"}});
    InnerContext context(TrimContext(0, 0), 2);
    EXPECT_THROW(context.accumulate(fragments[0]), std::runtime_error);
    for (auto summary : context.map())
        EXPECT_TRUE(summary.isEmpty());
}

} // namespace
