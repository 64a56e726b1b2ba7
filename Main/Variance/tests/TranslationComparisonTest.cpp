// The translated comparison over real contigs: samples with planted codon changes must give back
// exactly the codons whose amino acid changed (worked out here with the standard genetic code, not
// by the translation code under test), every covering sample must keep its codon at such a row, and
// the edge cases (unknown and gap codons, items outside the ranges, filters) must keep the counts
// right.
#include "Main/Variance/TranslationComparison.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "cmake/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

namespace translation_test {

using Item = HXCounted<CPersistentAlignment>;

// The counted handle is returned by value, so the caller decides how long the item lives; offset
// is the zero-based column of its first letter, so offset 9 puts that letter at base 10.
Item Fragment(const std::string& letters, std::int32_t offset, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// A contig whose first child is its reference sequence.
struct Contig {
    // The destructor body runs before any member is destroyed, so ReleaseTree is called while this
    // handle, the reads and the reference still hold their items.
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    // Kept in the order of the Add calls, so tests can find a read again by index: reads[s]
    // belongs to the s-th Add.
    std::vector<Item> reads;
    Item reference;

    // Adds the reference before any read can be added, which makes it the first child, and marks
    // it as reference once it is in the contig.
    explicit Contig(const std::string& referenceLetters)
    {
        reference = Fragment(referenceLetters, 0, "reference");
        contig->AddChild(reference.Get(), 100000, false);
        reference->SetAsReference(true);
    }
    // Returns a plain pointer for use as a lookup key; the handle in reads keeps the item alive,
    // so the pointer must not outlive this Contig.
    CPersistentAlignment* Add(const std::string& letters, std::int32_t offset, const std::string& name)
    {
        reads.push_back(Fragment(letters, offset, name));
        contig->AddChild(reads.back().Get(), 100000, false);
        return reads.back().Get();
    }
    // Lists the added reads and leaves the reference out, so a comparison built from it has one
    // sequence per Add.
    CAlignmentList Reads() const
    {
        CAlignmentList list;
        for (const Item& read : reads)
            list.Append(read.Get());
        return list;
    }
    // Call it after the last Add and before building a collection. The extent itself is discarded;
    // the tests make the call for its effect on the contig.
    void Settle() { (void)contig->GetChildExtent(); }
    ~Contig() { contig->ReleaseTree(); }
};

// The standard genetic code, written out independently of the translation tables.
char Translate(const std::string& codon)
{
    // One letter per codon with the bases ordered T, C, A, G and the first base varying slowest;
    // '*' is a stop. ATG has indexes 2, 0 and 3, so it reads entry 2 * 16 + 0 * 4 + 3 = 35, which
    // is M.
    static const std::string acids = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";
    if (codon == ":::")
        return '-';
    // Any other letter, a gap included, gives npos. A whole gap codon has already returned '-', so
    // a codon with one or two gaps, or with an N, ends up as '?'.
    auto index = [](char c) { return std::string("TCAG").find(c); };
    const std::size_t a = index(codon[0]), b = index(codon[1]), c = index(codon[2]);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos)
        return '?';
    return acids[a * 16 + b * 4 + c];
}

// Rows are compared as text, which keeps failure messages readable: an ordinary codon prints as
// "2" and one inserted after it as "2.1".
std::string Text(const CPosition& position)
{
    return FormatBasePosition(position, false);
}

// (row, counted) of every codon difference of an item, in order.
using Rows = std::vector<std::pair<std::string, bool>>;
// The flag is the reverse of IsSameAminoAcid: true means the cell adds to the difference counts,
// false means the item covers the row but keeps the reference's amino acid.
Rows RowsOf(const TranslationComparisonCollection& collection, CPersistentAlignment* item)
{
    Rows rows;
    for (const auto& difference : collection.GetCodonDifferences(item))
        rows.emplace_back(Text(difference->GetPosition()), !difference->IsSameAminoAcid());
    return rows;
}

// Gives the rows of the whole collection, whichever item caused them, while RowsOf gives those a
// single item takes part in.
std::vector<std::string> RowTexts(const TranslationComparisonCollection& collection)
{
    std::vector<std::string> rows;
    for (const CPosition& position : collection.GetDifferencePositions())
        rows.push_back(Text(position));
    return rows;
}

// Joins the sequence lines and drops the '>' headers. A file that cannot be opened gives an empty
// string, not an error, so the failure shows up later in the test that uses it.
std::string ReadReferenceSample()
{
    std::ifstream in(std::string(rw_test_paths::sourceDir()) + "/samples/reference.fasta");
    std::string line;
    std::string letters;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            letters += line;
    return letters;
}

// Builds ten mutated samples, works out from their letters which codons must differ, then checks
// the collection by row, by sample and in total.
TEST(TranslationComparison, EveryPlantedAminoAcidChangeIsFoundAndNoneInvented)
{
    // 4500 bases are 1500 whole codons, the last position expected at the end of the test.
    const std::string reference = ReadReferenceSample().substr(0, 4500);
    // The substitution below treats whatever is not A, C or G as T, and Translate would give '?'
    // for an unknown letter, so a lower case letter, an N or a stray carriage return has to stop
    // the test here.
    for (char c : reference)
        ASSERT_NE(std::string("ACGT").find(c), std::string::npos) << "the sample reference is plain bases";
    Contig contig(reference);
    // The fixed seed makes runs repeatable with one standard library. Distributions may draw
    // differently in another, which does no harm because the expectations are computed from the
    // samples and not written down.
    std::mt19937 random(20261218);
    struct Sample {
        // Holds the full length of the reference, not just the part given to the contig, so codon
        // k is at column 3 * k in every sample whatever its from is.
        std::string columns;
        std::int32_t from;
        std::int32_t count;
    };
    std::vector<Sample> samples;
    for (int s = 0; s < 10; ++s) {
        std::string columns = reference;
        // Used twice: a roll of 0 out of 0 to 99 changes about one base in a hundred, and a second
        // roll modulo 3 picks the replacement.
        std::uniform_int_distribution<int> roll(0, 99);
        for (char& c : columns)
            if (roll(random) == 0) {
                // The current base is missing from its own list, so each hit really changes the
                // base, though the amino acid may stay the same.
                const char* others = c == 'A' ? "CGT" : c == 'C' ? "AGT" : c == 'G' ? "ACT" : "ACG";
                c = others[roll(random) % 3];
            }
        // One whole codon deleted per sample.
        const std::size_t deleted = 3 * std::size_t(100 + 40 * s);
        // Three letters replace three, so later columns keep their place. The start is a multiple
        // of 3 (300 for sample 0, 1380 for sample 9), so a whole codon goes and the frame holds.
        // It has no effect on the expectations if it lies outside the part the sample covers.
        columns.replace(deleted, 3, ":::");
        std::uniform_int_distribution<std::int32_t> start(0, 2000);
        std::uniform_int_distribution<std::int32_t> length(1500, 2400);
        const std::int32_t from = start(random);
        // With 4500 bases the limit is not reached, as the latest start leaves 2500 and the
        // longest draw is 2400; it matters if the reference text is shorter.
        const std::int32_t count = std::min<std::int32_t>(length(random), std::int32_t(reference.size()) - from);
        samples.push_back({columns, from, count});
        contig.Add(columns.substr(std::size_t(from), std::size_t(count)), from, "sample" + std::to_string(s));
    }
    contig.Settle();

    const TranslationComparisonCollection collection(contig.reference.Get(), contig.Reads(), TranslationComparisonOptions{});
    // The codons of each sample: those whose three bases the sample holds, in the reference frame.
    std::map<std::size_t, std::set<std::size_t>> differingAt; // codon index -> samples
    for (std::size_t s = 0; s < samples.size(); ++s) {
        // Rounds up to the first codon that starts inside the sample: from = 4 gives (4 + 2) / 3 =
        // 2, whose bases are columns 6 to 8. Codon 1 would need column 3, which the sample lacks.
        const std::size_t firstCodon = (std::size_t(samples[s].from) + 2) / 3;
        // Rounds down and is exclusive: from = 4 and count = 1500 end before column 1504, and 1504
        // / 3 = 501, so codon 500 (columns 1500 to 1502) is the last whole one.
        const std::size_t endCodon = std::size_t(samples[s].from + samples[s].count) / 3;
        for (std::size_t k = firstCodon; k < endCodon; ++k)
            if (Translate(samples[s].columns.substr(3 * k, 3)) != Translate(reference.substr(3 * k, 3)))
                differingAt[k].insert(s);
    }
    std::vector<std::string> expectedRows;
    // Codon indexes count from zero, rows from one.
    for (const auto& [k, differing] : differingAt)
        expectedRows.push_back(std::to_string(k + 1));
    // Compares the numbers and not the text, where "10" would come before "9".
    std::sort(expectedRows.begin(), expectedRows.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    // Keeps the test from passing on nothing: with hardly any planted changes, the comparisons
    // below would agree without proving much.
    ASSERT_GT(expectedRows.size(), 50u) << "the simulation plants amino-acid changes";
    EXPECT_EQ(RowTexts(collection), expectedRows);

    std::int32_t total = 0;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        const std::size_t firstCodon = (std::size_t(samples[s].from) + 2) / 3;
        const std::size_t endCodon = std::size_t(samples[s].from + samples[s].count) / 3;
        Rows expected;
        std::int32_t counted = 0;
        // Walks the rows of all samples, not just this one's changes, because a sample that covers
        // a row must have a codon there even when its own amino acid is unchanged.
        for (const auto& [k, differing] : differingAt)
            if (k >= firstCodon && k < endCodon) {
                const bool changed = differing.count(s) != 0;
                expected.emplace_back(std::to_string(k + 1), changed);
                counted += changed ? 1 : 0;
            }
        // Samples and reads were filled in the same loop, so index s names the same sample in
        // both.
        CPersistentAlignment* item = contig.reads[s].Get();
        EXPECT_EQ(RowsOf(collection, item), expected) << "sample " << s;
        EXPECT_EQ(collection.GetSequenceDifferenceCount(item), counted);
        EXPECT_EQ(Text(collection.GetSequenceRanges(item).FirstPosition()), std::to_string(firstCodon + 1));
        // No + 1 here: the last covered index is endCodon - 1, which is row endCodon.
        EXPECT_EQ(Text(collection.GetSequenceRanges(item).LastPosition()), std::to_string(endCodon));
        total += counted;
    }
    // The total counts changed cells, not rows: a row where three samples differ adds 3.
    EXPECT_EQ(collection.GetDifferenceCount(), total);
    for (const auto& [k, differing] : differingAt) {
        const CPosition row{std::int32_t(k + 1), 0};
        EXPECT_EQ(collection.GetDifferingSequenceCount(row), std::int32_t(differing.size())) << "row " << k + 1;
        // The display position is the codon's first base, counted from one: index 4 is row 5 and
        // shows base 13.
        EXPECT_EQ(Text(collection.GetDisplayPosition(row)), std::to_string(3 * k + 1)) << "row " << k + 1;
        ASSERT_NE(collection.GetReferenceCodon(row), nullptr);
        // GetBases points at three encoded bases; they are decoded to letters to be compared with
        // the reference text.
        EXPECT_EQ(ContigTest::Decode(std::vector<std::uint8_t>(collection.GetReferenceCodon(row)->GetBases(),
                                                               collection.GetReferenceCodon(row)->GetBases() + 3)),
                  reference.substr(3 * k, 3));
    }
    // These ranges are in codon numbers despite the name: 4500 bases give 1 to 1500.
    EXPECT_EQ(Text(collection.GetBaseRanges().FirstPosition()), "1");
    EXPECT_EQ(Text(collection.GetBaseRanges().LastPosition()), "1500");
}

// Small contigs of a few codons, one case each: (reference, reads at offset 0, expected rows,
// expected (row, counted) of each read).
struct SmallCase {
    const char* name;
    std::string reference;
    std::vector<std::string> reads;
    std::vector<std::string> rows;
    // One entry per read, in the order of reads; an empty entry means the read has no codon at any
    // row, as when the case has no rows.
    std::vector<Rows> readRows;
};

TEST(TranslationComparison, CodonCasesCountOnlyChangedAminoAcids)
{
    // GCT and GCC are both alanine and AAA and AAG both lysine, so the first case has no rows,
    // while GCT to GAT is alanine to aspartic acid and makes row 2. In the last case the inserted
    // codon takes number 2.1, so the AAA after it is still codon 3.
    const std::vector<SmallCase> cases = {
        {"identical translations give no rows (a synonymous change is not a row)",
         "ATGGCTAAAGGT", {"ATGGCCAAAGGT", "ATGGCTAAGGGT"}, {}, {{}, {}}},
        {"one read changes an amino acid; the other covering read keeps its codon there, uncounted",
         "ATGGCTAAAGGT", {"ATGGATAAAGGT", "ATGGCCAAAGGT"}, {"2"}, {{{"2", true}}, {{"2", false}}}},
        {"a deleted codon differs from the amino acid it replaces",
         "ATGGCTAAAGGT", {"ATG:::AAAGGT"}, {"2"}, {{{"2", true}}}},
        {"an unknown reference codon makes a row; the same bases are synonymous, others are counted",
         "ATGNNNAAAGGT", {"ATGNNNAAAGGT", "ATGGCTAAAGGT"}, {"2"}, {{{"2", false}}, {{"2", true}}}},
        {"an inserted codon (reference gaps) makes a row after its codon",
         "ATGGCT:::AAA", {"ATGGCTTTTAAA", "ATGGCT:::AAA"}, {"2.1"}, {{{"2.1", true}}, {{"2.1", false}}}},
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Contig contig(c.reference);
        for (std::size_t r = 0; r < c.reads.size(); ++r)
            contig.Add(c.reads[r], 0, "read" + std::to_string(r));
        contig.Settle();
        const TranslationComparisonCollection collection(contig.reference.Get(), contig.Reads(), TranslationComparisonOptions{});
        EXPECT_EQ(RowTexts(collection), c.rows);
        // Derived from the flags of readRows, so a case cannot state a total that disagrees with
        // its own cells; the unknown codon case gives 1, from its second read.
        std::int32_t total = 0;
        for (std::size_t r = 0; r < c.reads.size(); ++r) {
            EXPECT_EQ(RowsOf(collection, contig.reads[r].Get()), c.readRows[r]) << "read " << r;
            for (const auto& [row, counted] : c.readRows[r])
                total += counted ? 1 : 0;
        }
        EXPECT_EQ(collection.GetDifferenceCount(), total);
    }
}

TEST(TranslationComparison, ItemsOutsideTheRangesAndFilters)
{
    // Six codons. The early read covers 1 to 3 and changes codon 2 (GCT to GAT); the late one
    // starts at column 9, covers 4 to 6 and changes codon 5 (TTT to TTA).
    Contig contig("ATGGCTAAAGGTTTTCCC");
    CPersistentAlignment* early = contig.Add("ATGGATAAA", 0, "early");
    CPersistentAlignment* late = contig.Add("GGTTTACCC", 9, "late");
    contig.Settle();

    // A filter over the last two codons: the early read is compared over nothing.
    TranslationComparisonOptions options;
    options.filtered = true;
    // Filter ranges are in bases counted from one, so 13 to 18 are codons 5 and 6.
    options.range.ranges = MakeRangeListFromEnds(CPosition{13, 0}, CPosition{18, 0});
    const TranslationComparisonCollection filtered(contig.reference.Get(), contig.Reads(), options);
    // An item without any codon in the range keeps its entry, with empty ranges and a count of
    // zero, so it can still be looked up.
    EXPECT_TRUE(filtered.HasSequenceEntry(early));
    EXPECT_TRUE(filtered.GetSequenceRanges(early).IsEmpty());
    EXPECT_EQ(filtered.GetSequenceDifferenceCount(early), 0);
    // Amino acids are numbered from the first codon compared.
    EXPECT_EQ(RowTexts(filtered), (std::vector<std::string>{"1"})) << "TTT -> TTA is F -> L, the filter's first codon";
    EXPECT_EQ(RowsOf(filtered, late), (Rows{{"1", true}}));
    // Row 1 of the filtered table still shows base 13: the amino acid numbers restart at the
    // filter, the base numbers do not.
    EXPECT_EQ(Text(filtered.GetDisplayPosition(CPosition{1, 0})), "13");
    EXPECT_FALSE(filtered.HasDifference(CPosition{1, 0}, early));
    EXPECT_TRUE(filtered.HasDifference(CPosition{1, 0}, late));

    // A filter that misses the reference reads no codons at all.
    options.range.ranges = MakeRangeListFromEnds(CPosition{100, 0}, CPosition{130, 0});
    const TranslationComparisonCollection missing(contig.reference.Get(), contig.Reads(), options);
    EXPECT_EQ(missing.GetPositionCount(), 0);
    EXPECT_EQ(missing.GetDifferenceCount(), 0);
    EXPECT_TRUE(missing.GetBaseRanges().IsEmpty());
    // The items are still listed even though there are no rows to compare them at.
    EXPECT_TRUE(missing.HasSequenceEntry(late));

    // Filtered without ranges compares everything but still says filtered.
    options.range.ranges = RangeList();
    const TranslationComparisonCollection whole(contig.reference.Get(), contig.Reads(), options);
    EXPECT_TRUE(whole.GetOptions().filtered);
    // Numbering starts at the reference's first codon again, so the change that was row 1 under
    // the filter is row 5 here, next to the early read's row 2.
    EXPECT_EQ(RowTexts(whole), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(whole.GetDifferenceCount(), 2);
    // A lookup for an item that does not cover the row gives null, so callers have to test the
    // result before using it.
    EXPECT_EQ(whole.FindCodonDifference(CPosition{5, 0}, early), nullptr) << "the early read ends before codon 5";
}

TEST(TranslationComparison, ContigsAgainstTheirOwnReferences)
{
    // Both contigs have the same reference letters, so the single changed base in the second one's
    // read is the sole source of a difference.
    Contig first("ATGGCTAAAGGT");
    first.Add("ATGGCTAAAGGT", 0, "read");
    first.Settle();
    Contig second("ATGGCTAAAGGT");
    second.Add("ATGGCTTAAGGT", 0, "read");
    second.Settle();
    CAlignmentList contigs;
    contigs.Append(first.contig.Get());
    contigs.Append(second.reads[0].Get()); // not a contig: left out
    contigs.Append(second.contig.Get());
    const TranslationComparisonCollection collection(contigs, TranslationComparisonOptions{});
    // The collection as a whole reports the first contig's reference, although each contig is
    // compared with its own.
    EXPECT_EQ(collection.GetReference(), first.reference.Get());
    // Three items went in, but the plain read gets no entry.
    EXPECT_EQ(collection.GetSequenceCount(), 2);
    EXPECT_EQ(RowTexts(collection), (std::vector<std::string>{"3"})) << "AAA -> TAA is K -> stop";
    EXPECT_EQ(RowsOf(collection, second.contig.Get()), (Rows{{"3", true}}));
    // The first contig covers row 3 as well, so it has an uncounted codon there, just as an
    // unchanged read does.
    EXPECT_EQ(RowsOf(collection, first.contig.Get()), (Rows{{"3", false}}));
    EXPECT_EQ(collection.GetDifferenceCount(), 1);
}

// A contig is compared only where its reads cover the reference's coding stretch: where only
// the reference lies (between two reads here) the consensus has nothing of its own to translate.
TEST(TranslationComparison, AContigIsComparedOnlyWhereItsReadsCover)
{
    // The reads cover bases 1 to 6 and 13 to 18, which leaves codons 3 and 4 to the reference
    // alone.
    Contig contig("ATGGCTAAAGGTTTTCCC");
    contig.Add("ATGGCT", 0, "start");
    contig.Add("TTACCC", 12, "end");
    contig.Settle();
    CAlignmentList contigs;
    contigs.Append(contig.contig.Get());
    const TranslationComparisonCollection collection(contigs, TranslationComparisonOptions{});
    EXPECT_EQ(RowTexts(collection), (std::vector<std::string>{"5"})) << "TTT -> TTA is F -> L, in the second read";
    EXPECT_EQ(RowsOf(collection, contig.contig.Get()), (Rows{{"5", true}}));
    const RangeList covered = collection.GetSequenceRanges(contig.contig.Get());
    // Has to be an ASSERT: the lines after it index both ranges, and with fewer of them they would
    // read past the end.
    ASSERT_EQ(covered.ranges.size(), 2u) << "codons 1-2 and 5-6, none between";
    EXPECT_EQ(Text(covered.ranges[0].from) + "-" + Text(covered.ranges[0].to), "1-2");
    EXPECT_EQ(Text(covered.ranges[1].from) + "-" + Text(covered.ranges[1].to), "5-6");
}

} // namespace translation_test

#include "Main/Variance/TranslationExport.h"

#include <sstream>

namespace translation_test {

// Selections are zero-based indexes into the table, not codon numbers: with rows at codons 2, 3
// and 5, the set {0, 2} picks codons 2 and 5, and columns {1, 2} pick read1 and read2.
struct ExportCase {
    const char* name;
    std::int32_t mode;
    std::set<std::int32_t> rows;
    std::set<std::int32_t> columns;
    std::string expected;
};

TEST(TranslationExport, TheThreeModesWriteTheirLayout)
{
    // Five codons, with reads chosen to show each kind of cell: a change, a synonymous codon, a
    // deleted codon and a codon the read does not reach, written as X in both of its columns.
    Contig contig("ATGGCTAAAGGTTTT"); // M A K G F
    contig.contig->Rename("Contig 1", false);
    contig.Add("ATGGATAAAGGTTTT", 0, "read0"); // A -> D at 2
    contig.Add("ATGGCC:::GGTTTT", 0, "read1"); // synonymous at 2, K deleted at 3
    contig.Add("GGTTTA", 9, "read2");          // F -> L at 5; does not reach 2 and 3
    contig.Settle();
    const TranslationComparisonCollection collection(contig.reference.Get(), contig.Reads(), TranslationComparisonOptions{});
    ReportContext context;
    context.dateText = "December 18, 2026";
    // The angle brackets must come out unchanged, as the report is plain text and not markup.
    context.projectName = "Population <1>";

    const std::string header = "For research purposes only. Not intended for clinical use.\n"
                               "Date:\tDecember 18, 2026\n"
                               "Project Name:\tPopulation <1>\n"
                               "Contig Name:\tContig 1\n"
                               "Compare Translation to Reference Sequence:\treference\n"
                               "Comparison Range:\tUnfiltered\n";
    // Coverage is given in bases. A read over all 15 is marked Complete in the table below; read2,
    // with 10 to 15, is Incomplete.
    const std::string sequences = "Sequence Name\tComparison Range Coverage\tDifferences\n"
                                  "\nread0\t[ 1..15 ]\t1"
                                  "\nread1\t[ 1..15 ]\t1"
                                  "\nread2\t[ 10..15 ]\t1\n\n";
    // Set Differences covers the chosen rows and Total Differences the whole comparison: without
    // row 3, read1 drops to 0 and the set to 2 of 3. With chosen columns the variants are counted
    // again over those reads, so the row at base 4, where only read0 differs, shows 0 and the
    // total becomes 2.
    const std::vector<ExportCase> cases = {
        {"the whole table", TranslationExport::kWholeTable, {}, {},
         header + "Base Positions:\t1..15\nAmino Acid Positions:\t1..5\n\n" + sequences
             + "First base in Codon\treference\tAmino Acid\treference\tread0\tread0\tread1\tread1\tread2\tread2\tNumber of Variants\n"
               "Coverage\t\t\t\tComplete\t\tComplete\t\tIncomplete\t\t\n"
               "4\tGCT\t2\tA\tGAT\tD\tGCC\tA\tX\tX\t1\n"
               "7\tAAA\t3\tK\tAAA\tK\t:::\t\tX\tX\t1\n"
               "13\tTTT\t5\tF\tTTT\tF\tTTT\tF\tTTA\tL\t1\n"
               "Total Differences\t\t\t\t\t1\t\t1\t\t1\t3\n"},
        {"the selected rows", TranslationExport::kSelectedRows, {0, 2}, {},
         header + "Base Positions:\tSelected Rows\nAmino Acid Positions:\tSelected Rows\n\n"
             + "First base in Codon\treference\tAmino Acid\treference\tread0\tread0\tread1\tread1\tread2\tread2\tNumber of Variants\n"
               "Coverage\t\t\t\tComplete\t\tComplete\t\tIncomplete\t\t\n"
               "4\tGCT\t2\tA\tGAT\tD\tGCC\tA\tX\tX\t1\n"
               "13\tTTT\t5\tF\tTTT\tF\tTTT\tF\tTTA\tL\t1\n"
               "Set Differences\t\t\t\t\t1\t\t0\t\t1\t2\n"
               "Total Differences\t\t\t\t\t1\t\t1\t\t1\t3\n"},
        {"the selected columns", TranslationExport::kSelectedColumns, {}, {1, 2},
         header + "Base Positions:\t1..15\nAmino Acid Positions:\t1..5\n\n"
             + "Sequence Name\tComparison Range Coverage\tDifferences\n"
               "\nread1\t[ 1..15 ]\t1"
               "\nread2\t[ 10..15 ]\t1\n\n"
               "First base in Codon\treference\tAmino Acid\treference\tread1\tread1\tread2\tread2\tNumber of Variants\n"
               "Coverage\t\t\t\tComplete\t\tIncomplete\t\t\n"
               "4\tGCT\t2\tA\tGCC\tA\tX\tX\t0\n"
               "7\tAAA\t3\tK\t:::\t\tX\tX\t1\n"
               "13\tTTT\t5\tF\tTTT\tF\tTTA\tL\t1\n"
               "Total Differences\t\t\t\t\t1\t\t1\t2\n"},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view for each case, so one case's selection does not carry over to the next.
        TranslationTableView table = TranslationTableView::Of(collection);
        table.selectedRows = c.rows;
        table.selectedColumns = c.columns;
        TranslationExport report(table, c.mode, 1, context, std::int16_t(1));
        std::ostringstream out;
        report.WriteReport(out);
        EXPECT_EQ(out.str(), c.expected);
    }

    // Three-letter names, and no contig line over several contigs' consensus sequences.
    TranslationTableView table = TranslationTableView::Of(collection);
    // The last argument is the length of the amino acid names: 1 writes A, 3 writes Ala.
    TranslationExport threeLetters(table, TranslationExport::kWholeTable, 1, context, std::int16_t(3));
    std::ostringstream out;
    threeLetters.WriteReport(out);
    EXPECT_NE(out.str().find("4\tGCT\t2\tAla\tGAT\tAsp\t"), std::string::npos) << out.str();
}

} // namespace translation_test

namespace translation_test {

TEST(TranslationTableTexts, CellsRowLabelsAndTitles)
{
    // ACG and ACC are both threonine, so codon 2 makes no row and the deleted codon 3 is the one
    // left.
    Contig contig("ATGACGAAA");
    contig.Add("ATGACC:::", 0, "read");
    contig.Settle();
    const TranslationComparisonCollection collection(contig.reference.Get(), contig.Reads(), TranslationComparisonOptions{});
    ASSERT_EQ(RowTexts(collection), (std::vector<std::string>{"3"}));
    const CodonDifference* gapCodon = collection.FindCodonDifference(CPosition{3, 0}, contig.reads[0].Get());
    ASSERT_NE(gapCodon, nullptr);
    const CCodon* reference = collection.GetReferenceCodon(CPosition{3, 0});
    ASSERT_NE(reference, nullptr);
    // A cell is the three bases, a carriage return and the amino acid name. A gap codon keeps the
    // carriage return and has nothing after it.
    EXPECT_EQ(CodonCellText(*reference, 1), "AAA\rK");
    EXPECT_EQ(CodonCellText(*reference, 3), "AAA\rLys");
    EXPECT_EQ(CodonCellText(gapCodon->GetSequenceCodon(), 1), ":::\r") << "a gap codon has no amino acid";
    // The first position goes in the upper part and the second below it, both with thousands
    // separators; a non-zero second number follows a dot, so {1001, 2} is 1,001.2.
    EXPECT_EQ(TranslationPositionLabel(CPosition{3001, 0}, CPosition{1001, 2}),
              "<html><div align=\"left\"><font size=\"10\">3,001</font></div><div>1,001.2</div></html>");
    EXPECT_EQ(TranslationRowFooterText(12), "\r12");
    // Kinds 3 and 4 share a title, and a kind past the known ones gives an empty string.
    const std::vector<std::pair<std::int32_t, std::string>> titles = {
        {0, "Compare Translation to Consensus"}, {1, "Compare Translation to Reference Sequence"},
        {2, "Compare Translation to Top Sequence"}, {3, "Compare Translation to Reference"},
        {4, "Compare Translation to Reference"}, {5, ""}};
    for (const auto& [kind, title] : titles)
        EXPECT_EQ(TranslationComparisonTitle(kind), title) << "kind " << kind;
}

} // namespace translation_test

namespace translation_test {

TEST(TranslationComparison, ReadsAgainstTheirContigsConsensus)
{
    Contig contig("ATGGCTAAAGGTTTT");
    contig.Add("ATGGCTAAAGGTTTT", 0, "agrees");
    // Starts one codon in, at column 3, so its range begins at codon 2 while the rows keep the
    // contig's numbering.
    contig.Add("GCTAAAGGTTTT", 3, "agrees too");
    CPersistentAlignment* changed = contig.Add("ATGGCTAGAGGTTAT", 0, "changed"); // K -> R at 3, F -> Y at 5
    contig.Settle();
    // The contig itself stands in the reference's place, so the reads are compared with its
    // consensus.
    const TranslationComparisonCollection collection(contig.contig.Get(), contig.Reads(), TranslationComparisonOptions{});
    EXPECT_EQ(RowTexts(collection), (std::vector<std::string>{"3", "5"}));
    EXPECT_EQ(RowsOf(collection, changed), (Rows{{"3", true}, {"5", true}}));
    EXPECT_EQ(RowsOf(collection, contig.reads[1].Get()), (Rows{{"3", false}, {"5", false}}));
    EXPECT_EQ(Text(collection.GetSequenceRanges(contig.reads[1].Get()).FirstPosition()), "2") << "from its first whole codon";
    EXPECT_EQ(Text(collection.GetDisplayPosition(CPosition{5, 0})), "13");
    const CodonDifference* cell = collection.FindCodonDifference(CPosition{5, 0}, changed);
    ASSERT_NE(cell, nullptr);
    // Index 2 is the third base of codon 5, which spans bases 13 to 15.
    EXPECT_EQ(Text(cell->GetSequenceBasePositions()[2]), "15");
    EXPECT_EQ(cell->GetReference(), contig.contig.Get());
    EXPECT_EQ(collection.GetDifferenceCount(), 2);
}

// The current cell's codons are marked in both items; a record going (the table closing or
// recomputing) leaves neither with marks, those of other records included.
TEST(TranslationComparison, ARecordGoingClearsTheMarksOfBothItems)
{
    Contig contig("ATGGCTAAAGGTTTT");
    contig.Add("ATGGCTAAAGGTTTT", 0, "agrees");
    contig.Add("ATGGCTAAAGGTTTT", 0, "agrees too");
    CPersistentAlignment* changed = contig.Add("ATGGCTAGAGGTTAT", 0, "changed");
    contig.Settle();
    {
        // The inner block ends the collection's life before the marks are checked again; without
        // it the collection would last to the end of the test and nothing would have cleared them.
        const TranslationComparisonCollection collection(contig.contig.Get(), contig.Reads(), TranslationComparisonOptions{});
        ASSERT_NE(collection.FindCodonDifference(CPosition{3, 0}, changed), nullptr);
        // Three neighbouring positions and one apart from them, so the check fails if just one
        // codon's marks are cleared.
        for (std::int32_t position : {6, 7, 8, 12})
            changed->AddMark(position, false);
        contig.contig->AddMark(7, false);
        // Proves the marks were really set; otherwise the empty lists expected below would show
        // nothing.
        ASSERT_EQ(changed->GetMarkedPositions().size(), 4u);
    }
    EXPECT_TRUE(changed->GetMarkedPositions().empty());
    EXPECT_TRUE(contig.contig->GetMarkedPositions().empty());
}

} // namespace translation_test
