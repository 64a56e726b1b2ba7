// What the two consensus methods write for small alignments: the codes of the consensus file, its
// covered range, and the entries of "Inserts.txt", each case run through the whole program.
#include "Calltally/ConsensusTally.h"

#include "SamText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace CalltallyTest {
namespace {

// One alignment and what both methods must write for it. Codes are bits, A 1, C 2, G 4 and T 8,
// added up for ambiguity, so A or G is 5 and any base 15; 16 is a gap or an uncovered position.
// POS in the records counts from 1, positions in the expected files from 0.
struct TallyCase {
    const char* name;
    // Also fixes how many codes are expected: they run from the start of the covered range to the
    // end of the reference, not to the end of the range.
    std::uint64_t referenceLength;
    std::vector<std::string> records;
    std::string plurality;                  // expected consensus file
    std::optional<std::string> inclusivity = std::nullopt; // when it differs from plurality
    // A file without entries, not an empty string: the inserts file is written even when no read
    // inserts anything.
    std::string pluralityInserts = insertsFile({});
    // Falls back to pluralityInserts independently of the consensus, so a row can differ in its
    // inserts alone.
    std::optional<std::string> inclusivityInserts = std::nullopt;
};

// Makes GoogleTest show a failing case by its name instead of its bytes.
void PrintTo(const TallyCase& testCase, std::ostream* stream) { *stream << testCase.name; }

const std::string A = "A";

// In OneAOneCThreeGapsGiveGapOrM the middle position has one A, one C and three gaps: plurality
// writes 16, inclusivity 1 + 2 = 3. With two A and two gaps the base wins. In
// InsertionsVoteByMethod the first inserted character has G twice, C once and a "-", giving 4 or 2
// + 4 = 6; the second has only the T of "CT", giving 8, so shorter insertions do not vote there as
// gaps. In InsertionAfterLastBaseKeptOneFurtherDropped, G and T tie before position 5 as 4 + 8 =
// 12, while the insertion before position 6 is not counted.
const TallyCase kTallyCases[] = {
    {"TwoATwoGGiveR", 2,
     {samRecord(1, "1M", "A"), samRecord(1, "1M", "A"), samRecord(1, "1M", "G"),
      samRecord(1, "1M", "g")},
     consensusFile(0, 1, {5, 16})},
    {"OneAOneCThreeGapsGiveGapOrM", 3,
     {samRecord(1, "3M", "AAA"), samRecord(1, "3M", "ACA"), samRecord(1, "1M1D1M", "AA"),
      samRecord(1, "1M1D1M", "AA"), samRecord(1, "1M1D1M", "AA")},
     consensusFile(0, 3, {1, 16, 1}), consensusFile(0, 3, {1, 3, 1})},
    {"GapsEqualToBestBaseLoseToIt", 3,
     {samRecord(1, "3M", "AAA"), samRecord(1, "3M", "AAA"), samRecord(1, "1M1D1M", "AA"),
      samRecord(1, "1M1D1M", "AA")},
     consensusFile(0, 3, {1, 1, 1})},
    {"LoneNIsAnyBase", 1, {samRecord(1, "1M", "N")}, consensusFile(0, 1, {15})},
    {"UnknownLettersAreAnyBase", 4, {samRecord(1, "4M", "U=.*")},
     consensusFile(0, 4, {15, 15, 15, 15})},
    {"AmbiguityLettersCountForEachBase", 2,
     {samRecord(1, "2M", "RM"), samRecord(1, "2M", "YA")},
     consensusFile(0, 2, {15, 1}), consensusFile(0, 2, {15, 3})},
    {"LowerCaseCountsLikeUpperCase", 4, {samRecord(1, "4M", "acgt")},
     consensusFile(0, 4, {1, 2, 4, 8})},
    {"LeadingGapsDoNotCover", 6, {samRecord(1, "2D3M", "ACG")},
     consensusFile(2, 5, {1, 2, 4, 16})},
    {"ReadsCoveringTenToNineteenOfAHundred", 100, {samRecord(11, "10M", "ACGTACGTAC")},
     [] {
         std::vector<int> codes = {1, 2, 4, 8, 1, 2, 4, 8, 1, 2};
         codes.resize(90, 16);
         return consensusFile(10, 20, codes);
     }()},
    {"NoMappedReadGivesBareHeader", 10, {samRecord(0, "*", "ACGT", 4)},
     consensusFile(0, 0, {})},
    {"SoftClipSkipsReadCharacters", 10, {samRecord(1, "5S10M", "TTTTTACGTACGTAC")},
     consensusFile(0, 10, {1, 2, 4, 8, 1, 2, 4, 8, 1, 2})},
    {"SkippedRegionLaysGapsLikeDeletion", 7, {samRecord(1, "2M3N2M", "ACGT")},
     consensusFile(0, 7, {1, 2, 16, 16, 16, 4, 8})},
    {"HardClipAndPaddingTakeNothing", 4, {samRecord(1, "3H2M1P2M5H", "ACGT")},
     consensusFile(0, 4, {1, 2, 4, 8})},
    {"ZeroCountElementsHaveNoEffect", 4, {samRecord(1, "0M2M0I0D2M0S", "ACGT")},
     consensusFile(0, 4, {1, 2, 4, 8})},
    {"SequenceMatchAndMismatchTakeBases", 4, {samRecord(1, "2=2X", "ACGT")},
     consensusFile(0, 4, {1, 2, 4, 8})},
    {"ReadPastReferenceEndIsCutOff", 3, {samRecord(2, "5M", "CGTTT")},
     consensusFile(1, 3, {2, 4})},
    // With a 32-bit cursor these bases would wrap round onto positions 0 and 1.
    {"ReadAtLastPositionDoesNotWrapRound", 4,
     {samRecord(4294967295u, "3M", "ACG"), samRecord(4294967295u, "1M1I2M", "ACGT")},
     consensusFile(0, 0, {})},
    {"SecondaryRecordWithoutBasesAddsNothing", 4,
     {samRecord(1, "4M", "ACGT"), samRecord(1, "4M", "*", 256)}, consensusFile(0, 4, {1, 2, 4, 8})},
    {"DuplicateSupplementaryAndReverseCountLikeAnyRead", 1,
     {samRecord(1, "1M", "C", 1024), samRecord(1, "1M", "C", 2048), samRecord(1, "1M", "C", 16),
      samRecord(1, "1M", "A")},
     consensusFile(0, 1, {2}), consensusFile(0, 1, {3})},
    {"TwoInsertionsBeforePositionSeven", 10,
     {samRecord(1, "7M1I3M", "AAAAAAAAAAA"), samRecord(1, "7M2I3M", "AAAAAAAACAAA")},
     consensusFile(0, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), std::nullopt,
     insertsFile({{7, 2, {1, 2}}})},
    {"InsertionsVoteByMethod", 4,
     {samRecord(1, "2M1I2M", "AAGAA"), samRecord(1, "2M1I2M", "AAGAA"),
      samRecord(1, "2M2I2M", "AACTAA"), samRecord(1, "2M1I2M", "AA-AA")},
     consensusFile(0, 4, {1, 1, 1, 1}), std::nullopt, insertsFile({{2, 4, {4, 8}}}),
     insertsFile({{2, 4, {6, 8}}})},
    {"InsertionAfterLastBaseKeptOneFurtherDropped", 5,
     {samRecord(1, "5M2I", "AAAAAGG"), samRecord(2, "4M1I1M", "AAAATA"),
      samRecord(2, "5M1I", "AAAAAT")},
     consensusFile(0, 5, {1, 1, 1, 1, 1}), std::nullopt, insertsFile({{5, 2, {12, 4}}}),
     insertsFile({{5, 2, {12, 4}}})},
    {"InsertionsListedInAscendingPosition", 9,
     {samRecord(5, "2M1I2M", "CCTCC"), samRecord(1, "1M1I2M", "AGAA")},
     consensusFile(0, 8, {1, 1, 1, 16, 2, 2, 2, 2, 16}), std::nullopt,
     insertsFile({{1, 1, {4}}, {6, 1, {8}}})},
};

class ConsensusTallyCase : public ::testing::TestWithParam<TallyCase> {};

// Runs one alignment through both methods, so each row also shows where the two agree.
TEST_P(ConsensusTallyCase, WritesTheExpectedFiles)
{
    const TallyCase& tallyCase = GetParam();
    TemporaryFolder folder;
    // Written once, since both methods read the same input.
    writeFile(folder / "alignment.sam", samText(tallyCase.records));
    const std::string length = std::to_string(tallyCase.referenceLength);

    for (const char* method : {"byplurality", "byinclusivity"}) {
        // Both methods run inside one test, so the trace is what tells which of them a failure
        // belongs to.
        SCOPED_TRACE(method);
        // Wrapped in std::string because comparing the two char pointers would compare addresses,
        // not text.
        const bool plurality = std::string(method) == "byplurality";
        RunResult run = runCalltally(folder.path(), method, length, folder / "alignment.sam");
        // Stops here on failure, as the comparisons below would only repeat it with less useful
        // output; the error text says why the run failed.
        ASSERT_EQ(run.status, 0) << run.errorText;
        // A successful run may print the allocation lines and nothing more, so an unexpected
        // warning fails the case.
        EXPECT_EQ(run.errorText, allocationLines(tallyCase.referenceLength));
        // A row without an inclusivity value demands that both methods write the same bytes.
        EXPECT_EQ(run.consensus,
                  plurality ? tallyCase.plurality : tallyCase.inclusivity.value_or(tallyCase.plurality));
        EXPECT_EQ(run.inserts, plurality ? tallyCase.pluralityInserts
                                         : tallyCase.inclusivityInserts.value_or(
                                               tallyCase.pluralityInserts));
    }
}

// The row's name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ConsensusTallyCase, ::testing::ValuesIn(kTallyCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace CalltallyTest
