// The variance controllers: the reference each comparison kind takes, the refusals with their
// messages, compared items leaving, a contig split or dissolved under the table, removing columns,
// and several contigs against one reference.
#include "Main/Variance/VarianceController.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace VarianceTest;

// Runs the action and gives back the std::string it throws, or a fixed text when it ends normally,
// so a missing refusal shows as a readable mismatch. Only std::string is caught: an exception of
// another type passes through and fails the test that called this.
std::string Thrown(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::string& message) {
        return message;
    }
    return "(nothing thrown)";
}

// Collects the table's compared reads. The loop starts at 1 because items[0] is the reference,
// which must not be compared with itself; for TwoSamples the list holds s1 and s2.
CAlignmentList Reads(const Table& table)
{
    CAlignmentList list;
    for (std::size_t i = 1; i < table.items.size(); ++i)
        list.Append(table.items[i].Get());
    return list;
}

TEST(VarianceController, EachKindComparesWithItsReference)
{
    // Kinds 1 and 2 expect the same item, since in this table the reference read also stands on
    // top. Kind 0 expects the contig itself.
    Table table = TwoSamples();
    struct Case {
        const char* name;
        std::int32_t kind;
        CPersistentAlignment* reference;
    } cases[] = {{"consensus", 0, table.contig.Get()}, {"reference sequence", 1, table.items[0].Get()}, {"top sequence", 2, table.items[0].Get()}};
    for (const Case& c : cases) {
        VarianceControllerBaseSingleContig controller(c.kind, Reads(table), ComparisonOptions{});
        ASSERT_NE(controller.GetAdapter(), nullptr) << c.name;
        EXPECT_EQ(controller.GetCollection()->GetReference(), c.reference) << c.name;
        // The contig counts as referred to for each kind, even where the reference is a read
        // inside it.
        EXPECT_TRUE(controller.RefersToItem(table.contig.Get()));
    }
    // This item is never put into a contig, so kind 0 has no contig to take as its reference and
    // the constructor refuses the list. The unknown kind 7 ends in the same message, while an
    // empty list has a message of its own.
    HXCounted<CPersistentAlignment> loose = ContigTest::ItemOf("ACGT");
    CAlignmentList outside;
    outside.Append(loose.Get());
    EXPECT_EQ(Thrown([&] { VarianceControllerBaseSingleContig(0, outside, ComparisonOptions{}); }), "There is no reference sequence defined.");
    EXPECT_EQ(Thrown([&] { VarianceControllerBaseSingleContig(1, CAlignmentList(), ComparisonOptions{}); }), "The comparison list is empty.");
    EXPECT_EQ(Thrown([&] { VarianceControllerBaseSingleContig(7, Reads(table), ComparisonOptions{}); }), "There is no reference sequence defined.");
}

TEST(VarianceController, ItemsLeavingAndTheContigGoing)
{
    Table table = TwoSamples();
    VarianceControllerBaseSingleContig controller(1, Reads(table), ComparisonOptions{});
    std::vector<std::int32_t> reviewStops;
    controller.stopReview = [&](std::int32_t mode) { reviewStops.push_back(mode); };
    std::vector<CPersistentAlignment*> removed;
    controller.itemRemoved.Connect([&](CPersistentAlignment* item) { removed.push_back(item); });

    // The closing notice stands in for s2 going away; the table still holds the item, so the
    // pointer compared below stays good. The comparison list drops from two items to one without a
    // call to the controller, and the column count is looked at after Refresh.
    table.items[2]->BroadcastChange(ChangeCode::kClosing, nullptr);
    EXPECT_EQ(removed, std::vector<CPersistentAlignment*>{table.items[2].Get()});
    EXPECT_EQ(controller.GetComparisonList().GetCount(), 1);
    EXPECT_TRUE(controller.IsValid());
    controller.Refresh(ComparisonOptions{});
    EXPECT_EQ(controller.GetAdapter()->GetSequenceCount(), 1) << "the column of the removed item is gone";

    // Sends the split notice through the contig's windows without cutting anything. From then on
    // Refresh throws instead of comparing again.
    table.contig->Windows().NotifyObservers(AbstractVarianceController::kContigSplit, nullptr);
    EXPECT_FALSE(controller.IsValid());
    EXPECT_EQ(Thrown([&] { controller.Refresh(ComparisonOptions{}); }), "The Contig has been split.");
    EXPECT_EQ(reviewStops, (std::vector<std::int32_t>{2, 2})) << "the split and the refused refresh both end the review";
}

