// The application's own commands and their menu enabling: what reaches the application object
// after the project window, its panes and every other window passed a command on. Command numbers
// are the menus' (ReadweaverMenus); an item without a number arrives as -(menu id x 65536 + item).
//
// Failures of the file commands are shown where they happen (ProjectFiles); what escapes here is
// reported by the run loop, which goes on.
#include "Main/Application/CGelApp.h"

#include "Main/Application/CProcess.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/HelpPageOpener.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/Preferences/RecentProjectList.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/SmallUtilities.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"
#include "Main/Translation/Dialogs/TextAlert.h"
#include "Main/Trimming/CVectorEntryDoc.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/UIExtensions/AboutBox.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/Path.h"
#include "Platform/MacRoman.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Main/Chromatograms/CMultiTraceDoc.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CPane.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Platform/UI/Windows.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencesDialog.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/SequenceEditor/CAmbiguityDoc.h"
#include "Main/SequenceEditor/CMoleculeDoc.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/ModalDialogs.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Platform/Events.h"
#include "Platform/LaunchedProcesses.h"
#include "Main/Variance/Windows/CVarianceReviewMgr.h"
#include "Main/Variance/Windows/VarianceDoc.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"
#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <sys/stat.h>

// The second information window: the maker's About (dialog 1950).
constexpr long kMakerAboutCommand = 1055;

namespace {

namespace Cmd {
constexpr long kAbout = 256;
constexpr long kBeep = 1024;
constexpr long kPreferences = 2000;
constexpr long kAutoSave = 1975;
constexpr long kShowProjectWindow = 10010;
constexpr long kOpenProject = 10067;
constexpr long kOpenProjectAgain = 10071;
constexpr long kNewProject = 10070;
constexpr long kCloseProject = 10072;
constexpr long kSave = 10075;
constexpr long kSaveAs = 10076;
constexpr long kRevert = 10080;
constexpr long kSaveAsTemplate = 10069;
constexpr long kHelp = 10099;
constexpr long kFirstReviewTable = 2025, kSecondReviewTable = 2026;
constexpr long kSendToCompanion = 19692;
constexpr long kNewSequence = 10040;
constexpr long kShowFeatures = 10153;
constexpr long kColourBases = 10151, kShowMotifs = 10154, kConfidenceClasses = 10155, kBaseDrawing = 99999;
constexpr long kConfidenceHistogram = 10157, kConfidenceHistogramSecond = 10158;
constexpr long kModeAFirst = 10160, kModeALast = 10161;
constexpr long kModeBOne = 10170, kModeBZero = 10171, kModeBTwo = 10172;
constexpr long kDirectorsRedraw = 11602;
constexpr long kRedrawAll = 11603;
constexpr long kModeCFirst = 12000, kModeCLast = 12003;
constexpr long kConsensusChanged = 12004;
// The companion's and the desktop's windows: the primer designer's own program, the product's
// support folder, the ambiguity helper and the browser of the tools' results.
constexpr long kFindAgain = 15575;
constexpr long kSaveTraceLayout = 2556;
constexpr long kLaunchPrimerProgram = 2020, kOpenSupportFolder = 2021, kAmbiguityHelper = 10012,
               kToolResultsBrowser = 11189;
// The project window answers them; they make sense only for a project that has sessions.
constexpr long kOpenCompanionSession = 19695, kDeleteCompanionSessions = 19696;
} // namespace Cmd

// The window menus and the director kind each lists (0 trace, 1 molecule, 2 contig editor,
// 3 validation); validation windows are not made by this program yet, so menu 119 stays empty.
struct WindowMenu {
    short menuId;
    int kind;
};
constexpr WindowMenu kWindowMenus[] = {{116, 2}, {117, 1}, {118, 0}, {119, 3}};
constexpr short kTemplatesMenuId = 167;
// The menu whose items follow the shown features: Show Features takes it off the bar at each switch
// (the manager keeps it while another user still holds it), and whoever needs it next builds it
// anew for the new setting.
constexpr short kFeatureDependentMenuId = 138;
constexpr std::int16_t kRevertAlert = 1200;
constexpr std::int16_t kCodesAllOneColourAlert = 2080, kNoConfidenceThresholdsAlert = 2910;

int KindOfDirector(CBureaucrat* director)
{
    if (dynamic_cast<CConcensusDoc*>(director))
        return 2;
    if (dynamic_cast<CMoleculeDoc*>(director))
        return 1;
    if (dynamic_cast<CTraceDoc*>(director))
        return 0;
    return -1;
}

// The windows of one kind, in the desktop's order (front first).
std::vector<CWindow*> WindowsOfKind(int kind)
{
    std::vector<CWindow*> found;
    if (!gDesktop)
        return found;
    for (long index = 1; index <= gDesktop->CountWindows(); ++index)
        if (CWindow* window = gDesktop->GetWindowByIndex(index))
            if (window->IsVisible() && KindOfDirector(window->GetNextHandler()) == kind)
                found.push_back(window);
    return found;
}

const char* PrefixOfKind(int kind) { return kind == 0 ? "{Experimental Data} " : kind == 3 ? "Validate mtDNA Profiles @" : ""; }

void SetHeaderMode(char which, std::int16_t value)
{
    CProject* project = HasTheGelApp() ? TheGelApp()->GetProject() : nullptr;
    CDBProjectHeader* header = project ? project->GetProjectHeader() : nullptr;
    if (!header)
        return;
    if (which == 'A')
        header->SetDisplayModeA(value);
    else
        header->SetDisplayModeB(value);
}

} // namespace

void StripPStringPrefix(const unsigned char* prefix, unsigned char* title)
{
    if (!prefix || !title || title[0] < prefix[0])
        return;
    for (unsigned i = 1; i <= prefix[0]; ++i)
        if (title[i] != prefix[i])
            return;
    const unsigned rest = title[0] - prefix[0];
    for (unsigned i = 1; i <= rest; ++i)
        title[i] = title[i + prefix[0]];
    title[0] = static_cast<unsigned char>(rest);
}

bool CGelApp::IsProjectOpen() const
{
    return fProject && fProject->GetDatabase() && fProject->GetDatabase()->HasDatabase();
}

void CGelApp::MakeBartender()
{
    // The menu-bar manager over Readweaver's own bar; drawn once start-up has set the menus up.
    // The framework deletes its menu bar through gBartender alone: a manager it no longer holds
    // is gone, and its keeper must not hand it out again.
    if (gBetterBartender && gBartender != gBetterBartender)
        gBetterBartender = nullptr;
    CreateMenuBarManager(kMenuBarId);
}

