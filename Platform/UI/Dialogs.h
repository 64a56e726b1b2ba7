// The dialog manager: dialogs and alerts built from 'DLOG', 'ALRT' and 'DITL' resources, the
// modal loop with filters, ParamText, StandardAlert, and the item calls.
//
// Formats (big-endian): 'DLOG' is the bounds (4 x 16 bits), procID (16), visible (byte), filler,
// goAway (byte), filler, refCon (32), item list id (16), title (Pascal string). 'ALRT' is the
// bounds, the item list id and the stages word (stage 1 in the low nibble: bit 3 makes item 2 the
// default button, bit 2 shows the alert, bits 0-1 the number of beeps). 'DITL' is the item count
// minus one (16), then per item 4 reserved bytes, the rectangle, the type byte (bit 7 disables
// the item), the data length byte and the data (text, or a 16-bit resource id for control, icon
// and picture items), padded to an even length. A list whose items run past its end is refused.
//
// A dialog is a DialogRecord that begins with its window (GetDialogWindow). Items count from 1;
// text items keep their text in the handle GetDialogItem answers; control items answer their
// ControlHandle. Static texts show ^0 to ^3 replaced by ParamText's texts. The current edit
// field is edited by the dialog's TextEdit record (textH) and its text copied back to the
// item after every change.
//
// Every modal call asks the responder first (Responder.h), then runs on the event queue.
#pragma once

#include "Platform/Events.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/TextEdit.h"

#include <string>
#include <vector>

struct DialogRecord;
using DialogPtr = DialogRecord*;
using DialogRef = DialogPtr;
using DialogPeek = DialogRecord*;
using DialogItemIndex = SInt16;
using DialogItemType = SInt16;
using ModalFilterProcPtr = Boolean (*)(DialogPtr dialog, EventRecord* event, DialogItemIndex* itemHit);
using ModalFilterUPP = ModalFilterProcPtr;
using UserItemProcPtr = void (*)(DialogPtr dialog, DialogItemIndex item);

enum : DialogItemType {
    userItem = 0, ctrlItem = 4, btnCtrl = 0, chkCtrl = 1, radCtrl = 2, resCtrl = 3,
    statText = 8, editText = 16, iconItem = 32, picItem = 64, itemDisable = 128,
    kButtonDialogItem = 4, kCheckBoxDialogItem = 5, kRadioButtonDialogItem = 6,
    kStaticTextDialogItem = 8, kEditTextDialogItem = 16, kIconDialogItem = 32, kPictureDialogItem = 64,
};

enum : DialogItemIndex { kStdOkItemIndex = 1, kStdCancelItemIndex = 2 };

// Alerts drawn by StandardAlert.
using AlertType = SInt16;
enum : AlertType { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };
enum : SInt16 { kAlertStdAlertOKButton = 1, kAlertStdAlertCancelButton = 2, kAlertStdAlertOtherButton = 3, kAlertStdAlertHelpButton = 4 };
inline const StringPtr kAlertDefaultOKText = reinterpret_cast<StringPtr>(-1);
inline const StringPtr kAlertDefaultCancelText = reinterpret_cast<StringPtr>(-1);
inline const StringPtr kAlertDefaultOtherText = reinterpret_cast<StringPtr>(-1);

struct AlertStdAlertParamRec {
    Boolean movable;
    Boolean helpButton;
    ModalFilterUPP filterProc;
    ConstStringPtr defaultText;
    ConstStringPtr cancelText;
    ConstStringPtr otherText;
    SInt16 defaultButton;
    SInt16 cancelButton;
    UInt16 position;
    UInt32 flags;
};

#pragma pack(push, 2)
struct DialogItemRecord {
    Handle handle;       // text handle, ControlHandle, or null
    Rect rect;
    UInt8 type;          // with itemDisable
    Boolean hidden;
    SInt16 resourceID;   // icon, picture and resource-control items
    UserItemProcPtr userProc;
};
#pragma pack(pop)

