// The enzyme entry's site packing and the built-in enzyme table.
#include "Main/Restriction/RestEnzEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The length handed over is the string's own, so an empty string exercises a length of 0. All
// eight bytes come back, which makes each comparison cover the unused tail as well as the packed
// letters.
std::vector<std::uint8_t> Packed(const std::string& letters)
{
    std::uint8_t site[8];
    PackRecognitionSite(letters.data(), static_cast<int>(letters.size()), site);
    return {site, site + 8};
}

// The label becomes the last part of the generated test name, so it has to be unique within the
// suite and consist of letters, digits or underscores.
struct PackCase {
    const char* label;
    std::string letters;
    std::vector<std::uint8_t> bytes;
};

class PackRecognitionSiteTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackRecognitionSiteTest, PacksToTheseBytes)
{
    EXPECT_EQ(Packed(GetParam().letters), GetParam().bytes);
}

// The high half of the first byte holds the length and the codes follow, one per half byte, high
// half first. "ACGT" gives 0x41 (length 4, a=1), 0x24 (c=2, g=4) and 0x80 (t=8, then padding). An
// ambiguity letter is the OR of its bases, so m is 1|2 = 3 and b is 2|4|8 = 14. Sixteen half bytes
// less the length leave room for 15 letters; a longer site is stored as all zeros, not truncated.
INSTANTIATE_TEST_SUITE_P(
    Sites, PackRecognitionSiteTest,
    testing::Values(
        PackCase{"UpperCase", "ACGT", {0x41, 0x24, 0x80, 0, 0, 0, 0, 0}},
        PackCase{"LowerCase", "acgt", {0x41, 0x24, 0x80, 0, 0, 0, 0, 0}},
        PackCase{"UAndNAre15", "un", {0x2F, 0xF0, 0, 0, 0, 0, 0, 0}},
        PackCase{"DashAndColonAre0", "-:a", {0x30, 0x01, 0, 0, 0, 0, 0, 0}},
        PackCase{"AmbiguityLetters", "mrwsykvhdb", {0xA3, 0x59, 0x6A, 0xC7, 0xBD, 0xE0, 0, 0}},
        PackCase{"Empty", "", {0, 0, 0, 0, 0, 0, 0, 0}},
        PackCase{"FifteenFillsEveryNibble", "aaaaaaaaaaaaaaa", {0xF1, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}},
        PackCase{"SixteenIsEmptyNotCut", "aaaaaaaaaaaaaaaa", {0, 0, 0, 0, 0, 0, 0, 0}},
        PackCase{"TwentyIsEmpty", "acgtacgtacgtacgtacgt", {0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<PackCase>& info) { return std::string(info.param.label); });

TEST(RecognitionSite, UnpacksWhatWasPackedAndZeroesTheRest)
{
    std::uint8_t site[8];
    PackRecognitionSite("gaannnnttc", 10, site);
    std::uint8_t codes[16];
    // Filling with a nonzero value first means that a code the unpacking fails to write shows up
    // as 0xEE instead of passing for a zero.
    std::memset(codes, 0xEE, sizeof codes);
    UnpackRecognitionSite(site, codes);
    // The ten letters come back as codes (g=4, a=1, n=15, t=8, c=2), and the six places past the
    // length must be zero.
    const std::vector<std::uint8_t> expected = {4, 1, 1, 15, 15, 15, 15, 8, 8, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(codes, codes + 16), expected);
    EXPECT_EQ(RecognitionSiteLength(site), 10);
    EXPECT_EQ(RecognitionSiteText(site), "gaannnnttc");
}

TEST(RecognitionSite, TooLongSiteUnpacksToNothing)
{
    std::uint8_t site[8];
    PackRecognitionSite("acgtacgtacgtacgta", 17, site);
    std::uint8_t codes[16];
    // With a stored length of 0 there is nothing to copy out, so this filler is what proves that
    // all 16 codes are still cleared.
    std::memset(codes, 0xEE, sizeof codes);
    UnpackRecognitionSite(site, codes);
    EXPECT_EQ(std::count(codes, codes + 16, 0), 16);
    EXPECT_EQ(RecognitionSiteLength(site), 0);
    EXPECT_EQ(RecognitionSiteText(site), "");
}

TEST(RecognitionSite, TextShowsEveryCodeLowerCase)
{
    std::uint8_t site[8];
    // The letters stand in the order of their codes, 1 for a up to 15 for n. The length of 15
    // keeps the final dash out of the site.
    PackRecognitionSite("ACMGRSVTWYHKDBN-", 15, site);
    EXPECT_EQ(RecognitionSiteText(site), "acmgrsvtwyhkdbn");
    // Packing loses the spelling: u shares code 15 with n, and a colon shares code 0 with the
    // dash, so the text returns the common letter of each.
    PackRecognitionSite("u:", 2, site);
    EXPECT_EQ(RecognitionSiteText(site), "n-");
}

TEST(MakeEnzymeEntry, FillsTheFieldsAndLeavesTheIndexZero)
{
    const RestEnzEntry entry = MakeEnzymeEntry("EcoRI", "gaattc", 3, 2, 1, 0, 1, 5, true);
    EXPECT_STREQ(entry.name, "EcoRI");
    EXPECT_EQ(RecognitionSiteText(entry.site), "gaattc");
    // Each level takes two bits, level 1 lowest: 3 + 8 + 16 = 27, with level 4 adding nothing.
    EXPECT_EQ(entry.levels, 3 | (2 << 2) | (1 << 4));
    EXPECT_EQ(entry.topCut, 1);
    EXPECT_EQ(entry.bottomCut, 5);
    EXPECT_EQ(entry.selected, 1);
    // The upper-case name, the link and the position stay zero after construction; whoever needs
    // them must fill them in later.
    EXPECT_EQ(entry.upperName[0], 0);
    EXPECT_EQ(entry.nextSelected, 0);
    EXPECT_EQ(entry.position, 0);
    EXPECT_EQ(entry.reserved[0] | entry.reserved[1], 0u);
}

TEST(MakeEnzymeEntry, LongNameKeepsElevenCharactersAndZeroTail)
{
    const RestEnzEntry entry = MakeEnzymeEntry("ABCDEFGHIJKLMNOP", "acgt", 0, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(std::string(entry.name), "ABCDEFGHIJK");
    EXPECT_EQ(entry.name[11], 0);
    const RestEnzEntry shortName = MakeEnzymeEntry("Ab", "acgt", 0, 0, 0, 0, 0, 0, false);
    // The ten bytes after "Ab" must all be zero, not just the terminator, so no stray bytes remain
    // in the 12-byte name.
    EXPECT_EQ(std::count(shortName.name + 2, shortName.name + 12, 0), 10);
}

TEST(MakeEnzymeEntry, LevelsOneToThreeAreMaskedLevelFourIsNot)
{
    // Only the low two bits of each survive: 7 becomes 3, 5 becomes 1 and 6 becomes 2, giving 3 +
    // 4 + 32 = 39.
    EXPECT_EQ(MakeEnzymeEntry("X", "acgt", 7, 5, 6, 0, 0, 0, false).levels, 3 | (1 << 2) | (2 << 4));
    // Level 4 is shifted in whole: 5 << 6 is 320, of which the byte keeps 64.
    EXPECT_EQ(MakeEnzymeEntry("X", "acgt", 0, 0, 0, 5, 0, 0, false).levels, 64);
}

// The built-in table as a whole: its order and the properties its published data must have.
TEST(BuiltInEnzymes, RowsAreInAscendingUpperCaseOrderWithUniqueNames)
{
    const auto& rows = BuiltInEnzymeRows();
    // This has to stop the test on a wrong size, because front() and back() below are undefined on
    // an empty table.
    ASSERT_EQ(rows.size(), 586u);
    auto upper = [](const char* name) {
        std::string text(name);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_STREQ(rows.front().name, "AarI");
    EXPECT_STREQ(rows.back().name, "Zsp2I");
    // Strictly less, not less or equal: two names differing only in case fail too, so this one
    // comparison checks both order and uniqueness.
    for (std::size_t k = 1; k < rows.size(); ++k)
        EXPECT_LT(upper(rows[k - 1].name), upper(rows[k].name)) << "row " << k;
}

TEST(BuiltInEnzymes, SitesAndCutsHaveThePublishedShape)
{
    int blunt = 0, fivePrime = 0, threePrime = 0, withN = 0, withOtherAmbiguity = 0, length4 = 0, length15 = 0,
        cutAtEnd = 0, allLevelsZero = 0;
    for (const BuiltInEnzymeRow& row : BuiltInEnzymeRows()) {
        const std::string site(row.site);
        SCOPED_TRACE(row.name);
        ASSERT_GE(site.size(), 4u);
        // Fifteen is the most a packed site can hold; a longer row would turn into an empty site.
        ASSERT_LE(site.size(), 15u);
        EXPECT_EQ(site.find_first_not_of("acgtryswmkdhvbn"), std::string::npos);
        const int n = static_cast<int>(site.size());
        // Cuts are offsets between letters, from 0 (before the first) to n (after the last).
        // Enzymes that cut beyond their recognised letters have the site padded with n to reach
        // the cut, as AarI does: 7 letters plus 8 n, cut at 11 and 15.
        EXPECT_TRUE(row.topCut >= 0 && row.topCut <= n && row.bottomCut >= 0 && row.bottomCut <= n);
        EXPECT_EQ(row.level1, row.level2);
        // Exactly one of these three counters rises per row, so their expected totals add up to
        // the table size: 120 + 332 + 134 = 586.
        blunt += row.topCut == row.bottomCut;
        fivePrime += row.topCut < row.bottomCut;
        threePrime += row.topCut > row.bottomCut;
        withN += site.find('n') != std::string::npos;
        // The letter n is left out here, so a site with both n and another ambiguity letter counts
        // in both totals.
        withOtherAmbiguity += site.find_first_of("ryswmkdhvb") != std::string::npos;
        length4 += n == 4;
        length15 += n == 15;
        // A row counts once even if both cuts lie at an end, as with gatc cut at 0 and 4.
        cutAtEnd += row.topCut == 0 || row.topCut == n || row.bottomCut == 0 || row.bottomCut == n;
        allLevelsZero += row.level1 == 0 && row.level3 == 0 && row.level4 == 0;
    }
    EXPECT_EQ(blunt, 120);
    EXPECT_EQ(fivePrime, 332);
    EXPECT_EQ(threePrime, 134);
    EXPECT_EQ(withN, 177);
    EXPECT_EQ(withOtherAmbiguity, 125);
    EXPECT_EQ(length4, 71);
    EXPECT_EQ(length15, 5);
    EXPECT_EQ(cutAtEnd, 99);
    EXPECT_GE(allLevelsZero, 375);
}

TEST(BuiltInEnzymes, KnownRowsHoldTheirValues)
{
    // The rows below are initialised by position, so the order of these members must match theirs.
    struct Known {
        const char* site;
        int level1, level2, level3, level4, topCut, bottomCut;
        bool selected;
    };
    const std::map<std::string, Known> known = {
        {"ApaI", {"gggccc", 2, 2, 3, 3, 5, 1, true}},      {"BamHI", {"ggatcc", 3, 3, 3, 3, 1, 5, true}},
        {"Bsp106I", {"atcgat", 0, 0, 0, 0, 2, 4, true}},   {"BstXI", {"ccannnnnntgg", 1, 1, 3, 2, 8, 4, true}},
        {"ClaI", {"atcgat", 2, 2, 3, 3, 2, 4, true}},      {"DraII", {"rggnccy", 0, 0, 0, 0, 2, 5, true}},
        {"EcoRI", {"gaattc", 3, 3, 3, 3, 1, 5, true}},     {"EcoRV", {"gatatc", 3, 3, 3, 3, 3, 3, true}},
        {"HindIII", {"aagctt", 3, 3, 3, 3, 1, 5, true}},   {"KpnI", {"ggtacc", 3, 3, 3, 3, 5, 1, true}},
        {"NotI", {"gcggccgc", 1, 1, 3, 2, 2, 6, true}},    {"PstI", {"ctgcag", 3, 3, 3, 3, 5, 1, true}},
        {"SacI", {"gagctc", 3, 3, 3, 3, 5, 1, true}},      {"SacII", {"ccgcgg", 2, 2, 3, 3, 4, 2, true}},
        {"SalI", {"gtcgac", 1, 1, 1, 1, 1, 5, true}},      {"SmaI", {"cccggg", 1, 1, 1, 3, 3, 3, true}},
        {"SpeI", {"actagt", 3, 3, 3, 3, 1, 5, true}},      {"XbaI", {"tctaga", 1, 1, 3, 3, 1, 5, true}},
        {"XhoI", {"ctcgag", 3, 3, 3, 3, 1, 5, true}},      {"XmnI", {"gaannnnttc", 3, 3, 3, 3, 5, 5, true}},
        {"AarI", {"cacctgcnnnnnnnn", 0, 0, 0, 0, 11, 15, false}},
        {"AccI", {"gtmkac", 3, 3, 3, 3, 2, 4, false}},     {"AjnI", {"ccwgg", 0, 0, 0, 0, 0, 5, false}},
        {"AluI", {"agct", 3, 3, 3, 3, 2, 2, false}},       {"ApoI", {"raatty", 2, 2, 3, 3, 1, 5, false}},
        {"AsuHPI", {"ggtgannnnnnnn", 0, 0, 0, 0, 13, 12, false}},
        {"BciVI", {"gtatccnnnnnn", 3, 3, 3, 3, 12, 11, false}},
        {"BfuCI", {"gatc", 3, 3, 3, 3, 0, 4, false}},      {"BglI", {"gccnnnnnggc", 3, 3, 3, 3, 7, 4, false}},
        {"BsaI", {"ggtctcnnnnn", 3, 3, 3, 3, 7, 11, false}},
        {"BseMII", {"ctcagnnnnnnnnnn", 0, 0, 0, 0, 15, 13, false}},
        {"DpnII", {"gatc", 1, 1, 1, 1, 0, 4, false}},
        {"HgaI", {"gacgcnnnnnnnnnn", 3, 3, 3, 3, 10, 15, false}},
        {"MspI", {"ccgg", 3, 3, 3, 3, 1, 3, false}},       {"SfiI", {"ggccnnnnnggcc", 1, 1, 3, 3, 8, 5, false}},
        {"TliI", {"ctcgag", 2, 2, 2, 2, 1, 5, false}},
        {"XcmI", {"ccannnnnnnnntgg", 2, 2, 3, 3, 8, 7, false}},
        {"ZraI", {"gacgtc", 3, 3, 2, 3, 3, 3, false}},
    };
    int selected = 0;
    for (const BuiltInEnzymeRow& row : BuiltInEnzymeRows()) {
        selected += row.selected;
        const auto found = known.find(row.name);
        if (found == known.end()) {
            // A row outside the list may not be selected. Together with the total of 20 after the
            // loop, this pins the default selection to exactly the listed enzymes marked true.
            EXPECT_FALSE(row.selected) << row.name;
            continue;
        }
        SCOPED_TRACE(row.name);
        const Known& k = found->second;
        EXPECT_STREQ(row.site, k.site);
        EXPECT_EQ(std::vector<int>({row.level1, row.level2, row.level3, row.level4, row.topCut, row.bottomCut}),
                  std::vector<int>({k.level1, k.level2, k.level3, k.level4, k.topCut, k.bottomCut}));
        EXPECT_EQ(row.selected, k.selected);
    }
    EXPECT_EQ(selected, 20);
}

} // namespace
