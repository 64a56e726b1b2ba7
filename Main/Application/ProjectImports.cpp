#include "Main/Application/ProjectImports.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/LongPassWait.h"
#include "Main/Application/ProjectFiles.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Application/ProjectViews/CFinderView.h"
#include "Main/Framework/CWindow.h"
#include "Main/ContigModel/CProjectParamMgr.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/CursorAnimator.h"
#include "Main/Features/Dialogs/MotifManager.h"
#include "Main/FileFormats/Formats/AmbiguitySetFile.h"
#include "Main/FileFormats/Formats/TracePrefetch.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Translation/Dialogs/GeneticCodeDialog.h"
#include "Main/Application/detail/ImportDriverCalls.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Main/ProjectRecords/RecordErrors.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Trimming/CVectorMgr.h"
#include "Main/Trimming/ImportTrimming.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DocumentTypes.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/FileDialogs.h"
#include "Main/UIExtensions/FilePanels.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/Aliases.h"
#include "Platform/CFBase.h"
#include "Platform/CFString.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int16_t kProgressDialog = 1026;
constexpr std::int16_t kUserCancelledCode = -128;
constexpr const char* kNotLoadedHeading = "Some of the files you attempted to read did not load.";
constexpr const char* kCouldNotLoadHeading = "Could not load some of the files you selected.";

constexpr OSType Type(const char (&code)[5])
{
    return OSType((std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
                  | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3])));
}

// The program's own types begin with the section sign of Mac OS Roman (0xA4).
constexpr OSType Own(const char (&rest)[4])
{
    return OSType(0xA4000000u | (std::uint32_t(std::uint8_t(rest[0])) << 16) | (std::uint32_t(std::uint8_t(rest[1])) << 8)
                  | std::uint32_t(std::uint8_t(rest[2])));
}

// The Finder types the import dialog lists besides the file endings: its own, then the kinds the
// user added on the File Import page of the preferences (a lab's program that writes sequences
// under a type of its own), so that such a file shows and is taken without its ending being known.
std::vector<OSType> ImportTypesWithUserKinds(std::initializer_list<OSType> own)
{
    std::vector<OSType> types(own);
    if (CPreferenceMgr* preferences = ThePreferenceManager())
        for (const auto& [creator, type] : CFileImportPane::ImportFileKinds(preferences->Record()))
            if (std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(type);
    return types;
}

bool IsCurrentProjectType(OSType type)
{
    return type == Own("3Pr") || type == Own("4Pr") || type == Own("5Pr") || type == Own("6Pr");
}

bool IsNewerProjectType(OSType type)
{
    return type == Own("7Pr") || type == Own("8Pr") || type == Own("9Pr");
}

std::string PathOfSpec(const FSSpec& file)
{
    std::string path;
    (void)FSSpecToPOSIXPath(&file, &path);
    return path;
}

// Why a file handed in for import cannot be read at all, as the end of its notice line; null when
// it can (or when it is missing or a folder, which the recognition below tells as before). Asked
// before anything reads it: a file without read permission would otherwise come back as one the
// program does not recognise, and a pipe would hold the program until something wrote into it.
const char* UnreadableImportEnding(const FSSpec& file)
{
    std::string path;
    if (FSSpecToPOSIXPath(&file, &path) != noErr || path.empty())
        return nullptr;
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return nullptr;
    if (!S_ISREG(info.st_mode))
        return " is not a regular file and was not loaded.";
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES || errno == EPERM ? " could not be read: permission denied." : nullptr;
    struct stat opened{};
    const bool regular = ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode);
    ::close(descriptor);
    return regular || S_ISDIR(opened.st_mode) ? nullptr : " is not a regular file and was not loaded.";
}

std::string NameOf(const FSSpec& file)
{
    return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
}

constexpr const char* kProgressTitle = "Importing";

// Whether the wait notice up now is the imports' progress notice: the one they opened, still
// titled as they titled it (a notice opened since at the same address has a title of its own).
bool ProgressNoticeShown(DialogPtr opened)
{
    DialogPtr notice = GetWaitNotice();
    if (!notice || notice != opened)
        return false;
    Str255 title{};
    GetWTitle(GetDialogWindow(notice), title);
    return PStringToString(title) == kProgressTitle;
}

// The imports' progress notice: opened once, then its texts are changed in place. Opened anew for
// every file, it was a new window each time, which flickered, and took the keyboard from the
// notice the person had just pressed Escape in.
void ShowProgress(const std::string& p0, const std::string& p1, const std::string& p2, const std::string& p3)
{
    static DialogPtr opened = nullptr;
    if (ProgressNoticeShown(opened)) {
        Str255 texts[4]{};
        StringToPString(p0, texts[0], 255);
        StringToPString(p1, texts[1], 255);
        StringToPString(p2, texts[2], 255);
        StringToPString(p3, texts[3], 255);
        ParamText(texts[0], texts[1], texts[2], texts[3]);
        RedrawWaitNotice();
        return;
    }
    ShowWaitNoticeWith(kProgressDialog, p0, p1, p2, p3);
    opened = GetWaitNotice();
    if (opened) {
        Str255 title{};
        StringToPString(kProgressTitle, title, 255);
        SetWTitle(GetDialogWindow(opened), title);
    }
}

// A heading once per file, then the file's line; both end in a return.
void NoticeLine(bool& headingWritten, const char* heading, const std::string& line)
{
    EnsureUserNotice();
    if (!headingWritten) {
        AppendNoticeCStrings(heading, nullptr, nullptr, nullptr, nullptr);
        AppendNoticeReturn();
        headingWritten = true;
    }
    AppendNoticeText(long(line.size()), line.data());
    AppendNoticeReturn();
}

// Fragments anywhere below the items, plus the top-level refrigerators: what the project limit
// counts.
std::int32_t CountedItems(CPersistentAlignment& container, bool topLevel)
{
    std::int32_t count = 0;
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index) {
        CPersistentAlignment* child = container.GetChild(index);
        if (!child)
            continue;
        if (child->GetData()->IsFragment())
            ++count;
        else if (topLevel && child->GetData()->IsFreezer())
            ++count;
        count += CountedItems(*child, false);
    }
    return count;
}