struct DialogRecord {
    WindowRecord window;
    Handle items;          // DialogItemRecord array
    TEHandle textH;
    SInt16 editField;      // the current edit item less one, -1 for none
    SInt16 aDefItem;
    SInt16 cancelItem;
    SInt16 resourceID;     // the 'DLOG' or 'ALRT' id
    Boolean isAlert;
};

DialogPtr GetNewDialog(SInt16 dialogID, void* storage, WindowPtr behind);
DialogPtr NewDialog(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon, Handle items);
void DisposeDialog(DialogPtr dialog);
WindowPtr GetDialogWindow(DialogPtr dialog);
DialogPtr GetDialogFromWindow(WindowPtr window);
CGrafPtr GetDialogPort(DialogPtr dialog);
void DrawDialog(DialogPtr dialog);
void UpdateDialog(DialogPtr dialog, RgnHandle updateRgn);

void ModalDialog(ModalFilterUPP filter, DialogItemIndex* itemHit);
Boolean IsDialogEvent(const EventRecord* event);
Boolean DialogSelect(const EventRecord* event, DialogPtr* dialog, DialogItemIndex* itemHit);
// The standard filter: Return and Enter press the default item, Escape and Command-period the
// cancel item, updates are drawn. Answers true when it chose an item.
Boolean StdFilterProc(DialogPtr dialog, EventRecord* event, DialogItemIndex* itemHit);

void GetDialogItem(DialogPtr dialog, DialogItemIndex item, DialogItemType* itemType, Handle* handle, Rect* box);
void SetDialogItem(DialogPtr dialog, DialogItemIndex item, DialogItemType itemType, Handle handle, const Rect* box);
void GetDialogItemText(Handle item, Str255 text);
void SetDialogItemText(Handle item, ConstStr255Param text);
void SelectDialogItemText(DialogPtr dialog, DialogItemIndex item, SInt16 start, SInt16 end);
void HideDialogItem(DialogPtr dialog, DialogItemIndex item);
void ShowDialogItem(DialogPtr dialog, DialogItemIndex item);
DialogItemIndex CountDITL(DialogPtr dialog);
OSErr SetDialogDefaultItem(DialogPtr dialog, DialogItemIndex item);
OSErr SetDialogCancelItem(DialogPtr dialog, DialogItemIndex item);
DialogItemIndex GetDialogDefaultItem(DialogPtr dialog);
DialogItemIndex GetDialogCancelItem(DialogPtr dialog);
DialogItemIndex GetDialogKeyboardFocusItem(DialogPtr dialog);
OSErr GetDialogItemAsControl(DialogPtr dialog, DialogItemIndex item, ControlHandle* control);

void ParamText(ConstStr255Param param0, ConstStr255Param param1, ConstStr255Param param2, ConstStr255Param param3);

// Alerts answer the item hit, or -1 when the 'ALRT' or its 'DITL' is missing (ResError) or the
// stage says not to show it.
DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP filter);
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP filter);
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP filter);
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP filter);
SInt16 GetAlertStage();
void ResetAlertStage();
OSErr StandardAlert(AlertType alertType, ConstStr255Param error, ConstStr255Param explanation, const AlertStdAlertParamRec* param, SInt16* outItemHit);
OSErr GetStandardAlertDefaultParams(AlertStdAlertParamRec* param, UInt32 version);
constexpr UInt32 kStdCFStringAlertVersionOne = 1;

namespace Platform {

// Draws a window of the program's when its update comes while a modal dialog or alert is up: the
// platform's modal loop cannot draw the program's windows, only their owners can. Without one
// (null, the default) such an update is emptied, so the window keeps what it showed before.
using ModalUpdateDrawer = void (*)(WindowPtr window);
void SetModalUpdateDrawer(ModalUpdateDrawer drawer);

// The texts of a dialog's items as shown (^0..^3 replaced), item by item; "" for items
// without text.
std::vector<std::string> DialogItemTexts(DialogPtr dialog);
// The DITL bytes parsed into items; false when malformed.
bool ParseItemList(const unsigned char* bytes, std::size_t length, std::vector<DialogItemRecord>* items, std::vector<std::string>* texts, std::vector<SInt16>* resourceIDs);

}  // namespace Platform
