/*
 * Runs dialogs in a private event loop on top of the platform's dialog calls. Events go through
 * HandleMovableModalEvent, which turns a key or a click into an item number; 0 means nothing was
 * chosen and the loop goes on. RunMovableModalDialog repeats that until an item comes back, and
 * the countdown and protein dialogs are built on it, while the check box questions run through a
 * framework director instead. Before waiting, the loops ask the responder for a scripted answer
 * under "dialog <id>". SavedPort puts the drawing port back on every way out.
 */
#include "Main/UIExtensions/ModalDialogs.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CText.h"
#include "Main/UIExtensions/DrawingHelpers.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacRoman.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/ScreenTrace.h"
#include "Platform/UI/TextEdit.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr UInt32 kFlashTicks = 8;
// Delays the countdown's zero point by almost a second, so the first number stays up for 119 ticks
// (59 + 60) before it drops by one.
constexpr UInt32 kCountdownLeadTicks = 59;
constexpr SInt16 kPlaceOnMainScreen = 2;
constexpr SInt16 kDimmed = 255;
// The director's RunModal reports the command that ended the dialog, and only 100 counts as a yes.
constexpr long kQuestionOK = 100, kQuestionCancel = 101;

// The disable bit is masked out, so a disabled button still counts; check boxes and radio buttons
// carry other control bits and fail the comparison. GetDialogItem leaves the handle null for a bad
// item number, which also gives false.
bool IsPushButton(DialogPtr dialog, DialogItemIndex item)
{
    DialogItemType type = 0;
    Handle handle = nullptr;
    Rect box;
    GetDialogItem(dialog, item, &type, &handle, &box);
    return (type & ~itemDisable) == (ctrlItem + btnCtrl) && handle;
}

// The item Return, Enter or Escape choose; 0 for other keys.
DialogItemIndex ItemForKey(DialogPtr dialog, const EventRecord* event)
{
    switch (event->message & charCodeMask) {
    case kReturnCharCode:
    case kEnterCharCode: return GetDialogDefaultItem(dialog);
    // Escape looks for a button by its title, not for the dialog's registered cancel item, so a
    // dialog without a "Cancel" button ignores it. The literal is split because "C" and "a" are
    // hex digits and would otherwise be read as part of the length byte's escape.
    case kEscapeCharCode: return FindButtonByTitle(dialog, reinterpret_cast<const unsigned char*>("\x06" "Cancel"));
    default: return 0;
    }
}

// Flashes before returning, so a keyboard choice looks like a click by the time the caller closes
// the dialog. A default item that is no push button is still returned, just without the flash.
DialogItemIndex ChooseByKey(DialogPtr dialog, const EventRecord* event)
{
    const DialogItemIndex item = ItemForKey(dialog, event);
    if (item > 0)
        FlashDialogButton(dialog, item);
    return item;
}

// The scripted answer to "dialog <id>", as the platform's own modal loop reads it.
DialogItemIndex ItemFromAnswer(DialogPtr dialog, const std::string& answer)
{
    // The dialog's registered default item wins; item 1 stands in when none is set. "cancel" works
    // the same way with item 2.
    if (answer == "ok")
        return GetDialogDefaultItem(dialog) ? GetDialogDefaultItem(dialog) : DialogItemIndex(kStdOkItemIndex);
    if (answer == "cancel")
        return GetDialogCancelItem(dialog) ? GetDialogCancelItem(dialog) : DialogItemIndex(kStdCancelItemIndex);
    // The number starts after the five characters of "item ", so "item 3" gives 3. It is not
    // checked against the dialog's item count.
    if (answer.rfind("item ", 0) == 0)
        return DialogItemIndex(ParseInteger(answer.substr(5)));
    return 0;
}

// What the log says of a dialog: its item texts as shown.
std::string Describe(DialogPtr dialog)
{
    std::string out;
    for (const std::string& text : Platform::DialogItemTexts(dialog))
        if (!text.empty())
            out += (out.empty() ? "" : " | ") + text;
    return out;
}

// Limits for dragging a dialog: the desktop pane's bounds, or the screen below the menu bar while
// no desktop exists.
Rect DesktopBounds()
{
    Rect bounds = GetScreenAreaBelowMenuBar();
    if (gDesktop)
        gDesktop->GetBounds(&bounds);
    return bounds;
}

