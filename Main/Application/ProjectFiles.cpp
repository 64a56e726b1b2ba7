#include "Main/Application/ProjectFiles.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/CWindowStagger.h"
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProjectParamMgr.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityData.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/FileDisplayName.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/RecentProjectList.h"
#include "Main/ProjectRecords/CDBParameter.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/Files.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kUntitledProject = "Untitled Project";
constexpr std::int16_t kOpenWaitNotice = 3020;
// The status notice of closing a project of more than kStatusNoticeItems top-level items.
constexpr std::int16_t kStatusNotice = 5005;
constexpr std::int32_t kStatusNoticeItems = 120;
constexpr UInt32 kStatusNoticeTicks = 120;
constexpr std::int16_t kSaveWaitNotice = 3021;
constexpr std::int16_t kNotAProjectAlert = 2018;
constexpr std::int16_t kMessageAlert = 140;
// A project of an older format: ^0 names it; item 1 converts it, item 2 cancels.
constexpr std::int16_t kConvertOlderAlert = 2201;
constexpr std::int16_t kConvertCancelItem = 2;
constexpr std::int16_t kSaveFailedAlert = 1112;
constexpr std::int16_t kHeaderVersion = 400;

// A Pascal string of at most 255 bytes.
struct PText {
    explicit PText(const std::string& text)
    {
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        bytes[0] = static_cast<unsigned char>(length);
        std::memcpy(bytes + 1, text.data(), length);
    }
    Str255 bytes{};
};

std::string FileNameOf(const FSSpec& file)
{
    return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
}

void SetWindowTitleText(CProjectGelsDoc& doc, const std::string& title)
{
    if (CWindow* window = doc.GetWindow())
        window->SetTitleFromCString(title.c_str());
}

// Writes back the cached state of the item tree (features, record attributes) so that the
// commit finds it in the records.
void FlushItemsForSave(CPersistentAlignment& item)
{
    CPersistentAlignmentData* data = item.GetData();
    const std::int32_t children = item.CountChildren();
    if (children > 0 || data->IsFolder() || data->IsContig()) {
        data->Store();
        for (std::int32_t index = 1; index <= children; ++index)
            if (CPersistentAlignment* child = item.GetChild(index))
                FlushItemsForSave(*child);
    } else if (data->IsFragment()) {
        data->Store();
    }
}

// A project window that no saved project places opens over a good part of the screen: the
// window's resource is sized for the smallest screens, and on a large one it showed a dozen rows
// in a corner. It only grows, and stays inside the area given. The editors it opens cascade from
// the screen's top left corner, where a grown project window would hide them whenever it came
// forward (a click on the project window, and the editor just opened was gone behind it): grown,
// it stands at the area's right edge, its top where it was, and the cascade shows beside it.
void FitUnsavedProjectWindowToScreen(CWindow& window, const Rect& area)
{
    Rect content{};
    window.GetContentBounds(&content);
    const std::int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    const std::int32_t width = content.right - content.left, height = content.bottom - content.top;
    const std::int32_t wantedWidth = std::clamp<std::int32_t>(areaWidth / 2, width, std::max(width, areaWidth - 40));
    const std::int32_t wantedHeight =
        std::clamp<std::int32_t>(areaHeight * 65 / 100, height, std::max(height, areaHeight - 40));
    if (wantedWidth == width && wantedHeight == height)
        return;
    window.ChangeSize(SInt16(std::min<std::int32_t>(wantedWidth, 32767)), SInt16(std::min<std::int32_t>(wantedHeight, 32767)));
    // The window manager's frame takes a few pixels on the right beside the content.
    constexpr std::int32_t kFrameBesideContent = 5;
    window.MoveTo(SInt16(std::max<std::int32_t>(area.left, area.right - wantedWidth - kFrameBesideContent)), content.top);
}

// The project window at the rectangle its project was saved with, kept inside the screens (below
// the menu bar, 5 pixels in) and no smaller than the window may be; a project that never had a
// window keeps the window's own place, sized to the screen and moved onto it.
void PlaceProjectWindow(CGelApp& app, CWindow& window)
{
    CDBProjectHeader* header = app.GetProject() ? app.GetProject()->GetProjectHeader() : nullptr;
    Rect saved{0, 0, 0, 0};
    if (header)
        saved = Rect{header->GetWindowTop(), header->GetWindowLeft(), header->GetWindowBottom(), header->GetWindowRight()};
    Rect area = Platform::ScreenBounds();
    area.top = SInt16(area.top + Platform::kMenuBarHeight);
    InsetRect(&area, 5, 5);
    if (saved.right <= saved.left || saved.bottom <= saved.top) {
        FitUnsavedProjectWindowToScreen(window, area);
        (void)window.MoveOntoScreen();
        return;
    }
    // The save took the content inset by one pixel.
    InsetRect(&saved, -1, -1);
    std::int32_t width = std::min<std::int32_t>(saved.right - saved.left, area.right - area.left);
    std::int32_t height = std::min<std::int32_t>(saved.bottom - saved.top, area.bottom - area.top);
    std::int32_t left = saved.left, top = saved.top;
    left = std::max<std::int32_t>(std::min<std::int32_t>(left, area.right - width), area.left);
    top = std::max<std::int32_t>(std::min<std::int32_t>(top, area.bottom - height), area.top);
    const Rect limits = window.GetSizeLimits();
    width = std::max<std::int32_t>(width, limits.left);
    height = std::max<std::int32_t>(height, limits.top);
    window.MoveTo(SInt16(left), SInt16(top));
    window.ChangeSize(SInt16(width), SInt16(height));
    (void)window.MoveOntoScreen();
}

