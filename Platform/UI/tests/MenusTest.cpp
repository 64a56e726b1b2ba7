// Menus: item text metacharacters, 'MENU'/'MBAR' resources, choosing by mouse through queued
// mouse events (submenus included) and by command key.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/MenuColors.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A Str255 keeps its length in byte 0 and has no terminator to rely on, so a text of 4 characters
// is taken from bytes 1 to 4.
std::string itemText(MenuHandle menu, SInt16 item)
{
    Str255 text;
    GetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

Point centre(const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; }

// Queues one mouse event. The menu tests queue a whole gesture before they call MenuSelect, which
// then works through the queue, so events must be posted in the order of the gesture with the
// release last.
void postMouse(EventKind what, Point where)
{
    EventRecord e{};
    e.what = what;
    e.where = where;
    // An osEvt says what kind it is in the high byte of its message, hence the shift by 24;
    // without it the event would not count as a mouse move.
    if (what == osEvt)
        e.message = mouseMovedMessage << 24;
    ASSERT_EQ(Platform::PostEventRecord(e), noErr);
}

// One item definition and what must be read back from it: data goes to AppendMenu with its
// metacharacters, text is what remains, and the other fields are the attributes.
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

// In the first row neither 0xC9 nor # is a metacharacter, so the text comes back whole. <B gives
// bold, ! takes the next character as the mark (0x12), and ^3 gives icon number 3, the digit's
// value and not its character code. A lone hyphen keeps its text but is disabled without a
// parenthesis.
INSTANTIATE_TEST_SUITE_P(Items, MenuText, testing::Values(
    MetaCase{"plain", "Save As\xC9#6", "Save As\xC9#6", 0, 0, normal, true, 0},
    MetaCase{"commandKey", "Open/O", "Open", 'O', 0, normal, true, 0},
    MetaCase{"disabled", "(Revert", "Revert", 0, 0, normal, false, 0},
    MetaCase{"separator", "-", "-", 0, 0, normal, false, 0},
    MetaCase{"markAndStyle", "Bold<B!\x12", "Bold", 0, 0x12, bold, true, 0},
    MetaCase{"icon", "Colour^3", "Colour", 0, 0, normal, true, 3}),
    [](const testing::TestParamInfo<MetaCase>& info) { return std::string(info.param.name); });

// Follows one disabled item through an insertion and a deletion: Two starts as item 2, becomes 3
// when Zero goes in at the top, and is 2 again once Zero is deleted.
TEST(MenuItems, SemicolonsSplitItemsAndInsertionKeepsEnableBits)
{
    Platform::ResetPlatformForTests();
    MenuHandle menu = NewMenu(201, reinterpret_cast<const unsigned char*>("\x01M"));
    // The length byte 0x0E is 14: the three texts, the parenthesis and both semicolons make 3 + 1
    // + 4 + 1 + 5 characters.
    AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x0E" "One;(Two;Three"));
    ASSERT_EQ(CountMenuItems(menu), 3u);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
    InsertMenuItem(menu, reinterpret_cast<const unsigned char*>("\x04Zero"), 0);
    ASSERT_EQ(CountMenuItems(menu), 4u);
    EXPECT_EQ(itemText(menu, 1), "Zero");
    EXPECT_EQ(itemText(menu, 3), "Two");
    EXPECT_FALSE(IsMenuItemEnabled(menu, 3)) << "the disabled item moved down with its bit";
    // Bit n of enableFlags belongs to item n and bit 0 to the menu, so this looks at the stored
    // bit and not at the answer IsMenuItemEnabled gives.
    EXPECT_TRUE(((**menu).enableFlags >> 3 & 1u) == 0u);
    DeleteMenuItem(menu, 1);
    EXPECT_EQ(itemText(menu, 1), "One");
    EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
    DisableItem(menu, 0);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1)) << "a disabled menu disables its items";
    DisposeMenu(menu);
}

// Menus longer than the 31 items the enable bits cover. Inserting the 31st item shifted a 32-bit
// value by 32 (undefined; the sanitizers stop on it), and a menu read from a resource lost its
// disabled items because its bits moved up under it while the items were appended.
class LongMenu : public testing::Test {
protected:
    void SetUp() override { Platform::ResetPlatformForTests(); }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // The menu's items as they should be: own[i] is item i's own state (own[0] unused).
    struct Model {
        bool menuEnabled = true;
        // Starts with one placeholder so that the index is the item number and size() - 1 is the
        // item count.
        std::vector<bool> own{false};
    };