// The children move to the project's top level (with the children notices) and are selected.
void MoveToTopLevel(const std::vector<HXCounted<CPersistentAlignment>>& items, CPersistentAlignment& root)
{
    CAlignmentList added;
    std::vector<CPersistentAlignment*> moved;
    moved.reserve(items.size());
    for (const HXCounted<CPersistentAlignment>& item : items) {
        if (CPersistentAlignment* parent = item->GetParent())
            parent->RemoveChild(item.Get(), false, false);
        moved.push_back(item.Get());
        added.Append(item.Get());
    }
    if (items.empty())
        return;
    // One notice for the whole batch: a notice for each item had the project window sort its
    // rows again after every one, which made importing a file of many records grow with the
    // square of their number.
    root.AppendChildren(moved);
    root.AnnounceChildrenChanged();
    MarkProjectModified(&root, 1);
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        if (CFinderPane* pane = doc->GetItemPane()) {
            pane->RefreshItemView();
            pane->SelectItems(added, true);
        }
}

// The paths of a batch of files, for the trace prefetch that reads them ahead of the import.
// The paths of the files to read ahead: plain files only, since the reading ahead opens each one
// and a pipe would hold it there, and the batch behind it, until something wrote into it.
std::vector<std::string> PathsOf(const std::vector<FSSpec>& files)
{
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const FSSpec& file : files) {
        // Inside an import's wait the scripts are answered while thousands of paths are found.
        (void)LongPassWait::Look();
        std::string path = PathOfSpec(file);
        struct stat info{};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            paths.push_back(std::move(path));
    }
    return paths;
}

// The status dialog of a batch of data files follows at most ten files a second, from the batch's
// first: opening and drawing it for every file took more of a thousand traces' import than
// reading and storing them, and nobody reads a dialog that changes faster.
bool DataFileProgressDue(std::int32_t index)
{
    constexpr UInt32 kProgressTicks = 6;
    static UInt32 shownAt = 0;
    const UInt32 now = TickCount();
    if (index > 1 && now - shownAt < kProgressTicks)
        return false;
    shownAt = now;
    return true;
}

// What CountedItems answered for the batch folder, kept while the folder is the one counted and
// has the children it had then: each file of a batch counted the whole batch again through child
// look-ups that each walk the stored list, which grew with the cube of the batch.
struct BatchCount {
    const CPersistentAlignment* folder = nullptr;
    std::int32_t children = -1;
    std::int32_t counted = 0;
};
BatchCount gBatchCount;

std::int32_t CountedBatchItems(CPersistentAlignment& batch)
{
    if (gBatchCount.folder != &batch || gBatchCount.children != batch.CountChildren())
        gBatchCount = {&batch, batch.CountChildren(), CountedItems(batch, true)};
    return gBatchCount.counted;
}

std::vector<HXCounted<CPersistentAlignment>> ChildrenOf(CPersistentAlignment& container)
{
    std::vector<HXCounted<CPersistentAlignment>> children;
    for (std::int32_t index = 1; index <= container.CountChildren(); ++index)
        if (CPersistentAlignment* child = container.GetChild(index))
            children.push_back(HXCounted<CPersistentAlignment>::Share(child));
    return children;
}

// The children taken out of the container, in name order: sorted as the container's own sort by
// name orders them (stable, by the same comparison) but in memory, and detached in the
// container's own order, where the stored list finds each next entry at once. The container's
// sort moved its stored entries one by one, which for the 9,000 files of one open request kept the
// program from answering for a second and a half.
std::vector<HXCounted<CPersistentAlignment>> TakeChildrenByName(CPersistentAlignment& container)
{
    const std::vector<HXCounted<CPersistentAlignment>> children = ChildrenOf(container);
    for (const HXCounted<CPersistentAlignment>& item : children)
        container.RemoveChild(item.Get(), false, false);
    std::vector<HXCounted<CPersistentAlignment>> sorted;
    sorted.reserve(children.size());
    for (const std::size_t place : CPersistentAlignment::SortedPlaces(children, &CPersistentAlignment::CompareNames))
        sorted.push_back(children[place]);
    return sorted;
}

} // namespace

void EnsureFileFormatRegistry()
{
    ApplicationImports::EnsureFormatRegistry();
}

OSType RecogniseFileType(const FSSpec& file)
{
    FInfo info{};
    return RecogniseFileType(file, FSpGetFInfo(&file, &info) == noErr ? info.fdType : 0);
}

OSType RecogniseFileType(const FSSpec& file, OSType finderType)
{
    static const OSType kKept[] = {Own("3Pr"), Own("4Pr"), Own("5Pr"), Own("6Pr"), Own("Rst"), Type("REnz"),
                                   Own("Amb"), Own("Mot"), Own("Mtf"), Type("Mtf0"), Own("Prm"), Own("Snd"),
                                   Own("Vct"), Own("tSd"), Type("APPL")};
    if (std::find(std::begin(kKept), std::end(kKept), finderType) != std::end(kKept))
        return finderType;
    const std::string name = LowerCaseCopy(NameOf(file));
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".rwp") == 0)
        return Own("6Pr");
    return ApplicationImports::IdentifyPath(PathOfSpec(file));
}

// ---- another project's items ----

std::int16_t ImportProjectItems(CGelApp& app, const FSSpec& file, bool withSettings)
{
    CProject* current = app.GetProject();
    if (!current || !current->GetRootFolder())
        return -1;
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    if (doc)
        doc->SuspendListRefresh();
    std::int16_t result = 0;
    {
        HXCounted<CProject> other;
        try {
            bool readOnly = false;
            // Read-only: the other project is only read, and a file another program has open
            // still imports.
            OpenProject(TheProjectFactory(), other, -1, file, readOnly, true);
            if (!other || !other->GetRootFolder())
                throw CException(RecordCodes::kNotAProject);
            if (withSettings) {
                if (!other->GetProjectParamData())
                    throw CException(RecordCodes::kNotAProject);
                current->GetProjectParamData()->CopyStoredFrom(*other->GetDatabase());
            }
            current->MakeCurrent();
            current->GetRootFolder()->ImportChildren(*other->GetRootFolder(), true);
        } catch (const UserAbortedException&) {
            result = -128;
        } catch (const std::exception& failure) {
            result = ErrorCodeFromException(&failure);
        } catch (...) {
            result = ErrorCodeFromException(nullptr);
        }
        if (other)
            other->CloseItems();
    }
    // The current project's database is the current one again, whatever happened.
    current->MakeCurrent();
    if (result == 0)
        MarkProjectModified(current->GetRootFolder(), 1);
    if (doc)
        doc->ResumeListRefresh();
    return result;
}

std::int16_t ImportFromProject(CGelApp& app, const FSSpec& file, bool showDialog, bool withSettings)
{
    if (showDialog)
        ShowProgress("Importing from project...", NameOf(file), "", kPatience);
    const std::int16_t result = ImportProjectItems(app, file, withSettings);
    if (showDialog)
        CloseWaitNotice();
    if (result != 0) {
        if (!showDialog)
            return result;
        if (result == RecordCodes::kNotAProject)
            (void)ShowAlertWithCStringParams(2018, NameOf(file).c_str());
        else
            ReportErrorCode(result);
        return -128;
    }
    if (CProjectGelsDoc* doc = TheProjectGelsDoc()) {
        doc->RefreshItemList();
        if (doc->GetWindow()) {
            doc->GetWindow()->Show();
            doc->GetWindow()->Select();
        }
    }
    return 0;
}

