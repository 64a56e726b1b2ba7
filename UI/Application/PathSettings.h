// The settings group "ImportExport": the folder the project dialogs start in, the recent-project
// and recent-import lists (newest first) with how many entries each recent menu shows, and the
// callbacks through which a chosen recent entry is opened or imported.
//
// Adding a path removes every equal entry first, so lists built by adding hold each path once.
// The sizes limit only what the menus show: entries beyond them are kept and stored, and come
// back when a size grows. Lists read from a store are taken as stored, duplicates included.
// No list grows past maximumListSize, the largest size the preferences offer, so a store cannot
// grow without end and no entry a menu could show is ever dropped.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"

#include <boost/filesystem/path.hpp>
#include <boost/function.hpp>

#include <cstdint>
#include <string>
#include <vector>

class PathSettings : public SettingsGroup {
    Q_OBJECT

public:
    using PathFunction = boost::function<void(const boost::filesystem::path&)>;
    static constexpr std::uint64_t defaultMruSize = 5;
    static constexpr std::size_t maximumListSize = 99;

    static PathSettings& instance();
    PathSettings();

    QString groupName() const override;
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    // Resets the folder and the sizes; the lists stay.
    void setDefaults() override;

    const std::string& lastFolder() const { return folder; }
    void setLastFolder(const std::string& path) { folder = path; }
    std::uint64_t openMruSize() const { return openSize; }
    std::uint64_t importMruSize() const { return importSize; }
    void setOpenMruSize(std::uint64_t size) { openSize = size; }
    void setImportMruSize(std::uint64_t size) { importSize = size; }

    const std::vector<boost::filesystem::path>& openRecentPaths() const { return openList; }
    const std::vector<boost::filesystem::path>& importRecentPaths() const { return importList; }
    void addOpenRecent(const boost::filesystem::path& path);
    void addImportRecent(const boost::filesystem::path& path);
    void removeOpenRecent(const boost::filesystem::path& path);
    void removeImportRecent(const boost::filesystem::path& path);
    void clearOpenRecent() { openList.clear(); }
    void clearImportRecent() { importList.clear(); }
    // The first min(entries, size) entries, newest first.
    void visitOpenRecent(PathFunction visitor) const;
    void visitImportRecent(PathFunction visitor) const;

    void setOpenCallback(const PathFunction& callback) { openCallback = callback; }
    void setImportCallback(const PathFunction& callback) { importCallback = callback; }
    void clearOpenCallback() { openCallback.clear(); }
    void clearImportCallback() { importCallback.clear(); }
    // Hand the path to the installed callback, if any; a cancel is swallowed.
    void openRecent(const boost::filesystem::path& path);
    void importRecent(const boost::filesystem::path& path);

private:
    std::string folder;
    std::vector<boost::filesystem::path> openList;
    std::vector<boost::filesystem::path> importList;
    std::uint64_t openSize = defaultMruSize;
    std::uint64_t importSize = defaultMruSize;
    PathFunction openCallback;
    PathFunction importCallback;
};

void registerPathSettings(SettingsRegistry& registry);
