// The New Project page of the Preferences dialog: a stored template that exists is shown chosen in
// the template pop-up, one that is gone shows the empty project; the choice clicked by the user is
// written when the page is left and comes back from the preference file; a template menu that turns
// out empty switches the page to the empty project; the templates folder is handed to the opener,
// and a failure to open it is told in the page's message.
#include "Main/Application/NewProjectPreferencePane.h"

#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Framework/tests/WindowPicture.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kChoiceGroup = 1, kEmptyProjectRadio = 2, kParametersButton = 3, kTemplateRadio = 4, kTemplateMenu = 5;
constexpr long kNewProjectRow = 7;

class NewProjectPage : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        folder = fs::temp_directory_path() / ("rw-new-project-page-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "prefs");
        // The templates folder of the test's own data home, not the user's.
        const char* before = std::getenv("XDG_DATA_HOME");
        hadDataHome = before != nullptr;
        dataHome = before ? before : "";
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        TemplateProjectFileManager::ForgetTemplateListing();
        templates = TemplatesFolderPath().toFilesystemPath();
        CreatePreferenceManager((folder / "prefs").string());
        ASSERT_NE(ThePreferenceManager(), nullptr);
        for (PreferenceCategoryEntry& entry : PreferenceCategories())
            if (entry.kind == 1)
                entry.flags = 1;
        Platform::ResetResponder();
        InstallNewProjectPreferencePane();
        savedOpener = CNewProjectPane::FolderOpener();
    }
    void TearDown() override
    {
        CNewProjectPane::FolderOpener() = savedOpener;
        if (CPreferenceDlg* dialog = ThePreferenceDialog())
            (void)dialog->RequestClose(true);
        RegisterPreferencePaneMaker(17, nullptr);
        ReleasePreferenceManager();
        stopApplication();
        hadDataHome ? (void)::setenv("XDG_DATA_HOME", dataHome.c_str(), 1) : (void)::unsetenv("XDG_DATA_HOME");
        TemplateProjectFileManager::ForgetTemplateListing();
        fs::remove_all(folder);
    }
    std::string PutTemplate(const std::string& name)
    {
        const fs::path path = templates / (name + ".rwp");
        std::ofstream(path) << "x";
        TemplateProjectFileManager::ForgetTemplateListing();
        return path.string();
    }
    CNewProjectPane* OpenPage()
    {
        ShowPreferences(0);
        CPreferenceDlg* dialog = ThePreferenceDialog();
        if (!dialog)
            return nullptr;
        dialog->GetWindow()->Select();
        Process();
        dialog->CategoryTable()->SelectCell(Cell{SInt16(kNewProjectRow), 0}, false, true);
        return dynamic_cast<CNewProjectPane*>(dialog->CurrentPane());
    }
    void LeavePage() { ThePreferenceDialog()->CategoryTable()->SelectCell(Cell{1, 0}, false, true); }
    void Process()
    {
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    // A press and release near the top-left corner of a page item, through the event queue.
    void ClickItem(CPrefPane& page, std::int32_t item)
    {
        auto* pane = dynamic_cast<CPane*>(page.FindSubviewByID(item));
        ASSERT_NE(pane, nullptr) << item;
        LongRect frame;
        pane->GetFrame(&frame);
        LongRect spot{frame.top + 8, frame.left + 8, frame.top + 9, frame.left + 9};
        Rect global;
        pane->FrameToGlobalRect(&spot, &global);
        for (const EventKind kind : {mouseDown, mouseUp}) {
            EventRecord event{};
            event.what = kind;
            event.where = Point{global.top, global.left};
            event.when = TickCount();
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        }
        Process();
        Platform::AdvanceVirtualClock(120);
    }
    std::int32_t Selected(CNewProjectPane& page) { return page.ItemAs<RadioGroupBox>(kChoiceGroup)->GetSelectedId(); }
    bool Active(CNewProjectPane& page, std::int32_t item) { return page.FindSubviewByID(item)->IsActive(); }
    std::string StoredTemplate()
    {
        ExtendedAttributeStore& store = ThePreferenceManager()->UserStore();
        return store.Has("TemplateDefaultProjectBlob") ? store.GetBlob("TemplateDefaultProjectBlob") : std::string("(absent)");
    }
    void Screenshot(const std::string& name) { WriteWindowPicture(screen, *ThePreferenceDialog()->GetWindow(), name + ".png"); }

    fs::path folder, templates;
    bool hadDataHome = false;
    std::string dataHome;
    std::function<void(const std::string&)> savedOpener;
};