// ---- data files ----

std::int16_t ImportFileInto(const FSSpec& file, CPersistentAlignment& parent, OSType forcedType)
{
    EnsureFileFormatRegistry();
    try {
        CAlignmentList items;
        CHXNeoDatabase* database = parent.GetData()->GetDatabase();
        CProject* project = HasTheGelApp() ? TheGelApp()->GetProject() : nullptr;
        ApplicationImports::ImportPath(PathOfSpec(file), items, database,
                                       project ? project->GetAmbiguityManager() : nullptr, forcedType);
        for (std::int32_t index = 1; index <= items.GetCount(); ++index)
            parent.AppendChild(items.GetAt(index), true, true);
        return 0;
    } catch (const UserAbortedException&) {
        return -128;
    } catch (const std::exception& failure) {
        return ErrorCodeFromException(&failure);
    } catch (...) {
        return ErrorCodeFromException(nullptr);
    }
}

// ---- hook: end trimming of the imported fragments as the trim-on-import preferences say ----
// (Main/Trimming/ImportTrimming.h). Fragments the trim phases would empty stay as they were and
// are named in the notice window.
static void TrimImportedBatch(const std::vector<HXCounted<CPersistentAlignment>>& imported)
{
    std::vector<CPersistentAlignment*> items;
    for (const HXCounted<CPersistentAlignment>& item : imported)
        items.push_back(item.Get());
    try {
        const ImportTrimReport report = AutoTrimImportedItems(items);
        bool headingWritten = false;
        for (const std::string& name : report.emptied)
            NoticeLine(headingWritten, "Not trimmed: trimming would leave no bases in", name);
    } catch (const std::exception& failure) {
        ReportErrorCode(ErrorCodeFromException(&failure));
    }
}

// Several files may be imported at once: the alert names the one that failed and says why, in
// the reader's words when it gave some (without the path it appends), else in the code's.
static void ReportImportFailure(const std::string& name, std::int16_t code, std::string reason)
{
    if (const std::size_t path = reason.rfind(" (file "); path != std::string::npos)
        reason.erase(path);
    if (reason.empty()) {
        Str255 message;
        reason = GetErrorMessageText(code, message) ? PStringToString(message) : "An unexpected error occurred";
    }
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    ShowMessageAlertString("\xD2" + name + "\xD3 could not be imported: " + reason + " (error " + std::to_string(code) + ").");
}

void ImportSequenceFilePaths(CProjectGelsDoc& doc, const std::vector<std::string>& paths, OSType forcedType)
{
    EnsureFileFormatRegistry();
    CProject& project = CurrentProject();
    CPersistentAlignment& root = CurrentProjectRoot();
    const std::int32_t count = std::int32_t(paths.size());
    std::vector<HXCounted<CPersistentAlignment>> importedForTrim;
    // The list is sorted and laid out once, when the batch is in: each file's refresh sorted the
    // whole project again, and the capacity is counted down instead of counted anew for each
    // file, which walked every item of the project. A thousand traces spent most of their import
    // in these two.
    doc.SuspendListRefresh();
    struct ResumeRefresh {
        CProjectGelsDoc& doc;
        ~ResumeRefresh() { doc.ResumeListRefresh(); }
    } resume{doc};
    std::int32_t remaining = project.RemainingItemCapacity();
    // Traces are read and packed ahead on other processors while this loop stores them in order.
    const TracePrefetch prefetch(paths);
    // A cancel keeps the files stored before it; the file it stopped in left nothing.
    LongPassWait wait;
    for (std::int32_t index = 0; index < count && !wait.Cancelled(); ++index) {
        const std::string& path = paths[std::size_t(index)];
        const std::string name = Path(path).fileName();
        if (DataFileProgressDue(index + 1))
            ShowProgress("Importing...", name, "", "");
        CursorAnimator::Spin();
        std::int16_t code = 0;
        std::string reason;
        try {
            CAlignmentList items;
            ApplicationImports::ImportPath(path, items, project.GetDatabase(), project.GetAmbiguityManager(),
                                           forcedType);
            std::int32_t fragments = 0;
            for (std::int32_t item = 1; item <= items.GetCount(); ++item) {
                CPersistentAlignment* imported = items.GetAt(item);
                fragments += imported->GetData()->IsFragment() ? 1 : 0;
                fragments += imported->GetData()->IsContig() ? imported->CountChildren() : 0;
            }
            // A file whose items do not fit is refused whole (the check shows alert 2225).
            if (fragments > remaining && !project.CheckCapacity(fragments))
                break;
            remaining -= fragments;
            std::vector<HXCounted<CPersistentAlignment>> added;
            for (std::int32_t item = 1; item <= items.GetCount(); ++item)
                added.push_back(HXCounted<CPersistentAlignment>::Share(items.GetAt(item)));
            MoveToTopLevel(added, root);
            importedForTrim.insert(importedForTrim.end(), added.begin(), added.end());
        } catch (const UserAbortedException&) {
            code = -128;
        } catch (const CException& failure) {
            code = failure.code;
            reason = failure.message;
        } catch (const std::exception& failure) {
            code = ErrorCodeFromException(&failure);
        } catch (...) {
            code = ErrorCodeFromException(nullptr);
        }
        if (code == -128)
            break;
        if (code != 0) {
            CloseWaitNotice();
            ReportImportFailure(name, code, reason);
        }
    }
    CloseWaitNotice();
    TrimImportedBatch(importedForTrim);
    doc.RefreshItemList();
}

void ImportSequenceFiles(CProjectGelsDoc& doc, OSType forcedType)
{
    if (!CurrentProject().CheckCapacity(1))
        return;
    InitCursor();
    const std::vector<OSType> types = ImportTypesWithUserKinds(
            {Type("ABI1"), Type(".alf"), Type("NUCL"), Type("_PHD"), Type("ESD1"), Type(".scf"), Type(".seq"), Type("SEQU"),
             Type("DNA "), Type("SEQ_"), Type("xDNA"), Type("xDGN"), Type(".afa"), Type(".cep"), Type("fast"), Type(".fq ")});
    const FileTypeFilterList filters{
        FileTypeFilter("Sequence and Trace Files",
                       {"ab1", "abi", "abd", "alf", "mcv", "scf", "seq", "esd", "fasta", "fa", "phd", "txt", "gb", "gbk",
                        "embl", "ma4", "afa", "cep", "fastq", "fq", "ace", "caf"},
                       std::set<OSType>(types.begin(), types.end())),
        MakeAllDocumentsFilter()};
    const std::vector<Path> chosen = ChooseFilesToOpen(filters, ThePreferenceTable().GetFolder("MRUforProject"));
    std::vector<std::string> paths;
    for (const Path& path : chosen)
        paths.push_back(path.utf8());
    if (!paths.empty())
        ImportSequenceFilePaths(doc, paths, forcedType);
}

