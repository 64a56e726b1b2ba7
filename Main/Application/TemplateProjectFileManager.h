// The project templates a menu offers: the project files of the templates folder, listed in the
// folder's order, cut to the first 1,000, then sorted by file name without its extension (byte
// order, so upper-case letters come before lower-case ones). Three managers exist: the
// application's menu of new projects from a template (167, command 10068), the project window's
// menu of templates to import (168, 10086) and the preferences' choice of the default template.
//
// Choosing item n of a manager's menu names the template at index n - 1.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Menus.h"

#include <string>
#include <vector>

class CBartender;

class TemplateProjectFileManager {
public:
    static constexpr std::size_t kMaximumEntries = 1000;

    TemplateProjectFileManager(SInt16 menuId, long command) : menuId_(menuId), command_(command) {}
    virtual ~TemplateProjectFileManager() = default;

    // The templates of the templates folder (see above); an unreadable folder gives none. The
    // listing is kept between calls and read again when the folder's modification time moves or
    // the user opened the menu bar since it was read.
    std::vector<std::string> ListTemplateFiles() const;
    // Makes the next ListTemplateFiles read the folder whatever its time says.
    static void ForgetTemplateListing();
    // The same for any folder (the templates folder is the application-support one).
    static std::vector<std::string> ListTemplateFilesIn(const Path& folder);
    // Makes the menu's items one per template (items already showing the list are left alone).
    void FillMenu(MenuHandle menu);
    // The menu-update step: the menu (when the bar has it) refilled as FillMenu does, with each
    // template enabled as -(menu id * 65536 + item), and the manager's command enabled when there
    // is a template at all.
    void UpdateMenu(CBartender& menuBar);
    void SetList(std::vector<std::string> paths) { paths_ = std::move(paths); }
    const std::vector<std::string>& GetList() const { return paths_; }
    // The path at the index from 0; empty outside the list.
    std::string PathAt(std::size_t index) const;
    // The index of the entry at the same place, -1 when none.
    long IndexOf(const Path& path) const;
    SInt16 GetMenuId() const { return menuId_; }
    long GetCommand() const { return command_; }

private:
    std::vector<std::string> paths_;
    SInt16 menuId_;
    long command_;
};

// Template names compared by their file names without extension, byte by byte.
bool CompareTemplatePaths(const std::string& left, const std::string& right);
// A menu item's text: the file name without its extension, at most 255 bytes.
std::string TemplateMenuItemText(const std::string& path);
