// Insertion sites of a library vector: the cuts located round the circular vector, the window of
// bases shown, the orientation flip, and the polylinker the chosen cuts make.
#include "Main/Trimming/VectorInsertionSites.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives one bit per base, and 15 for any other character, lower-case letters included.
std::uint8_t Code(char letter)
{
    switch (letter) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T': return 8;
    default: return 15;
    }
}

// Never yields code 0, so a 0 in a finished polylinker can only be an insertion mark.
std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes;
    for (char c : letters)
        codes.push_back(Code(c));
    return codes;
}

// Shows code 0 as '*', which lets the expected polylinkers be written as plain text with their
// insertion marks visible.
std::string Letters(const std::vector<std::uint8_t>& codes)
{
    std::string text;
    for (std::uint8_t c : codes)
        text += c == 0 ? '*' : c == 1 ? 'A' : c == 2 ? 'C' : c == 4 ? 'G' : c == 8 ? 'T' : 'N';
    return text;
}

// Three enzymes by their sites and top/bottom cuts; a plain top-strand search is enough here.
std::optional<EnzymeCuts> Finder(const std::string& enzyme, const std::uint8_t* bases, std::int32_t length)
{
    // The cuts are offsets from the first base of the site, both counted along the top strand.
    // EcoRI cuts after 1 and 5 bases and leaves an overhang; SmaI cuts both strands after 3 and is
    // blunt. Each site reads the same on the other strand, which is why searching one strand finds
    // them all.
    struct Known {
        const char* name;
        const char* site;
        std::int32_t top;
        std::int32_t bottom;
    };
    static const Known known[] = {{"EcoRI", "GAATTC", 1, 5}, {"BamHI", "GGATCC", 1, 5}, {"SmaI", "CCCGGG", 3, 3}};
    for (const Known& k : known) {
        if (enzyme != k.name)
            continue;
        EnzymeCuts cuts{{}, k.top, k.bottom};
        const std::vector<std::uint8_t> site = Codes(k.site);
        // The sum is signed, so a sequence shorter than the site ends the loop at once. A site at
        // 10 with a top cut of 1 is recorded as position 11.
        for (std::int32_t at = 0; at + std::int32_t(site.size()) <= length; ++at)
            if (std::equal(site.begin(), site.end(), bases + at))
                cuts.positions.push_back(at + k.top);
        return cuts;
    }
    // An unknown name gives no value, while a known enzyme without a site gives an empty list.
    // LocateSites reports the first by name, so the two must stay distinct.
    return std::nullopt;
}

// Filler without any of the sites.
std::string Filler(std::size_t n)
{
    std::string text;
    // Adds whole units of eight and cuts the surplus afterwards: 410 letters take 52 units, which
    // is 416.
    while (text.size() < n)
        text += "ACGTTGCA";
    return text.substr(0, n);
}

// Sets the cuts directly, so MakePolylinker can be tested without a sequence search.
VectorSite Site(const char* enzyme, std::int32_t forward, std::int32_t reverse, bool selected)
{
    VectorSite site{enzyme};
    site.forwardCut = forward;
    site.reverseCut = reverse;
    site.selected = selected;
    return site;
}

} // namespace