// Makes the project window show the application's project: root, title, view, front.
void ShowProjectInWindow(CGelApp& app, CProjectGelsDoc& doc, const std::string& title, long viewCommand)
{
    SetWindowTitleText(doc, title);
    doc.ShowProjectRoot();
    if (CFinderPane* pane = doc.GetItemPane()) {
        pane->HandleCommand(viewCommand);
        pane->RefreshItemView();
    }
    if (CWindow* window = doc.GetWindow()) {
        PlaceProjectWindow(app, *window);
        window->Show();
        window->Select();
    }
}

long DefaultViewCommand()
{
    const std::int32_t preferred = ThePreferenceTable().GetInteger("DefaultProjectView");
    return preferred == CProjectGelsDoc::kSmallIconViewCommand || preferred == CProjectGelsDoc::kLargeIconViewCommand
               ? preferred
               : CProjectGelsDoc::kListViewCommand;
}

// The view command a header keeps in its spare value, 0 when it keeps none.
long StoredViewCommand(CDBProjectHeader* header)
{
    if (!header)
        return 0;
    const std::int32_t stored = header->GetSpareValue();
    return stored == CProjectGelsDoc::kListViewCommand || stored == CProjectGelsDoc::kSmallIconViewCommand
                   || stored == CProjectGelsDoc::kLargeIconViewCommand
               ? stored
               : 0;
}

// Removes a project file the save began, with the finder information kept beside it.
void RemoveBegunProjectFile(const std::string& path)
{
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) == noErr && FSpDelete(&spec) == noErr)
        return;
    std::error_code error;
    std::filesystem::remove(path, error);
}

// A save into a file that already holds something (Save As onto another project, chosen in the
// save panel, which keeps the file as it is) must not destroy it before the new project is whole:
// the store would recreate the file empty first. The old file is moved aside in its folder for
// the length of the save, then removed; a failed save puts it back. A file that held nothing (the
// one the save panel made for the new name) or none at all is not kept: a failed save removes
// what it had begun to write there, so no empty or half-written project is left under the name.
class ReplacedFile {
public:
    explicit ReplacedFile(const std::string& target) : target_(target)
    {
        std::error_code error;
        if (target.empty())
            return;
        const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
        if (!std::filesystem::exists(status) || (std::filesystem::is_regular_file(status) && std::filesystem::file_size(target, error) == 0)) {
            begun_ = true;
            return;
        }
        if (!std::filesystem::is_regular_file(status))
            return;
        const std::filesystem::path path(target);
        aside_ = (path.parent_path() / ("." + path.filename().string() + "." + Path::uniqueName().utf8() + ".old")).string();
        std::filesystem::rename(target, aside_, error);
        if (error)
            throw CException(ioErr);
    }
    ~ReplacedFile()
    {
        std::error_code error;
        if (begun_ && !kept_) {
            std::filesystem::remove(CNeoFileStream::JournalPath(target_), error);
            RemoveBegunProjectFile(target_);
            return;
        }
        if (aside_.empty())
            return;
        if (kept_) {
            std::filesystem::remove(aside_, error);
        } else {
            // The failed save's journal goes with its file: left beside the project put back, the
            // next open would play it back onto that project and cut it to the new file's start.
            std::filesystem::remove(CNeoFileStream::JournalPath(target_), error);
            std::filesystem::remove(target_, error);
            std::filesystem::rename(aside_, target_, error);
        }
    }
    void Keep() { kept_ = true; }

private:
    std::string target_;
    std::string aside_;
    bool begun_ = false;
    bool kept_ = false;
};

// Another program may have deleted the project's file since it was opened, or put another file
// in its place: a save in place then went into the file still held open, which no name reaches
// any more, and the work would be gone with it. A whole copy of that file takes the project's
// name again, with the project's type and creator; until one does, the save failed (the copy
// throws).
void PutProjectFileBackUnderItsName(CHXNeoDatabase& database)
{
    CRwNeoDatabase* store = database.GetDatabase();
    CNeoFileStream* stream = store ? store->GetStream() : nullptr;
    if (!stream || !database.IsOpen() || database.IsReadOnly() || stream->IsFileAtItsPath())
        return;
    stream->PutBackAtItsPath();
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(database.GetPath(), &spec) != noErr)
        return;
    FInfo info{};
    (void)FSpGetFInfo(&spec, &info);
    info.fdType = store->GetFileType();
    info.fdCreator = store->GetCreator();
    (void)FSpSetFInfo(&spec, &info);
}

