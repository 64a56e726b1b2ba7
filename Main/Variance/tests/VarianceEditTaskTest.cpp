// Correcting a read from the variance table: the base written (marked edited) and the cell
// compared again, undo and redo alternating, a delete in a read writing a gap, and the cell
// selected again on undo.
#include "Main/Variance/VarianceEditTask.h"

#include "ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace VarianceTest;

TEST(VarianceEditTask, ChangeUndoRedo)
{
    Table table = TwoSamples(); // s1 differs at 3 (G -> T) and 17
    CVarianceAdapter& adapter = *table.adapter;
    ASSERT_TRUE(adapter.HasDifferenceAt(0, 0));
    std::vector<std::int32_t> selected;
    CVarianceEditTask task(adapter, [&](std::int32_t cell) { selected.push_back(cell); }, MakeCell(0, 0), ContigTest::Encode("G")[0]);
    CPersistentAlignmentData& s1 = *table.items[1]->GetData();

    task.Do();
    EXPECT_EQ(s1.GetBaseAt(2, false), ContigTest::Encode("G")[0] | 0x80) << "written and marked edited";
    EXPECT_FALSE(adapter.HasDifferenceAt(0, 0));
    EXPECT_EQ(adapter.GetSequenceDifferenceCount(0), 1);
    EXPECT_EQ(table.collection->GetDifferenceCount(), 3);

    task.Undo();
    EXPECT_TRUE(task.IsUndone());
    EXPECT_EQ(s1.GetBaseAt(2, false) & 0x3F, ContigTest::Encode("T")[0]);
    EXPECT_TRUE(adapter.HasDifferenceAt(0, 0));
    EXPECT_EQ(table.collection->GetDifferenceCount(), 4);
    EXPECT_EQ(selected, std::vector<std::int32_t>{MakeCell(0, 0)}) << "undo selects the task's cell";

    task.Redo();
    EXPECT_FALSE(task.IsUndone());
    EXPECT_FALSE(adapter.HasDifferenceAt(0, 0));
    EXPECT_EQ(selected.size(), 2u);
}

TEST(VarianceEditTask, DeleteInAReadWritesAGap)
{
    Table table = TwoSamples();
    CVarianceAdapter& adapter = *table.adapter;
    // Row 3 is position 17 (column 17, after the insertion column), where s1 has T against the
    // reference's A.
    CVarianceDeleteTask task(adapter, {}, MakeCell(3, 0));
    EXPECT_TRUE(task.ReplacesWithGap()) << "a read is never shortened from the table";
    task.Do();
    CPersistentAlignmentData& s1 = *table.items[1]->GetData();
    EXPECT_EQ(s1.GetBaseAt(17, false), 16 | 0x80);
    ASSERT_NE(adapter.GetDifference(3, 0), nullptr);
    EXPECT_EQ(adapter.GetDifference(3, 0)->Describe(true), "Insert base");
    EXPECT_EQ(s1.GetLength(false), 21) << "the read keeps its length";
    task.Undo();
    EXPECT_EQ(s1.GetBaseAt(17, false) & 0x3F, ContigTest::Encode("T")[0]);
    EXPECT_EQ(adapter.GetDifference(3, 0)->Describe(true), "Change base");
    task.Redo();
    EXPECT_EQ(s1.GetBaseAt(17, false), 16 | 0x80) << "a redone delete deletes again";
}

TEST(VarianceEditTask, OutsideTheTableNothingHappens)
{
    Table table = TwoSamples();
    CVarianceEditTask task(*table.adapter, {}, MakeCell(0, 9), ContigTest::Encode("A")[0]);
    task.Do();
    task.Undo();
    EXPECT_EQ(table.collection->GetDifferenceCount(), 4);
}

} // namespace
