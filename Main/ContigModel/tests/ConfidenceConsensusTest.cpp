// The consensus by confidence: the column rule (best score per strand, lead over the runner-up,
// ties, agreement flags), the base iterator's gap confidences, the contig's written codes and
// confidences, and consensus after an edit: a consensus recomputed over the edited
// columns alone must equal a full recomputation, since long gap runs reach beyond the edit.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigEditor/Consensus/ConsensusRange.h"
#include "Main/Preferences/SharedRunFlags.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// ---- one column ----

struct Vote {
    // The low bits hold the base code. The cases below also set 0x80 for an edited base and 0x20
    // for a gap that belongs to a long run.
    std::uint8_t byte;
    std::uint8_t confidence;
    bool reverse = false;
};

// One column's votes and what they must resolve to. The code is compared without its flags,
// because Resolve and Flags are asked separately here; only a contig's written bytes carry both
// together.
struct ColumnCase {
    const char* name;
    std::vector<Vote> votes;
    std::uint8_t code;
    std::uint8_t confidence;
    std::uint8_t flags;
};

class ConfidenceColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(ConfidenceColumn, ResolvesAndFlagsTheVotes)
{
    const ColumnCase& c = GetParam();
    ConsensusBase column;
    // Votes are entered per strand, since only the best score of each strand counts and the two
    // bests are then added.
    for (const Vote& vote : c.votes) {
        const FragmentBaseAndConfidence value{vote.byte, vote.confidence, 0};
        if (vote.reverse)
            column.AddReverse(value);
        else
            column.AddForward(value);
    }
    // Resolve packs two values into 16 bits: the code in the low byte and the confidence in the
    // high byte.
    const std::uint16_t resolved = column.Resolve();
    EXPECT_EQ(resolved & 0xFF, c.code);
    EXPECT_EQ(resolved >> 8, c.confidence);
    EXPECT_EQ(column.Flags(), c.flags);
}

// Each base has one bit of its own, so a set of bases is the OR of its codes: A or G is 1 | 4 = 5,
// and N is all four bits, 15. The gap's 16 lies outside those bits and therefore overlaps no base.
constexpr std::uint8_t A = 1, C = 2, G = 4, T = 8, N = 15, kGap = 16;

