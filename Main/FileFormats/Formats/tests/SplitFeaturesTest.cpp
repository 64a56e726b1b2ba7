// Split feature parts joined into one record, and the order of records for the feature layout.
#include "Main/FileFormats/Formats/SplitFeatures.h"

#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"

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

// The positions a record is drawn at: a contig's record moves by its offset, a fragment's stays in
// the fragment's own positions; the ends close, overlapping ranges unite and the strand stays.
TEST(SplitFeatures, PositionRangesMoveOnlyAContigsRecords)
{
    FeatureRecord record = Record("CDS", "join(11..20,19..30,41..45)", {{10, 20}, {18, 30}, {40, 45}}, 5);
    record.ranges.flag = true;
    const auto fragment = ContigTest::Fragment(nullptr, "ACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGTACGT");
    const auto contig = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    ASSERT_TRUE(contig->IsContig());
    const ::PositionRanges own = record.PositionRanges(*fragment);
    EXPECT_EQ(own.pairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 29}, {40, 44}}));
    EXPECT_TRUE(own.reversed);
    const ::PositionRanges moved = record.PositionRanges(*contig);
    EXPECT_EQ(moved.pairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{15, 34}, {45, 49}}));
    EXPECT_TRUE(moved.reversed);
}

} // namespace
} // namespace SplitFeatures
