// Random names for data source files.
#include "DeroraraduvGUI/Sessions/DataSource.h"

#include "DeroraraduvGUI/Sessions/SessionLocations.h"

#include <boost/filesystem/operations.hpp>

std::string randomGroupId()
{
    // unique_path only makes up the text and creates no file; sixteen random digits make a clash
    // with an existing name improbable.
    return boost::filesystem::unique_path("%%%%-%%%%-%%%%-%%%%").string();
}

std::string randomFileName(const std::string& folder, const std::string& extension)
{
    return joinPath(folder, randomGroupId() + extension);
}
