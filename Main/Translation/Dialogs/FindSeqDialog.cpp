// The find bases dialog, project-window form (see the header).
#include "Main/Translation/Dialogs/FindSeqDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Menus.h"

namespace {

constexpr std::int16_t kSelectMode = 2;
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

void CFindSeqDialog::InitFindSeqDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, std::int16_t mode,
                                       WindowPtr targetWindow)
{
    if (mode != kSelectMode)
        throw CException(-108);
    InitDialogDirector(supervisor);
    target_ = target;
    HiliteMenu(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kAddToSelectionDialogID, targetWindow, kPlaceOverTarget);
    window_ = new CDLOGFindSeq(kAddToSelectionDialogID, this);
    first_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(3));
    second_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(10));
    status_ = dynamic_cast<CEditText*>(window_->FindSubviewByID(12));
    for (int index = 0; index < 3; ++index)
        radios_[index] = dynamic_cast<CRadioControl*>(window_->FindSubviewByID(6 + index));
    if (!first_ || !second_) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    first_->SetTextPtr(SavedFirstBasePattern().data(), long(SavedFirstBasePattern().size()));
    second_->SetTextPtr(SavedSecondBasePattern().data(), long(SavedSecondBasePattern().size()));
    const long mode2 = CurrentBaseSearchMode();
    const int chosen = mode2 == ItemSearch::kBasesTyped ? 0 : mode2 == ItemSearch::kBasesByPattern ? 1 : 2;
    if (radios_[chosen])
        radios_[chosen]->SetValue(1);
    if (status_) {
        status_->SetFontNumber(3);
        status_->SetFontSize(9);
    }
    FillStatus();
    SetRememberedTarget(first_);
}

long CFindSeqDialog::RunDialog() { return RunModal(kSelectCommand); }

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

bool CFindSeqDialog::SetDismissCommand(long command, bool validate)
{
    SavedFirstBasePattern() = first_ ? first_->GetTextAsString() : std::string();
    SavedSecondBasePattern() = second_ ? second_->GetTextAsString() : std::string();
    return CDialogDirector::SetDismissCommand(command, validate);
}
