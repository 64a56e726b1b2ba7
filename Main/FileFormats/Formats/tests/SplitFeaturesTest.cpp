// Split feature parts joined into one record, and the order of records for the feature layout.
#include "Main/FileFormats/Formats/SplitFeatures.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Variance/RangeLists/RangeList.h"

#include <gtest/gtest.h>

#include <algorithm>

// Inside the namespace rather than with a using-directive: the feature import's range list of
// the same name shares these tests' compilation unit.
namespace SplitFeatures {
namespace {

FeatureRecord Record(const std::string& name, const std::string& location, std::vector<std::pair<std::int32_t, std::int32_t>> ranges,
                     std::int32_t offset = 0)
{
    FeatureRecord record;
    record.name = name;
    record.locationText = location;
    record.ranges.ranges = std::move(ranges);
    record.offset = offset;
    return record;
}

TEST(SplitFeatures, WhatCountsAsAPart)
{
    EXPECT_TRUE(IsSplitFeaturePart(Record("exon [1]", "join(1..10,20..30)", {})));
    EXPECT_TRUE(IsSplitFeaturePart(Record("exon[3]", "x", {})));
    EXPECT_FALSE(IsSplitFeaturePart(Record("exon [a]", "x", {})));
    EXPECT_FALSE(IsSplitFeaturePart(Record("[2]", "x", {})));
    EXPECT_FALSE(IsSplitFeaturePart(Record("exon [1]", "", {}))) << "neither location nor key";
    EXPECT_EQ(SplitPartBaseName("  exon  [12] "), "exon");
    EXPECT_EQ(SplitPartBaseName("plain"), "plain");
}

TEST(SplitFeatures, PartsOfOneLocationJoin)
{
    SplitFeatureMerger merger;
    merger.Add(Record("exon [1]", "L1", {{0, 10}}));
    merger.Add(Record("exon [2]", "L1", {{20, 30}}, 5)); // its item lies 5 further in the parent
    merger.Add(Record("exon [3]", "L1", {}));            // a later part without ranges is dropped
    merger.Add(Record("exon [1]", "L2", {{40, 50}}));    // another location: a group of its own
    std::vector<FeatureRecord> output;
    merger.MergeAll(output);
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0].name, "exon");
    EXPECT_EQ(output[0].ranges.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 10}, {25, 35}}));
    EXPECT_EQ(output[1].ranges.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{40, 50}}));
}

TEST(SplitFeatures, UnionMergesTouchingRangesAndKeepsOrder)
{
    BaseRangeList a{{{0, 5}, {20, 25}}, true};
    BaseRangeList b{{{5, 8}, {10, 12}}, false};
    const BaseRangeList united = UniteRangeLists(a, b);
    EXPECT_EQ(united.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 8}, {10, 12}, {20, 25}}));
    EXPECT_FALSE(united.flag);
    EXPECT_TRUE(UniteRangeLists(BaseRangeList{}, a).flag) << "an empty side gives the other, flag included";
}

TEST(SplitFeatures, EqualStartsSortTheLongerFirst)
{
    std::vector<FeatureRecord> records = {Record("short", "", {{10, 12}}), Record("late", "", {{30, 40}}),
                                          Record("long", "", {{10, 20}}), Record("shifted", "", {{0, 2}}, 5)};
    std::sort(records.begin(), records.end(), CompareFeatureRecords);
    std::vector<std::string> names;
    for (const auto& record : records)
        names.push_back(record.name);
    EXPECT_EQ(names, (std::vector<std::string>{"shifted", "long", "short", "late"}));
}

// The positions a record covers as its item numbers them: a contig's record moves by its offset,
// a fragment's stays in the fragment's own columns; each end becomes the item's position of that
// column, so a fragment numbered backwards (a reverse-complemented read) counts down and reads the
// other way, and overlapping ranges unite.
TEST(SplitFeatures, PositionRangesAreTheItemsNumbersOfTheColumns)
{
    FeatureRecord record = Record("CDS", "join(11..20,19..30,41..45)", {{10, 20}, {18, 30}, {40, 45}}, 5);
    record.ranges.flag = true;
    const std::string letters = "ACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT"; // 48 columns
    struct Case {
        const char* item;
        int kind; // 3 fragment, 2 contig
        bool numberedBackwards;
        const char* text; // worded, in reading order
        bool reversed;
    };
    const Case cases[] = {
        {"forward fragment", 3, false, "45 to 41, 30 to 11", true},
        {"fragment numbered backwards", 3, true, "4 to 8, 19 to 38", false},
        {"contig, moved by its offset", 2, false, "50 to 46, 35 to 16", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        HXCounted<CPersistentAlignmentData> item =
            c.kind == 3 ? ContigTest::Fragment(nullptr, letters)
                        : HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
        if (c.kind == 2) {
            const std::vector<std::uint8_t> codes = ContigTest::Encode(letters + letters);
            item->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            item->GetDBRecord()->SetTrimStart(0);
            item->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        }
        ASSERT_EQ(item->IsContig(), c.kind == 2);
        if (c.numberedBackwards) { // from its last column, which is 1
            item->GetDBRecord()->SetNumberingReversed(true);
            item->SetNumberingOrigin(std::int32_t(letters.size()) - 1, 0);
        }
        const RangeList positions = record.PositionRanges(*item);
        EXPECT_EQ(FormatRangeListText(positions, 1, false), c.text);
        EXPECT_EQ(positions.reversed, c.reversed);
    }
}

} // namespace
} // namespace SplitFeatures