TEST(VectorInsertionSites, PolylinkerFromTheChosenCuts)
{
    const std::vector<std::uint8_t> window = Codes(Filler(410));
    const std::uint8_t* shown = window.data() + kVectorShownStart;
    // Reads 310 codes from the shown start, which fits the 410-code window as long as
    // kVectorShownStart is at most 100.
    const std::string s = Letters(std::vector<std::uint8_t>(shown, shown + 310));
    struct Row {
        const char* name;
        std::vector<VectorSite> sites;
        const char* vectorName;
        std::string codes;
    };
    // A polylinker is the bases before the first chosen cut, a mark at each chosen cut, and up to
    // 70 bases after the last one. Cuts at 5, 9 and 12 give 5 + 4 + 3 bases, three marks and 70
    // bases, 85 codes in all. A site that is not chosen leaves no mark, and two chosen at the same
    // cut leave two marks side by side.
    const Row rows[] = {
        {"three chosen", {Site("A", 5, 0, true), Site("B", 9, 0, true), Site("C", 12, 0, true), Site("D", 20, 0, false)},
         "pX - A, B & C.", s.substr(0, 5) + "*" + s.substr(5, 4) + "*" + s.substr(9, 3) + "*" + s.substr(12, 70)},
        {"one chosen", {Site("A", 5, 0, false), Site("B", 9, 0, true)}, "pX - B.", s.substr(0, 9) + "*" + s.substr(9, 70)},
        {"every site", {Site("A", 5, 0, true), Site("B", 9, 0, true)}, "pX - All Sites",
         s.substr(0, 5) + "*" + s.substr(5, 4) + "*" + s.substr(9, 70)},
        {"two at one cut", {Site("A", 7, 0, true), Site("B", 7, 0, true), Site("C", 50, 0, false)}, "pX - A & B.",
         s.substr(0, 7) + "**" + s.substr(7, 70)},
        // Reserved n + 210 codes: a cut at the end of the shown bases leaves room for n - k + 0 more.
        {"cut at the very end", {Site("A", 210, 0, true), Site("B", 3, 0, false)}, "pX - A.", s.substr(0, 210) + "*" + s.substr(210, 1)},
    };
    for (const Row& r : rows) {
        // Sorting works in place and the rows are const, so a copy is sorted.
        std::vector<VectorSite> sites = r.sites;
        SortSites(sites, true);
        // The flag must match the one given to SortSites: true works with the forward cuts, false
        // with the reverse ones.
        const VectorPolylinker made = MakePolylinker(shown, sites, true, "pX");
        EXPECT_EQ(made.name, r.vectorName) << r.name;
        EXPECT_EQ(Letters(made.codes), r.codes) << r.name;
    }
}

TEST(VectorInsertionSites, LocatingRoundTheCircleAndPreparing)
{
    // EcoRI once near the start, SmaI once 40 bases on: the centre (20) is near the start, so the
    // window begins with the end of the vector.
    std::string letters = Filler(600);
    // Each replacement is as long as what it replaces, so the vector keeps its 600 bases. The top
    // cuts fall at 10 + 1 = 11 and 50 + 3 = 53.
    letters.replace(10, 6, "GAATTC");
    letters.replace(50, 6, "CCCGGG");
    const std::vector<std::uint8_t> sequence = Codes(letters);
    std::vector<VectorSite> sites{VectorSite{"EcoRI"}, VectorSite{"SmaI"}, VectorSite{"XhoI"}};
    const LocatedSites located = LocateSites(sequence.data(), 600, sites, Finder);
    EXPECT_EQ(located.centre, (11 + 53) / 2);
    // Finder does not know XhoI, so its entry is dropped from sites and its name goes into the
    // message.
    EXPECT_EQ(located.message, std::string(VectorSiteTexts::kUnknownEnzymes) + "XhoI");
    ASSERT_EQ(sites.size(), 2u);
    // The bottom cut lies at 10 + 5 = 15; counted from the other end of the 600 bases that is 585.
    EXPECT_EQ(sites[0].reverseCut, 600 + 1 - 11 - 5);

    const std::vector<std::uint8_t> window = VectorWindow(sequence, located.centre);
    ASSERT_EQ(window.size(), std::size_t(kVectorWindowLength));
    // The window starts 205 bases, half its length, before the centre. With the centre at 32 this
    // is 173 bases before the origin, so 173 bases come from the end of the vector and the other
    // 237 from its start.
    const std::int32_t wrapped = 205 - located.centre;
    EXPECT_EQ(Letters(window).substr(0, std::size_t(wrapped)), letters.substr(600 - std::size_t(wrapped)));
    EXPECT_EQ(Letters(window).substr(std::size_t(wrapped)), letters.substr(0, 410 - std::size_t(wrapped)));

    // A 250-base vector wraps more than once; the window never reads past its end.
    const std::vector<std::uint8_t> shortest = Codes(Filler(250));
    // The window starts at base 240 - 205 = 35, passes the origin after 215 bases and ends at base
    // 194.
    const std::vector<std::uint8_t> round = VectorWindow(shortest, 240);
    ASSERT_EQ(round.size(), 410u);
    for (std::size_t i = 0; i < round.size(); ++i)
        ASSERT_EQ(round[i], shortest[(240 - 205 + i) % 250]) << i;

    // The optionals keep a missing sequence or polylinker apart from an empty one. Error 3 covers
    // both a missing sequence and one below 250 bases, and 4 a missing polylinker. A known enzyme
    // that cuts nowhere is no error: the result has no sites but still has a window.
    struct Row {
        const char* name;
        std::optional<std::vector<std::uint8_t>> sequence;
        std::optional<std::vector<std::string>> polylinker;
        int error;
        std::size_t sites;
    };
    std::string thrice = Filler(300);
    // One enzyme name gives one entry per cut, so a single BamHI with three sites becomes three
    // sites in the result.
    for (std::size_t at : {120u, 160u, 200u})
        thrice.replace(at, 6, "GGATCC");
    const Row rows[] = {
        {"249 bases", Codes(Filler(249)), std::vector<std::string>{"EcoRI"}, 3, 0},
        {"250 bases", Codes(Filler(250)), std::vector<std::string>{"EcoRI"}, 0, 0},
        {"no sequence", std::nullopt, std::vector<std::string>{"EcoRI"}, 3, 0},
        {"no polylinker", Codes(Filler(300)), std::nullopt, 4, 0},
        {"three cuts shown", Codes(thrice), std::vector<std::string>{"BamHI"}, 0, 3},
    };
    for (const Row& r : rows) {
        const PreparedVector prepared = PrepareVector(r.sequence, r.polylinker, Finder);
        EXPECT_EQ(prepared.error, r.error) << r.name;
        EXPECT_EQ(prepared.sites.size(), r.sites) << r.name;
        if (r.error == 0) {
            EXPECT_EQ(prepared.window.size(), 410u) << r.name;
        }
    }
}