void ImportFromProjectFile(CProjectGelsDoc& doc)
{
    (void)doc;
    const Path chosen = ChooseFileToOpen({MakeProjectsFilter(), MakeAllDocumentsFilter()},
                                         ThePreferenceTable().GetFolder("MRUforProject"));
    if (chosen.empty())
        return;
    ThePreferenceTable().SetPath("MRUforProject", chosen.parent());
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(chosen.utf8(), &spec) != noErr)
        return;
    (void)ImportFromProject(*TheGelApp(), spec, true, false);
}

// ---- open by type ----

namespace {

// An enzyme file read by the enzyme manager, vector sites by the vector manager; their failures
// are shown.
void LoadEnzymesFrom(CGelApp& app, const std::string& path)
{
    if (CRestEnzMgr* enzymes = app.GetRestEnzMgr())
        if (const std::int16_t code = enzymes->LoadEnzymeFile(path); code != 0)
            ReportErrorCode(code);
}

void LoadVectorSitesFrom(const std::string& path)
{
    try {
        TheVectorMgr().ImportSitesFile(path, kVectorSitesFileType);
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4004, 11);
    }
}

// The project's ambiguity set replaced by the file's, kept with the project and shown by every
// window, as the Ambiguity Codes dialog's OK does; a file that cannot be read is reported and
// changes nothing.
void LoadAmbiguitySetFrom(CProject& project, const std::string& path)
{
    CAmbiguityMgr* current = project.GetAmbiguityManager();
    if (!current)
        return;
    auto read = std::make_unique<CAmbiguityMgr>(*current);
    ReadAmbiguitySetFile(*read, path);
    if (AmbiguitySetFile::MakeImage(read->GetSet()) == AmbiguitySetFile::MakeImage(current->GetSet()))
        return;
    if (CHXNeoDatabase* database = project.GetDatabase(); database && !project.IsReadOnly())
        read->AddToDatabase(*database);
    project.SetAmbiguityManager(std::move(read));
    AnnounceGeneticCodeChange(nullptr);
}

// A file's items that the project does not keep go from the store with the tree, and the memory
// they held goes back to the system: a refused file of hundreds of megabytes would otherwise stay
// in the next save and in the program's size.
void DiscardImportedTree(CPersistentAlignment& folder)
{
    for (std::int32_t index = folder.CountChildren(); index >= 1; --index) {
        HXCounted<CPersistentAlignment> child = HXCounted<CPersistentAlignment>::Share(folder.GetChild(index));
        if (!child)
            continue;
        DiscardImportedTree(*child);
        folder.RemoveChild(child.Get(), false, true);
    }
}

void DiscardImportedItems(CPersistentAlignment& fileFolder)
{
    DiscardImportedTree(fileFolder);
    fileFolder.ReleaseTree();
    (void)malloc_trim(0);
}

} // namespace


namespace {

// A project among the documents handed in: ^0 names it; item 2 leaves it out.
constexpr std::int16_t kAddProjectItemsAlert = 2002;
constexpr std::int16_t kSkipProjectItem = 2;
constexpr int kOpenDocumentsMode = 2;
bool gProjectItemsAddingConfirmed = false;

} // namespace

