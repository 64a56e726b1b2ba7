// The application object: asking for it before one is registered, registering it, the current
// project it holds and makes current, the default display modes it hands to new projects and takes
// back from a change of mode C, and what making it installs: the item window makers (a contig and a
// refrigerator open their windows through them) and the notice window's printing through its
// 'ALRT' layout set.
#include "Main/Application/CGelApp.h"
#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/Application/ScriptingObjects.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDocument.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Reports/tests/NoticePrinting.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/TextEdit.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/tests/ExceptionCode.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Framework/CWindow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <unistd.h>

namespace {

// The preference record is process-wide: a test that changes it gives the next one the record
// as it found it.
struct KeptPreferenceRecord {
    ~KeptPreferenceRecord() { LegacyPreferenceRecord() = saved; }
    LegacyPreferenceValues saved = LegacyPreferenceRecord();
};

TEST(CGelApp, NoApplicationObjectRaisesMinus108)
{
    ASSERT_FALSE(HasTheGelApp());
    EXPECT_EQ(CodeOf([] { (void)TheGelApp(); }), -108);
    EXPECT_EQ(std::uint16_t(CodeOf([] { (void)TheGelApp(); })), 65428);
    EXPECT_EQ(CodeOf([] { SetTheGelApp(nullptr); }), -108);
    EXPECT_FALSE(HasTheGelApp()) << "a refused registration registers nothing";
}

TEST(CGelApp, RegisteredApplicationIsTheOneAndGoesWithItsServices)
{
    KeptPreferenceRecord kept;
    {
        CGelApp app;
        EXPECT_FALSE(HasTheGelApp()) << "made, not yet registered";
        SetTheGelApp(&app);
        EXPECT_EQ(TheGelApp(), &app);
        EXPECT_NE(InstalledProjectApplicationServices(), nullptr);
        app.SetDefaultSettings(HeaderDisplayModes{1, 0, 2});
        EXPECT_EQ(ApplicationDefaultDisplayModes().modeA, 1) << "the services answer with the application's settings";
    }
    EXPECT_FALSE(HasTheGelApp());
    EXPECT_EQ(InstalledProjectApplicationServices(), nullptr);
    EXPECT_EQ(ApplicationDefaultDisplayModes(), HeaderDisplayModes{});
}

TEST(CGelApp, DefaultSettingsAreThePreferenceRecordsModes)
{
    KeptPreferenceRecord kept;
    CGelApp app;
    EXPECT_EQ(app.DefaultSettings(), (HeaderDisplayModes{0, 0, 2})) << "the record's defaults";

    LegacyPreferenceRecord().headerModeA = 1;
    LegacyPreferenceRecord().headerModeB = 2;
    LegacyPreferenceRecord().headerModeC = 4;
    EXPECT_EQ(app.DefaultSettings(), (HeaderDisplayModes{1, 2, 4})) << "read from the record";

    app.SetDefaultSettings(HeaderDisplayModes{0, 1, 3});
    EXPECT_EQ(LegacyPreferenceRecord().headerModeA, 0);
    EXPECT_EQ(LegacyPreferenceRecord().headerModeB, 1);
    EXPECT_EQ(LegacyPreferenceRecord().headerModeC, 3) << "written into the record";
}

TEST(CGelApp, StartupProjectIsCurrentAndTakesTheDefaultModes)
{
    KeptPreferenceRecord kept;
    CGelApp app;
    SetTheGelApp(&app);
    app.SetDefaultSettings(HeaderDisplayModes{1, 2, 0});
    EXPECT_EQ(app.GetProject(), nullptr);
    app.MakeStartupProject();

    CProject* project = TheGelApp()->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->IsStartupProject());
    EXPECT_TRUE(project->HasDatabase());
    ASSERT_NE(project->GetRootFolder(), nullptr);
    EXPECT_TRUE(HasAssemblyProjectRoot());
    EXPECT_EQ(&GetAssemblyProjectRoot(), project->GetRootFolder()) << "the assembly works in the current project";
    CDBProjectHeader* header = project->GetProjectHeader();
    EXPECT_EQ(header->GetDisplayModeA(), 1);
    EXPECT_EQ(header->GetDisplayModeB(), 2);
    EXPECT_EQ(header->GetDisplayModeC(), 2) << "a default mode C of 0 gives plurality";
    EXPECT_EQ(GetProjectConsensusMethod(), ConsensusMethod::kPlurality);

