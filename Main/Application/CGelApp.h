// CGelApp: Readweaver's one application object. It holds the current project and the restriction
// enzyme manager, answers the application's default settings (the three display modes a new
// project's header starts from, kept in the legacy preference record), and every subsystem
// reaches it through TheGelApp.
//
// The libraries below (the project, the item factory) may not link this one: while an application
// object is registered it answers their ProjectApplicationServices (its default display modes,
// the enzymes its manager has selected) and the sequence editor's EditorSoundServices (its sounds
// file, volume and synchronous player), and making it installs the item window makers of the
// window libraries, so that items open their editors and trace windows, and the notice window's
// print layout of the reports library.
//
// Making it also builds the file format registry. InitGelApp brings the process up (the framework's
// services, the start-up project, the enzyme manager); the run loop is CUsesEditorApp's; a quit
// goes ahead only when every window agrees, then releases the project; Exit tears down in the
// opposite order. InitGelApp also opens the preference store (the legacy record is read from the
// preference file and written back when the application quits), the log file when the record asks
// for one, and the sounds file. The companion link is started by the program's entry point right
// after, and stopped there once the run loop has ended.
#pragma once

#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/SequenceEditor/EditorSounds.h"
#include "Main/Application/ApplicationLevels.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"

struct PlatformEvent;

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

struct WindowRecord;

class CConcensusDoc;
class CProject;
class CRestEnzMgr;
class TemplateProjectFileManager;
class RecentProjectList;
class ApplicationLog;

class CGelApp : public CUsesEditorApp, private ProjectApplicationServices, private EditorSoundServices {
public:
    // Installs the item window makers of the window libraries and the notice window's print
    // layout (done once per process; later applications find them installed).
    CGelApp();
    // Releases the current project; when registered, unregisters and removes its services.
    ~CGelApp() override;
    CGelApp(const CGelApp&) = delete;
    CGelApp& operator=(const CGelApp&) = delete;

    // The current project; none before the start-up project is made and after shutdown.
    CProject* GetProject() const { return fProject.Get(); }
    // Makes the project current (its database, its assembly parameters, its root folder for the
    // assembly, its header's mode C as the consensus method) and releases the one held before;
    // none leaves no current project.
    void SetProject(HXCounted<CProject> project);
    // A new empty project of the project factory's default kind, made current and marked as the
    // untouched start-up project.
    void MakeStartupProject();

    // The application's default settings: the display modes new projects take, as the legacy
    // preference record holds them (a change of the current project's mode C writes its field).
    HeaderDisplayModes DefaultSettings() const;
    void SetDefaultSettings(const HeaderDisplayModes& modes);

    // The initialisation sequence: registers the object, makes the start-up project, brings up the
    // framework's services and menus and the enzyme manager from folderPath. Any failure is passed
    // on to the entry point.
    void InitGelApp(const std::string& folderPath);
    // Sets up the menus and shows the splash for two seconds, once (later calls return at once).
    void FinishStartUp() override;
    static constexpr UInt32 kSplashTicks = 120;
    // The menus' deferred set-up: the developer menu (404) joins the bar in developer mode.
    void SetUpMenus();
    static constexpr short kDeveloperMenuId = 404;
    // READWEAVER_DEVELOPER is set to anything but "0".
    static bool IsDeveloperMode();
    // The quit request: true when the application may end. Every window is asked front first; a
    // refusal keeps the application running with the project untouched. After a quit went ahead
    // the project is released and later requests answer true at once.
    bool CloseForQuit();
    void Quit() override { (void)CloseForQuit(); }
    bool IsQuitting() const { return fQuitting; }
    // Releases the project, then the levels below.
    void Exit() override;
    // After a companion failure other than the lost link the program ends without the exit's
    // farewells (no exit log entry, the report viewer not asked to quit); Exit still gives back
    // what the application holds.
    void ExitWithoutFarewells()
    {
        fWithoutFarewells = true;
        Exit();
    }