// Remembers the current port for the length of a scope. Being a destructor's work, the restore
// also runs on early returns, and after a dialog disposed within that scope is gone. It is not
// copyable, so each saved port is restored once.
class SavedPort {
public:
    SavedPort() { GetPort(&port_); }
    ~SavedPort() { SetPort(port_); }
    SavedPort(const SavedPort&) = delete;
    SavedPort& operator=(const SavedPort&) = delete;

private:
    GrafPtr port_ = nullptr;
};

// Leaves the dialog's port current, so callers create their SavedPort first; otherwise the port
// they were called with would be lost.
void ShowDialogInFront(DialogPtr dialog)
{
    WindowPtr window = GetDialogWindow(dialog);
    ShowWindow(window);
    SelectWindow(window);
    SetPort(GetWindowPort(window));
}

} // namespace

// Items count from 1 to the dialog's item count and the lowest match wins. Items that are no push
// button, or whose control cannot be fetched, are passed over rather than ending the search.
DialogItemIndex FindButtonByTitle(DialogPtr dialog, ConstStr255Param title)
{
    const DialogItemIndex count = CountDITL(dialog);
    for (DialogItemIndex item = 1; item <= count; ++item) {
        if (!IsPushButton(dialog, item))
            continue;
        ControlHandle control = nullptr;
        if (GetDialogItemAsControl(dialog, item, &control) != noErr || !control)
            continue;
        Str255 buttonTitle;
        GetControlTitle(control, buttonTitle);
        if (EqualString(buttonTitle, title, false, true))
            return item;
    }
    return 0;
}

// Blocks for the whole flash: Delay does not return until 8 ticks (about 0.13 seconds) have
// passed, and no events are handled meanwhile.
void FlashDialogButton(DialogPtr dialog, DialogItemIndex item)
{
    if (!IsPushButton(dialog, item))
        return;
    ControlHandle control = nullptr;
    if (GetDialogItemAsControl(dialog, item, &control) != noErr || !control)
        return;
    HiliteControl(control, kControlButtonPart);
    UInt32 finalTicks = 0;
    Delay(kFlashTicks, &finalTicks);
    HiliteControl(control, kControlNoPart);
}

// Handles one event and never waits for another, so callers own the loop and can do work between
// events, as the countdown does. Key repeats and key releases fall to the default case and choose
// nothing.
DialogItemIndex HandleMovableModalEvent(DialogPtr dialog, const EventRecord* event)
{
    WindowPtr window = GetDialogWindow(dialog);
    switch (event->what) {
    case updateEvt: {
        WindowPtr updated = GetWindowFromEventMessage(event->message);
        if (updated == window) {
            BeginUpdate(window);
            DrawDialog(dialog);
            EndUpdate(window);
        } else if (gDesktop) {
            // The dialog covers other windows while it is dragged, and their updates arrive here
            // because the application's own event loop is not running.
            gDesktop->UpdateAllWindows();
            InitCursor();
        }
        // A window nobody draws would post its update again and again.
        if (updated != window && updated) {
            BeginUpdate(updated);
            EndUpdate(updated);
        }
        return 0;
    }
    case keyDown: return ChooseByKey(dialog, event);
    case mouseDown: {
        WindowPtr hit = nullptr;
        const WindowPartCode part = FindWindow(event->where, &hit);
        // Clicks in other windows, the menu bar or the desktop are dropped; this is what makes the
        // dialog modal.
        if (hit != window)
            return 0;
        if (part == inDrag) {
            const Rect limits = DesktopBounds();
            DragWindow(window, event->where, &limits);
            return 0;
        }
        DialogPtr which = nullptr;
        DialogItemIndex item = 0;
        // DialogSelect tracks the click itself and answers true only for an enabled item, so a
        // click on a disabled one or on bare background ends in 0.
        if (DialogSelect(event, &which, &item) && which == dialog)
            return item;
        return 0;
    }
    default: return 0;
    }
}