    // Choosing another consensus method for the project makes it the default of later projects.
    EXPECT_TRUE(project->SetHeaderModeC(3));
    EXPECT_EQ(app.DefaultSettings().modeC, 3);
    EXPECT_EQ(LegacyPreferenceRecord().headerModeC, 3) << "the preference record keeps the new default";
    app.MakeStartupProject();
    EXPECT_NE(app.GetProject(), project);
    EXPECT_EQ(app.GetProject()->GetProjectHeader()->GetDisplayModeC(), 3);
    EXPECT_EQ(GetProjectConsensusMethod(), ConsensusMethod::kStrict) << "contigs compute with the current project's method";

    app.SetProject(HXCounted<CProject>());
    EXPECT_EQ(app.GetProject(), nullptr);
    EXPECT_FALSE(HasAssemblyProjectRoot()) << "no root folder of a released project is left behind";
}

// The application lets its project go when it goes; a holder elsewhere keeps it whole, and the
// assembly is left with no root folder.
TEST(CGelApp, ProjectReleasedWithTheApplication)
{
    HXCounted<CProject> kept;
    {
        CGelApp app;
        SetTheGelApp(&app);
        app.MakeStartupProject();
        kept = HXCounted<CProject>::Share(app.GetProject());
    }
    EXPECT_FALSE(HasAssemblyProjectRoot());
    ASSERT_NE(kept->GetRootFolder(), nullptr);
    EXPECT_TRUE(kept->HasDatabase());
    EXPECT_TRUE(kept->IsStartupProject());
}

// The selection as a list of names in upper case, as an item's record stores them: the stored
// form also pads the list with unused slots, which read back empty.
std::vector<std::string> NamesOf(const EnzymeSelection& selection)
{
    std::vector<std::string> names;
    for (std::string name : selection.names) {
        if (name.empty())
            continue;
        for (char& c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    return names;
}

// New fragments and contigs of the current project take the enzymes selected in the
// application's manager at the moment they are made; before start-up makes a manager they take
// none.
TEST(CGelApp, NewItemsTakeTheManagersSelectedEnzymes)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-gelapp-enzymes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CGelApp app;
    SetTheGelApp(&app);
    app.MakeStartupProject();
    CProject& project = *app.GetProject();
    EXPECT_EQ(app.GetRestEnzMgr(), nullptr);
    EXPECT_FALSE(project.NewFragmentHandle()->GetRecord()->GetEnzymeSelection().present);

    // No enzyme file in the folder: the built-in table with its own selection.
    app.MakeRestEnzMgr(folder.string());
    CRestEnzMgr* manager = app.GetRestEnzMgr();
    ASSERT_NE(manager, nullptr);
    const EnzymeSelection builtIn = manager->GetSelectedNames();
    ASSERT_FALSE(NamesOf(builtIn).empty());
    EXPECT_EQ(NamesOf(project.NewFragmentHandle()->GetRecord()->GetEnzymeSelection()), NamesOf(builtIn));

    manager->SelectEnzymes(EnzymeSelection{{"BamHI", "EcoRI"}, true});
    const std::vector<std::string> chosen = NamesOf(manager->GetSelectedNames());
    ASSERT_EQ(chosen.size(), 2u);
    auto fragment = project.NewFragmentHandle();
    auto contig = project.NewContigHandle();
    EXPECT_TRUE(fragment->GetRecord()->GetEnzymeSelection().present);
    EXPECT_EQ(NamesOf(fragment->GetRecord()->GetEnzymeSelection()), chosen);
    EXPECT_EQ(NamesOf(contig->GetRecord()->GetEnzymeSelection()), chosen);

    // A default enzyme file in the folder is the next manager's table, with its selection.
    manager->SelectEnzymes(EnzymeSelection{{"HindIII"}, true});
    ASSERT_TRUE(manager->SaveEnzymeFile((folder / "Default Enzymes.rst").string()));
    app.MakeRestEnzMgr(folder.string());
    EXPECT_EQ(NamesOf(project.NewContigHandle()->GetRecord()->GetEnzymeSelection()), NamesOf(app.GetRestEnzMgr()->GetSelectedNames()));
    EXPECT_EQ(NamesOf(app.GetRestEnzMgr()->GetSelectedNames()).size(), 1u);
    std::filesystem::remove_all(folder);
}

TEST(CGelApp, MakingTheApplicationInstallsTheItemWindowMakers)
{
    CGelApp app;
    for (ItemWindowKind kind : {ItemWindowKind::Info, ItemWindowKind::Notes, ItemWindowKind::TraceInfo,
                                ItemWindowKind::SequenceEditor, ItemWindowKind::Trace, ItemWindowKind::ContigEditor,
                                ItemWindowKind::FreezerEditor}) {
        SCOPED_TRACE(int(kind));
        EXPECT_TRUE(CDataToUIInterface::HasWindowMaker(kind));
    }
}

// A running application, the program's own object or the framework's bare one, with the
// application's resources.
class StartedApplication : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        folder = (TemporaryFolderPath() / ("gelapp-" + Path::uniqueName().utf8())).ensureDirectory().utf8();
    }
    void TearDown() override
    {
        stop();
        std::filesystem::remove_all(folder);
    }
    // Makes the application object the way startApplication does, but of the given kind.
    bool start(bool programsOwn)
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0)
            return false;
        Platform::SetScreenCanvas(&screen);
        if (programsOwn) {
            auto* own = new CGelApp;
            app = own;
            // The program's own levels: the framework's services and the refresher.
            own->InitUsesEditorApp();
        } else {
            app = new CApplication;
            app->Initialize();
        }
        Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
        return true;
    }
    void stop()
    {
        if (!app)
            return;
        if (gUserNoticeDoc)
            gUserNoticeDoc->RequestClose(false);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    // The texts of the pages the notice window prints into a PDF, one string per page.
    std::vector<std::string> printNotices(const std::string& name)
    {
        return PrintNoticePages(*this, folder + "/" + name + ".pdf");
    }

    std::string folder;
};

