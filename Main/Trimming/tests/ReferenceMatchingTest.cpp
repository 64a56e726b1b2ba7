// Matching a candidate against reference sequences cut from the project's sample reference, at
// known offsets: which references are listed, in which orientation, with which offset, and the
// exact overlap figures of a placed pair.
#include "Main/Trimming/ReferenceMatching.h"
#include "Main/Trimming/tests/TrimmingTestSupport.h"

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

class ReferenceMatching : public testing::Test {
protected:
    void SetUp() override
    {
        SetProjectMinOverlap(20);
        SetProjectMinMatchPercentage(85);
        genome = SampleReference();
        ASSERT_EQ(genome.size(), 5000u) << "samples/reference.fasta";
        std::mt19937 random(8);
        std::string unrelated;
        for (int i = 0; i < 1500; ++i)
            unrelated += "ACGT"[random() % 4];
        references = {Fragment("early", genome.substr(0, 2000)), Fragment("late", genome.substr(1500, 2000)),
                      Fragment("unrelated", unrelated)};
        for (auto& reference : references)
            list.Append(reference.Get());
        // The candidate: 600 bases from 1800 with three substitutions.
        candidateLetters = genome.substr(1800, 600);
        for (std::size_t i : {50u, 300u, 550u})
            candidateLetters[i] = candidateLetters[i] == 'A' ? 'C' : 'A';
    }
    void TearDown() override { SetProjectAssemblyAlgorithm(0); }

    const ReferenceMatch* Find(const std::vector<ReferenceMatch>& matches, const std::string& name)
    {
        for (const ReferenceMatch& match : matches)
            if (match.reference->GetData()->GetNameString() == name)
                return &match;
        return nullptr;
    }

    std::string genome;
    std::string candidateLetters;
    std::vector<HXCounted<CPersistentAlignment>> references;
    CAlignmentList list;
};

} // namespace

TEST_F(ReferenceMatching, DirtyDataListsTheOverlappingReferencesAtTheirOffsets)
{
    auto candidate = Fragment("cand_2", candidateLetters);
    const std::vector<ReferenceMatch> matches = FindReferenceMatches(*candidate, list, 0);
    ASSERT_EQ(matches.size(), 2u) << "the unrelated reference overlaps nowhere";
    const ReferenceMatch* early = Find(matches, "early");
    const ReferenceMatch* late = Find(matches, "late");
    ASSERT_TRUE(early && late);
    // The candidate starts 1800 columns into "early" and 300 into "late".
    EXPECT_EQ(early->slots[1] - early->slots[2], 1800);
    EXPECT_EQ(late->slots[1] - late->slots[2], 300);
    EXPECT_EQ(early->slots[4], 200);
    EXPECT_EQ(late->slots[4], 600);
    EXPECT_EQ(early->slots[3] + early->slots[8], 0);
    EXPECT_EQ(early->slots[9], 1);
    for (const ReferenceMatch& match : matches)
        EXPECT_EQ(match.slots[11], (match.slots[4] - match.slots[7] - match.slots[6]) * 10000 / match.slots[4]);
    EXPECT_GE(matches[0].slots[11], matches[1].slots[11]) << "best identity first";
}

TEST_F(ReferenceMatching, AReversedCandidateIsFoundInTheOrientationThatMatches)
{
    auto reversed = Fragment("cand_2", ReverseComplement(candidateLetters));
    // Dirty Data never reverses the candidate: the reference is reversed instead.
    const std::vector<ReferenceMatch> dirty = FindReferenceMatches(*reversed, list, 0);
    const ReferenceMatch* late = Find(dirty, "late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->slots[3], 1);
    EXPECT_EQ(late->slots[8], 0);

    const std::vector<ReferenceMatch> clean = FindReferenceMatches(*reversed, list, 1);
    const ReferenceMatch* cleanLate = Find(clean, "late");
    ASSERT_TRUE(cleanLate);
    EXPECT_EQ(cleanLate->slots[3] + cleanLate->slots[8], 1) << "one of the two is reversed";
    EXPECT_EQ(Find(clean, "unrelated"), nullptr);
    EXPECT_EQ(reversed->GetData()->IsComplemented(), false) << "the project's item is never turned";
}

TEST(OverlapFigures, CountGapsMismatchesAndAmbiguousAgreements)
{
    // A at 0, B at 2: columns 2 to 9 overlap.
    const std::vector<std::uint8_t> a = Encode("ACGTACGTAC");
    std::vector<std::uint8_t> b = Encode("GTACNNTTCCC");
    b[3] = 16; // a gap
    const OverlapStatistics figures = ComputeOverlapStatistics(a, 0, b, 2);
    EXPECT_EQ(figures.overlap, 8);
    EXPECT_EQ(figures.gaps, 1);
    // Column 6 (A's A against N) and 7 (G against N) agree ambiguously, 8 (A against T) and
    // 9 (C against T) are clear mismatches: 2 + 2 * 2 / 7.
    EXPECT_EQ(figures.mismatches, 2);
    EXPECT_EQ(ComputeOverlapStatistics(a, 0, b, 20).overlap, -10);
    EXPECT_EQ(ComputeOverlapStatistics(a, 0, b, 20).mismatches, 0);
}
