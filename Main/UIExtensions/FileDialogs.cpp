/*
 * Runs the save, open and choose-folder dialogs of Navigation Services and turns their replies
 * into paths. Each chooser fills creation options, creates the dialog with an event handler and a
 * client pointer, and hands it to RunDialog, which reads the reply and disposes of the dialog.
 * While an open dialog runs, its handler and the list filter share one client record: the handler
 * stores the chosen file type there and the filter reads it for each listed item. The client data
 * lives on the chooser's stack, so it must outlast the run. Cancelling gives an empty result.
 */
#include "Main/UIExtensions/FileDialogs.h"

#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/FileHelpers.h"
#include "Platform/CFString.h"
#include "Platform/Events.h"
#include "Platform/UI/Navigation.h"
#include "Platform/UI/Windows.h"

#include <cctype>
#include <filesystem>
#include <locale>
#include <vector>

namespace {

constexpr OSType kAnyType = FOUR_CHAR_CODE("****");

struct CFStringHolder {
    CFStringRef value = nullptr;
    // The value is null when the text is not valid in the given encoding, so users of the holder
    // must allow for that.
    explicit CFStringHolder(const std::string& text, CFStringEncoding encoding = kCFStringEncodingUTF8)
        : value(CFStringCreateWithCString(nullptr, text.c_str(), encoding))
    {
    }
    ~CFStringHolder()
    {
        // CFRelease must not be given null, which a failed conversion leaves here.
        if (value)
            CFRelease(value);
    }
    // A copy would release the same string a second time.
    CFStringHolder(const CFStringHolder&) = delete;
    CFStringHolder& operator=(const CFStringHolder&) = delete;
};

// The client name lives as long as the process: every dialog's options point at it.
CFStringRef ClientName()
{
    static const CFStringRef name = CFStringCreateWithCString(nullptr, "Readweaver", kCFStringEncodingUTF8);
    return name;
}

// Reads an item of a selection the way the dialogs hand them over: as an FSSpec record, which
// also names a file still to be made.
bool PathOfItem(const AEDescList& selection, long index, Path* path)
{
    // Asking for typeFSS makes the Apple Event Manager coerce whatever the list holds. Indexes
    // start at 1, and *path is assigned only if the record can be turned into a path.
    FSSpec spec{};
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    if (AEGetNthPtr(&selection, index, typeFSS, &keyword, &type, &spec, sizeof spec, &size) != noErr)
        return false;
    try {
        *path = Path(Path::utf8From(spec));
    } catch (const std::runtime_error&) {
        return false;
    }
    return !path->empty();
}

// A window of ours behind the dialog redraws when the dialog reports its update event; dialog
// windows are the platform's own business.
void PassUpdateEvent(const NavCBRec* record)
{
    // The event pointer has a meaning only in a kNavCBEvent call, and both handlers pass the
    // record on only for that message.
    const EventRecord* event = record ? record->eventData.eventDataParms.event : nullptr;
    if (!event || event->what != updateEvt)
        return;
    WindowPtr window = GetWindowFromEventMessage(event->message);
    if (!window || GetWindowKind(window) == dialogKind)
        return;
    if (CWindow* object = FindWindowObject(window))
        object->Update();
}

std::string ItemExtension(const std::string& name)
{
    // Only the part after the last dot counts: Reads.FASTA gives fasta and a.tar.gz gives gz. A
    // name without a dot, or ending in one, gives an empty extension. The lower case has to match
    // what MakeFileExtensionSet stores.
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    const std::locale locale;
    for (char& c : extension)
        c = std::tolower(c, locale);
    return extension;
}

// Runs a created dialog; the reply is read only when the user ended it with the wanted action.
// The dialog is disposed of in every case.
template <typename Read>
void RunDialog(NavDialogRef dialog, NavUserAction wanted, Read read, OSErr* failure = nullptr)
{
    // A cancelled dialog ends with another user action, so read is not called and the caller's
    // result stays as it was.
    if (NavDialogRun(dialog) == noErr && NavDialogGetUserAction(dialog) == wanted) {
        NavReplyRecord reply{};
        const OSStatus status = NavDialogGetReply(dialog, &reply);
        // *failure is written only on a real error, so the caller must set it to noErr beforehand;
        // a cancel reported as a status is not counted as one.
        if (status == noErr && reply.validRecord)
            read(reply);
        else if (failure && status != noErr && status != userCanceledErr)
            *failure = OSErr(status);
        NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
}

} // namespace

std::set<std::string> MakeFileExtensionSet(const std::vector<std::string>& extensions)
{
    std::set<std::string> result;
    const std::locale locale;
    // Each extension is copied so that it can be lowered in place; TXT and txt end up as one
    // entry. Extensions are expected without the dot, because ItemExtension returns them that way
    // and .txt would match nothing.
    for (std::string extension : extensions) {
        for (char& c : extension)
            c = std::tolower(c, locale);
        result.insert(extension);
    }
    return result;
}

Path StartLocationFor(const Path& startFolder)
{
    try {
        if (!startFolder.empty() && startFolder.exists())
            return startFolder;
        // Reached for an empty path or a folder that no longer exists; an exception from the check
        // itself leads to the same default.
        return DefaultDialogFolderPath();
    } catch (const std::exception&) {
        return DefaultDialogFolderPath();
    }
}

bool FileTypeFilterAccepts(const FileTypeFilter& filter, const Path& listed)
{
    Path item = listed;
    try {
        // Folders pass whatever the filter says, since otherwise the person could not open them to
        // reach the files inside.
        if (item.isDirectory())
            return true;
        if (!item.exists())
            return false; // a broken link lists nothing
        // A link is judged by the file it leads to (its name and type).
        if (std::filesystem::is_symlink(item.toFilesystemPath()))
            item = Path(std::filesystem::canonical(item.toFilesystemPath()).string());
    } catch (const std::exception&) {
        return false;
    }
    const std::string extension = ItemExtension(item.fileName());
    // The name is tested before the file type, so a matching extension settles the matter without
    // reading the type from disk. An empty string in the set accepts files that have no extension.
    if (filter.extensions.count("*") || filter.extensions.count(extension))
        return true;
    if (filter.types.count(kAnyType))
        return true;
    OSType type = 0;
    try {
        type = item.fileType();
    } catch (const std::exception&) {
        return false;
    }
    // A type of 0 means the file has none, and it is refused even if the filter were to list 0.
    return type != 0 && filter.types.count(type);
}

OSErr FSSpecFromNavReply(const NavReplyRecord& reply, FSSpec* spec)
{
    long count = 0;
    if (OSErr error = AECountItems(&reply.selection, &count); error != noErr)
        return error;
    // The caller gets one record, so an empty or multiple selection is an error rather than a
    // silent pick of the first item.
    if (count != 1)
        return paramErr;
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    if (OSErr error = AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, spec, sizeof *spec, &size); error != noErr)
        return error;
    // An empty name means the record gives a folder only by its own ID in parID. FSMakeFSSpec
    // turns that into the usual form, parent ID plus folder name, and *spec is replaced only if
    // this succeeds.
    if (spec->name[0] == 0) {
        FSSpec folder{};
        if (OSErr error = FSMakeFSSpec(spec->vRefNum, spec->parID, spec->name, &folder); error != noErr)
            return error;
        *spec = folder;
    }
    return noErr;
}

