// The menu bar object: command numbers from item texts, negative item commands, enabling along
// submenus, the enabled mask, use counts and one redraw per event.
#include "Main/Framework/CBartender.h"

#include "Main/Framework/CCollaborator.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Chores the bartender hands to gUrgentChoreSink land here instead of running; the tests own them
// and either perform them through runChores or delete them at teardown.
std::vector<CChore*> queuedChores;
void collectChore(CChore* chore) { queuedChores.push_back(chore); }

std::string itemText(MenuHandle menu, SInt16 item)
{
    Str255 text;
    GetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Turns a C string into a length-prefixed one. The eight static buffers are used in turn, so a
// result holds until the eighth later call overwrites it; the text may have at most 255
// characters, since the length is one byte.
const unsigned char* P(const char* text)
{
    static Str255 buffers[8];
    static int next = 0;
    unsigned char* out = buffers[next++ % 8];
    out[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(out + 1, text, out[0]);
    return out;
}

class Bartender : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        // The sink is set before the bartender is built, so that a chore queued by the constructor
        // would be collected too.
        gUrgentChoreSink = collectChore;
        bartender = new CBartender(1);
        gBartender = bartender;
    }
    void TearDown() override
    {
        for (CChore* chore : queuedChores)
            delete chore;
        queuedChores.clear();
        gUrgentChoreSink = nullptr;
        delete bartender;
        gBartender = nullptr;
        Platform::ResetPlatformForTests();
    }
    void runChores()
    {
        // The list is copied and emptied first, so a chore that queues another while it performs
        // adds to the new list and does not disturb this loop; the newcomer waits for the next
        // call.
        auto chores = queuedChores;
        queuedChores.clear();
        for (CChore* chore : chores) {
            long sleep = 0;
            chore->Perform(&sleep);
            delete chore;
        }
    }
    CBartender* bartender = nullptr;
};

