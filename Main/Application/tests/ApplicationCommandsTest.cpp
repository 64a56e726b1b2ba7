// The application's own commands and menus with the project window in front: what the menu bar
// offers (Quit among them, which showed disabled while a project window was in front), the
// consensus method commands, the window menus that list editors and bring one forward, and the
// repeated selection.
#include "Main/Application/tests/ApplicationFixture.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/CWindowStagger.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/Framework/CPane.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDirector.h"
#include "Main/Framework/CWindow.h"
#include "Main/Application/CProcess.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Preferences/RecentProjectList.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/UIExtensions/AboutBox.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Item = HXCounted<CPersistentAlignment>;

class ApplicationCommands : public ApplicationTest::ApplicationFixture<CGelApp> {
protected:
    void SetUp() override
    {
        StartApplication("rw-appcmds", "always alert * -> item 1");
        CWindowStagger::Destroy();
        CreateUntitledProject(*app);
    }
    // Enabled and checked as the menu bar shows it after the enabling pass a click in the bar runs.
    bool Enabled(long command)
    {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        return menu && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, item);
    }
    bool Checked(long command)
    {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        SInt16 mark = 0;
        if (menu)
            GetItemMark(menu, item, &mark);
        return mark != 0;
    }
    Item AddFragment(const std::string& name)
    {
        CProject& project = *app->GetProject();
        Item fragment = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTTTGACCA");
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        project.GetRootFolder()->AppendChild(fragment.Get(), true, true);
        return fragment;
    }
};

TEST_F(ApplicationCommands, TheFileMenuOffersQuitAndTheProjectCommandsWithTheProjectWindowInFront)
{
    ASSERT_NE(gDesktop->GetTopWindow(), nullptr);
    ASSERT_EQ(gDesktop->GetTopWindow(), TheProjectGelsDoc()->GetWindow());
    gBartender->PrepareMenusForUpdate();
    struct Row {
        const char* name;
        long command;
    };
    for (const Row& row : {Row{"Quit", 1}, Row{"New Project", 10070}, Row{"Open Project", 10071}, Row{"Close Project", 10072},
                           Row{"Save Project", 10075}, Row{"Save Project As", 10076}, Row{"Import Sequence Files", 10079},
                           Row{"Select All Items", 10000}, Row{"Project Window", 10010}, Row{"Plurality Consensus", 12001}})
        EXPECT_TRUE(Enabled(row.command)) << row.name;
    EXPECT_TRUE(Checked(12001)) << "a new project computes its consensus by plurality";
    EXPECT_FALSE(Checked(12003));
}

TEST_F(ApplicationCommands, AConsensusMethodCommandChangesTheProjectOnlyWhenTheMethodDiffers)
{
    // The command writes the process's legacy record too: it is put back for the tests after.
    struct KeepRecord {
        LegacyPreferenceValues saved = LegacyPreferenceRecord();
        ~KeepRecord() { LegacyPreferenceRecord() = saved; }
    } keep;
    CProject& project = *app->GetProject();
    AddFragment("read");
    MarkProjectSaved(*app);
    app->HandleCommand(12001); // the method in force
    EXPECT_FALSE(project.GetRootFolder()->GetData()->IsModifiedInTree()) << "the same method changes nothing";
    app->HandleCommand(12003);
    EXPECT_EQ(project.GetProjectHeader()->GetDisplayModeC(), 4);
    EXPECT_EQ(GetProjectConsensusMethod(), 4);
    EXPECT_TRUE(project.GetRootFolder()->GetData()->IsModifiedInTree());
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Checked(12003));
    EXPECT_FALSE(Checked(12001));
}

TEST_F(ApplicationCommands, TheWindowMenuListsOpenEditorsAndBringsTheChosenOneForward)
{
    Item first = AddFragment("first read"), second = AddFragment("second read");
    CDirector* firstEditor = nullptr;
    CDirector* secondEditor = nullptr;
    ASSERT_TRUE(first->OpenEditor(nullptr, true, &firstEditor));
    ASSERT_TRUE(second->OpenEditor(nullptr, true, &secondEditor));
    ASSERT_NE(firstEditor, nullptr);
    ASSERT_NE(secondEditor, nullptr);
    gBartender->PrepareMenusForUpdate();
    MenuHandle sequences = GetMenuHandle(117);
    ASSERT_NE(sequences, nullptr);
    std::vector<std::string> listed;
    for (short item = 1; item <= CountMenuItems(sequences); ++item) {
        Str255 text{};
        GetMenuItemText(sequences, item, text);
        listed.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"second read", "first read"})) << "front first";
    app->HandleCommand(-(117L * 65536 + 2));
    EXPECT_EQ(gDesktop->GetTopWindow(), firstEditor->GetWindow());
}

// A read of a contig opens in a sequence window that only shows it: its bases change in the contig
// editor, which keeps the contig's columns with them. The program's own window maker (not only the
// sequence editor library's) marks it so; a loose read opens for editing.
TEST_F(ApplicationCommands, AReadOfAContigOpensReadOnly)
{
    CProject& project = *app->GetProject();
    Item contig = project.NewContigHandle();
    contig->Rename("Contig[0001]", false);
    project.GetRootFolder()->AppendChild(contig.Get(), false, true);
    Item read = project.NewFragmentHandle();
    const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTTTGACCA");
    read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    read->Rename("contig read", false);
    contig->AppendChild(read.Get(), false, true);
    (void)contig->GetChildExtent();
    Item loose = AddFragment("loose read");
    for (const auto& [item, readOnly] : {std::pair<CPersistentAlignment*, bool>{read.Get(), true}, {loose.Get(), false}}) {
        CDirector* opened = nullptr;
        ASSERT_TRUE(item->OpenEditor(nullptr, true, &opened));
        auto* window = dynamic_cast<CMoleculeDoc*>(opened);
        ASSERT_NE(window, nullptr) << item->GetName();
        ASSERT_NE(window->GetSequencePane(), nullptr);
        EXPECT_EQ(window->GetSequencePane()->IsReadOnly(), readOnly) << item->GetName();
    }
}

} // namespace

namespace {

// Files dropped from the desktop on the project window land in the project; dropped on another
// window, or naming nothing that exists, they are refused.
TEST_F(ApplicationCommands, FilesDroppedOnTheProjectWindowAreImportedAndElsewhereRefused)
{
    const std::string fasta = (folder / "dropped.fasta").string();
    {
        std::ofstream out(fasta);
        out << ">dropped-read\nACGTACGTTTGACCAGGTACCA\n";
    }
    CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
    Item other = AddFragment("open read");
    CDirector* editor = nullptr;
    ASSERT_TRUE(other->OpenEditor(nullptr, true, &editor));
    EXPECT_FALSE(app->ReceiveFilesDropped(editor->GetWindow()->GetMacWindow(), {fasta})) << "an editor takes no files";
    EXPECT_EQ(root.CountChildren(), 1);
    WindowRecord* projectWindow = TheProjectGelsDoc()->GetWindow()->GetMacWindow();
    EXPECT_FALSE(app->ReceiveFilesDropped(projectWindow, {(folder / "missing.fasta").string() + "/x"}));
    EXPECT_TRUE(app->ReceiveFilesDropped(projectWindow, {fasta}));
    std::vector<std::string> names;
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index)
        names.push_back(root.GetChild(index)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"dropped-read", "open read"}));
}

} // namespace

namespace {

// The templates folder of a test's own data home, not the user's, while the guard lives.
struct OwnDataHome {
    explicit OwnDataHome(const std::filesystem::path& home)
    {
        const char* before = std::getenv("XDG_DATA_HOME");
        had = before != nullptr;
        value = before ? before : "";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    ~OwnDataHome() { had ? (void)::setenv("XDG_DATA_HOME", value.c_str(), 1) : (void)::unsetenv("XDG_DATA_HOME"); }
    std::string value;
    bool had = false;
};

// A template project of one read, "template read", in the templates folder; its path.
std::string MakeTemplate(const std::string& name)
{
    std::filesystem::create_directories(TemplatesFolderPath().utf8());
    const std::string path = TemplatesFolderPath().utf8() + "/" + name + ".rwp";
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    Item fragment = project->NewFragmentHandle();
    const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTTGCA");
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimStart(0);
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename("template read", false);
    project->GetRootFolder()->AppendChild(fragment.Get(), false, true);
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec); // fnfErr: the file is yet to be made
    EXPECT_TRUE(project->GetDatabase()->Save(&spec));
    return path;
}

// The item of the menu whose text is `text`; 0 when none.
short MenuItemNamed(MenuHandle menu, const std::string& text)
{
    for (short item = 1; item <= CountMenuItems(menu); ++item) {
        Str255 itemText{};
        GetMenuItemText(menu, item, itemText);
        if (std::string(reinterpret_cast<const char*>(itemText + 1), itemText[0]) == text)
            return item;
    }
    return 0;
}

// A project in the templates folder appears in New from Template; choosing it makes a new
// untitled project holding the template's items.
TEST_F(ApplicationCommands, ANewProjectFromATemplateHoldsTheTemplatesItems)
{
    OwnDataHome home(folder / "data");
    const std::string path = MakeTemplate("Sanger pair " + std::to_string(::getpid()));
    gBartender->PrepareMenusForUpdate();
    MenuHandle menu = GetMenuHandle(167);
    ASSERT_NE(menu, nullptr);
    const short chosen = MenuItemNamed(menu, "Sanger pair " + std::to_string(::getpid()));
    ASSERT_GT(chosen, 0) << "the template is listed by its name";
    EXPECT_TRUE(IsMenuItemEnabled(menu, chosen));
    MenuHandle file = GetMenuHandle(129);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(IsMenuItemEnabled(file, MenuItemNamed(file, "New from Template"))) << "the File menu's way to the templates";
    app->HandleCommand(-(167L * 65536 + chosen));
    std::filesystem::remove(path);
    CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
    ASSERT_EQ(root.CountChildren(), 1);
    EXPECT_EQ(root.GetChild(1)->GetName(), "template read");
    EXPECT_EQ(TheProjectGelsDoc()->WindowTitle(), "Untitled Project");
    EXPECT_TRUE(ProjectFilePath(*app).empty()) << "the template's file stays the template's";
}

TEST_F(ApplicationCommands, TheProjectWindowsTemplateMenuFollowsTheFolderAndImports)
{
    OwnDataHome home(folder / "data");
    std::filesystem::remove_all(TemplatesFolderPath().utf8());
    // The menu comes with the menu bar, as the File menu's "Import Template" submenu.
    MenuHandle menu = gBartender->GetMenuForID(ProjectWindowCommands::kTemplateMenuId);
    ASSERT_NE(menu, nullptr);
    gBartender->PrepareMenusForUpdate();
    EXPECT_EQ(CountMenuItems(menu), 0) << "an empty templates folder lists nothing";

    const std::string path = MakeTemplate("Import pair " + std::to_string(::getpid()));
    AddFragment("own read");
    gBartender->PrepareMenusForUpdate();
    const short chosen = MenuItemNamed(menu, "Import pair " + std::to_string(::getpid()));
    ASSERT_GT(chosen, 0) << "a template put into the folder shows at the next pass";
    EXPECT_TRUE(IsMenuItemEnabled(menu, chosen));

    TheProjectGelsDoc()->HandleCommand(-(long(ProjectWindowCommands::kTemplateMenuId) * 65536 + chosen));
    std::filesystem::remove(path);
    std::vector<std::string> names;
    CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
    for (std::int32_t index = 1; index <= root.CountChildren(); ++index)
        names.push_back(root.GetChild(index)->GetName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"own read", "template read"})) << "imported into the open project";
}

} // namespace