namespace {

// Sends the command to every open window's director. It walks a copy of the list, and skips a
// director that an earlier one's answer closed: a window may close itself while it redraws.
void TellEveryDirector(CPtrArray<CDirector>* directors, long command)
{
    if (!directors)
        return;
    std::vector<CDirector*> each;
    CPtrArrayIterator<CDirector> walk(directors);
    CDirector* director = nullptr;
    while (walk.Next(director))
        if (director)
            each.push_back(director);
    for (CDirector* one : each)
        if (directors->Contains(one))
            one->HandleCommand(command);
}

} // namespace

void CGelApp::UpdateAllDirectors() { TellEveryDirector(GetDirectors(), Cmd::kDirectorsRedraw); }

void CGelApp::OpenProjectCommand()
{
    // The file is chosen and found sound before the open project closes: a damaged file, or a
    // cancelled choice, leaves the user's project as it was.
    const Path chosen = ChooseFileToOpen({MakeProjectFilesFilter(), MakeAllDocumentsFilter()},
                                         ThePreferenceTable().GetFolder("MRUforProject"));
    if (!chosen.empty()) {
        ThePreferenceTable().SetPath("MRUforProject", chosen.parent());
        FSSpec spec{};
        if (OSErr err = FSSpecFromPOSIXPath(chosen.utf8(), &spec))
            throw CException(err);
        if (!ProjectFileOpens(*this, spec, true) || !CloseProject(*this, false))
            return;
        (void)OpenProjectFile(*this, spec, true);
    }
    // The application always shows a project: a cancelled or failed open leaves an untitled one.
    if (!TheProjectGelsDoc())
        CreateUntitledProject(*this);
    if (CDBProjectHeader* header = fProject ? fProject->GetProjectHeader() : nullptr)
        LegacyPreferenceRecord().headerModeC = ConsensusModeOf(*header);
}

bool CGelApp::ReceiveFilesDropped(WindowRecord* window, const std::vector<std::string>& paths)
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    if (!doc || !doc->GetWindow() || doc->GetWindow()->GetMacWindow() != window)
        return false;
    std::vector<FSSpec> files;
    for (const std::string& path : paths) {
        FSSpec spec{};
        if (FSSpecFromPOSIXPath(path, &spec) == noErr)
            files.push_back(spec);
    }
    if (files.empty())
        return false;
    (void)ReceiveDroppedFiles(*this, files);
    return true;
}

void CGelApp::RevertToSaved()
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    // A project without a file of its own that was converted from an older one goes back to
    // that file, converted again.
    const std::string path = ProjectRevertPath(*this);
    const bool reconvert = ProjectFilePath(*this).empty();
    if (!doc || path.empty())
        return;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw CException(fnfErr);
    FSSpec spec{};
    if (OSErr err = FSSpecFromPOSIXPath(path, &spec))
        throw CException(err);
    const std::string date = FormatTimeWithPattern(info.st_mtime, "%A, %B %d, %Y");
    const std::string time = FormatTimeWithPattern(info.st_mtime, "%I:%M:%S %p");
    const std::string name = path.substr(path.rfind('/') + 1);
    if (ShowAlertWithCStringParams(kRevertAlert, name.c_str(), date.c_str(), time.c_str()) != 1)
        return;
    // The project's changes are to go: the save question is not asked, while the other windows
    // of the project still close first (and may keep it open).
    doc->SetAskOnClose(false);
    if (!CloseProject(*this, false)) {
        if (CProjectGelsDoc* still = TheProjectGelsDoc())
            still->SetAskOnClose(true);
        return;
    }
    (void)OpenProjectFile(*this, spec, true, !reconvert);
    if (!TheProjectGelsDoc())
        CreateUntitledProject(*this);
}

namespace {

// The multiple-trace window while it shows: menu 118 lists it first, above a divider.
CWindow* ShownMultiTraceWindow()
{
    CMultiTraceDoc* traces = CMultiTraceDoc::Current();
    CWindow* window = traces && traces->IsShown() ? traces->GetWindow() : nullptr;
    return window && window->IsVisible() ? window : nullptr;
}

// Brings the item-th window of a window menu's kind to the front.
void SelectWindowFromMenu(int kind, short item)
{
    if (kind == 0)
        if (CWindow* traces = ShownMultiTraceWindow()) {
            if (item == 1) {
                traces->Select();
                return;
            }
            // Item 2 is the divider; the trace windows count from item 3.
            item = short(item - 2);
        }
    std::vector<CWindow*> windows = WindowsOfKind(kind);
    if (item >= 1 && std::size_t(item) <= windows.size())
        windows[std::size_t(item) - 1]->Select();
}

// Appends an enabled item with the title less the prefix, set literally, so that a title holding
// menu metacharacters shows as it is.
void AppendWindowItem(MenuHandle menu, CWindow& window, const std::string& prefixText)
{
    Str255 prefix{};
    prefix[0] = static_cast<unsigned char>(prefixText.size());
    std::copy(prefixText.begin(), prefixText.end(), prefix + 1);
    Str255 title{};
    window.GetTitle(title);
    StripPStringPrefix(prefix, title);
    static const unsigned char kBlank[] = {1, ' '};
    AppendMenu(menu, kBlank);
    SetMenuItemText(menu, CountMenuItems(menu), title);
    EnableMenuItem(menu, CountMenuItems(menu));
}

// Command 2556: the multiple-trace window's and its editor's frames become the layout the editor
// arranges the two by from now on.
void SaveTraceLayout()
{
    CMultiTraceDoc* traces = CMultiTraceDoc::Current();
    CWindow* traceWindow = ShownMultiTraceWindow();
    CConcensusDoc* editor = traces ? traces->GetOwner() : nullptr;
    CWindow* editorWindow = editor ? editor->GetWindow() : nullptr;
    if (!traceWindow || !editorWindow || !traceWindow->GetMacWindow() || !editorWindow->GetMacWindow())
        return;
    Rect editorFrame{}, traceFrame{};
    (void)GetWindowBounds(editorWindow->GetMacWindow(), kWindowContentRgn, &editorFrame);
    (void)GetWindowBounds(traceWindow->GetMacWindow(), kWindowContentRgn, &traceFrame);
    ThePreferenceTable().SetContigChromatogramLayout(editorFrame, traceFrame);
    // The saved layout places the editor from now on, not the editor frame kept before it.
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        preferences->Record().SetInt16(LegacyOffset::useContigEditorBounds, 0);
}

bool CanSaveTraceLayout()
{
    CMultiTraceDoc* traces = CMultiTraceDoc::Current();
    CWindow* traceWindow = ShownMultiTraceWindow();
    CConcensusDoc* editor = traces ? traces->GetOwner() : nullptr;
    CWindow* editorWindow = editor ? editor->GetWindow() : nullptr;
    // While a review runs, its own layout commands keep the arrangement.
    return traceWindow && editorWindow && !CVarianceReviewMgr::Instance().IsReviewing(2) && !traceWindow->IsCollapsed()
           && !editorWindow->IsCollapsed();
}

// Fills the four window menus from the desktop's windows, each item enabled and titled with the
// window's title less its kind's prefix.
void RebuildWindowMenus()
{
    for (const WindowMenu& entry : kWindowMenus) {
        MenuHandle menu = GetMenuHandle(entry.menuId);
        if (!menu)
            continue;
        for (short count = CountMenuItems(menu); count > 0; --count)
            DeleteMenuItem(menu, count);
        const std::vector<CWindow*> windows = WindowsOfKind(entry.kind);
        if (CWindow* traces = entry.kind == 0 ? ShownMultiTraceWindow() : nullptr) {
            AppendWindowItem(menu, *traces, CMultiTraceDoc::kTitlePrefix);
            // The divider stays even without trace windows, so that their items always count
            // from the third.
            static const unsigned char kDivider[] = {2, '(', '-'};
            AppendMenu(menu, kDivider);
        }
        for (CWindow* window : windows)
            AppendWindowItem(menu, *window, PrefixOfKind(entry.kind));
        if (CountMenuItems(menu) > 0) {
            EnableMenuItem(menu, 0);
            // Through the menu-bar manager: the first item's command also enables the Window
            // menu's item that leads to the list, which the manager's pass left off.
            if (gBartender)
                gBartender->EnableCommand(-(long(entry.menuId) * 65536L + 1));
        } else {
            DisableMenuItem(menu, 0);
        }
    }
}

} // namespace