TEST(VectorInsertionSites, FlippedTheCutsAndBasesFollowTheOtherStrand)
{
    std::string letters = Filler(400);
    letters.replace(200, 6, "GAATTC");
    letters.replace(260, 6, "GGATCC");
    // The enzymes are passed in the opposite order to their cuts, so EcoRI coming first below
    // shows that PrepareVector sorts them.
    PreparedVector prepared =
        PrepareVector(Codes(letters), std::vector<std::string>{"BamHI", "EcoRI"}, Finder);
    ASSERT_EQ(prepared.error, 0);
    ASSERT_EQ(prepared.sites.size(), 2u);
    EXPECT_EQ(prepared.sites[0].enzyme, "EcoRI") << "sorted by the forward cut";
    const std::vector<std::uint8_t> before = prepared.window;
    FlipVectorWindow(prepared.window);
    // FlipVectorWindow changes the bases alone. The sites need sorting again by the reverse cut,
    // and the one further along the forward strand then comes first.
    SortSites(prepared.sites, false);
    EXPECT_EQ(prepared.sites[0].enzyme, "BamHI") << "sorted by the reverse cut";
    // Flipping twice gives the window back; once, the bases are the reverse complement.
    std::vector<std::uint8_t> twice = prepared.window;
    FlipVectorWindow(twice);
    EXPECT_EQ(twice, before);
    // Complementing swaps bit 1 with 8 and 2 with 4, so A (1) becomes T (8) and C (2) becomes G
    // (4), while N (15) stays as it is. The old last base supplies the new first one.
    EXPECT_EQ(prepared.window.front(), std::uint8_t(((before.back() & 1) << 3) | ((before.back() & 2) << 1) |
                                                    ((before.back() & 4) >> 1) | ((before.back() & 8) >> 3)));

    // The reversed cut of BamHI lands in the reverse-complemented shown bases at the same junction.
    prepared.sites[0].selected = true;
    const std::uint8_t* shown = prepared.window.data() + kVectorShownStart;
    const VectorPolylinker made = MakePolylinker(shown, prepared.sites, false, "pR");
    const std::int32_t cut = prepared.sites[0].reverseCut;
    // With a cut of 0, both shown[cut - 1] and the substr start below would fall outside their
    // data, so the test stops here.
    ASSERT_GT(cut, 0);
    // The chosen cut is the first in reverse order, so no mark stands before it and index cut - 1
    // is the same base in made.codes and in the shown bases.
    EXPECT_EQ(Letters(made.codes).substr(std::size_t(cut) - 1, 3), Letters({shown[cut - 1]}) + "*" + Letters({shown[cut]}));
    EXPECT_EQ(Letters({shown[cut - 1], shown[cut]}), "GG") << "G^GATCC read on the other strand ends ...G|GATCC";
}
