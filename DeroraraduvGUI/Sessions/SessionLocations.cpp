// Paths of a session folder.
#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include "DeroraraduvGUI/Sessions/SmallUtilities.h"
#include "Utilities/Paths.h"

// Builds the paths of a session by joining fixed names to its folder. The sub-folder getters go
// through subfolder(), which creates the folder before returning its path, so calling one changes
// the disk; sessionFilePath() only composes text.
std::string joinPath(const std::string& left, const std::string& right)
{
    if (left.empty() || left.back() == '/')
        return left + right;
    return left + "/" + right;
}

std::shared_ptr<SessionLocations> SessionLocations::forSession(const std::string& runFolderRoot, const std::string& sessionId)
{
    return std::make_shared<SessionLocations>(joinPath(runFolderRoot, sessionId));
}

std::string SessionLocations::sessionFilePath() const { return joinPath(folder, sessionFileName()); }

std::string SessionLocations::subfolder(const char* name) const
{
    const std::string path = joinPath(folder, name);
    HXUtilities::ensureFolderExists(path);
    return path;
}

std::string SessionLocations::optionsFolder() const { return subfolder("Options"); }
std::string SessionLocations::dataSourcesFolder() const { return subfolder("DataSources"); }
std::string SessionLocations::resultsFolder() const { return subfolder("Results"); }
std::string SessionLocations::tempFolder() const { return subfolder("Temp"); }

// tempFolder() creates the folder if it is missing, so there is one to delete in either case. The
// result of the removal is not passed on.
void SessionLocations::removeTempFolder() const
{
    removeFolderTree(tempFolder());
}