namespace {

// Revert to Saved asks first; consent reads the project from its file again, a refusal keeps
// the changes. Offered only when the project has a file and changes.
TEST_F(ApplicationCommands, RevertToSavedReadsTheFileAgainOnlyWithConsent)
{
    Item read = AddFragment("saved name");
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath((folder / "revert.rwp").string(), &spec);
    ASSERT_TRUE(SaveProject(*app, &spec, false));
    gBartender->PrepareMenusForUpdate();
    EXPECT_FALSE(Enabled(10080)) << "nothing to revert";
    read->Rename("changed name", true);
    MarkProjectModified(read.Get(), 1);
    read = Item();
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Enabled(10080));

    auto names = [&] {
        std::vector<std::string> listed;
        CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
        for (std::int32_t index = 1; index <= root.CountChildren(); ++index)
            listed.push_back(root.GetChild(index)->GetName());
        return listed;
    };
    ApplicationTest::Answer("alert 1200 -> item 2");
    app->HandleCommand(10080);
    EXPECT_EQ(names(), (std::vector<std::string>{"changed name"})) << "cancelled";
    ApplicationTest::Answer("alert 1200 -> item 1\nalways alert * -> item 1");
    app->HandleCommand(10080);
    EXPECT_EQ(names(), (std::vector<std::string>{"saved name"}));
    EXPECT_EQ(TheProjectGelsDoc()->WindowTitle(), "revert.rwp");
    EXPECT_FALSE(app->GetProject()->GetRootFolder()->GetData()->IsModifiedInTree());
}

} // namespace

namespace {

// Autosave runs only with both switches of the preference record on; an interval or idle delay
// that is not positive keeps its default.
TEST(AutoSavePreferences, BothSwitchesTurnItOnAndBadTimesKeepTheDefaults)
{
    struct Row {
        const char* name;
        std::int16_t on, mode;
        std::int32_t interval, idle;
        std::int16_t ask;
        bool enabled;
        UInt32 expectedInterval, expectedIdle;
        bool askFirst;
    };
    const Row rows[] = {
        {"both on", 1, 1, 1800, 600, 0, true, 1800, 600, false},
        {"first switch off", 0, 1, 1800, 600, 0, false, 1800, 600, false},
        {"second switch off", 1, 0, 1800, 600, 0, false, 1800, 600, false},
        {"times not positive", 1, 1, 0, -5, 1, true, 36000, 7200, true},
    };
    for (const Row& row : rows) {
        LegacyPreferenceFileRecord record;
        record.SetInt16(LegacyOffset::autoSaveOn, row.on);
        record.SetInt16(LegacyOffset::autoSaveMode, row.mode);
        record.SetInt32(LegacyOffset::autoSaveIntervalTicks, row.interval);
        record.SetInt32(LegacyOffset::autoSaveIdleTicks, row.idle);
        record.SetInt16(1384, row.ask);
        const AutoSaveSettings settings = AutoSaveSettingsFrom(record);
        EXPECT_EQ(settings.enabled, row.enabled) << row.name;
        EXPECT_EQ(settings.interval, row.expectedInterval) << row.name;
        EXPECT_EQ(settings.idleDelay, row.expectedIdle) << row.name;
        EXPECT_EQ(settings.askFirst, row.askFirst) << row.name;
    }
}

} // namespace

namespace {

// The application menu's first item shows the About box; a second choice replaces it.
TEST_F(ApplicationCommands, TheApplicationMenusFirstItemShowsTheAboutBox)
{
    ApplicationTest::Answer("always dialog * -> item 1");
    app->HandleCommand(-(1L * 65536 + 1));
    CDialogDirector* about = OpenAboutDirector();
    ASSERT_NE(about, nullptr);
    app->HandleCommand(256);
    EXPECT_NE(OpenAboutDirector(), nullptr);
    about = OpenAboutDirector();
    about->RequestClose(false);
}

} // namespace

namespace {

// The Open Recent menu: the projects saved and opened are listed, most recent first, with "Clear
// Menu" under them; choosing one opens it, choosing one whose file is gone drops it quietly.
class RecentProjectsMenu : public ApplicationCommands {
protected:
    void SetUp() override
    {
        ApplicationCommands::SetUp();
        store = ExtendedAttributeStore::FromText(
            "<HXExtendedAttributes><element key=\"MaxNumMRUProjectPaths\" type=\"integer\">4</element>"
            "</HXExtendedAttributes>");
        ThePreferenceTable().SetUserStore(store.get());
        app->MakeRecentProjects();
        ASSERT_NE(app->GetRecentProjects(), nullptr);
    }
    void TearDown() override
    {
        StopApplication();
        ThePreferenceTable().SetUserStore(nullptr);
    }
    std::string SaveAs(const std::string& name, const std::string& read)
    {
        ApplicationCommands::AddFragment(read);
        const std::string path = (folder / name).string();
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(path, &spec);
        EXPECT_TRUE(SaveProject(*app, &spec, false));
        return path;
    }
    std::vector<std::string> MenuTexts()
    {
        gBartender->PrepareMenusForUpdate();
        std::vector<std::string> texts;
        MenuHandle menu = gBartender->GetMenuForID(RecentProjectList::kMenuId);
        for (short item = 1; menu && item <= CountMenuItems(menu); ++item) {
            Str255 text{};
            GetMenuItemText(menu, item, text);
            texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
        }
        return texts;
    }
    std::string ProjectPath() { return ProjectFilePath(*app); }

    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(RecentProjectsMenu, SavedProjectsAreListedAndChosenOnesOpen)
{
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Clear Menu"})) << "an empty list leaves the menu as it came";
    EXPECT_FALSE(Enabled(RecentProjectList::kClearCommand));

    const std::string first = SaveAs("first.rwp", "first read");
    ASSERT_TRUE(CloseProject(*app, false));
    CreateUntitledProject(*app);
    const std::string second = SaveAs("second.rwp", "second read");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"second.rwp", "first.rwp", "-", "Clear Menu"}));
    EXPECT_TRUE(Enabled(-(164L * 65536 + 1)));
    EXPECT_TRUE(Enabled(-(164L * 65536 + 2)));
    EXPECT_TRUE(Enabled(RecentProjectList::kClearCommand));
    EXPECT_EQ(gBartender->GetCommandForItem(164, 4), RecentProjectList::kClearCommand);
    // Built again at the next update, not added to.
    EXPECT_EQ(MenuTexts().size(), 4u);

    app->HandleCommand(-(164L * 65536 + 2));
    EXPECT_EQ(ProjectPath(), first);
    CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
    ASSERT_EQ(root.CountChildren(), 1);
    EXPECT_EQ(root.GetChild(1)->GetName(), "first read");
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"first.rwp", "second.rwp", "-", "Clear Menu"})) << "opened: in front";
}

TEST_F(RecentProjectsMenu, AProjectWhoseFileIsGoneLeavesTheListWithoutAMessage)
{
    const std::string kept = SaveAs("kept.rwp", "kept read");
    const std::string gone = SaveAs("gone.rwp", "gone read");
    ASSERT_TRUE(CloseProject(*app, true));
    CreateUntitledProject(*app);
    std::filesystem::remove(gone);
    ApplicationTest::Answer("");
    app->HandleCommand(-(164L * 65536 + 1));
    for (const std::string& asked : Platform::ResponderLog())
        EXPECT_NE(asked.rfind("alert", 0), 0u) << asked;
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"kept.rwp", "-", "Clear Menu"}));
    ASSERT_NE(TheProjectGelsDoc(), nullptr) << "an untitled project stays";
    EXPECT_TRUE(ProjectPath().empty());

    app->HandleCommand(RecentProjectList::kClearCommand);
    EXPECT_EQ(app->GetRecentProjects()->Count(), 0u);
    EXPECT_EQ(store->GetBlob("MRUforOpenRecent"), "");
}

} // namespace

namespace {

// With the preference manager: a reset of every preference keeps the recent projects and brings
// back the default limit, and the settings page's limit cuts the list itself.
class RecentProjectsWithPreferences : public ApplicationCommands {
protected:
    void SetUp() override
    {
        ApplicationCommands::SetUp();
        std::filesystem::create_directories(folder / "prefs");
        CreatePreferenceManager((folder / "prefs").string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        app->MakeRecentProjects();
        ASSERT_NE(app->GetRecentProjects(), nullptr);
        InstallPreferenceHooks(*app);
    }
    void TearDown() override
    {
        PreferenceHooks() = PreferenceApplicationHooks{};
        ReleasePreferenceManager();
        StopApplication();
    }
    void Save(const std::string& name)
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / name).string(), &spec);
        EXPECT_TRUE(SaveProject(*app, &spec, false));
    }
};

TEST_F(RecentProjectsWithPreferences, AResetKeepsTheListAndTheSettingsLimitCutsIt)
{
    RecentProjectList& recent = *app->GetRecentProjects();
    PreferenceHooks().setRecentProjectLimit(6);
    for (const char* name : {"r1.rwp", "r2.rwp", "r3.rwp", "r4.rwp", "r5.rwp"})
        Save(name);
    ASSERT_EQ(recent.Count(), 5u);

    ThePreferenceManager()->ResetToDefaults();
    EXPECT_EQ(recent.GetLimit(), 4u) << "the built-in limit";
    ASSERT_EQ(recent.Count(), 4u);
    EXPECT_EQ(recent.GetPath(0).fileName(), "r5.rwp");
    EXPECT_EQ(ThePreferenceTable().GetMRUforOpenRecent().size(), 5u) << "stored before the cut, as the list was";

    PreferenceHooks().setRecentProjectLimit(2);
    EXPECT_EQ(PreferenceHooks().recentProjectLimit(), 2);
    EXPECT_EQ(recent.Count(), 2u);
    EXPECT_EQ(ThePreferenceTable().GetMaxNumMRUProjectPaths(), 2);
}

