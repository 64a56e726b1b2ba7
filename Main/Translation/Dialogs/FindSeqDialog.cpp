// The find bases dialog, project-window form (see the header).
#include "Main/Translation/Dialogs/FindSeqDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"

#include <cctype>
#include <exception>

namespace {

constexpr std::int16_t kFindMode = 0, kSelectMode = 2;
constexpr std::int16_t kBaseAlertPlacement = 2;
// 'STR#' 4004 item 7 names the search that failed.
constexpr std::int16_t kSearchFailedList = 4004, kSearchFailedItem = 7;
constexpr long kSearchModes[3] = {ItemSearch::kBasesTyped, ItemSearch::kBasesByPattern, ItemSearch::kBasesSharingAny};

} // namespace

long& CurrentBaseSearchMode()
{
    static long mode = ItemSearch::kBasesByPattern;
    return mode;
}

std::string& SavedFirstBasePattern()
{
    static std::string pattern;
    return pattern;
}

std::string& SavedSecondBasePattern()
{
    static std::string pattern;
    return pattern;
}

std::int32_t& LastFindDialogKind()
{
    static std::int32_t kind = 0;
    return kind;
}

bool FindBasesAgain(BaseFindTarget& target, WindowPtr targetWindow)
{
    std::string letters = SavedFirstBasePattern().substr(0, 255);
    for (char& letter : letters)
        letter = char(std::toupper(static_cast<unsigned char>(letter)));
    if (target.FindBases(ItemSearch::kFindNext, CurrentBaseSearchMode(), letters))
        return true;
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), CFindSeqDialog::kNothingFurtherOnAlert, targetWindow, kBaseAlertPlacement);
    (void)Alert(CFindSeqDialog::kNothingFurtherOnAlert, nullptr);
    return false;
}

std::string SelectionStatusText(std::int32_t selected, std::int32_t items)
{
    if (items == 0)
        return "(There is nothing in the current window to select!)";
    return "( " + std::to_string(selected) + " items selected out of " + std::to_string(items) + " )";
}

void CDLOGFindSeq::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    constexpr std::uint8_t kEscapeKey = 53;
    if (keyCode == kEscapeKey || (event && IsCommandPeriod(event)))
        if (CButton* done = FindButton(100)) {
            done->SimulateClick();
            return;
        }
    CDLOGDialog::HandleKeyDown(character, keyCode, event);
}

void CFindSeqDialog::BuildWindow(SInt16 dialogID, WindowPtr targetWindow)
{
    HiliteMenu(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dialogID, targetWindow, kPlaceOverTarget);
    window_ = new CDLOGFindSeq(dialogID, this);
    first_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(3));
    second_ = mode_ == kSelectMode ? dynamic_cast<CDialogText*>(window_->FindSubviewByID(10)) : nullptr;
    status_ = mode_ == kSelectMode ? dynamic_cast<CEditText*>(window_->FindSubviewByID(12)) : nullptr;
    for (int index = 0; index < 3; ++index)
        radios_[index] = dynamic_cast<CRadioControl*>(window_->FindSubviewByID(6 + index));
    if (!first_ || (mode_ == kSelectMode && !second_)) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    first_->SetTextPtr(SavedFirstBasePattern().data(), long(SavedFirstBasePattern().size()));
    if (second_)
        second_->SetTextPtr(SavedSecondBasePattern().data(), long(SavedSecondBasePattern().size()));
    const long mode = CurrentBaseSearchMode();
    const int chosen = mode == ItemSearch::kBasesTyped ? 0 : mode == ItemSearch::kBasesByPattern ? 1 : 2;
    if (radios_[chosen])
        radios_[chosen]->SetValue(1);
    if (status_) {
        status_->SetFontNumber(3);
        status_->SetFontSize(9);
    }
    FillStatus();
    SetRememberedTarget(first_);
}