std::int16_t OpenFileByType(CGelApp& app, int mode, const FSSpec& file, std::int32_t index, std::int32_t count,
                            HXCounted<CPersistentAlignment>& batchFolder, bool& reported, const OSType* finderType)
{
    CProject* project = app.GetProject();
    CPersistentAlignment* root = project ? project->GetRootFolder() : nullptr;
    if (root && root->CountChildren() > 0 && !root->GetChild(1)) {
        ShowMessageAlert("This project file appears to be corrupted, so no new files can be added to it.  Try "
                         "closing and reopening this project.");
        return -1;
    }
    const std::string name = NameOf(file);
    const std::string progress = "< #" + std::to_string(index) + " of " + std::to_string(count) + " >";
    bool heading = false;
    const std::string quoted = "\"" + name + "\"";
    if (const char* ending = UnreadableImportEnding(file)) {
        NoticeLine(heading, kNotLoadedHeading, quoted + ending);
        reported = true;
        return 0;
    }
    const OSType type = finderType ? RecogniseFileType(file, *finderType) : RecogniseFileType(file);

    if (type == Type("APPL")) {
        NoticeLine(heading, kNotLoadedHeading, quoted + " is another application program and cannot be read as data.");
        reported = true;
        return 0;
    }
    if (IsNewerProjectType(type)) {
        NoticeLine(heading, kNotLoadedHeading, quoted + " was created with a newer version of Readweaver.");
        reported = true;
        return 0;
    }
    if (type == Own("Prm")) {
        NoticeLine(heading, kNotLoadedHeading, quoted + " is an old parameter file and is no longer used.");
        reported = true;
        return 0;
    }
    if (IsCurrentProjectType(type)) {
        // Handed in with other documents, a project's items would join a project that has its own
        // without the person having chosen it: asked once, and the yes holds until the program
        // quits. A drop on the project window is that choice already.
        if (mode == kOpenDocumentsMode && root && root->CountChildren() > 0 && !gProjectItemsAddingConfirmed) {
            CloseWaitNotice();
            if (ShowAlertWithCStringParams(kAddProjectItemsAlert, name.c_str()) == kSkipProjectItem)
                return 0;
            gProjectItemsAddingConfirmed = true;
        }
        ShowProgress("Readweaver Project", name, progress, "");
        const std::int16_t code = ImportFromProject(app, file, false, false);
        CloseWaitNotice();
        if (code != 0) {
            NoticeLine(heading, kCouldNotLoadHeading,
                       code == -108 ? quoted + " did not load, not enough memory available." : quoted + " did not load.");
            reported = true;
        }
        return code;
    }
    // Settings files go to what keeps those settings.
    if (type == Own("Rst") || type == Type("REnz")) {
        ShowProgress("Restriction Enzyme File", name, progress, "");
        LoadEnzymesFrom(app, PathOfSpec(file));
        CloseWaitNotice();
        return 0;
    }
    if (type == Own("Amb")) {
        ShowProgress("Ambiguities", name, progress, "");
        if (project)
            LoadAmbiguitySetFrom(*project, PathOfSpec(file));
        CloseWaitNotice();
        return 0;
    }
    if (type == Own("Mt2") || type == Own("Mot") || type == Own("Mtf") || type == Type("Mtf0")) {
        ShowProgress("Motifs", name, progress, "");
        OpenMotifManager(&app);
        if (TheMotifManager) {
            TheMotifManager->ReadMotifFile(PathOfSpec(file));
            TheMotifManager->ShowManager();
        }
        CloseWaitNotice();
        return 0;
    }
    if (type == Own("Snd")) {
        ShowProgress("Sound File", name, progress, "");
        if (app.OpenSoundsFile(file))
            (void)app.PlaySoundNow(0, "WhoAmI", 0);
        CloseWaitNotice();
        return 0;
    }
    if (type == Own("Vc5") || type == Own("Vct")) {
        ShowProgress("Vector Sites", name, progress, "");
        LoadVectorSitesFrom(PathOfSpec(file));
        CloseWaitNotice();
        return 0;
    }
    if (type == Own("tSd")) {
        // No tablet on this system has sounds of its own.
        NoticeLine(heading, kNotLoadedHeading, quoted + " holds tablet sounds, which this version of Readweaver does not use.");
        reported = true;
        return 0;
    }
    if (!TheProjectGelsDoc() || !project || !root)
        throw CException(-108);
    if (type == 0) {
        // A preference file of ours (someone else's settings, or a saved set) becomes the current
        // one, and the Preferences dialog shows what it holds.
        FInfo info{};
        if (FSpGetFInfo(&file, &info) == noErr && info.fdType == Type("PREF") && info.fdCreator == Own("GEL"))
            if (CPreferenceMgr* preferences = ThePreferenceManager())
                if (preferences->AdoptPreferenceFile(PathOfSpec(file)))
                    return 0;
        NoticeLine(heading, kNotLoadedHeading, quoted + " was not recognized by Readweaver and was not loaded.");
        reported = true;
        return 0;
    }

    if (!batchFolder)
        batchFolder = HXCounted<CPersistentAlignment>::Adopt(project->NewFolder(false));
    HXCounted<CPersistentAlignment> fileFolder = HXCounted<CPersistentAlignment>::Adopt(project->NewFolder(false));
    if (DataFileProgressDue(index))
        ShowProgress("Data File", name, progress, "");
    const std::int16_t code = ImportFileInto(file, *fileFolder);
    if (code == kUserCancelledCode) {
        // Stopped inside the file: none of its items were kept, and the batch ends here.
        DiscardImportedItems(*fileFolder);
        return code;
    }
    if (code != 0) {
        NoticeLine(heading, kNotLoadedHeading, quoted + " could not be read.");
        reported = true;
    }
    const std::int32_t batchCounted = CountedBatchItems(*batchFolder);
    const std::int32_t fileCounted = CountedItems(*fileFolder, true);
    const std::int32_t wanted = batchCounted + fileCounted;
    if (fileFolder->CountChildren() > 0) {
        // A file that does not fit is refused, and the person is told why with the project's
        // limit (the room check's own alert) before the notice line names the file: a line in
        // the Notices window alone, shown only once the batch is over, left a long import
        // looking as if it had simply lost the file. The progress notice goes first, so that the
        // alert is not shown behind it.
        const bool fits = project->RemainingItemCapacity() >= wanted;
        if (!fits)
            CloseWaitNotice();
        if (fits || project->CheckCapacity(wanted)) {
            // A file of thousands of reads: the scripts and the windows are answered between its
            // reading and its storing, each a few tenths of a second.
            (void)LongPassWait::Look();
            const std::vector<HXCounted<CPersistentAlignment>> children = TakeChildrenByName(*fileFolder);
            std::vector<CPersistentAlignment*> moved;
            moved.reserve(children.size());
            for (const HXCounted<CPersistentAlignment>& item : children)
                moved.push_back(item.Get());
            batchFolder->AppendChildren(moved);
            gBatchCount = {batchFolder.Get(), batchFolder->CountChildren(), wanted};
        } else {
            NoticeLine(heading, kNotLoadedHeading, quoted + " did not load, too many fragments in project.");
            reported = true;
            DiscardImportedItems(*fileFolder);
        }
    }
    fileFolder->ReleaseTree();
    // The progress notice stays up for the batch's next file; the batch closes it at its end.
    return code;
}

void FinishFileBatch(CGelApp& app, HXCounted<CPersistentAlignment>& batchFolder)
{
    CProject* project = app.GetProject();
    if (!batchFolder || !project || !project->GetRootFolder())
        return;
    const std::vector<HXCounted<CPersistentAlignment>> children = TakeChildrenByName(*batchFolder);
    (void)LongPassWait::Look();
    MoveToTopLevel(children, *project->GetRootFolder());
    batchFolder = HXCounted<CPersistentAlignment>();
}

// A vector sites file (".vct") read by the vector manager, an enzyme file (".rst") by the enzyme
// manager; true when the file was one of them (read or refused with a message).
static bool OpenManagerFile(CGelApp& app, const Path& path)
{
    std::string extension = path.fileName();
    const std::size_t dot = extension.rfind('.');
    extension = dot == std::string::npos ? std::string() : extension.substr(dot);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".vct") {
        LoadVectorSitesFrom(path.utf8());
        return true;
    }
    if (extension == ".rst" && app.GetRestEnzMgr()) {
        LoadEnzymesFrom(app, path.utf8());
        return true;
    }
    return false;
}

std::int16_t OpenDocuments(CGelApp& app, const std::vector<FSSpec>& files)
{
    HXCounted<CPersistentAlignment> batch;
    bool reported = false;
    std::int16_t result = 0;
    const std::int32_t count = std::int32_t(files.size());
    LongPassWait wait;
    const TracePrefetch prefetch(PathsOf(files));
    for (std::int32_t index = 0; index < count; ++index) {
        if (wait.Cancelled())
            break;
        const FSSpec& file = files[std::size_t(index)];
        try {
            // Vector sites and enzyme files go to their managers, not into the project. (The
            // file's path is worked out once: each time costs a walk of the file system.)
            const Path path(file);
            if (OpenManagerFile(app, path))
                continue;
            // Read once for both questions: whether it is a project, and how it is opened.
            FInfo info{};
            const OSType finderType = FSpGetFInfo(&file, &info) == noErr ? info.fdType : 0;
            if (IsProjectFilePath(path, finderType)) {
                // The open project is replaced: what the batch gathered so far goes into it first.
                FinishFileBatch(app, batch);
                if (ProjectFileOpens(app, file, true) && CloseProject(app, false))
                    (void)OpenProjectFile(app, file, true);
                continue;
            }
            if (!TheProjectGelsDoc())
                CreateUntitledProject(app);
            (void)OpenFileByType(app, 2, file, index + 1, count, batch, reported, &finderType);
        } catch (const std::exception& failure) {
            result = ErrorCodeFromException(&failure);
        }
    }
    // A cancelled batch keeps the files it read whole; the one it stopped in left nothing.
    FinishFileBatch(app, batch);
    CloseWaitNotice();
    if (reported)
        ShowNoticeCentred();
    return result;
}

