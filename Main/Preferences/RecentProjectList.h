// The recent projects: the project files opened or saved lately, most recent first, kept in the
// preference table ("MRUforOpenRecent", limit "MaxNumMRUProjectPaths") and shown as the items of
// the Open Recent submenu (menu 164), followed by a separator and "Clear Menu" (command 10092).
//
// No two entries share a file name: the menu shows names only, so a project of the same name from
// another folder takes the older entry's place (at the front) instead of adding a second one.
// The list holds at most its limit (at most 99 once stored through SetLimit or Save).
//
// Choosing file item k of the menu reaches the application as the command -(164 * 65536 + k);
// it opens GetPath(k - 1) and removes that entry when the open fails.
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CBartender;
class CentralizedPreferenceManager;

class RecentProjectList {
public:
    static constexpr std::int16_t kMenuId = 164;
    static constexpr long kSubmenuCommand = 10091;
    static constexpr long kClearCommand = 10092;
    static constexpr std::uint32_t kLargestLimit = 99;

    // Loads the stored list: paths that no longer exist are dropped, and the list is cut to the
    // stored limit (taken as it is).
    explicit RecentProjectList(CentralizedPreferenceManager& preferences);

    std::uint32_t GetLimit() const { return limit_; }
    // Keeps min(count, 99) (the count read as unsigned), cuts the list and stores the limit.
    void SetLimit(std::int32_t count);
    // Puts the path in front and stores the list.
    void Add(const Path& path);
    // The entry at the index from 0; an empty path outside the list.
    Path GetPath(std::size_t index) const;
    // Erases the entry at the index (nothing outside the list); the store learns of it at the next
    // Add, Clear or Save, and a stale path is dropped at loading anyway.
    void Remove(std::size_t index);
    // Erases every entry and stores the empty list; the limit stays.
    void Clear();
    // Stores the list, then takes the stored limit again (capped at 99) and cuts to it.
    void Save();
    // Menu update: with entries, menu 164 is refilled (file names, "-", "Clear Menu") and its
    // items, 10091 and 10092 enabled; an empty list leaves the menu as the update left it.
    void BuildMenu(CBartender& menuBar) const;

    std::size_t Count() const { return paths_.size(); }
    const std::vector<Path>& Paths() const { return paths_; }

private:
    void MoveToFront(const Path& path);
    void Cut(std::uint32_t count);

    std::vector<Path> paths_;
    std::uint32_t limit_ = 0;
    CentralizedPreferenceManager& preferences_;
};
