// Navigation-style file dialogs: choose files to open, a file to save, or a folder. Headless,
// the responder answers them (Responder.h): "open dialog -> /a.fasta /b.fasta" (quote paths
// that hold spaces), "save dialog -> /tmp/out.rwp", "choose folder -> /tmp", or "cancel";
// without an answer the dialog is cancelled and the log says "unanswered".
//
// The older calls (NavLoad, NavGetDefaultDialogOptions, NavPutFile) take Pascal strings in Mac OS
// Roman and run the same dialogs; the services are part of this layer, so NavLoad never fails.
//
// Callbacks: a dialog made with an event callback hears kNavCBStart before the question is asked,
// then, when the answer starts with "popup <n>", kNavCBPopupMenuSelect for the popup extension's
// entry n (creator 'extn', type n), and kNavCBUserAction and kNavCBTerminate at the end. An open or
// choose-folder dialog made with a filter callback lists only what the filter shows: a chosen item
// it hides cannot be picked, and the reply then fails with fnfErr. NavCustomControl with
// kNavCtlSetLocation moves the dialog to a folder ('furl' or 'fss ' descriptor); the question in the
// log then ends with " [in <folder>]".
//
// Custom area: a dialog with an event callback has a window (NavCBRec::window, with a root
// control) while it runs. Before kNavCBStart the callback hears kNavCBCustomize: the first offer
// in customRect has no right and no bottom edge (both 0), the callback writes the area it wants,
// the dialog answers with what it can give (at least the window's content width, at most 200
// pixels high) until the callback takes an offer unchanged. NavCustomControl with kNavCtlAddControl
// or kNavCtlAddControlList then puts controls into the area: a user pane, the first control inside
// the root, holds them at their rectangles offset by the area's top left, and grows to hold them;
// the window is shown from then on. An answer's "click <n>" (before the paths, mixed with
// "popup <n>" in any order) presses the area's n-th item: the callback hears kNavCBEvent with the
// mouse-down (global coordinates), and the release waits in the event queue, so TrackControl in
// the callback completes inside the item. The window and every control in it are disposed of after
// kNavCBTerminate.
//
// The reply's selection is a list of 'fss ' descriptors (FSSpec records; a file to be saved need
// not exist yet), which coerce to 'fsrf' when the file exists. For a save, replacing is set when
// the chosen file exists and saveFileName holds its name.
#pragma once

#include "Platform/CFString.h"
#include "Platform/Events.h"
#include "Platform/UI/AppleEvents.h"
#include "Platform/UI/Windows.h"

using NavDialogRef = struct OpaqueNavDialogRef*;
using NavDialogOptionFlags = UInt32;
using NavUserAction = UInt32;
struct NavCBRec;
using NavEventProcPtr = void (*)(SInt32 callBackSelector, NavCBRec* callBackParms, void* callBackUD);
using NavEventUPP = NavEventProcPtr;
using NavObjectFilterProcPtr = Boolean (*)(AEDesc* theItem, void* info, void* callBackUD, SInt16 filterMode);
using NavObjectFilterUPP = NavObjectFilterProcPtr;
using NavPreviewUPP = void*;
using NavTypeListHandle = Handle;

enum : NavUserAction {
    kNavUserActionNone = 0, kNavUserActionCancel = 1, kNavUserActionOpen = 2, kNavUserActionSaveAs = 3,
    kNavUserActionChoose = 4,
};
enum : NavDialogOptionFlags {
    kNavDefaultNavDlogOptions = 0x000000E4, kNavAllowMultipleFiles = 0x00000080, kNavNoTypePopup = 0x00000004,
    kNavAllowPreviews = 0x00000040, kNavDontResolveAliases = 0x00000200, kNavSelectDefaultLocation = 0x00000400,
};
constexpr OSStatus kNavInvalidSystemConfigErr = -5696;

struct NavDialogCreationOptions {
    UInt16 version;
    NavDialogOptionFlags optionFlags;
    Point location;
    CFStringRef clientName;
    CFStringRef windowTitle;
    CFStringRef actionButtonLabel;
    CFStringRef cancelButtonLabel;
    CFStringRef saveFileName;
    CFStringRef message;
    UInt32 preferenceKey;
    CFArrayRef popupExtension;
    UInt32 modality;
    WindowRef parentWindow;
};

