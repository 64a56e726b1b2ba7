// The project window's help command and the web BLAST search of the selected item: both hand a
// page to the desktop's opener, which shows it in the user's browser.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/ToolFrontEnds/Services/BlastSearch.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace ProjectWindowCommands {

void ShowProjectWindowHelp(CProjectGelsDoc& document)
{
    OpenHelpTopic(document.GetAssemblyMode() == 1 ? "x_project_window_abn" : "x_project_window");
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
    // One argument of an argument vector: an address never becomes a command.
    std::string opener = "xdg-open", address = url;
    char* arguments[] = {opener.data(), address.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // The opener is reaped in the background, so no finished child lingers.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace ProjectWindowCommands