void CGelApp::NewProjectFromTemplate(short item)
{
    const std::string path = fTemplates && item >= 1 ? fTemplates->PathAt(std::size_t(item - 1)) : std::string();
    if (path.empty() || !CloseProject(*this, false))
        return;
    CreateUntitledProject(*this);
    FSSpec spec{};
    if (OSErr err = FSSpecFromPOSIXPath(path, &spec))
        throw CException(err);
    (void)ImportFromProject(*this, spec, true, true);
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        doc->HandleCommand(10001);
    // The template's settings may group differently from the preferences.
    ShowProjectBinningMode();
}

void CGelApp::ApplyDefaultTemplate()
{
    const Path path = ThePreferenceTable().GetTemplateDefaultProjectBlob();
    if (path.empty())
        return;
    bool applied = false;
    try {
        FSSpec spec{};
        if (FSSpecFromPOSIXPath(path.utf8(), &spec) == noErr && ImportFromProject(*this, spec, true, true) == 0)
            if (CProjectGelsDoc* doc = TheProjectGelsDoc()) {
                doc->HandleCommand(10001);
                ShowProjectBinningMode();
                applied = true;
            }
    } catch (const CException&) {
    }
    if (!applied) {
        ShowMessageAlert("Unable to create new project from default template.  Created an empty project with "
                         "default settings instead.");
        ThePreferenceTable().SetTemplateDefaultProjectBlob(Path());
    }
}

std::int16_t CGelApp::ReplaceProjectWithFile(const FSSpec& file)
{
    if (!ProjectFileOpens(*this, file, true))
        return 1;
    if (!CloseProject(*this, false))
        return 2;
    const std::int16_t result = OpenProjectFile(*this, file, true);
    // The application always shows a project: a failed open leaves an untitled one.
    if (!TheProjectGelsDoc())
        CreateUntitledProject(*this);
    return result == 0 ? 0 : result == userCanceledErr ? 2 : 1;
}

void CGelApp::OpenRecentProject(short item)
{
    if (!fRecentProjects || item < 1)
        return;
    const std::size_t index = std::size_t(item - 1);
    const Path path = fRecentProjects->GetPath(index);
    // An entry that no longer leads to a project goes from the list without a message of its own.
    bool failed = path.empty();
    if (!failed) {
        try {
            FSSpec spec{};
            if (OSErr err = FSSpecFromPOSIXPath(path.utf8(), &spec))
                throw CException(err);
            failed = ReplaceProjectWithFile(spec) == 1;
        } catch (...) {
            failed = true;
        }
    }
    if (failed)
        fRecentProjects->Remove(index);
    if (!TheProjectGelsDoc())
        CreateUntitledProject(*this);
}

namespace {
constexpr long kVectorEntryCommand = 10050;
constexpr long kVectorScreenCommand = 10051;
constexpr SInt16 kNoVectorsAlert = 2158;
constexpr long kChooseSoundsFileCommand = 2074;
constexpr long kTestSoundCommand = 2077;
constexpr SInt16 kVolumeOffAlert = 1160;
constexpr SInt16 kTextAlert = 129;
} // namespace

bool CGelApp::OpenSoundsFile(const FSSpec& spec)
{
    const short previous = CurResFile();
    const short file = FSpOpenResFile(&spec, fsRdPerm);
    if (file <= 0) {
        UseResFile(previous);
        return false;
    }
    SetSoundsFile(file);
    // The next start opens the same file: by its name when it lies beside the program, else by
    // its whole path.
    std::string path;
    if (FSSpecToPOSIXPath(&spec, &path) == noErr && !path.empty()) {
        const std::string folder = fProgramFolder.empty() || fProgramFolder.back() == '/' ? fProgramFolder
                                                                                         : fProgramFolder + "/";
        const bool beside = !folder.empty() && path.compare(0, folder.size(), folder) == 0
                            && path.find('/', folder.size()) == std::string::npos;
        RememberSoundsFile(beside ? path.substr(folder.size()) : path);
    }
    UseResFile(previous);
    return true;
}

void CGelApp::ChooseSoundsFile()
{
    static const OSType kSoundsFileTypes[] = {FOUR_CHAR_CODE("\xA4Snd"), 0};
    FSSpec spec{};
    if (ChooseFileOfTypeCodes(&spec, kSoundsFileTypes) && !OpenSoundsFile(spec))
        (void)ShowAlertWithCStringParams(kTextAlert, "Could not open sound file.");
}

