// The application's menu bar manager (removing and restoring commands with tidy separators,
// command lists, checked state, finding commands by text), framed panes with shadows, and button
// groups built from 'CNTL' templates of a resource file of the test's own.
#include "Main/UIExtensions/MenuBarAndGroups.h"

#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/CFString.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Help.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks menu commands and button panes by changing them through their classes and reading the
// result back from the platform. The first fixture makes a menu bar manager on a freshly reset
// platform; its tests build menus from item strings, remove, restore, check or disable commands,
// and compare the item texts left. The second fixture adds a scratch resource file to the headless
// window, since button groups are built from control templates stored there. Its tests compare
// positions and sizes worked out by hand, the commands a recorder receives, and the drawing on the
// canvas.
class MenuBarManager : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        CreateMenuBarManager(0);
    }
    void TearDown() override
    {
        // Undoes the setup in reverse: the manager goes while the platform it was made on is still
        // there.
        DisposeMenuBarManager();
        Platform::ResetPlatformForTests();
    }
    // In the item string a semicolon parts the items and "#2" gives an item command number 2; the
    // number does not stay in the text. The items are appended before the manager is given the
    // menu.
    MenuHandle AddMenuWith(short id, const std::string& items)
    {
        MenuHandle menu = NewMenu(id, PString("Tools"));
        AppendMenu(menu, PString(items));
        gBetterBartender->AddMenu(menu, id, true, 0);
        return menu;
    }
    // Joins the item texts with bars so that a whole menu compares as one string:
    // "Align#1;-;Trim#2" reads back as "Align|-|Trim", and a menu without items as an empty
    // string. Items count from 1.
    static std::string Items(MenuHandle menu)
    {
        std::string all;
        for (short i = 1; i <= short(CountMenuItems(menu)); ++i) {
            Str255 text;
            GetMenuItemText(menu, i, text);
            if (i > 1)
                all += '|';
            all += PascalToString(text);
        }
        return all;
    }
};

TEST_F(MenuBarManager, RemovingAndRestoringKeepsTheSeparatorsTidy)
{
    // Removal may leave no separator first, last or next to another. Taking Trim out of
    // "Align|-|Trim|-|Export" would leave two in a row, so one goes with it, and restoring must
    // bring back both the item and that separator.
    const struct {
        const char* name;
        const char* items;
        long command;
        const char* afterRemoval;
        const char* afterRestore;
    } cases[] = {
        {"the only item", "Align#1", 1, "", "Align"},
        {"between two separators", "Align#1;-;Trim#2;-;Export#3", 2, "Align|-|Export", "Align|-|Trim|-|Export"},
        {"first, before a separator", "Trim#2;-;Export#3", 2, "Export", "Trim|-|Export"},
        {"last, after a separator", "Align#1;-;Trim#2", 2, "Align", "Align|-|Trim"},
        {"between two items", "Align#1;Trim#2;Export#3", 2, "Align|Export", "Align|Trim|Export"},
    };
    // Raised at the end of each pass, so id - 1 is the menu of the case before; at 500 there is
    // none to remove yet.
    short id = 500;
    for (const auto& c : cases) {
        // Each case in a menu of its own; earlier menus hold the same commands, so they go.
        if (id > 500)
            gBetterBartender->RemoveMenu(short(id - 1));
        MenuHandle menu = AddMenuWith(id, c.items);
        // The second argument asks the manager to remember the item, which RestoreCommand depends
        // on; with false the removal is final.
        gBetterBartender->RemoveCommand(c.command, true);
        EXPECT_EQ(Items(menu), c.afterRemoval) << c.name;
        gBetterBartender->RestoreCommand(c.command);
        EXPECT_EQ(Items(menu), c.afterRestore) << c.name;
        // The command numbers follow the items: the restored item answers its command again.
        short menuID = 0, item = 0;
        MenuHandle found = nullptr;
        gBetterBartender->FindCommand(c.command, &menuID, &found, &item);
        EXPECT_EQ(found, menu) << c.name;
        Str255 text;
        GetMenuItemText(menu, item, text);
        // If the command numbers had slipped against the items when a separator came back too, the
        // command could be found on the separator instead.
        EXPECT_NE(PascalToString(text), "-") << c.name;
        for (short i = 1; i <= short(CountMenuItems(menu)); ++i) {
            GetMenuItemText(menu, i, text);
            if (PascalToString(text) == "-") {
                EXPECT_FALSE(IsMenuItemEnabled(menu, MenuItemIndex(i))) << c.name << ": separators are disabled";
            }
        }
        gBetterBartender->RestoreCommand(c.command); // restoring twice restores once
        EXPECT_EQ(Items(menu), c.afterRestore) << c.name;
        ++id;
    }
    // Each restore used up its remembered removal, so none may be left over after the five cases.
    EXPECT_EQ(gBetterBartender->RemovedCount(), 0u);
}

