// The label menu in a running application: enabling it, the texts and colours its items give,
// and the new-label dialog answered with queued keys and clicks (typed text, Cancel, the colour
// chosen in the dialog's extra area, what the legacy record remembers), and a missing menu.
#include "Main/UIExtensions/ModelBound/LabelMenu.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ParentWindow : public CDirector {
public:
    explicit ParentWindow(CDirectorOwner* application) : CDirector(application)
    {
        const Rect bounds{100, 100, 400, 500};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
    }
};

class LabelMenu : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        gRunPhase = 1;
        app->SetRunning(true);
        LegacyPreferenceRecord() = LegacyPreferenceValues{};
    }
    void TearDown() override
    {
        LegacyPreferenceRecord() = LegacyPreferenceValues{};
        Platform::ResetResponder();
        stopApplication();
    }
    static void InstallLabelMenu() { gBartender->AddMenuByID(kLabelMenuID, true, -1); }
    static void Post(EventKind what, Point where, UInt32 message = 0)
    {
        EventRecord e{};
        e.what = what;
        e.where = where;
        e.message = message;
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    }
    static void Type(const std::string& keys)
    {
        for (const char c : keys)
            Post(keyDown, Point{0, 0},
                 UInt32(static_cast<unsigned char>(c)) | (c == kEscapeCharCode ? 53u << 8 : 0u));
    }
    bool Drawn(const std::string& text) const
    {
        for (const std::string& drawn : screen.texts())
            if (drawn == text)
                return true;
        return false;
    }
};

TEST_F(LabelMenu, EnablingReachesEveryItemAndClearsTheirChecks)
{
    InstallLabelMenu();
    MenuHandle menu = gBartender->GetMenuForID(kLabelMenuID);
    ASSERT_NE(menu, nullptr);
    const SInt16 count = SInt16(CountMenuItems(menu));
    ASSERT_EQ(count, 10);
    for (const bool enable : {false, true, false}) {
        SCOPED_TRACE(enable ? "enabled" : "disabled");
        for (SInt16 item = 1; item <= count; ++item)
            CheckMenuItem(menu, item, true);
        EnableLabelMenu(enable);
        for (SInt16 item = 1; item <= count; ++item) {
            EXPECT_EQ(bool(IsMenuItemEnabled(menu, MenuItemIndex(item))), enable) << "item " << item;
            SInt16 mark = 0;
            GetItemMark(menu, item, &mark);
            EXPECT_EQ(mark, 0) << "item " << item;
        }
    }
}