void ReportSaveError(CGelApp& app, std::int16_t code, const std::string& message)
{
    if (CProject* project = app.GetProject())
        if (CPersistentAlignment* root = project->GetRootFolder())
            root->MarkTreeModified();
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        doc->SetChanged(true);
    CloseWaitNotice();
    switch (code) {
    case RecordCodes::kSaveAsOntoSelf:
        (void)ShowAlertWithCStringParams(kMessageAlert,
                                         "Save Error! You're attempting to \"Save As\" to the same file.  You should just "
                                         "\"Save\" instead.  This operation was not successful, try saving your project "
                                         "to disk again.");
        break;
    case 10014:
    case dskFulErr:
        (void)ShowAlertWithCStringParams(kMessageAlert, "Not enough room to save file on disk.");
        break;
    case wPrErr:
        ShowMessageAlert("Readweaver is unable to write to this location. Please check to see if it is "
                         "write-protected or select a new location.");
        break;
    default:
        if (code == 10031 && !message.empty())
            ShowMessageAlertString(message);
        else
            ReportErrorCode(code);
    }
}

} // namespace

void ShowWaitNoticeWith(std::int16_t dialogId, const std::string& p0, const std::string& p1, const std::string& p2,
                        const std::string& p3)
{
    ParamText(PText(p0).bytes, PText(p1).bytes, PText(p2).bytes, PText(p3).bytes);
    OpenWaitNotice(dialogId);
}

// ---- the document ----

CProjectGelsDoc* CreateProjectDocument(CGelApp& app)
{
    if (TheProjectGelsDoc())
        CProjectGelsDoc::DisposeCurrent();
    return new CProjectGelsDoc(&app);
}

namespace {

// Nothing in a tree that was just saved or opened has unsaved changes: the marks the list left
// while it sorted and laid out the items would otherwise ask the save question at the next close.
void ClearModifiedMarks(CPersistentAlignment& item)
{
    item.GetData()->SetModified(0);
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index)
        if (CPersistentAlignment* child = item.GetChild(index))
            ClearModifiedMarks(*child);
}

} // namespace

void MarkProjectSaved(CGelApp& app)
{
    if (CProject* project = app.GetProject()) {
        if (CPersistentAlignment* root = project->GetRootFolder())
            ClearModifiedMarks(*root);
        if (project->GetDatabase())
            project->GetDatabase()->SetDirty(false);
    }
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        doc->SetChanged(false);
}

std::string ProjectFilePath(CGelApp& app)
{
    CProject* project = app.GetProject();
    return project && project->GetDatabase() ? project->GetDatabase()->GetPath() : std::string();
}

std::string ProjectRevertPath(CGelApp& app)
{
    std::string path = ProjectFilePath(app);
    if (!path.empty())
        return path;
    CProject* project = app.GetProject();
    CPersistentAlignment* root = project ? project->GetRootFolder() : nullptr;
    Str255 source{};
    if (!root || !root->GetData()->GetSourceFileName(source))
        return {};
    path = PascalToString(source);
    std::error_code error;
    if (path.empty() || path.front() != '/' || !std::filesystem::is_regular_file(path, error))
        return {};
    return path;
}

// ---- new ----

void CreateUntitledProject(CGelApp& app)
{
    // The old window goes first: disposing it lets go of the tree it showed.
    if (TheProjectGelsDoc())
        CProjectGelsDoc::DisposeCurrent();
    CProject* current = app.GetProject();
    if (current && current->HasDatabase()) {
        // The same database, emptied: the application keeps its counted project.
        HXCounted<CProject> kept = HXCounted<CProject>::Share(current);
        current->Reset();
        app.SetProject(std::move(kept));
    } else {
        HXCounted<CProject> project;
        NewProject(TheProjectFactory(), project, -1);
        app.SetProject(std::move(project));
    }
    CProjectGelsDoc* doc = CreateProjectDocument(app);
    CPersistentAlignment* root = app.GetProject()->GetRootFolder();
    if (root)
        root->Rename(kUntitledProject, true);
    // A new project groups its fragments as the preferences say, and keeps that as its own.
    if (CParameterMgr* parameters = app.GetProject()->GetParameterManager())
        parameters->SetBinningMode(parameters->GetBinningMode());
    ShowProjectInWindow(app, *doc, kUntitledProject, DefaultViewCommand());
    MarkProjectSaved(app);
    if (app.FirstUntitledProject())
        app.ApplyDefaultTemplate();
    ShowProjectBinningMode();
}

void ShowProjectBinningMode()
{
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        ProjectWindowCommands::ApplyBinningModeFromProject(*doc);
}

// ---- close ----

