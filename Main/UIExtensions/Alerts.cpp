/*
 * Shows alerts, yes-or-no questions, notices that stay up during work, and the colour picker.
 * Message functions turn their text into Pascal strings through P and go by PlacedAlert or
 * CentredAlert to RunAlert, which sets the parameter texts and runs the alert. Questions go to
 * StandardAlert instead and give back whether OK was hit. One wait notice and one timed notice can
 * be held at a time, in file-level pointers, from the call that opens them to the one that closes
 * them. Error codes become text through GetErrorMessageText.
 */
#include "Main/UIExtensions/Alerts.h"

#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/ErrorCodes.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Resources.h"
#include "Platform/UI/ColorPicker.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int16_t kMessageAlert = 129;
constexpr std::int16_t kExceptionAlert = 136;
constexpr std::int16_t kSecondMessageAlert = 138;
constexpr std::int16_t kIndexedMessageAlert = 1001;
constexpr std::int16_t kErrorCodeAlert = 1111;
constexpr std::int16_t kErrorMessages = 3000;
constexpr std::int16_t kButtonTitles = 4102;
constexpr std::int16_t kWaitNotice = 3020;
constexpr std::int16_t kWaitNoticeWithDetails = 3022;
// Both error reporters return without an alert for this code, since the person already knows of
// the cancelling.
constexpr std::int32_t kUserCancel = -128;

// The wait notice and the timed notice are held apart, so both can be up at once. The ID and the
// tick count belong to the timed notice and mean something only while its pointer is set.
DialogPtr gWaitNotice = nullptr;
DialogPtr gTimedNotice = nullptr;
std::int16_t gTimedNoticeId = 0;
UInt32 gTimedNoticeShownAt = 0;

// Holds a Pascal string for the length of a call. In P(text).bytes the temporary lives until the
// full expression ends, so the function called may use the pointer but must not keep it. The
// maximum may not pass 255, the most that the length byte can state.
struct P {
    Str255 bytes{};
    P() = default;
    explicit P(const std::string& text, std::int32_t maximum = 255) { StringToPString(text, bytes, maximum); }
    explicit P(const char* text, std::int32_t maximum = 255) { CopyCToPStringLimited(text, bytes, maximum); }
};

// Lets callers leave out parameter texts by passing null; RunAlert puts all four through here.
ConstStr255Param OrEmpty(ConstStr255Param text) { return text ? text : reinterpret_cast<ConstStr255Param>(""); }

DialogItemIndex RunAlert(std::int16_t alertId, ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                         ConstStr255Param p3)
{
    // The parameter texts must be in place before Alert draws the items that show them. InitCursor
    // brings back the arrow, in case the work under way had set another cursor.
    SetAlertParamTexts(alertId, OrEmpty(p0), OrEmpty(p1), OrEmpty(p2), OrEmpty(p3));
    InitCursor();
    return Alert(alertId, nullptr);
}

DialogItemIndex PlacedAlert(std::int16_t alertId, WindowPtr near, ConstStr255Param p0, ConstStr255Param p1 = nullptr,
                            ConstStr255Param p2 = nullptr, ConstStr255Param p3 = nullptr)
{
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), alertId, near, 2);
    return RunAlert(alertId, p0, p1, p2, p3);
}

DialogItemIndex CentredAlert(std::int16_t alertId, ConstStr255Param p0, ConstStr255Param p1 = nullptr,
                             ConstStr255Param p2 = nullptr, ConstStr255Param p3 = nullptr)
{
    try {
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), alertId);
    } catch (const CException&) {
        // A template that cannot be centred is shown where it is; Alert reports a missing one.
    }
    return RunAlert(alertId, p0, p1, p2, p3);
}

void Beep() { SysBeep(10); }

void SetItemText(DialogPtr dialog, DialogItemIndex item, ConstStr255Param text)
{
    DialogItemType type = 0;
    Handle handle = nullptr;
    Rect box{};
    GetDialogItem(dialog, item, &type, &handle, &box);
    // An item without a handle is left alone.
    if (handle)
        SetDialogItemText(handle, text);
}

