// Tool panes in a headless window: one area shown and the other parked, collapsing and expanding
// with the corner pane following, the grow icon's command, cursor and icons, the content height,
// detaching and attaching, and each area deleted exactly once whatever the state (under ASan).
#include "Main/UIExtensions/ToolPanes.h"

#include "Main/Framework/CArray.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr long kExpand = 4242;
constexpr SInt16 kContentHeight = 40;

class ToolPanes : public HeadlessWindowTest {
protected:
    CToolPane* MakePane(bool growIcon = true, bool corner = true)
    {
        auto* pane = new CToolPane;
        pane->InitToolPane(root.get(), &receiver, &clientData, kExpand, kContentHeight, growIcon, corner, true);
        return pane;
    }
    static bool IsSubview(CView* enclosure, CView* view)
    {
        CVoidPtrArray* subviews = enclosure->GetSubviews();
        if (!subviews)
            return false;
        for (long i = 1; i <= subviews->GetCount(); ++i)
            if (subviews->GetItem(i) == view)
                return true;
        return false;
    }
    // A pane's frame in window coordinates.
    static Rect InWindow(CPane* pane)
    {
        LongRect frame;
        pane->GetFrame(&frame);
        Rect window;
        pane->FrameToWindowRect(&frame, &window);
        return window;
    }
    std::size_t Count(Platform::DrawKind kind) const
    {
        std::size_t n = 0;
        for (const auto& op : screen.ops)
            n += op.kind == kind;
        return n;
    }

    CommandRecorder receiver;
    int clientData = 7;
};

TEST_F(ToolPanes, ExpandedShowsTheContentAndParksTheStrip)
{
    CToolPane* pane = MakePane();
    EXPECT_FALSE(pane->IsCollapsed());
    EXPECT_TRUE(IsSubview(pane, pane->GetContentArea()));
    EXPECT_FALSE(IsSubview(pane, pane->GetCollapsedStrip()));
    EXPECT_EQ(pane->GetContentHeight(), kContentHeight);
    EXPECT_EQ(pane->GetHeightDifference(), kContentHeight - (CToolPane::kCollapsedHeight + 2));
    EXPECT_EQ(InWindow(pane).right - InWindow(pane).left, 400) << "stretched to the window";
    EXPECT_EQ(InWindow(pane->GetContentArea()).left, -1);
    EXPECT_EQ(InWindow(pane->GetContentArea()).right, 401);
    EXPECT_LT(InWindow(pane->GetCollapsedStrip()).top, -4000) << "parked far above";
    EXPECT_EQ(InWindow(pane->GetCornerPane()).top, kContentHeight - 1 + 1);
    LongRect interior;
    pane->GetInterior(&interior);
    LongRect frame;
    pane->GetFrame(&frame);
    EXPECT_EQ(interior.top, frame.top + kContentHeight);
}

TEST_F(ToolPanes, CollapsingAndExpanding)
{
    CToolPane* pane = MakePane();
    const Rect cornerExpanded = InWindow(pane->GetCornerPane());

    // An argument that is not the current state changes and draws nothing.
    screen.clear();
    pane->ToggleCollapsed(true);
    EXPECT_FALSE(pane->IsCollapsed());
    EXPECT_TRUE(screen.ops.empty());

    pane->ToggleCollapsed(false);
    EXPECT_TRUE(pane->IsCollapsed());
    EXPECT_TRUE(IsSubview(pane, pane->GetCollapsedStrip()));
    EXPECT_FALSE(IsSubview(pane, pane->GetContentArea()));
    EXPECT_LT(InWindow(pane->GetContentArea()).top, -4000);
    EXPECT_EQ(InWindow(pane->GetCollapsedStrip()).top, -1);
    const Rect cornerCollapsed = InWindow(pane->GetCornerPane());
    EXPECT_EQ(cornerCollapsed.top, cornerExpanded.top - pane->GetHeightDifference());
    EXPECT_EQ(cornerCollapsed.bottom, cornerExpanded.bottom) << "the bottom stays";
    EXPECT_FALSE(screen.ops.empty()) << "drawn at once";

    pane->ToggleCollapsed(true);
    EXPECT_FALSE(pane->IsCollapsed());
    const Rect cornerAgain = InWindow(pane->GetCornerPane());
    EXPECT_TRUE(EqualRect(&cornerAgain, &cornerExpanded));
    EXPECT_EQ(InWindow(pane->GetContentArea()).top, -1);
}

