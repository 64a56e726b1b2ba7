// The comparison behind the variance tables over real contigs: samples derived from the project's
// reference with planted substitutions, deletions and insertions must give back exactly the planted
// differences, and the counts, lookups, options and edits must keep the indexes in step.
#include "Main/Variance/CDifference.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Variance/DifferenceReport.h"
#include "cmake/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <tuple>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Builds small contigs in memory, compares their reads with the reference through
// CDifferenceCollection, and checks what the collection reports. Sequences are written as aligned
// columns in which ':' is a gap, and an offset is the column where a read starts. Positions count
// reference bases from 1, and a column inside a reference gap is named after the base before it,
// so "10.1" is the first gap column after base 10. The contig tests add all reads first, then call
// GetChildExtent, and build the collection last. One test changes bases afterwards and reports
// each change through UpdatePosition; the final test covers the options alone.
Item Fragment(const std::string& letters, std::int32_t offset, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(ContigTest::Fragment(nullptr, letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// A contig whose first child is its reference sequence.
struct Contig {
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    // Holds a counted handle for each added read, in the order of the Add calls, so that reads[i]
    // matches the i-th entry of Reads().
    std::vector<Item> reads;
    Item reference;

    Contig(const std::string& referenceLetters, std::int32_t referenceOffset = 0)
    {
        reference = Fragment(referenceLetters, referenceOffset, "reference");
        contig->AddChild(reference.Get(), 100000, false);
        reference->SetAsReference(true);
    }
    // The returned pointer stays usable while this struct lives: when the vector grows, the
    // handles move but the items they hold do not.
    CPersistentAlignment* Add(const std::string& letters, std::int32_t offset, const std::string& name)
    {
        reads.push_back(Fragment(letters, offset, name));
        contig->AddChild(reads.back().Get(), 100000, false);
        return reads.back().Get();
    }
    // The reference is left out of this list, since it is handed to the collection separately and
    // would otherwise be compared with itself.
    CAlignmentList Reads() const
    {
        CAlignmentList list;
        for (const Item& read : reads)
            list.Append(read.Get());
        return list;
    }
    // Runs before the members are destroyed, so the tree is taken apart while the handles to the
    // contig, the reads and the reference still exist. Collections declared after a Contig in a
    // test are gone by then.
    ~Contig() { contig->ReleaseTree(); }
};

std::string Letter(std::uint8_t code)
{
    return Decode({code});
}

// (position text, reference letter, sequence letter) of every difference of an item, in order.
using Found = std::vector<std::tuple<std::string, std::string, std::string>>;
// Keeps the collection's own order, so comparing the result with an expected list checks the
// sorting as well as the content.
Found DifferencesOf(const CDifferenceCollection& collection, CPersistentAlignment* item)
{
    Found found;
    for (const auto& difference : collection.GetDifferences(item))
        found.emplace_back(FormatBasePosition(difference->GetPosition(), false), Letter(difference->GetReferenceBase()),
                           Letter(difference->GetSequenceBase()));
    return found;
}

// Joins all lines that are not headers into one string. If the file cannot be opened the result is
// empty, which the caller's check for 5000 bases catches.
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

// The aligned columns of a simulated population: the reference with insertion columns (gaps in
// the reference), and samples that differ from it by planted substitutions, deletions and
// insertions. The expected positions are worked out from the columns alone, not by the model.
struct Population {
    // A column index means the same place in all three members: samples are changed letter by
    // letter and keep the length of the reference columns.
    std::string referenceColumns;
    std::vector<std::string> sampleColumns;
    std::vector<std::string> positionOfColumn;

    // The generator is seeded, but the standard leaves the algorithm of uniform_int_distribution
    // open, so another library may plant other differences. The test still holds, because it
    // derives its expectations from the finished columns.
    Population(const std::string& reference, int samples, unsigned seed)
    {
        std::mt19937 random(seed);
        // Every 97th base is followed by one insertion column, every 389th by two.
        for (std::size_t i = 0; i < reference.size(); ++i) {
            referenceColumns += reference[i];
            // The index i counts from 0 while positions count from 1: i = 50 is base 51, so the
            // first insertion column is "51.1". Likewise i = 200 gives "201.1" and "201.2".
            if (i % 97 == 50)
                referenceColumns += ':';
            if (i % 389 == 200)
                referenceColumns += "::";
        }
        int base = 0;
        int gap = 0;
        for (char c : referenceColumns) {
            if (c == ':')
                ++gap;
            else {
                ++base;
                gap = 0;
            }
            // A base resets the gap counter, so the columns around the first insertion read "51",
            // "51.1", "52".
            positionOfColumn.push_back(gap ? std::to_string(base) + "." + std::to_string(gap) : std::to_string(base));
        }
        std::uniform_int_distribution<int> kind(0, 99);
        for (int s = 0; s < samples; ++s) {
            std::string sample = referenceColumns;
            for (char& c : sample) {
                // One roll from 0 to 99 decides a column. In an insertion column 30 of the 100
                // values put in a base; at a reference base, 0 deletes it, 1 and 2 replace it, and
                // the rest leave it alone.
                const int roll = kind(random);
                if (c == ':') {
                    if (roll < 30)
                        c = "ACGT"[roll % 4]; // an insertion in this sample
                } else if (roll == 0) {
                    c = ':'; // a deletion
                } else if (roll <= 2) {
                    // The list leaves out the letter being replaced, so the result really differs:
                    // an A becomes G on roll 1 and T on roll 2.
                    const char* others = c == 'A' ? "CGT" : c == 'C' ? "AGT" : c == 'G' ? "ACT" : "ACG";
                    c = others[roll % 3];
                }
            }
            sampleColumns.push_back(sample);
        }
    }
};

TEST(DifferenceCollection, EveryPlantedDifferenceIsFoundAndNoneInvented)
{
    const std::string reference = ReadReferenceSample();
    ASSERT_EQ(reference.size(), 5000u);
    const Population population(reference, 12, 20261217);
    Contig contig(population.referenceColumns);
    std::mt19937 random(7);
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    for (std::size_t s = 0; s < population.sampleColumns.size(); ++s) {
        const auto columns = std::int32_t(population.referenceColumns.size());
        // The latest start leaves room for the longest read of 900 columns, so substr is not cut
        // short and the count kept in spans is the true length.
        std::uniform_int_distribution<std::int32_t> start(0, columns - 900);
        std::uniform_int_distribution<std::int32_t> length(300, 900);
        const std::int32_t from = start(random);
        const std::int32_t count = length(random);
        spans.emplace_back(from, count);
        contig.Add(population.sampleColumns[s].substr(std::size_t(from), std::size_t(count)), from, "sample" + std::to_string(s));
    }
    (void)contig.contig->GetChildExtent();

    ComparisonOptions options;
    const CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), options);
    std::set<std::string> positions;
    std::int32_t total = 0;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        // Works out the expected list from the two column strings alone. Two gaps in the same
        // column are equal and count as no difference.
        Found planted;
        const auto [from, count] = spans[s];
        for (std::int32_t c = from; c < from + count; ++c) {
            const char r = population.referenceColumns[std::size_t(c)];
            const char x = population.sampleColumns[s][std::size_t(c)];
            if (r != x) {
                planted.emplace_back(population.positionOfColumn[std::size_t(c)], std::string(1, r), std::string(1, x));
                // A set, because several samples may differ at the same position: such a position
                // adds one to the position count but one per sample to the total.
                positions.insert(population.positionOfColumn[std::size_t(c)]);
            }
        }
        // Guards against a vacuous pass: with hardly anything planted, equal lists would prove
        // little.
        ASSERT_GT(planted.size(), 5u) << "the simulation plants differences in every sample";
        EXPECT_EQ(DifferencesOf(collection, contig.reads[s].Get()), planted) << "sample " << s;
        EXPECT_EQ(collection.GetSequenceDifferenceCount(contig.reads[s].Get()), std::int32_t(planted.size()));
        total += std::int32_t(planted.size());
    }
    EXPECT_EQ(collection.GetDifferenceCount(), total);
    EXPECT_EQ(collection.GetPositionCount(), std::int32_t(positions.size()));
    // The positions come out in column order, and each knows how many samples differ there.
    std::int32_t counted = 0;
    const CPosition* previous = nullptr;
    for (const CPosition& position : collection.GetPositions()) {
        if (previous) {
            EXPECT_TRUE(*previous < position);
        }
        previous = &position;
        counted += collection.GetDifferingSequenceCount(position);
    }
    // Summing over positions must give the same total as summing over samples, since both indexes
    // describe the same differences.
    EXPECT_EQ(counted, total);
}

