// The contig edit task's set-up: the name and undone flag start afresh, the editor's contig is held
// for as long as the task lives (and only that long), a task without an editor keeps what it held,
// and normalising a contig moves its rows back to column 0 once.
#include "Main/ContigEditor/ContigEditTask.h"

#include "Main/Documents/CAlignmentDocument.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

Item NewContig()
{
    return Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
}

// An editor document as far as the task sees one: the document of a contig item.
class ContigDocument : public CAlignmentDocument {
public:
    explicit ContigDocument(CPersistentAlignment& contig) : CAlignmentDocument(contig, false) {}
};

class Task : public CContigEditTask {
public:
    using CContigEditTask::HoldItem;
    void Undo() override { CContigEditTask::Undo(); }
};

std::int32_t References(CPersistentAlignment& item)
{
    return item.GetReferenceCount();
}

TEST(ContigEditTask, InitialisingWithAnEditorHoldsItsContigUntilTheTaskGoes)
{
    Item contig = NewContig();
    contig->GetRecord()->SetComplemented(1);
    const std::int32_t before = References(*contig);
    {
        ContigDocument document(*contig);
        auto task = std::make_unique<Task>();
        task->Undo();
        ASSERT_TRUE(task->IsUndone());
        task->InitContigEditTask(9, &document);
        EXPECT_EQ(task->GetNameIndex(), 9);
        EXPECT_FALSE(task->IsUndone()) << "the undone flag starts afresh";
        EXPECT_EQ(task->GetDocument(), &document);
        EXPECT_EQ(task->GetItem(), contig.Get());
        EXPECT_EQ(task->GetStrandStamp(), 1);
        EXPECT_EQ(References(*contig), before + 1);
        task.reset();
        EXPECT_EQ(References(*contig), before) << "the task gives its reference back";
    }
}

TEST(ContigEditTask, WithoutAnEditorTheHeldItemStays)
{
    Item fragment = ItemOf("ACGT");
    Item contig = NewContig();
    const std::int32_t before = References(*fragment);
    Task task;
    task.HoldItem(fragment.Get());
    task.InitContigEditTask(17, nullptr);
    EXPECT_EQ(task.GetNameIndex(), 17);
    EXPECT_EQ(task.GetDocument(), nullptr);
    EXPECT_EQ(task.GetItem(), fragment.Get());
    EXPECT_EQ(References(*fragment), before + 1);

    // An editor's contig takes the place of the item held before, which is given back.
    ContigDocument document(*contig);
    task.InitContigEditTask(8, &document);
    EXPECT_EQ(task.GetItem(), contig.Get());
    EXPECT_EQ(References(*fragment), before);
}

TEST(ContigEditTask, NormalizingMovesTheRowsToColumnZeroOnce)
{
    Item contig = NewContig();
    contig->AppendChild(ItemOf("ACGT", 3).Get(), false, true);
    contig->AppendChild(ItemOf("GGGGGG", 5).Get(), false, true);
    ContigDocument document(*contig);
    Task task;
    EXPECT_FALSE(task.NormalizeContig()) << "no contig yet";
    task.InitContigEditTask(7, &document);
    EXPECT_TRUE(task.NormalizeContig());
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetOffset(), 0);
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 2);
    EXPECT_EQ(contig->GetData()->GetStoredLength(false), 8);
    EXPECT_FALSE(task.NormalizeContig()) << "nothing left to change";

    Task fragmentTask;
    fragmentTask.HoldItem(ItemOf("ACGT", 4).Get());
    EXPECT_FALSE(fragmentTask.NormalizeContig()) << "a fragment is no contig";
}

} // namespace
