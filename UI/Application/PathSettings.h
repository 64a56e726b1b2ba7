// The folder last used in a file dialog and the recent-project and recent-import lists. Lists
// hold each path once, newest first, and never more than their size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PathSettings {
public:
    static constexpr std::size_t recentProjectsSize = 10;
    static constexpr std::size_t recentImportsSize = 10;

    static PathSettings& instance();

    const std::string& lastFolder() const { return folder; }
    void setLastFolder(const std::string& path) { folder = path; }

    const std::vector<std::string>& recentProjects() const { return projects; }
    const std::vector<std::string>& recentImports() const { return imports; }
    void addRecentProject(const std::string& path);
    void addRecentImport(const std::string& path);
    void removeRecentProject(const std::string& path);

private:
    std::string folder;
    std::vector<std::string> projects;
    std::vector<std::string> imports;
};
