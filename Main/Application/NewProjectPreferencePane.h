// The New Project page of the Preferences dialog: new projects start empty (with the default
// assembly parameters, which the page opens for editing) or from a project template chosen in a
// pop-up over the templates folder; the page also opens that folder in the file browser.
//
// The choice is written when the page is left: the empty path for an empty project, else the
// chosen template's path, under "TemplateDefaultProjectBlob". A stored template that no longer
// exists, and a template menu that turns out empty, show the empty project choice. Its last field
// holds the name pattern of new sequences (NewSequenceNameTemplate), written as typed when the
// page is left. The page lives
// with the application because the template list is the application's;
// InstallNewProjectPreferencePane registers it for the dialog.
#pragma once

#include "Main/Preferences/PreferencePanes.h"
#include "Main/UIExtensions/EnhancedControls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Path;
class TemplateProjectFileManager;

// A pop-up of the project templates (menu 4010, one item per template in the list's order). It
// reads the folder again when it is activated; listeners hear of every such refresh.
class TemplatePopupMenu : public CPopUpMenuExt {
public:
    static constexpr short kMenuId = 4010;

    // Takes ownership of templates.
    TemplatePopupMenu(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                      TemplateProjectFileManager* templates);
    ~TemplatePopupMenu() override;

    void AddListener(std::function<void(TemplatePopupMenu&)> listener) { listeners_.push_back(std::move(listener)); }
    // Item (index of the path in the list) + 1; item 1 when the path is not in the list.
    void SelectTemplate(const Path& path);
    // The path of the selected item; empty when the menu is empty.
    std::string SelectedPath() const;
    TemplateProjectFileManager& Templates() { return *templates_; }

    void Activate() override;
    // Rebuilds the list and the menu from the folder (when an item is selected) keeping the
    // selected template, then tells the listeners.
    void UpdateItems() override;

private:
    static MenuHandle MakeMenu(TemplateProjectFileManager& templates);

    std::vector<std::function<void(TemplatePopupMenu&)>> listeners_;
    std::unique_ptr<TemplateProjectFileManager> templates_;
};

class CNewProjectPane : public CPrefPane {
public:
    static constexpr long cmdEmptyProject = 15740;
    static constexpr long cmdFromTemplate = 15741;
    static constexpr long cmdOpenTemplatesFolder = 15742;
    static constexpr long cmdDefaultAssemblyParameters = 11610;
    static constexpr const char* kTemplatesFolderMessage =
        "An error was encounter attempting to open the Readweaver templates folder. Please check your installation and try "
        "again. The expected location is /Library/Application Support/Brindle Works/Readweaver/Templates";

    CNewProjectPane();
    void SetUpItems() override;
    void HandleCommand(long command) override;
    void Deactivate() override;
    CPane* MakeUserItem(const PrefItem& item) override;

    TemplatePopupMenu* TemplateMenu() const { return popUp_; }
    // How the templates folder is opened (the bridge by default); tests put a stand-in here.
    static std::function<void(const std::string&)>& FolderOpener();

private:
    void ChooseEmptyProject(bool empty);
    void OpenTemplatesFolder();

    TemplatePopupMenu* popUp_ = nullptr;
};

// Registers the page as the dialog's "New Project" category.
void InstallNewProjectPreferencePane();
