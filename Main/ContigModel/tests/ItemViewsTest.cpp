// Items beside an item: the view of an edited fragment's original bases and its lifetime, linked
// data, and a second item over the stored record a data item refers to.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "ContigTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

std::vector<std::uint8_t> Confidences(CPersistentAlignment& item)
{
    std::vector<std::uint8_t> values(std::size_t(std::max(item.GetRecord()->GetConfidenceCount(), 0)));
    if (!values.empty())
        item.GetRecord()->ReadConfidences(0, std::int32_t(values.size()), values.data());
    return values;
}

TEST(ItemViews, OriginalDataViewShowsTheBasesAsTheyWereKept)
{
    Item item = ItemOf("GGACGTACC", 5);
    item->KeepBasesAsExperimentalData(DataKind::kBases);
    const std::uint8_t calls[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    item->GetData()->GetOriginalData()->GetDBRecord()->SetConfidences(calls, 9);
    // Edited, trimmed and reversed afterwards: the view still shows the kept bases whole.
    item->DeleteBases(0, 1);
    item->GetRecord()->SetTrimStart(1);
    item->GetRecord()->SetTrimmedLength(3);
    item->GetData()->Complement(Codes());
    ASSERT_NE(Kept(*item->GetData()), "GGACGTACC");

    CPersistentAlignment* view = item->GetOriginalDataView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, item.Get());
    EXPECT_EQ(Kept(*view->GetData()), "GGACGTACC");
    EXPECT_FALSE(view->GetData()->IsComplemented());
    EXPECT_TRUE(view->GetData()->IsOriginalDataView());
    EXPECT_FALSE(item->GetData()->IsOriginalDataView());
    EXPECT_EQ(view->GetData()->GetParent(), item->GetData());
    EXPECT_EQ(item->CountChildren(), 0) << "a view is not a child";
    EXPECT_EQ(Confidences(*view), std::vector<std::uint8_t>(calls, calls + 9));
    EXPECT_EQ(view->GetRecord()->GetTracePositionCount(), 0);
    EXPECT_EQ(item->GetOriginalDataView(), view) << "made once, then the same view";

    // Whoever still holds the view when the item goes keeps a fragment that no longer points back.
    Item held = Item::Share(view);
    item = Item();
    EXPECT_EQ(held->GetData()->GetParent(), nullptr);
    EXPECT_EQ(Kept(*held->GetData()), "GGACGTACC");
}

TEST(ItemViews, NoViewWithoutOriginalBases)
{
    Item plain = ItemOf("ACGT");
    EXPECT_EQ(plain->GetOriginalDataView(), nullptr);

    // A chromatogram is shown by the trace windows, not by a view.
    Item traced = ItemOf("ACGT");
    traced->KeepBasesAsExperimentalData(DataKind::kBases);
    traced->GetData()->GetOriginalData()->GetDBRecord()->SetDataKind(DataKind::kChromatogram);
    EXPECT_EQ(traced->GetOriginalDataView(), nullptr);
    EXPECT_EQ(traced->GetData()->GetOriginalDataViewData(), nullptr);
}

TEST(ItemViews, LinkedDataIsHeldUntilTheLinkIsCleared)
{
    Item a = ItemOf("ACGT");
    Item b = ItemOf("TTGA");
    a->LinkData(b.Get());
    EXPECT_EQ(a->GetData()->GetOriginalDataViewData(), b->GetData());
    b = Item();
    ASSERT_NE(a->GetData()->GetOriginalDataViewData(), nullptr);
    EXPECT_EQ(Kept(*a->GetData()->GetOriginalDataViewData()), "TTGA");
    a->LinkData(nullptr);
    EXPECT_EQ(a->GetData()->GetOriginalDataViewData(), nullptr);
    a->LinkData(nullptr);
    EXPECT_EQ(a->GetData()->GetOriginalDataViewData(), nullptr);
}

TEST(ItemViews, SecondItemOverAStoredRecord)
{
    CHXNeoDatabase database(3);
    database.Create();
    database.MakeCurrent();
    Item stored = Item::Adopt(NewFragment(&database));
    const std::vector<std::uint8_t> codes = Encode("ACGTTG");
    stored->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    stored->GetRecord()->SetTrimStart(0);
    stored->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    stored->Rename("stored", false);
    stored->GetData()->AddToDatabase(database);
    ASSERT_TRUE(stored->GetRecord()->IsStored());

    Item second = Item::Adopt(CPersistentAlignment::NewItemForDataItem(*stored->GetData()));
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), stored.Get());
    EXPECT_NE(second->GetData(), stored->GetData());
    EXPECT_EQ(second->GetRecord()->GetRecordID(), stored->GetRecord()->GetRecordID());
    EXPECT_EQ(second->GetKind(), ItemKind::kFragment);
    EXPECT_EQ(second->GetName(), "stored");
    EXPECT_EQ(Kept(*second->GetData()), "ACGTTG");

    // Records that are not stored, records of another kind and items without a database: none.
    Item loose = Item::Adopt(NewFragment(&database));
    EXPECT_EQ(CPersistentAlignment::NewItemForDataItem(*loose->GetData()), nullptr);
    stored->KeepBasesAsExperimentalData(DataKind::kBases);
    EXPECT_EQ(CPersistentAlignment::NewItemForDataItem(*stored->GetData()->GetOriginalData()), nullptr);
    EXPECT_EQ(CPersistentAlignment::NewItemForDataItem(*ItemOf("AC")->GetData()), nullptr);

    // Every way of making an item leaves it enabled and closed in the item list; the list's open
    // flag is independent of the enabled flag and of the contig icon's own display bit.
    for (CPersistentAlignment* item : {stored.Get(), second.Get(), loose.Get()}) {
        EXPECT_TRUE(item->IsEnabled()) << item->GetName();
        EXPECT_FALSE(item->IsOpenInList()) << item->GetName();
    }
    second->SetDisplayFlag(CPersistentAlignment::kItemOpenInList, true);
    second->SetDisplayFlag(0x20, true);
    EXPECT_TRUE(second->IsOpenInList());
    EXPECT_TRUE(second->IsEnabled());
    second->SetDisplayFlag(CPersistentAlignment::kItemEnabled, false);
    second->SetDisplayFlag(0x20, false);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_TRUE(second->IsOpenInList());
    EXPECT_EQ(second->GetDisplayFlags(), CPersistentAlignment::kItemOpenInList);
    EXPECT_FALSE(stored->IsOpenInList()) << "the flags belong to the item, not to its record";
}

} // namespace