void CGelApp::PlayTestSound()
{
    const SInt32 volume = GetSoundVolume();
    if (volume == 0) {
        if (ShowAlertWithCStringParams(kVolumeOffAlert, "") == 2)
            return;
        SetSoundVolume(0x00030003);
    }
    (void)PlaySoundNow(0, "WhoAmI", 0);
    SetSoundVolume(volume);
}

namespace {

// The display switches the views read from the preference record, each a byte that is on when
// not 0: colour bases (kShowOptionA), motifs (B), the features shown in the contig's summary and
// overview (C), the base drawing switch (D) and the confidence classes (kConfidenceRedrawFlag).
// The confidence histogram under each read's bases is the preference "ConfidenceHistogram" (0
// none, 1 or 2).
bool SwitchIsOn(std::size_t offset)
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    return preferences && preferences->Record().Byte(offset) != 0;
}

// Answers whether the switch is on now.
bool ToggleSwitch(std::size_t offset)
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    if (!preferences)
        return false;
    const bool on = preferences->Record().Byte(offset) == 0;
    preferences->Record().SetByte(offset, on ? 1 : 0);
    return on;
}

bool ShowsFeatures() { return SwitchIsOn(LegacyOffset::showOptionC); }
void ToggleShowFeatures() { (void)ToggleSwitch(LegacyOffset::showOptionC); }

// The confidence classes come from the two thresholds: with both at 0 there are none to show, so
// turning them on is refused (turning them off never is).
bool ConfidenceClassesRefused()
{
    CPreferenceMgr* preferences = ThePreferenceManager();
    if (!preferences)
        return true;
    const LegacyPreferenceFileRecord& record = preferences->Record();
    return record.Byte(LegacyOffset::confidenceRedrawFlag) == 0 && record.Byte(LegacyOffset::highConfidence) == 0 &&
           record.Byte(LegacyOffset::lowConfidence) == 0;
}

// 10157 asks for histogram 1, 10158 for 2; asking for the one shown turns it off.
void ToggleConfidenceHistogram(std::int32_t wanted)
{
    CentralizedPreferenceManager& table = ThePreferenceTable();
    table.SetInteger("ConfidenceHistogram", table.GetInteger("ConfidenceHistogram") == wanted ? 0 : wanted);
}

} // namespace

void CGelApp::CloseWindowsOfKind(CWindow* window)
{
    CDirector* director = window ? dynamic_cast<CDirector*>(window->GetNextHandler()) : nullptr;
    if (!director || !gDesktop) {
        CUsesEditorApp::CloseWindowsOfKind(window);
        return;
    }
    const std::type_info& kind = typeid(*director);
    // A closed window leaves the list, so the same place is looked at again.
    long index = 1;
    while (index <= gDesktop->CountWindows()) {
        CWindow* each = gDesktop->GetWindowByIndex(index);
        CDirector* owner = each ? dynamic_cast<CDirector*>(each->GetNextHandler()) : nullptr;
        if (!owner || typeid(*owner) != kind) {
            ++index;
            continue;
        }
        const long before = gDesktop->CountWindows();
        each->Close();
        if (gDesktop->CountWindows() == before)
            ++index; // it stayed (a question answered with Cancel)
    }
}

// ---- the applet menu ----

namespace {

bool IsScriptApplet(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    FSSpec spec{};
    FInfo info{};
    return FSSpecFromPOSIXPath(file.string(), &spec) == noErr && FSpGetFInfo(&spec, &info) == noErr &&
           info.fdType == FOUR_CHAR_CODE("APPL") && info.fdCreator == FOUR_CHAR_CODE("aplt");
}

// The applets of the folder by name; none when the folder cannot be read.
std::vector<std::string> ScriptAppletNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (IsScriptApplet(entry->path()))
            names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string CGelApp::ScriptsFolderPath() { return (ApplicationFolderPath() / "(Readweaver Scripts)").utf8(); }

void CGelApp::BuildAppletMenu() { BuildAppletMenu(ScriptsFolderPath()); }

void CGelApp::BuildAppletMenu(const std::string& scriptsFolder)
{
    if (fAppletMenuBuilt || !gBartender || !GetResource(FOUR_CHAR_CODE("MENU"), kAppletMenuId))
        return;
    try {
        const std::vector<std::string> applets = ScriptAppletNames(scriptsFolder);
        if (applets.empty())
            return;
        gBartender->AddMenuByID(kAppletMenuId, true, 0);
        fAppletMenuBuilt = true;
        fScriptsFolder = scriptsFolder;
        MenuHandle menu = GetMenuHandle(kAppletMenuId);
        for (const std::string& name : applets) {
            if (!menu)
                break;
            // A blank item, then its text as it is: a file name may hold menu metacharacters.
            static const unsigned char kBlank[] = {1, ' '};
            AppendMenu(menu, kBlank);
            Str255 text{};
            StringToPascal(UTF8ToMacRoman(name).substr(0, 255), text);
            SetMenuItemText(menu, CountMenuItems(menu), text);
        }
        DrawMenuBar();
    } catch (...) {
        // Whatever went wrong leaves the menu as far as it got.
    }
}

void CGelApp::LaunchAppletFromMenu(short item)
{
    MenuHandle menu = fAppletMenuBuilt ? GetMenuHandle(kAppletMenuId) : nullptr;
    if (!menu || item < 1 || item > CountMenuItems(menu) || !std::filesystem::is_directory(fScriptsFolder))
        return;
    try {
        Str255 text{};
        GetMenuItemText(menu, item, text);
        const std::string name = MacRomanToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
        FSSpec spec{};
        if (OSErr err = FSSpecFromPOSIXPath((std::filesystem::path(fScriptsFolder) / name).string(), &spec))
            throw CException(err);
        ProcessSerialNumber process{};
        if (OSErr err = LaunchApplicationFile(spec, process))
            throw CException(err);
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4003, 11);
    }
}

// ---- the project's consensus ----

namespace {

// Every contig under the item, refrigerators and folders included.
void ForEachContig(CPersistentAlignment& item, const std::function<void(CPersistentAlignment&)>& action)
{
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index) {
        CPersistentAlignment* child = item.GetChild(index);
        if (!child)
            continue;
        if (child->GetData()->IsContig())
            action(*child);
        else if (child->CountChildren() > 0)
            ForEachContig(*child, action);
    }
}

} // namespace