TEST(SplitCommand, NumbersAfterTheFirstNumberSign)
{
    CBartender bartender(0);
    struct Case {
        const char* text;
        const char* shown;
        long number;
    } const cases[] = {
        {"Save As\xC9#6", "Save As\xC9", 6}, {"#12", "", 12}, {"Name#", "Name", 0},
        {"Thing#0", "Thing", 0}, {"Plain", "Plain", 0}, {"Back#-5", "Back", -5}
    };
    for (const Case& c : cases) {
        Str255 text;
        // The split shortens the text in place, so each case gets its own copy: the length byte
        // plus the characters.
        std::memcpy(text, P(c.text), std::strlen(c.text) + 1);
        long number = 99;
        bartender.SplitCommandFromItemText(text, &number);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.shown) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

TEST_F(Bartender, LoadsCommandsAndMovesQuitToTheApplicationMenu)
{
    MenuHandle file = bartender->GetMenuForID(2);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(itemText(file, 4), "Save");
    EXPECT_EQ(bartender->GetCommandForItem(2, 5), cmdSaveAs);
    EXPECT_EQ(CountMenuItems(file), 9u) << "Quit and its separator left the File menu";
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    bartender->FindCommand(cmdQuit, &menuID, &menu, &item);
    EXPECT_EQ(menuID, kApplicationMenuID);
    EXPECT_EQ(itemText(menu, item), "Quit");
    // MenuKey returns the menu ID in the high 16 bits and the item number in the low 16, which the
    // mask keeps.
    EXPECT_EQ(MenuKey('q') & 0xFFFF, item) << "its key came along";
    EXPECT_EQ(bartender->GetCommandForItem(2, 7), 0) << "an item without a number has no command";
    EXPECT_EQ(bartender->GetCommandForItem(2, 0), 0);
    EXPECT_NE(bartender->GetMenuForID(12), nullptr) << "the Edit menu's submenu was loaded";
}

TEST_F(Bartender, NegativeCommandsNameExactlyOneItem)
{
    MenuHandle five = NewMenu(5, P("Five"));
    AppendMenu(five, P("a;b;c#-2"));
    bartender->AddMenu(five, 5, true, 0);
    // The number is built from the menu and the item's position, not from the stored -2: 5 * 65536
    // + 3 = 327683, negated.
    EXPECT_EQ(bartender->GetCommandForItem(5, 3), -327683) << "a negative stored number";
    AppendMenuItemText(five, P("late"));  // added after loading: beyond the known items
    long late = bartender->GetCommandForItem(5, 4);
    EXPECT_EQ(late, -(5L * 65536 + 4));
    // All four items start disabled, so that enabling the late one, whose number is -327684, shows
    // on item 4 while its neighbour stays dim.
    for (SInt16 i = 1; i <= 4; ++i)
        DisableItem(five, i);
    bartender->EnableCommand(late);
    EXPECT_TRUE(IsMenuItemEnabled(five, 4));
    EXPECT_FALSE(IsMenuItemEnabled(five, 3));
    bartender->SetCommandText(-(5L * 65536 + 2), P("bee"));
    EXPECT_EQ(itemText(five, 2), "bee");
}

TEST_F(Bartender, OneCallReachesEveryItemOfACommand)
{
    // Inserting after item 0 makes this the first item of menu 2 and pushes New to second place;
    // Copy now stands in menus 2 and 3.
    bartender->InsertCommandItem(cmdCopy, P("Copy too"), 2, 0);
    bartender->PrepareMenusForUpdate();
    EXPECT_FALSE(IsMenuItemEnabled(bartender->GetMenuForID(3), 4));
    bartender->EnableCommand(cmdCopy);
    EXPECT_TRUE(IsMenuItemEnabled(bartender->GetMenuForID(3), 4));
    EXPECT_TRUE(IsMenuItemEnabled(bartender->GetMenuForID(2), 1));
    bartender->CheckCommand(cmdCopy, true);
    SInt16 mark = 0;
    GetItemMark(bartender->GetMenuForID(2), 1, &mark);
    EXPECT_EQ(mark, checkMark);
    // Removal, unlike enabling, stops at one item: the one in menu 2 goes, and New moves back to
    // first place.
    bartender->RemoveCommandItem(cmdCopy);
    EXPECT_EQ(itemText(bartender->GetMenuForID(2), 1), "New") << "the first match went";
    EXPECT_EQ(bartender->GetCommandForItem(2, 1), cmdNew);
}

TEST_F(Bartender, SubmenuCommandsCarryTheirParentItem)
{
    MenuHandle edit = bartender->GetMenuForID(3);
    bartender->PrepareMenusForUpdate();
    EXPECT_FALSE(IsMenuItemEnabled(edit, 10));
    bartender->EnableCommand(cmdBold);
    EXPECT_TRUE(IsMenuItemEnabled(edit, 10)) << "the item leading to the submenu";
    bartender->DisableCommand(cmdBold);
    EXPECT_FALSE(IsMenuItemEnabled(edit, 10));
}

class Enabler : public CBureaucrat {
public:
    void EnableCommands() override
    {
        CBureaucrat::EnableCommands();
        gBartender->EnableCommand(cmdSave);
    }
};

TEST_F(Bartender, UpdateDimsThenTheChainEnables)
{
    bartender->SetDimmingMode(kApplicationMenuID, 0);
    Enabler target;
    CBureaucrat* saved = gTarget;
    // PrepareMenusForUpdate asks gTarget to enable its commands after dimming; the target lives on
    // this stack, so the saved pointer must be put back before the test ends.
    gTarget = &target;
    bartender->PrepareMenusForUpdate();
    MenuHandle file = bartender->GetMenuForID(2);
    EXPECT_TRUE(IsMenuItemEnabled(file, 4));
    EXPECT_FALSE(IsMenuItemEnabled(file, 1));
    EXPECT_TRUE(IsMenuItemEnabled(bartender->GetMenuForID(1), 1)) << "a menu in mode 0 is left alone";
    gTarget = saved;
}

// Within a pass the items leading to submenus are read from the menus once; a submenu item the
// pass itself adds must still carry its parent item along.
class SubmenuEnabler : public CBureaucrat {
public:
    void EnableCommands() override
    {
        CBureaucrat::EnableCommands();
        gBartender->EnableCommand(cmdBold);
        // The order matters: the first EnableCommand has made the pass read the items leading to
        // submenus, so this new item, placed after item 10 of menu 3, comes late and must still be
        // found by the next call.
        gBartender->AddSubmenuItem(kSizeMenuID, 0, 3, 10);
        gBartender->EnableCommand(-(long(kSizeMenuID) * 65536 + 2));
    }
};

TEST_F(Bartender, ItemsLeadingToSubmenusFollowThemWithinAPass)
{
    SubmenuEnabler target;
    CBureaucrat* saved = gTarget;
    gTarget = &target;
    bartender->PrepareMenusForUpdate();
    MenuHandle edit = bartender->GetMenuForID(3);
    EXPECT_TRUE(IsMenuItemEnabled(edit, 10)) << "Text Style, leading to the style menu";
    EXPECT_EQ(itemText(edit, 11), "Size");
    EXPECT_TRUE(IsMenuItemEnabled(edit, 11)) << "the item added during the pass leads to the size menu";
    gTarget = saved;
    // Outside a pass the menus are read again on every change.
    bartender->DisableCommand(cmdBold);
    EXPECT_FALSE(IsMenuItemEnabled(edit, 10));
    EXPECT_TRUE(IsMenuItemEnabled(edit, 11));
}

TEST_F(Bartender, EnabledMaskAndOneRedrawPerEvent)
{
    // A bartender without the application's menu bar leaves the three menus below alone in the
    // mask, as bits 0 to 2.
    delete bartender;
    bartender = new CBartender(0);
    gBartender = bartender;
    for (short id : {20, 21, 22}) {
        MenuHandle m = NewMenu(id, P("M"));
        AppendMenu(m, P("x"));
        bartender->AddMenu(m, id, true, 0);
    }
    // Any redraw queued by adding the menus is run here, so that the count of queued chores below
    // comes from the mask change alone.
    runChores();
    // The call returns the mask that was in force before: 1 + 2 + 4 = 7 for three enabled menus,
    // then 0 on the way back.
    EXPECT_EQ(bartender->SetMenusEnabledMask(0), 7);
    EXPECT_FALSE(IsMenuItemEnabled(GetMenuHandle(21), 0));
    EXPECT_EQ(queuedChores.size(), 1u) << "three menus changed, one redraw queued";
    runChores();
    EXPECT_EQ(bartender->SetMenusEnabledMask(7), 0);
    EXPECT_TRUE(IsMenuItemEnabled(GetMenuHandle(22), 0));

    // A menu added twice and removed once stays in the bar.
    bartender->AddMenuByID(21, true, 0);
    bartender->RemoveMenu(21);
    EXPECT_NE(GetMenuHandle(21), nullptr);
    bartender->RemoveMenu(21);
    EXPECT_EQ(GetMenuHandle(21), nullptr);
    EXPECT_EQ(bartender->FindMenuIndex(21), -1);
}

}  // namespace
