#include "Main/Application/CGelApp.h"

#include "Main/Chromatograms/CMultiTraceDoc.h"

#include <cstdlib>
#include "Main/Application/ApplicationLog.h"
#include "Main/UIExtensions/AboutBox.h"
#include "Main/UIExtensions/BundleFonts.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/UI/Responder.h"

#include "Main/Application/ContigEditorLink.h"
#include "Main/Application/FileFormatPreferenceMirror.h"
#include "Main/Application/LongPassWait.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/ParameterDialogs.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectViews/ProjectViewWindows.h"
#include "Main/Application/CProcess.h"
#include "Main/Application/CWindowStagger.h"
#include "Main/Application/ScriptingObjects.h"
#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/Preferences/RecentProjectList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/DocumentEvents.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectImports.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/Framework/CBartender.h"
#include "Platform/UI/Menus.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigSummary/CSummaryPane.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/Reports/ExternalReports.h"
#include "Main/Reports/HelpTopics.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/SequenceEditor/CEdna.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Framework/CDesktop.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Main/Features/Dialogs/DefaultFeatureStyleDialogs.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Reports/ReportProjectName.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Reports/ReportPreferencePane.h"
#include "Main/Application/NewProjectPreferencePane.h"
#include "Main/SequenceEditor/RulerPreferencePane.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"
#include "Main/Trimming/SequenceWindowVectorScreen.h"
#include "Main/Trimming/CTrimBasesDialog.h"
#include "Main/Trimming/CTrimDocument.h"
#include "Main/Trimming/CVectorInsertDialog.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/Restriction/RestrictionSites.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/ImportTrimming.h"
#include "Main/SequenceEditor/CGetInfoDoc.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <string>
#include <optional>
#include <vector>

namespace {

CGelApp* gGelApp = nullptr;
// The ask-first switch of autosave in the legacy record.
constexpr std::size_t kAutoSaveAskFirst = 1384;

} // namespace

CGelApp* TheGelApp()
{
    if (!gGelApp)
        throw CException(-108);
    return gGelApp;
}

bool HasTheGelApp()
{
    return gGelApp != nullptr;
}

void SetTheGelApp(CGelApp* app)
{
    if (!app)
        throw CException(-108);
    gGelApp = app;
    InstallProjectApplicationServices(app);
    InstallEditorSoundServices(app);
}

void InstallItemWindowMakers()
{
    InstallSequenceEditorWindows();
    // One scrolling row or rows wrapped to the window: the trace windows' layout preference
    // ("TraceHScroll") is not kept yet, so the wrapped rows, its default.
    InstallChromatogramWindows(false);
    InstallContigEditorWindows();
    // The contig summary and the sequence window mark ambiguities and edited bases as the open
    // project's header says.
    const auto projectModes = [] {
        HeaderDisplayModes modes;
        CProject* project = gGelApp ? gGelApp->GetProject() : nullptr;
        if (CDBProjectHeader* header = project ? project->GetProjectHeader() : nullptr) {
            modes.modeA = header->GetDisplayModeA();
            modes.modeB = header->GetDisplayModeB();
        }
        return modes;
    };
    InstallContigSummaryView(projectModes);
    CEdna::SetProjectModesReader(projectModes);
    // Colour bases paints the open project's ambiguity colours, the set its ambiguity editor
    // changes and Colour Bases' warning looks at.
    CEdna::SetColourSetReader([]() -> const CAmbiguityMgr* {
        CProject* project = gGelApp ? gGelApp->GetProject() : nullptr;
        return project ? project->GetAmbiguityManager() : nullptr;
    });
    InstallContigEditorLink();
    InstallRefrigeratorWindows();
    // Editors opened from the project take their place from the window cascade (or the item's
    // remembered frame), not from the rectangle of the icon that was double-clicked.
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::SequenceEditor, [](CPersistentAlignment& item, CDirector*& slot,
                                                                              const ItemWindowRequest&) {
        auto* window = new CMoleculeDoc(item);
        slot = window;
        window->IMoleculeDoc(EditorFrameFor(item));
        // A read of a contig is edited in the contig's editor, which keeps the contig's columns
        // with its bases: this maker replaces the sequence editor library's, so it marks it too.
        if (CPersistentAlignment* parent = item.GetParent(); parent && parent->IsContig())
            window->SetReadOnly(true);
        if (CWindow* shown = window->GetWindow())
            CWindowStagger::Get()->PlaceWindow(*shown);
    });
    CDataToUIInterface::InstallWindowMaker(ItemWindowKind::ContigEditor, [](CPersistentAlignment& item, CDirector*& slot,
                                                                            const ItemWindowRequest&) {
        auto* editor = new CConcensusDoc(item);
        slot = editor;
        editor->InitConcensusDoc(true);
        editor->SetPlacement(EditorFrameFor(item));
        if (CWindow* shown = editor->GetWindow())
            CWindowStagger::Get()->PlaceAndSizeWindow(*shown);
        editor->AttachContig(item, false);
    });
}