TEST_F(MenuBarManager, ForgottenRemovalsAndMetacharactersInTexts)
{
    MenuHandle menu = AddMenuWith(520, "Align#1;Trim#2");
    gBetterBartender->RemoveCommand(2, false);
    gBetterBartender->RestoreCommand(2); // never remembered: nothing comes back
    EXPECT_EQ(Items(menu), "Align");
    gBetterBartender->RestoreCommand(77);

    // Texts holding what item insertion would read as metacharacters come back as they were.
    gBetterBartender->SetCommandText(1, PString("Align; trim (fast)/"));
    // Read as metacharacters, the semicolon would split this text into two items, the parenthesis
    // would disable an item and the slash would set a keyboard equivalent.
    gBetterBartender->RemoveCommand(1, true);
    gBetterBartender->RestoreCommand(1);
    EXPECT_EQ(Items(menu), "Align; trim (fast)/");
}

TEST_F(MenuBarManager, CommandListsCheckedStateAndItemTexts)
{
    MenuHandle menu = AddMenuWith(530, "Align#1;Trim#2;Export#3");
    // Command lists end with a 0, so this one names commands 1 and 3; command 2 must stay as it
    // was. A null list is accepted as well.
    const std::int32_t some[] = {1, 3, 0};
    gBetterBartender->DisableCommands(some);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1));
    EXPECT_TRUE(IsMenuItemEnabled(menu, 2));
    EXPECT_FALSE(IsMenuItemEnabled(menu, 3));
    gBetterBartender->EnableCommands(some);
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    gBetterBartender->EnableCommands(nullptr);

    gBetterBartender->CheckCommand(3, true);
    EXPECT_TRUE(gBetterBartender->IsCommandChecked(3));
    EXPECT_FALSE(gBetterBartender->IsCommandChecked(2));
    EXPECT_FALSE(gBetterBartender->IsCommandChecked(99));
    gBetterBartender->UncheckCommands(some);
    EXPECT_FALSE(gBetterBartender->IsCommandChecked(3));

    short menuID = -1;
    bool enabled = false;
    EXPECT_EQ(gBetterBartender->FindCommandByItemText(PString("Trim"), &menuID, &enabled), 2);
    EXPECT_EQ(menuID, 530);
    EXPECT_TRUE(enabled);
    menuID = -1;
    EXPECT_EQ(gBetterBartender->FindCommandByItemText(PString("trim"), &menuID, &enabled), 0); // case counts
    EXPECT_EQ(menuID, -1);
    // A failed search leaves menuID alone but does write enabled, which was still true from the
    // search before.
    EXPECT_FALSE(enabled);

    CreateMenuBarManager(0); // a second manager is never made
    EXPECT_EQ(gBartender, gBetterBartender);
}

