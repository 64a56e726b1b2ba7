// Codon tables of items against a reference read in frame 0: a read gives one table over its whole
// length, a contig one table per stretch its members cover inside the coding ranges (split where
// they leave a gap), and a stretch beyond the reference's last codon a table past end with no codons.
#include "Main/Variance/CodonTables.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Item = HXCounted<CPersistentAlignment>;

// 30 bases, ten codons: ATG AAA CCC GGG TTT ACG TGC ATC GAT CCA.
const std::string kReference = "ATGAAACCCGGGTTTACGTGCATCGATCCA";

std::vector<std::uint8_t> CodesOf(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> codes(std::size_t(item.GetData()->GetLength(false)));
    EXPECT_TRUE(item.GetData()->ReadBases(codes.data(), 0, std::int32_t(codes.size()), false));
    return codes;
}

std::string Letters(const CCodon& codon)
{
    std::vector<std::uint8_t> codes(codon.GetBases(), codon.GetBases() + 3);
    return ContigTest::Decode(codes);
}

std::string CodonText(const CodonTable& table)
{
    std::string text;
    for (const CCodon& codon : *table.codons)
        text += (text.empty() ? "" : " ") + Letters(codon);
    return text;
}

std::string SegmentText(const RangeList& segment)
{
    std::string text;
    for (const PositionRange& range : segment.ranges)
        text += (text.empty() ? "" : " ") + std::to_string(range.from.baseIndex) + ".." + std::to_string(range.to.baseIndex);
    return text;
}

struct Reads {
    std::string letters;
    std::int32_t offset;
};

struct ContigCase {
    const char* name;
    std::vector<Reads> reads;
    std::vector<std::string> segments;           // the stretches, as column ranges
    std::vector<std::size_t> firstCodonIndices;  // of each table
    std::vector<std::size_t> counts;
};

class CodonTablesContig : public ::testing::TestWithParam<ContigCase> {};

TEST_P(CodonTablesContig, TablesFollowTheStretchesTheMembersCover)
{
    const ContigCase& c = GetParam();
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    std::vector<Item> members;
    Item reference = ContigTest::ItemOf(kReference, 0);
    contig->AddChild(reference.Get(), 100000, false);
    reference->SetAsReference(true);
    for (const Reads& read : c.reads) {
        members.push_back(ContigTest::ItemOf(read.letters, read.offset));
        contig->AddChild(members.back().Get(), 100000, false);
    }
    (void)contig->GetChildExtent();

    const std::vector<std::uint8_t> codes = CodesOf(*reference);
    const CCodonContainer referenceCodons =
        CCodonContainer::ForFrame(0, codes.data(), std::int32_t(codes.size()), {{0, std::int32_t(codes.size()) - 1}}, false);
    ASSERT_EQ(referenceCodons.size(), 10u);

    std::vector<std::string> segments;
    for (const RangeList& segment : CodonTableBuilder::Segments(referenceCodons, 0, *contig))
        segments.push_back(SegmentText(segment));
    EXPECT_EQ(segments, c.segments);

    CodonTableList result;
    CodonTableBuilder::Build(result, referenceCodons, 0, *contig);
    EXPECT_EQ(result.item, contig.Get());
    std::vector<std::size_t> firsts, counts;
    for (const auto& table : result.tables) {
        firsts.push_back(table->firstCodonIndex);
        counts.push_back(table->count);
        EXPECT_FALSE(table->pastEnd);
        EXPECT_EQ(table->codons->size(), table->count);
        // Each table's codons read in the reference's frame: the first begins at its paired codon.
        if (table->count > 0) {
            EXPECT_EQ(table->codons->begin()->GetPosition(0), table->firstCodon->GetPosition(0));
        }
    }
    EXPECT_EQ(firsts, c.firstCodonIndices);
    EXPECT_EQ(counts, c.counts);
    contig->ReleaseTree();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodonTablesContig,
    ::testing::Values(
        ContigCase{"OneReadOverTheWholeReference", {{kReference, 0}}, {"0..29"}, {0}, {10}},
        // Two reads overlapping each other make one stretch, not two.
        ContigCase{"OverlappingReadsMakeOneStretch", {{kReference.substr(0, 18), 0}, {kReference.substr(9), 9}}, {"0..29"}, {0}, {10}},
        // A gap between the reads inside the one coding range splits the tables at the gap.
        ContigCase{"AGapInsideTheCodingRangeSplitsTheTables",
                   {{kReference.substr(0, 12), 0}, {kReference.substr(18), 18}}, {"0..11", "18..29"}, {0, 6}, {4, 4}},
        // A read that starts inside a codon pairs with the next reference codon.
        ContigCase{"AStretchStartingInsideACodonPairsWithTheNextCodon", {{kReference.substr(4, 14), 4}}, {"4..17"}, {2}, {4}}),
    [](const ::testing::TestParamInfo<ContigCase>& info) { return std::string(info.param.name); });

