// The application's one link to the project window (see the header).
#include "Main/Application/ProjectWindowLink.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/ProjectViews/CFreezerDoc.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CProjectFactory.h"

#include <string>

namespace {

CFreezerDoc* gProjectWindow = nullptr;

// The window is ours only while the application still lists its director (closing deletes it).
bool projectWindowLive(CGelApp& app)
{
    return gProjectWindow && app.GetDirectors() && app.GetDirectors()->Contains(static_cast<CDirector*>(gProjectWindow));
}

}  // namespace

void ShowProjectWindow(CGelApp& app, const FSSpec* file)
{
    CProject* project = app.GetProject();
    if (!project || !project->GetRootFolder())
        throw CException(-108);
    if (projectWindowLive(app) && &gProjectWindow->GetRefrigerator() == project->GetRootFolder()) {
        if (CWindow* window = gProjectWindow->GetWindow())
            window->Select();
        return;
    }
    std::string title = "Untitled";
    if (file) {
        std::string path;
        if (FSSpecToPOSIXPath(file, &path) == noErr)
            title = path.substr(path.rfind('/') + 1);
    }
    auto* doc = new CFreezerDoc(*project->GetRootFolder());
    try {
        doc->OpenRefrigerator(&app, Rect{0, 0, 0, 0});
    } catch (...) {
        delete doc;
        throw;
    }
    gProjectWindow = doc;
    if (CWindow* window = doc->GetWindow()) {
        window->SetTitleFromCString(title.c_str());
        window->Select();
    }
}

void OpenProjectFile(CGelApp& app, const FSSpec& file)
{
    HXCounted<CProject> opened;
    bool readOnly = false;
    OpenProject(TheProjectFactory(), opened, -1, file, readOnly, false);
    if (projectWindowLive(app) && !gProjectWindow->RequestClose(false))
        return;  // the person kept the old project's window: the file is not opened
    gProjectWindow = nullptr;
    app.SetProject(std::move(opened));
    ShowProjectWindow(app, &file);
}

void ForgetProjectWindow() { gProjectWindow = nullptr; }
