// The project window's find dialogs: the item whose name the user types is selected (15555), and
// every item holding the typed bases is added to the selection or taken out of it (15554), both in
// the window's item pane; and the select items dialogs by name, comment, label, a fragment's name
// or the day of the last edit (15540 to 15545).
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Translation/Dialogs/FindFragsDialog.h"
#include "Main/Translation/Dialogs/FindItemDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"

namespace ProjectWindowCommands {

namespace {

// The project window answers the find request through its item pane.
class ProjectFindTarget : public ItemSearchTarget, public ItemSelectTarget {
public:
    explicit ProjectFindTarget(CProjectGelsDoc& document) : document_(document) {}
    bool FindItem(long kind, long criterion, const std::string& text) override
    {
        return document_.FindItemByName(kind, criterion, text);
    }
    std::int32_t SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                const std::string& secondText) override
    {
        return document_.FindAndReplaceItemName(action, criterion, text, secondCriterion, secondText);
    }

private:
    CProjectGelsDoc& document_;
};

} // namespace

void ShowFindDialog(CProjectGelsDoc& document)
{
    ProjectFindTarget target(document);
    CFindDialog dialog;
    dialog.InitFindDialog(gApplication, &target, document.GetWindow() ? document.GetWindow()->GetMacWindow() : nullptr);
    (void)dialog.RunDialog();
}

void ShowFindSequenceDialog(CProjectGelsDoc& document)
{
    ProjectFindTarget target(document);
    CFindSeqDialog dialog;
    dialog.InitFindSeqDialog(gApplication, &target, 2,
                             document.GetWindow() ? document.GetWindow()->GetMacWindow() : nullptr);
    (void)dialog.RunDialog();
}

void ShowSelectItemsDialog(CProjectGelsDoc& document, long type)
{
    ProjectFindTarget target(document);
    CFindFragsDialog dialog;
    dialog.InitFindFragsDialog(gApplication, &target, type,
                               document.GetWindow() ? document.GetWindow()->GetMacWindow() : nullptr);
    (void)dialog.RunDialog();
}

} // namespace ProjectWindowCommands
