// The cut-site search: hand-made cases for each rule, then every built-in enzyme over real
// sequences against the cut positions EMBOSS restrict reports.
#include "Main/Restriction/RestrictionSites.h"
#include "Main/Restriction/tests/RestrictionTestSupport.h"

#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Restriction/tests/RunProgram.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

RestEnzEntry Enzyme(const char* name, const char* site, int topCut, int bottomCut)
{
    RestEnzEntry entry = MakeEnzymeEntry(name, site, 0, 0, 0, 0, topCut, bottomCut, false);
    for (std::size_t i = 0; i < sizeof entry.upperName && name[i]; ++i)
        entry.upperName[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    return entry;
}

struct ScanCase {
    const char* label;
    const char* sequence;
    const char* site;
    int topCut, bottomCut;
    std::int32_t mask;
    bool mapped;
    std::vector<std::int32_t> positions; // scan order; checked when mapped
    std::int32_t count;
};

class FindCutSitesTest : public testing::TestWithParam<ScanCase> {};

TEST_P(FindCutSitesTest, FindsThesePositions)
{
    const ScanCase& c = GetParam();
    const std::vector<std::uint8_t> bases = Codes(c.sequence);
    RestSiteEntry out;
    std::int32_t count = -1;
    const bool mapped = FindCutSitesInBases(bases.data(), static_cast<std::int32_t>(bases.size()),
                                            Enzyme("Test1", c.site, c.topCut, c.bottomCut), c.mask, &out, &count);
    EXPECT_EQ(mapped, c.mapped);
    EXPECT_EQ(count, c.count);
    EXPECT_STREQ(out.name, "TEST1");
    if (c.mapped) {
        ASSERT_TRUE(out.positions);
        EXPECT_EQ(*out.positions, c.positions);
    } else {
        EXPECT_FALSE(out.positions);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FindCutSitesTest,
    testing::Values(
        ScanCase{"EcoRIWholeSequence", "GAATTC", "gaattc", 1, 5, 15, true, {1}, 1},
        // AarI on the top strand at 0 cuts at 0 + 11; on the bottom strand at 7 (its reverse site
        // ends in GCAGGTG at 15) it cuts at 7 + 15 - 15, a smaller position found later.
        ScanCase{"AarIBottomStrandAfterTop", "CACCTGCAAAAAAAAGCAGGTGTT", "cacctgcnnnnnnnn", 11, 15, 15, true,
                 {11, 7}, 2},
        // The bottom hit at 0 cuts at 4, as does the top hit at 4.
        ScanCase{"SamePositionFromBothStrandsOnce", "TGTTAACA", "aaca", 0, 0, 15, true, {4}, 1},
        // A palindrome matches both strands wherever it matches: the top strand alone tells its cuts,
        // even when they are no mirror image.
        ScanCase{"PalindromeScannedOnTheTopStrandOnly", "AACGTT", "acgt", 1, 1, 15, true, {2}, 1},
        // MboII's GAAGA at 0 and, on the bottom strand, TCTTC at 8 stand at the same offset of its
        // padded site: two enzymes, two cuts (8 after the first, 7 before the second).
        ScanCase{"PaddedSiteOnBothStrandsAtOneOffset", "GAAGATTTTCTTCAAAAA", "gaagannnnnnnn", 13, 12, 15, true,
                 {13, 1}, 2},
        // Nothing is cut before the first base or after the last of a linear run.
        ScanCase{"NoCutBeforeTheFirstBase", "CCAGGAAAA", "ccwgg", 0, 5, 15, false, {}, 0},
        ScanCase{"NoCutAfterTheLastBase", "AAAACATG", "catg", 4, 0, 15, false, {}, 0},
        ScanCase{"CutsBetweenTheEnds", "CCAGGAACCTGGA", "ccwgg", 0, 5, 15, true, {7}, 1},
        // BbsI's GAAGAC at 4 cuts at 12 of 13 bases; its gap of n runs two bases past the end.
        ScanCase{"GapMayRunPastTheEnd", "AAAAGAAGACTTT", "gaagacnnnnnn", 8, 12, 15, true, {12}, 1},
        // On the bottom strand the gap runs past the start: GTCTTC at 0 to 5 is BbsI's site
        // reversed, cutting 6 bases before it, before the run; at 7 to 12 it cuts at 1.
        ScanCase{"GapPastTheStartCutsNothingBeforeIt", "GTCTTCAGTCTTCA", "gaagacnnnnnn", 8, 12, 15, true, {1}, 1},
        // The recognition letters themselves never lie outside the run: GAAG at the end is no GAAGA.
        ScanCase{"RecognitionLettersStayInside", "TTGAAG", "gaagannnnnnnn", 1, 0, 15, false, {}, 0},
        ScanCase{"ShorterThanSite", "GAATT", "gaattc", 1, 5, 15, false, {}, 0},
        ScanCase{"NInSequenceNeverMatchesDefiniteLetter", "GANTTC", "gaattc", 1, 5, 15, false, {}, 0},
        ScanCase{"NInSequenceMatchesSharingAmbiguity", "NAATTC", "raatty", 1, 5, 15, true, {1}, 1},
        ScanCase{"AmbiguousBaseOutsideTheSiteSet", "YAATTC", "raatty", 1, 5, 15, false, {}, 0},
        ScanCase{"GapMatchesNothing", "GA*TTC", "gannnc", 1, 5, 15, false, {}, 0},
        ScanCase{"GapUnderNMatchesNothing", "GAA*TC", "gaantc", 1, 5, 15, false, {}, 0},
        ScanCase{"TwoCutsMaskUniqueOnly", "GAATTCGAATTC", "gaattc", 1, 5, 1, false, {}, 2},
        ScanCase{"TwoCutsMaskTwo", "GAATTCGAATTC", "gaattc", 1, 5, 2, true, {1, 7}, 2},
        ScanCase{"ThreeCutsMaskThree", "AGCTAGCTAGCT", "agct", 2, 2, 4, true, {2, 6, 10}, 3},
        ScanCase{"FourCutsMaskFourOrMore", "AGCTAGCTAGCTAGCT", "agct", 2, 2, 8, true, {2, 6, 10, 14}, 4},
        ScanCase{"FourCutsMaskThree", "AGCTAGCTAGCTAGCT", "agct", 2, 2, 4, false, {}, 4},
        ScanCase{"MaskZeroMapsNothing", "GAATTC", "gaattc", 1, 5, 0, false, {}, 1},
        ScanCase{"NoSite", "AAAAAAAA", "gaattc", 1, 5, 15, false, {}, 0}),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.label); });

