// What the three consensus rules share: the column count, the fragments that count, the flag
// rule, uncovered columns, ranges of columns and the output flagged against a reference.
#include "Model/ConsensusByConfidence.h"
#include "Model/ConsensusByInclusivity.h"
#include "Model/ConsensusByPlurality.h"

#include "ConsensusTestSupport.h"
#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using HXModel::Base;
using HXModel::Consensus;
using HXModel::NibbleInterUnion;
using HXModelTest::Fragments;
using HXModelTest::lettersOf;
using HXModelTest::marksOf;
using HXModelTest::Read;
using HXUtilities::Intervals::Interval;

// Builds the intersection and union of a column directly from letters, so the flag rule can be
// tested without fragments or a consensus object.
NibbleInterUnion summaryOf(std::string const& column)
{
    NibbleInterUnion summary;
    for (char letter : column)
        summary.add(HXModel::AmbiguitySet::getBaseCode(letter).value());
    return summary;
}

struct FlagCase {
    char const* column;
    int flags;
};

class ConsensusFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(ConsensusFlags, FollowTheColumnSummary)
{
    EXPECT_EQ(Consensus::flags(summaryOf(GetParam().column)), GetParam().flags);
}

// The cases fix an order of decisions. An empty union gives 0, whether nothing or just gaps were
// seen. Otherwise an empty intersection gives 4, as in "A-" or "RY" (5 & 10 = 0). Otherwise a
// union of more than one base gives 2, as in "AR" or a lone "N". One agreed base gives 0.
INSTANTIATE_TEST_SUITE_P(Columns, ConsensusFlags,
    testing::Values(FlagCase{"", 0}, FlagCase{"--", 0}, FlagCase{"A", 0}, FlagCase{"AA", 0}, FlagCase{"N", 2},
        FlagCase{"R", 2}, FlagCase{"AR", 2}, FlagCase{"AC", 4}, FlagCase{"A-", 4}, FlagCase{"MR", 2},
        FlagCase{"RY", 4}, FlagCase{"NA", 2}),
    [](testing::TestParamInfo<FlagCase> const& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so the gap sign
        // has to be replaced. "A-" becomes "Column_Ag", and the names stay distinct.
        std::string name = std::string("Column_") + info.param.column;
        std::replace(name.begin(), name.end(), '-', 'g');
        return name;
    });

TEST(ConsensusFlagsWrt, CombineColumnAndReference)
{
    Base const a(HXModel::code_a), g(HXModel::code_g), r(HXModel::code_r), gap(HXModel::code_gap);
    // The arguments are the column summary, the consensus code and the reference code. A column
    // that agrees with itself still gets 4 when its consensus shares no base with the reference,
    // and 2 when R meets A, since they share A but R names two bases. A disagreement inside the
    // column also survives a matching reference, as the "AC" case shows.
    EXPECT_EQ(Consensus::flagsWrt(summaryOf("A"), a, g), 4);
    EXPECT_EQ(Consensus::flagsWrt(summaryOf("AR"), r, a), 2);
    EXPECT_EQ(Consensus::flagsWrt(summaryOf("-"), gap, a), 4);
    EXPECT_EQ(Consensus::flagsWrt(summaryOf("A"), a, a), 0);
    EXPECT_EQ(Consensus::flagsWrt(summaryOf("AC"), a, a), 4);
    // Nothing seen: no flags, whatever the two codes.
    EXPECT_EQ(Consensus::flagsWrt(NibbleInterUnion{}, gap, a), 0);
}

TEST(ConsensusEffectiveLength, CoversEveryNonEmptyFragmentFromColumnZero)
{
    Fragments const fragments({Read{3, "ACGT"}, Read{10, ""}, Read{1, "AC", {}, true, true}});
    // The length reaches the furthest end, 3 + 4 = 7. The empty read at column 10 adds nothing,
    // while the reference is measured like a read. Columns 0 to 2 count although the first
    // non-empty read starts at 1.
    EXPECT_EQ(Consensus::effectiveLength(fragments.pointers()), 7u);
    Fragments const shifted({Read{-2, "ACGT"}, Read{5, "A"}});
    // A start before column zero lengthens the result: the furthest end is 5 + 1 = 6 and the first
    // column is -2, so 6 + 2 = 8.
    EXPECT_EQ(Consensus::effectiveLength(shifted.pointers()), 8u);
    EXPECT_EQ(Consensus::effectiveLength(std::vector<HXModel::Fragment*>{}), 0u);
}

TEST(ConsensusStdSequenceFilter, SkipsReferencesAndEmptyFragments)
{
    Fragments const fragments({Read{0, "A"}, Read{0, "A", {}, true, true}, Read{0, ""}});
    Consensus::StdSequenceFilter const filter;
    EXPECT_TRUE(filter(fragments[0]));
    EXPECT_FALSE(filter(fragments[1]));
    EXPECT_FALSE(filter(fragments[2]));
}

