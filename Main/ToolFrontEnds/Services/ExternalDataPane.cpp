// The "External Data" preference page.
#include "Main/ToolFrontEnds/Services/ExternalDataPane.h"

#include "Main/ToolFrontEnds/Services/ExternalDataHome.h"
#include "Main/ToolFrontEnds/Services/ToolDialogWidgets.h"
#include "Main/UIExtensions/FileDialogs.h"

ExternalDataPane::ExternalDataPane() : CPrefPane(0, 0) {}

ExternalDataPane::~ExternalDataPane() = default;

void ExternalDataPane::SetUpItems()
{
    const auto text = [this](std::int32_t h, std::int32_t v, const char* words) {
        auto* item = new CStaticText;
        item->InitStaticText(this, this, 285, 100, h, v, kSizeFixed, kSizeFixed, -1);
        item->SetFontSize(10);
        SetStaticText(*item, words);
        return item;
    };
    firstText = text(50, 10,
                     "External data result files are located in unique run folders within a directory structure like the "
                     "one pictured below. These results are linked to data in your project so that you always have access "
                     "to them. If you change the home directory for ");
    // 10 lower than at 60: the first text takes five lines here, and the two read as one sentence.
    secondText = text(50, 70, "Brindle Works, the associated links to data in your projects will update.");
    box = std::make_unique<CGroupBox>(this, this, 285, 70, 50, 205, kSizeFixed, kSizeFixed);
    box->SetTitle("Brindle Works Home Directory");
    homeText = std::make_unique<EllidedPath>(this, this, 270, 20, 50 + 10, 205 + 15, kSizeFixed, kSizeFixed);
    homeText->text = GetExternalDataHome().utf8();
    browseButton = new CButton;
    Str255 title;
    browseButton->InitButton(this, this, 75, 20, 50 + 200, 205 + 35, PascalTitle("Browse...", title), true, pushButProc);
    browseButton->SetClickCommand(kBrowse);
}

void ExternalDataPane::OnFolderChosen(const Path& folder)
{
    if (folder.empty())
        return;
    const Path home = TakeChosenExternalDataHome(folder);
    SetExternalDataHome(home);
    homeText->text = home.utf8();
    homeText->InvalidateFrame();
}

void ExternalDataPane::HandleCommand(long command)
{
    if (command == kBrowse) {
        OnFolderChosen(ChooseFolder(GetExternalDataHome()));
        return;
    }
    CPrefPane::HandleCommand(command);
}
