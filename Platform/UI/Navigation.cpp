// File dialogs answered by the responder.
#include "Platform/UI/Navigation.h"

#include "Platform/CFURL.h"
#include "Platform/Files.h"
#include "Platform/UI/Responder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct OpaqueNavDialogRef {
    enum class Kind { Open, Save, ChooseFolder } kind;
    std::string title;
    std::string defaultName;
    bool multiple = false;
    NavUserAction action = kNavUserActionNone;
    std::vector<std::string> paths;
    NavEventUPP eventProc = nullptr;
    NavObjectFilterUPP filterProc = nullptr;
    void* clientData = nullptr;
    std::string location;
    OSErr replyError = noErr;
};

namespace {

std::string describe(CFStringRef text) { return text ? Platform::StringFromCF(text) : std::string(); }

// Paths separated by spaces; a path in double quotes may hold spaces.
std::vector<std::string> splitPaths(const std::string& answer)
{
    std::vector<std::string> paths;
    std::size_t i = 0;
    while (i < answer.size()) {
        if (answer[i] == ' ') {
            ++i;
            continue;
        }
        if (answer[i] == '"') {
            std::size_t end = answer.find('"', i + 1);
            if (end == std::string::npos)
                end = answer.size();
            paths.push_back(answer.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = answer.find(' ', i);
            if (end == std::string::npos)
                end = answer.size();
            paths.push_back(answer.substr(i, end - i));
            i = end;
        }
    }
    return paths;
}

OSStatus create(const NavDialogCreationOptions* options, OpaqueNavDialogRef::Kind kind, NavDialogRef* outDialog,
               NavEventUPP eventProc = nullptr, NavObjectFilterUPP filterProc = nullptr, void* clientData = nullptr)
{
    if (!outDialog)
        return paramErr;
    auto* dialog = new OpaqueNavDialogRef;
    dialog->kind = kind;
    dialog->eventProc = eventProc;
    dialog->filterProc = filterProc;
    dialog->clientData = clientData;
    if (options) {
        dialog->title = describe(options->message);
        if (dialog->title.empty())
            dialog->title = describe(options->windowTitle);
        dialog->defaultName = describe(options->saveFileName);
        dialog->multiple = options->optionFlags & kNavAllowMultipleFiles;
    }
    *outDialog = dialog;
    return noErr;
}

void notify(NavDialogRef dialog, SInt32 message, void* param = nullptr)
{
    if (!dialog->eventProc)
        return;
    NavCBRec record{};
    record.context = dialog;
    record.eventData.eventDataParms.param = param;
    record.userAction = dialog->action;
    dialog->eventProc(message, &record, dialog->clientData);
}

// Whether the dialog's filter lists the item; items a real browser would not show cannot be chosen.
bool listed(NavDialogRef dialog, const std::string& path)
{
    if (!dialog->filterProc || dialog->kind == OpaqueNavDialogRef::Kind::Save)
        return true;
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) != noErr)
        return true; // a missing item fails on its own
    AEDesc item{};
    if (AECreateDesc(typeFSS, &spec, sizeof spec, &item) != noErr)
        return false;
    const bool shown = dialog->filterProc(&item, nullptr, dialog->clientData, kNavFilteringBrowserList);
    AEDisposeDesc(&item);
    return shown;
}

// The folder a 'furl' (URL text) or 'fss ' descriptor designates; empty when it names none.
std::string locationOf(const AEDesc* desc)
{
    if (!desc)
        return {};
    const Size size = AEGetDescDataSize(desc);
    std::string bytes(std::size_t(size > 0 ? size : 0), '\0');
    if (size <= 0 || AEGetDescData(desc, bytes.data(), size) != noErr)
        return {};
    if (desc->descriptorType == typeFSS && bytes.size() == sizeof(FSSpec)) {
        FSSpec spec;
        std::memcpy(&spec, bytes.data(), sizeof spec);
        std::string path;
        const OSErr error = FSSpecToPOSIXPath(&spec, &path);
        return error == noErr || error == fnfErr ? path : std::string(); // a folder still to be made is shown as named
    }
    if (desc->descriptorType == typeFileURL) {
        CFURLRef url = CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()),
                                            kCFStringEncodingUTF8, nullptr);
        if (!url)
            return {};
        CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
        CFRelease(url);
        if (!path)
            return {};
        const std::string text = Platform::StringFromCF(path);
        CFRelease(path);
        return text;
    }
    return {};
}

}  // namespace

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* outOptions)
{
    if (!outOptions)
        return paramErr;
    *outOptions = NavDialogCreationOptions{};
    outOptions->optionFlags = kNavDefaultNavDlogOptions;
    outOptions->location = Point{-1, -1};
    return noErr;
}

OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* options, NavTypeListHandle, NavEventUPP eventProc, NavPreviewUPP, NavObjectFilterUPP filterProc, void* clientData, NavDialogRef* outDialog)
{
    return create(options, OpaqueNavDialogRef::Kind::Open, outDialog, eventProc, filterProc, clientData);
}

OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType, OSType, NavEventUPP eventProc, void* clientData, NavDialogRef* outDialog)
{
    return create(options, OpaqueNavDialogRef::Kind::Save, outDialog, eventProc, nullptr, clientData);
}

OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* options, NavEventUPP eventProc, NavObjectFilterUPP filterProc, void* clientData, NavDialogRef* outDialog)
{
    return create(options, OpaqueNavDialogRef::Kind::ChooseFolder, outDialog, eventProc, filterProc, clientData);
}

OSStatus NavCustomControl(NavDialogRef dialog, NavCustomControlMessage selector, void* parms)
{
    if (!dialog)
        return paramErr;
    if (selector == kNavCtlSetLocation) {
        const std::string location = locationOf(static_cast<const AEDesc*>(parms));
        if (location.empty())
            return paramErr;
        dialog->location = location;
        return noErr;
    }
    if (selector == kNavCtlBrowserRedraw)
        return noErr; // the headless browser lists nothing until it is answered
    return paramErr;
}

OSStatus NavDialogRun(NavDialogRef dialog)
{
    if (!dialog)
        return paramErr;
    const char* question = dialog->kind == OpaqueNavDialogRef::Kind::Open ? "open dialog"
        : dialog->kind == OpaqueNavDialogRef::Kind::Save                ? "save dialog"
                                                                        : "choose folder";
    notify(dialog, kNavCBStart);
    std::string asked = std::string(question) + ": " + dialog->title + (dialog->defaultName.empty() ? "" : " (" + dialog->defaultName + ")")
        + (dialog->location.empty() ? "" : " [in " + dialog->location + "]");
    auto answer = Platform::ResponderAnswer(question);
    if (!answer || *answer == "cancel" || answer->empty()) {
        dialog->action = kNavUserActionCancel;
        Platform::ResponderNote(asked + (answer ? " -> cancel" : " -> unanswered (cancel)"));
        notify(dialog, kNavCBUserAction);
        notify(dialog, kNavCBTerminate);
        return noErr;
    }
    std::string chosen = *answer;
    // "popup <n> ..." picks entry n of the popup extension before the items are chosen.
    if (chosen.rfind("popup ", 0) == 0) {
        std::size_t end = chosen.find(' ', 6);
        if (end == std::string::npos)
            end = chosen.size();
        NavMenuItemSpec entry{};
        entry.menuCreator = kNavExtensionCreator;
        entry.menuType = OSType(std::strtoul(chosen.substr(6, end - 6).c_str(), nullptr, 10));
        notify(dialog, kNavCBPopupMenuSelect, &entry);
        chosen = end < chosen.size() ? chosen.substr(end + 1) : std::string();
    }
    // A save dialog names one file, so its whole answer is the path, blanks and all (double quotes
    // around it are dropped). Split like an open dialog's answer, a path with a space became two
    // paths, and the reply named the wrong file and leaked the save name made for the first.
    if (dialog->kind == OpaqueNavDialogRef::Kind::Save) {
        if (chosen.size() >= 2 && chosen.front() == '"' && chosen.back() == '"')
            chosen = chosen.substr(1, chosen.size() - 2);
        dialog->paths = chosen.empty() ? std::vector<std::string>{} : std::vector<std::string>{chosen};
    } else {
        dialog->paths = splitPaths(chosen);
    }
    dialog->replyError = noErr;
    for (const std::string& path : dialog->paths)
        if (!listed(dialog, path)) {
            dialog->replyError = fnfErr;
            Platform::ResponderNote(asked + " -> " + path + " is not listed");
        }
    if (!dialog->multiple && dialog->paths.size() > 1)
        dialog->paths.resize(1);
    dialog->action = dialog->kind == OpaqueNavDialogRef::Kind::Open ? kNavUserActionOpen
        : dialog->kind == OpaqueNavDialogRef::Kind::Save            ? kNavUserActionSaveAs
                                                                    : kNavUserActionChoose;
    Platform::ResponderNote(asked + " -> " + *answer);
    notify(dialog, kNavCBUserAction);
    notify(dialog, kNavCBTerminate);
    return noErr;
}

