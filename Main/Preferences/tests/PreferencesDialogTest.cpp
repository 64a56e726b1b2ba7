// The Preferences dialog and its pages: the category table and its folding, the category chosen
// by context, switching pages by the list and the arrows, the window position kept on closing,
// the page base's special items and number fields, and the general pages writing the record
// (and the record surviving a save and a fresh load).
#include "Main/Preferences/PreferencesDialog.h"

#include "Main/Framework/CArray.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Preferences/ChromatogramPreferencePanes.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/UIExtensions/IconPanes.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/MenuColors.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <functional>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// ---- the category table, without a window

TEST(PreferenceCategories, CountsRowsAndFolding)
{
    PreferenceCategoryEntries entries = PreferenceCategories();
    CountPreferenceCategories(entries);
    EXPECT_EQ(entries[0].entryCount, 8);
    EXPECT_EQ(entries[9].entryCount, 7);
    EXPECT_EQ(entries[17].entryCount, 2);
    EXPECT_EQ(CountVisibleRows(entries), 20);
    EXPECT_EQ(FindCategory(entries, 11), 8) << "Sound";
    EXPECT_EQ(FindCategory(entries, 18), -1);
    EXPECT_TRUE(GroupContains(entries, 0, 11));
    EXPECT_FALSE(GroupContains(entries, 0, 3));
    EXPECT_TRUE(GroupContains(entries, 17, 10)) << "the last entry of a group counts";

    entries[0].flags = 0; // "General" folded
    EXPECT_EQ(CountVisibleRows(entries), 12);
    EXPECT_EQ(CategoryEntryForRow(entries, 1), 9) << "the Display heading follows the folded group";
    EXPECT_EQ(RowOfCategory(entries, 11), 0) << "a folded group's category is found at its heading";
    EXPECT_EQ(RowOfCategory(entries, 10), 11);
    EXPECT_EQ(RowOfCategory(entries, 0), 0);
}

struct ContextCase {
    const char* name;
    long lastCommand;
    std::int16_t front;
    std::int16_t expected;
    std::int16_t editor = -1; // what a contig editor in front suggests; -1: none in front
};

TEST(PreferenceCategories, ChosenByContext)
{
    const ContextCase cases[] = {
        {"nothing at all", 0, 0, 1},
        {"start-stop command", 15557, 0, 12},
        {"orf command beats the chromatogram window", 10038, 3, 12},
        {"chromatogram window", 0, 3, 3},
        {"trim window", 3600, 6, 6},
        {"feature command", 3600, 0, 5},
        {"sound command", 2075, 0, 11},
        {"import command", 10079, 0, 6},
        {"contig editor overview", 0, 0, 15, 15},
        {"contig editor text view without ruler", 0, 0, 10, 10},
        {"contig editor text view with ruler beats the confidence command", 10155, 0, 7, 7},
        {"contig editor bases view leaves the confidence command", 10155, 0, 14, 0},
        {"contig editor bases view", 0, 0, 1, 0},
        {"confidence command", 10155, 0, 14},
        {"confidence command beats the sequence editor", 10155, 7, 14},
        {"sequence editor", 0, 7, 7},
        {"label menu item", -(120 * 65536 + 5), 0, 8},
        {"save command", 10075, 0, 2},
    };
    for (const ContextCase& c : cases) {
        PreferenceHooks().lastMenuCommand = [&] { return c.lastCommand; };
        PreferenceHooks().frontWindowCategory = [&] { return c.front; };
        PreferenceHooks().contigEditorCategory = [&] { return c.editor; };
        // Without a preference manager nothing is remembered (the fixture below covers that).
        EXPECT_EQ(ChooseCategoryByContext(), c.expected) << c.name;
    }
    PreferenceHooks().lastMenuCommand = nullptr;
    PreferenceHooks().frontWindowCategory = nullptr;
    PreferenceHooks().contigEditorCategory = nullptr;
}

// ---- the dialog in a running application

class PreferencesDialog : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        folder = fs::temp_directory_path() / ("rw-pref-dialog-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        CreatePreferenceManager(folder.string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        for (PreferenceCategoryEntry& entry : PreferenceCategories())
            if (entry.kind == 1)
                entry.flags = 1;
        PreferenceHooks() = PreferenceApplicationHooks{};
        Platform::ResetResponder();
        if (!GetMenuHandle(120)) {
            MenuHandle labels = NewMenu(120, reinterpret_cast<const unsigned char*>("\x05Label"));
            for (const char* item : {"\x04None", "\x0ANew Label\xC9", "\x01-", "\x01" "A", "\x01" "B", "\x01" "C", "\x01" "D",
                                     "\x01" "E", "\x01" "F", "\x01" "G"})
                AppendMenuItemText(labels, reinterpret_cast<const unsigned char*>(item));
            InsertMenu(labels, -1);
        }
    }
    void TearDown() override
    {
        if (CPreferenceDlg* dialog = ThePreferenceDialog())
            (void)dialog->RequestClose(true);
        PreferenceHooks() = PreferenceApplicationHooks{};
        ReleasePreferenceManager();
        stopApplication();
        fs::remove_all(folder);
    }
    LegacyPreferenceFileRecord& Record() { return ThePreferenceManager()->Record(); }
    CPreferenceDlg* Dialog()
    {
        if (!ThePreferenceDialog())
            ShowPreferences(0);
        return ThePreferenceDialog();
    }
    long SelectedRow()
    {
        Cell cell{0, 0};
        return Dialog()->CategoryTable()->FindSelectedCell(true, &cell) ? cell.v : -1;
    }
    void ChooseRow(long row)
    {
        Dialog()->CategoryTable()->SelectCell(Cell{SInt16(row), 0}, false, true);
    }
    void Screenshot(const std::string& name) { WriteWindowPicture(screen, *Dialog()->GetWindow(), name + ".png"); }

    fs::path folder;
};

// The application's menu bar manager in place of the test application's, for the test's scope.
// stopApplication deletes the manager through gBartender, so it is only forgotten here.
struct ApplicationMenuBarManager {
    ApplicationMenuBarManager()
    {
        delete gBartender;
        gBartender = nullptr;
        CreateMenuBarManager(0);
    }
    ~ApplicationMenuBarManager() { gBetterBartender = nullptr; }
    ApplicationMenuBarManager(const ApplicationMenuBarManager&) = delete;
    ApplicationMenuBarManager& operator=(const ApplicationMenuBarManager&) = delete;
};

TEST_F(PreferencesDialog, OpensAtSettingsAndSwitchesByTheList)
{
    CPreferenceDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CurrentCategory(), 1);
    EXPECT_NE(dynamic_cast<CSettingsPane*>(dialog->CurrentPane()), nullptr);
    EXPECT_EQ(SelectedRow(), 1);
    Screenshot("preferences-settings");

    ChooseRow(8); // Sound
    EXPECT_EQ(dialog->CurrentCategory(), 11);
    EXPECT_NE(dynamic_cast<CSoundPane*>(dialog->CurrentPane()), nullptr);
    EXPECT_EQ(Record().Int16(LegacyOffset::lastPreferenceCategory), 11);

    ChooseRow(0); // a heading row never switches
    EXPECT_EQ(dialog->CurrentCategory(), 11);

    // Down from Sound skips the Display heading.
    EventRecord event{};
    dialog->HandleKeyDown(31, 0, &event);
    EXPECT_EQ(dialog->CurrentCategory(), 3);
    EXPECT_EQ(SelectedRow(), 10);
    dialog->HandleKeyDown(30, 0, &event);
    EXPECT_EQ(dialog->CurrentCategory(), 11);
    // Up from the first category reaches its heading and selects nothing new.
    ChooseRow(1);
    dialog->HandleKeyDown(30, 0, &event);
    EXPECT_EQ(dialog->CurrentCategory(), 1);

    // Opening again only brings the open dialog to the front, at the page it shows.
    ShowPreferences(16);
    EXPECT_EQ(ThePreferenceDialog(), dialog);
    EXPECT_EQ(dialog->CurrentCategory(), 1);
}

TEST_F(PreferencesDialog, FoldingKeepsTheSelectionAndOutlivesTheDialog)
{
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(19); // Report
    ASSERT_EQ(dialog->CurrentCategory(), 10);
    dialog->CategoryTable()->ToggleGroup(9); // fold "Display"
    EXPECT_EQ(SelectedRow(), 12) << "seven rows higher";
    EXPECT_EQ(dialog->CurrentCategory(), 10);
    dialog->CategoryTable()->ToggleGroup(9);
    EXPECT_EQ(SelectedRow(), 19);

    ChooseRow(8); // Sound
    dialog->CategoryTable()->ToggleGroup(0); // fold "General"
    EXPECT_EQ(SelectedRow(), -1);
    ASSERT_TRUE(dialog->RequestClose(false));
    EXPECT_EQ(ThePreferenceDialog(), nullptr);

    ShowPreferences(11);
    ASSERT_NE(ThePreferenceDialog(), nullptr);
    EXPECT_EQ(ThePreferenceDialog()->CurrentCategory(), 11);
    EXPECT_NE(dynamic_cast<CSoundPane*>(ThePreferenceDialog()->CurrentPane()), nullptr);
    EXPECT_EQ(SelectedRow(), 0) << "the folded heading holding Sound";
}

TEST_F(PreferencesDialog, ClosingKeepsThePositionAndHelpOpensItsTopic)
{
    std::string topic;
    PreferenceHooks().openHelpTopic = [&](const char* name) { topic = name; };
    CPreferenceDlg* dialog = Dialog();
    dialog->HandleCommand(cmdPreferencesHelp);
    EXPECT_EQ(topic, "x_user_preferences");
    dialog->GetWindow()->MoveTo(140, 90);
    Rect frame{};
    ASSERT_EQ(GetWindowBounds(dialog->GetWindow()->GetMacWindow(), kWindowStructureRgn, &frame), noErr);
    dialog->HandleCommand(101);
    EXPECT_EQ(ThePreferenceDialog(), nullptr);
    EXPECT_EQ(Record().Int16(LegacyOffset::preferencesWindowTopLeft), frame.top + 1);
    EXPECT_EQ(Record().Int16(LegacyOffset::preferencesWindowTopLeft + 2), frame.left + 1);
    PreferenceHooks() = PreferenceApplicationHooks{};
}