// A stored template that exists is shown chosen; clicking the empty project and leaving stores the
// empty path; choosing the template again stores its path, and the next manager reads it back.
TEST_F(NewProjectPage, ShowsAndStoresTheChoiceTheUserClicks)
{
    PutTemplate("Alpha");
    const std::string beta = PutTemplate("Beta");
    CentralizedPreferenceManager::Instance().SetTemplateDefaultProjectBlob(Path(beta));
    CNewProjectPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ThePreferenceDialog()->CurrentCategory(), 17);
    ASSERT_NE(page->TemplateMenu(), nullptr);
    EXPECT_EQ(Selected(*page), kTemplateRadio);
    EXPECT_FALSE(Active(*page, kParametersButton));
    EXPECT_TRUE(Active(*page, kTemplateMenu));
    EXPECT_EQ(page->TemplateMenu()->CountItems(), 2);
    EXPECT_EQ(page->TemplateMenu()->GetValue(), 2) << "Beta, after Alpha";
    EXPECT_EQ(page->TemplateMenu()->SelectedPath(), beta);
    Screenshot("preferences-new-project");

    ClickItem(*page, kEmptyProjectRadio);
    EXPECT_EQ(Selected(*page), kEmptyProjectRadio);
    EXPECT_TRUE(Active(*page, kParametersButton));
    EXPECT_FALSE(Active(*page, kTemplateMenu));
    LeavePage();
    EXPECT_EQ(StoredTemplate(), "");

    page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Selected(*page), kEmptyProjectRadio);
    ClickItem(*page, kTemplateRadio);
    EXPECT_EQ(Selected(*page), kTemplateRadio);
    EXPECT_TRUE(Active(*page, kTemplateMenu));
    page->TemplateMenu()->SetValue(1);
    (void)ThePreferenceDialog()->RequestClose(false);
    EXPECT_EQ(StoredTemplate(), (templates / "Alpha.rwp").string());

    ThePreferenceManager()->Save();
    CPreferenceMgr reread((folder / "prefs").string());
    EXPECT_TRUE(reread.LoadMessage().empty()) << reread.LoadMessage();
    EXPECT_EQ(CentralizedPreferenceManager::Instance().GetTemplateDefaultProjectBlob().utf8(), (templates / "Alpha.rwp").string());
}

// A stored template that is gone shows the empty project; a menu that turns out empty when the
// pop-up reads the folder again switches the page to the empty project.
TEST_F(NewProjectPage, AMissingTemplateOrAnEmptyMenuMeansAnEmptyProject)
{
    CentralizedPreferenceManager::Instance().SetTemplateDefaultProjectBlob(Path((templates / "Gone.rwp").string()));
    CNewProjectPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Selected(*page), kEmptyProjectRadio);
    EXPECT_FALSE(Active(*page, kTemplateMenu));
    LeavePage();

    const std::string only = PutTemplate("Only");
    CentralizedPreferenceManager::Instance().SetTemplateDefaultProjectBlob(Path(only));
    page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Selected(*page), kTemplateRadio);
    fs::remove(only);
    TemplateProjectFileManager::ForgetTemplateListing();
    page->TemplateMenu()->UpdateItems();
    EXPECT_EQ(page->TemplateMenu()->CountItems(), 0);
    EXPECT_EQ(Selected(*page), kEmptyProjectRadio);
    EXPECT_TRUE(Active(*page, kParametersButton));
    LeavePage();
    EXPECT_EQ(StoredTemplate(), "");
}

// The templates folder goes to the opener by its path; when opening fails, the page says so.
TEST_F(NewProjectPage, TheTemplatesFolderIsOpenedOrTheFailureTold)
{
    std::vector<std::string> opened;
    CNewProjectPane::FolderOpener() = [&](const std::string& path) { opened.push_back(path); };
    CNewProjectPane* page = OpenPage();
    ASSERT_NE(page, nullptr);
    page->HandleCommand(CNewProjectPane::cmdOpenTemplatesFolder);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]), templates);
    EXPECT_TRUE(Platform::ResponderLog().empty());

    CNewProjectPane::FolderOpener() = [](const std::string&) { throw std::runtime_error("no file browser"); };
    page->HandleCommand(CNewProjectPane::cmdOpenTemplatesFolder);
    bool told = false;
    for (const std::string& entry : Platform::ResponderLog())
        told = told || entry.find("An error was encounter attempting to open the Readweaver templates folder.") != std::string::npos;
    EXPECT_TRUE(told) << testing::PrintToString(Platform::ResponderLog());
}

} // namespace