CGelApp::CGelApp()
{
    // Every list of formats (import, export, the open dialog's kinds) keeps the registry's order
    // from here on.
    BuildFileFormatRegistry();
    InstallItemWindowMakers();
    // The notice window lives in a library below the reports library; it prints through the
    // reports' layout only once this has run, before any notice is shown.
    InstallNoticePrintLayout();
    // The trim windows and the trim after import reach the project window through these.
    ProjectWindowCommands::InstallTrimWindowHooks();
    // A sequence window screens its own item for vectors into the same vector trim window.
    InstallSequenceWindowVectorScreen(this);
    // Typing in an item's Get Info comment is a change to the project from the first key.
    SetCommentKeyAction([](CPersistentAlignment& item) { MarkProjectModified(&item, 1); });
    ReplaceTemplateManager(fTemplates, new TemplateProjectFileManager(167, 10068));
    // Reports and printed pages name the current project; the reports library cannot ask the
    // application itself.
    SetReportProjectNameSource([] {
        CProject* project = HasTheGelApp() ? TheGelApp()->GetProject() : nullptr;
        return project ? project->GetProjectName() : std::string();
    });
}

CGelApp::~CGelApp()
{
    // The scripting root speaks for this object: it goes first.
    if (TheScriptingApplication() && &TheScriptingApplication()->GetApp() == this)
        ClearScriptingRoot();
    // The project goes first: its items may still ask the application for its services while
    // they close.
    SetProject(HXCounted<CProject>());
    fRestEnzMgr.reset();
    VectorEnzymeFinder() = nullptr;
    DeleteVectorMgr();
    CloseMotifManager();
    if (gGelApp == this) {
        gGelApp = nullptr;
        if (InstalledProjectApplicationServices() == this)
            InstallProjectApplicationServices(nullptr);
        if (InstalledEditorSoundServices() == this)
            InstallEditorSoundServices(nullptr);
    }
}

HeaderDisplayModes CGelApp::DefaultSettings() const
{
    const LegacyPreferenceValues& record = LegacyPreferenceRecord();
    return HeaderDisplayModes{record.headerModeA, record.headerModeB, record.headerModeC};
}

void CGelApp::SetDefaultSettings(const HeaderDisplayModes& modes)
{
    LegacyPreferenceValues& record = LegacyPreferenceRecord();
    record.headerModeA = modes.modeA;
    record.headerModeB = modes.modeB;
    record.headerModeC = modes.modeC;
}

void CGelApp::SetDefaultDisplayModeC(std::int16_t mode)
{
    LegacyPreferenceRecord().headerModeC = mode;
}

void CGelApp::SetProject(HXCounted<CProject> project)
{
    // The assembly never holds a root folder that is about to go.
    SetAssemblyProjectRoot(project ? project->GetRootFolder() : nullptr);
    if (project) {
        project->MakeCurrent();
        // The header's mode C is the project's consensus method, which contigs compute with.
        if (CDBProjectHeader* header = project->GetProjectHeader())
            SetProjectConsensusMethod(ConsensusModeOf(*header));
    } else {
        SetProjectConsensusMethod(0);
    }
    fProject = std::move(project);
}