// The effects the preference pages ask of the application: the import page's file-name switch is
// the one the imports read, its trim settings button runs the trim parameters dialog when no
// ends-trimming window is open, and a new motif default style reaches the open motif manager.
TEST_F(RecentProjectsWithPreferences, ThePagesEffectsReachTheApplication)
{
    PreferenceApplicationHooks& hooks = PreferenceHooks();
    ASSERT_TRUE(hooks.setNameItemsAfterFile && hooks.nameItemsAfterFile);
    for (const bool names : {true, false, true}) {
        hooks.setNameItemsAfterFile(names);
        EXPECT_EQ(FileFormatSettings::Instance().GetNameItemsAfterFile() != 0, names);
        EXPECT_EQ(hooks.nameItemsAfterFile(), names);
    }
    FileFormatSettings::Instance().SetNameItemsAfterFile(false);

    ASSERT_TRUE(hooks.openTrimSettings);
    // The dialog runs its own modal loop: the Escape key waiting in the queue cancels it.
    EventRecord escape{};
    escape.what = keyDown;
    escape.message = 27 | (0x35 << 8);
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    hooks.openTrimSettings();
    EventRecord left{};
    EXPECT_FALSE(EventAvail(keyDownMask, &left)) << "the trim parameters dialog ran and took the key";

    ASSERT_TRUE(hooks.motifDefaultStyleChanged);
    OpenMotifManager(app);
    ASSERT_NE(TheMotifManager, nullptr);
    const bool lowerBefore = TheMotifManager->GetRecord().GetLowerCase(0);
    ThePreferenceManager()->Record().SetInt16(LegacyOffset::motifLowerCase, lowerBefore ? 0 : 1);
    hooks.motifDefaultStyleChanged();
    EXPECT_EQ(TheMotifManager->GetRecord().GetLowerCase(0), !lowerBefore) << "an entry without a motif takes the new style";
    CloseMotifManager();
}

// New Project takes the preferences' default template with its items. A default that cannot be
// imported is reported once, leaves an empty project and is forgotten, so the next New Project is
// quiet; an unset default makes an empty project without a word.
TEST_F(RecentProjectsWithPreferences, NewProjectTakesTheDefaultTemplateOrForgetsABrokenOne)
{
    OwnDataHome home(folder / "data");
    const std::string good = MakeTemplate("Default pair " + std::to_string(::getpid()));
    const std::string broken = (folder / "not a project.rwp").string();
    std::ofstream(broken) << "these are no project's bytes\n";
    const std::string message = "Unable to create new project from default template.";
    auto reports = [&] {
        return std::count_if(Platform::ResponderLog().begin(), Platform::ResponderLog().end(),
                             [&](const std::string& entry) { return entry.find(message) != std::string::npos; });
    };
    struct Case {
        std::string stored;
        std::vector<std::string> names;
        bool reported;
        std::string storedAfter;
    };
    const Case cases[] = {
        {good, {"template read"}, false, good},
        {broken, {}, true, ""},
        {"", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ThePreferenceTable().SetTemplateDefaultProjectBlob(Path(c.stored));
        MarkProjectSaved(*app); // no save question for what the last case imported
        const auto before = reports();
        app->HandleCommand(10070);
        std::vector<std::string> names;
        CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
        for (std::int32_t index = 1; index <= root.CountChildren(); ++index)
            names.push_back(root.GetChild(index)->GetName());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(reports() - before, c.reported ? 1 : 0);
        EXPECT_EQ(ThePreferenceTable().GetTemplateDefaultProjectBlob().utf8(), c.storedAfter);
        EXPECT_EQ(TheProjectGelsDoc()->WindowTitle(), "Untitled Project");
    }
    std::filesystem::remove(good);
}

} // namespace

namespace {

// Save as Template as a person meets it: the save dialog starts in the templates folder, a place
// elsewhere or a name too long for a template is told and the dialog comes again, and what is
// written is a project the New from Template menu lists and makes new projects from.
struct TemplateCase {
    const char* name;
    std::vector<std::string> answers; // the save dialog's answers, in order; "T/" is the templates folder
    std::string written;              // the template's file name; empty when none is written
    std::vector<std::string> messages;
    std::vector<std::string> proposals; // the names each dialog proposed
};

class SaveAsTemplate : public ApplicationCommands, public testing::WithParamInterface<TemplateCase> {};

TEST_P(SaveAsTemplate, WritesATemplateTheMenuListsOnlyInTheTemplatesFolder)
{
    const TemplateCase& c = GetParam();
    OwnDataHome home(folder / "data");
    const std::string templates = TemplatesFolderPath().utf8();
    std::filesystem::remove_all(templates);
    std::filesystem::create_directories(templates);
    std::string script = "always alert * -> item 1\n";
    for (std::string answer : c.answers) {
        if (answer.rfind("T/", 0) == 0)
            answer = templates + "/" + answer.substr(2);
        else if (answer.rfind("F/", 0) == 0)
            answer = (folder / answer.substr(2)).string();
        script += "save dialog -> " + answer + "\n";
    }
    ApplicationTest::Answer(script);
    AddFragment("template's read");
    FSSpec own{};
    (void)FSSpecFromPOSIXPath((folder / "own.rwp").string(), &own);
    ASSERT_TRUE(SaveProject(*app, &own, false));
    gBartender->PrepareMenusForUpdate();
    ASSERT_TRUE(Enabled(10069)) << "offered with the project open";
    app->HandleCommand(10069);

    std::vector<std::string> proposals, messages;
    for (const std::string& asked : Platform::ResponderLog()) {
        if (asked.rfind("save dialog", 0) == 0) {
            const std::size_t open = asked.find(" ("), close = asked.find(')', open);
            proposals.push_back(open == std::string::npos ? "" : asked.substr(open + 2, close - open - 2));
            EXPECT_NE(asked.find("[in " + templates + "]"), std::string::npos) << "started in the templates folder: " << asked;
        }
        for (const std::string& message : c.messages)
            if (asked.find(message) != std::string::npos)
                messages.push_back(message);
    }
    EXPECT_EQ(proposals, c.proposals);
    EXPECT_EQ(messages, c.messages);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(templates))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, c.written.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.written});
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.rwp")) << "nothing written outside the folder";
    EXPECT_FALSE(app->GetProject()->GetRootFolder()->GetData()->IsModifiedInTree()) << "nothing to save in the project";
    EXPECT_FALSE(TheProjectGelsDoc()->IsChanged());
    EXPECT_EQ(ProjectFilePath(*app), (folder / "own.rwp").string()) << "the project does not become the template";
    if (c.written.empty())
        return;

    // The template is listed and a new project made from it holds the read.
    gBartender->PrepareMenusForUpdate();
    MenuHandle menu = GetMenuHandle(167);
    ASSERT_NE(menu, nullptr);
    const short chosen = MenuItemNamed(menu, c.written.substr(0, c.written.size() - 4));
    ASSERT_GT(chosen, 0);
    app->HandleCommand(-(167L * 65536 + chosen));
    CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
    ASSERT_EQ(root.CountChildren(), 1);
    EXPECT_EQ(root.GetChild(1)->GetName(), "template's read");
}

const char* const kOutside = "Projects must be saved to the Templates Folder. The location will be reset to try again.";
const char* const kTooLong = "Error: The maximum length for a template name is 27 characters.";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsTemplate,
    testing::Values(
        TemplateCase{"InTheFolder", {"T/Sanger pair.rwp"}, "Sanger pair.rwp", {}, {"New Template.rwp"}},
        TemplateCase{"TheExtensionIsAdded", {"T/Sanger pair"}, "Sanger pair.rwp", {}, {"New Template.rwp"}},
        TemplateCase{"AnExtensionInCapitalsIsKept", {"T/Pair.RWP"}, "Pair.RWP", {}, {"New Template.rwp"}},
        TemplateCase{"CancelledWritesNothing", {"cancel"}, "", {}, {"New Template.rwp"}},
        TemplateCase{"ElsewhereIsToldAndAskedAgainOnTheSameName",
                     {"F/elsewhere.rwp", "T/elsewhere.rwp"},
                     "elsewhere.rwp",
                     {kOutside},
                     {"New Template.rwp", "elsewhere.rwp"}},
        TemplateCase{"ThirtyOneCharactersAreAllowed", {"T/abcdefghijklmnopqrstuvwxyz1.rwp"}, "abcdefghijklmnopqrstuvwxyz1.rwp",
                     {}, {"New Template.rwp"}},
        TemplateCase{"ALongNameIsCutTo27AndAskedAgain",
                     {"T/Forty characters of template name here", "T/Forty characters of templat.rwp"},
                     "Forty characters of templat.rwp",
                     {kTooLong},
                     {"New Template.rwp", "Forty characters of templat.rwp"}},
        TemplateCase{"ALongNameCancelledWritesNothing",
                     {"T/Forty characters of template name here.rwp", "cancel"},
                     "",
                     {kTooLong},
                     {"New Template.rwp", "Forty characters of templat.rwp"}}),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

// New Sequence asks for the name, puts the empty sequence in the project and opens its editor.
TEST_F(ApplicationCommands, NewSequenceAsksItsNameAndOpensItsEditor)
{
    gBartender->PrepareMenusForUpdate();
    ASSERT_TRUE(Enabled(10040));
    EventRecord escape{};
    escape.what = keyDown;
    escape.message = 27 | (0x35 << 8);
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    app->HandleCommand(10040);
    CPersistentAlignment& root = *app->GetProject()->GetRootFolder();
    EXPECT_EQ(root.CountChildren(), 0) << "cancelled at its name: nothing added";
    // The Window menu's list of sequence windows.
    auto sequenceWindows = [] {
        gBartender->PrepareMenusForUpdate();
        std::vector<std::string> listed;
        MenuHandle sequences = GetMenuHandle(117);
        for (short item = 1; sequences && item <= CountMenuItems(sequences); ++item) {
            Str255 text{};
            GetMenuItemText(sequences, item, text);
            listed.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
        }
        return listed;
    };
    EXPECT_TRUE(sequenceWindows().empty());

    EventRecord enter{};
    enter.what = keyDown;
    enter.message = 13 | (0x24 << 8);
    ASSERT_EQ(Platform::PostEventRecord(enter), noErr);
    app->HandleCommand(10040);
    ASSERT_EQ(root.CountChildren(), 1);
    EXPECT_EQ(root.GetChild(1)->GetName(), "Untitled[0001]");
    EXPECT_EQ(sequenceWindows(), (std::vector<std::string>{"Untitled[0001]"})) << "its sequence window opened";
    ASSERT_NE(gDesktop->GetTopWindow(), nullptr);
    Str255 title{};
    gDesktop->GetTopWindow()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Untitled[0001]") << "in front";
}