// Before the gap at column 10 a position is the column plus one; after it the two numbers agree,
// which is why column 16 is position 16. The N in read b faces the N of the reference and gives no
// difference.
TEST(DifferenceCollection, ChosenFragmentsAgainstTheReference)
{
    Contig contig("ACGTACGTAC:GTACGTNCGTACGT");
    CPersistentAlignment* a = contig.Add("ACTTACGTACAGTACG", 0, "a");   // change at 3, insertion after 10
    CPersistentAlignment* b = contig.Add("C:GTACG:NCGTACGT", 9, "b");    // deletion at 16 (column 16)
    // The reference ends at column 24, so a read starting at 40 overlaps nothing.
    CPersistentAlignment* apart = contig.Add("ACGT", 40, "apart");       // shares no column
    CPersistentAlignment* empty = contig.Add("", 3, "empty");
    (void)contig.contig->GetChildExtent();
    const CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), ComparisonOptions{});

    EXPECT_EQ(DifferencesOf(collection, a), (Found{{"3", "G", "T"}, {"10.1", ":", "A"}}));
    EXPECT_EQ(DifferencesOf(collection, b), (Found{{"16", "T", ":"}}));
    EXPECT_TRUE(DifferencesOf(collection, apart).empty());
    EXPECT_FALSE(collection.GetSequenceRanges(apart).IsEmpty()) << "an item compared over no column still has its entry";
    EXPECT_TRUE(collection.GetSequenceRanges(empty).IsEmpty()) << "an empty item is skipped";
    EXPECT_EQ(collection.GetDifferenceCount(), 3);

    const CDifference* insertion = collection.FindDifference(CPosition{10, 1, 0}, a);
    ASSERT_NE(insertion, nullptr);
    // With true the text names the step that turns the sample back into the reference, with false
    // the step from the reference to the sample. An extra base in the sample is therefore "Delete
    // base" or "Insert base".
    EXPECT_EQ(insertion->Describe(true), "Delete base");
    EXPECT_EQ(insertion->Describe(false), "Insert base");
    const CDifference* deletion = collection.FindDifference(CPosition{16, 0, 0}, b);
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->Describe(true), "Insert base");
    EXPECT_EQ(deletion->Describe(false), "Delete base");
    EXPECT_EQ(collection.FindDifference(CPosition{3, 0, 0}, a)->Describe(true), "Change base");
    // Read b starts at column 9 and does not reach position 3; the lookup answers null although
    // read a has a difference there.
    EXPECT_EQ(collection.FindDifference(CPosition{3, 0, 0}, b), nullptr);
    EXPECT_TRUE(collection.HasDifference(CPosition{3, 0, 0}, a));
    EXPECT_FALSE(collection.HasDifference(CPosition{4, 0, 0}, a));
    EXPECT_EQ(collection.GetReferenceBase(CPosition{3, 0, 0}), Encode("G")[0]);
    EXPECT_EQ(collection.GetReferenceBase(CPosition{4, 0, 0}), 42) << "a position no comparison recorded";
    EXPECT_EQ(collection.GetDifferingSequenceCount(CPosition{4, 0, 0}), 0);
    // The empty read and the one without shared columns are both part of the 4. The three
    // differences stand at 3, 10.1 and 16.
    EXPECT_EQ(collection.ProgressText(), "Comparing sequence 4 of 4.  Found 3 total differences at 3 positions.");
}