std::int16_t PrintDocuments(CGelApp& app, const std::vector<FSSpec>& files)
{
    // Sequences and traces only: the binary formats a print request takes by type, and every
    // text format (the files the desktop knows as plain text).
    static const OSType kSequenceTypes[] = {Type(".scf"), Type("ABI1"), Type("DNA "), Type("NUCL"), Type("SEQU"),
                                            Type("SEQ_"), Type("xDGN"), Type("xDNA")};
    if (!TheProjectGelsDoc())
        CreateUntitledProject(app);
    CProject* project = app.GetProject();
    if (!project || !project->GetRootFolder())
        return -108;
    HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
    try {
        const TracePrefetch prefetch(PathsOf(files));
        for (const FSSpec& file : files) {
            const OSType type = RecogniseFileType(file);
            if (std::find(std::begin(kSequenceTypes), std::end(kSequenceTypes), type) == std::end(kSequenceTypes)
                && !ApplicationImports::IsTextFormat(type))
                continue;
            CursorAnimator::Spin();
            if (const std::int16_t code = ImportFileInto(file, *contig))
                return code;
        }
    } catch (const std::exception& failure) {
        return ErrorCodeFromException(&failure);
    }
    CursorAnimator::ShowArrow();
    // Where the new contig goes is ours to choose: one that received reads joins the top level,
    // named by the project's contig counter and selected, so that the person sees what came in.
    if (contig->CountChildren() == 0)
        return 0;
    (void)contig->GetChildExtent();
    std::int32_t number = 1;
    if (CProjectParamMgr* header = project->GetProjectParamData()) {
        header->AdvanceContigCounter();
        number = header->GetContigCounter();
    }
    char name[32];
    std::snprintf(name, sizeof name, "Contig[%04d]", number);
    contig->Rename(name, false);
    CPersistentAlignment* root = project->GetRootFolder();
    root->AppendChild(contig.Get(), true, true);
    MarkProjectModified(root, 1);
    if (CProjectGelsDoc* doc = TheProjectGelsDoc()) {
        doc->RefreshItemList();
        CAlignmentList added;
        added.Append(contig.Get());
        if (CFinderPane* pane = doc->GetItemPane())
            pane->SelectItems(added, true);
    }
    return 0;
}

std::int16_t ReceiveDroppedFiles(CGelApp& app, const std::vector<FSSpec>& files)
{
    if (!TheProjectGelsDoc())
        return 0;
    HXCounted<CPersistentAlignment> batch;
    bool reported = false;
    std::int16_t result = 0;
    const std::int32_t count = std::int32_t(files.size());
    LongPassWait wait;
    const TracePrefetch prefetch(PathsOf(files));
    for (std::int32_t index = 0; index < count && !wait.Cancelled(); ++index) {
        bool fileReported = false;
        try {
            result = OpenFileByType(app, 1, files[std::size_t(index)], index + 1, count, batch, fileReported);
        } catch (const std::exception& failure) {
            result = ErrorCodeFromException(&failure);
        }
        reported |= fileReported;
    }
    FinishFileBatch(app, batch);
    CloseWaitNotice();
    if (CProjectGelsDoc* doc = TheProjectGelsDoc())
        doc->ShowProjectRoot();
    if (reported)
        ShowNoticeCentred();
    return result;
}

void ProjectDragEnter(ProjectDragState& state, const std::vector<bool>& itemsCarryFiles)
{
    state.accept = std::all_of(itemsCarryFiles.begin(), itemsCarryFiles.end(), [](bool file) { return file; });
    state.highlighted = false;
}

bool ProjectDragMove(ProjectDragState& state, Point local, const Rect& portBounds, bool leftSourceWindow)
{
    if (!state.accept || !leftSourceWindow)
        return state.accept && state.highlighted;
    const Rect area{SInt16(portBounds.top + 1), SInt16(portBounds.left + 2), SInt16(portBounds.bottom - 1),
                    SInt16(portBounds.right - 2)};
    const bool inside = local.v >= area.top && local.v < area.bottom && local.h >= area.left && local.h < area.right;
    state.highlighted = inside;
    return inside;
}

namespace {

ProjectDragState gProjectDrag;
const RGBColor kDropHighlightColour{0x3333, 0x6666, 0xCCCC};

// The item view shown in the project window, when `window` is that window.
CFinderView* dropTargetView(WindowRecord* window)
{
    CProjectGelsDoc* doc = TheProjectGelsDoc();
    CWindow* projectWindow = doc ? doc->GetWindow() : nullptr;
    if (!projectWindow || projectWindow->GetMacWindow() != window || !doc->GetItemPane())
        return nullptr;
    return doc->GetItemPane()->GetCurrentView();
}

// A frame two pixels wide just inside the part of the view that shows.
void drawDropHighlight(CFinderView& view)
{
    // Drawn inside the event wait: the port the program had stays current afterwards.
    GrafPtr savedPort = nullptr;
    GetPort(&savedPort);
    view.Prepare();
    LongRect aperture{};
    view.GetAperture(&aperture);
    Rect shown{};
    view.FrameToDrawingRect(&aperture, &shown);
    RGBColor saved{};
    GetForeColor(&saved);
    PenSize(2, 2);
    RGBForeColor(&kDropHighlightColour);
    FrameRect(&shown);
    PenNormal();
    RGBForeColor(&saved);
    SetPort(savedPort);
    CView::ForgetPreparedView();
}

} // namespace