TEST_F(PreferencesDialog, ContextAndRememberedCategory)
{
    Record().SetInt16(LegacyOffset::lastPreferenceCategory, 9);
    EXPECT_EQ(ChooseCategoryByContext(), 9);
    PreferenceHooks().lastMenuCommand = [] { return 15557L; };
    EXPECT_EQ(Dialog()->CurrentCategory(), 12) << "Start-Stop";
    EXPECT_NE(dynamic_cast<OrfPane*>(Dialog()->CurrentPane()), nullptr) << "the open reading frames' page";
    (void)Dialog()->RequestClose(false);
    PreferenceHooks().lastMenuCommand = nullptr;
    PreferenceHooks().contigEditorCategory = [] { return std::int16_t(10); };
    EXPECT_EQ(Dialog()->CurrentCategory(), 10) << "contig editor text view without its ruler: Report";
}

// The dialog at start-up: only a record that asks for it queues the chore, the chore opens the
// dialog at Settings after the next event rather than at once, and a chore that runs after the
// manager is gone does nothing.
TEST_F(PreferencesDialog, TheRecordsStartUpSwitchOpensTheDialogAfterTheFirstEvent)
{
    const struct {
        const char* name;
        std::int16_t startUpSwitch;
        bool opens;
    } cases[] = {{"SwitchOff", 0, false}, {"SwitchOn", 1, true}};
    for (const auto& c : cases) {
        Record().SetInt16(LegacyOffset::openPreferencesAtStartup, c.startUpSwitch);
        Record().SetInt16(LegacyOffset::lastPreferenceCategory, 9);
        QueueUserLoginChore();
        EXPECT_EQ(ThePreferenceDialog(), nullptr) << c.name << ": not before the first event";
        app->ProcessOneEvent();
        EXPECT_EQ(ThePreferenceDialog() != nullptr, c.opens) << c.name;
        if (CPreferenceDlg* dialog = ThePreferenceDialog()) {
            EXPECT_EQ(dialog->CurrentCategory(), 1) << c.name << ": Settings";
            (void)dialog->RequestClose(false);
        }
    }
    CUserLoginChore late;
    ReleasePreferenceManager();
    long sleep = 0;
    late.Perform(&sleep);
    EXPECT_EQ(ThePreferenceDialog(), nullptr) << "no manager: nothing opens";
    CreatePreferenceManager(folder.string());
}

// ---- the page base

class ProbePage : public CPrefPane {
public:
    ProbePage() : CPrefPane(0, 0) {}
    void SetUpItems() override { ++setUp; }
    void ShowValues() override { ++shown; }
    int setUp = 0;
    int shown = 0;
};

TEST_F(PreferencesDialog, PageBaseSpecialItemsAndNumberFields)
{
    CPreferenceDlg* dialog = Dialog();
    auto* page = new ProbePage;
    page->InitPrefPane(dialog->PaneArea(), dialog->GetWindow());
    EXPECT_EQ(page->setUp, 1) << "a page without an item list still sets up";
    EXPECT_EQ(page->shown, 1);

    PrefItem item;
    item.enclosure = page;
    item.width = 60;
    item.height = 16;
    struct SpecialCase {
        const char* text;
        const char* made; // "number", "field", "group" or "none"
        std::int32_t low, high;
        bool required;
        std::int32_t maxLength;
    };
    const SpecialCase cases[] = {
        {"#0#100", "number", 0, 100, false, 0},  {"#5", "number", 5, INT32_MAX, false, 0},
        {"#", "number", INT32_MIN, INT32_MAX, false, 0}, {"!!20", "field", 0, 0, true, 20},
        {"!", "field", 0, 0, false, INT32_MAX},  {"!12", "field", 0, 0, false, 12},
        {"radiogrouppane;Order", "group", 0, 0, false, 0}, {"RadioGroupPane", "group", 0, 0, false, 0},
        {"RadioGrou", "none", 0, 0, false, 0},  {"$anything", "none", 0, 0, false, 0},
        {"", "none", 0, 0, false, 0},            {"?x", "none", 0, 0, false, 0},
    };
    Platform::AddResponderLine("always alert 129 -> item 1");
    for (const SpecialCase& c : cases) {
        CPane* made = page->MakeSpecialItem(item, c.text);
        const std::string kind = std::string(c.made);
        if (kind == "none") {
            EXPECT_EQ(made, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.text;
        if (kind == "number") {
            auto* field = dynamic_cast<CRwIntegerText*>(made);
            ASSERT_NE(field, nullptr) << c.text;
            auto accepts = [&](std::int64_t value) {
                Str255 text;
                StringToPascal(std::to_string(value), text);
                field->SetTextString(text);
                return field->Validate();
            };
            if (c.low > INT32_MIN) {
                EXPECT_FALSE(accepts(std::int64_t(c.low) - 1)) << c.text;
            }
            EXPECT_TRUE(accepts(c.low)) << c.text;
            EXPECT_TRUE(accepts(c.high)) << c.text;
            if (c.high < INT32_MAX) {
                EXPECT_FALSE(accepts(std::int64_t(c.high) + 1)) << c.text;
            }
        } else if (kind == "field") {
            auto* field = dynamic_cast<CDialogText*>(made);
            ASSERT_NE(field, nullptr) << c.text;
            EXPECT_EQ(field->IsRequired(), c.required) << c.text;
            EXPECT_EQ(field->GetMaxLength(), c.maxLength) << c.text;
        } else {
            EXPECT_NE(dynamic_cast<RadioGroupBox*>(made), nullptr) << c.text;
        }
    }

    // Number fields take digits and the editing keys only; the command key passes anything on.
    for (char c : {'0', '9', char(8), char(9), char(13), char(28), char(29), char(127), char(3)})
        EXPECT_TRUE(CRwIntegerText::AcceptsKey(c)) << int(c);
    for (char c : {'-', 'a', ' ', '.', char(30), char(31)})
        EXPECT_FALSE(CRwIntegerText::AcceptsKey(c)) << int(c);
    auto* field = dynamic_cast<CRwIntegerText*>(page->MakeSpecialItem(item, "#0#100"));
    ASSERT_NE(field, nullptr);
    field->SetTextString(reinterpret_cast<const unsigned char*>("\x02" "12"));
    field->SetSelection(2, 2, false);
    EventRecord plain{};
    field->HandleKeyDown('-', 0, &plain);
    field->HandleKeyDown('x', 0, &plain);
    EXPECT_EQ(field->GetTextAsString(), "12");
    field->HandleKeyDown('7', 0, &plain);
    EXPECT_EQ(field->GetTextAsString(), "127");
    delete page;
}

// ---- the general pages

TEST_F(PreferencesDialog, AutoSavePageRepairsAndStoresTicks)
{
    Record().SetInt32(LegacyOffset::autoSaveIntervalTicks, 0);
    Record().SetInt32(LegacyOffset::autoSaveIdleTicks, -1);
    Record().SetInt16(LegacyOffset::autoSaveOn, 1);
    Record().SetInt16(LegacyOffset::autoSaveMode, 0);
    std::vector<std::string> timer;
    PreferenceHooks().startAutoSave = [&](std::int32_t interval, std::int32_t idle, bool ask) {
        timer.push_back("start " + std::to_string(interval) + " " + std::to_string(idle) + (ask ? " ask" : ""));
    };
    PreferenceHooks().stopAutoSave = [&] { timer.push_back("stop"); };
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(2);
    auto* page = dynamic_cast<CAutoSavePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-autosave");
    EXPECT_EQ(Record().Int32(LegacyOffset::autoSaveIntervalTicks), 36000);
    EXPECT_EQ(Record().Int32(LegacyOffset::autoSaveIdleTicks), 7200);
    EXPECT_EQ(Record().Int16(LegacyOffset::autoSaveMode), 1);
    EXPECT_EQ(page->ItemAs<CControl>(4)->GetValue(), 10);
    EXPECT_EQ(page->ItemAs<CControl>(6)->GetValue(), 2);
    EXPECT_TRUE(timer.empty()) << "nothing is written to the timer when the page is built";

    auto* interval = page->ItemAs<CPrefSlider>(4);
    interval->SetValue(15);
    interval->Mark();
    page->HandleCommand(cmdPrefSlider);
    EXPECT_EQ(Record().Int32(LegacyOffset::autoSaveIntervalTicks), 54000);
    EXPECT_FALSE(interval->ChangedWhileTracking());
    ASSERT_EQ(timer.size(), 1u);
    EXPECT_EQ(timer.back(), "start 54000 7200");

    // Switching it off stops the timer; the ask box is stored with it.
    page->ItemAs<CControl>(1)->SetValue(0);
    page->ItemAs<CControl>(2)->SetValue(1);
    page->HandleCommand(cmdPrefCheckBox);
    EXPECT_EQ(Record().Int16(LegacyOffset::autoSaveOn), 0);
    EXPECT_EQ(Record().Int16(LegacyOffset::autoSaveAsk), 1);
    EXPECT_EQ(timer.back(), "stop");
    (void)dialog->RequestClose(false);
    PreferenceHooks() = PreferenceApplicationHooks{};
}

TEST_F(PreferencesDialog, SoundPageAndTheRecordAfterASaveAndLoad)
{
    Record().SetInt16(LegacyOffset::speakTicksPerBase, 60);
    Record().SetInt16(LegacyOffset::playWelcomeSound, 0);
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(8);
    auto* page = dynamic_cast<CSoundPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ItemAs<CControl>(2)->GetValue(), 1);
    auto* slider = page->ItemAs<CPrefSlider>(2);
    slider->SetValue(3);
    slider->Mark();
    page->HandleCommand(cmdPrefSlider);
    EXPECT_EQ(Record().Int16(LegacyOffset::speakTicksPerBase), 20);
    page->HandleCommand(cmdPrefCheckBox);
    EXPECT_EQ(Record().Int16(LegacyOffset::playWelcomeSound), 1);

    (void)dialog->RequestClose(false);
    ThePreferenceManager()->Save();
    CPreferenceMgr reread(folder.string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::speakTicksPerBase), 20);
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::playWelcomeSound), 1);
    EXPECT_EQ(reread.Record().Int16(LegacyOffset::lastPreferenceCategory), 11);
}