// The display switches in the Display menu: Show Features flips the record's switch the contig
// summary and overview read; the two confidence histograms are one setting (asking for the one
// shown turns it off), and an open contig editor lays its rows out again at once.
TEST_F(RecentProjectsWithPreferences, DisplaySwitchesFlipTheirSettingAndOpenEditorsFollow)
{
    CPreferenceMgr& preferences = *ThePreferenceManager();
    const std::uint8_t features = preferences.Record().Byte(LegacyOffset::showOptionC);
    gBartender->PrepareMenusForUpdate();
    EXPECT_EQ(Checked(10153), features != 0);
    app->HandleCommand(10153);
    EXPECT_EQ(preferences.Record().Byte(LegacyOffset::showOptionC) != 0, features == 0);
    gBartender->PrepareMenusForUpdate();
    EXPECT_EQ(Checked(10153), features == 0);
    app->HandleCommand(10153);
    EXPECT_EQ(preferences.Record().Byte(LegacyOffset::showOptionC), features);

    Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->Rename("Contig[0001]", false);
    for (const auto& [letters, offset] : {std::pair<const char*, std::int32_t>{"ACGTACGTAC", 0}, {"GTACGTTT", 4}})
        contig->AddChild(Item::Adopt(CPersistentAlignment::CreateItemForData(
                                         ContigTest::Fragment(ScratchProjectDatabase(), letters, offset).Get()))
                             .Get(),
                         100000, false);
    (void)contig->GetChildExtent();
    ThePreferenceTable().SetInteger("ConfidenceHistogram", 0);
    CDirector* opened = nullptr;
    ASSERT_TRUE(contig->OpenEditor(nullptr, true, &opened));
    auto* editor = dynamic_cast<CConcensusDoc*>(opened);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    auto rowHeight = [&] {
        SInt16 width = 0, height = 0;
        editor->GetBaseList()->GetCellSize(&width, &height);
        return height;
    };
    const SInt16 single = rowHeight();
    struct Step {
        long command;
        std::int32_t setting;
    };
    for (const Step step : {Step{10157, 1}, Step{10157, 0}, Step{10158, 2}, Step{10157, 1}, Step{10158, 2}, Step{10158, 0}}) {
        SCOPED_TRACE(step.command);
        app->HandleCommand(step.command);
        EXPECT_EQ(ThePreferenceTable().GetInteger("ConfidenceHistogram"), step.setting);
        EXPECT_EQ(rowHeight(), step.setting ? 2 * single : single) << "the open editor's rows follow";
        gBartender->PrepareMenusForUpdate();
        EXPECT_EQ(Checked(10157), step.setting == 1);
        EXPECT_EQ(Checked(10158), step.setting == 2);
    }
    editor->GetWindow()->Close();
    contig->ReleaseTree();
}

} // namespace

namespace {

// Window > Variance Table and Translation Variance Table are on while such a table is open and
// bring it in front of the project window.
TEST_F(ApplicationCommands, TheWindowMenuBringsTheVarianceTablesForward)
{
    CProject& project = *app->GetProject();
    Item contig = project.NewContigHandle();
    contig->Rename("Contig[0001]", false);
    project.GetRootFolder()->AppendChild(contig.Get(), false, true);
    for (const auto& [name, letters, offset] :
         {std::tuple<const char*, const char*, std::int32_t>{"read-1", "ATGGCTACGTTAGCA", 0}, {"read-2", "GCTACGATAGCA", 3}}) {
        Item read = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        read->GetRecord()->SetContigOffset(offset);
        read->Rename(name, false);
        contig->AppendChild(read.Get(), false, true);
    }
    (void)contig->GetChildExtent();
    TheProjectGelsDoc()->RefreshItemList();
    TheProjectGelsDoc()->HandleCommand(10000);
    CWindow* projectWindow = TheProjectGelsDoc()->GetWindow();
    gBartender->PrepareMenusForUpdate();
    EXPECT_FALSE(Enabled(2025)) << "no table yet";
    EXPECT_FALSE(Enabled(2026));

    struct Step {
        long open;    // the project window's command that opens the table
        long bring;   // the Window menu's command for it
        long other;
    };
    for (const Step step : {Step{11162, 2025, 2026}, Step{11172, 2026, 0}}) {
        SCOPED_TRACE(step.open);
        projectWindow->Select();
        TheProjectGelsDoc()->HandleCommand(step.open);
        CWindow* table = gDesktop->GetTopWindow();
        ASSERT_NE(table, projectWindow) << "the table opened in front";
        projectWindow->Select();
        ASSERT_EQ(gDesktop->GetTopWindow(), projectWindow);
        gBartender->PrepareMenusForUpdate();
        EXPECT_TRUE(Enabled(step.bring));
        app->HandleCommand(step.bring);
        EXPECT_EQ(gDesktop->GetTopWindow(), table) << "in front again";
        if (step.other) {
            gBartender->PrepareMenusForUpdate();
            EXPECT_FALSE(Enabled(step.other)) << "the other kind is not open";
        }
    }
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Enabled(2025) && Enabled(2026)) << "both tables open";
}

} // namespace

namespace {

// An Option-click in a sequence window's close box closes every sequence window and leaves the
// contig editor open; a plain click closes that window alone. Real clicks through the event queue.
TEST_F(ApplicationCommands, AnOptionClickInACloseBoxClosesEveryWindowOfThatKind)
{
    CProject& project = *app->GetProject();
    Item contig = project.NewContigHandle();
    contig->Rename("Contig[0001]", false);
    project.GetRootFolder()->AppendChild(contig.Get(), false, true);
    for (const char* name : {"read-1", "read-2"}) {
        Item read = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGTACGTTTGACCA");
        read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        read->Rename(name, false);
        contig->AppendChild(read.Get(), false, true);
    }
    (void)contig->GetChildExtent();
    std::vector<Item> reads;
    for (const char* name : {"first", "second", "third"})
        reads.push_back(AddFragment(name));
    for (Item& read : reads)
        ASSERT_TRUE(read->OpenEditor(nullptr, true, nullptr));
    ASSERT_TRUE(contig->OpenEditor(nullptr, true, nullptr));
    auto listed = [](short menuId) {
        gBartender->PrepareMenusForUpdate();
        std::vector<std::string> titles;
        MenuHandle menu = GetMenuHandle(menuId);
        for (short item = 1; menu && item <= CountMenuItems(menu); ++item) {
            Str255 text{};
            GetMenuItemText(menu, item, text);
            titles.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
        }
        return titles;
    };
    ASSERT_EQ(listed(117).size(), 3u);
    ASSERT_EQ(listed(116).size(), 1u);
    // A click in the close box of the window named `title`, with the modifiers.
    auto clickCloseBox = [&](const std::string& title, EventModifiers modifiers) {
        CWindow* target = nullptr;
        for (long index = 1; index <= gDesktop->CountWindows(); ++index) {
            Str255 text{};
            gDesktop->GetWindowByIndex(index)->GetTitle(text);
            if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) == title)
                target = gDesktop->GetWindowByIndex(index);
        }
        ASSERT_NE(target, nullptr) << title;
        target->Select();
        Rect content{};
        target->GetContentBounds(&content);
        // The close box lies at the title bar's left end, above the content.
        const Point where{SInt16(content.top - 10), SInt16(content.left + 10)};
        WindowPtr hitWindow = nullptr;
        ASSERT_EQ(FindWindow(where, &hitWindow), inGoAway) << title;
        std::uint32_t when = TickCount();
        for (EventKind kind : {mouseDown, mouseUp}) {
            EventRecord e{};
            e.what = kind;
            e.where = where;
            e.when = when++;
            e.modifiers = modifiers;
            ASSERT_EQ(Platform::PostEventRecord(e), noErr);
        }
        for (int step = 0; step < 6; ++step)
            app->ProcessOneEvent();
    };
    clickCloseBox("second", 0);
    EXPECT_EQ(listed(117), (std::vector<std::string>{"third", "first"})) << "a plain click closes its window";
    clickCloseBox("first", optionKey);
    EXPECT_TRUE(listed(117).empty()) << "an Option-click closes every sequence window";
    EXPECT_EQ(listed(116), (std::vector<std::string>{"Contig[0001]"})) << "the contig editor stays";
    EXPECT_NE(TheProjectGelsDoc()->GetWindow(), nullptr);
}

} // namespace

