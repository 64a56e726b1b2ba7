// The project window's find dialog (15555): the item whose name the user types is selected in the
// window's item pane.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectViews/CFinderPane.h"
#include "Main/Framework/CWindow.h"
#include "Main/Translation/Dialogs/FindItemDialog.h"

namespace ProjectWindowCommands {

namespace {

// The project window answers the find request through its item pane.
class ProjectFindTarget : public ItemSearchTarget {
public:
    explicit ProjectFindTarget(CProjectGelsDoc& document) : document_(document) {}
    bool FindItem(long kind, long criterion, const std::string& text) override
    {
        CFinderPane* pane = document_.GetItemPane();
        return pane && pane->FindItem(kind, criterion, text);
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

} // namespace ProjectWindowCommands
