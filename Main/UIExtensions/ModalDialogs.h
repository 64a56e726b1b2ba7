// Small dialogs run straight on the platform's dialog calls instead of through a director: the
// loop that keeps a movable modal dialog draggable and answers Return, Enter and Escape, the
// same key rules as a filter for the platform's own modal loop, item helpers, and the dialogs
// built on them (a countdown that presses its default button by itself, the protein output
// choice, questions with a "don't ask again" check box).
#pragma once

#include "Platform/Events.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Windows.h"

#include <cstdint>
#include <functional>
#include <string>

// Stores in *itemHit the item that ended the loop; the current port is kept.
void RunMovableModalDialog(DialogPtr dialog, DialogItemIndex* itemHit);
// The item an event chooses in the dialog, or 0.
DialogItemIndex HandleMovableModalEvent(DialogPtr dialog, const EventRecord* event);
// For ModalDialog: true (with *itemHit set) when Return, Enter or Escape chose an item.
Boolean ModalDialogKeyFilter(DialogPtr dialog, EventRecord* event, DialogItemIndex* itemHit);

// The first push button titled so, ignoring case but not accents; 0 when none.
DialogItemIndex FindButtonByTitle(DialogPtr dialog, ConstStr255Param title);
// Highlights a push button for 8 ticks, so a key's choice is seen; other items are left alone.
void FlashDialogButton(DialogPtr dialog, DialogItemIndex item);
// Erases the item's rectangle and draws the text centred in it.
void SetDialogItemTextBox(DialogPtr dialog, DialogItemIndex item, ConstStr255Param text);
void GetDialogItemControl(DialogPtr dialog, DialogItemIndex item, DialogItemType* type, Rect* rect,
                          ControlHandle* control);
void DrawDialogNow(DialogPtr dialog);
void DisposeModalDialog(DialogPtr dialog);
void SetDialogItemTextNow(DialogPtr dialog, DialogItemIndex item, ConstStr255Param text);

// Item `countdownItem` of the 'DLOG' shows the countdown; item `stopItem` stops it (the dialog
// then waits for another item; 0: no item stops it). Answers the item that ended the dialog, the
// default item when the time ran out. A responder line "dialog <id> -> item N" answers at once.
DialogItemIndex RunTimedDefaultDialog(SInt16 dlogID, DialogItemIndex defaultItem, std::int32_t seconds,
                                      DialogItemIndex countdownItem = 4, DialogItemIndex stopItem = 1);
// The text the countdown item shows while `remaining` seconds are left.
std::string CountdownText(std::int32_t remaining);

// Protein output: 0 the selected bases, 1..3 the three reading frames. The choice is written
// back also when cancelled; true for OK.
constexpr SInt16 kProteinOutputDialogID = 3200;
bool ChooseProteinOutputDialog(std::int32_t* option, bool allowFirstOption, bool exporting);

// 'DLOG' dlogID made by the framework: pane 1 shows the message (when not empty), pane 2 is the
// check box, cleared at the start. True when the dialog ended with OK (command 100).
bool AskQuestionWithCheckbox(SInt16 dlogID, WindowPtr parent, bool* boxChecked, bool okIsDefault,
                             const std::string& message);
// True at once when shouldSkip answers true; otherwise asks, and calls onSuppress when the box
// ended checked. Empty callables throw std::bad_function_call when they are reached.
bool AskQuestionUnlessSuppressed(SInt16 dlogID, WindowPtr parent, const std::function<bool()>& shouldSkip,
                                 const std::function<void()>& onSuppress, bool okIsDefault, const std::string& message);