// The confidence is the winner's score less the runner-up's. In LeadOverTheRunnerUp, A has 50
// forward plus 30 reverse, C has 20, and 80 - 20 leaves 60. An edited base scores 99 whatever its
// stored value, so 99 - 60 gives 39. In the last case the marked gap raises the gap score to 40,
// which beats C's 30 by 10; had only the plain gap's 10 counted, C would have won. Codes sharing
// no bit give 0xC0, while different codes that overlap, as A and N do, give 0x40.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfidenceColumn,
    testing::Values(ColumnCase{"NoVotesTakesTheFillCode", {}, kGap, 255, 0},
                    ColumnCase{"StrandsAddTheirBestScores", {{A, 40}, {A, 25}, {A, 30, true}}, A, 70, 0},
                    ColumnCase{"TheBestScoreWinsNotTheSum", {{A, 40}, {A, 25}, {C, 60}}, C, 20, 0xC0},
                    ColumnCase{"LeadOverTheRunnerUp", {{A, 50}, {A, 30, true}, {C, 20}}, A, 60, 0xC0},
                    ColumnCase{"OneCodeIsCappedAtNinety", {{A, 60}, {A, 60, true}}, A, 90, 0},
                    ColumnCase{"TiedBasesGiveTheirAmbiguityCode", {{A, 30}, {G, 30}}, 5, 0, 0xC0},
                    ColumnCase{"AGapTiedWithABaseDropsOut", {{kGap, 30}, {T, 30}}, T, 0, 0xC0},
                    ColumnCase{"OverlappingCodesAreFlaggedApart", {{A, 10}, {N, 10}}, N, 0, 0x40},
                    ColumnCase{"AllGapsAgree", {{kGap, 10}, {kGap, 20, true}}, kGap, 30, 0},
                    ColumnCase{"AnEditedBaseCountsNinetyNine", {{A | 0x80, 5}, {C, 60}}, A, 39, 0xC0},
                    ColumnCase{"AGapInALongRunDoesNotVote", {{kGap | 0x20, 40}}, kGap, 255, 0},
                    ColumnCase{"ALongRunGapStillRaisesTheGapScore", {{kGap | 0x20, 40}, {kGap, 10}, {C, 30}}, kGap, 10, 0xC0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two A votes agree among themselves, so any flag here comes from the reference: G shares no bit
// with A, N contains it.
TEST(ConfidenceColumn, ReferenceJoinsTheFlagsOnly)
{
    ConsensusBase column;
    column.AddForward({A, 20, 0});
    column.AddForward({A, 30, 0});
    EXPECT_EQ(column.FlagsWithReference(A), 0);
    EXPECT_EQ(column.FlagsWithReference(G), 0xC0);
    EXPECT_EQ(column.FlagsWithReference(N), 0x40);
    // With no votes the reference is the only code present, and one code alone is no disagreement.
    EXPECT_EQ(ConsensusBase().FlagsWithReference(T), 0);
}

// The reference's gap in a long run stands for no base: the votes are flagged among themselves
// there, and against the reference's code everywhere else.
TEST(ConfidenceColumn, WithTheReferenceAGapOfALongRunIsNoBaseToCompare)
{
    ConsensusBase column;
    column.AddForward({A, 20, 0});
    column.AddForward({A, 30, 0});
    const struct {
        const char* name;
        std::uint8_t referenceByte;
        std::uint8_t flags;
    } cases[] = {{"SameBase", A, 0},
                 {"OtherBase", G, 0xC0},
                 {"OverlappingCode", N, 0x40},
                 {"ShortRunGap", kGap, 0xC0},
                 {"LongRunGap", kGap | 0x20, 0},
                 {"EditedOtherBase", G | 0x80, 0xC0}};
    // Resolve must match the plain column in each case, because the reference may change the flags
    // but not the winning code or its confidence. EditedOtherBase shows that the 0x80 mark is
    // dropped before the codes are compared.
    for (const auto& c : cases) {
        const ConsensusBaseWithReference withReference(column, c.referenceByte);
        EXPECT_EQ(withReference.Resolve(), column.Resolve()) << c.name;
        EXPECT_EQ(withReference.Flags(), c.flags) << c.name;
    }
}

// Codes 0 to 17 have a place in the column, and 18 is the first without one. The exception's text
// is pinned along with its type, so replacing the range check with another kind changes this
// test's result.
TEST(ConfidenceColumn, CodesFromEighteenOnAreRefused)
{
    ConsensusBase column;
    column.AddForward({17, 10, 0}); // counted like any other code
    try {
        column.AddForward({18, 10, 0});
        // FAIL returns from the test instead of throwing by default, so the handler below does not
        // take it for the expected refusal.
        FAIL() << "code 18 accepted";
    } catch (const std::out_of_range& failure) {
        EXPECT_STREQ(failure.what(), "bitset::set");
    }
}

// ---- the base iterator ----

struct IteratorCase {
    const char* name;
    std::vector<std::uint8_t> bases;
    std::vector<std::uint8_t> confidences; // empty: the item has none
    std::int32_t start;
    std::vector<std::uint8_t> expected;    // confidences handed out from start to the end
};

class BaseIterator : public testing::TestWithParam<IteratorCase> {};

TEST_P(BaseIterator, GivesGapsTheMeanOfTheirNeighbours)
{
    const IteratorCase& c = GetParam();
    // An item without confidences must reach the iterator as a null pointer. The data() of an
    // empty vector need not be null, hence the explicit choice.
    const FragmentBasesView view{c.bases.data(), c.confidences.empty() ? nullptr : c.confidences.data(), std::int32_t(c.bases.size())};
    FragmentBaseIterator cursor(view, c.start);
    std::vector<std::uint8_t> got;
    // The cursor moves in step with position, and Current is read before each Advance, so nothing
    // is read at the end of the view; that case has its own test below.
    for (std::int32_t position = c.start; position < view.length; ++position, cursor.Advance()) {
        const FragmentBaseAndConfidence value = cursor.Current();
        EXPECT_EQ(value.position, position);
        EXPECT_EQ(value.base, c.bases[std::size_t(position)]);
        got.push_back(value.confidence);
    }
    EXPECT_EQ(got, c.expected);
}

// A gap's stored value is ignored; its confidence is the mean of the nearest bases on both sides,
// with 0 for a missing side. (40 + 21) / 2 gives 30, and a leading run before a 50 gives 25.
// StartingInsideARun begins at the second gap of three and still gets (20 + 40) / 2 = 30, so the
// iterator must look back before its start. With gaps only, both sides are missing and the stored
// 7 and 9 become 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseIterator,
    testing::Values(IteratorCase{"WithoutValuesEverythingCountsTen", {A, kGap, C}, {}, 0, {10, 10, 10}},
                    IteratorCase{"AGapRunTakesTheMeanRoundedDown", {A, kGap, kGap, kGap, C}, {40, 0, 0, 0, 21}, 0, {40, 30, 30, 30, 21}},
                    IteratorCase{"ALeadingRunHasNoBaseBefore", {kGap, kGap, A}, {0, 0, 50}, 0, {25, 25, 50}},
                    IteratorCase{"ATrailingRunHasNoBaseAfter", {A, kGap, kGap}, {50, 0, 0}, 0, {50, 25, 25}},
                    IteratorCase{"GapsOnlyCountNothing", {kGap, kGap}, {7, 9}, 0, {0, 0}},
                    IteratorCase{"StartingInsideARun", {G, kGap, kGap, kGap, T, kGap, A}, {20, 0, 0, 0, 40, 0, 60}, 2, {30, 30, 40, 50, 60}},
                    IteratorCase{"MarkedGapsAreGaps", {A, kGap | 0x20, C}, {10, 0, 30}, 0, {10, 20, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

// A start equal to the length is allowed and yields position -1 with zero base and confidence,
// which a caller can tell from a real base by its position.
TEST(BaseIterator, AtTheEndHandsOutNothing)
{
    const std::uint8_t bases[] = {A, C};
    FragmentBaseIterator cursor({bases, nullptr, 2}, 2);
    const FragmentBaseAndConfidence value = cursor.Current();
    EXPECT_EQ(value.position, -1);
    EXPECT_EQ(value.confidence, 0);
    EXPECT_EQ(value.base, 0);
}

// ---- whole contigs ----

Data ContigOf(const std::vector<Data>& fragments)
{
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    for (const Data& fragment : fragments)
        contig->AddChild(fragment.Get(), 100000);
    // This also computes the consensus, not only the length: tests read codes and confidences
    // straight after ContigOf. The consensus method, strand flags and reference flag must
    // therefore be set before the contig is built.
    contig->RecomputeContigLength();
    return contig;
}

// The values go into the record of the fragment passed in, and the same handle is returned so that
// calls can be nested. One value is given per letter, gaps included.
Data WithConfidences(Data fragment, std::vector<std::uint8_t> confidences)
{
    fragment->GetDBRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
    return fragment;
}

std::vector<std::uint8_t> ContigConfidences(const CPersistentAlignmentData& contig)
{
    // Sized by the contig's stored length, so uncovered columns are read as well.
    std::vector<std::uint8_t> values(std::size_t(contig.GetStoredLength(false)));
    contig.ReadConfidences(0, std::int32_t(values.size()), values.data(), false);
    return values;
}

// Column 0 adds A's 40 forward and 25 reverse to 65. In column 2 the reverse C at 50 beats the
// forward G at 30, leaving 20 and the conflict flags in the written byte. The gap in column 4 has
// a stored 0 but votes with the mean of 20 and 30, which is 25. Columns 6 and 7 have no read, so
// they get the fill code at 255.
TEST(ConfidenceConsensus, WritesCodesAndConfidencesForEveryColumn)
{
    ConsensusMethodScope method(ConsensusMethod::kConfidence);
    Data first = WithConfidences(Fragment(nullptr, "ACGT"), {40, 40, 30, 20});
    Data second = WithConfidences(Fragment(nullptr, "ACCT:G", 0), {25, 40, 50, 20, 0, 30});
    // Set before the contig is built; as a forward read, its 25 would be hidden behind the first
    // read's 40 in column 0.
    second->SetComplementedFlag(1);
    Data third = Fragment(nullptr, "AC", 8); // no confidences: 10 per base; column 6 and 7 uncovered
    Data contig = ContigOf({first, second, third});
    ASSERT_EQ(contig->GetStoredLength(false), 10);
    EXPECT_EQ(contig->GetKeptBases(),
              (std::vector<std::uint8_t>{A, C, C | 0xC0, T, kGap, G, kGap, kGap, A, C}));
    EXPECT_EQ(ContigConfidences(*contig), (std::vector<std::uint8_t>{65, 80, 20, 40, 25, 30, 255, 255, 10, 10}));
}

// Before the edit C leads with 60 against 5. Typing over the weak read's A raises it to 99, so A
// wins by 39, and the flags stay because the C still disagrees.
TEST(ConfidenceConsensus, EditedBasesCountNinetyNine)
{
    ConsensusMethodScope method(ConsensusMethod::kConfidence);
    Data low = WithConfidences(Fragment(nullptr, "AA"), {5, 5});
    Data high = WithConfidences(Fragment(nullptr, "CC"), {60, 60});
    Data contig = ContigOf({low, high});
    EXPECT_EQ(contig->GetBaseAt(1, false), C | 0xC0);
    (void)low->SetBaseAt(1, A | 0x80);
    // Changing a fragment's base does not touch the contig's consensus; it follows only when the
    // column is recomputed.
    contig->RecomputeConsensus(1, 1);
    EXPECT_EQ(contig->GetBaseAt(1, false), A | 0xC0);
    EXPECT_EQ(ContigConfidences(*contig)[1], 39);
}

TEST(ConfidenceConsensus, LongInternalGapRunsLeaveTheFillCode)
{
    ConsensusMethodScope method(ConsensusMethod::kConfidence);
    // Both lengths expect the same code, because the fill code of an unvoted column is also a gap.
    // Only the confidence tells the two apart, and the limit lies at ten gaps.
    for (const auto& [gaps, expected] : {std::pair{12, std::uint8_t(kGap)}, std::pair{9, std::uint8_t(kGap)}}) {
        Data gapped = Fragment(nullptr, "A" + std::string(std::size_t(gaps), ':') + "C");
        Data contig = ContigOf({gapped});
        EXPECT_EQ(contig->GetBaseAt(3, false), expected) << gaps;
        // A long run leaves the column unvoted (confidence 255); a short one votes a gap with the
        // mean of its neighbours' 10s.
        EXPECT_EQ(ContigConfidences(*contig)[3], gaps >= 10 ? 255 : 10) << gaps;
        // The 0x20 mark for long runs must not remain in the fragment's own bytes after the
        // consensus has been computed.
        EXPECT_EQ(gapped->GetBaseAt(3, false), kGap) << "no mark left behind";
    }
}

TEST(ConfidenceConsensus, ReferenceFillsHolesAndJoinsTheFlags)
{
    ConsensusMethodScope method(ConsensusMethod::kConfidence);
    Data reference = Fragment(nullptr, "GTTTTT");
    // Marks this fragment as the reference, so it gives no vote: column 1 has T in both rows, yet
    // its confidence stays at the read's 10 instead of rising.
    reference->GetDBRecord()->SetNumberingReference(true);
    Data read = Fragment(nullptr, "AT");
    Data contig = ContigOf({read, reference});
    // The setting belongs to a shared instance that outlives this test, so the old value is kept
    // and put back at the end. The checks between use EXPECT, which carries on after a failure and
    // so still reaches the restoring line.
    const bool saved = SharedRunFlags::Instance().GetRefSeqFillsInHoles();
    SharedRunFlags::Instance().SetRefSeqFillsInHoles(true);
    contig->RecomputeConsensus(0, 6);
    // Column 0: the read's A against the reference's G is a conflict but A stays; column 2 on: the
    // reference fills the holes at confidence 255.
    EXPECT_EQ(contig->GetKeptBases(), (std::vector<std::uint8_t>{A | 0xC0, T, T, T, T, T}));
    EXPECT_EQ(ContigConfidences(*contig), (std::vector<std::uint8_t>{10, 10, 255, 255, 255, 255}));
    SharedRunFlags::Instance().SetRefSeqFillsInHoles(false);
    contig->RecomputeConsensus(0, 6);
    // Without filling, the reference still agrees with its own columns: no flags on the gaps.
    EXPECT_EQ(contig->GetKeptBases(), (std::vector<std::uint8_t>{A | 0xC0, T, kGap, kGap, kGap, kGap}));
    SharedRunFlags::Instance().SetRefSeqFillsInHoles(saved);
}

// The range holds a valid change in column 0, where C now meets A, and a refused code in column 3.
// Since even column 0 must keep its old byte, no result may be written until the whole range has
// resolved.
TEST(ConfidenceConsensus, ARefusedCodeLeavesTheConsensusAsItWas)
{
    ConsensusMethodScope method(ConsensusMethod::kConfidence);
    Data good = Fragment(nullptr, "ACGT");
    Data bad = Fragment(nullptr, "ACGT");
    Data contig = ContigOf({good, bad});
    const std::vector<std::uint8_t> before = contig->GetKeptBases();
    (void)bad->SetBaseAt(3, 19);
    (void)good->SetBaseAt(0, C);
    EXPECT_THROW(contig->RecomputeConsensus(0, 4), std::out_of_range);
    EXPECT_EQ(contig->GetKeptBases(), before);
}

// The first range ends just before column 0, and the second starts just past the last column, 3.
// The read's G is a pending change that would show in column 0 if either call were clipped into a
// valid range or widened to the whole contig.
TEST(ConfidenceConsensus, ARangeOutsideTheContigChangesNothing)
{
    ConsensusMethodScope method(ConsensusMethod::kConfidence);
    Data read = Fragment(nullptr, "ACGT");
    Data contig = ContigOf({read});
    (void)read->SetBaseAt(0, G);
    contig->RecomputeConsensus(-5, 5);
    contig->RecomputeConsensus(4, 3);
    EXPECT_EQ(contig->GetBaseAt(0, false), A);
}

// ---- partial recomputation equals a full one ----

std::vector<std::uint8_t> FullRecomputation(CPersistentAlignmentData& contig)
{
    // The stored codes are kept and written back after the full pass, so the caller can compare in
    // either order of evaluation. It also keeps a stale column in place instead of letting the
    // check repair it for the steps that follow.
    const std::vector<std::uint8_t> partial = contig.GetKeptBases();
    contig.RecomputeConsensus(0, contig.GetStoredLength(false));
    std::vector<std::uint8_t> full = contig.GetKeptBases();
    (void)contig.WriteBases(partial.data(), 0, std::int32_t(partial.size()), false);
    return full;
}

const std::int16_t kMethods[] = {ConsensusMethod::kInclusion, ConsensusMethod::kPlurality, ConsensusMethod::kStrict,
                                 ConsensusMethod::kConfidence};

TEST(PartialConsensus, AnEditThatMakesALongGapRunRecomputesTheRun)
{
    // Turning the first read's C into a gap makes its run ten long, so the whole run stops voting;
    // recomputing only the edited column would leave nine columns stale.
    for (const std::int16_t which : kMethods) {
        ConsensusMethodScope method(which);
        // Five bases, nine gaps in columns 5 to 13, then C in column 14. Replacing that C joins it
        // to the run, which then spans columns 5 to 14.
        Data first = Fragment(nullptr, "AAAAA:::::::::CAAAA");
        Data second = Fragment(nullptr, "AAAAA:::::::::CAAAA");
        Data third = Fragment(nullptr, "AAAAAGGGGGGGGGCAAAA");
        Data contig = ContigOf({first, second, third});
        (void)first->SetBaseAt(14, kGap);
        // Only the edited column is passed; widening the range to the run is the work of
        // RecomputeConsensus.
        contig->RecomputeConsensus(14, 1);
        EXPECT_EQ(contig->GetKeptBases(), FullRecomputation(*contig)) << "method " << which;
        (void)first->SetBaseAt(14, C);
        // The reverse direction needs widening too: the run is back to nine gaps, so columns 5 to
        // 13 vote again although only column 14 was edited.
        contig->RecomputeConsensus(14, 1);
        EXPECT_EQ(contig->GetKeptBases(), FullRecomputation(*contig)) << "method " << which << ", undone";
    }
}

// The seed is fixed and numbers are reduced with % instead of a library distribution, so the same
// edits are made on each run and a failing step number can be reproduced.
TEST(PartialConsensus, RandomSingleBaseEditsMatchAFullRecomputation)
{
    std::mt19937 random(31);
    // Half of the choices are gaps, so that edits often lengthen or join runs.
    const std::uint8_t choices[] = {A, C, G, T, kGap, kGap, kGap, kGap};
    for (const std::int16_t which : kMethods) {
        ConsensusMethodScope method(which);
        std::vector<Data> reads;
        for (int read = 0; read < 6; ++read) {
            std::string letters(40, 'A');
            for (char& letter : letters)
                letter = "ACGT:::"[random() % 7];
            Data fragment = Fragment(nullptr, letters, std::int32_t(random() % 6));
            std::vector<std::uint8_t> confidences(40);
            for (std::uint8_t& value : confidences)
                value = std::uint8_t(random() % 60);
            reads.push_back(WithConfidences(fragment, confidences));
        }
        // One reverse read, flagged before the contig is built, gives columns with votes on both
        // strands.
        reads.back()->SetComplementedFlag(1);
        Data contig = ContigOf(reads);
        for (int step = 0; step < 300; ++step) {
            Data& read = reads[random() % reads.size()];
            const std::int32_t index = std::int32_t(random() % 40);
            (void)read->SetBaseAt(index, choices[random() % 8]);
            // An index in the read becomes a contig column by adding the read's offset.
            contig->RecomputeConsensus(read->GetOffset() + index, 1);
            // The check restores the partial result, so each step builds on the one before; ASSERT
            // stops at the first mismatch, where the cause is still a single edit.
            ASSERT_EQ(contig->GetKeptBases(), FullRecomputation(*contig)) << "method " << which << ", step " << step;
        }
    }
}

} // namespace