class Panes : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // Made after the base setup, which resets the platform. The new file is then the current
        // one, so the templates added by the tests go into it.
        templates = std::make_unique<ScratchResourceFile>();
    }
    void TearDown() override
    {
        // Closed and deleted before the base fixture resets the platform that holds it open.
        templates.reset();
        HeadlessWindowTest::TearDown();
    }
    // A 'CNTL' template: bounds, value, visible, max, min, kind, reference, title.
    void AddTemplate(SInt16 id, SInt16 width, SInt16 height, SInt16 kind, const std::string& title)
    {
        std::vector<unsigned char> b;
        // Resource words are big-endian whatever the host: 300 is written as the bytes 1 and 44.
        const auto word = [&b](int v) {
            b.push_back(UInt8((v >> 8) & 0xFF));
            b.push_back(UInt8(v & 0xFF));
        };
        // Top, left, bottom and right, then the value: a button 60 wide and 20 high gives 0, 0,
        // 20, 60, 0.
        for (int v : {0, 0, int(height), int(width), 0})
            word(v);
        // The visible flag takes one byte and a filler byte follows, so the next words start at an
        // even offset.
        b.push_back(1);
        b.push_back(0);
        // Maximum 1, minimum 0 and the kind; the last two zero words together are the four-byte
        // reference.
        for (int v : {1, 0, int(kind), 0, 0})
            word(v);
        // The title is a Pascal string, so its length must fit in one byte.
        b.push_back(UInt8(title.size()));
        b.insert(b.end(), title.begin(), title.end());
        templates->Add(FOUR_CHAR_CODE("CNTL"), id, b);
    }

    std::unique_ptr<ScratchResourceFile> templates;
    CommandRecorder receiver;
};

TEST_F(Panes, BordersReportTheirInsideAndFitIt)
{
    CBorder border;
    border.InitBorder(root.get(), nullptr, 100, 60, 10, 10, kSizeFixed, kSizeFixed);
    border.SetBorderWidth(2);
    border.SetShadowWidth(3);
    Rect interior;
    border.GetInteriorRect(&interior);
    // The border counts on both sides but the shadow on one, so 7 pixels go from each dimension:
    // 100 leaves 93 and 60 leaves 53.
    EXPECT_EQ(interior.right - interior.left, 100 - 2 - 2 - 3);
    EXPECT_EQ(interior.bottom - interior.top, 60 - 2 - 2 - 3);
    border.SetInteriorSize(50, 20);
    border.GetInteriorRect(&interior);
    EXPECT_EQ(interior.right - interior.left, 50);
    EXPECT_EQ(interior.bottom - interior.top, 20);
    SInt16 width = 0, height = 0;
    border.GetSize(&width, &height);
    // Setting the inside works the other way round: the pane grows to 57 so that 50 remain within
    // border and shadow.
    EXPECT_EQ(width, 50 + 7);

    border.Show();
    screen.clear();
    const Rect everywhere{-1000, -1000, 1000, 1000};
    border.DrawNow(&everywhere);
    EXPECT_EQ(screen.count(Platform::DrawKind::FrameRect), 1u);
    EXPECT_EQ(screen.count(Platform::DrawKind::Line), 2u); // the shadow's two strokes
}

