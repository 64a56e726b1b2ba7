// Large Gap: a cDNA against its gene found as two regions and joined with the intron as a gap run,
// single-diagonal pairs behaving as Dirty Data, the join's tail, head and between-region gaps, the
// nudge onto fragment ends, and the region list itself.
#include "Main/Assembly/LargeGapComparison.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/CAssemblyStatistic.h"
#include "Main/ContigModel/BaseCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace AssemblyTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// MakeGene fills this with 400, 500 and 400 bases, so the exon and intron boundaries sit at 400
// and 900 in the gene, and the exons meet at 400 in the cDNA. The numbers expected in the tests
// below depend on these lengths.
struct Gene {
    std::string exon1;
    std::string intron;
    std::string exon2;
    std::string Genomic() const { return exon1 + intron + exon2; }
    // The spliced copy, with one substitution in the second exon.
    std::string Spliced() const
    {
        std::string cdna = exon1 + exon2;
        // Index 600 is base 200 of the second exon, or position 1100 in the gene. The replacement
        // differs from whatever stood there, so there is exactly one mismatch. The two exons
        // together must hold at least 601 bases.
        cdna[600] = cdna[600] == 'A' ? 'C' : 'A';
        return cdna;
    }
};

// The intron's first base differs from the second exon's and its last from the first exon's, so
// that the exon boundaries are not ambiguous by a base or two.
Gene MakeGene()
{
    // The three pieces use up the 1300 bases exactly: 0 to 399, 400 to 899 and 900 to 1299.
    const std::string genome = RandomBases(1300, 21);
    Gene gene{genome.substr(0, 400), genome.substr(400, 500), genome.substr(900, 400)};
    auto other = [](char base) { return base == 'A' ? 'C' : 'A'; };
    // If the intron began with the second exon's first base, the gap run could move one column to
    // the right and the cDNA would match equally well. The line after this rules out the same
    // slide to the left.
    gene.intron.front() = other(gene.exon2.front());
    gene.intron.back() = other(gene.exon1.back());
    return gene;
}

TEST(LargeGap, CdnaAgainstItsGeneGivesOneRegionPerExon)
{
    // This test calls the comparison directly and looks at the regions. The next test sends the
    // same pair through AssembleItems to see the gaps that result.
    ScratchProject project;
    EngineParameters parameters(2);
    const Gene gene = MakeGene();
    const auto s1 = Codes(gene.Genomic());
    const auto s2 = Codes(gene.Spliced());
    OverlapList regions;
    std::int32_t best = 0;
    PairOverlap result;
    ASSERT_TRUE(CompareLargeGap(s1.data(), std::int32_t(s1.size()), &s1, false, s2.data(), std::int32_t(s2.size()),
                                best, result, regions));
    // The index is given back before the checks on the regions, because a failing ASSERT_ leaves
    // the test at once. The regions are still read after this.
    ReleaseWordIndex();
    ASSERT_EQ(regions.Count(), 2);
    OverlapRegion first;
    OverlapRegion second;
    // Get returns a status code and fills its second argument. 0 means the index was good.
    ASSERT_EQ(regions.Get(0, first), 0);
    ASSERT_EQ(regions.Get(1, second), 0);
    EXPECT_EQ(first.s1Start, 0);
    EXPECT_EQ(first.s2Start, 0);
    EXPECT_EQ(first.s1Length, 900) << "up to the second exon in the gene";
    // The region is 500 longer in the gene than in the cDNA. That surplus is what the join turns
    // into gaps in the shorter side, as the AdjustJoinForRegions cases show with 340 against 300.
    EXPECT_EQ(first.s2Length, 400);
    EXPECT_EQ(first.score, 10000);
    EXPECT_EQ(second.s1Start, 900);
    EXPECT_EQ(second.s2Start, 400);
    // The last region ends with the last word hit; the gene's last word is never indexed.
    EXPECT_EQ(second.s1Length, 399);
    EXPECT_EQ(second.s2Length, 399);
    // The score is not the plain share of matching bases, which for 399 of 400 would be 9975.
    EXPECT_EQ(second.score, 9998) << "one mismatch in 400";
    // The substitution lies inside this region, 200 bases after its start, so none is counted
    // ahead of it.
    EXPECT_EQ(second.mismatchesBefore, 0);
    // A diagonal is the S1 position minus the S2 position, here 900 - 400.
    EXPECT_EQ(second.startDiagonal, 500) << "the intron";
    // The overlap-weighted average of 10000 over 400 bases and 9998 over 399.
    EXPECT_EQ(result.score, (10000 * 400 + 9998 * 399) / 799);
    // The weighted sum above is 7989202, and integer division by 799 brings it to 9999. The total
    // of mismatches comes from the second region alone.
    EXPECT_EQ(result.mismatches, 1);
    // This is both lengths less the overlap, giving 1301. The overlap counts the 400 and 399
    // paired bases and leaves the intron out. It is one more than the 1300 columns of the joined
    // contig, since the last base pair is not in a region.
    EXPECT_EQ(result.combinedLength, 1300 + 800 - 799);
}