// The same expectations hold for the three rules.
template <class Rule>
class EveryConsensusRule : public testing::Test {};

using Rules = testing::Types<HXModel::ConsensusByInclusivity, HXModel::ConsensusByPlurality,
    HXModel::ConsensusByConfidence>;
// Each test below is compiled and run once per rule in the list, with TypeParam naming the rule.
// An expectation placed there must therefore hold for the three of them; behaviour that differs
// belongs in the column cases further down.
TYPED_TEST_SUITE(EveryConsensusRule, Rules);

TYPED_TEST(EveryConsensusRule, UncoveredColumnsAreGapsWithoutConfidenceOrFlags)
{
    Fragments const fragments({Read{2, "A", {30}}, Read{5, "C", {30}}});
    std::vector<Base> const consensus = TypeParam(fragments.pointers()).bases();
    ASSERT_EQ(consensus.size(), 6u);
    // These are the columns no read covers: two before the first read and two between the reads.
    // They must come out as code 0 with confidence 255 and no flag bits.
    for (int column : {0, 1, 3, 4}) {
        EXPECT_EQ(consensus[column], Consensus::consensusBase(0, 255, 0)) << column;
        EXPECT_EQ(consensus[column].bitsByte(), 0) << column;
    }
    EXPECT_EQ(lettersOf(consensus), "--A--C");
}

TYPED_TEST(EveryConsensusRule, ReferencesAndEmptyFragmentsAddNothingButWidenTheColumns)
{
    Fragments const fragments({Read{0, "AC", {30, 30}}, Read{0, "GGGGG", {}, true, true}, Read{1, ""}});
    std::vector<Base> const consensus = TypeParam(fragments.pointers()).bases();
    // The reference stretches the result from two columns to five, but its G neither changes the
    // first two letters nor supplies letters for the last three.
    EXPECT_EQ(lettersOf(consensus), "AC---");
    EXPECT_EQ(marksOf(consensus), "     ");
}

TYPED_TEST(EveryConsensusRule, FlagsOnlyTheColumnsTheReferenceCovers)
{
    // Columns: A R A - C, reference A G A from column 1.
    Fragments const fragments({Read{0, "AMA-C", {40, 40, 40, 40, 40}}, Read{1, "AGA", {}, true, true}});
    TypeParam const consensus(fragments.pointers());
    std::vector<Base> const plain = consensus.bases();
    std::vector<Base> const flagged = consensus.basesWrt(fragments[1]);
    // A reference may change the flags and nothing else, so letters and confidences are compared
    // between the two outputs before the marks are looked at.
    EXPECT_EQ(lettersOf(plain), lettersOf(flagged));
    EXPECT_EQ(HXModelTest::confidencesOf(plain), HXModelTest::confidencesOf(flagged));
    // The comparison starts at column 2 because M in column 1 names two bases, which by itself
    // earns a flag under the shared rule even without a reference.
    EXPECT_EQ(marksOf(plain).substr(2), "   ");
    // M against A shares A but names two bases; A against G and a gap against A disagree.
    EXPECT_EQ(marksOf(flagged).substr(1), "+oo ");
    EXPECT_EQ(marksOf(flagged)[0], marksOf(plain)[0]);
}

TYPED_TEST(EveryConsensusRule, ReferenceBeyondTheFragmentsLeavesUncoveredColumnsUnflagged)
{
    Fragments const fragments({Read{0, "AC", {40, 40}}, Read{1, "CTTT", {}, true, true}});
    std::vector<Base> const flagged = TypeParam(fragments.pointers()).basesWrt(fragments[1]);
    // The reference covers columns 1 to 4 and the reads end after column 1. Columns 2 to 4 show a
    // gap beside a reference T, yet stay unflagged because no read was seen there; a gap that a
    // read does show against a reference base is flagged.
    EXPECT_EQ(lettersOf(flagged), "AC---");
    EXPECT_EQ(marksOf(flagged), "     ");
    EXPECT_EQ(flagged[3].confidence, 255);
}

TYPED_TEST(EveryConsensusRule, RangeTakesOnlyItsColumns)
{
    Fragments const fragments({Read{0, "ACGTA", {40, 40, 40, 40, 40}}, Read{6, "GG", {40, 40}}});
    // The interval is half open, so columns 1, 2 and 3 are computed. The result still has the full
    // eight columns, with the ones outside the range left as uncovered gaps, including the two
    // that hold G.
    std::vector<Base> const consensus = TypeParam(Interval(1, 4), fragments.pointers()).bases();
    EXPECT_EQ(lettersOf(consensus), "-CGT----");
}