TEST(DifferenceCollection, AReverseComplementedReferenceOrdersByContigColumns)
{
    // The reference runs reverse-complemented in its contig: its numbers fall from left to right.
    Contig contig("ACGTACGTACGTACGTACGT");
    contig.reference->GetRecord()->SetComplemented(1);
    contig.reference->GetRecord()->SetNumberingOriginSet(true);
    CPersistentAlignment* read = contig.Add("TCGTACGAACGTACGTACCT", 0, "read"); // columns 0, 7 and 18 differ
    CPersistentAlignment* other = contig.Add("ACGTACGAACGT", 0, "other");       // column 7
    (void)contig.contig->GetChildExtent();
    // The rest of the test depends on this: with an unreversed reference, column order and number
    // order would be the same and the checks below could not tell them apart.
    ASSERT_TRUE(contig.reference->GetData()->IsEffectivelyReversed());
    CPersistentAlignmentData& reference = *contig.reference->GetData();
    // The positions are taken from the model by column, so the test relies on their order and not
    // on particular numbers.
    const CPosition at0 = reference.GetPosition(0), at7 = reference.GetPosition(7), at18 = reference.GetPosition(18);
    ASSERT_TRUE(at7 < at0) << "numbers fall along the columns";
    const CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), ComparisonOptions{});
    ASSERT_TRUE(*collection.GetPositionOrdering());
    const auto& differences = collection.GetDifferences(read);
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0]->GetPosition(), at0) << "contig column order: descending numbers";
    EXPECT_EQ(differences[1]->GetPosition(), at7);
    EXPECT_EQ(differences[2]->GetPosition(), at18);
    // The list of positions must follow the same left-to-right order as each read's differences.
    // Column 7 appears once although both reads differ there.
    std::vector<CPosition> positions(collection.GetPositions().begin(), collection.GetPositions().end());
    EXPECT_EQ(positions, (std::vector<CPosition>{at0, at7, at18}));
    for (const CPosition& position : positions)
        EXPECT_NE(collection.FindDifference(position, read), nullptr) << "found by the reversed ordering";
    EXPECT_NE(collection.FindDifference(at7, other), nullptr);
    EXPECT_EQ(collection.FindDifference(at0, other), nullptr);
    EXPECT_EQ(collection.GetDifferingSequenceCount(at7), 2);
}