TEST_F(PreferencesDialog, LabelPageNamesTheMenuAndTheRecord)
{
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(5);
    auto* page = dynamic_cast<CLabelAndNamePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-labels");
    // The contig and other fragment names stand beside their items' small icons.
    std::vector<std::int32_t> icons;
    std::function<void(CView&)> collect = [&](CView& view) {
        if (auto* icon = dynamic_cast<CIconLabel*>(&view); icon && icon->GetResourceType() == FOUR_CHAR_CODE("SICN"))
            icons.push_back(icon->GetResourceId());
        if (CVoidPtrArray* subviews = view.GetSubviews())
            for (long index = 1; index <= subviews->GetCount(); ++index)
                collect(*static_cast<CView*>(subviews->GetItem(index)));
    };
    collect(*page);
    EXPECT_EQ(icons, (std::vector<std::int32_t>{CLabelAndNamePane::kContigIcon, CLabelAndNamePane::kOtherFragmentIcon}));
    ASSERT_NE(page->LabelField(0), nullptr);
    EXPECT_EQ(page->LabelField(0)->GetTextAsString(), "A") << "the rows show the label menu's items";
    struct LabelCase {
        int row;
        std::string typed;
        std::string menu;
        std::string stored;
    };
    const std::string longName = "A very long label name indeed";
    const LabelCase cases[] = {
        {0, "", "unused", "unused"},
        {1, "-draft", "\xD0" "draft", "\xD0" "draft"},
        {2, longName, longName, longName.substr(0, 19)},
        {3, "Checked", "Checked", "Checked"},
    };
    for (const LabelCase& c : cases) {
        Str255 text;
        StringToPascal(c.typed, text);
        page->LabelField(c.row)->SetTextString(text);
    }
    page->LabelClicker(3)->SetColorIndex(6);
    Str255 contig;
    StringToPascal("Assembly[*]", contig);
    page->ContigNameField()->SetTextString(contig);
    ChooseRow(1); // leaving the page stores it
    MenuHandle menu = GetMenuHandle(120);
    for (const LabelCase& c : cases) {
        Str255 item;
        GetMenuItemText(menu, SInt16(4 + c.row), item);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(item + 1), item[0]), c.menu) << c.typed;
        EXPECT_EQ(LegacyPreferenceRecord().labelNames[std::size_t(c.row)], c.stored) << c.typed;
    }
    EXPECT_EQ(LegacyPreferenceRecord().labelColors[3], 6);
    EXPECT_EQ(Record().Text(LegacyOffset::contigName, 31), "Assembly[*]");
}

TEST_F(PreferencesDialog, SettingsPageStoresTheRecentLimitWhenLeft)
{
    std::int32_t limit = 7;
    PreferenceHooks().recentProjectLimit = [&] { return limit; };
    PreferenceHooks().setRecentProjectLimit = [&](std::int32_t value) { limit = value; };
    int redraws = 0;
    PreferenceHooks().updateAllDirectors = [&] { ++redraws; };
    CPreferenceDlg* dialog = Dialog();
    auto* page = dynamic_cast<CSettingsPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ItemAs<CIntegerText>(4)->GetValue(), 7);
    EXPECT_GE(redraws, 1);
    page->ItemAs<CIntegerText>(4)->SetValue(12);
    // Declining the reset changes nothing but refreshes the windows.
    Platform::AddResponderLine("standard alert -> item 2");
    const int before = redraws;
    page->HandleCommand(cmdPrefReset);
    EXPECT_GT(redraws, before);
    page->ItemAs<CIntegerText>(4)->SetValue(12);
    ChooseRow(2);
    EXPECT_EQ(limit, 12);
    // The hooks hold this test's locals: the dialog goes before they do.
    (void)dialog->RequestClose(false);
    PreferenceHooks() = PreferenceApplicationHooks{};
}

} // namespace

namespace {

TEST_F(PreferencesDialog, ConfidencePageTakesThresholdsInRangeOnly)
{
    LegacyPreferenceRecord().lowConfidence = 20;
    LegacyPreferenceRecord().highConfidence = 40;
    Record().SetByte(LegacyOffset::confidenceRedrawFlag, 0);
    int redraws = 0;
    PreferenceHooks().updateAllDirectors = [&] { ++redraws; };
    ChooseRow(3); // Confidence
    CPreferenceDlg* dialog = Dialog();
    auto* page = dynamic_cast<CConfidencePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-confidence");
    auto* low = page->ItemAs<CIntegerText>(2);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->GetValue(), 20);
    EXPECT_EQ(page->ItemAs<CIntegerText>(3)->GetValue(), 40);
    ASSERT_NE(page->FindSubviewByID(1), nullptr);
    EXPECT_EQ(page->FindSubviewByID(1)->FindSubviewByID(2), low) << "the fields sit in the group box";
    const int redrawsBefore = redraws;
    struct TypedCase {
        const char* typed;
        int stored;
        const char* shown;
    };
    for (const TypedCase& c : {TypedCase{"101", 20, "20"}, TypedCase{"100", 100, "100"}, TypedCase{"", 0, ""},
                               TypedCase{"7", 7, "7"}}) {
        Str255 text;
        StringToPascal(c.typed, text);
        low->SetTextString(text);
        page->OnSourceChanged(low, kDialogTextChanged, nullptr);
        EXPECT_EQ(LegacyPreferenceRecord().lowConfidence, c.stored) << c.typed;
        EXPECT_EQ(Record().Byte(LegacyOffset::lowConfidence), c.stored) << c.typed;
        EXPECT_EQ(low->GetTextAsString(), c.shown) << c.typed;
    }
    EXPECT_EQ(redraws, redrawsBefore) << "the redraw flag is clear";
    Record().SetByte(LegacyOffset::confidenceRedrawFlag, 1);
    page->ItemAs<CIntegerText>(3)->SetValue(55);
    page->HandleCommand(kLittleArrowsStepped);
    EXPECT_EQ(LegacyPreferenceRecord().highConfidence, 55);
    EXPECT_EQ(redraws, redrawsBefore + 1);
    // The graph's bands sit under the two fields.
    auto* graph = page->ItemAs<CConfidenceGraph>(4);
    ASSERT_NE(graph, nullptr);
    std::int32_t lowEdge = 0, highEdge = 0;
    ASSERT_TRUE(graph->Boundaries(&lowEdge, &highEdge));
    EXPECT_EQ(lowEdge, 190 - 30 + 2);
    EXPECT_EQ(highEdge, 230 - 30 - 3);
    (void)dialog->RequestClose(false);
    PreferenceHooks() = PreferenceApplicationHooks{};
}

} // namespace

namespace {

TEST(ContigPageOrders, ButtonsAndOrdersMapBothWays)
{
    struct OrderCase {
        int order;
        int button;
    };
    for (const OrderCase& c : {OrderCase{0, 2}, OrderCase{1, 3}, OrderCase{2, 4}, OrderCase{3, 5}, OrderCase{5, 6},
                               OrderCase{6, 7}}) {
        EXPECT_EQ(ContigPane::ButtonForOrder(c.order), c.button) << c.order;
        EXPECT_EQ(ContigPane::OrderForButton(c.button), c.order) << c.button;
    }
    for (int odd : {4, 7, 200})
        EXPECT_EQ(ContigPane::ButtonForOrder(odd), 2) << odd;
    for (int other : {1, 8, 0})
        EXPECT_EQ(ContigPane::OrderForButton(other), -1) << other;
}

TEST_F(PreferencesDialog, ContigPageFontSizesOrderAndTheOpenEditors)
{
    Record().SetText(LegacyOffset::editorFontName, 63, "No Such Font");
    Record().SetInt16(LegacyOffset::editorFontSize, 20);
    Record().SetByte(LegacyOffset::contigFragmentOrder, 4);
    std::vector<std::string> applied;
    PreferenceHooks().applyEditorFont = [&](const std::string& name, std::int16_t size) {
        applied.push_back(name + " " + std::to_string(size));
    };
    ChooseRow(12); // Contig
    CPreferenceDlg* dialog = Dialog();
    auto* page = dynamic_cast<ContigPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-contig");
    auto* sizes = page->ItemAs<FontSizePopUp>(10);
    ASSERT_NE(sizes, nullptr);
    struct SizeCase {
        std::int16_t asked;
        std::int16_t chosen;
    };
    for (const SizeCase& c : {SizeCase{20, 24}, SizeCase{8, 9}, SizeCase{30, 24}, SizeCase{12, 12}, SizeCase{11, 12}}) {
        sizes->SelectSize(c.asked);
        EXPECT_EQ(sizes->SelectedSize(), c.chosen) << c.asked;
    }
    EXPECT_EQ(sizes->SizeOfItem(0), 12) << "outside the range";
    auto* fonts = page->ItemAs<FontPopUp>(9);
    ASSERT_NE(fonts, nullptr);
    ASSERT_GE(fonts->CountItems(), 1);
    // Every text family is offered: the test of the non-breaking space's glyph passes them all
    // (only the system font, family 0, stays out).
    std::vector<std::string> offered, installed;
    for (short item = 1; item <= fonts->CountItems(); ++item) {
        Str255 name;
        GetMenuItemText(fonts->GetMenu(), item, name);
        offered.push_back(PascalToString(name));
    }
    for (SInt16 family : Platform::InstalledFontFamilies()) {
        Str255 name;
        GetFontName(family, name);
        if (family != 0)
            installed.push_back(PascalToString(name));
    }
    EXPECT_EQ(offered, installed);
    EXPECT_EQ(fonts->GetValue(), 1) << "an unknown font selects the first";
    const std::string first = fonts->SelectedName();
    EXPECT_EQ(Record().Text(LegacyOffset::editorFontName, 63), first) << "setting up stores the font shown";
    EXPECT_TRUE(applied.empty()) << "nothing is applied before the user chooses";

    // The order 4 shows the first button and is written as 0 when the choice changes.
    auto* group = page->ItemAs<RadioGroupBox>(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSelectedId(), 2);
    group->SelectButton(5);
    page->HandleCommand(cmdPrefRadio);
    EXPECT_EQ(Record().Byte(LegacyOffset::contigFragmentOrder), 3);
    group->SelectButton(2);
    page->HandleCommand(cmdPrefRadio);
    EXPECT_EQ(Record().Byte(LegacyOffset::contigFragmentOrder), 0);

    // A choice in a pop-up stores the font and tells the open editors.
    sizes->SelectSize(14);
    page->HandleCommand(-(145L * 65536 + 5)); // the size pop-up's choice
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.back(), first + " 14");
    EXPECT_EQ(Record().Int16(LegacyOffset::editorFontSize), 14);