DialogPtr OpenNotice(std::int16_t dlogId)
{
    // The window pointer -1 asks for the dialog in front of all others.
    DialogPtr dialog = GetNewDialog(dlogId, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog)
        return nullptr;
    WindowPtr window = GetDialogWindow(dialog);
    // A notice asks for nothing: it does not take the keyboard, which stays with the window (or
    // the other program, RW Zerodivovav's session) that has it. Taken and handed back when the
    // notice went, it went back to the window behind the notice and not where the person had gone.
    (void)SetWindowLeavesKeysQueued(window, true);
    SelectWindow(window);
    ShowWindow(window);
    DrawDialog(dialog);
    // A notice comes before work that asks for no events until it is done: it is put on the
    // screen now, or the person would see nothing until the work was over.
    QDFlushPortBuffer(GetDialogPort(dialog), nullptr);
    return dialog;
}

} // namespace

void ShowMessageAlert(const char* message)
{
    // A null message still gives a sign, a beep, instead of an empty alert; the other message
    // functions that take a pointer do the same.
    if (!message) {
        Beep();
        return;
    }
    ShowMessageAlertPString(P(message).bytes);
}

void ShowMessageAlertPString(ConstStr255Param message)
{
    if (!message) {
        Beep();
        return;
    }
    PlacedAlert(kMessageAlert, nullptr, message);
}

void ShowMessageAlertString(const std::string& message) { ShowMessageAlert(message.c_str()); }

void ShowMessageWithErrorNumber(const char* message, std::int32_t number)
{
    if (!message) {
        Beep();
        return;
    }
    // The number follows the text: "Save failed" and -34 give "Save failed  Error = -34".
    ShowMessageAlertPString(P(std::string(message) + "  Error = " + std::to_string(number)).bytes);
}

void ShowMessageAlert138(const char* message)
{
    if (!message) {
        Beep();
        return;
    }
    PlacedAlert(kSecondMessageAlert, nullptr, P(message).bytes);
}

DialogItemIndex ShowIndexedStringAlert(std::int16_t listId, std::int16_t index)
{
    return CentredAlert(kMessageAlert, P(IndexedStringToString(listId, index)).bytes);
}

DialogItemIndex ShowIndexedStringAlert1001(std::int16_t listId, std::int16_t index)
{
    return CentredAlert(kIndexedMessageAlert, P(IndexedStringToString(listId, index)).bytes);
}

DialogItemIndex ShowIndexedStringAlertNearWindow(WindowPtr window, std::int16_t listId, std::int16_t index)
{
    return PlacedAlert(kMessageAlert, window, P(IndexedStringToString(listId, index)).bytes);
}

DialogItemIndex ShowAlertWithParams(std::int16_t alertId, ConstStr255Param p0, ConstStr255Param p1,
                                    ConstStr255Param p2, ConstStr255Param p3)
{
    // A null first text drops the other three as well: the alert then shows whatever the last
    // setting of the parameters left.
    if (p0)
        return CentredAlert(alertId, p0, p1, p2, p3);
    // Without a first text the parameters set before stay as they are.
    try {
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), alertId);
    } catch (const CException&) {
    }
    InitCursor();
    return Alert(alertId, nullptr);
}

DialogItemIndex ShowAlertWithCStrings(const char* p0, const char* p1, const char* p2, const char* p3)
{
    return ShowAlertWithCStringParams(kMessageAlert, p0, p1, p2, p3);
}

DialogItemIndex ShowAlertWithCStringParams(std::int16_t alertId, const char* p0, const char* p1, const char* p2,
                                           const char* p3)
{
    // A null p0 is passed on as null, to reach the branch that keeps the earlier parameters. The P
    // made inside the conditional lives until the outer call returns, so its bytes stay valid
    // through the alert.
    return ShowAlertWithParams(alertId, p0 ? P(p0).bytes : nullptr, P(p1).bytes, P(p2).bytes, P(p3).bytes);
}

DialogItemIndex ShowParamAlertNearWindow(ConstStr255Param message, std::int16_t alertId, WindowPtr window)
{
    return PlacedAlert(alertId, window, message);
}

DialogItemIndex ShowParamAlertNearWindow(const std::string& message, std::int16_t alertId, WindowPtr window)
{
    return ShowParamAlertNearWindow(P(message, 254).bytes, alertId, window);
}

