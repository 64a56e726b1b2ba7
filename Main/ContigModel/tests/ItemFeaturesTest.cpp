// Features of items: kept in step with the bases through insertions, deletions, gap columns, gap
// removal and reverse-complementing; gathered from a contig's fragments; stored with the project.
// The items' and features' range lists of contig positions.
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// Both ends are inclusive and count from 0 in display coordinates: 2 to 5 covers four bases.
struct FeatureAt {
    const char* name;
    std::int32_t start;
    std::int32_t end;
};

// The list makes the feature and keeps it; the handle here is needed just to fill it in. The false
// in the setters means display coordinates, which equal the stored ones as long as the item has no
// trim.
void AddTo(CFeatureList& list, const FeatureAt& spec)
{
    HXCounted<CFeature> feature = list.NewFeature();
    feature->SetName(spec.name);
    feature->SetStart(spec.start, false);
    feature->SetEnd(spec.end, false);
}

// name:start-end of every feature, raw, in position order.
std::string Describe(CFeatureList& list)
{
    // Sorting first makes the text independent of the order in which features were added or moved.
    // It reorders the list itself, not a copy, so a caller must not count on the earlier order
    // afterwards.
    list.SortByPosition();
    std::string text;
    for (const auto& feature : list.GetAllFeatures()) {
        if (!text.empty())
            text += ' ';
        text += feature->GetName() + ":" + std::to_string(feature->GetStart(true)) + "-" + std::to_string(feature->GetEnd(true));
        if (feature->IsComplement())
            text += "c";
    }
    return text;
}

// These fragments live in the scratch project database, not in a null one as in the layout tests,
// because the tests also check what the fragment's record says about its features after an edit.
Data FragmentWithFeatures(const std::string& letters, const std::vector<FeatureAt>& features, std::int32_t offset = 0)
{
    Data fragment = Fragment(ScratchProjectDatabase(), letters, offset);
    for (const FeatureAt& spec : features)
        AddTo(*fragment->GetFeatureList(), spec);
    return fragment;
}

TEST(ItemFeatures, BaseEditsMoveCutAndRemoveFeatures)
{
    // Each row starts from a fresh 20-base fragment with a at 2 to 5 and b at 10 to 12, so no row
    // depends on the one before it.
    struct Row {
        const char* name;
        std::function<void(CPersistentAlignmentData&, bool&)> edit;
        const char* features;
        bool changed;
    };
    // Three bases inserted at 4 stretch a to 2 to 8 and push b to 13 to 15. Deleting bases 4 to 7
    // cuts a back to 2 to 3 and draws b back by four to 6 to 8. A feature whose bases all go is
    // removed, and an insertion behind every feature must leave the changed flag false.
    const std::vector<Row> rows = {
        {"insert inside one and before another",
         [](CPersistentAlignmentData& d, bool& changed) { (void)d.InsertBases(255, nullptr, 4, 3, changed, false, nullptr, false); },
         "a:2-8 b:13-15", true},
        {"insert after every feature",
         [](CPersistentAlignmentData& d, bool& changed) { (void)d.InsertBases(255, nullptr, 18, 2, changed, false, nullptr, false); },
         "a:2-5 b:10-12", false},
        {"delete a feature's bases whole",
         [](CPersistentAlignmentData& d, bool& changed) { d.DeleteBases(10, 3, changed, false); }, "a:2-5", true},
        {"delete over a feature's end",
         [](CPersistentAlignmentData& d, bool& changed) { d.DeleteBases(4, 4, changed, false); }, "a:2-3 b:6-8", true},
        {"gaps removed from the kept bases",
         [](CPersistentAlignmentData& d, bool& changed) {
             (void)d.WriteBases(Encode(":").data(), 11, 1, false);
             (void)d.WriteBases(Encode(":").data(), 3, 1, false);
             // Gaps were written over bases 11 and 3, one inside each feature. Taking them out
             // shortens a to 2 to 4, and b first moves back by one and then loses one base, giving
             // 9 to 10. StripGaps does not take the flag, so the row sets it by hand for the
             // common check.
             d.StripGaps();
             changed = true;
         },
         "a:2-4 b:9-10", true},
        {"reversed over the whole length",
         [](CPersistentAlignmentData& d, bool& changed) {
             // On 20 bases position p becomes 19 - p, so a at 2 to 5 turns into 14 to 17 and b at
             // 10 to 12 into 7 to 9. Both are now on the complement strand, and b comes first in
             // position order.
             d.Complement(Codes());
             changed = true;
         },
         "b:7-9c a:14-17c", true},
    };
    for (const Row& row : rows) {
        Data fragment = FragmentWithFeatures("ACGTACGTACGTACGTACGT", {{"a", 2, 5}, {"b", 10, 12}});
        bool changed = false;
        row.edit(*fragment, changed);
        EXPECT_EQ(Describe(*fragment->GetFeatureList()), row.features) << row.name;
        EXPECT_EQ(changed, row.changed) << row.name;
        // The record keeps its own count of features, which has to follow the list through every
        // edit; when b is deleted whole, both must say 1.
        EXPECT_EQ(fragment->GetDBRecord()->CountFeatures(), fragment->GetFeatureList()->Size()) << row.name;
    }
}

