// Pop-up menus: marks kept on the chosen item (one at a time or several), the mark character
// taken from the menu, choices made by a mouse release taken from the queue, preselection, the
// notice sent when the current item changes, and command keys.
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPopupMenu.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr short kMenuID = 200;
// Differs from checkMark, so a test can tell a mark taken from the menu from the default one.
constexpr SInt16 kBullet = 0xA5;

// The chain's top: enables every command of the pop-up and records what reaches it.
class Supervisor : public CBureaucrat {
public:
    void HandleCommand(long command) override { commands.push_back(command); }
    void EnableCommands() override
    {
        // Delta and Omega have no number of their own, so their commands are built from the menu
        // and the item: item 4 of menu 200 is -(200 * 65536 + 4) = -13107204. The conversion to
        // long comes before the multiplication because the product does not fit 16 bits.
        for (long command : {501L, 502L, 503L, -(long(kMenuID) * 65536 + 4), -(long(kMenuID) * 65536 + 5)})
            gBartender->EnableCommand(command);
    }
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        // What info points to depends on the reason, so it is read as a short only after the
        // reason has been checked.
        if (reason == kPopupItemChanged)
            notices.push_back(*static_cast<short*>(info));
    }
    std::vector<long> commands;
    std::vector<short> notices;
};

// Builds one five-item menu for each test and makes the supervisor the target. The marks live in
// the menu itself, so pop-ups made one after the other in a test see the marks left by earlier
// ones.
class PopupMenus : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        bartender = new CBartender(1);
        gBartender = bartender;
        gTarget = &supervisor;
        MenuHandle menu = NewMenu(kMenuID, reinterpret_cast<const unsigned char*>("\x05Kinds"));
        // The length byte 0x2A counts the 42 characters that follow. The literal is split because
        // the A of Alpha is a hexadecimal digit and would otherwise join the escape. Semicolons
        // separate the items, /G gives a command key and # the command number.
        AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x2A" "Alpha#501;Beta#502;Gamma/G#503;Delta;Omega"));
        // The bartender holds the menu as it would one loaded from its 'MENU'.
        bartender->AddMenu(menu, kMenuID, false, 0);
        this->menu = menu;
    }
    void TearDown() override
    {
        // The target is cleared first, and the menu leaves the bartender before the bartender is
        // deleted.
        gTarget = nullptr;
        bartender->RemoveMenu(kMenuID);
        delete bartender;
        gBartender = nullptr;
        Platform::ResetPlatformForTests();
    }
    // Releases the mouse over item of a menu popped up at (300, 200) with shown under it.
    static void releaseOver(short item, short shown)
    {
        EventRecord e{};
        e.what = mouseUp;
        // The menu opens with the shown item's top at 300, so the release falls in the middle of
        // the wanted row: item 2 with item 1 shown is one and a half rows below 300. Item 40 is
        // far below the five rows.
        e.where = Point{SInt16(300 + (item - shown) * kItemHeight + kItemHeight / 2), 210};
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    // Gives one character per item, a star for marked and a dot for unmarked, so ".*..." means
    // that only item 2 is marked.
    std::string marks(CPopupMenu& popup)
    {
        std::string out;
        for (short item = 1; item <= popup.CountItems(); ++item)
            out += popup.IsItemMarked(item) ? '*' : '.';
        return out;
    }

    CBartender* bartender = nullptr;
    MenuHandle menu = nullptr;
    Supervisor supervisor;
};

TEST_F(PopupMenus, MarksFromConstruction)
{
    {
        // The third argument makes item 1 current and marked from the start; the pop-ups below
        // that pass false begin without a mark. The inner block ends this pop-up before the menu's
        // marks are rearranged.
        CPopupMenu popup(kMenuID, &supervisor, true, false, false);
        EXPECT_EQ(marks(popup), "*....") << "with nothing marked, item 1 is";
        EXPECT_EQ(popup.GetCurrentItem(), 1);
        EXPECT_EQ(popup.GetMarkChar(), checkMark);
    }
    SetItemMark(menu, 1, noMark);
    SetItemMark(menu, 3, kBullet);
    CPopupMenu popup(kMenuID, &supervisor, true, false, false);
    EXPECT_EQ(popup.GetMarkChar(), kBullet) << "the menu's own mark is kept";
    EXPECT_EQ(marks(popup), "*.*..") << "item 1 joins the marked item 3";
    EXPECT_EQ(popup.GetSelectedItem(), 1);
    // The current item is 1, so only its mark goes. Item 3 was marked by the menu and not through
    // this pop-up, so it stays.
    popup.SelectItem(2, 1);
    EXPECT_EQ(marks(popup), ".**..") << "the first selection unmarks the current item only";
    SInt16 mark = 0;
    GetItemMark(menu, 2, &mark);
    EXPECT_EQ(mark, kBullet);
    popup.SetMarkChar(checkMark);
    GetItemMark(menu, 3, &mark);
    EXPECT_EQ(mark, checkMark) << "every marked item takes the new mark";
}

