/*
 * Builds four small dialogs from their resources, fills in their controls and, for three of them,
 * acts on the commands. Each constructor places the resource, creates the window and then looks
 * its controls up by item number; a control that is missing or of another class gives a null
 * pointer, which the later code tests for. The go-to and base-number directors take over their
 * fields' values when command 100 arrives. The consensus director saves each click to the
 * preferences, and the realignment summary just shows its counts.
 */
#include "Main/UIExtensions/SettingDialogs.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CWindow.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/StaticTexts.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr long kOK = 100;
constexpr std::int16_t kSettingsOnMainScreen = 2, kSettingsOverParent = 3, kSettingsBesideParent = 6;
constexpr std::int32_t kLargestBaseNumber = 1073741823;

WindowPtr DocumentWindow(CDocument* document)
{
    CWindow* window = document ? document->GetWindow() : nullptr;
    return window ? window->GetMacWindow() : nullptr;
}

std::string PascalOrEmpty(ConstStr255Param text) { return text ? PascalToString(text) : std::string(); }

// Copies at most 255 characters and the NUL into a 256-byte buffer.
void CopyOut(const std::string& text, char* buffer)
{
    // The end buffer may be null when no end is asked. A text of 300 characters is cut to 255, so
    // the NUL lands at index 255 at the latest.
    if (!buffer)
        return;
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Alert 129 is also the framework's field check, which shows only ^0 (its numbers are written into
// the message), so the offending text is shown after the message in ^0 and also given as ^1.
void ShowInvalidPosition(const std::string& message, const std::string& text)
{
    ShowAlertWithCStringParams(kInvalidEntryAlertID, (message + text).c_str(), text.c_str());
}

} // namespace

// ---- go to base

CGotoBaseDialog::CGotoBaseDialog(CDirectorOwner* supervisor, CDocument* document, char* startText, char* endText,
                                 ConstStr255Param initialStart, ConstStr255Param initialEnd, bool askEnd)
    : CDialogDirector(supervisor), startText_(startText), endText_(endText), askEnd_(askEnd)
{
    HiliteMenu(0);
    // The position is given to the resource, so this comes before the dialog is built from it.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kGotoBaseDialogID, DocumentWindow(document), kSettingsOverParent);
    window_ = new CDLOGDialog(kGotoBaseDialogID, this);
    CDialog* dialog = GetDialog();
    startField_ = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(4));
    endField_ = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(6));
    if (startField_) {
        const std::string start = PascalOrEmpty(initialStart);
        startField_->SetTextPtr(start.data(), long(start.size()));
        SetRememberedTarget(startField_);
    }
    if (askEnd_) {
        if (endField_) {
            const std::string end = PascalOrEmpty(initialEnd);
            endField_->SetTextPtr(end.data(), long(end.size()));
        }
    } else {
        // Items 5 and 6 are hidden, not removed: endField_ stays set, and askEnd_ is what keeps
        // HandleCommand from reading it.
        for (std::int32_t item : {5, 6})
            if (CView* view = dialog->FindSubviewByID(item))
                view->Hide();
    }
}

// Commands other than OK go straight to the base class and leave buffers and flags alone. OK
// reaches the base class only after each text asked for has passed IsNumeric; a refused text
// returns early, so the user can correct it in the open dialog.
void CGotoBaseDialog::HandleCommand(long command)
{
    if (command != kOK) {
        CDialogDirector::HandleCommand(command);
        return;
    }
    const std::string start = startField_ ? startField_->GetTextAsString() : std::string();
    // Copied before the test, so the caller's buffer also receives a text that is then refused.
    CopyOut(start, startText_);
    if (!IsNumeric(start.c_str())) {
        ShowInvalidPosition("Invalid starting base position: ", start);
        return;
    }
    std::string end;
    if (askEnd_) {
        end = endField_ ? endField_->GetTextAsString() : std::string();
        CopyOut(end, endText_);
        if (!IsNumeric(end.c_str())) {
            ShowInvalidPosition("Invalid ending base position: ", end);
            return;
        }
    }
    // Set once the texts have passed. IsNumeric lets an empty text through, so these flags tell
    // the caller "nothing entered" from a number; when no end is asked, endEmpty_ stays false.
    startEmpty_ = start.empty();
    endEmpty_ = askEnd_ && end.empty();
    CDialogDirector::HandleCommand(command);
}

// ---- set base number

CSetBaseNumberDialog::CSetBaseNumberDialog(CDirectorOwner* supervisor, CDocument* document, std::int32_t number,
                                           bool checked)
    : CDialogDirector(supervisor), number_(number), checked_(checked)
{
    HiliteMenu(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kSetBaseNumberDialogID, DocumentWindow(document), kSettingsOverParent);
    window_ = new CDLOGDialog(kSetBaseNumberDialogID, this);
    CDialog* dialog = GetDialog();
    numberField_ = dynamic_cast<CIntegerText*>(dialog->FindSubviewByID(4));
    checkBox_ = dynamic_cast<CCheckBox*>(dialog->FindSubviewByID(5));
    if (checkBox_)
        checkBox_->SetValue(checked ? 1 : 0);
    if (numberField_) {
        numberField_->SetRange(-kLargestBaseNumber, kLargestBaseNumber);
        numberField_->SetValue(number);
        SetRememberedTarget(numberField_);
    }
}

