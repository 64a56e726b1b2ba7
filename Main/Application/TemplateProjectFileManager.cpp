#include "Main/Application/TemplateProjectFileManager.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/MenuOpenings.h"

#include "Main/UIExtensions/DocumentTypes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

std::string Stem(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

// The last listing of the templates folder. Reading it tests every file's type, which cost the
// enabling pass about a third of its time when it ran at every pass.
struct TemplateListing {
    std::mutex lock;
    bool valid = false;
    std::filesystem::path folder;
    std::filesystem::file_time_type stamp{};
    unsigned long menuOpenings = 0;
    std::vector<std::string> paths;
};

TemplateListing& CachedListing()
{
    static TemplateListing listing;
    return listing;
}

// A menu's item texts equal those of the paths.
bool MenuShows(MenuHandle menu, const std::vector<std::string>& paths)
{
    if (CountMenuItems(menu) != paths.size())
        return false;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::string text = TemplateMenuItemText(paths[index]);
        Str255 item{};
        GetMenuItemText(menu, SInt16(index + 1), item);
        if (item[0] != text.size() || std::memcmp(item + 1, text.data(), text.size()) != 0)
            return false;
    }
    return true;
}

} // namespace

bool CompareTemplatePaths(const std::string& left, const std::string& right)
{
    return Stem(left) < Stem(right);
}

std::string TemplateMenuItemText(const std::string& path)
{
    std::string text = Stem(path);
    if (text.size() > 255)
        text.resize(255);
    return text;
}

std::vector<std::string> TemplateProjectFileManager::ListTemplateFilesIn(const Path& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.toFilesystemPath(), error);
    if (error)
        return paths;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || typeError)
            continue;
        bool isProject = false;
        try {
            isProject = IsProjectFilePath(Path(entry.path().string()));
        } catch (...) {
            isProject = false; // a test that fails counts as a no
        }
        if (isProject)
            paths.push_back(entry.path().string());
    }
    if (paths.size() > kMaximumEntries)
        paths.resize(kMaximumEntries);
    std::stable_sort(paths.begin(), paths.end(), CompareTemplatePaths);
    return paths;
}

std::vector<std::string> TemplateProjectFileManager::ListTemplateFiles() const
{
    const Path folder = TemplatesFolderPath();
    const std::filesystem::path place = folder.toFilesystemPath();
    std::error_code error;
    std::filesystem::file_time_type stamp = std::filesystem::last_write_time(place, error);
    if (error)
        stamp = std::filesystem::file_time_type::min();
    TemplateListing& listing = CachedListing();
    std::lock_guard<std::mutex> hold(listing.lock);
    if (!listing.valid || listing.folder != place || listing.stamp != stamp || listing.menuOpenings != MenuOpeningCount()) {
        listing.paths = ListTemplateFilesIn(folder);
        listing.folder = place;
        listing.stamp = stamp;
        listing.menuOpenings = MenuOpeningCount();
        // File times move by the kernel's clock tick: a file added within the tick of the last
        // change leaves the folder's time as it was, so a listing of a folder changed moments
        // ago is read again next time.
        listing.valid = error || std::filesystem::file_time_type::clock::now() - stamp > std::chrono::seconds(2);
    }
    return listing.paths;
}

void TemplateProjectFileManager::ForgetTemplateListing()
{
    TemplateListing& listing = CachedListing();
    std::lock_guard<std::mutex> hold(listing.lock);
    listing.valid = false;
}

void TemplateProjectFileManager::FillMenu(MenuHandle menu)
{
    if (!menu)
        return;
    paths_ = ListTemplateFiles();
    if (MenuShows(menu, paths_))
        return;
    for (UInt16 count = CountMenuItems(menu); count > 0; --count)
        DeleteMenuItem(menu, SInt16(count));
    for (const std::string& path : paths_) {
        const std::string text = TemplateMenuItemText(path);
        Str255 item{};
        item[0] = static_cast<unsigned char>(text.size());
        std::memcpy(item + 1, text.data(), text.size());
        (void)AppendMenuItemText(menu, item);
    }
}

void TemplateProjectFileManager::UpdateMenu(CBartender& menuBar)
{
    if (MenuHandle menu = menuBar.GetMenuForID(menuId_)) {
        FillMenu(menu);
        // The first item's command also enables the item that leads to the menu; the others
        // need only their own item enabled.
        if (!paths_.empty())
            menuBar.EnableCommand(-(long(menuId_) * 65536L + 1));
        for (std::size_t item = 2; item <= paths_.size(); ++item)
            EnableItem(menu, SInt16(item));
    } else {
        paths_ = ListTemplateFiles();
    }
    if (!paths_.empty())
        menuBar.EnableCommand(command_);
}

std::string TemplateProjectFileManager::PathAt(std::size_t index) const
{
    return index < paths_.size() ? paths_[index] : std::string();
}

long TemplateProjectFileManager::IndexOf(const Path& path) const
{
    for (std::size_t index = 0; index < paths_.size(); ++index)
        if (Path(paths_[index]).sameLocation(path))
            return long(index);
    return -1;
}