TEST(LargeGap, JoinPutsTheIntronAsAGapRunIntoTheCdna)
{
    ScratchProject project;
    EngineParameters parameters(2);
    const Gene gene = MakeGene();
    Item genomic = FragmentItem("gene", gene.Genomic());
    Item spliced = FragmentItem("cdna", gene.Spliced());
    project.root->AddChild(genomic.Get(), 100000, false);
    project.root->AddChild(spliced.Get(), 100000, false);
    // AssembleItems changes this list in place: two items go in, and after a successful join one
    // contig is left at index 0.
    ItemList group{genomic, spliced};
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic());
    AssembleItems(group, nullptr, *statistic);
    ASSERT_EQ(group.size(), 1u);
    CPersistentAlignment& contig = *group[0];
    ASSERT_TRUE(contig.IsContig());
    // Every column of the contig: the gene's base and the cDNA's, gaps as 0.
    std::map<std::string, std::vector<std::uint8_t>> columns;
    const std::int32_t width = contig.GetData()->GetStoredLength(false);
    // Children are numbered from 1, so the loop includes CountChildren() itself.
    for (std::int32_t c = 1; c <= contig.CountChildren(); ++c) {
        CPersistentAlignment& child = *contig.GetChild(c);
        // The row starts as all zeros, so columns before and after a child read like gaps. The low
        // four bits of a stored base hold its code, and 0 there is a gap.
        std::vector<std::uint8_t> row(std::size_t(width), 0);
        const auto bases = child.GetData()->GetKeptBases();
        for (std::size_t i = 0; i < bases.size(); ++i)
            row[std::size_t(child.GetData()->GetOffset()) + i] = bases[i] & 0x0F;
        columns[child.GetName()] = row;
    }
    // Rows are keyed by name, so both names must have turned up before the loop below. There
    // operator[] would add an empty row for an unknown name, and indexing that row would run out
    // of bounds.
    ASSERT_EQ(columns.size(), 2u);
    std::int32_t agree = 0;
    std::int32_t differ = 0;
    std::int32_t cdnaGaps = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint8_t g = columns["gene"][std::size_t(x)];
        const std::uint8_t c = columns["cdna"][std::size_t(x)];
        if (g != 0 && c != 0)
            (g == c ? agree : differ) += 1;
        if (g != 0 && c == 0)
            ++cdnaGaps;
    }
    // All 800 cDNA bases are placed, 799 equal and one different. The last base is included,
    // though the regions of the direct comparison stop one short of it.
    EXPECT_EQ(agree, 799) << "both exons under their genomic copies";
    EXPECT_EQ(differ, 1);
    EXPECT_EQ(cdnaGaps, 500) << "the intron faces gaps in the cDNA";
    // The width equals the gene's own length, so the join put no extra columns into the gene: 800
    // paired columns and 500 that face gaps.
    EXPECT_EQ(width, 1300);
}

// A gene from a GenBank entry of Debian's EMBOSS test data: the entry's bases and the exons of one
// CDS written as join() of local ranges (1-based, inclusive, as the entry gives them).
struct GenBankGene {
    std::string genomic;
    std::vector<std::pair<std::int32_t, std::int32_t>> exons;
};

