// The application's buttons and pop-up menus in a headless window, driven by mouse events from
// the queue: pop-ups choosing by release point, command numbers reaching the supervisor, the
// menu bar manager's use counts, labels shrinking, check boxes toggling and telling their group.
#include "Main/UIExtensions/EnhancedControls.h"

#include "Main/Framework/CBartender.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr short kPopUpColourMenu = 310;

class MenuReceiver : public CommandRecorder {
public:
    void EnableCommands() override
    {
        for (long command : enabled)
            gBartender->EnableCommand(command);
    }
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        // Values set on a control say 'CON0' with a 16-bit value; a platform pop-up's choice says
        // it with its command, so only choices are heard here.
        if (reason == kPopupChoiceMade || (reason == kControlValueChanged && hearChoices))
            notices.push_back(*static_cast<long*>(info));
    }
    std::vector<long> notices;
    std::vector<long> enabled{2001, 2002, 2003};
    bool hearChoices = false;
};

class EnhancedControls : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        gBartender = new CBartender(0);
        colours = NewMenu(kPopUpColourMenu, PString("Colour"));
        AppendMenu(colours, PString("Red#2001;Green#2002;Blue#2003"));
        // The bar's own use of the menu: pop-ups must never take it away.
        gBartender->AddMenu(colours, kPopUpColourMenu, true, -1);
    }
    void TearDown() override
    {
        root.reset();
        delete gBartender;
        gBartender = nullptr;
        HeadlessWindowTest::TearDown();
    }

    MenuHandle colours = nullptr;
    MenuReceiver receiver;
};

TEST_F(EnhancedControls, PopUpChoosesByTheReleasePointAndSendsTheCommand)
{
    CEnhancedPopupMenu popup;
    popup.InitPopupMenu(root.get(), &receiver, 200, 20, 10, 10, kSizeFixed, kSizeFixed,
                        CEnhancedPopupMenu::kLabelLeft, kPopUpColourMenu, nullptr);
    EXPECT_EQ(popup.Title(), "Colour");
    EXPECT_EQ(popup.ItemText(), "Red");
    popup.Activate();
    popup.Show();
    const Rect everywhere{-1000, -1000, 1000, 1000};
    popup.DrawNow(&everywhere);
    EXPECT_TRUE(Shown("Colour"));
    EXPECT_TRUE(Shown("Red"));

    // The menu opens with the current item under the mouse at (1, label width) of the pane; a
    // release two items lower chooses Blue.
    const Rect box = popup.BoxRect();
    const Point popPoint{SInt16(100 + 10 + 1), SInt16(100 + 10 + popup.LabelWidth())};
    screen.clear();
    ClickAt(Point{SInt16(10 + box.top + 5), SInt16(10 + box.left + 5)},
            Point{SInt16(popPoint.v + 2 * kItemHeight + 3), SInt16(popPoint.h + 5)});
    EXPECT_EQ(popup.CurrentItem(), 3);
    EXPECT_EQ(popup.ItemText(), "Blue");
    EXPECT_EQ(receiver.commands, (std::vector<long>{2003}));
    EXPECT_EQ(receiver.notices, (std::vector<long>{2003}));
    EXPECT_TRUE(Shown("Blue")); // the box was redrawn

    // Items the chain cannot perform stay disabled: nothing is chosen, nothing is sent.
    receiver.enabled = {2001};
    ClickAt(Point{SInt16(10 + box.top + 5), SInt16(10 + box.left + 5)},
            Point{SInt16(popPoint.v + 3), SInt16(popPoint.h + 5)});
    EXPECT_EQ(popup.CurrentItem(), 3);
    EXPECT_EQ(receiver.commands.size(), 1u);

    // A click beside the box does nothing.
    receiver.enabled = {2001, 2002, 2003};
    ClickAt(Point{SInt16(10 + 5), SInt16(10 + 1)}, Point{SInt16(popPoint.v + 3), SInt16(popPoint.h + 5)});
    EXPECT_EQ(receiver.commands.size(), 1u);
}

TEST_F(EnhancedControls, ByIdPopUpsGiveBackOnlyTheirOwnUseOfTheMenu)
{
    {
        CEnhancedPopupMenu popup;
        popup.InitPopupMenu(root.get(), &receiver, 200, 20, 10, 10, kSizeFixed, kSizeFixed,
                            CEnhancedPopupMenu::kNoLabel, kPopUpColourMenu, nullptr);
        EXPECT_EQ(popup.Menu(), nullptr); // held again only while active
        popup.Activate();
        EXPECT_EQ(popup.Menu(), colours);
        popup.Deactivate();
        popup.Deactivate();
        EXPECT_EQ(gBartender->GetMenuForID(kPopUpColourMenu), colours);

        popup.SelectItemByCommand(2002);
        EXPECT_EQ(popup.CurrentItem(), 2);
        popup.SelectItemByCommand(9999); // no item has it: the first
        EXPECT_EQ(popup.CurrentItem(), 1);
        popup.SelectItem(7); // no such item: ignored
        EXPECT_EQ(popup.CurrentItem(), 1);
    }
    // The bar's use survives every pop-up that came and went.
    EXPECT_EQ(gBartender->GetMenuForID(kPopUpColourMenu), colours);
}