TEST_F(LabelMenu, ItemsGiveTheirTextAndTheirLabelsColour)
{
    InstallLabelMenu();
    LegacyPreferenceValues& record = LegacyPreferenceRecord();
    record.lastLabelColor = 6;
    record.labelColors = {1, 2, 3, 4, 5, 6, 7};
    SetMenuItemText(gBartender->GetMenuForID(kLabelMenuID), 5, reinterpret_cast<const unsigned char*>("\x06Primer"));
    const struct {
        SInt16 item;
        const char* text;
        std::int16_t color;
    } cases[] = {
        {1, "", 0},         // no label
        {3, "-", 0},        // the separator has no colour of its own, not the last new label's
        {4, "Label 1", 1},  // labels 1 to 7 take their entries of the record
        {5, "Primer", 2},   // renamed
        {10, "Label 7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Str255 text = "\x05stale";
        std::int16_t color = -1;
        EXPECT_TRUE(HandleLabelMenuItem(nullptr, c.item, text, &color));
        EXPECT_EQ(PascalToString(text), c.text);
        EXPECT_EQ(color, c.color);
    }
    EXPECT_TRUE(HandleLabelMenuItem(nullptr, 4, nullptr, nullptr));
}

// The menu bar's Project > Label item (command 10140) holds the label menu, whose items carry no
// command numbers: each choice, None included, arrives as its item of menu 120 for the windows'
// label handling. The items answered command 0 (None 10140), which no window handles, so no
// choice of the label menu labelled anything.
TEST_F(LabelMenu, TheProjectMenusLabelItemHoldsItAndEveryChoiceArrivesAsItsItem)
{
    gBartender->AddMenuByID(130, true, 0); // Project, with its submenus
    short menuID = 0, item = 0;
    MenuHandle parent = nullptr;
    gBartender->FindCommand(kLabelMenuCommand, &menuID, &parent, &item);
    ASSERT_EQ(menuID, 130) << "the label menu's command is the Project menu's Label item";
    ASSERT_NE(parent, nullptr);
    SInt16 key = 0, mark = 0;
    GetItemCmd(parent, item, &key);
    GetItemMark(parent, item, &mark);
    EXPECT_EQ(key, hMenuCmd);
    EXPECT_EQ(mark, kLabelMenuID);
    MenuHandle labels = gBartender->GetMenuForID(kLabelMenuID);
    ASSERT_NE(labels, nullptr) << "loaded with the Project menu";
    for (SInt16 choice = 1; choice <= SInt16(CountMenuItems(labels)); ++choice) {
        if (choice == 3)
            continue; // the separator
        EXPECT_EQ(gBartender->GetCommandForItem(kLabelMenuID, choice), -(long(kLabelMenuID) * 65536 + choice)) << "item " << choice;
    }
    for (const bool enable : {true, false}) {
        EnableLabelMenu(enable);
        EXPECT_EQ(bool(IsMenuItemEnabled(parent, MenuItemIndex(item))), enable);
        EXPECT_EQ(bool(IsMenuItemEnabled(labels, 1)), enable) << "None";
    }
}

TEST_F(LabelMenu, NewLabelAsksForTextAndColourAndRemembersThem)
{
    InstallLabelMenu();
    const std::string escape(1, char(kEscapeCharCode));
    const struct {
        const char* name;
        std::string keys;
        bool answered;
        std::string text;
        std::string remembered;
    } cases[] = {
        {"typed, then Return", "Sequenced twice\r", true, "Sequenced twice", "Sequenced twice"},
        {"Return keeps the last label", "\r", true, "Checked", "Checked"},
        {"Escape cancels and remembers nothing", "Other" + escape, false, "unchanged", "Checked"},
        {"a long text is answered whole and remembered in 19 characters", "Needs a second look at 3'\r", true,
         "Needs a second look at 3'", "Needs a second look"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyPreferenceRecord().lastLabelText = "Checked";
        LegacyPreferenceRecord().lastLabelColor = 3;
        screen.clear();
        Type(c.keys);
        ParentWindow parent(app);
        Str255 text = "\x09unchanged";
        std::int16_t color = -1;
        EXPECT_EQ(HandleLabelMenuItem(parent.GetWindow(), kNewLabelItem, text, &color), c.answered);
        EXPECT_EQ(PascalToString(text), c.text);
        EXPECT_EQ(color, c.answered ? 3 : -1);
        EXPECT_EQ(LegacyPreferenceRecord().lastLabelText, c.remembered);
        EXPECT_TRUE(Drawn("Label text :"));

        FlushEvents(everyEvent, 0);
    }
}

TEST_F(LabelMenu, TheColourChosenInTheDialogBecomesTheLastLabelColour)
{
    InstallLabelMenu();
    LegacyPreferenceRecord().lastLabelColor = 4; // blue, item 4 of the colour menu
    ParentWindow parent(app);
    // The dialog opens where a naming dialog with the colour area opens over the same parent.
    // The clicker is at (95, 5) in that area, which starts 50 down.
    Rect dialog{};
    {
        CNamingDialog sameKind;
        sameKind.InitNamingDialog(app, parent.GetWindow(), "", nullptr, kLabelTextLength, kLabelColorAreaHeight);
        GetWindowBounds(sameKind.GetWindow()->GetMacWindow(), kWindowContentRgn, &dialog);
    }
    const Point clicker{SInt16(dialog.top + CNamingDialog::kExtraAreaTop + 5), SInt16(dialog.left + 95)};
    // The colour menu opens with the current colour under the clicker's top; magenta is two
    // items lower.
    Post(mouseDown, Point{SInt16(clicker.v + 5), SInt16(clicker.h + 5)});
    Post(mouseUp, Point{SInt16(clicker.v + 1 + 2 * kItemHeight + 3), SInt16(clicker.h + 5)});
    Type("Magenta\r");
    Str255 text;
    std::int16_t color = -1;
    EXPECT_TRUE(HandleLabelMenuItem(parent.GetWindow(), kNewLabelItem, text, &color));
    EXPECT_EQ(PascalToString(text), "Magenta");
    EXPECT_EQ(color, 6);
    EXPECT_EQ(LegacyPreferenceRecord().lastLabelColor, 6);
}

TEST_F(LabelMenu, WithoutTheMenuNothingIsAsked)
{
    Type("never read\r");
    Str255 text = "\x04kept";
    std::int16_t color = 5;
    for (const SInt16 item : {kNoLabelItem, kNewLabelItem, SInt16(4)}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(HandleLabelMenuItem(nullptr, item, text, &color));
        EXPECT_EQ(PascalToString(text), "kept");
        EXPECT_EQ(color, 5);
    }
    EventRecord pending{};
    EXPECT_TRUE(EventAvail(keyDownMask, &pending)); // the keys were left for someone else
    FlushEvents(everyEvent, 0);
    EnableLabelMenu(true); // no menu: nothing to do, and no failure
}

} // namespace
