/*
 * Runs the preference page that decides how new projects start, and the template pop-up on it. The
 * page creates the pop-up while its items are being made, then SetUpItems shows the stored choice,
 * falling back to an empty project. Clicks on the radio buttons only switch which control is
 * active; nothing is stored until Deactivate reads the controls back. The pop-up rereads the
 * templates whenever it is activated and tells its listeners, through which the page returns to
 * the empty choice when no template is left.
 */
#include "Main/Application/NewProjectPreferencePane.h"

#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"
#include "Main/Application/TemplateProjectFileManager.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Assembly/ParameterDialogs.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CText.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/Path.h"
#include "Main/UIExtensions/QuickDrawHelpers.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <new>

namespace {

// The radios are the buttons inside the group; kEmptyProjectControl and kTemplateMenu are the
// items that go active and inactive in turn with them.
constexpr std::int32_t kChoiceGroup = 1, kEmptyProjectRadio = 2, kEmptyProjectControl = 3, kTemplateRadio = 4, kTemplateMenu = 5;
// The name pattern of new sequences: its first "*" becomes the sequence's number.
constexpr std::int32_t kSequenceNameField = 9;
constexpr int kNewProjectCategory = 17;

} // namespace

void InstallNewProjectPreferencePane()
{
    RegisterPreferencePaneMaker(kNewProjectCategory, []() -> CPrefPane* { return new CNewProjectPane; });
}

// ---- the template pop-up

MenuHandle TemplatePopupMenu::MakeMenu(TemplateProjectFileManager& templates)
{
    MenuHandle menu = NewMenu(kMenuId, reinterpret_cast<const unsigned char*>("\x00"));
    if (!menu)
        throw std::bad_alloc();
    templates.FillMenu(menu);
    return menu;
}

TemplatePopupMenu::TemplatePopupMenu(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                     std::int32_t v, TemplateProjectFileManager* templates)
    : CPopUpMenuExt(enclosure, supervisor, width, height, h, v, MakeMenu(*templates), kMenuId), templates_(templates)
{
    // The range is at least 1 to 1, even when the menu has no items.
    SetMinValue(1);
    SetMaxValue(short(std::max<short>(CountItems(), 1)));
    SetValue(1);
}

// Defined here, where TemplateProjectFileManager is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
TemplatePopupMenu::~TemplatePopupMenu() = default;

void TemplatePopupMenu::SelectTemplate(const Path& path)
{
    const long index = templates_->IndexOf(path);
    // List indexes start at 0 and menu items at 1: index 3 selects item 4, and a negative index,
    // for a path not found, selects item 1.
    SetValue(short(index >= 0 ? index + 1 : 1));
}

std::string TemplatePopupMenu::SelectedPath() const
{
    const short value = const_cast<TemplatePopupMenu*>(this)->GetValue();
    return value >= 1 ? templates_->PathAt(std::size_t(value - 1)) : std::string();
}

void TemplatePopupMenu::Activate()
{
    CPopUpMenuExt::Activate();
    UpdateItems();
}

void TemplatePopupMenu::UpdateItems()
{
    // The choice is kept as a path, since refilling can renumber the items: with an earlier
    // template gone, item 3 becomes item 2. If the chosen template itself is gone, item 1 is
    // selected.
    const std::string selected = SelectedPath();
    if (!selected.empty()) {
        templates_->FillMenu(GetMenu());
        SetMaxValue(short(std::max<short>(CountItems(), 1)));
        SelectTemplate(Path(selected));
    }
    // Listeners are told even when the menu was not refilled.
    for (const auto& listener : listeners_)
        listener(*this);
}

// ---- the page

CNewProjectPane::CNewProjectPane() : CPrefPane(130, 1225) {}

// Returns a reference to one shared function, so assigning to it changes the opener for every
// page.
std::function<void(const std::string&)>& CNewProjectPane::FolderOpener()
{
    static std::function<void(const std::string&)> opener = [](const std::string& folder) {
        BridgeOpenExternalFile(folder);
        ThrowBridgeFailures();
    };
    return opener;
}

