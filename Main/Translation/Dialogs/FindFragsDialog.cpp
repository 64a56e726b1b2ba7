// The select items dialog (see the header).
#include "Main/Translation/Dialogs/FindFragsDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Menus.h"

#include <cstring>

namespace {

constexpr long kDateType = 15545;

} // namespace

SelectItemsType SelectItemsTypeFor(long type)
{
    switch (type) {
    case 15540:
        return {FOUR_CHAR_CODE("NAME"), FOUR_CHAR_CODE("Name"), "All Items Whose Names Contain"};
    case 15541:
        return {FOUR_CHAR_CODE("CMMT"), FOUR_CHAR_CODE("Cmmt"), "All Items Whose Comments Contain"};
    case 15542:
        return {FOUR_CHAR_CODE("LABL"), FOUR_CHAR_CODE("Labl"), "All Items Whose Labels Contain"};
    case 15543:
        return {FOUR_CHAR_CODE("CHLD"), FOUR_CHAR_CODE("Chld"), "All Items That Contain A Fragment Named"};
    case 15544:
        return {FOUR_CHAR_CODE("CNAM"), FOUR_CHAR_CODE("cNam"), "All Items That Contain A Fragment Name Containing"};
    case kDateType:
        return {FOUR_CHAR_CODE("When"), FOUR_CHAR_CODE("When"), "All Items Edited On"};
    default:
        return {};
    }
}

bool& SelectItemsCaseSensitive()
{
    static bool caseSensitive = false;
    return caseSensitive;
}

void CDLOGFindFrags::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    constexpr std::uint8_t kEscapeKey = 53;
    if (keyCode == kEscapeKey || (event && IsCommandPeriod(event)))
        if (CButton* done = FindButton(100)) {
            done->SimulateClick();
            return;
        }
    CDLOGDialog::HandleKeyDown(character, keyCode, event);
}

void CFindFragsDialog::InitFindFragsDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, long type,
                                           WindowPtr targetWindow)
{
    type_ = SelectItemsTypeFor(type);
    if (type_.criterion == 0 || type == kDateType)
        throw CException(-108);
    InitDialogDirector(supervisor);
    target_ = target;
    HiliteMenu(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kSelectItemsDialogID, targetWindow, kPlaceOverTarget);
    window_ = new CDLOGFindFrags(kSelectItemsDialogID, this);
    text_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(3));
    status_ = dynamic_cast<CEditText*>(window_->FindSubviewByID(4));
    caseBox_ = dynamic_cast<CCheckBox*>(window_->FindSubviewByID(5));
    if (!text_) {
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    Str255 title{};
    const std::size_t length = std::strlen(type_.title);
    title[0] = static_cast<unsigned char>(length);
    std::memcpy(title + 1, type_.title, length);
    window_->SetTitle(title);
    if (status_) {
        status_->SetFontNumber(3);
        status_->SetFontSize(9);
    }
    if (caseBox_)
        caseBox_->SetValue(SelectItemsCaseSensitive() ? 1 : 0);
    FillStatus();
    SetRememberedTarget(text_);
}

long CFindFragsDialog::RunDialog() { return RunModal(CFindSeqDialog::kSelectCommand); }

std::string CFindFragsDialog::GetStatusText() const { return status_ ? status_->GetTextAsString() : std::string(); }

void CFindFragsDialog::FillStatus()
{
    if (!status_ || !target_)
        return;
    const std::int16_t items = std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountItems, 0, {}, 0, {}));
    const std::int16_t selected =
        items != 0 ? std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountSelected, 0, {}, 0, {})) : 0;
    const std::string text = SelectionStatusText(selected, items);
    status_->SetTextPtr(text.data(), long(text.size()));
    status_->InvalidateFrame();
}

void CFindFragsDialog::HandleCommand(long command)
{
    if (caseBox_)
        SelectItemsCaseSensitive() = caseBox_->GetValue() != 0;
    long action = 0;
    switch (command) {
    case CFindSeqDialog::kSelectCommand:
        action = ItemSelectTarget::kSelect;
        break;
    case CFindSeqDialog::kDeselectCommand:
        action = ItemSelectTarget::kDeselect;
        break;
    case CFindSeqDialog::kSelectNoneCommand:
        action = ItemSelectTarget::kSelectNone;
        break;
    case kCaseSensitiveCommand:
        return; // the box's state was stored above
    default:
        CDialogDirector::HandleCommand(command);
        return;
    }
    const long criterion = SelectItemsCaseSensitive() ? type_.caseSensitiveCriterion : type_.criterion;
    if (target_)
        (void)target_->SelectMatching(action, criterion, text_->GetTextAsString().substr(0, 255), 0, {});
    FillStatus();
}