void CGelApp::RecomputeProjectDisplay()
{
    CPersistentAlignment* root = fProject ? fProject->GetRootFolder() : nullptr;
    if (!root)
        return;
    (void)ShowTimedNotice(kRecomputeNotice);
    struct NoticeClosed {
        ~NoticeClosed()
        {
            CloseTimedNotice(60);
            InitCursor();
        }
    } closed;
    CursorAnimator::Spin();
    // The root is a folder, which keeps no consensus of its own: its contigs are told, each
    // working out its stored consensus again with the settings now in force, so that what is
    // saved and exported is what the windows show.
    ForEachContig(*root, [](CPersistentAlignment& contig) {
        CPersistentAlignmentData& data = *contig.GetData();
        data.RecomputeConsensus(0, data.GetStoredLength(false));
        (void)contig.RecomputeAll();
    });
    MarkProjectModified(root, 2);
    TellEveryDirector(GetDirectors(), Cmd::kConsensusChanged);
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        if (CFinderPane* pane = doc->GetItemPane())
            pane->RefreshItemView();
}

// ---- the repeated selection ----

long CGelApp::ReverseSelectCommand(long command)
{
    switch (command) {
    case 15557: return 15567;
    case 15558: return 15568;
    case 15559: return 15563;
    case 15560: return 15564;
    case 15561: return 15566;
    case 15562: return 15570;
    default: return command;
    }
}

void CGelApp::AdjustSleep(long* sleep)
{
    if (sleep)
        *sleep = long(GetCaretTime());
}

void CGelApp::RecordSelectCommand(long command)
{
    if (command == kRepeatSelectCommand) {
        fSelectNextUsed = true;
        return;
    }
    if (command < kFirstSelectCommand || command > kLastSelectCommand)
        return;
    if (command != fLastSelectCommand) {
        fLastSelectCommand = command;
        if (gBartender) {
            short menuID = 0, item = 0;
            MenuHandle menu = nullptr;
            gBartender->FindCommand(command, &menuID, &menu, &item);
            Str255 text{};
            if (menu)
                GetIndString(text, menuID, short(command - (kFirstSelectCommand - 1)));
            // A missing string keeps the item's text rather than blanking it.
            if (text[0] > 0)
                gBartender->SetCommandText(kRepeatSelectCommand, text);
        }
        fSelectCommandCount = 0;
        RefreshSelectNextTargets();
    }
    ++fSelectCommandCount;
}

void CGelApp::EnableSelectNext()
{
    if (!gBartender)
        return;
    if (fLastSelectCommand != 0)
        gBartender->EnableCommand(kRepeatSelectCommand);
    else
        gBartender->DisableCommand(kRepeatSelectCommand);
}

void CGelApp::DoSelectNext()
{
    fSelectNextUsed = true;
    bool enabled = false;
    if (fLastSelectCommand != 0 && gBartender) {
        short menuID = 0, item = 0;
        MenuHandle menu = nullptr;
        gBartender->FindCommand(fLastSelectCommand, &menuID, &menu, &item);
        enabled = menu && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, MenuItemIndex(item));
    }
    if (!enabled || !gTarget) {
        SysBeep(1);
        return;
    }
    gTarget->HandleCommand((Platform::CurrentModifiers() & shiftKey) ? ReverseSelectCommand(fLastSelectCommand)
                                                                      : fLastSelectCommand);
}

void CGelApp::RefreshSelectNextTargets()
{
    CPtrArray<CDirector>* directors = GetDirectors();
    if (!directors)
        return;
    CPtrArrayIterator<CDirector> walk(directors);
    CDirector* director = nullptr;
    while (walk.Next(director))
        if (auto* editor = dynamic_cast<CConcensusDoc*>(director))
            if (CAgentPane* status = editor->GetAgentPane())
                status->UpdateMessage();
}

void CGelApp::ShowSelectNextSpacebarTip()
{
    if (fSpacebarTipShown || fLastSelectCommand == 0 || fSelectNextUsed || fSelectCommandCount <= 2)
        return;
    if (!ThePreferenceTable().GetDontShowAgainSelectNextSpacebar()) {
        InitCursor();
        CProjectGelsDoc* doc = TheProjectGelsDoc();
        WindowPtr over = doc && doc->GetWindow() ? doc->GetWindow()->GetMacWindow() : nullptr;
        bool boxChecked = false;
        if (AskQuestionWithCheckbox(kSpacebarTipDialog, over, &boxChecked, true, "") && boxChecked)
            ThePreferenceTable().SetDontShowAgainSelectNextSpacebar();
    }
    fSpacebarTipShown = true;
}

// New Sequence: an empty sequence named by the user, in the project and open in its editor.
void CGelApp::NewSequence()
{
    CProjectGelsDoc* document = TheProjectGelsDoc();
    if (!fProject || !document || !fProject->CheckCapacity(1))
        return;
    if (CPersistentAlignment* item = ProjectWindowCommands::NewItem(*document, false))
        (void)item->OpenEditor(nullptr, true, nullptr);
}

namespace {

// A request to the companion, which is started when it is not running; a failure of the link is
// told in its alert and the program goes on.
template <class Request>
void AskCompanion(Request&& request)
{
    try {
        BridgeStartIfNotStarted();
        BridgeCallGuard guard;
        request();
        guard.End();
    } catch (const VXRException& failure) {
        ShowBridgeFailureAlert(failure);
    }
}

// The primer designer's own program, beside the folder that holds this one's. It is a program
// of its own that need not be installed with this one; when it is missing the person is told so
// by its name and where it was looked for, not with a file system's error number.
void LaunchPrimerProgram()
{
    try {
        const std::string program = ZuzoDorOdaverPath().utf8();
        std::error_code ignored;
        if (!std::filesystem::exists(program, ignored)) {
            ShowMessageAlertString("ZuzoDorOdaver is not installed. Readweaver looks for it at " + program + ".");
            return;
        }
        FSSpec spec{};
        if (OSErr err = FSSpecFromPOSIXPath(program, &spec))
            throw CException(err);
        ProcessSerialNumber process{};
        if (OSErr err = LaunchApplicationFile(spec, process))
            throw CException(err);
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4001, 18);
    }
}

// The contig editor as the base search's target: its rows, or the one row or bases selected.
class EditorBaseSearch : public BaseFindTarget {
public:
    explicit EditorBaseSearch(CConcensusDoc& editor) : editor_(editor) {}
    bool FindBases(long kind, long searchMode, const std::string& letters) override
    {
        return editor_.FindInContig(kind, searchMode, letters);
    }

private:
    CConcensusDoc& editor_;
};

