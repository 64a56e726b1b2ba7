// File dialogs answered by the responder.
#include "Platform/UI/Navigation.h"

#include "Platform/CFURL.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <sys/stat.h>

#include <algorithm>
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
    // The dialog's window while it runs (made for dialogs with an event callback, shown once the
    // custom area holds something), the custom area as negotiated, the user pane that holds its
    // items and the items' controls in the order they were added.
    WindowPtr window = nullptr;
    Rect customRect{};
    ControlHandle customArea = nullptr;
    std::vector<ControlHandle> customItems;
    // The entries of the type pop-up: the options' popup extension.
    std::vector<std::string> popupEntries;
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
        // The caller's own entries are shown whenever it gives some; kNavNoTypePopup, among the
        // defaults, hides only the system's list of document kinds, which this layer has none of.
        if (options->popupExtension)
            for (CFIndex i = 0; i < CFArrayGetCount(options->popupExtension); ++i) {
                const void* entry = CFArrayGetValueAtIndex(options->popupExtension, i);
                const bool text = entry && CFGetTypeID(static_cast<CFTypeRef>(entry)) == CFStringGetTypeID();
                dialog->popupEntries.push_back(text ? describe(static_cast<CFStringRef>(entry)) : std::string());
            }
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
    record.window = dialog->window;
    record.customRect = dialog->customRect;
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


// Where the custom area sits in the dialog's window and how large it may grow; it is never
// narrower than the window's content, as the browser above it.
constexpr SInt16 kCustomTop = 280, kCustomLeft = 10, kCustomMinWidth = 500, kCustomMaxWidth = 500, kCustomMaxHeight = 200;
constexpr SInt16 kDialogWidth = 520, kDialogButtonsHeight = 50;
constexpr int kCustomizeRounds = 8;

bool sameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The offer-and-answer of kNavCBCustomize: the first offer has no right and no bottom edge; the
// client answers the area it wants, the dialog offers what it can give, until the client answers
// an offer with the offer itself.
void negotiateCustomArea(NavDialogRef dialog)
{
    Rect offer{kCustomTop, kCustomLeft, 0, 0};
    for (int round = 0; round < kCustomizeRounds; ++round) {
        NavCBRec record{};
        record.context = dialog;
        record.window = dialog->window;
        record.customRect = offer;
        dialog->eventProc(kNavCBCustomize, &record, dialog->clientData);
        const Rect asked = record.customRect;
        if (round > 0 && sameRect(asked, offer))
            break;
        offer = Rect{kCustomTop, kCustomLeft,
                     SInt16(std::clamp<int>(asked.bottom, kCustomTop, kCustomTop + kCustomMaxHeight)),
                     SInt16(std::clamp<int>(asked.right, kCustomLeft + kCustomMinWidth, kCustomLeft + kCustomMaxWidth))};
    }
    dialog->customRect = offer;
}

void openWindow(NavDialogRef dialog)
{
    const Rect bounds{60, 60, SInt16(60 + kCustomTop + kDialogButtonsHeight), SInt16(60 + kDialogWidth)};
    Str255 title;
    const std::string text = dialog->title.substr(0, 255);
    title[0] = static_cast<unsigned char>(text.size());
    std::memcpy(title + 1, text.data(), text.size());
    dialog->window = NewCWindow(nullptr, &bounds, title, false, movableDBoxProc, reinterpret_cast<WindowPtr>(-1), false, 0);
    if (!dialog->window)
        return;
    SetWindowKind(dialog->window, dialogKind);
    ControlHandle root = nullptr;
    CreateRootControl(dialog->window, &root);
}

void closeWindow(NavDialogRef dialog)
{
    if (!dialog->window)
        return;
    KillControls(dialog->window);
    DisposeWindow(dialog->window);
    dialog->window = nullptr;
    dialog->customArea = nullptr;
    dialog->customItems.clear();
}

// The custom area's user pane, made inside the root control on first use; the window is shown
// from then on and grows to hold the area's items.
ControlHandle customArea(NavDialogRef dialog)
{
    if (!dialog->window)
        return nullptr;
    if (!dialog->customArea) {
        ControlHandle root = nullptr;
        if (GetRootControl(dialog->window, &root) != noErr)
            return nullptr;
        if (CreateUserPaneControl(dialog->window, &dialog->customRect, 0, &dialog->customArea) != noErr)
            return nullptr;
        ShowWindow(dialog->window);
        SelectWindow(dialog->window);
    }
    return dialog->customArea;
}