// The limit applies to sequences times positions. 1000 x 1000 is exactly a million and is refused,
// while 999 x 1001 = 999,999 is still gathered.
TEST(DifferenceCollection, DisplayInformationOnlyUpToAMillionCells)
{
    std::string reference;
    for (int i = 0; i < 1001; ++i)
        reference += "ACGT"[i % 4];
    // Gives a letter that differs from the reference at that column: A becomes C, C becomes G, G
    // becomes T and T becomes A.
    const auto other = [&](int column) { return std::string(1, "CGTA"[column % 4]); };
    struct Case {
        const char* name;
        int items;
        bool gathered;
    } cases[] = {{"1,000 items at 1,000 positions", 1000, false}, {"999 items at 1,001 positions", 999, true}};
    for (const Case& c : cases) {
        Contig contig(reference);
        // One differing base an item, the last item three.
        for (int k = 0; k + 1 < c.items; ++k)
            contig.Add(other(k), k, "r" + std::to_string(k));
        const int last = c.items - 1;
        // With 1000 items the last one covers column 999 alone, making 1000 positions. With 999
        // items it covers columns 998 to 1000, making 1001.
        const int width = c.items == 1000 ? 1 : 3;
        std::string tail;
        for (int column = last; column < last + width; ++column)
            tail += other(column);
        contig.Add(tail, last, "tail");
        (void)contig.contig->GetChildExtent();
        ComparisonOptions options;
        options.gatherDisplayInfo = true;
        const CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), options);
        // One factor is widened to 64 bits before multiplying, so the product is not formed in 32
        // bits.
        EXPECT_EQ(collection.GetSequenceCount() * std::int64_t(collection.GetPositionCount()), c.items == 1000 ? 1000000 : 999999) << c.name;
        EXPECT_EQ(collection.WasDisplayInfoGathered(), c.gathered) << c.name;
        // Read 0 differs at column 0, which is position 1, so a null answer there means that
        // nothing was gathered and not that the cell is missing.
        EXPECT_EQ(collection.GetDisplayInfo(CPosition{1}, contig.reads[0].Get()) != nullptr, c.gathered) << c.name;
    }
}