    // Every item number from 0 to 40 (and the bit mirror of items 1 to 31) against the model.
    static void Check(MenuHandle menu, const Model& model, const std::string& step)
    {
        SCOPED_TRACE(step);
        const int count = int(model.own.size()) - 1;
        ASSERT_EQ(int(CountMenuItems(menu)), count);
        EXPECT_EQ(bool((**menu).enableFlags & 1u), model.menuEnabled) << "bit 0";
        for (int item = 0; item <= 40; ++item) {
            // Item 0 answers for the menu. Any other item must exist, be in an enabled menu and be
            // enabled itself. Testing item <= count first keeps own[item] in range: with 35 items,
            // number 36 is expected to be disabled without a lookup.
            const bool expected = item == 0 ? model.menuEnabled : item <= count && model.menuEnabled && model.own[item];
            EXPECT_EQ(bool(IsMenuItemEnabled(menu, MenuItemIndex(item))), expected) << "item " << item;
            // The bit is compared with the item's own state alone, without menuEnabled, so
            // disabling the menu must clear bit 0 and leave these bits as they were.
            if (item >= 1 && item <= 31 && item <= count) {
                EXPECT_EQ(bool((**menu).enableFlags >> item & 1u), bool(model.own[item])) << "bit " << item;
            }
        }
    }

    // Item n's text: every third item disabled, items 20 and 35 separators.
    static std::string Data(int n)
    {
        if (n == 20 || n == 35)
            return "-";
        return (n % 3 == 0 ? "(Item " : "Item ") + std::to_string(n);
    }
    static bool OwnState(int n) { return n % 3 != 0 && n != 20 && n != 35; }

    static void Insert(MenuHandle menu, Model& model, const std::string& data, int afterItem, bool enabled)
    {
        Str255 pascal;
        c2pstrcpy(pascal, data.c_str());
        InsertMenuItem(menu, pascal, SInt16(afterItem));
        // The new item's number is afterItem + 1, which is also its index in own. An afterItem
        // past the end is cut to the last item: with 3 items, 45 becomes 3 and the state goes in
        // at index 4, the end.
        model.own.insert(model.own.begin() + std::min<int>(afterItem, int(model.own.size()) - 1) + 1, enabled);
    }
};

TEST_F(LongMenu, ItemsKeepTheirStateAsTheMenuGrowsAndShrinks)
{
    MenuHandle menu = NewMenu(300, reinterpret_cast<const unsigned char*>("\x04Long"));
    Model model;
    for (int n = 1; n <= 40; ++n) {
        Insert(menu, model, Data(n), n - 1, OwnState(n));
        Check(menu, model, "appended item " + std::to_string(n));
    }
    EXPECT_EQ(itemText(menu, 35), "-");

    // Insertions at the top and around the last bit move every item below them by one.
    const struct {
        // The menu grows from 40 to 48 items here. The last row inserts among 47 items, so 45 is
        // still inside the menu and the new item becomes 46.
        int afterItem;
        bool enabled;
    } insertions[] = {{0, false}, {0, true}, {29, false}, {30, false}, {31, true}, {31, false}, {32, false}, {45, false}};
    for (const auto& insertion : insertions) {
        Insert(menu, model, insertion.enabled ? "New" : "(New", insertion.afterItem, insertion.enabled);
        Check(menu, model, "inserted after " + std::to_string(insertion.afterItem));
    }

    // Deletions below, at and above the last bit pull the items above them down into the bits.
    for (int item : {1, 30, 31, 32, 33, 0, 5}) {
        // The 0 in the list is a marker for the last item, worked out here because the count
        // changes on the way: after five deletions 43 of the 48 items are left.
        if (item == 0)
            item = int(model.own.size()) - 1; // the last
        DeleteMenuItem(menu, SInt16(item));
        model.own.erase(model.own.begin() + item);
        Check(menu, model, "deleted item " + std::to_string(item));
    }
    // 41 entries are the placeholder and 40 items, the number the toggling loop below counts on.
    // One pass is enough here, removing item 41.
    while (model.own.size() > 41) {
        DeleteMenuItem(menu, SInt16(model.own.size() - 1));
        model.own.pop_back();
    }
    Check(menu, model, "cut back to 40 items");

    // The whole menu governs every item, those above 31 included; each item, its own state.
    DisableItem(menu, 0);
    // Only the menu's flag changes in the model. The items' own states must survive, so that
    // enabling the menu brings the same mixture back.
    model.menuEnabled = false;
    Check(menu, model, "menu disabled");
    EnableItem(menu, 0);
    model.menuEnabled = true;
    Check(menu, model, "menu enabled again");
    for (int item = 1; item <= 40; ++item) {
        const bool was = model.own[item];
        was ? DisableItem(menu, SInt16(item)) : EnableItem(menu, SInt16(item));
        model.own[item] = !was;
        Check(menu, model, "item " + std::to_string(item) + " toggled");
    }
    DisposeMenu(menu);
}

