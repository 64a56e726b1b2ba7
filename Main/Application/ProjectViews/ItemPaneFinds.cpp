/*
 * Serves a window's find commands by running one modal dialog and letting the window's item pane
 * carry out the search. RunItemPaneFind picks the dialog by command number and gives it a small
 * adapter, which passes each request on to the pane. The dialog's own result is dropped: what a
 * search leaves behind is the pane's selection.
 */
#include "Main/Application/ProjectViews/ItemPaneFinds.h"

#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Translation/Dialogs/FindFragsDialog.h"
#include "Main/Translation/Dialogs/FindItemDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"

namespace {

// The dialogs' requests answered by the pane; a window without a pane finds nothing.
class PaneFindTarget : public ItemSearchTarget, public ItemSelectTarget {
public:
    explicit PaneFindTarget(CFinderPane* pane) : pane_(pane) {}
    bool FindItem(long kind, long criterion, const std::string& text) override
    {
        return pane_ && pane_->FindItem(kind, criterion, text);
    }
    std::int32_t SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                const std::string& secondText) override
    {
        return pane_ ? pane_->SelectMatching(action, criterion, text, secondCriterion, secondText) : 0;
    }

private:
    // Borrowed and possibly null; both overrides test it before use.
    CFinderPane* pane_;
};

} // namespace

bool RunItemPaneFind(CDirectorOwner* supervisor, CFinderPane* pane, long command, WindowPtr window)
{
    // Declared before the dialogs, which get its address, so it is destroyed after them.
    PaneFindTarget target(pane);
    if (command == kFindItemCommand) {
        CFindDialog dialog;
        dialog.InitFindDialog(supervisor, &target, window);
        (void)dialog.RunDialog();
    } else if (command == kFindSequenceCommand) {
        CFindSeqDialog dialog;
        dialog.InitFindSeqDialog(supervisor, static_cast<ItemSelectTarget*>(&target), 2, window);
        (void)dialog.RunDialog();
    } else if (command >= kFirstSelectItemsCommand && command <= kLastSelectItemsCommand) {
        // One dialog class serves 15540 to 15545, so the command itself is passed along.
        CFindFragsDialog dialog;
        dialog.InitFindFragsDialog(supervisor, &target, command, window);
        (void)dialog.RunDialog();
    } else {
        return false;
    }
    // True means the command was handled, also when the user cancelled.
    return true;
}