    // The handlers the application installs on its event target (and the Help menu's): the wheel
    // goes to the front window (a contig editor also takes the sideways wheel); the application
    // menu's Help, Quit and Preferences become commands 10099 (to the current target), 1 and 2000.
    // Anything else answers eventNotHandledErr, which leaves the sender's own handling.
    static OSStatus HandleMouseWheelEvent(const PlatformEvent& event, void* userData);
    static OSStatus HandleCommandEvent(const PlatformEvent& event, void* userData);
    void InstallEventTargetHandlers();
    void RemoveEventTargetHandlers();
    // 'oapp' and New (command 2): the open project closes first, with its save question, then an
    // untitled project shows in a fresh project window. A refused close raises CException -128
    // (userCanceledErr) and leaves the project as it was: only scripting sends command 2, and
    // its sender is told that nothing was made.
    void CreateDocument() override;
    // 'odoc': one file of an open-documents request (OpenDocuments with that file alone).
    void OpenDocumentFile(const FSSpec* file) override;
    // 'odoc' and 'pdoc': the files of the request, taken together as one open-documents request
    // (project files replace the project, data files are imported into it). A file reference that
    // cannot be read is passed on as a CException with its code.
    void OpenOrPrintDocuments(const AppleEvent* event, bool print) override;

    // The application's command table (what no window, document or pane took) and its menu
    // enabling; see ApplicationCommands.cpp.
    void HandleCommand(long command) override;
    void EnableCommands() override;
    // The application's own menu bar (kMenuBarId), not the framework's.
    void MakeBartender() override;
    static constexpr short kMenuBarId = 128;

    // A current project whose database is open.
    bool IsProjectOpen() const;
    // Command 11602 to every director, in list order (windows redraw themselves on it).
    void UpdateAllDirectors();
    // New Sequence (10040): asks for the name of an empty sequence, adds it and opens its editor.
    void NewSequence();
    // Find Again (15575) over the front window: in a contig editor the last base search
    // (FindNextBases, which tells when nothing follows) when the last find dialog was the bases',
    // else the last amino-acid search; a sequence window repeats its own. Other windows: nothing.
    void FindNext();
    void FindNextBases(CConcensusDoc& editor);
    void FindNextAminoAcid(CConcensusDoc& editor);
    // An Option-click in a close box closes every window whose director is of the same class as
    // that window's (every contig editor, say), the others staying open.
    void CloseWindowsOfKind(CWindow* window) override;
    // The Open command: closes the project (its save question), then the open dialog; the chosen
    // file becomes the project.
    void OpenProjectCommand();
    // The applet menu (600), after the Help menu: the script applets (files of type 'APPL' and
    // creator 'aplt') of the scripts folder "(Readweaver Scripts)" beside the application, by
    // name, one item each. Built once at start-up, and only when the resources hold menu 600 and
    // the folder holds an applet; any failure on the way leaves the menu as far as it got.
    static constexpr short kAppletMenuId = 600;
    void BuildAppletMenu();
    void BuildAppletMenu(const std::string& scriptsFolder);
    bool HasAppletMenu() const { return fAppletMenuBuilt; }
    // Item n of the menu: the applet of that name in the scripts folder is started on its own. A
    // launch that fails (the applet gone since) is shown in the exception alert; the application
    // keeps running.
    void LaunchAppletFromMenu(short item);
    static std::string ScriptsFolderPath();

