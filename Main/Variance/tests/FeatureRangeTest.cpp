// Comparison ranges by feature: indexed names grouped, exact duplicates dropped, overlaps noted,
// merging with flanking bases, and the order and lookup of the dialog's entries.
#include "Main/Variance/FeatureRange.h"

#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"

#include <gtest/gtest.h>

namespace {

struct Annotated {
    HXCounted<CPersistentAlignment> item = ContigTest::ItemOf(std::string(100, 'A'));
    void Add(const std::string& key, const std::string& name, std::int32_t first, std::int32_t last)
    {
        HXCounted<CFeature> feature = item->GetFeatureList()->NewFeature();
        feature->SetKeyByName(key);
        feature->SetName(name);
        feature->SetStart(first, false);
        feature->SetEnd(last, false);
    }
    std::vector<std::string> Entries(const std::string& key)
    {
        FeatureRangeSet set;
        set.Clear(key);
        set.AddFeaturesOf(*item);
        std::vector<std::string> texts;
        for (const auto& entry : set.GetEntries())
            texts.push_back(entry->IdentityText() + (entry->indexedGroup ? " (group)" : "") + (entry->overlap ? " (overlap)" : ""));
        return texts;
    }
};

TEST(FeatureRange, GroupsDuplicatesAndOrder)
{
    Annotated annotated;
    annotated.Add("exon", "exon [1]", 10, 20);
    annotated.Add("exon", "exon [2]", 30, 40);
    annotated.Add("exon", "exon[3] ", 50, 60);
    annotated.Add("exon", "[4]", 70, 71);
    annotated.Add("exon", "exon [a]", 80, 81);
    annotated.Add("exon", "Beta", 5, 6);
    annotated.Add("exon", "beta", 99, 100);
    annotated.Add("exon", "Beta", 5, 6);
    annotated.Add("exon", "Beta", 7, 8);
    annotated.Add("CDS", "other key", 1, 2);
    EXPECT_EQ(annotated.Entries("exon"), (std::vector<std::string>{"[4], 71..72", "beta, 100..100", "Beta, 6..7", "Beta, 8..9",
                                                                      "exon, 3 features (group)", "exon [a], 81..82"}));
}

TEST(FeatureRange, Overlaps)
{
    Annotated annotated;
    annotated.Add("exon", "exon [1]", 10, 20);
    annotated.Add("exon", "exon [2]", 15, 25);
    annotated.Add("gene", "g [1]", 10, 20);
    annotated.Add("gene", "g [2]", 10, 20);
    EXPECT_EQ(annotated.Entries("exon"), std::vector<std::string>{"exon, 2 features (group) (overlap)"});
    EXPECT_EQ(annotated.Entries("gene"), std::vector<std::string>{"g, 11..21 (group)"}) << "the same range twice is no overlap";
}

TEST(FeatureRange, MergingWithFlankingBases)
{
    Annotated annotated;
    annotated.Add("exon", "a", 10, 20);
    annotated.Add("exon", "b", 2, 4);
    annotated.Add("exon", "c", 90, 97);
    FeatureRangeSet set;
    set.Clear(std::string("exon"));
    set.AddFeaturesOf(*annotated.item);
    const FeatureRange combined = set.Combine(5);
    EXPECT_EQ(combined.name, "multiple features");
    EXPECT_TRUE(combined.indexedGroup);
    // Entries sort a (11..21), b (3..5), c (91..98): a is kept as it is, b (indexes 2 to 4) widens to
    // indexes 0 to 9, c (indexes 90 to 97) to 85 to 99, the item's last base.
    EXPECT_EQ(FormatRangeListText(combined.GetRangeList(), 0, false), "1..10 11..21 86..100");
    EXPECT_EQ(combined.Description(), "3 features");

    FeatureRange empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.GetRangeList().IsEmpty());
    EXPECT_FALSE(empty.GetRangeList().reversed);
    empty.Merge(*set.GetEntries()[0], 5);
    EXPECT_EQ(empty.name, "a");
    EXPECT_EQ(FormatRangeListText(empty.GetRangeList(), 0, false), "6..26") << "indexes 10 and 20 widen to 5 and 25";

    EXPECT_NE(set.Find(*set.GetEntries()[0]), nullptr);
    FeatureRange grouped = *set.GetEntries()[0];
    grouped.indexedGroup = true;
    EXPECT_EQ(set.Find(grouped), nullptr) << "a group never matches a single feature";
    const FeatureRangeSet copy = set;
    EXPECT_EQ(copy.GetEntries().size(), 3u);
}

// A table's chosen entries are merged into an empty range when the table is built: an indexed group
// merged first stays a group, and its filter reads as several features, not as the group's name,
// as though one feature.
TEST(FeatureRange, AGroupMergedIntoAnEmptyRangeStaysAGroup)
{
    Annotated annotated;
    annotated.Add("exon", "exon [01]", 40, 49);
    annotated.Add("exon", "exon [02]", 60, 79);
    FeatureRangeSet set;
    set.Clear(std::string("exon"));
    set.AddFeaturesOf(*annotated.item);
    ASSERT_EQ(set.GetEntries().size(), 1u);
    FeatureRange resolved;
    resolved.Merge(*set.GetEntries()[0], 0);
    EXPECT_TRUE(resolved.indexedGroup);
    EXPECT_EQ(resolved.name, "exon");
    EXPECT_EQ(FormatRangeListText(resolved.GetRangeList(), 0, false), "41..50 61..80");
    TranslationComparisonOptions settings;
    settings.range = resolved;
    settings.filtered = true;
    EXPECT_EQ(settings.FilterDescription(), "Filtered by multiple exon features");

    // A single feature merged first stays that feature.
    annotated.Add("gene", "g1", 10, 20);
    FeatureRangeSet genes;
    genes.Clear(std::string("gene"));
    genes.AddFeaturesOf(*annotated.item);
    FeatureRange single;
    single.Merge(*genes.GetEntries()[0], 0);
    EXPECT_FALSE(single.indexedGroup);
    settings.range = single;
    EXPECT_EQ(settings.FilterDescription(), "Filtered by g1");
}

} // namespace
