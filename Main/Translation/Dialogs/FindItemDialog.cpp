// The find item dialog (see the header).
#include "Main/Translation/Dialogs/FindItemDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"

namespace {

// Passed as the placement of both alerts in HandleCommand, so that each is laid out over the
// dialog and not over the window being searched.
constexpr std::int16_t kPlaceOverDialog = 2;

} // namespace

std::string& LastFindItemText()
{
    static std::string text;
    return text;
}

// The resource is positioned before CDLOGFind is built, because the window is made from that
// resource. Item 3 is the one field that must exist.
void CFindDialog::InitFindDialog(CDirectorOwner* supervisor, ItemSearchTarget* target, WindowPtr targetWindow)
{
    InitDialogDirector(supervisor);
    target_ = target;
    HiliteMenu(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kFindItemDialogID, targetWindow, kPlaceOverTarget);
    window_ = new CDLOGFind(this);
    name_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(3));
    if (!name_) {
        delete window_;
        // Cleared so that nothing run after the throw meets the deleted window.
        window_ = nullptr;
        throw CException(-108);
    }
    SetRememberedTarget(name_);
}

long CFindDialog::RunDialog()
{
    // A named local, so that it lives until RunModal has returned or thrown; an unnamed temporary
    // would end with its own statement.
    const WindowBoxesWhileFinding boxes(window_);
    return RunModal(kFindNextCommand);
}

void CFindDialog::HandleCommand(long command)
{
    if (command != kFindCommand && command != kFindNextCommand) {
        CDialogDirector::HandleCommand(command);
        return;
    }
    const long kind = command == kFindCommand ? ItemSearch::kFindFromStart : ItemSearch::kFindNext;
    // Kept before the search runs, so Find Again has the typed name even when this search finds
    // nothing.
    LastFindItemText() = name_->GetTextAsString();
    // Without a target the test fails and the alert is shown, just as for a name that was not
    // found.
    if (target_ && target_->FindItem(kind, ItemSearch::kNameIgnoringCase, LastFindItemText()))
        return;
    const SInt16 alert = command == kFindCommand ? kItemNotFoundAlert : kNothingFurtherOnAlert;
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), alert, window_ ? window_->GetMacWindow() : nullptr,
                           kPlaceOverDialog);
    (void)Alert(alert, nullptr);
}