// Callback messages, custom control selectors and the filter mode of the browser list.
enum : SInt32 {
    kNavCBEvent = 0, kNavCBCustomize = 1, kNavCBStart = 2, kNavCBTerminate = 3, kNavCBAdjustRect = 4,
    kNavCBNewLocation = 5, kNavCBShowDesktop = 6, kNavCBSelectEntry = 7, kNavCBPopupMenuSelect = 8,
    kNavCBAccept = 9, kNavCBCancel = 10, kNavCBAdjustPreview = 11, kNavCBUserAction = 12,
};
using NavCustomControlMessage = SInt32;
enum : NavCustomControlMessage {
    kNavCtlGetLocation = 7, kNavCtlSetLocation = 8, kNavCtlAddControl = 18, kNavCtlAddControlList = 19,
    kNavCtlBrowserRedraw = 29, kNavCtlTerminate = 30,
};
enum : SInt16 { kNavFilteringBrowserList = 0, kNavFilteringFavorites = 1, kNavFilteringRecents = 2, kNavFilteringShortCutVolumes = 3, kNavFilteringLocationPopup = 4 };
constexpr OSType kNavExtensionCreator = FOUR_CHAR_CODE("extn");

// An entry of a dialog's popup menu; the popup extension's entries carry the creator 'extn' and
// their index as type. 512 bytes, as the older options' popup handles hold them.
#pragma pack(push, 2)
struct NavMenuItemSpec {
    UInt16 version;
    OSType menuCreator;
    OSType menuType;
    Str255 menuItemName;
    char reserved[245];
};
#pragma pack(pop)
static_assert(sizeof(NavMenuItemSpec) == 512, "popup entries are 512 bytes");

struct NavEventData {
    union {
        EventRecord* event;
        void* param;
    } eventDataParms;
    SInt16 itemHit;
};

struct NavCBRec {
    UInt16 version;
    NavDialogRef context;
    WindowRef window;
    Rect customRect;
    Rect previewRect;
    NavEventData eventData;
    NavUserAction userAction;
};

struct NavReplyRecord {
    UInt16 version;
    Boolean validRecord;
    Boolean replacing;
    Boolean isStationary;
    Boolean translationNeeded;
    AEDescList selection;
    ScriptCode keyScript;
    Handle fileTranslation;
    UInt32 reserved1;
    CFStringRef saveFileName;
    Boolean saveFileExtensionHidden;
};

// The options of the older calls: Pascal strings instead of CF strings.
struct NavDialogOptions {
    UInt16 version;
    NavDialogOptionFlags dialogOptionFlags;
    Point location;
    Str255 clientName;
    Str255 windowTitle;
    Str255 actionButtonLabel;
    Str255 cancelButtonLabel;
    Str255 savedFileName;
    Str255 message;
    UInt32 preferenceKey;
    Handle popupExtension;
};

OSErr NavLoad();
OSErr NavGetDefaultDialogOptions(NavDialogOptions* dialogOptions);
// Runs a save dialog: noErr with the reply filled, or userCanceledErr when it was cancelled.
OSErr NavPutFile(AEDesc* defaultLocation, NavReplyRecord* reply, NavDialogOptions* dialogOptions, NavEventUPP eventProc,
                 OSType fileType, OSType fileCreator, void* callBackUD);

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* outOptions);
OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* options, NavTypeListHandle typeList, NavEventUPP eventProc, NavPreviewUPP previewProc, NavObjectFilterUPP filterProc, void* clientData, NavDialogRef* outDialog);
OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType fileType, OSType fileCreator, NavEventUPP eventProc, void* clientData, NavDialogRef* outDialog);
OSStatus NavCreateChooseFolderDialog(const NavDialogCreationOptions* options, NavEventUPP eventProc, NavObjectFilterUPP filterProc, void* clientData, NavDialogRef* outDialog);
OSStatus NavDialogRun(NavDialogRef dialog);
NavUserAction NavDialogGetUserAction(NavDialogRef dialog);
OSStatus NavDialogGetReply(NavDialogRef dialog, NavReplyRecord* outReply);
OSStatus NavDisposeReply(NavReplyRecord* reply);
void NavDialogDispose(NavDialogRef dialog);
// kNavCtlSetLocation (parms: an AEDesc* of type 'furl' or 'fss '), kNavCtlBrowserRedraw,
// kNavCtlAddControl (a ControlHandle made in the callback record's window) and
// kNavCtlAddControlList (a handle holding 'DITL' bytes) are answered; other selectors give paramErr.
OSStatus NavCustomControl(NavDialogRef dialog, NavCustomControlMessage selector, void* parms);