TEST(ItemFeatures, SecondaryFeaturesMoveWithTheMainOnes)
{
    // The two lists are separate, but one edit has to move both. Two bases inserted at 0 shift
    // main from 4 to 6 to 6 to 8, and second from 1 to 2 to 3 to 4.
    Data fragment = FragmentWithFeatures("ACGTACGTAC", {{"main", 4, 6}});
    AddTo(*fragment->GetSecondaryFeatureList(), {"second", 1, 2});
    EXPECT_EQ(fragment->CountSecondaryFeatures(true), 1);
    bool changed = false;
    (void)fragment->InsertBases(255, nullptr, 0, 2, changed, false, nullptr, false);
    EXPECT_EQ(Describe(*fragment->GetFeatureList()), "main:6-8");
    EXPECT_EQ(Describe(*fragment->GetSecondaryFeatureList()), "second:3-4");
    // Dropped and reloaded from the record, the secondary list reads the moved feature.
    fragment->RefreshFeatureList();
    // This would read 1 to 2 if the insertion had moved the feature in the loaded list alone and
    // not written it to the record.
    EXPECT_EQ(Describe(*fragment->GetSecondaryFeatureList()), "second:3-4");
}

TEST(ItemFeatures, TrimmedItemsShowFeaturesInKeptCoordinates)
{
    Data fragment = FragmentWithFeatures("ACGTACGTACGTACGT", {{"early", 0, 1}, {"inside", 4, 6}});
    // Display coordinates were taken with no trim: stored 0-1 and 4-6. Now trim off the first 3.
    fragment->GetDBRecord()->SetTrimStart(3);
    // Ten bases are kept from stored position 3 on. The feature early, at stored 0 to 1, lies
    // wholly in the trimmed part: it is left out of the count with false and included with true.
    fragment->GetDBRecord()->SetTrimmedLength(10);
    EXPECT_EQ(fragment->CountFeatures(false), 1);
    EXPECT_EQ(fragment->CountFeatures(true), 2);
    EXPECT_TRUE(fragment->HasFeatures(true));
    // The position asked for is in kept coordinates. Kept 2 is stored 5, inside the feature at 4
    // to 6; stored 2 would hit no feature at all. In the same way its start, stored 4, shows as 4
    // - 3 = 1.
    CFeature* inside = fragment->GetFeatureList()->FeatureAt(2);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GetName(), "inside");
    EXPECT_EQ(inside->GetStart(false), 1);
}

TEST(ItemFeatures, GapColumnsOfAContigMoveItsFragmentsFeatures)
{
    Data first = FragmentWithFeatures("ACGTACGT", {{"x", 3, 5}}, 0);
    Data second = FragmentWithFeatures("GTACGT", {{"y", 0, 1}}, 2);
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(ScratchProjectDatabase(), 2, false));
    contig->AddChild(first.Get(), 100000);
    contig->AddChild(second.Get(), 100000);
    contig->RecomputeContigLength();
    // Column 4 lies within x, which covers columns 3 to 5, so x grows by two to 3 to 7. The second
    // read starts at column 2, so its y covers columns 2 to 3 and ends before the new gaps.
    contig->InsertGapColumns(4, 2); // inside x, after the start of y
    EXPECT_EQ(Describe(*first->GetFeatureList()), "x:3-7");
    EXPECT_EQ(Describe(*second->GetFeatureList()), "y:0-1");

    // The ungapped copy of the contig holds the fragments' features in contig columns, gaps taken
    // out again.
    Data copy = contig->CreateUngappedCopy();
    // The second read's offset of 2 turns y from 0 to 1 into 2 to 3. The feature x spans contig
    // columns 3 to 7, and without the two gap columns it ends at 5 again.
    EXPECT_EQ(Describe(*copy->GetFeatureList()), "y:2-3 x:3-5");

    // Gathered into an item, the same, merged once however often asked.
    auto target = HXCounted<CPersistentAlignment>::Adopt(
        CPersistentAlignment::CreateItemForData(FragmentWithFeatures(std::string(12, 'A'), {}).Get()));
    auto contigItem = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(contig.Get()));
    contigItem->GatherChildFeatures(*target);
    contigItem->GatherChildFeatures(*target);
    // The target receives contig columns with the gaps still in them, so x ends at 7 here and not
    // at 5 as in the ungapped copy. The second gathering must recognise both features and add
    // nothing.
    EXPECT_EQ(Describe(*target->GetFeatureList()), "y:2-3 x:3-7");
    EXPECT_EQ(target->CountFeatures(), 2);
    EXPECT_EQ(target->FeatureAt(5)->GetName(), "x");
}