namespace {

// The repeated selection: what the menu bar's choices leave remembered, what Repeat (15576) sends
// where, and the space bar tip. A stand-in target takes the commands the application sends and
// offers the selection commands a contig editor would.
class RepeatedSelection : public ApplicationCommands {
protected:
    static constexpr short kNavigateMenu = 135;
    struct Target : CBureaucrat {
        using CBureaucrat::CBureaucrat;
        void HandleCommand(long command) override
        {
            received.push_back(command);
            CBureaucrat::HandleCommand(command);
        }
        void EnableCommands() override
        {
            for (long command : offered)
                gBartender->EnableCommand(command);
            CBureaucrat::EnableCommands();
        }
        std::vector<long> received;
        std::vector<long> offered{15559, 15560, 15563, 15564};
    };
    void SetUp() override
    {
        ApplicationCommands::SetUp();
        // The tip's preference lives in the user's preferences.
        std::filesystem::create_directories(folder / "prefs");
        CreatePreferenceManager((folder / "prefs").string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        target = std::make_unique<Target>(app);
        previousTarget = gTarget;
        gTarget = target.get();
        static const Platform::MenuHost host{[](Point) { return chosen; }, nullptr};
        Platform::SetMenuHost(&host);
        Platform::SetCurrentModifiers(0);
    }
    void TearDown() override
    {
        Platform::SetMenuHost(nullptr);
        Platform::SetCurrentModifiers(0);
        if (gTarget == target.get())
            gTarget = previousTarget;
        target.reset();
        ReleasePreferenceManager();
        ApplicationCommands::TearDown();
    }
    // A press in the menu bar that the menu answers with that item of the Navigate menu; `thenKey`
    // (when not 0) is typed right after, for a dialog the command may bring up.
    // The space bar pressed with the modifiers held, as the window in front takes it.
    void PressSpace(EventModifiers modifiers)
    {
        Platform::SetCurrentModifiers(modifiers);
        EventRecord key{};
        key.what = keyDown;
        key.message = UInt32(' ') | (49u << 8);
        key.modifiers = modifiers;
        key.when = TickCount();
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        for (int step = 0; step < 6; ++step)
            app->ProcessOneEvent();
        Platform::SetCurrentModifiers(0);
    }
    // A contig "Contig[0001]" of one read holding `bases` at the project's top, its editor open;
    // the editor, or null when it did not open.
    CConcensusDoc* OpenOneReadContig(const std::string& bases, Item& contig, Item& read)
    {
        CProject& project = *app->GetProject();
        contig = project.NewContigHandle();
        contig->Rename("Contig[0001]", false);
        project.GetRootFolder()->AppendChild(contig.Get(), false, true);
        read = project.NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(bases);
        read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        contig->AppendChild(read.Get(), false, true);
        (void)contig->GetChildExtent();
        CDirector* director = nullptr;
        if (!contig->OpenEditor(nullptr, true, &director))
            return nullptr;
        auto* editor = dynamic_cast<CConcensusDoc*>(director);
        // A new editor shows the overview; these cases walk the rows.
        if (editor)
            editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        return editor;
    }
    void ChooseFromMenuBar(long command, char thenKey = 0)
    {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        ASSERT_EQ(menuID, kNavigateMenu) << command;
        chosen = (long(menuID) << 16) | item;
        const Rect title = Platform::MenuTitleRect(kNavigateMenu);
        EventRecord press{};
        press.what = mouseDown;
        press.where = Point{SInt16((title.top + title.bottom) / 2), SInt16((title.left + title.right) / 2)};
        press.when = TickCount();
        ASSERT_EQ(Platform::PostEventRecord(press), noErr);
        if (thenKey != 0) {
            EventRecord key{};
            key.what = keyDown;
            key.message = static_cast<unsigned char>(thenKey);
            key.when = TickCount();
            ASSERT_EQ(Platform::PostEventRecord(key), noErr);
            // Only until the press is taken: a key no dialog read stays in the queue.
            EventRecord next{};
            for (int step = 0; step < 20 && EventAvail(mDownMask, &next); ++step)
                app->ProcessOneEvent();
            return;
        }
        // Window updates waiting in the queue come first.
        for (int step = 0; step < 6; ++step)
            app->ProcessOneEvent();
    }
    std::string RepeatItemText()
    {
        Str255 text{};
        gBartender->GetCommandText(CGelApp::kRepeatSelectCommand, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }

    static inline long chosen = 0;
    std::unique_ptr<Target> target;
    CBureaucrat* previousTarget = nullptr;
};

TEST_F(RepeatedSelection, MenuChoicesAreRememberedAndCountedInARow)
{
    ASSERT_EQ(RepeatItemText(), "Repeat Selection");
    const struct {
        long command;
        long last;
        std::int32_t count;
        const char* repeatText;
    } steps[] = {
        {15559, 15559, 1, "Repeat Next Conflict"},
        {15559, 15559, 2, "Repeat Next Conflict"},
        {15559, 15559, 3, "Repeat Next Conflict"},
        {15560, 15560, 1, "Repeat Next Edited Base"},
        // Neither another command nor the repeat itself changes what is remembered.
        {15576, 15560, 1, "Repeat Next Edited Base"},
        {12001, 15560, 1, "Repeat Next Edited Base"},
        {15560, 15560, 2, "Repeat Next Edited Base"},
    };
    for (const auto& step : steps) {
        gBartender->PrepareMenusForUpdate();
        if (step.command == 12001) {
            app->RecordSelectCommand(step.command);
        } else {
            ChooseFromMenuBar(step.command);
        }
        EXPECT_EQ(app->GetLastSelectCommand(), step.last) << step.command;
        EXPECT_EQ(app->GetSelectCommandCount(), step.count) << step.command;
        EXPECT_EQ(RepeatItemText(), step.repeatText) << step.command;
    }
    EXPECT_TRUE(app->WasSelectNextUsed()) << "15576 was chosen once";
    EXPECT_EQ(std::count(target->received.begin(), target->received.end(), 15559), 3);
}

TEST_F(RepeatedSelection, RepeatSendsTheLastSelectionOrItsReverseAndBeepsWithoutOne)
{
    const struct {
        const char* name;
        long remembered;
        EventModifiers modifiers;
        bool offered;
        long sent; // 0: nothing sent, one beep
    } cases[] = {
        {"nothing remembered", 0, 0, true, 0},
        {"the last one again", 15559, 0, true, 15559},
        {"Shift turns it round", 15559, shiftKey, true, 15563},
        {"edited bases backwards", 15560, shiftKey, true, 15564},
        {"the window does not offer it", 15561, 0, false, 0},
    };
    for (const auto& c : cases) {
        StopApplication();
        SetUp();
        if (c.remembered)
            app->RecordSelectCommand(c.remembered);
        if (c.offered)
            target->offered.push_back(c.remembered);
        gBartender->PrepareMenusForUpdate();
        target->received.clear();
        Platform::SetCurrentModifiers(c.modifiers);
        const int beeps = Platform::BeepCount();
        app->HandleCommand(CGelApp::kRepeatSelectCommand);
        EXPECT_TRUE(app->WasSelectNextUsed()) << c.name;
        if (c.sent) {
            EXPECT_EQ(target->received, std::vector<long>{c.sent}) << c.name;
            EXPECT_EQ(Platform::BeepCount(), beeps) << c.name;
        } else {
            EXPECT_TRUE(target->received.empty()) << c.name;
            EXPECT_EQ(Platform::BeepCount(), beeps + 1) << c.name;
        }
    }
}

TEST_F(RepeatedSelection, TheContigEditorOffersTheRepeatOnceASelectionIsRemembered)
{
    gTarget = previousTarget;
    Item contig, read;
    ASSERT_NE(OpenOneReadContig("ACGTACGTTTGACCA", contig, read), nullptr);
    gBartender->PrepareMenusForUpdate();
    EXPECT_FALSE(Enabled(CGelApp::kRepeatSelectCommand)) << "nothing to repeat yet";
    app->RecordSelectCommand(15559);
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Enabled(CGelApp::kRepeatSelectCommand));
    TheProjectGelsDoc()->GetWindow()->Select();
    gBartender->PrepareMenusForUpdate();
    EXPECT_FALSE(Enabled(CGelApp::kRepeatSelectCommand)) << "the project window has nothing to select next";
}

// In a contig editor the space bar is the repeat: Next Conflict chosen from the Navigate menu,
// then each press of the space bar finds the next conflicting column, Shift-space the previous
// one; the bases stay as they were and the status line names what the space bar repeats. A
// command the editor is sent otherwise (not from a menu) is not remembered.
TEST_F(RepeatedSelection, TheContigEditorsSpaceBarRepeatsTheNavigateChoice)
{
    gTarget = previousTarget;
    Item contig, read;
    CConcensusDoc* editor = OpenOneReadContig("ACGTACGTACGTAC", contig, read);
    ASSERT_NE(editor, nullptr);
    for (const std::int32_t column : {3, 9, 12}) {
        std::uint8_t conflict = std::uint8_t(contig->GetData()->GetBaseAt(column, false) | 0xC0);
        ASSERT_TRUE(contig->GetData()->WriteBases(&conflict, column, 1, false));
    }
    const std::vector<std::uint8_t> readBefore = ContigTest::Encode("ACGTACGTACGTAC");
    auto selectedColumn = [&] {
        CPersistentAlignment* item = nullptr;
        std::int32_t first = -1, last = -1;
        (void)editor->GetContigSelection()->GetBaseSelection(&item, &first, &last);
        return item == contig.Get() && first == last ? first : -1;
    };
    auto space = [&](EventModifiers modifiers) { PressSpace(modifiers); };
    ASSERT_NE(gTarget, static_cast<CBureaucrat*>(target.get())) << "the editor took the keys";
    space(0);
    EXPECT_EQ(selectedColumn(), -1) << "nothing remembered: the space bar beeps and selects nothing";
    ChooseFromMenuBar(15559);
    EXPECT_EQ(app->GetLastSelectCommand(), 15559);
    EXPECT_EQ(selectedColumn(), 3);
    const struct {
        const char* name;
        EventModifiers modifiers;
        std::int32_t column;
    } presses[] = {{"space", 0, 9}, {"space again", 0, 12}, {"shift-space goes back", shiftKey, 9}, {"shift-space again", shiftKey, 3}};
    for (const auto& c : presses) {
        space(c.modifiers);
        EXPECT_EQ(selectedColumn(), c.column) << c.name;
        EXPECT_EQ(editor->GetAgentPane()->GetMessage(), "Space: next conflict") << c.name;
    }
    EXPECT_TRUE(app->WasSelectNextUsed());
    EXPECT_EQ(app->GetSelectCommandCount(), 1) << "the repeats are not choices";
    std::vector<std::uint8_t> readAfter(readBefore.size());
    for (std::size_t i = 0; i < readAfter.size(); ++i)
        readAfter[i] = read->GetData()->GetBaseAt(std::int32_t(i), false);
    EXPECT_EQ(readAfter, readBefore) << "the space bar typed nothing";
    // An edited base at 5 of the read: Next Edited Base sent to the editor, not chosen from a menu,
    // finds it; the space bar still repeats the conflict search, from there.
    std::uint8_t edited = std::uint8_t(read->GetData()->GetBaseAt(5, false) | 0x80);
    ASSERT_TRUE(read->GetData()->WriteBases(&edited, 5, 1, false));
    editor->HandleCommand(CConcensusDoc::kCommandNextEdit);
    EXPECT_EQ(app->GetLastSelectCommand(), 15559) << "only menu choices are remembered";
    space(0);
    EXPECT_EQ(selectedColumn(), 9) << "the conflict after the edited base";

    // A Control-click on the window with consensus columns selected: Next Edited Base, the
    // seventh item of that menu, is remembered as a menu-bar choice would be.
    static const Platform::MenuHost popUp{nullptr, [](MenuHandle menu, SInt16, SInt16, SInt16) {
                                              return menu && (**menu).menuID == 5013 ? (5013L << 16) | 7 : 0L;
                                          }};
    Platform::SetMenuHost(&popUp);
    CPane& status = *editor->GetAgentPane();
    LongRect frame{};
    status.GetFrame(&frame);
    Rect inWindow{};
    status.FrameToWindowRect(&frame, &inWindow);
    Rect content{};
    GetWindowBounds(GetWindowFromPort(status.GetPort()), kWindowContentRgn, &content);
    EventRecord click{};
    click.what = mouseDown;
    click.where = Point{SInt16(content.top + (inWindow.top + inWindow.bottom) / 2),
                        SInt16(content.left + (inWindow.left + inWindow.right) / 2)};
    click.modifiers = controlKey;
    click.when = TickCount();
    ASSERT_EQ(Platform::PostEventRecord(click), noErr);
    click.what = mouseUp;
    ASSERT_EQ(Platform::PostEventRecord(click), noErr);
    for (int step = 0; step < 6; ++step)
        app->ProcessOneEvent();
    Platform::SetMenuHost(nullptr);
    EXPECT_EQ(app->GetLastSelectCommand(), 15560) << "the Control-click choice is remembered";
    EXPECT_EQ(app->GetSelectCommandCount(), 1);
    EXPECT_EQ(editor->GetAgentPane()->GetMessage(), "Space: next edited base");
}

// In a sequence window the space bar is the repeat too, and Next Start-Stop chosen a third time in
// a row tells of it once (dialog 1421, answered by the responder); once the repeat was used the
// tip stays away. Next Ambiguity chosen then is what the space bar repeats.
TEST_F(RepeatedSelection, TheSequenceWindowsSpaceBarRepeatsAndTheThirdChoiceShowsTheTip)
{
    gTarget = previousTarget;
    ThePreferenceTable().SetFlag("DontShowAgainSelectNextSpacebar", false);

    CProject& project = *app->GetProject();
    Item read = project.NewFragmentHandle();
    read->Rename("Read space bar", false);
    const std::vector<std::uint8_t> codes = ContigTest::Encode("ACGNTGCAAWGTACGT");
    read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    project.GetRootFolder()->AppendChild(read.Get(), false, true);
    ASSERT_TRUE(read->OpenEditor(nullptr, true, nullptr));
    ASSERT_NE(gTarget, static_cast<CBureaucrat*>(target.get())) << "the sequence window took the keys";
    // The tip is a dialog of the application's own, answered by the Return typed after the choice:
    // a choice that shows no tip leaves the Return unread.
    auto tipShownBy = [&](long command) {
        const std::size_t windowsBefore = std::size_t(gDesktop->CountWindows());
        ChooseFromMenuBar(command, kReturnCharCode);
        EXPECT_EQ(std::size_t(gDesktop->CountWindows()), windowsBefore) << "the tip went away";
        EventRecord left{};
        const bool unread = GetNextEvent(keyDownMask, &left);
        FlushEvents(everyEvent, 0);
        return !unread;
    };
    auto space = [&](EventModifiers modifiers) { PressSpace(modifiers); };
    auto selected = [&] { return std::make_pair(read->GetSelectionStart(), read->GetSelectionEnd()); };
    EXPECT_FALSE(tipShownBy(15557)) << "once";
    EXPECT_FALSE(tipShownBy(15557)) << "twice in a row";
    EXPECT_TRUE(tipShownBy(15557)) << "the third time in a row";
    EXPECT_FALSE(tipShownBy(15557)) << "once in a run";

    read->SetSelection(3, 3);
    ChooseFromMenuBar(15558);
    EXPECT_EQ(selected(), std::make_pair(3, 4));
    space(0);
    EXPECT_EQ(selected(), std::make_pair(9, 10)) << "the space bar repeats Next Ambiguity";
    space(shiftKey);
    EXPECT_EQ(selected(), std::make_pair(3, 4)) << "Shift-space: the previous ambiguity";
}

// In a contig editor, Next Ambiguity (15558) chosen from the Navigate menu walks the selected
// read through what deserves a look: its ambiguity codes and both ends of its long gap run. Chosen
// a third time in a row it tells of the space bar, once; then the space bar goes on along the read
// and Shift-space comes back (15568), down to the read's first ambiguity, before which there is
// nothing to find.
TEST_F(RepeatedSelection, TheContigEditorsNextOfInterestWalksTheReadAndShowsTheTipOnce)
{
    gTarget = previousTarget;
    ThePreferenceTable().SetFlag("DontShowAgainSelectNextSpacebar", false);
    // R at 3, ten gaps from 7 to 16, N at 19; nine gaps (22 to 30) are no run of interest.
    Item contig, read;
    CConcensusDoc* editor = OpenOneReadContig("ACGRTAC::::::::::GTNAC:::::::::GTACG", contig, read);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(gTarget, static_cast<CBureaucrat*>(target.get())) << "the editor took the keys";
    CContigSelection& selection = *editor->GetContigSelection();
    selection.SelectRange(read.Get(), 0, 0);
    auto selectedBase = [&] {
        CPersistentAlignment* item = nullptr;
        std::int32_t first = -1, last = -1;
        (void)selection.GetBaseSelection(&item, &first, &last);
        return item == read.Get() && first == last ? first : -1;
    };
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Enabled(15558)) << "the bases view offers it";
    // The tip is a dialog answered by the Return typed after the choice; a choice without a tip
    // leaves the Return unread.
    auto tipShownBy = [&](long command) {
        ChooseFromMenuBar(command, kReturnCharCode);
        EventRecord left{};
        const bool unread = GetNextEvent(keyDownMask, &left);
        FlushEvents(everyEvent, 0);
        return !unread;
    };
    const struct {
        const char* name;
        std::int32_t base;
        bool tip;
    } choices[] = {{"the ambiguity", 3, false}, {"the run's first gap", 7, false}, {"its last gap, the tip", 16, true},
                   {"the N, no tip again", 19, false}};
    for (const auto& c : choices) {
        EXPECT_EQ(tipShownBy(15558), c.tip) << c.name;
        EXPECT_EQ(selectedBase(), c.base) << c.name;
    }
    EXPECT_EQ(app->GetLastSelectCommand(), 15558);
    EXPECT_EQ(editor->GetAgentPane()->GetMessage(), "Space: next ambiguity");
    auto space = [&](EventModifiers modifiers) { PressSpace(modifiers); };
    selection.SelectRange(read.Get(), 17, 17);
    const struct {
        const char* name;
        EventModifiers modifiers;
        std::int32_t base;
    } presses[] = {{"space: the N", 0, 19},         {"space: nothing after it", 0, 19}, {"shift-space: the last gap", shiftKey, 16},
                   {"shift-space: the first gap", shiftKey, 7}, {"shift-space: the R", shiftKey, 3},
                   {"shift-space: nothing before it", shiftKey, 3}};
    for (const auto& c : presses) {
        const std::size_t asked = Platform::ResponderLog().size();
        space(c.modifiers);
        EXPECT_EQ(selectedBase(), c.base) << c.name;
        const bool alerted = std::any_of(Platform::ResponderLog().begin() + std::ptrdiff_t(asked), Platform::ResponderLog().end(),
                                         [](const std::string& line) { return line.find("alert 201") != std::string::npos; });
        EXPECT_EQ(alerted, std::string(c.name).find("nothing") != std::string::npos) << c.name;
    }
    EXPECT_EQ(app->GetSelectCommandCount(), 4) << "the repeats are not choices";
    EXPECT_TRUE(app->WasSelectNextUsed());
}

TEST_F(RepeatedSelection, TheSpaceBarTipComesOnceAfterTheThirdChoiceInARow)
{
    ThePreferenceTable().SetFlag("DontShowAgainSelectNextSpacebar", false);
    // The tip's check box, where the dialog is placed over the project window.
    WindowPtr over = TheProjectGelsDoc()->GetWindow()->GetMacWindow();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), CGelApp::kSpacebarTipDialog, over, 2);
    Handle dlog = GetResource(FOUR_CHAR_CODE("DLOG"), CGelApp::kSpacebarTipDialog);
    ASSERT_NE(dlog, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*dlog);
    const Point box{SInt16(((bytes[0] << 8) | bytes[1]) + 73), SInt16(((bytes[2] << 8) | bytes[3]) + 20)};
    auto post = [](EventKind what, Point where, unsigned char key) {
        EventRecord e{};
        e.what = what;
        e.where = where;
        e.message = key;
        e.when = TickCount();
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    auto tipShown = [&](bool checkTheBox) {
        const std::size_t windowsBefore = std::size_t(gDesktop->CountWindows());
        if (checkTheBox) {
            post(mouseDown, box, 0);
            post(mouseUp, box, 0);
        }
        post(keyDown, Point{}, kReturnCharCode);
        app->ShowSelectNextSpacebarTip();
        EXPECT_EQ(std::size_t(gDesktop->CountWindows()), windowsBefore);
        // A tip not shown leaves its Return unread.
        EventRecord left{};
        const bool unread = GetNextEvent(keyDownMask, &left);
        FlushEvents(everyEvent, 0);
        return !unread;
    };
    app->RecordSelectCommand(15559);
    app->RecordSelectCommand(15559);
    EXPECT_FALSE(tipShown(false)) << "twice in a row is not yet a habit";
    app->RecordSelectCommand(15559);
    EXPECT_TRUE(tipShown(true)) << "the third time";
    EXPECT_TRUE(ThePreferenceTable().GetDontShowAgainSelectNextSpacebar()) << "the box was checked and OK clicked";
    ThePreferenceTable().SetFlag("DontShowAgainSelectNextSpacebar", false);
    app->RecordSelectCommand(15559);
    EXPECT_FALSE(tipShown(false)) << "once in a run";
}

