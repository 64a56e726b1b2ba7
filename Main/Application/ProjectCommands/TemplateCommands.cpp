// The project window's template menu (168): choosing item n imports the n-th template project
// (the templates folder's listing, as the menu shows it) into the open project.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/ProjectImports.h"
#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/ObjectStore/CException.h"

namespace ProjectWindowCommands {

bool IsTemplateMenuCommand(long command, std::int32_t& itemIndex)
{
    const long item = -command - kTemplateMenuId * 65536L;
    if (command >= 0 || item < 1 || item > 65535)
        return false;
    itemIndex = std::int32_t(item - 1);
    return true;
}

void ImportTemplateAt(std::int32_t index)
{
    TemplateProjectFileManager templates(kTemplateMenuId, 10086);
    templates.SetList(templates.ListTemplateFiles());
    const std::string path = templates.PathAt(std::size_t(index));
    if (path.empty() || !TheGelApp())
        return;
    FSSpec spec{};
    ThrowIfOSErr(FSSpecFromPOSIXPath(path, &spec));
    (void)ImportFromProject(*TheGelApp(), spec, true, false);
}

} // namespace ProjectWindowCommands