// A trace window as the base search's target, through its document's search hook.
class ItemWindowBaseSearch : public BaseFindTarget {
public:
    explicit ItemWindowBaseSearch(CDocumentExt& document) : document_(document) {}
    bool FindBases(long kind, long searchMode, const std::string& letters) override
    {
        Str255 pattern{};
        (void)StringToPascal(letters, pattern);
        return document_.FindNext(OSType(kind), OSType(searchMode), pattern);
    }

private:
    CDocumentExt& document_;
};

// Find Again in a trace window, which repeats no finds of its own: the search hook with the last
// dialog's pattern, alert 2011 over the window when nothing follows.
void FindAgainInItemWindow(CDocumentExt& document)
{
    CWindow* window = document.GetWindow();
    WindowPtr mac = window ? window->GetMacWindow() : nullptr;
    try {
        if (LastFindDialogKind() == 1) {
            ItemWindowBaseSearch target(document);
            (void)FindBasesAgain(target, mac);
            return;
        }
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        const std::string query = preferences.GetString("LastFindAminoAcidQuery");
        const OSType frames = preferences.GetInteger("LastFindAminoAcidFrames") != 0 ? CDocumentExt::kKindAminoAcids6
                                                                                      : CDocumentExt::kKindAminoAcids3;
        Str255 pattern{};
        (void)StringToPascal(query, pattern);
        if (!document.FindNext(CDocumentExt::kFindNext, frames, pattern)) {
            PositionDialogResource(FOUR_CHAR_CODE("ALRT"), CMoleculeDoc::kNothingAfterAlert, mac, 2);
            (void)Alert(CMoleculeDoc::kNothingAfterAlert, nullptr);
        }
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4004, 7);
    }
}

// The front window's director when the window is a live one of the framework.
CDirector* FrontDirector()
{
    CWindow* front = gDesktop ? gDesktop->GetTopWindow() : nullptr;
    return front ? dynamic_cast<CDirector*>(front->GetNextHandler()) : nullptr;
}

} // namespace

void CGelApp::FindNextBases(CConcensusDoc& editor)
{
    try {
        EditorBaseSearch target(editor);
        CWindow* window = editor.GetWindow();
        (void)FindBasesAgain(target, window ? window->GetMacWindow() : nullptr);
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4004, 7);
    }
}

void CGelApp::FindNextAminoAcid(CConcensusDoc& editor)
{
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    const std::string query = preferences.GetString("LastFindAminoAcidQuery");
    const long frames = preferences.GetInteger("LastFindAminoAcidFrames") != 0 ? AminoAcidSearchTarget::kSixFrames
                                                                               : AminoAcidSearchTarget::kThreeFrames;
    if (!editor.FindItem(AminoAcidSearchTarget::kAfterSelection, frames, query))
        ShowTextAlert("The item you are searching for does not exist after the current selection.");
}

void CGelApp::FindNext()
{
    // The sequence window repeats its own finds; a contig editor leaves Find Again to the
    // application, which repeats the kind of search its find dialogs made last.
    if (auto* editor = dynamic_cast<CConcensusDoc*>(FrontDirector())) {
        if (LastFindDialogKind() == 1)
            FindNextBases(*editor);
        else
            FindNextAminoAcid(*editor);
    } else if (auto* document = dynamic_cast<CTraceDoc*>(FrontDirector())) {
        if (LastFindDialogKind() != 0)
            FindAgainInItemWindow(*document);
    }
}