bool GetErrorMessageText(std::int32_t code, Str255 text)
{
    // Emptied first, so that code 0 gives an empty text and false.
    text[0] = 0;
    if (code == 0)
        return false;
    // Entry 1 is the general text for codes not listed below. Several codes share an entry: -45
    // and -48 both give entry 5. An unlisted code such as -1 still fills in the text but returns
    // false, so the caller can tell a general text from a particular one.
    std::int16_t entry = 1;
    switch (code) {
    case -33: case -34: case -39: case -52: entry = 2; break;
    case -44: entry = 3; break;
    case -46: entry = 4; break;
    case -45: case -48: entry = 5; break;
    case -47: case -49: case -54: case -61: entry = 6; break;
    case -53: entry = 7; break;
    case -60: case -57: entry = 8; break;
    case -108: entry = 9; break;
    case -35: entry = 10; break;
    case -36: entry = 11; break;
    case 10012: entry = 12; break;
    case 10000: entry = 13; break;
    case -5000: entry = 14; break;
    case 10021: entry = 15; break;
    default: break;
    }
    GetIndString(text, kErrorMessages, entry);
    return entry != 1;
}

void ReportErrorCode(std::int32_t code)
{
    if (code == 0 || code == kUserCancel)
        return;
    Str255 message;
    // The result is not needed: an unlisted code shows the general text, with the number beside
    // it.
    GetErrorMessageText(code, message);
    CentredAlert(kErrorCodeAlert, message, P(std::to_string(code)).bytes);
}

std::int16_t ReportException(const std::exception* exception, std::int16_t listId, std::int16_t index)
{
    // The result is 0 whether the alert was shown or the code was a cancel, so callers cannot tell
    // the two apart by it.
    const std::int16_t code = ErrorCodeFromException(exception);
    if (code == kUserCancel)
        return 0;
    Str255 message;
    const bool known = GetErrorMessageText(code, message);
    // The first text says what was being done, the second gives the code and the third explains
    // it. For an unlisted code the third stays blank, unlike in ReportErrorCode, which shows the
    // general text.
    CentredAlert(kExceptionAlert, P(IndexedStringToString(listId, index)).bytes, P(std::to_string(code)).bytes,
                 known ? message : P("").bytes, P("").bytes);
    return 0;
}

bool StandardAlertFromPString(AlertType type, bool systemTitles, bool okDefault, ConstStr255Param message)
{
    AlertStdAlertParamRec param{};
    param.movable = false;
    param.helpButton = false;
    param.filterProc = nullptr;
    // Named variables and not temporaries, because the record keeps bare pointers to the titles
    // that must still be good when StandardAlert reads them below.
    P okTitle(IndexedStringToString(kButtonTitles, 1)), cancelTitle(IndexedStringToString(kButtonTitles, 2));
    param.defaultText = systemTitles ? kAlertDefaultOKText : okTitle.bytes;
    param.cancelText = systemTitles ? kAlertDefaultCancelText : cancelTitle.bytes;
    param.otherText = nullptr;
    // With OK as default, Cancel is the cancel button. Otherwise Cancel is the default itself and
    // no separate cancel button is named.
    param.defaultButton = okDefault ? kAlertStdAlertOKButton : kAlertStdAlertCancelButton;
    param.cancelButton = okDefault ? kAlertStdAlertCancelButton : 0;
    InitCursor();
    SInt16 itemHit = 0;
    // An alert that could not be shown throws, so that a failure is never taken for the answer
    // Cancel.
    if (const OSErr error = StandardAlert(type, message, nullptr, &param, &itemHit); error != noErr)
        throw CException(error);
    return itemHit == kAlertStdAlertOKButton;
}

bool StandardAlertFromIndexedString(AlertType type, bool systemTitles, bool okDefault, std::int16_t listId,
                                    std::int16_t index)
{
    return StandardAlertFromPString(type, systemTitles, okDefault, P(IndexedStringToString(listId, index)).bytes);
}

bool StandardAlertFromString(AlertType type, bool systemTitles, bool okDefault, const std::string& message)
{
    return StandardAlertFromPString(type, systemTitles, okDefault, P(message).bytes);
}