void CGelApp::MakeStartupProject()
{
    HXCounted<CProject> project;
    NewProject(TheProjectFactory(), project, -1);
    project->SetStartupFlag();
    SetProject(std::move(project));
}

void CGelApp::MakeRestEnzMgr(const std::string& folderPath)
{
    // The old manager goes only once the new one stands: a failure keeps the application's table.
    auto manager = std::make_unique<CRestEnzMgr>(folderPath);
    fRestEnzMgr = std::move(manager);
    // The vector library dialog finds polylinker enzymes in the application's enzyme list.
    VectorEnzymeFinder() = [this](const std::string& name, const std::uint8_t* bases,
                                  std::int32_t length) -> std::optional<EnzymeCuts> {
        RestEnzEntry enzyme{};
        if (!fRestEnzMgr || fRestEnzMgr->FindEnzyme(name.c_str(), &enzyme) < 0)
            return std::nullopt;
        EnzymeCuts cuts{{}, enzyme.topCut, enzyme.bottomCut};
        RestSiteEntry found;
        if (FindCutSitesInBases(bases, length, enzyme, 15, &found, nullptr) && found.positions)
            cuts.positions = *found.positions;
        return cuts;
    };
}

EnzymeSelection CGelApp::SelectedEnzymes()
{
    // Without a manager new items keep their record's empty selection.
    return fRestEnzMgr ? fRestEnzMgr->GetSelectedNames() : EnzymeSelection();
}

void CGelApp::MakeRecentProjects()
{
    if (fRecentProjects || !ThePreferenceTable().GetUserStore())
        return;
    fRecentProjects = std::make_unique<RecentProjectList>(ThePreferenceTable());
    // A reset of every preference keeps the list (it is stored again over the fresh table) and
    // applies the reset limit.
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        preferences->AddResetListener([] {
            if (HasTheGelApp())
                if (RecentProjectList* recent = TheGelApp()->GetRecentProjects())
                    recent->Save();
        });
}

void CGelApp::InitGelApp(const std::string& folderPath)
{
    SetTheGelApp(this);
    fQuitting = false;
    MakeStartupProject();
    InitUsesEditorApp();
    InstallEventTargetHandlers();
    MakeRestEnzMgr(folderPath);
    CWindowStagger::Create();
    // The preferences on disk: read now, written when the application quits. The file-format
    // settings follow their mirror in the record both ways.
    InstallFileFormatPreferenceMirror();
    CreatePreferenceManager();
    fProgramFolder = folderPath;
    fLogging = false;
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        fLogging = preferences->Record().Int16(kLogSwitchOffset) != 0;
    WriteLogEntry(kLogStartedEntry);
    if (CPreferenceMgr* preferences = ThePreferenceManager()) {
        ApplyAutoSaveSettings(*this, AutoSaveSettingsFrom(preferences->Record()));
        FollowImportTrimPreferences(*preferences);
        FollowAssemblyPreferences(*preferences);
    }
    MakeRecentProjects();
    InstallPreferenceHooks(*this);
    // Variant calling on a run's item is the project window's command; the reports library below
    // reaches it through this hook.
    SetExternalVariantCalling([] {
        if (CProjectGelsDoc* doc = TheProjectGelsDoc())
            ProjectWindowCommands::RunVariantCalling(*doc);
    });
    // The abbreviations and the genetic code the user chose last time.
    InitTranslationTables();
    // The fonts shipped beside the program: the enzyme editor's DNA. A font that cannot be read is
    // left out; the editor says so when it opens without its font.
    try {
        ActivateBundleFonts();
    } catch (const std::exception&) {
    }
    // The sounds file the user chose last, else the program's own beside its other files (which
    // is then kept as the choice); without one every sound is silent.
    const std::string remembered = RememberedSoundsFile();
    SetSoundsFile(OpenSoundsFileIn(folderPath, remembered.empty() ? kOwnSoundsFileName : remembered));
    if (remembered.empty() && GetSoundsFile() > 0)
        RememberSoundsFile(kOwnSoundsFileName);
    // The welcome is the user's choice (the Sounds page), off unless asked for.
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        if (preferences->Record().Int16(LegacyOffset::playWelcomeSound) != 0)
            (void)PlaySound("Welcome to Readweaver");
    // The Open key, the start-stop item's length and the user's own command keys.
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        preferences->ApplyMenuShortcuts(true);
    RequireShiftForCloseProject();
    // The motif manager exists from the start, its window hidden until asked for, so that the
    // displays mark the user's motifs before the manager was ever shown.
    OpenMotifManager(this);
    // Every item an import or an assembly makes stays resident until the project is saved: the
    // store's small default budget would stop an import of a few thousand reads.
    CNeoDatabaseFactory::SetMemoryBudget(std::int32_t(NeoStartupMemoryBudget()));
    // No selection is remembered from before the start (the preferences' own start-up included).
    fLastSelectCommand = 0;
    fSelectCommandCount = 0;
    fSelectNextUsed = false;
}