bool CloseProject(CGelApp& app, bool force)
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    if (!doc)
        return true;
    if (force) {
        doc->ForceClose();
        CProjectGelsDoc::DisposeCurrent();
    } else if (!doc->RequestClose(false)) {
        return false;
    }
    // The closed project's tree is gone with its window; what stays is an empty project, so that
    // the application always has one to add items to.
    if (CProject* project = app.GetProject(); project && project->HasDatabase()) {
        // Letting a large tree go takes a moment: the status notice says so, and stays long enough
        // to be read rather than flash.
        CPersistentAlignment* root = project->GetRootFolder();
        const bool status = root && root->CountChildren() > kStatusNoticeItems;
        if (status)
            (void)ShowTimedNotice(kStatusNotice);
        HXCounted<CProject> kept = HXCounted<CProject>::Share(project);
        project->Reset();
        app.SetProject(std::move(kept));
        if (status)
            CloseTimedNotice(kStatusNoticeTicks);
    }
    return true;
}

// ---- open ----

namespace {

// A project file opened or saved into becomes the first of the recent projects.
void AddToRecentProjects(CGelApp& app, const FSSpec& file)
{
    RecentProjectList* recent = app.GetRecentProjects();
    std::string path;
    if (recent && FSSpecToPOSIXPath(&file, &path) == noErr && !path.empty())
        recent->Add(Path(path));
}

// Codes of a file that is no project or a damaged one, as the store and the records raise them:
// the user is told which file, not only a number.
bool IsDamagedProjectCode(std::int16_t code)
{
    static const std::int16_t kCodes[] = {RecordCodes::kNotAProject, 28787, -3025, -39, 10005, 10011, 10018, 10070, 10100};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

void ReportOpenFailure(const std::string& fileName, std::int16_t code)
{
    if (IsDamagedProjectCode(code))
        (void)ShowAlertWithCStringParams(kNotAProjectAlert, fileName.c_str());
    else
        ReportErrorCode(code);
}

// What keeps a file from being opened at all, as an index of the texts of kUnopenableTexts; 0 when
// nothing does. Looked at before the store reads a byte: a pipe would hold the program in its
// open until something wrote into it, and a folder or a file it may not read would come back as
// a bare error number. The file is opened without waiting and looked at again once open, so a
// pipe put in its place meanwhile is found too.
constexpr short kUnopenableTexts = 2027;
enum : short { kUnopenableFolder = 1, kUnopenableNotPlain = 2, kUnopenableUnreadable = 3 };

short WhyFileCannotBeOpened(const FSSpec& file)
{
    std::string path;
    if (const OSErr error = FSSpecToPOSIXPath(&file, &path); error != noErr || path.empty())
        return 0; // a missing file is the store's to report, as before
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return errno == EACCES ? kUnopenableUnreadable : 0;
    if (S_ISDIR(info.st_mode))
        return kUnopenableFolder;
    if (!S_ISREG(info.st_mode))
        return kUnopenableNotPlain;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES || errno == EPERM ? kUnopenableUnreadable : 0;
    struct stat opened{};
    const bool regular = ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode);
    const bool folder = !regular && S_ISDIR(opened.st_mode);
    ::close(descriptor);
    return regular ? 0 : folder ? kUnopenableFolder : kUnopenableNotPlain;
}

// The text for that index with the file's name in place of its ^0.
std::string UnopenableFileText(short why, const std::string& fileName)
{
    Str255 text{};
    GetIndString(text, kUnopenableTexts, why);
    std::string words(reinterpret_cast<const char*>(text + 1), text[0]);
    if (const std::size_t at = words.find("^0"); at != std::string::npos)
        words.replace(at, 2, fileName);
    return words;
}

} // namespace

bool ProjectFileOpens(CGelApp& app, const FSSpec& file, bool interactive)
{
    if (const short why = WhyFileCannotBeOpened(file)) {
        if (interactive)
            (void)ShowAlertWithCStringParams(kMessageAlert, UnopenableFileText(why, FileNameOf(file)).c_str());
        return false;
    }
    std::int16_t result = 0;
    try {
        CheckProjectFile(TheProjectFactory(), file);
    } catch (const UserAbortedException&) {
        result = -128;
    } catch (const std::exception& failure) {
        result = ErrorCodeFromException(&failure);
    } catch (...) {
        result = ErrorCodeFromException(nullptr);
    }
    // The check made the file's database current for a while.
    if (CProject* project = app.GetProject())
        project->MakeCurrent();
    if (result != 0 && interactive)
        ReportOpenFailure(FileNameOf(file), result);
    return result == 0;
}