void fitCustomArea(NavDialogRef dialog, const Rect& item)
{
    Rect area;
    GetControlBounds(dialog->customArea, &area);
    area.bottom = std::max(area.bottom, item.bottom);
    area.right = std::max(area.right, item.right);
    SetControlBounds(dialog->customArea, &area);
    dialog->customRect = area;
    Rect port;
    GetWindowPortBounds(dialog->window, &port);
    if (area.bottom + kDialogButtonsHeight > port.bottom || area.right + kCustomLeft > port.right)
        SizeWindow(dialog->window, std::max<SInt16>(port.right, SInt16(area.right + kCustomLeft)),
                   std::max<SInt16>(port.bottom, SInt16(area.bottom + kDialogButtonsHeight)), true);
}

// Puts a control made elsewhere (in the dialog's window) into the custom area.
OSStatus addControl(NavDialogRef dialog, ControlHandle control)
{
    ControlHandle area = customArea(dialog);
    if (!area || !control || GetControlOwner(control) != dialog->window)
        return paramErr;
    if (OSErr error = EmbedControl(control, area); error != noErr)
        return error;
    Rect bounds;
    GetControlBounds(control, &bounds);
    fitCustomArea(dialog, bounds);
    dialog->customItems.push_back(control);
    return noErr;
}

// The items of a 'DITL' (its bytes in a handle) as controls of the custom area, each at its
// rectangle offset by the area's top left: buttons, check boxes, radio buttons and resource
// controls as such, static and edit texts as static texts, other items as empty user panes, so
// that the items keep their numbers.
OSStatus addControlList(NavDialogRef dialog, Handle itemList)
{
    if (!itemList || !*itemList)
        return paramErr;
    std::vector<DialogItemRecord> items;
    std::vector<std::string> texts;
    std::vector<SInt16> resourceIDs;
    if (!Platform::ParseItemList(reinterpret_cast<const unsigned char*>(*itemList), std::size_t(GetHandleSize(itemList)), &items,
                                 &texts, &resourceIDs))
        return paramErr;
    ControlHandle area = customArea(dialog);
    if (!area)
        return paramErr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Rect bounds = items[i].rect;
        OffsetRect(&bounds, dialog->customRect.left, dialog->customRect.top);
        Str255 title;
        const std::string text = texts[i].substr(0, 255);
        title[0] = static_cast<unsigned char>(text.size());
        std::memcpy(title + 1, text.data(), text.size());
        ControlHandle control = nullptr;
        const UInt8 type = items[i].type & ~itemDisable;
        switch (type) {
        case ctrlItem + btnCtrl: control = NewControl(dialog->window, &bounds, title, true, 0, 0, 1, pushButProc, 0); break;
        case ctrlItem + chkCtrl: control = NewControl(dialog->window, &bounds, title, true, 0, 0, 1, checkBoxProc, 0); break;
        case ctrlItem + radCtrl: control = NewControl(dialog->window, &bounds, title, true, 0, 0, 1, radioButProc, 0); break;
        case ctrlItem + resCtrl:
            control = GetNewControl(resourceIDs[i], dialog->window);
            if (control)
                SetControlBounds(control, &bounds);
            break;
        case statText:
        case editText: {
            CFStringRef string = CFStringCreateWithPascalString(nullptr, title, kCFStringEncodingMacRoman);
            CreateStaticTextControl(dialog->window, &bounds, string, nullptr, &control);
            if (string)
                CFRelease(string);
            break;
        }
        default: CreateUserPaneControl(dialog->window, &bounds, 0, &control); break;
        }
        if (!control)
            return memFullErr;
        if (OSStatus error = addControl(dialog, control); error != noErr)
            return error;
    }
    return noErr;
}

// "click <n>": the user presses item n of the custom area and lets go inside it. The press
// reaches the event callback as a mouse-down in global coordinates; the release waits in the
// event queue for the callback's TrackControl, and is dropped when nobody tracked it.
void clickCustomItem(NavDialogRef dialog, std::size_t item, const std::string& asked)
{
    if (item < 1 || item > dialog->customItems.size() || GetControlOwner(dialog->customItems[item - 1]) != dialog->window) {
        Platform::ResponderNote(asked + " -> the custom area has no item " + std::to_string(item));
        return;
    }
    Rect bounds;
    GetControlBounds(dialog->customItems[item - 1], &bounds);
    Point where{SInt16((bounds.top + bounds.bottom) / 2), SInt16((bounds.left + bounds.right) / 2)};
    GrafPtr saved;
    GetPort(&saved);
    SetPort(GetWindowPort(dialog->window));
    LocalToGlobal(&where);
    SetPort(saved);
    Platform::SetMouseLocation(where);
    Platform::SetMouseButtonDown(true);
    EventRecord release{};
    release.what = mouseUp;
    release.where = where;
    release.when = TickCount();
    Platform::PostEventRecord(release);
    EventRecord press{};
    press.what = mouseDown;
    press.where = where;
    press.when = TickCount();
    notify(dialog, kNavCBEvent, &press);
    FlushEvents(mUpMask, 0);
    Platform::SetMouseButtonDown(false);
}