using Item = HXCounted<CPersistentAlignment>;

Item ContigOfTwoReads()
{
    Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->Rename("Contig[0001]", false);
    for (const auto& [letters, offset] : {std::pair<const char*, std::int32_t>{"ACGTACGTAC", 0}, {"GTACGTTT", 4}})
        contig->AddChild(Item::Adopt(CPersistentAlignment::CreateItemForData(
                                         ContigTest::Fragment(ScratchProjectDatabase(), letters, offset).Get()))
                             .Get(),
                         100000, false);
    (void)contig->GetChildExtent();
    return contig;
}

Item Refrigerator()
{
    Item fridge = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 4, false)).Get()));
    fridge->Rename("Cold Room", false);
    fridge->AppendChild(ContigTest::ItemOf("ACGTACGT").Get(), false, true);
    return fridge;
}

// The window the item's open-editor operation leaves, after checking it answered true.
CDirector* OpenedEditor(CPersistentAlignment& item)
{
    CDirector* editor = nullptr;
    EXPECT_TRUE(item.OpenEditor(nullptr, true, &editor)) << item.GetName();
    return editor;
}

TEST_F(StartedApplication, ContigsAndRefrigeratorsOpenTheirWindowsOnceTheApplicationIsMade)
{
    // Another application object of this process may have installed them already.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::ContigEditor, {});
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::FreezerEditor, {});

    ASSERT_TRUE(start(false));
    {
        Item contig = ContigOfTwoReads();
        Item fridge = Refrigerator();
        EXPECT_EQ(OpenedEditor(*contig), nullptr) << "without the application object no contig editor opens";
        EXPECT_EQ(OpenedEditor(*fridge), nullptr) << "without the application object no refrigerator window opens";
        fridge->ReleaseTree();
        contig->ReleaseTree();
    }
    stop();

    ASSERT_TRUE(start(true));
    Item contig = ContigOfTwoReads();
    Item fridge = Refrigerator();
    auto* editor = dynamic_cast<CConcensusDoc*>(OpenedEditor(*contig));
    ASSERT_NE(editor, nullptr) << "the contig editor's maker is installed";
    ASSERT_NE(editor->GetWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(editor->GetWindow()->GetMacWindow()));
    EXPECT_EQ(OpenedEditor(*contig), editor) << "opened again, the same editor comes forward";

    auto* window = dynamic_cast<CFreezerDoc*>(OpenedEditor(*fridge));
    ASSERT_NE(window, nullptr) << "the refrigerator's maker is installed";
    ASSERT_NE(window->GetWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window->GetWindow()->GetMacWindow()));
    stop();
    fridge->ReleaseTree();
    contig->ReleaseTree();
}