std::int16_t OpenProjectFile(CGelApp& app, const FSSpec& file, bool interactive, bool askToConvert)
{
    const std::string fileName = FileNameOf(file);
    CProjectGelsDoc* doc = CreateProjectDocument(app);
    if (interactive)
        ShowWaitNoticeWith(kOpenWaitNotice, fileName, "", "", kPatience);

    std::int16_t result = 0;
    bool readOnly = false;
    try {
        // The old project goes before the new one is read: two large projects never share memory.
        app.SetProject(HXCounted<CProject>());
        HXCounted<CProject> opened;
        OpenProject(TheProjectFactory(), opened, -1, file, readOnly, false);
        app.SetProject(std::move(opened));
    } catch (const std::exception& failure) {
        result = ErrorCodeFromException(&failure);
    } catch (...) {
        result = ErrorCodeFromException(nullptr);
    }
    // A project of an older format opens only as a copy: its items and settings are imported into
    // a new project without a file, which keeps the old file's name, so the old file stays as it
    // is and the next Save asks where the converted project goes.
    bool converted = false;
    if (result == RecordCodes::kOlderKindNeedsReadOnly) {
        result = 0;
        CloseWaitNotice();
        if (interactive && askToConvert &&
            ShowAlertWithCStringParams(kConvertOlderAlert, fileName.c_str()) == kConvertCancelItem) {
            result = -128;
        } else {
            HXCounted<CProject> fresh;
            NewProject(TheProjectFactory(), fresh, -1);
            app.SetProject(std::move(fresh));
            doc->ShowProjectRoot();
            result = ImportFromProject(app, file, interactive, true);
            if (result == 0) {
                // The root remembers the whole path, so that Revert to Saved converts the same file
                // again (a path too long for the record keeps the name alone).
                if (CPersistentAlignment* root = app.GetProject()->GetRootFolder()) {
                    std::string whole;
                    if (FSSpecToPOSIXPath(&file, &whole) != noErr || whole.size() > 255)
                        whole = fileName;
                    Str255 source;
                    StringToPascal(whole, source);
                    root->GetData()->SetSourceFileName(source);
                }
                converted = true;
            }
        }
    }
    if (result == 0 && readOnly && interactive) {
        CloseWaitNotice();
        (void)ShowAlertWithCStringParams(kMessageAlert,
                                         "The file you are attempting to open cannot be opened with write "
                                         "permissions. It will be opened in read-only mode.");
    }

    if (result != 0 || !app.GetProject()) {
        CloseWaitNotice();
        if (result == 0)
            result = RecordCodes::kNotAProject;
        if (interactive && result != -128)
            ReportOpenFailure(fileName, result);
        // The window made for the file goes again, without the save question: it never showed
        // a project of its own.
        if (TheProjectGelsDoc() == doc) {
            doc->SetAskOnClose(false);
            doc->ForceClose();
            CProjectGelsDoc::DisposeCurrent();
        }
        // The application is never left without a project to add items to.
        HXCounted<CProject> empty;
        NewProject(TheProjectFactory(), empty, -1);
        app.SetProject(std::move(empty));
        return result;
    }

    CProject& project = *app.GetProject();
    CheckContigCounter(project);
    // Editors of the opened project cascade from the first place again.
    if (CWindowStagger* stagger = CWindowStagger::Get())
        stagger->Reset();
    CDBProjectHeader* header = project.GetProjectHeader();
    if (header) {
        // The opened project's consensus method becomes the default of later projects.
        LegacyPreferenceRecord().headerModeC = ConsensusModeOf(*header);
        // Whether its reference fills the reads' holes is the project's own, kept beside the
        // method (256 for on; projects from before the switch are off, the default).
        ThePreferenceTable().SetRefSeqFillsInHolesInConsensus(header->GetDisplayModeCHigh() == 256);
    }
    if (CPersistentAlignment* root = project.GetRootFolder())
        root->Rename(fileName, true);
    if (converted) {
        ShowProjectInWindow(app, *doc, FileDisplayName(file), DefaultViewCommand());
        ShowProjectBinningMode();
        if (CPersistentAlignment* root = project.GetRootFolder())
            root->MarkTreeModified();
        CloseWaitNotice();
        return 0;
    }
    const long stored = StoredViewCommand(header);
    ShowProjectInWindow(app, *doc, FileDisplayName(file), stored ? stored : DefaultViewCommand());
    // The window, menus, toolbar and list columns follow the grouping mode saved with the project
    // (a project saved grouping by name must reopen grouping by name), and the project's mode
    // becomes the preference's.
    ShowProjectBinningMode();
    if (CParameterMgr* parameters = project.GetParameterManager())
        ThePreferenceTable().SetBinningMode(parameters->GetBinningMode());
    MarkProjectSaved(app);
    AddToRecentProjects(app, file);
    CloseWaitNotice();
    return 0;
}

// ---- save ----