void CGelApp::HandleCommand(long command)
{
    if (command < 0) {
        const long menuId = (-command) >> 16;
        const short item = short((-command) & 0xFFFF);
        if (menuId == kTemplatesMenuId) {
            NewProjectFromTemplate(item);
            return;
        }
        if (menuId == RecentProjectList::kMenuId) {
            OpenRecentProject(item);
            return;
        }
        // The application menu's first item, "About Readweaver…", carries no number of its own.
        if (menuId == 1 && item == 1) {
            ShowAboutBox(this);
            return;
        }
        if (menuId == kAppletMenuId) {
            LaunchAppletFromMenu(item);
            return;
        }
        for (const WindowMenu& entry : kWindowMenus)
            if (entry.menuId == menuId) {
                SelectWindowFromMenu(entry.kind, item);
                return;
            }
        CUsesEditorApp::HandleCommand(command);
        return;
    }
    switch (command) {
    case CVarianceReviewMgr::cmdSaveOneTableLayout:
    case CVarianceReviewMgr::cmdSaveTwoTableLayout: (void)CVarianceReviewMgr::Instance().SaveReviewLayout(command); return;
    case Cmd::kBeep: SysBeep(1); return;
    case kRepeatSelectCommand: DoSelectNext(); return;
    case Cmd::kAbout: ShowAboutBox(this); return;
    case kMakerAboutCommand: ShowMakerAboutBox(this); return;
    case Cmd::kPreferences: ShowPreferences(0); return;
    case Cmd::kAutoSave: (void)AutoSaveIfModified(*this); return;
    case Cmd::kShowProjectWindow:
        if (CProjectGelsDoc* doc = TheProjectGelsDoc())
            if (CWindow* window = doc->GetWindow()) {
                window->Show();
                window->Select();
            }
        return;
    case Cmd::kOpenProject:
    case Cmd::kOpenProjectAgain: OpenProjectCommand(); return;
    case Cmd::kNewProject:
        if (CloseProject(*this, false)) {
            // The run's first untitled project takes the default template as it is made; applied
            // here as well, the template's items came into the project twice.
            const bool templateAppliedOnCreation = !fMadeUntitledProject;
            CreateUntitledProject(*this);
            if (!templateAppliedOnCreation)
                ApplyDefaultTemplate();
        }
        return;
    case Cmd::kCloseProject: (void)CloseProject(*this, false); return;
    case RecentProjectList::kClearCommand:
        if (fRecentProjects)
            fRecentProjects->Clear();
        return;
    case Cmd::kRevert: RevertToSaved(); return;
    case Cmd::kSaveAsTemplate:
        if (IsProjectOpen())
            (void)SaveProjectAsTemplate(*this);
        return;
    case Cmd::kNewSequence: NewSequence(); return;
    case Cmd::kHelp: (void)OpenHelpPageOrSay("x_default"); return;
    case Cmd::kFirstReviewTable:
    case Cmd::kSecondReviewTable: {
        // The variance tables: the bases table first, the translated one second.
        CVarianceReviewMgr& tables = CVarianceReviewMgr::Instance();
        if (VarianceDoc* table = command == Cmd::kFirstReviewTable ? tables.GetBasesTable() : tables.GetTranslatedTable())
            if (CWindow* window = table->GetWindow())
                window->Select();
        return;
    }
    case Cmd::kShowFeatures:
        ToggleShowFeatures();
        UpdateAllDirectors();
        if (gBartender)
            gBartender->RemoveMenu(kFeatureDependentMenuId);
        return;
    case Cmd::kColourBases: {
        const bool on = ToggleSwitch(LegacyOffset::showOptionA);
        UpdateAllDirectors();
        // Colouring by a set whose codes share one colour changes nothing the user could see.
        if (CAmbiguityMgr* codes = on && fProject ? fProject->GetAmbiguityManager() : nullptr)
            if (codes->AllCodesSameColour())
                (void)CautionAlert(kCodesAllOneColourAlert, nullptr);
        return;
    }
    case Cmd::kShowMotifs:
    case Cmd::kBaseDrawing:
        (void)ToggleSwitch(command == Cmd::kShowMotifs ? LegacyOffset::showOptionB : LegacyOffset::showOptionD);
        UpdateAllDirectors();
        return;
    case Cmd::kConfidenceClasses:
        if (ConfidenceClassesRefused()) {
            (void)CautionAlert(kNoConfidenceThresholdsAlert, nullptr);
            return;
        }
        (void)ToggleSwitch(LegacyOffset::confidenceRedrawFlag);
        UpdateAllDirectors();
        return;
    case Cmd::kConfidenceHistogram:
    case Cmd::kConfidenceHistogramSecond:
        ToggleConfidenceHistogram(command == Cmd::kConfidenceHistogram ? 1 : 2);
        UpdateAllDirectors();
        return;
    case Cmd::kSave:
    case Cmd::kSaveAs:
        if (command == Cmd::kSave ? SaveCurrentProject(*this) : SaveCurrentProjectAs(*this))
            if (CAutoSaveProcess* autosave = TheAutoSaveProcess())
                autosave->Restart();
        return;
    case Cmd::kModeAFirst:
    case Cmd::kModeALast:
        SetHeaderMode('A', std::int16_t(command - Cmd::kModeAFirst));
        UpdateAllDirectors();
        return;
    case Cmd::kModeBOne:
    case Cmd::kModeBZero:
    case Cmd::kModeBTwo:
        SetHeaderMode('B', command == Cmd::kModeBOne ? 1 : command == Cmd::kModeBZero ? 0 : 2);
        UpdateAllDirectors();
        return;
    case Cmd::kDirectorsRedraw: return;
    case Cmd::kRedrawAll: UpdateAllDirectors(); return;
    case Cmd::kFindAgain: FindNext(); return;
    case Cmd::kSaveTraceLayout: SaveTraceLayout(); return;
    case Cmd::kLaunchPrimerProgram: LaunchPrimerProgram(); return;
    case Cmd::kOpenSupportFolder:
        // Made when missing, then shown by the desktop's file manager.
        AskCompanion([] {
            const Path folder = GetProductSupportFolder();
            folder.createDirectories();
            BridgeOpenExternalFile(folder.utf8());
        });
        return;
    case Cmd::kAmbiguityHelper: {
        AskCompanion([] { BridgeOpenAmbiguityHelper(); });
        // The helper came forward in the companion; the user goes on here.
        const ProcessSerialNumber current{0, kCurrentProcess};
        (void)SetFrontProcess(&current);
        return;
    }
    case Cmd::kToolResultsBrowser:
        AskCompanion([] {
            // The browser watches the folder, so it must be there before any run made it.
            const Path folder = GetProductSupportFolder();
            folder.createDirectories();
            BridgeOpenExternalDataBrowser(folder);
        });
        return;
    case kChooseSoundsFileCommand: ChooseSoundsFile(); return;
    case kTestSoundCommand: PlayTestSound(); return;
    case kVectorScreenCommand:
        // No window screened (no usable vector, or no selection): offer the vector window.
        if (ShowAlertWithCStringParams(kNoVectorsAlert, "") != 2)
            return;
        [[fallthrough]];
    case kVectorEntryCommand:
        // The vector manager and its window are made on first use; a failure takes the manager
        // down again.
        try {
            (void)ShowVectorEntryWindow(this);
        } catch (const std::exception& failure) {
            if (!GetVectorEntryWindow())
                DeleteVectorMgr();
            (void)ReportException(&failure, 4001, 17);
        }
        return;
    case kMotifManagerCommand:
        ShowMotifManager(this);
        return;
    case cmdEditAmbiguityCodes:
        if (!fProject)
            return;
        try {
            if (RunAmbiguityEditor(this, *fProject))
                if (CPersistentAlignment* root = fProject->GetRootFolder())
                    MarkProjectModified(root, 2);
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4001, 19);
        }
        return;
    case kGeneticCodeCommand:
        try {
            (void)ShowGeneticCodeDialog(this);
        } catch (const std::exception& failure) {
            (void)ReportException(&failure, 4001, 1);
        }
        return;
    default: break;
    }
    if (command >= Cmd::kModeCFirst && command <= Cmd::kModeCLast) {
        const auto mode = std::int16_t(command - (Cmd::kModeCFirst - 1));
        CDBProjectHeader* header = fProject ? fProject->GetProjectHeader() : nullptr;
        const std::int16_t before = header ? ConsensusModeOf(*header) : 0;
        LegacyPreferenceRecord().headerModeC = mode;
        if (!header || before == mode)
            return;
        SetConsensusModeOf(*header, mode);
        SetProjectConsensusMethod(mode);
        RecomputeProjectDisplay();
        return;
    }
    if (command == kReferenceFillsHolesCommand) {
        CentralizedPreferenceManager& table = ThePreferenceTable();
        const bool fills = !table.GetRefSeqFillsInHolesInConsensus();
        table.SetRefSeqFillsInHolesInConsensus(fills);
        // The project keeps the setting in the high byte of its mode C field (256 for on).
        if (CDBProjectHeader* header = fProject ? fProject->GetProjectHeader() : nullptr)
            header->SetDisplayModeCHigh(fills ? 256 : 0);
        RecomputeProjectDisplay();
        return;
    }
    CUsesEditorApp::HandleCommand(command);
}