void RequireShiftForCloseProject()
{
    // Ctrl+W closes the window in front, as in every desktop program; closing the whole project,
    // every window of it, takes Shift as well.
    if (!gBartender)
        return;
    short menuID = 0, item = 0;
    MenuHandle menu = nullptr;
    gBartender->FindCommand(10072, &menuID, &menu, &item);
    if (menu && item > 0)
        (void)SetMenuItemModifiers(menu, item, kMenuShiftModifier);
}

short OpenSoundsFileIn(const std::string& folderPath, const std::string& name)
{
    if (name.empty() || (folderPath.empty() && name.front() != '/'))
        return -1;
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(name.front() == '/' ? name : folderPath + "/" + name, &spec) != noErr)
        return -1;
    const short previous = CurResFile();
    const short file = FSpOpenResFile(&spec, fsRdPerm);
    UseResFile(previous);
    return file > 0 ? file : -1;
}

namespace {

// The preference record's Str255 that names the sounds file.
constexpr std::size_t kSoundsFileNameCapacity = 255;

} // namespace

std::string RememberedSoundsFile()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return preferences ? preferences->Record().Text(LegacyOffset::soundsFileName, kSoundsFileNameCapacity) : std::string();
}

void RememberSoundsFile(const std::string& name)
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    // A path that does not fit would name another file when read back cut short.
    if (!preferences || name.size() > kSoundsFileNameCapacity)
        return;
    preferences->Record().SetText(LegacyOffset::soundsFileName, kSoundsFileNameCapacity, name);
    preferences->Save();
}