bool SaveProject(CGelApp& app, const FSSpec* file, bool autosaving)
{
    CProject* project = app.GetProject();
    if (!project || !project->GetDatabase())
        return false;
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    // The store answers a save in place of a read-only project with success while it writes
    // nothing; taken as saved, the changes would be dropped at the next close without a question.
    if (!file && project->GetDatabase()->IsReadOnly()) {
        ReportSaveError(app, wPrErr, "");
        return false;
    }
    try {
        if (CPersistentAlignment* root = project->GetRootFolder())
            FlushItemsForSave(*root);
        std::string name;
        if (file) {
            name = FileNameOf(*file);
            if (CPersistentAlignment* root = project->GetRootFolder())
                root->Rename(name, false);
        } else {
            name = project->GetProjectName();
        }
        ShowWaitNoticeWith(kSaveWaitNotice, name, autosaving ? "Autosaving Project" : "Saving Project", kPatience, "");

        if (CDBProjectHeader* header = project->GetProjectHeader()) {
            header->SetSavedByVersion(kHeaderVersion);
            // The reference filling in force is the project's: a project made while it was on
            // opens with it on again.
            header->SetDisplayModeCHigh(ThePreferenceTable().GetRefSeqFillsInHolesInConsensus() ? 256 : 0);
            if (doc && doc->GetWindow()) {
                Rect bounds{};
                doc->GetWindow()->GetContentBounds(&bounds);
                InsetRect(&bounds, 1, 1);
                header->SetWindowTop(bounds.top);
                header->SetWindowLeft(bounds.left);
                header->SetWindowBottom(bounds.bottom);
                header->SetWindowRight(bounds.right);
            }
            header->SetSpareValue(std::int32_t(doc ? doc->GetViewCommand() : CProjectGelsDoc::kListViewCommand));
        }
        if (CProjectParamMgr* header = project->GetProjectParamData())
            header->Store();
        if (CParameterMgr* parameters = project->GetParameterManager())
            parameters->StoreInto(*project->GetDatabase());

        std::string targetPath;
        if (file && FSSpecToPOSIXPath(file, &targetPath) != noErr)
            targetPath.clear();
        if (targetPath == project->GetDatabase()->GetPath())
            targetPath.clear(); // Save As onto the project's own file is refused by the store
        ReplacedFile replaced(targetPath);
        if (!project->GetDatabase()->Save(file)) {
            CloseWaitNotice();
            return false;
        }
        if (!file)
            PutProjectFileBackUnderItsName(*project->GetDatabase());
        replaced.Keep();
    } catch (const VolumeGone& gone) {
        CloseWaitNotice();
        (void)CloseProject(app, true);
        if (gone.what()[0])
            ShowMessageAlert(gone.what());
        return false;
    } catch (const std::exception& failure) {
        const std::int16_t code = ErrorCodeFromException(&failure);
        const auto* exception = dynamic_cast<const CException*>(&failure);
        ReportSaveError(app, code, exception ? exception->what() : "");
        switch (code) {
        case RecordCodes::kSaveAsOntoSelf:
        case -108: case -61: case -60: case -57: case -53: case -49: case -47: case -46: case -45: case -44: case -35:
            break;
        default: (void)ShowAlertWithCStringParams(kSaveFailedAlert, "");
        }
        CloseWaitNotice();
        return false;
    }
    MarkProjectSaved(app);
    if (doc) {
        std::string title = doc->GetSaveName();
        if (title.empty())
            title = file ? FileDisplayName(*file) : project->GetProjectName();
        SetWindowTitleText(*doc, title);
        doc->GetLayoutPrinting().SetPrintTitle(project->GetProjectName());
    }
    if (file)
        AddToRecentProjects(app, *file);
    CloseWaitNotice();
    return true;
}

bool SaveCurrentProject(CGelApp& app)
{
    CProject* project = app.GetProject();
    if (!project || !project->GetDatabase())
        return false;
    CHXNeoDatabase* database = project->GetDatabase();
    if (database->GetPath().empty() || database->IsReadOnly())
        return SaveCurrentProjectAs(app);
    return SaveProject(app, nullptr, false);
}

bool SaveCurrentProjectAs(CGelApp& app)
{
    CProject* project = app.GetProject();
    if (!project || !project->GetDatabase())
        return false;
    FSSpec chosen{};
    std::int32_t format = 0;
    if (!ChooseProjectSaveFile(&chosen, &format, ThePreferenceTable().GetFolder("MRUforProject")))
        return false;
    ThePreferenceTable().SetPath("MRUforProject", Path(chosen).parent());
    CHXNeoDatabase* database = project->GetDatabase();
    const std::string chosenPath = Path(chosen).utf8();
    const bool sameFile = !database->GetPath().empty() && Path(database->GetPath()).sameLocation(Path(chosenPath));
    if (sameFile && database->IsReadOnly()) {
        ShowMessageAlertString("You cannot replace " + FileNameOf(chosen) + " because it is locked.");
        return false;
    }
    if (format != 0) {
        // A copy in an older format: the project keeps its file, its window and its title.
        if (sameFile) {
            ShowMessageAlert("Unable to overwrite existing project.  Please pick a new location.");
            return false;
        }
        if (WriteProjectCopy(app, chosen, format == 1 ? 2 : 1, nullptr, true) == 0) {
            ShowMessageAlert("A copy of this project has been saved with the specified file format.");
        } else {
            // The save panel made the file for the new name; a copy that failed leaves nothing
            // under it.
            std::error_code error;
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(chosenPath, error))
                && std::filesystem::file_size(chosenPath, error) == 0)
                RemoveBegunProjectFile(chosenPath);
        }
        return false;
    }
    return SaveProject(app, sameFile ? nullptr : &chosen, false);
}