    page->ItemAs<CControl>(14)->SetValue(1);
    page->HandleCommand(11517);
    EXPECT_TRUE(CPrefPane::Preferences().GetFlag("UseIncreasedMinimumOverlapRange"));
    (void)dialog->RequestClose(false);
    PreferenceHooks() = PreferenceApplicationHooks{};
}

} // namespace

namespace {

// The variance table page: the boxes show the stored options, the example follows each box at
// once (the options' effects on the example's cells), nothing is stored until the page goes away,
// and what is stored then comes back from the preference file.
TEST_F(PreferencesDialog, VarianceTablePageFollowsItsBoxesAndStoresThemWhenLeft)
{
    CentralizedPreferenceManager::Instance().SetFlag("VarianceAllAmbiguities", false);
    CentralizedPreferenceManager::Instance().SetFlag("VarianceHideLargeGaps", true);
    CentralizedPreferenceManager::Instance().SetFlag("VariancePopulateAllCells", false);
    int told = 0;
    PreferenceHooks().varianceOptionsChanged = [&] { ++told; };
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(16); // Variance Table
    EXPECT_EQ(dialog->CurrentCategory(), 16);
    auto* page = dynamic_cast<CVarianceTablePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ItemAs<CControl>(1)->GetValue(), 0);
    EXPECT_EQ(page->ItemAs<CControl>(2)->GetValue(), 1);
    EXPECT_EQ(page->ItemAs<CControl>(3)->GetValue(), 0);
    EXPECT_EQ(page->ExampleNumber(), 1152) << "only box 2";
    ASSERT_NE(page->ItemAs<CVarianceExample>(4), nullptr);
    Screenshot("preferences-variance-table");

    struct Case {
        int box;
        int value;
        std::int16_t example;
    };
    for (const Case& c : {Case{1, 1, 1156}, Case{3, 1, 1157}, Case{2, 0, 1155}, Case{1, 0, 1151}, Case{3, 0, 1150}}) {
        page->ItemAs<CControl>(c.box)->SetValue(c.value);
        page->HandleCommand(CVarianceTablePane::cmdAllAmbiguities + c.box - 1);
        EXPECT_EQ(page->ExampleNumber(), c.example) << "box " << c.box << " set to " << c.value;
    }
    EXPECT_TRUE(CentralizedPreferenceManager::Instance().GetFlag("VarianceHideLargeGaps")) << "stored only when left";
    EXPECT_EQ(told, 0);
    page->ItemAs<CControl>(1)->SetValue(1);
    page->ItemAs<CControl>(3)->SetValue(1);
    ChooseRow(1); // leaving the page stores the boxes and tells the open variance table
    EXPECT_TRUE(CentralizedPreferenceManager::Instance().GetFlag("VarianceAllAmbiguities"));
    EXPECT_FALSE(CentralizedPreferenceManager::Instance().GetFlag("VarianceHideLargeGaps"));
    EXPECT_TRUE(CentralizedPreferenceManager::Instance().GetFlag("VariancePopulateAllCells"));
    EXPECT_EQ(told, 1);

    (void)dialog->RequestClose(false);
    ThePreferenceManager()->Save();
    CPreferenceMgr reread(folder.string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    EXPECT_EQ(reread.UserStore().GetString("VarianceAllAmbiguities"), "1");
    EXPECT_EQ(reread.UserStore().GetString("VarianceHideLargeGaps"), "0");
    EXPECT_EQ(reread.UserStore().GetString("VariancePopulateAllCells"), "1");
}

// What the example shows for the options: an ambiguity over the reference base only with all
// ambiguities, the twelve-base insertion unless large gaps are hidden, and the sample's bases in
// every cell only when every cell is filled.
TEST(VarianceExample, CellsFollowTheOptions)
{
    using Row = std::vector<std::string>;
    struct Case {
        std::int16_t number;
        Row positions, sample;
    };
    const Row all = {"Position", "101", "102", "103", "104", "104.1", "105"};
    const Row withoutGap = {"Position", "101", "102", "103", "104", "105"};
    const Case cases[] = {
        {1150, all, {"Sample 1", "", "", "T", "", "+12", ""}},
        {1151, all, {"Sample 1", "R", "C", "T", "T", "+12", "A"}},
        {1152, withoutGap, {"Sample 1", "", "", "T", "", ""}},
        {1154, all, {"Sample 1", "R", "", "T", "", "+12", ""}},
        {1157, withoutGap, {"Sample 1", "R", "C", "T", "T", "A"}},
    };
    for (const Case& c : cases) {
        const std::vector<Row> cells = CVarianceExample::Cells(c.number);
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0], c.positions) << c.number;
        EXPECT_EQ(cells[2], c.sample) << c.number;
        EXPECT_EQ(cells[1].size(), c.positions.size()) << c.number;
    }
}

} // namespace

namespace {

// The key of a command's first menu item: 0 without one, -1 when no item has the command.
int KeyOf(long command)
{
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(command, &menuID, &menu, &item);
    if (!menu)
        return -1;
    SInt16 key = 0;
    GetItemCmd(menu, item, &key);
    return key;
}

// The menu page over a menu bar with a few of the application's items: the stored command keys
// land on their commands when the page is built, a choice moves a key from one command to
// another, an item chosen for one digit is disabled (and marked) in the other digits' pop-ups,
// "None" frees the digit everywhere (a built-in item's too), the Open key follows the radio
// buttons, and the stored keys are applied again as at the next start.
TEST_F(PreferencesDialog, MenuPageGivesMovesAndFreesCommandKeys)
{
    // The application's menu bar manager, with items the pop-ups name.
    const ApplicationMenuBarManager menus;
    auto addMenu = [](short id, const char* title, std::initializer_list<const char*> items) {
        Str255 pascal;
        StringToPascal(title, pascal);
        MenuHandle menu = NewMenu(id, pascal);
        for (const char* item : items) {
            StringToPascal(item, pascal);
            AppendMenuItemText(menu, pascal);
        }
        gBetterBartender->AddMenu(menu, id, true, 0);
        return menu;
    };
    MenuHandle file = addMenu(129, "File", {"Open Project\xC9#10071", "Open\xC9#10005"});
    SetItemCmd(file, 1, 'O');
    addMenu(131, "Display", {"Show Chromatogram#11400", "Redraw All Windows#11603"});
    MenuHandle assemble = addMenu(133, "Assemble", {"Assemble#11151", "Dissolve Contigs#11159"});
    SetItemCmd(assemble, 2, '6'); // a built-in key on the digit
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    table.SetUserDefinedCommandKey("Show Chromatogram", 6);
    table.SetUserDefinedCommandKey("", 7);
    table.SetUserDefinedCommandKey("Assemble", 8);
    Record().SetInt16(LegacyOffset::openKeyOnCommand10071, 1);

    CPreferenceDlg* dialog = Dialog();
    ChooseRow(6); // Menu
    auto* page = dynamic_cast<CMenuPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-menu");
    CCommandKeySetter* six = page->Setter(0);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->PopUp()->GetValue(), 5);
    EXPECT_EQ(KeyOf(11400), '6');
    EXPECT_EQ(page->Setter(1)->PopUp()->GetValue(), 1) << "nothing stored for 7: None";
    EXPECT_EQ(CCommandKeySetter::SelectionTable()[1], -1);
    EXPECT_EQ(KeyOf(11151), '8');
    EXPECT_EQ(KeyOf(11159), '6') << "choosing a command leaves a built-in key alone";
    MenuHandle sevens = GetMenuHandle(3757), sixes = GetMenuHandle(3756);
    ASSERT_NE(sevens, nullptr);
    EXPECT_FALSE(IsMenuItemEnabled(sevens, 5)) << "chosen for 6";
    EXPECT_FALSE(IsMenuItemEnabled(sevens, 8)) << "chosen for 8";
    EXPECT_TRUE(IsMenuItemEnabled(sixes, 5)) << "6's own choice";
    SInt16 mark = 0;
    GetItemCmd(sevens, 8, &mark);
    EXPECT_EQ(mark, '8');