void InstallPreferenceHooks(CGelApp& app)
{
    PreferenceApplicationHooks& hooks = PreferenceHooks();
    hooks.updateAllDirectors = [&app] { app.UpdateAllDirectors(); };
    hooks.startAutoSave = [&app](std::int32_t interval, std::int32_t idle, bool ask) {
        StartAutoSave(app, UInt32(std::max(interval, 1)), UInt32(std::max(idle, 0)), ask);
    };
    hooks.stopAutoSave = [] { StopAutoSave(); };
    // The settings page edits the limit of the list itself, so that the entries beyond it go.
    if (app.GetRecentProjects()) {
        hooks.recentProjectLimit = [&app] {
            RecentProjectList* recent = app.GetRecentProjects();
            return recent ? std::int32_t(recent->GetLimit()) : 0;
        };
        hooks.setRecentProjectLimit = [&app](std::int32_t limit) {
            if (RecentProjectList* recent = app.GetRecentProjects())
                recent->SetLimit(limit);
        };
    }
    hooks.openHelpTopic = [](const char* topic) { OpenHelpTopic(topic); };
    // The pages whose classes stand above the preferences.
    InstallNewProjectPreferencePane();
    InstallReportPreferencePane();
    InstallRulerPreferencePane();
    hooks.openDefaultFeatureStyles = [&app] { (void)CDefFeatureStyleEditorDoc::Run(&app, nullptr, app.GetProject()); };
    // The contig editor's font: every open editor takes it at once, later ones start with it.
    hooks.applyEditorFont = [&app](const std::string& name, std::int16_t size) {
        Str255 pascal;
        StringToPascal(name.substr(0, 255), pascal);
        SInt16 family = 0;
        GetFNum(pascal, &family);
        CConcensusDoc::SetNewEditorFont(family, size);
        CPtrArrayIterator<CDirector> walk(app.GetDirectors());
        CDirector* director = nullptr;
        while (walk.Next(director))
            if (auto* editor = dynamic_cast<CConcensusDoc*>(director))
                editor->SetEditorFont(family, size);
    };
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        hooks.applyEditorFont(preferences->Record().Text(LegacyOffset::editorFontName, 63),
                              preferences->Record().Int16(LegacyOffset::editorFontSize));
    // The variance table page's options: the open table redraws with them.
    hooks.varianceOptionsChanged = [] {
        constexpr long kRedrawCommand = 11602;
        CVarianceReviewMgr& reviews = CVarianceReviewMgr::Instance();
        for (VarianceDoc* table : {reviews.GetBasesTable(), reviews.GetTranslatedTable()})
            if (table)
                table->HandleCommand(kRedrawCommand);
    };
    hooks.motifDefaultStyleChanged = [] {
        if (TheMotifManager)
            TheMotifManager->ApplyDefaultStyleToEmptyEntries();
    };
    // The import page's trim settings: the ends-trimming window's own dialog (it re-trims its
    // rows when confirmed), else the trim parameters dialog over no window.
    hooks.openTrimSettings = [&app] {
        if (CTrimDocument* window = GetTrimDocument(kEndsTrimmingDocument)) {
            window->HandleCommand(cmdNewTrimParameters);
            return;
        }
        try {
            CursorAnimator::Spin();
            (void)RunTrimParametersDialog(&app, nullptr);
        } catch (const std::exception& error) {
            (void)ReportException(&error, 4001, 5);
        }
        InitCursor();
    };
    hooks.nameItemsAfterFile = [] { return FileFormatSettings::Instance().GetNameItemsAfterFile() != 0; };
    hooks.setNameItemsAfterFile = [](bool names) { FileFormatSettings::Instance().SetNameItemsAfterFile(names); };
    CNamesList::SetDontAskManyEditors(
        [] { return CentralizedPreferenceManager::Instance().GetDontShowAgainOpenMultipleWindows(); });
    // The page the front window suggests: chromatograms and the sequence editor (its ruler); the
    // contig editor installs its own suggestion.
    hooks.frontWindowCategory = []() -> std::int16_t {
        CWindow* front = gDesktop ? gDesktop->GetTopWindow() : nullptr;
        CBureaucrat* director = front ? front->GetNextHandler() : nullptr;
        if (dynamic_cast<CTraceDoc*>(director))
            return 3;
        if (dynamic_cast<CMoleculeDoc*>(director))
            return 7;
        return 0;
    };
}

void FollowAssemblyPreferences(CPreferenceMgr& preferences)
{
    // Applying a set with another binning mode marks the project changed, so that closing it asks.
    InstallProjectChangeMark([] {
        if (HasAssemblyProjectRoot())
            GetAssemblyProjectRoot().GetData()->SetModified(2);
    });
    // A reset gives the open project the reset defaults too, not the preferences alone.
    preferences.AddResetListener([] {
        CentralizedPreferenceManager& table = ThePreferenceTable();
        (void)table.ApplyParameterMgr(*table.NewParameterMgrFromPreferences());
    });
}

void ApplyImportTrimPreferences(const LegacyPreferenceFileRecord& record)
{
    CurrentImportTrimConditions() = ReadImportTrimConditions(record.bytes.data(), record.bytes.size());
}

void FollowImportTrimPreferences(CPreferenceMgr& preferences)
{
    ApplyImportTrimPreferences(preferences.Record());
    // A reset to the factory values brings other trim-on-import switches.
    preferences.AddResetListener([&preferences] { ApplyImportTrimPreferences(preferences.Record()); });
}