void CFindSeqDialog::InitFindSeqDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, std::int16_t mode,
                                       WindowPtr targetWindow)
{
    if (mode != kSelectMode)
        throw CException(-108);
    InitDialogDirector(supervisor);
    target_ = target;
    mode_ = mode;
    BuildWindow(kAddToSelectionDialogID, targetWindow);
}

void CFindSeqDialog::InitFindSeqDialog(CDirectorOwner* supervisor, BaseFindTarget* target, std::int16_t mode,
                                       WindowPtr targetWindow)
{
    if (mode != kFindMode)
        throw CException(-108);
    InitDialogDirector(supervisor);
    findTarget_ = target;
    mode_ = mode;
    BuildWindow(kFindBasesDialogID, targetWindow);
}

long CFindSeqDialog::RunDialog() { return RunModal(mode_ == kSelectMode ? kSelectCommand : kFindNextCommand); }

std::string CFindSeqDialog::GetStatusText() const { return status_ ? status_->GetTextAsString() : std::string(); }

void CFindSeqDialog::FillStatus()
{
    if (!status_ || !target_)
        return;
    // The counts travel as 16-bit numbers.
    const std::int16_t items = std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountItems, 0, {}, 0, {}));
    const std::int16_t selected =
        items != 0 ? std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountSelected, 0, {}, 0, {})) : 0;
    const std::string text = SelectionStatusText(selected, items);
    status_->SetTextPtr(text.data(), long(text.size()));
    status_->InvalidateFrame();
}

void CFindSeqDialog::ReadSearchMode()
{
    for (int index = 0; index < 3; ++index)
        if (radios_[index] && radios_[index]->GetValue() != 0) {
            CurrentBaseSearchMode() = kSearchModes[index];
            return;
        }
    CurrentBaseSearchMode() = ItemSearch::kBasesSharingAny;
}

void CFindSeqDialog::HandleCommand(long command)
{
    if (radios_[0] || radios_[1] || radios_[2])
        ReadSearchMode();
    long action = 0;
    switch (command) {
    case kDeselectCommand:
        action = ItemSelectTarget::kDeselect;
        break;
    case kSelectCommand:
        action = ItemSelectTarget::kSelect;
        break;
    case kSelectNoneCommand:
        action = ItemSelectTarget::kSelectNone;
        break;
    case 15610:
    case 15611:
    case 15612:
        return; // a search mode button: the mode was read above
    case kFindCommand:
    case kFindNextCommand:
        Find(command);
        return;
    default:
        CDialogDirector::HandleCommand(command);
        return;
    }
    if (target_) {
        const long mode = CurrentBaseSearchMode();
        (void)target_->SelectMatching(action, mode, first_->GetTextAsString().substr(0, 255), mode,
                                      second_->GetTextAsString().substr(0, 255));
    }
    FillStatus();
}

void CFindSeqDialog::Find(long command)
{
    if (!findTarget_)
        return;
    const long kind = command == kFindCommand ? ItemSearch::kFindFromStart : ItemSearch::kFindNext;
    bool found = false;
    try {
        found = findTarget_->FindBases(kind, CurrentBaseSearchMode(), first_->GetTextAsString().substr(0, 255));
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kSearchFailedList, kSearchFailedItem);
        return;
    }
    if (found)
        return;
    const SInt16 alert = command == kFindCommand ? kNothingFoundAlert : kNothingFurtherOnAlert;
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), alert, window_ ? window_->GetMacWindow() : nullptr, kBaseAlertPlacement);
    (void)Alert(alert, nullptr);
}

bool CFindSeqDialog::SetDismissCommand(long command, bool validate)
{
    SavedFirstBasePattern() = first_ ? first_->GetTextAsString() : std::string();
    // The sequence-window form has no second field and leaves the project window's one alone.
    if (mode_ == kSelectMode)
        SavedSecondBasePattern() = second_ ? second_->GetTextAsString() : std::string();
    return CDialogDirector::SetDismissCommand(command, validate);
}