    // Another command for 6: the key moves, the text is stored.
    six->PopUp()->SetValue(6);
    six->HandleCommand(-(3756L * 65536 + 6));
    EXPECT_EQ(KeyOf(11400), 0);
    EXPECT_EQ(KeyOf(11603), '6');
    EXPECT_EQ(table.GetUserDefinedCommandKey(6), "Redraw All Windows");
    EXPECT_FALSE(IsMenuItemEnabled(sevens, 6));
    EXPECT_TRUE(IsMenuItemEnabled(sevens, 5));
    // None: the digit leaves the command and the built-in item.
    six->PopUp()->SetValue(1);
    six->HandleCommand(CCommandKeySetter::cmdNoCommand);
    EXPECT_EQ(KeyOf(11603), 0);
    EXPECT_EQ(KeyOf(11159), 0);
    EXPECT_EQ(table.GetUserDefinedCommandKey(6), "");
    EXPECT_EQ(CCommandKeySetter::SelectionTable()[0], -1);
    EXPECT_TRUE(IsMenuItemEnabled(sevens, 6));

    // The Open key follows the radio buttons.
    EXPECT_EQ(KeyOf(10071), 'O');
    auto* group = page->ItemAs<RadioGroupBox>(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSelectedId(), 2);
    group->SelectButton(3);
    page->HandleCommand(cmdPrefRadio);
    EXPECT_EQ(Record().Int16(LegacyOffset::openKeyOnCommand10071), 0);
    EXPECT_EQ(KeyOf(10005), 'O');
    EXPECT_EQ(KeyOf(10071), 0);

    // At the next start the stored keys are given again.
    SetItemCmd(assemble, 1, 0);
    ThePreferenceManager()->ApplyMenuShortcuts(true);
    EXPECT_EQ(KeyOf(11151), '8');
    (void)dialog->RequestClose(false);
}

} // namespace

namespace {

// The pop-up menu the platform is asked to show answers with its item of this text, as a person's
// choice comes back from the menu; the texts of the menus shown are kept.
struct StyleMenuChoice {
    static inline std::string wanted;
    static inline std::vector<std::string> shown;
    static long Choose(MenuHandle menu, SInt16, SInt16, SInt16)
    {
        if (!menu)
            return 0;
        const SInt16 count = SInt16(CountMenuItems(menu));
        for (SInt16 item = 1; item <= count; ++item) {
            Str255 text{};
            GetMenuItemText(menu, item, text);
            const std::string itemText(reinterpret_cast<const char*>(text + 1), text[0]);
            if (itemText == wanted) {
                shown.push_back(itemText);
                return (long((**menu).menuID) << 16) | item;
            }
        }
        return 0;
    }
};

// A press and release in the middle of the pop-up's box, through the event
// queue and the loop, the menu answering with the item of that text.
void ChooseFromPopUp(CApplication& application, CEnhancedPopupMenu& popUp, const std::string& item)
{
    const Rect& box = popUp.BoxRect();
    const std::int32_t v = (box.top + box.bottom) / 2, h = (box.left + box.right) / 2;
    LongRect spot{v, h, v + 1, h + 1};
    Rect global;
    popUp.FrameToGlobalRect(&spot, &global);
    StyleMenuChoice::wanted = item;
    const std::size_t before = StyleMenuChoice::shown.size();
    for (const EventKind kind : {mouseDown, mouseUp}) {
        EventRecord event{};
        event.what = kind;
        event.where = Point{global.top, global.left};
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
    ASSERT_EQ(StyleMenuChoice::shown.size(), before + 1) << "the pop-up offered no " << item;
}

// The check mark of the style menu's item of this text.
bool StyleItemChecked(const std::string& text)
{
    MenuHandle styles = GetMenuHandle(3520);
    if (!styles)
        return false;
    for (SInt16 item = 1; item <= SInt16(CountMenuItems(styles)); ++item) {
        Str255 itemText{};
        GetMenuItemText(styles, item, itemText);
        if (std::string(reinterpret_cast<const char*>(itemText + 1), itemText[0]) == text) {
            SInt16 mark = 0;
            GetItemMark(styles, item, &mark);
            return mark != 0;
        }
    }
    return false;
}

// The feature and motif page: a colour, underline and lower case chosen from the style pop-up as a
// person chooses them are stored at once, checked in its menu and drawn by the example (the motif
// manager told each time); choosing a switch again turns it off; the tag boxes are stored on their
// command, and the windows are told on leaving only when a tag changed.
TEST_F(PreferencesDialog, FeaturePageStoresTheMotifStyleAndTellsOfChangedTags)
{
    const ApplicationMenuBarManager menus;
    Platform::MenuHost host;
    host.popUpMenuSelect = &StyleMenuChoice::Choose;
    Platform::SetMenuHost(&host);
    struct ResetHost {
        ~ResetHost() { Platform::SetMenuHost(nullptr); }
    } resetHost;
    Record().SetInt32(LegacyOffset::motifColorCommand, 1030);
    Record().SetInt16(LegacyOffset::motifLowerCase, 0);
    Record().SetInt16(LegacyOffset::motifUnderline, 0);
    Record().SetByte(LegacyOffset::featureTagComplement, 1);
    Record().SetByte(LegacyOffset::featureTagRna, 0);
    Record().SetByte(LegacyOffset::featureTagTranslation, 0);
    int motifTold = 0, windowsTold = 0;
    PreferenceHooks().motifDefaultStyleChanged = [&] { ++motifTold; };
    PreferenceHooks().featureTagsChanged = [&] { ++windowsTold; };
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(13); // Feature, Motif
    auto* page = dynamic_cast<FeaturePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->StylePopUp(), nullptr);
    ASSERT_NE(page->Example(), nullptr);
    EXPECT_EQ(page->ItemAs<CControl>(3)->GetValue(), 1);
    EXPECT_EQ(page->ItemAs<CControl>(4)->GetValue(), 0);

    // Each choice, then what is stored, checked and drawn; the menu is read as the next opening of
    // the pop-up shows it (its menu-update pass), the sample as the example draws it.
    const struct {
        const char* item;
        std::int32_t color;
        std::int16_t lowerCase, underlined;
        const char* sample;
    } choices[] = {
        {"Blue", 1034, 0, 0, "TATATATATA"},
        {"Underline", 1034, 0, 1, "TATATATATA"},
        {"Lower Case", 1034, 1, 1, "tatatatata"},
        {"Underline", 1034, 1, 0, "tatatatata"},
        {"Red", 1032, 1, 0, "tatatatata"},
    };
    int told = 0;
    for (const auto& c : choices) {
        SCOPED_TRACE(c.item);
        ASSERT_NO_FATAL_FAILURE(ChooseFromPopUp(*app, *page->StylePopUp(), c.item));
        EXPECT_EQ(motifTold, ++told);
        EXPECT_EQ(Record().Int32(LegacyOffset::motifColorCommand), c.color);
        EXPECT_EQ(Record().Int16(LegacyOffset::motifLowerCase), c.lowerCase);
        EXPECT_EQ(Record().Int16(LegacyOffset::motifUnderline), c.underlined);
        page->EnableCommands();
        EXPECT_EQ(StyleItemChecked("Blue"), c.color == 1034);
        EXPECT_EQ(StyleItemChecked("Red"), c.color == 1032);
        EXPECT_FALSE(StyleItemChecked("Black"));
        EXPECT_EQ(StyleItemChecked("Lower Case"), c.lowerCase != 0);
        EXPECT_EQ(StyleItemChecked("Underline"), c.underlined != 0);
        screen.clear();
        page->Example()->Draw(nullptr);
        const auto sample = std::find_if(screen.ops.begin(), screen.ops.end(),
                                         [&](const auto& op) { return op.kind == Platform::DrawKind::Text && op.text == c.sample; });
        ASSERT_NE(sample, screen.ops.end());
        EXPECT_EQ(sample->fore.blue, c.color == 1034 ? 0xFFFF : 0);
        EXPECT_EQ(sample->fore.red, c.color == 1032 ? 0xFFFF : 0);
        EXPECT_EQ((sample->face & underline) != 0, c.underlined != 0);
        if (std::string(c.item) == "Lower Case")
            Screenshot("preferences-feature-motif");
    }

    ChooseRow(1); // leaving with the tags as they were: no window is told
    EXPECT_EQ(windowsTold, 0);
    ChooseRow(13);
    page = dynamic_cast<FeaturePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    page->ItemAs<CControl>(4)->SetValue(1);
    page->HandleCommand(cmdPrefCheckBox);
    EXPECT_EQ(Record().Byte(LegacyOffset::featureTagRna), 1);
    ChooseRow(1);
    EXPECT_EQ(windowsTold, 1);
    (void)dialog->RequestClose(false);
}

} // namespace