// A real split: the contig cut at a break in its coverage tells the table over it, which refuses
// to go on with the reason and ends the review; a contig that only lost a lone fragment does not.
TEST(VarianceController, ACutContigInvalidatesItsTable)
{
    // In both cases the read at 5 ends at 14 and the next starts at 30, so nothing covers 15 to
    // 29. In the first case the reads at 30 and 35 overlap and form a second contig; in the second
    // a single read lies beyond the break.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> reads;
        bool split;
    } const cases[] = {
        {"cut in two", {{"ACGTACGTAC", 5}, {"GTACGTACGT", 30}, {"ACGTACGTAC", 35}}, true},
        {"a lone fragment leaves", {{"ACGTACGTAC", 5}, {"GTACGTACGT", 30}}, false},
    };
    for (const Case& c : cases) {
        Table table("ACGTACGTAC", c.reads);
        Item root = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
        VarianceControllerBaseSingleContig controller(1, Reads(table), ComparisonOptions{});
        std::vector<std::int32_t> reviewStops;
        controller.stopReview = [&](std::int32_t mode) { reviewStops.push_back(mode); };
        bool changed = false;
        // The return value is false in both cases, so whether a cut was made is known only from
        // changed.
        ASSERT_FALSE(table.contig->SplitAtCoverageBreaks(*root, changed)) << c.name;
        ASSERT_EQ(changed, c.split) << c.name;
        EXPECT_EQ(controller.IsValid(), !c.split) << c.name;
        if (c.split) {
            EXPECT_EQ(Thrown([&] { controller.Refresh(ComparisonOptions{}); }), "The Contig has been split.");
            EXPECT_EQ(reviewStops.front(), 2) << c.name;
        }
        root->ReleaseTree();
    }
}

TEST(VarianceController, RemovingColumns)
{
    Table table = TwoSamples();
    VarianceControllerBaseSingleContig controller(1, Reads(table), ComparisonOptions{});
    // Selecting both columns would leave nothing to compare, and the refusal leaves the table
    // usable for the next step. With only column 0 selected, s1 leaves the list as well as the
    // table, and s2 moves up to row name 0.
    controller.GetAdapter()->SetSelectedSequences({0, 1});
    EXPECT_EQ(Thrown([&] { controller.RemoveColumns(); }), "Cannot remove all columns from the table.");
    controller.GetAdapter()->SetSelectedSequences({0});
    controller.RemoveColumns();
    EXPECT_EQ(controller.GetComparisonList().GetCount(), 1);
    EXPECT_EQ(controller.GetAdapter()->GetRowName(0), "s2");
}

TEST(VarianceController, SeveralContigsAgainstOneReference)
{
    // Each contig is one column here. The first read changes A to T at position 5 and the second G
    // to C at position 3, which gives the two positions. The contigs have separate reference items
    // with equal letters, and that is enough to compare them together.
    Table first("ACGTACGTAC", {{"ACGTTCGTAC", 0}});
    Table second("ACGTACGTAC", {{"ACCTACGTAC", 0}});
    Table other("TTTTACGTAC", {{"TTTTACGTAC", 0}});
    CAlignmentList contigs;
    contigs.Append(first.contig.Get());
    contigs.Append(second.contig.Get());
    VarianceControllerBaseMultiContig controller(3, contigs, ComparisonOptions{});
    EXPECT_EQ(controller.GetAdapter()->GetSequenceCount(), 2);
    EXPECT_EQ(controller.GetAdapter()->GetPositionCount(), 2);
    EXPECT_FALSE(controller.HasNumberingChanged(first.contig.Get()));

    // The third contig's reference begins with TTTT instead of ACGT, so the list now holds two
    // different references.
    contigs.Append(other.contig.Get());
    EXPECT_EQ(Thrown([&] { VarianceControllerBaseMultiContig(3, contigs, ComparisonOptions{}); }),
              "Your selection contains more than one kind of Reference Sequence.  The Compare Consensus to Reference command requires that you "
              "select just one variant of the Reference Sequence.");
    // The list must hold contigs: a read is refused even though the contig it belongs to has a
    // reference.
    CAlignmentList reads;
    reads.Append(first.items[1].Get());
    EXPECT_EQ(Thrown([&] { VarianceControllerBaseMultiContig(3, reads, ComparisonOptions{}); }), "There is no reference sequence in the comparison list.");
}

} // namespace