void MakeBaseDialogOptions(NavDialogCreationOptions* options)
{
    *options = NavDialogCreationOptions{};
    // The defaults fill the whole record, so this has to come before the fields set below or it
    // would overwrite them.
    NavGetDefaultDialogCreationOptions(options);
    options->clientName = ClientName();
    options->modality = 1; // kWindowModalityAppModal
}

void MakeOpenDialogOptions(NavDialogCreationOptions* options, const FileTypeFilterList& filters)
{
    MakeBaseDialogOptions(options);
    options->optionFlags |= kNavDontResolveAliases | kNavSelectDefaultLocation;
    // Toggled, not cleared: with the defaults, which carry both, this turns them off.
    options->optionFlags ^= kNavAllowPreviews | kNavAllowMultipleFiles;
    // The caller owns this array and must release it once the dialog has been created, even when
    // creation fails or the filter list is empty.
    options->popupExtension = FilterDescriptions(filters);
}

CFArrayRef FilterDescriptions(const FileTypeFilterList& filters)
{
    // The standard callbacks make the array retain its strings, so each holder may release its own
    // reference at the end of the loop pass. The entries follow the order of the filters, because
    // OpenDialogEventHandler uses the number of the chosen entry as an index into them.
    CFMutableArrayRef popup = CFArrayCreateMutable(nullptr, CFIndex(filters.size()), &kCFTypeArrayCallBacks);
    for (const FileTypeFilter& filter : filters) {
        CFStringHolder description(filter.description);
        if (description.value)
            CFArrayAppendValue(popup, description.value);
    }
    return popup;
}