// The members change on OK alone, so after a cancel the getters still return the constructor's
// values. With an empty field number_ also keeps its earlier value, and numberEmpty_ reports that.
// A missing check box counts as unchecked.
void CSetBaseNumberDialog::HandleCommand(long command)
{
    if (command == kOK) {
        numberEmpty_ = !numberField_ || numberField_->GetLength() == 0;
        if (numberField_ && !numberEmpty_)
            number_ = numberField_->GetValue();
        checked_ = checkBox_ && checkBox_->GetValue() != 0;
    }
    CDialogDirector::HandleCommand(command);
}

// ---- sequence from consensus

const std::array<CSeqFromConsensusDlg::Box, 4>& CSeqFromConsensusDlg::Boxes()
{
    // The constructor and HandleCommand both walk this table, so a further check box needs a row
    // here and an item in the dialog resource. Commands must differ between rows, since
    // HandleCommand applies each row that matches.
    static const std::array<Box, 4> boxes{{
        {3, "SeqFromConsensusRemoveGaps", 20250},
        {4, "SeqFromConsensusRetainLargeGaps", 20256},
        {5, "SeqFromConsensusIncludeFeatures", 20252},
        {6, "SeqFromConsensusAppendTimeStamp", 20254},
    }};
    return boxes;
}

// The window argument is ignored: the dialog goes on the main screen without a parent. Without
// preferences the boxes start unchecked.
CSeqFromConsensusDlg::CSeqFromConsensusDlg(CDirectorOwner* supervisor, WindowPtr, BooleanPreferences* preferences)
    : CDialogDirector(supervisor), preferences_(preferences)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kSeqFromConsensusDialogID, nullptr, kSettingsOnMainScreen);
    window_ = new CSFCDialog(kSeqFromConsensusDialogID, this);
    for (const Box& b : Boxes())
        if (CCheckBox* control = box(b.item))
            control->SetValue(preferences_ && preferences_->GetBoolean(b.preference) ? 1 : 0);
    // Item 4 depends on item 3, so this is decided after the values are set. HandleCommand repeats
    // the choice at each click of item 3.
    if (CCheckBox* largeGaps = box(4)) {
        CCheckBox* removeGaps = box(3);
        if (removeGaps && removeGaps->GetValue() != 0)
            largeGaps->Activate();
        else
            largeGaps->Deactivate();
    }
}

CCheckBox* CSeqFromConsensusDlg::box(std::int32_t item)
{
    CDialog* dialog = GetDialog();
    return dialog ? dynamic_cast<CCheckBox*>(dialog->FindSubviewByID(item)) : nullptr;
}

// The state is read from the check box when its command arrives, then saved. Unchecking item 3
// deactivates item 4 but leaves its value and preference, so they are back when item 3 is checked
// again. The command goes on to the base class whether or not a row matched, which is how OK and
// Cancel get there.
void CSeqFromConsensusDlg::HandleCommand(long command)
{
    for (const Box& b : Boxes()) {
        if (b.command != command)
            continue;
        CCheckBox* control = box(b.item);
        const bool checked = control && control->GetValue() != 0;
        if (preferences_)
            preferences_->SetBoolean(b.preference, checked);
        if (b.item == 3)
            if (CCheckBox* largeGaps = box(4)) {
                if (checked)
                    largeGaps->Activate();
                else
                    largeGaps->Deactivate();
            }
    }
    CDialogDirector::HandleCommand(command);
}

// ---- realignment summary

CPane* ReAlignerCompleteDialog::CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    // The item becomes a SimpleStaticText, the class that the director's dynamic_cast looks for
    // when it fills in the counts.
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    auto* pane = new SimpleStaticText(enclosure, this, SInt16(rect->right - rect->left),
                                      SInt16(rect->bottom - rect->top), h, v, kSizeFixed, kSizeFixed);
    const SInt16 item = GetCurrentItem();
    // The style comes before the text because SetText lays out the lines at once in the pane's
    // current font.
    pane->SetStyle(kFontIDGeneva, 12, item == 2 || item == 3 ? bold : normal);
    pane->SetText(PascalToString(text));
    return pane;
}

ReAlignerCompleteDirector::ReAlignerCompleteDirector(CDirectorOwner* supervisor, WindowPtr parent,
                                                     const std::array<std::int32_t, 6>& counts)
    : CDialogDirector(supervisor)
{
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kReAlignerCompleteDialogID, parent, kSettingsBesideParent);
    // Built empty and initialised afterwards: inside a base-class constructor, a virtual call
    // would not yet reach the override of CreateStaticTextItem.
    auto* dialog = new ReAlignerCompleteDialog;
    window_ = dialog;
    dialog->InitDLOGDialog(kReAlignerCompleteDialogID, this);
    // counts[0] goes to item 10 and counts[5] to item 15; an item that is absent or of another
    // class is skipped.
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (auto* text = dynamic_cast<SimpleStaticText*>(dialog->FindSubviewByID(std::int32_t(10 + i))))
            text->SetText(std::to_string(counts[i]));
}