TYPED_TEST(EveryConsensusRule, FragmentsBeforeColumnZeroNeverAddressOutsideTheItems)
{
    Fragments const fragments({Read{-3, "ACGTA", {40, 40, 40, 40, 40}}, Read{4, "C", {40}}});
    TypeParam const consensus(fragments.pointers());
    std::vector<Base> const bases = consensus.bases();
    // The size is 8 because the ends reach column 5 and the first read starts three columns before
    // zero. The output still begins at column 0: the first three letters of "ACGTA" fall before
    // it, so "TA" comes first.
    ASSERT_EQ(bases.size(), 8u);
    EXPECT_EQ(lettersOf(bases).substr(0, 5), "TA--C");
    EXPECT_EQ(consensus.basesWrt(fragments[0]).size(), 8u);
}

// One column built from one read per letter, as the contig lays them down.
struct ColumnRuleCase {
    char const* name;
    char const* column;
    char pluralityLetter;
    char pluralityMark;
    char inclusivityLetter;
    char inclusivityMark;
};

class ColumnRules : public testing::TestWithParam<ColumnRuleCase> {};

// Turns a column into reads of one letter at offset 0. The reads are left without scores and keep
// confidence 255, and the returned object owns the fragments its pointer list refers to.
HXModelTest::Fragments readsOf(std::string const& column)
{
    HXModelTest::Fragments fragments;
    for (char letter : column)
        fragments.add(HXModelTest::Read{0, std::string(1, letter)});
    return fragments;
}

TEST_P(ColumnRules, PluralityCodeAndFlags)
{
    // The fragments live in a temporary that is destroyed at the end of this statement, so the
    // consensus must be built and its bases taken here. Keeping the consensus object for a later
    // line would leave it with dangling pointers.
    auto const bases = HXModel::ConsensusByPlurality(readsOf(GetParam().column).pointers()).bases();
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(HXModelTest::lettersOf(bases)[0], GetParam().pluralityLetter);
    EXPECT_EQ(HXModelTest::marksOf(bases)[0], GetParam().pluralityMark);
    EXPECT_EQ(bases[0].confidence, 255);
}

TEST_P(ColumnRules, InclusivityCodeAndFlags)
{
    auto const bases = HXModel::ConsensusByInclusivity(readsOf(GetParam().column).pointers()).bases();
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(HXModelTest::lettersOf(bases)[0], GetParam().inclusivityLetter);
    EXPECT_EQ(HXModelTest::marksOf(bases)[0], GetParam().inclusivityMark);
    EXPECT_EQ(bases[0].confidence, 255);
}

// Letters may differ between the rules while the marks agree, since the flags come from the
// intersection and union and not from the votes. "AA---" gives a gap by plurality (2 against 3)
// and A by inclusivity, yet 'o' for both. "RRA" counts A 3 and G 2, giving A, while the union is
// R.
INSTANTIATE_TEST_SUITE_P(Columns, ColumnRules,
    testing::Values(ColumnRuleCase{"TieOfTwoBasesAgainstFewerGaps", "AAACCC--", 'M', 'o', 'M', 'o'},
        ColumnRuleCase{"GapsOutnumberBases", "AA---", '-', 'o', 'A', 'o'},
        ColumnRuleCase{"GapsTieWithBases", "AA--", 'A', 'o', 'A', 'o'},
        ColumnRuleCase{"AmbiguityCountsForEachBase", "RRA", 'A', '+', 'R', '+'},
        ColumnRuleCase{"OnlyGaps", "---", '-', ' ', '-', ' '},
        ColumnRuleCase{"TwoBasesAndAGap", "AG-", 'R', 'o', 'R', 'o'},
        ColumnRuleCase{"BaseAndItsAmbiguity", "AR", 'A', '+', 'R', '+'},
        ColumnRuleCase{"OneBase", "A", 'A', ' ', 'A', ' '},
        ColumnRuleCase{"Agreement", "TTT", 'T', ' ', 'T', ' '}),
    [](testing::TestParamInfo<ColumnRuleCase> const& info) { return std::string(info.param.name); });