TEST_F(RepeatedSelection, TheTipIsNeverShownToWhoeverUsedTheRepeatOrTurnedItOff)
{
    const struct {
        const char* name;
        bool usedRepeat;
        bool turnedOff;
    } cases[] = {{"the repeat was used", true, false}, {"the tip was turned off", false, true}};
    for (const auto& c : cases) {
        StopApplication();
        SetUp();
        ThePreferenceTable().SetFlag("DontShowAgainSelectNextSpacebar", c.turnedOff);
        if (c.usedRepeat)
            app->RecordSelectCommand(CGelApp::kRepeatSelectCommand);
        for (int time = 0; time < 4; ++time)
            app->RecordSelectCommand(15560);
        EventRecord key{};
        key.what = keyDown;
        key.message = kReturnCharCode;
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        app->ShowSelectNextSpacebarTip();
        EventRecord left{};
        EXPECT_TRUE(GetNextEvent(keyDownMask, &left)) << c.name << ": no dialog read the key";
        FlushEvents(everyEvent, 0);
    }
    ThePreferenceTable().SetFlag("DontShowAgainSelectNextSpacebar", false);
}

} // namespace

namespace {

// Whether the reference fills the reads' holes (12010): the project's stored consensus follows
// the switch at once, the header keeps it beside the consensus method, and neither setting
// disturbs the other.
TEST_F(ApplicationCommands, TheReferenceFillingSwitchRecomputesTheStoredConsensus)
{
    struct KeepSettings {
        LegacyPreferenceValues record = LegacyPreferenceRecord();
        bool fills = ThePreferenceTable().GetRefSeqFillsInHolesInConsensus();
        ~KeepSettings()
        {
            LegacyPreferenceRecord() = record;
            ThePreferenceTable().SetRefSeqFillsInHolesInConsensus(fills);
        }
    } keep;
    ThePreferenceTable().SetRefSeqFillsInHolesInConsensus(true);
    CProject& project = *app->GetProject();
    Item contig = project.NewContigHandle();
    contig->Rename("Contig[0001]", false);
    project.GetRootFolder()->AppendChild(contig.Get(), false, true);
    // A refrigerator's contig is the project's too.
    Item fridge = Item::Adopt(project.NewRefrigerator());
    project.GetRootFolder()->AppendChild(fridge.Get(), false, true);
    Item cold = project.NewContigHandle();
    fridge->AppendChild(cold.Get(), false, true);
    for (CPersistentAlignment* holder : {contig.Get(), cold.Get()}) {
        for (const auto& [name, letters, reference] :
             {std::tuple<const char*, const char*, bool>{"read", "AT", false}, {"reference", "GTTTTT", true}}) {
            Item read = project.NewFragmentHandle();
            const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
            read->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
            read->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
            read->GetData()->GetDBRecord()->SetNumberingReference(reference);
            read->Rename(name, false);
            holder->AppendChild(read.Get(), false, true);
        }
        (void)holder->GetChildExtent();
        CPersistentAlignmentData& data = *holder->GetData();
        data.RecomputeConsensus(0, data.GetStoredLength(false));
    }
    auto consensus = [](CPersistentAlignment& item) { return ContigTest::Ungapped(ContigTest::Kept(*item.GetData())); };
    ASSERT_EQ(consensus(*contig).substr(1), "TTTTT") << "the reference fills the columns the read leaves";
    CDBProjectHeader& header = *project.GetProjectHeader();
    MarkProjectSaved(*app);

    app->HandleCommand(CGelApp::kReferenceFillsHolesCommand);
    EXPECT_FALSE(ThePreferenceTable().GetRefSeqFillsInHolesInConsensus());
    for (CPersistentAlignment* holder : {contig.Get(), cold.Get()})
        EXPECT_EQ(consensus(*holder).size(), 2u) << "only the read's columns: " << consensus(*holder);
    EXPECT_EQ(header.GetDisplayModeCHigh(), 0);
    EXPECT_TRUE(project.GetRootFolder()->GetData()->IsModifiedInTree());
    gBartender->PrepareMenusForUpdate();
    EXPECT_FALSE(Checked(CGelApp::kReferenceFillsHolesCommand));
    EXPECT_TRUE(Enabled(CGelApp::kReferenceFillsHolesCommand));

    app->HandleCommand(CGelApp::kReferenceFillsHolesCommand);
    EXPECT_EQ(consensus(*contig).substr(1), "TTTTT");
    EXPECT_EQ(consensus(*cold).substr(1), "TTTTT");
    EXPECT_EQ(header.GetDisplayModeCHigh(), 256) << "kept in the header's high byte";
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Checked(CGelApp::kReferenceFillsHolesCommand));
    EXPECT_TRUE(Checked(12001)) << "the method still reads as plurality";