AutoSaveSettings AutoSaveSettingsFrom(const LegacyPreferenceFileRecord& record)
{
    AutoSaveSettings settings;
    // Both switches must be on; an interval or delay that is not positive keeps its default.
    settings.enabled = record.Int16(LegacyOffset::autoSaveOn) != 0 && record.Int16(LegacyOffset::autoSaveMode) != 0;
    if (const std::int32_t interval = record.Int32(LegacyOffset::autoSaveIntervalTicks); interval > 0)
        settings.interval = UInt32(interval);
    if (const std::int32_t idle = record.Int32(LegacyOffset::autoSaveIdleTicks); idle > 0)
        settings.idleDelay = UInt32(idle);
    settings.askFirst = record.Int16(kAutoSaveAskFirst) != 0;
    return settings;
}

void CGelApp::FinishStartUp()
{
    if (fStarted)
        return;
    fStarted = true;
    InstallAppleEventHandlers(*this);
    // The Preferences dialog opens after the first events when the preference file asks for it.
    QueueUserLoginChore();
    // Scripts reach this application (its socket), so their applets get a menu.
    SetUpMenus();
    BuildAppletMenu();
    if (gBartender)
        gBartender->PrepareMenusForUpdate();
    DrawMenuBar();
    ShowSplashForAWhile();
}

bool CGelApp::IsDeveloperMode()
{
    const char* developer = std::getenv("READWEAVER_DEVELOPER");
    return developer && *developer && std::string(developer) != "0";
}

void CGelApp::SetUpMenus()
{
    if (!gBartender)
        return;
    // Commands of features this program leaves out, should a menu of the resources still name them.
    gBartender->RemoveCommandItem(15081);
    gBartender->RemoveCommandItem(15080);
    if (IsDeveloperMode() && !gBartender->GetMenuForID(kDeveloperMenuId)) {
        gBartender->AddMenuByID(kDeveloperMenuId, true, 0);
        // Left alone by the menu updates: the developer decides when a command makes sense.
        gBartender->SetDimmingMode(kDeveloperMenuId, 0);
    }
}

void CGelApp::ShowSplashForAWhile()
{
    // Only a person at the screen sees it; a run without one does not wait for nothing.
    if (!Platform::IsInteractive())
        return;
    DialogPtr splash = ShowSplashWindow();
    if (!splash)
        return;
    // Drawn whole already: its update is done here, since no update event will be taken.
    BeginUpdate(GetDialogWindow(splash));
    EndUpdate(GetDialogWindow(splash));
    // No event is taken meanwhile (a click or key waits in the queue for the first window);
    // the wait only lets the window system show the splash.
    const UInt32 until = TickCount() + kSplashTicks;
    for (UInt32 now = TickCount(); std::int32_t(until - now) > 0; now = TickCount()) {
        EventRecord none{};
        (void)WaitNextEvent(0, &none, until - now, nullptr);
    }
    DisposeDialog(splash);
}

bool CGelApp::CloseForQuit()
{
    if (fQuitting)
        return true;
    // A modal state is in progress (a script's quit event, the window system's end request): the
    // quit waits for the dialog instead of closing the windows under it.
    if (QuitCommandDimmed())
        return false;
    running_ = false;
    quitAnswer_ = false;
    try {
        // The project window goes first, with its save question; when the person keeps the
        // project, nothing else is asked.
        if (IsProjectOpen()) {
            if (CProjectGelsDoc* doc = TheProjectGelsDoc(); doc && !doc->RequestClose(true)) {
                running_ = true;
                return false;
            }
        }
        while (gDesktop) {
            CWindow* top = gDesktop->GetTopWindow();
            if (!top)
                break;
            auto* director = dynamic_cast<CDirectorOwner*>(top->GetNextHandler());
            // A director that answers yes but leaves its window would be asked for ever.
            if (!director || !director->RequestClose(true) || gDesktop->GetTopWindow() == top) {
                running_ = true;
                return false;
            }
        }
    } catch (...) {
        running_ = true;
        throw;
    }
    fQuitting = true;
    quitAnswer_ = true;
    ReleasePreferenceManager();
    SetProject(HXCounted<CProject>());
    return true;
}