// Reference and read share the N at position 5. Counting ambiguities puts that position in the
// list, yet it adds no difference in either case, so a listed position can have zero differing
// sequences.
TEST(DifferenceCollection, AmbiguousReferenceBasesAreListedOnlyWhenCounted)
{
    struct Case {
        const char* name;
        bool countAmbiguous;
        std::int32_t positions;
    } cases[] = {{"counted", true, 1}, {"not counted", false, 0}};
    for (const Case& c : cases) {
        Contig contig("ACGTNACGT");
        CPersistentAlignment* read = contig.Add("ACGTNACGT", 0, "read");
        (void)contig.contig->GetChildExtent();
        ComparisonOptions options;
        options.includeAmbiguousMatches = c.countAmbiguous;
        const CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), options);
        EXPECT_EQ(collection.GetPositionCount(), c.positions) << c.name;
        EXPECT_EQ(collection.GetDifferenceCount(), 0) << c.name;
        EXPECT_EQ(collection.GetSequenceDifferenceCount(read), 0) << c.name;
        EXPECT_EQ(collection.GetDifferingSequenceCount(CPosition{5, 0, 0}), 0) << c.name;
        // When the position is listed its recorded reference base comes back; otherwise the lookup
        // gives the same 42 as for any position the comparison did not record.
        EXPECT_EQ(collection.GetReferenceBase(CPosition{5, 0, 0}), c.countAmbiguous ? 15 : 42) << c.name;
    }
}

// The run must reach ten gap columns to be skipped. Nine gaps give 9 differences plus the C/G
// change after them, 10 in all; ten give 11 when compared and 1 when skipped.
TEST(DifferenceCollection, LongReferenceGapRunsAreSkippedWhenAsked)
{
    struct Case {
        const char* name;
        int gaps;
        bool skip;
        std::int32_t differences;
    } cases[] = {{"ten skipped", 10, true, 1}, {"nine compared", 9, true, 10}, {"ten compared when not asked", 10, false, 11}};
    for (const Case& c : cases) {
        const std::string run(std::size_t(c.gaps), ':');
        Contig contig("ACGTA" + run + "CGTAC");
        CPersistentAlignment* read = contig.Add("ACGTA" + std::string(std::size_t(c.gaps), 'T') + "GGTAC", 0, "read");
        (void)contig.contig->GetChildExtent();
        ComparisonOptions options;
        options.hideLargeGaps = c.skip;
        const CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), options);
        EXPECT_EQ(collection.GetSequenceDifferenceCount(read), c.differences) << c.name;
        // Gap columns do not advance the base number, so the first base after the run is position
        // 6 whatever the length of the run.
        EXPECT_NE(collection.FindDifference(CPosition{6, 0, 0}, read), nullptr) << c.name << ": the column after the run is compared";
    }
}

TEST(DifferenceCollection, FeatureFilterNarrowsTheComparisonRange)
{
    Contig contig("ACGTACGTACGTACGTACGT");
    // The read differs at columns 0, 4, 8, 12 and 16, that is at positions 1, 5, 9, 13 and 17. The
    // range from 4 to 12 keeps 5 and 9.
    CPersistentAlignment* read = contig.Add("TCGTTCGTTCGTTCGTTCGT", 0, "read");
    (void)contig.contig->GetChildExtent();
    ComparisonOptions options;
    options.rangeSettings.range.ranges = MakeRangeListFromEnds(CPosition{4, 0, 0}, CPosition{12, 0, 0});
    // A range takes effect only together with this switch; the two cases below take away first the
    // switch and then the range.
    options.rangeSettings.filtered = true;
    const CDifferenceCollection filtered(contig.reference.Get(), contig.Reads(), options);
    EXPECT_EQ(DifferencesOf(filtered, read), (Found{{"5", "A", "T"}, {"9", "A", "T"}}));
    EXPECT_TRUE(filtered.GetOptions().IsFiltered());
    options.rangeSettings.filtered = false;
    const CDifferenceCollection switchedOff(contig.reference.Get(), contig.Reads(), options);
    EXPECT_EQ(switchedOff.GetSequenceDifferenceCount(read), 5) << "a range that is not switched on restricts nothing";
    EXPECT_EQ(switchedOff.GetOptions().FilterDescription(), "Unfiltered");
    options.rangeSettings.filtered = true;
    // The switch is on but the range is empty. Taken literally this would compare nothing, so the
    // collection has to turn the filter off in the options it reports.
    options.rangeSettings.range.ranges = RangeList();
    const CDifferenceCollection unfiltered(contig.reference.Get(), contig.Reads(), options);
    EXPECT_EQ(unfiltered.GetSequenceDifferenceCount(read), 5) << "a filter that keeps nothing is switched off";
    EXPECT_EQ(unfiltered.GetOptions().FilterDescription(), "Unfiltered");
}

