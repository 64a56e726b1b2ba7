// File dialogs answered by the responder.
#include "Platform/UI/Navigation.h"

#include "Platform/Files.h"
#include "Platform/UI/Responder.h"

#include <sys/stat.h>

#include <string>
#include <vector>

struct OpaqueNavDialogRef {
    enum class Kind { Open, Save, ChooseFolder } kind;
    std::string title;
    std::string defaultName;
    bool multiple = false;
    NavUserAction action = kNavUserActionNone;
    std::vector<std::string> paths;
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

OSStatus create(const NavDialogCreationOptions* options, OpaqueNavDialogRef::Kind kind, NavDialogRef* outDialog)
{
    if (!outDialog)
        return paramErr;
    auto* dialog = new OpaqueNavDialogRef;
    dialog->kind = kind;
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

OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* options, NavTypeListHandle, NavEventUPP, NavPreviewUPP, NavObjectFilterUPP, void*, NavDialogRef* outDialog)
{
    return create(options, OpaqueNavDialogRef::Kind::Open, outDialog);
}

OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType, OSType, NavEventUPP, void*, NavDialogRef* outDialog)
{
    return create(options, OpaqueNavDialogRef::Kind::Save, outDialog);
}

OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* options, NavEventUPP, NavObjectFilterUPP, void*, NavDialogRef* outDialog)
{
    return create(options, OpaqueNavDialogRef::Kind::ChooseFolder, outDialog);
}

OSStatus NavDialogRun(NavDialogRef dialog)
{
    if (!dialog)
        return paramErr;
    const char* question = dialog->kind == OpaqueNavDialogRef::Kind::Open ? "open dialog"
        : dialog->kind == OpaqueNavDialogRef::Kind::Save                ? "save dialog"
                                                                        : "choose folder";
    std::string asked = std::string(question) + ": " + dialog->title + (dialog->defaultName.empty() ? "" : " (" + dialog->defaultName + ")");
    auto answer = Platform::ResponderAnswer(question);
    if (!answer || *answer == "cancel" || answer->empty()) {
        dialog->action = kNavUserActionCancel;
        Platform::ResponderNote(asked + (answer ? " -> cancel" : " -> unanswered (cancel)"));
        return noErr;
    }
    dialog->paths = splitPaths(*answer);
    if (!dialog->multiple && dialog->paths.size() > 1)
        dialog->paths.resize(1);
    dialog->action = dialog->kind == OpaqueNavDialogRef::Kind::Open ? kNavUserActionOpen
        : dialog->kind == OpaqueNavDialogRef::Kind::Save            ? kNavUserActionSaveAs
                                                                    : kNavUserActionChoose;
    Platform::ResponderNote(asked + " -> " + *answer);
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

OSErr NavPutFile(AEDesc*, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc, OSType fileType,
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