void StandardNoticeFromString(AlertType type, const std::string& message)
{
    AlertStdAlertParamRec param{};
    param.defaultText = kAlertDefaultOKText;
    // Without a second and third title the alert has the OK button alone, so there is no answer to
    // give back.
    param.cancelText = nullptr;
    param.otherText = nullptr;
    param.defaultButton = kAlertStdAlertOKButton;
    param.cancelButton = 0;
    InitCursor();
    SInt16 itemHit = 0;
    if (const OSErr error = StandardAlert(type, P(message).bytes, nullptr, &param, &itemHit); error != noErr)
        throw CException(error);
}

bool ConfirmAlert(const char* message) { return ConfirmAlertPString(P(message).bytes); }

bool ConfirmAlertPString(ConstStr255Param message)
{
    // The system's own button titles, with OK as the default.
    return StandardAlertFromPString(kAlertStopAlert, true, true, message);
}

bool ConfirmAlertWithButtons(const char* message, const char* okTitle, const char* cancelTitle, bool cancelDefault,
                             AlertType type)
{
    // Null titles become "OK" and "Cancel". Titles are held to 30 characters and the message to
    // 254.
    return ConfirmAlertWithButtonsPString(P(message, 254).bytes, P(okTitle ? okTitle : "OK", 30).bytes,
                                          P(cancelTitle ? cancelTitle : "Cancel", 30).bytes, cancelDefault, type);
}

bool ConfirmAlertWithButtonsString(const std::string& message, const std::string& okTitle,
                                   const std::string& cancelTitle, bool cancelDefault, AlertType type)
{
    return ConfirmAlertWithButtons(message.c_str(), okTitle.c_str(), cancelTitle.c_str(), cancelDefault, type);
}

bool ConfirmAlertWithButtonsPString(ConstStr255Param message, ConstStr255Param okTitle, ConstStr255Param cancelTitle,
                                    bool cancelDefault, AlertType type)
{
    AlertStdAlertParamRec param{};
    param.defaultText = okTitle;
    param.cancelText = cancelTitle;
    param.defaultButton = cancelDefault ? kAlertStdAlertCancelButton : kAlertStdAlertOKButton;
    param.cancelButton = cancelDefault ? kAlertStdAlertOKButton : kAlertStdAlertCancelButton;
    InitCursor();
    SInt16 itemHit = 0;
    if (const OSErr error = StandardAlert(type, message, nullptr, &param, &itemHit); error != noErr)
        throw CException(error);
    // The answer depends on the button hit, whichever of the two was the default.
    return itemHit == kAlertStdAlertOKButton;
}

void OpenWaitNotice(std::int16_t dlogId)
{
    // There is one pointer for the wait notice, so an open one is disposed first; otherwise
    // nothing would be left to close it by.
    CloseWaitNotice();
    try {
        CenterWindowTemplate(FOUR_CHAR_CODE("DLOG"), dlogId);
    } catch (const CException&) {
        return; // no template: no notice, and the work goes on
    }
    gWaitNotice = GetNewDialog(dlogId, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!gWaitNotice)
        return;
    // The work behind the notice looks for Escape among the queued keys: a key pressed in the
    // window the person had clicked, before the window manager has moved the keyboard to the
    // notice, belongs there too (it was lost, and the work could not be cancelled with it).
    (void)SetWindowLeavesKeysQueued(GetDialogWindow(gWaitNotice), true);
    // This template takes the status text in item 6. The one with details gets it as the fourth
    // parameter text instead, from ShowWaitNotice.
    if (dlogId == kWaitNotice)
        SetItemText(gWaitNotice, 6, P(LoadDefaultStatusText()).bytes);
    WindowPtr window = GetDialogWindow(gWaitNotice);
    SelectWindow(window);
    ShowWindow(window);
    DrawDialog(gWaitNotice);
    QDFlushPortBuffer(GetDialogPort(gWaitNotice), nullptr);  // as a notice above
}