    // A change of method keeps the switch, and the switch kept the method.
    app->HandleCommand(12003);
    EXPECT_EQ(ConsensusModeOf(header), 4);
    EXPECT_EQ(GetProjectConsensusMethod(), 4);
    EXPECT_EQ(header.GetDisplayModeCHigh(), 256);
    gBartender->PrepareMenusForUpdate();
    EXPECT_TRUE(Checked(12003));
    EXPECT_FALSE(Checked(12001));
    SetConsensusModeOf(header, 2);
    SetProjectConsensusMethod(2);
}

} // namespace

namespace {

// The applet menu over a scripts folder of the test's own: only script applets are offered, and
// one that went after the menu was built is reported while the application goes on.
class AppletMenu : public ApplicationCommands {
protected:
    std::filesystem::path MakeFile(const std::string& name, OSType type, OSType creator, const std::string& text)
    {
        const std::filesystem::path path = folder / "scripts" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        FSSpec spec{};
        EXPECT_EQ(FSSpecFromPOSIXPath(path.string(), &spec), noErr);
        FInfo info{};
        info.fdType = type;
        info.fdCreator = creator;
        EXPECT_EQ(FSpSetFInfo(&spec, &info), noErr);
        return path;
    }
    std::vector<std::string> AppletItems()
    {
        std::vector<std::string> names;
        MenuHandle menu = GetMenuHandle(CGelApp::kAppletMenuId);
        for (short item = 1; menu && item <= CountMenuItems(menu); ++item) {
            Str255 text{};
            GetMenuItemText(menu, item, text);
            names.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
        }
        return names;
    }
};

TEST_F(AppletMenu, AFolderWithoutAppletsGivesNoMenu)
{
    MakeFile("notes.txt", FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("ttxt"), "notes\n");
    MakeFile("other program", FOUR_CHAR_CODE("APPL"), FOUR_CHAR_CODE("ABCD"), "#!/bin/sh\n");
    std::filesystem::create_directories(folder / "scripts" / "a folder");
    app->BuildAppletMenu((folder / "scripts").string());
    EXPECT_FALSE(app->HasAppletMenu());
    EXPECT_EQ(GetMenuHandle(CGelApp::kAppletMenuId), nullptr);
    app->BuildAppletMenu((folder / "no such folder").string());
    EXPECT_FALSE(app->HasAppletMenu());
}

TEST_F(AppletMenu, TheAppletsAreOfferedAndAChosenOneRuns)
{
    const std::filesystem::path ran = folder / "ran";
    const std::string script = "#!/bin/sh\ntouch '" + ran.string() + "'\n";
    MakeFile("Tidy Reads", FOUR_CHAR_CODE("APPL"), FOUR_CHAR_CODE("aplt"), script);
    const std::filesystem::path gone = MakeFile("Count Bases", FOUR_CHAR_CODE("APPL"), FOUR_CHAR_CODE("aplt"), script);
    MakeFile("readme", FOUR_CHAR_CODE("TEXT"), FOUR_CHAR_CODE("ttxt"), "text\n");
    app->BuildAppletMenu((folder / "scripts").string());
    ASSERT_TRUE(app->HasAppletMenu());
    EXPECT_EQ(AppletItems(), (std::vector<std::string>{"Count Bases", "Tidy Reads"}));
    const std::vector<MenuHandle> bar = Platform::MenuBarMenus();
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(GetMenuID(bar.back()), CGelApp::kAppletMenuId) << "after every other menu";
    gBartender->PrepareMenusForUpdate();
    MenuHandle menu = GetMenuHandle(CGelApp::kAppletMenuId);
    EXPECT_TRUE(IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, 1) && IsMenuItemEnabled(menu, 2));

    app->HandleCommand(-(long(CGelApp::kAppletMenuId) * 65536 + 2));
    for (int wait = 0; wait < 100 && !std::filesystem::exists(ran); ++wait)
        usleep(50000);
    EXPECT_TRUE(std::filesystem::exists(ran)) << "the chosen applet ran";

    std::filesystem::remove(gone);
    ApplicationTest::Answer("always alert * -> item 1");
    app->HandleCommand(-(long(CGelApp::kAppletMenuId) * 65536 + 1));
    const std::vector<std::string>& asked = Platform::ResponderLog();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const std::string& line) { return line.rfind("alert 136", 0) == 0; }))
        << "the failed launch is reported";
    EXPECT_TRUE(app->HasAppletMenu());
}

} // namespace

namespace {

// A project keeps its reference filling: saving puts the switch in force into its header, and
// opening it sets the switch from there, on or off whatever the switch was before.
TEST_F(ApplicationCommands, OpeningAProjectTakesItsReferenceFilling)
{
    const bool before = ThePreferenceTable().GetRefSeqFillsInHolesInConsensus();
    struct Kept {
        bool fills;
        ~Kept() { ThePreferenceTable().SetRefSeqFillsInHolesInConsensus(fills); }
    } kept{before};
    // Switched by the command, or on or off from the start of a new project.
    for (const auto& [fills, byCommand] : {std::pair{true, true}, std::pair{false, true}, std::pair{true, false}}) {
        CreateUntitledProject(*app);
        AddFragment("read");
        ThePreferenceTable().SetRefSeqFillsInHolesInConsensus(byCommand ? !fills : fills);
        if (byCommand)
            app->HandleCommand(CGelApp::kReferenceFillsHolesCommand);
        ASSERT_EQ(ThePreferenceTable().GetRefSeqFillsInHolesInConsensus(), fills);
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath((folder / (std::string(fills ? "on" : "off") + (byCommand ? "-switched.rwp" : ".rwp"))).string(),
                                  &spec);
        ASSERT_TRUE(SaveProject(*app, &spec, false));
        ASSERT_TRUE(CloseProject(*app, true));
        ThePreferenceTable().SetRefSeqFillsInHolesInConsensus(!fills);
        ASSERT_EQ(OpenProjectFile(*app, spec, false), 0);
        EXPECT_EQ(ThePreferenceTable().GetRefSeqFillsInHolesInConsensus(), fills) << (fills ? "on" : "off");
        EXPECT_EQ(ConsensusModeOf(*app->GetProject()->GetProjectHeader()), 2) << "the method reads as before";
        ASSERT_TRUE(CloseProject(*app, true));
    }
}

} // namespace

