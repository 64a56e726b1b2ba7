#include "UI/Application/PathSettings.h"

#include <algorithm>

namespace {

void putFirst(std::vector<std::string>& list, const std::string& path, std::size_t size)
{
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > size)
        list.resize(size);
}

} // namespace

PathSettings& PathSettings::instance()
{
    static PathSettings settings;
    return settings;
}

void PathSettings::addRecentProject(const std::string& path)
{
    putFirst(projects, path, recentProjectsSize);
}

void PathSettings::addRecentImport(const std::string& path)
{
    putFirst(imports, path, recentImportsSize);
}

void PathSettings::removeRecentProject(const std::string& path)
{
    projects.erase(std::remove(projects.begin(), projects.end(), path), projects.end());
}