void ShowWaitNotice(const std::string& title, const std::string& message)
{
    // Set before the notice is opened, because OpenWaitNotice draws the dialog at once and the
    // items take their texts from these parameters.
    ParamText(P(title).bytes, P(message).bytes, P("(Please be patient. This may take several minutes.)").bytes,
              P(LoadDefaultStatusText()).bytes);
    OpenWaitNotice(kWaitNoticeWithDetails);
}

void ShowProductWaitNotice(const std::string& first, const std::string& second, const std::string& third)
{
    // Uses the same template as ShowWaitNotice, but the caller supplies all the lines under the
    // name, so neither the request for patience nor the status text is put in.
    ParamText(P("Readweaver").bytes, P(first).bytes, P(second).bytes, P(third).bytes);
    OpenWaitNotice(kWaitNoticeWithDetails);
}

void SetWaitNoticeText(const std::string& text)
{
    // Without a notice this does nothing, so work can report its progress whether or not one is
    // up.
    if (!gWaitNotice)
        return;
    SetItemText(gWaitNotice, 3, P(text).bytes);
    // Drawn at once, since work that handles no events would not get round to an update.
    RedrawWaitNotice();
}

void RedrawWaitNotice()
{
    if (gWaitNotice)
        DrawDialog(gWaitNotice);
}

DialogPtr GetWaitNotice() { return gWaitNotice; }
// Puts another dialog in the place of the one held, without disposing the old one. CloseWaitNotice
// will later dispose the dialog given here.
void SetWaitNotice(DialogPtr notice) { gWaitNotice = notice; }

void CloseWaitNotice()
{
    if (gWaitNotice)
        DisposeDialog(gWaitNotice);
    // Cleared so that closing twice is harmless and the functions above see that no notice is
    // open.
    gWaitNotice = nullptr;
}

UInt32 ShowTimedNotice(std::int16_t dlogId)
{
    // Asking again for the notice already showing just redraws it and keeps its first start time.
    // The result is then 0, as it is when the dialog cannot be opened; otherwise it is the tick
    // count at which the notice appeared.
    if (gTimedNotice && gTimedNoticeId == dlogId) {
        RedrawTimedNotice();
        return 0;
    }
    // Another timed notice goes at once, without waiting out a minimum time.
    CloseTimedNotice(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dlogId, nullptr, 2);
    gTimedNotice = OpenNotice(dlogId);
    if (!gTimedNotice)
        return 0;
    gTimedNoticeId = dlogId;
    gTimedNoticeShownAt = TickCount();
    return gTimedNoticeShownAt;
}

void WaitTimedNotice(UInt32 minimumTicks)
{
    if (!gTimedNotice)
        return;
    // The unsigned difference stays right even if the tick count wraps round in between. Shown at
    // 1000 and now at 1030 gives 30; with a minimum of 90, the delay is the remaining 60 ticks,
    // about a second.
    const UInt32 shown = TickCount() - gTimedNoticeShownAt;
    // Checked before subtracting: a notice already up for longer would make the unsigned remainder
    // huge.
    if (shown < minimumTicks) {
        UInt32 finalTicks = 0;
        Delay(minimumTicks - shown, &finalTicks);
    }
}

void CloseTimedNotice(UInt32 minimumTicks)
{
    if (!gTimedNotice)
        return;
    // The wait comes while the notice is still on the screen. With a minimum of 0 it never delays.
    WaitTimedNotice(minimumTicks);
    DisposeDialog(gTimedNotice);
    gTimedNotice = nullptr;
    gTimedNoticeId = 0;
    gTimedNoticeShownAt = 0;
}

void RedrawTimedNotice()
{
    if (gTimedNotice)
        DrawDialog(gTimedNotice);
}

bool IsTimedNoticeOpen() { return gTimedNotice != nullptr; }

bool AskForColor(Point where, const std::string& prompt, const RGBColor& inColor, RGBColor& outColor)
{
    Str255 text{};
    // The length has to fit the one byte in front of the text, so a longer prompt is cut at 255
    // characters, which also just fills the buffer.
    const std::size_t length = std::min<std::size_t>(prompt.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, prompt.data(), length);
    // True when a colour was chosen and false when the picker was cancelled, so callers should
    // look at the result before using outColor.
    return GetColor(where, text, &inColor, &outColor);
}