// Returns with the dialog still open; disposing of it is the caller's job. A scripted answer is
// taken before any event is read, so the loop is then never entered.
void RunMovableModalDialog(DialogPtr dialog, DialogItemIndex* itemHit)
{
    SavedPort saved;
    *itemHit = 0;
    const std::string question = "dialog " + std::to_string(dialog->resourceID);
    if (auto answer = Platform::ResponderAnswer(question)) {
        *itemHit = ItemFromAnswer(dialog, *answer);
        Platform::ResponderNote(question + ": " + Describe(dialog) + " -> item " + std::to_string(*itemHit));
        return;
    }
    UInt32 idleSince = TickCount();
    while (true) {
        EventRecord event;
        // Sleeps for at most one tick, so the idle check below also runs when no events arrive.
        if (!WaitNextEvent(everyEvent, &event, 1, nullptr)) {
            // Headless runs must end: nobody will ever answer.
            if (!Platform::IsInteractive() && TickCount() - idleSince >= Platform::kUnansweredTicks) {
                *itemHit = GetDialogCancelItem(dialog) ? GetDialogCancelItem(dialog) : GetDialogDefaultItem(dialog);
                Platform::ResponderNote(question + ": " + Describe(dialog) + " -> unanswered (item " + std::to_string(*itemHit) + ")");
                return;
            }
            continue;
        }
        // Any event restarts the idle time, so the headless limit measures silence, not the
        // dialog's total time on screen.
        idleSince = TickCount();
        if (const DialogItemIndex item = HandleMovableModalEvent(dialog, &event)) {
            *itemHit = item;
            return;
        }
    }
}

// *itemHit is written only when the answer is true; after false the platform's loop handles the
// event itself and must find the value as it was.
Boolean ModalDialogKeyFilter(DialogPtr dialog, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what != keyDown && event->what != keyUp && event->what != autoKey)
        return false;
    // Other keys go on to the dialog's fields.
    const DialogItemIndex item = ChooseByKey(dialog, event);
    if (item <= 0)
        return false;
    *itemHit = item;
    return true;
}

// Only paints: the item's stored text stays as it was. The first byte of the Pascal string is its
// length, so drawing starts one byte further on.
void SetDialogItemTextBox(DialogPtr dialog, DialogItemIndex item, ConstStr255Param text)
{
    DialogItemType type = 0;
    Handle handle = nullptr;
    Rect box;
    GetDialogItem(dialog, item, &type, &handle, &box);
    SavedPort saved;
    SetPort(GetDialogPort(dialog));
    EraseRect(&box);
    TETextBox(text + 1, text[0], &box, teCenter);
}

// The item's handle is passed on as a control without a check. For a text item it refers to text
// instead, so look at *type before using *control.
void GetDialogItemControl(DialogPtr dialog, DialogItemIndex item, DialogItemType* type, Rect* rect,
                          ControlHandle* control)
{
    Handle handle = nullptr;
    GetDialogItem(dialog, item, type, &handle, rect);
    *control = reinterpret_cast<ControlHandle>(handle);
}

// The platform draws straight into the screen's canvas, so there is no buffer left to flush.
void DrawDialogNow(DialogPtr dialog)
{
    SavedPort saved;
    SetPort(GetDialogPort(dialog));
    DrawDialog(dialog);
}

void DisposeModalDialog(DialogPtr dialog) { DisposeDialog(dialog); }

// Stores the text in the item and then redraws the whole dialog at once, without waiting for an
// update event. Unlike SetDialogItemTextBox, the text survives later redraws.
void SetDialogItemTextNow(DialogPtr dialog, DialogItemIndex item, ConstStr255Param text)
{
    DialogItemType type = 0;
    Handle handle = nullptr;
    Rect box;
    GetDialogItem(dialog, item, &type, &handle, &box);
    SetDialogItemText(handle, text);
    DrawDialogNow(dialog);
}

std::string CountdownText(std::int32_t remaining)
{
    return " The default button will be selected in " + std::to_string(remaining) + " seconds.";
}