CPane* CNewProjectPane::MakeUserItem(const PrefItem& item)
{
    // The base class makes all items but the template menu.
    if (currentItem != kTemplateMenu)
        return CPrefPane::MakeUserItem(item);
    popUp_ = new TemplatePopupMenu(item.enclosure, this, item.width, item.height, item.h, item.v,
                                   new TemplateProjectFileManager(TemplatePopupMenu::kMenuId, 0));
    // The listener captures the page, so the page must outlive the pop-up's last refresh.
    popUp_->AddListener([this](TemplatePopupMenu& menu) {
        // Nothing left to choose from: new projects start empty.
        if (menu.CountItems() == 0)
            ChooseEmptyProject(true);
    });
    return popUp_;
}

void CNewProjectPane::ChooseEmptyProject(bool empty)
{
    if (auto* group = ItemAs<RadioGroupBox>(kChoiceGroup))
        group->SelectButton(empty ? kEmptyProjectRadio : kTemplateRadio);
    // HandleCommand does the same switching for clicks on the radios; the two must agree.
    SetItemsActive({kEmptyProjectControl}, empty);
    SetItemsActive({kTemplateMenu}, !empty);
}

void CNewProjectPane::SetUpItems()
{
    SetAcceptsClicks(true);
    if (CView* group = FindSubviewByID(kChoiceGroup))
        if (auto* pane = dynamic_cast<CPane*>(group))
            pane->SetAcceptsClicks(true);
    const Path stored = Preferences().GetTemplateDefaultProjectBlob();
    // The file is looked for now, as a template may have been deleted since it was chosen.
    const bool fromTemplate = !stored.empty() && stored.exists();
    ChooseEmptyProject(!fromTemplate);
    if (fromTemplate && popUp_)
        popUp_->SelectTemplate(stored);
    SetItemText(kSequenceNameField, ProjectWindowCommands::NewSequenceNameTemplate());
}

void CNewProjectPane::OpenTemplatesFolder()
{
    try {
        const Path folder = TemplatesFolderPath();
        // The folder has to be one the file system can name; the conversion throws otherwise.
        const Path named(static_cast<FSSpec>(folder));
        FolderOpener()(named.utf8());
    } catch (...) {
        // Every failure above, from finding the folder to opening it, ends in this one message.
        ShowMessageAlert(kTemplatesFolderMessage);
    }
}

void CNewProjectPane::HandleCommand(long command)
{
    switch (command) {
    case cmdFromTemplate:
        SetItemsActive({kEmptyProjectControl}, false);
        SetItemsActive({kTemplateMenu}, true);
        return;
    case cmdEmptyProject:
        SetItemsActive({kEmptyProjectControl}, true);
        SetItemsActive({kTemplateMenu}, false);
        return;
    case cmdDefaultAssemblyParameters:
        // The dialog reports its own failures (context list 4001, item 4).
        (void)OpenAssemblyParameterDefaults();
        return;
    case cmdOpenTemplatesFolder:
        OpenTemplatesFolder();
        return;
    default:
        CPrefPane::HandleCommand(command);
    }
}

void CNewProjectPane::Deactivate()
{
    auto* group = ItemAs<RadioGroupBox>(kChoiceGroup);
    // Without the group or the pop-up the page cannot show a template choice, so it stores the
    // empty path.
    const bool empty = !group || group->GetSelectedId() != kTemplateRadio || !popUp_;
    Preferences().SetTemplateDefaultProjectBlob(empty ? Path() : Path(popUp_->SelectedPath()));
    if (auto* pattern = ItemAs<CAbstractText>(kSequenceNameField))
        ProjectWindowCommands::SetNewSequenceNameTemplate(pattern->GetTextAsString());
    // The base class comes last, after the controls have been read.
    CPrefPane::Deactivate();
}