// ---- copies ----

namespace {

// Making the copy's project makes its database and parameter set the current ones; the user's
// project takes them back however the copy ends.
struct CurrentProjectKept {
    CProject* project;
    ~CurrentProjectKept()
    {
        if (project)
            project->MakeCurrent();
    }
};

// The copy takes the user's set the way a set is copied anywhere: the record's fields, then the
// values kept in its attributes. The binning mode goes straight into the record: the manager's own
// setter would also make it the preference.
void CopyAssemblyParameters(const CParameterMgr& from, CParameterMgr& to)
{
    if (!from.HasRecord() || !to.HasRecord())
        return;
    to.GetRecord()->CopyFrom(*from.GetRecord(), true);
    to.SetPrefer3PrimeGap(from.GetPrefer3PrimeGap());
    to.SetRuleComplex(from.GetRuleComplex());
    to.SetExprIsDelimiter(from.GetExprIsDelimiter());
    to.SetActiveAssemblyHandle(from.GetActiveAssemblyHandle());
    if (from.GetRecord()->HasAttribute("AssemblyUserParseRules"))
        to.GetRecord()->SetAttributeString("AssemblyUserParseRules", from.GetRecord()->GetAttributeString("AssemblyUserParseRules"));
    for (std::int32_t index = 0; index < 8; ++index)
        to.SetHandleName(index, from.GetHandleName(index));
    to.SetBatchRevertEnds(from.GetBatchRevertEnds());
    to.GetRecord()->SetAttributeInteger("BinningMode", from.GetBinningMode());
    to.Write();
}

void CopyAmbiguitySet(const CAmbiguityData& from, CAmbiguityData& to)
{
    to.SetName(from.GetName());
    to.SetIupacOnly(from.IsIupacOnly());
    for (std::int32_t code = 0; code < BaseCode::kCodeCount; ++code)
        to.WriteEntry(code, from.ReadEntry(code));
}

// Writes the copy into `scratch`; throws on failure, UserAbortedException on a cancel.
void WriteCopyInto(CProject& current, const FSSpec& scratch, const std::string& rootName, std::int32_t databaseKind,
                   CPersistentAlignment* source)
{
    // The user's ambiguity set is read while the user's database is still the current one.
    HXCounted<CAmbiguityData> ambiguity = HXCounted<CAmbiguityData>::Adopt(CAmbiguityData::Load(*current.GetDatabase()));
    HXCounted<CProject> copy;
    struct ItemsClosed {
        HXCounted<CProject>& copy;
        ~ItemsClosed()
        {
            // After a failed write the store may fail its close as well; the copy is gone either way.
            try {
                if (copy)
                    copy->CloseItems();
            } catch (...) {
            }
        }
    } closed{copy};
    NewProject(TheProjectFactory(), copy, databaseKind);
    ThrowIfUserCancelled();
    CPersistentAlignment* root = copy ? copy->GetRootFolder() : nullptr;
    if (!root)
        throw CException(-108);
    ThrowIfUserCancelled();
    if (source) {
        CPersistentAlignment::CopyItemTo(*source, *root);
    } else if (CPersistentAlignment* currentRoot = current.GetRootFolder()) {
        std::vector<HXCounted<CPersistentAlignment>> children = currentRoot->CopyChildList();
        std::vector<CPersistentAlignment*> items;
        for (const auto& child : children)
            items.push_back(child.Get());
        CPersistentAlignment::CopyItemsTo(*root, items);
    }
    if (CDBProjectHeader* header = copy->GetProjectHeader(); header && current.GetProjectHeader())
        (void)header->CopyFrom(*current.GetProjectHeader(), false);
    if (CProjectParamMgr* header = copy->GetProjectParamData())
        header->Store();
    if (ambiguity && copy->GetAmbiguityManager()) {
        CAmbiguityData& set = copy->GetAmbiguityManager()->GetSet();
        CopyAmbiguitySet(*ambiguity, set);
        set.AddToDatabase(*copy->GetDatabase());
    }
    ThrowIfUserCancelled();
    if (current.GetParameterManager() && copy->GetParameterManager()) {
        CopyAssemblyParameters(*current.GetParameterManager(), *copy->GetParameterManager());
        copy->GetParameterManager()->StoreInto(*copy->GetDatabase());
    }
    ThrowIfUserCancelled();
    root->Rename(rootName, false);
    if (!copy->GetDatabase()->Save(&scratch))
        throw CException(RecordCodes::kWriteError);
}

} // namespace

