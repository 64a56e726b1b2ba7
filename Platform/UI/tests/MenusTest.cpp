// Menus: item text metacharacters, 'MENU'/'MBAR' resources, choosing by mouse through queued
// mouse events (submenus included) and by command key.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string itemText(MenuHandle menu, SInt16 item)
{
    Str255 text;
    GetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

Point centre(const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; }

void postMouse(EventKind what, Point where)
{
    EventRecord e{};
    e.what = what;
    e.where = where;
    if (what == osEvt)
        e.message = mouseMovedMessage << 24;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}

struct MetaCase {
    const char* name;
    const char* data;
    const char* text;
    UInt8 cmd, mark;
    Style style;
    bool enabled;
    SInt16 icon;
};

class MenuText : public testing::TestWithParam<MetaCase> {
protected:
    void SetUp() override { Platform::ResetPlatformForTests(); }
};

TEST_P(MenuText, MetacharactersAreReadAndRemoved)
{
    const MetaCase& c = GetParam();
    MenuHandle menu = NewMenu(200, reinterpret_cast<const unsigned char*>("\x04Test"));
    Str255 data;
    c2pstrcpy(data, c.data);
    AppendMenu(menu, data);
    ASSERT_EQ(CountMenuItems(menu), 1u);
    EXPECT_EQ(itemText(menu, 1), c.text);
    SInt16 cmd = 0, mark = 0, icon = 0;
    Style style = 0;
    GetItemCmd(menu, 1, &cmd);
    GetItemMark(menu, 1, &mark);
    GetItemStyle(menu, 1, &style);
    GetItemIcon(menu, 1, &icon);
    EXPECT_EQ(cmd, c.cmd);
    EXPECT_EQ(mark, c.mark);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(bool(IsMenuItemEnabled(menu, 1)), c.enabled);
    DisposeMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(Items, MenuText, testing::Values(
    MetaCase{"plain", "Save As\xC9#6", "Save As\xC9#6", 0, 0, normal, true, 0},
    MetaCase{"commandKey", "Open/O", "Open", 'O', 0, normal, true, 0},
    MetaCase{"disabled", "(Revert", "Revert", 0, 0, normal, false, 0},
    MetaCase{"separator", "-", "-", 0, 0, normal, false, 0},
    MetaCase{"markAndStyle", "Bold<B!\x12", "Bold", 0, 0x12, bold, true, 0},
    MetaCase{"icon", "Colour^3", "Colour", 0, 0, normal, true, 3}),
    [](const testing::TestParamInfo<MetaCase>& info) { return std::string(info.param.name); });

TEST(MenuItems, SemicolonsSplitItemsAndInsertionKeepsEnableBits)
{
    Platform::ResetPlatformForTests();
    MenuHandle menu = NewMenu(201, reinterpret_cast<const unsigned char*>("\x01M"));
    AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x0E" "One;(Two;Three"));
    ASSERT_EQ(CountMenuItems(menu), 3u);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
    InsertMenuItem(menu, reinterpret_cast<const unsigned char*>("\x04Zero"), 0);
    ASSERT_EQ(CountMenuItems(menu), 4u);
    EXPECT_EQ(itemText(menu, 1), "Zero");
    EXPECT_EQ(itemText(menu, 3), "Two");
    EXPECT_FALSE(IsMenuItemEnabled(menu, 3)) << "the disabled item moved down with its bit";
    EXPECT_TRUE(((**menu).enableFlags >> 3 & 1u) == 0u);
    DeleteMenuItem(menu, 1);
    EXPECT_EQ(itemText(menu, 1), "One");
    EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
    DisableItem(menu, 0);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1)) << "a disabled menu disables its items";
    DisposeMenu(menu);
}

class MenuBar : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
        Handle bar = GetNewMBar(1);
        ASSERT_NE(bar, nullptr);
        SetMenuBar(bar);
        DisposeHandle(bar);
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }
};

TEST_F(MenuBar, LoadsMenusWithKeysSeparatorsAndSubmenus)
{
    MenuHandle file = GetMenuHandle(2);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(itemText(file, 5), "Save As\xC9#6");
    SInt16 cmd = 0;
    GetItemCmd(file, 4, &cmd);
    EXPECT_EQ(cmd, 'S');
    EXPECT_FALSE(IsMenuItemEnabled(file, 7)) << "separator";
    MenuHandle edit = GetMenuHandle(3);
    MenuID sub = 0;
    ASSERT_EQ(GetMenuItemHierarchicalID(edit, 10, &sub), noErr);
    EXPECT_EQ(sub, 12);
    EXPECT_NE(GetMenuHandle(12), nullptr) << "the bar's submenus are loaded with it";
}

TEST_F(MenuBar, ChoosesByMouseThroughTitleItemAndSubmenu)
{
    // Press on the File title, drag to Save, release.
    Rect title = Platform::MenuTitleRect(2);
    Rect save = Platform::MenuItemRect(2, 4);
    postMouse(osEvt, centre(save));
    postMouse(mouseUp, centre(save));
    EXPECT_EQ(MenuSelect(centre(title)), (2L << 16) | 4);
    EXPECT_EQ(Platform::HighlightedMenu(), 2) << "the title stays lit while the command runs";
    HiliteMenu(0);

    // Released over a separator or outside: nothing.
    postMouse(mouseUp, centre(Platform::MenuItemRect(2, 7)));
    EXPECT_EQ(MenuSelect(centre(title)), 0);
    EXPECT_EQ(Platform::HighlightedMenu(), 0);

    // Edit > Text Style > Italic: resting on the submenu item opens the submenu.
    Rect editTitle = Platform::MenuTitleRect(3);
    postMouse(osEvt, centre(Platform::MenuItemRect(3, 10)));
    Rect italic = Platform::MenuItemRect(12, 3);
    ASSERT_FALSE(EmptyRect(&italic));
    postMouse(osEvt, centre(italic));
    postMouse(mouseUp, centre(italic));
    EXPECT_EQ(MenuSelect(centre(editTitle)), (12L << 16) | 3);
}

TEST_F(MenuBar, CommandKeysFindEnabledItemsInEitherCase)
{
    EXPECT_EQ(MenuKey('s'), (2L << 16) | 4);
    EXPECT_EQ(Platform::HighlightedMenu(), 2);
    DisableItem(GetMenuHandle(2), 4);
    EXPECT_EQ(MenuKey('S'), 0) << "a disabled item has no key";
    EXPECT_EQ(MenuKey('B'), (12L << 16) | 2) << "submenu keys";
    EXPECT_EQ(Platform::HighlightedMenu(), 3) << "a submenu lights the bar menu that holds it";
    EXPECT_EQ(MenuKey('k'), 0);
}

}  // namespace