void CGelApp::WriteLogEntry(short index, const char* text)
{
    if (!fLogging || fProgramFolder.empty())
        return;
    if (!fLog)
        fLog = std::make_unique<ApplicationLog>();
    if (!fLog->Write(fProgramFolder, index, text ? text : ""))
        fLog.reset();
}

void CGelApp::Exit()
{
    if (HasExited())
        return;
    if (!fWithoutFarewells)
        WriteLogEntry(kLogEndedEntry);
    fLog.reset();
    RemoveEventTargetHandlers();
    // A report viewer this application launched goes with it.
    if (!fWithoutFarewells)
        (void)quitReportViewer();
    SetProject(HXCounted<CProject>());
    ReleaseAutoSave();
    // The motif manager lives from start-up on, its window hidden: it goes while its window still
    // stands, before the framework's shut-down disposes of every window.
    CloseMotifManager();
    // The chromatogram window's document likewise: it stays for the next fill when its window
    // closes, and its panes go with that window.
    delete CMultiTraceDoc::Current();
    if (TheProjectGelsDoc())
        CProjectGelsDoc::DisposeCurrent();
    CWindowStagger::Destroy();
    ReleasePreferenceManager();
    CUsesEditorApp::Exit();
}

void CGelApp::CreateDocument()
{
    // The untitled project takes the place of the open one: its changes are asked about first,
    // never dropped without a word.
    if (!CloseProject(*this, false))
        throw CException(userCanceledErr);
    CreateUntitledProject(*this);
}

void CGelApp::OpenDocumentFile(const FSSpec* file)
{
    if (!file)
        return;
    (void)OpenDocuments(*this, {*file});
}

OSErr ReadEventFileList(const AppleEvent* event, std::vector<FSSpec>& specs)
{
    AEDescList files{typeNull, nullptr};
    if (OSErr err = AEGetParamDesc(event, keyDirectObject, typeAEList, &files))
        return err;
    long count = 0;
    AECountItems(&files, &count);
    specs.reserve(specs.size() + std::size_t(std::max(count, 0L)));
    for (long index = 1; index <= count; ++index) {
        // Naming each of 20,000 files takes the main thread a quarter of a second before the
        // import begins: inside an import's wait, the scripts are answered meanwhile.
        (void)LongPassWait::Look();
        FSSpec spec{};
        AEKeyword keyword;
        DescType type;
        Size size = 0;
        if (OSErr err = AEGetNthPtr(&files, index, typeFSS, &keyword, &type, &spec, sizeof spec, &size)) {
            AEDisposeDesc(&files);
            throw CException(err);
        }
        specs.push_back(spec);
    }
    AEDisposeDesc(&files);
    return noErr;
}

void CGelApp::OpenOrPrintDocuments(const AppleEvent* event, bool print)
{
    // An open request's list is read inside its import's wait: the scripts are answered while
    // thousands of files are named.
    std::optional<LongPassWait> wait;
    if (!print)
        wait.emplace();
    std::vector<FSSpec> specs;
    if (OSErr err = ReadEventFileList(event, specs))
        throw CException(err);
    // A print request imports its sequences into a new contig rather than printing them.
    if (std::int16_t result = print ? PrintDocuments(*this, specs) : OpenDocuments(*this, specs))
        throw CException(result);
}

std::int16_t ConsensusModeOf(CDBProjectHeader& header)
{
    const auto mode = std::int16_t(header.GetDisplayModeC() & 0x00FF);
    return mode == 0 ? std::int16_t(2) : mode;
}

void SetConsensusModeOf(CDBProjectHeader& header, std::int16_t mode)
{
    header.SetDisplayModeC(std::int16_t((header.GetDisplayModeC() & 0xFF00) | (mode & 0x00FF)));
}