TEST_F(ToolPanes, AreasAreDeletedOnceInEitherState)
{
    for (bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "collapsed" : "expanded");
        CToolPane* pane = MakePane();
        if (collapsed)
            pane->ToggleCollapsed(false);
        delete pane;
    }
    // And with the window's views.
    CToolPane* pane = MakePane();
    pane->ToggleCollapsed(false);
    root.reset();
}

TEST_F(ToolPanes, TheGrowIconExpandsAndShowsItsIcons)
{
    CToolPane* pane = MakePane();
    pane->ToggleCollapsed(false);
    auto* icon = dynamic_cast<CToolAreaGrowIcon*>(static_cast<CView*>(pane->GetCollapsedStrip()->GetSubviews()->GetItem(1)));
    ASSERT_NE(icon, nullptr);
    const Rect where = InWindow(icon);
    EXPECT_EQ(where.right - where.left, 48);
    EXPECT_EQ(where.bottom - where.top, 16);
    EXPECT_EQ(where.left, -1 + 7);

    screen.clear();
    const Rect all{-10, -10, 300, 500};
    icon->DrawNow(&all);
    // The three small icons of 'SICN' 199 side by side, each 16 x 16; no empty outline.
    std::vector<SInt16> iconLefts;
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::EraseRect && op.local.right - op.local.left == 16 &&
            op.local.bottom - op.local.top == 16)
            iconLefts.push_back(op.local.left);
    ASSERT_EQ(iconLefts.size(), 3u);
    EXPECT_EQ(iconLefts[1] - iconLefts[0], 16);
    EXPECT_EQ(iconLefts[2] - iconLefts[0], 32);
    EXPECT_EQ(Count(Platform::DrawKind::FrameRect), 0u);

    icon->SetViewCursor(Point{SInt16(where.top + 2), SInt16(where.left + 2)}, nullptr);
    EXPECT_EQ(Platform::CurrentCursorId(), CToolAreaGrowIcon::kCursor);

    // The icon reaches above the strip; its lower part, inside the strip, takes the click.
    ClickAt(Point{3, SInt16(where.left + 20)});
    ASSERT_EQ(receiver.commands.size(), 1u);
    EXPECT_EQ(receiver.commands[0], kExpand);

    // Without a grow icon the strip is 0 pixels high and holds nothing.
    CToolPane* plain = MakePane(false, false);
    EXPECT_EQ(plain->GetCollapsedStrip()->GetSubviews(), nullptr);
    EXPECT_EQ(plain->GetHeightDifference(), kContentHeight);
    EXPECT_EQ(plain->GetCornerPane(), nullptr);
}

TEST_F(ToolPanes, ContentHeightMovesTheCornerWhileExpanded)
{
    CToolPane* pane = MakePane();
    const Rect corner = InWindow(pane->GetCornerPane());
    pane->SetContentHeight(60);
    EXPECT_EQ(pane->GetContentHeight(), 60);
    EXPECT_EQ(pane->GetHeightDifference(), 60 - (CToolPane::kCollapsedHeight + 2));
    EXPECT_EQ(InWindow(pane->GetCornerPane()).top, corner.top + 20);
    EXPECT_EQ(InWindow(pane->GetCornerPane()).bottom, corner.bottom);

    // Collapsed, the content area is not resized.
    pane->ToggleCollapsed(false);
    pane->SetContentHeight(90);
    EXPECT_EQ(pane->GetContentHeight(), 60);
}

TEST_F(ToolPanes, DetachedAndAttachedAgain)
{
    CToolPane* pane = MakePane();
    pane->DetachFromWindow();
    EXPECT_TRUE(pane->IsDetached());
    EXPECT_FALSE(IsSubview(root.get(), pane));
    EXPECT_FALSE(pane->IsVisible());

    EXPECT_EQ(pane->AttachToWindow(root.get()), &clientData);
    EXPECT_FALSE(pane->IsDetached());
    EXPECT_TRUE(IsSubview(root.get(), pane));
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_EQ(InWindow(pane).top, 0);

    // A detached pane outlives the window it came from without reaching back into it.
    pane->DetachFromWindow();
    root.reset();
    delete pane;
}

} // namespace