    // After a change of how consensus sequences are made (the method, 12000-12003; whether the
    // reference fills the reads' holes, 12010): under notice 3051, kept up at least a second, every
    // contig of the project works its consensus out again and tells its windows, the project
    // counts as changed, every window is sent 12004 and the item list's find results go.
    void RecomputeProjectDisplay();
    static constexpr long kReferenceFillsHolesCommand = 12010;
    static constexpr SInt16 kRecomputeNotice = 3051;
    // Revert to Saved: after the alert's consent the project is read again from its file.
    void RevertToSaved();
    // Command 2074: a sounds file chosen in the open dialog replaces the current one.
    void ChooseSoundsFile();
    // The sounds file from now on, and at the next start: false when it does not open as one.
    bool OpenSoundsFile(const FSSpec& spec);
    // Command 2077: the test sound "WhoAmI"; with the volume off, alert 1160 asks to play it at a
    // middle volume, after which the volume is off again.
    void PlayTestSound();
    // Files dropped on a window from the desktop: on the project window they are loaded into the
    // project as a drop (ReceiveDroppedFiles); dropped anywhere else they are refused (false).
    // A path that names no file is left out.
    bool ReceiveFilesDropped(WindowRecord* window, const std::vector<std::string>& paths);
    // Item n of the New from Template menu: the project closes (its save question), and a new
    // untitled one takes the n-th template's items and settings.
    void NewProjectFromTemplate(short item);
    // The default template of the preferences (none when unset or gone) imported into the current
    // project with its settings. A template that cannot be imported is reported and forgotten, so
    // that the next new project does not fail the same way.
    void ApplyDefaultTemplate();
    // True the first time it is asked in the application's life: the untitled project made then
    // takes the default template.
    bool FirstUntitledProject() { return !std::exchange(fMadeUntitledProject, true); }
    TemplateProjectFileManager* GetTemplateManager() const { return fTemplates.get(); }
    // The recent projects behind the Open Recent menu (164), made over the preference table once
    // it has the user's preferences; none before.
    void MakeRecentProjects();
    RecentProjectList* GetRecentProjects() const { return fRecentProjects.get(); }
    // Item n of the Open Recent menu: the n-th recent project replaces the current one. An entry
    // that cannot be opened (missing file, not a project, unreadable) leaves the list; a user who
    // kept the current project open keeps the entry.
    void OpenRecentProject(short item);
    // The project closes (its save question) and the file opens as the project: 0 opened,
    // 1 failed (reported), 2 cancelled. Without a project afterwards an untitled one is made.
    std::int16_t ReplaceProjectWithFile(const FSSpec& file);
    // The repeated selection. The contig editor's and sequence window's next-item commands
    // (15557-15562) chosen from the menu bar or a contig editor's Control-click menu are
    // remembered; Repeat (15576, and the space bar in those windows) sends the last one again, its
    // reverse with Shift held. The repeat item's text follows the remembered command: item
    // (command - 15556) of the string list whose id is the id of the menu that holds the command.
    static constexpr long kRepeatSelectCommand = 15576;
    static constexpr long kFirstSelectCommand = 15557, kLastSelectCommand = 15562;
    static constexpr SInt16 kSpacebarTipDialog = 1421;
    // The application's answer in the idle pass (AdjustSleep): the next wait sleeps no longer
    // than one caret blink, so a caret anywhere blinks on time.
    void Idle(long* maxSleep) override { AdjustSleep(maxSleep); }
    static void AdjustSleep(long* sleep);

    // Every menu command on its way to the target (chosen with the mouse or a command key).
    void NoteMenuCommand(long command) override { RecordSelectCommand(command); }
    void RecordSelectCommand(long command);
    long GetLastSelectCommand() const override { return fLastSelectCommand; }
    std::int32_t GetSelectCommandCount() const { return fSelectCommandCount; }
    bool WasSelectNextUsed() const { return fSelectNextUsed; }
    // 15576 on while a selection command is remembered, off otherwise.
    void EnableSelectNext() override;
    // The remembered command (or its reverse with Shift) to the current target when its menu item
    // is enabled; otherwise one beep.
    void DoSelectNext() override;
    // Every contig editor redraws its status line, which names the command the space bar repeats.
    void RefreshSelectNextTargets();
    // Once in a run, after a selection command was chosen more than twice in a row and the repeat
    // was never used: dialog 1421 tells of the space bar, unless the user turned the tip off
    // ("DontShowAgainSelectNextSpacebar", set by its check box).
    void ShowSelectNextSpacebarTip() override;
    // The reverse of a selection command (15557 gives 15567 and so on); others answer themselves.
    static long ReverseSelectCommand(long command);

    // The last find kind: 0 none, 1 bases, 2 amino acids.
    std::int32_t GetLastFindKind() const { return fLastFindKind; }
    void SetLastFindKind(std::int32_t kind) { fLastFindKind = kind; }

    // The restriction enzyme manager, whose selected enzymes new fragments and contigs take; none
    // until start-up makes it.
    CRestEnzMgr* GetRestEnzMgr() const { return fRestEnzMgr.get(); }
    // Start-up's manager: the enzyme file in the folder (the one that holds the application),
    // else the built-in table. The manager held before is deleted.
    void MakeRestEnzMgr(const std::string& folderPath);
    // Appends entry `index` of the log's string list (ApplicationLog.h) to "Readweaver Log" in the
    // program's folder, with `text` for its ^p. Nothing happens while logging is off (the
    // preference record's switch at start-up), and a log that cannot be written is skipped.
    void WriteLogEntry(short index, const char* text = nullptr);
    // The About window without its bar, shown on screen for kSplashTicks, then gone.
    void ShowSplashForAWhile();
    bool IsLogging() const { return fLogging; }

private:
    HeaderDisplayModes DefaultDisplayModes() override { return DefaultSettings(); }
    void SetDefaultDisplayModeC(std::int16_t mode) override;
    EnzymeSelection SelectedEnzymes() override;
    // EditorSoundServices: the sound level's own state and player.
    bool HasSoundsFile() override { return SoundsAvailable(); }
    SInt32 CurrentSoundVolume() override { return GetSoundVolume(); }
    void ChangeSoundVolume(SInt32 volume) override { SetSoundVolume(volume); }
    std::int16_t PlayNamedSound(const std::string& name) override { return PlaySoundNow(0, name, 0); }