TEST_F(StartedApplication, TheNoticeWindowPrintsThroughItsAlertLayoutOnceTheApplicationIsMade)
{
    SetDocumentPrintLayoutMaker(nullptr);

    ASSERT_TRUE(start(false));
    ShowUserNoticeString("before the application object");
    ASSERT_NE(gUserNoticeDoc, nullptr);
    EXPECT_EQ(gUserNoticeDoc->GetPrintLayout(), nullptr) << "without the application the window prints its own way";
    stop();

    ASSERT_TRUE(start(true));
    ShowUserNoticeString("Import of reads.fasta: 2 sequences skipped");
    ASSERT_NE(gUserNoticeDoc, nullptr);
    auto* printing = dynamic_cast<CLayoutPrinting*>(gUserNoticeDoc->GetPrintLayout());
    ASSERT_NE(printing, nullptr) << "making the application installs the notice window's layout";
    EXPECT_EQ(printing->GetLayoutSet().GetTag(), kAlertPrintTag);
    const std::vector<std::string> pages = printNotices("notices");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("User Notification\n"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Import of reads.fasta: 2 sequences skipped"), std::string::npos) << pages[0];
}

// The quit request: every window is asked, a refusal keeps the application running with its
// project, and after a quit went ahead the project is gone and a second request answers at once.
class RefusingDocument : public CDirector {
public:
    explicit RefusingDocument(CDirectorOwner* owner) : CDirector(owner)
    {
        Rect bounds{80, 80, 200, 300};
        window_ = new CWindow(&bounds, false, documentProc, false, true, this);
        window_->Select();
    }
    bool RequestClose(bool quitting) override { return !refuse && CDirector::RequestClose(quitting); }
    bool refuse = true;
};

TEST_F(StartedApplication, TheExitTellsAReportViewerItLaunchedToQuit)
{
    ASSERT_TRUE(start(true));
    auto* gel = static_cast<CGelApp*>(app);
    SetTheGelApp(gel);
    // A viewer of a report earlier in the session; it is gone, so the quit event finds nobody,
    // but the application forgets it all the same.
    ReportViewerProcess() = ProcessSerialNumber{0, 4242};
    gel->Exit();
    EXPECT_EQ(ReportViewerProcess().lowLongOfPSN, 0u) << "the exit sent the viewer its quit event";
    ReportViewerProcess() = ProcessSerialNumber{0, 0};
}

// The scripting root speaks for its application object and goes with it: afterwards
// nothing reaches the deleted application through it.
TEST_F(StartedApplication, TheScriptingRootGoesWithTheApplication)
{
    ASSERT_TRUE(start(true));
    static_cast<CGelApp*>(app)->FinishStartUp();
    ASSERT_NE(TheScriptingApplication(), nullptr) << "the start-up installs the handlers and makes the root";
    EXPECT_EQ(&TheScriptingApplication()->GetApp(), static_cast<CGelApp*>(app));
    stop();
    EXPECT_EQ(TheScriptingApplication(), nullptr);
}

TEST_F(StartedApplication, QuitGoesAheadOnlyWhenEveryWindowAgrees)
{
    ASSERT_TRUE(start(true));
    auto* gel = static_cast<CGelApp*>(app);
    SetTheGelApp(gel);
    gel->MakeStartupProject();
    CProject* project = gel->GetProject();
    ASSERT_NE(project, nullptr);
    auto* document = new RefusingDocument(gel);
    gel->SetRunning(true);

    EXPECT_FALSE(gel->CloseForQuit()) << "the document refused";
    EXPECT_TRUE(gel->IsRunning());
    EXPECT_FALSE(gel->IsQuitting());
    EXPECT_EQ(gel->GetProject(), project) << "the project is untouched";

    document->refuse = false;
    EXPECT_TRUE(gel->CloseForQuit());
    EXPECT_FALSE(gel->IsRunning());
    EXPECT_TRUE(gel->IsQuitting());
    EXPECT_EQ(gel->GetProject(), nullptr) << "a quit that went ahead releases the project";
    EXPECT_TRUE(gel->CloseForQuit()) << "asked again, it answers at once";
}

// The deferred-close set holds each document once: the first failure of a document is told, the
// later ones are not. A null document (a window without one) is never put there.
TEST_F(StartedApplication, TheDeferredCloseSetTellsEachDocumentOnce)
{
    ASSERT_TRUE(start(true));
    auto* gel = static_cast<CGelApp*>(app);
    CDocument first, second;
    EXPECT_FALSE(gel->InsertIntoRegistry(&first)) << "new to the set: told";
    EXPECT_TRUE(gel->InsertIntoRegistry(&first)) << "a second pane of the same document";
    EXPECT_FALSE(gel->InsertIntoRegistry(&second));
    EXPECT_TRUE(gel->IsAwaitingClose(&first));
    EXPECT_TRUE(gel->IsAwaitingClose(&second));
    EXPECT_FALSE(gel->InsertIntoRegistry(nullptr));
    EXPECT_FALSE(gel->InsertIntoRegistry(nullptr)) << "a window without a document is told every time";
}

// The tick of the last resume answers ResumedSince; the subview under a point is the first shown
// one in subview order that holds it.
TEST_F(StartedApplication, ResumesAreRecordedAndSubviewsFoundByPoint)
{
    ASSERT_TRUE(start(true));
    auto* gel = static_cast<CGelApp*>(app);
    Platform::AdvanceVirtualClock(100);
    const UInt32 before = TickCount();
    EXPECT_FALSE(gel->ResumedSince(before)) << "never resumed";
    gel->Resume();
    EXPECT_TRUE(gel->ResumedSince(before));
    EXPECT_TRUE(gel->ResumedSince(TickCount()));
    Platform::AdvanceVirtualClock(10);
    EXPECT_FALSE(gel->ResumedSince(TickCount())) << "no resume since";

    Rect bounds{80, 80, 300, 400};
    CDirector director(gel);
    auto* window = new CWindow(&bounds, false, documentProc, false, true, &director);
    auto* hidden = new CPane(window, gel, 100, 100, 0, 0, 4, 4);
    hidden->Hide();
    auto* left = new CPane(window, gel, 100, 100, 0, 0, 4, 4);
    auto* right = new CPane(window, gel, 100, 100, 120, 0, 4, 4);
    window->Show();
    EXPECT_EQ(gel->FindSubviewFor(window, Point{50, 50}), left) << "the hidden pane in front of it is passed over";
    EXPECT_EQ(gel->FindSubviewFor(window, Point{50, 150}), right);
    EXPECT_EQ(gel->FindSubviewFor(window, Point{150, 300}), nullptr);
    EXPECT_EQ(gel->FindSubviewFor(left, Point{50, 50}), nullptr) << "a view without subviews";
    delete window;
}

// While a modal dialog runs the Quit command is dimmed: a quit asked for then is refused at once,
// and nothing is asked to close.
TEST_F(StartedApplication, QuitIsRefusedWhileTheQuitCommandIsDimmed)
{
    ASSERT_TRUE(start(true));
    auto* gel = static_cast<CGelApp*>(app);
    SetTheGelApp(gel);
    gel->MakeStartupProject();
    CProject* project = gel->GetProject();
    auto* document = new RefusingDocument(gel);
    document->refuse = false;
    gel->SetRunning(true);
    ASSERT_NE(gBartender, nullptr);
    const long previous = gBartender->SetMenusEnabledMask(0);

    EXPECT_FALSE(gel->CloseForQuit()) << "a modal state is in progress";
    EXPECT_TRUE(gel->IsRunning());
    EXPECT_FALSE(gel->IsQuitting());
    EXPECT_EQ(gel->GetProject(), project);
    EXPECT_NE(gDesktop->GetTopWindow(), nullptr) << "no window was asked to close";

    (void)gBartender->SetMenusEnabledMask(previous);
    EXPECT_TRUE(gel->CloseForQuit());
}

} // namespace