// Writes 'MENU' resources by hand and reads each one with GetMenu. The texts carry no parentheses,
// so apart from the separators a disabled item can only come from the resource's flags.
TEST_F(LongMenu, ResourceBitsGiveTheFirst31ItemsTheirState)
{
    char name[] = "/tmp/rw-menu-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string folder = name;
    FSSpec spec;
    FSSpecFromPOSIXPath(folder + "/Menus", &spec);
    FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
    const ResFileRefNum file = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(file, 0);

    // The bytes are big-endian: the ID, eight bytes left at zero, the enable flags, then the title
    // as a Pascal string. Each item is a Pascal string with four bytes for icon, key, mark and
    // style, and an empty string ends the list.
    const auto menuResource = [](SInt16 id, UInt32 flags) {
        std::vector<unsigned char> b = {UInt8(id >> 8), UInt8(id), 0, 0, 0, 0, 0, 0, 0, 0,
                                        UInt8(flags >> 24), UInt8(flags >> 16), UInt8(flags >> 8), UInt8(flags), 4, 'L', 'o', 'n', 'g'};
        for (int n = 1; n <= 40; ++n) {
            const std::string text = n == 20 || n == 35 ? "-" : "Item " + std::to_string(n);
            b.push_back(UInt8(text.size()));
            b.insert(b.end(), text.begin(), text.end());
            b.insert(b.end(), {0, 0, 0, 0});
        }
        b.push_back(0);
        Handle h = nullptr;
        EXPECT_EQ(PtrToHand(b.data(), &h, long(b.size())), noErr);
        AddResource(h, FOUR_CHAR_CODE("MENU"), id, nullptr);
        EXPECT_EQ(ResError(), noErr);
    };
    const struct {
        const char* name;
        // Bit 0 is the menu and bit n is item n. The last row clears bits 0 and 7: every item then
        // reads as disabled, yet Check still tells item 7's clear bit from the set bits of its
        // neighbours.
        UInt32 flags;
        std::vector<int> disabled; // besides the two separators
    } rows[] = {
        {"all enabled", 0xFFFFFFFFu, {}},
        {"items 2, 30 and 31 disabled", 0xFFFFFFFFu & ~(1u << 2) & ~(1u << 30) & ~(1u << 31), {2, 30, 31}},
        {"the menu disabled", 0xFFFFFFFEu & ~(1u << 7), {7}},
    };
    SInt16 id = 400;
    for (const auto& row : rows) {
        menuResource(id, row.flags);
        MenuHandle menu = GetMenu(id++);
        ASSERT_NE(menu, nullptr) << row.name;
        Model model;
        model.menuEnabled = (row.flags & 1u) != 0;
        // Separators are expected to be disabled even though bit 20 is set in each row's flags.
        // Items 32 to 40 have no bit and count as enabled, except the separator at 35.
        for (int n = 1; n <= 40; ++n)
            model.own.push_back(n != 20 && n != 35 && std::find(row.disabled.begin(), row.disabled.end(), n) == row.disabled.end());
        Check(menu, model, row.name);
        DisposeMenu(menu);
    }
    CloseResFile(file);
    std::filesystem::remove_all(folder);
}