TEST_F(EnhancedControls, OwnMenusAnswerRawItemCodesAndPullDownsShowTheTitle)
{
    MenuHandle own = NewMenu(420, PString("Actions"));
    AppendMenu(own, PString("Align;Trim"));
    CEnhancedPopupMenu popup;
    popup.InitPopupMenu(root.get(), &receiver, 150, 20, 10, 40, kSizeFixed, kSizeFixed, CEnhancedPopupMenu::kPullDown,
                        420, own);
    popup.Activate();
    popup.Show();
    const Rect everywhere{-1000, -1000, 1000, 1000};
    popup.DrawNow(&everywhere);
    EXPECT_TRUE(Shown("Actions"));

    // A pull-down opens with item 1 under the mouse: a release one item lower is Trim.
    const Rect box = popup.BoxRect();
    const Point popPoint{SInt16(100 + 40 + 1), SInt16(100 + 10 + popup.LabelWidth())};
    screen.clear();
    ClickAt(Point{SInt16(40 + box.top + 5), SInt16(10 + box.left + 5)},
            Point{SInt16(popPoint.v + kItemHeight + 3), SInt16(popPoint.h + 5)});
    EXPECT_EQ(receiver.commands, (std::vector<long>{-(420L * 65536 + 2)}));
    EXPECT_TRUE(screen.texts().empty()); // a pull-down is not redrawn after a choice
    EXPECT_EQ(GetMenuHandle(420), nullptr); // the own menu was lent to the menu list only for the pop-up
    DisposeMenu(own);
}

TEST_F(EnhancedControls, LabelsAsWideAsTheBoxShrink)
{
    const struct {
        const char* name;
        SInt16 width;
        SInt16 labelWidth;
    } cases[] = {
        {"a box 60 wide keeps 35 for the label", 60, 60 - 25},
        {"a box narrower than 25 has no label", 20, 0},
    };
    for (const auto& c : cases) {
        CEnhancedPopupMenu popup;
        popup.InitPopupMenu(root.get(), &receiver, c.width, 20, 0, 0, kSizeFixed, kSizeFixed,
                            CEnhancedPopupMenu::kLabelLeft, kPopUpColourMenu, nullptr);
        popup.SetTitle(PString("A label far too wide for its box"));
        popup.Show();
        const Rect everywhere{-1000, -1000, 1000, 1000};
        popup.DrawNow(&everywhere);
        EXPECT_EQ(popup.LabelWidth(), c.labelWidth) << c.name;
    }
}

TEST_F(EnhancedControls, CheckBoxesToggleSendTheirCommandAndTellTheGroupOnlyWhenChecked)
{
    CEnCheckBox box(120, 16, 10, 100, PString("Show traces"), true, root.get(), &receiver);
    box.SetClickCommand(3100);
    EXPECT_FALSE(box.IsChecked());
    Rect bounds;
    GetControlBounds(box.GetMacControl(), &bounds);
    const Point inside{SInt16(bounds.top + 5), SInt16(bounds.left + 5)};
    const Point insideGlobal{SInt16(inside.v + 100), SInt16(inside.h + 100)};
    ClickAt(inside, insideGlobal);
    EXPECT_TRUE(box.IsChecked());
    ClickAt(inside, insideGlobal);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(receiver.commands, (std::vector<long>{3100, 3100}));
    // Released outside: no click.
    ClickAt(inside, Point{SInt16(insideGlobal.v + 200), insideGlobal.h});
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(receiver.commands.size(), 2u);
}

TEST_F(EnhancedControls, PlatformPopUpsSelectByCommandAndByText)
{
    MenuHandle names = NewMenu(330, PString("Names"));
    AppendMenu(names, PString("Alpha#4001;Beta#4002;Gamma#4003"));
    CPopUpMenuExt popup(root.get(), &receiver, 150, 20, 10, 150, names, 330);
    EXPECT_EQ(popup.CountItems(), 3);
    popup.SelectItemWithCommand(4003);
    EXPECT_EQ(popup.GetSelectedItemText(), "Gamma");
    popup.SelectItemWithCommand(1); // none has it: the first
    EXPECT_EQ(popup.GetSelectedItemText(), "Alpha");

    // Case counts; a marker of a bullet and a space is cut away only when asked.
    Str255 beta;
    StringToPascal("Beta", beta);
    popup.SelectItemByText(beta, false);
    EXPECT_EQ(popup.GetValue(), 2);
    StringToPascal("beta", beta);
    popup.SelectItemByText(beta, false);
    EXPECT_EQ(popup.GetValue(), 1);
    SetMenuItemText(names, 3, PString("x\xA5 Delta"));
    Str255 delta;
    StringToPascal("Delta", delta);
    popup.SelectItemByText(delta, false);
    EXPECT_EQ(popup.GetValue(), 1);
    popup.SelectItemByText(delta, true);
    EXPECT_EQ(popup.GetValue(), 3);

    popup.SelectItemWithCommand(4002);
    receiver.hearChoices = true;
    popup.DoGoodClick(kControlMenuPart);
    receiver.hearChoices = false;
    EXPECT_EQ(receiver.commands, (std::vector<long>{4002}));
    EXPECT_EQ(receiver.notices, (std::vector<long>{4002}));

    popup.Deactivate();
    EXPECT_FALSE(IsMenuItemEnabled(names, 0));
    popup.Activate();
    EXPECT_TRUE(IsMenuItemEnabled(names, 0));
}

} // namespace