void ProjectDragTracker(short message, WindowRecord* window, Point globalWhere)
{
    CFinderView* view = dropTargetView(window);
    if (!view)
        return;
    constexpr short kEnterHandler = 1, kEnterWindow = 2, kInWindow = 3, kLeaveWindow = 4;
    if (message == kEnterHandler) {
        ProjectDragEnter(gProjectDrag, {});
        return;
    }
    if (!gProjectDrag.accept)
        return;
    if (message == kEnterWindow) {
        gProjectDrag.highlighted = false;
        return;
    }
    const bool wasHighlighted = gProjectDrag.highlighted;
    if (message == kInWindow) {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPort(GetWindowPort(window));
        SetOrigin(0, 0);
        Point local = globalWhere;
        GlobalToLocal(&local);
        Rect portBounds{};
        GetWindowPortBounds(window, &portBounds);
        SetPort(saved);
        CView::ForgetPreparedView();
        const bool inside = ProjectDragMove(gProjectDrag, local, portBounds, true);
        if (inside && !wasHighlighted)
            drawDropHighlight(*view);
        else if (!inside && wasHighlighted)
            view->InvalidateFrame();
        return;
    }
    // Gone or dropped: the highlight goes, and the next drag into the window starts afresh.
    if (message == kLeaveWindow && wasHighlighted)
        view->InvalidateFrame();
}

// ---- a folder, an assembly file, UW project files ----

namespace {

constexpr std::int16_t kFolderScanDialog = 1028;
constexpr std::int16_t kFolderCountAlert = 2005;
constexpr std::int16_t kUWProjectAlert = 2003;
constexpr std::int16_t kTooManyItems = 10009;
constexpr const char* kGenentechNotice = "\xE2\x80\xA2\xE2\x80\xA2 Ascii files are being read as Genentech. \xE2\x80\xA2\xE2\x80\xA2";

// What the project limit counts of items that are not in the project yet: fragments, the reads
// of contigs and what refrigerators hold, the refrigerators themselves.
std::int32_t LimitCountOf(const CAlignmentList& items)
{
    std::int32_t count = 0;
    for (std::int32_t index = 1; index <= items.GetCount(); ++index) {
        CPersistentAlignment* item = items.GetAt(index);
        if (!item)
            continue;
        if (item->GetData()->IsFragment() || item->GetData()->IsFreezer())
            ++count;
        count += CountedItems(*item, false);
    }
    return count;
}

std::vector<HXCounted<CPersistentAlignment>> Shared(const CAlignmentList& items)
{
    std::vector<HXCounted<CPersistentAlignment>> shared;
    for (std::int32_t index = 1; index <= items.GetCount(); ++index)
        if (CPersistentAlignment* item = items.GetAt(index))
            shared.push_back(HXCounted<CPersistentAlignment>::Share(item));
    return shared;
}

// The Genentech chord: Control and Shift held, Command not.
bool GenentechChordHeld()
{
    constexpr UInt16 kCommandKeyCode = 0x37, kShiftKeyCode = 0x38, kControlKeyCode = 0x3B;
    return IsKeyPressed(kControlKeyCode) && IsKeyPressed(kShiftKeyCode) && !IsKeyPressed(kCommandKeyCode);
}

bool EndsWithIgnoringCase(const std::string& name, const char* ending)
{
    const std::string lowered = LowerCaseCopy(name), wanted = LowerCaseCopy(ending);
    return lowered.size() >= wanted.size() && lowered.compare(lowered.size() - wanted.size(), wanted.size(), wanted) == 0;
}

struct FolderCandidate {
    FSSpec file{};
    OSType type = 0;
    std::string path;
};

std::int16_t CodeOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UserAbortedException&) {
        return -128;
    } catch (const std::exception& error) {
        return ErrorCodeFromException(&error);
    } catch (...) {
        return ErrorCodeFromException(nullptr);
    }
}

} // namespace

void CProjectGelsDoc::ImportFolder()
{
    EnsureFileFormatRegistry();
    static const OSType kFolderTypes[] = {Type(".scf"), Type("_CAF"), Type("SEQ_"), Type("SEQU"), Type("NUCL"),
                                          Type("ABI1"), Type("DNA "), Type("xDNA"), Type("xDGN"), Type(".alf")};
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    bool includeText = preferences.GetInteger("ImportFolderIncludeTextFiles") != 0;
    FSSpec chosen{};
    if (!ChooseFolderWithOption(&chosen, preferences.GetFolder("MRUforImportFolder"), kFolderTypes,
                                std::int16_t(std::size(kFolderTypes)), &includeText))
        return;
    const Path folder(chosen);
    preferences.SetPath("MRUforImportFolder", folder);
    preferences.SetInteger("ImportFolderIncludeTextFiles", includeText ? 1 : 0);
    const bool genentech = GenentechChordHeld();
    ApplicationImports::SetReadTextAsGenentech(genentech);
    struct GenentechReset {
        ~GenentechReset() { ApplicationImports::SetReadTextAsGenentech(false); }
    } genentechReset;

    // The scan, in name order (the order the file system lists a folder's entries in).
    std::vector<std::string> names;
    {
        std::error_code error;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder.toFilesystemPath(), error))
            names.push_back(entry.path().filename().string());
        if (error)
            throw CException(OSErrFromErrno(error.value()));
    }
    std::sort(names.begin(), names.end());
    std::vector<FolderCandidate> candidates;
    bool scanNoticeShown = false;
    for (const std::string& name : names) {
        CursorAnimator::Spin();
        const Path path = folder / name;
        FolderCandidate candidate;
        candidate.path = path.utf8();
        FInfo info{};
        const bool listed = name.size() <= 63 && FSSpecFromPOSIXPath(candidate.path, &candidate.file) == noErr
                            && !path.isDirectory() && FSpGetFInfo(&candidate.file, &info) == noErr;
        // Invisible files (and the dot files Linux hides) and subfolders are passed over.
        const bool invisible = !name.empty() && name[0] == '.';
        if (listed && !invisible && !(info.fdFlags & 0x4000)) {
            const bool textFile = info.fdType == Type("TEXT")
                                  || (name.size() >= 5 && (EndsWithIgnoringCase(name, ".TXT") || EndsWithIgnoringCase(name, ".SEQ")));
            if (includeText || !textFile) {
                candidate.type = RecogniseFileType(candidate.file);
                if (candidate.type != 0 && ApplicationImports::CanImport(candidate.type)) {
                    if (!scanNoticeShown && (candidate.type == Type(".scf") || candidate.type == Type("ABI1"))) {
                        ShowWaitNoticeWith(kFolderScanDialog, "", "", "", "");
                        scanNoticeShown = true;
                    }
                    candidates.push_back(candidate);
                }
            }
        }
        if (UserRequestedCancel()) {
            CloseWaitNotice();
            return;
        }
    }
    CloseWaitNotice();

    CProject& project = CurrentProject();
    const std::int32_t count = std::int32_t(candidates.size());
    if (!project.CheckCapacity(count))
        return;
    InitCursor();
    const std::string countText = std::to_string(count);
    if (ShowAlertWithCStringParams(kFolderCountAlert, countText.c_str(), "", "", genentech ? kGenentechNotice : "") != 1)
        return;

    ShowProgress("Importing...", "", "", genentech ? kGenentechNotice : "");
    CAlignmentList collected;
    std::int32_t collectedCount = 0;
    bool lineWritten = false;
    std::int16_t lastFailure = 0;
    std::int32_t percent = 0, threshold = 0;
    LongPassWait wait;
    for (std::int32_t index = 0; index < count; ++index) {
        const FolderCandidate& candidate = candidates[std::size_t(index)];
        CursorAnimator::Spin();
        if (index >= threshold) {
            ShowProgress("Importing...", std::to_string(percent) + "%", "", "");
            percent += 5;
            threshold = std::int32_t(percent / 100.0 * count);
        }
        std::int16_t code = 0;
        FSSpec file = candidate.file;
        Boolean isFolder = false, wasAliased = false;
        if (const OSErr resolved = ResolveAliasFile(&file, true, &isFolder, &wasAliased); resolved != noErr) {
            code = resolved;
        } else {
            try {
                CAlignmentList items;
                ApplicationImports::ImportPath(PathOfSpec(file), items, project.GetDatabase(),
                                               project.GetAmbiguityManager(), 0);
                const std::int32_t wanted = LimitCountOf(items);
                if (project.RemainingItemCapacity() < collectedCount + wanted) {
                    code = kTooManyItems;
                } else {
                    collectedCount += wanted;
                    for (std::int32_t item = 1; item <= items.GetCount(); ++item)
                        collected.Append(items.GetAt(item));
                }
            } catch (...) {
                code = CodeOf(std::current_exception());
            }
        }
        if (code == -128)
            break;
        if (code != 0) {
            const std::string line = "\"" + NameOf(candidate.file) + "\" could not be read.  ";
            EnsureUserNotice();
            AppendNoticeText(long(line.size()), line.data());
            AppendNoticeReturn();
            lineWritten = true;
            lastFailure = code;
        }
        if (wait.Cancelled())
            break;
    }
    if (collected.GetCount() > 0) {
        // In name order, as the files of an open request come in: the project list sorts its
        // items by name as they arrive, and moved the stored entry of each item out of place one
        // by one, renumbering those behind it each time; for 4,500 reads whose names did not
        // follow their files' names that kept the program from answering for seconds.
        std::vector<HXCounted<CPersistentAlignment>> added = Shared(collected);
        std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) {
            return CPersistentAlignment::CompareNames(*a, *b) < 0;
        });
        MoveToTopLevel(added, CurrentProjectRoot());
        CurrentProjectRoot().Touch(this);
        TrimImportedBatch(added);
        RefreshItemList();
    }
    CloseWaitNotice();
    if (lineWritten) {
        const CException failure(lastFailure);
        (void)ReportException(&failure, 4003, 2);
        ShowNoticeCentred();
    }
}