// Plurality codes compared with samtools' simple consensus of the same reads, written as a SAM
// file. Columns where two of A, C, G, T and gap share the top count are left out: samtools breaks
// such ties its own way.
TEST(ConsensusByPluralityAgainstSamtools, AgreesOnEveryColumnWithoutATie)
{
    namespace fs = boost::filesystem;
    std::string const samtools = TestSupport::FindProgram("samtools");
    ASSERT_FALSE(samtools.empty()) << "samtools is installed by scripts/install-deps.sh";

    // The fixed seed repeats the same reads on each run with one standard library. The mapping
    // done by uniform_int_distribution is left to the library, so another library may produce
    // other reads.
    std::mt19937 random(61216);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int const columns = 400;
    std::string truth;
    for (int i = 0; i < columns; ++i)
        truth += "ACGT"[pick(0, 3)];

    // Reads copy the truth with substitutions and deletions (gaps); they start and end on a base,
    // as a SAM record must.
    HXModelTest::Fragments fragments;
    std::vector<std::pair<int, std::string>> records; // by position, as samtools reads them
    for (int readIndex = 0; readIndex < 160; ++readIndex) {
        // The offset is at most 380, so at least 20 columns remain and the upper bound for the
        // length stays above its lower bound of 10. A read therefore ends at column 400 at the
        // latest.
        int const offset = pick(0, columns - 20);
        int const length = pick(10, std::min(120, columns - offset));
        std::string letters;
        for (int i = 0; i < length; ++i) {
            int const roll = pick(0, 99);
            char const truthLetter = truth[offset + i];
            // Of 100 rolls, 12 give a deletion, 18 a random base, which may equal the true one,
            // and 70 the true base.
            letters += roll < 12 ? '-' : roll < 30 ? "ACGT"[pick(0, 3)] : truthLetter;
        }
        letters.front() = truth[offset];
        letters.back() = truth[offset + length - 1];
        fragments.add(HXModelTest::Read{offset, letters});

        std::string cigar, sequence;
        char operation = 0;
        int run = 0;
        for (char letter : letters) {
            char const op = letter == '-' ? 'D' : 'M';
            // A run is written when the operation changes, so "AC--G" becomes 2M2D1M. The test on
            // the run length keeps the first letter from writing an empty run, and the last run
            // has to be added after the loop.
            if (op != operation && run > 0) {
                cigar += std::to_string(run) + operation;
                run = 0;
            }
            operation = op;
            ++run;
            if (letter != '-')
                sequence += letter;
        }
        cigar += std::to_string(run) + operation;
        // SAM positions count from 1, hence offset + 1. The sequence holds just the bases, because
        // deleted columns are present in the CIGAR alone.
        records.emplace_back(offset, "read" + std::to_string(readIndex) + "\t0\tcontig\t" + std::to_string(offset + 1)
                + "\t60\t" + cigar + "\t*\t0\t0\t" + sequence + "\t*\n");
    }
    // The header below declares coordinate order, so the records must be sorted by offset before
    // they are written.
    std::stable_sort(records.begin(), records.end(),
        [](auto const& a, auto const& b) { return a.first < b.first; });
    std::ostringstream sam;
    sam << "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:contig\tLN:" << columns << "\n";
    for (auto const& record : records)
        sam << record.second;

    fs::path const folder = fs::temp_directory_path() / fs::unique_path("plurality-%%%%-%%%%");
    fs::create_directories(folder);
    {
        // The stream is a temporary and closes at the end of the statement, which flushes the file
        // before samtools opens it.
        std::ofstream((folder / "reads.sam").string()) << sam.str();
    }
    // Uncovered positions are requested, deletions are shown and insertions left out, so the
    // output has one character per contig column and can be compared by index.
    TestSupport::ProgramRun const run = TestSupport::RunProgram({samtools, "consensus", "--mode", "simple", "-a",
        "--show-del", "yes", "--show-ins", "no", "-c", "0", "-d", "1", "-o", (folder / "consensus.fa").string(),
        (folder / "reads.sam").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::ifstream fasta((folder / "consensus.fa").string());
    std::string line, expected;
    while (std::getline(fasta, line))
        if (!line.empty() && line[0] != '>')
            expected += line;
    // The folder is removed before the length is asserted, because a failed assertion leaves the
    // test at once.
    fs::remove_all(folder);
    ASSERT_EQ(expected.size(), std::size_t(columns));

    HXModel::ConsensusByPlurality const consensus(fragments.pointers());
    std::string const ours = HXModelTest::lettersOf(consensus.bases());
    int compared = 0;
    for (int column = 0; column < columns; ++column) {
        auto const& counts = consensus.items()[column].counts;
        std::uint32_t const top = *std::max_element(counts.begin(), counts.end());
        // A top count of 0 means that no read covers the column. A count shared by two of the five
        // entries is a tie, whether between bases or between a base and the gap.
        if (top == 0 || std::count(counts.begin(), counts.end(), top) > 1)
            continue;
        char const theirs = expected[column] == '*' ? '-' : expected[column];
        EXPECT_EQ(ours[column], theirs) << "column " << column;
        ++compared;
    }
    // Guards against a test that passes because it skipped nearly everything: more than 300 of the
    // 400 columns must have been compared.
    EXPECT_GT(compared, columns * 3 / 4);
}

} // namespace
