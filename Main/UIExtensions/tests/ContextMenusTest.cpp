// Context menus popped up at points of panes and windows of a running application (the point
// must reach the screen where the pop-up opens, or the queued release misses the item), and the
// screen rectangle of a document's window.
#include "Main/UIExtensions/ContextMenus.h"

#include "Main/Framework/CBartender.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

namespace {

constexpr short kColourMenu = 3650; // its second item is Red, command 1032

// The target: it enables the colours, so their items can be chosen.
class ColourCommander : public CommandRecorder {
public:
    void EnableCommands() override
    {
        for (long command = 1030; command <= 1037; ++command)
            gBartender->EnableCommand(command);
    }
};

class ContextMenus : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gTarget = &commander;
    }
    void TearDown() override
    {
        gTarget = nullptr;
        stopApplication();
    }

    // The menu opens with its first item under the global point: a release one item lower
    // chooses the second.
    static void ReleaseOnSecondItem(Point global)
    {
        EventRecord e{};
        e.what = mouseUp;
        e.where = Point{SInt16(global.v + kItemHeight + kItemHeight / 2), SInt16(global.h + 10)};
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }

    ColourCommander commander;
};

TEST_F(ContextMenus, PopUpAtTheViewsPointOnTheScreen)
{
    // The dialog's content is global (200, 200) to (410, 600).
    SimpleOkDialog dialog(app, "Reads", "", "OK");
    auto* pane = new CBlankPane(dialog.dlg.GetContents(), &dialog.dlg, 100, 50, 10, 20, kSizeFixed, kSizeFixed);
    const struct {
        const char* name;
        CView* view;
        Point point;
        Point global;
    } cases[] = {
        {"a pane", pane, Point{5, 5}, Point{200 + 20 + 5, 200 + 10 + 5}},
        {"the window", &dialog.dlg, Point{30, 40}, Point{230, 240}},
    };
    for (const auto& c : cases) {
        commander.commands.clear();
        ReleaseOnSecondItem(c.global);
        EXPECT_EQ(ShowContextMenu(kColourMenu, c.point, &commander, c.view), 1032) << c.name;
        EXPECT_EQ(commander.commands, std::vector<long>{1032}) << c.name;
    }
    // Released away from the menu: nothing chosen, nothing sent.
    commander.commands.clear();
    ReleaseOnSecondItem(Point{20, 20});
    EXPECT_EQ(ShowContextMenu(kColourMenu, Point{5, 5}, &commander, pane), 0);
    EXPECT_TRUE(commander.commands.empty());
}

TEST_F(ContextMenus, DocumentContentOnTheScreen)
{
    Rect rect{1, 1, 1, 1};
    GetDocumentContentRect(nullptr, &rect);
    EXPECT_TRUE(EmptyRect(&rect));

    CDocument document;
    GetDocumentContentRect(&document, &rect);
    EXPECT_TRUE(EmptyRect(&rect)) << "no window yet";
    const Rect bounds{60, 70, 260, 470};
    document.SetWindow(new CWindow(&bounds, false, documentProc, false, true, &document));
    GetDocumentContentRect(&document, &rect);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.bottom, 260);
    EXPECT_EQ(rect.right, 470);
}

} // namespace
