#include "Main/UIExtensions/FileDialogs.h"

#include "Main/UIExtensions/FileHelpers.h"
#include "Platform/CFString.h"
#include "Platform/UI/Navigation.h"

#include <cctype>

namespace {

constexpr OSType kAnyType = FOUR_CHAR_CODE("****");

struct CFStringHolder {
    CFStringRef value = nullptr;
    explicit CFStringHolder(const std::string& text, CFStringEncoding encoding = kCFStringEncodingUTF8)
        : value(CFStringCreateWithCString(nullptr, text.c_str(), encoding))
    {
    }
    ~CFStringHolder() { CFRelease(value); }
    CFStringHolder(const CFStringHolder&) = delete;
    CFStringHolder& operator=(const CFStringHolder&) = delete;
};

NavDialogCreationOptions BaseOptions(const CFStringHolder& clientName)
{
    NavDialogCreationOptions options{};
    NavGetDefaultDialogCreationOptions(&options);
    options.clientName = clientName.value;
    options.modality = 1; // application-modal
    return options;
}

std::vector<Path> PathsFromSelection(const AEDescList& selection)
{
    std::vector<Path> paths;
    long count = 0;
    if (AECountItems(&selection, &count) != noErr)
        return paths;
    for (long index = 1; index <= count; ++index) {
        FSSpec spec{};
        AEKeyword keyword = 0;
        DescType type = 0;
        Size size = 0;
        if (AEGetNthPtr(&selection, index, typeFSS, &keyword, &type, &spec, sizeof spec, &size) != noErr)
            return {};
        try {
            paths.emplace_back(Path::utf8From(spec));
        } catch (const std::runtime_error&) {
            return {};
        }
    }
    return paths;
}

// Runs a created dialog and takes its reply when the user ended it with the wanted action.
std::vector<Path> RunForPaths(NavDialogRef dialog, NavUserAction wanted, std::string* saveName)
{
    std::vector<Path> paths;
    if (!dialog)
        return paths;
    if (NavDialogRun(dialog) == noErr && NavDialogGetUserAction(dialog) == wanted) {
        NavReplyRecord reply{};
        if (NavDialogGetReply(dialog, &reply) == noErr) {
            if (reply.validRecord) {
                paths = PathsFromSelection(reply.selection);
                if (saveName && reply.saveFileName) {
                    char name[1024] = {};
                    if (CFStringGetCString(reply.saveFileName, name, sizeof name, kCFStringEncodingUTF8))
                        *saveName = name;
                }
            }
            NavDisposeReply(&reply);
        }
    }
    NavDialogDispose(dialog);
    return paths;
}

} // namespace

std::set<std::string> MakeFileExtensionSet(const std::vector<std::string>& extensions)
{
    std::set<std::string> result;
    for (std::string extension : extensions) {
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        result.insert(extension);
    }
    return result;
}

Path StartLocationFor(const Path& startFolder)
{
    try {
        if (!startFolder.empty() && startFolder.exists())
            return startFolder;
        return DesktopFolderPath();
    } catch (const std::exception&) {
        return DesktopFolderPath();
    }
}

bool FileTypeFilterAccepts(const FileTypeFilter& filter, const Path& item)
{
    try {
        if (item.isDirectory())
            return true;
        if (!item.exists())
            return false; // a broken link lists nothing
    } catch (const std::exception&) {
        return false;
    }
    const std::string name = item.fileName();
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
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
    return type != 0 && filter.types.count(type);
}

OSErr FSSpecFromNavReply(const NavReplyRecord& reply, FSSpec* spec)
{
    long count = 0;
    if (OSErr error = AECountItems(&reply.selection, &count); error != noErr)
        return error;
    if (count != 1)
        return paramErr;
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    if (OSErr error = AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, spec, sizeof *spec, &size); error != noErr)
        return error;
    if (spec->name[0] == 0) {
        FSSpec folder{};
        if (OSErr error = FSMakeFSSpec(spec->vRefNum, spec->parID, spec->name, &folder); error != noErr)
            return error;
        *spec = folder;
    }
    return noErr;
}

Path ChooseSaveFile(const FileTypeFilterList&, const Path& startFolder, const std::string& defaultName)
{
    (void)StartLocationFor(startFolder);
    CFStringHolder clientName("Readweaver");
    CFStringHolder saveName(defaultName, kCFStringEncodingMacRoman);
    NavDialogCreationOptions options = BaseOptions(clientName);
    options.optionFlags |= kNavNoTypePopup;
    options.saveFileName = saveName.value;
    NavDialogRef dialog = nullptr;
    if (NavCreatePutFileDialog(&options, 0, kApplicationCreator, nullptr, nullptr, &dialog) != noErr)
        return Path();
    std::string typedName;
    const std::vector<Path> selection = RunForPaths(dialog, kNavUserActionSaveAs, &typedName);
    if (selection.empty())
        return Path();
    // The selection names the file itself when it exists; its folder when the name is new.
    const Path& chosen = selection.front();
    if (typedName.empty() || chosen.fileName() == typedName)
        return chosen;
    return chosen / typedName;
}

Path ChooseFolder(const Path& startFolder)
{
    (void)StartLocationFor(startFolder);
    CFStringHolder clientName("Readweaver");
    NavDialogCreationOptions options = BaseOptions(clientName);
    options.optionFlags &= ~NavDialogOptionFlags(kNavAllowMultipleFiles);
    NavDialogRef dialog = nullptr;
    if (NavCreateChooseFolderDialog(&options, nullptr, nullptr, nullptr, &dialog) != noErr)
        return Path();
    const std::vector<Path> selection = RunForPaths(dialog, kNavUserActionChoose, nullptr);
    return selection.empty() ? Path() : selection.front();
}

std::vector<Path> ChooseFilesToOpen(const FileTypeFilterList&, const Path& startFolder)
{
    (void)StartLocationFor(startFolder);
    CFStringHolder clientName("Readweaver");
    NavDialogCreationOptions options = BaseOptions(clientName);
    options.optionFlags |= kNavAllowMultipleFiles;
    NavDialogRef dialog = nullptr;
    if (NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog) != noErr)
        return {};
    return RunForPaths(dialog, kNavUserActionOpen, nullptr);
}

Path ChooseFileToOpen(const FileTypeFilterList& filters, const Path& startFolder)
{
    const std::vector<Path> chosen = ChooseFilesToOpen(filters, startFolder);
    return chosen.empty() ? Path() : chosen.front();
}