// Reads the file line by line, skipping entries until the LOCUS name matches, then collects one
// CDS location and the bases after ORIGIN. A file that cannot be opened or a locus that is not
// found gives an empty gene. A location of another form gives bases but no exons, so callers must
// check the exon count.
GenBankGene ReadGenBankGene(const std::string& path, const std::string& locus, std::int32_t cdsIndex)
{
    std::ifstream in(path);
    GenBankGene gene;
    std::string line;
    bool inEntry = false;
    bool inOrigin = false;
    // Counts CDS features of the wanted entry only. It is raised before it is compared, so
    // cdsIndex starts at 1.
    std::int32_t cdsSeen = 0;
    std::string location;
    bool readingLocation = false;
    while (std::getline(in, line)) {
        if (line.rfind("LOCUS", 0) == 0) {
            std::istringstream fields(line.substr(5));
            std::string name;
            fields >> name;
            // Set anew at each LOCUS line and compared as a whole word, so a locus whose name
            // merely starts alike is not taken.
            inEntry = name == locus;
            continue;
        }
        if (!inEntry)
            continue;
        // Reached only inside the wanted entry, because the lines of other entries were skipped
        // above. Reading can therefore stop here.
        if (line.rfind("//", 0) == 0)
            break;
        if (readingLocation) {
            // A location may run over several lines. A continuation has 21 blanks and then text,
            // while a '/' in that column starts a qualifier and ends the location. The size test
            // comes first so that line[21] exists.
            if (line.size() > 21 && line.compare(0, 21, std::string(21, ' ')) == 0 && line[21] != '/') {
                location += line.substr(21);
                continue;
            }
            // There is no continue here: the line that ended the location may itself be a feature
            // or the ORIGIN line and still has to go through the tests below.
            readingLocation = false;
        }
        // The && raises the counter only for lines that begin a CDS. The location text starts in
        // column 21, after the feature key.
        if (line.rfind("     CDS ", 0) == 0 && ++cdsSeen == cdsIndex) {
            location = line.substr(21);
            readingLocation = true;
        } else if (line.rfind("ORIGIN", 0) == 0) {
            inOrigin = true;
        } else if (inOrigin) {
            // Sequence lines also carry a position number and blanks, so only letters are kept: "1
            // gatc ctcc" gives GATCCTCC. The casts keep the character functions off negative
            // values.
            for (char c : line)
                if (std::isalpha(static_cast<unsigned char>(c)))
                    gene.genomic.push_back(char(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    // The characters refused here stand for ranges in another entry (:), ends that are not exact
    // (< and >) and complement (c). Such a location leaves the exons empty, and the test's
    // ASSERT_GE reports it.
    if (location.rfind("join(", 0) == 0 && location.find_first_of(":<>c") == std::string::npos) {
        // From "join(10..20,31..40)" this yields the pairs 10, 20 and 31, 40, in the order
        // written.
        const std::regex range(R"((\d+)\.\.(\d+))");
        for (auto match = std::sregex_iterator(location.begin(), location.end(), range); match != std::sregex_iterator();
             ++match)
            gene.exons.emplace_back(std::stoi((*match)[1]), std::stoi((*match)[2]));
    }
    return gene;
}

// A real cDNA against its gene: the spliced copy of a GenBank CDS join() assembled with the entry
// under Large Gap faces every intron with one run of gaps exactly as long, at the intron's place or
// shifted only along bases that repeat across the splice site (where any placement aligns alike),
// and every exon base lies under its own genomic base.
TEST(LargeGap, SplicedCdnaOfARealGeneFacesItsIntronsAsGaps)
{
    struct Case {
        const char* name;
        const char* file;
        const char* locus;
        std::int32_t cdsIndex;
        std::int32_t from; // the part of the entry taken as the genomic item, 1-based inclusive; 0: all
        std::int32_t to;
    } cases[] = {
        {"human fos, four exons", "gbpri1.seq", "HUMFOS", 1, 0, 0},
        {"human globin gene, three exons", "gbpri1.seq", "V00508", 1, 0, 0},
        {"human gamma-G globin inside the beta-globin region", "gbpri1.seq", "HUMHBB", 2, 34001, 36500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GenBankGene entry = ReadGenBankGene(std::string("/usr/share/EMBOSS/test/genbank/") + c.file, c.locus, c.cdsIndex);
        // An ASSERT_ leaves the whole test, so a failure here also ends the cases after this one.
        ASSERT_GE(entry.exons.size(), 2u) << "the entry's CDS is not a join() of local ranges (is emboss-test installed?)";
        const std::int32_t from = c.from > 0 ? c.from : 1;
        const std::int32_t to = c.to > 0 ? c.to : std::int32_t(entry.genomic.size());
        ASSERT_LE(to, std::int32_t(entry.genomic.size()));
        // Turns 1-based inclusive bounds into a start and a length: 34001 to 36500 becomes
        // substr(34000, 2500). The check above keeps the window within the entry.
        const std::string genomic = entry.genomic.substr(std::size_t(from - 1), std::size_t(to - from + 1));
        std::string cdna;
        // Introns in the genomic item's 0-based columns: [start, end).
        std::vector<std::pair<std::int32_t, std::int32_t>> introns;
        for (std::size_t e = 0; e < entry.exons.size(); ++e) {
            const auto [first, last] = entry.exons[e];
            ASSERT_TRUE(first >= from && last <= to) << "exon " << e + 1 << " outside the genomic item";
            cdna += genomic.substr(std::size_t(first - from), std::size_t(last - first + 1));
            // With from = 1 and exons 10..20 and 31..40, the intron becomes [20, 30): column 20 is
            // the first base after the exon and column 30 the first of the next. The last exon has
            // no intron after it.
            if (e + 1 < entry.exons.size())
                introns.emplace_back(last - from + 1, entry.exons[e + 1].first - from);
        }

        // Made inside the loop, so each case assembles in a project of its own.
        ScratchProject project;
        EngineParameters parameters(2);
        Item gene = FragmentItem("gene", genomic);
        Item spliced = FragmentItem("cdna", cdna);
        project.root->AddChild(gene.Get(), 100000, false);
        project.root->AddChild(spliced.Get(), 100000, false);
        ItemList group{gene, spliced};
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic());
        AssembleItems(group, nullptr, *statistic);
        ASSERT_EQ(group.size(), 1u) << "the cDNA did not join its gene";
        CPersistentAlignment& contig = *group[0];
        ASSERT_TRUE(contig.IsContig());

        // Each row's bases by contig column, and the genomic base index of each column.
        std::map<std::string, std::vector<std::uint8_t>> rows;
        const std::int32_t width = contig.GetData()->GetStoredLength(false);
        for (std::int32_t k = 1; k <= contig.CountChildren(); ++k) {
            CPersistentAlignment& child = *contig.GetChild(k);
            std::vector<std::uint8_t> row(std::size_t(width), 0);
            const auto bases = child.GetData()->GetKeptBases();
            for (std::size_t i = 0; i < bases.size(); ++i)
                row[std::size_t(child.GetData()->GetOffset()) + i] = bases[i] & 0x0F;
            // The checks below compare the rows base by base in the direction the items were
            // given, which would mean nothing for a child stored the other way round.
            ASSERT_FALSE(child.GetData()->IsComplemented()) << child.GetName() << " was turned round";
            rows[child.GetName()] = row;
        }
        const auto& geneRow = rows["gene"];
        const auto& cdnaRow = rows["cdna"];
        // Maps a contig column to the base of the genomic item in it, with -1 where the gene's row
        // has no base. The gap runs can then be compared with introns that are given in genomic
        // positions.
        std::vector<std::int32_t> genomicIndex(std::size_t(width), -1);
        std::int32_t next = 0;
        for (std::int32_t x = 0; x < width; ++x)
            if (geneRow[std::size_t(x)] != 0)
                genomicIndex[std::size_t(x)] = next++;
        ASSERT_EQ(next, std::int32_t(genomic.size())) << "gaps went into the genomic item";

        // Runs of gaps inside the cDNA, as genomic [start, end), and its bases that face another base.
        std::int32_t firstBase = -1;
        // The genomic item may reach beyond the cDNA on both sides. Limiting the scan to the
        // columns from the cDNA's first base to its last keeps the zeros outside from counting as
        // gap runs.
        std::int32_t lastBase = -1;
        for (std::int32_t x = 0; x < width; ++x)
            if (cdnaRow[std::size_t(x)] != 0) {
                firstBase = firstBase < 0 ? x : firstBase;
                lastBase = x;
            }
        std::vector<std::pair<std::int32_t, std::int32_t>> runs;
        std::int32_t mismatches = 0;
        for (std::int32_t x = firstBase; x <= lastBase; ++x) {
            const std::uint8_t base = cdnaRow[std::size_t(x)];
            if (base == 0) {
                const std::int32_t at = genomicIndex[std::size_t(x)];
                // A gap column next to the previous one lengthens the open run: genomic bases 20,
                // 21 and 22 become the one run [20, 23). A jump in the genomic index starts
                // another run.
                if (!runs.empty() && runs.back().second == at)
                    runs.back().second = at + 1;
                else
                    runs.emplace_back(at, at + 1);
            } else if (base != geneRow[std::size_t(x)]) {
                // A cDNA base in a column where the gene has none is counted here too, since the
                // gene's row holds 0 there.
                ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Must hold before the loop, which pairs run i with intron i.
        ASSERT_EQ(runs.size(), introns.size());
        for (std::size_t i = 0; i < introns.size(); ++i) {
            const auto [start, end] = introns[i];
            const std::int32_t shift = runs[i].first - start;
            EXPECT_EQ(runs[i].second - runs[i].first, end - start) << "intron " << i + 1;
            // A run moved by `shift` aligns alike only when the bases it passes over repeat across
            // the intron: genomic[start, start + shift) equals genomic[end, end + shift) (and the
            // mirror for a shift to the left).
            const std::int32_t low = std::min(start, start + shift);
            // For intron [20, 30) and gaps at [22, 32), shift is 2 and bases 20-21 are compared
            // with 30-31. For gaps at [18, 28), shift is -2 and bases 18-19 are compared with
            // 28-29. Without a shift both strings are empty and equal.
            const std::int32_t length = std::abs(shift);
            EXPECT_EQ(genomic.substr(std::size_t(low), std::size_t(length)),
                      genomic.substr(std::size_t(low + end - start), std::size_t(length)))
                << "intron " << i + 1 << " at genomic " << start << "-" << end << ", gaps at " << runs[i].first << "-"
                << runs[i].second;
        }
    }
}

TEST(LargeGap, OneDiagonalBehavesAsDirtyData)
{
    ScratchProject project;
    EngineParameters parameters(2);
    const std::string genome = RandomBases(900, 4);
    const auto s1 = Codes(genome.substr(0, 600));
    // The read covers 350 to 899 of the genome and S1 covers 0 to 599, so they share 250 bases.
    // The change at read position 100 lies at 450 in S1, inside the shared part.
    std::string read = genome.substr(350, 550);
    read[100] = read[100] == 'G' ? 'T' : 'G';
    const auto s2 = Codes(read);
    OverlapList regions;
    // Each comparison has its own best value and result, so neither starts from what the other
    // wrote.
    std::int32_t largeBest = 0;
    std::int32_t dirtyBest = 0;
    PairOverlap large;
    PairOverlap dirty;
    ASSERT_TRUE(CompareLargeGap(s1.data(), 600, &s1, false, s2.data(), 550, largeBest, large, regions));
    ASSERT_TRUE(CompareDirtyData(s1.data(), 600, &s1, false, s2.data(), 550, dirtyBest, dirty));
    ReleaseWordIndex();
    EXPECT_EQ(largeBest, dirtyBest);
    EXPECT_EQ(large.offset1, dirty.offset1);
    EXPECT_EQ(large.offset2, dirty.offset2);
    EXPECT_EQ(large.alignedLength, dirty.alignedLength);
    EXPECT_EQ(large.mismatches, dirty.mismatches);
    ASSERT_EQ(regions.Count(), 1);
    OverlapRegion whole;
    ASSERT_EQ(regions.Get(0, whole), 0);
    EXPECT_EQ(whole.offset, 350);
    EXPECT_EQ(whole.s1Start, 350);
    EXPECT_EQ(whole.s2Start, 0);
    EXPECT_EQ(whole.s1Length, 250);
    // The region takes in the whole read, including the 300 bases beyond the end of S1, while its
    // S1 side stops at S1's end after 600 - 350 = 250 bases.
    EXPECT_EQ(whole.s2Length, 550);
}

// Counts the gap codes in [from, from + count). The range is cut off at the item's end, so an item
// that is too short gives a smaller count and fails the caller's check instead of being read past
// its end.
std::int32_t GapsAt(CPersistentAlignment& item, std::int32_t from, std::int32_t count)
{
    const auto bases = item.GetData()->GetKeptBases();
    std::int32_t gaps = 0;
    for (std::int32_t i = from; i < from + count && i < std::int32_t(bases.size()); ++i)
        gaps += (bases[std::size_t(i)] & 0x0F) == 0 ? 1 : 0;
    return gaps;
}

TEST(AdjustJoinForRegions, TailsHeadsAndGapsBetweenRegions)
{
    struct Case {
        const char* name;
        std::int32_t lengthA;
        std::int32_t lengthB;
        // The values are S1 start, S2 start, S1 length and S2 length, then a fifth that is 0 in
        // these cases. In the first case both sides' regions end at 500, leaving tails of 500 and
        // 121. A gets 121 gaps at 500, so B's tail faces gaps instead of A's tail.
        OverlapRegion first;
        OverlapRegion last;
        // In the heads case A's 30 bases come first, then 25 gaps in A that face B's head, so both
        // first regions begin at column 55. B thus starts 30 columns into A, which is returned as
        // -30.
        std::int32_t joinOffset;
        std::int32_t grownA; // gaps A gained
        std::int32_t grownB;
        std::int32_t gapsAtA; // where in A (and in B) the run went, -1 for none
        std::int32_t gapsAtB;
        // Whether the item carries the gap attribute after the join. Only the first tail case
        // expects it. Items that grow between regions or at the heads end up without it.
        bool markA;
        bool markB;
    } cases[] = {
        {"tails of 21 or more on both: the shorter's tail follows the longer's", 1000, 621,
         {0, 0, 300, 300, 0}, {300, 300, 200, 200, 0}, 0, 121, 0, 500, -1, true, false},
        {"a tail of 20 stays overlapping", 1000, 520, {0, 0, 300, 300, 0}, {300, 300, 200, 200, 0}, 0, 0, 0, -1, -1,
         false, false},
        {"B's tail goes after A's when B is the longer", 520, 1000, {0, 0, 300, 300, 0}, {300, 300, 200, 200, 0}, 0, 0,
         0, -1, -1, false, false},
        {"an insertion in A's region puts gaps into B", 540, 500, {0, 0, 340, 300, 0}, {340, 300, 200, 200, 0}, 0, 0, 40,
         -1, 300, false, false},
        {"an insertion in B's region puts gaps into A", 500, 540, {0, 0, 300, 340, 0}, {300, 340, 200, 200, 0}, 0, 40, 0,
         300, -1, false, false},
        {"heads of 21 or more on both follow each other", 530, 525, {30, 25, 300, 300, 0}, {330, 325, 200, 200, 0}, -30,
         25, 0, 30, -1, false, false},
    };
    for (const Case& c : cases) {
        ScratchProject project;
        // The items are made afresh for each case because the join inserts gaps into them. Their
        // bases need not match, as the regions are given by hand.
        Item a = FragmentItem("A", RandomBases(std::size_t(c.lengthA), 1));
        Item b = FragmentItem("B", RandomBases(std::size_t(c.lengthB), 2));
        // A starts out marked, so the cases that expect no mark also show that the join takes an
        // old one off.
        a->SetAttribute(kGapInsertedAttribute, "1");
        OverlapList regions;
        regions.Push(c.last); // out of order: the join sorts by S1 start
        regions.Push(c.first);
        // 777 is the offset of the overlap record. With two regions the result is worked out from
        // them, and 777 must not come back.
        EXPECT_EQ(AdjustJoinForRegions(*a, *b, &regions, 777), c.joinOffset) << c.name;
        EXPECT_EQ(a->GetData()->GetStoredLength(false), c.lengthA + c.grownA) << c.name;
        EXPECT_EQ(b->GetData()->GetStoredLength(false), c.lengthB + c.grownB) << c.name;
        if (c.gapsAtA >= 0) {
            EXPECT_EQ(GapsAt(*a, c.gapsAtA, c.grownA), c.grownA) << c.name;
        }
        if (c.gapsAtB >= 0) {
            EXPECT_EQ(GapsAt(*b, c.gapsAtB, c.grownB), c.grownB) << c.name;
        }
        EXPECT_EQ(a->GetAttribute(kGapInsertedAttribute) == "1", c.markA) << c.name;
        EXPECT_EQ(b->GetAttribute(kGapInsertedAttribute) == "1", c.markB) << c.name;
    }
    ScratchProject project;
    Item a = FragmentItem("A", RandomBases(300, 1));
    Item b = FragmentItem("B", RandomBases(300, 2));
    OverlapList one;
    one.Push({0, 0, 300, 300, 0});
    EXPECT_EQ(AdjustJoinForRegions(*a, *b, &one, 12), 12) << "one region: the record's offset";
    EXPECT_EQ(AdjustJoinForRegions(*a, *b, nullptr, -5), -5) << "no regions";
}

TEST(NudgeGapPosition, MovesOntoNearbyFragmentEnds)
{
    ScratchProject project;
    const std::string genome = RandomBases(800, 9);
    Item left = FragmentItem("left", genome.substr(0, 500));
    Item right = FragmentItem("right", genome.substr(300, 500));
    project.root->AddChild(left.Get(), 100000, false);
    project.root->AddChild(right.Get(), 100000, false);
    // The contig holds left at columns 0 to 499 and right at 300 to 799, so the fragment
    // boundaries are 0, 300, 500 and 800.
    Item contig = Item::Adopt(project.root->JoinContigs(*left, 0, *right, 300));
    ASSERT_TRUE(contig);
    struct Case {
        const char* name;
        std::int32_t position;
        // The distance to add to the position, not the new position: 303 - 3 and 498 + 2 land on
        // the boundaries 300 and 500. A distance of 4 still moves and 5 does not.
        std::int32_t shift;
    } cases[] = {
        {"3 after a fragment's start: onto the start", 303, -3},
        {"4 after the start", 304, -4},
        {"5 after the start: stays", 305, 0},
        {"2 before a fragment's end: onto the end", 498, 2},
        {"inside both, far from their ends", 400, 0},
        {"on a fragment's start: not inside it", 300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NudgeGapPosition(*contig, c.position), c.shift) << c.name;
    // Position 3 would be near enough to the start to move in a contig.
    EXPECT_EQ(NudgeGapPosition(*left, 3), 0) << "a fragment has no children";
}

TEST(OverlapList, GrowsByItsStepAndRefusesBadIndices)
{
    OverlapList list(3);
    // The S1 starts are 10, 9, 8 and 7, the reverse of sorted order, so Sort has to move the last
    // entry to the front.
    for (std::int32_t i = 0; i < 4; ++i)
        list.Push({10 - i, 0, 1, 1, i});
    EXPECT_EQ(list.Count(), 4);
    // Room is added in steps of 3, so the fourth entry brings it to 6.
    EXPECT_EQ(list.Capacity(), 6);
    OverlapRegion region;
    struct Case {
        const char* name;
        std::int32_t index;
        std::int32_t code;
    } cases[] = {{"first", 0, 0}, {"last", 3, 0}, {"negative", -1, 10001}, {"past the end", 4, 10001}};
    // Get and the three setters answer a bad index with the same code. The good indices 0 and 3
    // are changed on the way, and the checks after Sort rely on that.
    for (const Case& c : cases) {
        EXPECT_EQ(list.Get(c.index, region), c.code) << c.name;
        EXPECT_EQ(list.SetAlignment(c.index, 55), c.code) << c.name;
        EXPECT_EQ(list.SetScore(c.index, 9000, 1, 2), c.code) << c.name;
        EXPECT_EQ(list.SetDiagonals(c.index, 3, 4), c.code) << c.name;
    }
    list.Sort();
    ASSERT_EQ(list.Get(0, region), 0);
    EXPECT_EQ(region.s1Start, 7);
    EXPECT_EQ(region.offset, 55) << "set above at index 3, the smallest S1 start";
    // The score moved together with its S1 start, so sorting carries whole entries.
    EXPECT_EQ(region.score, 9000);
    EXPECT_EQ(OverlapList(0).Capacity(), 0);
    OverlapList defaultStep(0);
    // A step of 0 reserves nothing at first, and the first Push then makes room for 16.
    defaultStep.Push({});
    EXPECT_EQ(defaultStep.Capacity(), 16);
}

} // namespace
