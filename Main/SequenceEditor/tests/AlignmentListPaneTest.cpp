// The item table of the manual alignment window: its rows follow the list it shows, as the list
// changes and when it is replaced, and a watched list that goes away first leaves the pane with
// no list and no rows rather than a dangling one.
#include "Main/SequenceEditor/CAlignmentListPane.h"

#include "Main/ContigModel/CAlignmentList.h"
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