// Installs the application's own menu bar, so the menu IDs and item numbers in these tests (File
// is 2, Edit is 3, Text Style is 12) come from its resource file and must follow changes there.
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
    // The result holds the menu ID in the high word and the item in the low word: 2 and 4 give
    // 131076.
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
    // The submenu is not open yet, but the drag to its item has to be queued now. An empty
    // rectangle would give a meaningless point.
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

// Two items may share a letter when one needs Shift besides (Close and Close Project, say): the
// held keys choose between them, and an item that needs nothing more answers with Shift as well.
TEST_F(MenuBar, HeldKeysChooseBetweenItemsOfOneLetter)
{
    // Item 3 already answers to W. Item 4 gives up S for W with Shift, which sets up two items
    // with one letter.
    MenuHandle file = GetMenuHandle(2);
    SetItemCmd(file, 4, 'W');
    ASSERT_EQ(SetMenuItemModifiers(file, 4, kMenuShiftModifier), noErr);
    // Builds a key event with the Command key added to whatever is held. The letter goes in the
    // low byte, and the cast to unsigned char keeps a negative char from filling the upper bytes.
    const auto key = [](char letter, EventModifiers modifiers) {
        EventRecord event{};
        event.what = keyDown;
        event.message = UInt32(static_cast<unsigned char>(letter));
        event.modifiers = EventModifiers(cmdKey | modifiers);
        return MenuEvent(&event);
    };
    const struct {
        const char* name;
        char letter;
        EventModifiers held;
        long chosen;
    } cases[] = {
        {"the letter alone: the item that needs nothing more", 'w', 0, (2L << 16) | 3},
        {"with Shift: the item that needs it", 'W', shiftKey, (2L << 16) | 4},
        {"with Shift, a letter no item needs it for", 'N', shiftKey, (2L << 16) | 1},
        {"with Option, which neither needs", 'w', optionKey, (2L << 16) | 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key(c.letter, c.held), c.chosen) << c.name;
    EXPECT_EQ(MenuKey('W'), (2L << 16) | 3) << "MenuKey knows no held keys";
    UInt8 needs = 0;
    EXPECT_EQ(GetMenuItemModifiers(file, 4, &needs), noErr);
    EXPECT_EQ(needs, kMenuShiftModifier);
}

}  // namespace

// The colour table: entries replace those of the same menu and item, deleting a menu's item 0
// deletes the menu's entries, and the platform's reset empties the table.
TEST(MenuColors, EntriesAreKeptByMenuAndItemUntilDeletedOrReset)
{
    Platform::ResetPlatformForTests();
    const RGBColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF}, white{0xFFFF, 0xFFFF, 0xFFFF};
    // Each row is menu, item, four colours and a reserved field. The checks read the second
    // colour, red for item 4 of menu 120.
    const MCEntry first[] = {{120, 4, red, red, red, white, 0}, {120, 5, blue, blue, blue, white, 0}, {121, 4, blue, blue, blue, white, 0}};
    SetMCEntries(3, first);
    ASSERT_NE(GetMCEntry(120, 4), nullptr);
    EXPECT_EQ(GetMCEntry(120, 4)->mctRGB2.red, 0xFFFF);
    EXPECT_EQ(GetMCEntry(120, 6), nullptr);

    // Blue where the first entry was red: finding blue set and red at 0 tells replacement from an
    // old entry that was kept.
    const MCEntry again{120, 4, blue, blue, blue, white, 0};
    SetMCEntries(1, &again);
    EXPECT_EQ(GetMCEntry(120, 4)->mctRGB2.blue, 0xFFFF) << "the same menu and item is replaced";
    EXPECT_EQ(GetMCEntry(120, 4)->mctRGB2.red, 0);

    DeleteMCEntries(120, 5);
    EXPECT_EQ(GetMCEntry(120, 5), nullptr);
    EXPECT_NE(GetMCEntry(120, 4), nullptr);
    DeleteMCEntries(120, 0);
    EXPECT_EQ(GetMCEntry(120, 4), nullptr) << "item 0 takes the whole menu's entries";
    EXPECT_NE(GetMCEntry(121, 4), nullptr) << "another menu keeps its own";

    Platform::ResetPlatformForTests();
    EXPECT_EQ(GetMCEntry(121, 4), nullptr);
}