namespace {

// What each item of the pop-up's menu looked like as it was shown: "+" enabled, "-" dimmed, with
// "v" after it when checked.
std::string MenuItemStates(MenuHandle menu)
{
    std::string states;
    for (SInt16 item = 1; menu && item <= SInt16(CountMenuItems(menu)); ++item) {
        SInt16 mark = 0;
        GetItemMark(menu, item, &mark);
        states += IsMenuItemEnabled(menu, MenuItemIndex(item)) ? "+" : "-";
        if (mark != 0)
            states += "v";
        states += ' ';
    }
    return states;
}

// The settings page's lengths pull-down (menu 3700): as it opens, every item is unchecked and
// enabled when it has a text; the chosen length goes into the field and is stored when the page is
// left.
TEST_F(PreferencesDialog, SettingsPageOffersTheRecentListLengths)
{
    const ApplicationMenuBarManager menus;
    static std::string shownStates;
    Platform::MenuHost host;
    host.popUpMenuSelect = [](MenuHandle menu, SInt16 top, SInt16 left, SInt16 item) -> long {
        shownStates = MenuItemStates(menu);
        return StyleMenuChoice::Choose(menu, top, left, item);
    };
    Platform::SetMenuHost(&host);
    struct ResetHost {
        ~ResetHost() { Platform::SetMenuHost(nullptr); }
    } resetHost;
    std::int32_t limit = 7;
    PreferenceHooks().recentProjectLimit = [&] { return limit; };
    PreferenceHooks().setRecentProjectLimit = [&](std::int32_t value) { limit = value; };
    CPreferenceDlg* dialog = Dialog();
    auto* page = dynamic_cast<CSettingsPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    auto* popUp = page->ItemAs<CEnhancedPopupMenu>(8);
    ASSERT_NE(popUp, nullptr) << "the lengths pull-down beside the field";
    MenuHandle lengths = GetMenuHandle(3700);
    ASSERT_NE(lengths, nullptr);
    ASSERT_EQ(CountMenuItems(lengths), 6);
    Screenshot("preferences-settings-lengths");

    // A check mark left on an item, and an item whose text went, as the pull-down opens.
    const struct {
        const char* name;
        std::function<void()> before;
        const char* choose;
        const char* states;
        std::int32_t field;
    } cases[] = {
        {"AsTheResourceHasIt", [] {}, "10", "+ + + + + + ", 10},
        {"ACheckMarkIsTakenOff", [&] { CheckMenuItem(lengths, 2, true); }, "25", "+ + + + + + ", 25},
        {"AnEmptyItemIsDimmed", [&] { SetMenuItemText(lengths, 6, reinterpret_cast<const unsigned char*>("\x00")); }, "None",
         "+ + + + + - ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        shownStates.clear();
        ASSERT_NO_FATAL_FAILURE(ChooseFromPopUp(*app, *popUp, c.choose));
        EXPECT_EQ(shownStates, c.states);
        EXPECT_EQ(page->ItemAs<CIntegerText>(4)->GetValue(), c.field);
    }
    SetMenuItemText(lengths, 6, reinterpret_cast<const unsigned char*>("\x02" "99"));
    ASSERT_NO_FATAL_FAILURE(ChooseFromPopUp(*app, *popUp, "50"));
    EXPECT_EQ(limit, 7) << "stored only when the page is left";
    ChooseRow(2);
    EXPECT_EQ(limit, 50);
    (void)dialog->RequestClose(false);
    PreferenceHooks() = PreferenceApplicationHooks{};
}

} // namespace

namespace {

// The file import page: the boxes and radio buttons show and store the trimming rules at once, the
// three rules stand aside while every fragment is trimmed, the trim log size is clamped into 1 to
// 1000, and the values come back from the preference file.
TEST_F(PreferencesDialog, FileImportPageStoresTrimmingAndClampsTheLogSize)
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    table.SetFlag("AutoTrimWithPreview", true);
    table.SetFlag("LimitTrimLogSize", true);
    table.SetInteger("TrimLogSize", 10);
    Record().SetByte(LegacyOffset::importTrimAll, 0);
    Record().SetByte(LegacyOffset::importTrimShort, 1);
    Record().SetByte(LegacyOffset::importTrimWithOriginal, 0);
    Record().SetByte(LegacyOffset::importTrimWithN, 0);
    bool names = false;
    PreferenceHooks().nameItemsAfterFile = [&] { return names; };
    PreferenceHooks().setNameItemsAfterFile = [&](bool on) { names = on; };
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(18); // File Import
    auto* page = dynamic_cast<CFileImportPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-file-import");
    auto value = [&](int item) { return page->ItemAs<CControl>(item)->GetValue(); };
    EXPECT_EQ(value(2), 1);
    EXPECT_EQ(value(3), 0);
    EXPECT_EQ(value(7), 1);
    EXPECT_EQ(page->ItemAs<CIntegerText>(14)->GetValue(), 10);

    page->HandleCommand(CFileImportPane::cmdTrimAtOnce);
    EXPECT_FALSE(table.GetFlag("AutoTrimWithPreview"));
    EXPECT_EQ(value(2), 0);
    EXPECT_EQ(value(3), 1);
    page->ItemAs<CControl>(5)->SetValue(1);
    page->ItemAs<CControl>(9)->SetValue(1);
    page->ItemAs<CControl>(11)->SetValue(1);
    page->HandleCommand(cmdPrefRadio);
    EXPECT_EQ(Record().Byte(LegacyOffset::importTrimAll), 1);
    EXPECT_EQ(Record().Byte(LegacyOffset::importTrimWithN), 1);
    EXPECT_TRUE(names);
    EXPECT_FALSE(page->FindSubviewByID(7)->IsActive()) << "every fragment is trimmed: the rules stand aside";
    struct SizeCase {
        const char* typed;
        std::int32_t stored;
    };
    for (const SizeCase& c : {SizeCase{"0", 1}, SizeCase{"5000", 1000}, SizeCase{"250", 250}}) {
        Str255 text;
        StringToPascal(c.typed, text);
        page->ItemAs<CIntegerText>(14)->SetTextString(text);
        page->HandleCommand(CFileImportPane::cmdLimitTrimLog);
        EXPECT_EQ(table.GetInteger("TrimLogSize"), c.stored) << c.typed;
        EXPECT_EQ(page->ItemAs<CIntegerText>(14)->GetValue(), c.stored) << c.typed;
    }
    (void)dialog->RequestClose(false);
    ThePreferenceManager()->Save();
    CPreferenceMgr reread(folder.string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    EXPECT_EQ(reread.Record().Byte(LegacyOffset::importTrimAll), 1);
    EXPECT_EQ(reread.Record().Byte(LegacyOffset::importTrimWithN), 1);
    EXPECT_EQ(reread.UserStore().GetString("TrimLogSize"), "250");
    EXPECT_EQ(reread.UserStore().GetString("AutoTrimWithPreview"), "0");
}

// The file kinds the user adds: a kind given twice is kept once, a sixth distinct kind drops the
// oldest; and which imported fragments the four trimming rules trim.
TEST(FileImportRules, FileKindsAndTrimmingRules)
{
    LegacyPreferenceFileRecord record;
    auto code = [](const char* text) { return OSType((text[0] << 24) | (text[1] << 16) | (text[2] << 8) | text[3]); };
    for (const char* creator : {"AAAA", "BBBB", "AAAA", "CCCC", "DDDD", "EEEE"})
        CFileImportPane::AddImportFileKind(record, code(creator), code("TEXT"));
    EXPECT_EQ(CFileImportPane::ImportFileKinds(record).size(), 5u);
    CFileImportPane::AddImportFileKind(record, code("FFFF"), code("TEXT"));
    const auto kinds = CFileImportPane::ImportFileKinds(record);
    ASSERT_EQ(kinds.size(), 5u);
    EXPECT_EQ(kinds.front().first, code("BBBB")) << "the oldest went";
    EXPECT_EQ(kinds.back().first, code("FFFF"));

    struct Case {
        std::uint8_t all, shortOnes, original, withN;
        std::int32_t bases;
        bool revertible, holdsN, trimmed;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 5000, false, false, true}, {0, 1, 0, 0, 1499, false, false, true},
        {0, 1, 0, 0, 1500, false, false, false}, {0, 0, 1, 0, 5000, true, false, true},
        {0, 0, 0, 1, 5000, false, true, true},  {0, 0, 0, 0, 10, true, true, false},
    };
    for (const Case& c : cases) {
        record.SetByte(LegacyOffset::importTrimAll, c.all);
        record.SetByte(LegacyOffset::importTrimShort, c.shortOnes);
        record.SetByte(LegacyOffset::importTrimWithOriginal, c.original);
        record.SetByte(LegacyOffset::importTrimWithN, c.withN);
        EXPECT_EQ(CFileImportPane::TrimsImportedFragment(record, c.bases, c.revertible, c.holdsN), c.trimmed)
            << int(c.all) << int(c.shortOnes) << int(c.original) << int(c.withN) << " " << c.bases;
    }
}

} // namespace

namespace {

// A page that a higher subsystem supplies: without its maker the category shows no page; with one,
// choosing the category shows what the maker made.
TEST_F(PreferencesDialog, PagesOfHigherSubsystemsComeFromTheirMakers)
{
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(19); // Report
    EXPECT_EQ(dialog->CurrentPane(), nullptr);
    int made = 0;
    RegisterPreferencePaneMaker(10, [&]() -> CPrefPane* {
        ++made;
        return new CVarianceTablePane; // any page stands in for the report page here
    });
    ChooseRow(1);
    ChooseRow(19);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(dialog->CurrentCategory(), 10);
    EXPECT_NE(dynamic_cast<CVarianceTablePane*>(dialog->CurrentPane()), nullptr);
    RegisterPreferencePaneMaker(10, nullptr);
    (void)dialog->RequestClose(false);
}

} // namespace