std::int16_t WriteProjectCopy(CGelApp& app, const FSSpec& file, std::int32_t databaseKind, CPersistentAlignment* source,
                              bool report)
{
    CProject* current = app.GetProject();
    if (!current || !current->GetDatabase())
        return -1;
    CurrentProjectKept kept{current};
    const Path target(file);
    std::int16_t result = 0;
    Path scratch;
    try {
        std::error_code error;
        const std::string own = current->GetDatabase()->GetPath();
        if (!own.empty() && Path(own).sameLocation(target))
            throw CException(RecordCodes::kSaveAsOntoSelf);
        // Never rename over something that is not a plain file (a folder of that name, say).
        if (std::filesystem::exists(std::filesystem::symlink_status(target.toFilesystemPath(), error)) &&
            !std::filesystem::is_regular_file(std::filesystem::symlink_status(target.toFilesystemPath(), error)))
            throw CException(dupFNErr);
        scratch = target.parent() / ("." + target.fileName() + "." + Path::uniqueName().utf8());
        WriteCopyInto(*current, static_cast<FSSpec>(scratch), FileNameOf(file), databaseKind, source);
        std::filesystem::rename(scratch.toFilesystemPath(), target.toFilesystemPath(), error);
        if (error)
            throw CException(ioErr);
        scratch = Path();
        // The type and creator travel with the file, but are set again for file systems that
        // keep them beside it.
        FInfo info{};
        (void)FSpGetFInfo(&file, &info);
        info.fdType = ProjectFile::FileTypeOfKind(databaseKind);
        info.fdCreator = ProjectFile::kCreator;
        (void)FSpSetFInfo(&file, &info);
    } catch (const UserAbortedException&) {
        result = userCanceledErr;
    } catch (const std::exception& failure) {
        result = ErrorCodeFromException(&failure);
    } catch (...) {
        result = ErrorCodeFromException(nullptr);
    }
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove(CNeoFileStream::JournalPath(scratch.utf8()), ignored);
        std::filesystem::remove(scratch.toFilesystemPath(), ignored);
    }
    if (result != 0 && result != userCanceledErr && report)
        ReportSaveError(app, result, "");
    return result;
}

// ---- templates ----

bool SaveProjectAsTemplate(CGelApp& app)
{
    CProject* project = app.GetProject();
    if (!project || !project->GetDatabase())
        return false;
    // A name must stay below the platform's 32 characters; a shortened one keeps 27 and ".rwp".
    constexpr std::size_t kLongestName = 31, kShortenedStem = 27;
    const Path folder = TemplatesFolderPath();
    std::string name = "New Template.rwp";
    for (;;) {
        Path chosen = ChooseSaveFile({MakeProjectFilesFilter()}, folder, name);
        if (chosen.empty())
            return false;
        chosen.ensureExtension(".rwp");
        if (!chosen.parent().sameLocation(folder)) {
            ShowMessageAlert("Projects must be saved to the Templates Folder. The location will be reset to try again.");
            name = chosen.fileName();
            continue;
        }
        if (chosen.fileName().size() > kLongestName) {
            ShowMessageAlertString("Error: The maximum length for a template name is " + std::to_string(kShortenedStem) +
                                   " characters. The template name has been truncated to an acceptable length. Please "
                                   "confirm or change the name and try to save again.");
            name = chosen.fileName().substr(0, kShortenedStem) + ".rwp";
            continue;
        }
        FSSpec spec{};
        if (const OSErr err = FSSpecFromPOSIXPath(chosen.utf8(), &spec); err != noErr && err != fnfErr) {
            ShowMessageAlert("Readweaver was unable to save the template file.");
            return false;
        }
        // The copy reports its own failures.
        return WriteProjectCopy(app, spec, 3, nullptr, true) == 0;
    }
}

// ---- contig counter ----

std::int32_t ContigNumberFromName(const std::string& name, const std::string& pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos)
        return 0;
    const std::string prefix = pattern.substr(0, star), suffix = pattern.substr(star + 1);
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most: a longer number is no contig number this project could have made.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::int32_t(std::stol(digits));
}

std::int32_t HighestContigNumber(CPersistentAlignment& item, const std::string& pattern)
{
    std::int32_t highest = item.IsContig() ? ContigNumberFromName(item.GetName().substr(0, 255), pattern) : 0;
    // The fragments of a contig carry no contig numbers: only containers are walked.
    if (item.IsContig())
        return highest;
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index)
        if (CPersistentAlignment* child = item.GetChild(index))
            highest = std::max(highest, HighestContigNumber(*child, pattern));
    return highest;
}

void CheckContigCounter(CProject& project)
{
    CPersistentAlignment* root = project.GetRootFolder();
    CDBProjectHeader* header = project.GetProjectHeader();
    if (!root || !header)
        return;
    const std::int32_t highest = HighestContigNumber(*root, LegacyPreferenceRecord().contigNameTemplate);
    if (header->GetContigCounter() < highest)
        header->SetContigCounter(highest);
}