TEST(ItemFeatures, AddedCopiesAndClearing)
{
    Data source = FragmentWithFeatures("ACGTACGT", {{"one", 0, 2}, {"two", 4, 5}});
    Data target = FragmentWithFeatures("ACGTACGT", {});
    // The target gets copies of its own: clearing them below brings its record's count to 0 while
    // the source's list still reads the same.
    target->AddFeatures(*source->GetFeatureList());
    EXPECT_EQ(Describe(*target->GetFeatureList()), "one:0-2 two:4-5");
    EXPECT_EQ(target->GetDBRecord()->CountFeatures(), 2);
    target->ClearFeatures();
    EXPECT_EQ(target->GetDBRecord()->CountFeatures(), 0);
    EXPECT_EQ(Describe(*source->GetFeatureList()), "one:0-2 two:4-5");
    // A contig has no features of its own to report.
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(ScratchProjectDatabase(), 2, false));
    EXPECT_FALSE(contig->HasFeatures(false));
}

TEST(ItemFeatures, RevertTakesTheFeaturesReadWithTheData)
{
    // The two kinds differ in what a revert brings back. For kMacVector the features read with the
    // data replace the edited ones; for kBases the item ends up with none. The secondary list is
    // emptied either way, and the experimental data keeps its own feature.
    for (const std::uint32_t kind : {DataKind::kMacVector, DataKind::kBases}) {
        Data fragment = FragmentWithFeatures("ACGTACGT", {{"edit", 0, 0}});
        fragment->SaveOriginalData(kind, Codes());
        ASSERT_TRUE(fragment->HasOriginalData());
        AddTo(*fragment->GetOriginalData()->GetFeatureList(), {"read", 1, 2});
        AddTo(*fragment->GetSecondaryFeatureList(), {"second", 3, 3});
        auto item = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(fragment.Get()));
        ASSERT_TRUE(item->RevertToExperimentalData());
        EXPECT_EQ(Describe(*fragment->GetFeatureList()), kind == DataKind::kMacVector ? "read:1-2" : "");
        EXPECT_EQ(fragment->GetSecondaryFeatureList()->Size(), 0);
        EXPECT_EQ(fragment->GetOriginalData()->GetFeatureCount(), 1);
    }
}

// Reduces a range list to its pairs of base indexes, so that a mismatch can be compared and
// printed as plain numbers.
std::vector<std::pair<std::int32_t, std::int32_t>> Bases(const RangeList& list)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
    for (const PositionRange& range : list.ranges)
        ends.emplace_back(range.from.baseIndex, range.to.baseIndex);
    return ends;
}

TEST(ItemRanges, OneRangeOrOneRangePerTurnOfACircle)
{
    using Ends = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // Ranges count contig positions from 1 with both ends included: six bases at offset 4 give 5
    // to 10.
    auto linear = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(Fragment(nullptr, "ACGTAC", 4).Get()));
    EXPECT_EQ(Bases(linear->GetRangeList()), (Ends{{5, 10}}));
    auto empty = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(Fragment(nullptr, "").Get()));
    EXPECT_TRUE(empty->GetRangeList().IsEmpty());

    Data reference = Fragment(nullptr, std::string(250, 'G'));
    reference->SetReferenceSequence(true);
    // A circle of 100 under 250 bases makes two and a half turns, hence the ranges 1 to 100, 101
    // to 200 and a short last one, 201 to 250.
    reference->SetCircularLength(100);
    auto circle = HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(reference.Get()));
    const RangeList turns = circle->GetRangeList();
    EXPECT_EQ(Bases(turns), (Ends{{1, 100}, {101, 200}, {201, 250}}));
    EXPECT_FALSE(turns.reversed);
    // The same records from break positions a caller gives.
    EXPECT_EQ(Bases(circle->GetRangeListHelper({0, 100, 200, 250})), Bases(turns));
    // Each neighbouring pair of breaks gives one range, from one past the first break to the
    // second: 0 and 150 give 1 to 150, 150 and 250 give 151 to 250. Without breaks there is no
    // range.
    EXPECT_EQ(Bases(circle->GetRangeListHelper({0, 150, 250})), (Ends{{1, 150}, {151, 250}}));
    EXPECT_TRUE(circle->GetRangeListHelper({}).IsEmpty());

    // A feature's range is that of its display ends in contig positions.
    Data fragment = FragmentWithFeatures("ACGTACGTAC", {{"f", 2, 5}}, 20);
    // The read's offset is 20, so display ends 2 and 5 become 20 + 2 + 1 = 23 and 20 + 5 + 1 = 26.
    const RangeList range = fragment->GetFeatureList()->GetNth(0, true)->GetRangeList();
    EXPECT_EQ(Bases(range), (Ends{{23, 26}}));
}

} // namespace
