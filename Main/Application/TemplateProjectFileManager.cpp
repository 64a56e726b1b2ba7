#include "Main/Application/TemplateProjectFileManager.h"

#include "Main/Framework/CBartender.h"

#include "Main/UIExtensions/DocumentTypes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

std::string Stem(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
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
    return ListTemplateFilesIn(TemplatesFolderPath());
}

void TemplateProjectFileManager::FillMenu(MenuHandle menu)
{
    if (!menu)
        return;
    for (UInt16 count = CountMenuItems(menu); count > 0; --count)
        DeleteMenuItem(menu, SInt16(count));
    paths_ = ListTemplateFiles();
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
        for (std::size_t item = 1; item <= paths_.size(); ++item)
            menuBar.EnableCommand(-(long(menuId_) * 65536L + long(item)));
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