// Three ways out: an item other than the stop item ends the dialog, the deadline picks the default
// item, or the stop item turns it into an ordinary modal dialog without a time limit. Answers 0
// when the dialog cannot be made.
DialogItemIndex RunTimedDefaultDialog(SInt16 dlogID, DialogItemIndex defaultItem, std::int32_t seconds,
                                      DialogItemIndex countdownItem, DialogItemIndex stopItem)
{
    InitCursor();
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dlogID, nullptr, kPlaceOnMainScreen);
    DialogPtr dialog = GetNewDialog(dlogID, nullptr, kFirstWindowOfClass);
    if (!dialog)
        return 0;
    // A scripted answer stands for the person at the screen, as for every other modal dialog;
    // an unscripted one leaves the countdown to run.
    const std::string question = "dialog " + std::to_string(dlogID);
    // Only the "item N" form is taken here. "ok" and "cancel" let the countdown start and are
    // understood by RunMovableModalDialog once it has been stopped.
    if (const auto answer = Platform::ResponderAnswer(question); answer && answer->rfind("item ", 0) == 0) {
        const DialogItemIndex item = DialogItemIndex(std::atoi(answer->c_str() + 5));
        Platform::ResponderNote(question + " -> item " + std::to_string(item));
        DisposeModalDialog(dialog);
        return item;
    }
    SavedPort saved;
    ShowDialogInFront(dialog);
    SetDialogDefaultItem(dialog, defaultItem);
    Str255 text;
    StringToPascal(CountdownText(seconds), text);
    SetDialogItemTextBox(dialog, countdownItem, text);
    SysBeep(1);
    SysBeep(1);

    const UInt32 start = TickCount() + kCountdownLeadTicks;
    // A negative number of seconds counts as zero; converted to unsigned as it is, it would put
    // the deadline far in the future. With 10 seconds the deadline is 59 + 600 = 659 ticks after
    // the start.
    const UInt32 deadline = start + 60u * UInt32(std::max<std::int32_t>(seconds, 0));
    std::int32_t lastShown = seconds;
    while (true) {
        EventRecord event;
        // One tick of sleep instead of a spinning wait: the countdown only changes once a second.
        if (WaitNextEvent(everyEvent, &event, 1, nullptr)) {
            const DialogItemIndex item = HandleMovableModalEvent(dialog, &event);
            // Item 0 means no choice, so a stopItem of 0 can never match and the countdown cannot
            // be stopped.
            if (item > 0 && item == stopItem)
                break;
            if (item > 0) {
                DisposeModalDialog(dialog);
                return item;
            }
        }
        const UInt32 now = TickCount();
        // The last second is not announced: the dialog closes when it is reached.
        if (now >= deadline) {
            FlashDialogButton(dialog, defaultItem);
            DisposeModalDialog(dialog);
            Platform::ResponderNote(question + " -> timed out (item " + std::to_string(defaultItem) + ")");
            return defaultItem;
        }
        // The ticks are unsigned, so subtracting before `start` is reached would wrap to a huge
        // number; until then the full time is shown. With 10 seconds, 130 ticks past `start` give
        // 10 - 2 = 8. The deadline test above has already returned before this could reach 0.
        const std::int32_t remaining = seconds - (now > start ? std::int32_t((now - start) / 60) : 0);
        // Redraws only when the number drops, not on every pass, which would make the text
        // flicker.
        if (remaining < lastShown) {
            lastShown = remaining;
            StringToPascal(CountdownText(remaining), text);
            SetDialogItemTextBox(dialog, countdownItem, text);
            // Beeps at each full ten, but not within the first ten seconds: 30 seconds beep at 20
            // and 10, while 25 seconds beep at 10 only.
            if (remaining % 10 == 0 && remaining <= seconds - 10)
                SysBeep(1);
        }
    }

    // Stopped: the user takes the time they need; the stop button has done its work.
    ControlHandle stop = nullptr;
    if (GetDialogItemAsControl(dialog, stopItem, &stop) == noErr && stop)
        HiliteControl(stop, kDimmed);
    SetDialogItemTextBox(dialog, countdownItem, reinterpret_cast<const unsigned char*>("\x00"));
    // The stop button again does nothing while a person can still choose; a headless run that
    // gave up with it must still end.
    DialogItemIndex item = 0;
    do
        RunMovableModalDialog(dialog, &item);
    while (item == stopItem && Platform::IsInteractive());
    DisposeModalDialog(dialog);
    return item;
}