struct FragmentCase {
    const char* name;
    std::string letters;
    std::int32_t offset;
    std::size_t referenceLength; // bases of the reference read
    std::string codons;          // of the one table
    std::size_t firstCodonIndex;
    bool pastEnd;
};

class CodonTablesFragment : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(CodonTablesFragment, AReadGivesOneTableOverItsWholeLength)
{
    const FragmentCase& c = GetParam();
    const std::string referenceLetters = kReference.substr(0, c.referenceLength);
    const std::vector<std::uint8_t> codes = ContigTest::Encode(referenceLetters);
    const CCodonContainer referenceCodons =
        CCodonContainer::ForFrame(0, codes.data(), std::int32_t(codes.size()), {{0, std::int32_t(codes.size()) - 1}}, false);
    Item read = ContigTest::ItemOf(c.letters, c.offset);

    CodonTableList result;
    CodonTableBuilder::Build(result, referenceCodons, 0, *read);
    ASSERT_EQ(result.tables.size(), 1u);
    const CodonTable& table = *result.tables.front();
    EXPECT_EQ(table.pastEnd, c.pastEnd);
    EXPECT_EQ(table.firstCodonIndex, c.firstCodonIndex);
    EXPECT_EQ(CodonText(table), c.codons);
    EXPECT_EQ(table.count, table.codons->size());
    if (c.pastEnd) {
        EXPECT_EQ(table.count, 0u);
        EXPECT_TRUE(table.firstCodon == referenceCodons.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodonTablesFragment,
    ::testing::Values(
        FragmentCase{"AReadOverTheReference", kReference, 0, 30, "ATG AAA CCC GGG TTT ACG TGC ATC GAT CCA", 0, false},
        // The read's own bases, in the reference's frame from the column of its paired codon.
        FragmentCase{"AReadWithAChangedCodon", "CCCGTGTTT", 6, 30, "CCC GTG TTT", 2, false},
        FragmentCase{"AReadStartingInsideACodon", "AACCCGGGT", 4, 30, "CCC GGG", 2, false},
        // The table never has more codons than the reference has left.
        FragmentCase{"AReadLongerThanTheReference", kReference, 0, 12, "ATG AAA CCC GGG", 0, false},
        FragmentCase{"AReadAfterTheLastCodon", "ACGTGC", 15, 12, "", 4, true}),
    [](const ::testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.name); });

TEST(CodonBasePositions, EachBaseOfACodonIsPlacedAtItsOwnPosition)
{
    Item read = ContigTest::ItemOf("ATGAAACCC", 0);
    const std::vector<std::uint8_t> codes = CodesOf(*read);
    const CCodonContainer codons = CCodonContainer::ForFrame(0, codes.data(), 9, {{0, 8}}, false);
    ASSERT_EQ(codons.size(), 3u);
    std::array<BasePositionRange, 3> positions;
    CodonBasePositions(positions, *(codons.begin() + 1), *read);
    for (int which = 0; which < 3; ++which) {
        EXPECT_EQ(positions[std::size_t(which)].start, read->GetData()->GetPosition(3 + which));
        EXPECT_EQ(positions[std::size_t(which)].end, positions[std::size_t(which)].start);
    }
    EXPECT_NE(positions[0].start, positions[2].start);
}

TEST(MergeTouchingRanges, JoinsTouchingAndOverlappingRangesInColumnOrder)
{
    RangeList list;
    for (auto [first, last] : std::vector<std::pair<int, int>>{{20, 25}, {0, 4}, {5, 9}, {8, 12}, {14, 15}})
        list.ranges.push_back(ColumnRangeList(first, last).ranges.front());
    EXPECT_EQ(SegmentText(MergeTouchingRanges(list)), "0..12 14..15 20..25");
    EXPECT_TRUE(MergeTouchingRanges(RangeList()).IsEmpty());
}

} // namespace