TEST(DifferenceCollection, EditsKeepTheCountsInStep)
{
    Contig contig("ACGTACGTACGT");
    CPersistentAlignment* read = contig.Add("ACGTTCGTACGA", 0, "read");
    CPersistentAlignment* other = contig.Add("ACGTACGTACGT", 0, "other");
    (void)contig.contig->GetChildExtent();
    ComparisonOptions options;
    options.gatherDisplayInfo = true;
    CDifferenceCollection collection(contig.reference.Get(), contig.Reads(), options);
    ASSERT_EQ(collection.GetDifferenceCount(), 2);
    // Position 5 is index 4 in SetBaseAt, because positions count from 1 and both reads start at
    // column 0 without gaps.
    const CPosition five{5, 0, 0};
    ASSERT_TRUE(collection.WasDisplayInfoGathered());
    ASSERT_NE(collection.GetDisplayInfo(five, read), nullptr);
    EXPECT_EQ(collection.GetDisplayInfo(five, read)->base, Encode("T")[0]);
    EXPECT_EQ(collection.GetDisplayInfo(five, read)->confidence, 255) << "no confidence values";

    // The base is changed first and reported second, because UpdatePosition must find the new
    // letter in the data. An A equals the reference here, so the difference disappears from all
    // counts.
    read->GetData()->SetBaseAt(4, Encode("A")[0]);
    collection.UpdatePosition(five, read);
    EXPECT_EQ(collection.GetDifferenceCount(), 1);
    EXPECT_EQ(collection.GetSequenceDifferenceCount(read), 1);
    EXPECT_EQ(collection.GetDifferingSequenceCount(five), 0);
    EXPECT_FALSE(collection.HasDifference(five, read));
    // The cell keeps its display record after the difference is gone, now with the new base.
    EXPECT_EQ(collection.GetDisplayInfo(five, read)->base, Encode("A")[0]) << "the display record follows the edit";

    // Brings back a difference at a position whose count had fallen to zero. It has to be placed
    // before the one at 12, not appended after it.
    read->GetData()->SetBaseAt(4, Encode("G")[0]);
    collection.UpdatePosition(five, read);
    EXPECT_EQ(collection.GetDifferenceCount(), 2);
    EXPECT_EQ(collection.GetDifferingSequenceCount(five), 1);
    EXPECT_EQ(DifferencesOf(collection, read), (Found{{"5", "A", "G"}, {"12", "T", "A"}})) << "inserted in position order";

    // This read had no difference until now, so the edit must create its first one and raise the
    // count of a position already in use.
    other->GetData()->SetBaseAt(4, Encode("C")[0]);
    collection.UpdatePosition(five, other);
    EXPECT_EQ(collection.GetDifferingSequenceCount(five), 2);
    EXPECT_EQ(collection.GetDifferenceCount(), 3);
}