    friend void SetTheGelApp(CGelApp* app);

    HXCounted<CProject> fProject;
    std::unique_ptr<CRestEnzMgr> fRestEnzMgr;
    // The templates behind the New from Template menu (167).
    std::unique_ptr<TemplateProjectFileManager> fTemplates;
    std::unique_ptr<RecentProjectList> fRecentProjects;
    bool fQuitting = false;
    bool fWithoutFarewells = false;
    bool fMadeUntitledProject = false;
    bool fStarted = false;
    std::int32_t fLastFindKind = 0;
    bool fAppletMenuBuilt = false;
    std::string fScriptsFolder;
    long fLastSelectCommand = 0;
    std::int32_t fSelectCommandCount = 0;
    bool fSelectNextUsed = false;
    bool fSpacebarTipShown = false;
    bool fLogging = false;
    std::string fProgramFolder;
    std::unique_ptr<ApplicationLog> fLog;
};

// Autosave as the legacy preference record sets it up (both switches on, interval, idle delay,
// ask first).
struct AutoSaveSettings;
class LegacyPreferenceFileRecord;
class CPreferenceMgr;
AutoSaveSettings AutoSaveSettingsFrom(const LegacyPreferenceFileRecord& record);
// The trim-on-import switches of the preference record become the ones imports use; Follow also
// takes them again whenever the preferences are reset to their factory values.
void ApplyImportTrimPreferences(const LegacyPreferenceFileRecord& record);
void FollowImportTrimPreferences(CPreferenceMgr& preferences);
// The assembly parameters live in the preference table's keys, which new projects and projects
// without parameters of their own assemble with: after a reset to the factory values the open
// project takes them too, and applying a set with another binning mode marks the project changed.
void FollowAssemblyPreferences(CPreferenceMgr& preferences);

// The project header's mode C field holds two things: the consensus method (1 to 4) in its low
// byte, and in its high byte whether the reference fills the reads' holes (256 for on, written by
// command 12010). The method is read from the low byte alone (0 reads as 2) and written without
// touching the high byte, so that neither setting turns the other into nonsense.
class CDBProjectHeader;
std::int16_t ConsensusModeOf(CDBProjectHeader& header);
void SetConsensusModeOf(CDBProjectHeader& header, std::int16_t mode);

// Opens the sounds file read-only: the named file in the folder (a name that is a whole path
// names the file itself); its reference, or -1.
constexpr const char* kOwnSoundsFileName = "Readweaver Sounds";
short OpenSoundsFileIn(const std::string& folderPath, const std::string& name = kOwnSoundsFileName);
// The sounds file the user chose last, as the preferences keep it (at most 255 bytes): its name
// when it lies in the program's folder, else its whole path; empty when none was kept.
std::string RememberedSoundsFile();
void RememberSoundsFile(const std::string& name);
// Makes Close Project's command key (the W that Close Window has too) need Shift.
void RequireShiftForCloseProject();

// The registered application object; CException -108 (held as 65428) when there is none.
CGelApp* TheGelApp();
// Registers the application object and installs its project services; CException -108 when `app`
// is null (nothing registered then).
void SetTheGelApp(CGelApp* app);
// True while an application object is registered.
bool HasTheGelApp();

// Installs the makers of every item window the program has (the sequence editor's, the trace
// window's, the contig editor's and the refrigerator's); CGelApp's constructor calls it. Calling
// it again changes nothing.
void InstallItemWindowMakers();

// Gives the Preferences dialog's pages what they need of the application (autosave timer,
// redrawing every window, help, the page the front window suggests).
void InstallPreferenceHooks(CGelApp& app);