// The radio buttons are items 4 to 7 and stand for options 0 to 3. When the dialog cannot be made
// the answer is false and *option stays untouched.
bool ChooseProteinOutputDialog(std::int32_t* option, bool allowFirstOption, bool exporting)
{
    constexpr DialogItemIndex kFirstRadio = 4, kLastRadio = 7;
    Str255 title;
    StringToPascal(exporting ? "Export Protein" : "Copy Protein", title);
    // Must come before the dialog is drawn: the platform puts this title wherever the dialog's
    // static texts contain ^0.
    ParamText(title, nullptr, nullptr, nullptr);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kProteinOutputDialogID, nullptr, kPlaceOnMainScreen);
    DialogPtr dialog = GetNewDialog(kProteinOutputDialogID, nullptr, kFirstWindowOfClass);
    if (!dialog)
        return false;
    SavedPort saved;
    SetWTitle(GetDialogWindow(dialog), title);
    ShowDialogInFront(dialog);
    SetDialogDefaultItem(dialog, kStdOkItemIndex);

    // Brings any stored number into 0..3, negatives included, since % keeps the sign in C++: -1
    // becomes (-1 + 4) % 4 = 3, and 5 becomes 1.
    std::int32_t choice = (*option % 4 + 4) % 4;
    if (!allowFirstOption) {
        ControlHandle first = nullptr;
        if (GetDialogItemAsControl(dialog, kFirstRadio, &first) == noErr && first)
            HiliteControl(first, kDimmed);
        if (choice == 0)
            choice = 1;
    }
    while (true) {
        // Radio buttons do not clear one another by themselves, so each pass sets all four from
        // `choice`. A click on item 6 makes it 2, and the next pass turns on item 6 and turns off
        // the rest.
        for (DialogItemIndex item = kFirstRadio; item <= kLastRadio; ++item) {
            ControlHandle radio = nullptr;
            if (GetDialogItemAsControl(dialog, item, &radio) == noErr && radio)
                SetControlValue(radio, item - kFirstRadio == choice ? 1 : 0);
        }
        DialogItemIndex item = 0;
        RunMovableModalDialog(dialog, &item);
        if (item >= kFirstRadio && item <= kLastRadio) {
            choice = item - kFirstRadio;
        } else if (item == kStdOkItemIndex || item == kStdCancelItemIndex) {
            DisposeModalDialog(dialog);
            *option = choice;
            return item == kStdOkItemIndex;
        }
    }
}

bool AskQuestionWithCheckbox(SInt16 dlogID, WindowPtr parent, bool* boxChecked, bool okIsDefault,
                             const std::string& message)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dlogID, parent, kPlaceOnMainScreen);
    auto director = std::make_unique<CDLOGDirector>(dlogID, gApplication);
    CDialog* dialog = director->GetDialog();
    // The director centres every dialog it makes; this one belongs where it was placed, next to
    // its parent window.
    if (Handle dlog = GetResource(FOUR_CHAR_CODE("DLOG"), dlogID); dlog && GetHandleSize(dlog) >= 4) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*dlog);
        dialog->MoveTo(SInt16((bytes[2] << 8) | bytes[3]), SInt16((bytes[0] << 8) | bytes[1]));
    }
    if (!message.empty())
        if (auto* text = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(1)))
            text->SetTextPtr(message.data(), long(message.size()));
    // Without a check box pane the question still runs and *boxChecked ends false. The pane
    // belongs to the director's dialog, so its value is read before the director goes out of
    // scope.
    auto* box = dynamic_cast<CCheckBox*>(dialog->FindSubviewByID(2));
    if (box)
        box->SetValue(0);
    // The message lives in the dialog's own text pane, which the screen's trace cannot read.
    if (!message.empty())
        Platform::ScreenTraceLine("question says \"" + MacRomanToUTF8(message) + "\"");
    const long result = director->RunModal(okIsDefault ? kQuestionOK : kQuestionCancel);
    *boxChecked = box && box->GetValue() != 0;
    return result == kQuestionOK;
}

// A skipped question counts as a yes. onSuppress runs whenever the box ended checked, even if the
// question was cancelled, and after the dialog is gone.
bool AskQuestionUnlessSuppressed(SInt16 dlogID, WindowPtr parent, const std::function<bool()>& shouldSkip,
                                 const std::function<void()>& onSuppress, bool okIsDefault, const std::string& message)
{
    if (shouldSkip())
        return true;
    bool checked = false;
    const bool ok = AskQuestionWithCheckbox(dlogID, parent, &checked, okIsDefault, message);
    if (checked)
        onSuppress();
    return ok;
}