TEST(SiteMatchesAt, LooksAtTheLowFourBitsOfDefiniteLettersOnly)
{
    const std::uint8_t site[] = {1, 15};
    const std::uint8_t flagged[] = {1 | 64, 4 | 128};
    EXPECT_TRUE(SiteMatchesAt(flagged, 0, site, 2));
    const std::uint8_t gapThenBase[] = {16, 1};
    EXPECT_FALSE(SiteMatchesAt(gapThenBase, 0, site, 2));
    EXPECT_TRUE(SiteMatchesAt(gapThenBase, 0, site, 0));
    EXPECT_TRUE(SiteMatchesAt(gapThenBase, 0, site, -1));
}

std::string FastaSequence(const std::string& path)
{
    std::ifstream in(path);
    std::string line, sequence;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            sequence += line;
    return sequence;
}

class RestrictOracleTest : public testing::TestWithParam<const char*> {};

// Every built-in enzyme cuts a real sequence where EMBOSS restrict says it does, given the same
// table as its enzyme data file.
TEST_P(RestrictOracleTest, EveryBuiltInEnzymeAgreesWithRestrict)
{
    const std::string fasta = std::string("/usr/share/EMBOSS/test/data/") + GetParam();
    ASSERT_EQ(access("/usr/bin/restrict", X_OK), 0) << "EMBOSS restrict is not installed";
    const std::string script = std::string(RW_SOURCE_DIR) + "/Main/Restriction/tests/expected_from_restrict.py";
    const std::string table = std::string(RW_SOURCE_DIR) + "/Main/Restriction/BuiltInEnzymes.inc";
    std::istringstream expected(RunAndRead({"/usr/bin/python3", script, table, fasta}));

    const std::string sequence = FastaSequence(fasta);
    ASSERT_GT(sequence.size(), 1000u);
    ASSERT_EQ(sequence.find_first_not_of("acgtACGT"), std::string::npos);
    const std::vector<std::uint8_t> bases = Codes(sequence);

    const auto& rows = BuiltInEnzymeRows();
    std::string line;
    std::size_t compared = 0, cutting = 0;
    while (std::getline(expected, line)) {
        std::istringstream fields(line);
        std::size_t index;
        fields >> index;
        ASSERT_LT(index, rows.size());
        std::vector<std::int32_t> oracle;
        for (std::int32_t position; fields >> position;)
            oracle.push_back(position);
        const BuiltInEnzymeRow& row = rows[index];
        RestSiteEntry out;
        std::int32_t count = 0;
        const bool mapped = FindCutSitesInBases(bases.data(), static_cast<std::int32_t>(bases.size()),
                                                Enzyme(row.name, row.site, row.topCut, row.bottomCut),
                                                kAllCutterClasses, &out, &count);
        std::vector<std::int32_t> ours;
        if (mapped)
            ours = *out.positions;
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(ours, oracle) << row.name << " " << row.site;
        EXPECT_EQ(count, static_cast<std::int32_t>(oracle.size())) << row.name;
        ++compared;
        cutting += !oracle.empty();
    }
    EXPECT_EQ(compared, rows.size());
    EXPECT_GT(cutting, 100u);
}

INSTANTIATE_TEST_SUITE_P(EmbossTestData, RestrictOracleTest, testing::Values("pax6_cdna.fasta", "feat.fasta"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