NavUserAction NavDialogGetUserAction(NavDialogRef dialog) { return dialog ? dialog->action : kNavUserActionNone; }

OSStatus NavDialogGetReply(NavDialogRef dialog, NavReplyRecord* outReply)
{
    if (!dialog || !outReply)
        return paramErr;
    *outReply = NavReplyRecord{};
    AECreateList(nullptr, 0, false, &outReply->selection);
    if (dialog->action == kNavUserActionCancel || dialog->action == kNavUserActionNone)
        return userCanceledErr;
    if (dialog->replyError != noErr)
        return dialog->replyError;
    for (const std::string& path : dialog->paths) {
        FSSpec spec{};
        OSErr error = FSSpecFromPOSIXPath(path, &spec);
        // A file to save need not exist; anything else must.
        bool acceptable = error == noErr || (error == fnfErr && dialog->kind == OpaqueNavDialogRef::Kind::Save);
        if (!acceptable) {
            NavDisposeReply(outReply);
            AECreateList(nullptr, 0, false, &outReply->selection);
            return error;
        }
        AEPutPtr(&outReply->selection, 0, typeFSS, &spec, sizeof spec);
        if (dialog->kind == OpaqueNavDialogRef::Kind::Save) {
            struct stat info;
            outReply->replacing = ::stat(path.c_str(), &info) == 0;
            std::string name = path.substr(path.find_last_of('/') + 1);
            if (outReply->saveFileName)
                CFRelease(outReply->saveFileName);
            outReply->saveFileName = Platform::CreateCFString(name);
        }
    }
    outReply->validRecord = true;
    return noErr;
}

OSStatus NavDisposeReply(NavReplyRecord* reply)
{
    if (!reply)
        return paramErr;
    AEDisposeDesc(&reply->selection);
    if (reply->saveFileName)
        CFRelease(reply->saveFileName);
    reply->saveFileName = nullptr;
    reply->validRecord = false;
    return noErr;
}

void NavDialogDispose(NavDialogRef dialog) { delete dialog; }

OSErr NavLoad() { return noErr; }

OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions)
{
    if (!dialogOptions)
        return paramErr;
    *dialogOptions = NavDialogOptions{};
    dialogOptions->dialogOptionFlags = kNavDefaultNavDlogOptions;
    dialogOptions->location = Point{-1, -1};
    return noErr;
}

OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc, OSType fileType,
                 OSType fileCreator, void* callBackUD)
{
    if (!reply)
        return paramErr;
    NavDialogCreationOptions options{};
    NavGetDefaultDialogCreationOptions(&options);
    if (dialogOptions) {
        options.optionFlags = dialogOptions->dialogOptionFlags;
        options.windowTitle = CFStringCreateWithPascalString(nullptr, dialogOptions->windowTitle, kCFStringEncodingMacRoman);
        options.saveFileName = CFStringCreateWithPascalString(nullptr, dialogOptions->savedFileName, kCFStringEncodingMacRoman);
        options.message = CFStringCreateWithPascalString(nullptr, dialogOptions->message, kCFStringEncodingMacRoman);
    }
    NavDialogRef dialog = nullptr;
    OSStatus status = NavCreatePutFileDialog(&options, fileType, fileCreator, eventProc, callBackUD, &dialog);
    if (status == noErr && defaultLocation)
        dialog->location = locationOf(defaultLocation);
    if (status == noErr)
        status = NavDialogRun(dialog);
    if (status == noErr)
        status = NavDialogGetReply(dialog, reply);
    else
        *reply = NavReplyRecord{};
    NavDialogDispose(dialog);
    for (CFStringRef text : {options.windowTitle, options.saveFileName, options.message})
        if (text)
            CFRelease(text);
    return static_cast<OSErr>(status);
}
