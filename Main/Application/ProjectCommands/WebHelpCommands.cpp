// The project window's help command and the web BLAST search of the selected item: both hand a
// page to the desktop's opener, which shows it in the user's browser.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/HelpPageOpener.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"


namespace ProjectWindowCommands {

void ShowProjectWindowHelp(CProjectGelsDoc& document)
{
    (void)OpenHelpPageOrSay(document.GetAssemblyMode() == 1 ? "x_project_window_abn" : "x_project_window");
}

void SearchBlastForSelection(CProjectGelsDoc& document)
{
    CAlignmentList selected = SelectedItems(document);
    if (selected.GetCount() != 1 || !selected.GetAt(1))
        return;
    const BlastSearch search(*selected.GetAt(1));
    (void)OpenUrlInBrowser(search.QueryUrl());
}

bool OpenUrlInBrowser(const std::string& url)
{
    return OpenWebPageOrSay(url);
}

} // namespace ProjectWindowCommands