TEST_F(Panes, ButtonGroupsLayOutPressAndRing)
{
    AddTemplate(700, 60, 20, pushButProc, "OK");
    AddTemplate(701, 80, 20, pushButProc, "Cancel");
    AddTemplate(702, 100, 16, checkBoxProc, "Keep");
    // Each entry starts with 0 for a push button or 1 for a check box, then the template id, which
    // also serves as the button's id, and the command. Buttons are laid out in list order, so
    // Cancel comes before OK.
    const std::vector<ButtonDescriptor> descriptors{{0, 701, 101, 0, ""}, {0, 700, 100, 0, ""}, {1, 702, 300, 0, ""}};

    // A row 4 pixels above the bottom, centred: spacing -1 gives 6 between the buttons.
    CButtonGroupPane row;
    row.InitButtonGroup(root.get(), &receiver, 6, false, false, -1, descriptors);
    const std::int32_t rowWidth = 80 + 6 + 60 + 6 + 100;
    std::int32_t h = 0, v = 0;
    row.GetPosition(&h, &v);
    // The row is 252 wide, which centres at 74; the pane starts 4 further left, at 70, because it
    // keeps a 4-pixel margin around its buttons.
    EXPECT_EQ(h, (400 - rowWidth) / 2 - 4);
    EXPECT_EQ(v, 300 - 20 - 4 - 4);
    LongRect frame;
    row.FindButtonById(700)->GetFrame(&frame);
    row.FindButtonById(700)->FrameToEnclosureRect(&frame);
    EXPECT_EQ(frame.left, 4 + 80 + 6);

    row.PressButton(700);
    row.PressButton(999); // no such button
    EXPECT_EQ(receiver.commands, (std::vector<long>{100}));
    row.SetDefaultButton(700);
    // The ring lies 4 pixels outside the button, from 86 to 154 here, so the pane's margin is just
    // wide enough for a ring around an outermost button.
    EXPECT_EQ(row.RingRect().left, frame.left - 4);
    EXPECT_EQ(row.RingRect().right, frame.right + 4);
    screen.clear();
    row.SetDefaultButton(700); // already the default: not drawn again
    EXPECT_TRUE(screen.ops.empty());
    row.PressDefaultButton();
    EXPECT_EQ(receiver.commands, (std::vector<long>{100, 100}));

    row.SetCheckBoxValue(702, true);
    // The cast holds because the descriptor of 702 asks for a check box.
    EXPECT_TRUE(static_cast<CEnCheckBox*>(row.FindButtonById(702))->IsChecked());
    row.SetCheckBoxValue(700, true); // a push button is left alone
    EXPECT_EQ(GetControlValue(row.FindButtonById(700)->GetMacControl()), 0);

    // A column in the top-right corner with equal widths; spacing -1 gives 7 between buttons.
    CButtonGroupPane column;
    column.InitButtonGroup(root.get(), &receiver, 15, true, false, -1, descriptors);
    column.GetPosition(&h, &v);
    // The widest button, 100, plus a margin of 4 on both sides makes the pane 108 wide; starting
    // at 286 it ends 6 pixels from the window's right edge.
    EXPECT_EQ(h, 400 - 6 - 100 - 4 - 4);
    EXPECT_EQ(v, 7 + 4 - 4);
    SInt16 width = 0, height = 0;
    column.GetSize(&width, &height);
    EXPECT_EQ(height, 20 + 7 + 20 + 7 + 16 + 8);
    column.FindButtonById(700)->GetSize(&width, &height);
    // The OK template is 60 wide; with equal widths it is stretched to the 100 of Keep.
    EXPECT_EQ(width, 100);
}

// A button's help text becomes its help tag when the descriptor carries no tag id of its own; the
// texts used to be dropped, so no group button ever explained itself.
TEST_F(Panes, ButtonGroupHelpTextsBecomeHelpTags)
{
    AddTemplate(700, 60, 20, pushButProc, "OK");
    AddTemplate(701, 80, 20, pushButProc, "Cancel");
    AddTemplate(702, 100, 16, checkBoxProc, "Keep");
    const std::vector<ButtonDescriptor> descriptors{
        {0, 700, 100, 0, "Accept the settings"}, {0, 701, 101, 990, "not used with its own id"}, {1, 702, 300, 0, ""}};
    CButtonGroupPane row;
    row.InitButtonGroup(root.get(), &receiver, 6, false, false, -1, descriptors);
    const struct {
        short id;
        const char* tag;
    } cases[] = {{700, "Accept the settings"}, {701, ""}, {702, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        HMHelpContentRec content{};
        const OSStatus status = HMGetControlHelpContent(row.FindButtonById(c.id)->GetMacControl(), &content);
        // The content type is tested before the string is read. A control with no tag, or with one
        // of another kind, yields an empty string, so the empty rows of the table say only that no
        // text tag was set.
        const std::string tag = status == noErr && content.content[0].contentType == kHMCFStringContent
                                    ? Platform::StringFromCF(content.content[0].tagCFString)
                                    : std::string();
        EXPECT_EQ(tag, c.tag);
    }
}

} // namespace