void CProjectGelsDoc::ImportAssemblyProjectFile(OSType type)
{
    EnsureFileFormatRegistry();
    const char* spellings[3] = {"CEP", "cep", "Cep"};
    if (type == Type("_CAF"))
        spellings[0] = "CAF", spellings[1] = "caf", spellings[2] = "Caf";
    else if (type == Type("_ACE"))
        spellings[0] = "ACE", spellings[1] = "ace", spellings[2] = "Ace";
    CFMutableArrayRef extensions = CFArrayCreateMutable(nullptr, 6, &kCFTypeArrayCallBacks);
    for (const char* extension : {"TXT", "txt", "Txt", spellings[0], spellings[1], spellings[2]}) {
        CFStringRef text = CFStringCreateWithCString(nullptr, extension, kCFStringEncodingUTF8);
        CFArrayAppendValue(extensions, text);
        CFRelease(text);
    }
    const OSType types[] = {type, Type("TEXT")};
    // The batch: what qualifies for trimming is trimmed when the command ends, however it ends.
    std::vector<HXCounted<CPersistentAlignment>> batch;
    std::int16_t code = 0;
    try {
        FSSpec file{};
        OSType chosenType = 0;
        const bool chosen = ChooseForeignProject(&file, &chosenType, types, 2, extensions);
        CFRelease(extensions);
        extensions = nullptr;
        if (chosen) {
            ShowProgress("Importing...", NameOf(file), "", "");
            CProject& project = CurrentProject();
            CAlignmentList items;
            ApplicationImports::ImportPath(PathOfSpec(file), items, project.GetDatabase(), project.GetAmbiguityManager(),
                                           type);
            CloseWaitNotice();
            // A file that does not fit is refused whole (the check tells the user of the limit).
            if (!project.CheckCapacity(LimitCountOf(items)))
                throw CException(kTooManyItems);
            batch = Shared(items);
            MoveToTopLevel(batch, CurrentProjectRoot());
            RefreshParameterStatus();
        }
    } catch (...) {
        code = CodeOf(std::current_exception());
    }
    if (extensions)
        CFRelease(extensions);
    CloseWaitNotice();
    TrimImportedBatch(batch);
    if (code != 0 && code != -128)
        ReportErrorCode(code);
}

void CProjectGelsDoc::ImportUWProjectFiles()
{
    EnsureFileFormatRegistry();
    (void)ShowAlertWithCStringParams(kUWProjectAlert, "");
    const FileTypeFilterList filters{FileTypeFilter("UW Project Files", {"fil"}), MakeAllDocumentsFilter()};
    const std::vector<Path> chosen = ChooseFilesToOpen(filters, Path());
    CProject& project = CurrentProject();
    for (const Path& path : chosen) {
        std::int16_t code = 0;
        try {
            FSSpec file{};
            FInfo info{};
            if (const OSErr error = FSSpecFromPOSIXPath(path.utf8(), &file); error != noErr)
                throw CException(error);
            if (const OSErr error = FSpGetFInfo(&file, &info); error != noErr)
                throw CException(error);
            ShowProgress("Importing...", NameOf(file), "", "");
            CAlignmentList items;
            ApplicationImports::ImportPath(path.utf8(), items, project.GetDatabase(), project.GetAmbiguityManager(),
                                           Type("UWPR"));
            if (!project.CheckCapacity(LimitCountOf(items)))
                throw CException(kTooManyItems);
            InitCursor();
            const std::vector<HXCounted<CPersistentAlignment>> added = Shared(items);
            MoveToTopLevel(added, CurrentProjectRoot());
            if (!added.empty())
                CurrentProjectRoot().Touch(this);
            TrimImportedBatch(added);
            RefreshItemList();
        } catch (...) {
            code = CodeOf(std::current_exception());
        }
        CloseWaitNotice();
        if (code == -128)
            break;
        if (code != 0)
            ReportErrorCode(code);
    }
}
