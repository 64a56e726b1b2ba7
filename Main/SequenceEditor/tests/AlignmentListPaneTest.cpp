// The item table of the manual alignment window: its rows follow the list it shows, as the list
// changes and when it is replaced, and a watched list that goes away first leaves the pane with
// no list and no rows rather than a dangling one. Item lists made from item data and back, the
// data's missing items made with their children's.
#include "Main/SequenceEditor/CAlignmentListPane.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ContigTest;

// A list that says when it goes.
class TrackedList : public CAlignmentList {
public:
    explicit TrackedList(bool* gone) : gone_(gone) {}
    ~TrackedList() override { *gone_ = true; }

private:
    bool* gone_;
};

class TableDocument : public CDocument {
public:
    TableDocument()
    {
        Rect bounds{80, 80, 380, 480};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
        pane = new CAlignmentListPane;
        pane->InitAlignmentListPane(window_, this, 300, 200, 10, 10, kSizeElastic, kSizeElastic);
    }
    CAlignmentListPane* pane = nullptr;
};

class AlignmentListPane : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        document = new TableDocument;
        document->GetWindow()->Select();
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    static void Fill(CAlignmentList& list, int count)
    {
        for (int i = 0; i < count; ++i)
            list.Append(ItemOf("ACGT").Get());
    }
    TableDocument* document = nullptr;
};

TEST_F(AlignmentListPane, RowsFollowTheListAndItsReplacement)
{
    CAlignmentListPane& pane = *document->pane;
    bool eightGone = false, fiveGone = false;
    auto* eight = new TrackedList(&eightGone);
    Fill(*eight, 8);
    pane.SetList(eight, true);
    EXPECT_EQ(pane.GetRowCount(), 8);
    EXPECT_EQ(pane.GetColumnCount(), 1);

    auto five = std::make_unique<TrackedList>(&fiveGone);
    Fill(*five, 5);
    pane.SetList(five.get(), false);
    EXPECT_EQ(pane.GetRowCount(), 5) << "three rows deleted";
    EXPECT_TRUE(eightGone) << "the owned list went with its replacement";

    five->InsertAt(2, ItemOf("GG").Get());
    EXPECT_EQ(pane.GetRowCount(), 6);
    (void)five->RemoveAt(1);
    (void)five->RemoveAt(1);
    EXPECT_EQ(pane.GetRowCount(), 4);
    five->SwapItems(0, 3);
    EXPECT_EQ(pane.GetRowCount(), 4);

    // Replaced, the watched list stays and no longer moves the rows.
    auto other = std::make_unique<CAlignmentList>();
    Fill(*other, 2);
    pane.SetList(other.get(), false);
    EXPECT_FALSE(fiveGone);
    five->Append(ItemOf("TT").Get());
    EXPECT_EQ(pane.GetRowCount(), 2);
    pane.SetList(nullptr, false);
    EXPECT_EQ(pane.GetRowCount(), 0);
}

// A list that the pane only watches may be deleted by its owner while the pane shows it: the pane
// must forget it then (it used to keep the address and read the dead list at the next change).
TEST_F(AlignmentListPane, AWatchedListThatGoesFirstIsForgotten)
{
    CAlignmentListPane& pane = *document->pane;
    auto list = std::make_unique<CAlignmentList>();
    Fill(*list, 3);
    pane.SetList(list.get(), false);
    ASSERT_EQ(pane.GetRowCount(), 3);
    list.reset();
    EXPECT_EQ(pane.GetList(), nullptr);
    EXPECT_EQ(pane.GetRowCount(), 0);
    CAlignmentList next;
    Fill(next, 2);
    pane.SetList(&next, false);
    EXPECT_EQ(pane.GetRowCount(), 2);
    pane.SetList(nullptr, false);
}

TEST_F(AlignmentListPane, ItsOneColumnIsAsWideAsThePane)
{
    CAlignmentListPane& pane = *document->pane;
    const Rect wider{0, 0, 0, 50};
    pane.ResizeByDelta(&wider, false);
    LongRect frame{};
    pane.GetFrame(&frame);
    EXPECT_EQ(pane.GetColumnWidth(0), frame.right - frame.left);
    pane.InsertColumns(1, 0);
    const std::int32_t first = pane.GetColumnWidth(0);
    pane.ResizeByDelta(&wider, false);
    EXPECT_EQ(pane.GetColumnWidth(0), first) << "two columns keep their widths";
}

} // namespace

TEST(AlignmentListBuilders, DataWithoutItemsGetThemWithTheirChildren)
{
    using namespace ContigTest;
    // A contig's data with two fragments, none of them with an item yet, and a fragment that has one.
    auto contig = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    HXCounted<CPersistentAlignmentData> first = Fragment(nullptr, "ACGT"), second = Fragment(nullptr, "GGCC", 2);
    contig->AddChild(first.Get(), 100000);
    contig->AddChild(second.Get(), 100000);
    HXCounted<CPersistentAlignment> owned = ItemOf("TTAA");
    ASSERT_EQ(contig->GetOwner(), nullptr);
    ASSERT_EQ(first->GetOwner(), nullptr);

    std::unique_ptr<CAlignmentList> list(MakeAlignmentListFromData({contig.Get(), owned->GetData()}));
    ASSERT_EQ(list->GetCount(), 2);
    ASSERT_NE(contig->GetOwner(), nullptr);
    EXPECT_EQ(list->GetAt(1), contig->GetOwner());
    EXPECT_EQ(list->GetAt(1)->GetData(), contig.Get());
    EXPECT_EQ(list->GetAt(2), owned.Get()) << "an item that exists is the one listed";
    for (CPersistentAlignmentData* child : {first.Get(), second.Get()}) {
        ASSERT_NE(child->GetOwner(), nullptr) << "the children got their items before the contig was listed";
        EXPECT_EQ(child->GetOwner()->GetData(), child);
    }

    std::unique_ptr<CAlignmentDataList> back(MakeAlignmentDataListFromItems({list->GetAt(2), list->GetAt(1)}));
    ASSERT_EQ(back->GetCount(), 2);
    EXPECT_EQ(back->GetAt(1), owned->GetData());
    EXPECT_EQ(back->GetAt(2), contig.Get());
    EXPECT_TRUE(back->Contains(contig.Get()));
    EXPECT_FALSE(back->Contains(first.Get())) << "a child of a listed item is not itself listed";
    // Identity, not equality: a fragment with the same letters is another entry.
    HXCounted<CPersistentAlignmentData> twin = Fragment(nullptr, "TTAA");
    EXPECT_FALSE(back->Contains(twin.Get()));
}