// Needs a dialog that already exists: it is called from the kNavCBStart message for save and
// folder dialogs, and directly before the run for open dialogs.
void SetDialogStartLocation(NavDialogRef dialog, const Path& startFolder)
{
    const Path folder = StartLocationFor(startFolder);
    AEDesc location{};
    try {
        // A folder can pass the check in StartLocationFor and still have no descriptor made for
        // it, so the default folder gets a try of its own.
        location = AEDesc(folder);
    } catch (const std::runtime_error&) {
        try {
            location = AEDesc(DefaultDialogFolderPath());
        } catch (const std::runtime_error&) {
            return; // the dialog keeps its own default location
        }
    }
    NavCustomControl(dialog, kNavCtlSetLocation, &location);
    // The descriptor's data belongs to this function and is released once the dialog has been told
    // the location.
    AEDisposeDesc(&location);
}

std::string SaveFileNameFromReply(const NavReplyRecord& reply)
{
    if (!reply.saveFileName)
        return {};
    std::vector<char> buffer(1024, '\0');
    while (!CFStringGetCString(reply.saveFileName, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) {
        // CFStringGetCString reports a short buffer and an impossible conversion in the same way,
        // so the doubling needs an end. Sizes run from 1024 up to 33554432 bytes; if that last one
        // fails too, the name comes back empty.
        if (buffer.size() > (1u << 24))
            return {};
        buffer.assign(buffer.size() * 2, '\0');
    }
    return std::string(buffer.data());
}

Path PathFromSaveReply(const NavReplyRecord& reply)
{
    Path chosen;
    if (!PathOfItem(reply.selection, 1, &chosen))
        return Path();
    const std::string name = SaveFileNameFromReply(reply);
    // The platform hands over the file itself, where the toolbox handed over its folder; either
    // way the result is the folder joined with the typed name.
    if (name.empty() || chosen.fileName() == name)
        return chosen;
    return chosen / name;
}

std::vector<Path> PathsFromOpenReply(const NavReplyRecord& reply)
{
    std::vector<Path> paths;
    long count = 0;
    if (AECountItems(&reply.selection, &count) != noErr)
        return paths;
    for (long index = 1; index <= count; ++index) {
        Path path;
        // All or nothing: one item that cannot be turned into a path empties the whole result, so
        // a caller never opens just part of a selection.
        if (!PathOfItem(reply.selection, index, &path))
            return {};
        paths.push_back(path);
    }
    return paths;
}

void NegotiateCustomArea(Rect* offered, CustomAreaEdges* accepted)
{
    constexpr short kCustomAreaHeight = 10;
    if (!offered || !accepted)
        return;
    // Zero right and bottom mark the first offer, which is answered with no extra width and a
    // height of 10: a top of 40 gives a bottom of 50.
    if (offered->right == 0 && offered->bottom == 0) {
        offered->right = offered->left;
        offered->bottom = short(offered->top + kCustomAreaHeight);
    } else {
        // Later offers are corrected only where they differ from the edge accepted last and are
        // too small. With top 40 and an accepted bottom of 50, an offer of 45 goes back to 50,
        // while 60 is taken as it stands.
        if (offered->right != accepted->right && offered->right < offered->left)
            offered->right = offered->left;
        if (offered->bottom != accepted->bottom && offered->bottom < offered->top + kCustomAreaHeight)
            offered->bottom = short(offered->top + kCustomAreaHeight);
    }
    // Remembered for the next round: the dialog repeats its offer until the rectangle stops
    // changing.
    accepted->right = offered->right;
    accepted->bottom = offered->bottom;
}

void StartFolderEventHandler(SInt32 message, NavCBRec* record, void* startFolder)
{
    if (!record)
        return;
    // startFolder points to the caller's Path, which must stay alive until the dialog has ended;
    // null means the default folder.
    if (message == kNavCBStart)
        SetDialogStartLocation(record->context, startFolder ? *static_cast<const Path*>(startFolder) : Path());
    else if (message == kNavCBEvent)
        PassUpdateEvent(record);
}

void OpenDialogEventHandler(SInt32 message, NavCBRec* record, void* clientRecord)
{
    if (!record || !clientRecord)
        return;
    auto* client = static_cast<OpenDialogClientRecord*>(clientRecord);
    if (message == kNavCBPopupMenuSelect) {
        const auto* entry = static_cast<const NavMenuItemSpec*>(record->eventData.eventDataParms.param);
        // Entries from another creator are not ours, and their menuType is no index into the
        // filters.
        if (!entry || entry->menuCreator != kNavExtensionCreator)
            return;
        const auto index = static_cast<std::int32_t>(entry->menuType);
        const std::size_t count = client->filters ? client->filters->size() : 0;
        // An index outside the list leaves the previous choice in force.
        if (index >= 0 && std::size_t(index) < count)
            client->selectedFilter = index;
        // The redraw makes the dialog ask FileTypeFilterCallback again for its items, now with the
        // new choice; without it the old list would stay on screen.
        NavCustomControl(record->context, kNavCtlBrowserRedraw, nullptr);
    } else if (message == kNavCBEvent) {
        PassUpdateEvent(record);
    }
}

bool PathOfBrowserItem(const AEDesc* item, Path& path)
{
    // A file system reference first: the item as given, or coerced from what it holds.
    FSRef ref{};
    if (item->descriptorType == typeFSRef) {
        if (AEGetDescData(item, &ref, sizeof ref) != noErr)
            return false;
    } else {
        AEDesc coerced{};
        if (AECoerceDesc(item, typeFSRef, &coerced) != noErr)
            return false;
        const OSErr error = AEGetDescData(&coerced, &ref, sizeof ref);
        // Disposed of before the error is looked at, so that both ways out release the coerced
        // copy.
        AEDisposeDesc(&coerced);
        if (error != noErr)
            return false;
    }
    try {
        path = Path(Path::utf8From(ref));
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

Boolean FileTypeFilterCallback(AEDesc* item, void*, void* clientRecord, SInt16 filterMode)
{
    // True means show the item. Only the browser list is filtered; other uses, and a dialog
    // without filters, let everything through.
    if (filterMode != kNavFilteringBrowserList)
        return true;
    const auto* client = static_cast<const OpenDialogClientRecord*>(clientRecord);
    if (!item || !client || !client->filters || client->filters->empty())
        return true;
    Path path;
    if (!PathOfBrowserItem(item, path))
        return false;
    // A negative index turns into a huge unsigned number, so this one comparison catches both ends
    // of the range and falls back to the first filter.
    const std::size_t selected = std::size_t(client->selectedFilter) < client->filters->size()
                                     ? std::size_t(client->selectedFilter) : 0;
    return FileTypeFilterAccepts((*client->filters)[selected], path);
}

Path ChooseSaveFile(const FileTypeFilterList& filters, const Path& startFolder, const std::string& defaultName, OSErr* failure)
{
    // Cleared here because RunDialog writes to it only on an error.
    if (failure)
        *failure = noErr;
    if (NavLoad() != noErr)
        return Path();
    // The options only borrow this string, so the holder is a local that lives until the function
    // returns.
    CFStringHolder saveName(defaultName, kCFStringEncodingMacRoman);
    NavDialogCreationOptions options{};
    MakeBaseDialogOptions(&options);
    // The pop-up names the kind of file that is saved; with no kind to name there is none.
    if (filters.empty())
        options.optionFlags |= kNavNoTypePopup;
    options.saveFileName = saveName.value;
    // The handler takes a plain void pointer, so it gets a modifiable copy that lasts for the
    // whole run.
    Path start = startFolder;
    NavDialogRef dialog = nullptr;
    options.popupExtension = filters.empty() ? nullptr : FilterDescriptions(filters);
    const OSStatus status = NavCreatePutFileDialog(&options, 0, kApplicationCreator, StartFolderEventHandler, &start, &dialog);
    if (options.popupExtension)
        CFRelease(options.popupExtension);
    if (status != noErr || !dialog)
        return Path();
    Path chosen;
    RunDialog(dialog, kNavUserActionSaveAs, [&](const NavReplyRecord& reply) { chosen = PathFromSaveReply(reply); },
              failure);
    return chosen;
}

Path ChooseFolder(const Path& startFolder)
{
    NavDialogCreationOptions options{};
    MakeOpenDialogOptions(&options, {});
    // With no filters the array is empty but still allocated. It is released, and the field
    // cleared so that the dialog is not given a dangling pointer.
    CFRelease(options.popupExtension);
    options.popupExtension = nullptr;
    Path start = startFolder;
    NavDialogRef dialog = nullptr;
    if (NavCreateChooseFolderDialog(&options, StartFolderEventHandler, nullptr, &start, &dialog) != noErr || !dialog)
        return Path();
    Path chosen;
    RunDialog(dialog, kNavUserActionChoose, [&](const NavReplyRecord& reply) {
        const std::vector<Path> paths = PathsFromOpenReply(reply);
        if (!paths.empty())
            chosen = paths.front();
    });
    return chosen;
}

namespace {

std::vector<Path> RunOpenDialog(const FileTypeFilterList& filters, const Path& startFolder, bool several)
{
    // Holds a pointer to the caller's filters, not a copy, and starts with the first one selected.
    // The handler changes selectedFilter during the run, and it is read again below for the
    // message.
    OpenDialogClientRecord client{&filters, startFolder, 0};
    NavDialogCreationOptions options{};
    MakeOpenDialogOptions(&options, filters);
    // MakeOpenDialogOptions has toggled this flag off from the defaults, so it is set again only
    // when several files are wanted.
    if (several)
        options.optionFlags |= kNavAllowMultipleFiles;
    NavDialogRef dialog = nullptr;
    const OSStatus status = NavCreateGetFileDialog(&options, nullptr, OpenDialogEventHandler, nullptr,
                                                   FileTypeFilterCallback, &client, &dialog);
    CFRelease(options.popupExtension);
    if (status != noErr || !dialog)
        return {};
    // OpenDialogEventHandler does not act on kNavCBStart, so the start folder has to be set here,
    // before the dialog runs.
    SetDialogStartLocation(dialog, client.startFolder);
    std::vector<Path> chosen;
    OSErr failure = noErr;
    RunDialog(dialog, kNavUserActionOpen, [&](const NavReplyRecord& reply) { chosen = PathsFromOpenReply(reply); }, &failure);
    // A name typed into the dialog whose file the chosen type does not list is refused by the
    // dialog, and the whole answer with it; the person is told instead of being left without a
    // word.
    if (failure == fnfErr && !filters.empty()) {
        // The same fallback as in FileTypeFilterCallback, so the message names the filter that the
        // list was really using.
        const std::size_t shown = std::size_t(client.selectedFilter) < filters.size() ? std::size_t(client.selectedFilter) : 0;
        ShowMessageAlertString("Nothing was opened: a file you named is not of the type \"" + filters[shown].description +
                               "\" that the dialog lists. Choose another type (\"All Documents\" lists every file) to open it.");
    }
    // Holds the single-file promise even if the reply carries more than one item.
    if (!several && chosen.size() > 1)
        chosen.resize(1);
    return chosen;
}

} // namespace

std::vector<Path> ChooseFilesToOpen(const FileTypeFilterList& filters, const Path& startFolder)
{
    return RunOpenDialog(filters, startFolder, true);
}

Path ChooseFileToOpen(const FileTypeFilterList& filters, const Path& startFolder)
{
    const std::vector<Path> chosen = RunOpenDialog(filters, startFolder, false);
    return chosen.empty() ? Path() : chosen.front();
}