namespace {

// A pane that counts how often its frame is marked for drawing.
class FrameMarkCountingPane : public CPane {
public:
    void InvalidateFrame() override { ++marks; }
    int marks = 0;
};

} // namespace

// A pane whose layout changed while it drew (the ruler's measure, when its margins left the
// page) asks to be drawn whole again: the program marks it once at the next event step, however
// often it asked, and forgets a pane that goes before then; the framework alone marks it at once.
TEST_F(StartedApplication, APaneAskingToBeDrawnAgainIsMarkedOnceAtTheNextEventStep)
{
    ASSERT_TRUE(start(true));
    FrameMarkCountingPane kept;
    kept.RefreshLater();
    kept.RefreshLater();
    {
        FrameMarkCountingPane gone;
        gone.RefreshLater();
    }
    EXPECT_EQ(kept.marks, 0) << "not while the pane still draws";
    app->ProcessOneEvent();
    EXPECT_EQ(kept.marks, 1);
    app->ProcessOneEvent();
    EXPECT_EQ(kept.marks, 1) << "asked for once, drawn once";
    stop();

    ASSERT_TRUE(start(false));
    FrameMarkCountingPane bare;
    bare.RefreshLater();
    EXPECT_EQ(bare.marks, 1);
}

// The idle pass: the program's own answer keeps the next wait to one caret blink, where the
// framework alone sleeps up to ten seconds.
TEST_F(StartedApplication, TheIdlePassSleepsNoLongerThanACaretBlink)
{
    for (const auto& [programsOwn, sleep] : {std::pair<bool, long>{true, long(GetCaretTime())}, {false, 600L}}) {
        SCOPED_TRACE(programsOwn);
        ASSERT_TRUE(start(programsOwn));
        gTarget = app;
        app->IdleAndSleepTime();
        EXPECT_EQ(gSleepTime, sleep);
        stop();
    }
}