namespace {

// A press and release inset pixels from the pane's top left corner, through the event queue and
// the loop.
void ClickPaneAt(CApplication& application, CPane& pane, std::int32_t inset)
{
    LongRect frame;
    pane.GetFrame(&frame);
    LongRect spot{frame.top + inset, frame.left + inset, frame.top + inset + 1, frame.left + inset + 1};
    Rect global;
    pane.FrameToGlobalRect(&spot, &global);
    for (const EventKind kind : {mouseDown, mouseUp}) {
        EventRecord event{};
        event.what = kind;
        event.where = Point{global.top, global.left};
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

// A press and release on a page item, a little inside its corner.
void ClickItem(CApplication& application, CPrefPane& page, std::int32_t item)
{
    auto* pane = dynamic_cast<CPane*>(page.FindSubviewByID(item));
    ASSERT_NE(pane, nullptr) << item;
    ClickPaneAt(application, *pane, 8);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A key as the keyboard sends it, through the event queue and the loop.
void TypeKey(CApplication& application, char character)
{
    EventRecord key{};
    key.what = keyDown;
    key.message = static_cast<unsigned char>(character);
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

// A press and release on a pane that has no item number, a little inside its corner.
void ClickPane(CApplication& application, CPane& pane)
{
    ClickPaneAt(application, pane, 4);
}

// A label name typed into the label page's field of the row as a person types it: a click into
// the field, all of it selected, then key by key.
void TypeLabelName(CApplication& application, CLabelAndNamePane& page, int row, const std::string& name)
{
    ClickPane(application, *page.LabelField(row));
    page.LabelField(row)->SelectAll(false);
    for (const char character : name)
        TypeKey(application, character);
}

std::string LabelItemText(SInt16 item)
{
    Str255 text{};
    GetMenuItemText(GetMenuHandle(120), item, text);
    return PascalToString(text);
}

// The label names typed on the label page outlast the run: the next run's label menu
// shows them in their colours, so the page, which shows the menu's texts, shows them again and
// leaving it keeps them. A label menu that kept its resource texts after a start would have the
// first visit of the page hand those back to the record, losing the user's names.
TEST_F(PreferencesDialog, LabelNamesTypedOnThePageOutlastTheRun)
{
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(5);
    auto* page = dynamic_cast<CLabelAndNamePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    struct Typed {
        int row;
        std::string text;
        std::int32_t colour;
    };
    const std::string longName = "Checked against the reference";
    const Typed typed[] = {{0, "Sequenced", 2}, {2, longName, 4}, {5, "Done", 7}};
    for (const Typed& t : typed) {
        TypeLabelName(*app, *page, t.row, t.text);
        page->LabelClicker(t.row)->SetColorIndex(t.colour);
    }
    EXPECT_EQ(page->LabelField(0)->GetTextAsString(), "Sequenced") << "the keys reached the field";
    ChooseRow(1);
    ASSERT_TRUE(dialog->RequestClose(false));
    ReleasePreferenceManager(); // the quit's save

    // The next run: the label menu comes from the resources again.
    for (SInt16 item = 4; item <= 10; ++item) {
        Str255 text;
        StringToPascal(std::string(1, char('A' + item - 4)), text);
        SetMenuItemText(GetMenuHandle(120), item, text);
    }
    DeleteMCEntries(120, 0);
    LegacyPreferenceRecord() = LegacyPreferenceValues{};
    CreatePreferenceManager(folder.string());
    ASSERT_NE(ThePreferenceManager(), nullptr);
    ASSERT_TRUE(ThePreferenceManager()->LoadMessage().empty()) << ThePreferenceManager()->LoadMessage();
    const struct {
        SInt16 item;
        std::string text;
        std::int32_t colour;
    } shown[] = {{4, "Sequenced", 2}, {5, "B", 5}, {6, longName.substr(0, 19), 4}, {9, "Done", 7}, {10, "G", 0}};
    for (const auto& s : shown) {
        EXPECT_EQ(LabelItemText(s.item), s.text) << "item " << s.item;
        const MCEntry* entry = GetMCEntry(120, s.item);
        ASSERT_NE(entry, nullptr) << "item " << s.item;
        const RGBColor expected = ColorIndexToRGB(s.colour);
        EXPECT_EQ(entry->mctRGB2.red, expected.red) << "item " << s.item;
        EXPECT_EQ(entry->mctRGB2.green, expected.green) << "item " << s.item;
        EXPECT_EQ(entry->mctRGB2.blue, expected.blue) << "item " << s.item;
        EXPECT_EQ(entry->mctRGB4.red, 0xFFFF) << "on white";
    }

    dialog = Dialog();
    ChooseRow(5);
    page = dynamic_cast<CLabelAndNamePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->LabelField(0)->GetTextAsString(), "Sequenced");
    Screenshot("preferences-labels-next-run");
    ChooseRow(1);
    EXPECT_EQ(LegacyPreferenceRecord().labelNames[0], "Sequenced") << "the page's visit keeps the name";
    EXPECT_EQ(LegacyPreferenceRecord().labelNames[5], "Done");
    EXPECT_EQ(LegacyPreferenceRecord().labelColors[2], 4);
}

// Resetting every preference on the Settings page resets the labels too: the label menu takes
// its resource texts and the factory colours back, so the label page shows and keeps those. The
// menu kept the names of before the reset, and the page's next visit stored them back.
TEST_F(PreferencesDialog, ResettingEveryPreferenceResetsTheLabelNames)
{
    CPreferenceDlg* dialog = Dialog();
    ChooseRow(5);
    auto* page = dynamic_cast<CLabelAndNamePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    TypeLabelName(*app, *page, 0, "Sequenced");
    page->LabelClicker(0)->SetColorIndex(7);
    ChooseRow(1); // Settings
    ASSERT_EQ(LabelItemText(4), "Sequenced");
    auto* settings = dynamic_cast<CSettingsPane*>(dialog->CurrentPane());
    ASSERT_NE(settings, nullptr);
    Platform::AddResponderLine("standard alert -> item 1"); // Reset
    settings->HandleCommand(cmdPrefReset);
    EXPECT_EQ(LabelItemText(4), "Label 1") << "the resource's text";
    const MCEntry* entry = GetMCEntry(120, 4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mctRGB2.blue, ColorIndexToRGB(4).blue) << "label 1's factory colour";
    EXPECT_EQ(entry->mctRGB2.red, ColorIndexToRGB(4).red);

    ChooseRow(5);
    page = dynamic_cast<CLabelAndNamePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->LabelField(0)->GetTextAsString(), "Label 1");
    ChooseRow(1);
    EXPECT_NE(LegacyPreferenceRecord().labelNames[0], "Sequenced") << "the visit kept the reset";
    EXPECT_EQ(LegacyPreferenceRecord().labelColors[0], 4);
    (void)dialog->RequestClose(false);
}

// Another preference file adopted while the dialog shows a changed page: the page's change goes
// into the file being left, and the dialog opens again on the adopted values, the label menu with
// them; a damaged file to adopt is told of and gives the factory settings.
TEST_F(PreferencesDialog, AdoptingAFileClosesTheDialogIntoTheFileLeftAndShowsTheAdoptedValues)
{
    const fs::path otherFolder = folder / "elsewhere";
    fs::create_directories(otherFolder);
    const fs::path adopted = otherFolder / "Colleague Prefs";
    LegacyPreferenceFileRecord record;
    record.SetFactoryDefaults();
    record.SetText(LegacyOffset::labelNames, 19, "Colleague");
    const std::string xml = "<HXPrefDoc>\n<element key=\"ExportContigFormat\" type=\"integer\">19049</element>\n</HXPrefDoc>\n";
    record.SetInt32(LegacyOffset::xmlLength, std::int32_t(xml.size()));
    const auto recordBytes = record.ToFileBytes();
    {
        std::ofstream out(adopted, std::ios::binary);
        out << std::string(recordBytes.begin(), recordBytes.end()) << xml;
    }

    CPreferenceDlg* dialog = Dialog();
    ChooseRow(5);
    auto* page = dynamic_cast<CLabelAndNamePane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    TypeLabelName(*app, *page, 0, "Mine");
    const std::string left = ThePreferenceManager()->FilePath();
    // Whether the dialog was closed is told by the dialog's own end (a destroyed collaborator leaves
    // its observers' sources), not by its address: a new dialog may well be made where it was.
    CCollaborator watcher;
    watcher.WatchSource(dialog);
    auto stillWatched = [&] { return watcher.GetSources() && watcher.GetSources()->GetCount() > 0; };
    ASSERT_TRUE(stillWatched());

    ASSERT_TRUE(ThePreferenceManager()->AdoptPreferenceFile(adopted.string()));
    EXPECT_EQ(ThePreferenceManager()->FilePath(), adopted.string());
    EXPECT_EQ(LegacyPreferenceRecord().labelNames[0], "Colleague") << "the open page stored nothing over the adopted file";
    EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19049);
    EXPECT_EQ(LabelItemText(4), "Colleague");
    ASSERT_NE(ThePreferenceDialog(), nullptr) << "the dialog opens on the adopted values";
    EXPECT_FALSE(stillWatched()) << "the dialog that showed the file left was closed";
    const std::string leftBytes = FileBytes(left);
    ASSERT_GE(leftBytes.size(), LegacyPreferenceFileRecord::kSize);
    const LegacyPreferenceFileRecord leftRecord =
        LegacyPreferenceFileRecord::FromFileBytes(reinterpret_cast<const std::uint8_t*>(leftBytes.data()), leftBytes.size());
    EXPECT_EQ(leftRecord.Text(LegacyOffset::labelNames, 19), "Mine") << "the page's change went into the file left";

    // A damaged file: told, and the factory settings.
    const fs::path damaged = otherFolder / "Broken Prefs";
    std::ofstream(damaged, std::ios::binary) << std::string(300, 'x');
    Platform::SetResponderScript("always alert * -> item 1");
    const std::size_t logged = Platform::ResponderLog().size();
    ASSERT_TRUE(ThePreferenceManager()->AdoptPreferenceFile(damaged.string()));
    bool told = false;
    for (std::size_t k = logged; k < Platform::ResponderLog().size(); ++k)
        told = told || Platform::ResponderLog()[k].find("too short") != std::string::npos;
    EXPECT_TRUE(told) << "the damaged file was taken without a word";
    EXPECT_EQ(ThePreferenceTable().GetExportContigFormat(), 19047);
    Platform::ResetResponder();
}

// The commands a page sends up the chain.
class CommandRecorder : public CBureaucrat {
public:
    void HandleCommand(long command) override { commands.push_back(command); }
    std::vector<long> commands;
};

// The Open key at start-up moves only between Open (10005) and Open Project (10071) when both
// have menu items: with Open missing from the menus the key stays on Open Project, where a person
// can still use it, whatever the record asks.
TEST_F(PreferencesDialog, TheOpenKeyMovesOnlyBetweenTwoItemsThatExist)
{
    const ApplicationMenuBarManager menus;
    const struct {
        const char* name;
        std::vector<const char*> items; // the File menu's; the first has the key O
        std::int16_t onOpenProject;     // the record's choice
        int openKey, openProjectKey;    // afterwards; -1: no item
    } cases[] = {
        {"BothItemsToOpen", {"Open Project\xC9#10071", "Open\xC9#10005"}, 0, 'O', 0},
        {"BothItemsStay", {"Open Project\xC9#10071", "Open\xC9#10005"}, 1, 0, 'O'},
        {"OpenMissing", {"Open Project\xC9#10071"}, 0, -1, 'O'},
    };
    short id = 140;
    for (const auto& c : cases) {
        Str255 pascal;
        StringToPascal("File", pascal);
        MenuHandle menu = NewMenu(++id, pascal);
        for (const char* item : c.items) {
            StringToPascal(item, pascal);
            AppendMenuItemText(menu, pascal);
        }
        SetItemCmd(menu, 1, 'O');
        gBetterBartender->AddMenu(menu, id, true, 0);
        Record().SetInt16(LegacyOffset::openKeyOnCommand10071, c.onOpenProject);
        ThePreferenceManager()->ApplyMenuShortcuts(false);
        const auto keyOf = [&](std::size_t index) {
            if (index >= c.items.size())
                return -1;
            SInt16 key = 0;
            GetItemCmd(menu, SInt16(index + 1), &key);
            return int(key);
        };
        EXPECT_EQ(keyOf(0), c.openProjectKey) << c.name;
        EXPECT_EQ(keyOf(1), c.openKey) << c.name;
        gBetterBartender->RemoveMenu(id);
    }
}

} // namespace

// The Chromatogram page clicked as a person clicks it: a stored trace size of 7 shows as the
// medium height and is kept as 2; each click stores its choice at once, in the values the plots
// read and in the record, which a save and a load keep.
TEST_F(PreferencesDialog, ChromatogramPageStoresEachClick)
{
    Record().SetInt16(LegacyOffset::chromatogramOptionF, 7);
    Record().SetInt16(LegacyOffset::chromatogramOptionB, 1);
    Record().SetInt16(LegacyOffset::chromatogramOptionC, 0);
    ThePreferenceManager()->PublishValues();
    CPrefPane::Preferences().SetFlag(ContigChromatogramPane::kCompressKey, false);
    CPreferenceDlg* dialog = Dialog();
    dialog->GetWindow()->Show();
    dialog->GetWindow()->Select();
    ChooseRow(10); // Chromatogram
    auto* page = dynamic_cast<ChromatogramPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-chromatogram");
    EXPECT_EQ(page->ItemAs<RadioGroupBox>(ChromatogramPane::kSizeGroup)->GetSelectedId(), ChromatogramPane::kSizeMedium);
    EXPECT_EQ(Record().Int16(LegacyOffset::chromatogramOptionF), 2);
    EXPECT_EQ(page->ItemAs<RadioGroupBox>(ChromatogramPane::kScaleGroup)->GetSelectedId(), ChromatogramPane::kOnePixel);
    EXPECT_EQ(page->ItemAs<CControl>(ChromatogramPane::kComplementBox)->GetValue(), 1) << "0 in the record means on";

    const struct {
        std::int32_t item;
        std::size_t offset;
        std::int16_t stored;
    } clicks[] = {
        {ChromatogramPane::kSizeSmallest, LegacyOffset::chromatogramOptionF, 4},
        {ChromatogramPane::kSizeLarge, LegacyOffset::chromatogramOptionF, 1},
        {ChromatogramPane::kColourAndPattern, LegacyOffset::chromatogramOptionA, 1},
        {ChromatogramPane::kComplementBox, LegacyOffset::chromatogramOptionC, 1},
        {ChromatogramPane::kHideCalledBox, LegacyOffset::chromatogramOptionD, 1},
        {ChromatogramPane::kZoomBox, LegacyOffset::chromatogramOptionE, 1},
        {ChromatogramPane::kPlainLettersBox, LegacyOffset::chromatogramOptionG, 1},
        {ChromatogramPane::kTwoPixels, LegacyOffset::chromatogramOptionB, 2},
    };
    for (const auto& click : clicks) {
        ClickItem(*app, *page, click.item);
        EXPECT_EQ(Record().Int16(click.offset), click.stored) << "item " << click.item;
    }
    const LegacyPreferenceValues& values = LegacyPreferenceRecord();
    EXPECT_EQ(values.traceSize, 1);
    EXPECT_TRUE(values.tracePatternMode);
    EXPECT_FALSE(values.traceComplementColours);
    EXPECT_TRUE(values.traceCalledBasesHidden && values.traceZoomShown && values.tracePlainLetters);
    EXPECT_EQ(values.traceHorizontalScale, 2);

    (void)dialog->RequestClose(false);
    ThePreferenceManager()->Save();
    CPreferenceMgr reread(folder.string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    for (const auto& click : clicks)
        if (click.item != ChromatogramPane::kSizeSmallest) {
            EXPECT_EQ(reread.Record().Int16(click.offset), click.stored) << "item " << click.item;
        }
}

// Compressed SCF traces need two pixels per sample: with compression on, the Chromatogram page
// shows two pixels, closed, and stores 2; with one pixel per sample the Contig Chromatogram page
// closes its compression box. Its columns and its keep-in-place box store as they are clicked.
TEST_F(PreferencesDialog, ContigChromatogramPageAndTheCompressionRule)
{
    Record().SetInt16(LegacyOffset::chromatogramOptionB, 1);
    Record().SetInt16(LegacyOffset::contigChromatogramMode, 9);
    Record().SetInt16(LegacyOffset::contigChromatogramOption, 0);
    ThePreferenceManager()->PublishValues();
    CPrefPane::Preferences().SetFlag(ContigChromatogramPane::kCompressKey, false);
    CPreferenceDlg* dialog = Dialog();
    dialog->GetWindow()->Show();
    dialog->GetWindow()->Select();
    ChooseRow(11); // Contig Chromatogram
    auto* contig = dynamic_cast<ContigChromatogramPane*>(dialog->CurrentPane());
    ASSERT_NE(contig, nullptr);
    Screenshot("preferences-contig-chromatogram");
    EXPECT_EQ(contig->ItemAs<RadioGroupBox>(ContigChromatogramPane::kColumnsGroup)->GetSelectedId(), ContigChromatogramPane::kOneColumn);
    EXPECT_EQ(Record().Int16(LegacyOffset::contigChromatogramMode), 0) << "an unknown column count is one column";
    EXPECT_EQ(contig->ItemAs<CControl>(ContigChromatogramPane::kStayBox)->GetValue(), 1) << "not following the hint";
    ClickItem(*app, *contig, ContigChromatogramPane::kCompressBox);
    EXPECT_FALSE(CPrefPane::Preferences().GetFlag(ContigChromatogramPane::kCompressKey)) << "closed at one pixel per sample";
    ClickItem(*app, *contig, 4);
    EXPECT_EQ(Record().Int16(LegacyOffset::contigChromatogramMode), 2);
    ClickItem(*app, *contig, ContigChromatogramPane::kStayBox);
    EXPECT_EQ(Record().Int16(LegacyOffset::contigChromatogramOption), 1);
    EXPECT_TRUE(LegacyPreferenceRecord().multiTraceFollowHint);

    CPrefPane::Preferences().SetFlag(ContigChromatogramPane::kCompressKey, true);
    ChooseRow(10); // Chromatogram
    auto* traces = dynamic_cast<ChromatogramPane*>(dialog->CurrentPane());
    ASSERT_NE(traces, nullptr);
    EXPECT_EQ(traces->ItemAs<RadioGroupBox>(ChromatogramPane::kScaleGroup)->GetSelectedId(), ChromatogramPane::kTwoPixels);
    EXPECT_EQ(Record().Int16(LegacyOffset::chromatogramOptionB), 2);
    ClickItem(*app, *traces, ChromatogramPane::kOnePixel);
    EXPECT_EQ(Record().Int16(LegacyOffset::chromatogramOptionB), 2) << "the closed choice takes no click";
    CPrefPane::Preferences().SetFlag(ContigChromatogramPane::kCompressKey, false);
    (void)dialog->RequestClose(false);
}

// The Start-Stop page stores when it goes away; only a change to what the maps mark (the mode
// and the first two lengths) has every window redrawn.
TEST_F(PreferencesDialog, StartStopPageRedrawsOnlyForWhatTheMapsMark)
{
    LegacyPreferenceValues& values = LegacyPreferenceRecord();
    values.orfMode = 1;
    values.orfMinimumStartToStop = values.orfMinimumStopToStop = values.minimumOrfLength = 100;
    CPreferenceDlg* dialog = Dialog();
    dialog->GetWindow()->Show();
    dialog->GetWindow()->Select();
    ChooseRow(15); // Start-Stop
    auto* page = dynamic_cast<OrfPane*>(dialog->CurrentPane());
    ASSERT_NE(page, nullptr);
    Screenshot("preferences-start-stop");
    EXPECT_EQ(page->ItemAs<RadioGroupBox>(OrfPane::kModeGroup)->GetSelectedId(), OrfPane::kModeStartToStop);
    CommandRecorder recorder;
    CBureaucrat* next = page->GetNextHandler();
    page->SetNextHandler(&recorder);

    page->ItemAs<CIntegerText>(OrfPane::kSearchField)->SetValue(250);
    page->Deactivate();
    EXPECT_EQ(values.minimumOrfLength, 250);
    EXPECT_EQ(Record().Int16(LegacyOffset::minimumOrfLength), 250);
    EXPECT_TRUE(recorder.commands.empty()) << "the search length marks nothing";

    page->Activate(); // as when the dialog comes to the front again
    ClickItem(*app, *page, OrfPane::kModeStopToStop);
    EXPECT_EQ(values.orfMode, 1) << "stored when the page goes away";
    page->ItemAs<CIntegerText>(OrfPane::kStopToStopField)->SetValue(300);
    page->Deactivate();
    EXPECT_EQ(values.orfMode, 2);
    EXPECT_EQ(values.orfMinimumStopToStop, 300);
    EXPECT_EQ(Record().Byte(LegacyOffset::orfOptionA), 2);
    EXPECT_EQ(recorder.commands, std::vector<long>{OrfPane::cmdRedrawAllWindows});
    page->SetNextHandler(next);
    (void)dialog->RequestClose(false);
}