void CGelApp::EnableCommands()
{
    CUsesEditorApp::EnableCommands();
    if (!gBartender)
        return;
    // Quit is always there: a modal dialog in front answers its own menus.
    gBartender->EnableCommand(1);
    gBartender->EnableCommand(kMakerAboutCommand);
    for (long command : {Cmd::kModeAFirst, Cmd::kModeALast, Cmd::kModeBOne, Cmd::kModeBZero, Cmd::kModeBTwo})
        gBartender->EnableCommand(command);
    if (IsProjectOpen())
        for (long command : {Cmd::kCloseProject, Cmd::kShowProjectWindow, Cmd::kSave, Cmd::kSaveAs, Cmd::kSaveAsTemplate,
                 Cmd::kNewSequence, cmdEditAmbiguityCodes})
            gBartender->EnableCommand(command);
    for (long command : {Cmd::kNewProject, Cmd::kOpenProjectAgain, Cmd::kRedrawAll, Cmd::kAbout, Cmd::kPreferences,
             kVectorEntryCommand, kGeneticCodeCommand, kMotifManagerCommand})
        gBartender->EnableCommand(command);
    gBartender->EnableCommand(kChooseSoundsFileCommand);
    // Find Again in a contig editor or a trace window once a find dialog has searched.
    CDirector* front = FrontDirector();
    if ((dynamic_cast<CConcensusDoc*>(front) || dynamic_cast<CTraceDoc*>(front)) && LastFindDialogKind() != 0)
        gBartender->EnableCommand(Cmd::kFindAgain);
    for (long command : {Cmd::kLaunchPrimerProgram, Cmd::kOpenSupportFolder, Cmd::kAmbiguityHelper, Cmd::kToolResultsBrowser})
        gBartender->EnableCommand(command);
    CProject* project = IsProjectOpen() ? GetProject() : nullptr;
    const bool hasSessions = project && !project->GetDeroraraduvSessions().empty();
    for (long command : {Cmd::kOpenCompanionSession, Cmd::kDeleteCompanionSessions})
        if (hasSessions)
            gBartender->EnableCommand(command);
        else
            gBartender->DisableCommand(command);
    for (long command : {Cmd::kShowFeatures, Cmd::kColourBases, Cmd::kShowMotifs, Cmd::kConfidenceHistogram,
             Cmd::kConfidenceHistogramSecond, Cmd::kConfidenceClasses, Cmd::kHelp, Cmd::kSendToCompanion})
        gBartender->EnableCommand(command);
    gBartender->CheckCommand(Cmd::kShowFeatures, ShowsFeatures());
    const std::int32_t histogram = ThePreferenceTable().GetInteger("ConfidenceHistogram");
    gBartender->CheckCommand(Cmd::kConfidenceHistogram, histogram == 1);
    gBartender->CheckCommand(Cmd::kConfidenceHistogramSecond, histogram == 2);
    if (CVarianceReviewMgr::Instance().HasBasesTable())
        gBartender->EnableCommand(Cmd::kFirstReviewTable);
    if (CVarianceReviewMgr::Instance().HasTranslatedTable())
        gBartender->EnableCommand(Cmd::kSecondReviewTable);
    for (const long command : {CVarianceReviewMgr::cmdSaveOneTableLayout, CVarianceReviewMgr::cmdSaveTwoTableLayout})
        if (CVarianceReviewMgr::Instance().CanSaveReviewLayout(command))
            gBartender->EnableCommand(command);
    if (SoundsAvailable())
        gBartender->EnableCommand(kTestSoundCommand);
    if (fRecentProjects)
        fRecentProjects->BuildMenu(*gBartender);
    // The templates are read again at every pass, so that one put into the folder shows at once.
    // Through the menu bar manager: it enables the File menu's item that leads to them, which
    // stayed off on screen when only the submenu's own items were enabled.
    if (fTemplates)
        fTemplates->UpdateMenu(*gBartender);
    if (IsProjectOpen()) {
        for (long command = Cmd::kModeCFirst; command <= Cmd::kModeCLast; ++command)
            gBartender->EnableCommand(command);
        gBartender->EnableCommand(kReferenceFillsHolesCommand);
        if (CPersistentAlignment* root = fProject->GetRootFolder();
            root && root->GetData()->IsModifiedInTree() && !ProjectRevertPath(*this).empty())
            gBartender->EnableCommand(Cmd::kRevert);
        RebuildWindowMenus();
        if (CanSaveTraceLayout())
            gBartender->EnableCommand(Cmd::kSaveTraceLayout);
    }
    if (fAppletMenuBuilt)
        if (MenuHandle applets = GetMenuHandle(kAppletMenuId)) {
            EnableMenuItem(applets, 0);
            for (short item = 1; item <= CountMenuItems(applets); ++item)
                EnableMenuItem(applets, item);
        }
    if (fProject) {
        CDBProjectHeader* header = fProject->GetProjectHeader();
        const std::int16_t modeA = header ? header->GetDisplayModeA() : 0;
        const std::int16_t modeB = header ? header->GetDisplayModeB() : 0;
        const std::int16_t modeC = header ? ConsensusModeOf(*header) : 2;
        gBartender->CheckCommand(Cmd::kModeAFirst, modeA == 0);
        gBartender->CheckCommand(Cmd::kModeALast, modeA == 1);
        gBartender->CheckCommand(Cmd::kModeBOne, modeB == 1);
        gBartender->CheckCommand(Cmd::kModeBZero, modeB == 0);
        gBartender->CheckCommand(Cmd::kModeBTwo, modeB == 2);
        for (long command = Cmd::kModeCFirst; command <= Cmd::kModeCLast; ++command)
            gBartender->CheckCommand(command, modeC == command - (Cmd::kModeCFirst - 1));
        gBartender->CheckCommand(kReferenceFillsHolesCommand, ThePreferenceTable().GetRefSeqFillsInHolesInConsensus());
        gBartender->EnableCommand(Cmd::kBaseDrawing);
        gBartender->CheckCommand(Cmd::kBaseDrawing, SwitchIsOn(LegacyOffset::showOptionD));
        gBartender->CheckCommand(Cmd::kColourBases, SwitchIsOn(LegacyOffset::showOptionA));
        gBartender->CheckCommand(Cmd::kShowMotifs, SwitchIsOn(LegacyOffset::showOptionB));
        gBartender->CheckCommand(Cmd::kConfidenceClasses, SwitchIsOn(LegacyOffset::confidenceRedrawFlag));
    }
}