namespace {

// The base display switches of the Display menu, chosen with a press in the menu bar as a person
// chooses them: each turns its byte of the preference record over and tells every window's
// director, and its check mark follows; Colour Bases warns when the project's codes all share one
// colour, and the confidence classes cannot be turned on without thresholds.
class DisplaySwitches : public ApplicationCommands {
protected:
    static constexpr short kDisplayMenu = 131;
    static constexpr long kRedrawNotice = 11602;
    // A window's director as far as the redraw notice goes.
    struct Listener : CDirector {
        using CDirector::CDirector;
        void HandleCommand(long command) override
        {
            if (command == kRedrawNotice)
                ++told;
            else
                CDirector::HandleCommand(command);
        }
        int told = 0;
    };
    // The item as the menu showed it when it opened.
    struct Shown {
        bool enabled, checked;
    };
    void SetUp() override
    {
        ApplicationCommands::SetUp();
        std::filesystem::create_directories(folder / "prefs");
        CreatePreferenceManager((folder / "prefs").string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        static const Platform::MenuHost host{[](Point) {
                                                 if (MenuHandle menu = GetMenuHandle(kDisplayMenu); menu && looked > 0) {
                                                     SInt16 mark = 0;
                                                     GetItemMark(menu, looked, &mark);
                                                     shown = {IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, looked), mark != 0};
                                                 }
                                                 return chosen;
                                             },
                                             nullptr};
        Platform::SetMenuHost(&host);
    }
    void TearDown() override
    {
        Platform::SetMenuHost(nullptr);
        ReleasePreferenceManager();
        ApplicationCommands::TearDown();
    }
    LegacyPreferenceFileRecord& Record() { return ThePreferenceManager()->Record(); }
    short ItemOf(long command)
    {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(command, &menuID, &menu, &item);
        EXPECT_EQ(menuID, kDisplayMenu) << command;
        return item;
    }
    // A press in the Display menu's title that the menu answers with the command's item (or with
    // none when `choose` is false); answers how the item showed.
    Shown PressInDisplayMenu(long command, bool choose)
    {
        looked = ItemOf(command);
        chosen = choose ? (long(kDisplayMenu) << 16) | looked : 0;
        shown = {};
        const Rect title = Platform::MenuTitleRect(kDisplayMenu);
        EventRecord press{};
        press.what = mouseDown;
        press.where = Point{SInt16((title.top + title.bottom) / 2), SInt16((title.left + title.right) / 2)};
        press.when = TickCount();
        EXPECT_EQ(Platform::PostEventRecord(press), noErr);
        for (int step = 0; step < 6; ++step)
            app->ProcessOneEvent();
        return shown;
    }
    static int AlertsShown(const std::string& id)
    {
        return int(std::count_if(Platform::ResponderLog().begin(), Platform::ResponderLog().end(),
                                 [&](const std::string& entry) { return entry.find("alert " + id + ":") != std::string::npos; }));
    }
    void ColourEveryCodeAlike()
    {
        CAmbiguityMgr& codes = *app->GetProject()->GetAmbiguityManager();
        for (std::uint8_t code = 2; code <= 40; ++code)
            codes.SetColourIndex(code, codes.GetColourIndex(1));
        ASSERT_TRUE(codes.AllCodesSameColour());
    }

    static inline long chosen = 0;
    static inline short looked = 0;
    static inline Shown shown;
};

struct SwitchCase {
    const char* name;
    long command;
    std::size_t offset;
    std::uint8_t before;
    bool codesAlike;          // every code of the project's set in one colour
    std::uint8_t thresholds;  // both confidence thresholds
    std::uint8_t after;
    const char* alert;        // the alert shown, or none
};

TEST_F(DisplaySwitches, EachSwitchTurnsItsByteOverAndTellsEveryWindow)
{
    const SwitchCase cases[] = {
        {"colour bases on", 10151, LegacyOffset::showOptionA, 0, false, 20, 1, nullptr},
        {"colour bases off", 10151, LegacyOffset::showOptionA, 1, false, 20, 0, nullptr},
        {"colour bases on, codes all one colour", 10151, LegacyOffset::showOptionA, 0, true, 20, 1, "2080"},
        {"colour bases off, codes all one colour", 10151, LegacyOffset::showOptionA, 1, true, 20, 0, nullptr},
        {"motifs on", 10154, LegacyOffset::showOptionB, 0, false, 20, 1, nullptr},
        {"motifs off", 10154, LegacyOffset::showOptionB, 1, false, 20, 0, nullptr},
        {"confidence classes on", 10155, LegacyOffset::confidenceRedrawFlag, 0, false, 20, 1, nullptr},
        {"confidence classes off", 10155, LegacyOffset::confidenceRedrawFlag, 1, false, 20, 0, nullptr},
        {"confidence classes off without thresholds", 10155, LegacyOffset::confidenceRedrawFlag, 1, false, 0, 0, nullptr},
        {"confidence classes refused without thresholds", 10155, LegacyOffset::confidenceRedrawFlag, 0, false, 0, 0, "2910"},
        {"base drawing on", 99999, LegacyOffset::showOptionD, 0, false, 20, 1, nullptr},
        {"base drawing off", 99999, LegacyOffset::showOptionD, 1, false, 20, 0, nullptr},
    };
    const std::vector<std::uint8_t> colours = [&] {
        std::vector<std::uint8_t> each;
        for (std::uint8_t code = 0; code <= 40; ++code)
            each.push_back(app->GetProject()->GetAmbiguityManager()->GetColourIndex(code));
        return each;
    }();
    ASSERT_FALSE(app->GetProject()->GetAmbiguityManager()->AllCodesSameColour()) << "the default set is coloured";
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint8_t code = 0; code <= 40; ++code)
            app->GetProject()->GetAmbiguityManager()->SetColourIndex(code, colours[code]);
        if (c.codesAlike)
            ColourEveryCodeAlike();
        Record().SetByte(c.offset, c.before);
        Record().SetByte(LegacyOffset::highConfidence, c.thresholds);
        Record().SetByte(LegacyOffset::lowConfidence, c.thresholds);
        const std::vector<std::uint8_t> untouched(Record().bytes.begin(), Record().bytes.end());
        Platform::ResetResponder();
        Platform::SetResponderScript("always alert * -> item 1");
        Listener window(app);

        const Shown before = PressInDisplayMenu(c.command, true);
        EXPECT_TRUE(before.enabled);
        EXPECT_EQ(before.checked, c.before != 0) << "the mark showed the byte as it was";
        EXPECT_EQ(Record().Byte(c.offset), c.after);
        const bool refused = c.before == c.after;
        EXPECT_EQ(window.told, refused ? 0 : 1) << "every window's director is told of a change, once";
        for (const char* alert : {"2080", "2910"})
            EXPECT_EQ(AlertsShown(alert), c.alert && std::string(c.alert) == alert ? 1 : 0) << alert;
        std::vector<std::uint8_t> now(Record().bytes.begin(), Record().bytes.end());
        now[c.offset] = untouched[c.offset];
        EXPECT_TRUE(now == untouched) << "no other byte of the record changed";

        EXPECT_EQ(PressInDisplayMenu(c.command, false).checked, c.after != 0) << "the mark follows the byte";
    }
}

} // namespace

namespace {

// Show Features takes menu 138, whose items follow the shown features, off the menu bar at every
// switch, on and off alike, and never puts it back: while a second user still holds it the
// manager keeps it, and the next switch lets it go.
TEST_F(DisplaySwitches, ShowFeaturesLetsGoOfTheFeatureMenuAtEverySwitch)
{
    constexpr short kFeatureMenu = 138;
    gBartender->AddMenuByID(kFeatureMenu, true, 0);
    gBartender->AddMenuByID(kFeatureMenu, true, 0);
    ASSERT_NE(GetMenuHandle(kFeatureMenu), nullptr) << "in the bar";
    const std::uint8_t before = Record().Byte(LegacyOffset::showOptionC);
    struct Step {
        bool held, inBar;
    };
    const Step steps[] = {{true, true}, {false, false}, {false, false}};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(PressInDisplayMenu(10153, true).enabled);
        EXPECT_EQ(Record().Byte(LegacyOffset::showOptionC) != 0, (before == 0) == (k % 2 == 0)) << "the switch turned";
        EXPECT_EQ(gBartender->GetMenuForID(kFeatureMenu) != nullptr, steps[k].held) << "one use less each time";
        EXPECT_EQ(GetMenuHandle(kFeatureMenu) != nullptr, steps[k].inBar);
    }
}

// With Colour Bases chosen, a sequence window paints the open project's ambiguity colours (the
// set Colour Bases' warning looks at), also after the project's set was replaced.
TEST_F(DisplaySwitches, ColourBasesPaintsTheOpenProjectsAmbiguityColours)
{
    Record().SetByte(LegacyOffset::showOptionA, 0);
    (void)PressInDisplayMenu(10151, true);
    ASSERT_NE(Record().Byte(LegacyOffset::showOptionA), 0);
    Item fragment = AddFragment("read 1"); // begins ACGT
    CDirector* opened = nullptr;
    ASSERT_TRUE(fragment->OpenEditor(nullptr, true, &opened));
    auto* window = dynamic_cast<CMoleculeDoc*>(opened);
    ASSERT_NE(window, nullptr);
    CEdna* pane = window->GetSequencePane();
    ASSERT_NE(pane, nullptr);
    const CAmbiguityMgr& fallback = *CAmbiguityMgr::Instance();
    const std::uint8_t bases[] = {1, 2, 4, 8};
    // Colours the default set gives none of the four bases.
    std::vector<std::uint8_t> unused;
    for (std::uint8_t colour = 1; colour <= 7; ++colour)
        if (std::none_of(std::begin(bases), std::end(bases), [&](std::uint8_t code) { return fallback.GetColourIndex(code) == colour; }))
            unused.push_back(colour);
    ASSERT_GE(unused.size(), 2u);
    const auto paintAll = [&](CAmbiguityMgr& set, std::uint8_t colour) {
        for (std::uint8_t code : bases)
            set.SetColourIndex(code, colour);
    };
    const auto painted = [&] { return pane->ComputeRunAttributes(0, 4).colours; };
    const auto allOf = [](std::uint8_t colour) { return std::vector<std::uint8_t>(4, colour); };

    paintAll(*app->GetProject()->GetAmbiguityManager(), unused[0]);
    EXPECT_EQ(painted(), allOf(unused[0])) << "the project's set";
    auto replaced = std::make_unique<CAmbiguityMgr>(*app->GetProject()->GetAmbiguityManager());
    paintAll(*replaced, unused[1]);
    app->GetProject()->SetAmbiguityManager(std::move(replaced));
    EXPECT_EQ(painted(), allOf(unused[1])) << "the set that replaced it";
    window->GetWindow()->Close();
}

} // namespace