// Without a reference argument, each contig is compared with the reference inside it, and the
// differences are filed under the contig, not under its read. GetReference gives the one from the
// first contig.
TEST(DifferenceCollection, ListOnlyCollectionComparesContigsWithTheirOwnReference)
{
    Contig first("ACGTACGTAC");
    first.Add("ACGTTCGTAC", 0, "read");
    (void)first.contig->GetChildExtent();
    Contig second("ACGTACGTAC");
    second.Add("ACCTACGTAC", 0, "read");
    (void)second.contig->GetChildExtent();
    CAlignmentList contigs;
    contigs.Append(first.contig.Get());
    contigs.Append(second.contig.Get());
    contigs.Append(first.reads[0].Get()); // not a contig: counted, not compared
    const CDifferenceCollection collection(contigs, ComparisonOptions{});
    EXPECT_EQ(collection.GetReference(), first.reference.Get());
    EXPECT_EQ(DifferencesOf(collection, first.contig.Get()), (Found{{"5", "A", "T"}}));
    EXPECT_EQ(DifferencesOf(collection, second.contig.Get()), (Found{{"3", "G", "C"}}));
    EXPECT_EQ(collection.GetSequenceDifferenceCount(first.reads[0].Get()), 0);
    EXPECT_EQ(collection.GetSequenceCount(), 3);
}

TEST(ComparisonOptions, BuiltFromThePreferencesAtEachCall)
{
    // The store starts empty, so the first options show the defaults. The preference table gets a
    // plain pointer, while ownership stays with this test.
    const std::unique_ptr<ExtendedAttributeStore> store = ExtendedAttributeStore::FromText("");
    ThePreferenceTable().SetUserStore(store.get());
    const ComparisonOptions before = ComparisonOptions::FromPreferences();
    EXPECT_FALSE(before.includeAmbiguousMatches);
    EXPECT_FALSE(before.hideLargeGaps);
    EXPECT_FALSE(before.populateAllCells);
    EXPECT_TRUE(before.gatherDisplayInfo) << "always, whatever the preferences hold";
    EXPECT_FALSE(before.rangeSettings.filtered);
    EXPECT_TRUE(before.rangeSettings.range.IsEmpty());
    EXPECT_EQ(before.rangeSettings.flankingBases, 0);

    // The flags change after the first options were built, so the later check on them can show
    // that options are a snapshot and not a view of the preferences.
    ThePreferenceTable().SetFlag("VarianceAllAmbiguities", true);
    ThePreferenceTable().SetFlag("VarianceHideLargeGaps", true);
    ThePreferenceTable().SetFlag("VariancePopulateAllCells", true);
    // Every field of the range settings is copied: the range, its flanking bases and the switch.
    TranslationComparisonOptions range;
    range.range.key = "CDS";
    range.range.name = "tstA CDS";
    range.range.ranges = MakeRangeListFromEnds(CPosition{73}, CPosition{340});
    range.flankingBases = 5;
    range.filtered = true;
    ComparisonOptions after = ComparisonOptions::FromPreferences(range);
    EXPECT_TRUE(after.IsFiltered());
    EXPECT_EQ(after.rangeSettings.flankingBases, 5);
    // The text combines the range's name and the flanking count, not its key.
    EXPECT_EQ(after.FilterDescription(), "Filtered by tstA CDS plus 5 flanking bases");
    EXPECT_TRUE(after.includeAmbiguousMatches);
    EXPECT_TRUE(after.hideLargeGaps);
    EXPECT_TRUE(after.populateAllCells);
    EXPECT_FALSE(before.includeAmbiguousMatches) << "options taken earlier keep their values";
    ComparisonOptions copy = after;
    // Clears the innermost list of the copy; if the two objects shared it, the original would lose
    // its one range as well.
    copy.rangeSettings.range.ranges.ranges.clear();
    EXPECT_EQ(after.rangeSettings.range.ranges.ranges.size(), 1u) << "copies are deep";

    // The report context reads the same preferences, so it must show the flags set above.
    const ReportContext context = ReportContext::FromPreferences("P");
    EXPECT_TRUE(context.hideLargeGaps);
    EXPECT_TRUE(context.includeAmbiguousMatches);
    // Detaches the store before the unique_ptr destroys it, or the shared table would keep a
    // dangling pointer for later tests. The checks above use EXPECT, which does not leave the test
    // early, so this line is reached when one of them fails.
    ThePreferenceTable().SetUserStore(nullptr);
}

} // namespace