// A custom item as the window system's dialog shows it.
Platform::HostQuestion::Item hostItem(ControlHandle control)
{
    using Kind = Platform::HostQuestion::Item::Kind;
    Platform::HostQuestion::Item item;
    Str255 title{};
    GetControlTitle(control, title);
    item.title = MacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(title + 1), title[0]));
    item.value = int(GetControlValue(control));
    const SInt16 proc = (**control).procID;
    switch (proc < 16 ? proc & ~8 : proc) { // 8: the window's font, the same kind of control
    case checkBoxProc: item.kind = Kind::CheckBox; break;
    case radioButProc: item.kind = Kind::RadioButton; break;
    case pushButProc: item.kind = Kind::Button; break;
    case kControlStaticTextProc: item.kind = Kind::Text; break;
    default: item.kind = Kind::Other; break;
    }
    return item;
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
    if (selector == kNavCtlAddControl)
        return addControl(dialog, static_cast<ControlHandle>(parms));
    if (selector == kNavCtlAddControlList)
        return addControlList(dialog, static_cast<Handle>(parms));
    return paramErr;
}

OSStatus NavDialogRun(NavDialogRef dialog)
{
    if (!dialog)
        return paramErr;
    const char* question = dialog->kind == OpaqueNavDialogRef::Kind::Open ? "open dialog"
        : dialog->kind == OpaqueNavDialogRef::Kind::Save                ? "save dialog"
                                                                        : "choose folder";
    if (dialog->eventProc) {
        openWindow(dialog);
        negotiateCustomArea(dialog);
    }
    notify(dialog, kNavCBStart);
    std::string asked = std::string(question) + ": " + dialog->title + (dialog->defaultName.empty() ? "" : " (" + dialog->defaultName + ")")
        + (dialog->location.empty() ? "" : " [in " + dialog->location + "]");
    auto answer = Platform::ResponderAnswer(question);
    if (!answer) {
        // On screen a person answers in the window system's file dialog, which carries the
        // caller's types, filter and custom items and hands their use back to the caller.
        Platform::HostQuestion asking{question, dialog->title, dialog->defaultName, dialog->location, dialog->multiple};
        asking.fileTypes = dialog->popupEntries;
        asking.chooseFileType = [dialog](std::size_t index) {
            NavMenuItemSpec entry{};
            entry.menuCreator = kNavExtensionCreator;
            entry.menuType = OSType(index);
            notify(dialog, kNavCBPopupMenuSelect, &entry);
        };
        if (dialog->filterProc && dialog->kind != OpaqueNavDialogRef::Kind::Save)
            asking.lists = [dialog](const std::string& path) { return listed(dialog, path); };
        for (ControlHandle control : dialog->customItems)
            asking.items.push_back(hostItem(control));
        asking.pressItem = [dialog, asked](std::size_t index) {
            clickCustomItem(dialog, index + 1, asked);
            std::vector<int> values;
            for (ControlHandle control : dialog->customItems)
                values.push_back(int(GetControlValue(control)));
            return values;
        };
        answer = Platform::HostAnswer(asking);
    }
    std::string chosen = answer ? *answer : std::string();
    // "popup <n>" picks entry n of the popup extension and "click <n>" presses item n of the
    // custom area, in the order they are written, before the items are chosen (or "cancel").
    while (chosen.rfind("popup ", 0) == 0 || chosen.rfind("click ", 0) == 0) {
        const bool popup = chosen[0] == 'p';
        std::size_t end = chosen.find(' ', 6);
        if (end == std::string::npos)
            end = chosen.size();
        const unsigned long number = std::strtoul(chosen.substr(6, end - 6).c_str(), nullptr, 10);
        chosen = end < chosen.size() ? chosen.substr(end + 1) : std::string();
        if (popup) {
            NavMenuItemSpec entry{};
            entry.menuCreator = kNavExtensionCreator;
            entry.menuType = OSType(number);
            notify(dialog, kNavCBPopupMenuSelect, &entry);
        } else {
            clickCustomItem(dialog, number, asked);
        }
    }
    if (!answer || answer->empty() || chosen == "cancel") {
        dialog->action = kNavUserActionCancel;
        Platform::ResponderNote(asked + (answer ? " -> " + *answer : " -> unanswered (cancel)"));
        notify(dialog, kNavCBUserAction);
        notify(dialog, kNavCBTerminate);
        closeWindow(dialog);
        return noErr;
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
    closeWindow(dialog);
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

void NavDialogDispose(NavDialogRef dialog)
{
    if (dialog)
        closeWindow(dialog);
    delete dialog;
}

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