TEST_F(PopupMenus, ChoosingItems)
{
    CPopupMenu popup(kMenuID, &supervisor, true, false, false);
    // The steps build on each other. The shown item must match what PopUp puts under the mouse,
    // the current or preselected one, or the release lands on another row. Notices pile up over
    // the steps, while commands are cleared for each; a command of 0 means none was sent.
    struct Step {
        const char* name;
        short release;
        long preselect;
        short shown;
        long command;
        const char* marks;
        std::vector<short> notices;
    } const steps[] = {
        {"choosing item 2", 2, 0, 1, 502, ".*...", {2}},
        {"the current item again sends its command but no notice", 2, 0, 2, 502, ".*...", {2}},
        {"preselecting by command puts that item under the mouse", 3, 503, 3, 503, "..*..", {2, 3}},
        {"a preselect no item carries shows item 1", 1, 999, 1, 501, "*....", {2, 3, 1}},
        {"an item without a number is chosen but sends nothing", 4, 0, 1, 0, "...*.", {2, 3, 1, 4}},
        {"released outside the menu chooses nothing", 40, 0, 4, 0, "...*.", {2, 3, 1, 4}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        supervisor.commands.clear();
        // The release must be queued before PopUp, which does not return until the choice is made.
        releaseOver(s.release, s.shown);
        EXPECT_EQ(popup.PopUp(300, 200, s.preselect), s.command);
        EXPECT_EQ(supervisor.commands, s.command ? std::vector<long>{s.command} : std::vector<long>{});
        EXPECT_EQ(marks(popup), s.marks);
        EXPECT_EQ(supervisor.notices, s.notices);
    }
    EXPECT_EQ(GetMenuHandle(kMenuID), nullptr) << "the menu leaves the menu list after popping up";
}

TEST_F(PopupMenus, SeveralMarksAndMarkingWhileOpen)
{
    CPopupMenu several(kMenuID, &supervisor, false, true, false);
    // With several marks allowed, how 0 marks the item, 1 flips its mark and 2 removes it: the
    // second {2, 1} undoes the first. Item 9 is beyond the five items and changes nothing.
    struct Step {
        short item, how;
        const char* marks;
    } const steps[] = {{2, 1, ".*..."}, {4, 0, ".*.*."}, {2, 1, "...*."}, {4, 2, "....."}, {9, 0, "....."}};
    for (const Step& s : steps) {
        several.SelectItem(s.item, s.how);
        EXPECT_EQ(marks(several), s.marks) << s.item << " how " << s.how;
    }
    several.SelectItemByText(reinterpret_cast<const unsigned char*>("\x05GAMMA"), 0);
    EXPECT_EQ(marks(several), "..*..") << "text matches ignore case";
    // Both pop-ups share menu 200, so the mark is removed before the next one is made.
    several.SetItemMarked(3, false);

    CPopupMenu whileOpen(kMenuID, &supervisor, false, false, true);
    whileOpen.SelectItem(3, 1);
    // Only the mark is removed; the current item stays 3, which is why the menu opens with item 3
    // under the mouse.
    whileOpen.SetItemMarked(3, false);
    releaseOver(3, 3);
    EXPECT_EQ(whileOpen.PopUp(300, 200, 0), 503);
    EXPECT_EQ(marks(whileOpen), ".....") << "the mark shows only while the menu is open";
    EXPECT_EQ(whileOpen.GetSelectedItem(), 3) << "the current item is kept by number";
}

TEST_F(PopupMenus, CommandKeysAndTexts)
{
    CPopupMenu popup(kMenuID, &supervisor, false, false, false);
    struct Case {
        const char* name;
        char character;
        EventModifiers modifiers;
        long command;
        short item;
    } const cases[] = {
        {"command and a lower-case letter", 'g', cmdKey, 503, 3},
        {"no command key", 'g', 0, 0, 0},
        {"escape", 27, cmdKey, 0, 0},
        {"a letter no item has", 'q', cmdKey, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventRecord e{};
        e.modifiers = c.modifiers;
        // Starting from -1 shows that both results are set to 0 when nothing matches, rather than
        // left as they were.
        long command = -1;
        short item = -1;
        popup.MatchCommandKey(c.character, 0, &e, &command, &item);
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(item, c.item);
    }
    Str255 text;
    popup.GetItemText(2, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Beta") << "the number is not part of the text";
    // An item number beyond the menu gives an empty string: the length byte is 0.
    popup.GetItemText(9, text);
    EXPECT_EQ(text[0], 0);
    popup.GetTitle(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Kinds");
    EXPECT_GT(popup.GetMenuWidth(), 0);
}

}  // namespace
